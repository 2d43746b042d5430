/*
 * Checks the wrapper and its list classes where timers, the schedule database and the programme
 * guide meet. Timers are built by a helper, stored in the simulated set, the database or both, and
 * then changed through the wrapper; the tests read the rows back or count the database calls made.
 * The guide tests generate or use simulated programmes and load them page by page into lists.
 * Simulator state is shared between tests, so the fixture resets it around them, and a failure
 * that is switched on inside a test stays on until it is set to 0 or reset.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/db_schedule.h"
#include "platform/xpm_guide.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_status.h"
#include "platform/xpm_timer.h"

namespace {

using namespace SkinBinTests;

// The order matters: the update test collects the calls it saw in this order and compares them
// with its expected lists element by element.
const char* const RowUpdates[] = {"DB_Update_Scheduled_Show_Dayofweek", "DB_Update_Scheduled_Show_Duration",
                                  "DB_Update_Scheduled_Show_Starttime", "DB_Update_Scheduled_Show_TunerId",
                                  "DB_Update_Scheduled_Show_Channel",   "DB_Update_Scheduled_Show_Station",
                                  "DB_Update_Scheduled_Show_Title",     "DB_Update_Scheduled_Show_Active"};

class ScheduleGuideTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetSettings();
    XPMSIM_ResetStatus();
    XPMSIM_ResetGuide();
    DBSIM_ResetSchedule();
    // The conflicts here are stored as the schedule holds them, overlaps the
    // set would refuse included.
    XPMSIM_CheckTimers(0);
    // Made last, so that the wrapper starts on simulators that have already been reset.
    wrapper = NewWrapper(true);
  }
  void TearDown() override {
    // Undoes the switch made in SetUp, so that tests outside this fixture get the overlap check
    // again.
    XPMSIM_CheckTimers(1);
    DBSIM_ResetSchedule();
    XPMSIM_ResetGuide();
    SkinBinTest::TearDown();
  }
  // A recording timer of channel (major, minor) on 2012-01-01 at the hour.
  static Structures::TimerData* Timer(int32_t id, int major, int minor, int hour, int32_t seconds) {
    auto* timer = Ew::New<Structures::TimerData>();
    auto* start = Ew::New<Structures::LocalTime>();
    // Years count from 1900 and months from 0, so 112, 0 and 1 give 2012-01-01.
    start->Year = 112;
    start->Month = 0;
    start->Day = 1;
    start->Hour = hour;
    timer->TimerId = id;
    timer->StartTime = start;
    timer->Enable = true;
    timer->Major = major;
    timer->Minor = minor;
    timer->Duration = seconds;
    // Type 4 is a once timer, which the cancel test relies on; that test sets 2 to get one that is
    // not cancelled.
    timer->TimesType = 4;
    // Both margins are non-zero so that the zeros found in the stored row prove that they were not
    // carried over.
    timer->StartEarly = 60;
    timer->EndDelay = 120;
    return timer;
  }
  // The copy has a start time of its own, so a test can change its hour and still hold the old
  // timer unchanged for comparison.
  static Structures::TimerData* Copy(Structures::TimerData* from) {
    auto* copy = Ew::New<Structures::TimerData>();
    SkinBin::Wrapper::CopyTimerData(copy, from);
    copy->TimerId = from->TimerId;
    return copy;
  }
  // The simulator's counters only make sense as differences, so callers take one snapshot before
  // and one after the update.
  static std::map<std::string, int> UpdateCounts() {
    std::map<std::string, int> counts;
    for (const char* call : RowUpdates) counts[call] = DBSIM_CallCount(call);
    return counts;
  }
  static DBSIM_ScheduledRow Row(int32_t id) {
    DBSIM_ScheduledRow row{};
    // An EXPECT is used because an ASSERT cannot stand in a function that returns a value. If the
    // row is missing, the failure is noted and the zeroed row is returned.
    EXPECT_EQ(0, DBSIM_GetScheduledRow(id, &row));
    return row;
  }
  static int32_t Word(const DBSIM_ScheduledRow& row, int offset) {
    int32_t value = 0;
    // Copies four bytes out of the raw record, which avoids reading an int32_t through a pointer
    // that may not be aligned for it.
    std::memcpy(&value, row.record.bytes + offset, 4);
    return value;
  }
  SkinBin::Wrapper* wrapper = nullptr;
};

TEST_F(ScheduleGuideTest, InsertedRowCarriesTheTimerRecordAndCutTexts) {
  // A null timer is refused with 1, whatever the texts are.
  EXPECT_EQ(1, wrapper->DB_InsertScheduledData(nullptr, S("t"), S("d")));
  auto* timer = Timer(5, 99, 9, 20, 3600);
  timer->Aux3 = 77;
  // Texts longer than the row's fields are cut, not refused: 300 characters become 255 and 3000
  // become 2047.
  ASSERT_EQ(0, wrapper->DB_InsertScheduledData(timer, S(std::string(300, 't')), S(std::string(3000, 'd'))));
  DBSIM_ScheduledRow row = Row(5);
  EXPECT_STREQ("---", row.channel_name) << "a channel the middleware does not know";
  EXPECT_EQ(255u, std::strlen(row.title));
  EXPECT_EQ(2047u, std::strlen(row.description));
  // Offsets are in bytes into the record. They match the values set above: Aux3 at 0, the hour at
  // 16, the year at 28, the duration at 52, the major number at 64 and TimesType at 76. Moving a
  // field in the record means changing the offsets here.
  EXPECT_EQ(77, Word(row, 0));
  EXPECT_EQ(1, Word(row, 4));
  EXPECT_EQ(20, Word(row, 16));
  EXPECT_EQ(112, Word(row, 28));
  EXPECT_EQ(3600, Word(row, 52));
  EXPECT_EQ(99, Word(row, 64));
  EXPECT_EQ(4, Word(row, 76));
  EXPECT_EQ(0, Word(row, 92)) << "the row keeps no start-early";
  EXPECT_EQ(0, Word(row, 96));

  // Neither a null nor an empty text is an error. The title is looked up in the guide for channel
  // 4-1 at 09:00.
  ASSERT_EQ(0, wrapper->DB_InsertScheduledData(Timer(6, 4, 1, 9, 1800), nullptr, S("")));
  EXPECT_STREQ("WNBC-HD", Row(6).channel_name);
  EXPECT_STREQ("Western", Row(6).title) << "an untitled timer takes the title of the programme at its channel and time";
  // 0 is the answer for a timer without a row, so a real schedule id has to be something else.
  EXPECT_NE(0, wrapper->GetScheduleIdByTimerId(6));
  EXPECT_EQ(0, wrapper->GetScheduleIdByTimerId(7)) << "no row";

  // An id of -1 makes the failure apply to whichever timer is inserted. The code 7 must come back
  // to the caller unchanged, and a result of 0 switches the failure off.
  DBSIM_FailCall("DB_Insert_Scheduled_Data", -1, 7);
  EXPECT_EQ(7, wrapper->DB_InsertScheduledData(Timer(8, 4, 1, 9, 1800), S("t"), S("d")));
  DBSIM_FailCall("DB_Insert_Scheduled_Data", -1, 0);
}

TEST_F(ScheduleGuideTest, RowUpdateCarriesOnlyTheChangedFields) {
  // One case is one change to a copy of the stored timer, with the row updates that this change
  // alone may cause.
  struct Case {
    const char* name;
    std::function<void(Structures::TimerData*)> change;
    std::vector<std::string> calls;
  };
  // Channel, station and title go together: a new major number refreshes the three, and a new
  // source adds the tuner to them. Enable, duration, times type and start each cause a single
  // update.
  const std::vector<Case> cases = {
      {"enable only", [](auto* t) { t->Enable = false; }, {"DB_Update_Scheduled_Show_Active"}},
      {"duration", [](auto* t) { t->Duration = 5400; }, {"DB_Update_Scheduled_Show_Duration"}},
      {"times type", [](auto* t) { t->TimesType = 5; }, {"DB_Update_Scheduled_Show_Dayofweek"}},
      {"start", [](auto* t) { t->StartTime->Hour = 10; }, {"DB_Update_Scheduled_Show_Starttime"}},
      {"source only",
       [](auto* t) { t->Source = 1; },
       {"DB_Update_Scheduled_Show_TunerId", "DB_Update_Scheduled_Show_Channel", "DB_Update_Scheduled_Show_Station",
        "DB_Update_Scheduled_Show_Title"}},
      {"channel",
       [](auto* t) { t->Major = 2; },
       {"DB_Update_Scheduled_Show_Channel", "DB_Update_Scheduled_Show_Station", "DB_Update_Scheduled_Show_Title"}},
      {"nothing", [](auto*) {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* old = Timer(3, 4, 1, 8, 3600);
    // The same id 3 is inserted anew for each case, and this must succeed although the case before
    // used it.
    ASSERT_EQ(0, wrapper->DB_InsertScheduledData(old, S("t"), S("d")));
    auto* fresh = Copy(old);
    c.change(fresh);
    // Taken after the insert, so that only calls made by the update are counted.
    auto before = UpdateCounts();
    EXPECT_EQ(0, wrapper->DB_UpdateScheduledData(old, fresh));
    auto after = UpdateCounts();
    std::vector<std::string> made;
    for (const char* call : RowUpdates)
      if (after[call] != before[call]) made.push_back(call);
    // For the unchanged copy both lists are empty: the update succeeds without touching the row.
    EXPECT_EQ(c.calls, made);
  }
  // The new channel's station and programme at the start: 2-1 at 08:00.
  auto* old = Timer(3, 4, 1, 8, 3600);
  ASSERT_EQ(0, wrapper->DB_InsertScheduledData(old, S("t"), S("d")));
  auto* moved = Copy(old);
  // The stored title was "t", so finding the guide's title below proves that the update looked up
  // the new channel's programme.
  moved->Major = 2;
  ASSERT_EQ(0, wrapper->DB_UpdateScheduledData(old, moved));
  DBSIM_ScheduledRow row = Row(3);
  EXPECT_STREQ("WCBS-HD", row.channel_name);
  EXPECT_STREQ("Football Preview", row.title);
  EXPECT_EQ(2, row.major);

  auto* other = Timer(4, 4, 1, 8, 3600);
  // The two timers must have the same id, here 3 against 4, and neither may be null; otherwise the
  // result is 1.
  EXPECT_EQ(1, wrapper->DB_UpdateScheduledData(Timer(3, 4, 1, 8, 3600), other)) << "different timers";
  EXPECT_EQ(1, wrapper->DB_UpdateScheduledData(nullptr, other));
  EXPECT_EQ(1, wrapper->DB_UpdateScheduledData(other, nullptr));
}

TEST_F(ScheduleGuideTest, TimerIdsOutsideTheDatabaseNeverReachIt) {
  // Ids 0 to 31 are valid, so 32 is the first one too high and -1 the first one too low.
  for (int32_t id : {32, -1, 1000}) {
    SCOPED_TRACE(id);
    int in = DBSIM_CallCount("DB_CheckIn_Timer"), out = DBSIM_CallCount("DB_CheckOut_Timer");
    EXPECT_EQ(1, wrapper->DB_CheckInTimerId(id));
    EXPECT_EQ(1, wrapper->DB_CheckOutTimerId(id));
    // Unchanged counters show that the wrapper refuses the id itself, before any database call.
    EXPECT_EQ(in, DBSIM_CallCount("DB_CheckIn_Timer"));
    EXPECT_EQ(out, DBSIM_CallCount("DB_CheckOut_Timer"));
  }
  // Ids 1 and 2 are those the stored schedules are kept under: never free.
  EXPECT_EQ(3, wrapper->GetFirstAvailableTimerId());
  EXPECT_EQ(0, wrapper->DB_CheckOutTimerId(3));
  // 31 is the highest id accepted.
  EXPECT_EQ(0, wrapper->DB_CheckOutTimerId(31));
  EXPECT_EQ(1, DBSIM_IsTimerCheckedOut(31));
  EXPECT_EQ(4, wrapper->GetFirstAvailableTimerId()) << "a checked-out id is not free";
  EXPECT_EQ(0, wrapper->DB_CheckInTimerId(3));
  // Checking 3 in makes it the lowest free id again, while 31 is still checked out.
  EXPECT_EQ(3, wrapper->GetFirstAvailableTimerId());
  DBSIM_FailCall("DB_CheckIn_Timer", 5, 4);
  // Id 5 is valid, so the call reaches the database and its error code 4 is passed on.
  EXPECT_EQ(4, wrapper->DB_CheckInTimerId(5));
}

TEST_F(ScheduleGuideTest, CancellingTheOnceOnTimerDisablesItAndItsRow) {
  auto* timer = Timer(0, 4, 1, 9, 1800);
  ASSERT_EQ(0, wrapper->SetTimer(timer));
  ASSERT_EQ(0, wrapper->DB_InsertScheduledData(timer, S("t"), S("d")));
  // CancelOnTimer is given no id, so the timer it acts on has to be made the active one first.
  wrapper->OnSetActiveTimerId(0);
  wrapper->PersistentData->PutInteger(S("OnTimer_Time"), 12345);
  wrapper->CancelOnTimer(true);
  EXPECT_FALSE(wrapper->GetTimer(0)->Enable);
  // The set's timer and the database row must agree, so both are checked to be off.
  EXPECT_EQ(0, Row(0).active);
  EXPECT_FALSE(wrapper->PersistentData->IsStringExist(S("OnTimer_Time")));

  timer->Enable = true;
  timer->TimesType = 2;
  ASSERT_EQ(0, wrapper->SetTimer(timer));
  wrapper->OnSetActiveTimerId(0);
  // Stored again because the first cancel removed it. The key goes in both cases, even when the
  // timer itself stays enabled.
  wrapper->PersistentData->PutInteger(S("OnTimer_Time"), 12345);
  wrapper->CancelOnTimer(true);
  EXPECT_TRUE(wrapper->GetTimer(0)->Enable) << "only a once timer is cancelled";
  EXPECT_FALSE(wrapper->PersistentData->IsStringExist(S("OnTimer_Time")));
}

TEST_F(ScheduleGuideTest, ConflictsLoadAndWriteBack) {
  // Three overlapping recordings for two tuners, and one later on.
  const struct {
    int32_t id;
    int hour;
    int32_t seconds;
  } timers[] = {{1, 20, 7200}, {2, 21, 3600}, {3, 21, 1800}, {4, 23, 3600}};
  for (const auto& t : timers) {
    auto* timer = Timer(t.id, 4, 1, t.hour, t.seconds);
    ASSERT_EQ(0, wrapper->SetTimer(timer));
    ASSERT_EQ(0, wrapper->DB_InsertScheduledData(timer, S("t"), S("d")));
  }
  // The other timers keep the title "t", so this one shows that a title is matched to its own
  // entry.
  DBSIM_SetTimerTitle(3, "Late Show");
  auto* list = Ew::New<SkinBin::ConflictTimerInfo>();
  // Timer 1 runs from 20:00 to 22:00, timer 2 from 21:00 to 22:00 and timer 3 from 21:00 to 21:30.
  // From 21:00 to 21:30 that is three recordings for two tuners. Timer 4 starts at 23:00, overlaps
  // none of them and is not listed.
  list->GetEventInfoByCount(wrapper);
  ASSERT_EQ(3, list->GetNumEvents());
  EXPECT_EQ(1, list->Events[0]->TimerId);
  EXPECT_EQ(3, list->Events[2]->TimerId);
  EXPECT_EQ("Late Show", A(list->Events[2]->Title));
  EXPECT_EQ(21, list->Events[1]->Timer->StartTime->Hour);
  EXPECT_TRUE(wrapper->TimerEditing) << "editing is back on after loading";

  // The viewer gives up the second recording; the rest stay.
  list->Events[1]->Timer->Enable = false;
  // Writes the entries back to two places, the set's timers and the active flag of their rows.
  list->UpdateAllTimers(wrapper);
  EXPECT_FALSE(wrapper->GetTimer(2)->Enable);
  EXPECT_TRUE(wrapper->GetTimer(1)->Enable);
  EXPECT_EQ(0, Row(2).active);
  EXPECT_EQ(1, Row(1).active);
  EXPECT_TRUE(wrapper->TimerEditing);
  // With timer 2 off, only 1 and 3 overlap, which the two tuners can record.
  list->GetEventInfoByCount(wrapper);
  EXPECT_EQ(0, list->GetNumEvents()) << "two recordings fit the two tuners";

  list->GetEventInfoByCount(wrapper);
  // Had the emptied list held on to old entries, this would enable timer 2 again and the write
  // would store it.
  list->SetTimerActiveState(true);
  list->UpdateAllTimers(wrapper);
  EXPECT_FALSE(wrapper->GetTimer(2)->Enable) << "no entries, nothing written";
}

TEST_F(ScheduleGuideTest, ConflictListHoldsAtMost32Timers) {
  std::vector<int32_t> ids(40);
  // The ids are 0 to 39, so id and index are equal and the last one kept, at index 31, is id 31.
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int32_t>(i);
  XPMSIM_SetConflictTimers(ids.data(), static_cast<int32_t>(ids.size()));
  auto* list = Ew::New<SkinBin::ConflictTimerInfo>();
  list->GetEventInfoByCount(wrapper);
  EXPECT_EQ(32, list->GetNumEvents());
  EXPECT_EQ(31, list->Events[31]->TimerId);
  // Unlike the database simulator's call of that kind, this one takes no id: just the call and the
  // code it returns, with 0 to end the failure.
  XPMSIM_FailCall("XPM_GetConflictTimers", 3);
  list->GetEventInfoByCount(wrapper);
  EXPECT_EQ(0, list->GetNumEvents());
  EXPECT_EQ(nullptr, list->Events[0].get()) << "entries of the earlier load are cleared";
  XPMSIM_FailCall("XPM_GetConflictTimers", 0);
}

TEST_F(ScheduleGuideTest, ThemePagesReadEightEightAndFour) {
  int64_t now = XPM_GetCurrentNetworkTime();
  // Twenty programmes of 30 minutes on channel 4-1, starting now, which is why the last one has a
  // duration of 1800 seconds.
  DBSIM_GenerateGuide(4, 1, now, 20, 30, "Drama");
  auto* list = Ew::New<SkinBin::DB_EPGThemeInfo>();
  list->Theme = S("Drama");
  list->GetEventInfoByCount(wrapper);
  struct Page {
    int32_t last;  // entries read so far
    bool complete;
  };
  // Twenty entries in pages of eight: 8, then 16, then the remaining four make 20 and complete the
  // list.
  const Page pages[] = {{8, false}, {16, false}, {20, true}};
  for (size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    // The first page came from GetEventInfoByCount, so only the second and third are asked for
    // here.
    if (p > 0) list->GetEventInfoByPage(wrapper);
    // The count is the total found, not the number read. After the first page it is 20 while
    // Events[8] is still null, so code that walks the list must expect empty entries below the
    // count.
    EXPECT_EQ(20, list->GetNumEvents());
    EXPECT_EQ(pages[p].complete, list->Complete);
    // Loaded counts pages: 1, 2 and 3.
    EXPECT_EQ(static_cast<int32_t>(p + 1), list->Loaded);
    ASSERT_NE(nullptr, list->Events[pages[p].last - 1].get());
    EXPECT_EQ("Programme " + std::to_string(pages[p].last), A(list->Events[pages[p].last - 1]->Title));
    EXPECT_EQ(nullptr, list->Events[pages[p].last].get());
  }
  EXPECT_EQ("WNBC-HD", A(list->Events[19]->ChannelName));
  EXPECT_EQ(1800, list->Events[19]->Duration);
  EXPECT_EQ(1000, list->Events[0]->Info1) << "the first page carries the numbers";
  EXPECT_EQ(0, list->Events[8]->Info1) << "later pages do not";
  // The programme ids begin at 1000, as Info1 of the first entry shows, so id 1003 is the entry at
  // index 3.
  DBSIM_FailCall("DB_Get_Theme_Program_Info", 1003, 2);
  list->GetEventInfoByCount(wrapper);
  EXPECT_EQ(nullptr, list->Events[3].get()) << "a failing id leaves its entry empty";
  EXPECT_NE(nullptr, list->Events[4].get());
}

// The listing covers the channels of both aerial inputs: a theme lists the
// programmes of the channels that the line-up watched holds, by name.
TEST_F(ScheduleGuideTest, ThemesListOnlyTheChannelsOfTheLineUpWatched) {
  // Channel 80-1 belongs to the cable line-up only, so its five programmes are listed there and
  // none on the antenna.
  DBSIM_GenerateGuide(80, 1, XPM_GetCurrentNetworkTime(), 5, 30, "Curling");
  auto* list = Ew::New<SkinBin::DB_EPGThemeInfo>();
  list->Theme = S("Curling");
  struct Case {
    // 0 is the antenna and 1 is cable.
    int32_t medium;
    int32_t listed;
  } cases[] = {{0, 0}, {1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.medium == 1 ? "cable" : "antenna");
    ASSERT_EQ(0, XPM_SetMedium(c.medium));
    list->GetEventInfoByCount(wrapper);
    ASSERT_EQ(c.listed, list->GetNumEvents());
    EXPECT_TRUE(list->Complete);
    for (int32_t i = 0; i < c.listed; ++i) {
      ASSERT_NE(nullptr, list->Events[i].get());
      EXPECT_EQ(80, list->Events[i]->Major);
      EXPECT_EQ("SPORTS-HD", A(list->Events[i]->ChannelName));
    }
    // The entry after the last one is empty; on the antenna that is already index 0.
    EXPECT_EQ(nullptr, list->Events[c.listed].get());
  }
  // The loop ends on cable, so the antenna is selected again here.
  ASSERT_EQ(0, XPM_SetMedium(0));
}

TEST_F(ScheduleGuideTest, ChannelGuideLoadsAndPages) {
  auto* list = Ew::New<SkinBin::EPGEventsInfo_DB>();
  auto* channel = Ew::New<Structures::VirtualChannel>();
  struct Case {
    int major, minor;
    // asked is how many programmes are requested, count how many arrive. The list is complete when
    // fewer arrive than were asked for, such as 3 of 5; 2 of 2 leaves it open.
    int32_t asked, count;
    bool complete;
  };
  // 08:00: 2-1 has four programmes from now on, 4-1 three, 9-1 none.
  const Case cases[] = {{9, 1, 5, 0, true}, {4, 1, 5, 3, true}, {2, 1, 2, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.major);
    channel->Major = c.major;
    channel->Minor = c.minor;
    // The list and the channel object are reused, so each load also has to replace what the case
    // before left.
    list->GetEventInfoByCount(channel, c.asked);
    EXPECT_EQ(c.count, list->GetNumEvents());
    EXPECT_EQ(c.complete, list->Complete);
  }
  // Continues from the last case: 2-1 has two of its four programmes loaded, and this page brings
  // the other two.
  list->GetEventInfoByPage(channel);
  EXPECT_EQ(4, list->GetNumEvents());
  EXPECT_TRUE(list->Complete);
  EXPECT_EQ("Midday Report", A(list->Events[3]->Title));
  EXPECT_EQ(3600, list->Events[3]->Duration);
  list->GetEventInfoByPage(channel);
  EXPECT_EQ(4, list->GetNumEvents()) << "an ended guide keeps its count";
  // The set number still moves on past the end: one load and two pages make 3.
  EXPECT_EQ(3, list->GetCurrentEventSet());
}

TEST_F(ScheduleGuideTest, CurrentAndNextProgrammeOfTheCurrentChannel) {
  auto* now = wrapper->DB_GetCurrentProgramInfo();
  ASSERT_NE(nullptr, now);
  EXPECT_EQ("Football Preview", A(now->Title));
  EXPECT_EQ(7200, now->Duration);
  EXPECT_EQ(8, now->StartTime->Hour);
  // The current programme starts at 08:00 and lasts 7200 seconds, so the next one begins at 10:00.
  auto* next = wrapper->DB_GetNextProgramInfo(now);
  ASSERT_NE(nullptr, next);
  EXPECT_EQ("Matinee", A(next->Title));
  EXPECT_EQ(10, next->StartTime->Hour);
  EXPECT_EQ(nullptr, wrapper->DB_GetNextProgramInfo(nullptr));
  DBSIM_FailCall("DB_Get_Program_Info", -1, 2);
  EXPECT_EQ(nullptr, wrapper->DB_GetCurrentProgramInfo());
  // Switched off before the next failure is set, so that the last null can only come from the
  // lookup of the next programme.
  DBSIM_FailCall("DB_Get_Program_Info", -1, 0);
  DBSIM_FailCall("DB_Get_Program_Info_Next", -1, 2);
  // now is still the programme read before the failures, so the argument itself is valid.
  EXPECT_EQ(nullptr, wrapper->DB_GetNextProgramInfo(now));
}

TEST_F(ScheduleGuideTest, CurrentEventComesFromTheAnnouncementOrTheEvents) {
  auto* given = Ew::New<Structures::LocalTime>();
  // Hour 7 differs from the simulated time of 8, which tells whether a start time came from the
  // programme or from this argument.
  given->Hour = 7;
  auto* digital = wrapper->GetEventInfoByTime(given);
  EXPECT_EQ("Football Preview", A(digital->Title));
  EXPECT_EQ("The day's games.", A(digital->Description));
  EXPECT_EQ(7200, digital->Duration);
  EXPECT_EQ(8, digital->StartTime->Hour);
  EXPECT_FALSE(digital->Flag1);

  // On channel 3-0 there is no event at first. The result is still an object, with an empty title
  // and no duration, and not null.
  ASSERT_EQ(0, wrapper->SetChannel(3, 0, true, false));
  auto* none = wrapper->GetEventInfoByTime(given);
  EXPECT_EQ("", A(none->Title));
  EXPECT_EQ(7, none->StartTime->Hour) << "the given time seeds the start";
  EXPECT_EQ(0, none->Duration);
  // Title and text are the same here on purpose, to reach the rule that drops a repeated
  // description.
  XPMSIM_SetAnalogEvent("News at Six", "News at Six", 1800, 1);
  auto* analog = wrapper->GetEventInfoByTime(nullptr);
  EXPECT_TRUE(analog->Flag1);
  EXPECT_TRUE(analog->Flag2);
  EXPECT_EQ("News at Six", A(analog->Title));
  EXPECT_EQ("", A(analog->Description)) << "a text equal to the title is dropped";
  EXPECT_EQ(1800, analog->Duration);
  EXPECT_EQ(8, analog->StartTime->Hour) << "the current time when none is given";
}

}  // namespace
