/*
 * Builds the simulated set for each test and takes it down again: a scratch folder, a loaded
 * line-up, reset settings, the store, the device interface and a set-up group that holds the
 * root's focus. Show() opens a screen through that group and then points its step signals at the
 * recorder. Press() sends keys in at the root, so they travel through the focus as real ones
 * would, and the help is read back from the bar found by its window ID.
 */
#include "tests/units/InitialSetup/setup_fixture.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/paths.h"
#include "platform/xpm_sim.h"
#include "tests/support/xstring.h"
#include "units/Agent/MessageAgent.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/PersistentData/PersistentData.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(SetupTest::Recorder, XObject)

namespace SetupTest {

std::string A(XString text) { return TestSupport::Utf8(text); }

void SetupFixture::SetUp() {
  Fixture::SetUp();
  ASSERT_TRUE(setFolder_.Make("tvset-setup"));
  setFolder_.Use();
  setRoot_ = setFolder_.path();
  char error[256] = "";
  ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
  XPMSIM_ResetSettings();

  root->Initialize(XPoint{960, 540});
  // The lock keeps a garbage collection from reclaiming an object that only plain pointers refer
  // to. Each object locked in SetUp is unlocked in TearDown, so the two must change together.
  EwLockObject(MainApp::Widgets());
  EwLockObject(MainApp::Messages());
  EwLockObject(MainApp::Store());
  MainApp::Store()->Initialize(EwNewStringAnsi("/mnt/nvram/APP_NVRAM.dat"));
  device = MainApp::DeviceInterface();
  EwLockObject(device);
  device->Initialize();
  device->PersistentData = MainApp::Store();

  host = Ew::New<MainApp::InitialSetup>();
  host->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
  root->Add(host, 0);
  root->OnSetFocus(host);
  recorder = Ew::New<Recorder>();
  EwLockObject(recorder);
}

void SetupFixture::TearDown() {
  EwUnlockObject(recorder);
  EwUnlockObject(device);
  EwUnlockObject(MainApp::Store());
  EwUnlockObject(MainApp::Messages());
  EwUnlockObject(MainApp::Widgets());
  Fixture::TearDown();
  setFolder_.Remove();
}

void SetupFixture::Show(InitialSetup::InitialSetupDialog* dialog) {
  auto* request = Ew::New<SubSystem::State>();
  request->Class = EwClassOf(dialog);
  request->Form = dialog;
  ASSERT_EQ(host->ChangeState(request), dialog);
  ASSERT_EQ(host->Focus.get(), dialog);
  // These are set after ChangeState so that they replace the group's own slots. The group then
  // does not move on, and the screen stays open for the checks.
  dialog->OnSetOnNextStep(Ew::MakeSlot<&Recorder::Next>(recorder));
  dialog->OnSetOnPrevStep(Ew::MakeSlot<&Recorder::Prev>(recorder));
  dialog->OnSetOnAbortSetup(Ew::MakeSlot<&Recorder::Abort>(recorder));
  dialog->OnSetOnCompleteSetup(Ew::MakeSlot<&Recorder::Complete>(recorder));
  Cycle();
}

InitialSetup::HelpBar* SetupFixture::HelpBar() {
  return Ew::Cast<InitialSetup::HelpBar>(MainApp::Widgets()->FindForm(WinIDs::WIN_ID_HelpBar));
}

std::optional<Help> SetupFixture::ShownHelp() {
  InitialSetup::HelpBar* bar = HelpBar();
  if (!bar) return std::nullopt;
  return Help{bar->HelpButtonMask, A(bar->HelpStringList)};
}

XObject* SetupFixture::Press(uint16_t code) {
  XObject* consumer = root->DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(code, true));
  root->DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(code, false));
  Cycle();
  return consumer;
}

}  // namespace SetupTest
