// Hostile media files in the running application, each opened as a viewer
// opens it at `make run`: MENU, the media page, the kind's row, the disk's
// only folder, the file in the grid or the list (its thumbnail or preview),
// then OK (the viewer or the player). Each is unsupported, the set stays up,
// and the whole process stays within 128 MB at its peak.
//
// CTest runs each suite in a process of its own, so the peak printed is that
// file's. The bound holds in the normal build only: the sanitizers' shadow
// memory is no memory of the set.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// On the GUI thread: where the walk stands.
std::string Where() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (auto* viewer = Ew::Cast<MediaPlayer::PhotoSingleView>(widgets->FindForm(WinIDs::WIN_ID_PhotoSingleView))) {
    Media::PictureDataItem* shown = viewer->slideshowAnimator.Current;
    return shown && shown->PictureState == Media::PictureDataItem::Failed ? "viewer unsupported" : "viewer";
  }
  for (int32_t id : {WinIDs::WIN_ID_MoviePlayer, WinIDs::WIN_ID_MusicPlayer})
    if (auto* player = Ew::Cast<MediaPlayer::MediaPlayerFullScreenTemplate>(widgets->FindForm(id)))
      return player->PlaybackWarnMsg ? "player unsupported" : "player";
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
  void OpenAsAViewerWould(const std::string& name, int row, const char* opened) {
    ASSERT_EQ(TestSupport::WriteHostileFile(platform::set_path("/mnt/removable/usbb/Hostile"), name), "");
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
    // Whatever it shows, the memory it took is told below.
    EXPECT_TRUE(ShowsOn(Where, opened));
    EXPECT_TRUE(shell_test::eventually([] { return PSLSIM_PendingAnswers() == 0; }));
    // The set still answers its keys.
    type("exit\n");
    EXPECT_TRUE(ShowsOn(Where, "none"));
    stop();
    const double peak = PeakMegabytes();
    std::printf("[   MEMORY ] %s: %.1f MB before the media player, %.1f MB at the peak\n", name.c_str(), before, peak);
    RecordProperty("peak_MB", std::to_string(peak));
#if !defined(TV_ADDRESS_SANITIZER)
    EXPECT_LT(peak, 128.0) << name;
#endif
  }
};

class PngBombMemory : public HostileFileMemory {};
class JpegBombMemory : public HostileFileMemory {};
class FilmBombMemory : public HostileFileMemory {};
class SongBombMemory : public HostileFileMemory {};

TEST_F(PngBombMemory, APngOf8192By8192IsUnsupportedInTheGridAndTheViewer) {
  OpenAsAViewerWould("bomb.png", 2, "viewer unsupported");
}

TEST_F(JpegBombMemory, AProgressiveJpegOf16384By4096IsUnsupportedInTheGridAndTheViewer) {
  OpenAsAViewerWould("bomb.jpg", 2, "viewer unsupported");
}

TEST_F(FilmBombMemory, AFilmOf16000By16000FramesIsUnsupportedInTheListAndThePlayer) {
  OpenAsAViewerWould("bomb.avi", 1, "player unsupported");
}

TEST_F(SongBombMemory, ASongWithA40MbFrameAndAHugeCoverIsUnsupportedInTheListAndThePlayer) {
  OpenAsAViewerWould("bomb.mp3", 3, "player unsupported");
}

}  // namespace
