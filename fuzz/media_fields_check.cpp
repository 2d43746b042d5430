// The mapping of decoder fields (EXIF tags, audio tags, container streams)
// into the media records, and the picture and time arithmetic, on values
// taken from any bytes: records hold clean, terminated texts and sizes that
// fit.
#include <cstring>
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/media_fields.h"
#include "platform/media_fit.h"

namespace fuzz {
namespace {

void PrepareMediaFields() {}

// Reads from the front of the input; zeros once it is used up.
struct FieldBytes {
  const uint8_t* data;
  size_t size;
  // A value cut short by the end of the input keeps its remaining bytes zero, so reading on past
  // the end is allowed.
  template <class T>
  T number() {
    T value{};
    const size_t n = std::min(size, sizeof value);
    std::memcpy(&value, data, n);
    data += n, size -= n;
    return value;
  }
  std::string text() {
    // std::min holds size by reference, so it compares what is left after the length byte is
    // taken. With 3 bytes left and a length byte of 5, the text is 2 bytes; a copy of size made
    // earlier would allow 3.
    const size_t length = std::min<size_t>(size, number<uint8_t>());
    std::string result(reinterpret_cast<const char*>(data), length);
    data += length, size -= length;
    return result;
  }
};

struct FieldRef {
  const char* field;
  size_t size;
  const char* name;
};

// Returns "" for a field that is terminated within its size, has no control characters and is made
// of whole UTF-8 sequences.
std::string BadField(const char* field, size_t size, const char* name) {
  const size_t length = strnlen(field, size);
  if (length == size) return std::string(name) + " without its end";
  for (size_t i = 0; i < length;) {
    const auto c = static_cast<unsigned char>(field[i]);
    if (c < 0x20 || c == 0x7F) return std::string(name) + " with a control character";
    // The lead byte gives the length: C3 means 2, E2 means 3. A continuation byte in lead position
    // gives 0 and is refused, as is a sequence that the terminator cuts short.
    const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > length) return std::string(name) + " with a broken character";
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(field[i + k]) & 0xC0) != 0x80) return std::string(name) + " with a broken character";
    i += n;
  }
  return "";
}

// Accepts an empty text or 1 to 9999 without leading zeros, so "0" is refused too. BadField runs
// first because strlen needs the terminator.
std::string BadNumberText(const char* field, size_t size, const char* name) {
  if (std::string bad = BadField(field, size, name); !bad.empty()) return bad;
  const size_t length = strlen(field);
  if (length > 4) return std::string(name) + " beyond 9999";
  for (size_t i = 0; i < length; ++i)
    if (field[i] < '0' || field[i] > '9' || (i == 0 && field[i] == '0')) return std::string(name) + " not a number";
  return "";
}

// Takes the reader by reference, so the caller's fields go on where these numbers end.
std::string CheckSizes(FieldBytes& in) {
  using platform::media::PictureSize;
  // Braces fix the order of the reads: width first, then height.
  const PictureSize picture{in.number<int32_t>(), in.number<int32_t>()};
  const PictureSize box{in.number<int32_t>(), in.number<int32_t>()};
  const PictureSize fitted = platform::media::FitInto(picture, box);
  const bool valid = picture.width > 0 && picture.height > 0 && box.width > 0 && box.height > 0;
  // An invalid size must fit to the default size. This return also skips the angle and the
  // duration, so the caller's fields then start at byte 16 instead of 42.
  if (!valid) return fitted == PictureSize{} ? "" : "a fit of an invalid size";
  if (fitted.width < 1 || fitted.height < 1 || fitted.width > box.width || fitted.height > box.height ||
      fitted.width > picture.width || fitted.height > picture.height)
    return "a fit outside the box or larger than the picture";
  // One side touches the box unless the picture fitted whole.
  if (fitted != picture && fitted.width != box.width && fitted.height != box.height) return "a fit that wastes the box";
  const platform::media::Placement place = platform::media::Centre(picture, box);
  if (place.x < 0 || place.y < 0 || place.x + place.size.width > box.width || place.y + place.size.height > box.height)
    return "a placement outside the box";
  const int denominator = platform::media::JpegScaleDenominator(picture, fitted);
  if (denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8) return "an unknown DCT scale";
  // The scaled side is rounded up, and must still cover the fitted one: 1001 at a denominator of 8
  // gives 126. The sum is 64-bit because a side near the int limit would overflow.
  if ((static_cast<int64_t>(picture.width) + denominator - 1) / denominator < fitted.width ||
      (static_cast<int64_t>(picture.height) + denominator - 1) / denominator < fitted.height)
    return "a DCT scale below the fitted size";
  const int angle = in.number<int16_t>();
  const PictureSize turned = platform::media::Turned(picture, angle);
  // An angle off the quarter turns must give the default size; at the others, negative ones
  // included, the sides are kept or swapped.
  if (angle % 90 != 0 ? turned != PictureSize{}
                      : !(turned == picture || (turned.width == picture.height && turned.height == picture.width)))
    return "a turn that changes the picture's sides";
  const int64_t ms = platform::media::DurationMs(in.number<int64_t>(), in.number<int64_t>(), in.number<int64_t>());
  // -1 is let through as the one negative result; the film record below does not allow it.
  if (ms < -1) return "a negative duration";
  return "";
}

std::string CheckMediaFields(const uint8_t* data, size_t size) {
  FieldBytes in{data, size};
  if (std::string bad = CheckSizes(in); !bad.empty()) return bad;

  platform::media::PictureFields picture;
  picture.width = in.number<int64_t>();
  picture.height = in.number<int64_t>();
  picture.orientation = in.number<int64_t>();
  picture.date = in.text();
  picture.make = in.text();
  picture.model = in.text();
  PslPictureRecord p;
  platform::media::MapPicture(picture, &p);
  if (p.orientation < 1 || p.orientation > 8) return "an orientation out of range";
  // Both sides are known or both are zero, never just one.
  if (p.width < 0 || p.height < 0 || (p.width == 0) != (p.height == 0)) return "a picture size half there";
  for (const FieldRef& f : {FieldRef{p.date, sizeof p.date, "date"}, FieldRef{p.make, sizeof p.make, "make"},
                            FieldRef{p.model, sizeof p.model, "model"}})
    if (std::string bad = BadField(f.field, f.size, f.name); !bad.empty()) return bad;
  // An empty date is fine; otherwise it has 19 characters with the T at index 10, as in
  // 2001-02-03T04:05:06. BadField has already shown that the text ends inside its field.
  if (p.date[0] && (strlen(p.date) != 19 || p.date[10] != 'T')) return "a date not in the record's form";

  platform::media::MusicFields music;
  music.title = in.text();
  music.artist = in.text();
  music.album = in.text();
  music.genre = in.text();
  music.year = in.number<int64_t>();
  music.track = in.number<int64_t>();
  music.length_seconds = in.number<int64_t>();
  PslMusicRecord m;
  platform::media::MapMusic(music, in.text(), &m);
  for (const FieldRef& f : {FieldRef{m.title, sizeof m.title, "title"}, FieldRef{m.artist, sizeof m.artist, "artist"},
                            FieldRef{m.album, sizeof m.album, "album"}, FieldRef{m.genre, sizeof m.genre, "genre"}})
    if (std::string bad = BadField(f.field, f.size, f.name); !bad.empty()) return bad;
  if (std::string bad = BadNumberText(m.year, sizeof m.year, "year"); !bad.empty()) return bad;
  if (std::string bad = BadNumberText(m.track, sizeof m.track, "track"); !bad.empty()) return bad;
  // The upper bound is one day in seconds.
  if (m.length_seconds < 0 || m.length_seconds > 86400) return "a song length out of range";

  platform::media::FilmFields film;
  film.title = in.text();
  film.duration = in.number<int64_t>();
  film.time_base_num = in.number<int32_t>();
  film.time_base_den = in.number<int32_t>();
  // At most 39 streams: a byte of 45 gives 5.
  const int streams = in.number<uint8_t>() % 40;
  for (int i = 0; i < streams; ++i)
    film.streams.push_back({static_cast<platform::media::StreamKind>(in.number<uint8_t>() % 4), in.number<int32_t>(),
                            in.number<int32_t>(), in.number<int32_t>()});
  PslFilmRecord f;
  platform::media::MapFilm(film, "film.mkv", &f);
  if (std::string bad = BadField(f.title, sizeof f.title, "film title"); !bad.empty()) return bad;
  if (f.duration_ms < 0) return "a negative film duration";
  // Audio and subtitle streams together may be fewer than the streams given, as other kinds can be
  // among them, but not more.
  if (f.audio_count < 0 || f.subtitle_count < 0 || f.audio_count + f.subtitle_count > streams) return "streams miscounted";
  if (f.width < 0 || f.height < 0 || f.width > 65535 || f.height > 65535) return "a film size out of range";
  return "";
}

}  // namespace

const Target kMediaFieldsTarget = {"media_fields", PrepareMediaFields, CheckMediaFields};

}  // namespace fuzz
