/*
 * Loads the three list classes over the simulated recording and schedule database and checks what
 * they put in their Events arrays. A test arranges rows or failures through the DBSIM_ calls, runs
 * GetEventInfoByCount, then reads the count and the entries by index. The same list object is
 * loaded again within a test, because a shorter or failed load must not leave entries of the one
 * before. The scheduled list also changes the database while it loads, so the order of its loads
 * matters.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "SkinBinFixture.h"
#include "units/ProductWrapper/Records.h"

namespace {

using namespace SkinBinTests;
using SkinBin::DB_RecordedInfo;
using SkinBin::DB_RecordPlaybackInfo;
using SkinBin::DB_ScheduledInfo;

class RecordsTest : public SkinBinTest {};

TEST_F(RecordsTest, RecordedShowsFillEveryFieldFromTheDatabase) {
  auto* list = Keep(Ew::New<DB_RecordedInfo>());
  list->GetEventInfoByCount();
  ASSERT_EQ(4, list->GetNumEvents());
  SkinBin::RecordedShowData* show = list->Events[2];
  ASSERT_NE(nullptr, show);
  EXPECT_EQ(3, show->RecordId);
  EXPECT_EQ(1, show->TunerId);
  EXPECT_EQ(1, show->AntCable);
  EXPECT_EQ(79, show->Major);
  EXPECT_EQ(1, show->Minor);
  EXPECT_EQ("NEWS-HD", A(show->ChannelName));
  EXPECT_EQ("Late Movie", A(show->Title));
  EXPECT_EQ("A detective story in black and white.", A(show->Description));
  EXPECT_EQ(120, show->Duration);
  EXPECT_EQ(5, show->Rating);
  EXPECT_TRUE(show->StatusIcon);
  // Years count from 1900 and months from 0, so 111, 11 and 28 mean 28 December 2011.
  EXPECT_EQ(111, show->StartTime->Year);
  EXPECT_EQ(11, show->StartTime->Month);
  EXPECT_EQ(28, show->StartTime->Day);
  EXPECT_EQ(21, show->StartTime->Hour);
  EXPECT_EQ(21, show->RecordStartTime->Hour);
  EXPECT_EQ(120, show->RecordDuration);
}

TEST_F(RecordsTest, CapsFailuresAndPreview) {
  DBSIM_GenerateRecordings(1200, nullptr);
  auto* list = Keep(Ew::New<DB_RecordedInfo>());
  // The failure is tied to one record id. Ids run from 1 in list order here, so show 500 belongs
  // at index 499 and its neighbours stay readable.
  DBSIM_FailCall("XPM_Get_Recorded_Show", 500, 3);
  list->GetEventInfoByCount();
  // 1200 rows exist but the list stops at 1000, so ids 1001 to 1200 are left out.
  EXPECT_EQ(1000, list->GetNumEvents());
  EXPECT_EQ(nullptr, list->Events[499].get()) << "the unreadable show leaves its slot empty";
  ASSERT_NE(nullptr, list->Events[500].get());
  EXPECT_EQ(501, list->Events[500]->RecordId);
  EXPECT_EQ(1000, list->Events[999]->RecordId);

  list->PreviewOnly = true;
  // The counter keeps running across loads, so only the difference of three shows that preview
  // reads no more shows than it lists.
  int reads = DBSIM_CallCount("XPM_Get_Recorded_Show");
  list->GetEventInfoByCount();
  EXPECT_EQ(3, list->GetNumEvents());
  EXPECT_EQ(reads + 3, DBSIM_CallCount("XPM_Get_Recorded_Show"));
  EXPECT_EQ(nullptr, list->Events[3].get()) << "slots of the earlier load are cleared";
  // The most recent three of those listed, newest first.
  ASSERT_NE(nullptr, list->Events[0].get());
  // Preview picks from the capped list, so it begins at 1000 and not at 1200.
  EXPECT_EQ(1000, list->Events[0]->RecordId);
  EXPECT_EQ(998, list->Events[2]->RecordId);

  DBSIM_FailCall("XPM_Get_All_Recorded_Show_Counts", -1, 5);
  list->GetEventInfoByCount();
  EXPECT_EQ(0, list->GetNumEvents()) << "a failed count gives an empty list";
  EXPECT_EQ(nullptr, list->Events[0].get());
}

TEST_F(RecordsTest, PlaybackListReadsOneFolderInItsOrder) {
  DBSIM_GenerateRecordings(5, "/mnt/removable/usba");
  auto* list = Keep(Ew::New<DB_RecordPlaybackInfo>());
  list->Path = S("/mnt/removable/usba");
  list->SortType = 0;
  list->GetEventInfoByCount();
  ASSERT_EQ(5, list->GetNumEvents());
  EXPECT_EQ(5, list->Events[0]->RecordId) << "newest first";
  EXPECT_EQ("/mnt/removable/usba/rec5.ts", A(list->Events[0]->Info3));
  EXPECT_EQ(0, list->Events[0]->Info4) << "never played";
  // The new order is expected only after the reload that follows.
  list->SortType = 3;
  list->GetEventInfoByCount();
  EXPECT_EQ(1, list->Events[0]->RecordId) << "titles in ascending order";

  list->Path = S("/mnt/removable/usbb");
  list->GetEventInfoByCount();
  EXPECT_EQ(0, list->GetNumEvents());
}

TEST_F(RecordsTest, ScheduledListDropsWhatIsOverAndKeepsTheRecordingUnderWay) {
  auto* list = Keep(Ew::New<DB_ScheduledInfo>());
  // The first argument limits the entries, the second is the time taken as now, which keeps the
  // test independent of the clock.
  list->GetEventInfoByCount(64, LocalSeconds(2012, 1, 1, 8, 0));
  ASSERT_EQ(4, list->GetNumEvents());
  EXPECT_EQ(101, list->Events[0]->ScheduleKey) << "the parade is being recorded";
  EXPECT_EQ("Parade", A(list->Events[0]->Title));
  EXPECT_EQ(7, list->Events[0]->Major);
  EXPECT_EQ(90, list->Events[0]->Duration);
  EXPECT_EQ(1, list->Events[0]->Info7);

  // At 13:30 two of the four schedules are over. The load removes their rows as well as their
  // entries, so the loads below start from two rows.
  list->GetEventInfoByCount(64, LocalSeconds(2012, 1, 1, 13, 30));
  ASSERT_EQ(2, list->GetNumEvents());
  EXPECT_EQ(103, list->Events[0]->ScheduleKey);
  EXPECT_EQ(104, list->Events[1]->ScheduleKey);
  EXPECT_EQ(nullptr, list->Events[2].get());
  EXPECT_EQ(2, DBSIM_ScheduledCount()) << "finished schedules were deleted from the database";

  // Two rows remain, so the single entry comes from the limit of 1.
  list->GetEventInfoByCount(1, LocalSeconds(2012, 1, 1, 13, 30));
  EXPECT_EQ(1, list->GetNumEvents());
  DBSIM_FailCall("DB_Get_First_Scheduled_Show", -1, 2);
  list->GetEventInfoByCount(64, LocalSeconds(2012, 1, 1, 13, 30));
  EXPECT_EQ(0, list->GetNumEvents());
}

}  // namespace
