/*
 * Turns the loose values read from pictures, songs and films into fixed-size records. MapPicture,
 * MapMusic and MapFilm each clear the whole record first, so whatever they then leave alone reads
 * as zero or empty. Texts go through CopyField, which relies on FieldCharLength to step over one
 * character at a time. Dates, years, tracks, lengths and picture sizes are checked against a
 * range, and a value outside it is dropped, not cut to the nearest limit. No state is kept between
 * calls.
 */
#include "platform/media_fields.h"

#include <cstdio>
#include <cstring>

namespace platform::media {

namespace {

// Length of the valid UTF-8 character at text[0], 0 when invalid.
std::size_t FieldCharLength(std::string_view text) {
  // The caller passes at least one byte. Without the unsigned cast, bytes from 0x80 up could
  // compare as negative and pass for ASCII.
  const auto c = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) { length = 2; code = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { length = 3; code = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { length = 4; code = c & 0x07; }
  else return 0;
  // A character cut off by the end of the text is invalid too, and the loop below must not read
  // past it.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: C3 A9 starts with 0x03 and becomes 0xE9.
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are refused.
  static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // The table is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must reach,
  // and is refused.
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Expects one whole character that FieldCharLength has accepted, so a C2 lead byte does have its
// second byte.
bool FieldIsControl(std::string_view character) {
  const auto c = static_cast<unsigned char>(character[0]);
  if (c < 0x20 || c == 0x7F) return true;
  // C1 controls U+0080..U+009F.
  return character.size() == 2 && c == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

// Only the last extension goes: "a/live.take.mp3" gives "live.take". A dot in first place is kept
// as part of the name, so ".mp3" does not become an empty title.
std::string FileTitle(std::string_view file_name) {
  const auto slash = file_name.rfind('/');
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  const auto dot = file_name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) file_name = file_name.substr(0, dot);
  return std::string(file_name);
}

// Zero and negative values mean unknown here and leave the field empty, as does a value above
// `largest`.
void NumberField(char* field, std::size_t size, std::int64_t value, std::int64_t largest) {
  if (value <= 0 || value > largest) {
    field[0] = '\0';
    return;
  }
  std::snprintf(field, size, "%lld", static_cast<long long>(value));
}

}  // namespace

void CopyField(char* field, std::size_t size, std::string_view text) {
  if (!field || size == 0) return;
  std::size_t used = 0;
  while (!text.empty()) {
    const std::size_t length = FieldCharLength(text);
    // Only one byte is dropped, so reading picks up again at the next valid character: of E2 82 41
    // the first two bytes go and "A" stays.
    if (length == 0) {
      text.remove_prefix(1);
      continue;
    }
    const std::string_view character = text.substr(0, length);
    text.remove_prefix(length);
    if (FieldIsControl(character)) continue;
    // The equal case keeps a byte for the NUL: with size 4 and 2 bytes used, a two-byte character
    // no longer fits. Stopping here, not skipping, keeps a later shorter character from closing
    // the gap.
    if (used + length >= size) break;
    std::memcpy(field + used, character.data(), length);
    used += length;
  }
  field[used] = '\0';
}

std::string RecordDate(std::string_view exif_date) {
  // Some cameras pad the text with spaces or a NUL.
  while (!exif_date.empty() && (exif_date.back() == '\0' || exif_date.back() == ' ')) exif_date.remove_suffix(1);
  // The exact length makes every fixed offset below valid.
  if (exif_date.size() != 19) return "";
  int values[6] = {};
  static constexpr int kStart[6] = {0, 5, 8, 11, 14, 17};
  static constexpr int kDigits[6] = {4, 2, 2, 2, 2, 2};
  for (int i = 0; i < 6; ++i) {
    for (int d = 0; d < kDigits[i]; ++d) {
      const char c = exif_date[static_cast<std::size_t>(kStart[i] + d)];
      if (c < '0' || c > '9') return "";
      values[i] = values[i] * 10 + (c - '0');
    }
  }
  const char date_mark = exif_date[4];
  // Both date marks must be the same, so "2024:02-29 10:00:00" is refused.
  if ((date_mark != ':' && date_mark != '-') || exif_date[7] != date_mark || exif_date[10] != ' ' ||
      exif_date[13] != ':' || exif_date[16] != ':')
    return "";
  const int year = values[0], month = values[1], day = values[2];
  // The lower bound on the year also turns away an all-zero date. The month must be checked before
  // it indexes kDays.
  if (year < 1900 || month < 1 || month > 12 || values[3] > 23 || values[4] > 59 || values[5] > 59) return "";
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // February has 29 days in the table, and the leap test takes the last one back: 2000 has it,
  // 1900 does not.
  if (day < 1 || day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return "";
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, values[3], values[4],
                values[5]);
  return text;
}

void MapPicture(const PictureFields& fields, PslPictureRecord* record) {
  *record = PslPictureRecord{};
  // One bad side voids both, so a record never holds half a size.
  const bool sized = fields.width > 0 && fields.height > 0 && fields.width <= INT32_MAX && fields.height <= INT32_MAX;
  record->width = sized ? static_cast<std::int32_t>(fields.width) : 0;
  record->height = sized ? static_cast<std::int32_t>(fields.height) : 0;
  // EXIF defines 1 to 8; anything else counts as 1, upright.
  record->orientation = fields.orientation >= 1 && fields.orientation <= 8 ? static_cast<std::int32_t>(fields.orientation) : 1;
  record->has_thumbnail = fields.thumbnail ? 1 : 0;
  CopyField(record->date, sizeof record->date, RecordDate(fields.date));
  CopyField(record->make, sizeof record->make, fields.make);
  CopyField(record->model, sizeof record->model, fields.model);
}

void MapMusic(const MusicFields& fields, std::string_view file_name, PslMusicRecord* record) {
  *record = PslMusicRecord{};
  CopyField(record->title, sizeof record->title, fields.title);
  // Tests the copied field, not the tag, so a title of nothing but control characters or broken
  // bytes also falls back to the file name.
  if (record->title[0] == '\0') CopyField(record->title, sizeof record->title, FileTitle(file_name));
  CopyField(record->artist, sizeof record->artist, fields.artist);
  CopyField(record->album, sizeof record->album, fields.album);
  CopyField(record->genre, sizeof record->genre, fields.genre);
  NumberField(record->year, sizeof record->year, fields.year, 9999);
  NumberField(record->track, sizeof record->track, fields.track, 9999);
  // A day is far beyond any song; a longer value is a damaged header.
  record->length_seconds =
      fields.length_seconds > 0 && fields.length_seconds <= 86400 ? static_cast<std::int32_t>(fields.length_seconds) : 0;
  record->has_cover = fields.cover ? 1 : 0;
}

// Example: 5400000 ticks of 1/90000 second give 60000 ms.
std::int64_t DurationMs(std::int64_t duration, std::int64_t num, std::int64_t den) {
  // Time bases are 32-bit rationals; anything larger is a damaged header.
  if (duration < 0 || num <= 0 || den <= 0 || num > INT32_MAX || den > INT32_MAX) return -1;
  // 128-bit intermediate: duration * num * 1000 overflows 64 bits for long
  // files with fine time bases.
  const __int128 ms = static_cast<__int128>(duration) * num * 1000 / den;
  // Longer than a week is no film the set plays.
  if (ms > static_cast<__int128>(7) * 24 * 3600 * 1000) return -1;
  // The limit above is 604800000, so the value fits.
  return static_cast<std::int64_t>(ms);
}

void MapFilm(const FilmFields& fields, std::string_view file_name, PslFilmRecord* record) {
  *record = PslFilmRecord{};
  CopyField(record->title, sizeof record->title, fields.title);
  if (record->title[0] == '\0') CopyField(record->title, sizeof record->title, FileTitle(file_name));
  const std::int64_t ms = DurationMs(fields.duration, fields.time_base_num, fields.time_base_den);
  // The record has no negative mark for unknown: -1 is stored as 0.
  record->duration_ms = ms < 0 ? 0 : ms;
  for (const StreamFields& stream : fields.streams) {
    switch (stream.kind) {
      case StreamKind::Video:
        // The first video stream with a positive codec wins. If its size is out of range the size
        // stays 0 and is not taken from a later stream.
        if (record->video_codec == 0 && stream.codec > 0) {
          record->video_codec = stream.codec;
          if (stream.width > 0 && stream.height > 0 && stream.width <= 65535 && stream.height <= 65535) {
            record->width = static_cast<std::int32_t>(stream.width);
            record->height = static_cast<std::int32_t>(stream.height);
          }
        }
        break;
      case StreamKind::Audio:
        // The count goes on past PSL_MAX_STREAMS while the codecs stop there, so a reader of the
        // array must bound its index by both.
        if (record->audio_count < PSL_MAX_STREAMS) record->audio_codecs[record->audio_count] = stream.codec;
        if (record->audio_count < INT32_MAX) ++record->audio_count;
        break;
      case StreamKind::Subtitle:
        if (record->subtitle_count < PSL_MAX_STREAMS) record->subtitle_codecs[record->subtitle_count] = stream.codec;
        if (record->subtitle_count < INT32_MAX) ++record->subtitle_count;
        break;
      case StreamKind::Other:
        break;
    }
  }
}

}  // namespace platform::media
