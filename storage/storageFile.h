// File access of the storage layer: whole-file reads and atomic replacement.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace StorageFile {

enum class ReadResult { Ok, CannotOpen, CannotRead, TooLong };

// Reads at most limit bytes of the file at a host path.
ReadResult ReadWhole(const char* hostPath, size_t limit, std::string& content);

// Replaces the file at a host path with the bytes so that a power cut at any
// moment leaves either the old or the new file: a temporary file in the same
// directory is written and forced to the device, renamed over the file, and
// the directory is forced. Returns 0, or the errno of the failing call.
int ReplaceAtomically(const char* hostPath, const void* bytes, size_t size);

}  // namespace StorageFile
