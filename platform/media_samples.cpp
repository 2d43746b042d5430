#include "platform/media_samples.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <png.h>
#include <zlib.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/wavfile.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include "platform/media_read.h"
#include "platform/safe_file.h"
#include "platform/set_root.h"

namespace platform::media {

namespace {

namespace fs = std::filesystem;

// A test pattern: colour bars with a diagonal, so turns and scaling show.
Pixels SamplePattern(int width, int height, std::uint32_t tint) {
  // Eight bars of equal width. In a picture 320 wide each is 40 pixels, so x = 100 gives 100 * 8 /
  // 320 = 2, the third colour.
  static constexpr std::uint32_t kBars[] = {0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                            0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF101010};
  Pixels pixels;
  pixels.size = {width, height};
  pixels.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The tint is XORed into the colour bytes alone, so alpha stays 0xFF. Pictures with
      // different tints get different bars from the same table.
      std::uint32_t colour = kBars[(x * 8) / width] ^ (tint & 0x00FFFFFF);
      // The top left corner is marked red, so a turn can be told.
      if (x < width / 8 && y < height / 8) colour = 0xFFFF0000;
      // The line from top left to bottom right, tested without division: the difference is the
      // vertical distance times the width, so pixels less than two rows away are black. At 320 x
      // 240 and x = 100 the line passes y = 75 and rows 74 to 76 are painted. It comes last and so
      // cuts through the red corner too.
      if (std::abs(x * height - y * width) < width * 2) colour = 0xFF000000;
      pixels.argb[static_cast<std::size_t>(y) * width + x] = colour;
    }
  return pixels;
}

// The arrow samples: a white arrow pointing up on a dark blue ground; its
// head spans 20 % to 80 % of the width at 45 % of the height, its shaft 40 %
// to 60 % of the width down to 90 %.
Pixels ArrowPattern(int width, int height) {
  Pixels pixels;
  pixels.size = {width, height};
  pixels.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Pixel centres as fractions of the picture, so the shape is the same at any size and
      // symmetrical about the middle.
      const double u = (x + 0.5) / width, v = (y + 0.5) / height;
      // The head widens evenly from its tip at v = 0.1. At v = 0.45 the half width is 0.35 / 0.35
      // * 0.3 = 0.3, which gives the 20 % to 80 % span; halfway down, at v = 0.275, it is 0.15.
      const bool head = v >= 0.1 && v <= 0.45 && std::abs(u - 0.5) <= (v - 0.1) / 0.35 * 0.3;
      const bool shaft = v > 0.45 && v <= 0.9 && u >= 0.4 && u <= 0.6;
      pixels.argb[static_cast<std::size_t>(y) * width + x] = head || shaft ? 0xFFFFFFFFu : 0xFF203060u;
    }
  return pixels;
}

// The pixels a camera stores for a picture that shows as `shown` once
// turned by the EXIF orientation: the shown picture turned back.
Pixels StoredAs(const Pixels& shown, int orientation) {
  // Quarter turns one way are undone by the other; the rest undo themselves.
  const int back = orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
  // For orientation 6 a picture shown as 1200 x 1600 is stored as 1600 x 1200. Using Upright
  // itself for the way back keeps the samples in step with the readers' idea of each orientation.
  return Upright(shown, back);
}

// Replaces a file that is already there. A path that cannot be opened leaves the stream failed, so
// the write does nothing and the result is false; an empty vector makes an empty file.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Replaces what `bytes` held. An empty file is a success with no bytes; false means that the file
// could not be opened.
bool ReadBytes(const std::string& path, std::vector<std::uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// --- EXIF block -----------------------------------------------------------

ExifEntry* SampleEntry(ExifData* data, ExifIfd ifd, ExifTag tag) {
  // The entry must join its IFD before it is initialized: libexif finds the byte order through the
  // entry's parent and does nothing for an entry without one. Initializing also allocates the
  // value that the caller then fills in. The returned pointer is borrowed and lives as long as
  // `data`.
  ExifEntry* entry = exif_entry_new();
  exif_content_add_entry(data->ifd[ifd], entry);
  exif_entry_initialize(entry, tag);
  exif_entry_unref(entry);  // the content holds it
  return entry;
}

// Builds a text entry by hand, with its size taken from the text. EXIF counts the closing NUL as
// part of an ASCII value, hence the + 1.
void SampleAscii(ExifData* data, ExifIfd ifd, ExifTag tag, const char* text) {
  ExifEntry* entry = exif_entry_new();
  const std::size_t size = std::strlen(text) + 1;
  entry->tag = tag;
  entry->format = EXIF_FORMAT_ASCII;
  entry->components = size;
  entry->size = static_cast<unsigned>(size);
  // From malloc because the entry owns this buffer and libexif's default allocator releases it
  // with free.
  entry->data = static_cast<unsigned char*>(std::malloc(size));
  std::memcpy(entry->data, text, size);
  exif_content_add_entry(data->ifd[ifd], entry);
  exif_entry_unref(entry);
}

// Returns the block as it goes into a JPEG's APP1 segment, beginning with the "Exif" mark that
// libexif writes. A JPEG segment has a 16-bit length, so the thumbnail has to stay well below 64
// KB.
std::vector<std::uint8_t> ExifBlock(int orientation, const std::vector<std::uint8_t>& thumbnail) {
  ExifData* data = exif_data_new();
  // Set before the entries are made, and the same order as in exif_set_short below; with two
  // different orders the orientation 6 would be read back as 0x0600.
  exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
  exif_data_set_data_type(data, EXIF_DATA_TYPE_COMPRESSED);
  SampleAscii(data, EXIF_IFD_0, EXIF_TAG_MAKE, "Zelk");
  SampleAscii(data, EXIF_IFD_0, EXIF_TAG_MODEL, "ZC-100");
  // A minute later than the original date below, so a test can tell which of the two dates a
  // reader took.
  SampleAscii(data, EXIF_IFD_0, EXIF_TAG_DATE_TIME, "2019:07:14 10:31:00");
  SampleAscii(data, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2019:07:14 10:30:00");
  ExifEntry* turn = SampleEntry(data, EXIF_IFD_0, EXIF_TAG_ORIENTATION);
  exif_set_short(turn->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(orientation));
  if (!thumbnail.empty()) {
    // The thumbnail becomes the property of `data`, which frees it when the last reference goes,
    // so it needs a malloc copy and not a pointer into the caller's vector.
    data->data = static_cast<unsigned char*>(std::malloc(thumbnail.size()));
    std::memcpy(data->data, thumbnail.data(), thumbnail.size());
    data->size = static_cast<unsigned>(thumbnail.size());
  }
  unsigned char* block = nullptr;
  unsigned int size = 0;
  // libexif allocates the block and leaves it to the caller, so it is copied into the vector and
  // then freed apart from `data`.
  exif_data_save_data(data, &block, &size);
  std::vector<std::uint8_t> bytes(block, block + size);
  std::free(block);
  exif_data_unref(data);
  return bytes;
}

// `app1` may be empty, as for the sample without EXIF and for the wallpaper. False covers both a
// failed encoding and a failed write.
bool WriteJpegWithMarker(const std::string& path, const Pixels& pixels, const std::vector<std::uint8_t>& app1) {
  std::vector<std::uint8_t> bytes;
  return EncodeJpeg(pixels, 85, &bytes, &app1) && WriteBytes(path, bytes);
}

bool WritePng(const std::string& path, const Pixels& pixels) {
  png_image image;
  // libpng's simplified interface expects a cleared structure with its version set before any
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.size.width);
  image.height = static_cast<png_uint_32>(pixels.size.height);
  // A pixel 0xAARRGGBB lies in memory as B, G, R, A on a little-endian machine, so the pixels can
  // be handed over as they are.
  image.format = PNG_FORMAT_BGRA;
  // The first 0 keeps the samples at 8 bits, the second tells libpng that the rows have no
  // padding, and the null is the colour map that this format does not use.
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.argb.data(), 0, nullptr) != 0;
}

// --- Music ----------------------------------------------------------------

void PutLittle(std::vector<std::uint8_t>* bytes, std::uint32_t value, int size) {
  // Lowest byte first, as RIFF wants: 8000 (0x1F40) in four bytes becomes 40 1F 00 00. With size 2
  // the upper half of the value is dropped.
  for (int i = 0; i < size; ++i) bytes->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Silence, 8 kHz mono 16 bit; TagLib reads its length from the header.
bool WriteSilentWav(const std::string& path, int seconds) {
  // Two bytes a sample: 3 seconds make 8000 * 2 * 3 = 48000 bytes.
  const std::uint32_t rate = 8000, data_size = rate * 2 * static_cast<std::uint32_t>(seconds);
  // Made from its first bytes: GCC 12's -O2 takes an insert into the empty
  // vector for an overflow under ThreadSanitizer.
  const char* riff = "RIFF";
  std::vector<std::uint8_t> bytes(riff, riff + 4);
  // The RIFF size counts what follows its own field: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's head make 36, plus the samples. For 3 seconds it is 48036 in a file of
  // 48044 bytes.
  PutLittle(&bytes, 36 + data_size, 4);
  const char* wave = "WAVEfmt ";
  bytes.insert(bytes.end(), wave, wave + 8);
  PutLittle(&bytes, 16, 4);
  PutLittle(&bytes, 1, 2);  // PCM
  PutLittle(&bytes, 1, 2);  // mono
  PutLittle(&bytes, rate, 4);
  // Bytes a second, then bytes a sample frame, then bits a sample. The three must agree with the
  // rate and the single channel above, because a reader may work out the length from them.
  PutLittle(&bytes, rate * 2, 4);
  PutLittle(&bytes, 2, 2);
  PutLittle(&bytes, 16, 2);
  const char* data = "data";
  bytes.insert(bytes.end(), data, data + 4);
  PutLittle(&bytes, data_size, 4);
  // Zero is silence in signed 16-bit samples.
  bytes.resize(bytes.size() + data_size, 0);
  return WriteBytes(path, bytes);
}

// One WAV of the Music folder. An empty title means that the file is left without tags, whatever
// the other fields hold; `cover` asks for the picture that the songs share.
struct SampleSong {
  const char* file;
  int seconds;
  const char* title;
  const char* artist;
  const char* album;
  const char* genre;
  unsigned year;
  unsigned track;
  bool cover;
};

// The WAV must already be on the disk, since TagLib opens it and adds an ID3v2 chunk to it.
// `cover` is read only when the song asks for one.
bool TagSong(const std::string& path, const SampleSong& song, const std::vector<std::uint8_t>& cover) {
  TagLib::RIFF::WAV::File file(path.c_str());
  if (!file.isValid()) return false;
  TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
  // The encoding is named because TagLib takes a plain char string for Latin-1, which would garble
  // a title such as "Évening".
  tag->setTitle(TagLib::String(song.title, TagLib::String::UTF8));
  tag->setArtist(TagLib::String(song.artist, TagLib::String::UTF8));
  tag->setAlbum(TagLib::String(song.album, TagLib::String::UTF8));
  tag->setGenre(TagLib::String(song.genre, TagLib::String::UTF8));
  tag->setYear(song.year);
  tag->setTrack(song.track);
  if (song.cover) {
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
    frame->setMimeType("image/jpeg");
    frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    frame->setPicture(TagLib::ByteVector(reinterpret_cast<const char*>(cover.data()), static_cast<unsigned>(cover.size())));
    // The tag takes the frame over and deletes it, so there is no delete here.
    tag->addFrame(frame);
  }
  return file.save();
}

// --- Films ----------------------------------------------------------------

struct FilmEncoder {
  // Owned by this struct, while the stream belongs to the output context. Copying a FilmEncoder
  // would free the context twice, so it is kept in place or behind a unique_ptr.
  AVCodecContext* context = nullptr;
  AVStream* stream = nullptr;
  ~FilmEncoder() { avcodec_free_context(&context); }
};

// Adds a stream to `output` and opens its encoder; this must come before the header is written.
// Width and height matter for video alone, and audio callers pass 0. After a false result the
// encoder may be half filled, which its destructor copes with.
bool OpenEncoder(AVFormatContext* output, AVCodecID id, FilmEncoder* encoder, int width, int height) {
  const AVCodec* codec = avcodec_find_encoder(id);
  if (!codec) return false;
  encoder->stream = avformat_new_stream(output, nullptr);
  encoder->context = avcodec_alloc_context3(codec);
  if (!encoder->stream || !encoder->context) return false;
  AVCodecContext* c = encoder->context;
  if (codec->type == AVMEDIA_TYPE_VIDEO) {
    c->width = width;
    c->height = height;
    // One tick is one frame, so a frame's pts is simply its number. A key frame comes at least
    // every 5 frames, or half a second, which gives seeks a place to land.
    c->time_base = AVRational{1, 10};
    c->framerate = AVRational{10, 1};
    c->gop_size = 5;
    c->pix_fmt = id == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    c->bit_rate = 400000;
  } else {
    c->sample_rate = 48000;
    // Each encoder's own first sample format (AC-3 and Vorbis take only planar floats).
    c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&c->ch_layout, 2);
    c->bit_rate = 128000;
    // One tick is one sample, so an audio pts counts the samples before it.
    c->time_base = AVRational{1, 48000};
  }
  // Some containers, Matroska among them, keep the codec's setup data in their header and not in
  // the packets. The flag has to be set before the encoder opens, since that is when the data is
  // made.
  if (output->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(c, codec, nullptr) < 0) return false;
  // A wish only: the muxer may choose another time base when the header is written, which is why
  // Drain rescales the times.
  encoder->stream->time_base = c->time_base;
  // Done after opening, so that the setup data the encoder has just made reaches the muxer with
  // the other parameters.
  return avcodec_parameters_from_context(encoder->stream->codecpar, c) >= 0;
}

// Sends one frame and writes out the packets that are ready, which may be none or several. A null
// frame ends the stream and brings out what the encoder still holds back; no frame may follow it.
bool Drain(AVFormatContext* output, FilmEncoder* encoder, AVFrame* frame) {
  if (avcodec_send_frame(encoder->context, frame) < 0) return false;
  AVPacket* packet = av_packet_alloc();
  int status = 0;
  while ((status = avcodec_receive_packet(encoder->context, packet)) == 0) {
    // From encoder ticks to the stream's. With Matroska's milliseconds, frame 7 at 1/10 second
    // becomes 700.
    av_packet_rescale_ts(packet, encoder->context->time_base, encoder->stream->time_base);
    packet->stream_index = encoder->stream->index;
    // The muxer takes over the packet's data and leaves the packet blank, so the same one serves
    // the next round.
    av_interleaved_write_frame(output, packet);
  }
  av_packet_free(&packet);
  // EAGAIN says that the encoder wants another frame, EOF that it is fully drained; both are the
  // normal ends of the loop.
  return status == AVERROR(EAGAIN) || status == AVERROR_EOF;
}

void FillVideoFrame(AVFrame* frame, int index) {
  // The encoder may still hold a reference to the last frame's buffer; writing into it without
  // this could change a picture that is yet to be encoded.
  av_frame_make_writable(frame);
  for (int y = 0; y < frame->height; ++y)
    for (int x = 0; x < frame->width; ++x)
      frame->data[0][y * frame->linesize[0] + x] = static_cast<std::uint8_t>(((x / 16 + y / 16 + index) % 2) ? 200 : 40);
  for (int y = 0; y < frame->height / 2; ++y)
    for (int x = 0; x < frame->width / 2; ++x) {
      // The squares swap light and dark with each frame while the colour drifts, so frames can be
      // told apart. At frame 19, the last of a two-second film, the two chroma values are 128 + 76
      // = 204 and 128 - 76 = 52. Each chroma plane has half the width and height, as 4:2:0 stores
      // it.
      frame->data[1][y * frame->linesize[1] + x] = static_cast<std::uint8_t>(128 + index * 4);
      frame->data[2][y * frame->linesize[2] + x] = static_cast<std::uint8_t>(128 - index * 4);
    }
}

// A test-pattern film of `seconds` at 10 frames a second, with the given
// audio encoders and optionally a SubRip subtitle stream.
std::string WriteFilm(const std::string& path, const char* format, AVCodecID video, std::vector<AVCodecID> audio,
                      bool subtitle, int seconds, const char* title) {
  // The level holds for the whole process, not just for this film.
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* output = nullptr;
  if (avformat_alloc_output_context2(&output, nullptr, format, path.c_str()) < 0 || !output) return "no " + std::string(format) + " muxer";
  // Closes the file and frees the muxer on each way out. Freeing the context does not close `pb`,
  // so that is done first; it is null until avio_open has succeeded.
  std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> hold(output, [](AVFormatContext* o) {
    if (o->pb) avio_closep(&o->pb);
    avformat_free_context(o);
  });
  av_dict_set(&output->metadata, "title", title, 0);
  FilmEncoder picture;
  if (!OpenEncoder(output, video, &picture, 320, 240)) return "no video encoder";
  // Behind pointers because a growing vector would copy the encoders and free their contexts while
  // still in use.
  std::vector<std::unique_ptr<FilmEncoder>> sounds;
  for (AVCodecID id : audio) {
    sounds.push_back(std::make_unique<FilmEncoder>());
    if (!OpenEncoder(output, id, sounds.back().get(), 0, 0)) return "no audio encoder";
  }
  AVStream* text = nullptr;
  if (subtitle) {
    // No encoder is needed: SubRip packets carry plain text, so the stream is described by hand
    // and its packet is built below.
    text = avformat_new_stream(output, nullptr);
    text->codecpar->codec_type = AVMEDIA_TYPE_SUBTITLE;
    text->codecpar->codec_id = AV_CODEC_ID_SUBRIP;
    text->time_base = AVRational{1, 1000};
    av_dict_set(&text->metadata, "language", "eng", 0);
  }
  if (avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write " + path;
  // All streams must exist by now. The header fixes their time bases and has to come before the
  // first packet.
  if (avformat_write_header(output, nullptr) < 0) return "header refused";

  AVFrame* frame = av_frame_alloc();
  frame->format = picture.context->pix_fmt;
  frame->width = 320;
  frame->height = 240;
  av_frame_get_buffer(frame, 0);
  // Ten frames a second, to match the encoder's time base: 2 seconds are frames 0 to 19.
  for (int i = 0; i < seconds * 10; ++i) {
    FillVideoFrame(frame, i);
    frame->pts = i;
    Drain(output, &picture, frame);
  }
  Drain(output, &picture, nullptr);
  av_frame_free(&frame);

  for (auto& sound : sounds) {
    AVCodecContext* c = sound->context;
    AVFrame* samples = av_frame_alloc();
    samples->format = c->sample_fmt;
    // The encoder dictates how many samples a frame holds. The loop below advances by this number,
    // so the codecs given here must have a fixed frame size; WriteSong has a fallback for those
    // without.
    samples->nb_samples = c->frame_size;
    samples->sample_rate = c->sample_rate;
    av_channel_layout_copy(&samples->ch_layout, &c->ch_layout);
    av_frame_get_buffer(samples, 0);
    std::int64_t pts = 0;
    // Whole frames are sent until the length is covered, so the sound may run slightly over. With
    // MP2's 1152 samples, 2 seconds (96000 samples) take 84 frames, or 96768 samples.
    while (pts < static_cast<std::int64_t>(seconds) * c->sample_rate) {
      av_frame_make_writable(samples);
      // Planar formats have one plane a channel and packed ones a single plane. For audio,
      // linesize[0] is the size of each plane. Zero is silence in signed and floating-point
      // formats.
      for (int plane = 0; plane < AV_NUM_DATA_POINTERS && samples->data[plane]; ++plane)
        std::memset(samples->data[plane], 0, static_cast<std::size_t>(samples->linesize[0]));
      samples->pts = pts;
      Drain(output, sound.get(), samples);
      pts += c->frame_size;
    }
    Drain(output, sound.get(), nullptr);
    av_frame_free(&samples);
  }
  if (text) {
    static const char kLine[] = "A sample subtitle";
    AVPacket* packet = av_packet_alloc();
    // The text goes in without its NUL, as the packet's size already tells its length.
    av_new_packet(packet, sizeof kLine - 1);
    std::memcpy(packet->data, kLine, sizeof kLine - 1);
    // Shown from 0.2 to 1.2 seconds, given in milliseconds and rescaled below in case the muxer
    // changed the stream's time base.
    packet->pts = packet->dts = 200;
    packet->duration = 1000;
    packet->stream_index = text->index;
    packet->flags |= AV_PKT_FLAG_KEY;
    av_packet_rescale_ts(packet, AVRational{1, 1000}, text->time_base);
    av_interleaved_write_frame(output, packet);
    av_packet_free(&packet);
  }
  // Writes out packets still queued for interleaving and completes the container, so it must
  // follow the last packet of every stream.
  if (av_write_trailer(output) < 0) return "trailer refused";
  return "";
}

// A song of `seconds` of silence in a container of its own (MP3, Ogg
// Vorbis, FLAC), tagged by the muxer as the format keeps its tags.
std::string WriteSong(const std::string& path, const char* format, AVCodecID codec, int seconds,
                      const std::vector<std::pair<const char*, const char*>>& tags) {
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* output = nullptr;
  if (avformat_alloc_output_context2(&output, nullptr, format, path.c_str()) < 0 || !output)
    return "no " + std::string(format) + " muxer";
  std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> hold(output, [](AVFormatContext* o) {
    if (o->pb) avio_closep(&o->pb);
    avformat_free_context(o);
  });
  // The tags must be in place before the header is written, since that is where muxers put them.
  for (const auto& [key, value] : tags) av_dict_set(&output->metadata, key, value, 0);
  FilmEncoder sound;
  if (!OpenEncoder(output, codec, &sound, 0, 0)) return "no audio encoder";
  if (avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write " + path;
  if (avformat_write_header(output, nullptr) < 0) return "header refused";
  AVCodecContext* c = sound.context;
  AVFrame* samples = av_frame_alloc();
  samples->format = c->sample_fmt;
  // An encoder that takes frames of any length reports 0; 1024 then keeps the loop below moving
  // forward.
  samples->nb_samples = c->frame_size > 0 ? c->frame_size : 1024;
  samples->sample_rate = c->sample_rate;
  av_channel_layout_copy(&samples->ch_layout, &c->ch_layout);
  av_frame_get_buffer(samples, 0);
  for (std::int64_t pts = 0; pts < static_cast<std::int64_t>(seconds) * c->sample_rate; pts += samples->nb_samples) {
    av_frame_make_writable(samples);
    for (int plane = 0; plane < AV_NUM_DATA_POINTERS && samples->data[plane]; ++plane)
      std::memset(samples->data[plane], 0, static_cast<std::size_t>(samples->linesize[0]));
    samples->pts = pts;
    Drain(output, &sound, samples);
  }
  Drain(output, &sound, nullptr);
  av_frame_free(&samples);
  if (av_write_trailer(output) < 0) return "trailer refused";
  return "";
}

}  // namespace

namespace {

// `shown` is the picture as a viewer should see it; its pixels are stored turned back. Without
// EXIF nothing records the turn, so such a picture should have orientation 1.
std::string WriteTurnedJpeg(const std::string& host_path, const Pixels& shown, int orientation, bool with_exif) {
  const Pixels pixels = StoredAs(shown, orientation);
  std::vector<std::uint8_t> app1;
  if (with_exif) {
    std::vector<std::uint8_t> thumbnail;
    // Made from the stored pixels, so that the thumbnail lies the same way as the picture and one
    // orientation serves both. A stored 1600 x 1200 gives 160 x 120.
    if (!EncodeJpeg(Scaled(pixels, FitInto(pixels.size, {160, 120})), 75, &thumbnail)) return "thumbnail";
    app1 = ExifBlock(orientation, thumbnail);
  }
  return WriteJpegWithMarker(host_path, pixels, app1) ? "" : "cannot write " + host_path;
}

}  // namespace

// Width and height are those of the picture as shown. The tint comes from them, so sizes differ in
// colour: 1600 x 1200 gives 12400 (0x3070), which turns the white bar into 0xFFFFCF8F.
std::string WriteSampleJpeg(const std::string& host_path, int width, int height, int orientation, bool with_exif) {
  return WriteTurnedJpeg(host_path, SamplePattern(width, height, static_cast<std::uint32_t>(width * 7 + height)),
                         orientation, with_exif);
}

std::string WriteArrowJpeg(const std::string& host_path, int width, int height, int orientation) {
  return WriteTurnedJpeg(host_path, ArrowPattern(width, height), orientation, true);
}

std::string InstallDefaultWallpaper() {
  std::error_code error;
  // The root has to exist already and is not created here; only folders below it are.
  if (!fs::is_directory(platform::set_root(), error)) return "no set root";
  const std::string wallpaper = platform::set_path("/ZELK/default_wallpaper.jpg");
  if (wallpaper.empty()) return "no path for the default wallpaper";
  // A wallpaper that is already there is kept and counts as success, so repeated calls are cheap
  // and do not overwrite a replaced one.
  if (fs::is_regular_file(wallpaper, error)) return "";
  // Its error is not looked at here: if the folder is missing, the write below fails and reports
  // it.
  fs::create_directories(fs::path(wallpaper).parent_path(), error);
  // The samples' test pattern in the screen's size, made here like them.
  return WriteJpegWithMarker(wallpaper, SamplePattern(960, 540, 0x00183050), {}) ? "" : "cannot write " + wallpaper;
}

namespace {

// The disk's folders, made even where a folder would hold nothing. Names
// are UTF-8 on the disk; "Été" holds media whose names and tags are not
// ASCII, one of each kind (it sorts after the others).
constexpr const char* kSampleFolders[] = {"Photos/Holiday", "Music", "Movies", "\xC3\x89t\xC3\xA9"};

// The folder must exist. The first failure ends the work, and its reason names the song or film.
std::string MakeAccentedSamples(const std::string& folder) {
  if (std::string why = WriteSampleJpeg(folder + "/\xE6\x97\xA5\xE6\x9C\xAC.jpg", 320, 240, 1, true); !why.empty())
    return why;
  // The literal is split after \xA7 because a hex escape takes in all hex digits that follow, and
  // the "a" of "ais" is one. A letter such as "t" needs no split.
  const std::string album = "Chansons d'\xC3\xA9t\xC3\xA9", artist = "Les Testeurs Fran\xC3\xA7" "ais";
  struct {
    const char* file;
    const char* format;
    AVCodecID codec;
    const char* title;
  } songs[] = {{"Caf\xC3\xA9 \xC3\xA0 Montr\xC3\xA9" "al.mp3", "mp3", AV_CODEC_ID_MP3,
                "Caf\xC3\xA9 \xC3\xA0 Montr\xC3\xA9" "al"},
               {"chanson.ogg", "ogg", AV_CODEC_ID_VORBIS, "Chanson d'\xC3\xA9t\xC3\xA9"},
               {"pr\xC3\xA9lude.flac", "flac", AV_CODEC_ID_FLAC, "Pr\xC3\xA9lude"}};
  for (const auto& song : songs)
    if (std::string why = WriteSong(folder + "/" + song.file, song.format, song.codec, 2,
                                    {{"title", song.title}, {"artist", artist.c_str()}, {"album", album.c_str()},
                                     {"genre", "Fran\xC3\xA7" "aise"}, {"track", "1"}, {"date", "2021"}});
        !why.empty())
      return std::string(song.file) + ": " + why;
  if (std::string why = WriteFilm(folder + "/Le film d'\xC3\xA9t\xC3\xA9.mkv", "matroska", AV_CODEC_ID_MPEG4,
                                  {AV_CODEC_ID_MP2}, false, 1, "Le film d'\xC3\xA9t\xC3\xA9");
      !why.empty())
    return "the accented film: " + why;
  return "";
}

// Makes the whole set on the disk, encoding everything anew. WriteSampleMedia is the cheaper way
// in and gets here once its memory is empty.
std::string MakeSampleMedia(const std::string& host_folder) {
  std::error_code error;
  for (const char* folder : kSampleFolders) fs::create_directories(fs::path(host_folder) / folder, error);
  if (error) return "cannot create folders in " + host_folder;
  const std::string photos = host_folder + "/Photos/";
  struct {
    const char* name;
    int width, height, orientation;
    bool exif;
  } pictures[] = {{"beach.jpg", 1600, 1200, 1, true},
                  {"tower.jpg", 1200, 1600, 6, true},
                  {"plain.jpg", 640, 480, 1, false},
                  {"Holiday/harbour.jpg", 2048, 1152, 1, true},
                  {"Holiday/field.jpg", 1024, 768, 3, true}};
  for (const auto& p : pictures)
    if (std::string why = WriteSampleJpeg(photos + p.name, p.width, p.height, p.orientation, p.exif); !why.empty()) return why;
  // Stored on their side or upside down as cameras store them; each shows
  // its arrow pointing up once turned as its EXIF orientation says.
  struct {
    const char* name;
    int width, height, orientation;
  } arrows[] = {{"Holiday/arrow3.jpg", 320, 240, 3}, {"Holiday/arrow6.jpg", 240, 320, 6}, {"Holiday/arrow8.jpg", 240, 320, 8}};
  for (const auto& a : arrows)
    if (std::string why = WriteArrowJpeg(photos + a.name, a.width, a.height, a.orientation); !why.empty()) return why;
  // The one PNG of the set, and so a picture without the EXIF data that the JPEGs can carry.
  if (!WritePng(photos + "sunset.png", SamplePattern(800, 450, 0x00204080))) return "cannot write sunset.png";

  std::vector<std::uint8_t> cover;
  // Encoded once; TagSong embeds it in the songs that ask for a cover.
  if (!EncodeJpeg(SamplePattern(200, 200, 0x00400000), 80, &cover)) return "cannot make a cover";
  const SampleSong songs[] = {{"morning.wav", 3, "Morning", "Sample Band", "Samples", "Ambient", 2020, 1, true},
                              {"evening.wav", 5, "Évening", "Sample Band", "Samples", "Ambient", 2020, 2, false},
                              {"untagged.wav", 2, "", "", "", "", 0, 0, false}};
  for (const SampleSong& song : songs) {
    const std::string path = host_folder + "/Music/" + song.file;
    // The plain WAV comes first because tagging opens and rewrites the finished file.
    if (!WriteSilentWav(path, song.seconds)) return "cannot write " + path;
    if (song.title[0] && !TagSong(path, song, cover)) return "cannot tag " + path;
  }
  if (std::string why = WriteSampleFilm(host_folder + "/Movies/pattern.mkv", 2); !why.empty())
    return "pattern.mkv: " + why;
  // A film without sound in another container and codec, beside the Matroska film that has two
  // audio streams and a subtitle.
  if (std::string why = WriteFilm(host_folder + "/Movies/clip.avi", "avi", AV_CODEC_ID_MJPEG, {}, false, 1, "Clip");
      !why.empty())
    return "clip.avi: " + why;
  // Index 3 is the accented folder, so the order of kSampleFolders matters here.
  return MakeAccentedSamples(host_folder + "/" + kSampleFolders[3]);
}

// A finished sample held in memory, ready to be written into any folder.
struct SampleFile {
  std::string path;  // relative to the disk's folder
  std::vector<std::uint8_t> bytes;
};

// Makes the samples in a scratch folder and reads them back.
std::string MadeSamples(std::vector<SampleFile>* files) {
  std::error_code error;
  // mkdtemp writes the chosen name over the X's, so the pattern must be a string of our own that
  // can be changed.
  std::string pattern = (fs::temp_directory_path(error) / "tv-samples-XXXXXX").string();
  if (error || !mkdtemp(pattern.data())) return "cannot make a scratch folder for the samples";
  const fs::path scratch = pattern;
  std::string why = MakeSampleMedia(scratch.string());
  // Each file below `folder` (a path relative to the scratch folder, "" its top).
  const std::function<void(const std::string&)> read_back = [&](const std::string& folder) {
    const std::string host = scratch.string() + (folder.empty() ? "" : "/" + folder);
    const int failed = SafeFile::WalkFolder(host.c_str(), [&](const SafeFile::FolderName& entry) {
      const std::string path = folder.empty() ? entry.name : folder + "/" + entry.name;
      // Folders are entered on the spot and add no entry of their own. A file in "Photos/Holiday"
      // thus gets the path "Photos/Holiday/harbour.jpg"; names that are neither file nor folder
      // are passed over.
      if (entry.kind == SafeFile::NameKind::Folder) read_back(path);
      if (entry.kind != SafeFile::NameKind::File) return why.empty();
      SampleFile file{path, {}};
      if (!ReadBytes(scratch.string() + "/" + path, &file.bytes)) why = "cannot read back " + path;
      files->push_back(std::move(file));
      return why.empty();
    });
    // An earlier reason is kept, since it is nearer to the cause than the listing's own error.
    if (why.empty() && failed != 0) why = "cannot list the samples: " + std::string(std::strerror(failed));
  };
  if (why.empty()) read_back("");
  // Reached after success and failure alike, so the scratch folder does not pile up. `files` may
  // be partly filled when a reason is returned, and the caller then drops it.
  fs::remove_all(scratch, error);
  return why;
}

}  // namespace

// Encoding the photos and films costs far more than writing them out (a
// second or more in a sanitized build, for every set a test makes): they are
// made once per process and written out again from memory (about 0.6 MB).
std::string WriteSampleMedia(const std::string& host_folder) {
  // The lock is held through the making and the writing, so threads that arrive together wait for
  // one encoding and then use its result.
  static std::mutex guard;
  static std::vector<SampleFile> made;
  std::lock_guard<std::mutex> lock(guard);
  // Empty means not made yet. `made` is filled only after full success, so a failed attempt leaves
  // it empty and the next call tries again.
  if (made.empty()) {
    std::vector<SampleFile> files;
    if (std::string why = MadeSamples(&files); !why.empty()) return why;
    made = std::move(files);
  }
  std::error_code error;
  for (const char* folder : kSampleFolders) fs::create_directories(fs::path(host_folder) / folder, error);
  if (error) return "cannot create folders in " + host_folder;
  // Existing samples of the same name are overwritten; other files in the folder are left alone.
  for (const SampleFile& file : made)
    if (!WriteBytes((fs::path(host_folder) / file.path).string(), file.bytes)) return "cannot write " + file.path;
  return "";
}

// 320 x 240 at 10 frames a second, with MP2 and AC-3 sound. The subtitle ends at 1.2 seconds
// whatever the length asked for.
std::string WriteSampleFilm(const std::string& host_path, int seconds) {
  return WriteFilm(host_path, "matroska", AV_CODEC_ID_MPEG4, {AV_CODEC_ID_MP2, AV_CODEC_ID_AC3}, true, seconds,
                   "Test Pattern");
}

// Whole files are made first, read into memory and removed again; the damaged ones are then
// derived from those bytes, so each differs from a good file in a known way.
std::string WriteDamagedMedia(const std::string& host_folder) {
  std::error_code error;
  fs::create_directories(host_folder, error);
  if (error) return "cannot create " + host_folder;
  const std::string scratch = host_folder + "/.whole";
  fs::create_directories(scratch, error);
  if (std::string why = WriteSampleJpeg(scratch + "/whole.jpg", 640, 480, 1, true); !why.empty()) return why;
  if (!WritePng(scratch + "/whole.png", SamplePattern(64, 48, 0))) return "png";
  if (std::string why = WriteFilm(scratch + "/whole.mkv", "matroska", AV_CODEC_ID_MPEG4, {AV_CODEC_ID_MP2}, false, 2, "x");
      !why.empty())
    return why;
  std::vector<std::uint8_t> jpeg, png, film;
  if (!ReadBytes(scratch + "/whole.jpg", &jpeg) || !ReadBytes(scratch + "/whole.png", &png) ||
      !ReadBytes(scratch + "/whole.mkv", &film))
    return "cannot read the whole files back";
  fs::remove_all(scratch, error);

  // The first `size` bytes, or all of them when there are fewer.
  auto cut = [](const std::vector<std::uint8_t>& bytes, std::size_t size) {
    return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size())));
  };
  // The JPEG's frame header, with its size set to 60000 x 60000.
  std::vector<std::uint8_t> huge_jpeg = jpeg;
  // The last frame header is the picture's own (the thumbnail's comes first).
  for (std::size_t i = huge_jpeg.size() - 9; i > 0; --i)
    if (huge_jpeg[i] == 0xFF && (huge_jpeg[i + 1] == 0xC0 || huge_jpeg[i + 1] == 0xC2)) {
      // After the two marker bytes come the length (2), the precision (1), the height (2) and the
      // width (2), so the size starts at offset 5; 0xEA60 is 60000. The search starts 9 bytes from
      // the end, which keeps offset 8 inside the file. Compressed data cannot look like this
      // marker, as JPEG puts a zero after an 0xFF there.
      huge_jpeg[i + 5] = 0xEA, huge_jpeg[i + 6] = 0x60, huge_jpeg[i + 7] = 0xEA, huge_jpeg[i + 8] = 0x60;
      break;
    }
  // The PNG's header claims 100000 x 100000 (CRC left stale, then fixed).
  std::vector<std::uint8_t> huge_png = png;
  const std::uint8_t wide[4] = {0x00, 0x01, 0x86, 0xA0};
  // Width and height follow the 8-byte signature and the chunk's 4-byte length and 4-byte type, at
  // offsets 16 and 20. PNG stores them highest byte first, so 00 01 86 A0 is 100000.
  std::memcpy(&huge_png[16], wide, 4);
  std::memcpy(&huge_png[20], wide, 4);
  // Copied before the checksum is mended: this file fails on its CRC, while huge.png passes that
  // check and has to be refused for its size.
  std::vector<std::uint8_t> bad_crc_png = huge_png;
  // A PNG checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
  // offset 12. It is stored right after them, at 12 + 17 = 29, highest byte first.
  const unsigned long crc = crc32(0, &huge_png[12], 17);
  for (int i = 0; i < 4; ++i) huge_png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  std::vector<std::uint8_t> garbage(4096);
  std::uint32_t seed = 12345;
  // A fixed seed gives the same bytes on every run, so a failure can be repeated. The shift takes
  // higher bits because the low ones of such a generator repeat after a few steps.
  for (auto& b : garbage) b = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  std::vector<std::uint8_t> jpeg_garbage = garbage;
  // The first bytes of a real JPEG, so a check of the file's start lets it pass and the decoder
  // has to do the refusing.
  jpeg_garbage[0] = 0xFF, jpeg_garbage[1] = 0xD8, jpeg_garbage[2] = 0xFF;
  std::vector<std::uint8_t> mkv_garbage = garbage;
  const std::uint8_t ebml[4] = {0x1A, 0x45, 0xDF, 0xA3};
  std::memcpy(mkv_garbage.data(), ebml, 4);
  // Heads that name a container over bytes that are none: the container's
  // reader refuses them, and so does the probe after it.
  std::vector<std::uint8_t> riff_garbage = garbage, ftyp_garbage = garbage, doctype_garbage = garbage;
  std::memcpy(riff_garbage.data(), "RIFF\x00\x10\x00\x00" "AVI LIST", 16);
  // At offset 4, because an MP4 box begins with its size; those four bytes stay random.
  std::memcpy(ftyp_garbage.data() + 4, "ftypisom", 8);
  std::memcpy(doctype_garbage.data(), "\x1A\x45\xDF\xA3\x9F\x42\x82\x88" "matroska", 16);
  static constexpr char kWavStart[] = "RIFF\xff\xff\xff\x7f" "WAVEfmt ";
  // Sixteen bytes, which leaves out the literal's closing NUL.
  std::vector<std::uint8_t> wav_header(kWavStart, kWavStart + 16);
  // A format chunk of the right length whose channels and rates are zero, so a reader that divides
  // by them is put to the test. The file ends after these fields and has no data chunk.
  PutLittle(&wav_header, 16, 4);
  PutLittle(&wav_header, 1, 2);
  PutLittle(&wav_header, 0, 2);  // no channels
  PutLittle(&wav_header, 0, 4);  // no rate
  PutLittle(&wav_header, 0, 4);
  PutLittle(&wav_header, 0, 2);
  PutLittle(&wav_header, 16, 2);
  // The PNG cut at 40 bytes keeps its signature and header chunk (8 + 25 = 33 bytes) and breaks
  // off in the next chunk. The film keeps its first third, so its start is sound and its end is
  // missing. Some names do not match their contents, such as the plain text in text.png.
  const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
      {"empty.jpg", {}},
      {"truncated.jpg", cut(jpeg, 300)},
      {"garbage.jpg", jpeg_garbage},
      {"huge.jpg", huge_jpeg},
      {"huge.png", huge_png},
      {"bad_crc.png", bad_crc_png},
      {"truncated.png", cut(png, 40)},
      {"text.png", {'h', 'e', 'l', 'l', 'o'}},
      {"header_only.wav", wav_header},
      {"garbage.mp3", garbage},
      {"truncated.mkv", cut(film, film.size() / 3)},
      {"garbage.mkv", mkv_garbage},
      {"empty.mp4", {}},
      {"unknown_riff.avi", riff_garbage},
      {"unknown_ftyp.mp4", ftyp_garbage},
      {"unknown_doctype.mkv", doctype_garbage},
  };
  for (const auto& [name, bytes] : files)
    if (!WriteBytes(host_folder + "/" + name, bytes)) return std::string("cannot write ") + name;
  return "";
}

}  // namespace platform::media
