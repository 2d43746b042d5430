// The simulated set's 3D picture: what an input's device sends, the report
// when the main window's input changes its 3D format, leaving 3D on an input
// change, and a model without a 3D panel refusing every 3D call.
#include <cstdio>
#include <fstream>

#include "lineup_fixture.h"
#include "platform/xpm_3d.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_oem.h"

namespace XpmTest {
namespace {

constexpr int kModelCode = 38;
// Each input stands for one case the tests rely on: 15 sends plain 2D (format 1), 17 sends 3D
// format 2, and 16 has nothing attached, so its format reads 0.
constexpr int kHdmi = 15, kHdmi3D = 17, kHdmiNoDevice = 16;

class ThreeDTest : public LineupTest {
 protected:
  void SetUp() override {
    LineupTest::SetUp();
    XPMSIM_Reset3D();
  }
  void TearDown() override {
    // Undoes the property the no-3D test sets. Doing it here covers a test that stops early at a
    // failed ASSERT, since TearDown still runs.
    XPM_SetExtOemProperty(kModelCode, 0);
    XPMSIM_Reset3D();
    LineupTest::TearDown();
  }
  // A failed call is recorded by the EXPECT and 0 comes back, the same value as for no picture, so
  // look for that failure first when a 0 is unexpected.
  static int32_t Input() {
    int32_t input = 0, mode = 0, display = 0;
    EXPECT_EQ(0, XPM_3DTV_GetVideoStatus(&input, &mode, &display));
    return input;
  }
  // Filters everything delivered since `reports` was last cleared, in order of delivery; a test
  // clears it between steps to count one change alone.
  std::vector<Delivered> ThreeDReports() {
    std::vector<Delivered> found;
    for (const Delivered& report : reports)
      if (report.kind == XPM_KIND_REPORT_3DMODE) found.push_back(report);
    return found;
  }
};

TEST_F(ThreeDTest, EachInputSendsItsOwnFormatAndTheSetReportsAChange) {
  EXPECT_EQ(Input(), 1) << "a tuned channel with a signal is 2D";
  ASSERT_EQ(0, XPM_SetSource(nullptr, kHdmi3D));
  EXPECT_EQ(Input(), 2);
  // The status call above already gives the new format, but the report is due 800 ms after the
  // switch: 799 ms must bring nothing and one more must bring it.
  XPMSIM_Pump(799);
  EXPECT_TRUE(ThreeDReports().empty()) << "the format is found once the picture has come in";
  XPMSIM_Pump(1);
  std::vector<Delivered> found = ThreeDReports();
  ASSERT_EQ(found.size(), 1u);
  // Two 32-bit words fill bytes 0 to 7, so the two single-byte fields checked below are at 8 and
  // 9.
  ASSERT_EQ(found[0].bytes.size(), 10u);
  EXPECT_EQ(found[0].words[0], 0);
  EXPECT_EQ(found[0].words[1], kHdmi3D);
  EXPECT_EQ(found[0].bytes[8], 1) << "3D came in";
  EXPECT_EQ(found[0].bytes[9], 2);

  reports.clear();
  ASSERT_EQ(0, XPM_SetSource(nullptr, kHdmi));
  XPMSIM_Pump(1000);
  found = ThreeDReports();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].bytes[8], 0);
  EXPECT_EQ(found[0].bytes[9], 1);

  reports.clear();
  ASSERT_EQ(0, XPM_SetSource(nullptr, kHdmiNoDevice));
  EXPECT_EQ(Input(), 0) << "no device, no picture";
  // No pump between the two switches, so no time passes on the input without a device. The last
  // reported format was 1 and the set finds 1 again.
  ASSERT_EQ(0, XPM_SetSource(nullptr, kHdmi));
  XPMSIM_Pump(1000);
  EXPECT_TRUE(ThreeDReports().empty()) << "back on the 2D input before the set looked: nothing changed";
}

TEST_F(ThreeDTest, AnInputChangeLeavesThreeDAndForgetsWhatATestSaid) {
  ASSERT_EQ(0, XPM_SetSource(nullptr, kHdmi));
  // Overrides the format of an input that sends 1 by itself; after the switch to the 3D input the
  // status must be that input's own 2, not this 3.
  XPMSIM_Set3DInput(3);
  EXPECT_EQ(Input(), 3);
  ASSERT_EQ(0, XPM_3DTV_SetMode(3));
  ASSERT_EQ(0, XPM_3DTV_SetOutput(1));
  ASSERT_EQ(0, XPM_SetSource(nullptr, kHdmi3D));
  int32_t mode = 0, output = 0;
  XPMSIM_Get3DState(&mode, &output, nullptr);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(output, 0);
  EXPECT_EQ(Input(), 2);
}

TEST_F(ThreeDTest, AModelWithoutThreeDRefusesTheCallsAndReportsNothing) {
  ASSERT_EQ(0, XPM_SetExtOemProperty(kModelCode, 6));
  int32_t input = 0, mode = 0, display = 0;
  EXPECT_EQ(XPM_ERR_NOT_SUPPORTED, XPM_3DTV_GetVideoStatus(&input, &mode, &display));
  EXPECT_EQ(XPM_ERR_NOT_SUPPORTED, XPM_3DTV_SetMode(2));
  EXPECT_EQ(XPM_ERR_NOT_SUPPORTED, XPM_3DTV_SetOutput(1));
  EXPECT_EQ(XPM_ERR_NOT_SUPPORTED, XPM_3DTV_Set3DLRReverse(1));
  ASSERT_EQ(0, XPM_SetSource(nullptr, kHdmi3D));
  // Longer than the 800 ms a report takes, so an empty list means none was sent rather than not
  // yet.
  XPMSIM_Pump(1000);
  EXPECT_TRUE(ThreeDReports().empty());
}

TEST_F(ThreeDTest, TheLineupSaysWhatAnInputSendsAndRefusesNonsense) {
  struct Case {
    const char* line;
    const char* error;  // null: loads
  };
  // Only source 1 is listed in the file written below, so 9 fails on the source, 7 lies just past
  // the highest format, and the last line lacks its format.
  const Case cases[] = {
      {"3d 1 3", nullptr},
      {"3d 1 -2", nullptr},
      {"3d 1 7", "broken_3d.txt:2: 3d: <listed source> <format: -2 unsupported, 0 none, 1 2D, 2-6 3D>"},
      {"3d 9 2", "broken_3d.txt:2: 3d: <listed source> <format: -2 unsupported, 0 none, 1 2D, 2-6 3D>"},
      {"3d 1", "broken_3d.txt:2: 3d: <listed source> <format: -2 unsupported, 0 none, 1 2D, 2-6 3D>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    {
      // The inner block closes the stream, which flushes the text to disk before the loader opens
      // the file.
      std::ofstream out("broken_3d.txt");
      // The line under test comes second, hence the ":2:" in the expected messages.
      out << "source 1 5 1 HDMI\n" << c.line << "\nstart source 0 1\n";
    }
    char error[256] = "";
    int status = XPMSIM_LoadLineup("broken_3d.txt", error, sizeof error);
    if (c.error) {
      EXPECT_NE(status, 0);
      EXPECT_STREQ(error, c.error);
    } else {
      EXPECT_EQ(status, 0) << error;
    }
  }
  std::remove("broken_3d.txt");
  char error[256] = "";
  // Replaces the one-source lineup that the accepted cases loaded.
  ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
}

}  // namespace
}  // namespace XpmTest
