/*
 * Checks the device's viewer preferences: how each is stored, who is told of a change, and what
 * the resets remove. The fixture links a device with a store to an event agent, whose message
 * agent passes broadcasts to a fake form. Fakes, hooks and file-scope counters record the effects,
 * and they must be cleared between tests because they outlive the fixture. Further tests cover the
 * screen saver count-down and which browser lists are offered for a source.
 */
#include <gtest/gtest.h>

#include <functional>

#include <cstring>

#include "SkinBinFixture.h"
#include "platform/xpm_sources.h"
#include "storage/storageControl.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/Messages.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/MediaViews.h"

namespace PreferencesFakes {

// A registered form: notes the ids of the messages it receives.
class Form : public XObject {
  EW_CLASS()
 public:
  Form(XObject* link, XHandle argument) : XObject(link, argument) {}
  std::vector<int32_t> received;
};

// The root's writer of default keys, as far as the media settings go.
class Defaults : public XObject {
  EW_CLASS()
 public:
  Defaults(XObject* link, XHandle argument) : XObject(link, argument) {}
  void Load(XObject*) {
    // Notes how often it runs and whether the store would sync by itself at that moment, then
    // writes back two of the keys that the multimedia reset removes.
    ++calls;
    autoSyncSeen = store->AutoSyncData;
    store->PutInteger(EwNewStringAnsi("MM_IntervalTime"), 1);
    store->PutInteger(EwNewStringAnsi("USBSDAutoStart"), 1);
  }
  PersistentData::PersistentData* store = nullptr;
  int calls = 0;
  // Starts as true so that the check for false also fails if Load was never called.
  bool autoSyncSeen = true;
};

}  // namespace PreferencesFakes

EW_DEFINE_CLASS(PreferencesFakes::Form, XObject)
EW_DEFINE_CLASS(PreferencesFakes::Defaults, XObject)

namespace {

using namespace SkinBinTests;
using Device = SkinBin::Wrapper;

// The callbacks that fill these capture nothing, so the records live at file scope; SetUp empties
// them for each test.
int storeWrites = 0;
std::vector<XObject*> intervalViews, sortViews;

class PreferencesTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    // The receiver is registered for the class and not for one form, so TearDown has to take it
    // out again by the same class.
    Agent::RegisterMessageReceiver(&PreferencesFakes::Form::EwClass, [](XObject* receiver, Structures::Message* m) {
      static_cast<PreferencesFakes::Form*>(receiver)->received.push_back(m->Id);
    });
    storeWrites = 0;
    intervalViews.clear();
    sortViews.clear();
    device = NewWrapper(true);
    form = Keep(Ew::New<PreferencesFakes::Form>());
    // The chain for a broadcast runs from the device through its event agent and the message agent
    // to the form; if one link is missing, the form receives nothing.
    auto* messages = Keep(Ew::New<Agent::MessageAgent>());
    messages->Register(form);
    agent = Keep(Ew::New<SkinBin::EventAgent>());
    agent->Wrapper = device;
    // Any object will do as widget manager here, since the tests only compare its pointer with
    // what the media view hooks are handed.
    agent->WidgetManager = Ew::New<Structures::RefInt>();
    agent->MessageAgent = messages;
    device->EventAgent = agent;
  }
  void TearDown() override {
    // The observer and the media views are set through free functions and not on the device, so
    // they would carry over into the next test if left in place.
    UDSM_SetSystemCallObserver(nullptr);
    SkinBin::SetMediaViews({});
    Agent::UnregisterMessageReceiver(&PreferencesFakes::Form::EwClass);
    SkinBinTest::TearDown();
  }
  static void CountStoreWrites() {
    // The store reaches its file by renaming a finished copy over it.
    UDSM_SetSystemCallObserver([](const char* call) {
      if (std::strcmp(call, "rename") == 0) ++storeWrites;
    });
  }
  Device* device = nullptr;
  PreferencesFakes::Form* form = nullptr;
  SkinBin::EventAgent* agent = nullptr;
};

// One row per preference: its store key and the setter and getter that must both use that key.
struct Setting {
  const char* key;
  void (Device::*set)(int32_t);
  int32_t (Device::*get)();
  int32_t message;  // sent to every form on each write; 0 none
};

const Setting Settings[] = {
    {"Playback_Repeat", &Device::OnSetPlayback_Repeat, &Device::OnGetPlayback_Repeat, Constants::MSG_APPLY_REPEAT},
    {"Music_Repeat", &Device::OnSetMusic_Repeat, &Device::OnGetMusic_Repeat, Constants::MSG_APPLY_REPEAT},
    {"Movie_Repeat", &Device::OnSetMovie_Repeat, &Device::OnGetMovie_Repeat, Constants::MSG_APPLY_REPEAT},
    {"Photo_Repeat", &Device::OnSetPhoto_Repeat, &Device::OnGetPhoto_Repeat, Constants::MSG_APPLY_REPEAT},
    {"PlaybackSortType", &Device::OnSetPlaybackSortType, &Device::OnGetPlaybackSortType,
     Constants::MSG_CHANGE_PLAYBACK_SORT},
    {"PhotoBrowseMode", &Device::OnSetPhotoBrowseMode, &Device::OnGetPhotoBrowseMode,
     Constants::MSG_APPLY_PHOTO_BROWSE},
    {"MM_IntervalTime", &Device::OnSetMM_IntervalTime, &Device::OnGetMM_IntervalTime, 0},
    {"MM_SortMode", &Device::OnSetMM_SortMode, &Device::OnGetMM_SortMode, 0},
    {"WallpaperOrientation", &Device::OnSetWallpaperOrientation, &Device::OnGetWallpaperOrientation, 0},
    {"EnablePopMessage", &Device::OnSetEnablePopMessage, &Device::OnGetEnablePopMessage, 0},
    {"EnableAutoInput", &Device::OnSetEnableAutoInput, &Device::OnGetEnableAutoInput, 0},
    {"AutoInput_TV", &Device::OnSetAutoInputTV, &Device::OnGetAutoInputTV, 0},
    {"AutoInput_Cable", &Device::OnSetAutoInputCableSat, &Device::OnGetAutoInputCableSat, 0},
    {"AutoInput_BD", &Device::OnSetAutoInputBDDVD, &Device::OnGetAutoInputBDDVD, 0},
    {"AutoInput_AUX", &Device::OnSetAutoInputAUX, &Device::OnGetAutoInputAUX, 0},
    {"NoSignalPowerDown", &Device::OnSetNoSignalPowerDown, &Device::OnGetNoSignalPowerDown, 0},
    {"CB_NavigationMode", &Device::OnSetNavigation, &Device::OnGetNavigation, 0},
    {"TV_Auto_PowerOn", &Device::OnSetTV_Auto_PowerOn, &Device::OnGetTV_Auto_PowerOn, 0},
    {"TV_Auto_PowerOff", &Device::OnSetTV_Auto_PowerOff, &Device::OnGetTV_Auto_PowerOff, 0},
    {"ThreeD_DisplayInfo", &Device::OnSetThreeD_DisplayInfo, &Device::OnGetThreeD_DisplayInfo, 0},
    {"ThreeD_AutoStart", &Device::OnSetThreeDAutoStart, &Device::OnGetThreeDAutoStart, 0},
    {"ThreeD_StartMessage", &Device::OnSetThreeDStartMessage, &Device::OnGetThreeDStartMessage, 0},
    {"ThreeD_Lock", &Device::OnSetThreeDLock, &Device::OnGetThreeDLock, 0},
    {"ThreeD_TimerLock", &Device::OnSetThreeDTimerLock, &Device::OnGetThreeDTimerLock, 0},
};

// Goes through both directions separately. What the setter wrote is read straight from the store,
// then another value is put straight into the store for the getter, so a setter and getter sharing
// a wrong key would still be noticed.
TEST_F(PreferencesTest, EachSettingHasItsKeyAndItsMessage) {
  Device* storeless = NewWrapper(false);
  for (const Setting& s : Settings) {
    SCOPED_TRACE(s.key);
    form->received.clear();
    // The value -1 must arrive unchanged, which shows that the setters do not limit the range;
    // writing it twice tests the message for an unchanged value.
    std::invoke(s.set, device, -1);
    std::invoke(s.set, device, -1);
    EXPECT_EQ(-1, device->PersistentData->GetInteger(S(s.key)));
    device->PersistentData->PutInteger(S(s.key), 0x3FFFFF);
    EXPECT_EQ(0x3FFFFF, std::invoke(s.get, device));
    // Sent on every write, also when the value stays.
    std::vector<int32_t> expected;
    // For a row without a message the expected list stays empty, so a stray broadcast fails as
    // well.
    if (s.message) expected = {s.message, s.message};
    EXPECT_EQ(expected, form->received);

    std::invoke(s.set, storeless, 6);
    EXPECT_EQ(6, std::invoke(s.get, storeless)) << "without a store the field keeps it";
  }
}

// The first half runs with no media view hooks set, where the setters must still store the value.
// The second half sets both hooks and checks that each setter calls its own one once, with the
// agent's widget manager.
TEST_F(PreferencesTest, IntervalAndSortReachOnlyOpenMediaViews) {
  device->OnSetMM_IntervalTime(5);
  device->OnSetMM_SortMode(2);
  EXPECT_EQ(5, device->OnGetMM_IntervalTime()) << "stored with no media view to tell";
  EXPECT_EQ(2, device->OnGetMM_SortMode());

  SkinBin::MediaViews views;
  views.ApplyIntervalChange = [](XObject* widgets) { intervalViews.push_back(widgets); };
  views.ApplySortChange = [](XObject* widgets) { sortViews.push_back(widgets); };
  SkinBin::SetMediaViews(views);
  device->OnSetMM_IntervalTime(3);
  EXPECT_EQ((std::vector<XObject*>{agent->WidgetManager.get()}), intervalViews);
  EXPECT_TRUE(sortViews.empty());
  device->OnSetMM_SortMode(1);
  EXPECT_EQ((std::vector<XObject*>{agent->WidgetManager.get()}), sortViews);
  // Still one entry, so changing the sort mode did not also report an interval change.
  EXPECT_EQ(1u, intervalViews.size());
}

// Fills every key with 4, resets, and then tells three outcomes apart: removed, removed but
// written again by the defaults, and left alone at 4.
TEST_F(PreferencesTest, MultimediaResetRemovesItsKeysAndWritesTheStoreOnce) {
  PersistentData::PersistentData* store = device->PersistentData;
  const char* removed[] = {"USBSDAutoStart", "MediaRenderer",  "MediaRendererName", "MM_SortMode",
                           "MM_IntervalTime", "Photo_Repeat",  "Movie_Repeat",      "Music_Repeat",
                           "TV_Auto_PowerOn", "TV_Auto_PowerOff", "WallpaperOrientation", "Playback_Repeat"};
  // These must survive; "MM_Other" shows that the reset goes by a list of keys and not by the
  // "MM_" prefix.
  const char* kept[] = {"EnableDlna", "PlaybackSortType", "ThreeD_Lock", "MM_Other"};
  for (const char* key : removed) store->PutInteger(S(key), 4);
  for (const char* key : kept) store->PutInteger(S(key), 4);
  auto* defaults = Keep(Ew::New<PreferencesFakes::Defaults>());
  defaults->store = store;
  store->OnLoadDefaultData = Ew::MakeSlot<&PreferencesFakes::Defaults::Load>(defaults);

  // Counting starts only after the keys are filled, because those writes may reach the file too.
  CountStoreWrites();
  device->ResetMMSettings();
  // Twelve keys go and two come back, yet the file is replaced once. That works because automatic
  // syncing is off while the defaults load and is on again afterwards.
  EXPECT_EQ(1, storeWrites);
  EXPECT_EQ(1, defaults->calls);
  EXPECT_FALSE(defaults->autoSyncSeen);
  EXPECT_TRUE(store->AutoSyncData);

  // The 1 comes from the fake defaults, while the removed Photo_Repeat reads as 0.
  EXPECT_EQ(1, device->OnGetMM_IntervalTime());
  EXPECT_EQ(0, device->OnGetPhoto_Repeat());
  for (const char* key : removed) {
    // Only the two keys that Defaults::Load puts back may exist again after the reset.
    bool rewritten = std::strcmp(key, "MM_IntervalTime") == 0 || std::strcmp(key, "USBSDAutoStart") == 0;
    EXPECT_EQ(rewritten, store->IsStringExist(S(key))) << key;
  }
  for (const char* key : kept) EXPECT_EQ(4, store->GetInteger(S(key))) << key;
  // What was written is what a fresh store reads.
  auto* reread = Ew::New<PersistentData::PersistentData>();
  // A second store object on the same file proves that the result reached the file and not just
  // the memory of the first store.
  reread->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
  EXPECT_FALSE(reread->IsStringExist(S("Photo_Repeat")));
  EXPECT_EQ(1, reread->GetInteger(S("MM_IntervalTime")));

  NewWrapper(false)->ResetMMSettings();  // nothing to remove, nothing to fail
}

// Changes one thing in each area that the full reset covers: the backlight curve, a white balance
// gain and two multimedia keys.
TEST_F(PreferencesTest, FactoryResetTakesWhiteBalanceCurveAndMultimediaKeys) {
  PersistentData::PersistentData* store = device->PersistentData;
  // Read before the change, so the test compares with the device's own starting value and needs no
  // fixed number.
  int32_t curve = device->GetBacklightAdjustment(3);
  device->SetBacklightAdjustment(3, curve + 10);
  device->OnSetRed_Gain(5);
  store->PutInteger(S("Photo_Repeat"), 2);
  store->PutInteger(S("MediaRendererName"), 2);
  auto* defaults = Keep(Ew::New<PreferencesFakes::Defaults>());
  defaults->store = store;
  store->OnLoadDefaultData = Ew::MakeSlot<&PreferencesFakes::Defaults::Load>(defaults);
  device->ResetAll();
  EXPECT_FALSE(store->IsStringExist(S("Photo_Repeat")));
  EXPECT_FALSE(store->IsStringExist(S("MediaRendererName")));
  EXPECT_EQ(1, defaults->calls) << "the defaults are written once";
  EXPECT_EQ(curve, device->GetBacklightAdjustment(3));
  EXPECT_EQ(0, device->OnGetRed_Gain());
}

// Application timer 6 carries the count-down. Setting a delay starts it when there is no signal,
// and each Run of 60000 takes one off what remains: 2, 1, 0.
TEST_F(PreferencesTest, ScreenSaverCountDownStartsOnlyWithoutASignal) {
  device->OnSetScreenSaverDelay(2);
  EXPECT_EQ(2, device->GetApplicationTimer(6));
  EXPECT_EQ(2, device->OnGetRemainScreenSaverTime());
  Run(60000, 60000);
  EXPECT_EQ(1, device->OnGetRemainScreenSaverTime());
  Run(60000, 60000);
  EXPECT_EQ(0, device->OnGetRemainScreenSaverTime());

  // The earlier count has run out by now, so the 5 shows that setting a delay starts a new count.
  device->OnSetScreenSaverDelay(5);
  EXPECT_EQ(5, device->OnGetRemainScreenSaverTime()) << "a new delay counts from now";
  device->OnSetScreenSaverDelay(0);
  EXPECT_EQ(0, device->GetApplicationTimer(6)) << "off stops it";

  auto* acquired = Ew::New<Events::XPM_EVENT_SOURCE_ACQUIRED>();
  acquired->Window = 0;
  acquired->Status = Constants::SOURCE_OK;
  // An acquired event with SOURCE_OK for window 0, held by the agent, counts as a signal. The
  // delay of 3 is then stored, but the timer stays at 0.
  agent->InsertEvent(acquired);
  device->OnSetScreenSaverDelay(3);
  EXPECT_EQ(0, device->GetApplicationTimer(6)) << "a picture to watch";
  EXPECT_EQ(3, device->OnGetScreenSaverDelay());

  Device* storeless = NewWrapper(false);
  // Sharing the agent and deleting its event takes the signal away, so the missing delay is the
  // only reason left for the timer not to start.
  storeless->EventAgent = agent;
  agent->DeleteEvent(acquired);
  storeless->EnterScreenSaver();
  EXPECT_EQ(0, storeless->GetApplicationTimer(6)) << "no delay without a store";
}

// Bit n of CBListMask stands for list n, and the current source narrows what is offered without
// changing the stored mask.
TEST_F(PreferencesTest, OfferedBrowserListsFollowTheSourceWithoutRewritingTheMask) {
  PersistentData::PersistentData* store = device->PersistentData;
  auto offered = [this] {
    std::vector<int32_t> lists;
    // List 7 is probed too, although none of the checks expects it.
    for (int32_t list = 0; list < 8; ++list)
      if (device->IsCBListOffered(list)) lists.push_back(list);
    return lists;
  };
  // 111 is 64 + 32 + 8 + 4 + 2 + 1, so bits 0, 1, 2, 3, 5 and 6 are set and list 4 is off.
  store->PutInteger(S("CBListMask"), 111);
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 0));
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 5, 6}), offered());
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 15));
  // On source 15 lists 1, 3, 5 and 6 drop out although their bits are still set; going back to
  // source 0 brings them back.
  EXPECT_EQ((std::vector<int32_t>{0, 2}), offered());
  EXPECT_EQ(111, store->GetInteger(S("CBListMask"))) << "looking changes nothing";
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 0));
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 5, 6}), offered());

  // The user's own choice stands on the tuner too.
  device->OnSetAntCableList(0);
  device->OnSetUlmarLinkList(1);
  // Compared with the lists before, the first setter took list 1 away and the second added list 4.
  EXPECT_EQ((std::vector<int32_t>{0, 2, 3, 4, 5, 6}), offered());
  EXPECT_FALSE(NewWrapper(false)->IsCBListOffered(0));
}

}  // namespace
