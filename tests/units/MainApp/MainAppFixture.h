// The application root on the simulated set, with its store in a scratch set
// root, and what the tests read back: traces, the middleware's power state
// and the forms on screen.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ge/GenFont.h"
#include "platform/db_records.h"
#include "platform/paths.h"
#include "platform/xpm_3d.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_tvstate.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/set_root.h"
#include "tests/support/xstring.h"
#include "units/Core/Geometry.h"
#include "units/Events/Events.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainApp/ActiveApp.h"
#include "units/InitialSetup/InitialSetup.h"
#include "units/MainApp/Root.h"
#include "units/MainApp/Standby.h"
#include "units/PersistentData/PersistentData.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SubSystem/SubSystem.h"

namespace MainAppTests {

inline XString S(const std::string& text) { return EwNewStringAnsi(text.c_str()); }

using TestSupport::A;

// Trace and print output of a piece of work.
class Output {
 public:
  Output() { ::testing::internal::CaptureStdout(); }
  ~Output() {
    if (!taken_) ::testing::internal::GetCapturedStdout();
  }
  std::string Take() {
    taken_ = true;
    return ::testing::internal::GetCapturedStdout();
  }

 private:
  bool taken_ = false;
};

inline int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

template <class E>
E* NewEvent() {
  return Ew::New<E>();
}

inline Events::XPM_EVENT_KEY* Key(uint16_t code, bool frontPanel = false, bool down = true) {
  auto* key = Ew::New<Events::XPM_EVENT_KEY>();
  key->Initialize(code, down);
  key->FrontPanel = frontPanel ? 1 : 0;
  return key;
}

inline Events::XPM_EVENT_WAKEUP* Wakeup(int32_t reason) {
  auto* event = Ew::New<Events::XPM_EVENT_WAKEUP>();
  event->Reason = reason;
  return event;
}

inline Events::XPM_EVENT_STANDBY* StandbyRequest(int32_t reason) {
  auto* event = Ew::New<Events::XPM_EVENT_STANDBY>();
  event->Reason = reason;
  return event;
}

// A form that stands for a screen of any window id and layer.
class ProbeForm : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  ProbeForm(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {}
};

// A screen group at the top of the focus path that notes every event that
// reaches it and consumes none.
class Recorder : public Primitives::KeyRoutingGroup {
  EW_CLASS()
 public:
  Recorder(XObject* link, XHandle argument) : KeyRoutingGroup(link, argument) {}
  XObject* HandleEvent(Core::Event* event) override {
    seen.push_back(event);
    if (auto* key = Ew::Cast<Core::KeyEvent>(event)) codes.push_back(key->KeyCode);
    return nullptr;
  }
  Ew::RefList<Core::Event> seen;
  std::vector<int> codes;
};

class MainAppTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    RuntimeTest::SetUp();
    GenInitGlyphCache(20000);
    ASSERT_TRUE(setFolder_.Make("tvset-mainapp"));
    setFolder_.Use();
    setRoot_ = setFolder_.path();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    XPMSIM_Reset3D();
    XPMSIM_ResetTVState();
    XPMSIM_SetReportSink(nullptr, nullptr);
    XPMSIM_PowerOn();
    // A collection after every step shows a reference the collector misses.
    EwSetCollectorStress(1);
  }
  void TearDown() override {
    if (root) EwUnlockObject(root);
    root = nullptr;
    RuntimeTest::TearDown();
    GenDoneGlyphCache();
    XPMSIM_ResetTVState();
    setFolder_.Remove();
  }

  // A new root over the store as it is on the scratch set.
  MainApp::Root* Start() {
    if (root) EwUnlockObject(root);
    // The old root and its services go, as at a restart of the process.
    screens = nullptr;
    EwReclaimMemory();
    root = Ew::New<MainApp::Root>();
    EwLockObject(root);
    return root;
  }
  // A root that has been woken up and runs the given state.
  MainApp::Root* StartWithSetupStep(int32_t step) {
    Start();
    Store()->PutInteger(S("SetupStep"), step);
    Dispatch(Wakeup(1));
    return root;
  }
  XObject* Dispatch(Core::Event* event) { return root->DispatchEvent(event); }
  // One GUI pass of signals: posted first, then the idle ones behind them.
  static void RunSignals() {
    EwProcessSignals();
    EwProcessSignals();
  }

  MainApp::Standby* Power() const { return root->PowerStates(); }
  SkinBin::Wrapper* Device() const { return root->Wrapper; }
  PersistentData::PersistentData* Store() const { return root->PersistentData; }
  SkinBin::WidgetManager* Widgets() const { return root->WidgetManager; }
  std::string StorePath() const { return setRoot_ + "/mnt/nvram/APP_NVRAM.dat"; }
  static bool PoweredOn() {
    int mode = 0, reason = 0;
    return XPMSIM_GetPowerState(&mode, &reason) != 0;
  }

  // A form with that window id and layer, opened in a screen group of the
  // application so that the widget manager knows it.
  ProbeForm* OpenForm(int32_t winId, int32_t layer) {
    if (!screens) {
      screens = Ew::New<SubSystem::SubSystemClass>();
      auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
      parameter->Parent = Power();
      screens->Initialize(parameter);
      screens->Open();
    }
    auto* form = Ew::New<ProbeForm>();
    form->WinID = winId;
    form->Layer = layer;
    auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
    parameter->Parent = screens;
    form->Initialize(parameter);
    form->Open();
    return form;
  }
  // A recorder focused at the top of the power states.
  Recorder* AddRecorder() {
    auto* recorder = Ew::New<Recorder>();
    auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
    parameter->Parent = Power();
    recorder->Initialize(parameter);
    recorder->Open();
    Power()->OnSetFocus(recorder);
    return recorder;
  }

  MainApp::Root* root = nullptr;
  SubSystem::SubSystemClass* screens = nullptr;

 private:
  TestSupport::ScratchSetRoot setFolder_;
  std::string setRoot_;
};

}  // namespace MainAppTests
