#include "tests/units/InitialSetup/setup_fixture.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/paths.h"
#include "platform/xpm_sim.h"
#include "units/Agent/MessageAgent.h"
#include "units/MainApp/Wrapper.h"
#include "units/PersistentData/PersistentData.h"
#include "units/SkinBin/WidgetManager.h"
#include "units/SubSystem/AutoObjects.h"

EW_DEFINE_CLASS(SetupTest::Recorder, XObject)

namespace SetupTest {

std::string A(XString text) {
  std::string out;
  for (const XChar* c = text; c && *c; ++c) {
    unsigned code = *c;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

void SetupFixture::SetUp() {
  Fixture::SetUp();
  std::string pattern = (std::filesystem::temp_directory_path() / "tvset-setup-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  setRoot_ = pattern;
  TV_SetSetRoot(setRoot_.c_str());
  char error[256] = "";
  ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
  XPMSIM_ResetSettings();

  root->Initialize(XPoint{960, 540});
  EwLockObject(Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager));
  EwLockObject(Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent));
  device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
  EwLockObject(device);
  device->Initialize();
  auto* store = Ew::New<PersistentData::PersistentData>();
  store->Initialize(EwNewStringAnsi("/mnt/nvram/APP_NVRAM.dat"));
  device->PersistentData = store;

  host = Ew::New<MainApp::InitialSetup>();
  host->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
  root->Add(host, 0);
  root->OnSetFocus(host);
  recorder = Ew::New<Recorder>();
  EwLockObject(recorder);
  HelpCalls().clear();
}

void SetupFixture::TearDown() {
  EwUnlockObject(recorder);
  EwUnlockObject(device);
  EwUnlockObject(Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent));
  EwUnlockObject(Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager));
  Fixture::TearDown();
  TV_SetSetRoot(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(setRoot_, ignored);
}

void SetupFixture::Show(InitialSetup::InitialSetupDialog* dialog) {
  dialog->OnSetInitialSetup(host);
  auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
  parameter->Parent = host;
  dialog->Initialize(parameter);
  dialog->OnSetOnNextStep(Ew::MakeSlot<&Recorder::Next>(recorder));
  dialog->OnSetOnPrevStep(Ew::MakeSlot<&Recorder::Prev>(recorder));
  dialog->OnSetOnAbortSetup(Ew::MakeSlot<&Recorder::Abort>(recorder));
  dialog->OnSetOnCompleteSetup(Ew::MakeSlot<&Recorder::Complete>(recorder));
  dialog->Open();
  host->OnSetFocus(dialog);
  Cycle();
}

XObject* SetupFixture::Press(uint16_t code) {
  XObject* consumer = root->DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(code, true));
  root->DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(code, false));
  Cycle();
  return consumer;
}

}  // namespace SetupTest
