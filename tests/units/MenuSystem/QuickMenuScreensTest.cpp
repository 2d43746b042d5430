// How the quick menu and its pop-ups look: a reference picture of each, a
// contact sheet of the item table's sets, and the text-fit check of every
// one in English, French and Spanish.
#include <functional>

#include "platform/xpm_tvstate.h"
#include "tests/support/text_fit.h"
#include "tests/units/NonMenuSystem/confirm/confirm_fixture.h"
#include "units/MenuSystem/QuickMenu.h"
#include "units/MenuSystem/QuickPopups.h"
#include "units/ProductOptions/OptionDatabase.h"

namespace QuickTests {
namespace {

// Opens the quick menu of live television and its four pop-ups, and checks how they look. The
// first two tests walk the list from Screens(), where an entry pairs a name with a function that
// opens the screen when called, so nothing is built before the language is chosen. Each screen
// goes through the shared popups manager, gets its cycles to settle and is closed again before the
// next opens. The sheet test instead collects all six, kept alive after closing, and compares them
// in one picture.
struct QuickScreen {
  const char* name;
  std::function<Core::Group*()> open;
};

class QuickScreensTest : public ConfirmTests::ConfirmTest {
 protected:
  // The option database is locked because the device gets only a pointer set here; the lock keeps
  // the collector from reclaiming it until TearDown.
  void SetUp() override {
    ConfirmTest::SetUp();
    database = Ew::GetAutoObject<SkinBin::OptionDatabaseClass>(MainApp::OptionDB);
    EwLockObject(database);
    device->OptionDB = database;
    XPMSIM_ResetTVState();
  }
  // Undoes SetUp in reverse: the device lets go of the database before the lock that keeps it
  // alive is released.
  void TearDown() override {
    device->OptionDB = nullptr;
    EwUnlockObject(database);
    XPMSIM_ResetTVState();
    ConfirmTest::TearDown();
  }
  template <class T>
  T* OpenPopup(XClass previous = nullptr) {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &T::EwClass;
    state->PrevState = previous;
    // The cast gives null when the manager returns nothing or a form of another class, so callers
    // test the result before using it.
    auto* popup = Ew::Cast<T>(popups->ChangeState(state));
    Cycle();
    Cycle();
    return popup;
  }
  // The quick menu of live television, time-shift running or not.
  QuickMenu::QuickMenu* LiveMenu(bool paused) {
    XPMSIM_SetTVState(0, paused ? 2 : 1);
    return OpenPopup<QuickMenu::QuickMenu>();
  }
  std::vector<QuickScreen> Screens() {
    return {
        {"quick_menu_live", [this] { return LiveMenu(false); }},
        {"quick_menu_timeshift", [this] {
           // The menu is fetched before the keys, which move the focus two items down, so this
           // picture shows a later item focused.
           QuickMenu::QuickMenu* menu = LiveMenu(true);
           Key(Core::Down);
           Key(Core::Down);
           return menu;
         }},
        {"quick_picture_settings", [this] { return OpenPopup<QuickMenu::PictureMenu>(); }},
        {"quick_audio_settings", [this] {
           auto* audio = OpenPopup<QuickMenu::AudioMenu>();
           Key(Core::Down);
           Key(Core::Down);
           Key(Core::Down);
           return audio;
         }},
        {"quick_background_music", [this] { return OpenPopup<QuickMenu::BgMusicMenu>(); }},
        {"quick_scale_window", [this] { return OpenPopup<QuickMenu::ScaleWindowMenu>(); }},
    };
  }
  void CloseAll() {
    popups->ClearAll(nullptr);
    Cycle();
  }
  SkinBin::OptionDatabaseClass* database = nullptr;
};

TEST_F(QuickScreensTest, EveryTextFitsInEachLanguage) {
  for (XLangId language : {0, 1, 2}) {
    // Set before Screens() opens anything, since the item table takes its texts from the language
    // current when it is built.
    EwSetLanguage(language);
    for (const QuickScreen& screen : Screens()) {
      SCOPED_TRACE(std::string(screen.name) + " in language " + std::to_string(language));
      Core::Group* shown = screen.open();
      ASSERT_NE(shown, nullptr);
      Cycle();
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(shown), std::vector<std::string>{});
      CloseAll();
    }
  }
  EwSetLanguage(0);
}

TEST_F(QuickScreensTest, ScreensMatchTheirReferencePictures) {
  for (const QuickScreen& screen : Screens()) {
    SCOPED_TRACE(screen.name);
    ASSERT_NE(screen.open(), nullptr);
    Cycle();
    root->Update();
    EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, screen.name));
    CloseAll();
  }
}

// Every record of the table that some set shows, as the quick menu shows
// it: live television with and without time-shift and a media-server view.
TEST_F(QuickScreensTest, TheItemSetsOnOneSheet) {
  std::vector<std::pair<std::string, Core::Group*>> cells;
  auto add = [&](const char* name, NonMenuSystem::WidgetClass* popup) {
    ASSERT_NE(popup, nullptr);
    // Closing takes the popup out of the manager, so the lock must come first or the collector
    // could reclaim it before the sheet is drawn. A null popup ends only this lambda, and the
    // other cells are still added.
    EwLockObject(popup);
    popup->Close();
    cells.emplace_back(name, popup);
  };
  add("Live TV", LiveMenu(false));
  add("Live TV, time-shift", LiveMenu(true));
  add("Picture Settings", OpenPopup<QuickMenu::PictureMenu>());
  add("Audio Settings", OpenPopup<QuickMenu::AudioMenu>());
  add("Background Music", OpenPopup<QuickMenu::BgMusicMenu>());
  add("Scale Window", OpenPopup<QuickMenu::ScaleWindowMenu>());
  EXPECT_TRUE(MatchesContactSheet(cells, 3, 400, "quick_menu_sheet"));
  for (auto& [name, popup] : cells) EwUnlockObject(popup);
}

}  // namespace
}  // namespace QuickTests
