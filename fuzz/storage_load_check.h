// What must hold when any bytes are loaded as the storage file.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

// Writes the bytes to a file of the current set root (on the storage's
// current medium), loads it, saves the result and loads that again. Returns an empty text when every rule held,
// else a description of the first broken one.
std::string StorageLoadCheck(const uint8_t* data, size_t size);
