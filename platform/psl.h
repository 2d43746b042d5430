/* The media-services library of the set: browsing, playback and picture work
 * for the media player. Our simulation keeps the library's started state and
 * the DLNA switch, and logs every call for tests. */
#ifndef TV_PLATFORM_PSL_H
#define TV_PLATFORM_PSL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* PslHandle;

/* Set by PslInit, cleared by PslDeinit; the first argument of every other call. */
extern PslHandle globalPsl;

/* 0 on success, else an error code. */
int32_t PslInit(void);
int32_t PslDeinit(void);
/* Bit 0 DLNA sharing, bit 1 the media renderer. */
int32_t PslMediaEnableDLNA(PslHandle psl, int32_t value);

/* Browsing. The library's lists and objects are known by 32-bit handles
 * (0 is none); every list and object it hands out is freed once with
 * PslMediaDeleteObjectList or PslMediaDeleteObject. */

/* One block of a library list as the caller keeps it. The library fills
 * `handle` and `count`; `owner` names the data source that asked, and
 * `start` and `requested` say which block of the folder this is. `state`
 * says what the answer is: PSL_LIST_WHOLE, PSL_LIST_CUT_SHORT (a read of
 * the medium failed part-way, as on a failing disk: the entries are those
 * read before it) or PSL_LIST_WAITING (no entries: the folder's medium does
 * not answer now; the request stays out and is answered once it does, so
 * the same owner may get a later answer). `total` is how many entries of
 * the folder pass the filter, as read for this answer (-1 when not told). */
typedef struct PslList {
  uint32_t handle;
  int32_t count;
  void* owner;
  int32_t start;
  int32_t requested;
  int32_t state;
  int32_t total;
} PslList;

#define PSL_LIST_WHOLE 0
#define PSL_LIST_CUT_SHORT 1
#define PSL_LIST_WAITING 2

/* Files of each kind on a medium: music, pictures, movies, Flash, AVCHD,
 * four counters each (the first counts files, the others stay 0 here). */
typedef struct PslAvailability {
  int32_t value;
  int32_t counts[5][4];
} PslAvailability;

/* What an entry of a list is. */
#define PSL_OBJECT_ROOT_USB 1
#define PSL_OBJECT_ROOT_SERVER 2
#define PSL_OBJECT_ROOT_OPTICAL 3
#define PSL_OBJECT_ROOT_OTHER 4
#define PSL_OBJECT_CONTAINER 5
#define PSL_OBJECT_ITEM 6

/* Media types of the library. */
#define PSL_TYPE_MUSIC 7
#define PSL_TYPE_PICTURE 10
#define PSL_TYPE_VIDEO 11
#define PSL_TYPE_FLASH 26

#define PSL_URI_SIZE 512
#define PSL_TEXT_SIZE 256

/* One entry converted for the caller, who makes its data item from it. The
 * object `handle` is the library's own and must be freed once. */
typedef struct PslObject {
  uint32_t handle;
  int32_t kind;          /* PSL_OBJECT_* */
  uint16_t type;         /* PSL_TYPE_* for an item, 0 for a folder or medium */
  char uri[PSL_URI_SIZE];
  char title[PSL_TEXT_SIZE];
  uint64_t size;         /* bytes of a file */
  char date[32];         /* "YYYY-MM-DDTHH:MM:SS" or empty */
  int32_t count;         /* entries of a folder or medium; PSL_COUNT_NOT_KNOWN */
  uint8_t can_recursive_scan;
  uint8_t supports_paging;
  int32_t medium_type;   /* 0 USB, 2 media server, 4 other (media only) */
  char ip[64];
  char mac[32];
  char port[32];
} PslObject;

/* The count of a medium whose reader has not counted it yet (busy with
 * other work, or a slow disk): not an empty medium; the `total` of the
 * first answer of a browse of it tells its entries. */
#define PSL_COUNT_NOT_KNOWN (-2)

/* Fills `list` with the media present now (`kind` 0: every medium). */
int32_t PslMediaGetMediumList(PslHandle psl, int32_t kind, PslList* list);
/* Counts the files of a medium, given by the handle of its root object. */
int32_t PslMediaGetAvailabilityPerMedium(PslHandle psl, uint32_t medium, PslAvailability* availability);
/* Asks for up to `count` entries of a folder (the handle of its container
 * or medium object) from `start`, filtered by media kind (0 any, 1 music,
 * 2 picture, 3 video; folders always pass). The answer comes later through
 * PslMediaDispatch as a list whose owner is `owner`. */
int32_t PslMediaRequestBrowse(PslHandle psl, void* owner, uint32_t folder, uint16_t filter, int32_t start,
                              int32_t count);
/* Orders the entries of the browse answers given from now on: 2 newest
 * date first, 3 oldest date first (undated files last, folders first); 0
 * and 1 keep the medium's own order (by name on a disk). */
int32_t PslMediaSetSortMode(PslHandle psl, uint16_t mode);
/* Converts entry `index` of the block with handle `list` for `owner`. */
int32_t PslMediaConvertObject(PslHandle psl, uint32_t list, int32_t index, void* owner, PslObject* object);
int32_t PslMediaDeleteObjectList(PslHandle psl, uint32_t list);
int32_t PslMediaDeleteObject(PslHandle psl, uint32_t object);

/* Answers are handed to this callback, on the thread that calls
 * PslMediaDispatch; `list` is valid during the call only. */
typedef void (*PslListCallback)(void* context, const PslList* list);
void PslMediaSetListCallback(PslListCallback callback, void* context);
/* Hands over every answer due by the set's clock, oldest first. Returns how
 * many were handed over. */
int32_t PslMediaDispatch(PslHandle psl);
/* Microseconds of the set's clock until the next answer is due; -1 for none.
 * While a medium's reader still reads or decodes for a due answer, the time
 * until that medium would count as not answering (a browse is then told
 * PSL_LIST_WAITING and answered later; a file, as one that cannot be
 * read); the reader calls the ready callback once the answer can be handed
 * over sooner. */
int64_t PslMediaNextDue(void);
/* Called on a medium's reader when an answer that has fallen due is
 * ready to be handed over by PslMediaDispatch. */
typedef void (*PslReadyCallback)(void* context);
void PslMediaSetReadyCallback(PslReadyCallback callback, void* context);

/* Entries the GUI acts on, given by their object handle; `item` is the
 * caller's data item, handed back in the answer's event. Metadata and
 * pictures are answered later, playback starts at once. */
int32_t PslMediaSelectItem(PslHandle psl, uint32_t object);
int32_t PslMediaRequestMetadata(PslHandle psl, void* item, uint32_t object);
/* flag 0: decode the picture; 1: copy it as the wallpaper. */
int32_t PslMediaRequestPicture(PslHandle psl, void* item, uint32_t object, int32_t flag);
/* Starts the engine of a media type; Flash (26) with the content's URI. */
int32_t PslMediaStart(PslHandle psl, uint16_t type, const char* uri);
/* 1 while the medium of an object (a medium, a folder or a file on it)
 * answers; 0 while it does not: its reader has been in one read of it for
 * 2 s without the read returning (a slow disk whose reads return answers).
 * -3 for an object that is not alive. */
int32_t PslMediaMediumAnswers(PslHandle psl, uint32_t object);

/* Playlists of the player. Entries are known by URI. Modes: 1 custom (built
 * with Add and Remove), 2 every file of the type on the media present,
 * 3 the files of the type in a folder and its sub-folders, 4 one file,
 * 5 the files of the type in one folder. Modes 2 to 5 follow the media:
 * a file that goes away leaves the playlist. `item_uri` is the folder
 * (modes 3, 5) or the file (mode 4), null otherwise; `source` is the data
 * source that holds the item, kept for the caller. */
int32_t PslMediaPlaylistCreate(PslHandle psl, uint16_t type, uint16_t mode, const char* item_uri, void* source,
                               int32_t* playlist);
int32_t PslMediaPlaylistDestroy(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode);
int32_t PslMediaPlaylistCount(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode, int32_t* count);
/* The current entry; index -1 and an empty URI for an empty playlist. A URI
 * that does not fit `uri_size` fails with -4. */
int32_t PslMediaPlaylistCurrent(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode, char* uri,
                                size_t uri_size, int32_t* index);
/* Entry `index`; -3 when there is none. Seek also makes it current. */
int32_t PslMediaPlaylistGetItemAt(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode, int32_t index,
                                  char* uri, size_t uri_size);
int32_t PslMediaPlaylistSeek(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode, int32_t index, char* uri,
                             size_t uri_size);
int32_t PslMediaPlaylistAdd(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode, const char* uri);
int32_t PslMediaPlaylistRemove(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode, const char* uri);

/* A line of test output for the quality-assurance log. */
int32_t PslGuiSettingsPrintQaOutput(PslHandle psl, const char* text);

/* Control of the simulation, for tests. */
/* Back to a library that was never started, with an empty call log. */
void PSLSIM_Reset(void);
/* Call log: one line per call, "PslMediaEnableDLNA(1) = 0", oldest first. */
int PSLSIM_CallCount(void);
int PSLSIM_GetCall(int index, char* line, size_t size);
void PSLSIM_ClearCalls(void);
/* Makes every later call of the named function return `status` without
 * effect; status 0 lifts it. */
void PSLSIM_FailCall(const char* function, int32_t status);
/* The DLNA value last applied; -1 before any. */
int32_t PSLSIM_DlnaValue(void);
int PSLSIM_IsStarted(void);

/* Set's-clock delay of a browse answer (default 20 ms). */
void PSLSIM_SetBrowseDelay(uint32_t milliseconds);
/* Library objects: lists and converted entries made, freed, alive, and
 * frees of a handle that was not alive (each one a fault of the caller). */
int PSLSIM_ObjectsCreated(void);
int PSLSIM_ObjectsDeleted(void);
int PSLSIM_ObjectsAlive(void);
int PSLSIM_BadDeletes(void);
/* Answers asked for and not yet handed over. */
int PSLSIM_PendingAnswers(void);
/* The names of a medium's top entries (its URI as the medium list gives
 * it), folders ending in '/', separated by spaces, as the medium's reader
 * lists them while it makes progress: the text's whole length, cut to fit
 * `size`; -1 for no such folder, -2 when the medium does not answer, -3
 * when a read of it failed part-way (the names read before are given). */
int PSLSIM_MediumTopEntries(const char* medium, char* text, size_t size);
/* The last QA output line into `text`; 1 when there was one and it fit. */
int PSLSIM_LastQaOutput(char* text, size_t size);
/* The object last selected with PslMediaSelectItem; 0 before any. */
uint32_t PSLSIM_SelectedItem(void);
/* Playlists alive. */
int PSLSIM_PlaylistsAlive(void);
/* Holds the reader of a medium (its URI as the medium list gives it; "" the
 * reader of work of no medium) (1), as a medium that stops answering a read
 * would, until it is let go (0). A reset then waits for it only for a
 * bounded time and leaves its work behind. */
void PSLSIM_HoldReader(const char* medium, int held);
/* Pieces of work that a reset or a medium's going left behind and that are
 * still running. */
int PSLSIM_ReadersLeftBehind(void);
/* Makes each frame the film's decoder decodes take at least `milliseconds`
 * of the set's time (0, the default: only what it takes), as a decoder
 * slower than the film would: the film then keeps to its clock by dropping
 * frames, each skip to a keyframe noted as "FilmSkip(<ms>)". */
void PSLSIM_SetFilmDecodeMs(int32_t milliseconds);
/* Makes each opening of an entry's film on its worker take at least
 * `milliseconds` more of real time (0, the default: only what it takes), as
 * a slow disk that reads on would: the start is told once it is opened. */
void PSLSIM_SetFilmOpenMs(int32_t milliseconds);
/* Film workers told to end (by a reset, a stop, another film) that are
 * still running: one held up in a read ends once the read returns. */
int PSLSIM_FilmWorkersEnding(void);

#ifdef __cplusplus
}
#endif

#endif
