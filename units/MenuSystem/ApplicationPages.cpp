/*
 * Builds the applications page and the four pages below it: net applications, media player,
 * on-timer and auto demo. A constant table describes the rows of a page; the constructor turns it
 * into Rows and EwReInit uses the same table to set the texts again, so the order of a table must
 * match the indices used with Rows. A row either names the class it opens, edits an option, or
 * gets an activation slot in the constructor. Settings are read and written through the device
 * object from AppDevice. Handlers that start something outside the menus finish by closing the
 * menus with AppPagesClearAll.
 */
#include "units/MenuSystem/ApplicationPages.h"

#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/PlayerRegistry.h"
#include "units/MediaBrowser/SelectedParam.h"
#include "units/MenuSystem/MediaScreens.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/MenuSystem/SetItems.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/ChBrowserDialog.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/Record/DeviceSelectDialog.h"
#include "units/Wrapper/Trace.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MenuSystem::ApplicationsMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::DummyMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::AppMediaPlayerMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::OnTimerMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::AutoDemoMenu, MenuSystem::ThirdMenu)

namespace MenuSystem {

namespace {

using AK = PageRowKind;

// Shared by the two browser rows. The favorites row needs it too, although it has its own slot,
// because EnterBrowser takes the class to open from the row's NextState.
XClass const kAppBrowser = &NonMenuSystem::ChBrowserDialog::EwClass;

// The first two rows have no class since the constructor connects them to LaunchYahoo. The third
// row is built like the others but Initialize drops it again, so its place here must stay for the
// later indices to fit.
const PageRow kApplicationsRows[ApplicationsMenu::RowCount] = {
    {&AppPageWidgets, AK::Entry, 0, nullptr},
    {&AppPageKestrin, AK::Entry, 0, nullptr},
    {&AppPageDummy, AK::Entry, 0, &DummyMenu::EwClass},
    {&AppPageMediaPlayer, AK::Entry, 0, &AppMediaPlayerMenu::EwClass},
    {&AppPageChannelBrowser, AK::Entry, 0, kAppBrowser},
    {&AppPageFavoritesBrowser, AK::Entry, 0, kAppBrowser},
    {&AppPageOnTimer, AK::Entry, 0, &OnTimerMenu::EwClass},
    {&AppPageSleepTimer, AK::Timer, SkinBin::OPTION_TYPE_SLEEP_TIMER, nullptr},
    {&AppPageAutoDemo, AK::Entry, 0, &AutoDemoMenu::EwClass},
};

// No row names a class: DoActivateChannels serves them and finds the application by row position,
// so this table and kDummyApplications must be reordered together.
const PageRow kDummyRows[DummyMenu::RowCount] = {
    {&AppPageNetflix, AK::Entry, 0, nullptr},     {&AppPageVUDU, AK::Entry, 0, nullptr},
    {&AppPageYouTube, AK::Entry, 0, nullptr},     {&AppPageSkype, AK::Entry, 0, nullptr},
    {&AppPageCinemaNow, AK::Entry, 0, nullptr},   {&AppPageBlockbuster, AK::Entry, 0, nullptr},
    {&AppPageNapster, AK::Entry, 0, nullptr},     {&AppPagePandora, AK::Entry, 0, nullptr},
};
// The net application each row of the list starts (the video store has a dock of its own).
constexpr int32_t kDummyApplications[DummyMenu::RowCount] = {1, 0, 9, 10, 7, 8, 6, 5};

// Each kind of media opens the device selection for it.
XClass const kDeviceSelect = &MediaPlayer::MediaDeviceSelectDialog::EwClass;
// The third column is the media kind that goes with the device selection. Setup has no class here
// because the constructor fills it in from the registered media screens.
const PageRow kMediaPlayerRows[AppMediaPlayerMenu::RowCount] = {
    {&AppPagePhoto, AK::Entry, MediaPlayer::PHOTO, kDeviceSelect},
    {&AppPageMovie, AK::Entry, MediaPlayer::MOVIE, kDeviceSelect},
    {&AppPageMusic, AK::Entry, MediaPlayer::MUSIC, kDeviceSelect},
    {&AppPageSetup, AK::Entry, 0, nullptr},
};

// The button has to stay last: OnTimerMenu leaves it out of ItemsNum by subtracting one, and
// places the rows before it in a loop that ends at Done.
const PageRow kOnTimerRows[OnTimerMenu::RowCount] = {
    {&AppPageEnableOnTimer, AK::Choice, OptionDatabase::OPTION_TYPE_ENABLE_ON_TIMER, nullptr},
    {&AppPageInput, AK::Choice, SkinBin::OPTION_TYPE_ONTIMER_INPUT, nullptr},
    {&AppPageChannel, AK::Channel, SkinBin::OPTION_TYPE_ONTIMER_CHANNEL, nullptr},
    {&AppPageVolume, AK::Volume, SkinBin::OPTION_TYPE_ONTIMER_VOLUME, nullptr},
    {&AppPageTimeUntilPowerOn, AK::Timer, SkinBin::OPTION_TYPE_ONTIMER_TIME, nullptr},
    {&AppPageDone, AK::Entry, 0, nullptr},
};

const PageRow kAutoDemoRows[AutoDemoMenu::RowCount] = {
    {&AppPageStickerDemo, AK::Choice, SkinBin::OPTION_TYPE_STICKER_DEMO, nullptr},
    {&AppPageCountry, AK::Choice, SkinBin::OPTION_TYPE_COUNTRY, nullptr},
    {&AppPageStartDemo, AK::Entry, 0, nullptr},
};

constexpr int32_t kFavoritesListNumber = 3;
constexpr int32_t kMessageNotIn3D = 32;
// At this location the applications page drops its auto demo row.
constexpr int32_t kHomeLocation = 0;

SkinBin::Wrapper* AppDevice() { return MainApp::DeviceInterface(); }

// Every menu and pop-up closes.
void AppPagesClearAll() { SendMenuMessage(Constants::MSG_CLEAR_ALL, 0, nullptr); }

// True when the display state alone says 3D, or when input format and mode both do; only one of
// those two is not enough. RefreshState comes first so that the fields compared are current.
bool AppPagesIn3D() {
  SkinBin::Setup3D& state = AppDevice()->ThreeDState;
  state.RefreshState();
  return SkinBin::Setup3D::Is3DDisplay(state.DisplayState) ||
         (SkinBin::Setup3D::Is3DMode(state.InputFormat) && SkinBin::Setup3D::Is3DMode(state.Mode));
}

// A row is 490 by 25 pixels and spans the same columns, 18 to 508, as the PageArea of the on-timer
// page.
void PlaceTimerRow(SubMenuItem* row, int32_t y) { row->OnSetBounds(Core::MakeRect(18, y, 508, y + 25)); }

}  // namespace

// ApplicationsMenu

ApplicationsMenu::ApplicationsMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_ApplicationsMenu;
  // One level above the four pages opened from here, which use 4. EnterBrowser also stores the
  // focused row under this level.
  MenuLevel = 3;
  OnSetCaption(PageText(AppPageCaption));
  BuildPageRows(this, kApplicationsRows, RowCount, Rows);
  Rows[Widgets]->OnSetOnActivate(Ew::MakeSlot<&ApplicationsMenu::LaunchYahoo>(this));
  Rows[Kestrin]->OnSetOnActivate(Ew::MakeSlot<&ApplicationsMenu::LaunchYahoo>(this));
  Rows[FavoritesBrowser]->OnSetOnActivate(Ew::MakeSlot<&ApplicationsMenu::EnterBrowser>(this));
  // Starting or ending an edit of the sleep timer changes the help shown for the row, so the row
  // reports both to DoEditModeChanged.
  if (auto* sleep = Ew::Cast<TimerSetItem>(Rows[SleepTimer].get()))
    sleep->OnSetOnIsEditChanged(Ew::MakeSlot<&ApplicationsMenu::DoEditModeChanged>(this));
}

void ApplicationsMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(AppPageCaption));
  RetextPageRows(kApplicationsRows, RowCount, Rows);
}

// Rows are dropped before the base class initializes, so that it already works with the shortened
// page. The disabled states are set after it.
void ApplicationsMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = AppDevice();
  DropPageRow(this, Rows[Dummy]);
  if (device->OnGetLocation() == kHomeLocation) DropPageRow(this, Rows[AutoDemo]);
  ThirdMenu::Initialize(parameter);
  // With a net application in front these rows stay disabled whatever lists exist, which is why
  // the two list checks below are skipped.
  if (NetAppInFront()) {
    DisableRows({Rows[FavoritesBrowser], Rows[ChannelBrowser], Rows[MediaPlayer], Rows[AutoDemo]}, true);
    return;
  }
  // A browser with nothing to list cannot be entered: a count or list value of 0 disables its row.
  Rows[FavoritesBrowser]->OnSetIsDisabled(device->OnGetFavoritesList() == 0);
  Rows[ChannelBrowser]->OnSetIsDisabled(device->GetCBListsNum() == 0);
}

// Serves both the Widgets and the Kestrin row and tells them apart by the sender. A sender that is
// no row, or a disabled row, does nothing.
void ApplicationsMenu::LaunchYahoo(XObject* sender) {
  auto* row = Ew::Cast<SubMenuItem>(sender);
  if (!row || row->IsDisabled) return;
  if (AppPagesIn3D()) {
    // The message has to follow the clearing, which closes pop-ups as well and would otherwise
    // take the message with it.
    AppPagesClearAll();
    SendMenuMessage(Constants::MSG_SHOW_MESSAGE, kMessageNotIn3D, &NonMenuSystem::NonMenuSystem::EwClass);
    return;
  }
  // The first argument is 1 for the Kestrin row and 0 for Widgets.
  AppDevice()->LaunchYahooApp(row == Rows[Kestrin].get() ? 1 : 0, false);
  AppPagesClearAll();
}

// Opens the browser by hand instead of through the row's default activation, because the favorites
// list must be made the current one first.
void ApplicationsMenu::EnterBrowser(XObject* sender) {
  auto* row = Ew::Cast<SubMenuItem>(sender);
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
  if (!row || row != Rows[FavoritesBrowser].get() || row->IsDisabled || !menus) return;
  SkinBin::Wrapper* device = AppDevice();
  if (device->OnGetCurrentCBList() != kFavoritesListNumber) device->OnSetCurrentCBList(kFavoritesListNumber);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = row->NextState;
  // Names this page as the one to return to from the browser.
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = 0;
  open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  state->Parameter = open;
  // The focus is read while the page is still open, then stored for this menu level after Close
  // and before the state changes, so that the row can be found again on return.
  int32_t focused = OnGetCurrentItemIndex();
  Close();
  menus->SetMenuIndex(MenuLevel, focused);
  menus->ChangeState(state);
}

void ApplicationsMenu::DoEditModeChanged(XObject* sender) { SendRowHelp(Ew::Cast<SubMenuItem>(sender)); }

// DummyMenu

DummyMenu::DummyMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_DummyMenu;
  MenuLevel = 4;
  PrevState = &ApplicationsMenu::EwClass;
  OnSetCaption(PageText(AppPageDummy));
  BuildPageRows(this, kDummyRows, RowCount, Rows);
  // One slot for the whole page; the handler works out the row from the sender.
  for (auto& row : Rows) row->OnSetOnActivate(Ew::MakeSlot<&DummyMenu::DoActivateChannels>(this));
}

void DummyMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(AppPageDummy));
  RetextPageRows(kDummyRows, RowCount, Rows);
}

// Looks the sender up in Rows. The row at index 2, for example, starts application 9 from
// kDummyApplications, while VUDU goes to its dock and its 0 in that table is not used. A disabled
// row or an unknown sender falls through the loop, and the menus stay open.
void DummyMenu::DoActivateChannels(XObject* sender) {
  for (int32_t i = 0; i < RowCount; ++i) {
    if (sender != Rows[i].get() || Rows[i]->IsDisabled) continue;
    if (i == VUDU)
      AppDevice()->LaunchVuduDock(true, false);
    else
      AppDevice()->LaunchFlashApp(kDummyApplications[i], false);
    AppPagesClearAll();
    return;
  }
}

// AppMediaPlayerMenu

AppMediaPlayerMenu::AppMediaPlayerMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_AppMediaPlayerMenu;
  MenuLevel = 4;
  PrevState = &ApplicationsMenu::EwClass;
  OnSetCaption(PageText(AppPageMediaPlayer));
  BuildPageRows(this, kMediaPlayerRows, RowCount, Rows);
  // Back from the device selection comes here again.
  MediaPlayer::RegisterDeviceSelectReturnPage(&AppMediaPlayerMenu::EwClass);
  // Copied once, at construction: a setup screen registered later does not reach a page that
  // already exists.
  Rows[Setup]->NextState = RegisteredMediaScreens().MediaPlayerSetup;
}

void AppMediaPlayerMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(AppPageMediaPlayer));
  RetextPageRows(kMediaPlayerRows, RowCount, Rows);
}

// Counts on each opening, since media come and go. No medium but one server gives 1 and leaves the
// three rows enabled; a sum of 0 disables them. Setup is not touched.
void AppMediaPlayerMenu::Open() {
  ThirdMenu::Open();
  // Something to browse: a medium or a registered media server.
  auto* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
  int32_t media = bridge->GetMediumCount() + bridge->GetRegisteredServerCount();
  DisableRows({Rows[Photo], Rows[Movie], Rows[Music]}, media < 1);
}

// OnTimerMenu

OnTimerMenu::OnTimerMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_OnTimerMenu;
  MenuLevel = 4;
  PrevState = &ApplicationsMenu::EwClass;
  ArrangeMode = 2;
  OnSetBounds(Core::MakeRect(0, 0, 526, PageHeight));
  PageArea = Core::MakeRect(18, 40, 508, 250);
  OnSetCaption(PageText(AppPageOnTimer));
  BuildPageRows(this, kOnTimerRows, RowCount, Rows);
  // The button is not one of the page's rows.
  ItemsNum = RowCount - 1;
  // Rows are 25 pixels high at a step of 26, which leaves one pixel between them. The five rows
  // start at 40, 66, 92, 118 and 144, so the last ends at 169, above the button at 191.
  for (int32_t i = 0; i < Done; ++i) PlaceTimerRow(Rows[i], 40 + 26 * i);
  // These two values decide which other rows can be used, so a change of either runs
  // RefreshGrayout.
  XSlot refresh = Ew::MakeSlot<&OnTimerMenu::RefreshGrayout>(this);
  OnRowValueChanged(Rows[EnableOnTimer], refresh);
  OnRowValueChanged(Rows[Input], refresh);
  XSlot edit = Ew::MakeSlot<&OnTimerMenu::DoEditModeChanged>(this);
  if (auto* channel = Ew::Cast<ChannelSetItem>(Rows[Channel].get())) channel->OnSetOnChannelEditChanged(edit);
  if (auto* volume = Ew::Cast<VolumeSetItem>(Rows[Volume].get())) volume->OnSetOnIsEditChanged(edit);
  if (auto* time = Ew::Cast<TimerSetItem>(Rows[TimeUntilPowerOn].get())) {
    time->OnSetOnIsEditChanged(edit);
    time->OnSetMinIndex(10);
    // The edited time stays in the row and is not applied while editing; SetTimerData writes it
    // when Done is activated.
    time->OnSetApplyValue(false);
  }
  Rows[Done]->OnSetOnActivate(Ew::MakeSlot<&OnTimerMenu::SetTimerData>(this));
  Rows[Done]->OnSetBounds(Core::MakeRect(120, 191, 415, 221));
  Rows[Done]->OnSetTextAlignH(1);
}

void OnTimerMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(AppPageOnTimer));
  RetextPageRows(kOnTimerRows, RowCount, Rows);
}

void OnTimerMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = AppDevice();
  // The timer shown is the stored on-timer, not what an earlier edit left
  // behind nor the recording timer a dialog chose last.
  device->EditedTimer = nullptr;
  device->ActiveTimerId = SkinBin::Wrapper::OnTimerId;
  EwTrace("%s%i", EwNewStringAnsi("OnTimer Time "), device->OnGetOnTimerTime());
  EwTrace("%s%i%s%i", EwNewStringAnsi("OnTimer hour "), device->OnGetTimerHour(), EwNewStringAnsi(" min "),
          device->OnGetTimerMin());
  ThirdMenu::Initialize(parameter);
  // Sets the height back to PageHeight after the base class has run, keeping the top edge where it
  // is.
  XRect bounds = Bounds;
  bounds.Point2.Y = bounds.Point1.Y + PageHeight;
  OnSetBounds(bounds);
  // The change slots report only later edits, so the first state is worked out here.
  RefreshGrayout(this);
}

// Input, volume and time follow the enable setting. The channel also needs source 0: with the
// timer enabled and source 1, only the channel is disabled.
void OnTimerMenu::RefreshGrayout(XObject*) {
  SkinBin::Wrapper* device = AppDevice();
  bool enabled = device->OnGetEnableTimer() != 0;
  DisableRows({Rows[Input], Rows[Volume], Rows[TimeUntilPowerOn]}, !enabled);
  Rows[Channel]->OnSetIsDisabled(!enabled || device->OnGetTimerSource() != 0);
}

void OnTimerMenu::DoEditModeChanged(XObject* sender) { SendRowHelp(Ew::Cast<SubMenuItem>(sender)); }

// Takes the time from its row, then sets the days to all seven and the duration to 0 before
// SetTimer receives the edited timer. Only the cancelling depends on the timer being disabled; the
// other steps run in both cases.
void OnTimerMenu::SetTimerData(XObject*) {
  SkinBin::Wrapper* device = AppDevice();
  if (auto* time = Ew::Cast<SubMenuItemValue>(Rows[TimeUntilPowerOn].get())) device->OnSetOnTimerTime(time->Value);
  if (device->OnGetEnableTimer() == 0) device->CancelOnTimer(false);
  device->OnSetTimerDaysOfWeek(device->GetDaysOfWeek(true, true, true, true, true, true, true));
  device->OnSetTimerDuration(0);
  device->SetTimer(device->EditedTimer);
  // Leave as Back does.
  HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Return, true));
}

// AutoDemoMenu

AutoDemoMenu::AutoDemoMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_AutoDemoMenu;
  MenuLevel = 4;
  PrevState = &ApplicationsMenu::EwClass;
  OnSetCaption(PageText(AppPageAutoDemo));
  BuildPageRows(this, kAutoDemoRows, RowCount, Rows);
  // Start Demo depends on this option, so its state is refreshed as soon as the value changes.
  OnRowValueChanged(Rows[StickerDemo], Ew::MakeSlot<&AutoDemoMenu::RefreshGrayout>(this));
  Rows[StartDemo]->OnSetOnActivate(Ew::MakeSlot<&AutoDemoMenu::StartDemoSlot>(this));
  Rows[StartDemo]->OnSetTextAlignH(1);
}

void AutoDemoMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(AppPageAutoDemo));
  RetextPageRows(kAutoDemoRows, RowCount, Rows);
}

void AutoDemoMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  RefreshGrayout(this);
}

// Zero means the sticker demo is off, and then the demo cannot be started.
void AutoDemoMenu::RefreshGrayout(XObject*) { Rows[StartDemo]->OnSetIsDisabled(AppDevice()->OnGetStickerDemo() == 0); }

// Only a disabled row is refused. Unlike LaunchYahoo, a sender that is not a row still starts the
// demo.
void AutoDemoMenu::StartDemoSlot(XObject* sender) {
  auto* row = Ew::Cast<SubMenuItem>(sender);
  if (row && row->IsDisabled) return;
  AppDevice()->OnSetStartDemo(true);
  AppPagesClearAll();
}

}  // namespace MenuSystem
