// The "View Mode" pop-up: its choices by source and 3D state, and the size
// applied as the focus moves.
#include "adjust_fixture.h"
#include "platform/xpm.h"
#include "platform/xpm_sources.h"
#include "units/NonMenuSystem/PictureSizeDialog.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/WinIDs/WinIDs.h"

namespace AdjustTests {
namespace {

using NonMenuSystem::PictureSizeDialog;
using NonMenuSystem::PictureSizeItem;
using PopupTests::A;

// Opens the picture size pop-up over a chosen source and signal and checks its items, the focus
// and the size writes that follow the focus. Show sets the source and signal, and a test may also
// put a 3D input format straight into the device's state; both must come before OpenDialog,
// because the choices and their enabled state are fixed from them at opening. Items and
// FocusedIndex read the dialog back, and SizeWrites reads what RecordCalls has collected.
class PictureSizeDialogTest : public AdjustTest {
 protected:
  void Show(int32_t source, int32_t width, int32_t lines, bool pcSignal) {
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), source));
    // The first two words are the picture's width and lines, and the ninth flags a PC signal,
    // which lets one source stand for both a video and a PC picture.
    int32_t words[12] = {width, lines, 2, 0, 0, 0, 7, 0, pcSignal ? 1 : 0, 0, 0, 0};
    ASSERT_EQ(0, XPMSIM_SetVideoContent(0, words));
  }
  PictureSizeDialog* OpenDialog() {
    auto* state = Ew::New<SubSystem::State>();
    // The state carries the class and no form, so ChangeState creates the dialog and returns it;
    // the last test hands over a form of its own instead.
    state->Class = &PictureSizeDialog::EwClass;
    auto* dialog = Ew::Cast<PictureSizeDialog>(popups->ChangeState(state));
    Cycle();
    return dialog;
  }
  static std::vector<PictureSizeItem*> Items(PictureSizeDialog* dialog) {
    std::vector<PictureSizeItem*> items;
    for (Core::View* view = dialog->FirstView; view; view = view->NextView)
      if (auto* item = Ew::Cast<PictureSizeItem>(view)) items.push_back(item);
    return items;
  }
  static int32_t FocusedIndex(PictureSizeDialog* dialog) {
    auto* item = Ew::Cast<PictureSizeItem>(dialog->Focus.get());
    // An item's Tag is its position in the list, counted from 0; -1 means that the focus is not on
    // an item.
    return item ? item->Tag : -1;
  }
  std::vector<std::string> SizeWrites() {
    // Collects the calls of both functions that can set the size, those of XPM_SetViewMode first.
    // The order between the two functions is lost, so an exact comparison tells the order within
    // one of them only.
    std::vector<std::string> writes = Calls("XPM_SetViewMode");
    for (const std::string& line : Calls("XPM_SetPreferredViewMode")) writes.push_back(line);
    return writes;
  }
};

TEST_F(PictureSizeDialogTest, ChoicesFollowTheSourceAndThe3DState) {
  // Source 21 gets the three PC choices without the flag, while source 15 gets them when the
  // signal is flagged PC. The exception is 640 x 480, which keeps the seven video choices even
  // with the flag.
  struct Case {
    const char* what;
    int32_t source, width, lines;
    bool pcSignal;
    int32_t inputFormat;
    std::vector<std::string> texts;
    bool enabled;
  } cases[] = {
      {"PC input", 21, 1024, 768, false, 1, {"Full Screen", "Normal", "Direct"}, true},
      {"HDMI 640 x 480 flagged PC",
       15, 640, 480, true, 1,
       {"Normal", "Full Screen", "Panoramic", "Zoom1", "Zoom2", "4:3", "Direct"}, true},
      {"HDMI PC signal", 15, 1024, 768, true, 1, {"Full Screen", "Normal", "Direct"}, true},
      // No choice of the list is "Native", so a 3D picture keeps its size.
      {"HDMI with a 3D input format",
       15, 1920, 1080, false, 3,
       {"Normal", "Full Screen", "Panoramic", "Zoom1", "Zoom2", "4:3", "Direct"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.source, c.width, c.lines, c.pcSignal);
    device->ThreeDState.InputFormat = c.inputFormat;
    PictureSizeDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog, Open<PictureSizeDialog>(WinIDs::WIN_ID_PictureSizeDialog));
    EXPECT_EQ("View Mode", A(dialog->Caption));
    EXPECT_EQ((XPoint{60, 60}), Origin(dialog));
    int32_t count = static_cast<int32_t>(c.texts.size());
    // Each choice adds 27 to a base height of 64: three choices give 145, seven give 253.
    EXPECT_EQ((XPoint{208, count * 27 + 64}), Size(dialog->Bounds));
    std::vector<std::string> texts;
    for (PictureSizeItem* item : Items(dialog)) {
      texts.push_back(A(item->Text));
      EXPECT_EQ(!c.enabled, item->IsDisabled) << A(item->Text);
      // The text has already been added, so the size is one ahead: the first item gives 1 - 1 = 0.
      EXPECT_EQ(static_cast<int32_t>(texts.size()) - 1, item->Tag);
    }
    EXPECT_EQ(c.texts, texts);
    dialog->Close();
  }
  // The last case leaves 3 here, which would disable the items.
  device->ThreeDState.InputFormat = 1;
}

TEST_F(PictureSizeDialogTest, TheFocusAppliesEachSizeAndWrapsAtTheEnds) {
  Show(15, 1920, 1080, false);
  RecordCalls();
  PictureSizeDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  auto* option = Option(SkinBin::OPTION_TYPE_PICTURE_SIZE);
  // Reads the size in use through the option's reference, and Val2Id turns it into a list position
  // that can be compared with an item's Tag.
  option->Value = EwOnGetInt32(option->RefValue);
  option->Val2Id();
  EXPECT_EQ(option->Id, FocusedIndex(dialog)) << "the current size has the focus";
  EXPECT_TRUE(SizeWrites().empty()) << "opening writes nothing";

  // From the last item on is the first; the picture-size key steps as Down.
  int32_t last = dialog->ChoiceCount - 1;
  dialog->OnSetFocus(Items(dialog)[static_cast<size_t>(last)]);
  // Starts the record again, so that the jump to the last item is not counted among the three key
  // steps.
  RecordCalls();
  Key(Core::Down);
  EXPECT_EQ(0, FocusedIndex(dialog));
  Key(Core::Up);
  EXPECT_EQ(last, FocusedIndex(dialog));
  Key(Core::PictureSize);
  EXPECT_EQ(0, FocusedIndex(dialog));
  EXPECT_EQ(3u, SizeWrites().size()) << "one write per focus change";
  // Normal, Direct, Normal as the middleware numbers them.
  EXPECT_EQ((std::vector<std::string>{"XPM_SetPreferredViewMode(0, 0x0) = 0", "XPM_SetPreferredViewMode(0, 0x5) = 0",
                                      "XPM_SetPreferredViewMode(0, 0x0) = 0"}),
            SizeWrites());
  Key(Core::Ok);
  EXPECT_EQ(nullptr, Open<PictureSizeDialog>(WinIDs::WIN_ID_PictureSizeDialog));
  EXPECT_EQ(0, device->GetPreferViewMode()) << "the size stays after closing";
}

TEST_F(PictureSizeDialogTest, A3DPictureTakesTheFocusButNoSize) {
  Show(15, 1920, 1080, false);
  device->ThreeDState.InputFormat = 3;
  PictureSizeDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  // Remembered so that the test can show the focus moving while no size is written; the two are
  // separate for disabled items.
  int32_t before = FocusedIndex(dialog);
  RecordCalls();
  Key(Core::Down);
  EXPECT_NE(before, FocusedIndex(dialog)) << "a disabled item still takes the focus";
  EXPECT_TRUE(SizeWrites().empty());
  auto* focused = Ew::Cast<PictureSizeItem>(dialog->Focus.get());
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ((XColor{120, 120, 120, 255}), focused->TextColor) << "grey while focused";
  device->ThreeDState.InputFormat = 1;
}

TEST_F(PictureSizeDialogTest, APCSourceKeepsTheAspectFlagsOfThePreferredViewMode) {
  Show(21, 1024, 768, false);
  // The flag is stored before recording starts, so the write that stores it does not spoil the
  // check that opening writes nothing.
  ASSERT_EQ(0, device->SetPreferViewMode(0x100));
  ASSERT_EQ(0x100, device->GetPreferViewMode() & 0x300);
  RecordCalls();
  PictureSizeDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->KeepAspectFlags);
  EXPECT_TRUE(SizeWrites().empty()) << "opening keeps the size and the flags";
  Key(Core::Down);
  ASSERT_EQ(1u, SizeWrites().size());
  int32_t stored = device->GetPreferViewMode();
  EXPECT_EQ(0x100, stored & 0x300) << "auto aspect survives the new size";
  auto* option = Option(SkinBin::OPTION_TYPE_PICTURE_SIZE);
  // Works back from the focused position to the size it stands for, then compares it with the
  // stored mode without the bits of 0x300. A stored 0x105, for example, would split into the flag
  // 0x100 and the size 0x5.
  option->Id = FocusedIndex(dialog);
  option->Id2Value();
  EXPECT_EQ(option->Value, stored & ~0x300);
}

TEST_F(PictureSizeDialogTest, AnUnknownOptionLeavesTheDialogEmpty) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &PictureSizeDialog::EwClass;
  auto* dialog = Ew::New<PictureSizeDialog>();
  // The option type has to be set before ChangeState, so this test builds the form itself and
  // passes it in the state.
  dialog->OnSetOptionType(0x01000000 | 0x7F);
  state->Form = dialog;
  RecordCalls();
  ASSERT_EQ(dialog, popups->ChangeState(state));
  Cycle();
  EXPECT_TRUE(Items(dialog).empty());
  // With no choices only the base height is left: 0 * 27 + 64 = 64.
  EXPECT_EQ((XPoint{208, 64}), Size(dialog->Bounds));
  Key(Core::Down);
  EXPECT_TRUE(SizeWrites().empty());
}

}  // namespace
}  // namespace AdjustTests
