#include <gtest/gtest.h>

#include <fstream>

#include "platform/db.h"
#include "platform/mplcore.h"
#include "platform/set_root.h"
#include "platform_fixture.h"

using SetRootTest = SimulatedSet;

TEST_F(SetRootTest, SetPathsStayBelowTheRoot) {
  EXPECT_EQ(platform::set_path("/mnt/nvram/APP_NVRAM.dat"), root_ + "/mnt/nvram/APP_NVRAM.dat");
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
