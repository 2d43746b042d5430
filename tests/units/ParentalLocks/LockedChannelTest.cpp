// The PIN dialogs of a locked channel or input: the bar a lock reason
// opens, the right PIN lifting the locks until the next channel change, the
// shared lock-out after five wrong PINs (on the manual clock), no PIN
// stored unlocking nothing, the keys the bar keeps, and the temporary
// unlock that Mute opens from the lock warning.
#include <cstring>

#include "parental_fixture.h"
#include "platform/xpm_channels.h"
#include "units/Events/AcquisitionEvents.h"

namespace ParentalTests {
namespace {

using NonMenuSystem::DirectMessageBar;
using ParentalLocks::ChannelLockEnterPin;
using ParentalLocks::TempUnlock;

// The six leading spaces are part of the text: the tests compare the whole MessageInfo string, so
// trimming them here makes every comparison fail.
constexpr const char* kWrongPin = "      Incorrect PIN code, please try again!";
constexpr const char* kPinLocked = "      Too many incorrect PINs. Please wait one minute and try again.";

// The tests raise a lock reason or open a dialog, type digits, then read three things back: the
// form under WIN_ID_PinEntry, the text of the message bar, and the set's locks state, where 2
// means the locks are in force and 1 means they are lifted.
class LockedChannelTest : public ParentalTest {
 protected:
  void SetUp() override {
    ParentalTest::SetUp();
    // A known channel must be current before Report runs, because Report copies its Major and
    // Minor into the event.
    ASSERT_EQ(device->SetChannelApi(0, 13, 3), 0);
  }
  // The middleware reports the main window's channel with the reason, as
  // the event agent offers it the second time.
  void Report(int32_t reason) {
    auto* acquired = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
    Structures::VirtualChannel* current = device->GetCurrentChannel();
    acquired->Channel.Major = current->Major;
    acquired->Channel.Minor = current->Minor;
    acquired->Reason = reason;
    acquired->RetryCount = 2;
    // The event goes into the agent before the message is sent, so it is already cached when the
    // message that carries it is handled.
    events->InsertEvent(acquired);
    Send(Constants::MSG_EVENT_CACHED, -1, acquired);
  }
  // Bar and Unlock look under the same window id; the class in the cast tells the two dialogs
  // apart, so each yields null while the other one is open.
  ChannelLockEnterPin* Bar() { return Ew::Cast<ChannelLockEnterPin>(widgets->FindForm(WinIDs::WIN_ID_PinEntry)); }
  TempUnlock* Unlock() { return Ew::Cast<TempUnlock>(widgets->FindForm(WinIDs::WIN_ID_PinEntry)); }
  // With no bar open this gives an empty string, so a missing message shows up as a failed
  // comparison.
  std::string Message() {
    auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
    return bar ? A(bar->MessageInfo) : "";
  }
  // Types digits; a message bar from the try before is read and closed first.
  void Type(const std::string& digits) {
    // Closing the old bar means that a later Message() can only return what this try brought up.
    if (auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar)) bar->Close();
    Cycle();
    // The digit is added to Key0, so '7' becomes Key0 + 7; this relies on the ten digit keys
    // having consecutive codes.
    for (char digit : digits) Key(static_cast<uint16_t>(Core::Key0 + (digit - '0')));
  }
  static int LocksState() {
    // Starting at -1 keeps a call that writes nothing from passing as state 1 or 2.
    int state = -1;
    XPM_GetParentalLocksState(&state);
    return state;
  }
};

TEST_F(LockedChannelTest, ALockReasonOpensTheBarAndTheRightPinLiftsTheLocksUntilTheChannelChanges) {
  ASSERT_EQ(store->PutPin(S("Password"), S("1357")), 0);
  for (int32_t reason : {4, 5, 0x14, 0x17}) {
    SCOPED_TRACE(reason);
    Report(reason);
    ChannelLockEnterPin* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Layer, 0x20);
    EXPECT_EQ(bar->Bounds.Point1, (XPoint{255, 440}));
    EXPECT_EQ(bar->Focus.get(), &bar->PinField);
    EXPECT_EQ(A(bar->Message.String), "This channel is locked. Enter PIN Code");
    Report(reason);
    EXPECT_EQ(Bar(), bar) << "a second report leaves the open bar";
    // Without this the next reason would find the bar already open and prove nothing about opening
    // it.
    CloseAll();
  }

  Report(4);
  ChannelLockEnterPin* bar = Bar();
  ASSERT_NE(bar, nullptr);
  // No key confirms the entry: the fourth digit alone makes the bar check the PIN.
  Type("1357");
  EXPECT_EQ(Bar(), nullptr);
  EXPECT_EQ(LocksState(), 1) << "lifted for this channel";
  ASSERT_EQ(device->SetChannelApi(0, 4, 1), 0);
  EXPECT_EQ(LocksState(), 2) << "the next channel change brings the locks back";
  Report(4);
  EXPECT_NE(Bar(), nullptr) << "another locked channel asks again";
}

TEST_F(LockedChannelTest, FiveWrongPinsLockEntryForAMinute) {
  ASSERT_EQ(store->PutPin(S("Password"), S("1357")), 0);
  Report(4);
  ASSERT_NE(Bar(), nullptr);
  // Four wrong tries still get the plain message; the fifth, after the loop, is the one that
  // starts the lock-out.
  for (int i = 0; i < 4; ++i) {
    Type("0000");
    EXPECT_EQ(Message(), kWrongPin);
  }
  Type("0000");
  EXPECT_EQ(Message(), kPinLocked);
  auto* wrong = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ChannelLockEnterPin* bar = Bar();
  ASSERT_NE(wrong, nullptr);
  ASSERT_NE(bar, nullptr);
  // GetCenterPosition sees only the two sizes, so its result is an offset inside the PIN bar, and
  // the bar's own corner has to be added to get the screen position.
  XPoint offset = device->GetCenterPosition(Size(bar->Bounds), Size(wrong->Bounds));
  EXPECT_EQ(wrong->Bounds.Point1, (XPoint{bar->Bounds.Point1.X + offset.X, bar->Bounds.Point1.Y + offset.Y}))
      << "centred on the PIN bar";

  Type("1357");
  EXPECT_EQ(Message(), kPinLocked) << "the right PIN is refused while locked";
  EXPECT_EQ(LocksState(), 2);
  // The minute runs from the fifth wrong PIN. Tries refused at 0 ms and 59999 ms must not restart
  // it, or the one at 60000 ms would fail too.
  Wait(59999);
  Type("1357");
  EXPECT_EQ(LocksState(), 2) << "one millisecond early";
  Wait(1);
  Type("1357");
  EXPECT_EQ(LocksState(), 1);
  EXPECT_EQ(Bar(), nullptr);
}

TEST_F(LockedChannelTest, WithNoPinStoredNothingUnlocks) {
  Report(4);
  ASSERT_NE(Bar(), nullptr);
  // Three tries stay below the five that start the lock-out, so each one must get the wrong PIN
  // message and not the locked one.
  for (const char* digits : {"0000", "2958", "1234"}) {
    Type(digits);
    EXPECT_EQ(Message(), kWrongPin) << digits;
    EXPECT_EQ(LocksState(), 2);
  }
  EXPECT_NE(Bar(), nullptr);
}

TEST_F(LockedChannelTest, TheBarKeepsExitAndBackButAChannelChangeLeavesIt) {
  Report(4);
  ChannelLockEnterPin* bar = Bar();
  ASSERT_NE(bar, nullptr);
  for (uint16_t key : {Core::Exit, Core::Return, Core::Clear}) {
    // Key's result is compared as well, because the bar has to take the key itself and not merely
    // stay open.
    EXPECT_EQ(Key(key), bar) << key;
    EXPECT_EQ(Bar(), bar);
  }
  Wait(60000);
  EXPECT_EQ(Bar(), bar) << "it never closes by itself";
  Key(Core::ChannelUp);
  EXPECT_EQ(Bar(), nullptr);
}

TEST_F(LockedChannelTest, AgingModeOpensNoBar) {
  device->OnSetTVAgingMode(1);
  Report(4);
  EXPECT_EQ(Bar(), nullptr);
  // ParentalTest::TearDown does not reset aging mode. The check above is an EXPECT, so this line
  // runs even when it fails.
  device->OnSetTVAgingMode(0);
}

TEST_F(LockedChannelTest, MuteOnTheLockWarningOpensTheTemporaryUnlock) {
  struct Case {
    int32_t status;
    bool opens;
  };
  for (const Case& c : {Case{4, true}, Case{5, true}, Case{0x17, true}, Case{1, false}}) {
    SCOPED_TRACE(c.status);
    auto* acquired = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
    acquired->Reason = c.status;
    // No MSG_EVENT_CACHED follows here: the event only sits in the agent, and its Reason decides
    // whether Mute opens the unlock.
    acquired->Handled = true;
    events->InsertEvent(acquired);
    Send(Constants::MSG_SHOW_MESSAGE, NonMenuSystem::DirectMsgTypeChannelSourceWarning);
    ASSERT_NE(Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), nullptr);
    Key(Core::Mute);
    EXPECT_EQ(Unlock() != nullptr, c.opens);
    if (c.opens) {
      EXPECT_EQ(Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), nullptr) << "the warning gives way";
      EXPECT_EQ(A(Unlock()->Caption), "Locked");
    }
    CloseAll();
    // Removing the event leaves the next case with its own Reason only.
    events->DeleteEvent(acquired);
  }
}

TEST_F(LockedChannelTest, TheTemporaryUnlockTakesExactlyTheStoredPin) {
  struct Case {
    const char* what;
    const char* stored;  // null: no PIN
    const char* typed;
    bool unlocks;
  };
  const Case cases[] = {
      {"no PIN stored and nothing typed", nullptr, "", false},
      {"no PIN stored and four digits", nullptr, "1234", false},
      {"three digits of the PIN", "1357", "135", false},
      {"another PIN", "1357", "1358", false},
      {"the PIN", "1357", "1357", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XPMSIM_ResetSettings();
    // The count of wrong PINs is shared and four of the five cases add to it; clearing it keeps
    // the cases independent of their order.
    popups->WrongPinCount = 0;
    if (c.stored) {
      ASSERT_EQ(store->PutPin(S("Password"), S(c.stored)), 0);
    } else
      store->RemoveString(S("Password"));
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &TempUnlock::EwClass;
    TempUnlock* dialog = Ew::Cast<TempUnlock>(popups->ChangeState(state));
    Cycle();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Focus.get(), &dialog->PinField);
    Type(c.typed);
    EXPECT_EQ(dialog->PinField.NumDigits, static_cast<int32_t>(std::strlen(c.typed)));
    EXPECT_EQ(Unlock(), dialog) << "digits alone check nothing";
    // Unlike the bar, this dialog compares the PIN only on Done, so even four right digits leave
    // it open until this signal.
    EwSignal(dialog->DoneButton.OnActivate, &dialog->DoneButton);
    Cycle();
    EXPECT_EQ(LocksState(), c.unlocks ? 1 : 2);
    EXPECT_EQ(Unlock() == nullptr, c.unlocks);
    if (!c.unlocks) {
      EXPECT_EQ(Message(), kWrongPin);
      EXPECT_EQ(dialog->PinField.NumDigits, 0) << "the next try starts empty";
    }
    CloseAll();
  }
}

TEST_F(LockedChannelTest, CancelClosesTheTemporaryUnlock) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &TempUnlock::EwClass;
  TempUnlock* dialog = Ew::Cast<TempUnlock>(popups->ChangeState(state));
  Cycle();
  ASSERT_NE(dialog, nullptr);
  Key(Core::Down);
  EXPECT_TRUE(dialog->Focus.get() == &dialog->CancelButton || dialog->Focus.get() == &dialog->DoneButton);
  // Down may land on either button, so the focus is set by hand to make sure that Ok reaches
  // Cancel.
  dialog->OnSetFocus(&dialog->CancelButton);
  Key(Core::Ok);
  EXPECT_EQ(Unlock(), nullptr);
  EXPECT_EQ(LocksState(), 2);
}

}  // namespace
}  // namespace ParentalTests
