/*
 * Asks for the parental and 3D PINs, checks them under one shared lock-out, and sets new ones. A
 * completed entry goes from EnterPinDialog::CheckPassword through CheckTypedPin to TryPinWith,
 * which asks for the lock first, then compares against the store and updates the wrong-try count
 * in the pop-up subsystem. Count and remaining lock time are mirrored in the device store, so both
 * outlast a restart; RestorePinLock has to read them before a try changes the count. A right PIN
 * leads to the class in NextState, while ChangePinDialog wants two equal entries before it stores
 * a PIN.
 */
#include "units/NonMenuSystem/DiskScreens.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/NonMenuSystem/ThreeDScreens.h"

#include "runtime/ewdebug.h"
#include "runtime/ewtimer.h"
#include "storage/pin.h"
#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/PowerStates.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"
#include "units/MainAppServiceAccess/Services.h"

EW_DEFINE_CLASS(NonMenuSystem::EnterPinDialog, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::ChangePinDialog, NonMenuSystem::BorderWidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {

constexpr int32_t kPinHelpMask = HelpNum | HelpReturn;
constexpr int32_t kGameTimeMenuValue = 5;
constexpr int32_t kPinDialogsAppearanceAll = 1;
constexpr int32_t kPinDialogsAppearanceMenu = 3;
constexpr const char* kParentalPinKey = "Password";
constexpr const char* k3DPinKey = "PIN3D";
constexpr const char* kPinDialogsReservedPinKey = "ReservedPIN";
constexpr const char* kReservedPinDefault = "2958";
// The lock-out in the store: the wrong PINs in a row, and the milliseconds
// a running lock has left. A time left, not a clock reading: the monotonic
// clock starts again at every boot.
constexpr const char* kPinTriesKey = "PINTries";
constexpr const char* kPinLockLeftKey = "PINLockLeft";

void SetUpText(Views::Text& text, XRect bounds, XString string) {
  text.OnSetBounds(bounds);
  text.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  text.OnSetColor(SkinBin::Art::StandardTextColor);
  text.OnSetAlignH(0);
  text.OnSetAlignV(1);
  text.OnSetString(string);
}

XString WithColon(const XVariant<XStringConst>& id) {
  return EwConcatString(Strings::Text(id), Strings::Text(Strings::SID_COLON));
}

// Both labels travel in one string parted by a comma, in the order in which kPinHelpMask names its
// flags.
XString PinHelpTexts() {
  return EwConcatString(EwConcatString(Strings::Text(Strings::SID_INPUT), EwNewStringAnsi(",")),
                        Strings::Text(Strings::SID_BACK));
}

void PinDialogsSend(int32_t id, int32_t parameter, XClass target) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = id;
  message->Parameter = parameter;
  message->TargetClass = target;
  Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent)->Dispatch(message, target);
}

// PowerStates is a plain C++ interface without EW_CLASS, so the test needs dynamic_cast instead of
// Ew::Cast.
bool PinDialogsIsPowerStates(XObject* form) { return dynamic_cast<PowerStates*>(form) != nullptr; }
bool PinDialogsIsMenuSystem(XObject* form) { return Ew::Cast<SubSystem::MenuSystemClass>(form) != nullptr; }

// Typed digits as ANSI text, overwritten when the holder goes.
class Digits {
 public:
  // The buffer takes 15 characters and the terminator; a character with no ANSI form becomes '?'.
  explicit Digits(XString text) { EwStringToAnsi(text, buffer_, sizeof buffer_, '?'); }
  ~Digits() { PIN_Wipe(buffer_, sizeof buffer_); }
  // Copying is barred so that the digits stay in the one buffer the destructor wipes.
  Digits(const Digits&) = delete;
  Digits& operator=(const Digits&) = delete;
  const char* get() const { return buffer_; }

 private:
  char buffer_[16] = {};
};

// Shows a message bar centred on the PIN dialog; `text`, when given,
// replaces the type's own text.
void ShowPinMessage(WidgetClass* dialog, int32_t type, XString text = nullptr) {
  NonMenuSystem* popups = dialog->OwnerSubSystem;
  if (!popups) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &DirectMessageBar::EwClass;
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->Value = type;
  state->Parameter = parameter;
  // No bar, or a form of another class, ends the call here; the caller has already dealt with the
  // try itself.
  auto* bar = Ew::Cast<DirectMessageBar>(popups->ChangeState(state));
  if (!bar) return;
  if (text) bar->OnSetMessageInfo(text);
  // The offset counts from the dialog's top left corner, so the dialog's origin is added below: an
  // offset of (60, 40) in a dialog at (100, 50) puts the bar at (160, 90).
  XPoint offset = Device()->GetCenterPosition(Core::RectSize(dialog->Bounds), Core::RectSize(bar->Bounds));
  XPoint origin = dialog->Bounds.Point1;
  bar->OnSetBounds(Core::RectAt(bar->Bounds, XPoint{origin.X + offset.X, origin.Y + offset.Y}));
}

// The lock notice on the wrong-PIN bar, clear of its alert icon as the
// bar's own text is.
XString LockedText() { return EwConcatString(EwNewStringAnsi("      "), Strings::Text(Strings::SID_MSG_PIN_LOCKED)); }

// Milliseconds the lock has left (0 when none runs). Unsigned difference:
// right across a wrap of the millisecond clock.
uint32_t PinLockLeft(const NonMenuSystem* popups) {
  // PinLockStart means something only once the count has reached the limit, so the count is tested
  // first.
  if (popups->WrongPinCount < PinTriesBeforeLock) return 0;
  // With 15000 ms elapsed, 45000 are left. Across a wrap, a start of 0xFFFFFFF0 and a clock at
  // 0x10 still give 32 ms elapsed.
  uint32_t elapsed = EwGetTicks() - popups->PinLockStart;
  return elapsed < PinLockTime ? PinLockTime - elapsed : 0;
}

// Whether the PIN dialogs refuse tries after too many wrong PINs; a lock
// that has run its time is lifted.
bool PinLocked(NonMenuSystem* popups) {
  // The stored count has to be in place before the test below, or the first try after a restart
  // would miss a lock that was still running.
  popups->RestorePinLock();
  if (popups->WrongPinCount < PinTriesBeforeLock) return false;
  if (PinLockLeft(popups) > 0) return true;
  // Lifting the lock starts the count afresh, so the full five tries are open again, and the store
  // is told at once.
  popups->WrongPinCount = 0;
  popups->KeepPinLock();
  return false;
}

SubSystem::State* NewState(XClass formClass, XClass previous, XObject* parameter) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = formClass;
  state->PrevState = previous;
  state->Parameter = parameter;
  return state;
}

}  // namespace

// The check every PIN screen makes

XString ReservedPin() {
  PersistentData::PersistentData* store = MainApp::DeviceStore();
  XString setting = store ? store->GetString(EwNewStringAnsi(kPinDialogsReservedPinKey)) : nullptr;
  // A missing store, an unset setting and an empty one all fall back to the default.
  return EwGetStringLength(setting) > 0 ? setting : EwNewStringAnsi(kReservedPinDefault);
}

// Compared in constant time.
bool IsReservedPin(XString typed) {
  // Both plain copies live in holders, so they are wiped when the function returns, whatever the
  // result.
  Digits reserved(ReservedPin());
  Digits digits(typed);
  return PIN_Matches(reserved.get(), digits.get()) == 1;
}

namespace {

// The lock-out lives in the pop-up subsystem; without it the PIN is still
// checked, but nothing is counted.
PinTry TryPinWith(NonMenuSystem* popups, XString typed, XString storeKey) {
  // The lock comes before the comparison: while it runs even the right PIN is refused, and a
  // refused try neither raises the count nor restarts the lock time.
  if (popups && PinLocked(popups)) return PinTry::Locked;
  PersistentData::PersistentData* store = MainApp::DeviceStore();
  // A short entry is never compared, yet it counts as a wrong try below.
  bool whole = EwGetStringLength(typed) == SkinBin::PinEntry::BoxCount;
  // IsPinSet is asked before CheckPin, so with no PIN under the key the try is wrong whatever was
  // typed.
  if (store && whole && store->IsPinSet(storeKey) && store->CheckPin(storeKey, typed)) {
    // With the count already at 0 there is nothing to clear, and the store is spared a write.
    if (popups && popups->WrongPinCount != 0) {
      popups->WrongPinCount = 0;
      popups->KeepPinLock();
    }
    return PinTry::Right;
  }
  EwTrace("%s", EwNewStringAnsi("PasswordIncorrect"));
  if (!popups) return PinTry::Wrong;
  // The count is raised before the test: after four wrong tries the fifth makes it 5 and starts
  // the lock, and that same try already reports Locked.
  bool locks = ++popups->WrongPinCount >= PinTriesBeforeLock;
  // The start has to be set before KeepPinLock, which works out the time left from it.
  if (locks) popups->PinLockStart = EwGetTicks();
  popups->KeepPinLock();
  return locks ? PinTry::Locked : PinTry::Wrong;
}

NonMenuSystem* RegisteredPopups() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  // The agent numbers its nodes from 1 to Length; the first pop-up subsystem found is taken, and
  // null means the try goes uncounted.
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (auto* popups = Ew::Cast<NonMenuSystem>(agent->GetNode(i)->data)) return popups;
  return nullptr;
}

}  // namespace

PinTry TryPin(XString typed, XString storeKey) { return TryPinWith(RegisteredPopups(), typed, storeKey); }

bool CheckTypedPin(WidgetClass* dialog, SkinBin::PinEntry& field, XString storeKey) {
  PinTry result = TryPinWith(dialog->OwnerSubSystem, field.CurrentPin(), storeKey);
  if (result == PinTry::Right) return true;
  field.Clear();
  // A null text keeps the bar's own wrong-PIN wording; the lock notice replaces it for a refused
  // try as well as for the one that began the lock.
  if (dialog->OwnerSubSystem) ShowPinMessage(dialog, DirectMsgTypePINError, result == PinTry::Locked ? LockedText() : nullptr);
  return false;
}

// The lock-out kept in the store

void NonMenuSystem::RestorePinLock() {
  if (PinLockRestored) return;
  PersistentData::PersistentData* store = MainApp::DeviceStore();
  if (!store) return;
  // Marked as restored only once a store was there, so a call made too early is repeated by the
  // next try.
  PinLockRestored = true;
  int32_t tries = store->GetInteger(EwNewStringAnsi(kPinTriesKey));
  // The stored count is brought into 0 to 5: -3 becomes 0 and 9 becomes 5.
  WrongPinCount = tries < 0 ? 0 : tries > PinTriesBeforeLock ? PinTriesBeforeLock : tries;
  if (WrongPinCount < PinTriesBeforeLock) return;
  // A stored time beyond the lock's own (a damaged or edited store) counts
  // as the whole lock, never as more.
  int32_t left = store->GetInteger(EwNewStringAnsi(kPinLockLeftKey));
  uint32_t kept = left < 0 ? 0 : static_cast<uint32_t>(left) > PinLockTime ? PinLockTime : static_cast<uint32_t>(left);
  // The start is set back so that PinLockLeft yields the kept time: with 20000 ms kept it lies
  // 40000 ms ago. It may wrap below zero soon after boot, which the unsigned difference there
  // undoes.
  PinLockStart = EwGetTicks() - (PinLockTime - kept);
  PinLockTimer.OnSetEnabled(kept > 0);
}

void NonMenuSystem::KeepPinLock(XObject*) {
  PersistentData::PersistentData* store = MainApp::DeviceStore();
  uint32_t left = PinLockLeft(this);
  // The timer is on just while lock time is left, and this is settled before the store is looked
  // at, so it holds without a store too.
  PinLockTimer.OnSetEnabled(left > 0);
  if (!store) return;
  XString triesKey = EwNewStringAnsi(kPinTriesKey);
  XString leftKey = EwNewStringAnsi(kPinLockLeftKey);
  // A lock that has run out takes its full count with it; otherwise the store would keep five
  // tries with no time beside them.
  if (left == 0 && WrongPinCount >= PinTriesBeforeLock) WrongPinCount = 0;
  // A count of 0 and a time of 0 are kept as absent keys, not as stored zeros.
  if (WrongPinCount == 0) {
    if (store->IsStringExist(triesKey)) store->RemoveString(triesKey);
  } else {
    store->PutInteger(triesKey, WrongPinCount);
  }
  if (left > 0)
    store->PutInteger(leftKey, static_cast<int32_t>(left));
  else if (store->IsStringExist(leftKey))
    store->RemoveString(leftKey);
}

// EnterPinDialog

EnterPinDialog::EnterPinDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_PinEntry;
  FrameWidth = 0;
  OnSetCaption(Strings::Text(Strings::SID_ENTER_PIN));
  PinField.OnSetBounds(MakeRect(146, 18, 356, 128));
  PinField.OnSetOnResetTimeout(Ew::MakeSlot<&EnterPinDialog::ResetTimeout>(this));
  PinField.OnSetOnCompleteEntry(Ew::MakeSlot<&EnterPinDialog::CheckPassword>(this));
  SetUpText(PinLabel, MakeRect(16, 53, 206, 93), WithColon(Strings::SID_ENTER_PIN_CODE));
  Add(&PinLabel, 0);
  Add(&PinField, 0);
  OnSetFocus(&PinField);
  OnSetBounds(MakeRect(0, 0, 420, 180));
  Refresh();
}

void EnterPinDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr)
    OnSetEnterPinType(open->Value);
  // The 3D PIN guards the 3D screens; the reset also takes it while no
  // parental PIN is set.
  bool threeD = EnterPinType == PinType3DPin || EnterPinType == PinType3DSafety || EnterPinType == PinType3DViewing ||
                (EnterPinType == PinTypeResetTV && !Device()->IsPinExisting());
  // This has to follow the type set above. Without a usable parameter a new dialog keeps type 0
  // and so checks the parental PIN.
  StoredPinKey = EwNewStringAnsi(threeD ? k3DPinKey : kParentalPinKey);
  if (OwnerSubSystem) OwnerSubSystem->UpdateHelp(kPinHelpMask, PinHelpTexts());
}

// Sets where the dialog leads for each type. Types without a case keep the NextState and PrevState
// already in place.
void EnterPinDialog::OnSetEnterPinType(int32_t type) {
  EnterPinType = type;
  SkinBin::Wrapper* device = Device();
  switch (type) {
    case PinTypeResetTV:
      NextState = &ConfirmMultiOptionDialog::EwClass;
      break;
    case PinTypeQuickSetup:
      // No form follows here: EnterNextState sends the power states a message instead. Only the
      // way back has a class.
      NextState = nullptr;
      PrevState = &ConfirmMultiOptionDialog::EwClass;
      break;
    case PinType3DPin:
    case PinType3DSafety:
      OnSetCaption(Strings::Text(device->OnGetThreeDLock() == 1 ? Strings::SID_3D_LOCKED : Strings::SID_3D_PIN));
      NextState = type == PinType3DPin ? GetThreeDScreenClasses().PinMenu : GetThreeDScreenClasses().SafetyMenu;
      break;
    case PinType3DViewing:
      OnSetCaption(Strings::Text(Strings::SID_3D_LOCKED));
      // The right PIN lets the 3D start sequence go on.
      NextState = GetThreeDScreenClasses().Wizard;
      // Under the timer lock the dialog gets 60 seconds; otherwise the time-out slot is emptied,
      // so running out of time triggers nothing.
      if (device->OnGetThreeDTimerLock())
        OnSetTimeOutValue(60000);
      else
        OnTimeOut = XSlot{};
      break;
    case PinTypeUSBDiskFormat:
      NextState = GetDiskScreenOpeners().FormatQuestion;
      break;
    default:
      break;
  }
}

// The value the next screen is opened with. For ChangePinDialog it is the type OnSetChangePinType
// takes: 2 makes it store the 3D PIN, 1 the parental one.
int32_t EnterPinDialog::GetNextStateType() const {
  bool toChange = NextState == &ChangePinDialog::EwClass;
  if (EnterPinType == PinTypeResetTV) return ConfirmTypeResetTV;
  if (EnterPinType == PinType3DPin && toChange) return 2;
  if (EnterPinType == PinTypePINSetting && toChange) return 1;
  return 0;
}

int32_t EnterPinDialog::GetPrevStateType() const {
  return EnterPinType == PinTypeQuickSetup ? ConfirmTypeQuickSetup : 0;
}

void EnterPinDialog::CheckPassword(XObject* sender) {
  auto* entry = Ew::Cast<SkinBin::PinEntry>(sender);
  if (!entry) return;
  // On a wrong or refused try CheckTypedPin has already cleared the field and shown the bar, so
  // the dialog just stays open.
  if (CheckTypedPin(this, *entry, StoredPinKey)) EwSignal(Ew::MakeSlot<&EnterPinDialog::EnterNextState>(this), this);
}

XObject* EnterPinDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return WyrWidgetClass::HandleEvent(event);
  uint16_t code = key->KeyCode;
  if (EnterPinType == PinType3DViewing) {
    // Watching on in 3D is only by the PIN; EXIT goes back to 2D.
    if (code != Core::Exit && code != Core::Clear) return this;
    return WyrWidgetClass::HandleEvent(event);
  }
  // OK does not submit, since a complete entry is checked by itself; OK and the arrows merely
  // restart the time-out. The range test relies on the four arrow codes lying together from Up to
  // Right.
  if (code == Core::Ok || (code >= Core::Up && code <= Core::Right)) {
    ResetTimeout(this);
    return this;
  }
  return WyrWidgetClass::HandleEvent(event);
}

void EnterPinDialog::ClearAll(XObject* sender) {
  WyrWidgetClass::ClearAll(sender);
  if (EnterPinType == PinType3DViewing) Device()->ThreeDState.SwitchTo2DState(this);
}

void EnterPinDialog::EnterNextState(XObject*) {
  Close();
  NonMenuSystem* popups = OwnerSubSystem;
  // Quick setup goes on in the power states' form, so this path is taken before the NextState
  // test, which would stop at its null.
  if (EnterPinType == PinTypeQuickSetup) {
    if (XClass power = RegisteredFormClass(PinDialogsIsPowerStates)) PinDialogsSend(Constants::MSG_RESTART_INITIAL_SETUP, -1, power);
    return;
  }
  if (!NextState || !popups) return;
  XObject* parameter;
  // The game time menu takes a plain RefInt; the other screens get a UserRefInt with open mode and
  // type.
  if (EnterPinType == PinTypeGameTimeLimit) {
    auto* value = Ew::New<Structures::RefInt>();
    value->Value = kGameTimeMenuValue;
    parameter = value;
  } else {
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->OpenMode = NextOpenMode();
    open->Value = GetNextStateType();
    parameter = open;
  }
  // This dialog's own class goes along as the previous state, which gives the next screen a way
  // back here.
  popups->ChangeState(NewState(NextState, EwClassOf(this), parameter));
}

void EnterPinDialog::EnterPrevState(XObject*) {
  Close();
  // These two types reopen no form: the menu is brought back by messages, the general appearance
  // first and then the one addressed to the registered menu form.
  if (EnterPinType == PinTypeChannelScan || EnterPinType == PinTypeGameTimeLimit) {
    // Back into the menu that asked.
    PinDialogsSend(Constants::MSG_CLEAR_HELP_BAR, -1, &NonMenuSystem::EwClass);
    PinDialogsSend(Constants::MSG_CHANGE_APPEARANCE, kPinDialogsAppearanceAll, nullptr);
    if (XClass menus = RegisteredFormClass(PinDialogsIsMenuSystem)) PinDialogsSend(Constants::MSG_CHANGE_APPEARANCE, kPinDialogsAppearanceMenu, menus);
    return;
  }
  if (!PrevState || !OwnerSubSystem) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = NextOpenMode();
  open->Value = GetPrevStateType();
  // The previous state is null, so the reopened screen does not lead back into this PIN dialog.
  OwnerSubSystem->ChangeState(NewState(PrevState, nullptr, open));
}

// ChangePinDialog

ChangePinDialog::ChangePinDialog(XObject* link, XHandle argument) : BorderWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_PinEntry;
  BodyRect.OnSetColor(SkinBin::Art::DialogBodyColor);
  NewPinEntry.OnSetBounds(MakeRect(136, 15, 341, 95));
  NewPinEntry.OnSetOnCompleteEntry(Ew::MakeSlot<&ChangePinDialog::FirstPassword>(this));
  ConfirmPinEntry.OnSetBounds(MakeRect(134, 65, 344, 125));
  ConfirmPinEntry.OnSetOnCompleteEntry(Ew::MakeSlot<&ChangePinDialog::CheckPassword>(this));
  // Typing is using the dialog: every digit restarts its time-out.
  NewPinEntry.OnSetOnResetTimeout(Ew::MakeSlot<&ChangePinDialog::ResetTimeout>(this));
  ConfirmPinEntry.OnSetOnResetTimeout(Ew::MakeSlot<&ChangePinDialog::ResetTimeout>(this));
  SetUpText(TitleText, MakeRect(10, 0, 190, 30), Strings::Text(Strings::SID_PIN_SETTING));
  SetUpText(NewPinLabel, MakeRect(10, 45, 139, 67), nullptr);
  NewPinLabel.OnSetAutoSize(true);
  NewPinLabel.OnSetString(WithColon(Strings::SID_NEW_PIN));
  SetUpText(ConfirmPinLabel, MakeRect(10, 86, 163, 108), nullptr);
  ConfirmPinLabel.OnSetAutoSize(true);
  ConfirmPinLabel.OnSetString(WithColon(Strings::SID_CONFIRM_PIN));
  Add(&BodyRect, 0);
  Add(&TitleText, 0);
  Add(&NewPinLabel, 0);
  Add(&ConfirmPinLabel, 0);
  Add(&NewPinEntry, 0);
  Add(&ConfirmPinEntry, 0);
  // Typing starts in the first entry; FirstPassword moves the focus on once it is complete.
  OnSetFocus(&NewPinEntry);
  OnSetBounds(MakeRect(0, 0, 320, 120));
  Refresh();
}

void ChangePinDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr)
    OnSetChangePinType(open->Value);
  if (OwnerSubSystem) OwnerSubSystem->UpdateHelp(kPinHelpMask, PinHelpTexts());
}

void ChangePinDialog::OnSetChangePinType(int32_t type) {
  ChangePinType = type;
  if (type == 2) TitleText.OnSetString(Strings::Text(Strings::SID_3D_PIN));
}

void ChangePinDialog::Refresh() {
  BorderWidgetClass::Refresh();
  // At 320 by 120 the header is (0, 0, 320, 30) and the body (1, 30, 319, 119), which leaves one
  // pixel free at the sides and the bottom.
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  Background.OnSetBounds(MakeRect(0, 0, w, 30));
  BodyRect.OnSetBounds(MakeRect(1, 30, w - 1, h - 1));
}

void ChangePinDialog::FirstPassword(XObject*) {
  EwTrace("%s", EwNewStringAnsi("store the first input password."));
  // Nothing is judged yet; a reserved PIN is turned down only after the second entry.
  FirstPin = NewPinEntry.CurrentPin();
  OnSetFocus(&ConfirmPinEntry);
  EwTrace("%s", EwNewStringAnsi("input password again."));
}

void ChangePinDialog::CheckPassword(XObject*) {
  XString second = ConfirmPinEntry.CurrentPin();
  // Two empty entries would compare as equal, so the length is tested too.
  bool same = EwCompString(FirstPin, second) == 0 && EwGetStringLength(second) > 0;
  // Asked only for matching entries, so a mismatch gets the wrong-PIN bar and a matching reserved
  // PIN the invalid-PIN bar.
  bool reserved = same && IsReservedPin(second);
  if (same && !reserved) {
    PersistentData::PersistentData* store = MainApp::DeviceStore();
    if (store && ChangePinType == 1) store->PutPin(EwNewStringAnsi(kParentalPinKey), second);
    if (store && ChangePinType == 2) store->PutPin(EwNewStringAnsi(k3DPinKey), second);
    FirstPin = nullptr;
    EwSignal(Ew::MakeSlot<&ChangePinDialog::EnterNextState>(this), this);
    return;
  }
  FirstPin = nullptr;
  // Either entry may hold the slip, so both are emptied and typing starts again at the first.
  NewPinEntry.Clear();
  ConfirmPinEntry.Clear();
  OnSetFocus(&NewPinEntry);
  ShowPinMessage(this, reserved ? DirectMsgTypeInvalidPIN : DirectMsgTypePINError);
}

XObject* ChangePinDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // The focus stays on the entry being typed.
  if (key && key->IsDown && (key->KeyCode == Core::Up || key->KeyCode == Core::Down)) return this;
  return BorderWidgetClass::HandleEvent(event);
}

// The screens of the parental-lock unit

namespace {

// Built on the first call, so classes can be entered at any point of start-up without depending on
// the order in which units initialise.
LockScreenClasses& LockScreens() {
  static LockScreenClasses classes;
  return classes;
}

}  // namespace

const LockScreenClasses& GetLockScreenClasses() { return LockScreens(); }
// Replaces both classes together: a member left out of the argument becomes null. References
// handed out earlier see the new values.
void SetLockScreenClasses(const LockScreenClasses& classes) { LockScreens() = classes; }

}  // namespace NonMenuSystem
