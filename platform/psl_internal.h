// Hooks between the families of the media-services stand-in.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/psl.h"
#include "platform/psl_files.h"
#include "platform/psl_worker.h"

namespace platform::psl {

// The library's lock; every call holds it while it runs.
std::mutex& mutex();
// With the lock held: logs the call and gives the injected failure, 0 when none.
int32_t enter(const char* function, const char* format, ...) __attribute__((format(printf, 2, 3)));
// With the lock held: whether `psl` is the running library.
bool running(PslHandle psl);
// With the lock held: the DLNA value last applied, -1 before any.
int32_t dlna_value();
// Copies a URI or path into a record's field byte for byte: a name is not
// cleaned (any byte but NUL may be part of it), and one cut short would name
// another file or none. False, the field untouched, when it does not fit whole.
bool copy_whole(char* field, size_t size, const std::string& text);
// With the lock held: forgets every list, object, answer and playlist.
void reset_browse();
void reset_items();
// With the lock held: the object last selected (PslMediaSelectItem); 0 before any.
uint32_t selected_item();

// Between browsing and the families over real files (psl_files.cpp,
// psl_playback.cpp). All with the lock held unless said otherwise.
// With or without the lock: the medium a URI lies on, whose reader reads it
// ("" for none).
std::string medium_of(const std::string& uri);
// Without the lock: the size of a medium's file (a recording's too, at its
// host path) as the last listing of its folder gave it, else as its
// medium's reader finds it within the keys' wait; false when neither knows.
bool file_size(const std::string& path, const std::string& recording_host, std::uint64_t* size);
// On a medium's reader: the size of a file it looked at outside a listing,
// which file_size then tells without asking again.
void remember_size(const std::string& uri, std::uint64_t size);
// The URI and media type of a converted object; false when there is none.
bool object_entry(uint32_t object, std::string* uri, uint16_t* type);
// Entry `index` of a playlist and its number of entries; `seek` makes the
// entry current. False when the playlist or the entry is missing.
bool playlist_at(int32_t playlist, int32_t index, bool seek, std::string* uri, int32_t* count);
// The current entry's index of a playlist; -1 when there is none.
int32_t playlist_current(int32_t playlist);
// Where a playlist's entries stand: none such; listed (each of its parts
// listed once by its medium's reader); still being listed for the first
// time, which ends with the ready callback (`recheck` becomes how long until
// the medium may count as not answering); or a medium of a part still to be
// listed does not answer. It asks for no listing and waits for none.
enum class PlaylistListing { kNone, kListed, kListing, kNotAnswering };
PlaylistListing playlist_listing(int32_t playlist, std::chrono::microseconds* recheck);
// The index of the playlist's entry `uri`; -1 when it holds none.
int32_t playlist_index_of(int32_t playlist, const std::string& uri);
void reset_files();
// A MAC address as the library shows it, "00-11-22-33-44-66", from either
// spelling of the description file; "" for a text that is no MAC address.
std::string shown_mac_of(const std::string& mac);
// With the lock held: forgets the controllers' approvals and the renderer's limits.
void reset_renderer();
// Without the lock: plays what a renderer report handed to the GUI names (a
// song or a film from its start) or stops it.
void renderer_playback(const PslRendererAnswer& report);
// With the lock held: queues a renderer report (state 3 a new item, 4 a stop);
// false, with nothing queued, for a URI longer than the report holds.
bool queue_renderer(uint16_t content_class, uint16_t state, const std::string& uri, const std::string& title);
void reset_playback();
// Metadata and picture requests of psl_items.cpp, answered later.
int32_t queue_metadata(void* item, uint32_t object);
int32_t queue_picture(void* item, uint32_t object, int32_t flag);
// A picture to decode given by its URI; `object` is handed back as it is.
int32_t queue_picture_of(void* item, uint32_t object, const std::string& uri);
// Without the lock: hands over the answers and status reports now due;
// returns how many.
int32_t dispatch_files(PslHandle psl);
// Microseconds until the next answer or report of these families; -1 none.
int64_t files_next_due_us();

}  // namespace platform::psl
