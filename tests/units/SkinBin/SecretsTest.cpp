/*
 * Plants known secrets, sends them through the network, PIN and login operations, and then
 * searches the captured output and the simulator logs for each as a plain substring. The order is
 * essential: recording and capture have to be on before the wrapper is made, and the capture has
 * to end before results are checked. Failed attempts are run next to successful ones, since error
 * paths print and log too. Checks that the operations really ran keep the search from passing over
 * empty logs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/control.h"
#include "platform/xpm_identity.h"
#include "platform/xpm_network.h"

namespace {

using namespace SkinBinTests;

// Runs every operation of the device interface that handles a secret over
// the simulated set, with its whole output captured and the set's call and
// request logs on, and looks for the secrets in all of them.
class SecretsTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetNetwork();
    XPMSIM_ResetIdentity();
    XPMSIM_SetCallRecording(1);
    // Both logs are emptied after the reset, so they hold only what the test itself causes.
    XPMSIM_ClearCalls();
    TVCTL_ClearRequests();
  }
  void TearDown() override {
    XPMSIM_ResetNetwork();
    SkinBinTest::TearDown();
  }
  static std::string Logs() {
    std::string logs;
    char line[1024];
    // Walks the index up until the getter returns 0. The line break keeps the end of one entry and
    // the start of the next from forming a match that was never logged.
    for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i) logs += std::string(line) + "\n";
    for (int i = 0; TVCTL_GetRequest(i, line, sizeof line); ++i) logs += std::string(line) + "\n";
    return logs;
  }
};

TEST_F(SecretsTest, NoKeyPinSerialOrPasswordReachesAnyOutputOrLog) {
  const std::string key = "tulip-garden-42", wrongKey = "tulip-garden-99", wrongPin = "12345670";
  const std::string parentalPin = "7315", guidePassword = "s3cret-Guide!";
  // Starts before the wrapper exists, so that anything printed while it is built is searched as
  // well.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();

  SkinBin::Wrapper* wrapper = NewWrapper(true);
  std::string esn = A(wrapper->GetNetflixESN());
  std::string widevine = A(wrapper->GetWidevineDeviceId());
  wrapper->OnSetNetworkType(1);
  SkinBin::NetworkSetup& net = wrapper->Network;
  // The wrong key goes first, so both a rejected and an accepted join are covered.
  for (const std::string& phrase : {wrongKey, key}) {
    auto* connection = Ew::New<Structures::WLAN_Connection>();
    connection->NetworkName = S("HomeNet");
    connection->Key = S(phrase);
    connection->SecurityMethod = 3;
    net.WLAN_JoinNetwork(connection);
  }
  int32_t pin = net.WPS_GeneratePin();
  // This PIN is made at run time, so its text is kept for the search below.
  std::string pinText = std::to_string(pin);
  for (const std::string& digits : {wrongPin, pinText}) {
    auto* wps = Ew::New<Structures::WPS_Connection>();
    wps->OwnPin = 1;
    wps->NetworkName = S("HomeNet");
    wps->Pin = S(digits);
    net.WPS_Join(wps);
    // Gives the simulated set time to work on this attempt before the next one starts.
    XPMSIM_Pump(2000);
  }
  wrapper->PersistentData->PutPin(S("Password"), S(parentalPin));
  // A PIN that does not match, to cover the failing comparison with the stored one.
  wrapper->PersistentData->CheckPin(S("Password"), S("0000"));
  wrapper->SetUsernamePassword(S("viewer"), S(guidePassword));
  net.WLAN_ScanAccessPoint(S(""));
  XPMSIM_Pump(3000);
  net.WLAN_LoadAccessPoints();
  net.WLAN_GetStatus();

  // The capture ends here, before the first check, so that failure messages go to the real output.
  std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  std::string logs = Logs();
  // An empty string would be found at position 0 of any text, so the lengths show first that there
  // is a real value to search for.
  ASSERT_EQ(esn.size(), 23u);
  ASSERT_EQ(widevine.size(), 16u);
  ASSERT_GT(pin, 0);
  ASSERT_TRUE(XPMSIM_JoinedNetwork(nullptr, 0)) << "the operations ran";
  ASSERT_NE(logs.find("XPM_WLAN_JoinNetwork(HomeNet)"), std::string::npos) << "the call log was on";
  for (const std::string& secret : {esn, widevine, key, wrongKey, pinText, wrongPin, parentalPin, guidePassword}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(output.find(secret), std::string::npos) << output;
    EXPECT_EQ(logs.find(secret), std::string::npos) << logs;
  }
}

}  // namespace
