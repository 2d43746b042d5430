/*
 * Builds media files by name that confront a reader with very large pictures, headers or bodies,
 * and also black PNGs and progressive JPEGs of a chosen size. The bytes come from real encoders
 * (libpng, libjpeg, FFmpeg), from a real JPEG with a changed header, or from container headers
 * laid out by hand and followed by a long body, which is usually a hole in the file.
 * WriteHostileFile maps the name to its builder and the fixed sizes. The builders share no state
 * and hand back an empty string or the reason for a failure, to which it adds the name.
 */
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
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace TestSupport {

namespace {

using Bytes = std::vector<std::uint8_t>;

// libpng's write callback: the I/O pointer is the buffer that BlackPng gave to png_set_write_fn,
// and each piece is added at its end.
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

// A black PNG of one bit a pixel, written a row at a time: its zeros deflate
// to almost nothing.
bool BlackPng(int width, int height, Bytes* bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Rounded up to whole bytes: 8192 pixels take 1024 bytes, 9 take 2. Made before the setjmp, so
  // that a jump back does not cross its construction.
  std::vector<png_byte> row(static_cast<std::size_t>(width + 7) / 8, 0);
  // The pointers are tested first, as png_jmpbuf looks into the structure. With no error handler
  // given, libpng jumps back here on a later error, and what was made is freed.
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

// What JpegFailed finds through the library's error pointer. The manager must stay the first
// member, since the pointer to it is cast back to the whole structure.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg requires that its error handler does not return, and its standard one ends the process;
// this one goes back to the setjmp in EncodeJpeg.
void JpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }

// A JPEG of `components` (1 grey, 3 colour) whose rows `row` fills; written
// a row at a time, so a baseline picture of any size costs a row.
bool EncodeJpeg(int width, int height, int components, bool progressive,
                void (*row)(int y, int width, int components, std::vector<JSAMPLE>* samples), Bytes* bytes) {
  jpeg_compress_struct info;
  JpegFailure error;
  // The standard handlers go in first and error_exit is replaced after them; the other way round
  // the standard one would win. Both come before jpeg_create_compress, which may already report an
  // error.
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
  // With a null buffer the library allocates its own and enlarges it as needed; it has to be
  // released with free here, on success and on failure alike.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the input colour space, so that is set before; quality and progression
  // come after, as the defaults would overwrite them.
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
  // The buffer's address and size are final only after jpeg_finish_compress has written out the
  // rest.
  bytes->assign(buffer, buffer + size);
  std::free(buffer);
  return true;
}

void GreyRow(int, int, int, std::vector<JSAMPLE>* samples) { std::fill(samples->begin(), samples->end(), 128); }

// A pattern with detail in both directions and a different slope for each colour, wrapping at 256:
// x 100, colour 2, row 0 gives 300, kept as 44.
void PatternRow(int y, int width, int components, std::vector<JSAMPLE>* samples) {
  for (int x = 0; x < width; ++x)
    for (int c = 0; c < components; ++c)
      (*samples)[static_cast<std::size_t>(x * components + c)] = static_cast<JSAMPLE>((x * (c + 1) + y * 3) & 0xFF);
}

bool WriteBytes(const std::string& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that the file is closed after a short write too; its own result counts
  // because buffered bytes may fail only there.
  return std::fclose(file) == 0 && written;
}

// A small progressive JPEG whose frame header then claims the large size:
// the decoder keeps the coefficients of the whole claimed picture.
std::string WriteJpegBomb(const std::string& path, int width, int height) {
  Bytes jpeg;
  if (!EncodeJpeg(64, 64, 3, true, PatternRow, &jpeg)) return "the JPEG is not encoded";
  // Starts after the two bytes of the start marker and stops where the size fields would pass the
  // end. After the FF C2 marker come two bytes of length and one of precision, then height and
  // width, high byte first: a height of 4096 becomes 10 00 and a width of 16384 becomes 40 00. The
  // scan data still hold 64 x 64 pixels.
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
  // Holds the first failure: each later step runs only while it is empty, and the clean-up at the
  // end runs in either case.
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
    // avformat_write_header may have replaced the stream's time base, so the seconds are converted
    // to the one now in force.
    packet->pts = packet->dts = av_rescale_q(i, AVRational{1, 1}, stream->time_base);
    packet->duration = av_rescale_q(1, AVRational{1, 1}, stream->time_base);
    packet->stream_index = stream->index;
    packet->flags |= AV_PKT_FLAG_KEY;
    if (av_interleaved_write_frame(output, packet) < 0) why = "a frame is not written";
    av_packet_free(&packet);
  }
  if (why.empty() && av_write_trailer(output) < 0) why = "no trailer";
  // avformat_free_context does not close the file, and the pointer to it is gone once that has
  // run.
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
  // Seven bits a byte, the top bit left clear: 257 becomes 0, 0, 2, 1. Four such bytes hold sizes
  // below 256 MiB, which limits frame_bytes. The frame sizes further down are plain 32-bit
  // numbers.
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
  // Written in pieces of at most 1 MiB, so the whole private frame is never in memory here.
  const Bytes zeros(1024 * 1024, 0);
  for (std::uint32_t left = frame_bytes; written && left > 0;) {
    const std::size_t chunk = std::min<std::size_t>(left, zeros.size());
    written = std::fwrite(zeros.data(), 1, chunk, file) == chunk;
    left -= static_cast<std::uint32_t>(chunk);
  }
  // 128 kbit/s at 44.1 kHz: 417 bytes a frame.
  Bytes audio(417, 0);
  // The four header bytes say MPEG-1 layer III, 128 kbit/s, 44.1 kHz, no padding: 144 x 128000 /
  // 44100 is 417.96, cut to 417 bytes. 200 frames of 1152 samples last about 5.2 seconds.
  audio[0] = 0xFF, audio[1] = 0xFB, audio[2] = 0x90, audio[3] = 0x00;
  for (int i = 0; written && i < 200; ++i) written = std::fwrite(audio.data(), 1, audio.size(), file) == audio.size();
  return std::fclose(file) == 0 && written ? "" : "cannot write " + path;
}

// Writes `head`, then `body` bytes (a hole when `dense` is false: the file
// system keeps no block of it, and it reads as zeros), then `tail`.
std::string WriteWithBody(const std::string& path, const Bytes& head, std::uint64_t body, bool dense,
                          const Bytes& tail = {}) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return "cannot write " + path;
  bool written = std::fwrite(head.data(), 1, head.size(), file) == head.size();
  if (dense) {
    Bytes pattern(1024 * 1024);
    // Bytes that are mostly not zero, so that the body has real content: 1, 8, 15 and so on,
    // modulo 256.
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i * 7 + 1);
    for (std::uint64_t left = body; written && left > 0;) {
      const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(left, pattern.size()));
      written = std::fwrite(pattern.data(), 1, chunk, file) == chunk;
      left -= chunk;
    }
  } else {
    // Seeking past the end writes nothing; the hole appears when something is written behind it or
    // the file is resized below. The offset must fit a long: the largest body asked for here is
    // just under 2 GiB.
    written = written && std::fseek(file, static_cast<long>(body), SEEK_CUR) == 0;
  }
  written = written && std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
  if (std::fclose(file) != 0 || !written) return "cannot write " + path;
  // The hole runs to the end when nothing follows it.
  std::error_code error;
  if (tail.empty() && !dense) std::filesystem::resize_file(path, head.size() + body, error);
  return error ? error.message() : "";
}

void PutLittleEndian(Bytes* bytes, std::uint32_t value, int size = 4) {
  for (int i = 0; i < size; ++i) bytes->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// An MP4 box: its size (of `size` bytes of content, which the caller
// appends) and type.
void PutBox(Bytes* bytes, const char* type, std::uint64_t size) {
  PutBigEndian(bytes, static_cast<std::uint32_t>(8 + size));
  bytes->insert(bytes->end(), type, type + 4);
}

// An MP4 of one MPEG-4 video track whose sample entry ends in a `glbl` box
// of `extra` bytes: its streams' global header, which the demuxer reads
// whole into memory.
std::string WriteMp4Glbl(const std::string& path, std::uint32_t extra, bool dense) {
  Bytes head;
  PutBox(&head, "ftyp", 12);
  head.insert(head.end(), {'i', 's', 'o', 'm', 0, 0, 2, 0, 'i', 's', 'o', 'm'});
  // A box's size comes before its content, so the sizes are worked out from the innermost box
  // outwards; each is the content without the box's own header. For 600 MiB of extra, 629145600,
  // entry is 629145686, stsd 629145702 and trak 629145891. A field added below must be counted
  // here too, or the boxes no longer nest.
  const std::uint64_t entry = 78 + 8 + std::uint64_t{extra};
  const std::uint64_t stsd = 8 + 8 + entry;
  const std::uint64_t stbl = 8 + stsd;
  const std::uint64_t minf = 8 + stbl;
  const std::uint64_t mdia = (8 + 24) + (8 + 25) + 8 + minf;
  const std::uint64_t trak = (8 + 84) + 8 + mdia;
  PutBox(&head, "moov", 8 + trak);
  PutBox(&head, "trak", trak);
  PutBox(&head, "tkhd", 84);
  const Bytes tkhd = {0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  head.insert(head.end(), tkhd.begin(), tkhd.end());
  // Zeros up to the last 8 bytes, which are width and height in 16.16 fixed point: 16 + 60 + 8 =
  // 84.
  head.resize(head.size() + 84 - tkhd.size() - 8, 0);
  PutBigEndian(&head, 320u << 16);
  PutBigEndian(&head, 240u << 16);
  PutBox(&head, "mdia", mdia);
  PutBox(&head, "mdhd", 24);
  for (std::uint32_t word : {0u, 0u, 0u, 1000u, 0u}) PutBigEndian(&head, word);
  head.insert(head.end(), {0x55, 0xC4, 0, 0});
  PutBox(&head, "hdlr", 25);
  for (std::uint32_t word : {0u, 0u}) PutBigEndian(&head, word);
  head.insert(head.end(), {'v', 'i', 'd', 'e'});
  head.resize(head.size() + 13, 0);
  PutBox(&head, "minf", minf);
  PutBox(&head, "stbl", stbl);
  PutBox(&head, "stsd", stsd);
  PutBigEndian(&head, 0);
  PutBigEndian(&head, 1);
  PutBox(&head, "mp4v", entry);
  Bytes visual(78, 0);
  visual[7] = 1;                     // data reference
  visual[24] = 320 >> 8, visual[25] = 320 & 0xFF;
  visual[26] = 240 >> 8, visual[27] = 240 & 0xFF;
  visual[41] = 1;                    // frames a sample
  visual[75] = 24;                   // depth
  visual[76] = 0xFF, visual[77] = 0xFF;
  head.insert(head.end(), visual.begin(), visual.end());
  // Comes last, so that the body WriteWithBody adds is its content and ends all the open boxes
  // together.
  PutBox(&head, "glbl", extra);
  return WriteWithBody(path, head, extra, dense);
}

// An AVI whose one video stream's format (`strf`) carries `extra` bytes
// after its bitmap header.
std::string WriteAviStrf(const std::string& path, std::uint32_t extra) {
  // The sizes again go from the inside out, each list counting its 4-letter type and its chunks
  // with their 8-byte headers, but not its own header. For 600 MiB of extra, strf is 629145640,
  // strl 629145716 and hdrl 629145792.
  const std::uint32_t strf = 40 + extra;
  const std::uint32_t strl = 4 + (8 + 56) + (8 + strf);
  const std::uint32_t hdrl = 4 + (8 + 56) + (8 + strl);
  Bytes head = {'R', 'I', 'F', 'F'};
  PutLittleEndian(&head, 4 + 8 + hdrl);
  head.insert(head.end(), {'A', 'V', 'I', ' ', 'L', 'I', 'S', 'T'});
  PutLittleEndian(&head, hdrl);
  head.insert(head.end(), {'h', 'd', 'r', 'l', 'a', 'v', 'i', 'h'});
  PutLittleEndian(&head, 56);
  // 40 ms a frame, one stream, 320 x 240.
  for (std::uint32_t word : {40000u, 0u, 0u, 0x10u, 0u, 0u, 1u, 0u, 320u, 240u, 0u, 0u, 0u, 0u}) PutLittleEndian(&head, word);
  head.insert(head.end(), {'L', 'I', 'S', 'T'});
  PutLittleEndian(&head, strl);
  head.insert(head.end(), {'s', 't', 'r', 'l', 's', 't', 'r', 'h'});
  PutLittleEndian(&head, 56);
  head.insert(head.end(), {'v', 'i', 'd', 's', 'X', 'V', 'I', 'D'});
  for (std::uint32_t word : {0u, 0u, 0u, 1u, 25u, 0u, 0u, 0u, 0xFFFFFFFFu, 0u, 0u, 0u}) PutLittleEndian(&head, word);
  head.insert(head.end(), {'s', 't', 'r', 'f'});
  PutLittleEndian(&head, strf);
  // The bitmap header gives its own 40 bytes as its size; only the chunk's size, just before,
  // includes the extra bytes.
  PutLittleEndian(&head, 40);
  PutLittleEndian(&head, 320);
  PutLittleEndian(&head, 240);
  PutLittleEndian(&head, 1, 2);
  PutLittleEndian(&head, 24, 2);
  head.insert(head.end(), {'X', 'V', 'I', 'D'});
  head.resize(head.size() + 20, 0);
  return WriteWithBody(path, head, extra, false);
}

// An EBML element's ID and a size of eight bytes.
void PutElement(Bytes* bytes, std::uint32_t id, std::uint64_t size) {
  for (int shift = 24; shift >= 0; shift -= 8)
    if (id >> shift || shift == 0) bytes->push_back(static_cast<std::uint8_t>(id >> shift));
  // The leading 01 marks an eight-byte size, whose value has the remaining seven bytes. The width
  // is the same for each value, so the callers can add up an element as ID + 8 + content.
  bytes->push_back(0x01);
  for (int shift = 48; shift >= 0; shift -= 8) bytes->push_back(static_cast<std::uint8_t>(size >> shift));
}

// The EBML head of a Matroska file.
Bytes MatroskaHead() {
  Bytes head;
  PutElement(&head, 0x1A45DFA3, 2 + 8 + 8);
  PutElement(&head, 0x4282, 8);
  const char doctype[] = "matroska";
  head.insert(head.end(), doctype, doctype + 8);
  return head;
}

// A Matroska file of one MPEG-4 video track whose CodecPrivate holds
// `extra` bytes.
std::string WriteMatroskaCodecPrivate(const std::string& path, std::uint32_t extra) {
  Bytes head = MatroskaHead();
  const char codec[] = "V_MPEG4/ISO/ASP";
  // Each bracket is one element: ID bytes, 8 of size, then content. Here video is 22, so entry is
  // 85 bytes plus the extra ones; the segment's size adds the headers of its two children.
  const std::uint64_t video = (1 + 8 + 2) + (1 + 8 + 2);
  const std::uint64_t entry = (1 + 8 + 1) + (1 + 8 + 1) + (1 + 8 + 15) + (1 + 8 + video) + (2 + 8 + std::uint64_t{extra});
  const std::uint64_t tracks = 1 + 8 + entry;
  const std::uint64_t info = 3 + 8 + 3;
  PutElement(&head, 0x18538067, (4 + 8 + info) + (4 + 8 + tracks));
  PutElement(&head, 0x1549A966, info);
  PutElement(&head, 0x2AD7B1, 3);
  head.insert(head.end(), {0x0F, 0x42, 0x40});
  PutElement(&head, 0x1654AE6B, tracks);
  PutElement(&head, 0xAE, entry);
  PutElement(&head, 0xD7, 1);
  head.push_back(1);
  PutElement(&head, 0x83, 1);
  head.push_back(1);
  PutElement(&head, 0x86, 15);
  head.insert(head.end(), codec, codec + 15);
  PutElement(&head, 0xE0, video);
  PutElement(&head, 0xB0, 2);
  head.insert(head.end(), {320 >> 8, 320 & 0xFF});
  PutElement(&head, 0xBA, 2);
  head.insert(head.end(), {0, 240});
  PutElement(&head, 0x63A2, extra);
  return WriteWithBody(path, head, extra, false);
}

// A Matroska film of `count` full HD MPEG-4 video tracks, each of one grey
// keyframe of a few KB: every track has a decoder and a frame of its own
// when its streams are looked at.
std::string WriteManyTracks(const std::string& path, int count) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) return "no MPEG-4 encoder";
  AVCodecContext* encoder = avcodec_alloc_context3(codec);
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  AVFormatContext* output = nullptr;
  std::string why;
  if (!encoder || !frame || !packet) why = "no memory";
  if (why.empty()) {
    encoder->width = 1920;
    encoder->height = 1080;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = AVRational{1, 25};
    // Must be set before avcodec_open2: the codec's header then goes into the extradata, which
    // avcodec_parameters_from_context copies to each track.
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    frame->format = encoder->pix_fmt;
    frame->width = encoder->width;
    frame->height = encoder->height;
    if (avcodec_open2(encoder, codec, nullptr) < 0 || av_frame_get_buffer(frame, 0) < 0) why = "the encoder is not opened";
  }
  if (why.empty()) {
    for (int plane = 0; plane < 3; ++plane)
      std::memset(frame->data[plane], 128, static_cast<std::size_t>(frame->linesize[plane]) * (plane ? 540 : 1080));
    frame->pts = 0;
    // The null frame ends the input, so the encoder gives out what it holds and the one packet can
    // be fetched at once.
    if (avcodec_send_frame(encoder, frame) < 0 || avcodec_send_frame(encoder, nullptr) < 0 ||
        avcodec_receive_packet(encoder, packet) < 0)
      why = "the frame is not encoded";
  }
  if (why.empty() && (avformat_alloc_output_context2(&output, nullptr, "matroska", path.c_str()) < 0 || !output))
    why = "no Matroska muxer";
  for (int i = 0; why.empty() && i < count; ++i) {
    AVStream* stream = avformat_new_stream(output, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder) < 0) why = "no stream";
    else stream->time_base = encoder->time_base;
  }
  if (why.empty() && avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) why = "cannot write " + path;
  if (why.empty() && avformat_write_header(output, nullptr) < 0) why = "no header";
  for (int i = 0; why.empty() && i < count; ++i) {
    // The picture is encoded only once: each track gets a reference of its own, as
    // av_interleaved_write_frame takes over the one it is given. The first packet stays whole for
    // the next track.
    AVPacket* copy = av_packet_clone(packet);
    if (!copy) {
      why = "no packet";
      break;
    }
    copy->stream_index = i;
    copy->pts = copy->dts = 0;
    copy->duration = 1;
    av_packet_rescale_ts(copy, encoder->time_base, output->streams[i]->time_base);
    if (av_interleaved_write_frame(output, copy) < 0) why = "a frame is not written";
    av_packet_free(&copy);
  }
  if (why.empty() && av_write_trailer(output) < 0) why = "no trailer";
  if (output && output->pb) avio_closep(&output->pb);
  avformat_free_context(output);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&encoder);
  return why;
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
  } else if (name == "zeros.avi") {
    // The string is in two pieces because the last hex escape would otherwise take the A of AVI as
    // another digit. The size bytes are low byte first, so the header claims nearly 4 GiB, while
    // the file ends at 2 GiB.
    const std::string_view riff("RIFF\xf0\xff\xff\xff" "AVI ", 12);
    why = WriteWithBody(path, Bytes(riff.begin(), riff.end()), (2ULL << 30) - riff.size(), false);
  } else if (name == "zeros.mkv") {
    const Bytes head = MatroskaHead();
    why = WriteWithBody(path, head, (2ULL << 30) - head.size(), false);
  } else if (name == "glbl.mp4") {
    why = WriteMp4Glbl(path, 600u << 20, false);
  } else if (name == "dense_glbl.mp4") {
    why = WriteMp4Glbl(path, 100u << 20, true);
  } else if (name == "codec_private.mkv") {
    why = WriteMatroskaCodecPrivate(path, 250u << 20);
  } else if (name == "tracks.mkv") {
    // A decoded 1920 x 1080 frame takes 3110400 bytes in 4:2:0, so one for each of the 200 tracks
    // comes to about 622 MB.
    why = WriteManyTracks(path, 200);
  } else if (name == "strf.avi") {
    why = WriteAviStrf(path, 600u << 20);
  } else {
    why = "no such hostile file";
  }
  return why.empty() ? "" : name + ": " + why;
}

// Each name must be one that WriteHostileFile knows, or it only answers with an error.
// dense_glbl.mp4 is not among them: its 100 MiB are really written.
const char* const kSmallHostileFilms[6] = {"zeros.avi", "zeros.mkv", "glbl.mp4", "codec_private.mkv", "strf.avi",
                                           "tracks.mkv"};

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
  // A real picture of the full size, unlike bomb.jpg with its changed header; the encoder keeps
  // all its coefficients, so the memory needed grows with the size.
  Bytes jpeg;
  if (!EncodeJpeg(width, height, 3, true, PatternRow, &jpeg)) return "the JPEG is not encoded";
  return WriteBytes(path, jpeg) ? "" : "cannot write " + path;
}

}  // namespace TestSupport
