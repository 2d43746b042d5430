// The recording database's call log: each call with its arguments and
// result, off unless asked, bounded, and emptied when the records load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db_records.h"
#include "platform/db_schedule.h"

namespace {

// Walks the indexes from 0 until DBSIM_GetCall returns 0, which marks the first index past the
// end, so the result runs from the oldest kept line to the newest.
std::vector<std::string> DatabaseCalls() {
  std::vector<std::string> calls;
  char line[512];
  for (int i = 0; DBSIM_GetCall(i, line, sizeof line); ++i) calls.push_back(line);
  return calls;
}

class DatabaseLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char error[256] = "";
    ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
    DBSIM_ResetSchedule();
  }
  // Recording is switched off again because the next test may rely on the log being off until it
  // asks for it.
  void TearDown() override {
    DBSIM_SetCallRecording(0);
    DBSIM_ClearCalls();
  }
};

TEST_F(DatabaseLogTest, CallsAreLoggedWithTheirArgumentsOnlyWhenAsked) {
  DB_ProgramInfo program{};
  DB_Get_Program_Info(7, 1, 1325404800, 1, 0, &program);
  EXPECT_EQ(DBSIM_CallLogLength(), 0) << "off unless asked";
  EXPECT_EQ(DBSIM_CallCount("DB_Get_Program_Info"), 1) << "counted all the same";

  DBSIM_SetCallRecording(1);
  DB_Get_Program_Info(2, 1, 1325404800, 1, 0, &program);
  // A failing call is logged like a successful one, with its status after the equals sign. Output
  // pointers do not appear in the line.
  DB_Get_Program_Info(99, 9, 0, 0, 1, &program);
  XPM_RecordedShow show{};
  XPM_Get_Recorded_Show_with_Path("/mnt/removable/usba/RECORD", 424242, &show);
  ASSERT_EQ(0, DB_CheckOut_Timer(6));
  // The failure is tied to the call's name and the ID 6. It stays set until the same call with
  // status 0 takes it off below.
  DBSIM_FailCall("DB_Get_ScheduledID", 6, 9);
  int32_t key = 0;
  DB_Get_ScheduledID(6, &key);
  EXPECT_EQ(DatabaseCalls(), (std::vector<std::string>{
                                 "DB_Get_Program_Info(2, 1, 1325404800, 1, 0) = 0",
                                 "DB_Get_Program_Info(99, 9, 0, 0, 1) = 2",
                                 "XPM_Get_Recorded_Show_with_Path(\"/mnt/removable/usba/RECORD\", 424242) = 2",
                                 "DB_CheckOut_Timer(6) = 0",
                                 "DB_Get_ScheduledID(6) = 9",
                             }));
  DBSIM_FailCall("DB_Get_ScheduledID", 6, 0);

  DBSIM_ClearCalls();
  EXPECT_EQ(DBSIM_CallLogLength(), 0);
  // Puts a line into the log, so that the load after it has something to empty.
  DB_Get_Program_Info(7, 1, 0, 0, 0, &program);
  char error[256] = "";
  ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
  EXPECT_EQ(DBSIM_CallLogLength(), 0) << "loading the records empties it";
}

TEST_F(DatabaseLogTest, TheLogKeepsTheNewestLinesAndCutsWhatItCopies) {
  DBSIM_SetCallRecording(1);
  DB_ProgramInfo program{};
  // IDs 0 to 10004 are logged against a limit of 10000, so IDs 0 to 4 fall out and index 0 holds
  // ID 5.
  for (int i = 0; i < 10005; ++i) DB_Get_Program_Info(i, 1, 0, 0, 0, &program);
  ASSERT_EQ(DBSIM_CallLogLength(), 10000);
  // Room for 31 characters and the terminator. A cut line still counts as found and returns 1.
  char line[32];
  ASSERT_EQ(1, DBSIM_GetCall(0, line, sizeof line));
  EXPECT_EQ(std::string(line), "DB_Get_Program_Info(5, 1, 0, 0,") << "the oldest five dropped, the line cut";
  // Valid indexes run from 0 to 9999; the length itself and negative numbers are refused.
  EXPECT_EQ(0, DBSIM_GetCall(10000, line, sizeof line));
  EXPECT_EQ(0, DBSIM_GetCall(-1, line, sizeof line));
}

}  // namespace
