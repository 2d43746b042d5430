// Hostile media files in the running application, each opened as a viewer
// opens it at `make run`: MENU, the media page, the kind's row, the disk's
// only folder, the file in the grid or the list (its thumbnail or preview),
// then OK (the viewer or the player). Each is unsupported, the set stays up,
// and the whole process stays within 128 MB at its peak. Ordinary files of
// each kind, opened the same way, show and play, and give the figures of
// normal use to set the hostile ones against.
//
// The peak counts from the set's start, once the file is made; CTest runs
// each suite in a process of its own besides. The bound holds in the normal
// build only: the sanitizers' shadow memory is no memory of the set.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "menu_console_fixture.h"
#include "platform/media_samples.h"
#include "platform/psl.h"
#include "platform/sanitizers.h"
#include "platform/set_root.h"
#include "tests/support/hostile_media.h"
#include "tests/support/xstring.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaBrowser/PhotoMultiView.h"
#include "units/MediaPlayers/MoviePlayers.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using TestSupport::A;

// Makes the process's current resident memory its peak: what the test took
// to make a file is not the set's. False where the kernel cannot.
bool ResetPeak() {
  malloc_trim(0);
  std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
  if (!refs) return false;
  const bool written = std::fputs("5", refs) >= 0;
  return std::fclose(refs) == 0 && written;
}

// The process's peak resident memory so far, in MB.
double PeakMegabytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  double kib = -1;
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtod(line + 6, nullptr);
  std::fclose(status);
  return kib < 0 ? -1 : kib / 1024;
}

// On the GUI thread: where the walk stands; in the viewer or a player, its
// answer to the file: "waiting" until it has one.
std::string Where() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (auto* viewer = Ew::Cast<MediaPlayer::PhotoSingleView>(widgets->FindForm(WinIDs::WIN_ID_PhotoSingleView))) {
    Media::PictureDataItem* shown = viewer->slideshowAnimator.Current;
    if (!shown || shown->PictureState == Media::PictureDataItem::NotDecoded) return "viewer waiting";
    return shown->PictureState == Media::PictureDataItem::Failed ? "viewer unsupported" : "viewer";
  }
  // A refused file leaves the waiting circle under "Unsupported File".
  for (int32_t id : {WinIDs::WIN_ID_MoviePlayer, WinIDs::WIN_ID_MusicPlayer})
    if (auto* player = Ew::Cast<MediaPlayer::MediaPlayerFullScreenTemplate>(widgets->FindForm(id)))
      return player->PlaybackWarnMsg          ? "player unsupported"
             : player->OnGetShowWaiting() == 1 ? "player waiting"
                                               : "player";
  if (auto* grid = Ew::Cast<MediaPlayer::PhotoMultiView>(widgets->FindForm(WinIDs::WIN_ID_PhotoMultiView))) {
    ListForm::PhotoGridItem* cell = grid->PhotoGrid.FocusedCell();
    return grid->PhotoGrid.Visible && cell && cell->MediaItem ? "at " + A(cell->MediaItem->Title) : "grid";
  }
  for (int32_t id : {WinIDs::WIN_ID_MovieListView, WinIDs::WIN_ID_MusicListView})
    if (auto* list = Ew::Cast<MediaPlayer::MediaListViewTemplate>(widgets->FindForm(id)))
      return list->MediaList.Visible && list->MediaList.FocusedItem() ? "at " + A(list->MediaList.FocusedItem()->Text)
                                                                      : "list";
  return "none";
}

class HostileFileMemory : public shell_test::MenuConsoleFixture {
 protected:
  shell_test::MediaAsAtRun media_;

  // The disk holds the file alone in its one folder; the media page's row
  // `row` (below Recordings: 1 Video, 2 Photo, 3 Music) opens its kind.
  // `write` makes the file in that folder: "" or why not.
  void OpenAsAViewerWould(const std::string& name, int row, const char* opened,
                          const std::function<std::string(const std::string& folder)>& write) {
    const std::string folder = platform::set_path("/mnt/removable/usbb/Hostile");
    std::filesystem::create_directories(folder);
    ASSERT_EQ(write(folder), "");
    std::error_code error;
    const double file_kb = static_cast<double>(std::filesystem::file_size(folder + "/" + name, error)) / 1024;
    ASSERT_TRUE(ResetPeak());
    start();
    ASSERT_TRUE(gui_up(1));
    FinishSetup();
    const double before = PeakMegabytes();
    std::string keys = "menu\nd\nd\nd\nd\nd\nok\n";
    for (int i = 0; i < row; ++i) keys += "d\n";
    type_when_still(keys + "ok\n");
    ASSERT_TRUE(ShowsOn(Where, "at Hostile"));
    type("ok\n");
    ASSERT_TRUE(ShowsOn(Where, "at " + name));
    // The thumbnail or the preview is asked for and answered.
    ASSERT_TRUE(shell_test::eventually([] { return PSLSIM_PendingAnswers() == 0; }));
    type("ok\n");
    // The viewer's or the player's answer, whenever it comes; whatever it
    // is, the memory it took is told below.
    std::string answer;
    EXPECT_TRUE(shell_test::eventually([&] {
      answer = ask_gui(Where);
      const bool opened_it = answer.rfind("viewer", 0) == 0 || answer.rfind("player", 0) == 0;
      return opened_it && answer.find(" waiting") == std::string::npos;
    })) << "no answer to the file: the screen shows \"" << answer << "\"";
    EXPECT_EQ(answer, opened);
    EXPECT_TRUE(shell_test::eventually([] { return PSLSIM_PendingAnswers() == 0; }));
    // The set still answers its keys.
    type("exit\n");
    EXPECT_TRUE(ShowsOn(Where, "none"));
    stop();
    const double peak = PeakMegabytes();
    std::printf("[   MEMORY ] %s (%.0f KB): %.1f MB before the media player, %.1f MB at the peak\n", name.c_str(),
                file_kb, before, peak);
    RecordProperty("peak_MB", std::to_string(peak));
#if !defined(TV_ADDRESS_SANITIZER)
    EXPECT_LT(peak, 128.0) << name;
#endif
  }
  void OpenHostile(const std::string& name, int row, const char* opened) {
    OpenAsAViewerWould(name, row, opened,
                       [&](const std::string& folder) { return TestSupport::WriteHostileFile(folder, name); });
  }
  // One of the sample disk's files, copied alone into the folder.
  void OpenSample(const std::string& sample, int row, const char* opened) {
    const std::string name = std::filesystem::path(sample).filename().string();
    OpenAsAViewerWould(name, row, opened, [&](const std::string& folder) -> std::string {
      const std::string samples = platform::set_path("/samples");
      if (std::string why = platform::media::WriteSampleMedia(samples); !why.empty()) return why;
      std::error_code error;
      std::filesystem::copy_file(samples + "/" + sample, folder + "/" + name, error);
      std::filesystem::remove_all(samples);
      return error ? error.message() : "";
    });
  }
};

class PngBombMemory : public HostileFileMemory {};
class JpegBombMemory : public HostileFileMemory {};
class FilmBombMemory : public HostileFileMemory {};
class SongBombMemory : public HostileFileMemory {};

class ZerosAviMemory : public HostileFileMemory {};
class ZerosMatroskaMemory : public HostileFileMemory {};
class Mp4GlobalHeaderMemory : public HostileFileMemory {};
class DenseMp4GlobalHeaderMemory : public HostileFileMemory {};
class MatroskaCodecPrivateMemory : public HostileFileMemory {};
class AviStreamFormatMemory : public HostileFileMemory {};
class ManyTracksMemory : public HostileFileMemory {};

class PhotoMemory : public HostileFileMemory {};
class FilmMemory : public HostileFileMemory {};
class SongMemory : public HostileFileMemory {};

TEST_F(PngBombMemory, APngOf8192By8192IsUnsupportedInTheGridAndTheViewer) {
  OpenHostile("bomb.png", 2, "viewer unsupported");
}

TEST_F(JpegBombMemory, AProgressiveJpegOf16384By4096IsUnsupportedInTheGridAndTheViewer) {
  OpenHostile("bomb.jpg", 2, "viewer unsupported");
}

TEST_F(FilmBombMemory, AFilmOf16000By16000FramesIsUnsupportedInTheListAndThePlayer) {
  OpenHostile("bomb.avi", 1, "player unsupported");
}

TEST_F(SongBombMemory, ASongWithA40MbFrameAndAHugeCoverIsUnsupportedInTheListAndThePlayer) {
  OpenHostile("bomb.mp3", 3, "player unsupported");
}

// A half-copied or pre-allocated film: its head names the container, 2 GB
// of zeros follow.
TEST_F(ZerosAviMemory, AnAviHeadOverZerosIsUnsupportedInTheListAndThePlayer) {
  OpenHostile("zeros.avi", 1, "player unsupported");
}

TEST_F(ZerosMatroskaMemory, AMatroskaHeadOverZerosIsUnsupportedInTheListAndThePlayer) {
  OpenHostile("zeros.mkv", 1, "player unsupported");
}

// Containers that declare a block of hundreds of MB, which a reader would
// allocate before reading a byte of it.
TEST_F(Mp4GlobalHeaderMemory, AnMp4WithA600MbGlobalHeaderIsUnsupportedInTheListAndThePlayer) {
  OpenHostile("glbl.mp4", 1, "player unsupported");
}

TEST_F(DenseMp4GlobalHeaderMemory, AnMp4Of100MbWithA100MbGlobalHeaderIsUnsupportedInTheListAndThePlayer) {
  OpenHostile("dense_glbl.mp4", 1, "player unsupported");
}

TEST_F(MatroskaCodecPrivateMemory, AMatroskaTrackWithA250MbCodecPrivateIsUnsupportedInTheListAndThePlayer) {
  OpenHostile("codec_private.mkv", 1, "player unsupported");
}

TEST_F(AviStreamFormatMemory, AnAviStreamWithA600MbFormatIsUnsupportedInTheListAndThePlayer) {
  OpenHostile("strf.avi", 1, "player unsupported");
}

// Each picture track would get a decoder and its frames.
TEST_F(ManyTracksMemory, AFilmOf200FullHdTracksIsUnsupportedInTheListAndThePlayer) {
  OpenHostile("tracks.mkv", 1, "player unsupported");
}

// A 12-megapixel camera picture with its EXIF thumbnail.
TEST_F(PhotoMemory, ACameraPictureShowsInTheGridAndTheViewer) {
  OpenAsAViewerWould("camera.jpg", 2, "viewer", [](const std::string& folder) {
    return platform::media::WriteSampleJpeg(folder + "/camera.jpg", 4000, 3000, 1, true);
  });
}

TEST_F(FilmMemory, TheSampleFilmPlays) { OpenSample("Movies/pattern.mkv", 1, "player"); }

TEST_F(SongMemory, TheSampleSongPlays) { OpenSample("Music/morning.wav", 3, "player"); }

}  // namespace
