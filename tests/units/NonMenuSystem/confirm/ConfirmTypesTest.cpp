// Every confirm type opens with its caption, text, buttons, focus, time-out
// and actions; the keys, the answers and the way the dialog leaves.
#include <string>

#include "confirm_fixture.h"
#include "units/Constants/Messages.h"
#include "units/Events/MediaEvents.h"
#include "units/Events/PowerEvents.h"

namespace ConfirmTests {
namespace {

using NonMenuSystem::ConfirmMultiOptionDialog;
using Dialog = ConfirmMultiOptionDialog;
using Action = void (Dialog::*)(XObject*);


// The method is a template argument, so &Slot<&Dialog::X> is an ordinary function pointer. The
// constant table can hold it before any dialog exists, and the test calls it later with the open
// dialog to get the slot to compare with.
template <Action Method>
XSlot Slot(Dialog* dialog) {
  return Ew::MakeSlot<Method>(dialog);
}
// ClearAll is named through WidgetClass and not Dialog, so it gets a function of its own instead
// of going through Slot.
XSlot ClearAllSlot(Dialog* dialog) { return Ew::MakeSlot<&NonMenuSystem::WidgetClass::ClearAll>(dialog); }
// Stands for "no action": the slot is empty and the dialog is ignored. Type 0 expects it for Yes,
// type 6 for its time-out.
XSlot NoSlot(Dialog*) { return XSlot{}; }

// Both halves must agree, so the right method bound to a different dialog still counts as a
// difference.
bool Same(XSlot a, XSlot b) { return a.Object == b.Object && a.Proc == b.Proc; }

constexpr const char* kReset = "Are you sure you want to reset to default settings?";
constexpr const char* kDeleteRecord = "Are you sure to delete this record?";

// What one type must look like right after opening. The three actions are functions of the dialog,
// because a slot can be built only once its object is known.
struct TypeRow {
  int32_t type;
  const char* caption;
  const char* message;  // a text ending in "..." is checked up to there
  XSlot (*yes)(Dialog*);
  XSlot (*no)(Dialog*);
  const char* yesLabel;
  const char* noLabel;
  bool yesFocused;
  // In milliseconds. Where the text names a time the two agree: type 64 says 15 seconds and has
  // 15000, type 63 says one minute and has 60000.
  int32_t timeOut;
  XSlot (*timeOutAction)(Dialog*);
  int32_t layer;
  // The value when the type is opened by Confirm with the type alone. It also depends on where the
  // dialog was opened from, as the screen saver reset test further down shows.
  bool shortcut;
};

// For the resets that differ only in type and Yes action. No has the focus, so a stray OK does not
// reset anything, and the time-out clears the popups without resetting.
#define RESET(type, action) \
  {type, "Reset", kReset, &Slot<&Dialog::action>, &Slot<&Dialog::EnterPrevState>, "OK", "Cancel", false, 15000, &ClearAllSlot, 32, true}
// For the recording questions, labelled Yes and No. The row picks the focus: starting and stopping
// pass true and rest on Yes, while the deleting rows pass false and rest on No.
#define RECORD(type, caption, message, action, yesFocused, layer) \
  {type, caption, message, &Slot<&Dialog::action>, &Slot<&Dialog::EnterPrevState>, "Yes", "No", yesFocused, 15000, &ClearAllSlot, layer, false}

// Types 0, 8, 44 and 69 have no question of their own: they show the plain reset text and their
// Yes has no action. The texts of types 4, 21 and 64 hold values from the device, so those rows
// match only with the state that SetUp prepares.
const TypeRow kRows[] = {
    {0, "Reset", kReset, &NoSlot, &Slot<&Dialog::EnterPrevState>, "OK", "Cancel", false, 15000, &ClearAllSlot, 32, true},
    {2, "Quick Setup",
     "This may change the features available on your TV.\u00a0 In some cases, all existing channels may be "
     "cleared.\u00a0 Continue?",
     &Slot<&Dialog::StartQuickSetup>, &Slot<&Dialog::EnterPrevState>, "OK", "Cancel", false, 15000, &ClearAllSlot, 32,
     true},
    {3, "Deactivation",
     "All Netflix information will be erased. To use Netflix, you may need to execute activation again.\nDo you want "
     "to deactivate Netflix?",
     &Slot<&Dialog::DeactivateNetAppSlot>, &Slot<&Dialog::EnterPrevState>, "OK", "Cancel", false, 15000,
     &ClearAllSlot, 32, true},
    {4, "", "The 3D viewing time, 42 minutes has elapsed.\nDo you wish to continue viewing?\n",
     &Slot<&Dialog::Continue3DSlot>, &Slot<&Dialog::Abort3DSlot>, "OK", "Cancel", false, 60000, &ClearAllSlot, 32,
     false},
    {5, "VUDU Deactivation",
     "Are you sure you want to deactivate your VUDU service on this television? Deactivating VUDU will remove this "
     "device from your VUDU account.",
     &Slot<&Dialog::DeactivateNetAppSlot>, &Slot<&Dialog::EnterPrevState>, "OK", "Cancel", false, 15000,
     &ClearAllSlot, 32, true},
    {6, "",
     "You will not be able to use any of the television\u2019s features while the upgrade is being performed.  Once "
     "started, the upgrade process cannot be canceled.  Are you sure you want to upgrade your television\u2019s "
     "software?",
     &Slot<&Dialog::CorfirmUpdate>, &Slot<&Dialog::USBUpdateAbort>, "OK", "Cancel", false, 15000, &NoSlot, 32, false},
    {8, "Reset", kReset, &NoSlot, &Slot<&Dialog::EnterPrevState>, "OK", "Cancel", false, 15000, &ClearAllSlot, 32, true},
    RESET(17, ResetAllPictureSettingsSlot),
    RESET(18, ResetAdvancedPictureSettingsSlot),
    RESET(19, ResetExpertPictureSettingsSlot),
    RESET(20, ResetColorTemperatureSlot),
    {21, "Copy to All Inputs",
     "This will copy settings to all inputs with a matching Picture Mode. Are you sure you wish to copy?\n\nPicture "
     "Mode: Standard",
     &Slot<&Dialog::CopyToAllInputsSlot>, &Slot<&Dialog::EnterPrevState>, "OK", "Cancel", false, 15000,
     &ClearAllSlot, 32, true},
    RESET(22, ResetBaseColorSettingsSlot),
    {33, "Reset TV", "All previous settings will be deleted. Continue?", &Slot<&Dialog::ResetAllSlot>,
     &Slot<&Dialog::EnterPrevState>, "OK", "Cancel", false, 15000, &ClearAllSlot, 32, true},
    {34, "Delete PIN", "Are you sure you want to delete your PIN?", &Slot<&Dialog::DeletePinSlot>,
     &Slot<&Dialog::EnterPrevState>, "OK", "Cancel", false, 15000, &ClearAllSlot, 32, true},
    RESET(35, ResetRatingSlot),
    {36, "3D PIN", "Are you sure you want to delete your PIN?", &Slot<&Dialog::Delete3DPinSlot>,
     &Slot<&Dialog::EnterPrevState>, "OK", "Cancel", false, 15000, &ClearAllSlot, 32, true},
    RESET(37, ResetAutoInputSlot),
    RESET(38, ResetRRTSlot),
    RESET(39, ResetChBrowserSlot),
    RESET(40, ResetDigitalCC),
    RESET(41, ResetPicturePosition),
    RESET(42, ResetPCSettings),
    {43, "Reset Yahoo! TV Widgets",
     "Resetting Yahoo! TV Widgets will erase all your personal data and profile settings and restore their factory "
     "defaults. Are you sure you want to reset Yahoo! TV Widgets?",
     &Slot<&Dialog::DeactivateNetAppSlot>, &Slot<&Dialog::EnterPrevState>, "OK", "Cancel", false, 15000,
     &ClearAllSlot, 32, true},
    {44, "Reset", kReset, &NoSlot, &Slot<&Dialog::EnterPrevState>, "OK", "Cancel", false, 15000, &ClearAllSlot, 32, true},
    {49, "", "A software upgrade is available. Do you wish to upgrade ?", &NoSlot, &Slot<&Dialog::EnterPrevState>,
     "OK", "Cancel", false, 15000, &NoSlot, 32, false},
    {50, "",
     "A software upgrade is available. It will take more than 10 minutes to complete the upgrade. Do you still wish "
     "to perform the upgrade?",
     &NoSlot, &Slot<&Dialog::USBUpdateAbort>, "OK", "Cancel", false, 15000, &NoSlot, 32, false},
    RESET(51, ResetAudioSlot),
    RESET(52, ResetCCSettings),
    RESET(53, ResetLocksSlot),
    RESET(54, ResetScreenSaver),
    RECORD(55, "Start Record", "Are you sure to record this show?", StartRecord, true, 128),
    RECORD(56, "Stop Record", "Are you sure to stop recording?", StopRecord, true, 32),
    RECORD(57, "Start Timeshift", "Are you sure to start timeshift?", StartTimeshift, true, 32),
    RECORD(58, "Stop Timeshift", "Are you sure to stop timeshift?", StopTimeshift, true, 32),
    RECORD(59, "Delete File", "Are you sure to delete this movie?", DeleteMovieFile, false, 32),
    RESET(60, ResetScaleWindow),
    RECORD(61, "Delete Recorded Show", "Are you sure to delete this show?", DeleteRecordedShow, false, 128),
    RECORD(62, "Delete Scheduled Record", kDeleteRecord, DeleteScheduledRecord, false, 128),
    {63, "Power Down By Timer Expired",
     "Are you sure to power down this device? If any operations are not executed in one minute, the device will be "
     "powered down automatically.",
     &Slot<&Dialog::StandbyByTimerExpired>, &Slot<&Dialog::EnterPrevState>, "Yes", "No", true, 60000,
     &Slot<&Dialog::StandbyByTimerExpired>, 32, false},
    {64, "Timer Record Warning",
     "The channel  of the tuner 1 will start recording in 15 seconds, are you sure to start this recording? If select "
     "No button, this recording will be cancelled.",
     &Slot<&Dialog::StartTimerRecord>, &Slot<&Dialog::CancelTimerRecordAndClose>, "Yes", "No", true, 15000,
     &Slot<&Dialog::StartTimerRecordAndClose>, 32, false},
    {65, "Record Sleep Warning",
     "System will go to standby in 30 seconds. Select Yes to stop recording at once and turn system to standby. "
     "Select No to cancel this action and system continues recording.",
     &Slot<&Dialog::StopAllRecordAndSleep>, &Slot<&Dialog::CancelPowerOff>, "Yes", "No", true, 30000,
     &Slot<&Dialog::Standby>, 32, false},
    RECORD(66, "Delete EPG Record", kDeleteRecord, DeleteEPGRecord, false, 128),
    RECORD(67, "Delete Channel Logo", "Are you sure to delete the logo image of this channel?", DeleteChannelLogo,
           false, 128),
    {68, "USB Disk FAT32 Warning",
     "USB device partition is inadequate for recording. Please re-format your USB device from main MENU under "
     "MENU->Record-> USB Disk Format or select Format button.",
     &NoSlot, &Slot<&Dialog::EnterPrevState>, "Format", "Cancel", false, 120000, &ClearAllSlot, 32, false},
    {69, "Reset", kReset, &NoSlot, &Slot<&Dialog::EnterPrevState>, "OK", "Cancel", false, 15000, &ClearAllSlot, 32, true},
};
#undef RESET
#undef RECORD

class ConfirmTypesTest : public ConfirmTest {
 protected:
  void SetUp() override {
    ConfirmTest::SetUp();
    // With no timer the channel in the type 64 text is empty, which is why its row has two spaces
    // after "The channel".
    device->EditedTimer = nullptr;
    // Appears in the type 4 row as "42 minutes".
    device->ThreeDLockMinutes = 42;
    // Preset 2 is the "Standard" at the end of the type 21 row.
    device->OnSetVideoPreset(2);
  }
};

TEST_F(ConfirmTypesTest, EveryTypeOpensWithItsFields) {
  for (const TypeRow& row : kRows) {
    SCOPED_TRACE("type " + std::to_string(row.type));
    Dialog* dialog = Confirm(row.type);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ConfirmType, row.type);
    EXPECT_EQ(A(dialog->Caption), row.caption);
    EXPECT_TRUE(dialog->CaptionText.Visible) << "the caption band stays";
    // Compared as UTF-8 because some messages hold no-break spaces and curly apostrophes. The
    // stored warning and the string of the text view are checked apart, so a view that was not
    // updated shows up.
    EXPECT_EQ(Utf8(dialog->WarningInfo), row.message);
    EXPECT_EQ(Utf8(dialog->WarningText.String), row.message);
    // The expected slot is built from this very dialog, since Same compares the object as well as
    // the method.
    EXPECT_TRUE(Same(dialog->OnYesSlot, row.yes(dialog))) << "Yes action";
    EXPECT_TRUE(Same(dialog->OnNoSlot, row.no(dialog))) << "No action";
    EXPECT_EQ(A(dialog->YesButton.Text), row.yesLabel);
    EXPECT_EQ(A(dialog->NoButton.Text), row.noLabel);
    EXPECT_EQ(A(dialog->YesButtonLabel), row.yesLabel);
    EXPECT_EQ(dialog->Focus.get(), row.yesFocused ? &dialog->YesButton : &dialog->NoButton);
    EXPECT_EQ(dialog->TimeOutValue, row.timeOut);
    EXPECT_TRUE(Same(dialog->OnTimeOut, row.timeOutAction(dialog))) << "time-out action";
    EXPECT_EQ(dialog->Layer, row.layer);
    EXPECT_EQ(dialog->IsShortcut, row.shortcut);
    EXPECT_EQ(dialog->WinID, WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
    // The width is the same for all types; only the height follows the text, so the button checks
    // below measure from the foot.
    EXPECT_EQ(Size(dialog->Bounds).X, 530);
    // The buttons sit on one line near the foot, 20 pixels apart.
    int32_t height = Size(dialog->Bounds).Y;
    // Both buttons are 110 wide and 27 high. Together with their gap they take 240 of the 530
    // pixels, from 145 to 385, which leaves 145 on each side.
    EXPECT_EQ(dialog->YesButton.Bounds, Core::MakeRect(145, height - 52, 255, height - 25));
    EXPECT_EQ(dialog->NoButton.Bounds, Core::MakeRect(275, height - 52, 385, height - 25));
    EXPECT_EQ(dialog->WarningText.Bounds.Point1, (XPoint{19, 47}));
    popups->ClearAll(nullptr);
    Cycle();
    // Stops the walk if the dialog is still open, because a leftover one could disturb every row
    // after it.
    ASSERT_EQ(OpenConfirm(), nullptr);
  }
}

TEST_F(ConfirmTypesTest, StateDependentTexts) {
  // The current picture mode after "Picture Mode: ".
  const char* presets[] = {"Lumivo", "Sports", "Standard", "Movie 1", "Movie 2", "Store", "Game", "PC"};
  for (int32_t preset = 0; preset < 8; ++preset) {
    SCOPED_TRACE(preset);
    // Set before the dialog opens, since the text is read straight after Confirm. The loop number
    // is the preset and also the index of its expected name.
    device->OnSetVideoPreset(preset);
    Dialog* dialog = Confirm(NonMenuSystem::ConfirmTypeCopyToAllInputs);
    ASSERT_NE(dialog, nullptr);
    std::string text = A(dialog->WarningInfo);
    // Takes all that follows the last ": ", so "Picture Mode: Movie 1" gives "Movie 1" and extra
    // text after the name would fail.
    EXPECT_EQ(text.substr(text.rfind(": ") + 2), presets[preset]);
    popups->ClearAll(nullptr);
    Cycle();
  }
  // The timer recording warning names the active timer's channel and tuner.
  struct TimerCase {
    int32_t source, major, minor;
    const char* start;
  } timers[] = {{0, 7, 1, "The channel 7-1 of the tuner 1 will"}, {1, 12, 3, "The channel 12-3 of the tuner 2 will"}};
  for (const TimerCase& c : timers) {
    auto* timer = Ew::New<Structures::TimerData>();
    // Source counts from 0 and the text from 1: source 1 with channel 12 and 3 reads "12-3 of the
    // tuner 2".
    timer->Source = c.source;
    timer->Major = c.major;
    timer->Minor = c.minor;
    device->EditedTimer = timer;
    Dialog* dialog = Confirm(NonMenuSystem::ConfirmTypeTimerRecordWarning);
    ASSERT_NE(dialog, nullptr);
    // rfind from position 0 can match only at the very start, so this is a prefix test. The rest
    // of the message is already covered by the type 64 row.
    EXPECT_EQ(A(dialog->WarningInfo).rfind(c.start, 0), 0u) << A(dialog->WarningInfo);
    popups->ClearAll(nullptr);
    Cycle();
  }
  // French and Spanish texts where the rows have them; the recording rows
  // keep their one text.
  struct LanguageCase {
    XLangId language;
    int32_t type;
    const char* caption;
  } languages[] = {{1, 33, "Réinitialiser le téléviseur"}, {2, 33, "Restablecer TV"}, {1, 56, "Stop Record"}};
  for (const LanguageCase& c : languages) {
    // Switched before opening, so that the dialog picks up its caption in this language.
    EwSetLanguage(c.language);
    Dialog* dialog = Confirm(c.type);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Utf8(dialog->Caption), c.caption);
    popups->ClearAll(nullptr);
    Cycle();
  }
  // This class has no TearDown of its own, and the other tests here compare English texts.
  EwSetLanguage(0);
}

TEST_F(ConfirmTypesTest, AWarningOfTheSameHeightKeepsTheSizeAnotherGrowsIt) {
  Dialog* dialog = Confirm(0);
  ASSERT_NE(dialog, nullptr);
  XPoint before = Size(dialog->Bounds);
  int32_t textHeight = Core::RectHeight(dialog->WarningText.Bounds);
  dialog->OnSetWarningInfo(S("Another question of one line?"));
  EXPECT_EQ(Size(dialog->Bounds).Y, before.Y) << "same text height";
  // Each line feed starts a new line, so this text takes at least four lines against the single
  // one before.
  dialog->OnSetWarningInfo(S("One\nTwo\nThree\nFour"));
  int32_t grown = Core::RectHeight(dialog->WarningText.Bounds);
  // An assertion and not an expectation: if the text had not grown, the size check below would
  // prove nothing.
  ASSERT_GT(grown, textHeight);
  // The text starts 47 below the top, and 63 pixels remain under it for the buttons and their
  // margins. A text 80 high gives a dialog of 190: the text ends at 127 and the buttons run from
  // 138 to 165.
  EXPECT_EQ(Size(dialog->Bounds).Y, grown + 110) << "frame width 0 with the caption shown";
  EXPECT_EQ(Size(dialog->Bounds).X, before.X);
}

// Type 0 opens on No, the right one of the two buttons. Each press therefore goes over an edge and
// not to a neighbour, which is what makes this a test of wrapping.
TEST_F(ConfirmTypesTest, ArrowsWrapBetweenTheButtons) {
  Dialog* dialog = Confirm(0);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->Focus.get(), &dialog->NoButton);
  Key(Core::Right);
  EXPECT_EQ(dialog->Focus.get(), &dialog->YesButton) << "RIGHT on the right button wraps";
  Key(Core::Left);
  EXPECT_EQ(dialog->Focus.get(), &dialog->NoButton) << "LEFT on the left button wraps";
}

TEST_F(ConfirmTypesTest, KeysThatLeaveByType) {
  // One key pressed on a freshly opened dialog. Type 0 leaves on all three leaving keys, type 4 on
  // EXIT and CLEAR but not on RETURN or MENU, and the update types 6 and 50 stay open for the keys
  // tried.
  struct Case {
    int32_t type;
    uint16_t key;
    bool closes;
  } cases[] = {
      {0, Core::Exit, true},          {0, Core::Return, true},          {0, Core::Clear, true},
      {4, Core::Exit, true},          {4, Core::Clear, true},           {4, Core::Return, false},
      {4, Core::Menu, false},         {6, Core::Exit, false},           {6, Core::Return, false},
      {50, Core::Exit, false},        {50, Core::Clear, false},         {64, Core::Return, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " key " + std::to_string(c.key));
    Dialog* dialog = Confirm(c.type);
    ASSERT_NE(dialog, nullptr);
    // Key must give back the dialog whether it closes or stays. A key that does not close it is
    // thus still taken by the dialog. Only the pointer is compared, as the dialog may have left by
    // now.
    EXPECT_EQ(Key(c.key), dialog);
    EXPECT_EQ(OpenConfirm() == nullptr, c.closes);
    popups->ClearAll(nullptr);
    Cycle();
  }
  // The update questions never close on their own.
  for (int32_t type : {6, 49, 50}) {
    Confirm(type);
    // Forty times the 15000 of their rows. These types do have a time-out value but an empty
    // time-out action, so the dialog must still be there.
    Wait(600000);
    EXPECT_NE(OpenConfirm(), nullptr) << type;
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(ConfirmTypesTest, RemovingTheUpdateMediumClosesTheUpgradeQuestion) {
  // Put in place first, so that its absence at the end shows that the dialog removed it.
  store->PutString(S("USBUpdate"), S("/mnt/removable/usba/update.bin"));
  Dialog* dialog = Confirm(NonMenuSystem::ConfirmTypeUSBUpgrade);
  ASSERT_NE(dialog, nullptr);
  // The event goes straight to the dialog, which must return itself to show that it handled it.
  EXPECT_EQ(dialog->HandleEvent(Ew::New<Events::MediaRemovedEvent>()), dialog);
  Cycle();
  EXPECT_EQ(OpenConfirm(), nullptr);
  EXPECT_FALSE(store->IsStringExist(S("USBUpdate")));
}

TEST_F(ConfirmTypesTest, ResetFromAMenuPageReturnsToItAndAShortcutReturnsToTheMenu) {
  // Opened from a menu page: Yes resets and the page comes back.
  Dialog* dialog = Confirm(NonMenuSystem::ConfirmTypeResetScreenSaver, Constants::MSG_FROM_QUICKMENU, &Page::EwClass);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->IsShortcut);
  EXPECT_EQ(dialog->NextState, &Page::EwClass);
  // The dialog opens on No, so LEFT is needed to reach Yes before OK presses it.
  Key(Core::Left);
  Key(Core::Ok);
  EXPECT_EQ(OpenConfirm(), nullptr);
  auto* page = Open<Page>(0x7F00001);
  ASSERT_NE(page, nullptr);
  // The origin given to Confirm travels on through the dialog to the page, and the page also
  // learns which class it came from.
  EXPECT_EQ(page->Mode, Constants::MSG_FROM_QUICKMENU);
  EXPECT_EQ(page->PrevState, &ConfirmMultiOptionDialog::EwClass);
  // The delay after the reset, which shows that the Yes action ran and the dialog did more than
  // change screens.
  EXPECT_EQ(store->GetInteger(S("ScreenSaverActivationDelay")), 30);
  popups->ClearAll(nullptr);
  Cycle();

  // A shortcut: Yes sends the two appearance messages and opens nothing.
  listener->Seen.clear();
  // The same type and page class as above; only the origin differs, and it alone turns the dialog
  // into a shortcut.
  dialog = Confirm(NonMenuSystem::ConfirmTypeResetScreenSaver, Constants::MSG_FROM_NONMENUSYSTEM, &Page::EwClass);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsShortcut);
  Key(Core::Left);
  Key(Core::Ok);
  EXPECT_EQ(OpenConfirm(), nullptr);
  // The page class was given here too, so this shows that a shortcut does not go on to it.
  EXPECT_EQ(Open<Page>(0x7F00001), nullptr);
  // Seen was cleared before this half, so messages from the first reset are not counted.
  EXPECT_EQ(listener->Count(Constants::MSG_CHANGE_APPEARANCE, 1), 1);
}

TEST_F(ConfirmTypesTest, ResetTVRunsTheFactoryResetAndOpensNothing) {
  Dialog* dialog = Confirm(NonMenuSystem::ConfirmTypeResetTV, Constants::MSG_FROM_QUICKMENU, &Page::EwClass);
  ASSERT_NE(dialog, nullptr);
  // Makes sure there is a next screen to open. Otherwise finding no page at the end would say
  // nothing about the reset.
  dialog->NextState = &Page::EwClass;
  Key(Core::Left);
  Key(Core::Ok);
  // The cast gives null for any other event, so this checks the kind of event the application
  // received, not just that one arrived.
  EXPECT_NE(Ew::Cast<Events::XPM_EVENT_FACTORY_RESET>(app->Seen.get()), nullptr);
  EXPECT_EQ(Open<Page>(0x7F00001), nullptr) << "no next screen after the reset";
}

TEST_F(ConfirmTypesTest, NoReturnsToThePreviousScreenWithItsValue) {
  // The start-record question hands 2 to the screen before it when its flag
  // was set, else 1.
  for (bool flag : {true, false}) {
    // Built by hand instead of through Confirm, because the flag has to be set on the parameter.
    // The dialog takes it over as OpenFlag.
    auto* parameter = Ew::New<SkinBin::UserRefInt>();
    parameter->Value = NonMenuSystem::ConfirmTypeStartRecord;
    parameter->Flag = flag;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &ConfirmMultiOptionDialog::EwClass;
    state->Parameter = parameter;
    auto* dialog = Ew::Cast<Dialog>(popups->ChangeState(state));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->OpenFlag, flag);
    // No runs EnterPrevState, so the dialog needs a previous screen to return to.
    dialog->PrevState = &Page::EwClass;
    // The start-record question opens on Yes, so RIGHT moves to No and OK then presses it.
    Key(Core::Right);
    Key(Core::Ok);
    auto* page = Open<Page>(0x7F00001);
    ASSERT_NE(page, nullptr);
    // The answer reaches the page as its Value: the first round has the flag set and gives 2, the
    // second has it clear and gives 1.
    EXPECT_EQ(page->Value, flag ? 2 : 1);
    popups->ClearAll(nullptr);
    Cycle();
  }
}

}  // namespace
}  // namespace ConfirmTests
