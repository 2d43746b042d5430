/*
 * Runs the root menu: a rolling column of seven entries whose focused entry decides which sub-menu
 * stands beside it. Up and Down start a move in Ring, which works on this menu's slots, effects
 * and wrap item; focusing an entry reaches DoFocus, which launches or closes the sub-menu, and
 * DoActivate moves the focus into it. OpenSubMenu is the shared link between these steps.
 * Initialize must run before the focus is applied, and Close undoes its message registration and
 * stops the animations. Sub-pages steer visibility, focus and help through messages.
 */
#include "units/MenuSystem/DornMainMenu.h"

#include "runtime/ewresource.h"
#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/MenuSystem/DornAudioMenu.h"
#include "units/MenuSystem/DornChannelsMenu.h"
#include "units/MenuSystem/DornLocksMenu.h"
#include "units/MenuSystem/DornPictureMenu.h"
#include "units/MenuSystem/DornMediaMenu.h"
#include "units/MenuSystem/DornRecordMenu.h"
#include "units/MenuSystem/DornSettingsMenu.h"
#include "units/MenuSystem/DornSubMenu.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/MenuSystem/PinMenus.h"
#include "units/MenuSystem/Texts.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MenuSystem::DornMainMenuItem, Button::IconButton)
EW_DEFINE_CLASS(MenuSystem::DornMainMenu, SubSystem::MenuClass)

namespace MenuSystem {

using Core::MakeRect;
namespace Art = SkinBin::Art;

namespace {

constexpr int32_t kLocksEntry = 4;  // 0-based: the fifth entry
// Frames count from 0: StartAnimation begins at frame 0 and StopAnimation parks the icon at this
// one.
constexpr int32_t kLastIconFrame = 7;
// What a tuner path does: live television paused (time-shift) or recorded.
constexpr int32_t kTVStatePauseLive = 2, kTVStateRecordingLive = 3;

// `icon` serves the default and focused states, `restingIcon` the nonfocused and disabled ones.
struct EntryLook {
  const XVariant<XStringConst>* caption;
  const XVariant<XResourceData>* icon;
  const XVariant<XResourceData>* restingIcon;
};

// Table order is item order; the menus of the entries whose screens are not
// built yet are left unset, so those entries open nothing.
const EntryLook kEntries[DornMainMenu::EntryCount] = {
    {&EntryPicture, &Bitmaps::MainMenuPicture, &Bitmaps::MainMenuPicture0},
    {&EntryAudio, &Bitmaps::MainMenuAudio, &Bitmaps::MainMenuAudio0},
    {&EntryChannel, &Bitmaps::MainMenuChannel, &Bitmaps::MainMenuChannel0},
    {&EntrySettings, &Bitmaps::MainMenuSettings, &Bitmaps::MainMenuSettings0},
    {&EntryLocks, &Bitmaps::MainMenuLock, &Bitmaps::MainMenuLock0},
    {&EntryMedia, &Bitmaps::MainMenuMovie, &Bitmaps::MainMenuMovie0},
    {&EntryRecord, &Bitmaps::MainMenuRecord, &Bitmaps::MainMenuRecord0},
};

// The first and last slots lie outside the 540-pixel page. An entry is 70 high, so at y -70 it
// ends at 0, just above the top edge, and at y 540 it starts at the bottom edge. The six slots
// between them are the visible ones, 85 pixels apart from 15 to 440.
constexpr XPoint kMainMenuSlots[Ring::SlotCount] = {{60, -70}, {60, 15},  {60, 100}, {60, 185},
                                            {60, 270}, {60, 355}, {60, 440}, {60, 540}};

XString Text(const XVariant<XStringConst>& record) { return EwGetVariantOfString(&record); }

bool PausesOrRecords(int32_t state) {
  return state == kTVStatePauseLive || state == kTVStateRecordingLive;
}

// The caller hands over loaded bitmaps; the resting bitmap also stands for a disabled entry, so
// the two states look alike.
void SetIcons(DornMainMenuItem* entry, Resources::Bitmap* icon, Resources::Bitmap* resting) {
  entry->OnSetDefault_Icon(icon);
  entry->OnSetFocused_Icon(icon);
  entry->OnSetNonfocused_Icon(resting);
  entry->OnSetDisabled_Icon(resting);
}

void SetUpHelpText(Views::Text& text, XRect bounds) {
  text.OnSetFont(Art::Font(Fonts::MediumFont));
  text.OnSetColor(XColor{255, 255, 255, 255});
  text.OnSetAlignH(0);
  text.OnSetAlignV(1);
  text.OnSetBounds(bounds);
}

}  // namespace

// DornMainMenuItem

DornMainMenuItem::DornMainMenuItem(XObject* link, XHandle argument) : ::Button::IconButton(link, argument) {
  OnSetMode(0);
  OnSetBounds(DornMainMenu::ItemBounds);
  OnSetIsDefault(true);
  // A first icon for both looks; the menu replaces it for its entries, and the wrap item keeps it
  // until CopyIntoWrapItem runs.
  Resources::Bitmap* movie = Art::Bitmap(Bitmaps::MainMenuMovie);
  SetIcons(this, movie, movie);
  CaptionText.OnSetVisible(false);
  IconImage.OnSetAlignH(1);
  IconImage.OnSetAlignV(1);
  IconImage.OnSetBounds(MakeRect(10, 10, 100, 100));
  IconImage.OnSetEndless(false);
  // Playing through to the end goes through StopAnimation too, so the device's animation count
  // drops even when the entry keeps the focus.
  IconImage.OnSetOnFinished(Ew::MakeSlot<&DornMainMenuItem::StopAnimation>(this));
}

XObject* DornMainMenuItem::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Without an activation target Right is not consumed here but goes on to the base class, like
  // the other keys.
  if (key && key->IsDown && key->KeyCode == Core::Right && OnActivate.Object) {
    EwSignal(OnActivate, this);
    return this;
  }
  return ::Button::IconButton::HandleEvent(event);
}

// Losing the focus signals a stop only while the icon still runs; one that has finished was
// already stopped by its OnFinished slot.
void DornMainMenuItem::HandleFocus(bool focused) {
  ::Button::IconButton::HandleFocus(focused);
  if (focused)
    StartAnimation(this);
  else if (!AnimationStopped)
    EwSignal(Ew::MakeSlot<&DornMainMenuItem::StopAnimation>(this), this);
}

// Gaining the focus again restarts the icon from frame 0 even if it was still running.
void DornMainMenuItem::StartAnimation(XObject*) {
  IconImage.OnSetFrameNumber(0);
  EwSignal(Ew::MakeSlot<&Views::Image::Activate>(&IconImage), this);
  // A running animation is counted once, however often the entry gains the focus.
  if (!AnimationStopped) return;
  AnimationStopped = false;
  Ring::StartDeviceAnimation();
}

// The last frame is set before the check, so a call on a stopped icon still puts it at rest. The
// flag then pairs one StopDeviceAnimation with each StartDeviceAnimation, which makes it harmless
// to call this from the focus change, the finished slot and Close alike.
void DornMainMenuItem::StopAnimation(XObject*) {
  IconImage.OnSetFrameNumber(kLastIconFrame);
  if (AnimationStopped) return;
  AnimationStopped = true;
  IconImage.OnSetAnimated(false);
  Ring::StopDeviceAnimation();
}

// States up to Nonfocused show the first frame, higher ones the last. This runs after the base
// class has refreshed the control.
void DornMainMenuItem::RefreshCtrlState(int32_t state) {
  ::Button::IconButton::RefreshCtrlState(state);
  IconImage.OnSetFrameNumber(state <= ::Button::Nonfocused ? 0 : kLastIconFrame);
}

// An endless icon never finishes, so its finished slot is cleared; losing the focus or closing the
// menu is then what stops it. Turning the setting off binds the slot again.
void DornMainMenuItem::OnSetAnimationEndless(bool value) {
  AnimationEndless = value;
  IconImage.OnSetEndless(value);
  IconImage.OnSetOnFinished(value ? XSlot{} : Ew::MakeSlot<&DornMainMenuItem::StopAnimation>(this));
}

// DornMainMenu

DornMainMenu::DornMainMenu(XObject* link, XHandle argument) : SubSystem::MenuClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 710, 540));
  WinID = WinIDs::WIN_ID_MainMenu;
  Layer = 2;
  SubSystemClass = &MenuSystem::EwClass;
  ArrangeMode = 2;
  ItemsNum = EntryCount;
  // The slots are copied into the menu because Ring works on the page it is given, not on this
  // table.
  for (int32_t slot = 0; slot < Ring::SlotCount; ++slot) SlotPositions[slot] = kMainMenuSlots[slot];

  Background.OnSetBounds(MakeRect(0, 0, 710, 540));
  Background.OnSetColor(XColor{0, 0, 0, 160});
  Add(&Background, 0);
  BackgroundImage.OnSetBitmap(Art::Bitmap(Bitmaps::MainMenuBackground));
  BackgroundImage.OnSetBounds(MakeRect(0, 0, 710, 540));
  BackgroundImage.OnSetAutoSize(true);
  Add(&BackgroundImage, 0);

  // Entries are created and added in table order, so index i means the same entry in kEntries,
  // Entries and the item order. All of them report focus and activation to the same two methods,
  // which tell them apart by sender.
  for (int32_t i = 0; i < EntryCount; ++i) {
    auto* entry = Ew::New<DornMainMenuItem>();
    Entries[i] = entry;
    Add(entry, 0);
    entry->OnSetOnActivate(Ew::MakeSlot<&DornMainMenu::DoActivate>(this));
    entry->OnSetOnFocus(Ew::MakeSlot<&DornMainMenu::DoFocus>(this));
    SetIcons(entry, Art::Bitmap(*kEntries[i].icon), Art::Bitmap(*kEntries[i].restingIcon));
  }
  SetCaptions();
  // Index 4, Locks, is skipped here: its page depends on whether a PIN exists, so Initialize sets
  // it.
  Entries[0]->OnSetNextState(&DornPictureMenu::EwClass);
  Entries[1]->OnSetNextState(&DornAudioMenu::EwClass);
  Entries[2]->OnSetNextState(&DornChannelsMenu::EwClass);
  Entries[3]->OnSetNextState(&DornSettingsMenu::EwClass);
  Entries[5]->OnSetNextState(&DornMediaMenu::EwClass);
  Entries[6]->OnSetNextState(&DornRecordMenu::EwClass);

  // A spare item for the rolling column, kept out of Entries. It has no focus or activation slots,
  // so it cannot launch a sub-menu.
  auto* wrap = Ew::New<DornMainMenuItem>();
  WrapItem = wrap;
  wrap->OnSetVisible(false);
  wrap->OnSetMode(1);
  wrap->OnSetBounds(MakeRect(10, 10, 110, 80));
  Add(wrap, 0);

  HelpIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MenuHelpOk));
  HelpIcon.OnSetBounds(MakeRect(210, 470, 252, 504));
  HelpIcon.OnSetAutoSize(true);
  ReturnIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MenuHelpReturn));
  ReturnIcon.OnSetAlignH(1);
  ReturnIcon.OnSetAlignV(1);
  ReturnIcon.OnSetBounds(MakeRect(379, 473, 421, 507));
  ReturnIcon.OnSetAutoSize(true);
  ExitIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MenuHelpExit));
  ExitIcon.OnSetAlignH(1);
  ExitIcon.OnSetAlignV(1);
  ExitIcon.OnSetBounds(MakeRect(560, 470, 600, 510));
  ExitIcon.OnSetAutoSize(true);
  // One pixel more above and below than the row of keys, for the screen font's line.
  SetUpHelpText(HelpText, MakeRect(260, 479, 338, 501));
  SetUpHelpText(ReturnText, MakeRect(430, 479, 530, 501));
  SetUpHelpText(ExitText, MakeRect(610, 479, 710, 501));
  HelpText.OnSetString(Text(HelpChange));
  ReturnText.OnSetString(Text(HelpBack));
  ExitText.OnSetString(Text(HelpExit));
  for (Core::View* view : std::initializer_list<Core::View*>{&HelpIcon, &ReturnIcon, &ExitIcon, &HelpText,
                                                             &ReturnText, &ExitText})
    Add(view, 0);
}

void DornMainMenu::SetCaptions() {
  for (int32_t i = 0; i < EntryCount; ++i) Entries[i]->OnSetText(Text(*kEntries[i].caption));
}

void DornMainMenu::EwReInit() {
  SubSystem::MenuClass::EwReInit();
  // "CC" and "Record" read the same in every language.
  for (int32_t i = 0; i <= kLocksEntry; ++i) Entries[i]->OnSetText(Text(*kEntries[i].caption));
}

// Restores the remembered entry, settles what Locks does, then lays out the column and focuses the
// entry. CurrentItemIndex counts from 1 throughout, unlike the 0-based Entries.
void DornMainMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
  if (menus) CurrentItemIndex = menus->GetMenuIndex(MenuLevel);
  DornMainMenuItem* locks = Entries[kLocksEntry];
  // Either of the two live television paths is enough to take Locks away.
  if (PausesOrRecords(device->GetLiveTVState(0)) || PausesOrRecords(device->GetLiveTVState(1))) {
    // Locks cannot change while live television is paused or recorded.
    if (locks->ParentGroup.get() == this) {
      // The parent check keeps a second Initialize from removing the entry and lowering ItemsNum
      // twice.
      Remove(locks);
      --ItemsNum;
    }
    // With Locks gone ItemsNum is 6, so a remembered 7 falls back to 1, the first entry.
    if (CurrentItemIndex > ItemsNum) CurrentItemIndex = 1;
  } else {
    bool pin = device->IsPinExisting();
    // With a PIN the entry asks for it; without one it leads to creating one. The option type
    // tells the PIN page which caller opened it.
    locks->OnSetNextState(pin ? &EnterPinMenu::EwClass : &ChangePinMenu::EwClass);
    locks->OnSetOptionType(pin ? EnterPinFromMainMenu : ChangePinFromMainMenu);
  }
  SubSystem::MenuClass::Initialize(parameter);
  Ring::LayOut(*this);
  MainApp::Messages()->Register(this);
  // Last, because focusing an entry launches its sub-menu, which needs the menu initialised and
  // the column laid out.
  EwSignal(Ew::MakeSlot<&DornMainMenu::ApplyCurrentItemIndex>(this), this);
}

// The index is stored under this menu's level, where the next Initialize reads it back.
void DornMainMenu::Close() {
  SubSystem::MenuClass::Close();
  if (auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get()))
    menus->SetMenuIndex(MenuLevel, CurrentItemIndex);
  MainApp::Messages()->UnRegister(this);
  Ring::StopMove(*this);
  // Each entry counts its own icon animation; none may outlive the menu.
  for (const auto& entry : Entries) entry->StopAnimation(this);
  WrapItem->StopAnimation(this);
}

// Index 1 is position 0 in Ring. An index below 1 names no entry and leaves the focus alone.
void DornMainMenu::ApplyCurrentItemIndex(XObject*) {
  if (CurrentItemIndex < 1) return;
  if (Forms::Ctrl* entry = Ring::ItemAt(*this, CurrentItemIndex - 1)) OnSetFocus(entry);
}

XObject* DornMainMenu::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Key releases and events other than keys are left unhandled, for others to take.
  if (!key || !key->IsDown) return nullptr;
  switch (key->KeyCode) {
    case Core::Up:
    case Core::Down:
      // Swallowed during a move, which the key does not prolong.
      if (Animating) return this;
      // The old entry gives up the focus before the column moves, which also stops its icon
      // animation. MovingUp has to be set before StartMove, which receives just the menu and reads
      // the direction from it.
      OnSetFocus(nullptr);
      MovingUp = key->KeyCode == Core::Up;
      StartMove();
      ResetTimeout(this);
      return this;
    case Core::Return:
      if (auto* menus = Ew::Cast<::MenuSystem::MenuSystem>(MenuSystem.get())) menus->TearDownMenus();
      ResetTimeout(this);
      return this;
    default:
      // Ring decides whether the key is worth holding; one it refuses is passed on and does not
      // restart the timeout.
      if (!Ring::HoldKey(*this, key->KeyCode)) return nullptr;
      ResetTimeout(this);
      return this;
  }
}

void DornMainMenu::HandleFocus(bool focused) {
  SubSystem::MenuClass::HandleFocus(focused);
  UpdateHelp(HelpTypeEnter);
}

void DornMainMenu::DoTimeout(XObject*) { TearDownFrom(this); }

void DornMainMenu::StartMove() { Ring::StartMove(*this); }

void DornMainMenu::MoveTriggerSlot(XObject*) { Ring::MoveTrigger(*this); }

void DornMainMenu::MoveEndSlot(XObject*) { Ring::MoveEnd(*this); }

// Copies the icons but not the caption or the target page, as the wrap item is a picture of the
// entry and not a working one. The default icon is taken from the entry's current Icon.
void DornMainMenu::CopyIntoWrapItem(Forms::Ctrl* entry) {
  auto* from = Ew::Cast<DornMainMenuItem>(entry);
  DornMainMenuItem* wrap = WrapItem;
  if (!from || !wrap) return;
  wrap->OnSetIcon(from->Icon);
  wrap->OnSetNonfocused_Icon(from->Nonfocused_Icon);
  wrap->OnSetDefault_Icon(from->Icon);
}

// Decides from the focused entry whether the sub-menu beside it must change. An entry without a
// page closes the one that is open, so no sub-menu of another entry stays beside it.
void DornMainMenu::DoFocus(XObject* sender) {
  auto* entry = Ew::Cast<DornMainMenuItem>(sender);
  if (!entry || !MenuSystem) return;
  if (!entry->NextState) {
    EwSignal(Ew::MakeSlot<&DornMainMenu::CloseSecondaryMenu>(this), this);
    return;
  }
  // Coming back from a sub-menu focuses the entry that opened it; relaunching the same class would
  // throw that page away and build a new one.
  if (DornSubMenu* open = OpenSubMenu; open && EwClassOf(open) == entry->NextState) return;
  // The locks menu reached through the PIN stays while the focus is back on Locks.
  if (entry == Entries[kLocksEntry].get() && Ew::Cast<DornLocksMenu>(OpenSubMenu.get())) return;
  EwSignal(Ew::MakeSlot<&DornMainMenu::LaunchSecondaryMenu>(this), this);
}

// Works from CurrentItemIndex and not from a sender, so the index must already name the focused
// entry.
void DornMainMenu::LaunchSecondaryMenu(XObject*) {
  auto* entry = Ew::Cast<DornMainMenuItem>(Ring::ItemAt(*this, CurrentItemIndex - 1));
  auto* menus = Ew::Cast<SubSystem::SubSystemClass>(MenuSystem.get());
  if (!entry || !entry->NextState || !menus) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = entry->NextState;
  state->PrevState = &DornMainMenu::EwClass;
  // The option type travels boxed in an object, since a state's parameter is an object reference;
  // for Locks it carries the PIN page's caller.
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = entry->OptionType;
  state->Parameter = open;
  // If the change yields no DornSubMenu, OpenSubMenu becomes null and DoActivate has nothing to
  // move into.
  OpenSubMenu = Ew::Cast<DornSubMenu>(menus->ChangeState(state));
}

void DornMainMenu::CloseSecondaryMenu(XObject*) {
  if (DornSubMenu* open = OpenSubMenu) {
    open->Close();
    OpenSubMenu = nullptr;
  }
  // Level 2 is reset even when no sub-menu was open, so its remembered row starts again at the
  // first.
  if (auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get())) menus->SetMenuIndex(2, 1);
}

// The focus moves only into a sub-menu that is still a child of the menu system; one already taken
// out of it is ignored. The sub-menu itself was launched earlier, by DoFocus.
void DornMainMenu::DoActivate(XObject* sender) {
  auto* entry = Ew::Cast<DornMainMenuItem>(sender);
  auto* menus = Ew::Cast<Core::Group>(MenuSystem.get());
  DornSubMenu* open = OpenSubMenu;
  if (!entry || !entry->NextState || !menus || !open || open->ParentGroup.get() != menus) return;
  menus->OnSetFocus(open);
}

// Two messages count: one changes the help line, the other shows, hides or focuses this menu on
// behalf of a page. Others are ignored.
void DornMainMenu::HandleMessage(Structures::Message* message) {
  if (!message) return;
  if (message->Id == Constants::MSG_UPDATE_MAIN_MENU_HELP) {
    UpdateHelp(message->Parameter);
    return;
  }
  if (message->Id != Constants::MSG_CHANGE_APPEARANCE) return;
  auto* page = Ew::Cast<DornSubMenu>(message->Object.get());
  switch (message->Parameter) {
    case AppearanceShow:
      OnSetVisible(true);
      break;
    case AppearanceHide:
      OnSetVisible(false);
      break;
    case AppearanceFocus:
      if (ParentGroup) ParentGroup->OnSetFocus(this);
      // A message without a page keeps the known sub-menu, so DoFocus can still recognise it and
      // leave it open.
      if (page) OpenSubMenu = page;
      break;
    case AppearancePinCreated:
      // A PIN now exists: the locks menu reached through it stays the sub-menu.
      if (page && MenuSystem) {
        // The entry was set to create a PIN when the menu opened. It must now ask for the new one,
        // as Initialize will not run again while the menu stays open.
        OpenSubMenu = page;
        Entries[kLocksEntry]->OnSetNextState(&EnterPinMenu::EwClass);
        Entries[kLocksEntry]->OnSetOptionType(EnterPinFromMainMenu);
      }
      break;
    default:
      break;
  }
}

// A type without an icon of its own keeps the current bitmap, while anything but the hidden type
// shows all six help views.
void DornMainMenu::UpdateHelp(int32_t helpType) {
  bool shown = helpType != HelpTypeHidden;
  for (Core::View* view : std::initializer_list<Core::View*>{&HelpIcon, &ReturnIcon, &ExitIcon, &HelpText,
                                                             &ReturnText, &ExitText})
    view->OnSetVisible(shown);
  const XVariant<XResourceData>* icon = helpType == HelpTypeEnter       ? &Bitmaps::MenuHelpOk
                                        : helpType == HelpTypeUpDown    ? &Bitmaps::MenuHelpUD
                                        : helpType == HelpTypeLeftRight ? &Bitmaps::MenuHelpLR
                                                                        : nullptr;
  if (icon) HelpIcon.OnSetBitmap(Art::Bitmap(*icon));
  XRect bounds = HelpText.Bounds;
  // The text starts 8 pixels right of the icon, so it follows icons of different widths: a right
  // edge at 252 puts it at 260, as in the constructor. The text's right edge stays where it is.
  bounds.Point1.X = HelpIcon.Bounds.Point2.X + 8;
  HelpText.OnSetBounds(bounds);
}

}  // namespace MenuSystem
