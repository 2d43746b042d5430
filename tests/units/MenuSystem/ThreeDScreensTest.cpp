// How the 3D screens look: a reference picture of each pop-up and page, a
// contact sheet of the choice pop-ups and the three mode icons, and the
// text-fit check of every one in English, French and Spanish.
#include "tests/support/screen_checks.h"
#include "tests/units/NonMenuSystem/confirm/confirm_fixture.h"
#include "threed_fixture.h"

namespace ThreeDTests {
namespace {

using namespace ThreeD;
using TestSupport::ScreenCase;

// Pop-ups are opened here by a direct state change instead of through keys and device events, so a
// screen can be shown without playing the sequence that leads to it.
class PopupScreensTest : public ConfirmTests::ConfirmTest {
 protected:
  // Hands the popups group a State naming T's class, with the open mode carried in a UserRefInt as
  // its parameter. The result is null when the form that opens is not a T, so callers that use it
  // further have to check.
  template <class T>
  T* Open3D(int32_t mode = Constants::MSG_FROM_NONMENUSYSTEM, XClass previous = nullptr) {
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->OpenMode = mode;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &T::EwClass;
    state->PrevState = previous;
    state->Parameter = open;
    auto* screen = Ew::Cast<T>(popups->ChangeState(state));
    Cycle();
    Cycle();
    return screen;
  }
  // The state is written before the pop-up opens, so the icon is made with it already in place. It
  // stays on the device afterwards: 1 is 3D, 2 is 2D, 3 is 2D made 3D and 4 is 3D shown as 2D.
  DisplayMode* Icon(int32_t displayState) {
    device->ThreeDState.DisplayState = displayState;
    return Open3D<DisplayMode>();
  }
  // Each entry holds a lambda, so nothing opens until the check calls it. The lambdas capture this
  // and must not outlive the fixture.
  std::vector<ScreenCase> Screens() {
    return {
        {"threed_select_mode_button", [this] { return Open3D<SelectMode_Button>(); }},
        {"threed_select_mode_flag", [this] { return Open3D<SelectMode_Flag>(); }},
        {"threed_select_format", [this] { return Open3D<SelectFormat>(); }},
        {"threed_display_mode", [this] { return Icon(1); }},
        {"threed_start_message", [this] { return Open3D<StartMessage>(); }},
        {"threed_important_info", [this] { return Open3D<ImportantInfoDialog>(); }},
        {"threed_important_info_option", [this] {
           // Opened as from the set-up page, which passes its class as PrevState; the entry above
           // leaves it null, as the wizard does.
           auto* info = Open3D<ImportantInfoDialog>(Constants::MSG_FROM_MENUSYSTEM, &ThreeDMenu::EwClass);
           Key(Core::Down);
           return info;
         }},
    };
  }
  void CloseAll() {
    popups->ClearAll(nullptr);
    Cycle();
  }
  TestSupport::ScreenTour Tour() {
    return {[] { Cycle(); }, [this](Core::Group*) { CloseAll(); }, {}};
  }
};

TEST_F(PopupScreensTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

TEST_F(PopupScreensTest, ScreensMatchTheirReferencePictures) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

TEST_F(PopupScreensTest, TheChoicesAndTheModeIconsOnOneSheet) {
  std::vector<std::pair<std::string, Core::Group*>> cells;
  // The assertion returns from this lambda only: a null pop-up fails the test and gets no cell,
  // while the remaining ones are still added.
  auto add = [&](const char* name, NonMenuSystem::WidgetClass* popup) {
    ASSERT_NE(popup, nullptr);
    // The lock keeps the pop-up alive once closed, since the sheet is drawn only after all have
    // been opened.
    EwLockObject(popup);
    popup->Close();
    cells.emplace_back(name, popup);
  };
  add("Mode (3D key)", Open3D<SelectMode_Button>());
  add("Mode (3D detected)", Open3D<SelectMode_Flag>());
  add("Format", Open3D<SelectFormat>());
  add("3D", Icon(1));
  add("2D", Icon(2));
  add("2D to 3D", Icon(3));
  add("3D as 2D", Icon(4));
  EXPECT_TRUE(MatchesContactSheet(cells, 3, 490, "threed_popups_sheet"));
  // Balances the lock taken in add, once the sheet no longer needs the pop-ups.
  for (auto& [name, popup] : cells) EwUnlockObject(popup);
}

class PageScreensTest : public ThreeDTest {
 protected:
  std::vector<ScreenCase> Pages() {
    return {
        {"threed_setup_menu", [this] { return OpenPage<ThreeDMenu>(); }},
        {"threed_safety_menu", [this] { return OpenPage<ThreeDSafetyMenu>(); }},
        {"threed_pin_menu", [this] { return OpenPage<ThreeDPinMenu>(); }},
    };
  }
  // The page must be a KeyRoutingForm, as the cast result is used unchecked. Pop-ups left over are
  // cleared too, so the next page starts without them.
  void ClosePage(Core::Group* page) {
    Ew::Cast<Primitives::KeyRoutingForm>(page)->Close();
    popups->ClearAll(nullptr);
    Settle();
  }
  TestSupport::ScreenTour Tour() {
    return {{}, [this](Core::Group* page) { ClosePage(page); }, {}};
  }
};

TEST_F(PageScreensTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Pages(), Tour());
}

TEST_F(PageScreensTest, PagesMatchTheirReferencePictures) {
  TestSupport::ExpectEachScreenMatchesItsReference(Pages(), Tour(), root);
}

}  // namespace
}  // namespace ThreeDTests
