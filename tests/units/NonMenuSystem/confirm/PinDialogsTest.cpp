// The PIN dialogs: checking a PIN against its hash, the lock after five
// wrong PINs and its end on the manual clock, setting a PIN (mismatch and
// reserved PIN refused), the change dialog's time-out, and no PIN in the trace.
#include <string>

#include "confirm_fixture.h"
#include "units/Constants/Messages.h"

namespace ConfirmTests {
namespace {

using NonMenuSystem::ChangePinDialog;
using NonMenuSystem::ConfirmMultiOptionDialog;
using NonMenuSystem::DirectMessageBar;
using NonMenuSystem::EnterPinDialog;

constexpr const char* kLocked = "      Too many incorrect PINs. Please wait one minute and try again.";

class PinDialogsTest : public ConfirmTest {
 protected:
  template <class T>
  T* OpenPin(int32_t type, int32_t mode = Constants::MSG_FROM_QUICKMENU) {
    auto* parameter = Ew::New<SkinBin::UserRefInt>();
    parameter->Value = type;
    parameter->OpenMode = mode;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &T::EwClass;
    state->Parameter = parameter;
    auto* dialog = Ew::Cast<T>(popups->ChangeState(state));
    Cycle();
    return dialog;
  }
  EnterPinDialog* Entry() { return Open<EnterPinDialog>(WinIDs::WIN_ID_PinEntry); }
  ChangePinDialog* Change() { return Open<ChangePinDialog>(WinIDs::WIN_ID_PinEntry); }
  DirectMessageBar* Bar() { return Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar); }
  // Types the digits; a message bar from an earlier try is read and closed
  // first, as the viewer would.
  void Type(const std::string& digits) {
    if (DirectMessageBar* bar = Bar()) bar->Close();
    for (char digit : digits) Key(static_cast<uint16_t>(Core::Key0 + (digit - '0')));
  }
  std::string BarText() {
    DirectMessageBar* bar = Bar();
    return bar ? A(bar->MessageInfo) : "";
  }
  // The lock refuses the right PIN until `ms` from now, and takes it then.
  void ExpectLockedFor(uint32_t ms, const std::string& rightPin) {
    Wait(ms - 1);
    OpenPin<EnterPinDialog>(NonMenuSystem::PinTypeParentalLocks);
    Type(rightPin);
    EXPECT_NE(Entry(), nullptr) << "one millisecond early";
    Wait(1);
    Type(rightPin);
    EXPECT_EQ(Entry(), nullptr);
  }
};

TEST_F(PinDialogsTest, ARightPinLeadsOnAWrongOneIsReportedOnTheDialog) {
  ASSERT_EQ(store->PutPin(S("Password"), S("1357")), 0);
  EnterPinDialog* dialog = OpenPin<EnterPinDialog>(NonMenuSystem::PinTypeResetTV);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->Caption), "Enter PIN");
  EXPECT_EQ(A(dialog->PinLabel.String), "Enter PIN Code:");
  EXPECT_EQ(dialog->TimeOutValue, 15000);
  EXPECT_EQ(dialog->Focus.get(), &dialog->PinField);

  Type("1351");
  EXPECT_EQ(Entry(), dialog) << "stays for another try";
  EXPECT_EQ(dialog->PinField.NumDigits, 0);
  DirectMessageBar* bar = Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->MessageType, NonMenuSystem::DirectMsgTypePINError);
  XPoint offset = device->GetCenterPosition(Size(dialog->Bounds), Size(bar->Bounds));
  EXPECT_EQ(bar->Bounds.Point1, (XPoint{dialog->Bounds.Point1.X + offset.X, dialog->Bounds.Point1.Y + offset.Y}))
      << "centred on the PIN dialog";

  Type("1357");
  EXPECT_EQ(Entry(), nullptr);
  ConfirmMultiOptionDialog* next = OpenConfirm();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->ConfirmType, NonMenuSystem::ConfirmTypeResetTV);
  EXPECT_EQ(next->PrevState, &EnterPinDialog::EwClass);
}

TEST_F(PinDialogsTest, WhichPinEachTypeChecks) {
  ASSERT_EQ(store->PutPin(S("PIN3D"), S("2468")), 0);
  // The reset takes the 3D PIN while no parental PIN is set.
  OpenPin<EnterPinDialog>(NonMenuSystem::PinTypeResetTV);
  Type("2468");
  EXPECT_EQ(Entry(), nullptr);
  ASSERT_NE(OpenConfirm(), nullptr);
  popups->ClearAll(nullptr);
  Cycle();

  ASSERT_EQ(store->PutPin(S("Password"), S("1357")), 0);
  struct Case {
    int32_t type;
    const char* pin;
    bool accepted;
  } cases[] = {{NonMenuSystem::PinTypeResetTV, "2468", false}, {NonMenuSystem::PinTypeParentalLocks, "1357", true},
               {NonMenuSystem::PinType3DPin, "1357", false},   {NonMenuSystem::PinType3DSafety, "2468", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    OpenPin<EnterPinDialog>(c.type);
    Type(c.pin);
    EXPECT_EQ(Entry() == nullptr, c.accepted);
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(PinDialogsTest, FiveWrongPinsLockTheDialogsForAMinute) {
  ASSERT_EQ(store->PutPin(S("Password"), S("1357")), 0);
  // A right PIN starts the count again.
  OpenPin<EnterPinDialog>(NonMenuSystem::PinTypeParentalLocks);
  for (int i = 0; i < 4; ++i) Type("0000");
  Type("1357");
  ASSERT_EQ(Entry(), nullptr);
  OpenPin<EnterPinDialog>(NonMenuSystem::PinTypeParentalLocks);
  for (int i = 0; i < 4; ++i) Type("0000");
  EXPECT_EQ(BarText(), "      Incorrect PIN code, please try again!") << "four in a row do not lock";

  Type("0000");
  EXPECT_EQ(BarText(), kLocked);
  // The right PIN is refused while locked, in this dialog and in a new one.
  Type("1357");
  EXPECT_NE(Entry(), nullptr);
  EXPECT_EQ(BarText(), kLocked);
  popups->ClearAll(nullptr);
  Cycle();
  EnterPinDialog* dialog = OpenPin<EnterPinDialog>(NonMenuSystem::PinTypeParentalLocks);
  Wait(10000);
  Type("1357");
  EXPECT_EQ(Entry(), dialog);
  EXPECT_EQ(BarText(), kLocked);
  popups->ClearAll(nullptr);
  Cycle();

  // A minute after the fifth wrong PIN the lock is over.
  ExpectLockedFor(50000, "1357");
  EXPECT_EQ(popups->WrongPinCount, 0);
}

// The lock-out lives in the store: switching the set off and on neither
// lifts a lock nor gives five more tries. The monotonic clock starts again
// at every boot, so the lock keeps the time it had left when last written
// down; the time the set was off does not count.
TEST_F(PinDialogsTest, APowerCycleNeitherLiftsTheLockNorGivesMoreTries) {
  ASSERT_EQ(store->PutPin(S("Password"), S("1357")), 0);
  auto powerCycle = [this](uint32_t offMs) {
    PersistentData::PersistentData::WaitForAllSaves();
    popups->Close();
    Wait(offMs);
    store = Ew::New<PersistentData::PersistentData>();
    store->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
    device->PersistentData = store;
    OpenPopups();
    Cycle();
  };
  constexpr uint32_t kTenHours = 10u * 3600 * 1000;

  // Four wrong PINs, a restart, and the fifth locks.
  OpenPin<EnterPinDialog>(NonMenuSystem::PinTypeParentalLocks);
  for (int i = 0; i < 4; ++i) Type("0000");
  powerCycle(kTenHours);
  OpenPin<EnterPinDialog>(NonMenuSystem::PinTypeParentalLocks);
  Type("0000");
  EXPECT_EQ(BarText(), kLocked);

  // 25 s into the lock the store holds the 40 s it had at its last write; a
  // restart long after keeps the lock that long.
  for (int second = 0; second < 25; ++second) Wait(1000);
  powerCycle(kTenHours);
  OpenPin<EnterPinDialog>(NonMenuSystem::PinTypeParentalLocks);
  Type("1357");
  EXPECT_EQ(BarText(), kLocked) << "the right PIN is refused after the restart";
  popups->ClearAll(nullptr);
  ExpectLockedFor(40000, "1357");
  EXPECT_FALSE(store->IsStringExist(S("PINTries")));
  EXPECT_FALSE(store->IsStringExist(S("PINLockLeft")));

  // A lock time beyond the lock's own, written into the store by hand, is
  // the whole lock and no more.
  store->PutInteger(S("PINTries"), 99);
  store->PutInteger(S("PINLockLeft"), 99999999);
  powerCycle(0);
  ExpectLockedFor(NonMenuSystem::PinLockTime, "1357");
}

TEST_F(PinDialogsTest, SettingAPinTypedTwice) {
  ASSERT_EQ(store->PutPin(S("Password"), S("1357")), 0);
  ChangePinDialog* dialog = OpenPin<ChangePinDialog>(1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->WinID, WinIDs::WIN_ID_PinEntry);
  EXPECT_EQ(A(dialog->TitleText.String), "PIN Setting");
  EXPECT_EQ(dialog->Focus.get(), &dialog->NewPinEntry);

  // Two different entries: both boxes empty again, back at the first.
  Type("1111");
  EXPECT_EQ(dialog->Focus.get(), &dialog->ConfirmPinEntry);
  Key(Core::Up);
  EXPECT_EQ(dialog->Focus.get(), &dialog->ConfirmPinEntry) << "UP does not move between the entries";
  Type("2222");
  EXPECT_EQ(Change(), dialog);
  ASSERT_NE(Bar(), nullptr);
  EXPECT_EQ(Bar()->MessageType, NonMenuSystem::DirectMsgTypePINError);
  EXPECT_EQ(dialog->Focus.get(), &dialog->NewPinEntry);
  EXPECT_EQ(dialog->NewPinEntry.NumDigits, 0);
  EXPECT_EQ(dialog->ConfirmPinEntry.NumDigits, 0);
  EXPECT_EQ(dialog->FirstPin.get(), nullptr);

  // The reserved PIN twice: refused, the old PIN stays.
  Type("29582958");
  ASSERT_NE(Bar(), nullptr);
  EXPECT_EQ(Bar()->MessageType, NonMenuSystem::DirectMsgTypeInvalidPIN);
  EXPECT_TRUE(store->CheckPin(S("Password"), S("1357")));

  // The same new PIN twice is stored as its hash and the dialog leaves.
  Type("86428642");
  EXPECT_EQ(Change(), nullptr);
  EXPECT_TRUE(store->CheckPin(S("Password"), S("8642")));
  EXPECT_FALSE(store->CheckPin(S("Password"), S("1357")));
  EXPECT_EQ(A(store->GetString(S("Password"))).find("8642"), std::string::npos) << "never kept in clear";

  // The 3D PIN has its own key and title.
  dialog = OpenPin<ChangePinDialog>(2);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->TitleText.String), "3D PIN");
  Type("97319731");
  EXPECT_TRUE(store->CheckPin(S("PIN3D"), S("9731")));
  EXPECT_TRUE(store->CheckPin(S("Password"), S("8642")));
}

TEST_F(PinDialogsTest, TheReservedPinIsASetting) {
  store->PutString(S("ReservedPIN"), S("1234"));
  OpenPin<ChangePinDialog>(1);
  Type("12341234");
  ASSERT_NE(Bar(), nullptr);
  EXPECT_EQ(Bar()->MessageType, NonMenuSystem::DirectMsgTypeInvalidPIN);
  EXPECT_FALSE(device->IsPinExisting());
  Type("29582958");
  EXPECT_EQ(Change(), nullptr);
  EXPECT_TRUE(store->CheckPin(S("Password"), S("2958")));
}

TEST_F(PinDialogsTest, EveryDigitRestartsTheChangeDialogsTimeOut) {
  ChangePinDialog* dialog = OpenPin<ChangePinDialog>(1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->TimeOutValue, 6000);
  for (char digit : std::string("1234567")) {
    Wait(5000);
    Key(static_cast<uint16_t>(Core::Key0 + (digit - '0')));
    ASSERT_EQ(Change(), dialog) << "typed at " << digit;
  }
  Wait(5999);
  EXPECT_EQ(Change(), dialog);
  Wait(1);
  EXPECT_EQ(Change(), nullptr) << "6 seconds after the last digit";
}

TEST_F(PinDialogsTest, NoPinReachesTheTrace) {
  ASSERT_EQ(store->PutPin(S("Password"), S("8642")), 0);
  ::testing::internal::CaptureStdout();
  OpenPin<EnterPinDialog>(NonMenuSystem::PinTypeParentalLocks);
  Type("7531");
  Type("8642");
  OpenPin<ChangePinDialog>(1);
  Type("97319731");
  OpenPin<ChangePinDialog>(1);
  Type("29582958");
  std::string trace = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(trace.find("PasswordIncorrect"), std::string::npos);
  EXPECT_NE(trace.find("input password again."), std::string::npos);
  for (const char* secret : {"7531", "8642", "9731", "2958"}) EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
}

TEST_F(PinDialogsTest, ThreeDViewingPin) {
  ASSERT_EQ(store->PutPin(S("PIN3D"), S("2468")), 0);
  // The caption says whether 3D viewing is locked.
  for (int32_t lock : {0, 1}) {
    device->OnSetThreeDLock(lock);
    EnterPinDialog* dialog = OpenPin<EnterPinDialog>(NonMenuSystem::PinType3DPin);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(A(dialog->Caption), lock ? "3D viewing is locked." : "3D PIN");
    popups->ClearAll(nullptr);
    Cycle();
  }
  // Without the timer lock the viewing PIN waits for ever; BACK does
  // nothing; EXIT closes and goes back to 2D.
  device->OnSetThreeDTimerLock(0);
  device->ThreeDState.DisplayState = 1;
  EnterPinDialog* dialog = OpenPin<EnterPinDialog>(NonMenuSystem::PinType3DViewing, Constants::MSG_FROM_NONMENUSYSTEM);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->Caption), "3D viewing is locked.");
  Wait(120000);
  EXPECT_EQ(Key(Core::Return), dialog);
  EXPECT_EQ(Entry(), dialog);
  Key(Core::Exit);
  EXPECT_EQ(Entry(), nullptr);
  EXPECT_EQ(device->ThreeDState.DisplayState, 2);
  // With the timer lock on it closes after a minute.
  device->OnSetThreeDTimerLock(1);
  dialog = OpenPin<EnterPinDialog>(NonMenuSystem::PinType3DViewing, Constants::MSG_FROM_NONMENUSYSTEM);
  EXPECT_EQ(dialog->TimeOutValue, 60000);
  device->OnSetThreeDTimerLock(0);
}

TEST_F(PinDialogsTest, QuickSetupPinRestartsTheSetUpOrGoesBackToTheQuestion) {
  ASSERT_EQ(store->PutPin(S("Password"), S("1357")), 0);
  OpenPin<EnterPinDialog>(NonMenuSystem::PinTypeQuickSetup);
  Key(Core::Return);
  ConfirmMultiOptionDialog* question = OpenConfirm();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->ConfirmType, NonMenuSystem::ConfirmTypeQuickSetup);
  popups->ClearAll(nullptr);
  Cycle();

  OpenPin<EnterPinDialog>(NonMenuSystem::PinTypeQuickSetup);
  Type("1357");
  EXPECT_EQ(Entry(), nullptr);
  EXPECT_EQ(OpenConfirm(), nullptr) << "no screen of its own";
}

}  // namespace
}  // namespace ConfirmTests
