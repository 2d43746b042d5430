// The simulated USB disk's tools and the time-shift's trick speeds: the
// format and the speed test report on the timeline, the disk's size is its
// own, and the winding speeds step up and wrap back to play.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/xpm_channels.h"
#include "platform/xpm_disk_tools.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_status.h"
#include "platform_fixture.h"

namespace {

// Holds its own copy of the bytes, so a test can look at a report long after the sink has
// returned.
struct DiskReport {
  uint32_t kind;
  std::vector<unsigned char> data;
};
// Outside the fixture because the sink captures nothing and is given a null context. SetUp clears
// it, or a test would count the reports of the one before.
std::vector<DiskReport> diskReports;

class DiskToolsTest : public SimulatedSet {
 protected:
  void SetUp() override {
    SimulatedSet::SetUp();
    diskReports.clear();
    XPMSIM_SetReportSink(
        [](void*, uint32_t kind, const void* data, uint32_t length) {
          // Other kinds on the timeline are dropped, so the tests can count exact numbers of disk
          // results.
          if (kind == XPM_KIND_USB_FORMAT || kind == XPM_KIND_PVR_PERF_STATUS)
            diskReports.push_back({kind, std::vector<unsigned char>(static_cast<const unsigned char*>(data),
                                                                    static_cast<const unsigned char*>(data) + length)});
        },
        nullptr);
  }
  void TearDown() override {
    // The sink goes before the simulated set is torn down, the reverse of the order in SetUp.
    XPMSIM_SetReportSink(nullptr, nullptr);
    SimulatedSet::TearDown();
  }
  // The disk's folder on the host, below the test's root. The middleware's calls name the same
  // disk without the root, as /mnt/removable/usba.
  std::string Disk() const { return root_ + "/mnt/removable/usba"; }
  // Making the folder is what puts the disk in: before it the format answers that there is no
  // medium. The file gets one byte and is then stretched to the wanted size, so that even
  // gigabytes need not be written.
  void MountWithFile(uint64_t bytes) {
    std::filesystem::create_directories(Disk() + "/RECORD");
    std::ofstream(Disk() + "/RECORD/show.ts").put('x');
    std::filesystem::resize_file(Disk() + "/RECORD/show.ts", bytes);
  }
  // Takes a byte offset and copies, since the bytes have no alignment for an int32_t. The report
  // must hold four bytes from there on.
  static int32_t Word(const DiskReport& report, size_t at) {
    int32_t value = 0;
    std::memcpy(&value, report.data.data() + at, sizeof value);
    return value;
  }
};

TEST_F(DiskToolsTest, FormatReportsItsResultAfterItsTimeAndOnlyThenErases) {
  EXPECT_EQ(XPM_ERR_NO_MEDIA, XPM_USB_Format_Start());
  MountWithFile(4096);
  ASSERT_EQ(0, XPM_USB_Format_Start());
  EXPECT_EQ(XPM_ERR_BUSY, XPM_USB_Format_Start()) << "one format at a time";
  // One millisecond short of the format's time and then the last one, which pins down that neither
  // the report nor the erasing comes early.
  XPMSIM_Pump(XPMSIM_DISK_FORMAT_MS - 1);
  EXPECT_TRUE(diskReports.empty());
  EXPECT_TRUE(std::filesystem::exists(Disk() + "/RECORD/show.ts"));
  XPMSIM_Pump(1);
  ASSERT_EQ(diskReports.size(), 1u);
  EXPECT_EQ(diskReports[0].kind, static_cast<uint32_t>(XPM_KIND_USB_FORMAT));
  EXPECT_EQ(Word(diskReports[0], 0), 0);
  // What stays is the disk's own recordings' database.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(Disk())) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{".recordings.txt"});
  EXPECT_TRUE(std::filesystem::exists(root_ + "/mnt/removable")) << "nothing above the disk goes";
  // Three starts were asked for, but those answered with no medium and busy do not count as
  // formats.
  EXPECT_EQ(XPMSIM_GetRecorder().formats, 1);
}

TEST_F(DiskToolsTest, AFailedOrSilentFormatKeepsTheFiles) {
  MountWithFile(4096);
  XPMSIM_SetFormatResult(5);
  // The start succeeds even though the format will fail; the failure comes only in the report,
  // which carries the 5 set above.
  ASSERT_EQ(0, XPM_USB_Format_Start());
  XPMSIM_Pump(XPMSIM_DISK_FORMAT_MS);
  ASSERT_EQ(diskReports.size(), 1u);
  EXPECT_EQ(Word(diskReports[0], 0), 5);
  EXPECT_TRUE(std::filesystem::exists(Disk() + "/RECORD/show.ts"));

  XPMSIM_SetFormatResult(0);
  XPMSIM_HoldDiskResults(1);
  ASSERT_EQ(0, XPM_USB_Format_Start());
  XPMSIM_Pump(10 * XPMSIM_DISK_FORMAT_MS);
  EXPECT_EQ(diskReports.size(), 1u) << "a hanging disk never answers";
  EXPECT_TRUE(std::filesystem::exists(Disk() + "/RECORD/show.ts"));
}

TEST_F(DiskToolsTest, TheSpeedTestReportsSpeedSizesAndFileSystem) {
  MountWithFile(10u * 1024 * 1024);
  XPMSIM_SetDiskSpeed(23.7);
  ASSERT_EQ(0, XPM_USB_Test());
  XPMSIM_Pump(XPMSIM_DISK_TEST_MS);
  ASSERT_EQ(diskReports.size(), 1u);
  const DiskReport& report = diskReports[0];
  EXPECT_EQ(report.kind, static_cast<uint32_t>(XPM_KIND_PVR_PERF_STATUS));
  // The copy below reads a whole structure, so a shorter report must stop the test here. A longer
  // one is allowed.
  ASSERT_GE(report.data.size(), sizeof(XPMSIM_DiskTestReport));
  XPMSIM_DiskTestReport fields{};
  std::memcpy(&fields, report.data.data(), sizeof fields);
  EXPECT_EQ(fields.status, 0);
  EXPECT_EQ(fields.total_kb, XPMSIM_DISK_DEFAULT_KB);
  // Sizes are in kilobytes: the file of 10 MB takes 10240 from the free space.
  EXPECT_EQ(fields.free_kb, XPMSIM_DISK_DEFAULT_KB - 10240u);
  EXPECT_DOUBLE_EQ(fields.speed, 23.7);
  EXPECT_STREQ(fields.file_system, "vfat");
  EXPECT_EQ(XPMSIM_GetRecorder().usb_test, 2);

  // An aborted test says nothing.
  ASSERT_EQ(0, XPM_USB_Test());
  ASSERT_EQ(0, XPM_USB_Test_Abort());
  XPMSIM_Pump(XPMSIM_DISK_TEST_MS);
  EXPECT_EQ(diskReports.size(), 1u);
}

TEST_F(DiskToolsTest, TheDiskHasItsOwnSizeLessItsFiles) {
  MountWithFile(3ull << 30);  // sparse: 3 GB of a show
  // The capacity is in kilobytes, so this is 8 GB; less the show's 3 GB, 5 GB are free.
  XPMSIM_SetDiskCapacity(8u * 1024 * 1024);
  uint32_t total = 0, free = 0;
  ASSERT_EQ(0, XPM_CheckUSB_Space("/mnt/removable/usba", &total, &free));
  EXPECT_EQ(total, 8u * 1024 * 1024);
  EXPECT_EQ(free, 5u * 1024 * 1024);
  EXPECT_NE(0, XPM_CheckUSB_Space("/mnt/removable/usbb", &total, &free)) << "not the mounted disk";
  // The path begins with the mounted disk but leads to the folder above it, and is refused as
  // well.
  EXPECT_NE(0, XPM_CheckUSB_Space("/mnt/removable/usba/..", &total, &free));
}

// Each wind press doubles the speed up to 256 times; the next plays again.
TEST_F(DiskToolsTest, TrickSpeedsStepUpAndWrapToPlay) {
  std::filesystem::create_directories(Disk());
  ASSERT_EQ(0, XPM_TIMESHIFT_START_USER());
  XPMSIM_Pump(600000);
  ASSERT_EQ(0, Timeshift_KeyProc(0x68));  // pause so that winding has room
  XPMSIM_Pump(300000);
  // The state and step expected after each key. Step 2 is twice the speed and each further step
  // doubles it, so eight presses of 0x6E lead from pause to step 9, 256 times, and the ninth gives
  // state 2 at step 1, which is play.
  struct Case {
    int code;
    int32_t state, step;
  } cases[] = {{0x6D, 5, 2}, {0x6D, 5, 3}, {0x66, 2, 1}, {0x68, 1, 1}, {0x6E, 3, 2}, {0x6E, 3, 3}, {0x6E, 3, 4},
               {0x6E, 3, 5}, {0x6E, 3, 6}, {0x6E, 3, 7}, {0x6E, 3, 8}, {0x6E, 3, 9}, {0x6E, 2, 1}};
  // Each key acts on the state the one before left, so the cases cannot be reordered or run
  // singly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_EQ(0, Timeshift_KeyProc(c.code));
    uint8_t a1 = 0, a5 = 0;
    int32_t a2 = 0, a3 = 0, a4 = 0, a6 = 0, a7 = 0, state = 0, step = 0;
    ASSERT_EQ(0, XPM_TimeShifting_Status_Check(0, &a1, &a2, &a3, &a4, &a5, &a6, &a7, &state, &step));
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(step, c.step);
  }
}

}  // namespace
