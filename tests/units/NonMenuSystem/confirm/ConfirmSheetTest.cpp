// How the confirmation and PIN dialogs look: a contact sheet of every
// confirm type and the PIN dialogs, and the text-fit check of each in
// English, French and Spanish. Also the one-button dialog's layout.
#include <algorithm>
#include <string>
#include <vector>

#include "confirm_fixture.h"
#include "tests/support/text_fit.h"
#include "units/Constants/Messages.h"

namespace ConfirmTests {
namespace {

using NonMenuSystem::ChangePinDialog;
using NonMenuSystem::ConfirmMultiOptionDialog;
using NonMenuSystem::ConfirmOneOptionDialog;
using NonMenuSystem::EnterPinDialog;

// Every confirm type that has a row of its own.
const int32_t kTypes[] = {2,  3,  4,  5,  6,  17, 18, 19, 20, 21, 22, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 49, 50,
                          51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68};

// Gives the warning texts that are built from device state something to show. Type 64 names a
// timer's channel, type 4 the 3D viewing minutes and type 21 the picture mode, so each is measured
// with a real value filled in.
class ConfirmSheetTest : public ConfirmTest {
 protected:
  void SetUp() override {
    ConfirmTest::SetUp();
    auto* timer = Ew::New<Structures::TimerData>();
    timer->Major = 7;
    timer->Minor = 1;
    device->EditedTimer = timer;
    device->ThreeDLockMinutes = 90;
    device->OnSetVideoPreset(2);
  }
  // Runs even when an ASSERT ended a test inside the language loop, so the language goes back to 0
  // for whatever runs next.
  void TearDown() override {
    EwSetLanguage(0);
    device->EditedTimer = nullptr;
    ConfirmTest::TearDown();
  }
  // Opens a PIN dialog the way the popups do it: a State names the class and carries the type as
  // its parameter. The cast gives null when ChangeState returns something other than a T, so
  // callers assert on the result before using it.
  template <class T>
  T* OpenPin(int32_t type) {
    auto* parameter = Ew::New<SkinBin::UserRefInt>();
    parameter->Value = type;
    parameter->OpenMode = Constants::MSG_FROM_QUICKMENU;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &T::EwClass;
    state->Parameter = parameter;
    auto* dialog = Ew::Cast<T>(popups->ChangeState(state));
    Cycle();
    return dialog;
  }
  void CloseAll() {
    popups->ClearAll(nullptr);
    Cycle();
  }
};

TEST_F(ConfirmSheetTest, EveryDialogFitsItsTextsInEachLanguage) {
  // The tries below enter 0000, which doesn't match this PIN, so each of them counts as wrong.
  ASSERT_EQ(store->PutPin(S("Password"), S("1357")), 0);
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    EwSetLanguage(language);
    for (int32_t type : kTypes) {
      SCOPED_TRACE("type " + std::to_string(type));
      ConfirmMultiOptionDialog* dialog = Confirm(type);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(dialog), std::vector<std::string>{});
      CloseAll();
    }
    for (int32_t type : {1, 9, 11}) {
      SCOPED_TRACE("PIN type " + std::to_string(type));
      // Type 9 is opened with the 3D lock on, the other two with it off.
      device->OnSetThreeDLock(type == 9 ? 1 : 0);
      EnterPinDialog* dialog = OpenPin<EnterPinDialog>(type);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(dialog), std::vector<std::string>{});
      // The messages it shows on the dialog.
      for (int i = 0; i < NonMenuSystem::PinTriesBeforeLock; ++i)
        for (uint16_t key : {Core::Key0, Core::Key0, Core::Key0, Core::Key0}) {
          // Looks for a message before each key. The bar raised by the fourth digit of one try is
          // therefore found, measured and closed ahead of the first digit of the next try.
          if (auto* bar = Open<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar)) {
            EXPECT_EQ(TestSupport::TextsThatDoNotFit(bar), std::vector<std::string>{});
            bar->Close();
          }
          Key(key);
        }
      // No key follows the last digit of the last try, so the bar it raised is still open here.
      auto* locked = Open<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
      ASSERT_NE(locked, nullptr);
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(locked), std::vector<std::string>{});
      // The count lives on popups and outlasts the dialog. Without this reset the next type would
      // start with its tries already used up.
      popups->WrongPinCount = 0;
      CloseAll();
    }
    device->OnSetThreeDLock(0);
    for (int32_t type : {1, 2}) {
      SCOPED_TRACE("change type " + std::to_string(type));
      ChangePinDialog* dialog = OpenPin<ChangePinDialog>(type);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(dialog), std::vector<std::string>{});
      CloseAll();
    }
  }
}

TEST_F(ConfirmSheetTest, OneButtonDialogCentresItsButton) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &ConfirmOneOptionDialog::EwClass;
  // The state has no parameter, so the caption, warning and button label are set by hand
  // afterwards.
  auto* dialog = Ew::Cast<ConfirmOneOptionDialog>(popups->ChangeState(state));
  ASSERT_NE(dialog, nullptr);
  dialog->OnSetCaption(S("Channel Scan"));
  dialog->OnSetWarningInfo(S("The channel scan is complete."));
  dialog->OnSetYesButtonLabel(S("OK"));
  Cycle();
  EXPECT_EQ(dialog->WinID, WinIDs::WIN_ID_ConfirmOneOptionDialog);
  EXPECT_EQ(Size(dialog->Bounds).X, 420);
  int32_t height = Size(dialog->Bounds).Y;
  // The button is 180 wide in a 420 wide dialog, which leaves 120 on each side. It is 27 high and
  // ends 20 above the foot, whatever height the warning text gives the dialog.
  EXPECT_EQ(dialog->OkButton.Bounds, Core::MakeRect(120, height - 47, 300, height - 20));
  EXPECT_EQ(A(dialog->OkButton.Text), "OK");
  EXPECT_EQ(dialog->Focus.get(), &dialog->OkButton);
  EXPECT_EQ(TestSupport::TextsThatDoNotFit(dialog), std::vector<std::string>{});
  // Its help bar names OK and BACK.
  dialog->UpdateHelp(&dialog->OkButton);
  Cycle();
  auto* help = Open<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar);
  ASSERT_NE(help, nullptr);
  // An exact match: one more button in the mask would fail.
  EXPECT_EQ(help->HelpButtonMask, NonMenuSystem::HelpOk | NonMenuSystem::HelpReturn);
  EXPECT_EQ(A(help->HelpStringList), "Enter,Back");
  // OK leaves to the next screen given.
  dialog->NextState = &Page::EwClass;
  Key(Core::Ok);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_ConfirmOneOptionDialog), nullptr);
  EXPECT_NE(Open<Page>(0x7F00001), nullptr);
}

// Every type on one sheet under its number, then the PIN dialogs.
TEST_F(ConfirmSheetTest, ContactSheetOfEveryType) {
  std::vector<std::pair<std::string, Core::Group*>> cells;
  for (int32_t type : kTypes) {
    // Created directly and not through popups, so that all the dialogs can exist side by side for
    // the sheet.
    auto* dialog = Ew::New<ConfirmMultiOptionDialog>();
    dialog->OnSetConfirmType(type);
    cells.push_back({"type " + std::to_string(type), dialog});
  }
  auto* one = Ew::New<ConfirmOneOptionDialog>();
  one->OnSetCaption(S("Channel Scan"));
  one->OnSetWarningInfo(S("The channel scan is complete."));
  one->OnSetYesButtonLabel(S("OK"));
  cells.push_back({"one button", one});
  auto* enter = Ew::New<EnterPinDialog>();
  enter->OnSetEnterPinType(NonMenuSystem::PinTypeParentalLocks);
  // Fills the first box so that the sheet shows a digit already entered beside the empty boxes.
  enter->PinField.Boxes[0].OnSetText(S("*"));
  cells.push_back({"enter PIN", enter});
  auto* change = Ew::New<ChangePinDialog>();
  change->OnSetChangePinType(1);
  cells.push_back({"change PIN", change});

  // The sheet has 45 cells in the order they were added: 42 confirm types, the one-button dialog
  // and the two PIN dialogs.
  EXPECT_TRUE(MatchesContactSheet(cells, 4, 550, "confirm_types"));
}

}  // namespace
}  // namespace ConfirmTests
