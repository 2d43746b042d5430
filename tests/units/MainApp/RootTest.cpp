// The root: default settings of a new store, the front-panel remapping, LAST
// as RETURN, POWER as a standby request, the store demo, the freeze and the
// factory mode's front-panel lock.
#include <gtest/gtest.h>

#include <fstream>

#include "MainAppFixture.h"
#include "units/MainApp/ExtKeyEvent.h"
#include "units/Network/NetworkWidget.h"

// Both classes are declared in the shared fixture header but defined here once. A second
// definition in another source of the same program would clash.
EW_DEFINE_CLASS(MainAppTests::ProbeForm, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(MainAppTests::Recorder, Primitives::KeyRoutingGroup)

namespace {

using namespace MainAppTests;

// Window ids given to OpenForm. The key remapping, HasUIOnScreen and the handling of LAST depend
// on which of these ids are open, so plain ProbeForms can stand for the real screens.
constexpr int32_t kMainMenu = 0x1000001;
constexpr int32_t kMediaView = 0x12000005;
constexpr int32_t kSetupDialog = 0x4000000;
constexpr int32_t kPlayback = 0x1200003C;
constexpr int32_t kPopup = 0x2000009;

TEST_F(MainAppTest, NewStoreHoldsTheDefaultSettings) {
  // Start must meet an empty scratch set, or the file found afterwards would not prove that the
  // root wrote it.
  ASSERT_FALSE(std::filesystem::exists(StorePath()));
  Start();
  ASSERT_TRUE(std::filesystem::exists(StorePath())) << "the defaults are written to the file";
  struct Expected {
    const char* key;
    int32_t value;
  };
  const Expected integers[] = {
      {"Language", 0},          {"CBListMask", 111},        {"AutoInput_TV", 0},
      {"AutoInput_Cable", -1},  {"AutoInput_BD", -1},       {"AutoInput_AUX", -1},
      {"ChannelTuningMode", 1}, {"ThreeD_AutoStart", 1},    {"ThreeD_StartMessage", 1},
      {"ThreeD_First", 1},      {"NoSignalPowerDown", 0x3FFFFF}, {"MaxVolSetupDefault", 50},
      {"StickerDemo", 1},       {"OnTimer_Volume", 30},     {"AmplifierControl", 1},
      {"MM_IntervalTime", 1},   {"USBSDAutoStart", 1},      {"AddAnalog", 1},
      {"AddDigital", 1},        {"ScreenSaverActivationDelay", 30}, {"PhotoBrowseMode", 0},
      {"PlaybackSortType", 0},  {"EnableDlna", 0},          {"EPGCountry", 0},
      {"EPGMedium", 0},         {"IsEPGAccountSetup", 0},   {"IsEPGZIPCodeSetup", 0},
      {"EnablePopMessage", 0},  {"EPGTuningMode", 1},
  };
  for (const Expected& e : integers) {
    SCOPED_TRACE(e.key);
    // Existence is checked apart from the value: many defaults are 0, and a value alone would not
    // prove that the key was written.
    ASSERT_TRUE(Store()->IsStringExist(S(e.key)));
    EXPECT_EQ(Store()->GetInteger(S(e.key)), e.value);
  }
  ASSERT_TRUE(Store()->IsStringExist(S("OSDLockStatus")));
  EXPECT_FALSE(Store()->GetBool(S("OSDLockStatus")));
  EXPECT_EQ(A(Store()->GetString(S("ScreenSaverColor"))), "06017017017");
  EXPECT_FALSE(Store()->IsStringExist(S("SetupStep"))) << "a new store has no set-up step";

  // A store that exists keeps its values: the defaults are not written again.
  Store()->PutInteger(S("CBListMask"), 5);
  // Drops the old root and builds a new one over the same file. If the defaults were written
  // again, the 5 would be back at 111.
  Start();
  EXPECT_EQ(Store()->GetInteger(S("CBListMask")), 5);
}

TEST_F(MainAppTest, RootWiresTheSharedServices) {
  Start();
  EXPECT_EQ(Device()->Root.get(), root);
  EXPECT_EQ(Device()->PersistentData.get(), Store());
  EXPECT_EQ(Device()->EventAgent.get(), root->EventAgent.get());
  EXPECT_EQ(root->EventAgent->Wrapper.get(), Device());
  EXPECT_EQ(root->EventAgent->WidgetManager.get(), Widgets());
  EXPECT_EQ(root->EventAgent->MessageAgent.get(), root->MessageAgent.get());
  EXPECT_EQ(Device()->OptionDB.get(), root->OptionDB.get()) << "settings applied without a menu need the database";
  EXPECT_EQ(Network::GetStandbyReceiverClass(), &MainApp::Standby::EwClass)
      << "network pages hand standby requests back to the power states";
  EXPECT_EQ(Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper), Device()) << "one object per name";
  // Asserted rather than expected, because the lines below read through this pointer.
  ASSERT_NE(Power(), nullptr);
  EXPECT_EQ(root->Focus.get(), Power());
  EXPECT_EQ(Power()->ActiveApp.get(), nullptr) << "nothing below the power states before a wake-up";
  EXPECT_EQ(Power()->InitialSetup.get(), nullptr);
}

// One key press under a set of open forms, with the code that RemapFpKey should leave in the
// event.
struct RemapCase {
  const char* name;
  std::vector<std::pair<int32_t, int32_t>> open;  // window id, layer
  bool frontPanel;
  uint16_t code;
  uint16_t expected;
};

TEST_F(MainAppTest, FrontPanelKeysFollowTheOpenScreens) {
  // The media view gets layer 1, below the menu's 2, and still switches the menu mapping off: its
  // being open counts, not the higher layer number.
  const std::vector<std::pair<int32_t, int32_t>> none, menu{{kMainMenu, 2}}, setup{{kSetupDialog, 2}},
      menuAndMedia{{kMainMenu, 2}, {kMediaView, 1}};
  const RemapCase cases[] = {
      {"nothing open: CH+ stays", none, true, 36, 36},
      {"nothing open: the volume keys carry each other's code (VOL+)", none, true, 46, 47},
      {"nothing open: the volume keys carry each other's code (VOL-)", none, true, 47, 46},
      {"main menu: MENU is RETURN", menu, true, 3, 41},
      {"main menu: CH+ is UP", menu, true, 36, 4},
      {"main menu: CH- is DOWN", menu, true, 37, 5},
      {"main menu: INPUT is OK", menu, true, 83, 1},
      {"main menu: the panel's Vol+ is LEFT", menu, true, 46, 6},
      {"main menu: the panel's Vol- is OK", menu, true, 47, 1},
      {"main menu: other keys stay", menu, true, 80, 80},
      {"set-up dialog: CH- is DOWN", setup, true, 37, 5},
      {"media view over the menu: CH+ stays", menuAndMedia, true, 36, 36},
      {"media view over the menu: MENU stays", menuAndMedia, true, 3, 3},
      {"remote key with the menu open", menu, false, 36, 36},
  };
  for (const RemapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new root for each case, so the forms opened for the previous one no longer influence the
    // mapping.
    Start();
    for (auto [id, layer] : c.open) OpenForm(id, layer);
    Events::XPM_EVENT_KEY* key = Key(c.code, c.frontPanel);
    // The same event comes back with its code rewritten in place, so with the menu open a
    // front-panel 36 reads 4 afterwards.
    EXPECT_EQ(root->RemapFpKey(key), key);
    EXPECT_EQ(key->KeyCode, c.expected);
    screens = nullptr;
  }
}

TEST_F(MainAppTest, FrontPanelKeyArrivesRemappedAtTheScreens) {
  Start();
  OpenForm(kMainMenu, 2);
  // The recorder takes the focus while the menu form stays open, which shows that the mapping goes
  // by the open forms and not by the focus.
  Recorder* recorder = AddRecorder();
  Dispatch(Key(36, true));
  Dispatch(Key(3, true));
  Dispatch(Key(36, false));
  // The first two keys come from the front panel and turn from 36 and 3 into 4 and 41. The
  // remote's 36 passes unchanged.
  EXPECT_EQ(recorder->codes, (std::vector<int>{4, 41, 36}));
}

TEST_F(MainAppTest, UiOnScreenAndLastAsReturn) {
  struct Case {
    const char* name;
    std::vector<int32_t> open;
    bool ui;
    uint16_t last;
  } cases[] = {
      {"nothing open", {}, false, 54},
      {"a pop-up", {kPopup}, true, 41},
      {"the full-screen playback alone", {kPlayback}, false, 41},
      {"the playback and a pop-up", {kPlayback, kPopup}, false, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    int32_t layer = 0x20;
    // The shift happens before the call uses the value, so the first form gets layer 0x40 and the
    // second 0x80, and no two forms of a case share a layer.
    for (int32_t id : c.open) OpenForm(id, layer <<= 1);
    // The two answers differ for the playback: it makes HasUIOnScreen false, even with a pop-up
    // open, yet LAST still turns from 54 into 41.
    EXPECT_EQ(root->HasUIOnScreen(), c.ui);
    Events::XPM_EVENT_KEY* key = Key(54);
    Dispatch(key);
    EXPECT_EQ(key->KeyCode, c.last);
    screens = nullptr;
  }
}

TEST_F(MainAppTest, PowerKeyReachesTheTreeOnlyAsAStandbyRequest) {
  for (bool frontPanel : {false, true}) {
    SCOPED_TRACE(frontPanel ? "front panel" : "remote");
    // The pass before ended with the set powered down, so it is switched on again for the check at
    // the end of this one.
    XPMSIM_PowerOn();
    Start();
    Recorder* recorder = AddRecorder();
    Output output;
    Dispatch(Key(80, frontPanel));
    std::string text = output.Take();
    // A single event proves that the key itself did not arrive beside the request, and guards the
    // access to the first element. The recorder consumes nothing, so the request goes on to the
    // power states.
    ASSERT_EQ(recorder->seen.size(), 1u);
    auto* request = Ew::Cast<Events::XPM_EVENT_STANDBY>(recorder->seen[0]);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Reason, 1);
    EXPECT_NE(text.find("**** Standby event received by standby machine"), std::string::npos) << text;
    EXPECT_NE(text.find("**** standby reason power"), std::string::npos) << text;
    EXPECT_FALSE(PoweredOn());
  }
  // A release of POWER is an ordinary key.
  XPMSIM_PowerOn();
  Start();
  Recorder* recorder = AddRecorder();
  Dispatch(Key(80, false, false));
  EXPECT_EQ(recorder->codes, std::vector<int>{80});
  EXPECT_TRUE(PoweredOn());
}

TEST_F(MainAppTest, KeysEndTheStoreDemoExceptTheVolumeKeys) {
  Start();
  for (uint16_t code : {46, 47, 84}) {
    // Set again for each key, so that a key which wrongly ends the demo does not spoil the check
    // of the next one.
    Device()->StartDemo = true;
    Dispatch(Key(code));
    EXPECT_TRUE(Device()->StartDemo) << code;
  }
  Dispatch(Key(46, false, false));
  EXPECT_TRUE(Device()->StartDemo) << "a release does not count";
  Dispatch(Key(4));
  EXPECT_FALSE(Device()->StartDemo);
  // Inside the critical section keys leave the demo alone.
  Device()->StartDemo = true;
  Device()->InCriticalSection = true;
  Dispatch(Key(4));
  EXPECT_TRUE(Device()->StartDemo);
  Device()->InCriticalSection = false;
  Device()->StartDemo = false;
}

TEST_F(MainAppTest, KeysOtherThanFreezeUnfreezeThePicture) {
  Start();
  Device()->OnSetIsFrozen(true);
  // Key 89 is the one that leaves the frozen picture alone; the 4 sent after it releases the
  // freeze.
  Dispatch(Key(89));
  EXPECT_TRUE(Device()->IsFrozen);
  Dispatch(Key(4));
  EXPECT_FALSE(Device()->IsFrozen);
}

TEST_F(MainAppTest, FactoryModeMStopsFrontPanelKeysOnly) {
  Start();
  Recorder* recorder = AddRecorder();
  Device()->FactoryMode = S("M");
  EXPECT_EQ(Dispatch(Key(36, true)), root) << "consumed at the root";
  Dispatch(Key(36, false));
  Device()->FactoryMode = S("S");
  Dispatch(Key(37, true));
  // 36 is the remote key let through in mode M, and 37 the front-panel key let through in mode S.
  // The front-panel 36 sent first is missing because the root consumed it.
  EXPECT_EQ(recorder->codes, (std::vector<int>{36, 37}));
  Device()->FactoryMode = S("");
}

TEST_F(MainAppTest, BroadcastGoesToTheMediaServicesFirst) {
  Start();
  Recorder* recorder = AddRecorder();
  Events::XPM_EVENT_KEY* key = Key(46, true);
  root->Broadcast(key);
  EXPECT_EQ(recorder->codes, std::vector<int>{47}) << "remapped, then given to the tree";
  // Even with this flag off the media services consume the status event, so the recorder's count
  // stays at the one key from before.
  root->MediaWrapper->dmrEnabled = false;
  EXPECT_EQ(root->Broadcast(Ew::New<Events::DMRStatusEvent>()), root->MediaWrapper.get());
  EXPECT_EQ(recorder->seen.size(), 1u) << "consumed by the media services";
}

TEST_F(MainAppTest, ExtKeyEventCarriesItsWordsAndKey) {
  Start();
  auto* event = Ew::New<MainApp::ExtKeyEvent>();
  Output output;
  // The last three words land in reverse: 7 in Param3, 8 in Param2 and 9 in Param1. The 4 is the
  // key code and the 1 means pressed.
  XObject* result = MainAppExtKeyEvent__Initialize3(event, 4, 1, 7, 8, 9);
  std::string text = output.Take();
  EXPECT_EQ(result, event);
  EXPECT_EQ(event->Param1, 9);
  EXPECT_EQ(event->Param2, 8);
  EXPECT_EQ(event->Param3, 7);
  EXPECT_EQ(event->KeyCode, 4);
  EXPECT_TRUE(event->IsDown);
  EXPECT_NE(text.find(">>>>>ExtKeyEvent.Initialize()<<<<"), std::string::npos);
  EXPECT_EQ(&__vmt_MainAppExtKeyEvent, &MainApp::ExtKeyEvent::EwClass);
  EXPECT_EQ(MainAppExtKeyEvent__Initialize3(Key(4), 4, 1, 0, 0, 0), nullptr) << "not an ExtKeyEvent";
}

TEST_F(MainAppTest, TV101StateAndAnimation) {
  Start();
  EXPECT_EQ(root->SetTV101State(0), 0);
  EXPECT_FALSE(Device()->TV101Active);
  root->SetTV101State(1);
  EXPECT_TRUE(Device()->TV101Active);
  EXPECT_FALSE(root->IsAnimationActive());
  // Started on the device and then asked of the root, which shows that the root's answer follows
  // the device's animation.
  Device()->StartAnimation();
  EXPECT_TRUE(root->IsAnimationActive());
}

}  // namespace

