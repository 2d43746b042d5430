/*
 * Moves pictures between engine surfaces, Image buffers and PNG files. A surface is locked and its
 * rows are packed into an Image without gaps; the writer encodes that Image in memory through
 * libpng and hands the finished bytes to SafeFile. The reader goes the other way and brings the
 * PNG kinds it meets to the same 32-bit ARGB layout. Failures come back as false, with a reason in
 * the optional error string for the PNG functions.
 */
#include "ge/GenScreenshot.h"

#include <directfb.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "ge/GenBase.h"
#include "platform/safe_file.h"

namespace Gen {

namespace {

// Lets unique_ptr close the file on each way out of ReadPng, error returns included.
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Called by libpng for each piece of output; the io pointer is the vector that WritePng
// registered.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// libpng falls back to a stdio flush when given none, which would treat the vector as a FILE.
void FlushNothing(png_structp) {}

}  // namespace

bool ReadBitmap(GenBitmap* bitmap, Image* image) {
  if (!bitmap || !bitmap->Surface || !image) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return false;
  }
  IDirectFBSurface* surface = bitmap->Surface;
  void* pixels = nullptr;
  int pitch = 0;
  if (surface->Lock(surface, DSLF_READ, &pixels, &pitch) != DFB_OK) {
    GEN_ERROR(GEN_ERROR_OPERATION_FAILED);
    return false;
  }
  image->Width = bitmap->Width;
  image->Height = bitmap->Height;
  image->Pixels.resize(static_cast<size_t>(bitmap->Width) * bitmap->Height);
  // Rows are copied one by one because the surface may pad them: at width 100 and pitch 448, 400
  // bytes are taken and 48 skipped.
  for (int32_t y = 0; y < bitmap->Height; ++y)
    std::memcpy(&image->Pixels[static_cast<size_t>(y) * bitmap->Width], static_cast<uint8_t*>(pixels) + y * pitch,
                static_cast<size_t>(bitmap->Width) * 4);
  surface->Unlock(surface);
  return true;
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
  if (image.Width < 1 || image.Height < 1) return SetError(error, "empty image"), false;
  // A FIFO or device there would stall the caller or swallow the picture.
  uint64_t size = 0;
  if (SafeFile::SizeOf(path.c_str(), size) == SafeFile::ReadResult::NotRegular)
    return SetError(error, path + " is not a regular file"), false;
  std::vector<uint8_t> encoded;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Also covers a failed first allocation, as info stays null when png is null.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return SetError(error, "out of memory"), false;
  }
  // libpng reports errors by jumping back to the setjmp below, which runs no destructors, so both
  // vectors are created ahead of it.
  std::vector<uint8_t> row(static_cast<size_t>(image.Width) * 4);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return SetError(error, "cannot write " + path), false;
  }
  png_set_write_fn(png, &encoded, AppendPngBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < image.Height; ++y) {
    for (int32_t x = 0; x < image.Width; ++x) {
      // PNG wants the bytes as R, G, B, A: 0x80FF0000 becomes FF 00 00 80. Shifts keep this
      // independent of the machine's byte order.
      uint32_t pixel = image.At(x, y);
      uint8_t* out = &row[static_cast<size_t>(x) * 4];
      out[0] = static_cast<uint8_t>(pixel >> 16);
      out[1] = static_cast<uint8_t>(pixel >> 8);
      out[2] = static_cast<uint8_t>(pixel);
      out[3] = static_cast<uint8_t>(pixel >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  // The PNG is complete in memory by now, so an encoding error has left a file already at the path
  // as it was.
  png_destroy_write_struct(&png, &info);
  // Written whole or not at all, and a failed write or close is told.
  if (int failed = SafeFile::ReplaceAtomically(path.c_str(), encoded.data(), encoded.size()))
    return SetError(error, "cannot write " + path + ": " + std::strerror(failed)), false;
  return true;
}

bool ReadPng(const std::string& path, Image* image, std::string* error) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return SetError(error, "cannot open " + path), false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return SetError(error, "out of memory"), false;
  }
  std::vector<uint8_t> data;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return SetError(error, "cannot read " + path), false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // These four conversions bring palette, grey, 16-bit and alpha-less pictures to 8-bit RGBA. The
  // buffer below counts on four bytes per pixel, and the update call has to follow them to put
  // them into effect.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  uint32_t width = png_get_image_width(png, info);
  uint32_t height = png_get_image_height(png, info);
  data.resize(static_cast<size_t>(width) * height * 4);
  std::vector<png_bytep> rows(height);
  for (uint32_t y = 0; y < height; ++y) rows[y] = &data[static_cast<size_t>(y) * width * 4];
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  // The caller's image is changed only from here on, after decoding has succeeded.
  image->Width = static_cast<int32_t>(width);
  image->Height = static_cast<int32_t>(height);
  image->Pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < image->Pixels.size(); ++i) {
    const uint8_t* p = &data[i * 4];
    // The reverse of the packing in WritePng: RGBA bytes back into one ARGB word.
    image->Pixels[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                       static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  return true;
}

bool SaveBitmapPng(GenBitmap* bitmap, const std::string& path, std::string* error) {
  Image image;
  if (!ReadBitmap(bitmap, &image)) return SetError(error, "cannot read the bitmap"), false;
  return WritePng(image, path, error);
}

}  // namespace Gen
