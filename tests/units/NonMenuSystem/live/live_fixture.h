// The pop-up subsystem over the simulated set: its line-up (with an extra
// analog channel 234 on the antenna), the device interface, the option
// database and the event agent, on the manual clock.
#pragma once

#include <fstream>
#include <string>

#include "platform/control.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_tvstate.h"
#include "tests/support/set_root.h"
#include "tests/units/NonMenuSystem/popup_fixture.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace LiveTests {

using namespace PopupTests;

// A pop-up of a given window id and layer, standing for screens of other
// subsystems in the state a test scripts.
class Probe : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  Probe(XObject* link, XHandle argument) : WidgetClass(link, argument) {
    IsPersistent = false;
    FocusOnOpen = false;
    OnSetTimeOutValue(600000);
  }
};

class LiveTest : public PopupTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make("tvset-live"));
    scratch_.Use();
    // The whole set at its factory state: the service manager keeps only
    // its newest reports, and those of the tests before would fill it.
    TVCTL_ResetPlatform();
    std::string lineup = scratch_.path() + "/lineup.txt";
    {
      std::ifstream in(XPMSIM_DefaultLineupPath());
      std::ofstream out(lineup);
      out << in.rdbuf() << "\nchannel ant 35 234-0 ntsc 60 - 0 -\n";
    }
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(lineup.c_str(), error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    XPMSIM_ResetTVState();
    TVCTL_ClearActiveApps();
    PopupTest::SetUp();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    device->Initialize();
    device->AnimationCount = 0;
    database = Ew::GetAutoObject<SkinBin::OptionDatabaseClass>(MainApp::OptionDB);
    EwLockObject(database);
    events = Ew::New<SkinBin::EventAgent>();
    EwLockObject(events);
    device->EventAgent = events;
    device->RefreshActiveAppStatus();
  }
  void TearDown() override {
    device->EventAgent = nullptr;
    EwUnlockObject(events);
    EwUnlockObject(database);
    EwUnlockObject(device);
    PopupTest::TearDown();
    TVCTL_ClearActiveApps();
    XPMSIM_ResetTVState();
    scratch_.Remove();
  }

  // Opens a probe with the window id on the layer.
  Probe* OpenProbe(int32_t winId, int32_t layer = 0x40) {
    auto* probe = Ew::New<Probe>();
    probe->WinID = winId;
    probe->Layer = layer;
    probe->Initialize(Primitives::NewRoutingParameter(popups));
    probe->Open();
    Cycle();
    return probe;
  }
  // The running net application the service manager reports.
  void RunApp(int type, const char* name, int status = 0) {
    TVCTL_ClearActiveApps();
    TVCTL_AddActiveApp(type, name, status);
    device->RefreshActiveAppStatus();
  }
  void Tune(int32_t major, int32_t minor) {
    device->SetChannel(major, minor, true, false);
    Cycle();
  }
  // A key press handed to the controller, as the application offers it.
  XObject* Press(uint16_t code) {
    XObject* handler = popups->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(code, true));
    Cycle();
    return handler;
  }

  SkinBin::Wrapper* device = nullptr;
  SkinBin::OptionDatabaseClass* database = nullptr;
  SkinBin::EventAgent* events = nullptr;

 private:
  TestSupport::ScratchSetRoot scratch_;
};

}  // namespace LiveTests
