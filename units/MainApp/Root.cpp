/*
 * Joins the shared services together at start-up and filters input before the view tree sees it.
 * The constructor fetches the services, then Init opens the settings store, links the services to
 * each other and gives the focus to a new Standby group. After that, events come in through
 * DispatchEvent or Broadcast, and both remap front-panel keys first. DispatchEvent also restarts
 * the idle timers and may swap a key for another event, while Broadcast offers the event to the
 * media services. The key rules depend on which forms the widget manager holds open.
 */
#include "units/MainApp/Root.h"

#include "units/Agent/MessageAgent.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MainApp/Standby.h"
#include "units/Media/MediaWrapper.h"
#include "units/Network/NetworkWidget.h"
#include "units/ParentalLocks/ParentalLocks.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MainApp::Root, Core::Root)

namespace MainApp {

namespace {

using WinIDs::WIN_ID_MainMenu;
using WinIDs::WIN_ID_RecordPlaybackFullscreenDialog;

// For Integer and Boolean entries number holds the value, with nonzero meaning true, and text
// stays null; a String entry uses text and ignores number.
struct DefaultEntry {
  enum Kind { Integer, Boolean, String } kind;
  const char* key;
  int32_t number;
  const char* text;
};

// The settings of a new store, written in this order.
constexpr DefaultEntry kDefaults[] = {
    {DefaultEntry::Integer, "Language", 0, nullptr},
    {DefaultEntry::Boolean, "OSDLockStatus", 0, nullptr},
    {DefaultEntry::Integer, "CBListMask", 111, nullptr},
    {DefaultEntry::Integer, "AutoInput_TV", 0, nullptr},
    {DefaultEntry::Integer, "AutoInput_Cable", -1, nullptr},
    {DefaultEntry::Integer, "AutoInput_BD", -1, nullptr},
    {DefaultEntry::Integer, "AutoInput_AUX", -1, nullptr},
    {DefaultEntry::Integer, "ChannelTuningMode", 1, nullptr},
    {DefaultEntry::Integer, "ThreeD_AutoStart", 1, nullptr},
    {DefaultEntry::Integer, "ThreeD_StartMessage", 1, nullptr},
    {DefaultEntry::Integer, "ThreeD_First", 1, nullptr},
    {DefaultEntry::Integer, "NoSignalPowerDown", 0x3FFFFF, nullptr},  // one bit per source id 0 to 21
    {DefaultEntry::Integer, "MaxVolSetupDefault", 50, nullptr},
    {DefaultEntry::Integer, "StickerDemo", 1, nullptr},
    {DefaultEntry::Integer, "OnTimer_Volume", 30, nullptr},
    {DefaultEntry::Integer, "AmplifierControl", 1, nullptr},
    {DefaultEntry::Integer, "MM_IntervalTime", 1, nullptr},
    {DefaultEntry::Integer, "USBSDAutoStart", 1, nullptr},
    {DefaultEntry::Integer, "AddAnalog", 1, nullptr},
    {DefaultEntry::Integer, "AddDigital", 1, nullptr},
    {DefaultEntry::Integer, "ScreenSaverActivationDelay", 30, nullptr},
    {DefaultEntry::String, "ScreenSaverColor", 0, "06017017017"},
    {DefaultEntry::Integer, "PhotoBrowseMode", 0, nullptr},
    {DefaultEntry::Integer, "PlaybackSortType", 0, nullptr},
    {DefaultEntry::Integer, "EnableDlna", 0, nullptr},
    {DefaultEntry::Integer, "EPGCountry", 0, nullptr},
    {DefaultEntry::Integer, "EPGMedium", 0, nullptr},
    {DefaultEntry::Integer, "IsEPGAccountSetup", 0, nullptr},
    {DefaultEntry::Integer, "IsEPGZIPCodeSetup", 0, nullptr},
    {DefaultEntry::Integer, "EnablePopMessage", 0, nullptr},
    {DefaultEntry::Integer, "EPGTuningMode", 1, nullptr},
};

// The agents ask the widget manager about the open screens through these.
void AnswerScreenQueries() {
  // Starting from the queries already set keeps those that are not replaced here. Each answer
  // below is false when the object passed is not a widget manager.
  SkinBin::ScreenQueries queries = SkinBin::GetScreenQueries();
  queries.HasWidgetExcept = [](XObject* manager, Structures::ArrayInt* ids) {
    auto* widgets = Ew::Cast<::WidgetManager::WidgetManager>(manager);
    return widgets && widgets->HasWidgetExcept(ids);
  };
  queries.HasWidget = [](XObject* manager, Structures::ArrayInt* ids) {
    auto* widgets = Ew::Cast<::WidgetManager::WidgetManager>(manager);
    return widgets && widgets->HasWidget(ids);
  };
  queries.HasWidgetInGroup = [](XObject* manager, int32_t group) {
    auto* widgets = Ew::Cast<::WidgetManager::WidgetManager>(manager);
    return widgets && widgets->HasWidgetInGroup(group);
  };
  SkinBin::SetScreenQueries(queries);
}

bool IsFactoryModeM(SkinBin::Wrapper* device) {
  return device && EwCompString(device->FactoryMode, Text("M")) == 0;
}

}  // namespace

// The services must be in place before Init runs, because Init uses them without null checks.
Root::Root(XObject* link, XHandle argument) : Core::Root(link, argument) {
  OnSetBounds(Core::MakeRect(0, 0, 960, 540));
  WidgetManager = Ew::GetAutoObject<SkinBin::WidgetManager>(::MainApp::WidgetManager);
  PersistentData = Ew::GetAutoObject<::PersistentData::PersistentData>(::MainApp::PersistentData);
  EventAgent = Ew::GetAutoObject<SkinBin::EventAgent>(::MainApp::EventAgent);
  MessageAgent = Ew::GetAutoObject<Agent::MessageAgent>(::MainApp::MessageAgent);
  Wrapper = Ew::GetAutoObject<SkinBin::Wrapper>(::MainApp::Wrapper);
  OptionDB = Ew::GetAutoObject<SkinBin::OptionDatabaseClass>(::MainApp::OptionDB);
  MediaWrapper = Ew::GetAutoObject<Media::MediaWrapper>(::Media::Wrapper);
  AnswerScreenQueries();
  ParentalLocks::RegisterScreens();
  Init();
}

void Root::Init() {
  PersistentData->OnSetRecoverFile(true);
  // The slot is set before Initialize so that a store needing defaults already has somewhere to
  // ask.
  PersistentData->OnSetOnLoadDefaultData(Ew::MakeSlot<&Root::DefaultAppData>(this));
  PersistentData->Initialize(Text(kStoreFile));

  Wrapper->OnSetRoot(this);
  Wrapper->Initialize();

  EventAgent->Wrapper = Wrapper.get();
  EventAgent->WidgetManager = WidgetManager.get();
  EventAgent->MessageAgent = MessageAgent.get();
  EventAgent->PersistentData = PersistentData.get();
  Wrapper->PersistentData = PersistentData.get();
  Wrapper->EventAgent = EventAgent.get();
  Wrapper->OptionDB = OptionDB.get();
  Wrapper->FollowStoredNetworkType();
  // Network pages hand a standby request back to the power states once they
  // have cancelled their work.
  Network::SetStandbyReceiverClass(&Standby::EwClass);

  // The power states come last, when the services are linked; taking the focus puts them on the
  // path of the keys.
  auto* standby = Ew::New<Standby>();
  standby->Initialize(Primitives::NewRoutingParameter(this));
  standby->Open();
  OnSetFocus(standby);
}

Standby* Root::PowerStates() const {
  for (Core::View* view = FirstView; view; view = view->NextView)
    if (auto* standby = Ew::Cast<Standby>(view)) return standby;
  return nullptr;
}

void Root::DefaultAppData(XObject* sender) {
  // A store that asks gets the defaults (a reset of some settings reads them
  // from a scratch store); any other sender fills the application's store.
  auto* store = Ew::Cast<::PersistentData::PersistentData>(sender);
  if (!store) store = PersistentData;
  if (!store) return;
  for (const DefaultEntry& entry : kDefaults) {
    switch (entry.kind) {
      case DefaultEntry::Integer: store->PutInteger(Text(entry.key), entry.number); break;
      case DefaultEntry::Boolean: store->PutBool(Text(entry.key), entry.number != 0); break;
      case DefaultEntry::String: store->PutString(Text(entry.key), Text(entry.text)); break;
    }
  }
}

XObject* Root::HandleEvent(Core::Event* event) { return Core::View::HandleEvent(event); }

bool Root::HasUIOnScreen() {
  // With no form open the answer is false without a search. The playback form, when open, also
  // makes it false, even beside other forms.
  if (!WidgetManager || WidgetManager->Length() == 0) return false;
  // Asked on every pass of the GUI loop: a search makes no list object to collect.
  return !WidgetManager->FindForm(WIN_ID_RecordPlaybackFullscreenDialog);
}

bool Root::IsAnimationActive() { return Wrapper && Wrapper->IsAnimating(); }

int32_t Root::SetTV101State(int32_t state) {
  // Only state 1 turns the flag on; 0, 2 or another value turns it off.
  if (Wrapper) Wrapper->TV101Active = state == 1;
  return 0;
}

bool Root::doFpKeyMapping() {
  if (!WidgetManager) return false;
  // Asked before the menu and the set-up so that an open media-player view wins over both.
  if (WidgetManager->HasWidgetInGroup(WinIDs::WIN_GROUP_MediaPlayer)) return false;
  return WidgetManager->HasWidget(SkinBin::NewIdList({WIN_ID_MainMenu})) ||
         WidgetManager->HasWidgetInGroup(WinIDs::WIN_GROUP_OutOfBox);
}

// Changes the event in place, in two steps: the volume swap, then navigation. On a swapped panel
// with the main menu open, a key arriving as VolumeUp first becomes VolumeDown and then Left,
// while one arriving as VolumeDown becomes VolumeUp and then Ok. Without the swap they give Right
// and Left. As the event itself is altered, a second pass over it could undo the swap.
Core::Event* Root::RemapFpKey(Core::Event* event) {
  auto* key = Ew::Cast<Events::XPM_EVENT_KEY>(event);
  if (!key || key->FrontPanel != 1) return event;
  bool swapped = Wrapper && Wrapper->IsWyrVuq2();
  uint16_t code = key->KeyCode;
  // This front panel's volume keys carry each other's code.
  if (swapped && code == Core::VolumeUp) code = Core::VolumeDown;
  else if (swapped && code == Core::VolumeDown) code = Core::VolumeUp;
  if (doFpKeyMapping()) {
    switch (code) {
      case Core::Menu: code = Core::Return; break;
      case Core::ChannelUp: code = Core::Up; break;
      case Core::ChannelDown: code = Core::Down; break;
      case Core::VolumeDown: code = Core::Left; break;
      case Core::Input: code = Core::Ok; break;
      case Core::VolumeUp: code = swapped ? Core::Ok : Core::Right; break;
      default: break;
    }
  }
  // Character is derived from the key code, so the two must change together.
  if (code != key->KeyCode) {
    key->KeyCode = code;
    key->Character = Core::KeyEvent::CharacterOfKeyCode(code);
  }
  return event;
}

// The order of the steps matters: the remapped code is what the LAST, demo, freeze and POWER tests
// see.
XObject* Root::DispatchEvent(Core::Event* event) {
  event = RemapFpKey(event);
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->KeyCode == Core::Last) {
    // HasUIOnScreen is false while the playback form is open, so that form is asked for
    // separately. LAST then acts as Return; with no form open it stays LAST.
    bool playback =
        WidgetManager && WidgetManager->HasWidget(SkinBin::NewIdList({WIN_ID_RecordPlaybackFullscreenDialog}));
    if (HasUIOnScreen() || playback) {
      key->KeyCode = Core::Return;
      key->Character = Core::KeyEvent::CharacterOfKeyCode(Core::Return);
    }
  }
  // Only presses count here, so a key's release restarts no timer and a POWER release goes on as
  // an ordinary key.
  if (auto* key = Ew::Cast<Events::XPM_EVENT_KEY>(event); key && key->IsDown && Wrapper) {
    if (!Wrapper->InCriticalSection) {
      Wrapper->StartAutoPowerTimer(this);
      Wrapper->StartAutoDemoTimer(this);
      Wrapper->StopOnTimerShutdownTimer(this);
      bool volume = key->KeyCode == Core::VolumeUp || key->KeyCode == Core::VolumeDown || key->KeyCode == Core::Mute;
      if (!volume && Wrapper->StartDemo) Wrapper->OnSetStartDemo(false);
      if (Wrapper->IsFrozen && key->KeyCode != Core::Freeze) Wrapper->OnSetIsFrozen(false);
    }
    // In factory mode M a front-panel press stops here, reported as handled. The test comes before
    // the POWER one, so the panel's POWER press makes no standby request in that mode.
    if (key->FrontPanel == 1 && IsFactoryModeM(Wrapper)) return this;
    if (key->KeyCode == Core::Power) {
      // The request replaces the key event, so the tree sees only the request. Reason 1 is the one
      // Standby traces as power.
      auto* request = Ew::New<Events::XPM_EVENT_STANDBY>();
      request->Reason = 1;
      event = request;
    }
  }
  return Core::Root::DispatchEvent(event);
}

XObject* Root::Broadcast(Core::Event* event) {
  event = RemapFpKey(event);
  // A handler found in the media services ends the broadcast; only an event they leave alone goes
  // on to the tree.
  if (MediaWrapper)
    if (XObject* handler = MediaWrapper->HandleEvent(event)) return handler;
  return Core::Root::Broadcast(event);
}

}  // namespace MainApp
