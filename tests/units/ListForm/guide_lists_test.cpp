// The guide's lists over the simulated set's guide database: paging the
// programme column, the channel column's dwell, the record toggle and the
// recording marks, and the mini guide's list.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>

#include "platform/db_records.h"
#include "platform/db_schedule.h"
#include "platform/guide_listing.h"
#include "platform/xpm_guide.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_tvstate.h"
#include "tests/support/set_root.h"
#include "tests/units/Views/views_support.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/ListForm/GuideLists.h"
#include "units/ListForm/GuideThemeLists.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/ListRecords.h"
#include "units/ProductWrapper/Wrapper.h"

namespace GuideListsTest {

// Copies the text into a 256-byte buffer, so the tests can compare at most what fits there. A
// character without an ANSI form comes out as a question mark.
std::string A(XString text) {
  char buffer[256] = "";
  EwStringToAnsi(text, buffer, sizeof buffer, '?');
  return buffer;
}

// Stands for the full guide: the lists find it two groups up.
class FakeGuide : public Core::Group {
  // Gives the class the EwClass descriptor that SetUp hands to the hooks as FullGuide; by it the
  // lists recognise their guide.
  EW_CLASS()
 public:
  FakeGuide(XObject* link, XHandle argument) : Core::Group(link, argument) {}
  // Read by the PopupSystemOf hook each time a list asks for it. Null stands for a guide without
  // pop-ups.
  Ew::Ref<XObject> Popups;
};

// Stands for the guide's pop-up subsystem: what the lists asked of it.
class FakePopups : public XObject {
  EW_CLASS()
 public:
  FakePopups(XObject* link, XHandle argument) : XObject(link, argument) {}
  // One entry for each request, in the order of the calls: "circle mode,image" or "message type".
  // The tests clear it just before the step they look at, since loading a page leaves entries too.
  std::vector<std::string> Seen;
};

// What the recording screens' opener was given.
struct Opened {
  int32_t kind = 0;
  int32_t mode = 0;
  bool update = false;
  bool canDelete = false;
  // Stay at -1 when the request carries no start time, so a missing time cannot pass for midnight.
  int32_t hour = -1, minute = -1;
  int32_t duration = 0;
  std::string caption;
};
// The opener is a plain function without access to the fixture, so its requests are collected
// here. The vector outlives a test, and SetUp empties it.
std::vector<Opened> opened;

// Copies the plain values out of the request, so a test can check them after the key has been
// handled without keeping the request alive. No dialog is made, hence the null result.
XObject* RecordOpener(XObject*, ListForm::GuideRecordRequest* request) {
  Opened o;
  o.kind = request->ScheduleKind;
  o.mode = request->OpenMode;
  o.update = request->IsUpdate;
  o.canDelete = request->CanDelete;
  // The start time is an object of its own and may be absent, unlike the plain numbers around it.
  if (Structures::LocalTime* start = request->StartTime) {
    o.hour = start->Hour;
    o.minute = start->Minute;
  }
  o.duration = request->Duration;
  o.caption = A(request->Caption);
  opened.push_back(o);
  return nullptr;
}

// Counts the slots of the lists.
class Slots : public XObject {
  EW_CLASS()
 public:
  Slots(XObject* link, XHandle argument) : XObject(link, argument) {}
  // The tests connect Moved to the focus move, Changed to the dwell's report and Program to the
  // change of programme, so each counter tells one kind of signal apart.
  void Moved(XObject*) { ++moves; }
  void Changed(XObject*) { ++changes; }
  void Program(XObject*) { ++programs; }
  int moves = 0, changes = 0, programs = 0;
};

}  // namespace GuideListsTest

EW_DEFINE_CLASS(GuideListsTest::FakeGuide, Core::Group)
EW_DEFINE_CLASS(GuideListsTest::FakePopups, XObject)
EW_DEFINE_CLASS(GuideListsTest::Slots, XObject)

namespace GuideListsTest {
namespace {

// Builds the chain root, guide, owner; a test adds its list to the owner. That depth matters, as
// the lists look for the guide two groups up, and the same chain carries the focus along which
// keys travel.
class GuideLists : public ViewsTest::Fixture {
 protected:
  // The order matters: the scratch root is in use before anything is loaded, and the simulated set
  // and its database are reset before the device is initialised, so that the device starts from
  // fresh data and not from the last test's.
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make("tvset-guide-lists"));
    scratch_.Use();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    XPMSIM_ResetTVState();
    ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
    DBSIM_ResetSchedule();
    Fixture::SetUp();
    root->Initialize(XPoint{960, 540});
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    // An auto object lives only while something refers to it, and the fixture keeps a bare
    // pointer. The lock holds it until TearDown unlocks it.
    EwLockObject(device);
    device->Initialize();
    // Without tables at the start, whatever a test finds in them was loaded by its own list.
    device->EPGProgramList = nullptr;
    device->ChannelList = nullptr;
    guide = Ew::New<FakeGuide>();
    guide->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    popups = Ew::New<FakePopups>();
    guide->Popups = popups;
    owner = Ew::New<Core::Group>();
    owner->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    guide->Add(owner, 0);
    root->Add(guide, 0);
    // Together with the next line this makes the focus path down to the owner. Each test ends it
    // by focusing its list; without that the keys would not reach the list.
    root->OnSetFocus(guide);
    guide->OnSetFocus(owner);
    slots = Ew::New<Slots>();
    // Only the fixture's bare pointer is sure to refer to this object between tests' connections,
    // so it is locked against the toolkit's garbage collection.
    EwLockObject(slots);
    ListForm::GuideHostHooks hooks;
    hooks.FullGuide = &FakeGuide::EwClass;
    // Returns null when the guide has no pop-ups, which is how a test takes them away from the
    // lists.
    hooks.PopupSystemOf = [](XObject* g) -> XObject* { return Ew::Cast<FakeGuide>(g)->Popups; };
    hooks.ShowWaitingCircle = [](XObject* p, int32_t mode, int32_t image) {
      Ew::Cast<FakePopups>(p)->Seen.push_back("circle " + std::to_string(mode) + "," + std::to_string(image));
    };
    hooks.ShowMessage = [](XObject* p, int32_t type) {
      Ew::Cast<FakePopups>(p)->Seen.push_back("message " + std::to_string(type));
    };
    // The hooks and the opener are set for the whole ListForm unit and not for one list, so
    // TearDown has to take them back.
    ListForm::SetGuideHostHooks(hooks);
    ListForm::SetGuideRecordOpener(&RecordOpener);
    opened.clear();
  }
  void TearDown() override {
    ListForm::SetGuideHostHooks({});
    ListForm::SetGuideRecordOpener(nullptr);
    // A test that stops at an ASSERT never reaches its own reset. Zero here ends the injected
    // failure before the next test.
    XPMSIM_FailCall("DB_Get_TimerId", 0);
    device->EPGProgramList = nullptr;
    device->ChannelList = nullptr;
    // Pairs with the lock in SetUp, as the next line does for the device. Both come before the
    // base fixture is taken down.
    EwUnlockObject(slots);
    EwUnlockObject(device);
    Fixture::TearDown();
    scratch_.Remove();
  }

  // The programme column of the guide, on a channel of `count` programmes
  // of 30 minutes from now on.
  ListForm::EPGProgramList* ProgrammeColumn(int32_t count, int32_t major = 7, int32_t minor = 1) {
    // The guide starts at the current time, so programme 1 is on air and programme 2 starts 30
    // minutes later. The record tests rely on this for their "on air" and "later" rows.
    DBSIM_GenerateGuide(major, minor, XPM_GetCurrentNetworkTime(), count, 30, "Drama");
    auto* list = Ew::New<ListForm::EPGProgramList>();
    owner->Add(list, 0);
    owner->OnSetFocus(list);
    list->OnSetFocusMove(Ew::MakeSlot<&Slots::Moved>(slots));
    list->OnSetOnProgramChanged(Ew::MakeSlot<&Slots::Program>(slots));
    // Setting the channel makes the list read its first page, and the cycle after it lets the rows
    // appear. The slots are connected before this, so signals of the first load are counted as
    // well.
    list->OnSetm_channel(Channel(major, minor));
    Cycle();
    return list;
  }
  // Makes a new object on each call. Passing the same numbers again therefore still gives the list
  // another channel object, which the tests use to have the table read again.
  static Structures::VirtualChannel* Channel(int32_t major, int32_t minor) {
    auto* channel = Ew::New<Structures::VirtualChannel>();
    channel->Major = major;
    channel->Minor = minor;
    return channel;
  }
  // Sends the key press through the root's focus path and returns the object that took it, or null
  // when nobody did. The cycle before the return lets rows, pages and signals settle, so a test
  // can check at once.
  XObject* Key(uint16_t code) {
    XObject* handler = root->DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(code, true));
    Cycle();
    return handler;
  }
  template <class Item>
  static Item* FocusedItem(ListForm::ListClass* list) {
    // Gives null when the focused control is not of the class asked for, so tests check the row
    // before using it where that is in question.
    return Ew::Cast<Item>(list->Focus.get());
  }
  // The titles of the shown rows, from the first control.
  static std::vector<std::string> Titles(ListForm::ListClass* list) {
    std::vector<std::string> titles;
    // Ends at the first index without a control. Hidden controls are passed over, so the result
    // can be shorter than the number of controls.
    for (int32_t k = 0; Forms::Ctrl* ctrl = list->GetCtrlAt(k); ++k)
      if (auto* item = Ew::Cast<ListForm::ListItem>(ctrl); item && item->Visible) titles.push_back(A(item->Text));
    return titles;
  }
  // Titles count from 1 and rows from 0: row 7 shows "Programme 8".
  static std::string Title(int32_t n) { return "Programme " + std::to_string(n); }
  // A once-timer that records the programme at row `row` of the table.
  void ScheduleRow(int32_t row, int32_t timerId, bool active, int32_t timesType = 4) {
    // Takes the event from the table already loaded, so a programme column has to exist first. The
    // channel is fixed to 7-1 below, the default of ProgrammeColumn. A list shows the new timer
    // only after its channel is set again.
    Structures::EventInfo* event = device->EPGProgramList->Events[row];
    auto* timer = Ew::New<Structures::TimerData>();
    timer->TimerId = timerId;
    timer->Enable = active;
    // Start and duration are the event's own, so that the timer matches the row it is meant to
    // mark.
    timer->StartTime = event->StartTime;
    timer->Duration = event->Duration;
    timer->Major = 7;
    timer->Minor = 1;
    timer->TimesType = timesType;
    // A schedule has three parts: the set's timer, the database row and the timer's checked-out
    // state. A failing ASSERT here leaves only this helper, but still marks the test as failed.
    ASSERT_EQ(0, device->SetTimer(timer));
    ASSERT_EQ(0, device->DB_InsertScheduledData(timer, event->Title, event->Description));
    ASSERT_EQ(0, DB_CheckOut_Timer(timerId));
  }

  TestSupport::ScratchSetRoot scratch_;
  // Bare pointers, with the objects kept alive elsewhere: the device and the slots by their locks,
  // the guide and the owner by the root's tree, the pop-ups by the guide.
  SkinBin::Wrapper* device = nullptr;
  FakeGuide* guide = nullptr;
  FakePopups* popups = nullptr;
  Core::Group* owner = nullptr;
  Slots* slots = nullptr;
};

TEST_F(GuideLists, TwentyProgrammesShowEightRowsAndPageOnDemand) {
  auto* list = ProgrammeColumn(20);
  // Eight controls show eight loaded rows, although the database holds twenty.
  EXPECT_EQ(8, list->ItemNum);
  EXPECT_EQ(8, list->DataSource->Num);
  ASSERT_EQ(8u, Titles(list).size());
  EXPECT_EQ(Title(1), Titles(list).front());
  EXPECT_EQ(Title(8), Titles(list).back());
  EXPECT_EQ(0, list->FocusedIndex);
  // Seven steps take the focus from row 0 to row 7, the last one loaded, without passing it.
  for (int i = 0; i < 7; ++i) Key(Core::Down);
  EXPECT_EQ(7, FocusedItem<ListForm::EPGProgramListItem>(list)->ItemIndex);
  EXPECT_EQ(8, list->DataSource->Num) << "the next page is read only when the focus would pass the last row";

  // The counter runs on through the test, so the reads of one step are the difference between two
  // readings.
  int before = DBSIM_CallCount("DB_Get_Program_Info_Next");
  popups->Seen.clear();
  Key(Core::Down);
  EXPECT_EQ(16, list->DataSource->Num) << "one page of eight more";
  EXPECT_EQ(8, DBSIM_CallCount("DB_Get_Program_Info_Next") - before);
  EXPECT_EQ(8, FocusedItem<ListForm::EPGProgramListItem>(list)->ItemIndex) << "the ninth programme";
  EXPECT_EQ(8, list->FocusedIndex);
  EXPECT_EQ(Title(9), Titles(list).back());
  EXPECT_EQ((std::vector<std::string>{"circle 1,1", "circle 0,0"}), popups->Seen) << "the load is bracketed";

  // The last page: four more, then the database has no later programme.
  Key(Core::SkipForward);
  Key(Core::SkipForward);
  // Pages of eight give 8, 16 and then 20 rows. The third page comes up short, and that is what
  // completes the table.
  EXPECT_EQ(20, list->DataSource->Num);
  EXPECT_TRUE(device->EPGProgramList->Complete);
  EXPECT_EQ(19, FocusedItem<ListForm::EPGProgramListItem>(list)->ItemIndex);
  int calls = DBSIM_CallCount("DB_Get_Program_Info_Next");
  int moves = slots->moves;
  // The list still takes the key at its end; a null here would mean that the key had gone on to
  // the owner.
  EXPECT_EQ(list, Key(Core::SkipForward));
  EXPECT_EQ(list, Key(Core::Down)) << "the list never wraps";
  EXPECT_EQ(19, FocusedItem<ListForm::EPGProgramListItem>(list)->ItemIndex);
  EXPECT_EQ(calls, DBSIM_CallCount("DB_Get_Program_Info_Next")) << "nothing more is read";
  EXPECT_EQ(moves + 2, slots->moves) << "each key still reports the move";

  // Another channel: back to the programme on air, first page only.
  DBSIM_GenerateGuide(4, 1, XPM_GetCurrentNetworkTime(), 20, 45, "News");
  list->OnSetm_channel(Channel(4, 1));
  Cycle();
  EXPECT_EQ(8, list->DataSource->Num);
  EXPECT_EQ(0, FocusedItem<ListForm::EPGProgramListItem>(list)->ItemIndex);
  EXPECT_EQ(0, list->FocusedIndex);
  EXPECT_EQ(Title(1), Titles(list).front());
  // The parameter holds both numbers, major times 65536 plus minor: 4-1 gives 262145. Rows of 7-1
  // and 4-1 can thus be told apart.
  EXPECT_EQ(4 * 65536 + 1, list->DataSource->Param);
}

TEST_F(GuideLists, TheProgrammeTableStopsAtItsCapacity) {
  // Ten programmes more than the table holds, so loading ends at the capacity and not for want of
  // data.
  auto* list = ProgrammeColumn(1010);
  // 130 pages of eight would be 1040 rows, enough to run well past the 1000 of the table.
  for (int page = 0; page < 130; ++page) Key(Core::SkipForward);
  SkinBin::EPGEventsInfo_DB* table = device->EPGProgramList;
  EXPECT_EQ(SkinBin::EPGEventsInfo_DB::Capacity, table->GetNumEvents());
  EXPECT_EQ(SkinBin::EPGEventsInfo_DB::Capacity, list->DataSource->Num);
  EXPECT_TRUE(table->Complete) << "a full table takes no further page";
  EXPECT_EQ(999, FocusedItem<ListForm::EPGProgramListItem>(list)->ItemIndex);
  int calls = DBSIM_CallCount("DB_Get_Program_Info_Next");
  Key(Core::Down);
  Key(Core::SkipForward);
  EXPECT_EQ(calls, DBSIM_CallCount("DB_Get_Program_Info_Next"));
  // Row 999 is the thousandth programme; the ten after it are never shown.
  EXPECT_EQ(Title(1000), A(FocusedItem<ListForm::EPGProgramListItem>(list)->Text));
}

TEST_F(GuideLists, AChannelWithoutGuideDataShowsNoRows) {
  // A count of 0 leaves 9-1 without programmes, and the first read already completes the table.
  auto* list = ProgrammeColumn(0, 9, 1);
  EXPECT_EQ(0, list->ItemNum);
  EXPECT_EQ(0, list->DataSource->Num);
  EXPECT_TRUE(device->EPGProgramList->Complete);
  int calls = DBSIM_CallCount("DB_Get_Program_Info_Next");
  Key(Core::Down);
  // With the table complete, a key on the empty list must not start another read.
  EXPECT_EQ(calls, DBSIM_CallCount("DB_Get_Program_Info_Next"));
  // A row asked for anyway says so.
  auto* row = Ew::Cast<ListForm::EPGProgramListCourier>(ListForm::ListDataSource::GetEPGProgramItemData(list->DataSource, 0));
  ASSERT_NE(nullptr, row);
  EXPECT_EQ("No Information Available", A(row->Text));
  // The replacement row has no start time, so code that uses a row's time has to expect null.
  EXPECT_EQ(nullptr, row->StartTime.get());
}

TEST_F(GuideLists, RecordKeyAsksForTheTimerDialogWithTheProgrammesValues) {
  ProgrammeColumn(20);
  // Taken from the table itself, so the hours and minutes compared below do not depend on when the
  // test runs.
  Structures::LocalTime* first = device->EPGProgramList->Events[0]->StartTime;
  Structures::LocalTime* second = device->EPGProgramList->Events[1]->StartTime;
  EXPECT_EQ(nullptr, Key(Core::Ok)) << "OK is not the rows' key: the list leaves it to its owner";
  EXPECT_TRUE(opened.empty());

  Key(Core::Record);
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ(3, opened[0].kind) << "the programme on air";
  EXPECT_EQ(Constants::MSG_FROM_NONMENUSYSTEM, opened[0].mode);
  EXPECT_FALSE(opened[0].update);
  EXPECT_FALSE(opened[0].canDelete);
  EXPECT_EQ(first->Hour, opened[0].hour);
  EXPECT_EQ(first->Minute, opened[0].minute);
  // The request counts seconds: 30 minutes are 1800.
  EXPECT_EQ(1800, opened[0].duration);
  EXPECT_EQ(Title(1), opened[0].caption);
  // The request has no field for the timer in what the opener reads; the timer meant is the
  // device's active one, so it has to be chosen before the opener runs.
  EXPECT_GT(device->OnGetActiveTimerId(), 0) << "the free timer is made the active one";

  Key(Core::Down);
  Key(Core::Record);
  ASSERT_EQ(2u, opened.size());
  EXPECT_EQ(2, opened[1].kind) << "a later programme";
  EXPECT_EQ(second->Hour, opened[1].hour);
  EXPECT_EQ(second->Minute, opened[1].minute);
  EXPECT_EQ(Title(2), opened[1].caption);
}

TEST_F(GuideLists, RecordKeyOnAScheduledRowEditsItsTimerOrRefuses) {
  // The sample schedules hold timers of their own that this table's times
  // would overlap; this is about the key on a row, not about conflicts.
  const std::string bare = scratch_.path() + "/no_schedules.txt";
  // The stream is a temporary and is closed at the end of this statement, so the file is complete
  // before it is loaded below.
  std::ofstream(bare) << "# no stored schedules\n";
  char error[256] = "";
  ASSERT_EQ(0, DBSIM_LoadRecords(bare.c_str(), error, sizeof error)) << error;
  auto* list = ProgrammeColumn(20);
  ScheduleRow(1, 6, true, 5);
  // The rows read before the timer was stored know nothing of it. A new object for the same 7-1
  // makes the list read them again.
  list->OnSetm_channel(Channel(7, 1));
  Cycle();
  Key(Core::Down);
  auto* row = FocusedItem<ListForm::EPGProgramListItem>(list);
  ASSERT_NE(nullptr, row);
  EXPECT_EQ(5, row->RecordType);
  EXPECT_EQ(6, row->TimerId);
  EXPECT_EQ(1, row->RecordActive);
  EXPECT_TRUE(row->RecordMark.Visible);

  // Every timer taken: a scheduled row still opens its own timer.
  XPMSIM_FailCall("DB_Get_TimerId", 1);
  // Succeeds in spite of the failing call, because a row with a timer of its own needs no free
  // one.
  Key(Core::Record);
  ASSERT_EQ(1u, opened.size());
  EXPECT_TRUE(opened[0].update);
  EXPECT_TRUE(opened[0].canDelete);
  EXPECT_EQ(2, opened[0].kind);
  // The timer of the row itself, number 6, is made active, so the dialog edits it instead of a new
  // one.
  EXPECT_EQ(6, device->OnGetActiveTimerId());

  // The programme on air has no timer: no free one, message 44.
  Key(Core::Up);
  Key(Core::Record);
  // Still the one request from before: a refusal shows its message and opens nothing.
  EXPECT_EQ(1u, opened.size());
  EXPECT_EQ((std::vector<std::string>{"message 44"}), popups->Seen);
  XPMSIM_FailCall("DB_Get_TimerId", 0);

  // The timer records now: message 51, and the timers stay as they were.
  popups->Seen.clear();
  // Makes timer 6 the one recording now. The last line of the test takes this back, as it is state
  // of the device and not of the list.
  device->SetActiveTimer(1, 6);
  Key(Core::Down);
  Key(Core::Record);
  EXPECT_EQ(1u, opened.size());
  EXPECT_EQ((std::vector<std::string>{"message 51"}), popups->Seen);
  device->SetActiveTimer(1, 0);
}

TEST_F(GuideLists, TheRecordToggleNeedsAFullGuideWithItsPopups) {
  auto* list = ProgrammeColumn(8);
  // First case: the guide is found but has no pop-ups. The second, below, has no hooks at all, so
  // no group counts as the guide. Both leave the key without effect.
  guide->Popups = nullptr;
  Key(Core::Record);
  EXPECT_TRUE(opened.empty());
  ListForm::SetGuideHostHooks({});
  Key(Core::Record);
  EXPECT_TRUE(opened.empty());
  // The refused keys leave the loaded rows alone.
  EXPECT_EQ(8, list->DataSource->Num);
}

TEST_F(GuideLists, MessagesUpdateOrClearTheFocusedRowsMark) {
  auto* list = ProgrammeColumn(20);
  // Row 2 is the third programme, two steps down from the one on air. Timer 9 is stored as a
  // once-timer, type 4.
  ScheduleRow(2, 9, true, 4);
  list->OnSetm_channel(Channel(7, 1));
  Cycle();
  // Calls the list's handler directly, so the effect is there when the call returns and no cycle
  // is needed.
  auto message = [&](int32_t id, int32_t parameter) {
    auto* m = Ew::New<Structures::Message>();
    m->Id = id;
    m->Parameter = parameter;
    list->HandleMessage(m);
  };
  // A deletion on the programme on air, which has no recording, touches no timer.
  XPMSIM_SetCallRecording(1);
  // Recording is switched on above and the log emptied here, so the count below covers the one
  // message alone.
  XPMSIM_ClearCalls();
  int checkIns = DBSIM_CallCount("DB_CheckIn_Timer");
  message(Constants::MSG_DELETE_ITEM, 4);
  EXPECT_EQ(0, XPMSIM_CallCount()) << "timer 0 is neither read nor reset";
  EXPECT_EQ(checkIns, DBSIM_CallCount("DB_CheckIn_Timer"));

  // The recording of the third programme: a logo deletion changes nothing, a
  // guide-record deletion gives the timer back.
  Key(Core::Down);
  Key(Core::Down);
  auto* row = FocusedItem<ListForm::EPGProgramListItem>(list);
  ASSERT_EQ(4, row->RecordType);
  // Marks are compared as objects: the row must hold the very bitmap that RecordMarkBitmap returns
  // for its type and state.
  EXPECT_EQ(row->RecordMark.Bitmap.get(), ListForm::RecordMarkBitmap(4, true, nullptr));
  message(Constants::MSG_DELETE_ITEM, 5);
  EXPECT_EQ(4, row->RecordType);
  // The timer was checked out by ScheduleRow and still is, as parameter 5 is not meant for the
  // guide.
  EXPECT_EQ(1, DBSIM_IsTimerCheckedOut(9));
  message(Constants::MSG_DELETE_ITEM, 4);
  EXPECT_EQ(0, row->RecordType);
  EXPECT_FALSE(row->RecordMark.Visible);
  EXPECT_EQ(0, DBSIM_IsTimerCheckedOut(9));
  DBSIM_ScheduledRow schedule{};
  // A result other than zero means that no schedule was found for timer 9.
  EXPECT_NE(0, DBSIM_GetScheduledRow(9, &schedule)) << "the schedule is deleted";
  XPMSIM_SetCallRecording(0);

  // A timer dialog stored a weekly timer for the row: the row shows it and
  // keeps that timer.
  auto* stored = Ew::New<Structures::TimerData>();
  stored->TimerId = 11;
  stored->TimesType = 5;
  // The new timer starts with the row's programme, so it is taken as that row's recording.
  stored->StartTime = device->EPGProgramList->Events[2]->StartTime;
  ASSERT_EQ(0, device->SetTimer(stored));
  // The message names no timer; the row takes over the type, state and number of the active one,
  // so this has to come before it.
  ASSERT_NE(nullptr, device->OnSetActiveTimerId(11));
  message(Constants::MSG_UPDATE_RECORD_TYPE, -1);
  EXPECT_EQ(5, row->RecordType);
  // Enable was not set on the stored timer, so the row shows the inactive weekly mark.
  EXPECT_EQ(0, row->RecordActive);
  EXPECT_EQ(11, row->TimerId);
  EXPECT_EQ(row->RecordMark.Bitmap.get(), ListForm::RecordMarkBitmap(5, false, nullptr));
}

TEST_F(GuideLists, RecordMarksByTypeAndState) {
  struct Case {
    int32_t type;
    bool active;
    const XVariant<XResourceData>* bitmap;  // null: no mark
  } const cases[] = {
      {0, true, nullptr},
      {1, true, &Bitmaps::EPG_RecordTypeEveryday},
      {1, false, &Bitmaps::EPG_RecordTypeEveryday0},
      {2, true, &Bitmaps::EPG_RecordTypeDaily},
      {3, false, &Bitmaps::EPG_RecordTypeWeekendly0},
      {4, true, &Bitmaps::EPG_RecordTypeOnce},
      {4, false, &Bitmaps::EPG_RecordTypeOnce0},
      {5, true, &Bitmaps::EPG_RecordTypeWeekly},
  };
  // Both kinds of row are used for the whole table of cases, so each case also has to clear or
  // replace the mark left by the one before.
  auto* item = Ew::New<ListForm::EPGProgramListItem>();
  auto* mini = Ew::New<ListForm::MiniGuideListItem>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.active ? " active" : " inactive"));
    Resources::Bitmap* expected =
        c.bitmap ? static_cast<Resources::Bitmap*>(EwLoadResource(c.bitmap, &Resources::Bitmap::EwClass)) : nullptr;
    // The plus turns each lambda into a plain function pointer. Two lambdas have two different
    // types, and the list in braces needs pairs of one type.
    for (auto [mark, set] : {std::pair{&item->RecordMark, +[](XObject* i, int32_t t, bool a) {
                               auto* row = static_cast<ListForm::EPGProgramListItem*>(i);
                               // The state goes first, because setting the type chooses the mark
                               // from both. Type 1 comes twice in a row, active and then inactive,
                               // so the setter has to choose again even when the type is
                               // unchanged.
                               row->RecordActive = a;
                               row->OnSetRecordType(t);
                             }},
                             std::pair{&mini->RecordMark, +[](XObject* i, int32_t t, bool a) {
                               auto* row = static_cast<ListForm::MiniGuideListItem*>(i);
                               row->RecordActive = a;
                               row->OnSetRecordType(t);
                             }}}) {
      set(mark == &item->RecordMark ? static_cast<XObject*>(item) : mini, c.type, c.active);
      EXPECT_EQ(expected, mark->Bitmap.get());
      // Type 0 has no bitmap, and its mark must be hidden as well as empty.
      EXPECT_EQ(expected != nullptr, mark->Visible);
    }
  }
  // An unknown type keeps the mark shown before.
  item->RecordActive = 0;
  item->OnSetRecordType(4);
  // 7 is outside the types in the table above, so the inactive once-mark of type 4 has to stay.
  item->OnSetRecordType(7);
  EXPECT_EQ(ListForm::RecordMarkBitmap(4, false, nullptr), item->RecordMark.Bitmap.get());
  EXPECT_TRUE(item->RecordMark.Visible);
}

TEST_F(GuideLists, ARowShowsItsDateAndTime) {
  auto* item = Ew::New<ListForm::EPGProgramListItem>();
  auto* time = Ew::New<Structures::LocalTime>();
  // Months count from 0, so 7 is August, while the day counts from 1. Hour 21 is shown as 09 with
  // PM.
  time->Month = 7;
  time->Day = 5;
  time->Hour = 21;
  time->Minute = 5;
  item->OnSetStartTime(time);
  EXPECT_EQ("Aug 05", A(item->DateText.String));
  EXPECT_EQ("09:05PM", A(item->TimeText.String));
  item->OnSetStartTime(nullptr);
  EXPECT_EQ("Aug 05", A(item->DateText.String)) << "no time leaves the texts";
  // A channel is not programme data. The row treats it as no programme and, unlike with a null
  // start time, empties its time text.
  item->SetData(Ew::New<Structures::VirtualChannel>());
  EXPECT_EQ("No Information Available", A(item->Text));
  EXPECT_EQ(nullptr, item->TimeText.String.get());
}

// The channel column

class ChannelColumn : public GuideLists {
 protected:
  ListForm::EPGChannelList* Column() {
    auto* list = Ew::New<ListForm::EPGChannelList>();
    owner->Add(list, 0);
    owner->OnSetFocus(list);
    list->OnSetFocusMove(Ew::MakeSlot<&Slots::Moved>(slots));
    list->OnSetOnFocusChanged(Ew::MakeSlot<&Slots::Changed>(slots));
    // Set before Initialize, which places the focus on the row of this channel.
    list->GuideChannel = device->GetCurrentChannel();
    list->Initialize(nullptr);
    Cycle();
    return list;
  }
  // Number and name together, as "7-1 WABC-HD", so a check covers both texts of the row.
  static std::string Focused(ListForm::EPGChannelList* list) {
    auto* item = Ew::Cast<ListForm::EPGChannelItem>(list->Focus.get());
    return item ? A(item->ChannelNumberText.String) + " " + A(item->Text) : "none";
  }
  // Taken from the list, so the tests that just need the dwell to pass follow its value.
  // QuickMovesActOnceHalfASecondAfterTheLast pins the exact time.
  static uint32_t DwellTimeForTest() { return ListForm::EPGChannelList::DwellTime; }
  // The channel the set is really on. The list's GuideChannel is the one browsed, and the two
  // differ while the guide moves without tuning.
  std::string Tuned() {
    Structures::VirtualChannel* current = device->GetCurrentChannel();
    return std::to_string(current->Major) + "-" + std::to_string(current->Minor);
  }
};

TEST_F(ChannelColumn, ListsTheDigitalChannelsAndOpensOnTheOneWatched) {
  ASSERT_EQ(0, device->SetChannel(7, 1, true, false));
  auto* list = Column();
  EXPECT_EQ(10, list->DataSource->Num) << "the antenna's digital channels, the hidden one left out";
  // Six controls show a window on the ten rows.
  EXPECT_EQ(6, list->ItemNum);
  EXPECT_EQ("7-1 WABC-HD", Focused(list));
  for (int32_t k = 0; k < list->ItemNum; ++k) {
    auto* item = Ew::Cast<ListForm::EPGChannelItem>(list->GetCtrlAt(k));
    EXPECT_EQ(item == list->Focus.get(), item->FocusArrow.Visible) << "the arrow marks the focused row alone";
  }
  // A channel not in the table: the first row.
  ASSERT_EQ(0, device->SetChannel(3, 0, true, false));
  // Initialising again places the focus anew; the analog 3-0 is not among the digital rows.
  list->Initialize(nullptr);
  Cycle();
  EXPECT_EQ("2-1 WCBS-HD", Focused(list));
}

TEST_F(ChannelColumn, ARowShowsItsNumberAndLogo) {
  auto* item = Ew::New<ListForm::EPGChannelItem>();
  auto* courier = Ew::New<ListForm::EPGChannelCourier>();
  courier->Major = 5;
  courier->Minor = 0;
  courier->IsDigital = 1;
  courier->Text = EwNewStringAnsi("KIDS");
  courier->LogoIndex = 3;
  item->SetData(courier);
  EXPECT_EQ("5-0", A(item->ChannelNumberText.String)) << "a digital minor 0 is shown";
  EXPECT_NE(nullptr, item->LogoImage.Bitmap.get());
  // The same courier is changed and handed over again, so the row has to take every value afresh,
  // including the lack of a logo.
  courier->LogoIndex = 0;
  courier->IsDigital = 0;
  item->SetData(courier);
  EXPECT_EQ("5", A(item->ChannelNumberText.String));
  EXPECT_EQ(nullptr, item->LogoImage.Bitmap.get()) << "no logo for index 0";
  // Reads the row back into a courier: the values last set have to survive the round trip.
  auto* back = Ew::Cast<ListForm::EPGChannelCourier>(item->GetData(nullptr));
  ASSERT_NE(nullptr, back);
  EXPECT_EQ("KIDS", A(back->Text));
  EXPECT_EQ(5, back->Major);
  EXPECT_EQ(0, back->IsDigital);
  // Without a table, any row shows the default channel 2-0.
  device->ChannelList = nullptr;
  auto* default_row =
      Ew::Cast<ListForm::EPGChannelCourier>(ListForm::ListDataSource::GetEPGChannelItemData(nullptr, 4));
  ASSERT_NE(nullptr, default_row);
  EXPECT_EQ(2, default_row->Major);
  EXPECT_EQ(0, default_row->Minor);
  EXPECT_EQ(1, default_row->IsDigital);
  // The default row still carries the index asked for, so rows without a table can be told apart.
  EXPECT_EQ(4, default_row->ItemIndex);
}

TEST_F(ChannelColumn, QuickMovesActOnceHalfASecondAfterTheLast) {
  // In mode 0 the dwell moves the guide and leaves the tuner alone.
  device->OnSetEPGTuningMode(0);
  auto* list = Column();
  for (int move = 0; move < 3; ++move) {
    Key(Core::Down);
    // Shorter than the dwell, so each of the three moves starts the time again and none is
    // reported.
    Advance(200);
    Cycle();
  }
  EXPECT_EQ(0, slots->changes);
  // 200 ms have passed since the last move, and 299 more make 499. The single millisecond below
  // completes the 500.
  Advance(299);
  Cycle();
  EXPECT_EQ(0, slots->changes) << "the dwell counts from the last move";
  Advance(1);
  Cycle();
  EXPECT_EQ(1, slots->changes);
  // Three steps from 2-1 pass 2-2 and 4-1 and rest on 4-2. Only that last one is reported.
  EXPECT_EQ("4-2", std::to_string(list->GuideChannel->Major) + "-" + std::to_string(list->GuideChannel->Minor));
  EXPECT_TRUE(list->Busy);
  // The circle is opened and not closed: ending the wait is the guide's part, which the test plays
  // below by clearing Busy.
  EXPECT_EQ((std::vector<std::string>{"circle 1,1"}), popups->Seen);
  EXPECT_EQ("2-1", Tuned()) << "browsing tunes nothing";

  // Until the guide has shown the channel the column only reports moves.
  int moves = slots->moves;
  // The column takes these keys without moving the focus, so they do not go on to the owner
  // either.
  for (uint16_t key : {Core::Down, Core::Up, Core::SkipForward, Core::SkipBack}) EXPECT_EQ(list, Key(key));
  EXPECT_EQ("4-2 COZI", Focused(list));
  EXPECT_EQ(moves + 4, slots->moves);
  EXPECT_EQ(nullptr, Key(Core::Ok)) << "other keys go on as usual";

  // Resting on the channel already shown does nothing.
  list->Busy = false;
  popups->Seen.clear();
  // Down and up again end on 4-2, the channel the guide already has, so the dwell finds nothing to
  // do.
  Key(Core::Down);
  Key(Core::Up);
  Run(DwellTimeForTest());
  EXPECT_EQ(1, slots->changes);
  EXPECT_FALSE(list->Busy);
  EXPECT_TRUE(popups->Seen.empty());
}

TEST_F(ChannelColumn, InTuningModeTheDwellTunesUnlessLiveTelevisionIsHeld) {
  // In mode 1 the dwell tunes the set to the focused channel.
  device->OnSetEPGTuningMode(1);
  auto* list = Column();
  Key(Core::Down);
  Run(DwellTimeForTest());
  EXPECT_EQ("2-2", Tuned());
  EXPECT_TRUE(list->Busy) << "until the channel is acquired";
  // Tuning does not use this slot, so a guide that follows the dwell cannot wait for it alone in
  // this mode.
  EXPECT_EQ(0, slots->changes);
  list->Busy = false;

  // Paused or recorded live television: the dwell moves the guide instead.
  list->TuneLocked = true;
  // One step from 2-2 is 4-1. The set stays on 2-2 while the guide's channel becomes 4-1.
  Key(Core::Down);
  Run(DwellTimeForTest());
  EXPECT_EQ("2-2", Tuned());
  EXPECT_EQ(1, slots->changes);
  EXPECT_EQ(4, list->GuideChannel->Major);
}

TEST_F(ChannelColumn, AFailedTuneEndsTheWaiting) {
  device->OnSetEPGTuningMode(1);
  auto* list = Column();
  // Makes the tuner call fail with a result other than zero until the reset below, which is placed
  // after the dwell has run out.
  XPMSIM_FailCall("XPM_SetChannel", 7);
  Key(Core::Down);
  Run(DwellTimeForTest());
  XPMSIM_FailCall("XPM_SetChannel", 0);
  EXPECT_EQ("2-1", Tuned());
  EXPECT_FALSE(list->Busy) << "nothing is coming to end the waiting";
  // Opened when the dwell ran out and closed at once by the failure, since no channel will arrive
  // to do it.
  EXPECT_EQ((std::vector<std::string>{"circle 1,1", "circle 0,0"}), popups->Seen);
  Key(Core::Down);
  // The failed tune left the focus on 2-2, so the next step reaches 4-1.
  EXPECT_EQ("4-1 WNBC-HD", Focused(list)) << "the column moves again";
}

// The mini guide's list

TEST_F(GuideLists, TheMiniGuideListShowsTenProgrammesOfTheChannelWatched) {
  // Two more than the list takes, on 2-1, the channel the set is on at the start.
  DBSIM_GenerateGuide(2, 1, XPM_GetCurrentNetworkTime(), 12, 30, "News");
  auto* list = Ew::New<ListForm::MiniGuideList>();
  owner->Add(list, 0);
  owner->OnSetFocus(list);
  list->OnSetOnProgramChanged(Ew::MakeSlot<&Slots::Program>(slots));
  list->Initialize(nullptr);
  Cycle();
  EXPECT_EQ(10, list->DataSource->Num) << "at most ten";
  EXPECT_EQ(3, list->ItemNum);
  EXPECT_EQ(0, list->FocusedIndex);
  EXPECT_EQ(Title(1), Titles(list).front());
  EXPECT_NE("", A(FocusedItem<ListForm::MiniGuideListItem>(list)->TimeText.String));
  EXPECT_EQ(nullptr, Key(Core::Ok)) << "OK does nothing in the list";
  // Nine steps lead through all ten rows, from 0 to 9, in a window of three controls.
  for (int i = 0; i < 9; ++i) Key(Core::Down);
  EXPECT_EQ(9, list->FocusedIndex);
  // This list goes round, unlike the programme column, which stops at its last row.
  Key(Core::Down);
  EXPECT_EQ(0, list->FocusedIndex) << "the tenth wraps to the first";
  EXPECT_GT(slots->programs, 0);

  // A channel without guide data: one row that says so.
  ASSERT_EQ(0, device->SetChannel(13, 1, true, false));
  list->Initialize(nullptr);
  Cycle();
  // Unlike the programme column, which has no rows without guide data, this list keeps one row to
  // carry the text.
  EXPECT_EQ(1, list->DataSource->Num);
  EXPECT_EQ((std::vector<std::string>{"No Information Available"}), Titles(list));
  auto* row = FocusedItem<ListForm::MiniGuideListItem>(list);
  ASSERT_NE(nullptr, row);
  EXPECT_FALSE(row->RecordMark.Visible);
  EXPECT_EQ(nullptr, row->StartTime.get());
  EXPECT_EQ("", A(row->TimeText.String)) << "neither the design's time nor the programme's before";
}

// The theme view's columns.

TEST_F(GuideLists, RestingOnAThemeReportsItOnceAndQuickMovesReportNothing) {
  auto* list = Ew::New<ListForm::EPGThemeNameList>();
  owner->Add(list, 0);
  owner->OnSetFocus(list);
  list->OnSetOnFocusChanged(Ew::MakeSlot<&Slots::Changed>(slots));
  list->Initialize(nullptr);
  Cycle();
  EXPECT_EQ(12, list->DataSource->Num);
  EXPECT_EQ("Movie", A(FocusedItem<ListForm::EPGThemeNameItem>(list)->Text));
  EXPECT_TRUE(FocusedItem<ListForm::EPGThemeNameItem>(list)->FocusArrow.Visible);
  // Sports and Children are passed within 500 ms: only News is reported.
  for (int move = 0; move < 3; ++move) {
    Key(Core::Down);
    // Less than the 500 ms dwell. The waits below add 199 and 1 to the last 300, so News is
    // reported at exactly 500 ms.
    Advance(300);
    Cycle();
  }
  EXPECT_EQ(0, slots->changes);
  Advance(199);
  Cycle();
  EXPECT_EQ(0, slots->changes) << "the dwell counts from the last move";
  Advance(1);
  Cycle();
  EXPECT_EQ(1, slots->changes);
  EXPECT_EQ("News", A(list->FocusedTheme));
  Advance(2000);
  Cycle();
  EXPECT_EQ(1, slots->changes) << "reported once";
  // Down on the last theme comes round to the first.
  for (int move = 0; move < 8; ++move) Key(Core::Down);
  // Three steps before and eight here make eleven, which is the last of the twelve themes.
  EXPECT_EQ("Travel", A(FocusedItem<ListForm::EPGThemeNameItem>(list)->Text));
  Key(Core::Down);
  EXPECT_EQ("Movie", A(FocusedItem<ListForm::EPGThemeNameItem>(list)->Text));
}

TEST_F(GuideLists, AThemesProgrammesLoadPageByPage) {
  DBSIM_GenerateGuide(7, 1, XPM_GetCurrentNetworkTime(), 20, 30, "Travel");
  // The sample guide may have Travel programmes of its own besides the twenty made here, so the
  // total is counted and not assumed.
  int32_t total = 0;
  int32_t ids[1000];
  ASSERT_EQ(0, DB_Get_All_Theme_Counts("Travel", 0, 0, XPM_GetCurrentNetworkTime(), &total, ids, 1000));
  // More than 16 and at most 24 means exactly three pages of eight, which the steps below depend
  // on.
  ASSERT_GT(total, 16);
  ASSERT_LE(total, 24);
  auto* list = Ew::New<ListForm::EPGThemeProgramList>();
  owner->Add(list, 0);
  owner->OnSetFocus(list);
  list->OnSetOnProgramChanged(Ew::MakeSlot<&Slots::Program>(slots));
  // Setting the theme reads the first page, as setting the channel does in the programme column.
  list->OnSetTheme(EwNewStringAnsi("Travel"));
  Cycle();
  EXPECT_EQ(8, list->ItemNum);
  EXPECT_EQ(8, list->DataSource->Num);
  EXPECT_FALSE(device->EPGThemeProgramList->Complete);
  auto* first = FocusedItem<ListForm::EPGThemeProgramListItem>(list);
  ASSERT_NE(nullptr, first);
  EXPECT_FALSE(A(first->ChannelNumberText.String).empty());
  for (int i = 0; i < 7; ++i) Key(Core::Down);
  EXPECT_EQ(8, list->DataSource->Num) << "the next page only when the focus would pass the last row";
  popups->Seen.clear();
  Key(Core::Down);
  EXPECT_EQ(16, list->DataSource->Num);
  EXPECT_EQ(8, list->FocusedIndex);
  EXPECT_EQ((std::vector<std::string>{"circle 1,1", "circle 0,0"}), popups->Seen);
  Key(Core::SkipForward);
  Key(Core::SkipForward);
  // The end is the number really found and not three full pages of 24.
  EXPECT_EQ(total, list->DataSource->Num) << "the third page, the last, sets the end";
  EXPECT_TRUE(device->EPGThemeProgramList->Complete);
  int calls = DBSIM_CallCount("DB_Get_Theme_Program_Info");
  Key(Core::SkipForward);
  Key(Core::Down);
  EXPECT_EQ(calls, DBSIM_CallCount("DB_Get_Theme_Program_Info")) << "nothing more is read";

  // A theme without programmes: no rows and no paging.
  list->OnSetTheme(EwNewStringAnsi("Nothing"));
  Cycle();
  EXPECT_EQ(0, list->DataSource->Num);
  EXPECT_TRUE(device->EPGThemeProgramList->Complete);
}

TEST_F(GuideLists, RecordingAThemeProgrammeUsesItsOwnChannel) {
  DBSIM_GenerateGuide(13, 2, XPM_GetCurrentNetworkTime(), 3, 30, "Cooking");
  // The set watches another channel than the one recorded, so a timer made from the watched
  // channel would show.
  ASSERT_EQ(0, device->SetChannel(7, 1, true, false));
  auto* list = Ew::New<ListForm::EPGThemeProgramList>();
  owner->Add(list, 0);
  owner->OnSetFocus(list);
  list->OnSetTheme(EwNewStringAnsi("Cooking"));
  Cycle();
  // Down to the generated programmes on 13-2.
  for (int i = 0; i < 8; ++i) {
    auto* row = FocusedItem<ListForm::EPGThemeProgramListItem>(list);
    if (row && row->Major == 13) break;
    Key(Core::Down);
  }
  // Read again, as the row in the loop is out of scope and the focus may have moved since.
  auto* row = FocusedItem<ListForm::EPGThemeProgramListItem>(list);
  ASSERT_NE(nullptr, row);
  ASSERT_EQ(13, row->Major);
  Key(Core::Record);
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ(device->UniteChannelNum(13, 2), device->OnGetTimerChannel()) << "13-2, not the 7-1 watched";
  // The map id has to come from the row too; a channel number of 13-2 with the watched channel's
  // map id would not describe one channel.
  EXPECT_EQ(row->MapId, device->OnGetTimerMapId());
}

}  // namespace
}  // namespace GuideListsTest
