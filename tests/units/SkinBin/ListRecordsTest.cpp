/*
 * Tests two records that load lists for the menus: the mounted USB partitions and the timers in a
 * conflict. The USB cases create folders under the simulated set's file system and reload one
 * record repeatedly, so stale paths would show. The timer case fills the record by hand, leaves
 * gaps in it, and checks which timers the common switch reaches.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "units/ProductWrapper/ListRecords.h"

namespace {

using namespace SkinBinTests;

class ListRecordsTest : public SkinBinTest {
 protected:
  // Translates a path on the set into its place on the host before creating it. It returns void
  // because ASSERT_EQ leaves the function with a plain return.
  static void MakeFolder(const std::string& setPath) {
    char host[4096];
    ASSERT_EQ(0, TV_MapSetPath(setPath.c_str(), host, sizeof host));
    std::filesystem::create_directories(host);
  }
};

TEST_F(ListRecordsTest, MountPointsReportTheFirstTwoPartitions) {
  // Folders stay in place from case to case, so the partitions add up: none, usbd, then usbb and
  // usbd, then all four. The media folder is not counted. Paths come in letter order and not in
  // order of creation, and with four mounted just the first two are filled in.
  struct Case {
    std::vector<std::string> folders;  // created in addition to the ones before
    int32_t mounted;
    std::string first, second;
  } cases[] = {
      {{}, 0, "", ""},
      {{"/mnt/removable/media", "/mnt/removable/usbd"}, 1, "/mnt/removable/usbd", ""},
      {{"/mnt/removable/usbb"}, 2, "/mnt/removable/usbb", "/mnt/removable/usbd"},
      {{"/mnt/removable/usba", "/mnt/removable/usbc"}, 4, "/mnt/removable/usba", "/mnt/removable/usbb"},
  };
  auto* info = Keep(Ew::New<SkinBin::USBMountedInfo>());
  for (const Case& c : cases) {
    for (const std::string& folder : c.folders) MakeFolder(folder);
    info->GetUSBMountedPoints();
    EXPECT_EQ(c.mounted, info->GetMountedNum());
    EXPECT_EQ(c.first, A(info->Path[0]));
    EXPECT_EQ(c.second, A(info->Path[1]));
    EXPECT_EQ("", A(info->Path[2]));
    EXPECT_EQ("", A(info->Path[3]));
  }

  // With the count call failing, the reload must also clear what the last successful load left
  // behind.
  XPMSIM_FailCall("XPM_Get_USB_MountPoint_Count", 1);
  info->GetUSBMountedPoints();
  EXPECT_EQ(0, info->GetMountedNum());
  EXPECT_EQ("", A(info->Path[0])) << "the previous load is released";
}

TEST_F(ListRecordsTest, ConflictTimersSwitchTheLoadedTimersOnly) {
  auto* info = Keep(Ew::New<SkinBin::ConflictTimerInfo>());
  std::vector<Structures::TimerData*> timers;
  // Four entries are built although NumEvents will be 3, so the last one shows where the loop
  // stops.
  for (int32_t i = 0; i < 4; ++i) {
    auto* entry = Ew::New<SkinBin::ConflictTimerData>();
    entry->TimerId = i + 1;
    entry->Timer = Ew::New<Structures::TimerData>();
    timers.push_back(entry->Timer);
    info->Events[i] = entry;
  }
  info->Events[1] = nullptr;  // a slot left empty by a failed read
  info->Events[2]->Timer = nullptr;
  info->NumEvents = 3;
  // Slots 1 and 2 no longer hold their timers, which may be freed here. The checks below therefore
  // read just timers 0 and 3, which the record still references.
  EwReclaimMemory();
  // The switch has to step over the null entry and the entry without a timer, and must not go on
  // to the fourth slot.
  info->SetTimerActiveState(true);
  EXPECT_TRUE(timers[0]->Enable);
  EXPECT_FALSE(timers[3]->Enable) << "past NumEvents";
  info->SetTimerActiveState(false);
  EXPECT_FALSE(timers[0]->Enable);
  // The count still includes the empty slots, so it is no promise that each slot can be
  // dereferenced.
  EXPECT_EQ(3, info->GetNumEvents());
}

}  // namespace
