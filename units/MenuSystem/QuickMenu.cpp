/*
 * Turns a fixed table of item records into the pop-up list that fits the current activity, and
 * opens the screen behind an activated item. On opening, the pop-up works out its quick type from
 * the source, the open media views and the front net application, walks that type's set of record
 * numbers, drops records the device state rules out and creates one control for each that is left.
 * The records live in a shared auto object and are only read here, while the controls belong to
 * the pop-up. The quick type must be known before items are built, and the items must be added and
 * counted before their settings are loaded or their focus restored. Closing stores the focused row
 * per quick type, so the next opening starts there.
 */
#include "units/MenuSystem/QuickMenu.h"

#include <cctype>
#include <string>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Geometry.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MenuSystem/MenuItemKeys.h"
#include "units/MenuSystem/MenuItems.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/MenuSystem/QuickMenuItems.h"
#include "units/MenuSystem/QuickPopups.h"
#include "units/NonMenuSystem/AdjustmentBar.h"
#include "units/NonMenuSystem/OptionPopups.h"
#include "units/NonMenuSystem/QuickMenuScreen.h"
#include "units/NonMenuSystem/SystemInfoDialog.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Record/DiskDialogs.h"
#include "units/Record/TimeshiftStatusDialog.h"
#include "units/QuickMenu/Texts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Structures/Records.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(QuickMenu::ItemDataClass, XObject)
EW_DEFINE_CLASS(QuickMenu::ItemDataSource, XObject)
EW_DEFINE_CLASS(QuickMenu::QuickMenuClass, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(QuickMenu::QuickMenu, QuickMenu::QuickMenuClass)

namespace QuickMenu {

EW_DEFINE_AUTOOBJECT(QuickItemData, nullptr)

using Core::MakeRect;

namespace {

// Selects the control class for a record: Item becomes a plain row, Option a QuickOptionItem and
// Stepper a QuickOptionItemSelect.
enum class Kind { Item, Option, Stepper };

// One row of the item table: the caption's resource, the control, the
// screen it opens and the option id.
struct RecordRow {
  // The address of the resource is the record's identity in the filter, so two rows must not share
  // a caption resource.
  const XVariant<XStringConst>* caption;
  Kind kind;
  // A function rather than a class, because the wireless page's class is only known at run time;
  // it is called when the records are built.
  XClass (*nextState)();
  // 0 in the rows of kind Item, which stand for a screen and not for an option.
  int32_t optionType;
};

XClass NoScreen() { return nullptr; }
// Null as long as no network page classes have been set; the item then opens nothing.
XClass WirelessInformationScreen() { return MenuSystem::GetNetworkPageClasses().WirelessInformation; }
// Gives a class known at compile time the same function shape as the run-time lookup, so both fit
// the table.
template <class T>
XClass ScreenOf() {
  return &T::EwClass;
}

// The records by number. The screens of the media player are not part of
// this set yet: their items open nothing. The 3D settings and
// HDMI-CEC player-control records are never shown.
const RecordRow kRecords[ItemDataSource::RecordCount] = {
    {&TxtPictureMode, Kind::Stepper, &ScreenOf<NonMenuSystem::ToggleOptionOverlay>, SkinBin::OPTION_TYPE_PICTURE_MODE},
    {&TxtPictureSize, Kind::Option, &ScreenOf<NonMenuSystem::OptionDialogWithCaption>, SkinBin::OPTION_TYPE_PICTURE_SIZE},
    {&Txt3DSettings, Kind::Item, &NoScreen, 0},
    {&TxtPlayerControl, Kind::Item, &NoScreen, 0},
    {&TxtSpeakers, Kind::Stepper, &NoScreen, SkinBin::OPTION_TYPE_QUICK_SPEAKER_PREFERENCE},
    {&TxtMediaSort, Kind::Stepper, &NoScreen, SkinBin::OPTION_TYPE_MM_SORT},
    {&TxtIntervalTime, Kind::Stepper, &NoScreen, SkinBin::OPTION_TYPE_MM_INTERVAL_TIME},
    {&TxtPhotoRepeat, Kind::Stepper, &NoScreen, SkinBin::OPTION_TYPE_PHOTO_REPEAT},
    {&TxtDeviceInformation, Kind::Item, &NoScreen, 0},
    {&TxtPicture, Kind::Item, &ScreenOf<PictureMenu>, 0},
    {&TxtSound, Kind::Item, &ScreenOf<AudioMenu>, 0},
    {&TxtBackgroundMusic, Kind::Item, &ScreenOf<BgMusicMenu>, 0},
    {&TxtMovieRepeat, Kind::Stepper, &NoScreen, SkinBin::OPTION_TYPE_MOVIE_REPEAT},
    {&TxtMusicRepeat, Kind::Stepper, &NoScreen, SkinBin::OPTION_TYPE_MUSIC_REPEAT},
    {&TxtWirelessInformation, Kind::Item, &WirelessInformationScreen, 0},
    {&TxtSystemInfo, Kind::Item, &ScreenOf<NonMenuSystem::WyrSystemInfoDialog>, 0},
    {&TxtTimeshiftDuration, Kind::Stepper, &NoScreen, SkinBin::OPTION_TYPE_TIMESHIFT_DURATION},
    {&TxtTimeshiftStatus, Kind::Item, &ScreenOf<Record::TimeshiftStatusDialog>, 0},
    {&TxtUSBDiskStatus, Kind::Item, &ScreenOf<Record::USBDiskStatusDialog>, 0},
    {&TxtScaleWindow, Kind::Item, &ScreenOf<ScaleWindowMenu>, 0},
    {&TxtBrowseMode, Kind::Stepper, &NoScreen, SkinBin::OPTION_TYPE_PHOTO_BROWSE},
    {&TxtPlaybackSort, Kind::Stepper, &NoScreen, SkinBin::OPTION_TYPE_PLAYBACK_SORT_TYPE},
    {&TxtForwardSkipTime, Kind::Stepper, &NoScreen, SkinBin::OPTION_TYPE_FORWARD_SKIP_TIME},
    {&TxtBackwardSkipTime, Kind::Stepper, &NoScreen, SkinBin::OPTION_TYPE_BACKWARD_SKIP_TIME},
    {&TxtPlaybackRepeat, Kind::Stepper, &NoScreen, SkinBin::OPTION_TYPE_PLAYBACK_REPEAT},
    {&TxtOutputResolution, Kind::Stepper, &NoScreen, SkinBin::OPTION_TYPE_HDMI_OUTPUT},
};

// Record numbers of the sets, slot by slot; -1 ends a set.
constexpr int8_t kSets[QuickTypeCount][QuickSlotCount] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // photo frame
    {9, 10, 25, 19, 15, 16, 17, 18, 22, 23},  // live television, inputs, the retail demo
    {5, 6, 7, 8, 14, 19, 18, 20, 25, -1},      // photo thumbnails
    {10, 6, 7, 11, 14, 19, 18, 25, -1, -1},    // full-screen photo
    {14, 19, 25, -1, -1, -1, -1, -1, -1, -1},  // photo from a remote controller
    {5, 12, 8, 14, 19, 18, 25, -1, -1, -1},    // movie list
    {9, 10, 12, 8, 14, 19, 18, 25, -1, -1},    // movie player
    {9, 10, 14, 19, 25, -1, -1, -1, -1, -1},   // movie from a remote controller, video net applications
    {10, 5, 13, 8, 14, 19, 18, 25, -1, -1},    // music list
    {10, 13, 14, 19, 18, 25, -1, -1, -1, -1},  // music player
    {10, 14, 19, 25, -1, -1, -1, -1, -1, -1},  // music from a remote controller, pandora
    {9, 10, 14, 19, 25, -1, -1, -1, -1, -1},   // video net applications, widgets
    {3, 14, 19, 25, -1, -1, -1, -1, -1, -1},   // widgets over TV101
    {21, 22, 23, 19, 18, 25, -1, -1, -1, -1},  // recording playback list
    {9, 10, 24, 22, 23, 19, 18, 25, -1, -1},   // full-screen recording playback
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // never chosen
};

constexpr int32_t kLiveTVPaused = 2;
constexpr int32_t kWiredNetwork = 0;
constexpr int32_t kMediumServer = 2;
constexpr int32_t kAppFlash = 3, kAppFlashOther = 4, kAppWidget = 2, kAppVideoStoreDock = 6;
constexpr int32_t kAppStatusBit0 = 0x1;
constexpr int32_t kQuickMenuWidth = 366;
// Serves both as the distance between rows and as each row's share of the pop-up's height, so the
// two stay in step.
constexpr int32_t kItemHeight = QuickMenuItem::Height;

XString TableText(const XVariant<XStringConst>& text) { return EwGetVariantOfString(&text); }

SkinBin::WidgetManager* Manager() { return MainApp::Widgets(); }
// A view counts as open when the widget manager finds a form with its window id.
bool IsOpen(int32_t winId) { return Manager()->FindForm(winId) != nullptr; }

// Folds the name to lower-case ASCII for the comparisons below: "YouTube" becomes "youtube". A
// character from 0x80 up becomes '?', which keeps the argument of tolower in its valid range. A
// null name gives an empty string.
std::string LowerName(XString name) {
  std::string out;
  for (const XChar* c = name; c && *c; ++c)
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c < 0x80 ? *c : '?')));
  return out;
}

// The quick type of a net application in front; -1 when it has none.
int32_t NetAppQuickType(SkinBin::Wrapper* device, Structures::ActiveAppStatus* app) {
  // Separates the two item sets of one application: for the video applications a set bit gives
  // type 7 and a clear one type 11.
  bool bit0 = (app->Status & kAppStatusBit0) != 0;
  switch (app->AppType) {
    case kAppVideoStoreDock:
      return bit0 ? 7 : 11;
    case kAppFlash:
    case kAppFlashOther: {
      std::string name = LowerName(app->Name);
      // Matches a part of the name, so a longer name such as "netflix app" is recognised too;
      // "ytleanback" has to match as a whole.
      auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
      if (name == "ytleanback" || has("youtube") || has("netflix") || has("cinemanow") || has("blockbuster"))
        return bit0 ? 7 : 11;
      if (has("pandora")) return 10;
      // A flash application with an unknown name offers nothing, except in the demo, which gets
      // the live television set.
      return device->IsDemoFlash() ? 1 : QuickType_None;
    }
    case kAppWidget:
      // Type 12 needs both a clear status bit and TV101 active; other widgets share type 11 with
      // the video applications.
      return !bit0 && device->TV101Active ? 12 : 11;
    default:
      return QuickType_None;
  }
}

bool IsTimeshiftRecord(const ItemDataClass* record) {
  return record->CaptionResource == &TxtTimeshiftDuration || record->CaptionResource == &TxtTimeshiftStatus;
}

bool IsSkipTimeRecord(const ItemDataClass* record) {
  return record->CaptionResource == &TxtForwardSkipTime || record->CaptionResource == &TxtBackwardSkipTime;
}

// Answers for the opener whether the form should be closed again. A form that is not a quick menu,
// or a null one, also counts as offering nothing.
bool OffersNothing(Primitives::KeyRoutingForm* form) {
  auto* menu = Ew::Cast<QuickMenu>(form);
  return !menu || menu->QuickType == QuickType_None;
}

}  // namespace

// ItemDataSource

ItemDataSource::ItemDataSource(XObject* link, XHandle argument) : XObject(link, argument) {
  // Fills the records in table order, since the sets refer to them by index. A row inserted in the
  // middle of kRecords shifts the later numbers, and kSets has to follow.
  for (int32_t i = 0; i < RecordCount; ++i) {
    const RecordRow& row = kRecords[i];
    auto* record = Ew::New<ItemDataClass>();
    record->CaptionResource = row.caption;
    record->OnSetCaption(TableText(*row.caption));
    record->OnSetItemClass(row.kind == Kind::Item     ? &QuickMenuItem::EwClass
                           : row.kind == Kind::Option ? &QuickOptionItem::EwClass
                                                      : &QuickOptionItemSelect::EwClass);
    // The lookup's result is stored, so a page class set after this point is not seen until the
    // records are built again.
    record->OnSetNextState(row.nextState());
    record->OnSetOptionType(row.optionType);
    Records[i] = record;
  }
}

ItemDataClass* ItemDataSource::Record(int32_t number) {
  // The -1 that ends a set fails the range test and comes out as null, which is what stops the
  // loop in Initialize.
  return number >= 0 && number < RecordCount ? Records[number].get() : nullptr;
}

ItemDataClass* ItemDataSource::GetItemData(int32_t quickType, int32_t slot) {
  if (quickType < 0 || quickType >= QuickTypeCount || slot < 0 || slot >= QuickSlotCount) return nullptr;
  // For example, quick type 4 holds 14, 19, 25: slot 2 gives record 25, the output resolution, and
  // slot 3 gives null.
  return Record(kSets[quickType][slot]);
}

// QuickMenuClass

QuickMenuClass::QuickMenuClass(XObject* link, XHandle argument) : NonMenuSystem::WyrWidgetClass(link, argument) {
  OnSetFrameWidth(0);
}

// Adds one control of a fixed list. ItemCount has to grow with each added control, because
// PlaceItems and LoadSettings reach the items by index below it.
void QuickMenuClass::SetUpItem(QuickMenuItem* item, XString caption, int32_t optionType, XClass nextState) {
  item->OnSetText(caption);
  item->OptionType = optionType;
  item->NextState = nextState;
  // Only an item with a screen gets the activation slot; the others change their option in place.
  if (nextState) item->OnSetOnActivate(Ew::MakeSlot<&QuickMenuClass::DoActivate>(this));
  Add(item, 0);
  // The first item added takes the focus, and later ones leave it alone.
  if (!Focus) OnSetFocus(item);
  ++ItemCount;
}

// Item i moves to y = top + i * gap and keeps its size. With top 48 the third item stands at 48 +
// 2 * gap. The items must be the first ItemCount controls of the group, in display order.
void QuickMenuClass::PlaceItems(int32_t top, int32_t gap) {
  for (int32_t i = 0; i < ItemCount; ++i)
    if (Forms::Ctrl* item = GetCtrlAt(i)) item->OnSetBounds(Core::RectAt(item->Bounds, XPoint{15, top + i * gap}));
}

XObject* QuickMenuClass::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = MenuSystem::PressedKey(event);
  if (key && (key->KeyCode == Core::Up || key->KeyCode == Core::Down)) {
    bool up = key->KeyCode == Core::Up;
    Forms::Ctrl* focus = Forms::AsCtrl(Focus);
    Forms::Ctrl* next = focus ? (up ? GetPrevCtrl(focus) : GetNextCtrl(focus)) : nullptr;
    // Past either end the focus wraps: Up on the first item goes to the last one, Down on the last
    // to the first. Without a focus, Up also picks the last item and Down the first.
    if (!next) next = up ? GetLastCtrl() : GetFirstCtrl();
    if (next) OnSetFocus(next);
    // Moving through the list counts as activity, so the pop-up does not time out under the user.
    ResetTimeout(this);
    return this;
  }
  if (key && key->KeyCode == Core::Quick) {
    EwSignal(Ew::MakeSlot<&NonMenuSystem::WidgetClass::EnterPrevState>(this), this);
    return this;
  }
  // Keys not handled above go on to the base class.
  return NonMenuSystem::WyrWidgetClass::HandleEvent(event);
}

// The item's screen is requested only after this pop-up has closed. Without a screen, with a
// disabled item or without an owner it returns false and the pop-up stays open.
bool QuickMenuClass::OpenItemScreen(QuickMenuItem* item) {
  if (!item || !item->NextState || item->IsDisabled || !OwnerSubSystem) return false;
  // Kept in a local, as are the classes below, so that the request made after Close does not
  // depend on what closing leaves in the pop-up.
  NonMenuSystem::NonMenuSystem* owner = OwnerSubSystem;
  // The recorder's screens have their own openers: they pick the dialog by the
  // disk's state and send OK and Back to the quick menu.
  if (item->NextState == &Record::TimeshiftStatusDialog::EwClass ||
      item->NextState == &Record::USBDiskStatusDialog::EwClass) {
    XClass next = item->NextState, quick = EwClassOf(this);
    Close();
    if (next == &Record::TimeshiftStatusDialog::EwClass)
      Record::OpenTimeshiftStatus(owner, Constants::MSG_FROM_QUICKMENU, quick);
    else
      Record::OpenUSBDiskStatus(owner, Constants::MSG_FROM_QUICKMENU, quick);
    return true;
  }
  auto* state = Ew::New<SubSystem::State>();
  state->Class = item->NextState;
  // The run-time class, so a pop-up derived from this one is returned to itself and not to the
  // base.
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  // The parameter carries the option to edit and, in OpenMode, the fact that the quick menu asked
  // for it.
  open->Value = item->OptionType;
  open->OpenMode = Constants::MSG_FROM_QUICKMENU;
  state->Parameter = open;
  Close();
  owner->ChangeState(state);
  return true;
}

void QuickMenuClass::DoActivate(XObject* sender) { OpenItemScreen(Ew::Cast<QuickMenuItem>(sender)); }

// Walks the first ItemCount controls and fills them from the option database. Plain items match
// neither cast and are passed over.
void QuickMenuClass::LoadSettings() {
  XSlot resetTimeout = Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this);
  for (int32_t i = 0; i < ItemCount; ++i) {
    Forms::Ctrl* ctrl = GetCtrlAt(i);
    // Order matters here: the option is initialised for the item, its value is read from the
    // reference if there is one, and only then does Val2Id turn that value into the choice index.
    // GetData comes last and supplies the text shown.
    if (auto* item = Ew::Cast<QuickOptionItem>(ctrl)) {
      OptionDatabase::OptionDataClass* option = MenuSystem::RowOption(item->OptionType);
      if (option) {
        option->Initialize(item);
        item->ChoiceCount = option->Num;
        if (option->RefValue.Object && option->RefValue.OnGet) option->Value = EwOnGetInt32(option->RefValue);
        item->Value = option->Value;
        option->Val2Id(item);
        item->ChoiceIndex = option->Id;
        option->GetData(item);
        if (auto* courier = Ew::Cast<OptionDatabase::OptionCourier>(option->Data.get()))
          item->OnSetValueString(courier->Text);
      }
      // Set even when no option was found, so the item can still keep the pop-up open.
      item->OnResetTimeout = resetTimeout;
    } else if (auto* slider = Ew::Cast<QuickSliderItem>(ctrl)) {
      OptionDatabase::OptionDataClass* option = MenuSystem::RowOption(slider->OptionType);
      if (option) {
        option->Initialize(slider);
        option->GetData(slider);
        // A slider's value comes from its courier, so GetData runs before Val2Id here, unlike for
        // the option items. The slider shows the resulting id, not the raw value.
        if (auto* courier = Ew::Cast<OptionDatabase::SliderCourier>(option->Data.get())) {
          slider->OnSetMax(courier->Max);
          slider->OnSetMin(courier->Min);
          slider->OnSetStep(courier->Step);
          option->Value = courier->Value;
          option->Val2Id(slider);
          slider->OnSetValue(option->Id);
        }
      }
      slider->OnResetTimeout = resetTimeout;
    }
  }
}

// QuickMenu

QuickMenu::QuickMenu(XObject* link, XHandle argument) : QuickMenuClass(link, argument) {
  // The height is provisional; Initialize sets the real one once the number of items is known.
  OnSetBounds(MakeRect(0, 0, kQuickMenuWidth, 120));
  // When the time runs out the pop-up leaves through Exit, not through the return to the previous
  // state that the quick key uses.
  OnTimeOut = Ew::MakeSlot<&NonMenuSystem::WidgetClass::Exit>(this);
  Layer = 256;
  WinID = WinIDs::WIN_ID_QuickMenu;
  Background.OnSetVisible(false);
  Background.OnSetColor(XColor{0, 0, 0, 0});
  BackgroundFrame.OnSetVisible(true);
  BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::MiniGuideBackground));
  OnSetCaption(TableText(TxtQuickMenu));
}

void QuickMenu::GetQuickType() {
  QuickType = QuickType_None;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // The media player's views play on the set's media input, which the
  // line-up types as either kind.
  int32_t sourceType = device->GetSourceType(device->GetCurrentSource(0));
  // On a media input without any of the listed views open, the choice falls through to the net
  // application below.
  if (sourceType == Constants::SOURCE_TYPE_EXT || sourceType == Constants::SOURCE_TYPE_MEDIA) {
    struct MediaView {
      int32_t winId;
      int32_t quickType;
      bool listBackground;
    };
    // The full-screen recording playback is looked for before its list.
    static constexpr MediaView kViews[] = {
        {WinIDs::WIN_ID_PhotoMultiView, 2, true},
        {WinIDs::WIN_ID_PhotoSingleView, 3, false},
        {WinIDs::WIN_ID_PhotoSingleViewDMR, 4, false},
        {WinIDs::WIN_ID_MovieListView, 5, true},
        {WinIDs::WIN_ID_MoviePlayer, 6, false},
        {WinIDs::WIN_ID_MoviePlayerDMR, 7, false},
        {WinIDs::WIN_ID_MusicListView, 8, true},
        {WinIDs::WIN_ID_MusicPlayer, 9, false},
        {WinIDs::WIN_ID_MusicPlayerDMR, 10, false},
        {WinIDs::WIN_ID_PhotoFrame, 0, false},
        {WinIDs::WIN_ID_RecordPlaybackFullscreenDialog, 14, false},
        {WinIDs::WIN_ID_RecordPlaybackDialog, 13, true},
    };
    // The first open view in table order wins, so a view that can lie over another has to stand
    // before it.
    for (const MediaView& view : kViews) {
      if (!IsOpen(view.winId)) continue;
      QuickType = view.quickType;
      // The list views also change the frame's bitmap; the others keep the one set by the
      // constructor.
      if (view.listBackground) BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::MediaQuickMenuBg));
      return;
    }
  }
  // The status is refreshed before it is read, so the type reflects the application in front now.
  device->RefreshActiveAppStatus();
  Structures::ActiveAppStatus* app = device->GetActiveNetAppStatus();
  // No application in front means plain television or an input: type 1. An application without a
  // set gives QuickType_None instead.
  QuickType = app ? NetAppQuickType(device, app) : 1;
}

// Decides by caption resource and device state. With a running tuner, a mounted disk and type 1,
// the timeshift status and both skip times drop out of the ten records and seven remain; once
// paused, the status and skip times appear, the timeshift duration goes, and nine remain.
bool QuickMenu::IsValidItem(int32_t quickType, ItemDataClass* record) {
  if (!record) return false;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  const XVariant<XStringConst>* caption = record->CaptionResource;
  // These two records depend on the network or the medium and skip the tests on disk, tuner and
  // pause, ending in the switch below.
  bool needsServer = caption == &TxtWirelessInformation || caption == &TxtDeviceInformation;
  if (caption == &TxtWirelessInformation && device->OnGetNetworkType() == kWiredNetwork) return false;
  if (!needsServer) {
    if (caption == &TxtMediaSort || caption == &TxtPlayerControl || caption == &Txt3DSettings) return false;
    if (caption == &TxtUSBDiskStatus) return device->IsUSBDiskMounted();
    int32_t sourceType = device->GetSourceType(device->GetCurrentSource(0));
    bool tuner = Constants::IsTunerSourceType(sourceType);
    bool paused = tuner && device->GetLiveTVState(device->GetCurrentTunerId()) == kLiveTVPaused;
    // The skip times are tied to a paused picture only in type 1; the recording playback sets show
    // them regardless. Other records that reach this line are shown.
    if (!IsTimeshiftRecord(record)) return quickType != 1 || !IsSkipTimeRecord(record) || paused;
    // Both timeshift records need a tuner source. Exactly one of them shows: the status while
    // paused, the duration otherwise.
    if (!tuner) return false;
    return caption == &TxtTimeshiftStatus ? paused : !paused;
  }
  // In the media views of lists and players the record appears only when the medium is a server.
  // The remaining types have no such condition.
  switch (quickType) {
    case 2: case 3: case 5: case 6: case 8: case 9:
      return MainApp::MediaServices()->GetCurMediumType() == kMediumServer;
    default:
      return true;
  }
}

// Builds the list from scratch: type, items, size, values, focus, then a key handed in by the
// opener. Each step uses the results of the one before.
void QuickMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  QuickMenuClass::Initialize(parameter);
  // With nothing to offer the quick menu closes again; the quick key's
  // opener closes it at once, a pop-up going back to it a cycle later.
  PostExitWhenEmpty();
  GetQuickType();
  // Leaves the pop-up without items; the posted check then sees the missing type and closes it.
  if (QuickType == QuickType_None) return;
  ItemCount = 0;
  auto* data = Ew::GetAutoObject<ItemDataSource>(QuickItemData);
  for (int32_t slot = 0; slot < QuickSlotCount; ++slot) {
    ItemDataClass* record = data->GetItemData(QuickType, slot);
    // An empty slot ends the set, while a record filtered out below is only skipped. The movie
    // list, for instance, starts with the media sort record, which is rejected, and still shows
    // those after it.
    if (!record) break;
    if (!IsValidItem(QuickType, record)) continue;
    auto* item = Ew::Cast<QuickMenuItem>(EwNewObjectIndirect(record->ItemClass, 0));
    if (!item) continue;
    item->OnSetText(record->Caption);
    item->NextState = record->NextState;
    item->OptionType = record->OptionType;
    item->OnSetIsDisabled(!record->Enabled);
    // Wired for every item, with or without a screen; OpenItemScreen turns away those without one.
    item->OnSetOnActivate(Ew::MakeSlot<&QuickMenuClass::DoActivate>(this));
    Add(item, 0);
    ++ItemCount;
  }
  // Reached when a set is empty, as for the photo frame, or wholly filtered out. Resetting the
  // type makes OffersNothing and ExitWhenEmpty treat both cases alike.
  if (ItemCount == 0) {
    QuickType = QuickType_None;
    return;
  }
  // The 60 pixels are the 48 above the first item, see Refresh, and 12 below the last.
  int32_t height = ItemCount * kItemHeight + 60;
  OnSetBounds(MakeRect(0, 0, kQuickMenuWidth, height));
  // The bottom edge stays at y 530 and the pop-up grows upwards: a height of 300 puts the top at
  // 230.
  WidgetOrigin = XPoint{10, 530 - height};
  LoadSettings();
  int32_t index = OwnerSubSystem ? OwnerSubSystem->GetQuickMenuIndex(QuickType) : 0;
  // The remembered row may no longer exist, as the list varies with the device state: row 8 of a
  // nine-item list falls back to row 0 when only seven items remain.
  Forms::Ctrl* focus = GetCtrlAt(index >= 0 && index < ItemCount ? index : 0);
  if (!focus) focus = GetCtrlAt(0);
  OnSetFocus(focus);
  auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
  // A key event passed along as trigger is handled only now that the focus stands, so Up or Down
  // moves from the remembered row.
  if (auto* key = open ? Ew::Cast<Core::KeyEvent>(open->Trigger.get()) : nullptr) HandleEvent(key);
  Refresh();
}

void QuickMenu::PostExitWhenEmpty() {
  // Posted and not called, so the check runs after Initialize has settled the quick type.
  EwPostSignal(Ew::MakeSlot<&QuickMenu::ExitWhenEmpty>(this));
}

void QuickMenu::ExitWhenEmpty(XObject*) {
  // The opener may have closed the pop-up already; without a parent group there is nothing left to
  // close.
  if (QuickType == QuickType_None && ParentGroup) Close();
}

void QuickMenu::Refresh() {
  QuickMenuClass::Refresh();
  // Must agree with the height worked out in Initialize, which allows for this top and one
  // kItemHeight per item.
  PlaceItems(48, kItemHeight);
}

void QuickMenu::Close() {
  // Read before the base class closes the pop-up, while the focus is still known.
  int32_t focused = GetIndexOf(Forms::AsCtrl(Focus));
  QuickMenuClass::Close();
  // An empty menu or a missing focus stores nothing, so the row remembered earlier survives.
  if (OwnerSubSystem && QuickType != QuickType_None && focused >= 0) OwnerSubSystem->SetQuickMenuIndex(QuickType, focused);
}

// Hands over the class to create and the test for an empty menu, so the pop-up subsystem can work
// with the quick menu without naming its type.
void RegisterQuickMenu() {
  NonMenuSystem::QuickMenuScreen screen;
  screen.QuickMenu = &QuickMenu::EwClass;
  screen.OffersNothing = &OffersNothing;
  NonMenuSystem::SetQuickMenuScreen(screen);
}

}  // namespace QuickMenu
