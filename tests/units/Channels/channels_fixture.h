// The pop-up subsystem with the device interface over the simulated set, a
// persistent store in a scratch set root, the middleware's scan reports
// delivered as events and its calls recorded.
#pragma once

#include <string>
#include <vector>

#include "platform/xpm_sim.h"
#include "tests/support/call_log.h"
#include "tests/support/scan_reports.h"
#include "tests/support/set_root.h"
#include "tests/units/NonMenuSystem/popup_fixture.h"
#include "units/Channels/AutoTuning.h"
#include "units/Channels/GuideScan.h"
#include "units/Channels/ManualTuning.h"
#include "units/Events/KeyEvents.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace ChannelsTest {

using PopupTests::A;
using PopupTests::S;
using PopupTests::Utf8;

class ChannelsFixture : public PopupTests::PopupTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens a channel screen as a menu or another pop-up does.
  template <class T>
  T* Open(int32_t mode = Constants::MSG_FROM_NONMENUSYSTEM) {
    return Ew::Cast<T>(OpenClass(&T::EwClass, mode));
  }
  Primitives::KeyRoutingForm* OpenClass(XClass type, int32_t mode);
  // The open form of the window id when it is a T.
  template <class T>
  T* Shown(int32_t winId) {
    return PopupTest::Open<T>(winId);
  }
  // A key of the remote (or of the front panel) pressed and released.
  XObject* Press(uint16_t code, bool frontPanel = false);
  // The middleware's time moves on; its scan reports reach the screens.
  void Deliver(uint32_t milliseconds);
  // The middleware calls made since the last look, without their results.
  static std::vector<std::string> Calls(const std::string& prefix = "") { return TestSupport::MiddlewareCalls(prefix); }
  // The picture preset of the main window.
  static int MainPreset();
  void Store(const char* key, int32_t value) { store->PutInteger(S(key), value); }

  TestSupport::ScratchSetRoot scratch;
  TestSupport::ScanReports* reports = nullptr;
  SkinBin::Wrapper* device = nullptr;
  PersistentData::PersistentData* store = nullptr;
};

}  // namespace ChannelsTest
