/* What the media-services stand-in reads from a media file, in the fixed-size
 * records it hands across the library boundary. Texts are NUL-terminated,
 * cut at a character boundary and free of control characters. */
#ifndef TV_PLATFORM_MEDIA_RECORDS_H
#define TV_PLATFORM_MEDIA_RECORDS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PSL_FIELD_SIZE 128
#define PSL_DATE_SIZE 20 /* "YYYY-MM-DDTHH:MM:SS" */
#define PSL_MAX_STREAMS 8

typedef struct PslPictureRecord {
  int32_t width;       /* the picture as stored, before any scaling */
  int32_t height;
  int32_t orientation; /* EXIF orientation 1 to 8; 1 when none */
  int32_t has_thumbnail;
  char date[PSL_DATE_SIZE];
  char make[PSL_FIELD_SIZE];
  char model[PSL_FIELD_SIZE];
} PslPictureRecord;

typedef struct PslMusicRecord {
  char title[PSL_FIELD_SIZE];
  char artist[PSL_FIELD_SIZE];
  char album[PSL_FIELD_SIZE];
  char year[8];   /* empty when unknown */
  char genre[PSL_FIELD_SIZE];
  char track[8];  /* empty when unknown */
  int32_t length_seconds;
  int32_t has_cover;
} PslMusicRecord;

typedef struct PslFilmRecord {
  char title[PSL_FIELD_SIZE];
  int64_t duration_ms;  /* 0 when unknown */
  int32_t width;
  int32_t height;
  int32_t video_codec;  /* the container's codec id; 0 for none */
  int32_t audio_count;  /* streams beyond PSL_MAX_STREAMS are counted, not listed */
  int32_t audio_codecs[PSL_MAX_STREAMS];
  int32_t subtitle_count;
  int32_t subtitle_codecs[PSL_MAX_STREAMS];
} PslFilmRecord;

#ifdef __cplusplus
}
#endif

#endif
