/*
 * Checks the status records the wrapper builds from middleware and database answers, and the list
 * loaders that call the wrapper or the guide database to fill fixed slots. Tests load the
 * simulation with known answers, call a getter or loader, then make the underlying call fail and
 * expect defaults or an empty list. Loaders are run repeatedly on the same list, so entries left
 * from a longer load would be noticed. The last test follows option changes into the reset marks
 * in the persistent store.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/xpm_status.h"
#include "platform/xpm_timer.h"

namespace StatusFakes {

// Notes the timer-edit flag each time a timer is read.
class Device : public SkinBin::Wrapper {
  EW_CLASS()
 public:
  Device(XObject* link, XHandle argument) : SkinBin::Wrapper(link, argument) {}
  Structures::TimerData* GetTimer(int32_t id) override {
    // The flag is noted before the real read, one entry for each call, so the vector's size also
    // tells how many timers were read.
    EditingWhileRead.push_back(TimerEditing);
    return SkinBin::Wrapper::GetTimer(id);
  }
  std::vector<bool> EditingWhileRead;
};

}  // namespace StatusFakes

EW_DEFINE_CLASS(StatusFakes::Device, SkinBin::Wrapper)

namespace {

using namespace SkinBinTests;

class StatusTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetStatus();
    XPMSIM_ResetSettings();
    XPMSIM_SetCallRecording(1);
    XPMSIM_ClearCalls();
  }
  void TearDown() override {
    XPMSIM_SetCallRecording(0);
    XPMSIM_ResetStatus();
    SkinBinTest::TearDown();
  }
  // Collects the whole call log, where CallsOf picks the lines of one function. The simulation
  // ends the loop by returning 0 for an index past the last call.
  static std::vector<std::string> AllCalls() {
    std::vector<std::string> lines;
    char line[512];
    for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i) lines.push_back(line);
    return lines;
  }
};

// Each getter: the call it makes, how to fill the simulation, and what the
// record holds with the answer and with the call failing.
struct GetterCase {
  const char* name;
  const char* call;
  std::function<void()> fill;
  // The checks call the getter themselves, because each getter returns a different record type.
  std::function<void(SkinBin::Wrapper*)> expectFilled;
  std::function<void(SkinBin::Wrapper*)> expectDefaults;
};

TEST_F(StatusTest, GettersFillFromTheirCallAndKeepDefaultsWhenItFails) {
  const std::vector<GetterCase> cases = {
      {"playback", "XPM_Record_Playback_GetStatus",
       [] { XPMSIM_SetRecordPlaybackStatus({1, 125999, 61000, 4, 3}); },
       [](SkinBin::Wrapper* w) {
         // Milliseconds are cut, not rounded: 125999 gives 125.
         auto* s = w->GetRecordPlaybackStatus();
         EXPECT_EQ(1, s->Flag);
         EXPECT_EQ(125, s->Length) << "milliseconds become whole seconds";
         EXPECT_EQ(61, s->Position);
         EXPECT_EQ(4, s->PlayRate);
         EXPECT_EQ(3, s->PlayState);
       },
       [](SkinBin::Wrapper* w) {
         auto* s = w->GetRecordPlaybackStatus();
         EXPECT_EQ(0, s->Flag);
         EXPECT_EQ(0, s->Length);
         EXPECT_EQ(0, s->PlayState);
       }},
      {"time-shift", "XPM_TimeShifting_Status_Check",
       [] {
         // Nine different answers, so a swapped field shows: the first, 11, belongs in Flag2, the
         // second, 22, in Position, and the fifth, 55, in Flag1.
         const int32_t answers[9] = {11, 22, 33, 44, 55, 66, 77, 88, 99};
         XPMSIM_SetTimeshiftAnswers(answers);
       },
       [](SkinBin::Wrapper* w) {
         auto* s = w->GetTimeshiftStatus();
         EXPECT_EQ(55, s->Flag1);
         EXPECT_EQ(11, s->Flag2);
         EXPECT_EQ(33, s->Buffered);
         EXPECT_EQ(22, s->Position);
         EXPECT_EQ(99, s->PlayRate);
         EXPECT_EQ(66, s->Value1);
         EXPECT_EQ(77, s->Value2);
         EXPECT_EQ(88, s->PlayState);
       },
       [](SkinBin::Wrapper* w) {
         auto* s = w->GetTimeshiftStatus();
         EXPECT_EQ(0, s->Flag1);
         EXPECT_EQ(0, s->Position);
         EXPECT_EQ(0, s->PlayRate);
       }},
      {"USB disk", "XPM_Get_USB_MountPoint_File",
       [] { XPMSIM_SetUSBDisk(1, "/mnt/removable/usba", "vfat", 8u * 1024 * 1024, 1536u * 1024 + 1023); },
       [](SkinBin::Wrapper* w) {
         // Sizes are divided by 1024 with the rest dropped: 8388608 gives 8192, and 1536 * 1024 +
         // 1023 still gives 1536.
         auto* s = w->GetUSBDiskStatus();
         EXPECT_EQ(1, s->Mounted);
         EXPECT_EQ("/mnt/removable/usba", A(s->MountPoint));
         EXPECT_EQ("vfat", A(s->FileSystem));
         EXPECT_EQ(8192, s->Total);
         EXPECT_EQ(1536, s->Free);
       },
       [](SkinBin::Wrapper* w) {
         // The simulated disk is still mounted here and just the call fails, so the dashes are the
         // record's own defaults.
         auto* s = w->GetUSBDiskStatus();
         EXPECT_EQ(0, s->Mounted);
         EXPECT_EQ("---", A(s->MountPoint));
         EXPECT_EQ("---", A(s->FileSystem));
         EXPECT_EQ(0, s->Total);
       }},
      {"model", "OAM_GetModelInfo",
       [] {
         // The two texts cross over on their way into the record: text2 arrives as Text1 and text1
         // as Text2.
         OAM_ModelInfo info{};
         std::strcpy(info.model_name, "LCD-60X");
         info.version = 7;
         info.kind = 2;
         std::strcpy(info.text1, "at 28");
         std::strcpy(info.text2, "at 60");
         XPMSIM_SetModelInfo(&info);
       },
       [](SkinBin::Wrapper* w) {
         // The record's order: version, name, the text at 60, kind, the text at 28.
         auto* m = w->GetModelInfo();
         EXPECT_EQ(7, m->Code1);
         EXPECT_EQ("LCD-60X", A(m->ModelName));
         EXPECT_EQ("at 60", A(m->Text1));
         EXPECT_EQ(2, m->ModelCode);
         EXPECT_EQ("at 28", A(m->Text2));
       },
       [](SkinBin::Wrapper* w) {
         auto* m = w->GetModelInfo();
         EXPECT_EQ(0, m->ModelCode);
         EXPECT_EQ("", A(m->ModelName));
       }},
      {"caption service", "XPM_GetCurrentCaptionService", [] { XPMSIM_SetCaptionService(1, 1, 3); },
       [](SkinBin::Wrapper* w) {
         auto* c = w->GetCaptionService(1);
         EXPECT_EQ(1, c->ServiceType);
         EXPECT_EQ(2, c->ServiceIndex) << "services are counted from 1 by the middleware";
       },
       [](SkinBin::Wrapper* w) {
         // The index of a failed answer stays 0; the step from counting by 1 to counting by 0 must
         // not turn it into -1.
         auto* c = w->GetCaptionService(1);
         EXPECT_EQ(0, c->ServiceType);
         EXPECT_EQ(0, c->ServiceIndex);
       }},
      {"guide account", "XPM_Get_TMS_Password", [] { XPMSIM_SetTMSAccount("viewer", "s3cret-Pw"); },
       [](SkinBin::Wrapper* w) {
         auto* a = w->GetUserAccount();
         EXPECT_EQ("viewer", A(a->UserName));
         EXPECT_EQ("s3cret-Pw", A(a->Password));
       },
       [](SkinBin::Wrapper* w) {
         auto* a = w->GetUserAccount();
         EXPECT_EQ("", A(a->UserName));
         EXPECT_EQ("", A(a->Password));
       }},
  };
  // One wrapper serves all cases, and each getter succeeds before it fails. Values remembered from
  // the good answer would therefore show in the check for defaults.
  auto* device = NewWrapper(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    XPMSIM_ResetStatus();
    c.fill();
    c.expectFilled(device);
    XPMSIM_FailCall(c.call, 5);
    c.expectDefaults(device);
    XPMSIM_FailCall(c.call, 0);
  }
}

TEST_F(StatusTest, ModelKindSixReportsTheFixedModelNumber) {
  OAM_ModelInfo info{};
  std::strcpy(info.model_name, "BOARD");
  info.kind = 6;
  std::strcpy(info.text2, "kept");
  XPMSIM_SetModelInfo(&info);
  auto* model = NewWrapper(false)->GetModelInfo();
  // Kind 6 replaces the name alone: BOARD is dropped, while the kind and the text come through as
  // answered.
  EXPECT_EQ("LCD-52S1-X6", A(model->ModelName));
  EXPECT_EQ(6, model->ModelCode);
  EXPECT_EQ("kept", A(model->Text1));
}

TEST_F(StatusTest, DiskSizesNeedAMountedDiskAndTheirOwnCall) {
  auto* device = NewWrapper(false);
  // A mount point is given although the disk is not mounted, so the dashes show that the mounted
  // flag decides.
  XPMSIM_SetUSBDisk(0, "/mnt/removable/usba", "vfat", 2048, 1024);
  auto* unmounted = device->GetUSBDiskStatus();
  EXPECT_EQ("---", A(unmounted->MountPoint));
  EXPECT_TRUE(CallsOf("XPM_CheckUSB_Space").empty()) << "no size query without a disk";

  XPMSIM_SetUSBDisk(1, "/mnt/removable/usba", "ext3", 2048, 1024);
  XPMSIM_FailCall("XPM_CheckUSB_Space", 3);
  auto* unsized = device->GetUSBDiskStatus();
  EXPECT_EQ("ext3", A(unsized->FileSystem)) << "the mount answer stays when only the sizes fail";
  EXPECT_EQ(0, unsized->Total);
  // A failing call is logged too. The single entry comes from the second query and carries the
  // mount point from the first answer.
  EXPECT_EQ(std::vector<std::string>{"XPM_CheckUSB_Space(\"/mnt/removable/usba\")"}, CallsOf("XPM_CheckUSB_Space"));
}

TEST_F(StatusTest, RatingInfoKeepsAtMost120Dimensions) {
  std::vector<XPM_RatingDimension> entries(130);
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].dimension = static_cast<int32_t>(i);
    entries[i].level = static_cast<int32_t>(i % 5);
    std::snprintf(entries[i].dimension_name, sizeof entries[i].dimension_name, "Dim%zu", i);
    std::strcpy(entries[i].level_text1, "L");
    // A text that fills its buffer without a terminator is cut at the buffer.
    std::memset(entries[i].level_text2, 'x', sizeof entries[i].level_text2);
  }
  auto* device = NewWrapper(false);
  struct Case {
    int32_t count;
    int32_t expected;
  };
  // 120 is the last count that fits. At 130 the entries from 120 on are dropped, so the last one
  // kept is Dim119.
  for (Case c : {Case{3, 3}, Case{120, 120}, Case{130, 120}, Case{0, 0}}) {
    SCOPED_TRACE(c.count);
    XPMSIM_SetChannelRating(0x20000000, 0, entries.data(), c.count);
    auto* info = device->GetCurrentChannelRatingInfo();
    ASSERT_EQ(c.expected, info->Count);
    if (c.expected == 0) continue;
    Structures::RRTDimensionData* last = info->Dimensions[c.expected - 1];
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(c.expected - 1, last->Dimension);
    EXPECT_EQ("Dim" + std::to_string(c.expected - 1), A(last->DimensionName));
    // The source has no terminator, so the text must end at the buffer's 64 characters and not run
    // on into what follows.
    EXPECT_EQ(std::string(64, 'x'), A(last->LevelText2));
  }
  XPMSIM_FailCall("XPM_GetCurrentChannelRatingInfo", 4);
  EXPECT_EQ(0, device->GetCurrentChannelRatingInfo()->Count);
}

TEST_F(StatusTest, GuideProgrammeScheduleAndTimerTitles) {
  auto* device = NewWrapper(false);
  struct Case {
    int major, minor, hour, minute;
    int32_t key, info6, info5;
  };
  // The start must match: 12:00 on 2-1 finds key 102, while 12:30 on the same channel finds
  // nothing. Info7 is 1 whether or not a programme is found.
  for (Case c : {Case{2, 1, 12, 0, 102, 1, 60}, Case{2, 1, 12, 30, 0, 0, 0}, Case{4, 1, 12, 0, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.major << "-" << c.minor << " " << c.hour << ":" << c.minute);
    auto* start = SkinBin::LocalTimeOfSeconds(LocalSeconds(2012, 1, 1, c.hour, c.minute));
    auto* status = device->GetEPGProgramStatus(0, 0, c.major, c.minor, start);
    EXPECT_EQ(c.key, status->ScheduleKey);
    EXPECT_EQ(c.info6, status->Info6);
    EXPECT_EQ(c.info5, status->Info5);
    EXPECT_EQ(1, status->Info7);
  }
  EXPECT_EQ(0, device->GetEPGProgramStatus(nullptr)->Info6);

  EXPECT_EQ("Parade", A(device->GetTitleByTimerId(1)));
  EXPECT_EQ("", A(device->GetTitleByTimerId(9)));
  // Timer 1 had a title just before, so the empty text now comes from the failing query, the same
  // answer as for the unknown timer 9.
  DBSIM_FailCall("DB_Get_Title_By_TimerID", 1, 2);
  EXPECT_EQ("", A(device->GetTitleByTimerId(1)));
}

TEST_F(StatusTest, AccountPasswordAppearsInNoLog) {
  const std::string secret = "Pw-7734-secret";
  XPMSIM_SetTMSAccount("viewer", secret.c_str());
  auto* device = NewWrapper(false);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  auto* account = device->GetUserAccount();
  std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  // Makes sure the password was really delivered; without it the searches for it in the output and
  // the log would prove nothing.
  ASSERT_EQ(secret, A(account->Password));
  EXPECT_EQ(std::string::npos, out.find(secret));
  std::vector<std::string> calls = AllCalls();
  // In the same way, the call must be in the log before its absence of the password means
  // something.
  ASSERT_EQ(1u, CallsOf("XPM_Get_TMS_Password").size()) << "the call is logged";
  for (const std::string& line : calls) EXPECT_EQ(std::string::npos, line.find(secret)) << line;
}

// Writes a raw timer record with the two bytes these tests need, the enable flag and the channel
// major. It returns void because googletest's ASSERT macros need that, and a failed one leaves
// this helper, not the calling test.
void StoreTimer(int id, bool enabled) {
  XPM_TimerRecord record{};
  record.bytes[4] = enabled ? 1 : 0;
  record.bytes[64] = static_cast<uint8_t>(id + 2);  // channel major
  ASSERT_EQ(0, XPM_SetTimer(id, record));
}

TEST_F(StatusTest, ConflictLoaderReadsAtMost32TimersWithEditingOff) {
  auto* device = Keep(Ew::New<StatusFakes::Device>());
  device->Initialize();
  StoreTimer(1, true);
  StoreTimer(2, false);
  std::vector<int32_t> ids;
  // Ids alternate 1, 2, 1, 2, so entries repeat and each position tells which timer must be there:
  // even positions the enabled timer 1, odd ones the disabled timer 2.
  for (int32_t i = 0; i < 40; ++i) ids.push_back(i % 2 + 1);
  auto* list = Keep(Ew::New<SkinBin::ConflictTimerInfo>());
  struct Case {
    int32_t reported;
    int32_t loaded;
  };
  for (Case c : {Case{2, 2}, Case{40, 32}, Case{0, 0}}) {
    SCOPED_TRACE(c.reported);
    XPMSIM_SetConflictTimers(ids.data(), c.reported);
    device->EditingWhileRead.clear();
    // Set on before the load, so the loader has to switch it off for its reads and put it back
    // afterwards.
    device->TimerEditing = true;
    list->GetEventInfoByCount(device);
    ASSERT_EQ(c.loaded, list->GetNumEvents());
    // Compares length and content at once: exactly as many reads as entries loaded, each with
    // editing off. For 40 reported timers that is 32 reads.
    EXPECT_EQ(std::vector<bool>(static_cast<size_t>(c.loaded), false), device->EditingWhileRead);
    EXPECT_TRUE(device->TimerEditing) << "editing is on again after the load";
    for (int32_t i = 0; i < c.loaded; ++i) {
      SkinBin::ConflictTimerData* entry = list->Events[i];
      ASSERT_NE(nullptr, entry);
      EXPECT_EQ(i % 2 + 1, entry->TimerId);
      ASSERT_NE(nullptr, entry->Timer.get());
      EXPECT_EQ(i % 2 == 0, entry->Timer->Enable);
      EXPECT_EQ(i % 2 == 0 ? "Parade" : "Midday Report", A(entry->Title));
    }
    // A full list has no slot after the last entry, so this look is limited to shorter loads.
    if (c.loaded < SkinBin::ConflictTimerInfo::Capacity) {
      EXPECT_EQ(nullptr, list->Events[c.loaded].get());
    }
  }
  // Three timers are on offer, yet a failing call must give an empty list and not entries for the
  // ids.
  XPMSIM_SetConflictTimers(ids.data(), 3);
  XPMSIM_FailCall("XPM_GetConflictTimers", 6);
  list->GetEventInfoByCount(device);
  EXPECT_EQ(0, list->GetNumEvents());
  EXPECT_EQ(nullptr, list->Events[0].get());
}

TEST_F(StatusTest, ThemeLoaderReadsEightAndIsCompleteOnlyForAtMostEight) {
  auto* device = NewWrapper(false);
  auto* list = Keep(Ew::New<SkinBin::DB_EPGThemeInfo>());
  list->From = SkinBin::LocalTimeOfSeconds(LocalSeconds(2012, 1, 1, 8, 0));
  struct Case {
    const char* theme;
    int32_t generated;  // programmes of the theme on 7-1, -1 for the default guide
    int32_t ids;
    int32_t read;
    bool complete;
  };
  // Up to 1000 ids are kept, so 1200 programmes give 1000, but details are read for the first 8
  // alone. Complete means that all ids were read: true for 8, false for 9, and true for a theme
  // with no programmes.
  const Case cases[] = {
      {"Sports", -1, 3, 3, true}, {"Quiz", 8, 8, 8, true}, {"Quiz", 9, 9, 8, false},
      {"Quiz", 1200, 1000, 8, false}, {"Opera", -1, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.theme << " " << c.generated);
    // 7-1 is in the antenna's line-up, which the theme lists.
    if (c.generated >= 0) DBSIM_GenerateGuide(7, 1, NetworkSeconds(2012, 1, 1, 9, 0), c.generated, 30, c.theme);
    list->Theme = S(c.theme);
    list->GetEventInfoByCount(device);
    EXPECT_EQ(c.ids, list->GetNumEvents());
    EXPECT_EQ(c.complete, list->Complete);
    // Loaded tells that a load has finished, not that something was found; it is 1 for the empty
    // theme too.
    EXPECT_EQ(1, list->Loaded);
    // Counts the filled slots, which can be fewer than GetNumEvents: 9 ids leave 8 filled.
    int32_t read = 0;
    for (const auto& event : list->Events) read += event ? 1 : 0;
    EXPECT_EQ(c.read, read);
  }
  // The default guide's sports from 08:00: the skiing still running, then the
  // preview and the tennis; channel names come from the line-up.
  list->Theme = S("Sports");
  list->GetEventInfoByCount(device);
  ASSERT_NE(nullptr, list->Events[0].get());
  EXPECT_EQ("Skiing", A(list->Events[0]->Title));
  EXPECT_EQ(4, list->Events[0]->Major);
  EXPECT_EQ(11, list->ProgramIds[0]);
  EXPECT_EQ(13, list->ProgramIds[2]);
  EXPECT_EQ("Sports", A(list->Events[0]->Genre));
  Structures::ChannelData* channel = device->GetChannelInfo(4, 1);
  // The channel may be absent from the line-up; the event's channel name is then expected to be
  // empty.
  EXPECT_EQ(channel ? A(channel->Name) : std::string(), A(list->Events[0]->ChannelName));
}

TEST_F(StatusTest, GuideLoaderReadsFromNowOn) {
  auto* channel = Ew::New<Structures::VirtualChannel>();
  Keep(channel);
  // The list is shared by all cases, so the load of 2 after one of 4 has to empty slots 2 and 3.
  auto* list = Keep(Ew::New<SkinBin::EPGEventsInfo_DB>());
  // The simulated clock stands at 2012-01-01 08:00: on 2-1 the morning show
  // is over, the football preview is on.
  struct Case {
    int major;
    int32_t count;
    int32_t loaded;
    bool complete;
    const char* lastTitle;
    int hour;  // start of the last programme read
  };
  // Complete is set when fewer programmes came back than were asked for. Asking for 10 gives 4 and
  // is complete; asking for exactly 4 gives the same 4 but is not, as more could follow. A channel
  // without programmes is complete with 0.
  const Case cases[] = {
      {2, 10, 4, true, "Midday Report", 12}, {2, 4, 4, false, "Midday Report", 12},
      {2, 2, 2, false, "Matinee", 10}, {9, 5, 0, true, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.major << " x" << c.count);
    channel->Major = c.major;
    channel->Minor = 1;
    list->GetEventInfoByCount(channel, c.count);
    EXPECT_EQ(c.loaded, list->GetNumEvents());
    EXPECT_EQ(c.complete, list->Complete);
    EXPECT_EQ(1, list->Loaded);
    if (c.loaded == 0) continue;
    EXPECT_EQ("Football Preview", A(list->Events[0]->Title));
    EXPECT_EQ(120 * 60, list->Events[0]->Duration) << "the records hold seconds";
    EXPECT_EQ(c.lastTitle, A(list->Events[c.loaded - 1]->Title));
    // LastStart is the start of the last programme read, not its end: with a count of 2 that is
    // the Matinee at 10:00.
    EXPECT_EQ(NetworkSeconds(2012, 1, 1, c.hour, 0), list->LastStart);
    EXPECT_EQ(nullptr, list->Events[c.loaded].get()) << "slots of an earlier, longer load are cleared";
  }
}

TEST_F(StatusTest, OptionChangesMarkTheirPictureGroupForTheCurrentPreset) {
  struct Case {
    uint32_t option;
    const char* group;  // null: no group
    bool lightSensor;
  };
  // Neighbouring codes mark the edges of the groups: 0x0100000F is still expert while 0x01000010
  // is advanced, and 0x87000011 is the last advanced one while 0x87000012 has no group.
  const Case cases[] = {
      {0x01000001, "CommonPicture", true},    // backlight
      {0x01000002, "CommonPicture", false},   // contrast
      {0x81000000, "CommonPicture", false},   // Lorvex
      {0x0100000F, "ExpertPicture", false},   // blue gain
      {0x01000005, "ExpertPicture", true},    // tint
      {0x01000010, "AdvancedPicture", false}, // analog noise reduction
      {0x8100001D, "AdvancedPicture", true},  // automatic super-resolution level
      {0x87000011, "AdvancedPicture", false},  // last base colour
      {0x87000012, nullptr, false},
      {0x02000001, nullptr, false},  // balance
  };
  const char* groups[] = {"CommonPicture", "AdvancedPicture", "ExpertPicture"};
  auto* device = NewWrapper(true);
  // Switched on here and on the wrapper without a store below, so a missing ForceApply call there
  // comes from the missing store and not from this flag.
  device->LumivoRunning = true;
  const int32_t preset = device->OnGetVideoPreset();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.option);
    // Removes the marks of the case before, so that the check over all three groups finds the one
    // just marked and no other.
    for (const char* group : groups) device->SetOptionChange(S(group), false);
    XPMSIM_ClearCalls();
    device->MarkOptionChange(static_cast<int32_t>(c.option));
    for (const char* group : groups)
      EXPECT_EQ(c.group && std::string(c.group) == group, device->IsOptionChanged(S(group))) << group;
    EXPECT_EQ(c.lightSensor ? 1u : 0u, CallsOf("XPM_Utility_Lumivo_ForceApply").size());
  }
  // The mark is a bit of the preset in force, kept beside other presets' bits.
  device->PersistentData->PutInteger(S("ResetMark_ExpertPicture"), 1 << ((preset + 1) & 31));
  device->MarkOptionChange(0x01000004);
  EXPECT_EQ((1 << ((preset + 1) & 31)) | (1 << (preset & 31)),
            device->PersistentData->GetInteger(S("ResetMark_ExpertPicture")));
  device->SetOptionChange(S("ExpertPicture"), false);
  EXPECT_EQ(1 << ((preset + 1) & 31), device->PersistentData->GetInteger(S("ResetMark_ExpertPicture")));
  // A group name that was never marked reads as unchanged.
  EXPECT_FALSE(device->IsOptionChanged(S("OtherPicture")));

  auto* storeless = NewWrapper(false);
  storeless->LumivoRunning = true;
  XPMSIM_ClearCalls();
  storeless->MarkOptionChange(0x01000001);
  EXPECT_TRUE(CallsOf("XPM_Utility_Lumivo_ForceApply").empty()) << "nothing happens without a store";
}

}  // namespace
