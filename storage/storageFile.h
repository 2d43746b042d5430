// File access of the storage layer: whole-file reads and atomic replacement.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace StorageFile {

// Absent: no such file. Unreadable: it is there but cannot be opened or read
// now (EIO, EACCES ...), which says nothing about its content. NotRegular: a
// link, FIFO, device or folder stands in its place.
enum class ReadResult { Ok, Absent, Unreadable, NotRegular, TooLong };

// Reads at most limit bytes of the regular file at a host path. Links are not
// followed and nothing blocks on a FIFO.
ReadResult ReadWhole(const char* hostPath, size_t limit, std::string& content);

// Replaces the file at a host path with the bytes so that a power cut at any
// moment leaves either the old or the new file: a temporary file in the same
// directory is created afresh, written and forced to the device, renamed
// over the file, and the directory is forced. Returns 0, or the errno of the
// failing call.
int ReplaceAtomically(const char* hostPath, const void* bytes, size_t size);

// Removes the temporary file that a cut during a replacement of the file at
// a host path may have left behind.
void RemoveTemporary(const char* hostPath);

}  // namespace StorageFile
