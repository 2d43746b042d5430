// The parental lock in the running application, on the set's clock: every
// way to a locked channel, a locked input or a blocked programme brings the
// PIN bar over a black and silent picture, freshly and after a lift of the
// locks that standby, a restart or a change of channel ended; the PIN typed
// at once unlocks on the first try; every wrong PIN counts, even one typed
// over the wrong-PIN notice.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "platform/guide_listing.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_rating.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_time.h"
#include "platform/xpm_timer.h"
#include "platform/xpm_video_plane.h"
#include "storage/pin.h"
#include "units/NonMenuSystem/ChBrowserDialog.h"
#include "units/PersistentData/PersistentData.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::ConsoleAppTest;
using shell_test::eventually;

constexpr std::uint32_t kRefusedBlack = 0xFF000000u;
constexpr int kCvbs = 5;
constexpr int kWholeRating = 0x1111111;
constexpr uint8_t kRatingBlocking = 2;
constexpr const char* kParentalPin = "1357";

// Digits of a PIN as console lines.
std::string typed(const std::string& digits) {
  std::string lines;
  for (char digit : digits) lines += std::string(1, digit) + "\n";
  return lines;
}

class ParentalPathsTest : public ConsoleAppTest {
 public:
  // What the table of paths does: console lines, the set's clock moved on,
  // and what the set shows.
  static void Keys(const std::string& lines) { console(lines); }
  static void Wait(uint32_t ms) { advance(ms); }
  static void ByNumber(const char* number) {
    std::string lines;
    for (const char* c = number; *c; ++c) lines += *c == '-' ? std::string("dot\n") : std::string(1, *c) + "\n";
    console(lines + "ok\n");
    advance(1000);
  }
  static std::string channel() {
    XPM_VirtualChannel tuned{};
    if (XPM_GetCurrentChannel(0, &tuned) != 0) return "none";
    return std::to_string(tuned.major) + "-" + std::to_string(tuned.minor);
  }
  static int source() {
    int id = -1;
    XPM_GetCurrentSource(XPM_WINDOW(0), &id);
    return id;
  }
  // The set in standby on the channel it shows, woken by its on-timer a
  // minute later.
  static void WokenByTheOnTimer() {
    console("power\n");
    advance(2000);
    ASSERT_EQ(TVCTL_IsSetOn(), 0);
    XPM_LocalTime now{};
    ASSERT_EQ(XPM_GetLocalTime(&now), 0);
    constexpr int kOnTimer = 0, kOnce = 4;
    const int32_t words[XPM_TIMER_RECORD_SIZE / 4] = {
        0, 1, 0, now.minute, now.hour, now.day, now.month, now.year, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0, 0, 30, kOnce};
    XPM_TimerRecord record{};
    std::memcpy(record.bytes, words, sizeof words);
    // The next minute.
    int32_t minute = (now.minute + 1) % 60, hour = now.hour + (now.minute == 59);
    std::memcpy(record.bytes + 12, &minute, sizeof minute);
    std::memcpy(record.bytes + 16, &hour, sizeof hour);
    ASSERT_EQ(XPM_SetTimer(kOnTimer, record), 0);
    for (int waited = 0; waited < 70 && TVCTL_IsSetOn() == 0; ++waited) advance(1000, 1000);
    ASSERT_EQ(TVCTL_IsSetOn(), 1) << "the on-timer wakes the set";
  }
  // Which channel the open browser's strip focuses.
  static std::string browser_entry() {
    std::string entry = "none";
    on_gui([&] {
      NonMenuSystem::NonMenuSystem* found = popups();
      auto* browser = found ? Ew::Cast<NonMenuSystem::ChBrowserDialog>(found->Focus.get()) : nullptr;
      ListForm::CBListClass* strip = browser ? browser->CurrentList.get() : nullptr;
      auto* item = strip ? Ew::Cast<ListForm::CBListItem>(strip->Focus.get()) : nullptr;
      if (item) entry = shell_test::text_of(item->Text);
    });
    return entry;
  }

 protected:
  void SetUp() override {
    ConsoleAppTest::SetUp();
    XPMSIM_SetReportSink(&forward_report, nullptr);
    // The guide the running set reads at its start: the programmes' ratings.
    char error[256] = "";
    ASSERT_EQ(0, DBSIM_LoadGuide(nullptr, error, sizeof error)) << error;
    // The PIN's hash at its cheapest: a loaded machine would take seconds.
    PIN_UseTestCost(1);
  }
  void TearDown() override {
    use_host_clock();
    ConsoleAppTest::TearDown();
    XPMSIM_SetReportSink(nullptr, nullptr);
    EwSetTickSource(nullptr);
    PIN_UseTestCost(0);
  }
  // Television after the set-up (without the scan, which would store the
  // channels unlocked), the parental PIN set, the set's clock in the test's hand.
  void SetUpTelevision() {
    ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
    start();
    ASSERT_TRUE(gui_up(1));
    ASSERT_TRUE(finish_setup(false));
    ASSERT_EQ(ask_gui([] {
                auto* store = Ew::GetAutoObject<PersistentData::PersistentData>(MainApp::PersistentData);
                return std::string(store && store->PutPin(EwNewStringAnsi("Password"), EwNewStringAnsi(kParentalPin)) == 0
                                       ? "stored"
                                       : "not stored");
              }),
              "stored");
    use_set_clock();
    advance(2000);
  }
  // The application stops and starts anew, as a new process would find the set.
  void Restart() {
    use_host_clock();
    stop();
    ASSERT_EQ(XPMSIM_SaveState(), 0);
    TVCTL_ResetPlatform();
    XPMSIM_SetReportSink(&forward_report, nullptr);
    ASSERT_EQ(XPMSIM_KeepState(1), 0);
    start();
    ASSERT_TRUE(gui_up(1));
    ASSERT_TRUE(eventually([] { return popups_ready(); })) << "television is on again";
    use_set_clock();
  }
  static bool popups_ready() {
    bool ready = false;
    on_gui([&] { ready = popups() != nullptr; });
    return ready;
  }
  static void press(const std::string& lines) {
    console(lines);
    deliver();
  }
  static bool pin_bar_open() { return open_screen(WinIDs::WIN_ID_PinEntry) == "ParentalLocks::ChannelLockEnterPin"; }
  static int wrong_pins() {
    int count = -1;
    on_gui([&] {
      if (NonMenuSystem::NonMenuSystem* found = popups()) count = found->WrongPinCount;
    });
    return count;
  }
  // The lock holds: the PIN bar asks, the picture is black, nothing is heard.
  // The refusal comes with the acquisition, and the bar with the refusal: a
  // second of the set's time is plenty.
  static ::testing::AssertionResult Refused() {
    if (!advance_until([] { return pin_bar_open(); }, 1000))
      return ::testing::AssertionFailure() << "no PIN bar on " << channel() << " / input " << source() << ", open: "
                                           << open_screen(WinIDs::WIN_ID_PinEntry);
    if (shell_test::parental_locks_state() != 2) return ::testing::AssertionFailure() << "locks state " << shell_test::parental_locks_state();
    if (shell_test::video_plane_at(20, 20) != kRefusedBlack) return ::testing::AssertionFailure() << "the picture shows";
    if (XPMSIM_ProgrammeSound(0) != 0) return ::testing::AssertionFailure() << "the programme is heard";
    return ::testing::AssertionSuccess();
  }
  // The PIN lifts the lock: the bar goes, the picture and its sound come.
  static ::testing::AssertionResult Unlocks(const std::string& pin = kParentalPin) {
    press(typed(pin));
    if (!advance_until([] { return shell_test::parental_locks_state() == 1 && !pin_bar_open(); }, 3000))
      return ::testing::AssertionFailure() << "not unlocked: state " << shell_test::parental_locks_state() << ", bar "
                                           << open_screen(WinIDs::WIN_ID_PinEntry);
    if (!advance_until([] { return shell_test::video_plane_at(20, 20) != kRefusedBlack && XPMSIM_ProgrammeSound(0) == 1; }, 3000))
      return ::testing::AssertionFailure() << "no picture or sound after the right PIN";
    return ::testing::AssertionSuccess();
  }
};

// One way to what a lock holds back: what the set needs for it, the keys
// from a free channel that lead there, and the keys that leave it for a
// free channel or input while the locks are lifted.
struct Path {
  const char* name;
  std::function<void()> prepare;
  std::function<void()> reach;
  std::function<void()> leave;
};

using P = ParentalPathsTest;

void PrintTo(const Path& path, std::ostream* out) { *out << path.name; }

const Path kPaths[] = {
    {"number keys", [] {}, [] { P::ByNumber("13-3"); }, [] { P::ByNumber("13-2"); }},
    {"channel up",
     [] {},
     [] {
       P::ByNumber("13-2");
       P::Keys("exit\nchup\n");
     },
     [] { P::Keys("chdown\n"); }},
    {"channel down",
     [] {},
     [] {
       P::ByNumber("25-0");
       P::Keys("exit\nchdown\n");
     },
     [] { P::Keys("chup\n"); }},
    {"channel browser",
     [] { ASSERT_EQ(XPM_AddChannelToRing(1, 13, 3), 0); },
     [] {
       P::ByNumber("2-1");
       P::Keys("exit\nbrowser\n");
       P::Wait(100);
       for (int i = 0; i < 8 && P::browser_entry() != "13-3"; ++i) P::Keys("r\n");
       ASSERT_EQ(P::browser_entry(), "13-3");
       P::Keys("ok\n");
       P::Wait(1000);
       P::Keys("exit\n");
     },
     [] { P::ByNumber("2-1"); }},
    {"guide",
     [] {},
     [] {
       P::ByNumber("13-2");
       P::Keys("exit\nguide\n");
       P::Wait(1000);
       // Resting on the next channel tunes it.
       P::Keys("d\n");
       P::Wait(1500);
       ASSERT_EQ(P::channel(), "13-3");
       P::Keys("guide\n");
     },
     [] { P::ByNumber("13-2"); }},
    {"input list",
     [] { ASSERT_EQ(XPM_SetSourceLock(kCvbs, 1), 0); },
     [] {
       P::Keys("input\n");
       P::Wait(500);
       // Tuner 1, Tuner 2, then CVBS.
       P::Keys("d\nd\nok\n");
       P::Wait(1000);
       ASSERT_EQ(P::source(), kCvbs);
     },
     [] {
       P::Keys("tv\n");
       P::Wait(1000);
       ASSERT_EQ(P::source(), 0);
     }},
    {"on-timer",
     [] {},
     [] {
       P::ByNumber("13-3");
       P::WokenByTheOnTimer();
     },
     [] { P::ByNumber("13-2"); }},
    {"blocked programme",
     // 2-1 shows a TV-G programme; TV-G and every stricter rating are blocked.
     [] {
       P::ByNumber("3-0");
       ASSERT_EQ(XPM_SetUsAgeRating(2, kWholeRating, 1, 1), 0);
       ASSERT_EQ(XPM_SetParentalLocksMask(kRatingBlocking), 0);
     },
     [] { P::ByNumber("2-1"); }, [] { P::ByNumber("3-0"); }},
};

class EveryPathToALock : public ParentalPathsTest, public ::testing::WithParamInterface<Path> {};

TEST_P(EveryPathToALock, AsksForThePinFreshAndAfterEveryEndOfAnUnlock) {
  const Path& path = GetParam();
  SetUpTelevision();
  path.prepare();

  SCOPED_TRACE("fresh");
  path.reach();
  ASSERT_TRUE(Refused());

  {
    SCOPED_TRACE("unlocked, then standby");
    ASSERT_TRUE(Unlocks());
    press("power\n");
    advance(2000);
    ASSERT_EQ(TVCTL_IsSetOn(), 0);
    press("power\n");
    EXPECT_TRUE(Refused());
  }
  {
    SCOPED_TRACE("unlocked, then a restart");
    ASSERT_TRUE(Unlocks());
    Restart();
    EXPECT_TRUE(Refused());
  }
  {
    SCOPED_TRACE("unlocked, then a change of channel or input");
    ASSERT_TRUE(Unlocks());
    path.leave();
    advance(1500);
    EXPECT_EQ(shell_test::parental_locks_state(), 2);
    EXPECT_FALSE(pin_bar_open());
    EXPECT_NE(shell_test::video_plane_at(20, 20), kRefusedBlack) << "the free channel shows";
    path.reach();
    EXPECT_TRUE(Refused());
  }
  use_host_clock();
  stop();
}

INSTANTIATE_TEST_SUITE_P(Paths, EveryPathToALock, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<Path>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// The PIN typed at once, before the set has even refused the picture: its
// digits go to the PIN bar, which opens for the first of them.
TEST_F(ParentalPathsTest, ThePinTypedAtOnceUnlocksOnTheFirstTry) {
  SetUpTelevision();
  struct Case {
    const char* how;
    const char* keys;
  };
  const Case cases[] = {
      {"number keys", "1\n3\ndot\n3\nok\n"},
      {"channel up", "chup\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ByNumber("13-2");
    console("exit\n");
    advance(6000);
    ASSERT_EQ(shell_test::parental_locks_state(), 2);
    // Keys and PIN in one go: the set's clock stands still meanwhile.
    console(std::string(c.keys) + typed(kParentalPin));
    ASSERT_TRUE(advance_until([] { return shell_test::parental_locks_state() == 1; }, 3000))
        << "state " << shell_test::parental_locks_state() << " on " << channel();
    EXPECT_EQ(channel(), "13-3");
    EXPECT_EQ(wrong_pins(), 0) << "no try was wrong";
    EXPECT_FALSE(open(WinIDs::WIN_ID_ChannelEntry)) << "no digit went to the channel entry";
    // The set's refusal, sent before the PIN lifted the locks, comes late.
    const int32_t refusal[] = {0, 13, 3, 4};
    forward_report(nullptr, XPM_REPORT_CHANNEL_NOT_ACQUIRED, refusal, sizeof refusal);
    advance(1000);
    EXPECT_FALSE(pin_bar_open()) << "a refusal the PIN overtook asks nothing";
    ByNumber("13-2");
  }
  use_host_clock();
  stop();
}

// A wrong PIN's notice stays for six seconds: digits typed over it are the
// next PIN's, so every wrong PIN counts and the lock-out comes on time.
TEST_F(ParentalPathsTest, EveryWrongPinCountsEvenOneTypedOverTheNotice) {
  SetUpTelevision();
  ByNumber("13-3");
  ASSERT_TRUE(Refused());
  struct Case {
    int wrong;
    bool unlocks;
  };
  // Four wrong PINs leave one try; the fifth locks PIN entry for a minute.
  for (Case c : {Case{1, true}, Case{5, false}}) {
    SCOPED_TRACE(c.wrong);
    for (int i = 0; i < c.wrong; ++i) {
      press(typed("0000"));
      advance(300, 100);
      EXPECT_TRUE(open(WinIDs::WIN_ID_DirectMessageBar)) << "the wrong PIN is reported";
    }
    EXPECT_EQ(wrong_pins(), c.wrong);
    press(typed(kParentalPin));
    advance(300, 100);
    EXPECT_EQ(shell_test::parental_locks_state(), c.unlocks ? 1 : 2);
    if (c.unlocks) {
      ByNumber("13-2");
      ByNumber("13-3");
      ASSERT_TRUE(Refused());
    } else {
      EXPECT_TRUE(pin_bar_open()) << "the lock-out refuses the right PIN too";
    }
  }
  use_host_clock();
  stop();
}

}  // namespace
