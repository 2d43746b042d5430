/*
 * Looks up a stored setting as a GUI string, with null for missing and empty values alike.
 */
#include "runtime/ewstring.h"
#include "storage/storageEntry.h"

extern "C" XString UDSM_GetString(StorageContext* context, const char* key) {
  if (!context || !context->data || !context->data->list || !key || !*key) return nullptr;
  const char* value = DC_Search(context->data->list, key);
  return (value && *value) ? EwNewStringAnsi(value) : nullptr;
}
