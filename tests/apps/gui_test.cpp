// The GUI task on the simulated set: the event objects made of every
// middleware report, the key path from the platform to the root, the
// window's keys, the wait of the loop, the redraw and whole start and
// terminate cycles.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <cstring>
#include <iterator>
#include <sstream>
#include <filesystem>
#include <optional>

#include "apps/console.h"
#include "apps/event_bridge.h"
#include "apps/root_binding.h"
#include "apps/window_keys.h"
#include "units/CoreRoot/Root.h"
#include "app_fixture.h"
#include "tests/support/watchdog_pace.h"
#include "factory/factory_command.h"
#include "ge/GenBitmap.h"
#include "ge/GenScreenshot.h"
#include "platform/control.h"
#include "platform/memory_medium.h"
#include "platform/remote.h"
#include "platform/xpm_video_plane.h"
#include "storage/storageFunction.h"
#include "units/Core/Geometry.h"

namespace {

using shell_test::AppTest;
using shell_test::eventually;
using shell_test::take_dispatched;
using shell_test::words;
using Bytes = std::vector<unsigned char>;

// Works on its own copy and writes the text with its terminating zero. A payload that is too short
// is padded with zeros; a longer one keeps its size and the bytes around the text. The CEC name
// case puts "DVD Player" at offset 4, behind one four-byte word, which gives 4 + 11 = 15 bytes.
Bytes with_text(Bytes bytes, std::size_t offset, const char* text) {
  std::size_t end = offset + std::strlen(text) + 1;
  if (bytes.size() < end) bytes.resize(end, 0);
  std::memcpy(bytes.data() + offset, text, std::strlen(text) + 1);
  return bytes;
}

// The changed copy is returned, so calls can be nested. The fan case starts with one word of 4
// bytes and sets bytes 4 and 5, which makes 6 bytes; the expected event shows byte 4 as Warning
// and byte 5 as Shutdown.
Bytes with_byte(Bytes bytes, std::size_t offset, unsigned char value) {
  if (bytes.size() <= offset) bytes.resize(offset + 1, 0);
  bytes[offset] = value;
  return bytes;
}

// The value goes in with memcpy in the host's byte order, so the offset need not be aligned. The
// guide-scan case writes 12 to bytes 6 and 7 and 40 to bytes 8 and 9, inside words that were zero;
// the channel's words 7 and 1 from byte 12 on stay as they are.
Bytes with_half(Bytes bytes, std::size_t offset, std::uint16_t value) {
  if (bytes.size() < offset + 2) bytes.resize(offset + 2, 0);
  std::memcpy(bytes.data() + offset, &value, 2);
  return bytes;
}

// Six words make 24 bytes. The last two are placeholders for the double at bytes 16 to 23, and the
// file system's name follows at 24. 1024 units of the size words make one MB, so 4194304 is
// expected as 4096 and 3145728 as 3072. The speed 27.9 proves that the fraction is cut off, since
// rounding would give 28.
Bytes pvr_perf() {
  Bytes bytes = words({1, 0, 4194304, 3 * 1048576, 0, 0});
  double speed = 27.9;
  std::memcpy(bytes.data() + 16, &speed, 8);
  return with_text(bytes, 24, "vfat");
}

// One middleware report and what it must cause. The events are compared as a whole and in order,
// so an empty list demands that nothing is dispatched. The two request lists are looked up prefix
// by prefix, so an empty one checks nothing.
struct KindCase {
  const char* name;
  std::uint32_t cookie;
  std::uint32_t kind;
  Bytes payload;
  std::vector<std::string> events;
  std::vector<std::string> requests;    // request-log prefixes that must appear
  std::vector<std::string> no_requests;  // and ones that must not
  // Without a value the case demands that no event 17 is sent, which is more than not looking for
  // one. A value holds the secondary flag and then the up state: kind 85 with the word 3 must give
  // {1, 1}, with the word 0 {0, 0}.
  std::optional<std::vector<std::int32_t>> network_report;  // asynchronous event 17
};

// A std::string rather than a literal, so that the tables can append the fields with +. The blank
// at its end separates the event's name from the first field.
const std::string kFactory = "Events::XPM_EVENT_FACTORY_COMMAND ";

// In order: the standby case leaves the set off for the next one, the
// wake-up turns it on again.
std::vector<KindCase> kind_cases() {
  // Several rows work as pairs. The payload {0, 7, 1} of kind 19 gives an event while the set is
  // on, but none in standby and none under the cookie 0xABCDEF12. Kind 20 gives its event with
  // four words and nothing with two. In the full scan the eighth word is the count 2 and the pairs
  // 7,1 and 7,2 start at the tenth. Factory codes come back in decimal: 0x1234 is expected as
  // Value=4660. A new row goes where the on or standby state left by the rows before it suits it.
  return {
      {"wake-up by the power key", 0, 3, words({1}), {"Events::XPM_EVENT_WAKEUP Reason=1"},
       {"OAM_SetCustomizedProperty 107", "TimerWakeupRecord", "ntfy_send_sysv_msg 7", "XPM_EnableUSBPopupMsg"}, {}, {}},
      {"wake-up by a timer", 0, 3, words({2}), {"Events::XPM_EVENT_WAKEUP Reason=2"}, {"XPM_EnableUSBPopupMsg"},
       {"TimerWakeupRecord", "ntfy_send_sysv_msg"}, {}},
      {"standby", 0, 4, words({5}), {"Events::XPM_EVENT_STANDBY Reason=5"}, {}, {}, {}},
      {"channel while in standby", 0, 19, words({0, 7, 1}), {}, {}, {}, {}},
      {"wake-up after standby", 0, 3, words({2}), {"Events::XPM_EVENT_WAKEUP Reason=2"}, {}, {}, {}},
      {"source acquired", 0, 5, words({0, 24}), {"Events::XPM_EVENT_SOURCE_ACQUIRED Window=0 SourceId=24 Status=16"},
       {}, {}, {}},
      {"source not acquired", 0, 6, words({1, 24, 2}),
       {"Events::XPM_EVENT_SOURCE_ACQUIRED Window=1 SourceId=24 Status=18"}, {}, {}, {}},
      {"full scan progress (14 as 8)", 0, 14, words({7, 189000, 40, 2, 0, 0, 0, 2, 0, 7, 1, 7, 2}),
       {"Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS PhysicalChannel=7 Value=189000 Percent=40 ScanType=2 Count=2 "
        "Found=7.1,7.2,"},
       {}, {}, {}},
      {"single scan without lock (17 as 12)", 0, 17, words({9, 1, 50, 3, 0, 0, 0, 0, 0}),
       {"Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS PhysicalChannel=9 Value=1 Percent=50 ScanType=0 Count=0 Found="},
       {}, {}, {}},
      {"full scan completed (15 as 9)", 0, 15, {}, {"Events::XPM_EVENT_FULL_SCAN_COMPLETE"}, {}, {}, {}},
      {"full scan aborted (16 as 10)", 0, 16, {}, {"Events::XPM_EVENT_FULL_SCAN_ABORTED"}, {}, {}, {}},
      {"single scan aborted (18 as 13)", 0, 18, {}, {"Events::XPM_EVENT_SINGLE_SCAN_ABORTED"}, {}, {}, {}},
      {"channel acquired", 0, 19, words({0, 7, 1}), {"Events::XPM_EVENT_CHANNEL_ACQUIRED Window=0 Channel=7.1 Reason=0"},
       {}, {}, {}},
      {"channel not acquired", 0, 20, words({1, 9, 3, 4}),
       {"Events::XPM_EVENT_CHANNEL_ACQUIRED Window=1 Channel=9.3 Reason=4"}, {}, {}, {}},
      {"channel map full", 0, 21, {}, {"Events::XPM_EVENT_CHANNEL_MAP_FULL"}, {}, {}, {}},
      {"channel map empty", 0, 22, words({0}), {"Events::XPM_EVENT_CHANNEL_ACQUIRED Window=0 Channel=-2.-2 Reason=7"},
       {}, {}, {}},
      {"rating region", 0, 24, words({3}), {"Events::XPM_EVENT_RATING_REGION_UPDATED Region=3"}, {}, {}, {}},
      {"kind 25 is dropped", 0, 25, words({1}), {}, {}, {}, {}},
      {"video resolution", 0, 26, {}, {"Events::VideoResolutionChangedEvent"}, {}, {}, {}},
      {"disk speed test", 0, 57, pvr_perf(),
       {"Events::PVRPerfStatusEvent TestId=1 Status=0 FileSystem=vfat TotalMB=4096 FreeMB=3072 SpeedMBs=27"}, {}, {},
       {}},
      {"CEC name", 0, 70, with_text(words({3}), 4, "DVD Player"),
       {"Events::CEC_EVENT_NAME_UPDATED SourceId=3 Name=DVD Player"}, {}, {}, {}},
      {"CEC source detected", 0, 71, with_byte(words({4}), 4, 5),
       {"Events::CEC_EVENT_SOURCE_DETECTED SourceId=4 LogicalAddress=5"}, {}, {}, {}},
      {"CEC OSD string", 0, 73, with_text(words({9}), 4, "Hello"), {"Events::CEC_EVENT_UPDATE_STRING Id=9 Text=Hello"},
       {}, {}, {}},
      {"CEC deck status", 0, 74, words({2}), {"Events::CEC_EVENT_UPDATE_DECK_STATUS Status=2"}, {}, {}, {}},
      {"CEC features", 0, 75, {}, {"Events::CEC_EVENT_UPDATE_FEATURES_STATUS"}, {}, {}, {}},
      {"CEC audio status", 0, 77, words({1}), {"Events::CEC_EVENT_UPDATE_AUDIO_STATUS Status=1"}, {}, {}, {}},
      {"network test results", 0, 81, words({1, 0, 2048}),
       {"Events::NetworkTestResultsEvent SpeedKbps=2048 FirstResult=0 SecondResult=1"}, {}, {}, {}},
      {"WLAN scan complete", 0, 82, words({1}), {"Events::WlanScanCompleteEvent Status=1"}, {}, {}, {}},
      // The interpreter takes a connection result only while its Wi-Fi test runs.
      {"WLAN connected, no factory test running", 0, 84, words({2}), {"Events::WlanConnectCompleteEvent Status=2"},
       {}, {}, {}},
      {"WLAN not connected", 0, 84, words({0}), {"Events::WlanConnectCompleteEvent Status=0"}, {}, {}, {}},
      {"network up", 0, 85, words({1}), {"Events::NetworkInterfaceUpEvent Secondary=0"}, {}, {},
       std::vector<std::int32_t>{0, 1}},
      {"secondary network up", 0, 85, words({3}), {"Events::NetworkInterfaceUpEvent Secondary=1"}, {}, {},
       std::vector<std::int32_t>{1, 1}},
      {"network down", 0, 85, words({0}), {"Events::NetworkInterfaceDownEvent Secondary=0"}, {}, {},
       std::vector<std::int32_t>{0, 0}},
      {"secondary network down, state unknown to the service manager", 0, 85, words({5}),
       {"Events::NetworkInterfaceDownEvent Secondary=1"}, {}, {}, {}},
      {"network state without data", 0, 85, {}, {}, {}, {}, {}},
      {"application on", 0, 88, {}, {"Events::YahooNotifyEvent State=1"}, {}, {}, {}},
      {"application off", 0, 89, {}, {"Events::YahooNotifyEvent State=0"}, {}, {}, {}},
      {"USB over-current", 0, 105, {}, {"Events::XPM_EVENT_USB_OVERCURRENT"}, {}, {}, {}},
      {"factory code opening a menu", 0, 106, words({0, 0x40EE20DF}),
       {kFactory + "Mode=0 Class=MenuSystem::PreferencesMenu Value=0 Text="}, {}, {}, {}},
      {"factory code handed to the GUI", 0, 106, words({0, 0x40BFAB54}),
       {kFactory + "Mode=2 Class=null Value=1086303060 Text="}, {}, {}, {}},
      {"factory code with a message", 0, 106, words({0, 0x40EE9977}),
       {kFactory + "Mode=3 Class=FactorySystem::LargeMessage Value=48 Text=ARC:enabled"}, {}, {}, {}},
      {"WLAN result of the factory interpreter without its test", 0, 106,
       words({0, static_cast<std::int32_t>(factory::kCodeWlanFailed)}), {}, {}, {}, {}},
      {"factory code the interpreter does not know", 0, 106, words({0, 0x12345678}), {}, {}, {}, {}},
      {"discrete factory key", 0, 106, words({2, 0x1234}), {kFactory + "Mode=2 Class=null Value=4660 Text="}, {}, {},
       {}},
      {"fan error", 0, 106, with_byte(with_byte(words({4}), 4, 1), 5, 0),
       {"Events::XPM_EVENT_FAN_ERROR Shutdown=0 Warning=1"}, {}, {}, {}},
      {"other factory sub-kind", 0, 106, words({7, 1}), {}, {}, {}, {}},
      {"3D mode", 0, 107, with_byte(with_byte(words({0, 24}), 8, 1), 9, 3),
       {"Events::XPM_EVENT_REPORT_3DMODE TransitionType=1 SourceId=24 PresWindow=0 Format=3"}, {}, {}, {}},
      {"register table", 0, 108, with_text({}, 0, "Language"),
       {"Events::XPM_EVENT_REPORT_REGISTER_TABLE_CHANGE Key=Language"}, {}, {}, {}},
      {"TV101 state", 0, 109, words({1}), {"Events::XPM_EVENT_TV101_STATE State=1"}, {}, {}, {}},
      {"TV101 state without data", 0, 109, {}, {}, {}, {}, {}},
      {"external application status", 0, 110, {}, {"Events::XPM_EVENT_UPDATE_EXTERNAL_APP_STATUS"}, {}, {}, {}},
      {"record status", 0, 111, words({1, 0, 19}), {"Events::PVRRecordStatusEvent TunerId=1 Status=19"}, {}, {}, {}},
      {"USB format", 0, 112, words({0}), {"Events::PVRUSBFormatEvent Status=0"}, {}, {}, {}},
      {"timer standby", 0, 113, words({4}), {"Events::TimerStandbyEvent TimerId=4"}, {}, {}, {}},
      {"guide scan progress", 0, 114, with_half(with_half(words({0, 0, 0, 7, 1}), 6, 12), 8, 40),
       {"Events::XPM_EVENT_EPG_CHANNEL_SCAN_PROGRESS Scanned=12 Total=40 Channel=7.1"}, {}, {}, {}},
      {"guide scan completed", 0, 115, {}, {"Events::XPM_EVENT_EPG_FULL_SCAN_COMPLETE"}, {}, {}, {}},
      {"guide scan aborted", 0, 116, {}, {"Events::XPM_EVENT_EPG_FULL_SCAN_ABORTED"}, {}, {}, {}},
      {"record warning", 0, 117, words({5}), {"Events::TimerRecordWarningEvent TimerId=5"}, {}, {}, {}},
      {"playback status", 0, 118, words({3, 0, 0x101, 6}),
       {"Events::RecordPlaybackStatusEvent DeviceRemoved=1 Value=3 PlayStatus=6"}, {}, {}, {}},
      {"guide-service account", 0, 119, words({2}), {"Events::TMSCheckEvent Status=2"}, {}, {}, {}},
      {"internal kind 87 is only traced", 0, 87, {}, {}, {}, {}, {}},
      {"cookie with the drop pattern", 0xABCDEF12u, 19, words({0, 7, 1}), {}, {}, {}, {}},
      {"short payload", 0, 20, words({1, 9}), {}, {}, {}, {}},
  };
}

// Returns the reports of event 17 from the whole list, not just the new ones. A caller therefore
// has to note the size before it acts and compare with it afterwards.
std::vector<std::vector<std::int32_t>> network_reports() {
  std::vector<std::vector<std::int32_t>> result;
  for (const auto& report : shell_test::async_events())
    if (report.event == 17) result.push_back(shell_test::block_words(report));
  return result;
}

// All cases run on one started application, so state carries over from case to case, as the
// standby rows need. The expectations on events do not end the test, but a failed wait does,
// because the results of later cases could then no longer be told apart.
TEST_F(AppTest, EveryMiddlewareKindBecomesItsEventObject) {
  EwSetCollectorStress(1);
  start();
  ASSERT_TRUE(gui_up(1));
  // The order of the two waits matters: first the middleware's queue has to be delivered, then the
  // GUI has to work off what the delivery gave it. Only then does take_dispatched() remove the
  // events of the start, which would otherwise be counted for the first case.
  ASSERT_TRUE(TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs));
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  take_dispatched();
  for (const KindCase& c : kind_cases()) {
    SCOPED_TRACE(c.name);
    // Taken before the injection, since a report sent by an earlier case is still in the list. The
    // check below expects exactly one more than this, or the same number.
    std::size_t reports_before = network_reports().size();
    // Requests of the case before must not satisfy or spoil this one. The wake-up by the power key
    // asks for "TimerWakeupRecord", and the wake-up by a timer right after it must not show that
    // request.
    TVCTL_ClearRequests();
    // An empty payload is passed as a null pointer with size 0, the form of a report without data.
    // The kinds 85 and 109 have a row for this and must dispatch nothing then.
    TVCTL_InjectEvent(c.cookie, c.kind, c.payload.empty() ? nullptr : c.payload.data(),
                      static_cast<std::uint32_t>(c.payload.size()));
    ASSERT_TRUE(TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs));
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    EXPECT_EQ(take_dispatched(), c.events);
    for (const std::string& prefix : c.requests) EXPECT_TRUE(TVCTL_HasRequest(prefix.c_str())) << prefix;
    for (const std::string& prefix : c.no_requests) EXPECT_FALSE(TVCTL_HasRequest(prefix.c_str())) << prefix;
    auto reports = network_reports();
    // The size is asserted before back() is used, because back() on an empty vector is undefined.
    // Comparing with reports_before + 1 also catches a state that is reported twice.
    if (c.network_report) {
      ASSERT_EQ(reports.size(), reports_before + 1);
      EXPECT_EQ(reports.back(), *c.network_report);
    } else {
      EXPECT_EQ(reports.size(), reports_before);
    }
  }
  stop();
}

// One key as the platform reports it. The age in microseconds is how long ago it was pressed, and
// a negative one puts the time stamp into the future. An empty event list means that the key must
// be dropped.
struct KeyCase {
  const char* name;
  int raw_code;
  int pressed;
  std::int64_t age_us;
  std::vector<std::string> events;
};

TEST_F(AppTest, RawKeysOfThePlatformReachTheRootAsKeyEvents) {
  // The ages lie on both sides of the set's limit of 100 ms: 50000 us passes, 150000 us is
  // dropped, and -50000 us counts as fresh. A raw code without an entry, 300, still arrives as
  // KeyCode=0, while 253 and releases do not arrive. CH+ is KeyCode=36 from the remote (37) and
  // from the front panel (258), but the front panel's key also brings a factory message first.
  const std::vector<KeyCase> cases = {
      {"CH+ of the remote", 37, 1, 0, {"Events::XPM_EVENT_KEY KeyCode=36 Down=1 FrontPanel=0"}},
      {"raw 205 is DOT, 50 ms old", 205, 1, 50000, {"Events::XPM_EVENT_KEY KeyCode=44 Down=1 FrontPanel=0"}},
      {"a time stamp in the future", 20, 1, -50000, {"Events::XPM_EVENT_KEY KeyCode=1 Down=1 FrontPanel=0"}},
      {"a raw code without entry", 300, 1, 0, {"Events::XPM_EVENT_KEY KeyCode=0 Down=1 FrontPanel=0"}},
      {"a key 150 ms old", 37, 1, 150000, {}},
      {"a release", 37, 0, 0, {}},
      {"raw 253", 253, 1, 0, {}},
      {"front-panel CH+", 258, 1, 0,
       {kFactory + "Mode=3 Class=FactorySystem::SmallMessage Value=65552 Text=CH+", "Events::XPM_EVENT_KEY KeyCode=36 Down=1 FrontPanel=1"}},
      {"front-panel MENU", 260, 1, 0,
       {kFactory + "Mode=3 Class=FactorySystem::SmallMessage Value=65552 Text=Menu", "Events::XPM_EVENT_KEY KeyCode=3 Down=1 FrontPanel=1"}},
  };
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs));
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  take_dispatched();
  // Each key is pressed once the GUI has drawn, so that its age is the one given.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The events are taken right after this call without another wait, so the test relies on it to
    // return after the GUI has dealt with the key. A case with an empty list would otherwise pass
    // before its key had arrived.
    ASSERT_TRUE(shell::press_when_gui_ready([&c] { TVCTL_PressKey(c.raw_code, c.pressed, c.age_us); return true; },
                                            30000));
    EXPECT_EQ(take_dispatched(), c.events);
  }
  // Raw code 37 gave KeyCode=36 in the first row of the table, so the relay alone explains why
  // nothing is dispatched now. This comes last because the relay would swallow the same code in
  // the table's cases.
  TVCTL_SetCecRelay(37, 1, 2);
  TVCTL_PressKey(37, 1, 0);
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  EXPECT_TRUE(take_dispatched().empty()) << "a key of the HDMI-CEC device stays there";
  stop();
}

// Needs no running application, as the mapping depends on the key code alone. Digits count up from
// 9, so SDLK_0 gives 9, SDLK_KP_5 gives 9 + 5 = 14 and SDLK_9 gives 18. Some keys share a code,
// such as plus and equals with 34 or both cases of M with 23. A key without a place gives -1,
// which callers must not pass on as a raw code.
TEST(WindowKeyLayout, PcKeysStandForRemoteAndFrontPanelKeys) {
  struct Place {
    SDL_Keycode key;
    int raw_code;
  };
  const Place places[] = {
      {SDLK_UP, 32},       {SDLK_DOWN, 33},    {SDLK_LEFT, 30},     {SDLK_RIGHT, 31},   {SDLK_RETURN, 20},
      {SDLK_KP_ENTER, 20}, {SDLK_ESCAPE, 133}, {SDLK_BACKSPACE, 134}, {SDLK_m, 23},     {'M', 23},
      {SDLK_0, 9},         {SDLK_9, 18},       {SDLK_KP_5, 14},     {SDLK_PAGEUP, 37},  {SDLK_PAGEDOWN, 38},
      {SDLK_PLUS, 34},     {SDLK_EQUALS, 34},  {SDLK_MINUS, 35},    {SDLK_F5, 255},     {SDLK_F10, 260},
      {SDLK_F11, 261},     {SDLK_b, 276},      {SDLK_f, 91},        {SDLK_KP_ENTER, 20}, {SDLK_KP_PERIOD, 19},
      {SDLK_z, -1},        {SDLK_TAB, -1},     {SDLK_F12, -1},
  };
  for (const Place& place : places) EXPECT_EQ(shell::raw_code_of_window_key(place.key), place.raw_code) << place.key;
}

// Feeds SDL events to the window handler directly, without a real window. The first half checks
// which keyboard events become keys of the set, the second which mouse events change the root's
// pointer position.
TEST_F(AppTest, WindowKeysAreDispatchedAsRemoteKeysAndTheMouseReachesTheRoot) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs));
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  take_dispatched();
  // The event is zeroed first, so the fields not set here have a defined value. The key symbol is
  // filled in for SDL_TEXTINPUT too, which shows that the handler goes by the event's type and not
  // by a symbol that happens to fit.
  auto keyboard = [](Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    shell::handle_window_event(event);
  };
  // Each typed once the GUI has drawn, as a key too old for the set would be dropped.
  const std::pair<Uint32, SDL_Keycode> typed[] = {{SDL_KEYUP, SDLK_PAGEUP},
                                                  {SDL_KEYDOWN, SDLK_z},
                                                  {SDL_TEXTINPUT, SDLK_PAGEUP},
                                                  {SDL_KEYDOWN, SDLK_PAGEUP},
                                                  {SDL_KEYDOWN, SDLK_F10}};
  // The captures type = type and key = key make plain copies, because C++17 does not let a lambda
  // capture structured bindings by name. Of the five events the first three must leave no trace: a
  // release, a key without a place and a text input. Page up then becomes raw 37, and F10 becomes
  // raw 260 of the front panel.
  for (const auto& [type, key] : typed)
    ASSERT_TRUE(shell::press_when_gui_ready([&, type = type, key = key] { keyboard(type, key); return true; }, TestSupport::kPatienceMs));
  EXPECT_EQ(take_dispatched(), (std::vector<std::string>{"Events::XPM_EVENT_KEY KeyCode=36 Down=1 FrontPanel=0",
                                            kFactory + "Mode=3 Class=FactorySystem::SmallMessage Value=65552 Text=Menu",
                                            "Events::XPM_EVENT_KEY KeyCode=3 Down=1 FrontPanel=1"}));

  // Movements and the left button reach the root's pointer input at the
  // window's position; the other buttons do not.
  auto mouse = [](Uint32 type, Uint8 button, int x, int y) {
    // SDL_Event is a union, so only the member that belongs to the type may be filled. Writing
    // both motion and button would let one overwrite the other.
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.button = button;
      event.button.x = x;
      event.button.y = y;
    }
    shell::handle_window_event(event);
  };
  // Reads the root's field on the GUI task instead of from the test's thread, so the read cannot
  // run into a change made there. The request writes through a pointer to a local variable, so the
  // wait has to be over before position is returned. The start value -1,-1 lies outside the window
  // and tells a request that did not run from a pointer at 0,0.
  auto pointer = [] {
    struct Read : shell::GuiRequest {
      XPoint* out;
      explicit Read(XPoint* where) : out(where) {}
      void run() override { *out = shell::root_object()->PointerPosition; }
    };
    XPoint position{-1, -1};
    EXPECT_TRUE(shell::post_gui_request(new Read(&position)));
    EXPECT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    return std::pair{position.X, position.Y};
  };
  mouse(SDL_MOUSEMOTION, 0, 300, 200);
  EXPECT_EQ(pointer(), std::pair(300, 200));
  // The right button is pressed at another place than the last movement. If it were passed on, the
  // position would become 5,5 instead of staying at 300,200.
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);
  EXPECT_EQ(pointer(), std::pair(300, 200));
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 80);
  EXPECT_EQ(pointer(), std::pair(120, 80));
  // The release comes one pixel beside the press, so that 121,81 can only stem from the release
  // itself.
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 121, 81);
  EXPECT_EQ(pointer(), std::pair(121, 81));
  stop();
}

// What the console prints for one line, with no GUI task running.
std::string console_says(const std::string& line) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  EXPECT_TRUE(shell::console_line(line, out));
  // The stream has to be closed before text and size are read, since open_memstream brings them up
  // to date on a flush or close. The buffer belongs to the caller afterwards and is released with
  // free.
  std::fclose(out);
  std::string printed(text, size);
  std::free(text);
  return printed;
}

// The limits are tried just outside their range: 278 after 277, 600001 after 600000, and -1. The
// twenty-digit number shows that an overflow is refused too and does not wrap into a valid code.
// "Menu" is unknown although "menu" is a key, so names depend on case.
TEST(ConsoleLines, WrongLinesAreToldAtOnceWithTheirValidForm) {
  struct Case {
    const char* line;
    const char* told;
  };
  const Case cases[] = {
      {"Menu", "unknown key or command \"Menu\"; key names: power tv"},
      {"screenshot", "screenshot needs a file name: screenshot <file.png>"},
      {"screenshot   ", "screenshot needs a file name: screenshot <file.png>"},
      {"key", "key needs a raw code from 0 to 277: key <code>"},
      {"key 278", "key needs a raw code from 0 to 277: key <code>"},
      {"key -1", "key needs a raw code from 0 to 277: key <code>"},
      {"key 99999999999999999999", "key needs a raw code from 0 to 277: key <code>"},
      {"wait", "wait needs milliseconds from 0 to 600000, still or a screen: wait <ms>|still|screen <name>"},
      {"wait 600001", "wait needs milliseconds from 0 to 600000, still or a screen: wait <ms>|still|screen <name>"},
      {"wait screen", "wait screen needs a screen's name or a part of it, as status gives it: wait screen <name>"},
      {"sleep 300", "\"sleep\" takes no argument; the commands with one are key <code>, screenshot <file>, wait <ms>"},
      {"keys 3", "\"keys\" takes no argument"},
  };
  for (const Case& c : cases) {
    std::string printed = console_says(c.line);
    EXPECT_NE(printed.find(c.told), std::string::npos) << c.line << ": " << printed;
    // A line that waited for a GUI would say that none runs.
    EXPECT_EQ(printed.find("no GUI task"), std::string::npos) << c.line << " waited for a GUI: " << printed;
  }
  // The lowest valid wait succeeds silently even without a GUI task. The other two lines show that
  // a # starts a comment, at the start of a line after blanks as well as behind a command.
  EXPECT_EQ(console_says("wait 0"), "");
  EXPECT_EQ(console_says("  # a comment"), "");
  EXPECT_EQ(console_says("wait 0  # after a command"), "");
}

// Reads the printed help back into a map and compares it with the key names of the platform, so
// that a key added there without a help line fails here.
TEST(ConsoleLines, HelpListsEveryKeyNameAndCommand) {
  std::string printed = console_says("help");
  const std::string heading = "keys of the remote, by their words";
  std::size_t from = printed.find(heading);
  ASSERT_NE(from, std::string::npos) << printed;
  // Each key line: its names, two blanks, what the keys do; "0-9" stands for the digits.
  std::map<std::string, std::string> told;  // name to its line
  std::istringstream lines(printed.substr(printed.find('\n', from) + 1));
  // The list of keys ends at the first line that does not start with four blanks, so a change of
  // the indentation would cut the list short.
  for (std::string line; std::getline(lines, line) && line.rfind("    ", 0) == 0;) {
    // The names stand between column 4 and the next two blanks in a row. A single blank separates
    // two names on one line, so the stream splits just this part and the description is not taken
    // for names. Inside the loop this local variable hides the function words() of the fixture.
    std::istringstream words(line.substr(4, line.find("  ", 4) - 4));
    for (std::string word; words >> word;) {
      told[word] = line;
      if (word == "0-9")
        for (char digit = '0'; digit <= '9'; ++digit) told[std::string(1, digit)] = line;
    }
  }
  std::vector<std::string> names;
  // The names are listed by index until a null pointer comes back, which ends the loop.
  for (int index = 0; const char* name = TVCTL_KeyName(index); ++index) names.emplace_back(name);
  // Guards the loop below: with an empty or shortened list of names it would pass without having
  // checked much.
  ASSERT_GT(names.size(), 40u);
  for (const std::string& name : names) EXPECT_TRUE(told.count(name)) << name << " is not in the help:\n" << printed;
  EXPECT_NE(std::find(names.begin(), names.end(), "sleep"), names.end()) << "sleep is a key";
  // What a newcomer asks: the arrows, Back, tuning, the front panel's volume keys.
  for (const char* arrow : {"l", "r", "u", "d"}) EXPECT_NE(told[arrow].find("arrow"), std::string::npos) << arrow;
  EXPECT_NE(told["return"].find("Back"), std::string::npos);
  EXPECT_NE(told["5"].find("tunes"), std::string::npos);
  EXPECT_NE(told["dot"].find("7 dot 1 ok tunes 7-1"), std::string::npos);
  EXPECT_NE(told["guide"].find("program guide"), std::string::npos);
  EXPECT_NE(printed.find("key 256 Vol+            volume down"), std::string::npos) << printed;
  EXPECT_NE(printed.find("key 257 Vol-            volume up"), std::string::npos) << printed;
  for (const char* command : {"key <code>", "screenshot <file>", "wait <ms>", "wait still", "wait screen <name>", "help",
                              "terminate", "SLEEP key"})
    EXPECT_NE(printed.find(command), std::string::npos) << command;
}

// An animation or signal at work wins over the timer: busy gives 10 ms even when the next timer is
// 40 ms away. When idle, the wait lasts until the timer but at most 500 ms, so 40 stays 40 and 501
// becomes 500. The largest 32-bit value stands for no timer and gives 1000 ms. A timer that is due
// gives 0, so the loop does not sleep.
TEST(GuiLoop, WaitFollowsAnimationsSignalsAndTheNextTimer) {
  struct Case {
    bool busy;
    std::int32_t next_timer;
    int wait;
  } cases[] = {
      {true, 0x7FFFFFFF, 10}, {true, 40, 10},       {false, 0x7FFFFFFF, 1000}, {false, 40, 40},
      {false, 0, 0},          {false, 500, 500},    {false, 501, 500},         {false, 100000, 500},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shell::gui_wait_ms(c.busy, c.next_timer), c.wait) << c.busy << " " << c.next_timer;
}

// Only the vertical edges move, one line up and one line down, and they stay within 0 and the
// height 540. Rows 20 to 60 become 19 to 61, while an area that starts at 0 or ends at 540 keeps
// that edge. The last case has no width (4 to 4) and must become the zero rectangle, not a strip
// two lines higher.
TEST(GuiLoop, FlipAreaGrowsOneLineWithinTheScreen) {
  struct Case {
    XRect drawn;
    XRect flipped;
  } cases[] = {
      {{{10, 20}, {100, 60}}, {{10, 19}, {100, 61}}},
      {{{0, 0}, {960, 540}}, {{0, 0}, {960, 540}}},
      {{{4, 0}, {8, 10}}, {{4, 0}, {8, 11}}},
      {{{4, 530}, {8, 540}}, {{4, 529}, {8, 540}}},
      {{{4, 10}, {4, 20}}, {{0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    XRect area = shell::grown_flip_area(c.drawn, 540);
    EXPECT_TRUE(Core::SameRect(area, c.flipped)) << area.Point1.X << "," << area.Point1.Y << "," << area.Point2.X << ","
                                             << area.Point2.Y;
  }
}

// Start and terminate cycles of the whole application: ThreadSanitizer
// watches the GUI, command, start-up, monitor, window-key and middleware
// threads; every round shows the screen, takes a key and redraws.
// A pass of the GUI loop that runs no code of the application (it only
// answers a barrier) and makes no object collects nothing, for nothing can
// have become garbage since the last collection.
TEST_F(AppTest, APassCollectsOnlyWhenTheApplicationRanOrMadeAnObject) {
  start();
  ASSERT_TRUE(gui_up(1));
  use_set_clock();
  // The counter is read on the GUI task and comes back as text, because that is what ask_gui
  // carries. Such a look runs application code itself, so its own pass may collect; the comparison
  // below has to allow for that.
  auto collections = [] { return std::stoull(ask_gui([] { return std::to_string(EwMarkCycle); })); };
  // Reports of the set may come between the looks; the GUI is left alone in
  // the end.
  EXPECT_TRUE(eventually([&] {
    // The first look reads the counter before the collection of its own pass, and the second look
    // sees that one collection. If the five barrier passes collected as well, the difference would
    // be 6 instead of 1. A report that arrives in between spoils one attempt, which is why the
    // whole measurement is repeated.
    const unsigned long long before = collections();
    for (int i = 0; i < 5; ++i)
      if (!shell::wait_for_gui(TestSupport::kPatienceMs)) return false;
    return collections() == before + 1;  // the first look's own pass
  })) << "barrier passes collect nothing";
  use_host_clock();
  stop();
}

TEST_F(AppTest, TwentyStartAndTerminateCycles) {
  constexpr int kRounds = 20;
  start();
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(gui_up(round));
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    // Read before the key is sent and after the GUI has caught up, so that the later increase is
    // due to the key and not to drawing left over from the start.
    int updates = TVCTL_GetScreen().render_update_calls;
    take_dispatched();
    console("key 23\n");  // MENU shows the demo screen's menu
    EXPECT_EQ(take_dispatched(), std::vector<std::string>{"Events::XPM_EVENT_KEY KeyCode=3 Down=1 FrontPanel=0"});
    EXPECT_GT(TVCTL_GetScreen().render_update_calls, updates) << "the key was redrawn";
    // The OSD state is polled, unlike the key's event and the redraw, which are checked as soon as
    // console() has returned.
    ASSERT_TRUE(eventually([] { return TVCTL_GetScreen().osd_state == 1; })) << "the menu is an OSD";
    if (round == 1) {
      // One screenshot is enough, so only the first round takes the time to write and read back a
      // picture.
      std::string path = root_ + "/screen.png";
      std::string error;
      ASSERT_TRUE(shell::take_screenshot(path, &error)) << error;
      Gen::Image image;
      ASSERT_TRUE(Gen::ReadPng(path, &image, &error)) << error;
      EXPECT_EQ(image.Width, 960);
      EXPECT_EQ(image.Height, 540);
      // The screen as a viewer sees it: the translucent banner over the
      // video plane, which shows through beside it.
      std::vector<std::uint32_t> plane(960 * 540);
      XPMSIM_DrawVideoPlane(plane.data(), 960, 540, 960);
      std::uint32_t banner = image.At(50, 40);
      EXPECT_EQ(banner >> 24, 0xFFu);
      // The pixels are ARGB, so the lowest byte is blue and bits 16 to 23 are red. The check holds
      // for a translucent banner whatever its exact mix with the video is.
      EXPECT_GT(banner & 0xFF, (banner >> 16) & 0xFF) << "the banner is blue";
      EXPECT_NE(banner, plane[40 * 960 + 50]);
      // The plane is a flat array with 960 pixels a row, so x 700, y 300 is the element 300 * 960
      // + 700 = 288700. Outside the banner the picture must equal the plane exactly, which
      // requires the same pattern on each drawing.
      EXPECT_EQ(image.At(700, 300), plane[300 * 960 + 700]) << "the video shows through";
    }
    TVCTL_ServiceManagerStop();
    // The round has to have ended and the root has to be gone before the service manager runs
    // again. Otherwise the next gui_up() or a check on the root could still meet the old GUI.
    ASSERT_TRUE(TVCTL_WaitForRound(round, 0, TestSupport::kPatienceMs));
    ASSERT_TRUE(eventually([] { return shell::root_object() == nullptr; }));
    TVCTL_ServiceManagerRun();
  }
  ASSERT_TRUE(gui_up(kRounds + 1));
  stop();
  // Twenty rounds end through the service manager and the twenty-first GUI through stop(), so 21
  // stop reports are due. Event subscribers must be back at 0, or each cycle would leave some
  // behind.
  int stops = 0;
  for (const auto& report : shell_test::async_events()) stops += report.event == 2;
  EXPECT_EQ(stops, kRounds + 1) << "every GUI task reported its stop";
  EXPECT_EQ(TVCTL_GetScreen().render_clear_calls, 1) << "the surface is cleared once";
  EXPECT_EQ(TVCTL_EventSubscriberCount(), 0);
  EXPECT_EQ(shell_test::output().find("Can not create event buffer"), std::string::npos);
}

TEST_F(AppTest, ConsoleDrivesKeysScreenshotsAndTerminate) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  take_dispatched();
  std::string path = root_ + "/console.png";
  // Neither a FIFO (which would stall the GUI) nor a device (which would
  // swallow the picture) is taken for a screenshot file.
  std::string fifo = root_ + "/fifo.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The script mixes valid and wrong lines to show that an error does not end the console. "ok"
  // comes after "terminate" and is a valid key, so its absence from the events proves that reading
  // stops there.
  std::string script = "# a script\n\nmenu\nd\nkey 258\nnot-a-key\nwait x\nscreenshot " + path + "\nscreenshot " + fifo +
                       "\nscreenshot /dev/full\nterminate\nok\n";
  // fmemopen reads straight from the string's memory, so script must stay unchanged and alive
  // until input is closed.
  std::FILE* input = fmemopen(script.data(), script.size(), "r");
  ASSERT_NE(input, nullptr);
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  shell::run_console(input, out);
  std::fclose(input);
  std::fclose(out);
  std::string printed(text, size);
  std::free(text);
  // The script's terminate already ends the application, so the test joins its thread here instead
  // of calling stop(). After the join no more events can come, which makes the comparison below
  // final.
  application_.join();
  EXPECT_EQ(take_dispatched(),
            (std::vector<std::string>{"Events::XPM_EVENT_KEY KeyCode=3 Down=1 FrontPanel=0",
                                      "Events::XPM_EVENT_KEY KeyCode=5 Down=1 FrontPanel=0",
                                      kFactory + "Mode=3 Class=FactorySystem::SmallMessage Value=65552 Text=CH+",
                                      "Events::XPM_EVENT_KEY KeyCode=36 Down=1 FrontPanel=1"}))
      << "nothing after terminate";
  EXPECT_NE(printed.find("unknown key or command \"not-a-key\""), std::string::npos) << printed;
  EXPECT_NE(printed.find("wait needs milliseconds"), std::string::npos) << printed;
  EXPECT_NE(printed.find("screenshot written to " + path), std::string::npos) << printed;
  EXPECT_NE(printed.find("screenshot failed: " + fifo + " is not a regular file"), std::string::npos) << printed;
  EXPECT_NE(printed.find("screenshot failed: /dev/full is not a regular file"), std::string::npos) << printed;
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_NE(shell_test::output().find("(APP:main(): Stopped)"), std::string::npos);
  std::string error;
  // The path is the same one that worked before, so the failure can only come from the ended GUI
  // task, as the error text confirms.
  EXPECT_FALSE(shell::take_screenshot(path, &error));
  EXPECT_EQ(error, "the GUI task is not running");
}

// The set drops a key that reaches the GUI over 100 ms after it was pressed.
// A script loses none of its keys: the console presses a dropped key again,
// and gives up, saying so, when the GUI never takes it in time.
std::atomic<int> late_presses{0};
// The listener that late_key replaced. It is filled in by the test before the console presses a
// key, and late_key hands each key on to it.
REMOTE_KeyListener set_key_listener = nullptr;

// fetch_sub returns the value before the subtraction: with 1 the first press is delayed, the
// second sees 0 and passes on time. Going below zero does no harm. The time stamp is handed on
// unchanged, so moving the clock by 150 ms is what makes the key too old.
void late_key(void* context, int raw_code, int pressed, std::uint64_t timestamp_us) {
  // Held up on the way: the key is 150 ms old when the GUI sees it.
  if (late_presses.fetch_sub(1) > 0) TVCTL_AdvanceClock(150);
  set_key_listener(context, raw_code, pressed, timestamp_us);
}

// The manual clock makes a key's age depend on late_key alone, so a slow machine cannot make
// another press late. The count 1000 is larger than the number of presses the console is expected
// to try, so it stands for a GUI that does not take the key at all.
TEST_F(AppTest, TheConsolePressesAKeyTheSetDroppedAsTooOldAgain) {
  struct Case {
    const char* name;
    int late;
    std::vector<std::string> events;
    bool told;
  };
  const std::string menu = "Events::XPM_EVENT_KEY KeyCode=3 Down=1 FrontPanel=0";
  const Case cases[] = {
      {"the first press is late", 1, {menu}, false},
      {"every press is late", 1000, {}, true},
  };
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs));
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  TVCTL_UseManualClock(1);
  set_key_listener = REMOTE_SetKeyListener(late_key, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    take_dispatched();
    late_presses.store(c.late);
    // A total that keeps growing, so the test notes it before the key and looks for an increase.
    // At least one drop is due in both cases, also where the second press succeeds.
    const std::uint64_t dropped = shell::stale_keys_dropped();
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    EXPECT_TRUE(shell::console_line("key 23", out));
    std::fclose(out);
    std::string printed(text, size);
    std::free(text);
    EXPECT_EQ(take_dispatched(), c.events);
    EXPECT_GE(shell::stale_keys_dropped(), dropped + 1);
    EXPECT_EQ(printed.find("the GUI did not take the key in time") != std::string::npos, c.told) << printed;
  }
  // The original listener goes back before the clock is released and the application is stopped,
  // so late_key no longer touches the clock during the stop.
  REMOTE_SetKeyListener(set_key_listener, nullptr);
  TVCTL_UseManualClock(0);
  stop();
}

}  // namespace

namespace {

// The application's own root on a device whose settings file can hang.
class StalledStoreTest : public AppTest {
 protected:
  // The base class is set up first, and its choice of root is then replaced. The medium has to be
  // in place before start(), which the test calls later, since the application reads its settings
  // while starting.
  void SetUp() override {
    AppTest::SetUp();
    shell::use_demo_root(false);
    SafeFile::UseMedium(&medium_);
  }
  // Blocked calls are released first, because an application thread still waiting in a read could
  // not end while the base class shuts down. The medium is withdrawn last, when the application no
  // longer uses it, but still before the member it points to is destroyed.
  void TearDown() override {
    medium_.ReleaseCalls();
    AppTest::TearDown();
    SafeFile::UseMedium(nullptr);
  }
  SafeFile::MemoryMedium medium_;
};

// A start whose settings read never returns hangs the set as a stuck cycle
// does: the watchdog stops being refreshed (the set resets) and is
// refreshed again once the start goes on.
TEST_F(StalledStoreTest, AStartThatNeverFinishesLetsTheWatchdogRunOut) {
  const std::string settings = "[SetupStep]=<9>\n";
  // The settings file ends with a checksum over its text, low byte first: 0x1234 would be stored
  // as 0x34, 0x12. The text is given in full so that the start, once released, has a complete file
  // to read.
  uint16_t fcs = CalculateChecksum(reinterpret_cast<const uint8_t*>(settings.data()), static_cast<int32_t>(settings.size()));
  medium_.Plant(root_ + "/mnt/nvram/APP_NVRAM.dat", settings + static_cast<char>(fcs & 0xFF) + static_cast<char>(fcs >> 8));
  medium_.BlockCalls("read", "APP_NVRAM.dat");
  // Switched before start(), so that the minute of the watchdog passes in steps made by the test
  // and not in real time.
  TVCTL_UseManualClock(1);
  start();
  // The start is known to hang in the read from here on. Moving the clock earlier could measure a
  // start that was still under way.
  ASSERT_TRUE(eventually([this] { return medium_.Blocked() == 1; }));
  ASSERT_GE(shell_test::advance_until([] { return TVCTL_GetWatchdog().timeout_s == 60; }, 10000), 0);
  ASSERT_GE(shell_test::advance_until(
                [] { return shell_test::output().find("GUI cycle stuck, watchdog no longer refreshed") != std::string::npos; },
                70000),
            0);
  // Counted after the refresh task has announced that it stops. The next line's condition is
  // always false, so the clock moves on for the full 10 s, and the count may rise by one at most.
  int stuck = TVCTL_GetWatchdog().refreshes;
  shell_test::advance_until([] { return false; }, 10000);
  EXPECT_LE(TVCTL_GetWatchdog().refreshes, stuck + 1) << "at most a refresh already under way";
  EXPECT_EQ(shell::root_object(), nullptr);

  medium_.ReleaseCalls();
  ASSERT_TRUE(eventually([] { return shell::root_object() != nullptr; }));
  // Read after the root exists, so the increase that follows belongs to the resumed refresh and
  // not to one from before the release.
  int released = TVCTL_GetWatchdog().refreshes;
  EXPECT_GE(shell_test::advance_until([released] { return TVCTL_GetWatchdog().refreshes > released; }, 10000), 0);
  stop();
}

// The set in standby keeps its application running, and with it the
// watchdog's refresh: a standby longer than the watchdog's time-out (an
// on-timer an hour ahead) must not reset the set. Disabled until mended:
// today the refresh stops some 15 s of the set's clock into standby, with no
// warning from the refresh task, and the watchdog runs out.
class StandbyWatchdogTest : public AppTest {
 protected:
  // The base class comes first and the demo root is switched off after it, so the test runs the
  // application's own root and has to walk through its setup before it can use the power key.
  void SetUp() override {
    AppTest::SetUp();
    shell::use_demo_root(false);
  }
};

TEST_F(StandbyWatchdogTest, TheWatchdogIsRefreshedThroughAStandbyLongerThanItsTimeOut) {
  start();
  ASSERT_TRUE(gui_up(1));
  // Keys are sent through the console until the setup reports that it is finished. This still runs
  // on the host's clock; the set's clock takes over afterwards.
  ASSERT_TRUE(shell_test::walk_setup([](const std::string& line) { console(line); }, [] { return setup_finished() != 0; }, false));
  use_set_clock();
  advance(2000);
  console("power\n");
  advance(2000);
  ASSERT_EQ(TVCTL_IsSetOn(), 0);
  const int before = TVCTL_GetWatchdog().refreshes;
  // Three minutes of the set's clock, each step once the refresh that falls
  // due has come.
  for (uint32_t waited = 0; waited < 180000; waited += 500) {
    // Asked before the clock moves, so the refresh due within the next 500 ms is not overtaken by
    // the test's own steps. 180000 / 500 gives 360 steps, and on failure the message names the
    // time spent in standby.
    ASSERT_TRUE(TestSupport::watchdog_fed_for(500)) << "no refresh after " << waited << " ms of standby; " << TestSupport::watchdog_report();
    TVCTL_AdvanceClock(500);
    deliver(500);
  }
  EXPECT_GE(TVCTL_GetWatchdog().refreshes - before, 3) << "refreshed at least every minute";
  // The count alone could be reached by refreshes early in the standby; this shows that the last
  // one is less than 30 s old at the end.
  EXPECT_LT(TVCTL_GetWatchdog().since_refresh_ms, 30000u);
  // The set must still be in standby, or the refreshes could have come from a set that had
  // switched itself on.
  EXPECT_EQ(TVCTL_IsSetOn(), 0);
  use_host_clock();
  stop();
}

}  // namespace
