#include "tests/support/hostile_media.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include <jpeglib.h>
#include <png.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace TestSupport {

namespace {

using Bytes = std::vector<std::uint8_t>;

void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

// A black PNG of one bit a pixel, written a row at a time: its zeros deflate
// to almost nothing.
bool BlackPng(int width, int height, Bytes* bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<std::size_t>(width + 7) / 8, 0);
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, bytes, AppendPng, nullptr);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }

// A JPEG of `components` (1 grey, 3 colour) whose rows `row` fills; written
// a row at a time, so a baseline picture of any size costs a row.
bool EncodeJpeg(int width, int height, int components, bool progressive,
                void (*row)(int y, int width, int components, std::vector<JSAMPLE>* samples), Bytes* bytes) {
  jpeg_compress_struct info;
  JpegFailure error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFailed;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<JSAMPLE> samples(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 50, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    row(static_cast<int>(info.next_scanline), width, components, &samples);
    JSAMPROW pointer = samples.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  bytes->assign(buffer, buffer + size);
  std::free(buffer);
  return true;
}

void GreyRow(int, int, int, std::vector<JSAMPLE>* samples) { std::fill(samples->begin(), samples->end(), 128); }

void PatternRow(int y, int width, int components, std::vector<JSAMPLE>* samples) {
  for (int x = 0; x < width; ++x)
    for (int c = 0; c < components; ++c)
      (*samples)[static_cast<std::size_t>(x * components + c)] = static_cast<JSAMPLE>((x * (c + 1) + y * 3) & 0xFF);
}

bool WriteBytes(const std::string& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// A small progressive JPEG whose frame header then claims the large size:
// the decoder keeps the coefficients of the whole claimed picture.
std::string WriteJpegBomb(const std::string& path, int width, int height) {
  Bytes jpeg;
  if (!EncodeJpeg(64, 64, 3, true, PatternRow, &jpeg)) return "the JPEG is not encoded";
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC2) {
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      return WriteBytes(path, jpeg) ? "" : "cannot write " + path;
    }
  return "no progressive frame header";
}

// Two MJPEG frames of a grey picture of the size, one a second.
std::string WriteFilmBomb(const std::string& path, int width, int height) {
  Bytes frame;
  if (!EncodeJpeg(width, height, 1, false, GreyRow, &frame)) return "the frame is not encoded";
  AVFormatContext* output = nullptr;
  if (avformat_alloc_output_context2(&output, nullptr, "avi", path.c_str()) < 0 || !output) return "no AVI muxer";
  std::string why;
  AVStream* stream = avformat_new_stream(output, nullptr);
  if (!stream) why = "no stream";
  if (why.empty()) {
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = AV_CODEC_ID_MJPEG;
    stream->codecpar->width = width;
    stream->codecpar->height = height;
    stream->time_base = AVRational{1, 1};
    stream->avg_frame_rate = AVRational{1, 1};
    if (avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) why = "cannot write " + path;
  }
  if (why.empty() && avformat_write_header(output, nullptr) < 0) why = "no header";
  for (int i = 0; why.empty() && i < 2; ++i) {
    AVPacket* packet = av_packet_alloc();
    if (!packet || av_new_packet(packet, static_cast<int>(frame.size())) < 0) {
      av_packet_free(&packet);
      why = "no packet";
      break;
    }
    std::memcpy(packet->data, frame.data(), frame.size());
    packet->pts = packet->dts = av_rescale_q(i, AVRational{1, 1}, stream->time_base);
    packet->duration = av_rescale_q(1, AVRational{1, 1}, stream->time_base);
    packet->stream_index = stream->index;
    packet->flags |= AV_PKT_FLAG_KEY;
    if (av_interleaved_write_frame(output, packet) < 0) why = "a frame is not written";
    av_packet_free(&packet);
  }
  if (why.empty() && av_write_trailer(output) < 0) why = "no trailer";
  if (output->pb) avio_closep(&output->pb);
  avformat_free_context(output);
  return why;
}

void PutBigEndian(Bytes* bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes->push_back(static_cast<std::uint8_t>(value >> shift));
}

// An MP3 whose ID3v2.3 tag holds a private frame of `frame_bytes` and the
// PNG `cover`, then some silent MPEG-1 layer III frames.
std::string WriteSongBomb(const std::string& path, std::uint32_t frame_bytes, const Bytes& cover) {
  // Latin-1 texts, the MIME type, a front cover, no description.
  const std::string_view fields("\0image/png\0\3\0", 13);
  Bytes apic(fields.begin(), fields.end());
  apic.insert(apic.end(), cover.begin(), cover.end());
  const std::uint32_t private_size = frame_bytes + 2;  // owner "x" and its end
  const std::uint32_t tag_size = 10 + static_cast<std::uint32_t>(apic.size()) + 10 + private_size;

  Bytes head = {'I', 'D', '3', 3, 0, 0};
  for (int shift = 21; shift >= 0; shift -= 7) head.push_back(static_cast<std::uint8_t>((tag_size >> shift) & 0x7F));
  head.insert(head.end(), {'A', 'P', 'I', 'C'});
  PutBigEndian(&head, static_cast<std::uint32_t>(apic.size()));
  head.insert(head.end(), {0, 0});
  head.insert(head.end(), apic.begin(), apic.end());
  head.insert(head.end(), {'P', 'R', 'I', 'V'});
  PutBigEndian(&head, private_size);
  head.insert(head.end(), {0, 0, 'x', 0});

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return "cannot write " + path;
  bool written = std::fwrite(head.data(), 1, head.size(), file) == head.size();
  const Bytes zeros(1024 * 1024, 0);
  for (std::uint32_t left = frame_bytes; written && left > 0;) {
    const std::size_t chunk = std::min<std::size_t>(left, zeros.size());
    written = std::fwrite(zeros.data(), 1, chunk, file) == chunk;
    left -= static_cast<std::uint32_t>(chunk);
  }
  // 128 kbit/s at 44.1 kHz: 417 bytes a frame.
  Bytes audio(417, 0);
  audio[0] = 0xFF, audio[1] = 0xFB, audio[2] = 0x90, audio[3] = 0x00;
  for (int i = 0; written && i < 200; ++i) written = std::fwrite(audio.data(), 1, audio.size(), file) == audio.size();
  return std::fclose(file) == 0 && written ? "" : "cannot write " + path;
}

}  // namespace

std::string WriteHostileFile(const std::string& folder, const std::string& name) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string path = folder + "/" + name;
  std::string why;
  if (name == "bomb.png" || name == "bomb.mp3") {
    Bytes png;
    if (!BlackPng(8192, 8192, &png)) why = "the PNG is not encoded";
    else if (name == "bomb.png") why = WriteBytes(path, png) ? "" : "cannot write " + path;
    else why = WriteSongBomb(path, 40u * 1024 * 1024, png);
  } else if (name == "bomb.jpg") {
    why = WriteJpegBomb(path, 16384, 4096);
  } else if (name == "bomb.avi") {
    why = WriteFilmBomb(path, 16000, 16000);
  } else {
    why = "no such hostile file";
  }
  return why.empty() ? "" : name + ": " + why;
}

std::string WriteHostileMedia(const std::string& folder) {
  for (const char* name : {"bomb.png", "bomb.jpg", "bomb.avi", "bomb.mp3"})
    if (std::string why = WriteHostileFile(folder, name); !why.empty()) return why;
  return "";
}

std::string WriteBlackPng(const std::string& path, int width, int height) {
  Bytes png;
  if (!BlackPng(width, height, &png)) return "the PNG is not encoded";
  return WriteBytes(path, png) ? "" : "cannot write " + path;
}

std::string WriteProgressiveJpeg(const std::string& path, int width, int height) {
  Bytes jpeg;
  if (!EncodeJpeg(width, height, 3, true, PatternRow, &jpeg)) return "the JPEG is not encoded";
  return WriteBytes(path, jpeg) ? "" : "cannot write " + path;
}

}  // namespace TestSupport
