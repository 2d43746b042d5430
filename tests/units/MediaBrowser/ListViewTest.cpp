// The list views' preview: a film previews in the preview rectangle of the
// video plane once the focus rests on it, and leaving gives the whole screen
// back; Left and Right while the preview is paused seek once the keys stop.
#include "entry_fixture.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/psl.h"
#include "platform/psl_film.h"
#include "platform/set_root.h"
#include "platform/sim_clock.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_video_plane.h"
#include "tests/support/text_fit.h"

namespace EntryTests {
namespace {

class ListViewTest : public EntryTest {
 protected:
  // The video plane now, 960 x 540.
  static std::vector<uint32_t> Plane() {
    std::vector<uint32_t> pixels(960 * 540);
    XPMSIM_DrawVideoPlane(pixels.data(), 960, 540, 960);
    return pixels;
  }
  // The share of the pixels inside (x, y, w, h) that are not black, and of
  // those outside it, in percent.
  static std::pair<int, int> Lit(const std::vector<uint32_t>& plane, int x, int y, int w, int h) {
    long inside = 0, insideLit = 0, outside = 0, outsideLit = 0;
    for (int row = 0; row < 540; ++row)
      for (int column = 0; column < 960; ++column) {
        bool lit = (plane[static_cast<size_t>(row * 960 + column)] & 0xFFFFFFu) != 0;
        bool in = column >= x && column < x + w && row >= y && row < y + h;
        (in ? inside : outside)++;
        if (lit) (in ? insideLit : outsideLit)++;
      }
    return {static_cast<int>(insideLit * 100 / inside), static_cast<int>(outsideLit * 100 / outside)};
  }
  // What the media library shows on the plane now.
  static platform::psl::FilmShow FilmShown() {
    std::vector<uint32_t> scratch(400 * 225);
    const int area[4] = {0, 0, 400, 225};
    int32_t next = 0;
    return platform::psl::draw_film(platform::clock::now_us(), scratch.data(), 400, area, &next);
  }
  static std::string Window() {
    int x = 0, y = 0, w = 0, h = 0;
    XPM_GetDisplayWindow(0, &x, &y, &w, &h);
    return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
  }
};

TEST_F(ListViewTest, AFilmPreviewsInThePreviewRectangleAndLeavingGivesTheScreenBack) {
  const int32_t source = device->GetCurrentSource(0);
  auto* list = OpenListIn(MediaPlayer::MOVIE, WinIDs::WIN_ID_MovieListView, "Movies", 0, 0);
  ASSERT_NE(nullptr, list);
  // The folder opened 200 ms ago with the focus on its first film.
  Play(200);
  EXPECT_EQ(platform::psl::FilmShow::kNothing, FilmShown()) << "nothing plays before the focus rested 500 ms";
  Play(200);
  EXPECT_EQ(platform::psl::FilmShow::kFrame, FilmShown());
  EXPECT_EQ("465,86 400x225", Window());
  std::pair<int, int> lit = Lit(Plane(), 465, 86, 400, 225);
  EXPECT_GT(lit.first, 50) << "the film's frame fills the preview rectangle";
  EXPECT_EQ(lit.second, 0) << "and nothing shows outside it";
  Key(Core::Exit);
  Play(20);
  EXPECT_EQ(platform::psl::FilmShow::kNothing, FilmShown());
  EXPECT_EQ("0,0 960x540", Window());
  EXPECT_EQ(source, device->GetCurrentSource(0));
}

// The film list's times and progress: empty, at 00:00:00 / 00:00:00, from
// the focus on a film until its preview tells its length, on the first film
// and on each one the focus moves to.
TEST_F(ListViewTest, AFilmsProgressIsEmptyUntilItsLengthComes) {
  auto* list = OpenListIn(MediaPlayer::MOVIE, WinIDs::WIN_ID_MovieListView, "Movies", 0, 0);
  ASSERT_NE(nullptr, list);
  const auto times = [list] {
    return A(list->ElapsedText.String) + " / " + A(list->TotalText.String) + " " +
           std::to_string(list->ProgressBar.Value) + "%";
  };
  for (int film = 0; film < 2; ++film) {
    SCOPED_TRACE(film == 0 ? "the first film" : "the next film");
    if (film > 0) Key(Core::Down);
    EXPECT_EQ(times(), "00:00:00 / 00:00:00 0%");
    ASSERT_TRUE(list->ProgressBar.Visible);
    for (int ms = 0; ms < 3000 && A(list->TotalText.String) == "00:00:00"; ms += 100) Play(100);
    EXPECT_NE(A(list->TotalText.String), "00:00:00") << "the preview tells the film's length";
  }
}

// The help row under the controls panel: as drawn while the words fit, one
// after the other where they are longer, never past the panel's border.
TEST(MediaListHelpRow, EntriesKeepTheirPlacesUntilTheWordsAreTooLong) {
  constexpr int32_t n = MediaPlayer::MediaListViewTemplate::HelpEntries;
  struct Case {
    const char* name;
    int32_t widths[n];
    int32_t lefts[n];
  } cases[] = {
      {"short words keep the drawn row", {50, 50, 50, 40, 25}, {400, 520, 640, 755, 867}},
      {"a last word too long for the border", {50, 50, 50, 40, 50}, {400, 517, 634, 751, 858}},
      {"a middle word running into the next icon", {50, 90, 50, 40, 25}, {400, 513, 666, 779, 882}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t lefts[n] = {400, 520, 640, 755, 867};
    const int32_t offsets[n] = {37, 37, 37, 37, 37};
    MediaPlayer::HelpEntryLefts(c.widths, offsets, lefts);
    EXPECT_EQ(std::vector<int32_t>(std::begin(c.lefts), std::end(c.lefts)), std::vector<int32_t>(lefts, lefts + n));
  }
}

TEST_F(ListViewTest, EveryHelpWordStandsInsideTheControlsPanelInEachLanguage) {
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    EwSetLanguage(language);
    auto* list = Ew::New<MediaPlayer::MusicListView>();
    for (int32_t i = 0; i < MediaPlayer::MediaListViewTemplate::HelpEntries; ++i) {
      const Views::Text& text = list->HelpTexts[i];
      const int32_t right =
          text.Bounds.Point1.X + text.Font->GetTextWidth(text.String, 0, EwGetStringLength(text.String));
      EXPECT_EQ(TestSupport::WhyTextIsShortened(text), "");
      EXPECT_LE(right, 945) << A(text.String) << " runs over the panel's border";
      if (i + 1 < MediaPlayer::MediaListViewTemplate::HelpEntries) {
        EXPECT_LT(right, list->HelpIcons[i + 1].Bounds.Point1.X) << A(text.String) << " runs into the next icon";
      }
    }
  }
  EwSetLanguage(0);
}

// Five Rights 100 ms apart while paused: one seek, 200 to 400 ms after the
// last, five seconds on from where the preview was paused.
TEST_F(ListViewTest, ThePauseSeekGoesOnceAfterTheKeysStop) {
  auto* list = OpenListIn(MediaPlayer::MUSIC, WinIDs::WIN_ID_MusicListView, "Long", 0, 3000);
  ASSERT_NE(nullptr, list);
  Key(Core::Pause);
  Play(20);
  ASSERT_EQ(2, list->NavStatus);
  const uint32_t paused = list->PlaybackInfo.CurrentTime;
  ASSERT_GT(paused, 0u);
  PSLSIM_ClearCalls();
  for (int press = 0; press < 5; ++press) {
    Key(Core::Right);
    Play(100);
  }
  EXPECT_EQ(Commands(), std::vector<std::string>{}) << "no seek while the keys come";
  Play(90);
  EXPECT_EQ(Commands(), std::vector<std::string>{}) << "none before 200 ms after the last";
  Play(220);
  EXPECT_EQ(Commands(), std::vector<std::string>{"PslExternalSendNavCommand(38, 2, " + std::to_string(paused + 5) + ")"});
  Play(1000);
  EXPECT_EQ(Commands().size(), 1u) << "one seek";
}

// Down held past the first page of a big folder: each row shows its own
// entry or "Loading" until the library's next page comes, never the entry
// of another row, and the focused row shows no size of the row before.
TEST_F(ListViewTest, RowsPastTheDeliveredPageShowLoadingUntilTheirEntriesCome) {
  const std::string songs = platform::set_path("/mnt/removable/usba/Songs");
  std::filesystem::create_directories(songs);
  for (int i = 0; i < 600; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/song%04d.wav", i);
    std::filesystem::copy_file(platform::set_path("/mnt/removable/usba/Long/first.wav"), songs + name);
  }
  auto* screen = OpenListIn(MediaPlayer::MUSIC, WinIDs::WIN_ID_MusicListView, "Songs", 0, 200);
  ASSERT_NE(nullptr, screen);
  ASSERT_EQ(600, screen->MediaList.GetItemsCount());
  // The library answers the next page only once the keys are over.
  PSLSIM_SetBrowseDelay(60000);
  for (int i = 0; i < 300; ++i) Key(Core::Down);
  auto rows = [&] {
    std::vector<std::pair<int32_t, std::string>> shown;
    for (Core::View* view = screen->MediaList.FirstView; view; view = view->NextView)
      if (auto* row = Ew::Cast<ListForm::MediaContentListItem>(view); row && row->Visible)
        shown.emplace_back(row->ItemIndex, TestSupport::Utf8(row->Text));
    return shown;
  };
  auto own = [](int32_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "song%04d.wav", index);
    return std::string(name);
  };
  auto* focused = screen->MediaList.FocusedItem();
  ASSERT_NE(nullptr, focused);
  EXPECT_EQ(300, focused->ItemIndex);
  EXPECT_EQ(nullptr, focused->MediaItem);
  EXPECT_FALSE(screen->FileSizeText.Visible) << "the size shown is another row's";
  int loading = 0;
  for (const auto& [index, text] : rows()) {
    EXPECT_TRUE(text == own(index) || text == "Loading") << index << ": " << text;
    loading += text == "Loading";
  }
  EXPECT_GT(loading, 0);
  PSLSIM_SetBrowseDelay(20);
  Play(60000);
  for (const auto& [index, text] : rows()) EXPECT_EQ(own(index), text);
  ASSERT_EQ(focused, screen->MediaList.FocusedItem());
  ASSERT_NE(nullptr, focused->MediaItem);
  EXPECT_TRUE(screen->FileSizeText.Visible) << "the entry's size once it came";
}

}  // namespace
}  // namespace EntryTests
