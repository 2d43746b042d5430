/*
 * Moves channels in and out of rings, names and describes the tuned channel, and runs channel
 * scans, all through the wrapper and over the simulated middleware. The tests check a result in
 * three ways: by the returned status, by the simulation's state and by its call log, which is
 * emptied where only later calls should count. Scan results take another path: XPMSIM_Pump runs
 * the scan, the simulation hands each report to Collect, and Collect appends a copy to the test's
 * vector. The sink has to be set before the scan starts and removed while that vector still
 * exists.
 */
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

using WrapperTests::Channel;

TEST_F(WrapperTest, RingChangesReachTheMiddleware) {
  EXPECT_EQ(0, wrapper->AddChannelToRing(2, Channel(11, 1)));
  EXPECT_TRUE(wrapper->IsChannelInRing(2, 11, 1));
  // The pair -1, -1 removes every channel, so ring 0 is empty afterwards. These changes raise no
  // event on the root, and a channel that is not stored, 99.1, is refused.
  EXPECT_EQ(0, wrapper->RemoveChannelFromRing(0, Channel(-1, -1)));
  EXPECT_EQ(0, wrapper->GetNumChannelsInRing(0));
  EXPECT_TRUE(wrapper->IsChannelRingEmpty(0, false));
  EXPECT_TRUE(root->events.empty());
  EXPECT_NE(0, wrapper->AddChannelToRing(0, Channel(99, 1)));
}

TEST_F(WrapperTest, PhysicalChannelsJoinAndLeaveARing) {
  testing::internal::CaptureStdout();
  // Physical channel 28 carries 4.1, 4.2 and 4.3. Ring 1 already holds 4.1, so only the other two
  // are added and printed.
  wrapper->AddPhysicalChannelsToRing(1, 28);
  EXPECT_EQ("Add Channel 4.2 to master ring 1\nAdd Channel 4.3 to master ring 1\n",
            testing::internal::GetCapturedStdout());
  XPMSIM_ClearCalls();
  // All already in: only the reads, the list still released (leak check).
  wrapper->AddPhysicalChannelsToRing(1, 28);
  EXPECT_TRUE(CallsOf("XPM_AddChannelToRing").empty());
  // One membership read for each of the three channels decides that nothing has to be added.
  EXPECT_EQ(3u, CallsOf("XPM_IsChannelInRing").size());
  testing::internal::CaptureStdout();
  wrapper->RemovePhysicalChannelsFromRing(1, 28);
  EXPECT_EQ("Remove Channel 4.1 from ring 1\nRemove Channel 4.2 from ring 1\nRemove Channel 4.3 from ring 1\n",
            testing::internal::GetCapturedStdout());
  // Only the channels of physical channel 28 leave; three others stay in the ring.
  EXPECT_EQ(3, wrapper->GetNumChannelsInRing(1));
  // A physical channel without stored channels changes nothing.
  XPMSIM_ClearCalls();
  wrapper->AddPhysicalChannelsToRing(1, 50);
  // Status 2 ends the method before it touches the ring, so the failed lookup is the only call.
  EXPECT_EQ((std::vector<std::string>{"XPM_GetVirtualChannels(50) = 2"}), Calls());
}

TEST_F(WrapperTest, ChannelNamesAreCutToTheirRecord) {
  // Forty characters: 26 letters, ten digits and four more letters. The record takes 36, so the
  // final abcd is cut. A null name is sent as an empty string.
  XString forty = EwNewStringAnsi("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
  ASSERT_EQ(0, wrapper->SetChannelName(Channel(7, 2), forty));
  ASSERT_EQ(0, wrapper->SetChannelName(Channel(7, 1), nullptr));
  EXPECT_EQ((std::vector<std::string>{"XPM_SetChannelName(7, 2, \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\")",
                                      "XPM_SetChannelName(7, 1, \"\")"}),
            CallsOf("XPM_SetChannelName"));
  // Tuning to 7.2 makes it the channel that GetCurrentChannelInfo describes, so the cut name can
  // be read back.
  ASSERT_EQ(0, XPM_SetChannel(0, 7, 2));
  Structures::ChannelData* info = wrapper->GetCurrentChannelInfo();
  EXPECT_EQ(0, EwCompString(info->Name, EwNewStringAnsi("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")));
}

TEST_F(WrapperTest, CurrentChannelInformation) {
  ASSERT_EQ(0, XPM_SetChannel(0, 13, 3));
  Structures::ChannelData* info = wrapper->GetCurrentChannelInfo();
  EXPECT_EQ(13, info->Major);
  EXPECT_EQ(3, info->Minor);
  EXPECT_EQ(0, EwCompString(info->Name, u"WORLD"));
  EXPECT_TRUE(info->Digital);
  EXPECT_EQ(1, info->Info1);  // locked
  // 3.0 is an analog channel without a name, and its name reads as null.
  ASSERT_EQ(0, XPM_SetChannel(0, 3, 0));
  info = wrapper->GetCurrentChannelInfo();
  EXPECT_FALSE(info->Digital);
  EXPECT_EQ(nullptr, info->Name.get());
  // The information call failing leaves the name empty.
  XPMSIM_FailCall("XPM_GetChannelInfo", 2);
  // The channel number does not depend on the failing call: Major is still 13, while the name and
  // the digital flag keep their empty values.
  ASSERT_EQ(0, XPM_SetChannel(0, 13, 3));
  info = wrapper->GetCurrentChannelInfo();
  EXPECT_EQ(13, info->Major);
  EXPECT_EQ(nullptr, info->Name.get());
  EXPECT_FALSE(info->Digital);
  // An external input: the placeholder.
  ASSERT_EQ(0, wrapper->SetSource(0, 15));
  info = wrapper->GetCurrentChannelInfo();
  EXPECT_EQ(0, EwCompString(info->Name, u"Channel Name"));
  EXPECT_TRUE(info->Digital);
  EXPECT_EQ(0, info->Major);
}

TEST_F(WrapperTest, SignalAndPhysicalChannelOfTheTunedChannel) {
  // The channel number and its carrier differ: 11.1 is received on physical channel 33. 9.1 is not
  // stored here; the scan test below finds it.
  ASSERT_EQ(0, XPM_SetChannel(0, 11, 1));
  EXPECT_EQ(64, wrapper->GetSignalStrength());
  EXPECT_EQ(33, wrapper->GetCurrentPhysicalChannel());
  EXPECT_TRUE(wrapper->IsDigitalChannel(11, 1));
  EXPECT_FALSE(wrapper->IsChannelExist(9, 1));
}

// A copy of one scan report that stays valid after the callback returns. A report without a
// payload has a zeroed head and no pairs.
struct Report {
  uint32_t kind;
  XPM_ScanProgress head;
  std::vector<XPM_VirtualChannel> pairs;
};

// Splits a payload into the progress head and the channel pairs that follow it. A head with two
// pairs behind it gives a count of 2, and leftover bytes too few for a pair are ignored. The
// context must be the vector of reports passed along with this function.
void Collect(void* context, uint32_t kind, const void* data, uint32_t length) {
  Report report{kind, {}, {}};
  // The length test comes before the subtraction below, which is unsigned and would wrap to a huge
  // count for a payload shorter than the head.
  if (data && length >= sizeof report.head) {
    std::memcpy(&report.head, data, sizeof report.head);
    size_t count = (length - sizeof report.head) / sizeof(XPM_VirtualChannel);
    report.pairs.resize(count);
    // With no pairs the vector may have no storage, so the copy is skipped rather than given a
    // null pointer.
    if (count) std::memcpy(report.pairs.data(), static_cast<const char*>(data) + sizeof report.head, count * sizeof(XPM_VirtualChannel));
  }
  static_cast<std::vector<Report>*>(context)->push_back(report);
}

TEST_F(WrapperTest, ChannelScanShowsScanningThenReportsProgressAndTheResult) {
  std::vector<Report> reports;
  XPMSIM_SetReportSink(&Collect, &reports);
  ASSERT_EQ(0, wrapper->StartChannelScan(0, false, true, true, 70000, -1));
  // The display changes before the scan starts. The last two arguments are cut to 16 bits: 70000 -
  // 65536 = 4464, and -1 becomes 65535.
  EXPECT_EQ((std::vector<std::string>{"BCM_DisplayChannelNumber(2, 0, 0) = 0", "XPM_StartChannelScan(0, 0, 1, 1, 4464, 65535) = 0"}),
            Calls());
  int32_t mode = 0;
  XPMSIM_GetFrontDisplay(&mode, nullptr, nullptr);
  EXPECT_EQ(2, mode);
  XPMSIM_Pump(10000);
  // Removed as soon as the scan has ended, because the sink points at a local vector.
  XPMSIM_SetReportSink(nullptr, nullptr);
  // 35 progress reports, the last at 100 percent, and one completion report. The channels found
  // are gathered from the progress reports alone.
  ASSERT_EQ(36u, reports.size());
  std::vector<std::pair<int32_t, int32_t>> found;
  for (size_t i = 0; i < 35; ++i) {
    EXPECT_EQ(XPM_REPORT_FULL_SCAN_PROGRESS, reports[i].kind);
    for (const XPM_VirtualChannel& pair : reports[i].pairs) found.push_back({pair.major, pair.minor});
  }
  EXPECT_EQ(100, reports[34].head.percent);
  EXPECT_EQ(XPM_REPORT_FULL_SCAN_COMPLETED, reports.back().kind);
  // Digital only, in physical order: 7, 27, 28, 31, 33, 36.
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{
                {7, 1}, {7, 2}, {9, 1}, {9, 2}, {4, 1}, {4, 2}, {4, 3}, {13, 1}, {13, 2}, {13, 3}, {11, 1}, {2, 1}, {2, 2}}),
            found);
  // The additive scan put the new station into the master ring.
  EXPECT_TRUE(wrapper->IsChannelInRing(0, 9, 1));
  // The analog 3.0 was not among the channels found, yet it stays in the ring because the scan
  // adds and does not replace.
  EXPECT_TRUE(wrapper->IsChannelInRing(0, 3, 0));
  XPMSIM_GetFrontDisplay(&mode, nullptr, nullptr);
  EXPECT_EQ(3, mode);
}

TEST_F(WrapperTest, ScansStopAndGuideScansPassTheirValues) {
  ASSERT_EQ(0, wrapper->StartSingleChannelScan(27, true, true, true, false, false));
  // A single-channel scan is running, so stopping the full scan fails and only the matching stop
  // succeeds.
  EXPECT_NE(0, wrapper->AbortChannelScan());
  EXPECT_EQ(0, wrapper->AbortSingleChannelScan());
  ASSERT_EQ(0, wrapper->StartEPGChannelScan(1, 0, 2, 36));
  EXPECT_EQ(0, wrapper->AbortEPGChannelScan());
  ASSERT_EQ(0, wrapper->StartEPGSingleChannelScan(0, 1, 79));
  // The guide calls reorder their arguments: 2 and 36 move ahead and the leading 1 goes last, and
  // in the single scan 79 moves ahead of 1.
  EXPECT_EQ((std::vector<std::string>{"XPM_StartChannelDiscovery(27, 1, 1, 1, 0, 0)", "XPM_AbortChannelScan()",
                                      "XPM_AbortChannelDiscovery()", "XPM_EPG_FullChannelScan(0, 2, 36, 0, 1)",
                                      "XPM_EPG_AbortScan(0)", "XPM_EPG_SingleChannelScan(0, 79, 1, 0)"}),
            [] {
              std::vector<std::string> xpm;
              // Keeps the XPM_ calls and cuts each before its status, so display calls and return
              // values do not enter the comparison.
              for (const std::string& call : Calls())
                if (call.rfind("XPM_", 0) == 0) xpm.push_back(call.substr(0, call.find(" = ")));
              return xpm;
            }());
  testing::internal::CaptureStdout();
  // Both lookups print the channel asked for and return null, even for the stored channels 4.1 and
  // 4.2.
  EXPECT_EQ(nullptr, wrapper->GetRealVirtualChannel(4, 1));
  EXPECT_EQ(nullptr, wrapper->GetPATVirtualChannel(4, 2));
  EXPECT_EQ("get real 4.1 \nget pat id of 4.2 \n", testing::internal::GetCapturedStdout());
}

}  // namespace
