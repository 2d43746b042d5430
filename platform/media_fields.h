// Mapping of what the decoders report (EXIF tags, audio tags, container
// streams) into the library's fixed-size records. The decoders' strings come
// straight from files, so every text is cleaned and cut to its field here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media_records.h"

namespace platform::media {

// Copies `text` into `field` (NUL-terminated): control characters and
// invalid UTF-8 become nothing, and a cut never splits a character.
void CopyField(char* field, std::size_t size, std::string_view text);

// "YYYY:MM:DD HH:MM:SS" (EXIF) or "YYYY-MM-DD HH:MM:SS" to the records'
// "YYYY-MM-DDTHH:MM:SS"; "" for anything else or an impossible date.
std::string RecordDate(std::string_view exif_date);

struct PictureFields {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t orientation = 0;
  std::string date;
  std::string make;
  std::string model;
  bool thumbnail = false;
};
void MapPicture(const PictureFields& fields, PslPictureRecord* record);

struct MusicFields {
  std::string title;
  std::string artist;
  std::string album;
  std::string genre;
  std::int64_t year = 0;
  std::int64_t track = 0;
  std::int64_t length_seconds = 0;
  bool cover = false;
};
// A missing title falls back to `file_name` without its extension.
void MapMusic(const MusicFields& fields, std::string_view file_name, PslMusicRecord* record);

enum class StreamKind : std::uint8_t { Video, Audio, Subtitle, Other };
struct StreamFields {
  StreamKind kind = StreamKind::Other;
  std::int32_t codec = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
};
struct FilmFields {
  std::string title;
  // The container's duration in its time base (num / den seconds); negative
  // or a zero base: unknown.
  std::int64_t duration = 0;
  std::int64_t time_base_num = 1;
  std::int64_t time_base_den = 1000000;
  std::vector<StreamFields> streams;
};
void MapFilm(const FilmFields& fields, std::string_view file_name, PslFilmRecord* record);

// Milliseconds of `duration` ticks of num / den seconds, without overflow;
// -1 when unknown or out of range.
std::int64_t DurationMs(std::int64_t duration, std::int64_t num, std::int64_t den);

}  // namespace platform::media
