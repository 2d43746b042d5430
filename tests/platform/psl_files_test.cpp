// The media library over real folders: disks under the set root, browsing
// into the sample media, metadata and picture answers, the wallpaper, the
// refusal of anything outside a medium, and playback on the set's clock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/media_servers.h"
#include "platform/psl.h"
#include "platform/psl_files.h"
#include "platform/psl_film.h"
#include "platform/psl_renderer.h"
#include "platform/psl_worker.h"
#include "platform/safe_file.h"
#include "platform/set_root.h"
#include "platform/sim_clock.h"
#include "platform/xpm_playback.h"
#include "platform/xpm_volume.h"
#include "tests/support/eventually.h"
#include "tests/support/faulty_files.h"
#include "tests/support/set_root.h"

namespace {

namespace fs = std::filesystem;

struct Received {
  std::vector<PslList> lists;
  std::vector<PslMetadataAnswer> metadata;
  std::vector<std::uint32_t> thumbnail_centres;  // 0 without a thumbnail
  std::vector<PslPictureAnswer> pictures;  // pixels are not kept
  std::vector<std::uint32_t> centre_pixels;
  std::vector<std::uint32_t> last_canvas;  // the last picture's pixels, copied as the GUI copies them
  std::vector<PslStatus> statuses;
  std::vector<PslRendererAnswer> pushes;
};

class PslFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    samples_ = new TestSupport::ScratchSetRoot;
    ASSERT_TRUE(samples_->Make("psl_samples"));
    ASSERT_EQ(platform::media::WriteSampleMedia(samples_->path() + "/disk"), "");
    ASSERT_EQ(platform::media::WriteDamagedMedia(samples_->path() + "/disk/Damaged"), "");
  }
  static void TearDownTestSuite() {
    delete samples_;
    samples_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(root_.Make("psl_files"));
    root_.Use();
    was_manual_ = platform::clock::manual();
    platform::clock::set_manual(true);
    PSLSIM_Reset();
    ASSERT_EQ(PslInit(), 0);
    fs::create_directories(Usba());
    fs::copy(samples_->path() + "/disk", Usba(), fs::copy_options::recursive);
    platform::media::set_source(std::make_shared<platform::media::FileSource>());
    PslMediaSetListCallback([](void* c, const PslList* l) { static_cast<Received*>(c)->lists.push_back(*l); }, &got_);
    PslMediaSetFileCallbacks(
        [](void* c, const PslMetadataAnswer* a) {
          auto* r = static_cast<Received*>(c);
          r->metadata.push_back(*a);
          // A thumbnail's pixels are there during the call only.
          r->metadata.back().thumbnail = nullptr;
          r->thumbnail_centres.push_back(
              a->thumbnail ? a->thumbnail[a->thumbnail_height / 2 * a->thumbnail_width + a->thumbnail_width / 2] : 0);
        },
        [](void* c, const PslPictureAnswer* a) {
          auto* r = static_cast<Received*>(c);
          r->pictures.push_back(*a);
          r->pictures.back().pixels = nullptr;
          r->centre_pixels.push_back(a->pixels ? a->pixels[270 * a->canvas_width + 480] : 0);
          if (a->pixels)
            r->last_canvas.assign(a->pixels, a->pixels + static_cast<size_t>(a->canvas_width) * a->canvas_height);
        },
        [](void* c, const PslStatus* s) { static_cast<Received*>(c)->statuses.push_back(*s); },
        [](void* c, const PslRendererAnswer* p) { static_cast<Received*>(c)->pushes.push_back(*p); }, &got_);
  }
  void TearDown() override {
    PslMediaSetFileCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    PslMediaSetListCallback(nullptr, nullptr);
    platform::media::set_source(nullptr);
    platform::media::PlugHostFolder("usba", "");
    PSLSIM_Reset();
    platform::clock::set_manual(was_manual_);
  }

  std::string Usba() const { return platform::set_path("/mnt/removable/usba"); }

  // Moves the set's clock by `ms` and hands over what fell due.
  void Pass(std::uint64_t ms) {
    platform::clock::advance_us(ms * 1000);
    PslMediaDispatch(globalPsl);
  }

  std::vector<PslObject> Media() {
    PslList list{};
    EXPECT_EQ(PslMediaGetMediumList(globalPsl, 0, &list), 0);
    std::vector<PslObject> media(static_cast<size_t>(list.count));
    for (int i = 0; i < list.count; ++i) EXPECT_EQ(PslMediaConvertObject(globalPsl, list.handle, i, nullptr, &media[i]), 0);
    PslMediaDeleteObjectList(globalPsl, list.handle);
    return media;
  }

  // The entries of a folder object, converted.
  std::vector<PslObject> Browse(std::uint32_t folder, std::uint16_t filter = 0) {
    got_.lists.clear();
    EXPECT_EQ(PslMediaRequestBrowse(globalPsl, this, folder, filter, 0, 256), 0);
    Pass(50);
    std::vector<PslObject> entries;
    for (const PslList& list : got_.lists) {
      for (int i = 0; i < list.count; ++i) {
        entries.emplace_back();
        EXPECT_EQ(PslMediaConvertObject(globalPsl, list.handle, i, this, &entries.back()), 0);
      }
      PslMediaDeleteObjectList(globalPsl, list.handle);
    }
    return entries;
  }

  static const PslObject* Named(const std::vector<PslObject>& entries, const char* title) {
    for (const PslObject& e : entries)
      if (std::strcmp(e.title, title) == 0) return &e;
    return nullptr;
  }

  // The object of a path below usba ("Photos/beach.jpg").
  PslObject Find(const std::string& path) {
    std::vector<PslObject> media = Media();
    const PslObject* usba = Named(media, "usba");
    EXPECT_NE(usba, nullptr);
    PslObject at = usba ? *usba : PslObject{};
    std::string rest = path;
    while (!rest.empty()) {
      const std::string part = rest.substr(0, rest.find('/'));
      rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
      std::vector<PslObject> entries = Browse(at.handle);
      const PslObject* next = Named(entries, part.c_str());
      EXPECT_NE(next, nullptr) << part;
      if (!next) return {};
      at = *next;
    }
    return at;
  }

  static TestSupport::ScratchSetRoot* samples_;
  TestSupport::ScratchSetRoot root_;
  Received got_;
  bool was_manual_ = false;
};
TestSupport::ScratchSetRoot* PslFiles::samples_ = nullptr;

TEST_F(PslFiles, DisksAreFoldersOfTheSetAndAPluggedHostFolderReplacesTheirMediaOnly) {
  std::vector<PslObject> media = Media();
  ASSERT_EQ(media.size(), 1u);
  EXPECT_STREQ(media[0].title, "usba");
  EXPECT_STREQ(media[0].uri, "/mnt/removable/usba");
  PslAvailability counts{};
  ASSERT_EQ(PslMediaGetAvailabilityPerMedium(globalPsl, media[0].handle, &counts), 0);
  // Music: three WAV samples, the accented folder's MP3, Ogg and FLAC, and the header-only WAV.
  EXPECT_EQ(counts.counts[0][0], 7);
  EXPECT_GE(counts.counts[1][0], 6);
  EXPECT_GE(counts.counts[2][0], 2);

  std::vector<PslObject> top = Browse(media[0].handle);
  ASSERT_NE(Named(top, "Photos"), nullptr);
  EXPECT_EQ(Named(top, "Photos")->kind, PSL_OBJECT_CONTAINER);
  std::vector<PslObject> photos = Browse(Named(top, "Photos")->handle, 2);
  ASSERT_NE(Named(photos, "beach.jpg"), nullptr);
  EXPECT_EQ(Named(photos, "beach.jpg")->type, PSL_TYPE_PICTURE);
  EXPECT_EQ(Named(photos, "beach.jpg")->size, fs::file_size(Usba() + "/Photos/beach.jpg"));
  EXPECT_EQ(photos.front().kind, PSL_OBJECT_CONTAINER);  // folders come first

  // A host folder plugged in as usba: its media show, the disk's recordings stay.
  TestSupport::ScratchSetRoot host;
  ASSERT_TRUE(host.Make("psl_host"));
  fs::create_directories(host.path() + "/Trip");
  fs::copy_file(Usba() + "/Photos/plain.jpg", host.path() + "/Trip/one.jpg");
  std::ofstream(Usba() + "/recording.dat") << "recorded";
  ASSERT_TRUE(platform::media::PlugHostFolder("usba", host.path()));
  media = Media();
  ASSERT_EQ(media.size(), 1u);
  std::vector<PslObject> plugged = Browse(media[0].handle);
  ASSERT_EQ(plugged.size(), 1u);
  EXPECT_STREQ(plugged[0].title, "Trip");
  EXPECT_TRUE(fs::exists(Usba() + "/recording.dat"));
  std::string resolved;
  EXPECT_TRUE(platform::media::ResolveMediaUri("/mnt/removable/usba", &resolved));
  // Pulled out, the disk leaves the list, and no path into it resolves,
  // plugged folder or not.
  fs::rename(Usba(), Usba() + ".out");
  EXPECT_TRUE(Media().empty());
  for (bool plugged_in : {true, false}) {
    if (!plugged_in) {
      ASSERT_TRUE(platform::media::PlugHostFolder("usba", ""));
    }
    for (const char* uri : {"/mnt/removable/usba", "/mnt/removable/usba/", "/mnt/removable/usba/.",
                            "/mnt/removable/usba/Trip/one.jpg", "/mnt/removable/usba/Photos/plain.jpg"}) {
      EXPECT_FALSE(platform::media::ResolveMediaUri(uri, &resolved)) << uri << (plugged_in ? " (plugged)" : "");
    }
  }
  fs::rename(Usba() + ".out", Usba());
  EXPECT_TRUE(platform::media::ResolveMediaUri("/mnt/removable/usba/", &resolved)) << "put back in";
}

// What a folder's files hold and a folder's playlist are kept between looks,
// yet each change of the files shows at the next look: just after it, and
// once the folder's time has long settled.
TEST_F(PslFiles, ListingsKeptBetweenLooksFollowEachChangeOfTheFiles) {
  const std::string films = Usba() + "/Films";
  const std::string clip = Usba() + "/Movies/clip.avi";
  fs::create_directories(films);
  for (const char* name : {"a.avi", "b.avi", "c.avi"}) fs::copy_file(clip, films + "/" + name);
  std::int64_t long_ago = 1000000000;
  auto settle = [&] {
    const timespec times[2] = {{++long_ago, 0}, {long_ago, 0}};
    return utimensat(AT_FDCWD, films.c_str(), times, 0) == 0;
  };
  ASSERT_TRUE(settle());
  int32_t playlist = 0;
  ASSERT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 5, "/mnt/removable/usba/Films", nullptr, &playlist), 0);
  auto count = [&] {
    int32_t n = -1;
    EXPECT_EQ(PslMediaPlaylistCount(globalPsl, playlist, PSL_TYPE_VIDEO, 5, &n), 0);
    return n;
  };
  auto listed = [&] {
    std::vector<std::string> names;
    for (const PslObject& entry : Browse(Find("Films").handle, 3)) names.push_back(entry.title);
    return names;
  };
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(listed(), (std::vector<std::string>{"a.avi", "b.avi", "c.avi"}));

  struct Case {
    const char* change;
    std::function<void()> make;
    std::vector<std::string> listed;
    bool playlist_follows;  // a file's new contents leave its folder's names as they were
  } cases[] = {
      {"a film added", [&] { fs::copy_file(clip, films + "/d.avi"); }, {"a.avi", "b.avi", "c.avi", "d.avi"}, true},
      {"a film removed", [&] { fs::remove(films + "/a.avi"); }, {"b.avi", "c.avi", "d.avi"}, true},
      {"a film renamed", [&] { fs::rename(films + "/b.avi", films + "/e.avi"); }, {"c.avi", "d.avi", "e.avi"}, true},
      {"a film written over with a picture",
       [&] { fs::copy_file(Usba() + "/Photos/plain.jpg", films + "/c.avi", fs::copy_options::overwrite_existing); },
       {"d.avi", "e.avi"}, false},
      {"the picture written over with a film",
       [&] { fs::copy_file(clip, films + "/c.avi", fs::copy_options::overwrite_existing); }, {"c.avi", "d.avi", "e.avi"},
       false},
  };
  // A playlist of one film, made anew as the movie list does for each
  // preview: the folder's listing kept from the playlist before must not
  // hide a change.
  auto one = [&](const std::string& name) {
    int32_t single = 0, n = -1;
    const std::string uri = "/mnt/removable/usba/Films/" + name;
    EXPECT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 4, uri.c_str(), nullptr, &single), 0);
    EXPECT_EQ(PslMediaPlaylistCount(globalPsl, single, PSL_TYPE_VIDEO, 4, &n), 0);
    PslMediaPlaylistDestroy(globalPsl, single, PSL_TYPE_VIDEO, 4);
    return n;
  };
  EXPECT_EQ(one("a.avi"), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.make();
    EXPECT_EQ(listed(), c.listed);
    if (c.playlist_follows) {
      EXPECT_EQ(count(), static_cast<int32_t>(c.listed.size()));
      for (const char* name : {"a.avi", "b.avi", "d.avi", "e.avi"})
        EXPECT_EQ(one(name), std::count(c.listed.begin(), c.listed.end(), name) ? 1 : 0) << name;
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(listed(), c.listed) << "once settled";
    if (c.playlist_follows) {
      EXPECT_EQ(count(), static_cast<int32_t>(c.listed.size())) << "once settled";
    }
  }
}

// A folder whose names and files are as they were is not read again, so
// that each page of a folder of 100,000 photos and each count of it costs a
// look at each file rather than a read of each file's head. A file written
// over keeps its folder's time and is caught all the same.
TEST_F(PslFiles, AnUnchangedFolderIsListedOnceAndAFileWrittenOverIsSeen) {
  const std::string photos = Usba() + "/Many";
  fs::create_directories(photos);
  for (int i = 0; i < 300; ++i) fs::copy_file(Usba() + "/Photos/plain.jpg", photos + "/p" + std::to_string(i) + ".jpg");
  std::int64_t long_ago = 1000000000;
  auto settle = [&] {
    const timespec times[2] = {{++long_ago, 0}, {long_ago, 0}};
    return utimensat(AT_FDCWD, photos.c_str(), times, 0) == 0;
  };
  ASSERT_TRUE(settle());
  platform::media::FileSource files;
  const std::string uri = "/mnt/removable/usba/Many";
  const auto first = files.listing(uri);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), 300u);
  EXPECT_EQ(files.listing(uri), first) << "kept while nothing changed";
  std::vector<platform::media::Entry> copied;
  ASSERT_TRUE(files.list(uri, copied));
  EXPECT_EQ(copied.size(), 300u);

  fs::copy_file(Usba() + "/Movies/clip.avi", photos + "/p7.jpg", fs::copy_options::overwrite_existing);
  ASSERT_TRUE(settle());
  const auto after = files.listing(uri);
  ASSERT_TRUE(after);
  EXPECT_NE(after, first);
  const auto film = std::find_if(after->begin(), after->end(), [](const auto& e) { return e.name == "p7.jpg"; });
  ASSERT_NE(film, after->end());
  EXPECT_EQ(film->kind, platform::media::EntryKind::Video) << "a film under a photo's name";

  // Bounded: once more folders than it keeps were listed, the first is read anew.
  for (std::size_t i = 0; i < platform::media::FileSource::kKeptFolders; ++i) {
    const std::string other = photos + std::to_string(i);
    fs::create_directories(other);
    const timespec times[2] = {{long_ago, 0}, {long_ago, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
    ASSERT_TRUE(files.listing(uri + std::to_string(i)));
  }
  EXPECT_NE(files.listing(uri), after);
  fs::remove_all(photos);
  EXPECT_FALSE(files.listing(uri)) << "a folder gone is not answered from what was kept";
}

TEST_F(PslFiles, NothingOutsideAMediumIsOpened) {
  TestSupport::ScratchSetRoot outside;
  ASSERT_TRUE(outside.Make("psl_outside"));
  fs::copy_file(Usba() + "/Photos/plain.jpg", outside.path() + "/secret.jpg");
  fs::create_symlink(outside.path() + "/secret.jpg", Usba() + "/Photos/link.jpg");
  fs::create_directory_symlink(outside.path(), Usba() + "/Photos/away");
  std::string host;
  struct {
    const char* uri;
    bool opens;
  } cases[] = {
      {"/mnt/removable/usba/Photos/plain.jpg", true},
      {"file:///mnt/removable/usba/Photos/plain.jpg", true},
      {"/mnt/removable/usba/Photos/./plain.jpg", true},
      {"/mnt/removable/usba/Photos/link.jpg", false},
      {"/mnt/removable/usba/Photos/away/secret.jpg", false},
      {"/mnt/removable/usba/../../../etc/passwd", false},
      {"/mnt/removable/usba/Photos/../../usbb/x.jpg", false},
      {"file:///etc/passwd", false},
      {"/mnt/nvram/APP_NVRAM.dat", false},
      {"/mnt/removable/usbz/x.jpg", false},
      {"dlna://Nobody/x.jpg", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::media::ResolveMediaUri(c.uri, &host), c.opens) << c.uri;
  // Links are not listed either.
  std::vector<PslObject> photos = Browse(Find("Photos").handle);
  EXPECT_EQ(Named(photos, "link.jpg"), nullptr);
  EXPECT_EQ(Named(photos, "away"), nullptr);

  // A renderer push names a URI: only one inside a medium is taken.
  EXPECT_EQ(PSLSIM_RendererPush(10, ("file://" + outside.path() + "/secret.jpg").c_str(), "x"), -3);
  EXPECT_EQ(PSLSIM_RendererPush(10, "file:///mnt/removable/usba/Photos/link.jpg", "x"), -3);
  EXPECT_EQ(PSLSIM_RendererPush(10, "file:///mnt/removable/usba/Photos/beach.jpg", "Beach"), 0);
  Pass(20);
  ASSERT_EQ(got_.pushes.size(), 1u);
  EXPECT_EQ(got_.pushes[0].state, 3);
  EXPECT_STREQ(got_.pushes[0].title, "Beach");
}

TEST_F(PslFiles, MetadataAndPicturesAreAnsweredOnTheSetsClock) {
  struct Case {
    const char* path;
    std::uint16_t type;
    int status;
    int thumbnail_width, thumbnail_height;
  } cases[] = {{"Photos/tower.jpg", PSL_TYPE_PICTURE, 0, 90, 120},  {"Photos/plain.jpg", PSL_TYPE_PICTURE, 0, 160, 120},
               {"Music/morning.wav", PSL_TYPE_MUSIC, 0, 120, 120},   {"Music/evening.wav", PSL_TYPE_MUSIC, 0, 0, 0},
               {"Movies/pattern.mkv", PSL_TYPE_VIDEO, 0, 160, 120},  {"Damaged/huge.jpg", PSL_TYPE_PICTURE, -1, 0, 0},
               {"Damaged/garbage.mkv", PSL_TYPE_VIDEO, -1, 0, 0},    {"Damaged/header_only.wav", PSL_TYPE_MUSIC, -1, 0, 0}};
  int item = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    PslObject object = Find(c.path);
    ASSERT_EQ(object.type, c.type);
    got_.metadata.clear();
    got_.thumbnail_centres.clear();
    ASSERT_EQ(PslMediaRequestMetadata(globalPsl, &item, object.handle), 0);
    PslMediaDispatch(globalPsl);
    EXPECT_TRUE(got_.metadata.empty());  // not before it falls due
    Pass(10);
    ASSERT_EQ(got_.metadata.size(), 1u);
    EXPECT_EQ(got_.metadata[0].item, &item);
    EXPECT_EQ(got_.metadata[0].status, c.status);
    EXPECT_EQ(got_.metadata[0].thumbnail_width, c.thumbnail_width);
    EXPECT_EQ(got_.metadata[0].thumbnail_height, c.thumbnail_height);
    EXPECT_EQ(got_.thumbnail_centres[0] != 0, c.thumbnail_width != 0);
  }
  EXPECT_EQ(got_.metadata.empty(), false);

  PslObject tower = Find("Photos/tower.jpg");
  PslObject broken = Find("Damaged/truncated.jpg");
  ASSERT_EQ(PslMediaRequestPicture(globalPsl, &item, tower.handle, 0), 0);
  ASSERT_EQ(PslMediaRequestPicture(globalPsl, &item, broken.handle, 0), 0);
  Pass(10);
  ASSERT_EQ(got_.pictures.size(), 2u);
  EXPECT_EQ(got_.pictures[0].state, 1);
  EXPECT_EQ(got_.pictures[0].width, 1200);  // the size as shown, for the banner
  EXPECT_EQ(got_.pictures[0].height, 1600);
  EXPECT_NE(got_.centre_pixels[0], 0u);
  EXPECT_EQ(got_.pictures[1].state, 2);
}

// A list asks again for every row it fills afresh: a file unchanged since
// it was read is answered from what was read, to whoever asks; a file
// written since, in place or replaced, is read again.
TEST_F(PslFiles, AFileAskedForAgainIsReadAgainOnlyOnceItChanged) {
  PslObject film = Find("Movies/pattern.mkv");
  auto ask = [&](void* item) {
    got_.metadata.clear();
    got_.thumbnail_centres.clear();
    EXPECT_EQ(PslMediaRequestMetadata(globalPsl, item, film.handle), 0);
    Pass(10);
    EXPECT_EQ(got_.metadata.size(), 1u);
    return got_.metadata.empty() ? PslMetadataAnswer{} : got_.metadata[0];
  };
  int first = 0, second = 0;
  const PslMetadataAnswer read = ask(&first);
  const std::uint32_t centre = got_.thumbnail_centres.at(0);
  ASSERT_EQ(read.status, 0);
  ASSERT_NE(centre, 0u);
  EXPECT_EQ(PSLSIM_FilesRead(), 1);

  const PslMetadataAnswer again = ask(&second);
  EXPECT_EQ(PSLSIM_FilesRead(), 1) << "answered from what was read";
  EXPECT_EQ(again.item, &second);
  EXPECT_EQ(again.object, film.handle);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(std::memcmp(&again.film, &read.film, sizeof read.film), 0);
  EXPECT_EQ(again.thumbnail_width, read.thumbnail_width);
  EXPECT_EQ(again.thumbnail_height, read.thumbnail_height);
  EXPECT_EQ(got_.thumbnail_centres.at(0), centre);

  const std::string path = Usba() + "/Movies/pattern.mkv";
  struct Change {
    const char* how;
    std::function<void()> make;
  } changes[] = {
      {"written in place with another film",
       [&] { fs::copy_file(Usba() + "/Movies/clip.avi", path, fs::copy_options::overwrite_existing); }},
      {"only its time changed", [&] { fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1)); }},
      {"replaced by a new file", [&] {
         fs::copy_file(samples_->path() + "/disk/Movies/pattern.mkv", path + ".new");
         fs::rename(path + ".new", path);
       }}};
  int reads = 1;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.how);
    change.make();
    const PslMetadataAnswer changed = ask(&first);
    EXPECT_EQ(PSLSIM_FilesRead(), ++reads);
    EXPECT_EQ(changed.status, 0);
  }
  EXPECT_EQ(ask(&first).film.width, read.film.width) << "the film of the start again";
  EXPECT_EQ(PSLSIM_FilesRead(), reads);
}

TEST_F(PslFiles, DecodedPicturesTurnAndFitTheCanvasAgain) {
  std::vector<std::uint32_t> pixels(960 * 540, 0x12345678u);
  PslBitmap bitmap{pixels.data(), 960, 540, 960};
  int32_t width = 960, height = 540;
  ASSERT_EQ(PslGuiDecodeImage(globalPsl, &bitmap, "/mnt/removable/usba/Photos/beach.jpg", &width, &height), 0);
  EXPECT_EQ(width, 1600);
  EXPECT_EQ(height, 1200);
  // 1600 x 1200 fits as 720 x 540, from x 120: black bars on each side.
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 960 + x]; };
  EXPECT_EQ(at(100, 270), 0xFF000000u);
  EXPECT_NE(at(200, 270), 0xFF000000u);
  ASSERT_EQ(PslGuiRotateImage(globalPsl, &bitmap, &width, &height, 90), 0);
  EXPECT_EQ(width, 1200);
  EXPECT_EQ(height, 1600);
  // Turned, it fits as 405 x 540 from x 277.
  EXPECT_EQ(at(200, 270), 0xFF000000u);
  EXPECT_NE(at(480, 270), 0xFF000000u);
  // The red corner of the pattern moved from the top left to the top right.
  EXPECT_GT((at(277 + 404 - 10, 10) >> 16) & 0xFF, 200u);
  ASSERT_EQ(PslGuiRotateImage(globalPsl, &bitmap, &width, &height, 270), 0);
  EXPECT_EQ(width, 1600);
  EXPECT_NE(at(200, 270), 0xFF000000u);
  EXPECT_EQ(PslGuiRotateImage(globalPsl, &bitmap, &width, &height, 45), -3);

  // A portrait photo (stored on its side, EXIF 6) shows upright; a quarter
  // turn then fills the canvas's height as a landscape photo does, instead
  // of turning the small portrait picture.
  width = 960, height = 540;
  ASSERT_EQ(PslGuiDecodeImage(globalPsl, &bitmap, "/mnt/removable/usba/Photos/tower.jpg", &width, &height), 0);
  EXPECT_EQ(width, 1200);
  EXPECT_EQ(height, 1600);
  EXPECT_EQ(at(270, 270), 0xFF000000u);
  EXPECT_GT((at(277 + 10, 10) >> 16) & 0xFF, 200u) << "the red corner at the top left";
  ASSERT_EQ(PslGuiRotateImage(globalPsl, &bitmap, &width, &height, 90), 0);
  EXPECT_EQ(width, 1600);
  EXPECT_EQ(height, 1200);
  EXPECT_EQ(at(110, 270), 0xFF000000u);
  EXPECT_NE(at(130, 270), 0xFF000000u) << "720 x 540 from x 120";
  EXPECT_NE(at(830, 270), 0xFF000000u);
  EXPECT_GT((at(840 - 20, 10) >> 16) & 0xFF, 200u) << "the red corner at the top right";

  width = 960, height = 540;
  EXPECT_EQ(PslGuiDecodeImage(globalPsl, &bitmap, "/mnt/removable/usba/Damaged/huge.png", &width, &height), -3);
  EXPECT_EQ(PslGuiDecodeImage(globalPsl, &bitmap, "/mnt/nvram/APP_NVRAM.dat", &width, &height), -3);
  width = 961;
  EXPECT_EQ(PslGuiDecodeImage(globalPsl, &bitmap, "/mnt/removable/usba/Photos/beach.jpg", &width, &height), -2);
}

// On the set's clock stepped by hand an answer is waited for as long as its
// reader makes progress, however long that takes on a busy machine: here a
// picture whose look and read take 1.5 s each, longer in all than the bound
// after which a reader held in one read counts as not answering.
TEST_F(PslFiles, APictureOfASlowDiskIsDecodedOnTheManualClock) {
  TestSupport::FaultyFilesInUse disk;
  for (const char* operation : {"stat", "read"}) disk.files.Slow("usba/Photos/beach.jpg", 1500, operation);
  std::vector<std::uint32_t> pixels(960 * 540, 0);
  PslBitmap bitmap{pixels.data(), 960, 540, 960};
  int32_t width = 960, height = 540;
  ASSERT_EQ(PslGuiDecodeImage(globalPsl, &bitmap, "/mnt/removable/usba/Photos/beach.jpg", &width, &height), 0);
  EXPECT_EQ(width, 1600);
  EXPECT_EQ(height, 1200);
}

// The viewer turns the picture it was answered, copied into its own canvas:
// the turn starts from the picture as decoded, so a portrait photo turned
// fills the canvas's height instead of shrinking with the canvas.
TEST_F(PslFiles, APictureAnsweredToTheViewerTurnsFromThePictureAsDecoded) {
  int item = 0;
  PslObject tower = Find("Photos/tower.jpg");
  ASSERT_EQ(PslMediaRequestPicture(globalPsl, &item, tower.handle, 0), 0);
  Pass(10);
  ASSERT_EQ(got_.pictures.size(), 1u);
  ASSERT_EQ(got_.last_canvas.size(), 960u * 540u);
  std::vector<std::uint32_t> copy = got_.last_canvas;
  PslBitmap bitmap{copy.data(), 960, 540, 960};
  auto at = [&](int x, int y) { return copy[static_cast<size_t>(y) * 960 + x]; };
  EXPECT_EQ(at(270, 270), 0xFF000000u) << "405 x 540 from x 277";
  int32_t width = got_.pictures[0].width, height = got_.pictures[0].height;
  ASSERT_EQ(PslGuiRotateImage(globalPsl, &bitmap, &width, &height, 90), 0);
  EXPECT_EQ(width, 1600);
  EXPECT_EQ(height, 1200);
  EXPECT_EQ(at(110, 270), 0xFF000000u);
  EXPECT_NE(at(130, 270), 0xFF000000u) << "720 x 540 from x 120";
  EXPECT_GT((at(840 - 20, 10) >> 16) & 0xFF, 200u) << "the red corner at the top right";
  // A canvas the GUI drew over is no picture of the library's: all of it turns.
  std::fill(copy.begin(), copy.end(), 0xFF00FF00u);
  ASSERT_EQ(PslGuiRotateImage(globalPsl, &bitmap, &width, &height, 90), 0);
  EXPECT_EQ(at(480, 270), 0xFF00FF00u);
  EXPECT_EQ(at(100, 270), 0xFF000000u) << "the turned canvas is letter-boxed";
}

TEST_F(PslFiles, APictureChosenAsWallpaperIsStoredAsJpeg) {
  char path[128] = "x";
  ASSERT_EQ(PslMediaWallpaperPath(globalPsl, path, sizeof path), 0);
  EXPECT_STREQ(path, "");
  int item = 0;
  const PslObject sunset = Find("Photos/sunset.png"), text = Find("Damaged/text.png");
  got_.pictures.clear();
  ASSERT_EQ(PslMediaRequestPicture(globalPsl, &item, sunset.handle, 1), 0);
  // Copied on the medium's reader once due: the medium is not read on the caller's.
  Pass(20);
  ASSERT_EQ(PslMediaWallpaperPath(globalPsl, path, sizeof path), 0);
  EXPECT_STREQ(path, "/mnt/persistent/user_wallpaper.jpg");
  std::ifstream stored(platform::set_path(path), std::ios::binary);
  unsigned char head[2] = {};
  stored.read(reinterpret_cast<char*>(head), 2);
  EXPECT_EQ(head[0], 0xFF);
  EXPECT_EQ(head[1], 0xD8);
  std::vector<std::uint32_t> pixels(490 * 330);
  PslBitmap bitmap{pixels.data(), 490, 330, 490};
  int32_t width = 490, height = 330;
  ASSERT_EQ(PslGuiDecodeImage(globalPsl, &bitmap, path, &width, &height), 0);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 450);
  EXPECT_EQ(PslMediaRequestPicture(globalPsl, &item, text.handle, 1), 0);
  // Each copy's end is answered when due, without pixels: 1 copied, 2 failed.
  Pass(20);
  ASSERT_EQ(got_.pictures.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(got_.pictures[i].item, &item);
    EXPECT_EQ(got_.pictures[i].state, i == 0 ? 1 : 2);
    EXPECT_EQ(got_.pictures[i].canvas_width, 0);
    EXPECT_EQ(got_.pictures[i].width, 0);
  }
  ASSERT_EQ(PslMediaWallpaperDelete(globalPsl), 0);
  ASSERT_EQ(PslMediaWallpaperPath(globalPsl, path, sizeof path), 0);
  EXPECT_STREQ(path, "");
}

TEST_F(PslFiles, MusicPlaysOnTheSetsClockAndFollowsTheRepeatMode) {
  int32_t playlist = 0;
  ASSERT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_MUSIC, 5, "/mnt/removable/usba/Music", nullptr, &playlist), 0);
  ASSERT_EQ(PslMediaSetPlaylist(globalPsl, playlist, PSL_TYPE_MUSIC, 5), 0);
  auto codes = [&] {
    std::vector<int> seen;
    for (const PslStatus& s : got_.statuses) seen.push_back(s.code);
    got_.statuses.clear();
    return seen;
  };
  PslPlaybackInfo info{};
  // The folder's order: evening (5 s), header_only.wav is in Damaged, morning (3 s), untagged (2 s).
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 3, 0, 0), 0);
  PslMediaDispatch(globalPsl);
  EXPECT_EQ(codes(), std::vector<int>{3});
  Pass(1000);
  EXPECT_EQ(codes(), std::vector<int>{27});
  ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
  EXPECT_EQ(info.nav_status, 1);
  EXPECT_EQ(info.current_time, 1u);
  EXPECT_EQ(info.total_time, 5u);
  EXPECT_EQ(info.current_item, 1);
  EXPECT_EQ(info.total_items, 3);
  EXPECT_STREQ(info.location, "/mnt/removable/usba/Music/evening.wav");

  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 7, 0, 0), 0);  // paused time does not count
  Pass(10000);
  ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
  EXPECT_EQ(info.current_time, 1u);
  EXPECT_EQ(info.nav_status, 2);
  // The pause reports the position it holds at once.
  EXPECT_EQ(codes(), (std::vector<int>{2, 27}));
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 3, 0, 0), 0);
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 25, 0, 0), -3);  // no trick play in music
  codes();
  // The rest of evening, then morning starts: the playback goes on, it has
  // not finished.
  Pass(4000);
  std::vector<int> seen = codes();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], 11);
  EXPECT_EQ(seen.back(), 3);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 5), 0);
  ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
  EXPECT_EQ(info.current_item, 2);

  // Repeat one plays morning again; off, the last entry ends the playback.
  ASSERT_EQ(PslGuiSetRepeatMode(globalPsl, 7), 0);
  Pass(3000);
  ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
  EXPECT_EQ(info.current_item, 2);
  ASSERT_EQ(PslGuiSetRepeatMode(globalPsl, 1), 0);
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 38, 1, 3), 0);
  codes();
  Pass(2000);
  ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
  EXPECT_EQ(info.nav_status, 7);
  seen = codes();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 5) << "the last entry's end finishes the playback";
  // Past the end, the next entry asked for finds the playback finished.
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 21, 0, 0), 0);
  PslMediaDispatch(globalPsl);
  EXPECT_EQ(codes(), std::vector<int>{5});
  EXPECT_EQ(PslMediaNextDue(), -1);  // nothing left to wake for
}

TEST_F(PslFiles, FilmsSeekAndWindAndUnplayableFilesAreProhibited) {
  ASSERT_EQ(PslMediaStart(globalPsl, PSL_TYPE_FLASH, "/mnt/removable/usba/game.swf"), 0);
  PslMediaDispatch(globalPsl);
  ASSERT_EQ(got_.statuses.size(), 1u);
  EXPECT_EQ(got_.statuses[0].code, 1);  // Flash is not supported
  got_.statuses.clear();
  int32_t playlist = 0;
  ASSERT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 5, "/mnt/removable/usba/Damaged", nullptr, &playlist), 0);
  ASSERT_EQ(PslMediaSetPlaylist(globalPsl, playlist, PSL_TYPE_VIDEO, 5), 0);
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 38, 1, 2), 0);  // garbage.mkv
  PslMediaDispatch(globalPsl);
  ASSERT_FALSE(got_.statuses.empty());
  EXPECT_EQ(got_.statuses.back().code, 1);
  got_.statuses.clear();

  ASSERT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 4, "/mnt/removable/usba/Movies/pattern.mkv", nullptr,
                                   &playlist),
            0);
  ASSERT_EQ(PslMediaSetPlaylist(globalPsl, playlist, PSL_TYPE_VIDEO, 4), 0);
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 3, 0, 0), 0);
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 51, 0, 0), 0);  // second audio stream
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 45, 0, 0), 0);  // subtitles on
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 25, 0, 0), 0);
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 25, 0, 0), 0);
  PslPlaybackInfo info{};
  ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
  EXPECT_EQ(info.play_rate, 4);
  EXPECT_EQ(info.nav_status, 3);
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 38, 2, 1), 0);
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 27, 0, 0), 0);
  Pass(600);  // back at 2x reaches the start and plays on
  ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
  EXPECT_EQ(info.play_rate, 1);
  std::vector<int> codes;
  for (const PslStatus& s : got_.statuses) codes.push_back(s.code);
  EXPECT_EQ(codes, (std::vector<int>{3, 29, 29, 9, 9, 12, 9, 9}));
  EXPECT_EQ(got_.statuses[1].sub[1], 1);
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 5, 0, 0), 0);
  EXPECT_EQ(PslExternalSendNavCommand(globalPsl, 99, 0, 0), -3);
}

TEST_F(PslFiles, WindingDoublesTheSpeedToSixteenThenPlaysOnAndTheChosenTrackGivesTheAudioFormat) {
  int32_t playlist = 0;
  ASSERT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 4, "/mnt/removable/usba/Movies/pattern.mkv", nullptr,
                                   &playlist),
            0);
  ASSERT_EQ(PslMediaSetPlaylist(globalPsl, playlist, PSL_TYPE_VIDEO, 4), 0);
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 3, 0, 0), 0);
  struct Step {
    int command;
    std::uint16_t nav;
    std::int32_t rate;
  };
  // Each press of a winding key doubles the speed; one past x16 plays on.
  // The rewinds start a second in, so that they do not reach the start.
  const Step steps[] = {{25, 3, 2}, {25, 3, 4}, {25, 3, 8}, {25, 3, 16}, {25, 1, 1},
                        {38, 1, 1}, {27, 4, 2}, {27, 4, 4}, {25, 3, 2}, {27, 4, 2}};
  PslPlaybackInfo info{};
  for (const Step& step : steps) {
    if (step.command == 38) {
      ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 38, 2, 1), 0);
      continue;
    }
    ASSERT_EQ(PslExternalSendNavCommand(globalPsl, step.command, 0, 0), 0);
    ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
    EXPECT_EQ(info.nav_status, step.nav) << step.command << " to x" << step.rate;
    EXPECT_EQ(info.play_rate, step.rate) << "the rate is reported without its direction";
  }

  // The film's first audio stream is MPEG-1 Layer II, its second AC-3.
  std::int32_t format = -1;
  ASSERT_TRUE(platform::psl::playing_audio_format(&format));
  EXPECT_EQ(format, 2);
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 51, 0, 0), 0);
  ASSERT_TRUE(platform::psl::playing_audio_format(&format));
  EXPECT_EQ(format, 3);
  // Repeated one, each new run of the film keeps the track and the subtitle chosen.
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 45, 0, 0), 0);
  ASSERT_EQ(PslGuiSetRepeatMode(globalPsl, 7), 0);
  got_.statuses.clear();
  for (int i = 0; i < 50; ++i) Pass(100);
  int runs = 0;
  for (const PslStatus& status : got_.statuses) runs += status.code == 3;
  EXPECT_GE(runs, 2) << "the two-second film ran again";
  ASSERT_TRUE(platform::psl::playing_audio_format(&format));
  EXPECT_EQ(format, 3);
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 45, 0, 0), 0);
  Pass(0);
  ASSERT_EQ(got_.statuses.back().code, 29);
  EXPECT_EQ(got_.statuses.back().sub[1], 0) << "the subtitle was on, the next press turns it off";
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 5, 0, 0), 0);
  EXPECT_FALSE(platform::psl::playing_audio_format(&format)) << "no film plays";
}

TEST_F(PslFiles, ServersOfTheDescriptionFileAreMediaAndACameraDiscIsFlagged) {
  fs::create_directories(platform::set_path("/srv/nas/Films"));
  fs::copy_file(Usba() + "/Movies/clip.avi", platform::set_path("/srv/nas/Films/clip.avi"));
  ASSERT_EQ(platform::media::AddNetworkDevice({false, "Living Room NAS", "192.168.1.20", "00:11:22:33:44:55", "/srv/nas"}), "");
  ASSERT_EQ(platform::media::AddNetworkDevice({true, "Phone", "192.168.1.30", "00:11:22:33:44:66", ""}), "");
  std::vector<PslObject> media = Media();
  ASSERT_EQ(media.size(), 2u);
  const PslObject* nas = Named(media, "Living Room NAS");
  ASSERT_NE(nas, nullptr);
  EXPECT_EQ(nas->medium_type, 2);
  EXPECT_STREQ(nas->ip, "192.168.1.20");
  EXPECT_STREQ(nas->mac, "00-11-22-33-44-55") << "spelt as the controllers' are";
  std::vector<PslObject> films = Browse(Browse(nas->handle)[0].handle);
  ASSERT_EQ(films.size(), 1u);
  EXPECT_STREQ(films[0].uri, "dlna://Living Room NAS/Films/clip.avi");

  uint8_t flag = 9;
  ASSERT_EQ(PslMediaAVCHDGetMediumAvailabliity(globalPsl, nas->handle, &flag), 0);
  EXPECT_EQ(flag, 0);
  fs::create_directories(platform::set_path("/srv/nas/BDMV"));
  ASSERT_EQ(PslMediaAVCHDGetMediumAvailabliity(globalPsl, nas->handle, &flag), 0);
  EXPECT_EQ(flag, 1);

  // Each server that comes or goes is reported with its medium's URI, the
  // one its media's URIs begin with.
  Pass(20);
  got_.statuses.clear();
  ASSERT_EQ(platform::media::RemoveNetworkDevice("Living Room NAS"), "");
  EXPECT_EQ(Media().size(), 1u);
  EXPECT_NE(platform::media::RemoveNetworkDevice("Living Room NAS"), "");
  const platform::media::NetworkDevice media_server{false, "Serveur M\xC3\xA9" "dia", "192.168.1.21", "00:11:22:33:44:56",
                                                "/srv/nas"};
  ASSERT_EQ(platform::media::AddNetworkDevice(media_server), "");
  Pass(20);
  std::vector<std::string> reports;
  for (const PslStatus& status : got_.statuses)
    if (status.code == 100) reports.push_back(std::to_string(status.sub[0]) + " " + status.medium);
  EXPECT_EQ(reports, (std::vector<std::string>{"0 dlna://Living Room NAS", "1 dlna://Serveur M\xC3\xA9" "dia"}));
  media = Media();
  const PslObject* accented = Named(media, "Serveur M\xC3\xA9" "dia");
  ASSERT_NE(accented, nullptr);
  EXPECT_STREQ(accented->uri, "dlna://Serveur M\xC3\xA9" "dia");
}

// The library reads the devices under its own lock while the console changes
// them under theirs: neither may wait on the other's lock while holding its own.
TEST_F(PslFiles, ServersChangeWhileTheMediumListIsRead) {
  fs::create_directories(platform::set_path("/srv/nas"));
  std::atomic<bool> done{false};
  std::thread console([&] {
    for (int i = 0; i < 200; ++i) {
      EXPECT_EQ(platform::media::AddNetworkDevice({false, "NAS", "192.168.1.20", "00:11:22:33:44:55", "/srv/nas"}), "");
      EXPECT_EQ(platform::media::RemoveNetworkDevice("NAS"), "");
    }
    done = true;
  });
  std::size_t most = 0;
  while (!done) most = std::max(most, Media().size());
  console.join();
  EXPECT_LE(most, 2u);
  EXPECT_EQ(Media().size(), 1u);
}

// A server's folder is reached from the set's root without a link, as a
// disk's files are: a link on the way could share anything of the host. The
// console refuses such a folder; one that becomes a link later is no medium.
TEST_F(PslFiles, AServersFolderReachedThroughALinkIsNoMedium) {
  TestSupport::ScratchSetRoot outside;
  ASSERT_TRUE(outside.Make("psl_server_outside"));
  fs::copy_file(Usba() + "/Photos/plain.jpg", outside.path() + "/passwd.jpg");
  fs::create_directories(platform::set_path("/srv"));
  fs::create_directory_symlink(outside.path(), platform::set_path("/srv/away"));
  fs::create_directory_symlink(outside.path(), Usba() + "/etclink");
  for (const char* folder : {"/srv/away", "/srv/away/", "/mnt/removable/usba/etclink", "/srv/away/deeper"}) {
    EXPECT_EQ(platform::media::AddNetworkDevice({false, "Evil", "192.168.1.41", "00:11:22:33:44:78", folder}),
              "a folder of the set, without links")
        << folder;
  }
  ASSERT_EQ(platform::media::AddNetworkDevice({false, "Later", "192.168.1.42", "00:11:22:33:44:79", "/srv/later"}), "");
  fs::create_directory_symlink(outside.path(), platform::set_path("/srv/later"));
  ASSERT_EQ(platform::media::AddNetworkDevice({false, "Below", "192.168.1.43", "00:11:22:33:44:7a", "/srv/real/films"}), "");
  fs::create_directories(platform::set_path("/srv/real"));
  fs::create_directory_symlink(outside.path(), platform::set_path("/srv/real/films"));
  fs::create_directories(platform::set_path("/srv/nas"));
  ASSERT_EQ(platform::media::AddNetworkDevice({false, "NAS", "192.168.1.20", "00:11:22:33:44:55", "/srv/nas"}), "");
  fs::copy_file(Usba() + "/Photos/plain.jpg", platform::set_path("/srv/nas/plain.jpg"));

  std::vector<std::string> names;
  for (const PslObject& medium : Media()) names.push_back(medium.title);
  EXPECT_EQ(names, (std::vector<std::string>{"usba", "NAS"}));
  std::string host;
  EXPECT_FALSE(platform::media::ResolveMediaUri("dlna://Later/passwd.jpg", &host));
  EXPECT_FALSE(platform::media::ResolveMediaUri("dlna://Below/passwd.jpg", &host));
  EXPECT_TRUE(platform::media::ResolveMediaUri("dlna://NAS/plain.jpg", &host));
  EXPECT_EQ(PSLSIM_RendererPush(10, "dlna://Later/passwd.jpg", "x"), -3);
}

// A share never reaches the set's own state: a folder that is, holds or lies
// in one of the set's own folders is refused at its addition and, written
// into the description by hand, is no medium; a disk shared whole serves
// none of its hidden entries, its recordings database among them.
TEST_F(PslFiles, AServerNeverSharesTheSetsOwnState) {
  const struct {
    const char* folder;
    bool shared;
  } cases[] = {
      {"/", false},                   {"/mnt", false},
      {"/mnt/", false},               {"/mnt/nvram", false},
      {"/./mnt//nvram/", false},      {"/mnt/persistent/photos", false},
      {"/ZELK", false},               {"/var/sim", false},
      {"/mnt/factory/wlan", false},   {"/srv/nas", true},
      {"/mnt/removable/usba", true},  {"/mnt/nvram-copies", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    fs::create_directories(platform::set_path(c.folder));
    EXPECT_EQ(platform::media::AddNetworkDevice({false, "Share", "192.168.1.20", "00:11:22:33:44:55", c.folder}),
              c.shared ? "" : "a folder of media, apart from the set's own folders");
  }
  ASSERT_EQ(platform::media::AddNetworkDevice({false, "Disk", "192.168.1.21", "00:11:22:33:44:56", "/mnt/removable/usba"}),
            "");
  // The description as a hand would write it, with a share of the whole set.
  const std::string text = platform::media::FormatNetworkDevices(platform::media::NetworkDevices()) +
                           "server Root 192.168.1.22 00:11:22:33:44:57 /\n";
  ASSERT_EQ(SafeFile::ReplaceSetFile(platform::media::kMediaServersFile, text.data(), text.size()), 0);
  std::ofstream(platform::set_path("/mnt/nvram/APP_NVRAM.dat")) << "settings";
  std::ofstream(Usba() + "/.recordings.txt") << "recorded";

  std::vector<std::string> names;
  for (const PslObject& medium : Media()) names.push_back(medium.title);
  EXPECT_EQ(names, (std::vector<std::string>{"usba", "Share", "Disk"}));
  std::string host;
  EXPECT_FALSE(platform::media::ResolveMediaUri("dlna://Root/mnt/nvram/APP_NVRAM.dat", &host));
  EXPECT_FALSE(platform::media::ResolveMediaUri("dlna://Disk/.recordings.txt", &host));
  EXPECT_FALSE(platform::media::ResolveMediaUri("dlna://Disk/./.recordings.txt", &host));
  EXPECT_TRUE(platform::media::ResolveMediaUri("dlna://Disk/Photos/plain.jpg", &host));
  EXPECT_EQ(PSLSIM_RendererPush(10, "dlna://Root/mnt/nvram/APP_NVRAM.dat", "x"), -3);
}

// An entry that plays stops with its medium: the library no longer plays a
// file that is gone, whatever the screens do about it.
TEST_F(PslFiles, AnEntryStopsPlayingWhenItsMediumGoes) {
  fs::create_directories(platform::set_path("/srv/nas"));
  fs::copy_file(Usba() + "/Music/evening.wav", platform::set_path("/srv/nas/evening.wav"));
  ASSERT_EQ(platform::media::AddNetworkDevice({false, "NAS", "192.168.1.20", "00:11:22:33:44:55", "/srv/nas"}), "");
  struct Case {
    const char* uri;
    std::uint16_t type;
    std::function<void()> take_away;
  } cases[] = {
      {"/mnt/removable/usba/Movies/pattern.mkv", PSL_TYPE_VIDEO, [] { ASSERT_EQ(XPMSIM_UnplugDisk("usba"), 0); }},
      {"dlna://NAS/evening.wav", PSL_TYPE_MUSIC, [] { ASSERT_EQ(platform::media::RemoveNetworkDevice("NAS"), ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    int32_t playlist = 0;
    ASSERT_EQ(PslMediaPlaylistCreate(globalPsl, c.type, 4, c.uri, nullptr, &playlist), 0);
    ASSERT_EQ(PslMediaSetPlaylist(globalPsl, playlist, c.type, 4), 0);
    ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 3, 0, 0), 0);
    Pass(1000);
    PslPlaybackInfo info{};
    ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
    ASSERT_EQ(info.nav_status, 1);
    got_.statuses.clear();
    c.take_away();
    Pass(1000);
    ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
    EXPECT_EQ(info.nav_status, 7) << "stopped";
    EXPECT_EQ(info.current_time, 1u) << "where the medium went";
    std::vector<int> codes;
    for (const PslStatus& status : got_.statuses) codes.push_back(status.code);
    EXPECT_EQ(codes, (std::vector<int>{c.type == PSL_TYPE_VIDEO ? 18 : 100, 4}));
    Pass(1000);
    ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
    EXPECT_EQ(info.current_time, 1u) << "and stays there";
    PslMediaPlaylistDestroy(globalPsl, playlist, c.type, 4);
  }
}

// A reset waits for a medium's reader only for a bounded time: a reader
// held up in a read is left behind, and the medium gets another.
TEST_F(PslFiles, AResetDoesNotWaitForAHeldReader) {
  PSLSIM_HoldReader("/mnt/removable/usba", 1);
  auto reset = std::async(std::launch::async, [] { PSLSIM_Reset(); });
  // However the test ends, the reader is let go (before the reset is waited for).
  struct Release {
    ~Release() { PSLSIM_HoldReader("/mnt/removable/usba", 0); }
  } release;
  ASSERT_EQ(reset.wait_for(platform::psl::kLongestPreparationWait + std::chrono::milliseconds(TestSupport::kPatienceMs)),
            std::future_status::ready)
      << "the reset waited for the held reader";
  EXPECT_EQ(PSLSIM_ReadersLeftBehind(), 1);

  ASSERT_EQ(PslInit(), 0);
  PslObject tower = Find("Photos/tower.jpg");
  int item = 0;
  ASSERT_EQ(PslMediaRequestMetadata(globalPsl, &item, tower.handle), 0);
  Pass(10);
  ASSERT_EQ(got_.metadata.size(), 1u) << "answered while the old reader is held";
  EXPECT_EQ(got_.metadata[0].status, 0);

  PSLSIM_HoldReader("/mnt/removable/usba", 0);
  EXPECT_TRUE(TestSupport::eventually([] { return PSLSIM_ReadersLeftBehind() == 0; }));
}

// A disk that stops answering, one that answers slowly, and a film whose
// head names a container over a body of zeros hold no call of the library:
// the film about to play is read on its own worker, the folder's playlist
// and the folder counts on the medium's reader, and the start comes later
// as its status report. A reset leaves the reads that never return behind.
TEST_F(PslFiles, AFilmsDiskThatIsSlowOrSilentHoldsNoCallOfTheLibrary) {
  PslObject usba = Named(Media(), "usba") ? *Named(Media(), "usba") : PslObject{};
  ASSERT_NE(usba.handle, 0u);
  {
    // What a half-copied film looks like: an AVI head, then nothing written.
    std::ofstream zeros(Usba() + "/Movies/zeros.avi", std::ios::binary);
    zeros.write("RIFF\xf0\xff\xff\xff" "AVI ", 12);
  }
  fs::resize_file(Usba() + "/Movies/zeros.avi", std::uintmax_t{32} << 20);
  enum class Disk { kSilent, kSlow, kZeros };
  struct Case {
    const char* name;
    Disk disk;
    const char* film;
  };
  for (const Case& c : {Case{"a disk that never answers", Disk::kSilent, "pattern.mkv"},
                        Case{"a slow disk", Disk::kSlow, "pattern.mkv"},
                        Case{"zeros behind a film's head", Disk::kZeros, "zeros.avi"}}) {
    SCOPED_TRACE(c.name);
    TestSupport::FaultyFilesInUse disk;
    disk.files.Watch("/Movies/");
    if (c.disk == Disk::kSilent) disk.files.Stall("/Movies/");
    if (c.disk == Disk::kSlow) disk.files.Slow("/Movies/", 100);
    // The running set: nothing steps the clock, and no answer is awaited.
    platform::clock::set_manual(false);
    got_.statuses.clear();
    static std::atomic<int> readies;
    readies = 0;
    PslMediaSetReadyCallback([](void*) { ++readies; }, nullptr);
    const std::string film = std::string("/mnt/removable/usba/Movies/") + c.film;
    auto calls = std::async(std::launch::async, [&] {
      int32_t one = 0, folder = 0, count = -1;
      EXPECT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 4, film.c_str(), nullptr, &one), 0);
      EXPECT_EQ(PslMediaSetPlaylist(globalPsl, one, PSL_TYPE_VIDEO, 4), 0);
      EXPECT_EQ(PslExternalSendNavCommand(globalPsl, 3, 0, 0), 0);
      PslPlaybackInfo info{};
      EXPECT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
      EXPECT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 5, "/mnt/removable/usba/Movies", nullptr, &folder), 0);
      EXPECT_EQ(PslMediaPlaylistCount(globalPsl, folder, PSL_TYPE_VIDEO, 5, &count), 0);
      PslAvailability availability{};
      PslMediaGetAvailabilityPerMedium(globalPsl, usba.handle, &availability);
      PslMediaDispatch(globalPsl);
      return std::make_pair(info.nav_status, std::this_thread::get_id());
    });
    ASSERT_EQ(calls.wait_for(std::chrono::milliseconds(TestSupport::kPatienceMs)), std::future_status::ready);
    const auto [nav, caller] = calls.get();
    EXPECT_FALSE(disk.files.ReadOn(caller)) << "the caller's thread read a film of the disk";
    if (c.disk != Disk::kSlow) {
      EXPECT_EQ(nav, 7) << "the film does not play before its file is read";
      if (c.disk == Disk::kSilent) {
        // The film's worker and the disk's reader each wait for the disk.
        ASSERT_TRUE(TestSupport::eventually([&] { return disk.files.Held() == 2; })) << disk.files.Held();
      }
      auto reset = std::async(std::launch::async, [] { PSLSIM_Reset(); });
      ASSERT_EQ(reset.wait_for(platform::psl::kLongestPreparationWait + std::chrono::milliseconds(TestSupport::kPatienceMs)),
                std::future_status::ready);
      if (c.disk == Disk::kSilent) {
        EXPECT_EQ(PSLSIM_ReadersLeftBehind(), 1);
        EXPECT_EQ(PSLSIM_FilmWorkersEnding(), 1);
      }
      disk.files.Release();
      EXPECT_TRUE(TestSupport::eventually([] { return PSLSIM_ReadersLeftBehind() == 0 && PSLSIM_FilmWorkersEnding() == 0; }));
      ASSERT_EQ(PslInit(), 0);
    } else {
      // The start is told once the disk has answered, when the library's
      // thread asks for a dispatch.
      ASSERT_TRUE(TestSupport::eventually([&] {
        if (readies.load() > 0) PslMediaDispatch(globalPsl);
        return !got_.statuses.empty();
      }));
      EXPECT_EQ(got_.statuses.back().code, 3);
      PslPlaybackInfo info{};
      ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
      EXPECT_EQ(info.nav_status, 1);
      EXPECT_EQ(PslExternalSendNavCommand(globalPsl, 5, 0, 0), 0);
      PSLSIM_Reset();
      ASSERT_EQ(PslInit(), 0);
    }
    PslMediaSetReadyCallback(nullptr, nullptr);
    platform::clock::set_manual(true);
  }
}

TEST(MediaServersFile, LinesAreCheckedOneByOne) {
  std::vector<std::string> errors;
  const auto devices = platform::media::ParseNetworkDevices(
      "# servers\n"
      "server \"Den PC\" 10.0.0.2 AA-BB-CC-DD-EE-FF /srv/den\r\n"
      "controller Tablet 10.0.0.3 00:00:00:00:00:01\n"
      "server Bad 10.0.0.256 00:00:00:00:00:02 /x\n"
      "server Up 10.0.0.4 00:00:00:00:00:03 /srv/../etc\n"
      "server \"Open 10.0.0.5 00:00:00:00:00:04 /x\n"
      "printer P 10.0.0.6 00:00:00:00:00:05\n"
      "controller Tablet 10.0.0.7 00:00:00:00:00:06\n"
      "server NoFolder 10.0.0.8 00:00:00:00:00:07\n",
      &errors);
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].name, "Den PC");
  EXPECT_EQ(devices[0].mac, "aa:bb:cc:dd:ee:ff");
  EXPECT_TRUE(devices[1].controller);
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_EQ(errors[0].rfind("line 4: ", 0), 0u);
  EXPECT_EQ(platform::media::ParseNetworkDevices(platform::media::FormatNetworkDevices(devices), nullptr).size(), 2u);
}

// The renderer takes a push only from a controller of the network, only while
// it is on, and while access control is on only from an approved one; every
// refusal is logged. A push's volume is held at the set maximum.
// A disk whose films are never read back holds only its own requests: the
// other disk and a media server are listed and read on the running set,
// the stuck disk's browse is told that it does not answer once its read has
// not returned for the bound (never answered empty), and the library says
// so. Pulled out and put back, it gets no second reader beside the one
// still held: it says it does not answer until that read returns, and is
// listed then.
TEST_F(PslFiles, AMediumThatStopsAnsweringHoldsOnlyItsOwnRequests) {
  const std::string usbb = platform::set_path("/mnt/removable/usbb");
  fs::create_directories(usbb + "/Photos");
  fs::copy_file(Usba() + "/Photos/plain.jpg", usbb + "/Photos/plain.jpg");
  fs::create_directories(platform::set_path("/srv/den"));
  fs::copy_file(Usba() + "/Photos/plain.jpg", platform::set_path("/srv/den/den.jpg"));
  ASSERT_EQ(platform::media::AddNetworkDevice({false, "Den", "192.168.1.21", "00:11:22:33:44:57", "/srv/den"}), "");
  const PslObject pattern = Find("Movies/pattern.mkv");
  std::vector<PslObject> media = Media();
  ASSERT_EQ(media.size(), 3u);
  const PslObject usba = media[0], disk_b = media[1], den = media[2];
  ASSERT_STREQ(usba.title, "usba");
  ASSERT_NE(Named(Browse(usba.handle), "Movies"), nullptr) << "listed once while it answers";

  TestSupport::FaultyFilesInUse disk;
  disk.files.Watch("usba/Movies/");
  disk.files.Stall("usba/Movies/");
  // The running set: nothing steps the clock, and answers come as the GUI
  // gets them, by dispatching until they are there.
  platform::clock::set_manual(false);
  // The titles of the folder's answer; "(waiting)" for the word that its
  // medium does not answer. `ask` false takes the next answer of a request
  // already out.
  const auto answered = [&](std::uint32_t folder, bool ask = true) {
    got_.lists.clear();
    if (ask) {
      EXPECT_EQ(PslMediaRequestBrowse(globalPsl, this, folder, 0, 0, 256), 0);
    }
    std::vector<std::string> titles;
    EXPECT_TRUE(TestSupport::eventually([&] {
      PslMediaDispatch(globalPsl);
      return !got_.lists.empty();
    }));
    for (const PslList& list : got_.lists) {
      if (list.state == PSL_LIST_WAITING) {
        titles.push_back("(waiting)");
        continue;
      }
      for (int i = 0; i < list.count; ++i) {
        PslObject entry{};
        EXPECT_EQ(PslMediaConvertObject(globalPsl, list.handle, i, this, &entry), 0);
        titles.push_back(entry.title);
        PslMediaDeleteObject(globalPsl, entry.handle);
      }
      PslMediaDeleteObjectList(globalPsl, list.handle);
    }
    return titles;
  };
  int32_t film = 0;
  ASSERT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 4, "/mnt/removable/usba/Movies/pattern.mkv", nullptr, &film), 0);
  ASSERT_EQ(PslMediaSetPlaylist(globalPsl, film, PSL_TYPE_VIDEO, 4), 0);
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 3, 0, 0), 0);
  ASSERT_TRUE(TestSupport::eventually([&] { return disk.files.Held() == 1; })) << "the film is read";
  // That read holds the film's own worker; a look at the film holds the disk's reader.
  int item = 0;
  ASSERT_EQ(PslMediaRequestMetadata(globalPsl, &item, pattern.handle), 0);
  ASSERT_TRUE(TestSupport::eventually([&] {
    PslMediaDispatch(globalPsl);
    return disk.files.Held() == 2;
  })) << "the film is looked at";

  EXPECT_EQ(answered(disk_b.handle), std::vector<std::string>{"Photos"});
  EXPECT_EQ(answered(den.handle), std::vector<std::string>{"den.jpg"});
  EXPECT_EQ(PslMediaMediumAnswers(globalPsl, disk_b.handle), 1);
  EXPECT_EQ(answered(usba.handle), std::vector<std::string>{"(waiting)"}) << "not answered empty";
  EXPECT_EQ(PslMediaMediumAnswers(globalPsl, usba.handle), 0);
  EXPECT_EQ(PSLSIM_PendingAnswers(), 1) << "the browse stays out for when the disk answers";
  EXPECT_FALSE(disk.files.ReadOn(std::this_thread::get_id())) << "the caller's thread read a film";

  got_.statuses.clear();
  auto pulled = std::async(std::launch::async, [] { return XPMSIM_UnplugDisk("usba"); });
  ASSERT_EQ(pulled.wait_for(std::chrono::milliseconds(TestSupport::kPatienceMs)), std::future_status::ready);
  EXPECT_EQ(pulled.get(), 0);
  EXPECT_EQ(PSLSIM_ReadersLeftBehind(), 0) << "the held reader stays the disk's";
  EXPECT_EQ(PSLSIM_FilmWorkersEnding(), 1) << "the film stopped with its disk";
  EXPECT_TRUE(TestSupport::eventually([&] {
    PslMediaDispatch(globalPsl);
    return std::any_of(got_.statuses.begin(), got_.statuses.end(),
                       [](const PslStatus& status) { return status.code == 18 && status.sub[0] == 5; });
  })) << "the disk's going is told";
  ASSERT_EQ(XPMSIM_PlugDisk("usba"), 0);
  media = Media();
  ASSERT_EQ(media.size(), 3u);
  EXPECT_EQ(answered(media[0].handle), std::vector<std::string>{"(waiting)"}) << "the disk put back behind its held read";
  EXPECT_EQ(PslMediaMediumAnswers(globalPsl, media[0].handle), 0);
  EXPECT_EQ(disk.files.Held(), 2) << "no second reader beside the one held";

  disk.files.Release();
  const std::vector<std::string> top = answered(media[0].handle, false);
  EXPECT_NE(std::find(top.begin(), top.end(), "Photos"), top.end()) << "listed once its read returns";
  EXPECT_TRUE(TestSupport::eventually([] { return PSLSIM_ReadersLeftBehind() == 0 && PSLSIM_FilmWorkersEnding() == 0; }));
  PslMediaPlaylistDestroy(globalPsl, film, PSL_TYPE_VIDEO, 4);
  platform::clock::set_manual(true);
}

// The film list previews the focused film while the disk's reader is still
// busy with the folder's pictures (here held up in a read of one): a film
// that the folder's listing holds is its playlist at once and plays, opened
// by its own worker, instead of being refused as a playlist with nothing.
TEST_F(PslFiles, AFilmPreviewedFromItsListedFolderPlaysWhileItsDisksReaderIsBusy) {
  const PslObject plain = Find("Photos/plain.jpg");
  ASSERT_NE(Find("Movies/pattern.mkv").handle, 0u) << "the folder is listed";
  TestSupport::FaultyFilesInUse disk;
  disk.files.Stall("usba/Photos/plain.jpg");
  platform::clock::set_manual(false);
  int item = 0;
  ASSERT_EQ(PslMediaRequestMetadata(globalPsl, &item, plain.handle), 0);
  ASSERT_TRUE(TestSupport::eventually([&] {
    PslMediaDispatch(globalPsl);
    return disk.files.Held() == 1;
  })) << "the reader is held up";

  int32_t playlist = 0;
  ASSERT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 4, "/mnt/removable/usba/Movies/pattern.mkv", nullptr,
                                   &playlist), 0);
  ASSERT_EQ(PslMediaSetPlaylist(globalPsl, playlist, PSL_TYPE_VIDEO, 4), 0);
  int32_t count = 0;
  ASSERT_EQ(PslMediaPlaylistCount(globalPsl, playlist, PSL_TYPE_VIDEO, 4, &count), 0);
  EXPECT_EQ(count, 1);
  got_.statuses.clear();
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 3, 0, 0), 0);
  // Told as started (3) or refused (1).
  const auto told = [&]() -> int {
    for (const PslStatus& status : got_.statuses)
      if (status.code == 1 || status.code == 3) return status.code;
    return 0;
  };
  ASSERT_TRUE(TestSupport::eventually([&] {
    PslMediaDispatch(globalPsl);
    return told() != 0;
  }));
  EXPECT_EQ(told(), 3) << "the film starts";
  PslPlaybackInfo info{};
  ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
  EXPECT_EQ(info.nav_status, 1);
  EXPECT_EQ(disk.files.Held(), 1) << "the picture's read is still held";

  disk.files.Release();
  PslMediaStop(globalPsl, PSL_TYPE_VIDEO);
  PslMediaPlaylistDestroy(globalPsl, playlist, PSL_TYPE_VIDEO, 4);
  platform::clock::set_manual(true);
}

// A play request ends in a report, however its film's opening or its
// playlist's listing goes: started (3), refused (1), or stopped (4) when a
// stop comes first; never in silence. Here the film's disk or the disk's
// reader is held up while the request is made, and let go after it (or not
// at all: a disk that stops answering).
TEST_F(PslFiles, EveryPlayRequestEndsStartedRefusedOrStopped) {
  const std::string movies = "/mnt/removable/usba/Movies", pattern = movies + "/pattern.mkv";
  const PslObject selected = Find("Movies/pattern.mkv");
  ASSERT_NE(selected.handle, 0u);
  const auto one_file = [](const std::string& uri) {
    int32_t playlist = 0;
    EXPECT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 4, uri.c_str(), nullptr, &playlist), 0);
    EXPECT_EQ(PslMediaSetPlaylist(globalPsl, playlist, PSL_TYPE_VIDEO, 4), 0);
    EXPECT_EQ(PslExternalSendNavCommand(globalPsl, 3, 0, 0), 0);
  };
  // As the player asks: the folder, then the entry it names (0: none yet).
  const auto folder = [&](const std::string& uri, int32_t entry) {
    int32_t playlist = 0;
    EXPECT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 5, uri.c_str(), nullptr, &playlist), 0);
    EXPECT_EQ(PslMediaSetPlaylist(globalPsl, playlist, PSL_TYPE_VIDEO, 5), 0);
    EXPECT_EQ(PslMediaSelectItem(globalPsl, selected.handle), 0);
    EXPECT_EQ(PslExternalSendNavCommand(globalPsl, 38, 1, entry), 0);
  };
  const auto stop = [] { EXPECT_EQ(PslExternalSendNavCommand(globalPsl, 5, 0, 0), 0); };
  enum class Held { kNothing, kFilmsRead, kDisksReader };
  struct Case {
    const char* name;
    Held held;
    std::function<void()> request;
    bool let_go;             // the hold ends after the request
    std::vector<int> told;   // the starts, refusals and stops reported, in order
    std::string plays;       // the film playing at the end, "" for none
  };
  const Case cases[] = {
      {"a film whose opening waits for its disk", Held::kFilmsRead, [&] { one_file(pattern); }, true, {3}, pattern},
      {"a stop while the film opens", Held::kFilmsRead, [&] { one_file(pattern); stop(); }, true, {4}, ""},
      {"another film while the first opens", Held::kFilmsRead,
       [&] { one_file(pattern); one_file(movies + "/clip.avi"); }, true, {3}, movies + "/clip.avi"},
      {"a folder not listed yet", Held::kDisksReader, [&] { folder(movies, 0); }, true, {3}, pattern},
      {"a stop while the folder is listed", Held::kDisksReader, [&] { folder(movies, 0); stop(); }, true, {4}, ""},
      {"a folder without films", Held::kNothing, [&] { folder("/mnt/removable/usba/Photos", 0); }, false, {1}, ""},
      {"an entry past the folder's end", Held::kNothing, [&] { folder(movies, 9); }, false, {1}, ""},
      {"a disk that stops answering", Held::kDisksReader, [&] { folder(movies, 0); }, false, {1}, ""},
  };
  platform::clock::set_manual(false);
  static std::atomic<int> readies;
  PslMediaSetReadyCallback([](void*) { ++readies; }, nullptr);
  const auto told = [&] {
    std::vector<int> codes;
    for (const PslStatus& status : got_.statuses)
      if (status.code == 1 || status.code == 3 || status.code == 4) codes.push_back(status.code);
    return codes;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::FaultyFilesInUse disk;
    if (c.held == Held::kFilmsRead) disk.files.Stall("usba/Movies/pattern.mkv");
    const auto held_from = std::chrono::steady_clock::now();
    if (c.held == Held::kDisksReader) {
      // The folder as never listed: a folder's kept listing plays at once,
      // whatever its reader does.
      platform::media::set_source(std::make_shared<platform::media::FileSource>());
      PSLSIM_HoldReader("/mnt/removable/usba", 1);
      ASSERT_TRUE(TestSupport::eventually([] { return platform::psl::reader_held_up("/mnt/removable/usba"); }));
    }
    got_.statuses.clear();
    c.request();
    if (c.held == Held::kFilmsRead) {
      ASSERT_TRUE(TestSupport::eventually([&] { return disk.files.Held() == 1; }));
    }
    PslMediaDispatch(globalPsl);
    if (c.let_go) {
      PslPlaybackInfo info{};
      ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
      EXPECT_FALSE(info.nav_status == 1 && info.location == pattern) << "the film plays before its disk answers";
      readies = 0;
      disk.files.Release();
      PSLSIM_HoldReader("/mnt/removable/usba", 0);
    }
    // A disk's reader held up as long as a medium may take counts as not
    // answering (on a loaded machine the calls above may take that long):
    // what waited for it is then refused.
    const bool held_long = c.held == Held::kDisksReader &&
                           std::chrono::steady_clock::now() - held_from >= platform::psl::kLongestPreparationWait;
    // Each report is handed over once the library's thread asks for a
    // dispatch after the work it waited for.
    ASSERT_TRUE(TestSupport::eventually([&] {
      const bool ready = !c.let_go || readies.load() > 0;
      PslMediaDispatch(globalPsl);
      return ready && told().size() >= c.told.size();
    })) << "nothing told";
    PslMediaDispatch(globalPsl);
    if (!held_long || told() != std::vector<int>{1}) {
      EXPECT_EQ(told(), c.told);
      PslPlaybackInfo info{};
      ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
      EXPECT_EQ(info.nav_status, c.plays.empty() ? 7 : 1);
      if (!c.plays.empty()) {
        EXPECT_EQ(info.location, c.plays);
      }
    }
    PSLSIM_HoldReader("/mnt/removable/usba", 0);
    disk.files.Release();
    PslMediaStop(globalPsl, PSL_TYPE_VIDEO);
    PslMediaDispatch(globalPsl);
    ASSERT_TRUE(TestSupport::eventually([] { return PSLSIM_FilmWorkersEnding() == 0; }));
  }
  PslMediaSetReadyCallback(nullptr, nullptr);
  platform::clock::set_manual(true);
}

TEST_F(PslFiles, ControllerPushesPassTheRenderersRules) {
  platform::media::NetworkDevice phone{true, "Phone", "192.168.1.30", "00:11:22:33:44:66", ""};
  platform::media::NetworkDevice tablet{true, "Tablet", "192.168.1.31", "00:11:22:33:44:77", ""};
  ASSERT_EQ(platform::media::AddNetworkDevice(phone), "");
  ASSERT_EQ(platform::media::AddNetworkDevice(tablet), "");
  const char* film = "file:///mnt/removable/usba/Movies/pattern.mkv";
  ASSERT_EQ(mkfifo((Usba() + "/Photos/pipe.jpg").c_str(), 0600), 0);

  int32_t count = 0;
  ASSERT_EQ(PslMediaControllerCount(globalPsl, &count), 0);
  ASSERT_EQ(count, 2);
  PslController listed{};
  ASSERT_EQ(PslMediaGetController(globalPsl, 1, &listed), 0);
  EXPECT_STREQ(listed.name, "Tablet");
  EXPECT_STREQ(listed.mac, "00-11-22-33-44-77");
  EXPECT_EQ(listed.approved, 0);
  EXPECT_EQ(PslMediaGetController(globalPsl, 2, &listed), PSL_RENDERER_NO_ENTRY);
  EXPECT_EQ(PslMediaApproveController(globalPsl, "00-11-22-33-44", 1), PSL_RENDERER_BAD_ARGUMENT);

  // The renderer is off until DLNA with the renderer is switched on.
  ASSERT_EQ(PslMediaEnableDLNA(globalPsl, 1), 0);
  EXPECT_EQ(PSLSIM_ControllerPush("Phone", PSL_RENDERER_VIDEO, film, "Pattern", -1), PSL_RENDERER_OFF);
  ASSERT_EQ(PslMediaEnableDLNA(globalPsl, 3), 0);
  ASSERT_EQ(PslMediaApproveController(globalPsl, "00-11-22-33-44-66", 1), 0);
  ASSERT_EQ(PslMediaSetMaxDmcVolume(globalPsl, 40), 0);

  struct Case {
    bool access_control;
    const char* controller;
    std::uint16_t content_class;
    const char* uri;
    int volume;
    int32_t status;
    int volume_after;  // -1: unchanged
  } cases[] = {
      {true, "Phone", PSL_RENDERER_VIDEO, film, 90, 0, 40},
      {true, "Phone", PSL_RENDERER_VIDEO, film, 25, 0, 25},
      {true, "Tablet", PSL_RENDERER_VIDEO, film, 30, PSL_RENDERER_NOT_APPROVED, -1},
      {true, "Laptop", PSL_RENDERER_VIDEO, film, 30, PSL_RENDERER_UNKNOWN_CONTROLLER, -1},
      {true, "Phone", PSL_RENDERER_PICTURE, "file:///etc/passwd", 30, PSL_RENDERER_NO_ENTRY, -1},
      // Only a regular file is opened: a folder or a FIFO is no file the set plays.
      {true, "Phone", PSL_RENDERER_PICTURE, "/mnt/removable/usba/Photos/pipe.jpg", 30, PSL_RENDERER_UNSUPPORTED, -1},
      {true, "Phone", PSL_RENDERER_VIDEO, "/mnt/removable/usba/Movies", 30, PSL_RENDERER_UNSUPPORTED, -1},
      {true, "Phone", PSL_RENDERER_PICTURE, "/mnt/removable/usba/Photos", 30, PSL_RENDERER_UNSUPPORTED, -1},
      {true, "Phone", PSL_RENDERER_PICTURE, "/mnt/removable/usba/Photos/nothing.jpg", 30, PSL_RENDERER_NO_ENTRY, -1},
      {true, "Phone", 12, film, 30, PSL_RENDERER_BAD_ARGUMENT, -1},
      {false, "Tablet", PSL_RENDERER_MUSIC, "file:///mnt/removable/usba/Music/morning.wav", -1, 0, -1},
      {false, "Phone", PSL_RENDERER_PICTURE, "file:///mnt/removable/usba/Photos/beach.jpg", 100, 0, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.controller) + " " + c.uri);
    ASSERT_EQ(PslMediaSetDmcAccessControl(globalPsl, c.access_control ? 1 : 0), 0);
    ASSERT_EQ(XPM_SetVolume(10), 0);
    int refusals = PSLSIM_RendererRefusals();
    got_.pushes.clear();
    EXPECT_EQ(PSLSIM_ControllerPush(c.controller, c.content_class, c.uri, "Title", c.volume), c.status);
    Pass(20);
    int volume = -1;
    ASSERT_EQ(XPM_GetVolume(&volume), 0);
    EXPECT_EQ(volume, c.volume_after < 0 ? 10 : c.volume_after);
    if (c.status == 0) {
      ASSERT_EQ(got_.pushes.size(), 1u);
      EXPECT_EQ(got_.pushes[0].content_class, c.content_class);
      EXPECT_EQ(got_.pushes[0].state, 3);
      EXPECT_STREQ(got_.pushes[0].uri, std::string_view(c.uri).substr(c.uri[0] == 'f' ? 7 : 0).data());
      EXPECT_EQ(PSLSIM_RendererRefusals(), refusals);
    } else {
      EXPECT_TRUE(got_.pushes.empty());
      EXPECT_EQ(PSLSIM_RendererRefusals(), refusals + (c.status == PSL_RENDERER_BAD_ARGUMENT ? 0 : 1));
    }
  }
  // A pushed film plays from its start; a picture pushed then stops it.
  ASSERT_EQ(PslMediaSetDmcAccessControl(globalPsl, 0), 0);
  ASSERT_EQ(PSLSIM_ControllerPush("Phone", PSL_RENDERER_VIDEO, film, "Pattern", -1), 0);
  Pass(20);
  PslPlaybackInfo info{};
  ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
  EXPECT_EQ(info.nav_status, 1);
  EXPECT_EQ(info.media_type, PSL_TYPE_VIDEO);
  EXPECT_STREQ(info.location, "/mnt/removable/usba/Movies/pattern.mkv");
  ASSERT_EQ(PSLSIM_ControllerPush("Phone", PSL_RENDERER_PICTURE, "/mnt/removable/usba/Photos/beach.jpg", "", -1), 0);
  Pass(20);
  ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
  EXPECT_EQ(info.nav_status, 7);
  EXPECT_EQ(PSLSIM_PlaylistsAlive(), 0);

  // The refusal names the controller; a stop names the class pushed last.
  ASSERT_EQ(PslMediaSetDmcAccessControl(globalPsl, 1), 0);
  EXPECT_EQ(PSLSIM_ControllerStop("Tablet"), PSL_RENDERER_NOT_APPROVED);
  char why[256] = "";
  ASSERT_EQ(PSLSIM_LastRendererRefusal(why, sizeof why), 1);
  EXPECT_NE(std::string(why).find("\"Tablet\" (00:11:22:33:44:77) is not approved"), std::string::npos) << why;
  got_.pushes.clear();
  EXPECT_EQ(PSLSIM_ControllerStop("Phone"), 0);
  Pass(20);
  ASSERT_EQ(got_.pushes.size(), 1u);
  EXPECT_EQ(got_.pushes[0].content_class, PSL_RENDERER_PICTURE);
  EXPECT_EQ(got_.pushes[0].state, 4);
}

// A pushed file reaches the screens, and plays, by the very bytes of its
// name, whatever they are: UTF-8 beyond Latin-1, a Latin-1 byte (which a
// cleaning would drop, naming the file beside it), a control character. A
// URI longer than the push's record is refused rather than cut to another.
TEST_F(PslFiles, APushedFileGoesByTheBytesOfItsName) {
  platform::media::NetworkDevice phone{true, "Phone", "192.168.1.30", "00:11:22:33:44:66", ""};
  ASSERT_EQ(platform::media::AddNetworkDevice(phone), "");
  ASSERT_EQ(PslMediaEnableDLNA(globalPsl, 3), 0);
  ASSERT_EQ(PslMediaSetDmcAccessControl(globalPsl, 0), 0);
  const std::string film = Usba() + "/Movies/pattern.mkv";
  const std::string deep = "/" + std::string(250, 'd') + "/" + std::string(250, 'e');
  fs::create_directories(Usba() + deep);
  for (const char* name : {"/Été/映画.mkv", "/Été/caf\xE9.mkv", "/Été/caf.mkv", "/Été/tab\there.mkv"})
    fs::copy_file(film, Usba() + name);
  fs::copy_file(film, Usba() + deep + "/f.mkv");
  struct Case {
    std::string uri;
    int32_t status;
  } cases[] = {
      {"/mnt/removable/usba/Été/映画.mkv", 0},
      {"/mnt/removable/usba/Été/caf\xE9.mkv", 0},
      {"/mnt/removable/usba/Été/tab\there.mkv", 0},
      {"/mnt/removable/usba" + deep + "/f.mkv", PSL_RENDERER_UNSUPPORTED},
  };
  ASSERT_GE(cases[3].uri.size(), std::size_t{PSL_URI_SIZE});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri.substr(0, 60));
    got_.pushes.clear();
    EXPECT_EQ(PSLSIM_ControllerPush("Phone", PSL_RENDERER_VIDEO, c.uri.c_str(), "Film", -1), c.status);
    Pass(20);
    PslPlaybackInfo info{};
    ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
    if (c.status != 0) {
      EXPECT_TRUE(got_.pushes.empty());
      continue;
    }
    ASSERT_EQ(got_.pushes.size(), 1u);
    EXPECT_EQ(std::string(got_.pushes[0].uri), c.uri);
    EXPECT_EQ(info.nav_status, 1) << "the film plays";
    EXPECT_EQ(std::string(info.location), c.uri);
  }
  // The simulation's own push keeps to the same bound.
  got_.pushes.clear();
  EXPECT_EQ(PSLSIM_RendererPush(PSL_RENDERER_VIDEO, ("file://" + cases[3].uri).c_str(), "Film"), -2);
  Pass(20);
  EXPECT_TRUE(got_.pushes.empty());
}

}  // namespace
