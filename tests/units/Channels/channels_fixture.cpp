/*
 * Starts the pop-up environment with a device, a settings store and scan reports, and gives tests
 * the means to open screens, press keys and let time pass. The scratch root and line-up are ready
 * before the base SetUp runs, and the root is removed last. OpenClass, Press and Deliver each end
 * with a GUI cycle, so tests see screens that have already reacted.
 */
#include "tests/units/Channels/channels_fixture.h"

#include "platform/xpm_picture.h"
#include "platform/xpm_sources.h"
#include "units/ProductWrapper/Records.h"

EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace ChannelsTest {

void ChannelsFixture::SetUp() {
  ASSERT_TRUE(scratch.Make("tvset-channels"));
  scratch.Use();
  char error[256] = "";
  ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
  XPMSIM_ResetSettings();
  PopupTest::SetUp();
  reports = new TestSupport::ScanReports;
  device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
  EwLockObject(device);
  device->Initialize();
  store = Ew::New<PersistentData::PersistentData>();
  EwLockObject(store);
  store->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
  device->PersistentData = store;
  device->ChannelList = nullptr;
  // Recording starts last, which keeps the calls made by the set-up out of the log.
  XPMSIM_SetCallRecording(1);
  XPMSIM_ClearCalls();
}

void ChannelsFixture::TearDown() {
  XPMSIM_SetCallRecording(0);
  delete reports;
  // The device lets go of the store before the fixture's lock on it ends.
  device->PersistentData = nullptr;
  device->ChannelList = nullptr;
  EwUnlockObject(store);
  EwUnlockObject(device);
  EwSetLanguage(0);
  PopupTest::TearDown();
  scratch.Remove();
}

Primitives::KeyRoutingForm* ChannelsFixture::OpenClass(XClass type, int32_t mode) {
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = mode;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = type;
  state->Parameter = open;
  Primitives::KeyRoutingForm* form = popups->ChangeState(state);
  Cycle();
  return form;
}

XObject* ChannelsFixture::Press(uint16_t code, bool frontPanel) {
  auto* press = Ew::New<Events::XPM_EVENT_KEY>();
  press->Initialize(code, true);
  press->FrontPanel = frontPanel ? 1 : 0;
  // The handler returned is the one for the press; the release's is dropped.
  XObject* handler = root->DispatchEvent(press);
  auto* release = Ew::New<Events::XPM_EVENT_KEY>();
  release->Initialize(code, false);
  release->FrontPanel = press->FrontPanel;
  root->DispatchEvent(release);
  Cycle();
  return handler;
}

void ChannelsFixture::Deliver(uint32_t milliseconds) {
  reports->Deliver(root, milliseconds);
  Cycle();
}

int ChannelsFixture::MainPreset() {
  int preset = -1;
  XPM_GetVideoPreset(XPM_WINDOW(0), &preset);
  return preset;
}

}  // namespace ChannelsTest
