/*
 * Runs the two PIN pages that stand before the locks menu: one checks a typed PIN against the
 * stored one, the other takes a new PIN twice and stores it. Initialize reads the page type from
 * the opening parameter, and that type sets the title, the menu level and the pages before and
 * after. From then on the PIN entries drive the page through their slots. A good PIN signals
 * EnterNextState, which closes the page and opens the locks menu; a bad one clears the input and
 * shows a message. Shown remembers that message so that SetTexts can build it again.
 */
#include "units/MenuSystem/PinMenus.h"

#include "runtime/ewdebug.h"
#include "runtime/ewresource.h"
#include "units/Constants/Messages.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/DornLocksMenu.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MenuSystem::EnterPinMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::ChangePinMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

using Core::MakeRect;

namespace {

// Both pages use this key, so the PIN that ChangePinMenu stores is the one EnterPinMenu has
// checked. Changing it on one side alone would split the two.
constexpr const char* kParentalPin = "Password";

void SetUpPinLabel(Views::Text& text, XRect bounds) {
  text.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  text.OnSetColor(SkinBin::Art::WhiteColor);
  text.OnSetAlignH(0);
  text.OnSetAlignV(1);
  text.OnSetBounds(bounds);
  text.OnSetAutoSize(true);
}

// Unlike the labels, a message gets no auto size, so each text has to fit the bounds given: 450 by
// 50 pixels on the entry page, 440 by 50 on the change page.
void SetUpPinMessage(Views::MultilineText& text, XRect bounds) {
  text.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  text.OnSetColor(SkinBin::Art::WhiteColor);
  text.OnSetAlignH(0);
  text.OnSetAlignV(1);
  text.OnSetBounds(bounds);
}

XString WithColon(const XVariant<XStringConst>& text) {
  return EwConcatString(EwGetVariantOfString(&text), EwNewStringAnsi(":"));
}

// The refusal names the reserved PIN in quotes where the text has "%".
XString RefusedText() {
  XString text = EwGetVariantOfString(&PinRefused);
  int32_t at = EwStringFindChar(text, '%', 0);
  // A text without the placeholder is shown unchanged, without the PIN.
  if (at < 0) return text;
  XString quoted = EwConcatString(EwConcatString(EwNewStringAnsi("\""), NonMenuSystem::ReservedPin()),
                                  EwNewStringAnsi("\""));
  // Removing first keeps the index valid for the insertion: in "Not % here" the sign is at 4, one
  // character goes, and the quoted PIN lands at 4. Only the first "%" is replaced.
  return EwStringInsert(EwStringRemove(text, at, 1), quoted, at);
}

XString PinMessageText(PinMessage message) {
  switch (message) {
    case PinMessage::Incorrect:
      return EwGetVariantOfString(&PinIncorrect);
    case PinMessage::Refused:
      return RefusedText();
    case PinMessage::Locked:
      return Strings::Text(Strings::SID_MSG_PIN_LOCKED);
    case PinMessage::None:
      break;
  }
  // None ends here: the null string leaves the message line empty.
  return nullptr;
}

// Up, Down, Left and Right do nothing on a PIN page: the entries take digits
// and Left alone.
bool IsArrow(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Only the press is swallowed; releases and other events go on to DornSubMenu.
  return key && key->IsDown &&
         (key->KeyCode == Core::Up || key->KeyCode == Core::Down || key->KeyCode == Core::Left ||
          key->KeyCode == Core::Right);
}

// Since 0 can also be a real value, given tells a missing parameter from a parameter holding 0.
int32_t OpenValue(Primitives::KeyRoutingParameter* parameter, bool* given) {
  auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
  *given = open != nullptr;
  return open ? open->Value : 0;
}

// Back, as the page's own key handling does it.
void PressBack(DornSubMenu& page) {
  auto* key = Ew::New<Core::KeyEvent>();
  key->KeyCode = Core::Return;
  key->IsDown = true;
  page.HandleEvent(key);
}

// The locks menu replaces the PIN page; the main menu keeps it as its page
// and asks for the PIN from now on.
void OpenLocksAfterPin(DornSubMenu& page) {
  page.Close();
  // Stays null when there is no next page or no menu system; the message below is sent all the
  // same and then carries null.
  Primitives::KeyRoutingForm* opened = nullptr;
  auto* menus = Ew::Cast<SubSystem::SubSystemClass>(page.MenuSystem.get());
  if (page.NextState && menus) {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = page.NextState;
    state->PrevState = EwClassOf(&page);
    opened = menus->ChangeState(state);
  }
  SendMenuMessage(Constants::MSG_CHANGE_APPEARANCE, AppearancePinCreated, &DornMainMenu::EwClass, opened);
}

}  // namespace

// EnterPinMenu

EnterPinMenu::EnterPinMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  WinID = WinIDs::WIN_ID_PinEntry;
  PinField.OnSetBounds(MakeRect(204, 250, 414, 310));
  PinField.OnSetOnResetTimeout(Ew::MakeSlot<&EnterPinMenu::ResetTimeout>(this));
  PinField.OnSetOnPrevPin(Ew::MakeSlot<&EnterPinMenu::EnterPrevState>(this));
  PinField.OnSetOnCompleteEntry(Ew::MakeSlot<&EnterPinMenu::CheckPassword>(this));
  SetUpPinLabel(Label, MakeRect(80, 271, 151, 293));
  SetUpPinMessage(Message, MakeRect(50, 210, 500, 260));
  Add(&PinField, 0);
  Add(&Label, 0);
  Add(&Message, 0);
  // Focus comes after Add because a group can only focus a view it already owns.
  OnSetFocus(&PinField);
  SetTexts();
}

void EnterPinMenu::SetTexts() {
  Label.OnSetString(WithColon(EnterPIN));
  Message.OnSetString(PinMessageText(Shown));
}

void EnterPinMenu::EwReInit() {
  DornSubMenu::EwReInit();
  SetTexts();
}

// Any other type is only recorded: title, level and neighbouring pages stay as they were.
void EnterPinMenu::OnSetEnterPinType(int32_t type) {
  EnterPinType = type;
  if (type != EnterPinFromMainMenu) return;
  MenuLevel = 2;
  SetTitle(&EntryLocks);
  NextState = &DornLocksMenu::EwClass;
  PrevState = &DornMainMenu::EwClass;
}

void EnterPinMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // Not the page's own: no rows, no effects, no messages, no settings.
  SubSystem::MenuClass::Initialize(parameter);
  bool given = false;
  int32_t type = OpenValue(parameter, &given);
  if (given) OnSetEnterPinType(type);
  StoredPinKey = EwNewStringAnsi(kParentalPin);
  // Remove expects a view that belongs to this group, so the check also makes a second Initialize
  // harmless.
  if (WrapItem && WrapItem->ParentGroup.get() == this) Remove(WrapItem);
}

XObject* EnterPinMenu::HandleEvent(Core::Event* event) {
  if (IsArrow(event)) return this;
  return DornSubMenu::HandleEvent(event);
}

void EnterPinMenu::CheckPassword(XObject* sender) {
  auto* entry = Ew::Cast<SkinBin::PinEntry>(sender);
  if (!entry) return;
  NonMenuSystem::PinTry result = NonMenuSystem::TryPin(entry->CurrentPin(), StoredPinKey);
  if (result == NonMenuSystem::PinTry::Right) {
    Shown = PinMessage::None;
    // Signalled rather than called, so the entry's own callback has returned before the page is
    // closed.
    EwSignal(Ew::MakeSlot<&EnterPinMenu::EnterNextState>(this), this);
    return;
  }
  // Emptied so that the next try starts from the first digit.
  entry->Clear();
  Shown = result == NonMenuSystem::PinTry::Locked ? PinMessage::Locked : PinMessage::Incorrect;
  Message.OnSetString(PinMessageText(Shown));
}

void EnterPinMenu::EnterNextState(XObject*) { OpenLocksAfterPin(*this); }

void EnterPinMenu::EnterPrevState(XObject*) { PressBack(*this); }

// ChangePinMenu

ChangePinMenu::ChangePinMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  WinID = WinIDs::WIN_ID_PinEntry;
  NewPinEntry.OnSetBounds(MakeRect(206, 230, 411, 310));
  ConfirmPinEntry.OnSetBounds(MakeRect(204, 280, 414, 340));
  // Timeout and stepping back are the same for both entries; only completion differs, the first
  // moving on to the second and the second deciding.
  for (SkinBin::PinEntry* entry : {&NewPinEntry, &ConfirmPinEntry}) {
    entry->OnSetOnResetTimeout(Ew::MakeSlot<&ChangePinMenu::ResetTimeout>(this));
    entry->OnSetOnPrevPin(Ew::MakeSlot<&ChangePinMenu::EnterPrevState>(this));
  }
  NewPinEntry.OnSetOnCompleteEntry(Ew::MakeSlot<&ChangePinMenu::FirstPassword>(this));
  ConfirmPinEntry.OnSetOnCompleteEntry(Ew::MakeSlot<&ChangePinMenu::CheckPassword>(this));
  SetUpPinLabel(NewPinLabel, MakeRect(80, 260, 144, 282));
  SetUpPinLabel(ConfirmPinLabel, MakeRect(80, 301, 167, 323));
  // Ten pixels taller above than the single line it was drawn for: the
  // Spanish refusal takes two lines.
  SetUpPinMessage(Message, MakeRect(60, 190, 500, 240));
  Add(&NewPinEntry, 0);
  Add(&ConfirmPinEntry, 0);
  Add(&NewPinLabel, 0);
  Add(&ConfirmPinLabel, 0);
  Add(&Message, 0);
  OnSetFocus(&NewPinEntry);
  SetTexts();
}

void ChangePinMenu::SetTexts() {
  NewPinLabel.OnSetString(WithColon(NewPIN));
  ConfirmPinLabel.OnSetString(WithColon(ConfirmPIN));
  Message.OnSetString(PinMessageText(Shown));
}

void ChangePinMenu::EwReInit() {
  DornSubMenu::EwReInit();
  SetTexts();
}

// Back leads to where the page was opened from, while success leads to the locks menu for both
// known types. An unknown type returns before NextState is touched.
void ChangePinMenu::OnSetChangePinType(int32_t type) {
  ChangePinType = type;
  if (type == ChangePinFromMainMenu) {
    MenuLevel = 2;
    SetTitle(&EntryLocks);
    PrevState = &DornMainMenu::EwClass;
  } else if (type == ChangePinFromLocksMenu) {
    MenuLevel = 3;
    SetTitle(&EntryLocks, &ChangePIN);
    PrevState = &DornLocksMenu::EwClass;
  } else {
    return;
  }
  NextState = &DornLocksMenu::EwClass;
}

void ChangePinMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::MenuClass::Initialize(parameter);
  bool given = false;
  int32_t type = OpenValue(parameter, &given);
  if (given) OnSetChangePinType(type);
  if (WrapItem && WrapItem->ParentGroup.get() == this) Remove(WrapItem);
}

XObject* ChangePinMenu::HandleEvent(Core::Event* event) {
  if (IsArrow(event)) return this;
  return DornSubMenu::HandleEvent(event);
}

// Nothing is judged yet: even a reserved PIN is accepted here and turned down only after it has
// been confirmed.
void ChangePinMenu::FirstPassword(XObject*) {
  EwTrace("%s", EwNewStringAnsi("store the first input password."));
  FirstPin = NewPinEntry.CurrentPin();
  OnSetFocus(&ConfirmPinEntry);
  EwTrace("%s", EwNewStringAnsi("input password again."));
}

void ChangePinMenu::CheckPassword(XObject*) {
  XString second = ConfirmPinEntry.CurrentPin();
  // Two empty entries compare equal, so the length test keeps an empty PIN from being stored.
  bool same = EwGetStringLength(second) > 0 && EwCompString(FirstPin, second) == 0;
  // Asked only of a matching pair, so a mismatch reports Incorrect even if the second PIN is the
  // reserved one.
  bool reserved = same && NonMenuSystem::IsReservedPin(second);
  if (same && !reserved) {
    if (PersistentData::PersistentData* store = MainApp::DeviceStore())
      store->PutPin(EwNewStringAnsi(kParentalPin), second);
    FirstPin = nullptr;
    Shown = PinMessage::None;
    EwSignal(Ew::MakeSlot<&ChangePinMenu::EnterNextState>(this), this);
    return;
  }
  // Either entry may hold the typing error, so both are cleared and input starts again at the
  // first. For example, 1234 then 1243 gives Incorrect, while the reserved PIN typed twice gives
  // Refused.
  FirstPin = nullptr;
  NewPinEntry.Clear();
  ConfirmPinEntry.Clear();
  OnSetFocus(&NewPinEntry);
  Shown = reserved ? PinMessage::Refused : PinMessage::Incorrect;
  Message.OnSetString(PinMessageText(Shown));
}

void ChangePinMenu::EnterNextState(XObject*) { OpenLocksAfterPin(*this); }

// Both entries lead here, so stepping back from the confirming entry acts as Back on the whole
// page.
void ChangePinMenu::EnterPrevState(XObject*) { PressBack(*this); }

}  // namespace MenuSystem
