/*
 * Turns files of a medium into catalogue records and into 32-bit pixels: pictures through libjpeg
 * and libpng, songs through TagLib, films through FFmpeg. Readers of records collect plain fields
 * and hand them to MapPicture, MapMusic or MapFilm, which fill the record. A picture is recognised
 * by its first bytes, decoded as stored, fitted into a box that was turned to match, and turned
 * upright last. A film is opened once under a deadline that its reads and the decoding loop both
 * ask, so the deadline has to outlive the film. Failures come back as false, and output may then
 * be partly written.
 */
#include "platform/media_read.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <libexif/exif-data.h>
#include <png.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/wavfile.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <memory>

#include "platform/media_fields.h"
#include "platform/media_input.h"

namespace platform::media {

namespace {

bool ReadWholeFile(const std::string& path, std::int64_t largest, std::vector<std::uint8_t>* bytes) {
  return ReadMediaFile(path, largest, bytes);
}

// The dot has to come after the last slash, or a folder's dot would count: "/disc.1/song" gives
// "", "/disc.1/song.MP3" gives "mp3". Letters are lowered by hand, for A to Z alone, so the result
// does not depend on the locale.
std::string LowerExtension(const std::string& path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension;
}

// The size is compared first, so a short head never has bytes read past its end. The length is
// passed in because a magic may hold zero bytes, where strlen would stop.
bool StartsWith(const std::uint8_t* head, std::size_t size, const char* magic, std::size_t length,
                std::size_t offset = 0) {
  return size >= offset + length && std::memcmp(head + offset, magic, length) == 0;
}

// Asks for a third byte that ClassifyFile does not look at: a file starting FF D8 00 is classed as
// a picture but fails when it is read.
bool IsJpeg(const std::vector<std::uint8_t>& b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }
bool IsPng(const std::vector<std::uint8_t>& b) { return StartsWith(b.data(), b.size(), "\x89PNG\r\n\x1a\n", 8); }

// --- JPEG ---------------------------------------------------------------

struct JpegError {
  // Has to stay the first member: libjpeg knows just this part, and the callbacks cast its address
  // back to the whole JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool cut_short = false;  // the data ended before the picture did
};

// libjpeg requires that error_exit does not return, so this jumps to the setjmp of the function
// that is decoding or encoding. That function must still be running, and it does the freeing.
void JpegFail(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(error->jump, 1);
}
// Level -1 is a warning, 0 and up are traces; none is printed. When the data runs out, libjpeg
// warns, invents an end marker and carries on with filler, so the flag is the one sign that the
// picture is incomplete.
void JpegQuiet(j_common_ptr info, int level) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  if (level < 0 && error->manager.msg_code == JWRN_JPEG_EOF) error->cut_short = true;
}
// libjpeg calls this as it works through the data. A progressive file may declare scan after scan
// over the whole picture, so a small file could cost a lot of time; going over kMostJpegScans ends
// it like any other error.
void JpegScans(j_common_ptr info) {
  if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostJpegScans)
    JpegFail(info);
}

// Decodes at 1/denominator; `header_only` stops after the size is known.
bool DecodeJpegScaled(const std::vector<std::uint8_t>& bytes, int (*choose)(PictureSize, void*), void* context,
                      Pixels* out, PictureSize* original) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  error.manager.emit_message = JpegQuiet;
  error.cut_short = false;
  std::vector<std::uint8_t> row_bytes;
  // setjmp returns 0 at first; a later JpegFail comes back here with 1, from however deep in
  // libjpeg. Anything with a destructor that is needed across the jump has to be declared above
  // this line.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  // The source reads straight from `bytes` without a copy, so the vector must stay unchanged until
  // the decoder is destroyed.
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const PictureSize stored{static_cast<std::int32_t>(info.image_width), static_cast<std::int32_t>(info.image_height)};
  // The header's size is judged before any memory is taken for rows, as a few bytes of header can
  // claim a huge picture.
  if (!DecodableSize(stored)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (original) *original = stored;
  // A null `out` asks for the size alone. It returns before `choose` is called, so such calls may
  // pass any chooser and a null context.
  if (!out) {
    jpeg_destroy_decompress(&info);
    return true;
  }
  info.scale_num = 1;
  // libjpeg reduces while it decodes, which saves both time and memory: 4000 x 3000 at 1/8 comes
  // out as 500 x 375. Sides that do not divide are rounded up.
  info.scale_denom = static_cast<unsigned>(choose(stored, context));
  info.out_color_space = JCS_EXT_BGRA;  // 0xAARRGGBB in little-endian memory
  info.dct_method = JDCT_ISLOW;
  // The decoder's own buffers get what the file and the output leave of the
  // picture's memory; a progressive picture that needs more fails to start.
  jpeg_calc_output_dimensions(&info);
  // The output size is known only after jpeg_calc_output_dimensions. At 1/2, a 4000 x 3000 picture
  // takes 2000 * 1500 * 4 = 12,000,000 bytes, and the file itself is still in memory beside it.
  // The product is made in 64 bits so that it cannot wrap.
  const std::int64_t left = kPictureMemory - static_cast<std::int64_t>(bytes.size()) -
                            std::int64_t{info.output_width} * info.output_height * 4;
  if (left <= 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Has to be set before jpeg_start_decompress, which is where the large buffers are allocated.
  info.mem->max_memory_to_use = static_cast<long>(left);
  jpeg_progress_mgr progress{};
  progress.progress_monitor = JpegScans;
  info.progress = &progress;
  jpeg_start_decompress(&info);
  out->size = {static_cast<std::int32_t>(info.output_width), static_cast<std::int32_t>(info.output_height)};
  out->argb.assign(static_cast<std::size_t>(out->size.width) * static_cast<std::size_t>(out->size.height), 0);
  while (info.output_scanline < info.output_height) {
    // Rows are decoded in place: one BGRA pixel is four bytes, just one element of argb.
    // output_scanline moves on with each row read, which is what ends the loop.
    JSAMPROW row = reinterpret_cast<JSAMPROW>(out->argb.data() +
                                              static_cast<std::size_t>(info.output_scanline) * out->size.width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // A file that ends inside the picture is a failed picture, not a half one.
  return !error.cut_short;
}

// `context` is the box that DecodeStored passes. The denominator only brings the picture near the
// wanted size; Scaled does the rest.
int ChooseForBox(PictureSize stored, void* context) {
  const PictureSize box = *static_cast<PictureSize*>(context);
  return JpegScaleDenominator(stored, FitInto(stored, box));
}
int ChooseEighth(PictureSize, void*) { return 8; }

// --- PNG ----------------------------------------------------------------

bool DecodePng(const std::vector<std::uint8_t>& bytes, Pixels* out, PictureSize* original) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng refuses the image unless the version is filled in and the rest is zero, so the memset
  // and this line come before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  // The unsigned sides are capped before the cast, so a huge one cannot turn negative and slip
  // past a check for large sizes.
  const PictureSize stored{static_cast<std::int32_t>(std::min<png_uint_32>(image.width, INT32_MAX)),
                           static_cast<std::int32_t>(std::min<png_uint_32>(image.height, INT32_MAX))};
  if (!DecodableSize(stored)) {
    // Between the beginning and the finishing call the image holds libpng's reading state, so each
    // exit in between has to free it. png_image_finish_read releases it itself, hence no call
    // before the last return.
    png_image_free(&image);
    return false;
  }
  if (original) *original = stored;
  if (!out) {
    png_image_free(&image);
    return true;
  }
  // A PNG is decoded at its full size.
  if (static_cast<std::int64_t>(bytes.size()) + std::int64_t{stored.width} * stored.height * 4 > kPictureMemory) {
    png_image_free(&image);
    return false;
  }
  // The same byte order as JCS_EXT_BGRA, so both decoders fill argb alike. libpng converts
  // palette, grey and 16-bit pictures to it.
  image.format = PNG_FORMAT_BGRA;
  out->size = stored;
  out->argb.assign(static_cast<std::size_t>(stored.width) * static_cast<std::size_t>(stored.height), 0);
  // Transparent parts show over black, as on the set's video plane.
  png_color black{0, 0, 0};
  // A stride of 0 means rows packed without padding, which is how argb is laid out.
  if (!png_image_finish_read(&image, &black, out->argb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

// --- EXIF ---------------------------------------------------------------

std::string ExifText(ExifData* data, ExifTag tag) {
  ExifEntry* entry = exif_data_get_entry(data, tag);
  if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data) return "";
  // The text ends at the first zero byte or at the entry's size, whichever comes first, since a
  // file need not terminate it. A date of 20 bytes with its zero gives 19 characters.
  return std::string(reinterpret_cast<const char*>(entry->data), strnlen(reinterpret_cast<const char*>(entry->data), entry->size));
}

// Owns the parsed EXIF data for one scope, so early returns release it too. Entries and the
// thumbnail point into it and must not be used after it.
struct ExifHolder {
  ExifData* data = nullptr;
  ~ExifHolder() {
    if (data) exif_data_unref(data);
  }
};

// Leaves `data` null for anything but a JPEG, so a PNG counts as having no orientation, date or
// thumbnail.
void LoadExif(const std::vector<std::uint8_t>& bytes, ExifHolder* exif) {
  if (!IsJpeg(bytes)) return;
  exif->data = exif_data_new_from_data(bytes.data(), static_cast<unsigned>(std::min<std::size_t>(bytes.size(), UINT32_MAX)));
}

// The camera's orientation (1 to 8); 1 when the picture tells none or an
// unknown one.
int ExifOrientation(ExifData* data) {
  if (!data) return 1;
  ExifEntry* entry = exif_data_get_entry(data, EXIF_TAG_ORIENTATION);
  // exif_get_short reads two bytes without being told a length, so format and size are checked
  // first. The byte order is that of the file's EXIF block.
  if (!entry || entry->format != EXIF_FORMAT_SHORT || !entry->data || entry->size < 2) return 1;
  const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(data));
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

int OrientationOf(const std::vector<std::uint8_t>& bytes) {
  ExifHolder exif;
  LoadExif(bytes, &exif);
  return ExifOrientation(exif.data);
}

// Orientations 5 to 8 lie on their side: the stored rows are the shown columns.
bool OnItsSide(int orientation) { return orientation >= 5 && orientation <= 8; }

// --- Scaling ------------------------------------------------------------

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {  // weight 0..256 of b
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    // The weights add up to 256, so a channel reaches at most 255 * 256 = 65280 and shifts back to
    // 255 without spilling into its neighbour. With 100, 200 and weight 64: (100 * 192 + 200 * 64)
    // >> 8 = 125.
    result |= (((ca * (256 - weight) + cb * weight) >> 8) & 0xFF) << shift;
  }
  return result;
}

// The picture as stored, fitted into `box`; no turn.
bool DecodeStored(const std::vector<std::uint8_t>& bytes, PictureSize box, Pixels* out, PictureSize* original) {
  Pixels decoded;
  PictureSize stored;
  bool ok = false;
  // The first bytes choose the decoder, not the file's name. A PNG takes no notice of the box here
  // and is reduced by Scaled alone.
  if (IsJpeg(bytes)) ok = DecodeJpegScaled(bytes, ChooseForBox, &box, &decoded, &stored);
  else if (IsPng(bytes)) ok = DecodePng(bytes, &decoded, &stored);
  if (!ok) return false;
  if (original) *original = stored;
  // Fitted from the stored size, not from the decoded one, whose sides libjpeg may have rounded
  // up: 1001 at 1/8 becomes 126. This is also the size from which ChooseForBox picked the
  // denominator.
  const PictureSize fitted = FitInto(stored, box);
  *out = fitted == decoded.size ? std::move(decoded) : Scaled(decoded, fitted);
  return true;
}

// The picture the way up its camera says, fitted into `box`; `original` is
// its size as shown.
bool DecodeAny(const std::vector<std::uint8_t>& bytes, PictureSize box, Pixels* out, PictureSize* original) {
  const int orientation = OrientationOf(bytes);
  Pixels stored;
  PictureSize size;
  // The box is turned before decoding and the picture after it. For orientation 6 and a box of
  // 1920 x 1080, the stored picture is fitted into 1080 x 1920, so that once turned it fits the
  // real box.
  if (!DecodeStored(bytes, UprightSize(box, orientation), &stored, &size)) return false;
  if (original) *original = UprightSize(size, orientation);
  *out = Upright(stored, orientation);
  return true;
}

}  // namespace

// Bilinear scaling: a target pixel is mixed from four source pixels, so the cost follows the
// target's size. An empty source or target gives empty Pixels, and an equal size a plain copy.
Pixels Scaled(const Pixels& source, PictureSize size) {
  Pixels result;
  if (size.width <= 0 || size.height <= 0 || source.size.width <= 0 || source.size.height <= 0) return result;
  if (size == source.size) return source;
  result.size = size;
  result.argb.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
  const std::int64_t sw = source.size.width, sh = source.size.height;
  for (std::int32_t y = 0; y < size.height; ++y) {
    // 8 fractional bits; sample centres line up.
    const std::int64_t fy = std::max<std::int64_t>(0, ((2 * y + 1) * sh * 256) / (2 * size.height) - 128);
    // The high bits choose two neighbouring rows, the low 8 their mix. From 4 rows to 2, y = 0
    // gives fy = 128, halfway between rows 0 and 1; y = 1 gives 640, halfway between rows 2 and 3.
    // When enlarging, the limits repeat the edge row: from 2 to 4, y = 0 would give -64 and y = 3
    // gives 320, whose next row does not exist.
    const std::int64_t y0 = std::min(fy >> 8, sh - 1), y1 = std::min(y0 + 1, sh - 1);
    const auto wy = static_cast<std::uint32_t>(fy & 0xFF);
    const std::uint32_t* row0 = source.argb.data() + y0 * sw;
    const std::uint32_t* row1 = source.argb.data() + y1 * sw;
    std::uint32_t* target = result.argb.data() + static_cast<std::int64_t>(y) * size.width;
    for (std::int32_t x = 0; x < size.width; ++x) {
      const std::int64_t fx = std::max<std::int64_t>(0, ((2 * x + 1) * sw * 256) / (2 * size.width) - 128);
      const std::int64_t x0 = std::min(fx >> 8, sw - 1), x1 = std::min(x0 + 1, sw - 1);
      const auto wx = static_cast<std::uint32_t>(fx & 0xFF);
      target[x] = Blend(Blend(row0[x0], row0[x1], wx), Blend(row1[x0], row1[x1], wx), wy);
    }
  }
  return result;
}

// Swapping the sides is its own inverse, so the same function turns a stored size into a shown one
// and a box for showing into a box for decoding.
PictureSize UprightSize(PictureSize stored, int orientation) {
  return OnItsSide(orientation) ? PictureSize{stored.height, stored.width} : stored;
}

Pixels Upright(const Pixels& stored, int orientation) {
  // Orientation 1 needs no turn, and values outside 1 to 8 are treated the same way.
  if (orientation < 2 || orientation > 8) return stored;
  Pixels result;
  result.size = UprightSize(stored.size, orientation);
  result.argb.resize(stored.argb.size());
  const std::int64_t w = stored.size.width, h = stored.size.height;
  for (std::int64_t y = 0; y < result.size.height; ++y)
    for (std::int64_t x = 0; x < result.size.width; ++x) {
      // Where the shown pixel (x, y) is stored.
      std::int64_t sx = x, sy = y;
      // Goes from the shown pixel back to the stored one, so each target pixel is written exactly
      // once. Orientation 6 with 4 x 3 stored: the result is 3 x 4, its (0, 0) comes from the
      // stored bottom left (0, 2) and its (2, 0) from the stored top left (0, 0), a quarter turn
      // clockwise.
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y; sy = x; break;
        case 6: sx = y; sy = h - 1 - x; break;
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;
        default: sx = w - 1 - y; sy = x; break;  // 8
      }
      result.argb[static_cast<std::size_t>(y * result.size.width + x)] = stored.argb[static_cast<std::size_t>(sy * w + sx)];
    }
  return result;
}

Pixels TurnedPixels(const Pixels& source, int angle) {
  // Brings any angle to 0 to 3 quarters clockwise: 450 gives 1, and -90 gives 3, because the
  // remainder of a negative number is negative until 4 is added. An angle such as 45 leaves the
  // picture unturned.
  const int quarter = ((angle / 90) % 4 + 4) % 4;
  if (quarter == 0 || angle % 90 != 0) return source;
  Pixels result;
  // For 90 and 270 degrees this size must have its sides swapped, since the targets below run up
  // to h - 1 across and w - 1 down.
  result.size = platform::media::Turned(source.size, angle);
  result.argb.resize(source.argb.size());
  const std::int32_t w = source.size.width, h = source.size.height;
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      std::int32_t tx = 0, ty = 0;
      if (quarter == 1) { tx = h - 1 - y; ty = x; }
      else if (quarter == 2) { tx = w - 1 - x; ty = h - 1 - y; }
      else { tx = y; ty = w - 1 - x; }
      result.argb[static_cast<std::size_t>(ty) * result.size.width + tx] = source.argb[static_cast<std::size_t>(y) * w + x];
    }
  return result;
}

FileKind ClassifyFile(const std::string& host_path) {
  const std::string extension = LowerExtension(host_path);
  FileKind claimed = FileKind::Other;
  if (extension == "jpg" || extension == "jpeg" || extension == "png") claimed = FileKind::Picture;
  // Every kind of song TagLib reads the length of, which is what playing one takes here.
  else if (extension == "mp3" || extension == "wav" || extension == "ogg" || extension == "oga" || extension == "opus" ||
           extension == "flac" || extension == "m4a" || extension == "wma" || extension == "aif" || extension == "aiff")
    claimed = FileKind::Music;
  else if (extension == "mkv" || extension == "avi" || extension == "mp4" || extension == "mpg" || extension == "ts" ||
           extension == "mov")
    claimed = FileKind::Video;
  else if (extension == "swf" || extension == "flv") claimed = FileKind::Flash;
  // A name of no known kind is settled without opening the file, so content alone never gets a
  // file listed.
  if (claimed == FileKind::Other) return claimed;
  // The first bytes decide between a real file and a renamed one; an empty
  // or unreadable file keeps its extension's kind and fails when opened.
  std::uint8_t head[16] = {};
  const std::size_t size = ReadMediaHead(host_path, head, sizeof head);
  if (size < 4) return claimed;
  const bool jpeg = head[0] == 0xFF && head[1] == 0xD8;
  const bool png = StartsWith(head, size, "\x89PNG", 4);
  const bool riff = StartsWith(head, size, "RIFF", 4);
  // MPEG sound without a tag starts with eleven set bits: FF FB passes, as FB & E0 is E0, while
  // the FF D8 of a JPEG gives C0 and does not.
  const bool id3 = StartsWith(head, size, "ID3", 3) || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0);
  // A RIFF file names its type at offset 8, after a four-byte size, so this needs at least 12
  // bytes. The mark of an MP4 likewise follows a size and sits at offset 4.
  const bool wave = riff && StartsWith(head, size, "WAVE", 4, 8);
  const bool matroska = StartsWith(head, size, "\x1A\x45\xDF\xA3", 4);
  const bool avi = riff && StartsWith(head, size, "AVI ", 4, 8);
  const bool mp4 = StartsWith(head, size, "ftyp", 4, 4);
  const bool mpeg = StartsWith(head, size, "\x00\x00\x01\xBA", 4) || head[0] == 0x47;
  const bool flash = StartsWith(head, size, "FWS", 3) || StartsWith(head, size, "CWS", 3) || StartsWith(head, size, "FLV", 3);
  const bool ogg = StartsWith(head, size, "OggS", 4);
  const bool flac = StartsWith(head, size, "fLaC", 4);
  const bool asf = StartsWith(head, size, "\x30\x26\xB2\x75\x8E\x66\xCF\x11", 8);
  const bool aiff =
      StartsWith(head, size, "FORM", 4) && (StartsWith(head, size, "AIFF", 4, 8) || StartsWith(head, size, "AIFC", 4, 8));
  if (jpeg || png) return FileKind::Picture;
  // The order of these tests matters, as content overrules the name: an ID3 start makes a song of
  // a ".jpg". Two set bytes are weak evidence against a film's name, so a ".ts" starting FF FB
  // stays a film, whereas WAVE makes music even of an ".avi".
  if (wave || (id3 && !jpeg)) return claimed == FileKind::Video && !wave ? FileKind::Video : FileKind::Music;
  // Ogg, ASF and MP4 hold films as well: a name of a song's kind makes a song.
  if (claimed == FileKind::Music && (ogg || flac || asf || aiff || mp4)) return FileKind::Music;
  // An MP4 reaches this line only when its name is not a song's; a Matroska file named ".mp3" does
  // reach it and becomes a film.
  if (matroska || avi || mp4 || mpeg) return FileKind::Video;
  if (flash) return FileKind::Flash;
  // Music has no decoder to fail visibly, so a song that is none is not
  // listed; a picture or film that is none is, and fails when opened.
  return claimed == FileKind::Music ? FileKind::Other : claimed;
}

bool ReadPictureRecord(const std::string& host_path, PslPictureRecord* record) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(host_path, kLargestPictureFile, &bytes)) return false;
  PictureSize stored;
  bool ok = false;
  // Reads the header alone: damage further on in the picture does not show here, only when it is
  // decoded.
  if (IsJpeg(bytes)) ok = DecodeJpegScaled(bytes, ChooseEighth, nullptr, nullptr, &stored);
  else if (IsPng(bytes)) ok = DecodePng(bytes, nullptr, &stored);
  if (!ok) return false;
  PictureFields fields;
  ExifHolder exif;
  LoadExif(bytes, &exif);
  if (exif.data) {
    fields.date = ExifText(exif.data, EXIF_TAG_DATE_TIME_ORIGINAL);
    // The moment of taking is preferred; the general date, which editing programs may change,
    // stands in when there is none.
    if (fields.date.empty()) fields.date = ExifText(exif.data, EXIF_TAG_DATE_TIME);
    fields.make = ExifText(exif.data, EXIF_TAG_MAKE);
    fields.model = ExifText(exif.data, EXIF_TAG_MODEL);
    // The tag goes into the fields as it is, even outside 1 to 8, while the size below uses
    // ExifOrientation, which takes such a value as 1.
    if (ExifEntry* entry = exif_data_get_entry(exif.data, EXIF_TAG_ORIENTATION);
        entry && entry->format == EXIF_FORMAT_SHORT && entry->data && entry->size >= 2)
      fields.orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif.data));
    // Tells only that the EXIF block carries bytes for a thumbnail. Whether they decode is found
    // out in DecodeThumbnail.
    fields.thumbnail = exif.data->data && exif.data->size > 0;
  }
  // The size as the picture is shown, turned the way its camera says.
  const PictureSize shown = UprightSize(stored, ExifOrientation(exif.data));
  fields.width = shown.width;
  fields.height = shown.height;
  MapPicture(fields, record);
  return true;
}

bool DecodePicture(const std::string& host_path, PictureSize box, Pixels* out, PictureSize* original) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(host_path, kLargestPictureFile, &bytes)) return false;
  return DecodeAny(bytes, box, out, original);
}

bool DecodePictureBytes(const std::vector<std::uint8_t>& bytes, PictureSize box, Pixels* out, PictureSize* original) {
  return DecodeAny(bytes, box, out, original);
}

bool DecodeThumbnail(const std::string& host_path, PictureSize box, Pixels* out) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(host_path, kLargestPictureFile, &bytes)) return false;
  // A picture that cannot be shown gets no thumbnail either, so the grid
  // and the viewer agree.
  PictureSize stored;
  if (IsJpeg(bytes) ? !DecodeJpegScaled(bytes, ChooseEighth, nullptr, nullptr, &stored)
                    : !(IsPng(bytes) && DecodePng(bytes, nullptr, &stored)))
    return false;
  ExifHolder exif;
  LoadExif(bytes, &exif);
  // The camera's thumbnail is stored as the picture is: it turns with it.
  const int orientation = ExifOrientation(exif.data);
  const PictureSize stored_box = UprightSize(box, orientation);
  // What the whole picture would measure in the cell. One side of the embedded thumbnail reaching
  // it is enough, since its proportions may differ: with 160 x 107 wanted, 160 x 120 passes by its
  // width, while 120 x 90 fails on both and the picture is decoded.
  const PictureSize wanted = FitInto(stored, stored_box);
  Pixels thumbnail;
  bool made = false;
  if (exif.data && exif.data->data && exif.data->size > 0) {
    std::vector<std::uint8_t> embedded(exif.data->data, exif.data->data + exif.data->size);
    // The file is not held while its thumbnail decodes: each has the
    // picture's memory to itself.
    std::vector<std::uint8_t>().swap(bytes);
    // A thumbnail smaller than the cell wants is not enlarged: the picture
    // is decoded instead, as for a picture without one.
    made = DecodeStored(embedded, stored_box, &thumbnail, nullptr) &&
           (thumbnail.size.width >= wanted.width || thumbnail.size.height >= wanted.height);
    // The bytes were given up above, so falling back means reading the file again, which can fail
    // if the medium has gone meanwhile.
    if (!made && !ReadWholeFile(host_path, kLargestPictureFile, &bytes)) return false;
  }
  if (!made) made = DecodeStored(bytes, stored_box, &thumbnail, nullptr);
  if (!made) return false;
  *out = Upright(thumbnail, orientation);
  return true;
}

bool EncodeJpeg(const Pixels& pixels, int quality, std::vector<std::uint8_t>* out, const std::vector<std::uint8_t>* app1) {
  if (pixels.size.width <= 0 || pixels.size.height <= 0) return false;
  jpeg_compress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&info);
  // Given a null buffer, libjpeg allocates one with malloc and enlarges it as needed. The final
  // address and size are stored by jpeg_finish_compress, so they are read after it, and the buffer
  // is freed here.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(pixels.size.width);
  info.image_height = static_cast<JDIMENSION>(pixels.size.height);
  info.input_components = 4;
  // The fourth byte of each pixel is skipped, as a JPEG has no transparency.
  info.in_color_space = JCS_EXT_BGRA;
  // The defaults depend on the input colour space, so that is set before. They also set a quality,
  // so jpeg_set_quality has to come after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // Extra markers go between this call and the first row. An `app1` that is empty or too long is
  // left out, and the picture is encoded without it.
  jpeg_start_compress(&info, TRUE);
  // A marker segment holds at most 65533 bytes of data.
  if (app1 && !app1->empty() && app1->size() < 65533)
    jpeg_write_marker(&info, JPEG_APP0 + 1, app1->data(), static_cast<unsigned>(app1->size()));
  while (info.next_scanline < info.image_height) {
    // libjpeg's row type is not const, but the compressor only reads from it.
    JSAMPROW row = const_cast<JSAMPROW>(
        reinterpret_cast<const JSAMPLE*>(pixels.argb.data() + static_cast<std::size_t>(info.next_scanline) * pixels.size.width));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  out->assign(buffer, buffer + size);
  std::free(buffer);
  return true;
}

// --- Music --------------------------------------------------------------

bool ReadMusicRecord(const std::string& host_path, PslMusicRecord* record, std::vector<std::uint8_t>* cover) {
  // Declared before the FileRef, so it is destroyed after it: the FileRef reads through this
  // stream and does not own it.
  TagInput input;
  if (!input.open(host_path)) return false;
  TagLib::FileRef file(input.stream(), true, TagLib::AudioProperties::Fast);
  // Tags larger than a set reads make the song unsupported.
  if (input.asked_too_much() || file.isNull() || !file.audioProperties()) return false;
  const TagLib::AudioProperties* properties = file.audioProperties();
  // Without channels or a sample rate the sound's header was not understood, so the song is
  // refused in spite of its tags.
  if (properties->channels() <= 0 || properties->sampleRate() <= 0) return false;
  MusicFields fields;
  if (TagLib::Tag* tag = file.tag()) {
    fields.title = tag->title().to8Bit(true);
    fields.artist = tag->artist().to8Bit(true);
    fields.album = tag->album().to8Bit(true);
    fields.genre = tag->genre().to8Bit(true);
    fields.year = tag->year();
    fields.track = tag->track();
  }
  fields.length_seconds = file.audioProperties()->lengthInSeconds();
  TagLib::ID3v2::Tag* id3 = nullptr;
  // hasID3v2Tag is asked first because a WAV file hands out a tag object even when the file has
  // none. Covers are looked for in WAV and MPEG files only; other kinds of song leave fields.cover
  // as it was.
  if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file.file())) id3 = wav->hasID3v2Tag() ? wav->ID3v2Tag() : nullptr;
  else if (auto* mp3 = dynamic_cast<TagLib::MPEG::File*>(file.file())) id3 = mp3->hasID3v2Tag() ? mp3->ID3v2Tag() : nullptr;
  if (id3) {
    // A song may carry several pictures; the first one is taken, whatever its declared role.
    const TagLib::ID3v2::FrameList& frames = id3->frameListMap()["APIC"];
    if (!frames.isEmpty())
      if (auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frames.front())) {
        const TagLib::ByteVector& data = picture->picture();
        fields.cover = !data.isEmpty();
        // Written only when there is an APIC frame: without one the caller's vector keeps what it
        // held.
        if (cover) cover->assign(data.data(), data.data() + data.size());
      }
  }
  MapMusic(fields, host_path, record);
  return true;
}

// --- Films --------------------------------------------------------------

namespace {

// Handed to FilmInput by address and asked again at later reads. It therefore has to outlive the
// film, and changing `end` takes effect on a film already open.
struct FilmDeadline {
  std::chrono::steady_clock::time_point end;
};

// Has the form of FFmpeg's interrupt callback, where non-zero means stop. The steady clock keeps
// the limit right when the set's time of day is changed.
int FilmInterrupted(void* context) {
  return std::chrono::steady_clock::now() > static_cast<FilmDeadline*>(context)->end ? 1 : 0;
}

// Opens the film with a bounded probe; false when it cannot be read in time.
bool OpenFilm(const std::string& host_path, FilmDeadline* deadline, FilmInput* film) {
  return film->open(host_path, FilmInterrupted, deadline);
}

}  // namespace

bool FilmRecordOf(const FilmInput& film, const std::string& host_path, PslFilmRecord* record) {
  FilmFields fields;
  if (const AVDictionaryEntry* title = av_dict_get(film.format()->metadata, "title", nullptr, 0)) fields.title = title->value;
  // FFmpeg counts a container's duration in units of 1/AV_TIME_BASE second, so 90 seconds are
  // 90,000,000. An unknown duration becomes -1.
  fields.duration = film.format()->duration == AV_NOPTS_VALUE ? -1 : film.format()->duration;
  fields.time_base_num = 1;
  fields.time_base_den = AV_TIME_BASE;
  for (unsigned i = 0; i < film.format()->nb_streams; ++i) {
    const AVCodecParameters* parameters = film.format()->streams[i]->codecpar;
    StreamFields stream;
    stream.codec = static_cast<std::int32_t>(parameters->codec_id);
    switch (parameters->codec_type) {
      case AVMEDIA_TYPE_VIDEO:
        stream.kind = StreamKind::Video;
        stream.width = parameters->width;
        stream.height = parameters->height;
        break;
      case AVMEDIA_TYPE_AUDIO: stream.kind = StreamKind::Audio; break;
      case AVMEDIA_TYPE_SUBTITLE: stream.kind = StreamKind::Subtitle; break;
      default: break;
    }
    // Streams of other kinds are added as well, so positions in the list stay the container's
    // stream indexes.
    fields.streams.push_back(stream);
  }
  // The record is filled before it is judged, so it has been written to even when the result is
  // false.
  MapFilm(fields, host_path, record);
  // A container without a single video or audio stream is nothing we play.
  return record->video_codec != 0 || record->audio_count > 0;
}

bool ReadFilmRecord(const std::string& host_path, PslFilmRecord* record, int limit_ms) {
  FilmDeadline deadline{std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms)};
  FilmInput film;
  return OpenFilm(host_path, &deadline, &film) && FilmRecordOf(film, host_path, record);
}

// Takes an FFmpeg codec id, the kind of number FilmRecordOf puts in a stream's `codec`. Codecs not
// listed, MP3 among them, give 0.
int AudioFormatOfCodec(std::int32_t codec) {
  switch (static_cast<AVCodecID>(codec)) {
    case AV_CODEC_ID_MP1: return 1;
    case AV_CODEC_ID_MP2: return 2;
    case AV_CODEC_ID_AC3: return 3;
    case AV_CODEC_ID_EAC3: return 4;
    case AV_CODEC_ID_PCM_S16LE:
    case AV_CODEC_ID_PCM_S16BE:
    case AV_CODEC_ID_PCM_S24LE:
    case AV_CODEC_ID_PCM_U8: return 5;
    default: return 0;
  }
}

namespace {

// The first frame at or after `at_ms` of the open film, fitted into `box`.
bool FrameOf(FilmInput& film, FilmDeadline& deadline, std::int64_t at_ms, PictureSize box, Pixels* out) {
  const int index = av_find_best_stream(film.format(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) return false;
  AVStream* stream = film.format()->streams[index];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return false;
  // The deleters free decoder, packet and frame on each of the early returns below. They are
  // lambdas because FFmpeg's functions take the address of the pointer.
  std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> decoder(avcodec_alloc_context3(codec), [](AVCodecContext* c) {
    avcodec_free_context(&c);
  });
  std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
  std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
  if (!decoder || !packet || !frame) return false;
  if (avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) return false;
  if (!OpenFilmDecoder(decoder.get(), codec)) return false;
  if (at_ms > 0) {
    const std::int64_t target = av_rescale_q(at_ms, AVRational{1, 1000}, stream->time_base);
    // Lands on a key frame at or before the target, as decoding cannot start between key frames.
    // For 5000 ms in a time base of 1/90000 the target is 450000. No flush is needed, since the
    // decoder has had no packet yet. If the seek fails, decoding goes on from where the film
    // stands.
    film.seek(index, target, AVSEEK_FLAG_BACKWARD);
  }
  bool got = false, ended = false;
  // A bounded number of packets: a stream that never yields a frame ends.
  for (int packets = 0; packets < 2000 && !got && !ended; ++packets) {
    // Any negative result counts as the end, be it the film's last packet, a read error or the
    // deadline.
    if (film.read_packet(packet.get()) < 0) {
      // The end of the film: the frames the decoder still holds come out
      // below, and no more after them.
      avcodec_send_packet(decoder.get(), nullptr);
      ended = true;
    } else if (packet->stream_index != index) {
      // Packets of sound and other streams count towards the 2000 too. The deadline check at the
      // foot of the loop is skipped for them, but the film asks it before its reads.
      av_packet_unref(packet.get());
      continue;
    } else {
      avcodec_send_packet(decoder.get(), packet.get());
      av_packet_unref(packet.get());
    }
    // One packet may give no frame or several, so frames are taken until the decoder wants more
    // data or has ended. Each call releases the frame before it.
    while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
      const std::int64_t pts = frame->best_effort_timestamp;
      const std::int64_t ms = pts == AV_NOPTS_VALUE ? at_ms : av_rescale_q(pts, stream->time_base, AVRational{1, 1000});
      // After the backward seek the first frames are too early. With 10000 wanted and a key frame
      // at 8000, those before 10000 are decoded, as later ones build on them, and dropped. A frame
      // without a time counts as wanted.
      if (ms >= at_ms) {
        got = true;
        break;
      }
    }
    // Time spent inside the decoder passes without any read that would ask the deadline, so it is
    // checked here as well.
    if (FilmInterrupted(&deadline)) break;
  }
  if (!got || frame->width <= 0 || frame->height <= 0) return false;
  const PictureSize fitted = FitInto({frame->width, frame->height}, box);
  if (fitted.width == 0) return false;
  // Size and format come from the decoded frame, not the container, since the decoder has the last
  // word on both.
  SwsContext* scaler = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), fitted.width,
                                      fitted.height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler) return false;
  out->size = fitted;
  out->argb.assign(static_cast<std::size_t>(fitted.width) * static_cast<std::size_t>(fitted.height), 0);
  std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(out->argb.data()), nullptr, nullptr, nullptr};
  // BGRA is packed in a single plane, so only the first pointer and stride are used: four bytes a
  // pixel, rows without padding.
  int strides[4] = {fitted.width * 4, 0, 0, 0};
  sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
  sws_freeContext(scaler);
  return true;
}

}  // namespace

bool DecodeFilmFrame(const std::string& host_path, std::int64_t at_ms, PictureSize box, Pixels* out, int limit_ms) {
  FilmDeadline deadline{std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms)};
  FilmInput film;
  return OpenFilm(host_path, &deadline, &film) && FrameOf(film, deadline, at_ms, box, out);
}

// Opens and probes the film once for both results. The return value speaks for the record alone; a
// film whose frame cannot be had still gives true, with `framed` false.
bool ReadFilmRecordAndFrame(const std::string& host_path, PslFilmRecord* record, std::int64_t at_ms, PictureSize box,
                            Pixels* out, bool* framed, int limit_ms) {
  *framed = false;
  // Bounds the opening and the record. The frame then gets a fresh limit of its own, so the whole
  // call may take about twice limit_ms.
  FilmDeadline deadline{std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms)};
  FilmInput film;
  if (!OpenFilm(host_path, &deadline, &film) || !FilmRecordOf(film, host_path, record)) return false;
  // The frame has the time its own read would have had.
  deadline.end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  *framed = record->video_codec != 0 && FrameOf(film, deadline, at_ms, box, out);
  return true;
}

}  // namespace platform::media
