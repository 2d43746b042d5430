/* The media-services library's work on files: metadata, pictures, the
 * wallpaper, playback and its status reports, and the renderer's pushes.
 * Answers and reports are handed over by PslMediaDispatch (platform/psl.h)
 * on the caller's thread when they fall due on the set's clock. */
#ifndef TV_PLATFORM_PSL_FILES_H
#define TV_PLATFORM_PSL_FILES_H

#include <stddef.h>
#include <stdint.h>

#include "platform/media_records.h"
#include "platform/psl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The picture canvas of the viewer; pictures are letter-boxed into it. */
#define PSL_CANVAS_WIDTH 960
#define PSL_CANVAS_HEIGHT 540

/* The box a thumbnail is fitted into: a cell of the photo grid. */
#define PSL_THUMBNAIL_WIDTH 160
#define PSL_THUMBNAIL_HEIGHT 120

/* Metadata of an item: the record of its type is filled. `status` 0, or -1
 * when the file could not be read (a damaged or missing file). With it
 * comes a thumbnail when there is one: a picture's EXIF thumbnail (else the
 * picture decoded at 1/8), a song's cover, a film's first second; its
 * pixels (0xAARRGGBB) are valid during the call only, null for none. */
typedef struct PslMetadataAnswer {
  void* item;
  uint32_t object;
  uint16_t type; /* PSL_TYPE_* */
  int32_t status;
  PslPictureRecord picture;
  PslMusicRecord music;
  PslFilmRecord film;
  const uint32_t* thumbnail;
  int32_t thumbnail_width;
  int32_t thumbnail_height;
} PslMetadataAnswer;

/* A decoded picture. `state` 1 decoded, 2 failed. `width` and `height`
 * are the picture as stored; `pixels` (0xAARRGGBB, valid during the call
 * only, null when failed) is the whole canvas with the picture centred.
 * The end of a wallpaper copy (PslMediaRequestPicture with flag 1) is
 * answered the same way without pixels or sizes: `state` 1 copied, 2 failed. */
typedef struct PslPictureAnswer {
  void* item;
  uint32_t object;
  uint16_t state;
  int32_t width;
  int32_t height;
  int32_t canvas_width;
  int32_t canvas_height;
  const uint32_t* pixels;
} PslPictureAnswer;

/* A status report of the playback: code and four sub-codes.
 *   1 operation prohibited (the file cannot play: unsupported or damaged)
 *   2 play state changed (pause, resume)    3 playback started
 *   4 playback stopped                       5 end of the entry reached
 *   9 speed changed (a, b: 0; sub0 the rate)
 *  10 previous requested, 11 entry changed (sub0 10, sub1 1 backward or 0
 *     forward, sub2 the 1-based entry), 12 seek done (sub0 seconds)
 *  13 step done, 14 shuffle changed (sub0 on)
 *  27 periodic playback information (each second of playback)
 *  29 audio or subtitle track changed (sub0 51 audio or 45 subtitle,
 *     sub1 the track).
 * `medium` names the medium a report is about, as its URI, where the
 * sub-codes cannot: the media server that came or went. */
typedef struct PslStatus {
  uint16_t code;
  int32_t sub[4];
  char medium[PSL_URI_SIZE];
} PslStatus;

/* A renderer push: content class (7, 10, 11), state (3 new item, 4 stop),
 * URI and title. */
typedef struct PslRendererAnswer {
  uint16_t content_class;
  uint16_t state;
  char uri[PSL_URI_SIZE];
  char title[PSL_TEXT_SIZE];
} PslRendererAnswer;

typedef void (*PslMetadataCallback)(void* context, const PslMetadataAnswer* answer);
typedef void (*PslPictureCallback)(void* context, const PslPictureAnswer* answer);
typedef void (*PslStatusCallback)(void* context, const PslStatus* status);
typedef void (*PslRendererCallback)(void* context, const PslRendererAnswer* push);
/* Receivers of the answers; a missing one drops its answers. */
void PslMediaSetFileCallbacks(PslMetadataCallback metadata, PslPictureCallback picture, PslStatusCallback status,
                              PslRendererCallback renderer, void* context);

/* A bitmap of the GUI that the library draws into: `pitch` pixels a row. */
typedef struct PslBitmap {
  uint32_t* pixels;
  int32_t width;
  int32_t height;
  int32_t pitch;
} PslBitmap;

/* Decodes the picture at `path` (a media URI, or a file of "/mnt/persistent"
 * or "/ZELK") letter-boxed into the first *width x *height pixels of the
 * bitmap; *width and *height become the picture's stored size. 0, -1 not
 * running, -2 bad argument, -3 no such picture or it cannot be decoded. */
int32_t PslGuiDecodeImage(PslHandle psl, PslBitmap* bitmap, const char* path, int32_t* width, int32_t* height);
/* Turns the picture last decoded into the bitmap by `angle` (90, 180, 270,
 * 360) and fits it into the bitmap again; *width and *height (the size in)
 * become the turned size. -3 for another angle. */
int32_t PslGuiRotateImage(PslHandle psl, PslBitmap* bitmap, int32_t* width, int32_t* height, int32_t angle);
/* Decodes the picture of an entry known by its URI alone (a playlist's
 * entry, which has no library object), as PslMediaRequestPicture with flag 0
 * does; the answer's object is 0. -2 without an item or URI. */
int32_t PslMediaRequestPictureOfUri(PslHandle psl, void* item, const char* uri);
/* The user wallpaper's set path, or "" when there is none. */
int32_t PslMediaWallpaperPath(PslHandle psl, char* path, size_t size);
int32_t PslMediaWallpaperDelete(PslHandle psl);

/* The camera-disc (AVCHD) content of a medium, given by the handle of its
 * root object: *flag 1 when it holds a "BDMV" folder. */
int32_t PslMediaAVCHDGetMediumAvailabliity(PslHandle psl, uint32_t medium, uint8_t* flag);

/* Playback. */
int32_t PslMediaStop(PslHandle psl, uint16_t type);
int32_t PslMediaSetPlaylist(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode);
/* Commands: 3 play, 5 stop, 7 pause, 21 next, 23 previous, 25 fast forward,
 * 27 rewind, 31 and 32 step forward and back, 38 with a = 1 play entry b
 * (1-based), 38 with a = 2 seek to b seconds, 45 subtitle, 51 audio track,
 * 58 shuffle. -3 for an unknown command or argument. */
int32_t PslExternalSendNavCommand(PslHandle psl, int32_t code, int32_t a, int32_t b);
/* 1 off, 2 repeat all, 7 repeat one. */
int32_t PslGuiSetRepeatMode(PslHandle psl, int32_t mode);

typedef struct PslPlaybackInfo {
  uint16_t repeat_mode;
  uint16_t media_type;
  uint16_t nav_status; /* 1 playing, 2 paused, 3 fast forward, 4 rewind, 7 stopped */
  uint32_t current_time; /* seconds */
  uint32_t total_time;
  int32_t total_items;
  int32_t current_item; /* 1-based, 0 none */
  int32_t play_rate;    /* 1 normal, 2 ... 32 forward, -2 ... -32 backward, 0 paused or stopped */
  char location[PSL_URI_SIZE];
} PslPlaybackInfo;
int32_t PslGuiPlaybackGetInfo(PslHandle psl, PslPlaybackInfo* info);

int32_t PslMediaSetPictureViewerPlaybackState(PslHandle psl, int32_t state);
int32_t PslScreenSaverStart(PslHandle psl);
int32_t PslScreenSaverStop(PslHandle psl);
/* From middleware event 85. */
int32_t PslNetworkStatusChanged(PslHandle psl, int32_t status);

/* Control of the simulation, for tests and the console. */
/* A media controller pushes a URI to the renderer; 0 when it is queued,
 * -3 when it names nothing inside the media roots, -2 when it is longer
 * than the renderer's report holds. */
int32_t PSLSIM_RendererPush(uint16_t content_class, const char* uri, const char* title);
/* The slide-show state last told; -1 before any. */
int32_t PSLSIM_PictureViewerState(void);
int PSLSIM_ScreenSaverOn(void);
int32_t PSLSIM_NetworkStatus(void);
/* While `lost` is 1 picture requests are taken and never answered, as by a
 * library that hangs on a file. */
void PSLSIM_LosePictureAnswers(int lost);
/* Set's-clock delay of metadata and picture answers (default 10 ms). */
void PSLSIM_SetFileDelay(uint32_t milliseconds);
/* Files read for metadata answers since the last reset; a file unchanged
 * since one of the last few reads is answered from what was read. */
int PSLSIM_FilesRead(void);

#ifdef __cplusplus
}
#endif

#endif
