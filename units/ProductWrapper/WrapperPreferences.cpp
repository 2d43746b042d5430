// Media-player, 3D and preference settings kept in the persistent store, the
// few that tell the media player, the preferred 3D depth, the reset of the
// multimedia settings and the start of the screen saver's count-down.
#include "platform/xpm_picture_product.h"
#include "units/Constants/Messages.h"
#include "units/Media/MediaWrapper.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/MediaViews.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Constants/SourceTypes.h"

namespace SkinBin {

namespace {

using Settings = ::PersistentData::PersistentData;

constexpr int32_t ScreenSaverSlot = 6;
// Used by the property and by EnterScreenSaver, which reads the store itself, so both must go by
// the same spelling.
constexpr const char* ScreenSaverDelayKey = "ScreenSaverActivationDelay";

XString PreferenceKey(const char* key) { return EwNewStringAnsi(key); }

// Without a store the field is all there is.
int32_t Load(Settings* store, const char* key, int32_t& field) {
  // The stored value replaces the field on each read, so a change made straight in the store shows
  // at the next get.
  if (store) field = store->GetInteger(PreferenceKey(key));
  return field;
}

// The field is a reference to the wrapper's own member and is set with or without a store. An
// unchanged value is written again, since nothing compares it first.
void Save(Settings* store, const char* key, int32_t& field, int32_t value) {
  if (store) store->PutInteger(PreferenceKey(key), value);
  field = value;
}

// A message with only its id, to every registered form.
void Broadcast(EventAgent* agent, int32_t id) {
  // Without an agent or its message agent the message is dropped. The setters have saved the value
  // by then, so the next get still finds it.
  if (!agent || !agent->MessageAgent) return;
  auto* message = Ew::New<Structures::Message>();
  message->Id = id;
  agent->MessageAgent->Dispatch(message, nullptr);
}

XObject* WidgetManagerOf(EventAgent* agent) { return agent ? agent->WidgetManager.get() : nullptr; }

Media::MediaWrapper* PreferenceMediaServices() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

// The keys RemoveMMSettings clears, spelled as the getters and setters below spell them. A key
// renamed there must be renamed here too, or the reset misses it. PlaybackSortType and
// PhotoBrowseMode are not listed, so RemoveMMSettings leaves them.
constexpr const char* MediaKeys[] = {"MM_SortMode",       "MM_IntervalTime",  "Photo_Repeat",
                                     "Movie_Repeat",      "Music_Repeat",     "TV_Auto_PowerOn",
                                     "TV_Auto_PowerOff",  "WallpaperOrientation", "Playback_Repeat"};

}  // namespace

int32_t Wrapper::OnGetPlayback_Repeat() { return Load(Store(), "Playback_Repeat", Playback_Repeat); }
// Saving comes before the message, so a form that reads the setting while it handles the message
// gets the new value. The four repeat settings send the same id and nothing else, so a form cannot
// tell from the message which one changed.
void Wrapper::OnSetPlayback_Repeat(int32_t value) {
  Save(Store(), "Playback_Repeat", Playback_Repeat, value);
  Broadcast(EventAgent, Constants::MSG_APPLY_REPEAT);
}
int32_t Wrapper::OnGetMusic_Repeat() { return Load(Store(), "Music_Repeat", Music_Repeat); }
void Wrapper::OnSetMusic_Repeat(int32_t value) {
  Save(Store(), "Music_Repeat", Music_Repeat, value);
  Broadcast(EventAgent, Constants::MSG_APPLY_REPEAT);
}
int32_t Wrapper::OnGetMovie_Repeat() { return Load(Store(), "Movie_Repeat", Movie_Repeat); }
void Wrapper::OnSetMovie_Repeat(int32_t value) {
  Save(Store(), "Movie_Repeat", Movie_Repeat, value);
  Broadcast(EventAgent, Constants::MSG_APPLY_REPEAT);
}
int32_t Wrapper::OnGetPhoto_Repeat() { return Load(Store(), "Photo_Repeat", Photo_Repeat); }
void Wrapper::OnSetPhoto_Repeat(int32_t value) {
  Save(Store(), "Photo_Repeat", Photo_Repeat, value);
  Broadcast(EventAgent, Constants::MSG_APPLY_REPEAT);
}
int32_t Wrapper::OnGetPlaybackSortType() { return Load(Store(), "PlaybackSortType", PlaybackSortType); }
void Wrapper::OnSetPlaybackSortType(int32_t value) {
  Save(Store(), "PlaybackSortType", PlaybackSortType, value);
  Broadcast(EventAgent, Constants::MSG_CHANGE_PLAYBACK_SORT);
}
int32_t Wrapper::OnGetPhotoBrowseMode() { return Load(Store(), "PhotoBrowseMode", PhotoBrowseMode); }
void Wrapper::OnSetPhotoBrowseMode(int32_t value) {
  Save(Store(), "PhotoBrowseMode", PhotoBrowseMode, value);
  Broadcast(EventAgent, Constants::MSG_APPLY_PHOTO_BROWSE);
}

int32_t Wrapper::OnGetMM_IntervalTime() { return Load(Store(), "MM_IntervalTime", MM_IntervalTime); }
void Wrapper::OnSetMM_IntervalTime(int32_t value) {
  Save(Store(), "MM_IntervalTime", MM_IntervalTime, value);
  // The hook may be unset, and the value is then saved without a view being told. Without an agent
  // the hook is handed a null widget manager.
  if (auto apply = GetMediaViews().ApplyIntervalChange) apply(WidgetManagerOf(EventAgent));
}
int32_t Wrapper::OnGetMM_SortMode() { return Load(Store(), "MM_SortMode", MM_SortMode); }
void Wrapper::OnSetMM_SortMode(int32_t value) {
  Save(Store(), "MM_SortMode", MM_SortMode, value);
  if (auto apply = GetMediaViews().ApplySortChange) apply(WidgetManagerOf(EventAgent));
}

int32_t Wrapper::OnGetWallpaperOrientation() { return Load(Store(), "WallpaperOrientation", WallpaperOrientation); }
void Wrapper::OnSetWallpaperOrientation(int32_t value) {
  Save(Store(), "WallpaperOrientation", WallpaperOrientation, value);
}
int32_t Wrapper::OnGetScreenSaverDelay() { return Load(Store(), ScreenSaverDelayKey, ScreenSaverDelay); }
void Wrapper::OnSetScreenSaverDelay(int32_t value) {
  // Must come before EnterScreenSaver, which takes the delay from the store and not from the
  // field.
  Save(Store(), ScreenSaverDelayKey, ScreenSaverDelay, value);
  // A new delay counts from now while there is nothing to watch; "Off" (0)
  // stops a count-down that runs.
  EnterScreenSaver();
}
int32_t Wrapper::OnGetEnablePopMessage() { return Load(Store(), "EnablePopMessage", EnablePopMessage); }
void Wrapper::OnSetEnablePopMessage(int32_t value) { Save(Store(), "EnablePopMessage", EnablePopMessage, value); }
int32_t Wrapper::OnGetEnableAutoInput() { return Load(Store(), "EnableAutoInput", EnableAutoInput); }
void Wrapper::OnSetEnableAutoInput(int32_t value) { Save(Store(), "EnableAutoInput", EnableAutoInput, value); }
// The keys differ from the member names here: AutoInputCableSat is kept as AutoInput_Cable and
// AutoInputBDDVD as AutoInput_BD. Changing a key to match its member would lose sight of values
// already stored under the old one.
int32_t Wrapper::OnGetAutoInputTV() { return Load(Store(), "AutoInput_TV", AutoInputTV); }
void Wrapper::OnSetAutoInputTV(int32_t value) { Save(Store(), "AutoInput_TV", AutoInputTV, value); }
int32_t Wrapper::OnGetAutoInputCableSat() { return Load(Store(), "AutoInput_Cable", AutoInputCableSat); }
void Wrapper::OnSetAutoInputCableSat(int32_t value) { Save(Store(), "AutoInput_Cable", AutoInputCableSat, value); }
int32_t Wrapper::OnGetAutoInputBDDVD() { return Load(Store(), "AutoInput_BD", AutoInputBDDVD); }
void Wrapper::OnSetAutoInputBDDVD(int32_t value) { Save(Store(), "AutoInput_BD", AutoInputBDDVD, value); }
int32_t Wrapper::OnGetAutoInputAUX() { return Load(Store(), "AutoInput_AUX", AutoInputAUX); }
void Wrapper::OnSetAutoInputAUX(int32_t value) { Save(Store(), "AutoInput_AUX", AutoInputAUX, value); }
void Wrapper::OnSetNoSignalPowerDown(int32_t mask) { Save(Store(), "NoSignalPowerDown", NoSignalPowerDown, mask); }
int32_t Wrapper::OnGetNavigation() { return Load(Store(), "CB_NavigationMode", Navigation); }
void Wrapper::OnSetNavigation(int32_t value) { Save(Store(), "CB_NavigationMode", Navigation, value); }
int32_t Wrapper::OnGetTV_Auto_PowerOn() { return Load(Store(), "TV_Auto_PowerOn", TV_Auto_PowerOn); }
void Wrapper::OnSetTV_Auto_PowerOn(int32_t value) { Save(Store(), "TV_Auto_PowerOn", TV_Auto_PowerOn, value); }
int32_t Wrapper::OnGetTV_Auto_PowerOff() { return Load(Store(), "TV_Auto_PowerOff", TV_Auto_PowerOff); }
void Wrapper::OnSetTV_Auto_PowerOff(int32_t value) { Save(Store(), "TV_Auto_PowerOff", TV_Auto_PowerOff, value); }
int32_t Wrapper::OnGetThreeD_DisplayInfo() { return Load(Store(), "ThreeD_DisplayInfo", ThreeD_DisplayInfo); }
void Wrapper::OnSetThreeD_DisplayInfo(int32_t value) {
  Save(Store(), "ThreeD_DisplayInfo", ThreeD_DisplayInfo, value);
}
int32_t Wrapper::OnGetThreeDAutoStart() { return Load(Store(), "ThreeD_AutoStart", ThreeDAutoStart); }
void Wrapper::OnSetThreeDAutoStart(int32_t value) { Save(Store(), "ThreeD_AutoStart", ThreeDAutoStart, value); }
int32_t Wrapper::OnGetThreeDStartMessage() { return Load(Store(), "ThreeD_StartMessage", ThreeDStartMessage); }
void Wrapper::OnSetThreeDStartMessage(int32_t value) {
  Save(Store(), "ThreeD_StartMessage", ThreeDStartMessage, value);
}
int32_t Wrapper::OnGetThreeDLock() { return Load(Store(), "ThreeD_Lock", ThreeDLock); }
void Wrapper::OnSetThreeDLock(int32_t value) { Save(Store(), "ThreeD_Lock", ThreeDLock, value); }
int32_t Wrapper::OnGetThreeDTimerLock() { return Load(Store(), "ThreeD_TimerLock", ThreeDTimerLock); }
void Wrapper::OnSetThreeDTimerLock(int32_t value) { Save(Store(), "ThreeD_TimerLock", ThreeDTimerLock, value); }

int32_t Wrapper::OnGetThreeDDepth() {
  int32_t depth = 0;
  // The depth is kept by the middleware and not in the store. A failed query counts as depth 0,
  // whatever it may have left in the variable.
  if (XPM_3DTV_GetPreferredDepth(&depth) != 0) depth = 0;
  return ThreeDDepth = depth;
}
void Wrapper::OnSetThreeDDepth(int32_t value) {
  // Holds the wish until the next get, which asks the middleware again and replaces it.
  ThreeDDepth = value;
  XPM_3DTV_SetPreferredDepth(value);
}

bool Wrapper::IsCBListOffered(int32_t list) {
  if (!IsCBListEnabled(list)) return false;
  // Lists 1, 3, 5 and 6 need a tuner source in window 0; other enabled lists are offered whatever
  // the source. On a source that is no tuner, list 3 makes channelList true and the answer false,
  // while list 2 gives true.
  bool channelList = list == 1 || list == 3 || list == 5 || list == 6;
  int32_t type = GetSourceType(GetCurrentSource(0));
  return !channelList || Constants::IsTunerSourceType(type);
}

// The store must not be null; ResetMMSettings checks that. The stored keys go, but the fields keep
// their values until a getter loads them again.
void Wrapper::RemoveMMSettings(::PersistentData::PersistentData* store) {
  store->RemoveString(PreferenceKey("USBSDAutoStart"));
  store->RemoveStrings(PreferenceKey("MediaRenderer"));
  for (const char* key : MediaKeys) store->RemoveString(PreferenceKey(key));
}

void Wrapper::ResetMediaRenderer() {
  PreferenceMediaServices()->ResetDmcAccessControl();
  PreferenceMediaServices()->ResetDmrName();
}

void Wrapper::ResetMMSettings() {
  EwTrace("%s", PreferenceKey("Reset Multimedia Module"));
  if (::PersistentData::PersistentData* store = Store()) {
    // One write of the store for the whole batch.
    store->AutoSyncData = false;
    // Comes before the signal, so that a default which a handler puts into the store is not
    // removed again.
    RemoveMMSettings(store);
    EwSignal(store->OnLoadDefaultData, this);
    // Set back before the write, so that later single changes are written by themselves again.
    store->AutoSyncData = true;
    store->SyncData();
  }
  // Runs without a store too, since it works on the media services and not on stored keys.
  ResetMediaRenderer();
}

void Wrapper::EnterScreenSaver() {
  // With a signal in the main window, or without an agent, the timer is left as it is: a new delay
  // is saved but not started, and a running count-down goes on.
  if (!EventAgent || EventAgent->IsMainWindowSignalAcquired()) return;
  // The field is not asked: without a store the delay is 0, even when ScreenSaverDelay holds
  // another value.
  int32_t delay = Store() ? Store()->GetInteger(PreferenceKey(ScreenSaverDelayKey)) : 0;
  // The accessors belong to the base class, so the reference is made on a base pointer. The full
  // name is needed because Wrapper alone means this class.
  auto* base = static_cast<::Wrapper::Wrapper*>(this);
  SetApplicationTimer(ScreenSaverSlot, delay,
                      Ew::MakeRef<&::Wrapper::Wrapper::OnGetRemainScreenSaverTime,
                                  &::Wrapper::Wrapper::OnSetRemainScreenSaverTime>(base));
}

}  // namespace SkinBin
