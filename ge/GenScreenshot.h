// Screenshots: any engine bitmap, the GUI window's included, as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ge/GenBitmap.h"

namespace Gen {

// An ARGB picture in memory, row after row without gaps.
struct Image {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t At(int32_t x, int32_t y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// Reads the pixels of a bitmap; false (and an engine error line) on failure.
bool ReadBitmap(GenBitmap* bitmap, Image* image);
// PNG with alpha; false with a reason in *error on failure.
bool WritePng(const Image& image, const std::string& path, std::string* error = nullptr);
bool ReadPng(const std::string& path, Image* image, std::string* error = nullptr);
// ReadBitmap and WritePng in one.
bool SaveBitmapPng(GenBitmap* bitmap, const std::string& path, std::string* error = nullptr);

}  // namespace Gen
