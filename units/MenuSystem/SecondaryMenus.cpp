// The arcs of the carousel's icons: settings, network, media player and
// timer, each entry with the screen it opens. Entries whose screen this
// build does not have carry no screen and open nothing.
#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/ApplicationPages.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/MenuSystem/PicturePages.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/MenuSystem/SetupPages.h"
#include "units/MenuSystem/SoundPages.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MenuSystem::SettingsMenu, MenuSystem::SecondaryMenu)
EW_DEFINE_CLASS(MenuSystem::NetworkMenu, MenuSystem::SecondaryMenu)
EW_DEFINE_CLASS(MenuSystem::MediaPlayerMenu, MenuSystem::SecondaryMenu)
EW_DEFINE_CLASS(MenuSystem::TimerMenu, MenuSystem::SecondaryMenu)

namespace MenuSystem {

namespace {

// One icon of an arc. Caption and icon are pointers to the resources, resolved when an entry is
// added, so the same table can supply the captions again later. A null opens means no screen,
// unless a constructor below gives the entry one or a slot of its own. optionType is the value
// that goes with the entry, such as the kind of media or of PIN.
struct ArcEntry {
  const XVariant<XStringConst>* caption;
  const XVariant<XResourceData>* icon;
  XClass opens;
  int32_t optionType;
};

constexpr int32_t kMessageNot3D = 32;
constexpr int32_t kWidgetsKind = 1;
constexpr int32_t kSleepTimerRow = 7;
constexpr int32_t kPhotoMedia = 2, kMovieMedia = 3, kMusicMedia = 1;
// These entry numbers are positions in the tables below, counted from 0, so reordering a table
// means changing them as well. NetworkMenu also reaches its first entry by a plain 0.
constexpr int32_t kWirelessInformationEntry = 2;
constexpr int32_t kPallixEntry = 2;
constexpr int32_t kSleepTimerEntry = 1;

// Wireless Information belongs to a unit above this one, which makes it
// known; the media dialog comes with its own unit and opens nothing yet.
const ArcEntry kSettingsEntries[] = {
    {&ArcPicture, &Bitmaps::L2PictureMenu, &PictureMenu::EwClass, 0},
    {&ArcSound, &Bitmaps::L2SoundMenu, &SoundMenu::EwClass, 0},
    {&ArcApplications, &Bitmaps::L2ApplicationMenu, &ApplicationsMenu::EwClass, 0},
    {&ArcPreferences, &Bitmaps::L2PreferencesMenu, &PreferencesMenu::EwClass, 0},
    {&ArcSetup, &Bitmaps::L2SetupMenu, &SetupMenu::EwClass, 0},
};
// Two entries have no screen here: the NetworkMenu constructor connects the first to LaunchYahoo
// and gives the third its page class.
const ArcEntry kNetworkEntries[] = {
    {&ArcKestrin, &Bitmaps::L2KestrinMenu, nullptr, 0},
    {&ArcNetworkSetup, &Bitmaps::L2NetSetupMenu, &NetworkSetupMenu::EwClass, 0},
    {&ArcWirelessInformation, &Bitmaps::L2InfoMenu, nullptr, 0},
};
const ArcEntry kMediaEntries[] = {
    {&ArcPhoto, &Bitmaps::L2PhotoMenu, nullptr, kPhotoMedia},
    {&ArcMovie, &Bitmaps::L2MovieMenu, nullptr, kMovieMedia},
    {&ArcMusic, &Bitmaps::L2MusicMenu, nullptr, kMusicMedia},
};
// The second and third entries need more than their screen: TimerMenu::DoActivate adds the row to
// open on, or the page that follows the PIN dialog.
const ArcEntry kTimerEntries[] = {
    {&ArcOnTimer, &Bitmaps::L2OnTimerMenu, &OnTimerMenu::EwClass, 0},
    {&ArcSleepTimer, &Bitmaps::L2SleepTimerMenu, &ApplicationsMenu::EwClass, 0},
    {&ArcPallix, &Bitmaps::L2PallixMenu, &NonMenuSystem::EnterPinDialog::EwClass, NonMenuSystem::PinTypeGameTimeLimit},
};

template <std::size_t N>
void AddEntries(SecondaryMenu& menu, const ArcEntry (&entries)[N]) {
  // N comes from the array's type, so a table can grow without a separate count. The captions
  // become strings here, which is why ReloadCaptions exists.
  for (const ArcEntry& entry : entries)
    menu.AddEntry(EwGetVariantOfString(entry.caption), SkinBin::Art::Bitmap(*entry.icon), entry.opens,
                  entry.optionType);
}

template <std::size_t N>
void ReloadCaptions(SecondaryMenu& menu, const ArcEntry (&entries)[N]) {
  // Captions are matched to entries by position, so the table has to be the one the menu was
  // filled from. The array lives only for this call; SetCaptions must be done with it when it
  // returns.
  const XVariant<XStringConst>* captions[N];
  for (std::size_t i = 0; i < N; ++i) captions[i] = entries[i].caption;
  menu.SetCaptions(captions, static_cast<int32_t>(N));
}

// A net application other than the retail demo has the screen.
bool ForeignNetApp() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device->GetActiveNetAppStatus() && !device->IsDemoFlash();
}

}  // namespace

// SettingsMenu

SettingsMenu::SettingsMenu(XObject* link, XHandle argument) : SecondaryMenu(link, argument) {
  WinID = WinIDs::WIN_ID_SettingsMenu;
  AddEntries(*this, kSettingsEntries);
}

void SettingsMenu::EwReInit() {
  // The entries hold finished strings, so after a re-initialisation, as on a language change, the
  // captions have to be fetched from the table again.
  SecondaryMenu::EwReInit();
  ReloadCaptions(*this, kSettingsEntries);
}

// NetworkMenu

NetworkMenu::NetworkMenu(XObject* link, XHandle argument) : SecondaryMenu(link, argument) {
  WinID = WinIDs::WIN_ID_NetworkMenu;
  AddEntries(*this, kNetworkEntries);
  if (auto* kestrin = Ew::Cast<SecondaryMenuItem>(GetCtrlAt(0)))
    kestrin->OnSetOnActivate(Ew::MakeSlot<&NetworkMenu::LaunchYahoo>(this));
  // The class is looked up while the menu is built, so the unit that owns the page has to have
  // registered it by then.
  if (auto* wireless = Ew::Cast<SecondaryMenuItem>(GetCtrlAt(kWirelessInformationEntry)))
    wireless->OnSetNextState(GetNetworkPageClasses().WirelessInformation);
}

void NetworkMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // The network type can change while the menu exists, so the greying is worked out on opening and
  // again in HandleMessage when the menu is shown.
  SecondaryMenu::Initialize(parameter);
  EwSignal(Ew::MakeSlot<&NetworkMenu::RefreshGrayout>(this), this);
}

void NetworkMenu::HandleMessage(Structures::Message* message) {
  SecondaryMenu::HandleMessage(message);
  if (message && message->Id == Constants::MSG_CHANGE_APPEARANCE && message->Parameter == AppearanceShow)
    EwSignal(Ew::MakeSlot<&NetworkMenu::RefreshGrayout>(this), this);
}

void NetworkMenu::RefreshGrayout(XObject*) {
  // Network type 0 greys the entry, any other value enables it. If the cast gives null, nothing is
  // changed.
  if (auto* wireless = Ew::Cast<SecondaryMenuItem>(GetCtrlAt(kWirelessInformationEntry)))
    wireless->OnSetIsDisabled(MainApp::DeviceInterface()->OnGetNetworkType() == 0);
}

void NetworkMenu::LaunchYahoo(XObject*) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  SkinBin::Setup3D& state = device->ThreeDState;
  // The checks below read the fields of this state, so it has to be refreshed first.
  state.RefreshState(this);
  // A 3D display is enough to refuse the launch; otherwise input format and mode must both be 3D.
  // A 3D input shown in a mode that is not 3D still lets the application start.
  if (SkinBin::Setup3D::Is3DDisplay(state.DisplayState) ||
      (SkinBin::Setup3D::Is3DMode(state.InputFormat) && SkinBin::Setup3D::Is3DMode(state.Mode))) {
    // Clearing comes before the message, so that the message is not cleared along with the menus.
    SendMenuMessage(Constants::MSG_CLEAR_ALL, 0, nullptr);
    SendMenuMessage(Constants::MSG_SHOW_MESSAGE, kMessageNot3D, &NonMenuSystem::NonMenuSystem::EwClass);
    return;
  }
  device->LaunchYahooApp(kWidgetsKind, false);
  SendMenuMessage(Constants::MSG_CLEAR_ALL, 0, nullptr);
}

// MediaPlayerMenu

MediaPlayerMenu::MediaPlayerMenu(XObject* link, XHandle argument) : SecondaryMenu(link, argument) {
  WinID = WinIDs::WIN_ID_MediaPlayerMenu;
  AddEntries(*this, kMediaEntries);
}

void MediaPlayerMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SecondaryMenu::Initialize(parameter);
  if (!ForeignNetApp()) return;
  // The greying covers the whole arc, since each of its entries is a media screen.
  for (int32_t i = 0; i < ItemsNum; ++i)
    if (auto* entry = Ew::Cast<SecondaryMenuItem>(GetCtrlAt(i))) entry->OnSetIsDisabled(true);
}

// TimerMenu

TimerMenu::TimerMenu(XObject* link, XHandle argument) : SecondaryMenu(link, argument) {
  WinID = WinIDs::WIN_ID_TimerMenu;
  AddEntries(*this, kTimerEntries);
}

void TimerMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SecondaryMenu::Initialize(parameter);
  // The entry leads through the PIN dialog, so without an existing PIN there is nothing to enter
  // and it is greyed.
  if (auto* pallix = Ew::Cast<SecondaryMenuItem>(GetCtrlAt(kPallixEntry)))
    pallix->OnSetIsDisabled(!MainApp::DeviceInterface()->IsPinExisting());
}

void TimerMenu::DoActivate(XObject* sender) {
  auto* entry = Ew::Cast<SecondaryMenuItem>(sender);
  // A greyed PIN entry fails this test and, not being the sleep-timer entry either, goes on to the
  // base class.
  if (entry && entry == GetCtrlAt(kPallixEntry) && !entry->IsDisabled) {
    // After the right PIN the parental-control page opens.
    auto* open = Ew::New<SkinBin::UserRefInt>();
    // Value tells the dialog which kind of PIN to ask for, taken from the table's optionType;
    // OpenMode records that the menu system opened it.
    open->Value = entry->OptionType;
    open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
    OpenEntry(entry, open, &ParentalLocksMenu::EwClass);
    return;
  }
  // A sender that is no menu entry gives null from the cast and is left to the base class, as are
  // entries without special handling.
  if (!entry || entry != GetCtrlAt(kSleepTimerEntry)) {
    SecondaryMenu::DoActivate(sender);
    return;
  }
  // The applications page opens on its sleep-timer row, even from a greyed entry.
  auto* row = Ew::New<Structures::RefInt>();
  // The number stands for a row of ApplicationsMenu, so it has to be kept in step with that page.
  row->Value = kSleepTimerRow;
  OpenEntry(entry, row);
}

}  // namespace MenuSystem
