/*
 * Shows one strip of channels or inputs below a title and a status row, and lets UP and DOWN
 * change the strip. The current-list option is the source of the list count, type, position and
 * title: ReadListOption copies them into members, and CreateCBList builds the strip that ListType
 * selects. The strip reports back through slots for focus moves, banner updates and locked inputs.
 * Acquisition events lead to HandleAcquiredEvent, which fills in the resolution and may raise a
 * note. The option has to be read before the strip is created, and IsInitialized is set last so
 * that later banner updates read the option again.
 */
#include "units/NonMenuSystem/ChBrowserDialog.h"

#include <algorithm>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/SourceTypes.h"
#include "units/NonMenuSystem/Device.h"
#include "units/SkinControls/SourceIcons.h"
#include "units/Core/Geometry.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(NonMenuSystem::ChBrowserDialog, NonMenuSystem::WyrWidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {

// Children are placed relative to the dialog's own corner. With this origin and size the dialog
// covers 51 to 978 across and 407 to 571 down.
constexpr XPoint kChBrowserDialogOrigin{51, 407};
constexpr XPoint kChBrowserDialogSize{927, 164};
constexpr XPoint kListOrigin{6, 44};
constexpr int32_t kRowTop = 10;
constexpr int32_t kCaptionGap = 4;
// The name gets at least 145 pixels, from 182 to 327. PlaceTitle may widen it or shift it right,
// but not past kTitleLimit.
constexpr int32_t kTitleLeft = 182;
constexpr int32_t kTitleRight = 327;
// The input icon's left edge less a gap.
constexpr int32_t kTitleLimit = 346;
constexpr int32_t kSourceTextLeft = 386;
constexpr int32_t kNumberLeft = 537;
constexpr int32_t kNameLeft = 671;
constexpr int32_t kResolutionRight = 830;
// The logo starts at the same x as the channel number, so UpdateBanner moves the number right
// whenever a logo is shown.
constexpr XRect kLogoBounds{{537, 5}, {573, 32}};
constexpr int32_t kLogoGap = 10;
constexpr int32_t kLogoFrame = 2;
// The mask goes to UpdateHelp together with the string from HelpTexts, so keys and texts have to
// agree: three of each normally, five with the favourites' red and green keys.
constexpr int32_t kHelpMask = HelpNavi | HelpOk | HelpExit;
constexpr int32_t kFavoritesHelpMask = kHelpMask | HelpRed | HelpGreen;
// The browser keys of the key table.
constexpr int32_t kFavoritesKey = Core::Favorites;
constexpr int32_t kChannelListKey = Core::ChannelList;
constexpr int32_t kChannelListKeyF = Core::ChannelBrowser;
// Source types without a name of their own.

OptionDatabase::OptionDataClass* ListOption() {
  // The result can be null, so callers test it before use.
  return SkinBin::OptionOf(SkinBin::OPTION_TYPE_CURRENT_CBLIST);
}

// A missing font or an empty string measures 0, which lets PlaceTitle run before the texts are
// set.
int32_t TextWidth(const Views::Text& view) {
  Resources::Font* font = view.Font;
  int32_t length = EwGetStringLength(view.String);
  return font && length > 0 ? font->GetTextWidth(view.String, 0, length) : 0;
}

// An option without a reference is not bound to a property. Its Value is then used as it stands,
// and nothing is written back.
bool HasRefValue(const OptionDatabase::OptionDataClass* option) { return option->RefValue.Object != nullptr; }

void SetUpText(Views::Text& view, XRect bounds, uint16_t alignH, XColor color) {
  view.OnSetBounds(bounds);
  view.OnSetFont(SkinBin::Art::Font(Fonts::BannerBasicInfo));
  view.OnSetColor(color);
  view.OnSetAlignH(alignH);
  view.OnSetAlignV(0);
}

// Builds one comma-separated string in the order select, tune, delete, add, exit. Delete and add
// are left out for strips that are not favourites.
XString HelpTexts(bool favorites) {
  XString comma = EwNewStringAnsi(",");
  XString texts = EwConcatString(Strings::Text(Strings::SID_HELP_SELECT), comma);
  texts = EwConcatString(texts, Strings::Text(Strings::SID_HELP_TUNE));
  if (favorites) {
    texts = EwConcatString(EwConcatString(texts, comma), Strings::Text(Strings::SID_HELP_DELETE));
    texts = EwConcatString(EwConcatString(texts, comma), Strings::Text(Strings::SID_HELP_ADD));
  }
  return EwConcatString(EwConcatString(texts, comma), Strings::Text(Strings::SID_HELP_EXIT));
}

}  // namespace

ChBrowserDialog::ChBrowserDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_ChBrowserDialog;
  Layer = 0x20;
  // The bounds start at 0,0 because WidgetOrigin holds the position separately.
  OnSetBounds(MakeRect(0, 0, kChBrowserDialogSize.X, kChBrowserDialogSize.Y));
  // Without the frame the banner keeps only its content area.
  OnSetFrameWidth(0);
  WidgetOrigin = kChBrowserDialogOrigin;
  OnSetCaption(Strings::Text(Strings::SID_FAVORITES_BROWSER));
  // The position in this table is the list type that the option stores, so the order must not
  // change: 0 is the history, 1 channels, 2 inputs, 3 favourites, 4 CEC. Types 5 and 6 use the
  // favourites class as well.
  const XClass classes[ListTypeCount] = {&ListForm::CBHistoryList::EwClass, &ListForm::CBChannelList::EwClass,
                                         &ListForm::CBInputList::EwClass,   &ListForm::CBFavoritesList::EwClass,
                                         &ListForm::CBCECList::EwClass,     &ListForm::CBFavoritesList::EwClass,
                                         &ListForm::CBFavoritesList::EwClass};
  for (int32_t i = 0; i < ListTypeCount; ++i) ListClasses[i] = classes[i];

  SetUpText(ListTitle, MakeRect(kTitleLeft, kRowTop, kTitleRight, kRowTop + 30), 1, SkinBin::Art::FocusedTextColor);
  // The French and Spanish list names need the smaller font beside the caption.
  ListTitle.OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont0));
  SourceIcon.OnSetBounds(MakeRect(350, kRowTop, 381, kRowTop + 23));
  SourceIcon.OnSetAutoSize(true);
  SetUpText(SourceText, MakeRect(kSourceTextLeft, kRowTop, kSourceTextLeft + 10, kRowTop + 30), 0, SkinBin::Art::WhiteColor);
  SetUpText(ChannelNumberText, MakeRect(kNumberLeft, kRowTop, kNumberLeft + 10, kRowTop + 30), 0, SkinBin::Art::WhiteColor);
  SetUpText(ChannelNameText, MakeRect(kNameLeft, kRowTop, kNameLeft + 10, kRowTop + 30), 0, SkinBin::Art::WhiteColor);
  SetUpText(ResolutionText, MakeRect(kResolutionRight - 10, kRowTop, kResolutionRight, kRowTop + 30), 2, SkinBin::Art::WhiteColor);
  // The 10-pixel widths given above are starting values; with auto-size on, each of these views
  // takes its extent from its text.
  for (Views::Text* text : {&SourceText, &ChannelNumberText, &ChannelNameText, &ResolutionText}) text->OnSetAutoSize(true);
  ChannelLogo.OnSetBounds(kLogoBounds);
  ChannelLogo.OnSetAlignH(1);
  ChannelLogo.OnSetAlignV(1);
  // The logo stays hidden until UpdateBanner finds one for the current channel.
  ChannelLogo.OnSetVisible(false);
  Add(&ListTitle, 0);
  Add(&SourceIcon, 0);
  Add(&SourceText, 0);
  Add(&ChannelNumberText, 0);
  Add(&ChannelNameText, 0);
  Add(&ResolutionText, 0);
  Add(&ChannelLogo, 0);
}

// Moves the view first and then sets the text. The fit to the new text comes from the auto-size
// set in the constructor, so a view without it would just be moved.
void ChBrowserDialog::SetFitted(Views::Text& view, XString text, int32_t left) {
  XRect bounds = view.Bounds;
  view.OnSetBounds(Core::RectAt(bounds, XPoint{left, bounds.Point1.Y}));
  view.OnSetString(text);
}

// An object that is not an OptionCourier clears the name. The layout follows the text, because the
// name's width decides how far it reaches.
void ChBrowserDialog::ShowTitle(XObject* courier) {
  auto* data = Ew::Cast<OptionDatabase::OptionCourier>(courier);
  ListTitle.OnSetString(data ? data->Text.get() : nullptr);
  PlaceTitle();
}

// Copies the option's state into the members. The order matters: Num and Value need Initialize,
// the position is worked out from Value, and the title data is fetched once the position is
// settled.
void ChBrowserDialog::ReadListOption() {
  OptionDatabase::OptionDataClass* option = ListOption();
  if (!option) return;
  option->Initialize(this);
  ListCount = option->Num;
  if (HasRefValue(option)) option->Value = EwOnGetInt32(option->RefValue);
  ListType = option->Value;
  // Value is a list type and Id its position among the offered lists. If types 0, 3 and 4 were
  // offered, type 3 would have position 1. ToggleCBList steps through positions, while
  // CreateCBList needs the type.
  option->Val2Id(this);
  ListIndex = option->Id;
  // A stored list that is not offered on this input shows as the first
  // offered one: the strip follows the title.
  if (ListCount > 0) {
    option->Id2Value(this);
    ListType = option->Value;
  }
  option->GetData(this);
  ShowTitle(option->Data);
}

void ChBrowserDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  // Opened from a menu, BACK goes back to it.
  if (MenuTriggered) IsShortcut = true;
  // The strip depends on ListType, so the option is read first. UpdateBanner then runs with
  // IsInitialized still false and does not read it a second time.
  ReadListOption();
  CreateCBList(parameter ? parameter : Ew::New<Primitives::KeyRoutingParameter>());
  UpdateBanner();

  // What is on screen now: a locked channel shows its message at once.
  SkinBin::Wrapper* device = Device();
  // The acquisition may have finished before the browser opened, so its event would not arrive
  // here. The last status is wrapped in a new event and goes through the same handler as a live
  // one.
  int32_t status = Ew::GetAutoObject<SkinBin::EventAgent>(MainApp::EventAgent)->GetMainWindowAcquiredStatus();
  int32_t source = device->GetCurrentSource(0);
  // The same status number is a channel reason on a tuner and a source status on other inputs, so
  // the source type decides which event carries it.
  if (Constants::IsTunerSourceType(device->GetSourceType(source))) {
    auto* event = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
    event->Reason = status;
    HandleAcquiredEvent(event);
  } else {
    auto* event = Ew::New<Events::XPM_EVENT_SOURCE_ACQUIRED>();
    event->SourceId = source;
    event->Status = status;
    HandleAcquiredEvent(event);
  }
  IsInitialized = true;
}

void ChBrowserDialog::CreateCBList(Primitives::KeyRoutingParameter* parameter) {
  if (ListForm::CBListClass* open = CurrentList) {
    open->Close();
    // Cleared before the new strip is made, so that the member does not keep pointing at a closed
    // strip if creation fails below.
    CurrentList = nullptr;
  }
  // A stored list type outside the table opens the history.
  int32_t type = ListType >= 0 && ListType < ListTypeCount ? ListType : 0;
  // The test is on the class and not on the type number, so types 3, 5 and 6 all get the red and
  // green help keys.
  bool favorites = ListClasses[type] == &ListForm::CBFavoritesList::EwClass;
  if (OwnerSubSystem) OwnerSubSystem->UpdateHelp(favorites ? kFavoritesHelpMask : kHelpMask, HelpTexts(favorites));

  auto* list = Ew::Cast<ListForm::CBListClass>(EwNewObjectIndirect(ListClasses[type], 0));
  // If the object cannot be made as a strip, the browser stays open without one and CurrentList
  // remains null.
  if (!list) return;
  if (!parameter) parameter = Ew::New<Primitives::KeyRoutingParameter>();
  // The strip has to learn its parent from the parameter, so this is set before Initialize and
  // replaces any parent the caller put there.
  parameter->Parent = this;
  list->OnSetOnInputLocked(Ew::MakeSlot<&ChBrowserDialog::ShowInputLockMessage>(this));
  list->Initialize(parameter);
  // Moves the strip to its place and keeps the size it has after Initialize.
  list->OnSetBounds(Core::RectAt(list->Bounds, kListOrigin));
  list->Open();
  CurrentList = list;
  // Every move in the strip keeps the browser open.
  list->OnSetFocusMove(Ew::MakeSlot<&ChBrowserDialog::ResetTimeout>(this));
  // The focus and banner slots are connected after Open, so signals sent through them while the
  // strip opens do not reach the browser. The lock slot is connected before Initialize and can
  // already fire then.
  list->OnSetOnUpdateBanner(Ew::MakeSlot<&ChBrowserDialog::UpdateBanner>(this));
  OnSetFocus(list);
}

XObject* ChBrowserDialog::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown) {
    if (key->KeyCode == Core::Up || key->KeyCode == Core::Down) {
      ToggleCBList(key->KeyCode == Core::Down);
      // The time-out restarts even when there is just one list and ToggleCBList changes nothing.
      ResetTimeout(this);
      return this;
    }
    // BACK clears the help bar as well, with or without a screen to go back to.
    if (key->KeyCode == Core::Return) {
      EwSignal(Ew::MakeSlot<&ChBrowserDialog::EnterPrevState>(this), this);
      return this;
    }
  } else if (Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event) || Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(event)) {
    // There is no return here: the event also goes on to the base class, unlike the keys handled
    // above.
    HandleAcquiredEvent(event);
  }
  return WyrWidgetClass::HandleEvent(event);
}

void ChBrowserDialog::ToggleCBList(bool next) {
  // With no list or a single one there is nothing to switch to, and the open strip is left alone
  // rather than rebuilt.
  if (ListCount < 2) return;
  // The position wraps at both ends: with three lists, next from 2 gives 0 and previous from 0
  // gives 2.
  if (next)
    ListIndex = ListIndex + 1 >= ListCount ? 0 : ListIndex + 1;
  else
    ListIndex = ListIndex - 1 < 0 ? ListCount - 1 : ListIndex - 1;
  if (OptionDatabase::OptionDataClass* option = ListOption()) {
    // Runs the opposite way to ReadListOption: the new position is put into the option, which
    // turns it into the list type. GetData comes after that, so the title belongs to the new list.
    option->Id = ListIndex;
    option->Id2Value(this);
    ListType = option->Value;
    // The list chosen stays the current one after the browser closes.
    if (HasRefValue(option)) EwOnSetInt32(option->RefValue, option->Value);
    option->GetData(this);
    ShowTitle(option->Data);
  }
  CreateCBList(Ew::New<Primitives::KeyRoutingParameter>());
}

void ChBrowserDialog::UpdateSourceImage(int32_t sourceType) { SourceIcon.OnSetBitmap(SkinBin::SourceIcon(sourceType)); }

// Runs once from Initialize and again whenever the strip signals a banner update; the sender is
// not used.
void ChBrowserDialog::UpdateBanner(XObject*) {
  SkinBin::Wrapper* device = Device();
  int32_t source = device->GetCurrentSource(0);
  int32_t type = device->GetSourceType(source);
  UpdateSourceImage(type);
  // Hidden first, so that the logo of an earlier channel does not stay when the new channel or
  // input has none.
  ChannelLogo.OnSetVisible(false);
  if (Constants::IsTunerSourceType(type)) {
    SourceText.OnSetString(Strings::Text(device->OnGetAntCableIn() == 1 ? Strings::SID_CABLE_UPPERCASE : Strings::SID_ANT));
    Structures::VirtualChannel* current = device->GetCurrentChannel();
    Structures::ChannelData* info = current ? device->GetChannelInfo(current->Major, current->Minor) : nullptr;
    if (info) {
      ChannelNameText.OnSetString(info->Name);
      ChannelNumberText.OnSetVisible(true);
      int32_t left = kNumberLeft;
      int32_t logo = device->GetChannelLogoIndex(current->Major, current->Minor);
      // Logo indexes count from 1, and 0 or less means no logo, while the bitmaps count from 0:
      // index 5 loads bitmap 4.
      if (logo > 0) {
        ChannelLogo.OnSetBitmap(device->GetBigChannelLogo(logo - 1));
        ChannelLogo.OnSetFrameNumber(kLogoFrame);
        ChannelLogo.OnSetBounds(kLogoBounds);
        ChannelLogo.OnSetVisible(true);
        // With a logo the number starts at 573 + 10 = 583 instead of 537.
        left = kLogoBounds.Point2.X + kLogoGap;
      } else {
        ChannelLogo.OnSetBitmap(nullptr);
      }
      SetFitted(ChannelNumberText, SkinBin::Wrapper::GetChannelNumberStr(info->Digital, info->Major, info->Minor), left);
    }
  } else {
    SourceText.OnSetString(device->GetSourceName(source));
    ChannelNameText.OnSetString(device->GetSourceLabel(source));
    // An input has no channel number. The view is hidden rather than emptied, and the tuner branch
    // shows it again.
    ChannelNumberText.OnSetVisible(false);
  }
  // The lists on offer can depend on the input, so count, position and title are read again. The
  // strip itself is not rebuilt here.
  if (IsInitialized) ReadListOption();
}

void ChBrowserDialog::HandleAcquiredEvent(Core::Event* event) {
  // Cleared before the status is looked at, so a status that returns early below leaves the
  // resolution blank instead of showing the previous signal's.
  ResolutionText.OnSetString(nullptr);
  SkinBin::Wrapper* device = Device();
  int32_t message = 0;
  if (auto* channel = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event)) {
    int32_t reason = channel->Reason;
    // Locked channels pass this test too: they get both a resolution and a lock note. Any other
    // reason ends here.
    if (reason != Constants::CHANNEL_OK && reason != Constants::CHANNEL_CHANNEL_LOCK &&
        reason != Constants::CHANNEL_RATING_LOCK)
      return;
    ResolutionText.OnSetString(SkinBin::Wrapper::GetResolutionString(device->GetVideoContentInfo(0)));
    if (reason == Constants::CHANNEL_CHANNEL_LOCK) {
      message = DirectMsgTypeChannelLock;
    } else if (reason == Constants::CHANNEL_RATING_LOCK) {
      message = DirectMsgTypeRatingLock;
    } else {
      // The weak-signal note is for digital channels that were acquired without a lock; an analog
      // channel gets no note here.
      Structures::VirtualChannel* current = device->GetCurrentChannel();
      if (current && device->IsDigitalChannel(current->Major, current->Minor) && device->IsCHLowSignal())
        message = DirectMsgTypeCBLowSignal;
    }
  } else if (auto* acquired = Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(event)) {
    int32_t status = acquired->Status;
    if (status != Constants::SOURCE_OK && status != Constants::SOURCE_SOURCE_LOCK &&
        status != Constants::SOURCE_RATING_LOCK)
      return;
    int32_t type = device->GetSourceType(device->GetCurrentSource(0));
    Structures::VideoContentInfo* video = device->GetVideoContentInfo(0);
    // VGA and this HDMI type show the text from GetVGAInfo; other inputs show the usual resolution
    // string.
    bool computer = type == Constants::SOURCE_TYPE_VGA || type == Constants::SOURCE_TYPE_HDMI_OTHER;
    ResolutionText.OnSetString(computer ? device->GetVGAInfo(video) : SkinBin::Wrapper::GetResolutionString(video));
    // Media and EXT sources get no input-lock note. A rating lock gives a note on composite,
    // S-video and component inputs; on other types the resolution still appears, but no note does.
    if (status == Constants::SOURCE_SOURCE_LOCK && type != Constants::SOURCE_TYPE_MEDIA &&
        type != Constants::SOURCE_TYPE_EXT)
      message = DirectMsgTypeInputLock;
    else if (status == Constants::SOURCE_RATING_LOCK &&
             (type == Constants::SOURCE_TYPE_COMPOSITE || type == Constants::SOURCE_TYPE_SVIDEO ||
              type == Constants::SOURCE_TYPE_COMPONENT))
      message = DirectMsgTypeRatingLock;
  }
  if (message != 0) ShowNote(message);
}

void ChBrowserDialog::ShowInputLockMessage(XObject*) { ShowNote(DirectMsgTypeInputLock); }

void ChBrowserDialog::ShowNote(int32_t type) {
  NonMenuSystem* owner = OwnerSubSystem;
  if (!owner) return;
  owner->ShowMessage(type);
  // The note is there to be read: the browser keeps the keys.
  if (ParentGroup.get() == owner) owner->OnSetFocus(this);
}

void ChBrowserDialog::Close() {
  // The strip's slots point at the browser, so the strip is closed while the browser is still in
  // place.
  if (ListForm::CBListClass* open = CurrentList) open->Close();
  WyrWidgetClass::Close();
}

void ChBrowserDialog::Refresh() {
  // The base lays out caption and divider first, and the lines below then override their vertical
  // positions. The caption gets 2 to 38 and the divider starts at 38, which leaves 6 pixels before
  // the strip at 44.
  WyrWidgetClass::Refresh();
  XRect caption = CaptionText.Bounds;
  CaptionText.OnSetBounds(MakeRect(caption.Point1.X, 2, caption.Point2.X, 38));
  XRect divider = Divider.Bounds;
  Divider.OnSetBounds(MakeRect(divider.Point1.X, 38, divider.Point2.X, 38 + Core::RectHeight(divider)));
  PlaceTitle();
}

// The list's name sits between the caption and the input icon: where the
// caption's text is long (Spanish) the name moves right, not over it.
void ChBrowserDialog::PlaceTitle() {
  // Suppose the caption starts at 20. Text 120 wide ends at 140, so the name keeps 182 to 327 and
  // the caption is cut at 178. Text 180 wide ends at 200, so the name starts at 204; its 145
  // pixels would reach 349 and are cut to 346.
  XRect caption = CaptionText.Bounds;
  int32_t captionEnd = caption.Point1.X + TextWidth(CaptionText);
  int32_t left = std::max(kTitleLeft, captionEnd + kCaptionGap);
  int32_t width = std::max(kTitleRight - kTitleLeft, TextWidth(ListTitle));
  int32_t right = std::min(left + width, kTitleLimit);
  CaptionText.OnSetBounds(MakeRect(caption.Point1.X, caption.Point1.Y, left - kCaptionGap, caption.Point2.Y));
  XRect title = ListTitle.Bounds;
  ListTitle.OnSetBounds(MakeRect(left, title.Point1.Y, right, title.Point2.Y));
}

void ChBrowserDialog::EnterPrevState(XObject* sender) {
  if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
  WyrWidgetClass::EnterPrevState(sender);
}

// The channel-browser keys of live television.
Primitives::KeyRoutingForm* NonMenuSystem::OpenChannelBrowser(int32_t key) {
  SkinBin::Wrapper* device = Device();
  if (key == kFavoritesKey) {
    // The favourites key opens whichever list is current, but needs at least one enabled list;
    // otherwise the user gets a message and no browser.
    if (device->GetCBListsNum() < 1) {
      ShowMessage(DirectMsgTypeNotAvailable);
      return nullptr;
    }
  } else if (key == kChannelListKey || key == kChannelListKeyF) {
    // Favourites on a tuner, the history anywhere else.
    int32_t list = Constants::IsTunerSourceType(device->GetSourceType(device->GetCurrentSource(0))) ? 3 : 0;
    // The numbers are positions in the browser's class table, 3 for favourites and 0 for the
    // history. The option is written when the value differs, before the browser opens and reads
    // it.
    if (device->OnGetCurrentCBList() != list) device->OnSetCurrentCBList(list);
  } else {
    // Other keys leave the screen and the current list untouched.
    return nullptr;
  }
  // Open forms are cleared before the browser is opened, so that it is not cleared along with
  // them.
  ClearAll(this);
  return OpenState(&ChBrowserDialog::EwClass, nullptr);
}

}  // namespace NonMenuSystem
