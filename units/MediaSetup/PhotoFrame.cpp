/*
 * Lets the user pick, turn, delete and display a wallpaper on the TV. A setup page leads to an
 * edit page and to a full-screen frame, and each hands over by closing itself and passing a State
 * object to the menu system. Pages and frame load alike: Initialize attaches Update as observer of
 * the bitmap, reads the path and queues the decoding for idle time, and Update then applies the
 * stored orientation. That orientation and the selected source live in the device interface, so
 * code that switches to the media source has to be matched by a switch back on leaving.
 */
#include "units/MediaSetup/PhotoFrame.h"

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Events/MediaEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/PlayerRegistry.h"
#include "units/MediaBrowser/SelectedParam.h"
#include "units/MediaSetup/SetupTexts.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/Structures/Records.h"
#include "units/WinIDs/WinIDs.h"

// The second argument repeats the direct C++ base from the header, so the two have to change
// together. The EwClass objects are what State::Class, PrevState and NextState point to when one
// screen opens another.
EW_DEFINE_CLASS(MediaPlayer::PreviewMenuTemplate, SubSystem::MenuClass)
EW_DEFINE_CLASS(MediaPlayer::PhotoFrameMenuTemplate, MediaPlayer::PreviewMenuTemplate)
EW_DEFINE_CLASS(MediaPlayer::PhotoFrameSetup, MediaPlayer::PhotoFrameMenuTemplate)
EW_DEFINE_CLASS(MediaPlayer::PhotoFrameEdit, MediaPlayer::PhotoFrameMenuTemplate)
EW_DEFINE_CLASS(MediaPlayer::DeletePhotoFramePhotoDialog, MediaPlayer::MediaPlayerConfirmDialogTemplate)
EW_DEFINE_CLASS(MediaPlayer::PhotoFrame, NonMenuSystem::WidgetClass)

namespace MediaPlayer {

using Core::MakeRect;

namespace {

namespace Art = SkinBin::Art;

constexpr XColor kGrey{200, 200, 200, 255};
constexpr XColor kPageBackground{9, 10, 11, 255};
constexpr XColor kBlack{0, 0, 0, 255};
// Equals the height of CaptionText, which spans 0 to 35, so the caption is centred in the header
// bar.
constexpr int32_t kHeaderHeight = 35;
// The media services' status of a removable medium that was attached.
constexpr uint16_t kAttachStatus = 18;
constexpr int32_t kAttached = 4;
constexpr int32_t kStandbyByWallpaper = 2;
constexpr const char* kUserWallpaper = "/mnt/persistent/user_wallpaper.jpg";

// Builds one comma-separated string for a help bar. The first text is taken as it is because
// joined is still null, so texts A, B and C give "A,B,C" with no leading comma; an empty list
// gives null.
XString Joined(std::initializer_list<XString> texts) {
  XString joined = nullptr;
  for (XString text : texts)
    joined = joined ? EwConcatString(EwConcatString(joined, EwNewStringAnsi(",")), text) : text;
  return joined;
}

// The help bar of the pop-ups, for a dialog that the pop-up subsystem did not open.
void SendHelp(int32_t mask, XString texts) {
  // The mask travels in Parameter and the texts in a RefString, because the message has one number
  // and one object to carry them. The message is addressed to the NonMenuSystem class, not to the
  // menu system that DoFocus uses.
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_UPDATE_HELP_BAR;
  message->Parameter = mask;
  auto* list = Ew::New<Structures::RefString>();
  list->Value = texts;
  message->Object = list;
  MainApp::Messages()->Dispatch(message, &NonMenuSystem::NonMenuSystem::EwClass);
}

::MenuSystem::MenuSystem* Controller(XObject* menus) { return Ew::Cast<::MenuSystem::MenuSystem>(menus); }

// The main window shows the media player's source while a wallpaper screen is open.
void ShowMediaSource() {
  // The source is set only when the main window shows another one, so calling this again from the
  // frame after the setup page does not select the same source twice.
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  int32_t media = SkinBin::Wrapper::GetExtSourceId();
  if (device->GetCurrentSource(0) != media) device->SetSource(0, media);
}

// Counterpart of ShowMediaSource. It relies on the device's own record of the last source; nothing
// here remembers which one that was.
void RestoreTvSource() { MainApp::DeviceInterface()->SetLastSource(); }

// Accepts a null status, which counts as not attached. Both the code and the first sub-code must
// match, as other status events arrive through the same handlers.
bool IsMediumAttached(Events::StatusEvent* status) {
  return status && status->Code == kAttachStatus && status->SubCode0 == kAttached;
}

// Builds the state that opens the confirm dialog for a newly attached medium. Callers pass the
// event's SubCode2, which travels on as the ItemIndex of the selection.
SubSystem::State* NewQuestionState(int32_t medium) {
  auto* selected = Ew::New<SelectedParam>();
  selected->ItemIndex = medium;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &MediaPlayerOpenConfirmDialog::EwClass;
  state->Parameter = selected;
  return state;
}

// The decoded wallpaper turned by the stored orientation; its new size
// becomes the bitmap's.
void TurnWallpaper(Media::ExternalBitmap* bitmap, const Ew::String& path) {
  // The default wallpaper is shown as it is, even if an orientation is still stored. EwCompString
  // returns 0 for equal strings.
  if (!bitmap || EwCompString(path, EwNewStringAnsi(Media::DefaultWallpaperName)) == 0) return;
  int32_t orientation = WallpaperOrientation();
  if (orientation == 0) return;
  // Works on the pixels as they are now, so the bitmap must be freshly decoded: turning a picture
  // that is already turned would add the two angles.
  XPoint size = MainApp::MediaServices()->SetBitmapOrientation(bitmap, orientation, bitmap->PictureWidth,
                                                                bitmap->PictureHeight);
  // A result without a positive width and height leaves the old size in place, so the bitmap never
  // gets an empty one from here.
  if (size.X > 0 && size.Y > 0) {
    bitmap->PictureWidth = size.X;
    bitmap->PictureHeight = size.Y;
  }
}

void SetUpRow(MenuSystem::SubMenuItem& row, XRect bounds, XString text, XSlot activate, XSlot focus) {
  row.OnSetBounds(bounds);
  row.OnSetText(text);
  row.OnSetOnActivate(activate);
  row.OnSetOnFocus(focus);
}

}  // namespace

// Reduces whatever the device holds to 0, 90, 180 or 270. A stored 45 or 360, for example, reads
// as 0, so callers can add 90 without checking the value first.
int32_t WallpaperOrientation() {
  int32_t stored = MainApp::DeviceInterface()->OnGetWallpaperOrientation();
  return stored == 90 || stored == 180 || stored == 270 ? stored : 0;
}

// PreviewMenuTemplate

PreviewMenuTemplate::PreviewMenuTemplate(XObject* link, XHandle argument) : SubSystem::MenuClass(link, argument) {
  BackgroundRect.OnSetColor(kPageBackground);
  HeaderRect.OnSetColor(kBlack);
  PreviewBorder.OnSetVisible(false);
  PreviewBorder.OnSetWidth(1);
  PreviewBorder.OnSetColor(kGrey);
  CaptionText.OnSetBounds(MakeRect(20, 0, 365, 35));
  CaptionText.OnSetFont(Art::Font(Fonts::MediumFont));
  CaptionText.OnSetAlignH(0);
  CaptionText.OnSetAlignV(1);
  CaptionText.OnSetAutoSize(true);
  CaptionText.OnSetColor(kGrey);
  PreviewImage.OnSetBounds(MakeRect(235, 45, 725, 374));
  PreviewImage.OnSetAutoSize(false);
  UpArrow.OnSetVisible(false);
  UpArrow.OnSetBitmap(Art::Bitmap(Bitmaps::OptionButtonUpArrow));
  UpArrow.OnSetAlignH(1);
  UpArrow.OnSetAlignV(1);
  UpArrow.OnSetBounds(MakeRect(730, 403, 743, 416));
  UpArrow.OnSetAutoSize(true);
  DownArrow.OnSetVisible(false);
  DownArrow.OnSetBitmap(Art::Bitmap(Bitmaps::OptionButtonDownArrow));
  DownArrow.OnSetAlignH(1);
  DownArrow.OnSetAlignV(2);
  DownArrow.OnSetBounds(MakeRect(730, 467, 743, 480));
  DownArrow.OnSetAutoSize(true);
  for (Core::View* view : std::initializer_list<Core::View*>{&BackgroundRect, &HeaderRect, &PreviewBorder,
                                                            &CaptionText, &PreviewImage, &UpArrow, &DownArrow})
    Add(view, 0);
  OnSetBounds(MakeRect(0, 0, 960, 504));
  ArrangeMode = 1;
  Layer = 8;
  SubSystemClass = &::MenuSystem::MenuSystem::EwClass;
  OnTimeOut = XSlot{};
  // MenuLevel is the key under which the menu system remembers the focused index of a page. Pages
  // that must not overwrite each other's index need different levels; PhotoFrameEdit uses 5 for
  // that reason.
  MenuLevel = 4;
  PreemptiveFocus = true;
}

void PreviewMenuTemplate::OnSetCaption(XString value) {
  Caption = value;
  CaptionText.OnSetString(value);
}

// Puts the focus back on the index remembered for this level, which DoActivate stored when the
// page was left. PhotoFrameSetup and PhotoFrameEdit set their own focus afterwards and so override
// it.
void PreviewMenuTemplate::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::MenuClass::Initialize(parameter);
  if (auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get()))
    OnSetCurrentItemIndex(menus->GetMenuIndex(MenuLevel));
}

void PreviewMenuTemplate::Refresh() {
  // The controls stand where each page puts them: no column layout.
  XRect page = MakeRect(0, 0, Core::RectWidth(Bounds), Core::RectHeight(Bounds));
  PreviewBorder.OnSetBounds(page);
  BackgroundRect.OnSetBounds(page);
  // The header keeps its top left corner and takes only its width from the page: from 0,0 on a
  // page 960 wide it covers 0,0 to 960,35.
  XPoint header = HeaderRect.Bounds.Point1;
  HeaderRect.OnSetBounds(MakeRect(header.X, header.Y, header.X + page.Point2.X, header.Y + kHeaderHeight));
}

// Only a SubMenuItem has its help shown from here; for another sender, or without a menu system,
// the help bar stays as it was.
void PreviewMenuTemplate::DoFocus(XObject* sender) {
  auto* item = Ew::Cast<::MenuSystem::SubMenuItem>(sender);
  if (::MenuSystem::MenuSystem* menus = Controller(MenuSystem.get()); item && menus)
    menus->UpdateHelp(item->HelpMask, item->HelpString);
}

void PreviewMenuTemplate::DoActivate(XObject* sender) {
  auto* item = Ew::Cast<::MenuSystem::SubMenuItem>(sender);
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
  // A row without a NextState, a disabled row or a page outside a menu system does nothing, and
  // the page stays open. All checks come before Close, so a failed one cannot leave the screen
  // empty.
  if (!item || !item->NextState || item->IsDisabled || !menus) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = item->NextState;
  // Hands this page's class to the next one, as the place to go back to.
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = item->OptionType;
  open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  state->Parameter = open;
  if (Ew::Cast<::MenuSystem::SubMenuItemValue>(item) || Ew::Cast<::MenuSystem::SubMenuItemAdjust>(item))
    if (::MenuSystem::MenuSystem* controller = Controller(menus)) controller->ClearHelpBar();
  // The index is read while the page is still open and stored under its level after Close, so that
  // Initialize can restore it. ChangeState comes last, when this page is already out of the way.
  int32_t focused = OnGetCurrentItemIndex();
  Close();
  menus->SetMenuIndex(MenuLevel, focused);
  menus->ChangeState(state);
}

namespace {
// The controls of a column: the Start button beside the rows is not above
// or below any of them.
bool SameColumn(const Forms::Ctrl* a, const Forms::Ctrl* b) {
  // Tests whether the horizontal ranges overlap. A row from 234 to 724 and the Start button from
  // 775 to 880 do not, since 724 is not greater than 775; two rows with the same edges do.
  return a->Bounds.Point1.X < b->Bounds.Point2.X && a->Bounds.Point2.X > b->Bounds.Point1.X;
}
}  // namespace

// Of the enabled controls that end at or above the top of the focused one, takes the one with the
// lowest bottom edge. From a row starting at 455, a row ending at 454 wins over one ending at 428.
// With no candidate, or no focus, the focus stays and null is returned.
Forms::Ctrl* PreviewMenuTemplate::SelectUpper() {
  Forms::Ctrl* focus = Forms::AsCtrl(Focus);
  Forms::Ctrl* above = nullptr;
  for (Forms::Ctrl* ctrl = GetFirstCtrl(); focus && ctrl; ctrl = GetNextCtrl(ctrl))
    if (ctrl != focus && SameColumn(ctrl, focus) && ctrl->Bounds.Point2.Y <= focus->Bounds.Point1.Y && ctrl->Enabled &&
        (!above || ctrl->Bounds.Point2.Y > above->Bounds.Point2.Y))
      above = ctrl;
  if (above) OnSetFocus(above);
  return above;
}

// Mirror image of SelectUpper: the nearest control is the one with the smallest top edge at or
// below the bottom of the focused one. From a row ending at 428, a row starting at 429 wins over
// one starting at 455.
Forms::Ctrl* PreviewMenuTemplate::SelectLower() {
  Forms::Ctrl* focus = Forms::AsCtrl(Focus);
  Forms::Ctrl* below = nullptr;
  for (Forms::Ctrl* ctrl = GetFirstCtrl(); focus && ctrl; ctrl = GetNextCtrl(ctrl))
    if (ctrl != focus && SameColumn(ctrl, focus) && ctrl->Bounds.Point1.Y >= focus->Bounds.Point2.Y && ctrl->Enabled &&
        (!below || ctrl->Bounds.Point1.Y < below->Bounds.Point1.Y))
      below = ctrl;
  if (below) OnSetFocus(below);
  return below;
}

XObject* PreviewMenuTemplate::FormHandling(Core::Event* event) { return SubSystem::MenuClass::HandleEvent(event); }

XObject* PreviewMenuTemplate::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Returning null leaves key releases and events other than keys unhandled at this level.
  if (!key || !key->IsDown) return nullptr;
  switch (key->KeyCode) {
    case Core::Exit:
    case Core::Clear:
      // The key is still passed on after closing, so the enclosing handling sees Exit and Clear as
      // well.
      Close();
      return FormHandling(event);
    case Core::Up:
      // The two end controls are compared by identity, not by position. Elsewhere the geometric
      // search decides, and it may find nothing and leave the focus alone.
      if (UpperestItem && Focus.get() == UpperestItem.get())
        OnSetFocus(LowerestItem);
      else
        SelectUpper();
      break;
    case Core::Down:
      if (LowerestItem && Focus.get() == LowerestItem.get())
        OnSetFocus(UpperestItem);
      else
        SelectLower();
      break;
    case Core::Return: {
      auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
      if (MenuLevel >= 4 && menus && PrevState) {
        // Going back resets the remembered index of this level to 1, so the page does not reopen
        // on the row that was left. The new state carries only the class to return to, with
        // neither a parameter nor a PrevState.
        menus->SetMenuIndex(MenuLevel, 1);
        Close();
        auto* state = Ew::New<SubSystem::State>();
        state->Class = PrevState;
        menus->ChangeState(state);
      }
      break;
    }
    default:
      return FormHandling(event);
  }
  // Only the keys handled here restart the time-out; those given to FormHandling have already
  // returned.
  ResetTimeout(this);
  return this;
}

// PhotoFrameMenuTemplate

PhotoFrameMenuTemplate::PhotoFrameMenuTemplate(XObject* link, XHandle argument) : PreviewMenuTemplate(link, argument) {
  WallpaperBitmap = Ew::New<Media::ExternalBitmap>();
  // The same size as the preview area set below: 725 - 235 = 490 wide and 375 - 45 = 330 high.
  // Change both together, or the picture no longer fits its frame.
  WallpaperBitmap->OnSetSize(XPoint{490, 330});
  OnSetTimeOutValue(0);
  CaptionText.OnSetColor(kGrey);
  PreviewImage.OnSetBitmap(nullptr);
  PreviewImage.OnSetBounds(MakeRect(235, 45, 725, 375));
}

// Compares the path that Initialize has read, so the answer is meaningful only after
// PhotoFrameMenuTemplate::Initialize has run.
bool PhotoFrameMenuTemplate::IsDefaultWallpaper() const {
  return EwCompString(WallpaperPath, EwNewStringAnsi(Media::DefaultWallpaperName)) == 0;
}

void PhotoFrameMenuTemplate::Initialize(Primitives::KeyRoutingParameter* parameter) {
  PreviewMenuTemplate::Initialize(parameter);
  // The observer is attached before the loading is queued, so that the notification of the
  // finished bitmap finds Update. The path is read at once, which lets derived pages call
  // IsDefaultWallpaper right after this method, while the decoding waits until the runtime is
  // idle.
  EwAttachObjObserver(Ew::MakeSlot<&PhotoFrameMenuTemplate::Update>(this), WallpaperBitmap, 0);
  WallpaperPath = MainApp::MediaServices()->GetWallpaperPath();
  EwIdleSignal(Ew::MakeSlot<&PhotoFrameMenuTemplate::LoadWallpaper>(this));
}

void PhotoFrameMenuTemplate::LoadWallpaper(XObject*) { WallpaperBitmap->OnSetFileName(WallpaperPath); }

void PhotoFrameMenuTemplate::Update(XObject*) {
  // Turning comes before showing, so the image gets the bitmap with its final width and height.
  TurnWallpaper(WallpaperBitmap, WallpaperPath);
  PreviewImage.OnSetBitmap(WallpaperBitmap);
  PreviewImage.InvalidateView();
}

XObject* PhotoFrameMenuTemplate::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event)) {
    // Releases skip the key filter below and go to the base, which leaves them unhandled.
    if (!key->IsDown) return PreviewMenuTemplate::HandleEvent(event);
    switch (key->KeyCode) {
      case Core::Ok:
      case Core::Exit:
      case Core::Up:
      case Core::Down:
      case Core::Left:
      case Core::Right:
      case Core::Return:
      case Core::Clear:
        return PreviewMenuTemplate::HandleEvent(event);
      default:
        // Keys outside the list are swallowed, so they cannot act on anything behind the page.
        return this;
    }
  }
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    // The question opens only if automatic start is switched on. Television comes back first,
    // since this page is being left. Status events end here in either case, even when nothing is
    // opened.
    if (IsMediumAttached(status) && MainApp::DeviceInterface()->OnGetUSBSDAutoStart() == 1) {
      RestoreTvSource();
      if (auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get()))
        menus->ChangeState(NewQuestionState(status->SubCode2));
    }
    return this;
  }
  return PreviewMenuTemplate::HandleEvent(event);
}

// PhotoFrameSetup

PhotoFrameSetup::PhotoFrameSetup(XObject* link, XHandle argument) : PhotoFrameMenuTemplate(link, argument) {
  // The three rows share one column, at 403, 429 and 455, and each is 25 high. The Start button
  // stands to their right, level with the last row, which is why HandleEvent needs Left and Right
  // to reach it and to leave it.
  XSlot activate = Ew::MakeSlot<&PhotoFrameSetup::DoActivate>(this);
  XSlot focus = Ew::MakeSlot<&PhotoFrameSetup::DoFocus>(this);
  SetUpRow(PhotoSelectItem, MakeRect(234, 403, 724, 428), Strings::Text(MediaSetup::PhotoSelect), activate, focus);
  PhotoSelectItem.NextState = DeviceSelectClass();
  // DoActivate passes this option type to the next page as the Value of its parameter.
  PhotoSelectItem.OptionType = PHOTO;
  SetUpRow(PhotoEditItem, MakeRect(234, 429, 724, 454), Strings::Text(MediaSetup::PhotoEdit), activate, focus);
  PhotoEditItem.NextState = &PhotoFrameEdit::EwClass;
  NonMenuSystem::SetUpDialogButton(StartButton, MakeRect(775, 455, 880, 480), Strings::Text(MediaSetup::Start),
                                   Ew::MakeSlot<&PhotoFrameSetup::DoStart>(this), Bitmaps::SelectButtonNonFocused,
                                   Bitmaps::SelectButtonFocused);
  StartButton.NextState = &PhotoFrame::EwClass;
  StartButton.OnSetOnFocus(focus);
  StartButton.OnSetHelpMask(NonMenuSystem::HelpOk | NonMenuSystem::HelpReturn);
  StartButton.OnSetHelpString(Joined({Strings::Text(Strings::SID_ENTER), Strings::Text(Strings::SID_BACK)}));
  SetUpRow(AutoPowerOffItem, MakeRect(234, 455, 724, 480), Strings::Text(MediaSetup::AutoPowerOff), activate, focus);
  AutoPowerOffItem.OptionType = SkinBin::OPTION_TYPE_TV_AUTO_POWEROFF;
  AddItem(&PhotoSelectItem);
  AddItem(&PhotoEditItem);
  AddItem(&StartButton);
  AddItem(&AutoPowerOffItem);
  OnSetCaption(Strings::Text(MediaSetup::WallpaperSetup));
  PrevState = &::MenuSystem::PreferencesMenu::EwClass;
  OnSetFocus(&PhotoSelectItem);
  // The ends of the column: Up on the photo selection goes to the automatic power-off, and Down on
  // the latter goes back to the top.
  UpperestItem = &PhotoSelectItem;
  LowerestItem = &AutoPowerOffItem;
  DownArrow.OnSetBounds(MakeRect(730, 467, 743, 480));
}

// Embedded Wizard calls this when the language changes. The texts were fetched once in the
// constructor, so caption, rows and button have to read them again here.
void PhotoFrameSetup::EwReInit() {
  PhotoFrameMenuTemplate::EwReInit();
  OnSetCaption(Strings::Text(MediaSetup::WallpaperSetup));
  PhotoSelectItem.OnSetText(Strings::Text(MediaSetup::PhotoSelect));
  PhotoEditItem.OnSetText(Strings::Text(MediaSetup::PhotoEdit));
  StartButton.OnSetText(Strings::Text(MediaSetup::Start));
  AutoPowerOffItem.OnSetText(Strings::Text(MediaSetup::AutoPowerOff));
}

// The base runs first because it reads the wallpaper path that the test for the default wallpaper
// needs. Editing is disabled for the default picture, as there is no user picture to turn or
// delete.
void PhotoFrameSetup::Initialize(Primitives::KeyRoutingParameter* parameter) {
  PhotoFrameMenuTemplate::Initialize(parameter);
  ShowMediaSource();
  // Without an option for this type the row is left as the constructor made it.
  if (OptionDatabase::OptionDataClass* option = ::MenuSystem::RowOption(AutoPowerOffItem.OptionType))
    ::MenuSystem::LoadValueRow(AutoPowerOffItem, *option);
  // Lets the value row restart the time-out of the whole page.
  AutoPowerOffItem.OnResetTimeout = Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this);
  PhotoEditItem.OnSetIsDisabled(IsDefaultWallpaper());
  OnSetFocus(&PhotoSelectItem);
  // Called directly so that the help bar shows the first row's help when the page opens.
  DoFocus(&PhotoSelectItem);
}

XObject* PhotoFrameSetup::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return PhotoFrameMenuTemplate::HandleEvent(event);
  bool onStart = Focus.get() == &StartButton;
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
  switch (key->KeyCode) {
    case Core::Exit:
    case Core::Return:
    case Core::Clear:
      // This page switched to the media source, so it gives television back before the base closes
      // it or returns to the previous menu.
      RestoreTvSource();
      return PhotoFrameMenuTemplate::HandleEvent(event);
    case Core::Up:
    case Core::Down:
      // The button has no neighbours above or below, so Up and Down are consumed while it has the
      // focus.
      if (onStart) return this;
      return PhotoFrameMenuTemplate::HandleEvent(event);
    case Core::Right:
      if (menus && !onStart) {
        // The row's index is stored before the focus moves, and Left reads it back. Going Right
        // from the photo editing row and then Left therefore ends on that row again, not on the
        // first one.
        menus->SetMenuIndex(MenuLevel, OnGetCurrentItemIndex());
        OnSetFocus(&StartButton);
      }
      return this;
    case Core::Left:
      if (onStart && menus) OnSetCurrentItemIndex(menus->GetMenuIndex(MenuLevel));
      return this;
    default:
      return PhotoFrameMenuTemplate::HandleEvent(event);
  }
}

// Opens the frame much as DoActivate opens a page, but for a button. The source is deliberately
// not given back to television here: the frame needs the media source too and restores it in its
// own Close.
void PhotoFrameSetup::DoStart(XObject* button) {
  auto* start = Ew::Cast<SkinBin::Button>(button);
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
  if (!start || !start->NextState || !menus) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = start->NextState;
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  state->Parameter = open;
  if (::MenuSystem::MenuSystem* controller = Controller(menus)) controller->ClearHelpBar();
  Close();
  menus->ChangeState(state);
}

// PhotoFrameEdit

PhotoFrameEdit::PhotoFrameEdit(XObject* link, XHandle argument) : PhotoFrameMenuTemplate(link, argument) {
  XSlot focus = Ew::MakeSlot<&PhotoFrameEdit::DoFocus>(this);
  SetUpRow(DeleteItem, MakeRect(234, 429, 724, 454), Strings::Text(Strings::SID_DELETE),
           Ew::MakeSlot<&PhotoFrameEdit::DoDelete>(this), focus);
  DeleteItem.NextState = &DeletePhotoFramePhotoDialog::EwClass;
  // Rotate occupies the upper row, 403 to 428, although it is added after Delete, which stands at
  // 429.
  SetUpRow(RotateItem, MakeRect(234, 403, 724, 428), Strings::Text(MediaSetup::Rotate),
           Ew::MakeSlot<&PhotoFrameEdit::DoRotate>(this), focus);
  AddItem(&DeleteItem);
  AddItem(&RotateItem);
  OnSetCaption(Strings::Text(MediaSetup::PhotoEdit));
  MenuLevel = 5;
  // Return leads back to the setup page, which opens with its own Initialize and so reads the path
  // again.
  PrevState = &PhotoFrameSetup::EwClass;
  OnSetFocus(&RotateItem);
  LowerestItem = &RotateItem;
  UpperestItem = &DeleteItem;
}

void PhotoFrameEdit::EwReInit() {
  PhotoFrameMenuTemplate::EwReInit();
  OnSetCaption(Strings::Text(MediaSetup::PhotoEdit));
  DeleteItem.OnSetText(Strings::Text(Strings::SID_DELETE));
  RotateItem.OnSetText(Strings::Text(MediaSetup::Rotate));
}

// Also called by the delete dialog while the page is open, to reload the path and the picture.
// Both rows are set from the new path each time, so they follow a change from a user wallpaper to
// the default one.
void PhotoFrameEdit::Initialize(Primitives::KeyRoutingParameter* parameter) {
  PhotoFrameMenuTemplate::Initialize(parameter);
  OnSetFocus(&RotateItem);
  bool userWallpaper = !IsDefaultWallpaper();
  RotateItem.OnSetIsDisabled(!userWallpaper);
  DeleteItem.OnSetIsDisabled(!userWallpaper);
}

XObject* PhotoFrameEdit::HandleEvent(Core::Event* event) {
  // Return is left out because it leads to the setup page, which still needs the media source.
  // Only Exit and Clear leave the wallpaper pages altogether.
  if (auto* key = Ew::Cast<Core::KeyEvent>(event);
      key && key->IsDown && (key->KeyCode == Core::Exit || key->KeyCode == Core::Clear))
    RestoreTvSource();
  return PhotoFrameMenuTemplate::HandleEvent(event);
}

void PhotoFrameEdit::DoRotate(XObject*) {
  if (RotateItem.IsDisabled) return;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // A stored value that is no quarter turn counts as 0, so that the
  // picture always turns on.
  int32_t turned = WallpaperOrientation() + 90;
  // 270 is the last turn accepted: 180 gives 270 and passes, while 270 gives 360 and falls through
  // to the reset at the end.
  if (turned < 271) {
    // Stored before the picture is touched, since Update reads the stored value when a reloaded
    // bitmap is shown.
    device->OnSetWallpaperOrientation(turned);
    if (turned == 180) {
      // From 90 to 180 the picture is decoded again, and Update applies the whole 180 degrees to
      // the fresh bitmap.
      WallpaperBitmap->LoadBitmap();
      return;
    }
    // For 90 and 270 the bitmap already stands at the previous angle, 0 or 180, so a further 90 is
    // enough and no decoding is needed. Passing the full angle here would turn it too far.
    XPoint size = MainApp::MediaServices()->SetBitmapOrientation(WallpaperBitmap, 90, WallpaperBitmap->PictureWidth,
                                                                  WallpaperBitmap->PictureHeight);
    if (size.X > 0 && size.Y > 0) {
      WallpaperBitmap->PictureWidth = size.X;
      WallpaperBitmap->PictureHeight = size.Y;
    }
    PreviewImage.InvalidateView();
    return;
  }
  // The fourth turn completes the circle. With 0 stored, the reloaded bitmap stays as decoded.
  device->OnSetWallpaperOrientation(0);
  WallpaperBitmap->LoadBitmap();
}

void PhotoFrameEdit::DoDelete(XObject*) {
  if (DeleteItem.IsDisabled) return;
  auto* dialog = Ew::New<DeletePhotoFramePhotoDialog>();
  // Places the dialog over the page at its own size: 705 - 255 = 450 by 325 - 215 = 110.
  dialog->OnSetBounds(MakeRect(255, 215, 705, 325));
  dialog->OnSetTimeOutValue(0);
  // The dialog finds the page through Parent and reloads it after the deletion, so this must be
  // set before the user can answer.
  dialog->Parent = this;
  dialog->Open();
  OnSetFocus(dialog);
}

// DeletePhotoFramePhotoDialog

DeletePhotoFramePhotoDialog::DeletePhotoFramePhotoDialog(XObject* link, XHandle argument)
    : MediaPlayerConfirmDialogTemplate(link, argument) {
  OnSetBounds(MakeRect(0, 0, 450, 110));
  OnSetCaption(Strings::Text(Strings::SID_DELETE));
  MessageText.OnSetBounds(MakeRect(30, 37, 410, 70));
  MessageText.OnSetString(Strings::Text(MediaSetup::DeleteQuestion));
  DeleteOption.OnSetBounds(MakeRect(30, 70, 410, 95));
  DeleteOption.OnSetOptionType(SkinBin::OPTION_TYPE_SELECT_YESNO);
  DeleteOption.OnSetOnActivate(Ew::MakeSlot<&DeletePhotoFramePhotoDialog::DoActivate_delete>(this));
  DeleteOption.OnSetOnFocus(Ew::MakeSlot<&DeletePhotoFramePhotoDialog::DoFocus>(this));
  DeleteOption.NextState = &PhotoFrameSetup::EwClass;
  DeleteOption.OnSetHelpMask(NonMenuSystem::HelpLR | NonMenuSystem::HelpOk | NonMenuSystem::HelpReturn);
  DeleteOption.OnSetHelpString(Joined({Strings::Text(Strings::SID_SELECT), Strings::Text(Strings::SID_ENTER),
                                       Strings::Text(Strings::SID_BACK)}));
  Add(&DeleteOption, 0);
  // The question stands behind the option row.
  RestackBehind(&MessageText, &DeleteOption);
  NextState = &PhotoFrameSetup::EwClass;
  OnSetFocus(&DeleteOption);
}

// The page opens this dialog itself, so the dialog sends its own help texts instead of relying on
// the pop-up subsystem.
void DeletePhotoFramePhotoDialog::Open() {
  DeleteOption.ToggleOption(true);
  SendHelp(DeleteOption.HelpMask, DeleteOption.HelpString);
  MediaPlayerConfirmDialogTemplate::Open();
}

XObject* DeletePhotoFramePhotoDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown &&
      (key->KeyCode == Core::Exit || key->KeyCode == Core::Return || key->KeyCode == Core::Clear)) {
    // Leaves without deleting. The key is consumed, so neither the dialog's base nor the page
    // beneath reacts to the same press.
    Close();
    return this;
  }
  return MediaPlayerConfirmDialogTemplate::HandleEvent(event);
}

void DeletePhotoFramePhotoDialog::DoActivate_delete(XObject*) {
  auto* page = Ew::Cast<PhotoFrameEdit>(Parent.get());
  // Choice 0 confirms the deletion; another choice only closes the dialog and gives focus and help
  // back to the page.
  if (DeleteOption.CurrentChoice == 0) {
    MainApp::MediaServices()->DeleteUserWallpaper(EwNewStringAnsi(kUserWallpaper));
    // The orientation belonged to the deleted picture; left in place, it would also turn the next
    // one. It is reset before the page is initialized, so the reload already sees 0.
    MainApp::DeviceInterface()->OnSetWallpaperOrientation(0);
    if (page) page->Initialize(Primitives::NewRoutingParameter(page->Parent));
  }
  Close();
  // Page is null if the dialog's parent is not a PhotoFrameEdit; the dialog is then closed and
  // there is no row to return to.
  if (!page) return;
  page->OnSetFocus(&page->DeleteItem);
  SendHelp(page->DeleteItem.HelpMask, page->DeleteItem.HelpString);
}

// PhotoFrame

PhotoFrame::PhotoFrame(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  WallpaperImage.OnSetBounds(MakeRect(0, 0, 48, 48));
  // With automatic sizing the image takes the size of the bitmap, so the 48 by 48 bounds serve
  // only until one is shown.
  WallpaperImage.OnSetAutoSize(true);
  Add(&WallpaperImage, 0);
  // Begin equals the period, so the first move comes five minutes after the timer is enabled, not
  // at once.
  MoveTimer.OnSetBegin(MovePeriod);
  MoveTimer.OnSetPeriod(MovePeriod);
  MoveTimer.OnSetOnTrigger(Ew::MakeSlot<&PhotoFrame::MoveTimerSlot>(this));
  WallpaperBitmap = Ew::New<Media::ExternalBitmap>();
  // The same size as the frame's bounds, so the picture is decoded for the whole screen.
  WallpaperBitmap->OnSetSize(XPoint{960, 540});
  OnSetBounds(MakeRect(0, 0, 960, 540));
  // The whole screen: the pop-ups' centring would lift it off the bottom.
  WidgetOrigin = XPoint{0, 0};
  WinID = WinIDs::WIN_ID_PhotoFrame;
  Layer = 1;
  OnTimeOut = XSlot{};
  OnSetTimeOutValue(0);
  PrevState = nullptr;
  NextState = nullptr;
}

void PhotoFrame::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  // The frame stays until a key, a disk or the power-off ends it.
  OnSetTimeOutValue(0);
  ShowMediaSource();
  MoveTimer.OnSetEnabled(true);
  MoveStep = 0;
  static constexpr int32_t kTicks[] = {6, 12, 24, 48, 72, 144};
  int32_t setting = MainApp::DeviceInterface()->OnGetTV_Auto_PowerOff();
  // The table counts timer ticks of five minutes: setting 1 gives 6 ticks or 30 minutes, setting 6
  // gives 144 ticks or 12 hours. Another setting gives -1, which MoveTimerSlot takes as no
  // power-off. The range test also keeps the index within the table.
  PowerOffCount = setting >= 1 && setting <= 6 ? kTicks[setting - 1] : -1;
  // As on the preview pages, the observer must be in place before the queued loading changes the
  // bitmap.
  EwAttachObjObserver(Ew::MakeSlot<&PhotoFrame::Update>(this), WallpaperBitmap, 0);
  WallpaperPath = MainApp::MediaServices()->GetWallpaperPath();
  EwIdleSignal(Ew::MakeSlot<&PhotoFrame::LoadWallpaper>(this));
}

void PhotoFrame::LoadWallpaper(XObject*) { WallpaperBitmap->OnSetFileName(WallpaperPath); }

void PhotoFrame::Update(XObject*) {
  TurnWallpaper(WallpaperBitmap, WallpaperPath);
  WallpaperImage.OnSetBitmap(WallpaperBitmap);
  WallpaperImage.InvalidateView();
}

void PhotoFrame::MoveTimerSlot(XObject*) {
  // Sixteen steps that add up to nothing: after the first, the picture
  // circles within 8 pixels of where it started.
  static constexpr XPoint kMoves[17] = {{4, 4},  {4, 0},  {0, -4}, {0, -4}, {-4, 0}, {0, -4}, {-4, 0}, {-4, 0}, {0, 4},
                                        {-4, 0}, {0, 4},  {0, 4},  {4, 0},  {0, 4},  {4, 0},  {4, 0},  {0, -4}};
  WallpaperImage.MoveView(kMoves[MoveStep]);
  // After index 16 the pattern resumes at 1, not 0. The first move of 4,4 only leads onto the
  // circle; repeating it would shift the picture by another 4,4 in each round of 80 minutes.
  MoveStep = MoveStep >= 16 ? 1 : MoveStep + 1;
  // Covers both -1, for no automatic power-off, and a count that has already run out, so standby
  // is requested at most once per Initialize.
  if (PowerOffCount <= 0) return;
  // With a count of 6, five ticks return here and the sixth closes the frame and goes on to
  // standby.
  if (--PowerOffCount > 0) return;
  // Closing first stops the timer and restores the source, which happens even if no root is found
  // to receive the standby event.
  Close();
  EwTrace("%s", EwNewStringAnsi("Wallpaper auto power off timer expired, now turn to standby"));
  // Nothing goes out without the root the device interface holds.
  Core::Group* root = MainApp::DeviceInterface()->OnGetRoot();
  if (!root) return;
  auto* standby = Ew::New<Events::XPM_EVENT_STANDBY>();
  standby->Reason = kStandbyByWallpaper;
  root->DispatchEvent(standby);
}

XObject* PhotoFrame::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown) {
    // TV leaves as Exit does: closing gives the picture back to television.
    if (key->KeyCode == Core::Exit || key->KeyCode == Core::Clear || key->KeyCode == Core::Tv) {
      Close();
      // The menus the frame was started from stand hidden behind it and
      // would keep the keys: they go too.
      MainApp::SendMessage(Constants::MSG_CLEAR_ALL, 0, nullptr);
      return this;
    }
    // Return closes only the frame. The menus behind it are kept, unlike with Exit, and the key
    // still goes to the base.
    if (key->KeyCode == Core::Return) Close();
    return WidgetClass::HandleEvent(event);
  }
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    if (IsMediumAttached(status) && MainApp::DeviceInterface()->OnGetUSBSDAutoStart() == 1) {
      // The subsystem is fetched before Close and held in a local reference, so opening the
      // question does not depend on what the frame still holds once closed.
      Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
      Close();
      if (popups) popups->ChangeState(NewQuestionState(status->SubCode2));
    }
    // Every status event ends here while the frame is shown, whether or not it opened the
    // question.
    return this;
  }
  return WidgetClass::HandleEvent(event);
}

// Keys, an attached medium and the power-off all leave through this method, so the source is
// restored and the timer stopped in one place. A timer left running would go on moving the picture
// and counting down to standby.
void PhotoFrame::Close() {
  WidgetClass::Close();
  RestoreTvSource();
  MoveTimer.OnSetEnabled(false);
}

}  // namespace MediaPlayer
