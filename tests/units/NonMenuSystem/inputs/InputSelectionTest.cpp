// The input selection pop-up and its lists on the simulated set: the height
// by the number of inputs, rows that scroll to every input, the input key's
// delayed switch, disabled inputs, and the HDMI-CEC device list behind an
// input.
#include "inputs_fixture.h"
#include "units/Constants/Messages.h"
#include "units/Events/CecEvents.h"
#include "units/NonMenuSystem/InputSelection.h"
#include "units/WinIDs/WinIDs.h"

// The application group of the pop-up fixture, defined once per test program.
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace InputsTests {
namespace {

using NonMenuSystem::CecInputDialog;
using NonMenuSystem::ExternalInputDialog;

constexpr int32_t kTuner2 = 29;

constexpr const char* kThreeInputs =
    "source 0 1 1 Tuner 1\n"
    "source 15 5 1 HDMI\n"
    "source 5 2 1 CVBS\n"
    "start medium ant\n"
    "start source 0 0\n";

class InputSelectionTest : public InputsTest {
 protected:
  ExternalInputDialog* OpenInputs() {
    popups->OpenInputSelection();
    Cycle();
    return Open<ExternalInputDialog>(WinIDs::WIN_ID_ExternalInputDialog);
  }
  // The source id of the focused input row, -1 without one.
  int32_t FocusedSource(ExternalInputDialog* dialog) {
    auto* item = Ew::Cast<ListForm::InputItem>(dialog->List.Focus.get());
    return item ? item->SourceId : -1;
  }
  ListForm::InputItem* Row(ExternalInputDialog* dialog, int32_t k) {
    return Ew::Cast<ListForm::InputItem>(dialog->List.GetCtrlAt(k));
  }
  // The row of an input: its place in the set's source list.
  ListForm::InputItem* RowOf(ExternalInputDialog* dialog, int32_t source) {
    return Row(dialog, device->GetSourceIndex(source));
  }
  // Down from the first input to the given one.
  void DownTo(int32_t source) {
    for (int32_t k = 0; k < device->GetSourceIndex(source); ++k) Key(Core::Down);
  }
};

TEST_F(InputSelectionTest, OpensOnTheShownInputAndFitsItsHeightToTheInputs) {
  struct Case {
    const char* lineup;
    int32_t rows;
    int32_t height;
  } cases[] = {{nullptr, 10, 410}, {kThreeInputs, 3, 410 - 7 * 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    if (c.lineup) UseLineup(c.lineup);
    popups->ClearAll(nullptr);
    Cycle();
    device->SetSource(0, 15);
    ExternalInputDialog* dialog = OpenInputs();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->List.ItemNum, c.rows);
    EXPECT_EQ(dialog->Bounds, Core::MakeRect(60, 60, 60 + 370, 60 + c.height));
    EXPECT_EQ(Core::RectHeight(dialog->List.Bounds), 280 - 28 * (10 - c.rows));
    EXPECT_EQ(FocusedSource(dialog), 15);
    EXPECT_EQ(A(dialog->CaptionText.String), "Inputs");
    EXPECT_EQ(popups->Focus.get(), dialog);
  }
}

TEST_F(InputSelectionTest, ThreeQuickInputKeysSwitchOnceAfterTheLastOne) {
  device->SetSource(0, kTuner2);
  ExternalInputDialog* dialog = OpenInputs();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(FocusedSource(dialog), kTuner2);
  XPMSIM_ClearCalls();
  for (int i = 0; i < 3; ++i) {
    Key(Core::Input);
    Wait(300);
  }
  EXPECT_EQ(FocusedSource(dialog), 15) << "three rows on";
  EXPECT_TRUE(Calls("XPM_SetSource").empty()) << "300 ms after the last press nothing is switched yet";
  Wait(200);
  EXPECT_EQ(Calls("XPM_SetSource").size(), 1u);
  EXPECT_EQ(device->GetCurrentSource(0), 15);
  // The HDMI input's device is chosen before the switch.
  EXPECT_EQ(Calls("XPM_HdmiCecSetAddrEx").size(), 1u);
  EXPECT_EQ(Open<ExternalInputDialog>(WinIDs::WIN_ID_ExternalInputDialog), nullptr) << "the pop-up closed";
  Wait(2000);
  EXPECT_EQ(Calls("XPM_SetSource").size(), 1u);
}

// Eleven inputs, ten rows: the rows scroll under the focus, so that every
// input can be reached and chosen, and the first rows come back round the end.
TEST_F(InputSelectionTest, TheRowsScrollToEveryInput) {
  constexpr int32_t kUsb = 23, kExt = 22;
  device->SetSource(0, kUsb);
  ExternalInputDialog* dialog = OpenInputs();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->List.ItemNum, 10);
  ASSERT_EQ(dialog->List.DataSource->Num, 11);
  ASSERT_EQ(FocusedSource(dialog), kUsb);
  auto shown = [&] {
    std::vector<int32_t> sources;
    for (int32_t k = 0; k < dialog->List.ItemNum; ++k) sources.push_back(Row(dialog, k)->SourceId);
    return sources;
  };
  Key(Core::Down);
  Cycle();
  EXPECT_EQ(FocusedSource(dialog), kExt);
  EXPECT_EQ(shown().back(), kExt) << "the last row shows EXT";
  EXPECT_EQ(shown().front(), kTuner2) << "Tuner 1 scrolled out at the top";
  Key(Core::Down);
  Cycle();
  EXPECT_EQ(FocusedSource(dialog), 0);
  EXPECT_EQ(shown().front(), 0) << "round to the first input, shown again";
  Key(Core::Up);
  Cycle();
  EXPECT_EQ(FocusedSource(dialog), kExt);

  // The input key steps round too, and switches to EXT when it rests there.
  popups->ClearAll(nullptr);
  Cycle();
  dialog = OpenInputs();
  ASSERT_NE(dialog, nullptr);
  XPMSIM_ClearCalls();
  Key(Core::Input);
  Wait(500);
  EXPECT_EQ(device->GetCurrentSource(0), kExt);
  EXPECT_EQ(Calls("XPM_SetSource").size(), 1u);
}

TEST_F(InputSelectionTest, UpOrDownCancelsAPendingSwitch) {
  for (uint16_t cancel : {Core::Up, Core::Down}) {
    ExternalInputDialog* dialog = OpenInputs();
    ASSERT_NE(dialog, nullptr);
    XPMSIM_ClearCalls();
    Key(Core::Input);
    Key(cancel);
    Wait(1000);
    EXPECT_TRUE(Calls("XPM_SetSource").empty());
    EXPECT_EQ(Open<ExternalInputDialog>(WinIDs::WIN_ID_ExternalInputDialog), dialog);
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(InputSelectionTest, SkippedInputsAndTheInputLockKeepTheFocusOff) {
  device->SetSourceDisable(5, 1);
  device->SetSourceDisable(12, 1);
  ExternalInputDialog* dialog = OpenInputs();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(RowOf(dialog, 5)->IsDisabled);
  EXPECT_TRUE(RowOf(dialog, 12)->IsDisabled);
  Key(Core::Down);
  EXPECT_EQ(FocusedSource(dialog), kTuner2);
  Key(Core::Down);
  EXPECT_EQ(FocusedSource(dialog), 15) << "the two skipped inputs are passed over";
  Key(Core::Up);
  EXPECT_EQ(FocusedSource(dialog), kTuner2);
  Key(Core::Up);
  EXPECT_EQ(FocusedSource(dialog), 0);
  Key(Core::Up);
  EXPECT_EQ(FocusedSource(dialog), 22) << "round to the last input, EXT, beyond the ten rows";
  Key(Core::Down);
  EXPECT_EQ(FocusedSource(dialog), 0) << "and round again to the first";
  popups->ClearAll(nullptr);
  Cycle();

  // With the input lock only the tuners can be chosen; the input key goes
  // round them back to the one shown and the pop-up closes without a switch.
  store->PutInteger(S("InputLock"), 1);
  dialog = OpenInputs();
  ASSERT_NE(dialog, nullptr);
  Key(Core::Down);
  EXPECT_EQ(FocusedSource(dialog), kTuner2);
  Key(Core::Down);
  EXPECT_EQ(FocusedSource(dialog), 0);
  XPMSIM_ClearCalls();
  Key(Core::Input);
  Key(Core::Input);
  Wait(500);
  EXPECT_TRUE(Calls("XPM_SetSource").empty());
  EXPECT_EQ(Open<ExternalInputDialog>(WinIDs::WIN_ID_ExternalInputDialog), nullptr);
}

TEST_F(InputSelectionTest, AnInputWithADeviceShowsItsNameAndOpensItsDeviceList) {
  device->SetSourceLabel(16, S("Game"));
  ExternalInputDialog* dialog = OpenInputs();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(RowOf(dialog, 15)->LabelText), "BluRay");
  EXPECT_EQ(RowOf(dialog, 15)->CecFlag, 1);
  EXPECT_TRUE(RowOf(dialog, 15)->CecImage.Visible);
  EXPECT_EQ(A(RowOf(dialog, 16)->LabelText), "Game");
  EXPECT_FALSE(RowOf(dialog, 16)->CecImage.Visible);

  Key(Core::Right);
  EXPECT_EQ(Open<CecInputDialog>(WinIDs::WIN_ID_CecInputDialog), nullptr) << "the tuner has no devices";
  DownTo(15);
  ASSERT_EQ(FocusedSource(dialog), 15);
  EXPECT_TRUE(RowOf(dialog, 15)->RightArrow.Visible);
  Key(Core::Right);
  auto* devices = Open<CecInputDialog>(WinIDs::WIN_ID_CecInputDialog);
  ASSERT_NE(devices, nullptr);
  EXPECT_EQ(devices->List.ItemNum, 1);
  EXPECT_EQ(Core::RectHeight(devices->Bounds), 181 - 5 * 28);
  auto* row = Ew::Cast<ListForm::CecInputItem>(devices->List.GetCtrlAt(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(A(row->Text), "1 BluRay");
  EXPECT_TRUE(row->Marker.Visible) << "the device the input talks to";

  // Down past the last device closes the device list and moves on below.
  Key(Core::Down);
  EXPECT_EQ(Open<CecInputDialog>(WinIDs::WIN_ID_CecInputDialog), nullptr);
  EXPECT_EQ(FocusedSource(dialog), 16);

  // OK on a device selects it and switches to its input; every pop-up closes.
  Key(Core::Up);
  Key(Core::Right);
  ASSERT_NE(Open<CecInputDialog>(WinIDs::WIN_ID_CecInputDialog), nullptr);
  XPMSIM_ClearCalls();
  Key(Core::Ok);
  EXPECT_EQ(Calls("XPM_HdmiCecSetAddrEx(15, 4").size(), 1u);
  EXPECT_EQ(device->GetCurrentSource(0), 15);
  EXPECT_EQ(widgets->Length(), 0);
}

// The device list is built anew for each input pop-up: a device that left
// since the last one is gone from it.
TEST_F(InputSelectionTest, ADeviceThatLeftIsNoLongerListed) {
  XPMSIM_SetCecDevice(8, 17, "Console", 1);
  for (int devices : {2, 1}) {
    SCOPED_TRACE(devices);
    ExternalInputDialog* dialog = OpenInputs();
    ASSERT_NE(dialog, nullptr);
    DownTo(17);
    ASSERT_EQ(FocusedSource(dialog), 17);
    Key(Core::Right);
    auto* list = Open<CecInputDialog>(WinIDs::WIN_ID_CecInputDialog);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->List.ItemNum, devices);
    popups->ClearAll(nullptr);
    Cycle();
    XPMSIM_SetCecDevice(8, 17, "Console", 0);
  }
}

TEST_F(InputSelectionTest, ANewDeviceNameShowsInBothLists) {
  ExternalInputDialog* dialog = OpenInputs();
  ASSERT_NE(dialog, nullptr);
  DownTo(15);
  Key(Core::Right);
  auto* devices = Open<CecInputDialog>(WinIDs::WIN_ID_CecInputDialog);
  ASSERT_NE(devices, nullptr);
  XPMSIM_SetCecDevice(4, 15, "Player", 1);
  EXPECT_EQ(root->DispatchEvent(Ew::New<Events::CEC_EVENT_NAME_UPDATED>()), &devices->List);
  Cycle();
  auto* row = Ew::Cast<ListForm::CecInputItem>(devices->List.GetCtrlAt(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(A(row->Text), "1 Player");
  EXPECT_EQ(A(RowOf(dialog, 15)->LabelText), "Player");
}

TEST_F(InputSelectionTest, WithoutDevicesRightOpensNothing) {
  XPMSIM_ClearCecDevices();
  ExternalInputDialog* dialog = OpenInputs();
  ASSERT_NE(dialog, nullptr);
  DownTo(15);
  ASSERT_EQ(FocusedSource(dialog), 15);
  EXPECT_EQ(RowOf(dialog, 15)->CecFlag, 0);
  EXPECT_FALSE(RowOf(dialog, 15)->RightArrow.Visible);
  Key(Core::Right);
  EXPECT_EQ(Open<CecInputDialog>(WinIDs::WIN_ID_CecInputDialog), nullptr);
  EXPECT_EQ(Open<ExternalInputDialog>(WinIDs::WIN_ID_ExternalInputDialog), dialog);
}

TEST_F(InputSelectionTest, TimesOutOnlyWhileItHasTheFocus) {
  ExternalInputDialog* dialog = OpenInputs();
  ASSERT_NE(dialog, nullptr);
  Wait(14000);
  Key(Core::Down);
  Wait(14000);
  EXPECT_NE(Open<ExternalInputDialog>(WinIDs::WIN_ID_ExternalInputDialog), nullptr) << "a move restarts the time-out";
  popups->OnSetFocus(nullptr);
  Wait(30000);
  EXPECT_NE(Open<ExternalInputDialog>(WinIDs::WIN_ID_ExternalInputDialog), nullptr);
  popups->OnSetFocus(dialog);
  Wait(15000);
  EXPECT_EQ(Open<ExternalInputDialog>(WinIDs::WIN_ID_ExternalInputDialog), nullptr);
}

}  // namespace
}  // namespace InputsTests
