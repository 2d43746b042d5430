/*
 * Writes films in which each frame carries its own number as light and dark cells, and reads that
 * number back from displayed pixels. WriteCountedFilm draws, encodes and muxes frame by frame
 * through FFmpeg, with a silent sound track on request. ShownFrameNumber is the counterpart of
 * Draw; both take the layout from Cell, so a change there reaches writer and reader alike. The
 * number is drawn twice, the second time inverted, which lets the reader reject pictures that
 * carry none.
 */
#include "tests/support/counted_film.h"

#include <algorithm>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace TestSupport {

namespace {

// The number's bits: up to 4095 frames, 409 s at 10 frames a second.
constexpr int kBits = 12;
// The ends of the limited luma range, shown as about 0 and 255 in RGB. The limits of 70 and 180 in
// ShownFrameNumber leave room for compression losses.
constexpr std::uint8_t kDark = 16, kLight = 235;

// Owns the context only. The stream belongs to the format context and is freed with it.
struct Encoder {
  AVCodecContext* context = nullptr;
  AVStream* stream = nullptr;
  ~Encoder() { avcodec_free_context(&context); }
};

// Cleans up on every early return of WriteCountedFilm. The file is closed first, because
// avformat_free_context does not close it; pb is null until avio_open has succeeded.
struct Output {
  AVFormatContext* format = nullptr;
  ~Output() {
    if (!format) return;
    if (format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};

// Encodes one frame and writes whatever packets are ready, which may be none or several. A null
// frame drains the encoder at the end.
bool Send(AVFormatContext* output, Encoder& encoder, const AVFrame* frame) {
  if (avcodec_send_frame(encoder.context, frame) < 0) return false;
  std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
  int status = 0;
  while ((status = avcodec_receive_packet(encoder.context, packet.get())) == 0) {
    // The muxer may change the stream's time base when the header is written. At 10 frames a
    // second and a stream counting milliseconds, time 3 becomes 300.
    av_packet_rescale_ts(packet.get(), encoder.context->time_base, encoder.stream->time_base);
    packet->stream_index = encoder.stream->index;
    // Takes over the packet's data and leaves the packet blank, so the loop can use it again.
    if (av_interleaved_write_frame(output, packet.get()) < 0) return false;
  }
  // EAGAIN means the encoder wants more input, EOF that it is drained; other codes are failures.
  return status == AVERROR(EAGAIN) || status == AVERROR_EOF;
}

bool OpenPicture(AVFormatContext* output, const CountedFilm& film, Encoder* encoder) {
  const AVCodec* codec = avcodec_find_encoder(film.h264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_MPEG4);
  if (!codec) return false;
  encoder->stream = avformat_new_stream(output, nullptr);
  encoder->context = avcodec_alloc_context3(codec);
  if (!encoder->stream || !encoder->context) return false;
  AVCodecContext* c = encoder->context;
  c->width = film.width;
  c->height = film.height;
  // One tick lasts one frame, so the frame's index serves as its time stamp.
  c->time_base = AVRational{1, film.frames_per_second};
  c->framerate = AVRational{film.frames_per_second, 1};
  c->gop_size = film.keyframe_interval;
  c->keyint_min = film.keyframe_interval;
  c->max_b_frames = film.bidirectional ? 2 : 0;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  // An eighth of a bit per pixel, but at least 200 kbit/s: 320x240 at 10 frames a second would
  // give 96000 and gets 200000. Widened first so that the product cannot overflow an int.
  c->bit_rate = std::max<std::int64_t>(200000, std::int64_t{film.width} * film.height * film.frames_per_second / 8);
  if (film.h264) {
    // Private options have to be set before avcodec_open2. Their results are ignored, so an H.264
    // encoder that lacks them runs with its defaults.
    av_opt_set(c->priv_data, "preset", film.bidirectional ? "veryfast" : "ultrafast", 0);
    // Keyframes only where asked: none at a change of the picture.
    av_opt_set(c->priv_data, "x264-params", "scenecut=0", 0);
  }
  // Containers such as MP4 keep the codec's setup data in the file header. The flag must be set
  // before the encoder opens, and the parameters copied after it, when that data exists.
  if (output->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(c, codec, nullptr) < 0) return false;
  encoder->stream->time_base = c->time_base;
  encoder->stream->avg_frame_rate = c->framerate;
  return avcodec_parameters_from_context(encoder->stream->codecpar, c) >= 0;
}

bool OpenSound(AVFormatContext* output, Encoder* encoder) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!codec) return false;
  encoder->stream = avformat_new_stream(output, nullptr);
  encoder->context = avcodec_alloc_context3(codec);
  if (!encoder->stream || !encoder->context) return false;
  AVCodecContext* c = encoder->context;
  c->sample_rate = 48000;
  c->sample_fmt = AV_SAMPLE_FMT_FLTP;
  av_channel_layout_default(&c->ch_layout, 2);
  c->bit_rate = 64000;
  // One tick per sample, so the running sample count serves as the time stamp.
  c->time_base = AVRational{1, c->sample_rate};
  if (output->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(c, codec, nullptr) < 0) return false;
  encoder->stream->time_base = c->time_base;
  return avcodec_parameters_from_context(encoder->stream->codecpar, c) >= 0;
}

// Rows lie linesize bytes apart, which can be more than the width. Nothing is clipped: the
// rectangle must lie inside the plane.
void Fill(std::uint8_t* plane, int linesize, int x, int y, int width, int height, std::uint8_t value) {
  for (int row = y; row < y + height; ++row) std::memset(plane + static_cast<std::ptrdiff_t>(row) * linesize + x, value, static_cast<std::size_t>(width));
}

// The cell of bit `bit` in row `row` (0 the bits, 1 the bits the other way round).
void Cell(int width, int height, int row, int bit, int* x, int* y, int* cell_width, int* cell_height) {
  *x = width * bit / kBits;
  *cell_width = width * (bit + 1) / kBits - *x;
  *y = height * row / 4;
  *cell_height = height * (row + 1) / 4 - *y;
}

void Draw(AVFrame* frame, int number, bool textured) {
  // The encoder may still hold the buffer of the frame sent before; drawing into it would change
  // that picture.
  av_frame_make_writable(frame);
  if (textured) {
    // Noise that drifts: little of it is predicted from the frame before.
    std::uint32_t seed = 2463534242u + static_cast<std::uint32_t>(number) * 7919u;
    for (int y = 0; y < frame->height; ++y) {
      std::uint8_t* row = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
      for (int x = 0; x < frame->width; ++x) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // Stays between 64 and 190, so it never wraps in a byte. The seed depends on the number
        // alone, so the same frame always looks the same.
        row[x] = static_cast<std::uint8_t>(64 + ((x + y + number * 3) & 63) + (seed & 63));
      }
    }
  } else {
    Fill(frame->data[0], frame->linesize[0], 0, 0, frame->width, frame->height, 128);
  }
  for (int row = 0; row < 2; ++row)
    for (int bit = 0; bit < kBits; ++bit) {
      // The highest bit is at the left. Number 5 lights cells 9 and 11 of row 0 and darkens the
      // same two in row 1. Bits above the twelfth are not drawn: 4096 would look like 0.
      const bool on = ((number >> (kBits - 1 - bit)) & 1) != (row == 1);
      int x = 0, y = 0, width = 0, height = 0;
      // Each cell ends where the next begins, even if the width is no multiple of 12: at 320 the
      // first covers 0 to 25 and the second 26 to 52.
      Cell(frame->width, frame->height, row, bit, &x, &y, &width, &height);
      Fill(frame->data[0], frame->linesize[0], x, y, width, height, on ? kLight : kDark);
    }
  // The colour planes of 4:2:0 have half the width and height; 128 means no colour.
  for (int plane = 1; plane < 3; ++plane)
    Fill(frame->data[plane], frame->linesize[plane], 0, 0, frame->width / 2, frame->height / 2, 128);
}

}  // namespace

// Returns "" on success, else a short reason; a failure after the file was opened leaves an
// incomplete file behind. The streams must exist before the header is written.
std::string WriteCountedFilm(const std::string& host_path, const CountedFilm& film) {
  // Applies to the whole process, not only to this film.
  av_log_set_level(AV_LOG_QUIET);
  Output output;
  if (avformat_alloc_output_context2(&output.format, nullptr, film.container.c_str(), host_path.c_str()) < 0)
    return "no " + film.container + " muxer";
  Encoder picture, sound;
  if (!OpenPicture(output.format, film, &picture)) return "no video encoder";
  if (film.sound && !OpenSound(output.format, &sound)) return "no AAC encoder";
  if (avio_open(&output.format->pb, host_path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write " + host_path;
  if (avformat_write_header(output.format, nullptr) < 0) return "header refused";

  std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = film.width;
  frame->height = film.height;
  if (av_frame_get_buffer(frame.get(), 0) < 0) return "no frame";
  std::unique_ptr<AVFrame, void (*)(AVFrame*)> samples(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
  if (film.sound) {
    samples->format = sound.context->sample_fmt;
    // Known only once the encoder is open. AAC takes blocks of this fixed size.
    samples->nb_samples = sound.context->frame_size;
    samples->sample_rate = sound.context->sample_rate;
    av_channel_layout_copy(&samples->ch_layout, &sound.context->ch_layout);
    if (av_frame_get_buffer(samples.get(), 0) < 0) return "no sound frame";
  }
  std::int64_t sample = 0;
  const int frames = film.seconds * film.frames_per_second;
  for (int i = 0; i < frames; ++i) {
    Draw(frame.get(), i, film.textured);
    frame->pts = i;
    if (!Send(output.format, picture, frame.get())) return "video refused";
    // The sound up to the end of this frame, so that the muxer interleaves both.
    const std::int64_t until = film.sound ? std::int64_t{i + 1} * sound.context->sample_rate / film.frames_per_second : 0;
    // Sound runs ahead by less than one block. At 10 frames a second the first frame needs 4800
    // samples, so five blocks of 1024 are sent and the next frame starts from 5120.
    while (sample < until) {
      av_frame_make_writable(samples.get());
      for (int channel = 0; channel < samples->ch_layout.nb_channels; ++channel)
        std::memset(samples->data[channel], 0, static_cast<std::size_t>(samples->nb_samples) * sizeof(float));
      samples->pts = sample;
      if (!Send(output.format, sound, samples.get())) return "sound refused";
      sample += samples->nb_samples;
    }
  }
  // Encoders hold frames back, for instance to reorder them, so both are drained before the
  // trailer closes the file.
  if (!Send(output.format, picture, nullptr)) return "video not finished";
  if (film.sound && !Send(output.format, sound, nullptr)) return "sound not finished";
  if (av_write_trailer(output.format) < 0) return "trailer refused";
  return "";
}

// The rectangle is where the picture lies within the pixels, and stride counts pixels, not bytes.
// Returns -1 as soon as one cell is unclear.
int ShownFrameNumber(const std::uint32_t* pixels, int stride, int x, int y, int width, int height) {
  // The light of the middle half of a cell, each way: 0 dark, 1 light, -1 neither.
  const auto cell = [&](int row, int bit) {
    int cx = 0, cy = 0, cw = 0, ch = 0;
    Cell(width, height, row, bit, &cx, &cy, &cw, &ch);
    std::int64_t sum = 0, count = 0;
    for (int py = y + cy + ch / 4; py < y + cy + ch * 3 / 4; ++py)
      for (int px = x + cx + cw / 4; px < x + cx + cw * 3 / 4; ++px) {
        const std::uint32_t pixel = pixels[static_cast<std::ptrdiff_t>(py) * stride + px];
        // Weights red, green and blue 3:6:1, roughly as the eye does; the division by ten times
        // the count brings the mean back to 0 to 255.
        sum += ((pixel >> 16) & 0xFF) * 3 + ((pixel >> 8) & 0xFF) * 6 + (pixel & 0xFF);
        ++count;
      }
    // A cell one pixel wide or high has no middle half, as 1 / 4 and 3 / 4 are both 0; this also
    // avoids dividing by zero.
    if (count == 0) return -1;
    const std::int64_t light = sum / (count * 10);
    return light >= 180 ? 1 : light <= 70 ? 0 : -1;
  };
  int number = 0;
  for (int bit = 0; bit < kBits; ++bit) {
    const int on = cell(0, bit), off = cell(1, bit);
    // A plain black or white area reads the same in both rows and is rejected here, instead of
    // passing for 0 or 4095.
    if (on < 0 || off < 0 || on == off) return -1;
    number = number * 2 + on;
  }
  return number;
}

}  // namespace TestSupport
