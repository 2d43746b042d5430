/*
 * Checks that file paths used by the simulated set land in a host directory, root_, instead of the
 * host's own tree. The tests work from both sides: they call the platform API with set paths, then
 * read or prepare the matching host files under root_ directly. The last test runs a table of
 * operations, each against a planted symbolic link and a planted FIFO, and checks the return
 * value, the link's target and what is left at the path.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/bcm.h"
#include "platform/db.h"
#include "platform/mplcore.h"
#include "platform/set_root.h"
#include "platform/xpm_identity.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_sysinfo.h"
#include "platform_fixture.h"

using SetRootTest = SimulatedSet;

TEST_F(SetRootTest, SetPathsStayBelowTheRoot) {
  EXPECT_EQ(platform::set_path("/mnt/nvram/APP_NVRAM.dat"), root_ + "/mnt/nvram/APP_NVRAM.dat");
  // After /mnt the first ".." is back at the root and the second would climb above it; the answer
  // is an empty string, not a path clamped to the root.
  EXPECT_EQ(platform::set_path("/mnt/../../etc/passwd"), "");
  EXPECT_EQ(platform::set_path(".."), "");
}

TEST_F(SetRootTest, PowerDownStatusSurvivesInTheSetsMemory) {
  int status = 0;
  ASSERT_EQ(DB_Get_PowerDown_Status(&status), 0);
  EXPECT_EQ(status, 1) << "default of a set that was switched off normally";
  ASSERT_EQ(DB_Update_PowerDown_Status(3), 0);
  ASSERT_EQ(DB_Get_PowerDown_Status(&status), 0);
  EXPECT_EQ(status, 3);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/mnt/nvram/power_down_status"));
}

TEST_F(SetRootTest, NetworkBootIsFoundAnywhereInTheCommandLine) {
  std::filesystem::create_directories(root_ + "/proc");
  {
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // closed before MPLCore_IsNFSBoot reads it.
    std::ofstream(root_ + "/proc/cmdline") << "console=ttyS0,115200 mem=256M bmem=128M ip=dhcp root=/dev/nfs rw\n";
  }
  EXPECT_EQ(MPLCore_IsNFSBoot(), 1);
  { std::ofstream(root_ + "/proc/cmdline") << "root=/dev/mtdblock3\n"; }
  EXPECT_EQ(MPLCore_IsNFSBoot(), 0);
}

TEST_F(SetRootTest, MountingCreatesTheMountPointUnderTheRoot) {
  EXPECT_EQ(MPLCore_MountPartitionName("adobe", "/mnt/stagecraft", "yaffs2", 16), 0);
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/mnt/stagecraft"));
  TVCTL_SetMountFails(1);
  EXPECT_NE(MPLCore_MountPartitionName("adobe", "/mnt/stagecraft", "yaffs2", 16), 0);
}

// A link planted at a file the set opens never leads outside the root, and
// a FIFO there never stalls it: reads and appends refuse both, a whole-file
// replacement puts a regular file in their place.
TEST_F(SetRootTest, PlantedLinksAndFifosAtTheSetsFilesAreNeitherFollowedNorWaitedOn) {
  // A second scratch directory, separate from root_, holds the link's target, so following a link
  // really leaves the set's root.
  TestSupport::ScratchSetRoot elsewhere;
  ASSERT_TRUE(elsewhere.Make("outside"));
  const std::string outside = elsewhere.path() + "/target";
  // The text names an NFS root on purpose: a command line read through the link would make
  // MPLCore_IsNFSBoot return 1, while the table expects 0.
  const std::string outsideText = "root=/dev/nfs 1\n";
  struct Case {
    const char* name;
    const char* setPath;
    std::function<int()> operation;
    int result;              // the same for a link and a FIFO
    const char* replacedBy;  // null: what was planted stays
  };
  // Operations without a result of their own return 0 here, so only the file checks after the call
  // judge them.
  const Case cases[] = {
      {"power-down status read", "/mnt/nvram/power_down_status", [] { int s = 0; return DB_Get_PowerDown_Status(&s); },
       -1, nullptr},
      {"power-down status write", "/mnt/nvram/power_down_status", [] { return DB_Update_PowerDown_Status(3); }, 0,
       "3\n"},
      {"system log", "/mnt/nvram/system_log", [] { return DB_Update_System_Log(5); }, -1, nullptr},
      {"log of the set", "/var/sim/reset_requests", [] { bcm_xmc_ResetHost_BCM35230(); return 0; }, 0, nullptr},
      {"command line", "/proc/cmdline", [] { return MPLCore_IsNFSBoot(); }, 0, nullptr},
      // The UART is a pseudo-terminal: a file planted in the old place is
      // never written.
      {"serial port", "/dev/ttyS0",
       [] {
         XPM_OpenUART();
         int printed = XPM_PrintStringUART("status\n");
         XPM_CloseUART();
         return printed != 0 ? -1 : 0;
       },
       0, nullptr},
      {"partition marker", "/mnt/stagecraft/.partition",
       [] { return MPLCore_MountPartitionName("adobe", "/mnt/stagecraft", "yaffs2", 16); }, 0, "adobe\n"},
      {"licence", "/ZELK/eula-RK825U.txt", [] { XPMSIM_InstallLicence(); return 0; }, 0, nullptr},
      {"recording size", "/mnt/removable/usba/show.ts",
       [] { uint64_t size = 0; return XPM_Get_File_Size("/mnt/removable/usba/show.ts", &size); },
       XPM_ERR_NO_SUCH_FILE, nullptr},
  };
  for (const Case& c : cases) {
    for (bool link : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (link ? ", link" : ", FIFO"));
      { std::ofstream(outside, std::ios::trunc) << outsideText; }
      const std::string planted = root_ + c.setPath;
      // This removes the entry itself, not a link's target. Without it the second round would find
      // the first round's plant and mkfifo would fail.
      std::filesystem::remove(planted);
      std::filesystem::create_directories(std::filesystem::path(planted).parent_path());
      if (link) ASSERT_EQ(symlink(outside.c_str(), planted.c_str()), 0);
      else ASSERT_EQ(mkfifo(planted.c_str(), 0600), 0);
      testing::internal::CaptureStderr();
      // Nobody holds the other end of the FIFO, so an operation that opened it in blocking mode
      // would hang here instead of failing.
      EXPECT_EQ(c.operation(), c.result);
      testing::internal::GetCapturedStderr();
      std::ifstream in(outside);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), outsideText);
      // symlink_status describes the entry itself; plain status would follow a link and report the
      // regular file outside.
      auto status = std::filesystem::symlink_status(planted);
      if (c.replacedBy) {
        // This has to be an assertion that stops the test: opening a leftover FIFO for reading
        // below would block.
        ASSERT_TRUE(std::filesystem::is_regular_file(status));
        std::ifstream written(planted);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()), c.replacedBy);
      } else {
        EXPECT_EQ(status.type(), link ? std::filesystem::file_type::symlink : std::filesystem::file_type::fifo);
      }
    }
  }
}
