/*
 * Turns a GUI string into malloc'd text that the caller must free; null when empty or out of
 * memory.
 */
#include <stdlib.h>

#include "runtime/ewstring.h"
#include "storage/storageFunction.h"

extern "C" char* ConvertXStringToAnsi(XString string) {
  int32_t length = EwGetStringLength(string);
  if (length <= 0) return nullptr;
  char* text = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
  if (!text) return nullptr;
  EwStringToAnsi(string, text, length + 1, 0);
  return text;
}
