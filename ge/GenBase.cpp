/*
 * Turns an error code and a source position into one printed line: GenDebugPrint cuts the path
 * down to its file name, asks GenErrorText for the wording and falls back to the bare number when
 * there is none.
 */
#include "ge/GenBase.h"

#include <cstring>

#include "runtime/ewdebug.h"

extern "C" const char* GenErrorText(int32_t code) {
  switch (code) {
    case 1: return "Invalid parameter given to function.";
    case 2: return "Can not allocate memory.";
    case 3: return "Operation failed.";
    case 4: return "Module not intiialized.";
    case 5: return "Functionality not supported.";
    case 17: return "Default character missing.";
    case 18: return "Glyph currently in use.";
    case 19: return "Resource is corrupted.";
    case 20: return "Glyph cache is corrupted.";
    case 32: return "Unsupported color format.";
    case 33: return "Incompatible bitmap format.";
    default: return nullptr;
  }
}

extern "C" void GenDebugPrint(int32_t code, const char* sourcePath, int32_t line) {
  const char* module = sourcePath ? sourcePath : "";
  // The backslash is tried only when no slash is found; ge/GenBase.cpp prints as GenBase.cpp.
  if (const char* slash = std::strrchr(module, '/')) {
    module = slash + 1;
  } else if (const char* backslash = std::strrchr(module, '\\')) {
    module = backslash + 1;
  }
  // Code 2 has a text, while code 6 has none and prints as 0x06.
  if (const char* text = GenErrorText(code))
    EwPrint("\nERROR: %s Module %s at line %d\n", text, module, static_cast<int>(line));
  else
    EwPrint("\nERROR: Error code 0x%02X in module %s at line %d\n", static_cast<unsigned>(code), module,
            static_cast<int>(line));
}
