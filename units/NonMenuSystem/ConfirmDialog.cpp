/*
 * Builds the confirmation dialogs with one or two buttons, lays them out around a message of
 * variable height, and carries the user's answer to an action slot and on to the next screen. A
 * caller opens a dialog with a type number, which Initialize stores and which later steers key
 * handling, closing and the choice of the following state. In the two-button dialog, a button
 * press goes through DoActivate to the yes or no slot, and Leave then closes the dialog and either
 * restores the menus or changes state. The yes slot runs before the dialog leaves, so it can still
 * choose the next state.
 */
#include <algorithm>

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/MediaEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/Primitives/KeyRouting.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(NonMenuSystem::ConfirmOptionDialog, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::ConfirmOneOptionDialog, NonMenuSystem::ConfirmOptionDialog)
EW_DEFINE_CLASS(NonMenuSystem::ConfirmMultiOptionDialog, NonMenuSystem::ConfirmOptionDialog)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {

// Parameter values of the appearance message: Leave sends the first to every form and the second
// to the menus.
constexpr int32_t kAppearanceAll = 1;
constexpr int32_t kAppearanceMenu = 3;

// The match function with which Leave finds the menu system among the registered forms.
bool IsMenuSystem(XObject* form) { return Ew::Cast<SubSystem::MenuSystemClass>(form) != nullptr; }

}  // namespace

// Walks the agent's list, which counts from 1, and returns the class of the first match. That is
// the form's actual class, so a form derived from the wanted type is addressed by its own class.
// Null means that none is registered, and since a null target reaches every form, callers must
// check for it.
XClass RegisteredFormClass(bool (*matches)(XObject* form)) {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i) {
    XObject* form = agent->GetNode(i)->data;
    if (matches(form)) return EwClassOf(form);
  }
  return nullptr;
}

// The normal, default and disabled states share one picture and all four states share one colour
// and font, so only the focus picture tells states apart. A disabled button looks like an enabled
// one.
void SetUpDialogButton(Button::Button& button, XRect bounds, XString text, XSlot action,
                       const XVariant<XResourceData>& normalArt, const XVariant<XResourceData>& focusedArt) {
  Resources::Bitmap* normal = SkinBin::Art::Bitmap(normalArt);
  Resources::Bitmap* focused = SkinBin::Art::Bitmap(focusedArt);
  Resources::Font* font = SkinBin::Art::Font(Fonts::MediumFont);
  button.OnSetBounds(bounds);
  button.OnSetUseBgImageFrame(false);
  button.OnSetNonfocused_Bitmap(normal);
  button.OnSetDefault_Bitmap(normal);
  button.OnSetDisabled_Bitmap(normal);
  button.OnSetFocused_Bitmap(focused);
  for (auto setter : {&Button::Button::OnSetNonfocused_TextColor, &Button::Button::OnSetDefault_TextColor,
                      &Button::Button::OnSetDisabled_TextColor, &Button::Button::OnSetFocused_TextColor})
    (button.*setter)(SkinBin::Art::StandardTextColor);
  for (auto setter : {&Button::Button::OnSetNonfocused_TextFont, &Button::Button::OnSetDefault_TextFont,
                      &Button::Button::OnSetDisabled_TextFont, &Button::Button::OnSetFocused_TextFont})
    (button.*setter)(font);
  button.OnSetText(text);
  button.OnSetOnActivate(action);
}

// Centres two buttons with a gap of 20, measured up from the bottom edge. For a dialog of 530 by
// 190 with items of 110 by 27 and no frame, x is (530 - 220 - 20) / 2 = 145 and y is 138; the
// second button starts at 275.
void PlaceButtonPair(const ConfirmOptionDialog& dialog, Core::Group& yes, Core::Group& no) {
  int32_t w = Core::RectWidth(dialog.Bounds), h = Core::RectHeight(dialog.Bounds);
  int32_t x = (w - 2 * dialog.ItemWidth - 20) / 2, y = h - dialog.ItemHeight - dialog.FrameWidth - 25;
  yes.OnSetBounds(MakeRect(x, y, x + dialog.ItemWidth, y + dialog.ItemHeight));
  x += dialog.ItemWidth + 20;
  no.OnSetBounds(MakeRect(x, y, x + dialog.ItemWidth, y + dialog.ItemHeight));
}

// ConfirmOptionDialog

ConfirmOptionDialog::ConfirmOptionDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  // The framed look without its border; the caption still shows.
  FrameWidth = 0;
  WarningText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  WarningText.OnSetColor(SkinBin::Art::StandardTextColor);
  // The height then follows the text, and OnSetWarningInfo depends on that to see how much room a
  // message needs.
  WarningText.OnSetAutoSize(true);
  WarningText.OnSetBounds(MakeRect(53, 81, 370, 100));
  Add(&WarningText, 0);
  YesButtonLabel = Strings::Text(Strings::SID_OK);
  NoButtonLabel = Strings::Text(Strings::SID_CANCEL);
  OnSetBounds(MakeRect(0, 0, 420, 190));
  // Inside a constructor this runs the base version, without any buttons. The derived constructors
  // therefore call Refresh again once their buttons and sizes are set.
  Refresh();
}

void ConfirmOptionDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // The base class gets the parameter first. A null parameter, or data of another kind, leaves the
  // type as it was.
  WidgetClass::Initialize(parameter);
  if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr)
    OnSetConfirmType(open->Value);
}

void ConfirmOptionDialog::OnSetWarningInfo(XString text) {
  WarningInfo = text;
  // The height has to be taken before the new text is set, as the text box resizes itself with it.
  int32_t before = Core::RectHeight(WarningText.Bounds);
  WarningText.OnSetString(text);
  int32_t after = Core::RectHeight(WarningText.Bounds);
  if (before == after) return;
  // The dialog follows its message; the top-left corner and width stay.
  int32_t height = std::max(before, after) + 2 * FrameWidth + 80 + (HasCaption ? 30 : 0);
  XPoint at = Bounds.Point1;
  OnSetBounds(MakeRect(at.X, at.Y, at.X + Core::RectWidth(Bounds), at.Y + height));
}

void ConfirmOptionDialog::OnSetConfirmType(int32_t type) { ConfirmType = type; }

void ConfirmOptionDialog::OnSetYesButtonLabel(XString label) { YesButtonLabel = label; }

void ConfirmOptionDialog::OnSetNoButtonLabel(XString label) { NoButtonLabel = label; }

void ConfirmOptionDialog::OnSetItemWidth(int32_t value) {
  ItemWidth = value;
  // Posted and not called directly, so the layout runs after the current work, when a caller that
  // changes width and height together has set both.
  EwPostSignal(Ew::MakeSlot<&ConfirmOptionDialog::RefreshSlot>(this));
}

void ConfirmOptionDialog::OnSetItemHeight(int32_t value) {
  ItemHeight = value;
  EwPostSignal(Ew::MakeSlot<&ConfirmOptionDialog::RefreshSlot>(this));
}

void ConfirmOptionDialog::Refresh() {
  // Has to come first, because the caption and divider positions read below belong to the base
  // layout.
  WyrWidgetClass::Refresh();
  // 8 pixels inside the caption's edges, 8 below its divider (or below the
  // caption box's top when no caption shows); the height is the text's.
  XRect caption = CaptionText.Bounds;
  int32_t top = HasCaption ? Divider.Bounds.Point2.Y + 8 : caption.Point1.Y + 8;
  int32_t height = Core::RectHeight(WarningText.Bounds);
  WarningText.OnSetBounds(MakeRect(caption.Point1.X + 8, top, caption.Point2.X - 8, top + height));
}

// ConfirmOneOptionDialog

ConfirmOneOptionDialog::ConfirmOneOptionDialog(XObject* link, XHandle argument) : ConfirmOptionDialog(link, argument) {
  WinID = WinIDs::WIN_ID_ConfirmOneOptionDialog;
  ItemWidth = 180;
  ItemHeight = 27;
  // The button starts without text and receives it through OnSetYesButtonLabel.
  SetUpDialogButton(OkButton, MakeRect(150, 70, 270, 110), nullptr, Ew::MakeSlot<&WidgetClass::EnterNextState>(this),
              Bitmaps::TimeZoneListButtonNonfocus, Bitmaps::TimeZoneListButtonFocus);
  OkButton.OnSetHelpMask(HelpOk | HelpReturn);
  OkButton.OnSetHelpString(EwConcatString(EwConcatString(Strings::Text(Strings::SID_ENTER), EwNewStringAnsi(",")),
                                          Strings::Text(Strings::SID_BACK)));
  OkButton.OnSetOnFocus(Ew::MakeSlot<&ConfirmOneOptionDialog::UpdateHelp>(this));
  Add(&OkButton, 0);
  OnSetFocus(&OkButton);
  OnSetBounds(MakeRect(0, 0, 420, 230));
  Refresh();
}

void ConfirmOneOptionDialog::OnSetYesButtonLabel(XString label) {
  // Stored and also shown, since the base class only keeps the label and has no button to put it
  // on.
  YesButtonLabel = label;
  OkButton.OnSetText(label);
}

void ConfirmOneOptionDialog::UpdateHelp(XObject* sender) {
  // The focus slot passes the button as the sender, and the help line is taken from that button's
  // own mask and text.
  auto* button = Ew::Cast<SkinBin::Button>(sender);
  if (button && OwnerSubSystem) OwnerSubSystem->UpdateHelp(button->HelpMask, button->HelpString);
}

void ConfirmOneOptionDialog::Refresh() {
  ConfirmOptionDialog::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // Centred horizontally and 20 above the lower edge: at 420 by 230 with an item of 180 by 27 and
  // no frame, x is 120 and y is 183.
  int32_t x = (w - ItemWidth) / 2, y = h - ItemHeight - FrameWidth - 20;
  OkButton.OnSetBounds(MakeRect(x, y, x + ItemWidth, y + ItemHeight));
}

// ConfirmMultiOptionDialog

ConfirmMultiOptionDialog::ConfirmMultiOptionDialog(XObject* link, XHandle argument)
    : ConfirmOptionDialog(link, argument) {
  WinID = WinIDs::WIN_ID_ConfirmMultiOptionsDialog;
  OnSetTimeOutValue(15000);
  // While this is set, Leave returns to the open menu and never looks at NextState or PrevState.
  // Those count only after it has been cleared.
  IsShortcut = true;
  ItemWidth = 110;
  ItemHeight = 27;
  // The order must match the device's preset numbers, which the picture reset also uses as
  // constants, for example 3 for the first movie preset and 7 for PC.
  static const XVariant<XStringConst>* const kPresets[PresetCount] = {
      &Strings::SID_PRESET_LUMIVO,  &Strings::SID_PRESET_SPORTS,  &Strings::SID_PRESET_STANDARD,
      &Strings::SID_PRESET_MOVIE_1, &Strings::SID_PRESET_MOVIE_2, &Strings::SID_PRESET_STORE,
      &Strings::SID_PRESET_GAME,    &Strings::SID_PRESET_PC};
  for (int32_t i = 0; i < PresetCount; ++i) PresetNames[i] = Strings::Text(*kPresets[i]);
  // Both buttons share this slot, and DoActivate tells them apart by the sender.
  XSlot activate = Ew::MakeSlot<&ConfirmMultiOptionDialog::DoActivate>(this);
  SetUpDialogButton(YesButton, MakeRect(140, 130, 250, 157), YesButtonLabel, activate, Bitmaps::DialogButtonNonfocus,
              Bitmaps::DialogButtonFocus);
  SetUpDialogButton(NoButton, MakeRect(270, 130, 380, 157), NoButtonLabel, activate, Bitmaps::DialogButtonNonfocus,
              Bitmaps::DialogButtonFocus);
  Add(&YesButton, 0);
  Add(&NoButton, 0);
  // The focus starts on No, so pressing OK without looking declines the action.
  OnSetFocus(&NoButton);
  // The default answer for No is just to leave; a caller can replace it with an action of its own.
  OnNoSlot = Ew::MakeSlot<&ConfirmMultiOptionDialog::EnterPrevState>(this);
  OnSetCaption(Strings::Text(Strings::SID_RESET));
  OnSetBounds(MakeRect(0, 0, 530, 190));
  WarningText.OnSetBounds(MakeRect(53, 81, 480, 120));
  Refresh();
  OnSetWarningInfo(Strings::Text(Strings::SID_MSG_RESET_CONFIRM));
}

void ConfirmMultiOptionDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ConfirmOptionDialog::Initialize(parameter);
  // The base class takes the type from this same object. The flag is kept in addition for
  // GetPrevStateType.
  if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr)
    OpenFlag = open->Flag;
}

void ConfirmMultiOptionDialog::OnSetYesButtonLabel(XString label) {
  YesButtonLabel = label;
  // The constructor gave the button its text once, so a later label has to be passed on to it
  // here.
  YesButton.OnSetText(label);
}

void ConfirmMultiOptionDialog::OnSetNoButtonLabel(XString label) {
  NoButtonLabel = label;
  NoButton.OnSetText(label);
}

void ConfirmMultiOptionDialog::Refresh() {
  ConfirmOptionDialog::Refresh();
  // Comes after the base layout and uses the current bounds, so the buttons stay at the bottom
  // when a longer message makes the dialog taller.
  PlaceButtonPair(*this, YesButton, NoButton);
}

XObject* ConfirmMultiOptionDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key) {
    if (Ew::Cast<Events::MediaRemovedEvent>(event) && ConfirmType == ConfirmTypeUSBUpgrade &&
        Device()->IsUSBUpdate()) {
      // The medium of the pending update is gone: nothing is left to confirm.
      if (PersistentData::PersistentData* store = Device()->PersistentData)
        store->RemoveString(EwNewStringAnsi("USBUpdate"));
      EwSignal(Ew::MakeSlot<&ConfirmMultiOptionDialog::ClearAll>(this), this);
      return this;
    }
    return ConfirmOptionDialog::HandleEvent(event);
  }
  // Releases skip the handling below; otherwise one arrow press would move the focus there and
  // back again.
  if (!key->IsDown) return ConfirmOptionDialog::HandleEvent(event);
  // The arrows are handled ahead of the type switch, so the focus can move even in dialogs that
  // swallow every key after it.
  uint16_t code = key->KeyCode;
  // Two buttons side by side: from either, an arrow reaches the other.
  if (code == Core::Left || code == Core::Right)
    OnSetFocus(Focus.get() == &YesButton ? static_cast<Core::View*>(&NoButton) : &YesButton);
  switch (ConfirmType) {
    case ConfirmType3DTimeElapsed:
      // The viewing-time question ignores other keys that reach this point; Exit and Clear go on
      // to the base class.
      if (code != Core::Exit && code != Core::Clear) return this;
      break;
    case ConfirmTypeUSBUpgrade:
    case ConfirmTypeLongUpgrade:
      // Left only through the buttons.
      return this;
    case ConfirmTypeTimerRecordWarning:
      // These keys decline the recording. The cancellation runs before the base class sees the
      // key, so a Close that follows finds the question answered and does not start recording.
      if (code == Core::Exit || code == Core::Return || code == Core::Clear)
        EwSignal(Ew::MakeSlot<&ConfirmMultiOptionDialog::CancelTimerRecord>(this), this);
      break;
    default:
      break;
  }
  return ConfirmOptionDialog::HandleEvent(event);
}

void ConfirmMultiOptionDialog::DoActivate(XObject* sender) {
  if (sender == &NoButton) {
    EwSignal(OnNoSlot, this);
    return;
  }
  // For the TV reset only the yes slot runs, and the dialog does not move on by itself.
  if (ConfirmType == ConfirmTypeResetTV) {
    EwSignal(OnYesSlot, this);
    return;
  }
  DoYesMethod(sender);
}

void ConfirmMultiOptionDialog::DoYesMethod(XObject*) {
  // The action comes first because it may set NextState, as Continue3DSlot does when a PIN is
  // needed.
  EwSignal(OnYesSlot, this);
  EwSignal(Ew::MakeSlot<&ConfirmMultiOptionDialog::EnterNextState>(this), this);
}

void ConfirmMultiOptionDialog::Close() {
  if (OwnerSubSystem) OwnerSubSystem->StandbyTimer.OnSetEnabled(false);
  // A timer's question that another screen closes before the viewer answers
  // is answered as its time-out does: the timer records, or the set says why
  // not. It is never dropped unseen.
  bool unanswered = ConfirmType == ConfirmTypeTimerRecordWarning && !TimerAnswered;
  // Whether an answer is outstanding was settled just before. The recording starts only after the
  // dialog is closed, so a refusal message it shows comes up afterwards. StartTimerRecord marks
  // the question as answered, which keeps a second Close from recording twice.
  WidgetClass::Close();
  if (unanswered) StartTimerRecord(this);
}

void ConfirmMultiOptionDialog::ClearAll(XObject* sender) {
  ConfirmOptionDialog::ClearAll(sender);
  // Clearing the viewing-time question away counts as not watching on, so the picture goes back to
  // 2D.
  if (ConfirmType == ConfirmType3DTimeElapsed) EwSignal(Ew::MakeSlot<&ConfirmMultiOptionDialog::Abort3DSlot>(this), this);
}

int32_t ConfirmMultiOptionDialog::GetNextStateType() const {
  // The same PIN dialog serves several questions. This only tells that it comes next; the confirm
  // type below picks which PIN is asked for.
  bool toPin = NextState == &EnterPinDialog::EwClass;
  if (ConfirmType == ConfirmType3DTimeElapsed && toPin) return PinType3DViewing;
  // The long-upgrade notice is followed by a second confirmation, so this value is a confirm type
  // where the neighbouring ones are PIN types.
  if (ConfirmType == ConfirmTypeLongUpgrade) return ConfirmTypeUSBUpgrade;
  if (ConfirmType == ConfirmTypeQuickSetup && toPin) return PinTypeQuickSetup;
  return 0;
}

int32_t ConfirmMultiOptionDialog::GetPrevStateType() const {
  if (ConfirmType == ConfirmTypeResetTV && PrevState == &EnterPinDialog::EwClass) return PinTypeResetTV;
  // The flag received on opening selects between two types for the screen that is returned to.
  if (ConfirmType == ConfirmTypeStartRecord) return OpenFlag ? 2 : 1;
  return 0;
}

void ConfirmMultiOptionDialog::EnterNextState(XObject* sender) { Leave(sender, true); }

void ConfirmMultiOptionDialog::EnterPrevState(XObject* sender) { Leave(sender, false); }

void ConfirmMultiOptionDialog::Leave(XObject*, bool next) {
  // The dialog closes before any message or state change, so whatever appears next does not meet
  // it still open.
  Close();
  if (IsShortcut) {
    // Back into the menu that was open: every form hears of it, then the menus.
    auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
    auto* all = Ew::New<Structures::Message>();
    all->Id = Constants::MSG_CHANGE_APPEARANCE;
    all->Parameter = kAppearanceAll;
    agent->Dispatch(all, nullptr);
    // Without a registered menu system the second message is skipped. Sent with a null target it
    // would reach every form.
    if (XClass menus = RegisteredFormClass(IsMenuSystem)) {
      auto* menu = Ew::New<Structures::Message>();
      menu->Id = Constants::MSG_CHANGE_APPEARANCE;
      menu->Parameter = kAppearanceMenu;
      agent->Dispatch(menu, menus);
    }
    return;
  }
  XClass target = next ? NextState : PrevState;
  if (!target || !OwnerSubSystem) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = target;
  // Only a forward step records this dialog as the way back; going back must not make it the
  // previous state of the screen it came from.
  if (next) state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = NextOpenMode();
  // The opened dialog reads this value in Initialize as its own type. After a long-upgrade notice,
  // for example, it is ConfirmTypeUSBUpgrade, and 0 stands for no particular type.
  open->Value = next ? GetNextStateType() : GetPrevStateType();
  state->Parameter = open;
  OwnerSubSystem->ChangeState(state);
}

}  // namespace NonMenuSystem
