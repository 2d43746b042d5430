// The media bridge over the media library: browsing disks, folders and
// servers, the background-music path beside the media player's, playlists
// and play commands, the wallpaper, registered servers, and the refusal of
// every media call while the library has not started.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/media_servers.h"
#include "platform/psl_files.h"
#include "platform/psl_renderer.h"
#include "platform/set_root.h"
#include "platform/xpm_playback.h"
#include "platform/xpm_sources.h"
#include "tests/support/call_log.h"
#include "tests/support/set_root.h"
#include "tests/support/xstring.h"
#include "tests/units/Media/media_fixture.h"
#include "units/Events/MediaEvents.h"
#include "units/Media/MediaAnswers.h"

namespace BridgeTests {

// Stands for the GUI root: offers every broadcast to the bridge first, as
// the application's root does, and keeps what reaches the view tree.
class BridgeRoot : public Core::Group {
  EW_CLASS()
 public:
  BridgeRoot(XObject* link, XHandle argument) : Core::Group(link, argument) {}
  // A non-null answer from the bridge ends the broadcast at once and goes back to the sender, so
  // tests can compare the result with the bridge to see that it took the event. A null result
  // means the event was recorded in Seen and travelled on.
  XObject* Broadcast(Core::Event* event) override {
    if (XObject* taken = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->HandleEvent(event)) return taken;
    Seen.push_back(event);
    return nullptr;
  }
  // Events handed to the root directly skip the offer to the bridge. They are recorded and claimed
  // by returning the root itself.
  XObject* HandleEvent(Core::Event* event) override {
    Seen.push_back(event);
    return this;
  }
  // Picks the recorded events of one class in the order they arrived, so index 0 is the oldest.
  // The pointers hold no reference of their own, so read them before Seen is cleared.
  template <class T>
  std::vector<T*> Got() const {
    std::vector<T*> got;
    for (size_t i = 0; i < Seen.size(); ++i)
      if (auto* cast = Ew::Cast<T>(Seen[i])) got.push_back(cast);
    return got;
  }
  // Grows for the whole test unless the test clears it, so counts taken from Got are running
  // totals. Tests either clear it before a step or compare with a count taken earlier.
  Ew::RefList<Core::Event> Seen;
};

}  // namespace BridgeTests

EW_DEFINE_CLASS(BridgeTests::BridgeRoot, Core::Group)

namespace BridgeTests {
namespace {

namespace fs = std::filesystem;
using platform::media::EntryKind;
using TestSupport::A;

XString S(const char* text) { return EwNewStringAnsi(text); }

// Logged calls read as name, arguments and result, such as "PslMediaStop(11) = 0". The prefix may
// be a whole name, or just "Psl" to catch calls to the library under any name.
std::vector<std::string> CallsOf(const std::string& prefix) { return TestSupport::MediaLibraryCalls(prefix); }

// --- Over the sample media of a disk ---------------------------------------

class BridgeOverFilesTest : public TestSupport::RuntimeTest {
 protected:
  // The samples are written once for the suite and copied into each test's own root, so a test may
  // add files or delete them without touching what the next one starts from.
  static void SetUpTestSuite() {
    samples_ = new TestSupport::ScratchSetRoot;
    ASSERT_TRUE(samples_->Make("bridge_samples"));
    ASSERT_EQ(platform::media::WriteSampleMedia(samples_->path() + "/disk"), "");
  }
  static void TearDownTestSuite() {
    delete samples_;
    samples_ = nullptr;
  }

  // The order matters: the scratch root must be in use before set_path resolves a path, and the
  // disk's files and the source must be in place before the library starts. The bridge gets its
  // root last, once the start is known to have worked.
  void SetUp() override {
    // The last argument 0 keeps a value that the environment already has.
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    RuntimeTest::SetUp();
    GenInitGlyphCache(20000);
    ASSERT_TRUE(root_.Make("bridge_files"));
    root_.Use();
    // With a manual clock, time moves only in Pump. A test can therefore look at the state between
    // a request and its answer.
    platform::clock::set_manual(true);
    PSLSIM_Reset();
    fs::create_directories(platform::set_path("/mnt/removable/usba"));
    // Copying a folder onto one that exists puts its contents straight into it, so Movies, Music
    // and the rest lie at the top of usba.
    fs::copy(samples_->path() + "/disk", platform::set_path("/mnt/removable/usba"), fs::copy_options::recursive);
    platform::media::set_source(std::make_shared<platform::media::FileSource>());
    bridge = Keep(Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper));
    gui = Keep(Ew::New<BridgeRoot>());
    bridge->PslInitialize(true, false);
    ASSERT_TRUE(bridge->pslInitialized);
    bridge->Initialize(gui);
  }
  // The locks go first, then the runtime. The library's callbacks, the media source, the simulator
  // and the manual clock are not members of the fixture, so they are put back by hand or they
  // would carry over into the next test.
  void TearDown() override {
    for (XObject* object : kept_) EwUnlockObject(object);
    kept_.clear();
    RuntimeTest::TearDown();
    PslMediaSetFileCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    PslMediaSetListCallback(nullptr, nullptr);
    platform::media::set_source(nullptr);
    PSLSIM_Reset();
    platform::clock::set_manual(false);
    GenDoneGlyphCache();
  }
  // Locks the object against the collector and returns it, so it can wrap the expression that
  // creates it. Each lock adds one entry to kept_, which TearDown unlocks once; an object kept
  // twice is also unlocked twice.
  template <class T>
  T* Keep(T* object) {
    EwLockObject(object);
    kept_.push_back(object);
    return object;
  }
  // Moves the set's clock on and hands over every answer due by then.
  static void Pump(uint32_t ms = 60) {
    // Widened to 64 bits before multiplying, since 32 bits would overflow above 4,294,967 ms. The
    // default 60 becomes 60,000 microseconds. The clock moves before the dispatch, because only
    // answers already due are handed over.
    platform::clock::advance_us(uint64_t{ms} * 1000u);
    PslMediaDispatch(globalPsl);
  }
  // The index holds only for the list as it is now; look it up again after a disk or server comes
  // or goes. The result -1 is also what RequestBrowseMedium takes to leave the medium, so a name
  // that is not found must not be passed on unnoticed.
  int32_t MediumNamed(const char* name) {
    int32_t count = bridge->GetMediumCount();
    for (int32_t i = 0; i < count; ++i)
      if (Media::MediumDevice* medium = bridge->GetMedium(i); medium && A(medium->Name) == name) return i;
    return -1;
  }
  // Index of the entry titled `title` in the media player's folder, or -1.
  int32_t Entry(const char* title, bool bgm = false) {
    // With `bgm` set, the same search runs over the background music's list instead. The first
    // entry with the title wins, folders included.
    int32_t count = bgm ? bridge->GetBgmItemCount() : bridge->GetMediaItemCount();
    for (int32_t i = 0; i < count; ++i) {
      Media::MediaItem* item = bgm ? bridge->GetBgmItem(i) : bridge->GetMediaItem(i);
      if (item && TestSupport::Utf8(item->Title) == title) return i;
    }
    return -1;
  }
  // Sorted so that the tests do not depend on the order of the listing. The order is by bytes:
  // capitals come before small letters, so "Holiday" precedes "beach.jpg", and "Été" comes last
  // because its first byte is 0xC3, above all ASCII.
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (int32_t i = 0; i < bridge->GetMediaItemCount(); ++i)
      if (Media::MediaItem* item = bridge->GetMediaItem(i)) titles.push_back(TestSupport::Utf8(item->Title));
    std::sort(titles.begin(), titles.end());
    return titles;
  }

  static TestSupport::ScratchSetRoot* samples_;
  TestSupport::ScratchSetRoot root_;
  Media::MediaWrapper* bridge = nullptr;
  BridgeRoot* gui = nullptr;

 private:
  std::vector<XObject*> kept_;
};
TestSupport::ScratchSetRoot* BridgeOverFilesTest::samples_ = nullptr;

// One long visit, each step standing on the one before: the photos folder gives the picture for
// the metadata and the wallpaper, and the music is chosen after going back to the top.
TEST_F(BridgeOverFilesTest, BrowsingADiskAFolderAndBackWithMetadataBackgroundMusicAndTheWallpaper) {
  int32_t usba = MediumNamed("usba");
  ASSERT_GE(usba, 0);

  // The disk's pictures: the engine starts, the first page is asked for.
  PSLSIM_ClearCalls();
  // The second argument is the kind of media to show; 2 sets the picture filter checked next.
  bridge->RequestBrowseMedium(usba, 2);
  EXPECT_EQ(bridge->MediaFilter, PSL_TYPE_PICTURE);
  EXPECT_EQ(bridge->GetCurMediumType(), Media::MediumDevice::Usb);
  EXPECT_EQ(CallsOf("PslMediaStart"), std::vector<std::string>{"PslMediaStart(10, ) = 0"});
  EXPECT_EQ(CallsOf("PslMediaRequestBrowse").size(), 1u);
  // The page has been asked for but the clock has not moved, so no answer can be there yet.
  EXPECT_FALSE(bridge->IsBrowseDataReady());
  Pump();
  // The bridge takes the library's page in Broadcast and tells the view tree with an update event
  // of its own. That is why one update is recorded and no item list.
  EXPECT_EQ(gui->Got<Media::DataListUpdateEvent>().size(), 1u);
  EXPECT_TRUE(gui->Got<Media::DataItemListEvent>().empty()) << "the library's pages stay with the bridge";
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Movies", "Music", "Photos", "Été"}));
  EXPECT_TRUE(bridge->IsInRootFolder());

  // Into a folder and its pictures; the focused one is told to the library.
  int32_t photos = Entry("Photos");
  ASSERT_GE(photos, 0);
  EXPECT_TRUE(bridge->IsFolderItem(photos));
  // Opening a folder needs its entry, and so its URI, from the listing above, which is why the
  // Pump before this had to deliver that page first.
  bridge->RequestBrowseFolder(bridge->GetMediaItem(photos)->Uri, 2);
  Pump();
  EXPECT_EQ(bridge->GetCurrentFolderDepth(), 1);
  EXPECT_EQ(A(bridge->GetCurrentFolder()), "Photos");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Holiday", "beach.jpg", "plain.jpg", "sunset.png", "tower.jpg"}));
  int32_t beach = Entry("beach.jpg");
  EXPECT_EQ(bridge->GetMediaItem(beach)->Type, Media::MediaItem::Picture);
  PSLSIM_ClearCalls();
  bridge->SelectMediaItem(beach);
  EXPECT_EQ(CallsOf("PslMediaSelectItem").size(), 1u);

  // Its metadata reaches the screens with the date as they show it.
  EXPECT_TRUE(bridge->RequestMetadata(beach));
  EXPECT_FALSE(bridge->RequestMetadata(Entry("Holiday"))) << "a folder has no metadata";
  Pump();
  std::vector<Media::MetadataReadyEvent*> ready = gui->Got<Media::MetadataReadyEvent>();
  // Two requests were made but only one event comes, as the one for the folder was refused on the
  // spot.
  ASSERT_EQ(ready.size(), 1u);
  auto* item = Ew::Cast<Media::MediaItem>(ready[0]->Item);
  ASSERT_NE(item, nullptr);
  auto* picture = Ew::Cast<Media::PictureMetadata>(item->Metadata);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(A(picture->CreationDate), "2019-07-14 10:30:00");
  EXPECT_EQ(picture->PictureWidth, 1600);
  EXPECT_NE(item->Thumb.get(), nullptr) << "the EXIF thumbnail comes with it";

  // The wallpaper: a picture of the folder is copied, then deleted.
  EXPECT_FALSE(bridge->IsUserWallpaperSet());
  // Neither a user's wallpaper nor a default one exists in the scratch root yet, so there is no
  // path to give.
  EXPECT_EQ(A(bridge->GetWallpaperPath()), "");
  bridge->CopyUserWallpaper(beach, nullptr);
  // Copied on the medium's reader when the answer falls due.
  Pump();
  EXPECT_TRUE(bridge->IsUserWallpaperSet());
  EXPECT_EQ(A(bridge->GetWallpaperPath()), "/mnt/persistent/user_wallpaper.jpg");
  bridge->DeleteUserWallpaper(S("/mnt/persistent/user_wallpaper.jpg"));
  EXPECT_FALSE(bridge->IsUserWallpaperSet());
  // Without a user's copy the path falls back to the set's default, but only when that file
  // exists: the same call gave an empty path before this one was written.
  fs::create_directories(platform::set_path("/ZELK"));
  std::ofstream(platform::set_path("/ZELK/default_wallpaper.jpg")) << "jpeg";
  EXPECT_EQ(A(bridge->GetWallpaperPath()), "/ZELK/default_wallpaper.jpg");

  // Back to the disk's top.
  EXPECT_TRUE(bridge->BrowsePreviousFolder());
  EXPECT_TRUE(bridge->IsInRootFolder());
  EXPECT_EQ(bridge->GetCurrentFolderDepth(), 0);
  EXPECT_FALSE(bridge->BrowsePreviousFolder()) << "nothing above the disk";

  // Background music chosen from the disk's music while the photos show.
  bridge->RequestBgmBrowse(S("/"));
  // This also delivers the listing of the disk's top that going back asked for, which the check of
  // the titles below relies on.
  Pump();
  int32_t music = Entry("Music", true);
  ASSERT_GE(music, 0);
  // The chooser goes into the folder by the URI from its own list. The media player's list stays
  // at the disk's top all the while.
  bridge->RequestBgmBrowse(bridge->GetBgmItem(music)->Uri);
  Pump();
  EXPECT_EQ(bridge->GetBgmCurrentFolderDepth(), 1);
  EXPECT_EQ(bridge->GetBgmItemCount(), 3);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Movies", "Music", "Photos", "Été"})) << "the media path is left alone";
  int32_t evening = Entry("evening.wav", true);
  ASSERT_GE(evening, 0);
  // The mode given here, 5, comes back as the last argument of the PslMediaSetPlaylist call
  // expected below.
  bridge->SetBgmPlaylist(5, bridge->GetBgmItem(evening));
  ASSERT_TRUE(bridge->IsBgmSelected());
  PSLSIM_ClearCalls();
  bridge->RequestBgmPlay();
  int32_t handle = bridge->BgmCurrentPlaylist->Playlist;
  // Playlist entries are numbered from 0 in UID but from 1 in command 38, so UID 1 is sent as 2.
  // That leaves 0 free to mean no entry.
  int32_t entry = bridge->BgmCurrentPlaylist->OnGetCurrent()->UID + 1;
  EXPECT_EQ(CallsOf("PslMediaSetPlaylist"),
            std::vector<std::string>{"PslMediaSetPlaylist(" + std::to_string(handle) + ", 7, 5) = 0"});
  // The order of the two commands is part of the check: 38 picks the entry in the playlist, then 3
  // plays.
  EXPECT_EQ(CallsOf("PslExternalSendNavCommand"),
            (std::vector<std::string>{"PslExternalSendNavCommand(38, 1, " + std::to_string(entry) + ") = 0",
                                      "PslExternalSendNavCommand(3, 0, 0) = 0"}));
  EXPECT_EQ(CallsOf("PslGuiSetRepeatMode"), std::vector<std::string>{"PslGuiSetRepeatMode(2) = 0"});
  EXPECT_TRUE(bridge->OnGetIsBgmPlaying());
  Pump(1000);
  EXPECT_FALSE(gui->Got<Events::StatusEvent>().empty()) << "the playback's reports reach the screens";
  PSLSIM_ClearCalls();
  bridge->RequestBgmStop();
  // The second stop finds nothing playing and sends no command, so the log below holds a single
  // command 5.
  bridge->RequestBgmStop();
  EXPECT_EQ(CallsOf("PslExternalSendNavCommand"), std::vector<std::string>{"PslExternalSendNavCommand(5, 0, 0) = 0"});
  // Drops both the chosen playlist and the chooser's list, so nothing is selected and the count
  // falls to 0.
  bridge->BgmReset();
  EXPECT_FALSE(bridge->IsBgmSelected());
  EXPECT_EQ(bridge->GetBgmItemCount(), 0);
}

// The medium list must follow a server coming and going without any request from the screens, and
// a browse cut off by its loss must leave the bridge able to browse another medium.
TEST_F(BridgeOverFilesTest, AServerThatComesAndGoesMidBrowseChangesTheMediaAndTheDiskStaysBrowsable) {
  fs::create_directories(platform::set_path("/srv/nas/Films"));
  fs::copy_file(platform::set_path("/mnt/removable/usba/Movies/clip.avi"), platform::set_path("/srv/nas/Films/clip.avi"));
  // Taken as a base because the list may hold other mediums than the disk; the checks below count
  // from it.
  int32_t before = bridge->GetMediumCount();
  // The device functions answer with an error text, so an empty string means success.
  ASSERT_EQ(platform::media::AddNetworkDevice({false, "Den NAS", "192.168.1.20", "00:11:22:33:44:55", "/srv/nas"}), "");
  Pump();
  EXPECT_EQ(gui->Got<Media::ServerEvent>().size(), 1u);
  EXPECT_TRUE(gui->Got<Media::ServerEvent>()[0]->Flag);
  EXPECT_EQ(bridge->GetMediumCount(), before + 1);
  // The server list is separate from the medium list and is read on request; the count and the
  // entries below come from it.
  bridge->GetMediaServerList();
  ASSERT_EQ(bridge->GetMediaServerCount(), 1);
  EXPECT_EQ(A(bridge->GetMediaServer(0)->Name), "Den NAS");
  EXPECT_EQ(A(bridge->GetMediaServer(0)->MacAddress), "00-11-22-33-44-55") << "the server list's address column";
  EXPECT_EQ(A(bridge->GetMediaServer(0)->IpAddress), "192.168.1.20");
  // The detail is looked up by URI among the mediums. For a server it is a MediaServer, with the
  // IP address but without the MAC address that the server list shows.
  Media::MediumDevice* detail = bridge->GetMediumDetail(bridge->GetMedium(MediumNamed("Den NAS"))->Uri);
  auto* server = Ew::Cast<Media::MediaServer>(detail);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(A(server->MacAddress), "00:00:00:00:00:00");
  EXPECT_EQ(A(server->IpAddress), "192.168.1.20");
  EXPECT_EQ(server->Value1, 1024);
  EXPECT_EQ(server->Value2, 512);

  // The server goes while its first page is on the way.
  bridge->RequestBrowseMedium(MediumNamed("Den NAS"), 3);
  EXPECT_EQ(bridge->GetCurMediumType(), Media::MediumDevice::Server);
  ASSERT_EQ(platform::media::RemoveNetworkDevice("Den NAS"), "");
  Pump();
  // Seen was not cleared in between, so the arrival is still at index 0 and the departure is the
  // new one at index 1.
  ASSERT_EQ(gui->Got<Media::ServerEvent>().size(), 2u);
  EXPECT_FALSE(gui->Got<Media::ServerEvent>()[1]->Flag);
  EXPECT_EQ(A(gui->Got<Media::ServerEvent>()[1]->Text), "dlna://Den NAS") << "the server that went, by its URI";
  EXPECT_EQ(bridge->GetMediumCount(), before);
  EXPECT_EQ(MediumNamed("Den NAS"), -1);

  // The screens leave it; the disk browses as before.
  PSLSIM_ClearCalls();
  // Index -1 leaves the current medium: the engine that the film browse started, 11, is stopped
  // and no medium is current any more.
  bridge->RequestBrowseMedium(-1, 3);
  EXPECT_EQ(bridge->GetCurMedium(), nullptr);
  EXPECT_EQ(CallsOf("PslMediaStop"), std::vector<std::string>{"PslMediaStop(11) = 0"});
  bridge->RequestBrowseMedium(MediumNamed("usba"), 3);
  Pump();
  // The top shows the same four folders when browsed for films as for pictures; the kind does not
  // hide folders here.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Movies", "Music", "Photos", "Été"}));
}

// Names of files and folders and the tags of songs are UTF-8 on the disk
// and read as such; a name that is no UTF-8 shows a replacement character
// for each stray byte and its file still plays.
TEST_F(BridgeOverFilesTest, NamesAndTagsAreReadAsTheUtf8TheyAre) {
  // The escapes spell "Été" as UTF-8 bytes: C3 89, t, C3 A9.
  const std::string summer = "/mnt/removable/usba/\xC3\x89t\xC3\xA9";
  // E9 alone is no UTF-8: it opens a sequence of three bytes, and the dot after it cannot continue
  // one. The listing therefore shows "caf", one U+FFFD and ".wav", while the file on the disk
  // keeps its raw byte.
  fs::copy_file(platform::set_path("/mnt/removable/usba/Music/evening.wav"),
                platform::set_path(summer + "/caf\xE9.wav"));
  bridge->RequestBrowseMedium(MediumNamed("usba"), 1);
  Pump();
  bridge->RequestBrowseFolder(bridge->GetMediaItem(Entry("Été"))->Uri, 1);
  Pump();
  EXPECT_EQ(TestSupport::Utf8(bridge->GetCurrentFolder()), "Été");
  EXPECT_EQ(Titles(),
            (std::vector<std::string>{"Café à Montréal.mp3", "caf\uFFFD.wav", "chanson.ogg", "prélude.flac"}));
  for (const char* song : {"Café à Montréal.mp3", "caf\uFFFD.wav"}) {
    SCOPED_TRACE(song);
    // Cleared for each song, so that exactly one ready event is expected each time round.
    gui->Seen.clear();
    ASSERT_TRUE(bridge->RequestMetadata(Entry(song)));
    Pump();
    std::vector<Media::MetadataReadyEvent*> ready = gui->Got<Media::MetadataReadyEvent>();
    ASSERT_EQ(ready.size(), 1u);
    auto* item = Ew::Cast<Media::MediaItem>(ready[0]->Item);
    ASSERT_NE(item, nullptr);
    auto* tags = Ew::Cast<Media::MusicMetadata>(item->Metadata);
    ASSERT_NE(tags, nullptr) << "the file is read by its URI, whatever its name";
    // The capital C tells the two songs apart. The one with the stray byte is a copy of
    // evening.wav, so it carries that file's artist.
    EXPECT_EQ(TestSupport::Utf8(tags->Artist), std::string(song)[0] == 'C' ? "Les Testeurs Français" : "Sample Band");
  }
}

// A disk's report is a StatusEvent with code 18. SubCode0 is 5 for a disk pulled and 4 for one
// plugged in, and SubCode2 holds the disk's name in coded form, which ConvertRemovableCode turns
// back into text.
TEST_F(BridgeOverFilesTest, DisksPluggedAndPulledReachTheScreensAsRemovableMediumReports) {
  int32_t before = bridge->GetMediumCount();
  ASSERT_EQ(XPMSIM_UnplugDisk("usba"), 0);
  Pump();
  std::vector<Events::StatusEvent*> reports = gui->Got<Events::StatusEvent>();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]->Code, 18);
  EXPECT_EQ(reports[0]->SubCode0, 5);
  EXPECT_EQ(A(Media::MediaWrapper::ConvertRemovableCode(reports[0]->SubCode2)), "usba");
  EXPECT_EQ(bridge->GetMediumCount(), before - 1);
  ASSERT_EQ(XPMSIM_PlugDisk("usba"), 0);
  Pump();
  reports = gui->Got<Events::StatusEvent>();
  // The list holds both reports, as Seen was not cleared; index 1 is the plugging in.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1]->SubCode0, 4);
  EXPECT_EQ(bridge->GetMediumCount(), before);
}

// --- Over scripted media ----------------------------------------------------

class BridgeTest : public MediaFixture::MediaLibraryTest {
 protected:
  void SetUp() override {
    MediaLibraryTest::SetUp();
    bridge = Keep(Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper));
    // The fixture started the library itself.
    bridge->pslInitialized = true;
    gui = Keep(Ew::New<BridgeRoot>());
    bridge->Root = gui;
    // The medium list keeps a root of its own beside the bridge's, so both are set by hand here in
    // place of the bridge's Initialize.
    bridge->mediumList.Root = gui;
  }
  // Lets go of what the bridge holds, so that the library's objects go too.
  void Forget() {
    // A test may have called Forget itself and set the pointer to null, as the one that counts
    // freed objects does. TearDown then has nothing left to let go.
    if (!bridge) return;
    bridge->Reset();
    bridge->BgmReset();
    bridge->serverList = nullptr;
    while (bridge->GetRegisteredServerCount() > 0) bridge->UnRegisterMediaServer(0);
    bridge->mediumList.OnSetChanged(true);
  }
  // The bridge must let go while it and the library are both still there, so this runs before the
  // base fixture takes them down.
  void TearDown() override {
    Forget();
    MediaLibraryTest::TearDown();
  }
  static platform::media::Medium Server(const std::string& name) {
    platform::media::Medium medium;
    medium.type = platform::media::MediumType::Server;
    medium.name = name;
    medium.uri = "/dlna/" + name;
    medium.ip = "10.0.0.1";
    return medium;
  }

  // The disk /usb/a with the one folder `name` of `count` entries of a
  // kind ("<prefix><n>"), browsed with `kind` (2 pictures, 3 films) into
  // that folder.
  void OpenTheOnlyFolder(const std::string& name, int count, EntryKind entries, const std::string& prefix, uint16_t kind) {
    source->add_medium(Usb("/usb/a"));
    source->set_folder("/usb/a", {Folder("/usb/a", name)});
    source->fill_folder("/usb/a/" + name, count, entries, prefix);
    bridge->RequestBrowseMedium(0, kind);
    Pump();
    bridge->RequestBrowseFolder(S(("/usb/a/" + name).c_str()), kind);
    Pump();
    ASSERT_EQ(bridge->GetMediaItemCount(), count);
  }

  Media::MediaWrapper* bridge = nullptr;
  BridgeRoot* gui = nullptr;
};

// The photos and the songs each have their own list, and a page must go to the list that asked for
// it, not to the one browsed last.
TEST_F(BridgeTest, PagingThePhotosAfterTheMusicChooserClosedFillsThePhotosAndLeavesTheMusic) {
  source->add_medium(Usb("/usb/a"));
  source->set_folder("/usb/a", {Folder("/usb/a", "photos"), Folder("/usb/a", "songs")});
  // 600 entries are more than two pages of 256: 0 to 255, 256 to 511 and 512 to 599.
  source->fill_folder("/usb/a/photos", 600, EntryKind::Picture, "photo");
  source->fill_folder("/usb/a/songs", 5, EntryKind::Music, "song");
  bridge->RequestBrowseMedium(0, 2);
  Pump();
  bridge->RequestBrowseFolder(S("/usb/a/photos"), 2);
  Pump();
  ASSERT_EQ(bridge->GetMediaItemCount(), 600);
  ASSERT_NE(bridge->GetMediaItem(10), nullptr);

  // The chooser browses the songs, then closes.
  bridge->RequestBgmBrowse(S("/"));
  Pump();
  bridge->RequestBgmBrowse(S("/usb/a/songs"));
  Pump();
  ASSERT_EQ(bridge->GetBgmItemCount(), 5);
  // A base for the last check, since browsing has already sent updates of its own.
  size_t updates = gui->Got<Media::DataListUpdateEvent>().size();

  // Paging the photo grid past its delivered pages.
  EXPECT_EQ(bridge->currentBrowseDataSource->GetItemAtAbsolute(300), Media::GetLoadingDataItem());
  Pump();
  Media::MediaItem* photo = bridge->GetMediaItem(300);
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(A(photo->Title), "photo300");
  EXPECT_EQ(photo->Type, Media::MediaItem::Picture);
  EXPECT_EQ(bridge->GetBgmItemCount(), 5);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(A(bridge->GetBgmItem(i)->Title), "song" + std::to_string(i));
  // The five songs are 0 to 4, so index 5 is past the end and gives null instead of a loading
  // item.
  EXPECT_EQ(bridge->GetBgmItem(5), nullptr);
  EXPECT_EQ(gui->Got<Media::DataListUpdateEvent>().size(), updates + 1) << "the photo grid hears of its page";
}

TEST_F(BridgeTest, AReplyForAFolderLeftGoesToThatFolderAndTheNextOneIsShown) {
  source->add_medium(Usb("/usb/a"));
  source->set_folder("/usb/a", {Folder("/usb/a", "deep")});
  source->fill_folder("/usb/a/deep", 3, EntryKind::Picture, "p");
  bridge->RequestBrowseMedium(0, 2);
  Pump();
  bridge->RequestBrowseFolder(S("/usb/a/deep"), 2);
  // Kept because the bridge drops this list on going back, while the test still wants to see the
  // late reply arrive in it.
  Media::ContainerDataSource* left = Keep(bridge->currentBrowseDataSource.get());
  // Back before the reply came: the reply fills the folder left, not the
  // top, which is asked for again and hears only of its own reply.
  EXPECT_TRUE(bridge->BrowsePreviousFolder());
  size_t updates = gui->Got<Media::DataListUpdateEvent>().size();
  Pump();
  // Both replies fall due in this one Pump, the one for "deep" and the one for the top, yet only
  // the top's is announced.
  EXPECT_EQ(gui->Got<Media::DataListUpdateEvent>().size(), updates + 1) << "nobody shows the folder left";
  EXPECT_EQ(left->OnGetCount(), 3);
  EXPECT_EQ(bridge->GetMediaItemCount(), 1);
  EXPECT_EQ(A(bridge->GetMediaItem(0)->Title), "deep");
  // Going in again shows the next reply.
  bridge->RequestBrowseFolder(S("/usb/a/deep"), 2);
  Pump();
  EXPECT_EQ(gui->Got<Media::DataListUpdateEvent>().size(), updates + 2);
  EXPECT_EQ(bridge->GetMediaItemCount(), 3);
}

// Back shows the folder as it is now: a folder that grew while it was open
// is counted anew, and going in again lists all of it.
TEST_F(BridgeTest, BackListsTheFolderAsItIsNow) {
  ASSERT_NO_FATAL_FAILURE(OpenTheOnlyFolder("deep", 3, EntryKind::Picture, "p", 2));
  // Two entries more than when it was opened. If the old count of 3 were kept, p3 and p4 would
  // stay out of reach.
  source->fill_folder("/usb/a/deep", 5, EntryKind::Picture, "p");
  EXPECT_TRUE(bridge->BrowsePreviousFolder());
  Pump();
  bridge->RequestBrowseFolder(S("/usb/a/deep"), 2);
  Pump();
  ASSERT_EQ(bridge->GetMediaItemCount(), 5);
  EXPECT_EQ(A(bridge->GetMediaItem(4)->Title), "p4");
}

// A folder listed again, as the list after a player and Back list it, shows
// what it holds now, more files or fewer than its entry counted when the
// folder above was listed; on a medium that pages and on one that does not.
TEST_F(BridgeTest, AFolderListedAgainShowsWhatItHoldsNow) {
  source->add_medium(Usb("/usb/a"));
  // The second argument marks a medium that does not page, so its folders come whole.
  source->add_medium(Usb("/usb/b", false));
  for (const char* medium : {"/usb/a", "/usb/b"}) {
    SCOPED_TRACE(medium);
    const std::string top = medium, deep = top + "/deep";
    source->set_folder(top, {Folder(top, "deep")});
    source->fill_folder(deep, 3, EntryKind::Picture, "p");
    // Mediums are numbered in the order they were added, /usb/a being 0 and /usb/b being 1.
    bridge->RequestBrowseMedium(top == "/usb/a" ? 0 : 1, 2);
    Pump();
    bridge->RequestBrowseFolder(S(deep.c_str()), 2);
    Pump();
    ASSERT_EQ(bridge->GetMediaItemCount(), 3);
    // The folder held 3 entries when opened. The sizes try more, fewer, none, and more than one
    // page holds.
    for (int now : {5, 1, 0, 300}) {
      SCOPED_TRACE(now);
      source->fill_folder(deep, now, EntryKind::Picture, "p");
      bridge->ReloadCurrentFolder();
      Pump();
      ASSERT_TRUE(bridge->IsBrowseDataReady());
      // Up to a block: a page of 256 on a medium that pages.
      const int shown = top == "/usb/a" ? std::min(now, Media::ContainerDataSource::PageSize) : now;
      EXPECT_EQ(bridge->GetMediaItemCount(), shown);
      // An empty folder has no last entry to look at.
      if (shown > 0) {
        EXPECT_EQ(A(bridge->GetMediaItem(shown - 1)->Title), "p" + std::to_string(shown - 1));
      }
    }
    // The folder Back returns to, grown meanwhile.
    source->set_folder(top, {Folder(top, "deep"), Folder(top, "new")});
    EXPECT_TRUE(bridge->BrowsePreviousFolder());
    Pump();
    EXPECT_EQ(bridge->GetMediaItemCount(), 2);
  }
}

// A folder whose path is longer than the library's record comes without a
// URI, by which the bridge cannot find it: it opens by its entry, on the
// media player's path and on the background music's, and Back leaves it.
TEST_F(BridgeTest, AFolderWhosePathOutgrowsTheRecordOpensByItsEntry) {
  const std::string far = "/usb/a/" + std::string(250, 'f'), name(255, 'm');
  // The path is 7 + 250 + 1 + 255 = 513 characters long. Were the record large enough for it, the
  // entry would have a URI and the test would prove nothing. The folder above, at 257 characters,
  // is still opened by its URI below.
  ASSERT_GE((far + "/" + name).size(), std::size_t{PSL_URI_SIZE});
  source->add_medium(Usb("/usb/a"));
  // Cutting the 7 characters of "/usb/a/" leaves the folder's bare name.
  source->set_folder("/usb/a", {Folder("/usb/a", far.substr(7))});
  source->set_folder(far, {Folder(far, name)});
  source->fill_folder(far + "/" + name, 2, EntryKind::Music, "song");
  using Bridge = Media::MediaWrapper;
  // The same steps run over both browsing paths. Each row gives the path's calls: lambdas where
  // the arguments differ, member pointers where the signatures agree.
  struct Path {
    const char* name;
    void (*top)(Bridge&);
    void (*byUri)(Bridge&, XString);
    void (*byEntry)(Bridge&, int32_t);
    Media::MediaItem* (Bridge::*item)(int32_t);
    int32_t (Bridge::*count)();
    int32_t (Bridge::*depth)();
    XString (Bridge::*folder)();
    bool (Bridge::*back)();
  } paths[] = {
      {"media player", [](Bridge& b) { b.RequestBrowseMedium(0, 1); },
       [](Bridge& b, XString uri) { b.RequestBrowseFolder(uri, 1); },
       [](Bridge& b, int32_t index) { b.RequestBrowseFolderAt(index, 1); }, &Bridge::GetMediaItem,
       &Bridge::GetMediaItemCount, &Bridge::GetCurrentFolderDepth, &Bridge::GetCurrentFolder,
       &Bridge::BrowsePreviousFolder},
      {"background music", [](Bridge& b) { b.RequestBgmBrowse(S("/")); },
       [](Bridge& b, XString uri) { b.RequestBgmBrowse(uri); },
       [](Bridge& b, int32_t index) { b.RequestBgmBrowseAt(index); }, &Bridge::GetBgmItem, &Bridge::GetBgmItemCount,
       &Bridge::GetBgmCurrentFolderDepth, &Bridge::GetBgmCurrentFolder, &Bridge::BrowseBgmPreviousFolder},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    path.top(*bridge);
    Pump();
    ASSERT_NE((bridge->*path.item)(0), nullptr);
    path.byUri(*bridge, (bridge->*path.item)(0)->Uri);
    Pump();
    ASSERT_EQ((bridge->*path.depth)(), 1);
    Media::MediaItem* folder = (bridge->*path.item)(0);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Type, Media::MediaItem::Folder);
    EXPECT_EQ(A(folder->Title), name);
    EXPECT_EQ(A(folder->Uri), "");
    // An empty URI must be refused rather than matched with an entry that has none, so the depth
    // stays at 1.
    path.byUri(*bridge, folder->Uri);
    Pump();
    EXPECT_EQ((bridge->*path.depth)(), 1) << "no folder is named by an empty URI";
    // The entry's index in the current listing stands in for the missing URI. Title and depth
    // below show that the right folder opened.
    path.byEntry(*bridge, folder->Index);
    Pump();
    EXPECT_EQ((bridge->*path.depth)(), 2);
    EXPECT_EQ(A((bridge->*path.folder)()), name);
    ASSERT_EQ((bridge->*path.count)(), 2);
    EXPECT_EQ(A((bridge->*path.item)(1)->Title), "song1");
    EXPECT_TRUE((bridge->*path.back)());
    Pump();
    EXPECT_EQ((bridge->*path.depth)(), 1);
    EXPECT_EQ((bridge->*path.count)(), 1);
  }
}

// The bridge registers at most 8 servers. A registered one is a copy that shares the library's
// object with the list it came from, so the object must outlive whichever holder goes first and be
// freed only once.
TEST_F(BridgeTest, ANinthServerIsRefusedAndCopiesAndOriginalsAreFreedOnce) {
  for (int i = 0; i < 9; ++i) source->add_medium(Server("nas" + std::to_string(i)));
  bridge->GetMediaServerList();
  ASSERT_EQ(bridge->GetMediaServerCount(), 9);
  EXPECT_FALSE(bridge->GetMediaServer(0)->Registered);
  for (int32_t i = 0; i < 8; ++i) EXPECT_TRUE(bridge->RegisterMediaServer(i)) << i;
  // Indexes 0 to 7 filled the 8 places, so the ninth server is refused and stays unregistered.
  EXPECT_FALSE(bridge->RegisterMediaServer(8));
  EXPECT_EQ(bridge->GetRegisteredServerCount(), 8);
  EXPECT_TRUE(bridge->GetMediaServer(3)->Registered);
  EXPECT_FALSE(bridge->GetMediaServer(8)->Registered);
  Media::RootDataItem* copy = bridge->GetRegisteredMeidaServer(2);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(A(copy->Caption), "nas2");
  EXPECT_EQ(copy->Handle, Ew::Cast<Media::DataItem>(bridge->serverList->GetItemAtAbsolute(2))->Handle)
      << "the copy shares the library's object";
  EXPECT_EQ(bridge->GetRegisteredMeidaServer(8), nullptr);
  // Index 7 is the last registered server. Once it is gone the index is past the end, so the
  // second call fails, and the free place lets server 8 in.
  EXPECT_TRUE(bridge->UnRegisterMediaServer(7));
  EXPECT_FALSE(bridge->UnRegisterMediaServer(7));
  EXPECT_TRUE(bridge->RegisterMediaServer(8));

  // The medium list is read again while the copies still hold their objects.
  bridge->mediumList.OnSetChanged(true);
  bridge->serverList = nullptr;
  // Collects the originals while the copies are still registered. An object freed through one
  // holder and again through another would show up in the count of bad deletes.
  EwReclaimMemory();
  EXPECT_EQ(PSLSIM_BadDeletes(), 0);
  // Lets go in order: first what the bridge holds, then the objects the fixture kept locked.
  Forget();
  ReleaseAll();
  bridge = nullptr;  // collected with the rest
  EXPECT_EQ(PSLSIM_ObjectsAlive(), 0);
  // None alive, as many deleted as created, and no bad delete: together these say that no object
  // leaked and none was freed twice.
  EXPECT_EQ(PSLSIM_ObjectsDeleted(), PSLSIM_ObjectsCreated());
  EXPECT_EQ(PSLSIM_BadDeletes(), 0);
}

// A name matches only where it begins and ends at a slash or at the entry's end. "usba" is found
// inside "/mnt/removable/usba/Photos" but not in "usba1", and "a.jpg" is not found in "ba.jpg". An
// empty name matches nothing.
TEST_F(BridgeTest, UrisMatchWholeNamesOnly) {
  struct Case {
    const char* entry;
    const char* uri;
    bool match;
  } cases[] = {
      {"/mnt/removable/usba", "/mnt/removable/usba", true},
      {"/mnt/removable/usba1", "/mnt/removable/usba", false},
      {"/mnt/removable/usba1", "usba", false},
      {"/mnt/removable/usba/Photos", "usba", true},
      {"/mnt/removable/usba", "usba", true},
      {"dlna://nas10/Films", "dlna://nas1", false},
      {"dlna://nas1/Films", "dlna://nas1", true},
      {"/mnt/removable/usba/a.jpg", "a.jpg", true},
      {"/mnt/removable/usba/ba.jpg", "a.jpg", false},
      {"/mnt/removable/usba", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " / " + c.uri);
    EXPECT_EQ(Media::UriNamesMatch(S(c.entry), S(c.uri)), c.match);
  }
  // The longer name is added first, so a search that accepted the beginning of a name would stop
  // at usba1 instead of usba.
  source->add_medium(Usb("/usb/usba1"));
  source->add_medium(Usb("/usb/usba"));
  Media::MediumDevice* detail = bridge->GetMediumDetail(S("/usb/usba"));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(A(detail->Name), "usba");
  EXPECT_TRUE(detail->IsUsb);
  // "/usb/usb" is the beginning of both URIs but the whole of neither.
  EXPECT_EQ(bridge->GetMediumDetail(S("/usb/usb")), nullptr);
}

// The modes are tried on the third of four films. An accepted mode creates one playlist, sends one
// command and opens the video window to the full 960 by 540; a refused one leaves everything as it
// was.
TEST_F(BridgeTest, PlaylistModesBuildTheirPlaylistOrAreRefused) {
  ASSERT_NO_FATAL_FAILURE(OpenTheOnlyFolder("films", 4, EntryKind::Video, "film", 3));
  struct Case {
    uint16_t mode;
    bool plays;
    const char* create;  // the library's playlist asked for, "" for none
  } cases[] = {
      {1, false, ""},  // no custom playlist on this set
      {2, true, "PslMediaPlaylistCreate(11, 2"},
      {3, true, "PslMediaPlaylistCreate(11, 3"},
      {4, true, "PslMediaPlaylistCreate(11, 4"},
      {5, true, "PslMediaPlaylistCreate(11, 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    bridge->currentPlaylist = nullptr;
    // An odd window set beforehand, so that the end of the round shows whether playing changed it.
    // It is set before the log is cleared to keep it out of the counts.
    ASSERT_EQ(0, XPM_SetDisplayWindow(0, 10, 10, 100, 100));
    PSLSIM_ClearCalls();
    bridge->RequestPlay(bridge->GetMediaItem(2), c.mode);
    EXPECT_EQ(CallsOf("PslMediaPlaylistCreate").size(), c.plays ? 1u : 0u);
    if (c.plays) {
      EXPECT_TRUE(CallsOf("PslMediaPlaylistCreate")[0].starts_with(c.create));
      ASSERT_NE(bridge->currentPlaylist.get(), nullptr);
      EXPECT_EQ(bridge->GetCurPlaylistMode(), c.mode);
      std::vector<std::string> commands = CallsOf("PslExternalSendNavCommand");
      ASSERT_EQ(commands.size(), 1u);
      // One file plays with "play"; a list plays its entry for the item.
      EXPECT_EQ(commands[0], c.mode == 4 ? "PslExternalSendNavCommand(3, 0, 0) = 0"
                                         : "PslExternalSendNavCommand(38, 1, " +
                                               std::to_string(bridge->GetPlaylistCurUID() + 1) + ") = 0");
      if (c.mode != 4) {
        EXPECT_EQ(A(bridge->GetPlaylistCurrent()->Title), "film2");
      }
    } else {
      // The refusal comes before anything is sent: the log holds no library call under any name.
      EXPECT_TRUE(CallsOf("Psl").empty());
      EXPECT_EQ(bridge->currentPlaylist.get(), nullptr);
    }
    int window[4] = {};
    ASSERT_EQ(0, XPM_GetDisplayWindow(0, &window[0], &window[1], &window[2], &window[3]));
    EXPECT_EQ(std::vector<int>(window, window + 4), c.plays ? (std::vector<int>{0, 0, 960, 540})
                                                            : (std::vector<int>{10, 10, 100, 100}));
  }
  // Mode 1 is turned down quietly, but modes outside 1 to 5 halt with this text.
  EXPECT_EQ(TestSupport::PanicText([&] { bridge->SetPlaylist(0, nullptr, nullptr); }), "Invalid playmode");
  EXPECT_EQ(TestSupport::PanicText([&] { bridge->SetPlaylist(6, nullptr, nullptr); }), "Invalid playmode");
}

// A late preview (the list's timer firing under load) can name an entry the
// folder holds as a folder, or has not read back yet: nothing plays, and the
// set goes on instead of halting.
TEST_F(BridgeTest, APreviewOfAnEntryThatIsNoFilePlaysNothing) {
  source->add_medium(Usb("/usb/a"));
  source->set_folder("/usb/a", {Folder("/usb/a", "films")});
  source->fill_folder("/usb/a/films", 4, EntryKind::Video, "film");
  bridge->RequestBrowseMedium(0, 3);
  Pump();
  ASSERT_EQ(bridge->GetMediaItemCount(), 1);
  struct Case {
    const char* what;
    // The bridge is at the disk's top, which holds a single folder: index 0 is that folder and 99
    // is past the end. The URI names a real film in both cases, so the refusal comes from the
    // entry, not from the URI.
    int32_t index;
  } cases[] = {{"a folder", 0}, {"an entry not read", 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* item = Ew::New<Media::MediaItem>();
    item->Uri = S("/usb/a/films/film1.mkv");
    item->Index = c.index;
    bridge->currentPlaylist = nullptr;
    PSLSIM_ClearCalls();
    // An empty text means that the call did not halt.
    EXPECT_EQ(TestSupport::PanicText([&] { bridge->RequestMoviePreviewPlay(item, 4); }), "");
    EXPECT_TRUE(CallsOf("PslMediaPlaylistCreate").empty());
    EXPECT_TRUE(CallsOf("PslExternalSendNavCommand").empty());
    EXPECT_EQ(bridge->currentPlaylist.get(), nullptr);
  }
}

TEST_F(BridgeTest, PicturesPlayWithoutACommandAndAnEmptyPlaylistPlaysEntryNone) {
  source->add_medium(Usb("/usb/a"));
  source->set_folder("/usb/a", {Folder("/usb/a", "photos"), Folder("/usb/a", "films")});
  source->fill_folder("/usb/a/photos", 3, EntryKind::Picture, "p");
  bridge->RequestBrowseMedium(0, 2);
  Pump();
  bridge->RequestBrowseFolder(S("/usb/a/photos"), 2);
  Pump();
  PSLSIM_ClearCalls();
  bridge->RequestPlay(bridge->GetMediaItem(1), 5);
  EXPECT_EQ(CallsOf("PslMediaSetPlaylist").size(), 1u);
  EXPECT_TRUE(CallsOf("PslExternalSendNavCommand").empty()) << "the slide show drives pictures";
  // The item played was at index 1 and the playlist covers the whole folder, so its entry is
  // number 1 of 3.
  EXPECT_EQ(bridge->GetPlaylistCurUID(), 1);
  EXPECT_EQ(bridge->GetPlaylistTotal(), 3);
  Media::MediaPlaylistDataSource* show = bridge->SetSlideshowPlaylist();
  EXPECT_EQ(show, bridge->currentPlaylist.get());
  EXPECT_EQ(bridge->GetCurPlaylistMode(), 5);

  // An empty folder of films: the entry asked for is none.
  bridge->RequestBrowseMedium(0, 3);
  Pump();
  // This folder was never given any contents in the source, so it lists as empty.
  bridge->RequestBrowseFolder(S("/usb/a/films"), 3);
  Pump();
  auto* film = Ew::New<Media::MediaItem>();
  film->Uri = S("/usb/a/films/none.mkv");
  PSLSIM_ClearCalls();
  bridge->RequestMoviePreviewPlay(film, 5);
  // With no current entry the UID is -1, and -1 + 1 = 0 is sent, which names no entry. The
  // playlist is still made and the command still goes out.
  EXPECT_EQ(CallsOf("PslExternalSendNavCommand"), std::vector<std::string>{"PslExternalSendNavCommand(38, 1, 0) = 0"});
  EXPECT_EQ(bridge->GetPlaylistCurUID(), -1);
  EXPECT_EQ(bridge->GetPlaylistCurrent(), nullptr);
}

// Only 90, 180, 270 and 360 are passed on. 450 is a multiple of 90 but out of range, as are 0 and
// -90, and both sides must be greater than 0. A refused turn gives the size 0 by 0.
TEST_F(BridgeTest, OnlyQuarterTurnsOfAPictureReachTheLibrary) {
  auto* canvas = Ew::New<Graphics::Canvas>();
  canvas->OnSetSize(XPoint{64, 48});
  struct Case {
    int32_t angle, width, height;
    bool asked;
  } cases[] = {{45, 64, 48, false}, {450, 64, 48, false}, {0, 64, 48, false}, {-90, 64, 48, false},
               {90, 0, 48, false},  {90, 64, -1, false},  {90, 64, 48, true},  {180, 64, 48, true},
               {270, 64, 48, true}, {360, 64, 48, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " " << c.width << "x" << c.height);
    PSLSIM_ClearCalls();
    XPoint turned = bridge->SetBitmapOrientation(canvas, c.angle, c.width, c.height);
    EXPECT_EQ(CallsOf("PslGuiRotateImage").size(), c.asked ? 1u : 0u);
    if (!c.asked) {
      EXPECT_EQ(turned.X, 0);
      EXPECT_EQ(turned.Y, 0);
    }
  }
  // A missing canvas is refused in the same way, with a size of 0.
  EXPECT_EQ(bridge->SetBitmapOrientation(nullptr, 90, 64, 48).X, 0);
}

TEST_F(BridgeTest, TheListsPreviewRectangleIsWhereTheVideoWindowLands) {
  // The movie list's preview frame, in the screens' coordinates.
  bridge->SetVideoPreviewWindow(546, 112, 384, 216);
  Media::VideoPlayWindow* window = bridge->GetVideoWindow();
  EXPECT_EQ(std::vector<int32_t>({window->X, window->Y, window->Width, window->Height}),
            std::vector<int32_t>({546, 112, 384, 216}));
  // Leaving the list puts the saved window back.
  bridge->videoWindow.X = 0;
  bridge->videoWindow.Y = 0;
  bridge->videoWindow.Width = 960;
  bridge->videoWindow.Height = 540;
  bridge->RestoreVideoWindow();
  window = bridge->GetVideoWindow();
  EXPECT_EQ(std::vector<int32_t>({window->X, window->Y, window->Width, window->Height}),
            std::vector<int32_t>({0, 0, 960, 540}));
}

TEST_F(BridgeTest, NoMediaCallIsMadeBeforeTheLibraryStartedOrAfterItFailed) {
  source->add_medium(Usb("/usb/a"));
  // The fixture has already started the library, so it is stopped and the flag cleared to get back
  // to the state before a start.
  ASSERT_EQ(PslDeinit(), 0);
  bridge->pslInitialized = false;
  // Makes PslInit answer 9 until it is set back to 0 further down.
  PSLSIM_FailCall("PslInit", 9);
  bridge->PslInitialize(true, false);
  EXPECT_FALSE(bridge->pslInitialized);
  // The failed start may itself be logged, so the log is emptied before the requests are counted.
  PSLSIM_ClearCalls();
  auto* item = Ew::New<Media::MediaItem>();
  // The same requests run twice: first none may reach the library, then they must. Without the
  // second run, a bridge that ignored requests altogether would pass too.
  auto everything = [&] {
    bridge->GetMediumCount();
    bridge->GetMedium(0);
    bridge->GetMediaServerList();
    bridge->RequestBrowseMedium(0, 2);
    bridge->RequestBgmBrowse(S("/"));
    bridge->RequestPlay(item, 5);
    bridge->RequestPause();
    bridge->RequestSeek(3);
    bridge->SetRepeatMode(2);
    bridge->StartMedia(10, nullptr);
    bridge->StopMedia(10);
    bridge->RequestBgmPlay();
    bridge->SetEnableDlna(1);
    bridge->EnableDlna(1);
    bridge->IsUserWallpaperSet();
    bridge->DeleteUserWallpaper(nullptr);
    bridge->RequestWakeOnLan(1);
    auto* info = Ew::New<Overlay::PlaybackInfo>();
    bridge->GetPlaybackInfo(info);
  };
  everything();
  EXPECT_EQ(CallsOf("Psl"), std::vector<std::string>{}) << "a library that never started is not called";
  EXPECT_EQ(bridge->GetMediumCount(), 0);

  // Once it starts, the same requests reach it.
  PSLSIM_FailCall("PslInit", 0);
  bridge->PslInitialize(true, false);
  ASSERT_TRUE(bridge->pslInitialized);
  PSLSIM_ClearCalls();
  everything();
  // Three calls stand for the rest: one for browsing, one for the settings and one for playing.
  EXPECT_FALSE(CallsOf("PslMediaGetMediumList").empty());
  EXPECT_FALSE(CallsOf("PslMediaEnableDLNA").empty());
  EXPECT_FALSE(CallsOf("PslExternalSendNavCommand").empty());
}

// The T between date and time becomes a space; a date that already has the space and an empty one
// pass through unchanged.
TEST_F(BridgeTest, PictureDatesLoseTheirTAndRendererItemsAreKept) {
  struct Case {
    const char* date;
    const char* shown;
  } cases[] = {{"2011-05-04T10:20:30", "2011-05-04 10:20:30"}, {"2011-05-04 10:20:30", "2011-05-04 10:20:30"},
               {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    auto* item = Ew::New<Media::PictureDataItem>();
    item->UID = 7;
    item->Uri = S("/usb/a/p.jpg");
    auto* metadata = Ew::Cast<Media::PictureMetadata>(item->CreateMetadata());
    ASSERT_NE(metadata, nullptr);
    metadata->CreationDate = S(c.date);
    gui->Seen.clear();
    // The bridge takes the library's event and sends a MetadataReadyEvent with an item made for
    // the screens, in which the library's UID 7 has become the Index.
    EXPECT_EQ(CoreGroup__Broadcast(gui, Ew::New<Media::MetadataEvent>()->Initialize(item)), bridge);
    std::vector<Media::MetadataReadyEvent*> ready = gui->Got<Media::MetadataReadyEvent>();
    ASSERT_EQ(ready.size(), 1u);
    auto* shown = Ew::Cast<Media::MediaItem>(ready[0]->Item);
    EXPECT_EQ(shown->Index, 7);
    EXPECT_EQ(A(Ew::Cast<Media::PictureMetadata>(shown->Metadata)->CreationDate), c.shown);
  }
  // A metadata event without a data item halts instead of being passed over.
  EXPECT_EQ(TestSupport::PanicText([&] { bridge->HandleEvent(Ew::New<Media::MetadataEvent>()); }),
            "Wrong data item type");

  // While the renderer is off its reports are dropped; once it is on a push
  // fills the renderer's item; a controller event travels on.
  gui->Seen.clear();
  // The same event is broadcast three times with different settings, so only the switches can
  // explain the different outcomes.
  auto* push = Ew::New<Events::DMRStatusEvent>()->Initialize(11, 3, S("/usb/a/f.mkv"), "Film");
  ASSERT_FALSE(bridge->dmrEnabled) << "off until switched on";
  // The bridge takes the report even while the renderer is off, so it does not travel on to the
  // screens either.
  EXPECT_EQ(CoreGroup__Broadcast(gui, push), bridge);
  EXPECT_TRUE(gui->Got<Events::DMRStatusEvent>().empty());
  EXPECT_FALSE(bridge->dmrMode);
  bridge->SetEnableDlna(1);
  EXPECT_EQ(CoreGroup__Broadcast(gui, push), bridge);
  EXPECT_TRUE(gui->Got<Events::DMRStatusEvent>().empty()) << "DLNA without the renderer";
  // 3 switches on DLNA and the renderer together. The bridge still takes the broadcast, but now
  // the report reaches the root once as well.
  bridge->SetEnableDlna(3);
  EXPECT_EQ(CoreGroup__Broadcast(gui, push), bridge);
  EXPECT_EQ(gui->Got<Events::DMRStatusEvent>().size(), 1u);
  EXPECT_TRUE(bridge->dmrMode);
  EXPECT_EQ(A(bridge->GetDmrMediaItem()->Uri), "/usb/a/f.mkv");
  EXPECT_EQ(A(bridge->GetDmrMediaItem()->Caption), "Film");
  auto* info = bridge->GetPlaybackInfo(Ew::New<Overlay::PlaybackInfo>());
  EXPECT_EQ(A(info->Title), "Film");
  // A null answer means the bridge did not take the event, so it stays free for others to handle.
  EXPECT_EQ(bridge->HandleEvent(Ew::New<Media::DmcEvent>()->Initialize(S("phone"), 2)), nullptr);
  // Reset also leaves the renderer mode that the push had started.
  bridge->Reset();
  EXPECT_FALSE(bridge->dmrMode);
}

// The setting is made of two bits, 1 for DLNA and 2 for the renderer, so 3 means both and 2 the
// renderer alone. The library receives the value unchanged.
TEST_F(BridgeTest, DlnaAndRendererSettings) {
  struct Case {
    int32_t value;
    bool dlna, renderer;
  } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    PSLSIM_ClearCalls();
    bridge->SetEnableDlna(c.value);
    EXPECT_EQ(bridge->dlnaEnabled, c.dlna);
    EXPECT_EQ(bridge->dmrEnabled, c.renderer);
    EXPECT_EQ(PSLSIM_DlnaValue(), c.value);
  }
  bridge->SetEnableDlna(3);
  // EnableDlna writes only the library's value, now 0, so the bridge's flags and the library can
  // differ until SetEnableDlna is called again.
  bridge->EnableDlna(0);
  EXPECT_EQ(PSLSIM_DlnaValue(), 0);
  EXPECT_TRUE(bridge->dlnaEnabled) << "the device interface's switch leaves the flags alone";
  EXPECT_FALSE(bridge->IsDmrConfiged()) << "the set's setting is off by default";
  PSLSIM_SetRendererConfigured(1);
  EXPECT_TRUE(bridge->IsDmrConfiged());
  PSLSIM_SetRendererConfigured(-1);
  PSLSIM_ClearCalls();
  bridge->SetMaxDMCVolume(40);
  EXPECT_EQ(CallsOf("Psl"), std::vector<std::string>{"PslMediaSetMaxDmcVolume(40) = 0"});
  EXPECT_EQ(bridge->RequestWakeOnLan(12345), false);
  // No medium has been browsed in this test; 3 is the type given when there is none.
  EXPECT_EQ(bridge->GetCurMediumType(), 3);
  EXPECT_FALSE(bridge->IsAVCHDContentPresent());
}

}  // namespace
}  // namespace BridgeTests
