// The network connection test: a dialog of the networking menu that shows
// each test (name service, time service, throughput) with its own result,
// and a page of the network set-up menu that animates while the set tests
// and moves on to a success or a failure page.
#pragma once

#include "units/Core/Timer.h"
#include "units/Network/NetworkDialogs.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"

namespace Network {

// The connection test's results as the middleware reports them.
inline constexpr int32_t TestFailed = 0;
inline constexpr int32_t TestPassed = 1;
// The tests a mask asks for: 1 DNS, 2 NTP, 4 throughput, 8 reserved.
inline constexpr int32_t TestDNS = 1;
inline constexpr int32_t TestNTP = 2;
inline constexpr int32_t TestThroughput = 4;
inline constexpr int32_t DialogTestMask = 15;
inline constexpr int32_t PageTestMask = 5;

// Whether results already mean a failed test: a name service that did not
// answer (any DNS result but a pass), or a time service that failed where
// the mask asked for it.
bool TestFailedBy(int32_t mask, int32_t dns, int32_t ntp);

// "Testing " with one to three dots added in turn while it waits.
class TestingButton : public SkinBin::Button {
  EW_CLASS()
 public:
  TestingButton(XObject* link, XHandle argument);

  void WaitingSlot(XObject* sender);
  // The animation stops and the button shows the result for good.
  void Finish(XString result);
  bool IsWaiting() const { return WaitTimer.Enabled; }

  Core::Timer WaitTimer{this, 0};
  int32_t WaitStep = 0;
};

class ConnectionTestDialog : public NetworkStatusDialog {
  EW_CLASS()
 public:
  ConnectionTestDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Close() override;
  // Opened from a menu, it keeps its own time-out.
  void OnSetMenuTriggered(bool value) override;
  // "Done" goes on to the networking menu the dialog was opened over: the
  // menus show again as they were, as when it goes back.
  void EnterNextState(XObject* sender) override;
  void DoTimeout(XObject* sender);
  bool OnGetTestDone() const { return TestDone; }
  void OnSetTestDone(bool value);

  TestingButton DNSButton{this, 0};
  TestingButton NTPButton{this, 0};
  TestingButton ThroughputButton{this, 0};
  Views::Text DNSLabel{this, 0};
  Views::Text NTPLabel{this, 0};
  Views::Text ThroughputLabel{this, 0};
  bool TestDone = false;

 private:
  void ShowResults(int32_t dns, int32_t ntp, int32_t throughput);
};

class NetworkConnectionTest : public NetworkWidgetClass {
  EW_CLASS()
 public:
  NetworkConnectionTest(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Close() override;
  void DoTimeout(XObject* sender);

  Views::Image Animation{this, 0};
};

class NetworkTestSuccess : public NetworkWidgetClass {
  EW_CLASS()
 public:
  NetworkTestSuccess(XObject* link, XHandle argument);

  void Refresh() override;
};

class NetworkTestFail : public NetworkTestSuccess {
  EW_CLASS()
 public:
  NetworkTestFail(XObject* link, XHandle argument);
};

}  // namespace Network
