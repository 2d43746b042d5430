/*
 * Runs channel scans, single-channel discoveries and guide scans on the simulated tuner and checks
 * both what they report and what they leave in the channel map. The usual path is to start a scan,
 * move the simulation on with XPMSIM_Pump, then read the fixture's `reports`, where progress comes
 * first and the closing report last. Head and Pairs unpack a report's bytes, FoundIn adds up the
 * channels found over a run, and Stored asks the map itself. A test that runs several scans clears
 * `reports` between them when it counts them by position.
 */
#include <cstdio>
#include <fstream>

#include "tests/platform_xpm/lineup_fixture.h"

namespace {

using XpmTest::Delivered;
using XpmTest::LineupTest;

// Copies no more than the report holds, so a short report fails the size check and leaves the
// remaining fields of the head zero.
XPM_ScanProgress Head(const Delivered& report) {
  XPM_ScanProgress head{};
  EXPECT_GE(report.bytes.size(), sizeof head);
  std::memcpy(&head, report.bytes.data(), std::min(sizeof head, report.bytes.size()));
  return head;
}

// The head's count sizes the list and its pairs_offset says where the copy begins. The size check
// demands that the report holds the head and the pairs and nothing more.
std::vector<XPM_VirtualChannel> Pairs(const Delivered& report) {
  XPM_ScanProgress head = Head(report);
  std::vector<XPM_VirtualChannel> pairs(static_cast<size_t>(head.count));
  EXPECT_EQ(sizeof head + pairs.size() * sizeof(XPM_VirtualChannel), report.bytes.size());
  if (!pairs.empty()) std::memcpy(pairs.data(), report.bytes.data() + head.pairs_offset, pairs.size() * sizeof pairs[0]);
  return pairs;
}

// The status of the lookup is the answer; the channel's details are thrown away.
bool Stored(int major, int minor) {
  XPM_ChannelInfo info{};
  return XPM_GetChannelInfo(major, minor, &info) == 0;
}

TEST_F(LineupTest, FullScanReportsEveryPhysicalChannelThenStoresWhatItFound) {
  ASSERT_EQ(0, XPM_StartChannelScan(0, 1, 1, 0, 0, 0));
  // While a scan is under way, both a second scan and a channel change are turned away as busy.
  EXPECT_EQ(XPM_ERR_BUSY, XPM_StartChannelScan(0, 1, 1, 0, 0, 0));
  EXPECT_EQ(XPM_ERR_BUSY, XPM_SetChannel(0, 4, 1));
  XPMSIM_Pump(10000);
  EXPECT_EQ(0, XPMSIM_ScanState());
  ASSERT_EQ(36u, reports.size());  // physical 2 to 36, then the end
  int found = 0;
  // Stops one short of the end because the last report is the completion, which carries the total
  // in `words`. Progress report i belongs to physical channel i + 2, so index 25 is channel 27 and
  // index 34 is channel 36, the last.
  for (size_t i = 0; i + 1 < reports.size(); ++i) {
    ASSERT_EQ(XPM_REPORT_FULL_SCAN_PROGRESS, reports[i].kind);
    XPM_ScanProgress head = Head(reports[i]);
    EXPECT_EQ(static_cast<int>(i) + 2, head.physical);
    found += head.count;
  }
  EXPECT_EQ(100, Head(reports[34]).percent);
  XPM_ScanProgress rf27 = Head(reports[25]);
  EXPECT_EQ(27, rf27.physical);
  EXPECT_EQ(2, rf27.scan_type);
  EXPECT_EQ(36, rf27.pairs_offset);
  std::vector<XPM_VirtualChannel> pairs = Pairs(reports[25]);
  ASSERT_EQ(2u, pairs.size());
  EXPECT_EQ(9, pairs[0].major);
  EXPECT_EQ(2, pairs[1].minor);
  EXPECT_EQ(XPM_REPORT_FULL_SCAN_COMPLETED, reports.back().kind);
  EXPECT_EQ(std::vector<int32_t>{found}, reports.back().words);
  int in = 0, master = 0, favourites = -1;
  // Ring 0 must grow to exactly the number of channels reported, while ring 1 stays empty: a scan
  // adds nothing to it.
  ASSERT_EQ(0, XPM_IsChannelInRing(0, 9, 1, &in));
  EXPECT_EQ(1, in);
  ASSERT_EQ(0, XPM_GetNumChannelsInRing(0, &master));
  EXPECT_EQ(found, master);
  ASSERT_EQ(0, XPM_GetNumChannelsInRing(1, &favourites));
  EXPECT_EQ(0, favourites);
}

TEST_F(LineupTest, DigitalOnlyScanLeavesAnalogStationsOut) {
  // The second argument is 0 here and 1 in the full scan above; with it 0, 3-0 stays out of the
  // map and 9-2 is still stored.
  ASSERT_EQ(0, XPM_StartChannelScan(0, 0, 1, 0, 0, 0));
  XPMSIM_Pump(10000);
  EXPECT_FALSE(Stored(3, 0));
  EXPECT_TRUE(Stored(9, 2));
}

TEST_F(LineupTest, AbortedScanKeepsTheChannelMap) {
  ASSERT_EQ(0, XPM_StartChannelScan(0, 1, 1, 0, 0, 0));
  XPMSIM_Pump(1000);
  ASSERT_EQ(0, XPM_AbortChannelScan());
  XPMSIM_Pump(10000);
  // Ten reports came before the abort and its own makes eleven. The long pump after the abort adds
  // none, so the scan has really stopped.
  ASSERT_EQ(11u, reports.size());
  EXPECT_EQ(XPM_REPORT_FULL_SCAN_ABORTED, reports.back().kind);
  // 9-1 sits on physical 27, which the scan had not reached, and 13-3 was in the map beforehand.
  // With no scan left to stop, a second abort fails.
  EXPECT_FALSE(Stored(9, 1));
  EXPECT_TRUE(Stored(13, 3));
  EXPECT_NE(0, XPM_AbortChannelScan());
}

TEST_F(LineupTest, SingleChannelDiscoveryStoresAndReportsTheChannelsOfOnePhysicalChannel) {
  ASSERT_EQ(0, XPM_StartChannelDiscovery(27, 1, 1, 1, 0, 0));
  XPMSIM_Pump(1000);
  // Discovery sends no progress: its one closing report has the same layout as a progress report,
  // so Pairs can read it.
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(XPM_REPORT_SINGLE_SCAN_COMPLETED, reports[0].kind);
  EXPECT_EQ(2u, Pairs(reports[0]).size());
  EXPECT_TRUE(Stored(9, 1));
  EXPECT_TRUE(Stored(9, 2));
}

TEST_F(LineupTest, GuideScanWalksTheMasterChannelsOfTheRange) {
  ASSERT_EQ(0, XPM_EPG_FullChannelScan(0, 28, 31, 0, 0));
  XPMSIM_Pump(10000);
  // 4-1, 4-2, 4-3 on 28 and 13-1 to 13-3 on 31.
  ASSERT_EQ(7u, reports.size());
  const Delivered& first = reports[0];
  ASSERT_EQ(XPM_REPORT_EPG_SCAN_PROGRESS, first.kind);
  // The two counters are 16 bits wide at bytes 6 and 8, so they are copied from the raw bytes; a
  // 32-bit word would mix the first with its neighbour.
  uint16_t scanned = 0, total = 0;
  std::memcpy(&scanned, first.bytes.data() + 6, 2);
  std::memcpy(&total, first.bytes.data() + 8, 2);
  EXPECT_EQ(1, scanned);
  EXPECT_EQ(6, total);
  EXPECT_EQ(4, first.words[3]);
  EXPECT_EQ(1, first.words[4]);
  EXPECT_EQ(XPM_REPORT_EPG_SCAN_COMPLETED, reports.back().kind);
}

}  // namespace

namespace {

using XpmTest::Delivered;
using XpmTest::LineupTest;

// Reports of other kinds are skipped because only these two are read as starting with an
// XPM_ScanProgress.
int FoundIn(const std::vector<Delivered>& reports) {
  int found = 0;
  for (const Delivered& report : reports)
    if (report.kind == XPM_REPORT_FULL_SCAN_PROGRESS || report.kind == XPM_REPORT_SINGLE_SCAN_COMPLETED) {
      XPM_ScanProgress head{};
      std::memcpy(&head, report.bytes.data(), sizeof head);
      found += head.count;
    }
  return found;
}

TEST_F(LineupTest, AnUnpluggedInputFindsNothingButStillWalksItsChannels) {
  ASSERT_EQ(0, XPMSIM_SetMediumPlugged(0, 0));
  // Input 0 is the antenna and 1 the cable, the same numbers the scan takes as its first argument;
  // 2 is out of range.
  EXPECT_EQ(XPM_ERR_INVALID_ARGUMENT, XPMSIM_SetMediumPlugged(2, 0));
  ASSERT_EQ(0, XPM_StartChannelScan(0, 1, 1, 0, 0, 0));
  XPMSIM_Pump(10000);
  // Every physical channel, the end, then the tuner finds its map empty.
  ASSERT_EQ(37u, reports.size());
  EXPECT_EQ(0, FoundIn(reports));
  // Indexes 0 to 34 are the 35 physical channels, so the completion is at 35 and the empty-map
  // report at 36.
  EXPECT_EQ(XPM_REPORT_FULL_SCAN_COMPLETED, reports[35].kind);
  EXPECT_EQ(std::vector<int32_t>{0}, reports[35].words);
  EXPECT_EQ(XPM_REPORT_CHANNEL_MAP_EMPTY, reports.back().kind);
  int master = -1;
  ASSERT_EQ(0, XPM_GetNumChannelsInRing(0, &master));
  EXPECT_EQ(0, master) << "a full scan that found nothing leaves an empty map";

  reports.clear();
  ASSERT_EQ(0, XPM_StartChannelDiscovery(27, 1, 1, 1, 0, 0));
  XPMSIM_Pump(1000);
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(0, FoundIn(reports));

  // The cable input is still plugged in.
  reports.clear();
  ASSERT_EQ(0, XPM_StartChannelScan(1, 1, 1, 0, 0, 0));
  XPMSIM_Pump(20000);
  // Finding channels here shows that unplugging input 0 left input 1 alone.
  EXPECT_EQ(13, FoundIn(reports));
}

TEST_F(LineupTest, TheLineupCanLeaveAnInputUnplugged) {
  const char* path = "unplugged_lineup.txt";
  {
    // The inner block closes the stream, so the text is on disk before the lineup is loaded.
    std::ofstream out(path);
    out << "source 0 1 1 Tuner\nrange cable 2 5\nunplugged cable\nchannel cable 3 3-0 ntsc 73 - 0 -\n";
  }
  char error[256] = "";
  ASSERT_EQ(0, XPMSIM_LoadLineup(path, error, sizeof error)) << error;
  ASSERT_EQ(0, XPM_StartChannelScan(1, 1, 1, 0, 0, 0));
  XPMSIM_Pump(10000);
  // The range 2 to 5 gives four progress reports and the end makes five. The station listed on
  // cable 3 is not found, as its input is unplugged.
  ASSERT_EQ(5u, reports.size());
  EXPECT_EQ(0, FoundIn(reports));
  {
    std::ofstream out(path);
    out << "source 0 1 1 Tuner\nunplugged satellite\n";
  }
  EXPECT_NE(0, XPMSIM_LoadLineup(path, error, sizeof error));
  EXPECT_STREQ("unplugged_lineup.txt:2: unplugged: ant or cable expected", error);
  std::remove(path);
}

TEST_F(LineupTest, AScanThatIsToldToFailDoesNotStart) {
  // The simulator hands the given code back from the named call until it is set to 0 again. The
  // refused start must leave no scan state and no later reports, and the same call then succeeds.
  XPMSIM_FailCall("XPM_StartChannelScan", 7);
  EXPECT_EQ(7, XPM_StartChannelScan(0, 1, 1, 0, 0, 0));
  EXPECT_EQ(0, XPMSIM_ScanState());
  XPMSIM_Pump(10000);
  EXPECT_TRUE(reports.empty());
  XPMSIM_FailCall("XPM_StartChannelScan", 0);
  EXPECT_EQ(0, XPM_StartChannelScan(0, 1, 1, 0, 0, 0));
  EXPECT_EQ(1, XPMSIM_ScanState());
}

// Unlike a channel scan, which still walks an unplugged input, a guide scan over 2 to 69 sends its
// completion alone, with no progress before it.
TEST_F(LineupTest, AGuideScanWithoutSignalEndsAtOnce) {
  ASSERT_EQ(0, XPMSIM_SetMediumPlugged(0, 0));
  ASSERT_EQ(0, XPM_EPG_FullChannelScan(0, 2, 69, 0, 0));
  XPMSIM_Pump(1000);
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(XPM_REPORT_EPG_SCAN_COMPLETED, reports[0].kind);
}

}  // namespace
