// Metadata, pictures, the wallpaper and the renderer's pushes of the media
// library over real files. Requests are answered when they fall due on the
// set's clock, by PslMediaDispatch on the caller's thread; the decoding is
// done from then on the reader of the file's medium, outside the library's
// lock. The caller's thread never looks at a medium itself.
#include "platform/psl_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/media_disks.h"
#include "platform/media_fields.h"
#include "platform/media_read.h"
#include "platform/psl_files_internal.h"
#include "platform/psl_internal.h"
#include "platform/psl_worker.h"
#include "platform/safe_file.h"
#include "platform/set_root.h"
#include "platform/sim_clock.h"

namespace platform::psl {
namespace {

using media::PictureSize;
using media::Pixels;

constexpr int32_t kFilesNotRunning = -1, kFilesBadArgument = -2, kFilesNoEntry = -3;
constexpr const char* kWallpaperPath = "/mnt/persistent/user_wallpaper.jpg";
// Bitmaps whose last picture the library remembers for turning.
constexpr std::size_t kRememberedBitmaps = 8;

// A metadata or picture answer as decoded; the answers point into the pixels.
struct Decoded {
  PslMetadataAnswer metadata{};
  Pixels thumbnail;
  PslPictureAnswer picture{};
  std::vector<std::uint32_t> canvas;
  // The picture as decoded for turning, and what the canvas then holds.
  Pixels kept;
  std::uint64_t drawn = 0;
};

struct FileRequest {
  std::uint64_t due_us = 0;
  enum class Kind { Metadata, Picture, WallpaperCopied, Status, Renderer } kind = Kind::Metadata;
  void* item = nullptr;
  std::uint32_t object = 0;
  std::string uri;
  std::uint16_t type = 0;
  PslStatus status{};
  PslRendererAnswer renderer{};
  // Metadata and pictures, once due: decoded on the medium's reader.
  std::shared_ptr<Decoded> decoded;
  std::shared_ptr<Preparation> preparation;
};

struct Remembered {
  const std::uint32_t* pixels = nullptr;
  Pixels picture;  // as fitted when decoded, before any turn
  int angle = 0;
  // What the library last drew there: pixels written since by the GUI (a
  // new picture copied in) make the bitmap a new picture.
  std::uint64_t drawn = 0;
};

// A picture answered into the GUI's canvas: the GUI copies the answer into
// a bitmap of its own, which is known again by the pixels it holds.
struct Answered {
  std::uint64_t drawn = 0;
  Pixels picture;
};
constexpr std::size_t kAnsweredPictures = 4;

struct Files {
  std::deque<FileRequest> requests;  // in order of due time
  std::uint32_t delay_ms = 10;
  PslMetadataCallback metadata = nullptr;
  PslPictureCallback picture = nullptr;
  PslStatusCallback status = nullptr;
  PslRendererCallback renderer = nullptr;
  void* context = nullptr;
  std::deque<Remembered> bitmaps;
  std::deque<Answered> answered;
  std::int32_t viewer_state = -1;
  bool screen_saver = false;
  std::int32_t network = -1;
  bool lose_pictures = false;
};

Files& files() {
  static Files instance;
  return instance;
}

void insert_request(FileRequest request) {
  auto& queue = files().requests;
  auto at = queue.end();
  while (at != queue.begin() && std::prev(at)->due_us > request.due_us) --at;
  queue.insert(at, std::move(request));
}

// The set's own files that the GUI names directly: the wallpapers.
bool own_file(const std::string& path) { return path.rfind("/mnt/persistent/", 0) == 0 || path.rfind("/ZELK/", 0) == 0; }

// The host path of one of the set's own pictures.
bool resolve_own_picture(const std::string& path, std::string* host) {
  *host = platform::set_path(path);
  struct stat status {};
  return !host->empty() && ::lstat(host->c_str(), &status) == 0 && S_ISREG(status.st_mode);
}


void draw_into(PslBitmap* bitmap, PictureSize box, const Pixels& picture) {
  for (std::int32_t y = 0; y < box.height; ++y)
    std::fill_n(bitmap->pixels + static_cast<std::ptrdiff_t>(y) * bitmap->pitch, box.width, 0xFF000000u);
  const media::Placement place = media::Centre(picture.size, box);
  if (place.size != picture.size) return;
  for (std::int32_t y = 0; y < picture.size.height; ++y)
    std::memcpy(bitmap->pixels + static_cast<std::ptrdiff_t>(place.y + y) * bitmap->pitch + place.x,
                picture.argb.data() + static_cast<std::ptrdiff_t>(y) * picture.size.width,
                static_cast<std::size_t>(picture.size.width) * sizeof(std::uint32_t));
}

bool bitmap_holds(const PslBitmap* bitmap, std::int32_t width, std::int32_t height) {
  return bitmap && bitmap->pixels && width > 0 && height > 0 && width <= bitmap->width && height <= bitmap->height &&
         bitmap->pitch >= bitmap->width;
}

std::uint64_t fingerprint(const PslBitmap* bitmap) {
  std::uint64_t hash = 1469598103934665603ull;
  for (std::int32_t y = 0; y < bitmap->height; ++y) {
    const std::uint32_t* row = bitmap->pixels + static_cast<std::ptrdiff_t>(y) * bitmap->pitch;
    for (std::int32_t x = 0; x < bitmap->width; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
  }
  return hash;
}

void remember(const PslBitmap* bitmap, const Pixels& picture) {
  auto& list = files().bitmaps;
  std::erase_if(list, [&](const Remembered& r) { return r.pixels == bitmap->pixels; });
  list.push_back(Remembered{bitmap->pixels, picture, 0, fingerprint(bitmap)});
  if (list.size() > kRememberedBitmaps) list.pop_front();
}

// Copies the picture as the user wallpaper: a JPEG as it is, anything else
// re-encoded as JPEG, since the wallpaper's name says JPEG.
int32_t copy_wallpaper(const std::string& uri) {
  std::string host;
  if (!media::ResolveMediaUri(uri, &host)) return kFilesNoEntry;
  PslPictureRecord record;
  if (!media::ReadPictureRecord(host, &record)) return kFilesNoEntry;
  std::string bytes;
  if (SafeFile::ReadWhole(host.c_str(), static_cast<size_t>(media::kLargestPictureFile), bytes) != SafeFile::ReadResult::Ok)
    return kFilesNoEntry;
  const bool jpeg = bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                    static_cast<unsigned char>(bytes[1]) == 0xD8;
  if (!jpeg) {
    // The file's bytes are not held while its picture is decoded.
    std::string().swap(bytes);
    Pixels pixels;
    PictureSize original;
    std::vector<std::uint8_t> encoded;
    if (!media::DecodePicture(host, {media::kLargestSide, media::kLargestSide}, &pixels, &original) ||
        !media::EncodeJpeg(pixels, 90, &encoded))
      return kFilesNoEntry;
    bytes.assign(encoded.begin(), encoded.end());
  }
  return SafeFile::ReplaceSetFile(kWallpaperPath, bytes.data(), bytes.size()) == 0 ? 0 : kFilesNoEntry;
}

// What the library read of the files it answered for last. A list or grid
// asks again for every row it fills afresh (the later entries of a long
// folder arriving refill it); a file unchanged since is not read again.
struct ReadFile {
  std::string host;
  std::uint16_t type = 0;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  PslMetadataAnswer metadata{};  // without the asker and the thumbnail's pixels
  Pixels thumbnail;
};
// More than a screen of rows or cells.
constexpr std::size_t kFilesRemembered = 32;

struct ReadFiles {
  std::mutex mutex;
  std::deque<ReadFile> files;  // the last used at the back
  int reads = 0;
};

ReadFiles& read_files() {
  static ReadFiles instance;
  return instance;
}

bool same_file(const ReadFile& known, const std::string& host, std::uint16_t type, const struct stat& now) {
  return known.host == host && known.type == type && known.device == now.st_dev && known.inode == now.st_ino &&
         known.size == now.st_size && known.modified.tv_sec == now.st_mtim.tv_sec &&
         known.modified.tv_nsec == now.st_mtim.tv_nsec;
}

// What the file holds of its kind, with its thumbnail, if any, in `thumbnail`.
void read_metadata(const std::string& host, std::uint16_t type, PslMetadataAnswer* answer, Pixels* thumbnail) {
  const PictureSize cell{PSL_THUMBNAIL_WIDTH, PSL_THUMBNAIL_HEIGHT};
  bool read = false, thumbed = false;
  switch (type) {
    case PSL_TYPE_PICTURE:
      read = media::ReadPictureRecord(host, &answer->picture);
      thumbed = read && media::DecodeThumbnail(host, cell, thumbnail);
      break;
    case PSL_TYPE_MUSIC: {
      std::vector<std::uint8_t> cover;
      read = media::ReadMusicRecord(host, &answer->music, &cover);
      thumbed = read && !cover.empty() && media::DecodePictureBytes(cover, cell, thumbnail, nullptr);
      break;
    }
    case PSL_TYPE_VIDEO:
      read = media::ReadFilmRecordAndFrame(host, &answer->film, 1000, cell, thumbnail, &thumbed);
      break;
    default: break;  // Flash is not supported
  }
  answer->status = read ? 0 : -1;
  if (thumbed && !thumbnail->argb.empty()) {
    answer->thumbnail_width = thumbnail->size.width;
    answer->thumbnail_height = thumbnail->size.height;
  } else {
    *thumbnail = Pixels{};
  }
}

// `thumbnail` keeps the pixels the answer points at.
void answer_metadata(const FileRequest& request, PslMetadataAnswer* answer, Pixels* thumbnail) {
  *answer = PslMetadataAnswer{};
  answer->item = request.item;
  answer->object = request.object;
  answer->type = request.type;
  answer->status = -1;
  std::string host;
  if (!media::ResolveMediaUri(request.uri, &host)) return;
  struct stat status {};
  const bool known = SafeFile::LookAt(host.c_str(), status) == 0;
  if (known) remember_size(request.uri, static_cast<std::uint64_t>(status.st_size));
  ReadFiles& read = read_files();
  bool found = false;
  if (known) {
    std::lock_guard<std::mutex> lock(read.mutex);
    auto at = std::find_if(read.files.begin(), read.files.end(),
                           [&](const ReadFile& file) { return same_file(file, host, request.type, status); });
    if (at != read.files.end()) {
      ReadFile again = std::move(*at);
      read.files.erase(at);
      *answer = again.metadata;
      *thumbnail = again.thumbnail;
      read.files.push_back(std::move(again));
      found = true;
    }
  }
  if (!found) {
    read_metadata(host, request.type, answer, thumbnail);
    std::lock_guard<std::mutex> lock(read.mutex);
    ++read.reads;
    if (known) {
      std::erase_if(read.files, [&](const ReadFile& file) { return file.host == host && file.type == request.type; });
      ReadFile file{host, request.type, status.st_dev, status.st_ino, status.st_size, status.st_mtim, *answer, *thumbnail};
      file.metadata.thumbnail = nullptr;
      read.files.push_back(std::move(file));
      if (read.files.size() > kFilesRemembered) read.files.pop_front();
    }
  }
  answer->item = request.item;
  answer->object = request.object;
  answer->type = request.type;
  answer->thumbnail = nullptr;
  if (!thumbnail->argb.empty()) answer->thumbnail = thumbnail->argb.data();
}


void answer_picture(const FileRequest& request, Decoded* decoded) {
  PslPictureAnswer& answer = decoded->picture;
  answer.item = request.item;
  answer.object = request.object;
  answer.state = 2;
  answer.canvas_width = PSL_CANVAS_WIDTH;
  answer.canvas_height = PSL_CANVAS_HEIGHT;
  std::string host;
  PictureSize original;
  const PictureSize canvas{PSL_CANVAS_WIDTH, PSL_CANVAS_HEIGHT};
  // Kept large enough to fill the canvas turned either way (the viewer's
  // quarter turns).
  const std::int32_t side = std::max(canvas.width, canvas.height);
  if (media::ResolveMediaUri(request.uri, &host) && media::DecodePicture(host, {side, side}, &decoded->kept, &original)) {
    decoded->canvas.assign(static_cast<std::size_t>(PSL_CANVAS_WIDTH) * PSL_CANVAS_HEIGHT, 0xFF000000u);
    PslBitmap bitmap{decoded->canvas.data(), PSL_CANVAS_WIDTH, PSL_CANVAS_HEIGHT, PSL_CANVAS_WIDTH};
    draw_into(&bitmap, canvas, media::Scaled(decoded->kept, media::FitInto(decoded->kept.size, canvas)));
    decoded->drawn = fingerprint(&bitmap);
    answer.state = 1;
    answer.width = original.width;
    answer.height = original.height;
    answer.pixels = decoded->canvas.data();
  }
}

// With the lock held, once the request is due: its decoding goes to the
// reader of its medium. False for requests that need none.
bool start_decoding(FileRequest& request) {
  if (request.kind != FileRequest::Kind::Metadata && request.kind != FileRequest::Kind::Picture &&
      request.kind != FileRequest::Kind::WallpaperCopied)
    return false;
  if (request.decoded) return true;
  request.decoded = std::make_shared<Decoded>();
  FileRequest copy;
  copy.kind = request.kind;
  copy.item = request.item;
  copy.object = request.object;
  copy.uri = request.uri;
  copy.type = request.type;
  const std::string medium = medium_of(copy.uri);
  request.preparation = prepare(
      medium,
      [copy = std::move(copy), decoded = request.decoded] {
        if (copy.kind == FileRequest::Kind::Metadata)
          answer_metadata(copy, &decoded->metadata, &decoded->thumbnail);
        else if (copy.kind == FileRequest::Kind::WallpaperCopied)
          decoded->picture.state = copy_wallpaper(copy.uri) == 0 ? 1 : 2;
        else
          answer_picture(copy, decoded.get());
      },
      request.due_us);
  return true;
}

bool still_decoding(const FileRequest& request) { return request.preparation && !request.preparation->done(); }

// The answer to a request whose medium does not answer: a file that could
// not be read.
std::shared_ptr<Decoded> unanswered(const FileRequest& request) {
  auto failed = std::make_shared<Decoded>();
  failed->metadata.item = request.item;
  failed->metadata.object = request.object;
  failed->metadata.type = request.type;
  failed->metadata.status = -1;
  failed->picture.item = request.item;
  failed->picture.object = request.object;
  failed->picture.state = 2;
  return failed;
}

}  // namespace

void reset_files() {
  {
    ReadFiles& read = read_files();
    std::lock_guard<std::mutex> lock(read.mutex);
    read.files.clear();
    read.reads = 0;
  }
  Files& f = files();
  Files fresh;
  fresh.metadata = f.metadata;
  fresh.picture = f.picture;
  fresh.status = f.status;
  fresh.renderer = f.renderer;
  fresh.context = f.context;
  f = std::move(fresh);
}

bool queue_renderer(std::uint16_t content_class, std::uint16_t state, const std::string& uri, const std::string& title) {
  FileRequest request;
  request.kind = FileRequest::Kind::Renderer;
  request.renderer.content_class = content_class;
  request.renderer.state = state;
  // The URI names the file the screens show and the player plays; only the
  // title is a text to show.
  if (!copy_whole(request.renderer.uri, sizeof request.renderer.uri, uri)) return false;
  media::CopyField(request.renderer.title, sizeof request.renderer.title, title.c_str());
  request.due_us = platform::clock::now_us() + std::uint64_t{files().delay_ms} * 1000u;
  insert_request(std::move(request));
  return true;
}

int32_t queue_metadata(void* item, std::uint32_t object) {
  FileRequest request;
  if (!object_entry(object, &request.uri, &request.type)) return kFilesNoEntry;
  request.kind = FileRequest::Kind::Metadata;
  request.item = item;
  request.object = object;
  request.due_us = platform::clock::now_us() + std::uint64_t{files().delay_ms} * 1000u;
  insert_request(std::move(request));
  return 0;
}

int32_t queue_picture(void* item, std::uint32_t object, int32_t flag) {
  std::string uri;
  std::uint16_t type = 0;
  if (!object_entry(object, &uri, &type) || type != PSL_TYPE_PICTURE) return kFilesNoEntry;
  if (flag == 1) {
    // The copy is made on the picture's medium's reader once due; its answer comes
    // as a picture answer without pixels, so that the chooser learns the
    // copy ended (state 1) or failed (2).
    FileRequest request;
    request.kind = FileRequest::Kind::WallpaperCopied;
    request.item = item;
    request.object = object;
    request.uri = uri;
    request.due_us = platform::clock::now_us() + std::uint64_t{files().delay_ms} * 1000u;
    insert_request(std::move(request));
    return 0;
  }
  return queue_picture_of(item, object, uri);
}

int32_t queue_picture_of(void* item, std::uint32_t object, const std::string& uri) {
  // A library that hangs on a file takes the request and never answers.
  if (files().lose_pictures) return 0;
  FileRequest request;
  request.kind = FileRequest::Kind::Picture;
  request.item = item;
  request.object = object;
  request.uri = uri;
  request.type = PSL_TYPE_PICTURE;
  request.due_us = platform::clock::now_us() + std::uint64_t{files().delay_ms} * 1000u;
  insert_request(std::move(request));
  return 0;
}

void queue_status(const PslStatus& status, std::uint64_t due_us) {
  FileRequest request;
  request.kind = FileRequest::Kind::Status;
  request.status = status;
  request.due_us = due_us;
  insert_request(std::move(request));
}

void medium_changed(const char* name, bool attached) {
  const int code = name ? media::RemovableCode(name) : 0;
  if (code == 0) return;
  // The medium URI, as the medium list gives it.
  const std::string medium = std::string("/mnt/removable/") + name;
  // A read of a disk pulled out is left behind: it may never return.
  if (!attached) leave_reader(medium);
  std::lock_guard<std::mutex> lock(mutex());
  queue_status(PslStatus{18, {attached ? 4 : 5, 0, code, 0}, {}}, platform::clock::now_us());
  if (!attached) stop_if_medium_gone(medium);
}

void server_changed(const std::string& name, bool came) {
  PslStatus status{kServerStatus, {came ? 1 : 0, 0, 0, 0}, {}};
  // The server's medium URI, as the medium list gives it.
  std::snprintf(status.medium, sizeof status.medium, "dlna://%s", name.c_str());
  if (!came) leave_reader(status.medium);
  std::lock_guard<std::mutex> lock(mutex());
  queue_status(status, platform::clock::now_us());
  if (!came) stop_if_medium_gone(status.medium);
}

int64_t files_next_due_us() {
  const std::uint64_t now = platform::clock::now_us();
  std::uint64_t due = advance_playback(now);
  for (const FileRequest& request : files().requests) {
    if (request.due_us > now) {
      due = std::min(due, request.due_us);
      break;
    }
    // One still being decoded: the ready callback tells when it can be
    // handed over, or its medium counts as not answering after this.
    if (still_decoding(request) && !wait_for_preparations())
      due = std::min(due, now + static_cast<std::uint64_t>(until_not_answering(*request.preparation).count()));
    else
      due = now;
  }
  if (due == UINT64_MAX) return -1;
  return due <= now ? 0 : static_cast<int64_t>(due - now);
}

int32_t dispatch_files(PslHandle psl) {
  std::vector<FileRequest> due;
  // The callbacks alone: a copy of the whole state would make its queues on
  // every pass of the GUI.
  struct {
    PslMetadataCallback metadata = nullptr;
    PslPictureCallback picture = nullptr;
    PslStatusCallback status = nullptr;
    PslRendererCallback renderer = nullptr;
    void* context = nullptr;
  } snapshot;
  {
    std::unique_lock<std::mutex> lock(mutex());
    if (!running(psl)) return 0;
    const std::uint64_t now = platform::clock::now_us();
    advance_playback(now);
    auto& queue = files().requests;
    // Each due request whose file is read goes, whatever the requests before
    // it wait for: a medium that does not answer holds only its own.
    for (std::size_t i = 0; i < queue.size() && queue[i].due_us <= now;) {
      FileRequest& request = queue[i];
      start_decoding(request);
      if (still_decoding(request)) {
        if (await_preparation(lock, request.preparation)) {
          if (!running(psl)) return 0;
          continue;
        }
        if (!running(psl)) return 0;
        if (until_not_answering(*request.preparation) > std::chrono::microseconds::zero()) {
          ++i;
          continue;
        }
        // Its medium does not answer: the file counts as unreadable, and its
        // reading is no one's.
        request.preparation->cancel();
        request.decoded = unanswered(request);
      }
      if (request.kind == FileRequest::Kind::Picture && request.decoded && request.decoded->drawn != 0) {
        auto& answered = files().answered;
        answered.push_back(Answered{request.decoded->drawn, std::move(request.decoded->kept)});
        if (answered.size() > kAnsweredPictures) answered.pop_front();
      }
      due.push_back(std::move(request));
      queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
    }
    snapshot.metadata = files().metadata;
    snapshot.picture = files().picture;
    snapshot.status = files().status;
    snapshot.renderer = files().renderer;
    snapshot.context = files().context;
  }
  for (const FileRequest& request : due) {
    switch (request.kind) {
      case FileRequest::Kind::Metadata:
        if (snapshot.metadata) snapshot.metadata(snapshot.context, &request.decoded->metadata);
        break;
      case FileRequest::Kind::Picture:
        if (snapshot.picture) snapshot.picture(snapshot.context, &request.decoded->picture);
        break;
      case FileRequest::Kind::WallpaperCopied: {
        PslPictureAnswer answer{};
        answer.item = request.item;
        answer.object = request.object;
        answer.state = request.decoded ? request.decoded->picture.state : 2;
        if (snapshot.picture) snapshot.picture(snapshot.context, &answer);
        break;
      }
      case FileRequest::Kind::Status:
        if (snapshot.status) snapshot.status(snapshot.context, &request.status);
        break;
      case FileRequest::Kind::Renderer:
        if (snapshot.renderer) snapshot.renderer(snapshot.context, &request.renderer);
        renderer_playback(request.renderer);
        break;
    }
  }
  return static_cast<int32_t>(due.size());
}

}  // namespace platform::psl

using platform::psl::enter;
using platform::psl::files;
using platform::psl::mutex;
using platform::psl::running;

extern "C" {

void PslMediaSetFileCallbacks(PslMetadataCallback metadata, PslPictureCallback picture, PslStatusCallback status,
                              PslRendererCallback renderer, void* context) {
  std::lock_guard<std::mutex> lock(mutex());
  auto& f = files();
  f.metadata = metadata;
  f.picture = picture;
  f.status = status;
  f.renderer = renderer;
  f.context = context;
}

int32_t PslGuiDecodeImage(PslHandle psl, PslBitmap* bitmap, const char* path, int32_t* width, int32_t* height) {
  std::string host;
  {
    std::lock_guard<std::mutex> lock(mutex());
    int32_t status = enter("PslGuiDecodeImage", "%s", path ? path : "");
    if (status != 0) return status;
    if (!running(psl)) return platform::psl::kFilesNotRunning;
    if (!path || !width || !height || !platform::psl::bitmap_holds(bitmap, *width, *height)) return platform::psl::kFilesBadArgument;
    if (platform::psl::own_file(path) && !platform::psl::resolve_own_picture(path, &host)) return platform::psl::kFilesNoEntry;
  }
  // Decoded outside the lock: a large picture takes a while.
  const platform::media::PictureSize box{*width, *height};
  // Kept large enough to fill the canvas turned either way: a quarter turn
  // of the picture as fitted to the canvas would shrink it.
  const std::int32_t side = std::max(box.width, box.height);
  platform::media::Pixels picture;
  platform::media::PictureSize original;
  if (platform::psl::own_file(path)) {
    if (!platform::media::DecodePicture(host, {side, side}, &picture, &original)) return platform::psl::kFilesNoEntry;
  } else {
    // A medium's picture is found and decoded on its medium's reader, and
    // waited for only as long as a key may wait.
    struct Decoded {
      bool ok = false;
      platform::media::Pixels picture;
      platform::media::PictureSize original;
    };
    auto decoded = std::make_shared<Decoded>();
    if (!platform::psl::run_briefly(platform::psl::medium_of(path), [uri = std::string(path), side, decoded] {
          std::string file;
          decoded->ok = platform::media::ResolveMediaUri(uri, &file) &&
                        platform::media::DecodePicture(file, {side, side}, &decoded->picture, &decoded->original);
        }) ||
        !decoded->ok)
      return platform::psl::kFilesNoEntry;
    picture = std::move(decoded->picture);
    original = decoded->original;
  }
  platform::psl::draw_into(bitmap, box, platform::media::Scaled(picture, platform::media::FitInto(picture.size, box)));
  *width = original.width;
  *height = original.height;
  std::lock_guard<std::mutex> lock(mutex());
  platform::psl::remember(bitmap, picture);
  return 0;
}

int32_t PslGuiRotateImage(PslHandle psl, PslBitmap* bitmap, int32_t* width, int32_t* height, int32_t angle) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslGuiRotateImage", "%d", angle);
  if (status != 0) return status;
  if (!running(psl)) return platform::psl::kFilesNotRunning;
  if (!width || !height || !bitmap || !bitmap->pixels || *width <= 0 || *height <= 0)
    return platform::psl::kFilesBadArgument;
  if (angle != 90 && angle != 180 && angle != 270 && angle != 360) return platform::psl::kFilesNoEntry;
  const platform::media::PictureSize canvas{bitmap->width, bitmap->height};
  auto& list = files().bitmaps;
  auto found = std::find_if(list.begin(), list.end(),
                            [&](const platform::psl::Remembered& r) { return r.pixels == bitmap->pixels; });
  if (found != list.end() && found->drawn != platform::psl::fingerprint(bitmap)) {
    list.erase(found);
    found = list.end();
  }
  if (found == list.end()) {
    // A picture answered to the GUI, copied into this bitmap: turned from
    // the picture as decoded.
    const std::uint64_t holds = platform::psl::fingerprint(bitmap);
    auto& answered = files().answered;
    auto copy = std::find_if(answered.begin(), answered.end(),
                             [&](const platform::psl::Answered& a) { return a.drawn == holds; });
    if (copy != answered.end()) {
      platform::psl::remember(bitmap, copy->picture);
      found = std::prev(list.end());
    }
  }
  if (found == list.end()) {
    // A bitmap we did not draw, or drawn over since: its whole canvas is the picture.
    platform::media::Pixels whole;
    whole.size = canvas;
    whole.argb.resize(static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height));
    for (std::int32_t y = 0; y < canvas.height; ++y)
      std::memcpy(whole.argb.data() + static_cast<std::ptrdiff_t>(y) * canvas.width,
                  bitmap->pixels + static_cast<std::ptrdiff_t>(y) * bitmap->pitch,
                  static_cast<std::size_t>(canvas.width) * sizeof(std::uint32_t));
    platform::psl::remember(bitmap, whole);
    found = std::prev(list.end());
  }
  // Always turned from the picture as decoded, so turning back loses nothing.
  found->angle = (found->angle + angle) % 360;
  const platform::media::Pixels turned = platform::media::TurnedPixels(found->picture, found->angle);
  platform::psl::draw_into(bitmap, canvas, platform::media::Scaled(turned, platform::media::FitInto(turned.size, canvas)));
  found->drawn = platform::psl::fingerprint(bitmap);
  const platform::media::PictureSize size = platform::media::Turned({*width, *height}, angle);
  *width = size.width;
  *height = size.height;
  return 0;
}

int32_t PslMediaRequestPictureOfUri(PslHandle psl, void* item, const char* uri) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaRequestPictureOfUri", "%s", uri ? uri : "");
  if (status != 0) return status;
  if (!running(psl)) return platform::psl::kFilesNotRunning;
  if (!item || !uri || !*uri) return platform::psl::kFilesBadArgument;
  return platform::psl::queue_picture_of(item, 0, uri);
}

void PSLSIM_LosePictureAnswers(int lost) {
  std::lock_guard<std::mutex> lock(mutex());
  files().lose_pictures = lost != 0;
}

int32_t PslMediaWallpaperPath(PslHandle psl, char* path, size_t size) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaWallpaperPath", nullptr);
  if (status != 0) return status;
  if (!running(psl)) return platform::psl::kFilesNotRunning;
  if (!path || size == 0) return platform::psl::kFilesBadArgument;
  std::uint64_t bytes = 0;
  const std::string host = platform::set_path(platform::psl::kWallpaperPath);
  const bool present = SafeFile::SizeOf(host.c_str(), bytes) == SafeFile::ReadResult::Ok && bytes > 0;
  if (!present || std::strlen(platform::psl::kWallpaperPath) >= size) {
    path[0] = '\0';
    return 0;
  }
  std::strcpy(path, platform::psl::kWallpaperPath);
  return 0;
}

int32_t PslMediaWallpaperDelete(PslHandle psl) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaWallpaperDelete", nullptr);
  if (status != 0) return status;
  if (!running(psl)) return platform::psl::kFilesNotRunning;
  const std::string host = platform::set_path(platform::psl::kWallpaperPath);
  return host.empty() || ::unlink(host.c_str()) == 0 || errno == ENOENT ? 0 : platform::psl::kFilesNoEntry;
}

int32_t PslMediaAVCHDGetMediumAvailabliity(PslHandle psl, uint32_t medium, uint8_t* flag) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaAVCHDGetMediumAvailabliity", "%" PRIu32, medium);
  if (status != 0) return status;
  if (!running(psl)) return platform::psl::kFilesNotRunning;
  if (!flag) return platform::psl::kFilesBadArgument;
  *flag = 0;
  std::string uri;
  std::uint16_t type = 0;
  if (!platform::psl::object_entry(medium, &uri, &type)) return platform::psl::kFilesNoEntry;
  // Looked for on the medium's reader; a medium that does not answer in
  // time holds none.
  auto found = std::make_shared<bool>(false);
  if (platform::psl::run_briefly(platform::psl::medium_of(uri), [folder = uri + "/BDMV", found] {
        std::string host;
        struct stat look {};
        *found = platform::media::ResolveMediaUri(folder, &host) && SafeFile::LookAt(host.c_str(), look) == 0 &&
                 S_ISDIR(look.st_mode);
      }) &&
      *found)
    *flag = 1;
  return 0;
}

int32_t PslMediaSetPictureViewerPlaybackState(PslHandle psl, int32_t state) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaSetPictureViewerPlaybackState", "%d", state);
  if (status != 0) return status;
  if (!running(psl)) return platform::psl::kFilesNotRunning;
  files().viewer_state = state;
  return 0;
}

int32_t PslScreenSaverStart(PslHandle psl) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslScreenSaverStart", nullptr);
  if (status != 0) return status;
  if (!running(psl)) return platform::psl::kFilesNotRunning;
  files().screen_saver = true;
  return 0;
}

int32_t PslScreenSaverStop(PslHandle psl) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslScreenSaverStop", nullptr);
  if (status != 0) return status;
  if (!running(psl)) return platform::psl::kFilesNotRunning;
  files().screen_saver = false;
  return 0;
}

int32_t PslNetworkStatusChanged(PslHandle psl, int32_t value) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslNetworkStatusChanged", "%d", value);
  if (status != 0) return status;
  if (!running(psl)) return platform::psl::kFilesNotRunning;
  files().network = value;
  return 0;
}

int32_t PSLSIM_RendererPush(uint16_t content_class, const char* uri, const char* title) {
  // A controller may name any URI; only what lies inside a medium is opened,
  // as its medium's reader finds.
  if (!uri) return platform::psl::kFilesNoEntry;
  auto inside = std::make_shared<bool>(false);
  if (!platform::psl::run_patiently(platform::psl::medium_of(uri), [named = std::string(uri), inside] {
        std::string host;
        *inside = platform::media::ResolveMediaUri(named, &host);
      }) ||
      !*inside)
    return platform::psl::kFilesNoEntry;
  std::lock_guard<std::mutex> lock(mutex());
  return platform::psl::queue_renderer(content_class, 3, uri, title ? title : "") ? 0 : platform::psl::kFilesBadArgument;
}

int32_t PSLSIM_PictureViewerState(void) {
  std::lock_guard<std::mutex> lock(mutex());
  return files().viewer_state;
}

int PSLSIM_ScreenSaverOn(void) {
  std::lock_guard<std::mutex> lock(mutex());
  return files().screen_saver ? 1 : 0;
}

int32_t PSLSIM_NetworkStatus(void) {
  std::lock_guard<std::mutex> lock(mutex());
  return files().network;
}

void PSLSIM_SetFileDelay(uint32_t milliseconds) {
  std::lock_guard<std::mutex> lock(mutex());
  files().delay_ms = milliseconds;
}

int PSLSIM_FilesRead(void) {
  platform::psl::ReadFiles& read = platform::psl::read_files();
  std::lock_guard<std::mutex> lock(read.mutex);
  return read.reads;
}

}  // extern "C"
