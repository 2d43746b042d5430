// The whole application on the simulated set: app_main on its own thread
// with the GUI task, and the event objects the root receives, described as
// text on the GUI thread.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <functional>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/commands.h"
#include "apps/console.h"
#include "apps/demo_screen.h"
#include "apps/gui_task.h"
#include "apps/startup.h"
#include "platform/control.h"
#include "platform/media_disks.h"
#include "platform/media_source.h"
#include "platform/mplcore.h"
#include "platform/sim_internal.h"
#include "platform/xpm_rating.h"
#include "platform/xpm_video_plane.h"
#include "platform/xpm_sim.h"
#include "runtime/ewobject.h"
#include "runtime/ewstring.h"
#include "runtime/ewtimer.h"
#include "shell_fixture.h"
#include "units/Events/Events.h"
#include "units/CoreRoot/Root.h"
#include "units/InitialSetup/SetupDialog.h"

namespace shell_test {

// While it lives, the media library reads the media of real folders, as
// `make run` does.
struct MediaAsAtRun {
  MediaAsAtRun() { platform::media::set_source(std::make_shared<platform::media::FileSource>()); }
  ~MediaAsAtRun() { platform::media::set_source(nullptr); }
  MediaAsAtRun(const MediaAsAtRun&) = delete;
  MediaAsAtRun& operator=(const MediaAsAtRun&) = delete;
};

// "File Size: 12,345Byte" for a file below a mebibyte, as the screens write it.
inline std::string FileSizeOf(const std::string& path) {
  std::string digits = std::to_string(std::filesystem::file_size(path)), grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return "File Size: " + grouped + "Byte";
}

inline std::string text_of(XString string) {
  char buffer[300];
  EwStringToAnsi(string, buffer, sizeof buffer, '?');
  return buffer;
}

// Class and fields of an event object, as one line.
inline std::string describe(Core::Event* e) {
  std::ostringstream s;
  s << EwClassOf(e)->Name;
  using namespace Events;
  if (auto* k = Ew::Cast<XPM_EVENT_KEY>(e)) {
    s << " KeyCode=" << k->KeyCode << " Down=" << k->IsDown << " FrontPanel=" << k->FrontPanel;
  } else if (auto* f = Ew::Cast<XPM_EVENT_FACTORY_COMMAND>(e)) {
    s << " Mode=" << f->Mode << " Class=" << (f->Class ? f->Class->Name : "null") << " Value=" << f->Value
      << " Text=" << text_of(f->Text);
  } else if (auto* w = Ew::Cast<XPM_EVENT_WAKEUP>(e)) {
    s << " Reason=" << w->Reason;
  } else if (auto* sb = Ew::Cast<XPM_EVENT_STANDBY>(e)) {
    s << " Reason=" << sb->Reason;
  } else if (auto* a = Ew::Cast<XPM_EVENT_SOURCE_ACQUIRED>(e)) {
    s << " Window=" << a->Window << " SourceId=" << a->SourceId << " Status=" << a->Status;
  } else if (auto* c = Ew::Cast<XPM_EVENT_CHANNEL_ACQUIRED>(e)) {
    s << " Window=" << c->Window << " Channel=" << c->Channel.Major << "." << c->Channel.Minor
      << " Reason=" << c->Reason;
  } else if (auto* p = Ew::Cast<XPM_EVENT_CHANNEL_SCAN_PROGRESS>(e)) {
    s << " PhysicalChannel=" << p->PhysicalChannel << " Value=" << p->Value << " Percent=" << p->Percent
      << " ScanType=" << p->ScanType << " Count=" << p->Count << " Found=";
    for (int i = 0; i < XPM_EVENT_CHANNEL_SCAN_PROGRESS::Capacity; ++i)
      if (p->FoundChannels[i]) s << p->FoundChannels[i]->Major << "." << p->FoundChannels[i]->Minor << ",";
  } else if (auto* r = Ew::Cast<XPM_EVENT_RATING_REGION_UPDATED>(e)) {
    s << " Region=" << r->Region;
  } else if (auto* pf = Ew::Cast<PVRPerfStatusEvent>(e)) {
    s << " TestId=" << pf->TestId << " Status=" << pf->Status << " FileSystem=" << text_of(pf->FileSystem)
      << " TotalMB=" << pf->TotalMB << " FreeMB=" << pf->FreeMB << " SpeedMBs=" << pf->SpeedMBs;
  } else if (auto* n = Ew::Cast<CEC_EVENT_NAME_UPDATED>(e)) {
    s << " SourceId=" << n->SourceId << " Name=" << text_of(n->Name);
  } else if (auto* d = Ew::Cast<CEC_EVENT_SOURCE_DETECTED>(e)) {
    s << " SourceId=" << d->SourceId << " LogicalAddress=" << int{d->LogicalAddress};
  } else if (auto* u = Ew::Cast<CEC_EVENT_UPDATE_STRING>(e)) {
    s << " Id=" << u->Id << " Text=" << text_of(u->Text);
  } else if (auto* ds = Ew::Cast<CEC_EVENT_UPDATE_DECK_STATUS>(e)) {
    s << " Status=" << ds->Status;
  } else if (auto* as = Ew::Cast<CEC_EVENT_UPDATE_AUDIO_STATUS>(e)) {
    s << " Status=" << as->Status;
  } else if (auto* t = Ew::Cast<NetworkTestResultsEvent>(e)) {
    s << " SpeedKbps=" << t->SpeedKbps << " FirstResult=" << t->FirstResult << " SecondResult=" << t->SecondResult;
  } else if (auto* ws = Ew::Cast<WlanScanCompleteEvent>(e)) {
    s << " Status=" << ws->Status;
  } else if (auto* wc = Ew::Cast<WlanConnectCompleteEvent>(e)) {
    s << " Status=" << wc->Status;
  } else if (auto* up = Ew::Cast<NetworkInterfaceUpEvent>(e)) {
    s << " Secondary=" << up->Secondary;
  } else if (auto* down = Ew::Cast<NetworkInterfaceDownEvent>(e)) {
    s << " Secondary=" << down->Secondary;
  } else if (auto* y = Ew::Cast<YahooNotifyEvent>(e)) {
    s << " State=" << y->State;
  } else if (auto* fan = Ew::Cast<XPM_EVENT_FAN_ERROR>(e)) {
    s << " Shutdown=" << int{fan->Shutdown} << " Warning=" << int{fan->Warning};
  } else if (auto* m = Ew::Cast<XPM_EVENT_REPORT_3DMODE>(e)) {
    s << " TransitionType=" << m->TransitionType << " SourceId=" << m->SourceId << " PresWindow=" << m->PresWindow
      << " Format=" << m->Format;
  } else if (auto* reg = Ew::Cast<XPM_EVENT_REPORT_REGISTER_TABLE_CHANGE>(e)) {
    s << " Key=" << text_of(reg->Key);
  } else if (auto* tv = Ew::Cast<XPM_EVENT_TV101_STATE>(e)) {
    s << " State=" << tv->State;
  } else if (auto* rs = Ew::Cast<PVRRecordStatusEvent>(e)) {
    s << " TunerId=" << rs->TunerId << " Status=" << rs->Status;
  } else if (auto* uf = Ew::Cast<PVRUSBFormatEvent>(e)) {
    s << " Status=" << uf->Status;
  } else if (auto* ts = Ew::Cast<TimerStandbyEvent>(e)) {
    s << " TimerId=" << ts->TimerId;
  } else if (auto* ep = Ew::Cast<XPM_EVENT_EPG_CHANNEL_SCAN_PROGRESS>(e)) {
    s << " Scanned=" << ep->Scanned << " Total=" << ep->Total << " Channel=";
    if (ep->Channel) s << ep->Channel->Major << "." << ep->Channel->Minor;
  } else if (auto* rw = Ew::Cast<TimerRecordWarningEvent>(e)) {
    s << " TimerId=" << rw->TimerId;
  } else if (auto* pb = Ew::Cast<RecordPlaybackStatusEvent>(e)) {
    s << " DeviceRemoved=" << pb->DeviceRemoved << " Value=" << pb->Value << " PlayStatus=" << pb->PlayStatus;
  } else if (auto* tms = Ew::Cast<TMSCheckEvent>(e)) {
    s << " Status=" << tms->Status;
  }
  return s.str();
}

inline std::mutex dispatched_mutex;
inline std::vector<std::string> dispatched;

inline void note_dispatch(Core::Event* event) {
  std::string line = describe(event);
  std::lock_guard<std::mutex> lock(dispatched_mutex);
  dispatched.push_back(std::move(line));
}

inline std::vector<std::string> take_dispatched() {
  std::lock_guard<std::mutex> lock(dispatched_mutex);
  std::vector<std::string> result;
  result.swap(dispatched);
  return result;
}

using TestSupport::eventually;

// The simulated set's picture at one point of the screen.
inline std::uint32_t video_plane_at(int x, int y) {
  std::vector<std::uint32_t> pixels(960 * 540);
  XPMSIM_DrawVideoPlane(pixels.data(), 960, 540, 960);
  return pixels[static_cast<size_t>(y) * 960 + x];
}

// The parental-lock state of the set: 0 off, 1 lifted for now, 2 holding.
inline int parental_locks_state() {
  int state = -1;
  XPM_GetParentalLocksState(&state);
  return state;
}

// The class of the set-up screen on the focus path, "none" without one;
// asked on the GUI thread.
inline std::string setup_screen() {
  struct Ask : shell::GuiRequest {
    std::promise<std::string> answer;
    void run() override {
      std::string name = "none";
      for (Core::View* view = shell::root_object(); view;) {
        if (Ew::Cast<InitialSetup::InitialSetupDialog>(view)) name = EwClassOf(view)->Name;
        auto* group = Ew::Cast<Core::Group>(view);
        view = group ? group->Focus.get() : nullptr;
      }
      answer.set_value(name);
    }
  };
  auto* ask = new Ask;
  std::future<std::string> answer = ask->answer.get_future();
  if (!shell::post_gui_request(ask)) return "not posted";
  return answer.wait_for(std::chrono::milliseconds(TestSupport::kPatienceMs)) == std::future_status::ready
             ? answer.get()
             : "timed out";
}

// The simulated tuner's reports (scans, acquisitions) reach the application
// on the middleware's own thread, as at `make run`.
inline void forward_tuner_reports() {
  XPMSIM_SetReportSink(
      [](void*, std::uint32_t kind, const void* data, std::uint32_t length) {
        platform::queue_middleware_event(0, kind, data, length);
      },
      nullptr);
  XPMSIM_StartThread();
}

// Walks the first-time set-up as a viewer at the console does with OK alone:
// the first choice of each screen, then the channel scan, whose result OK
// leaves for television. OK does nothing while the scan runs, so the walk
// waits for its result (on a loaded machine the scan's few seconds may take
// minutes, and OK pressed before its end would be lost, not counted as a
// step). Without `scan` the walk leaves at the scan's confirmation with Exit,
// and the line-up's channel maps stay as they are. True once the set-up has
// finished.
inline bool walk_setup(const std::function<void(const std::string&)>& console, const std::function<bool()>& finished,
                       bool scan = true) {
  if (scan) forward_tuner_reports();
  // Enough OKs for every page and a few swallowed by a page still coming in
  // on a loaded machine; the last page's end is waited for, not assumed.
  for (int step = 0; step < 24 && !finished(); ++step) {
    if (!eventually([] { return setup_screen() != "InitialSetup::AutoTuningDialog"; })) return false;
    std::string screen = setup_screen();
    // Between pages, or past the last: wait for either instead of pressing OK blind.
    if (screen == "none" && eventually([&finished] { return finished() || setup_screen() != "none"; })) continue;
    console(!scan && screen == "InitialSetup::AutoTuningConfirmDialog" ? "exit\n" : "ok\n");
  }
  return eventually([&finished] { return finished(); });
}

// What the running set was doing, in one line, for a failure's message: the
// console's status (open screens among it), the set-up screen, the line-up's
// scan and timeline and the set's clock. Asked on a thread of its own with a
// bound, so that a set that no longer answers still lets the failure out.
inline std::string describe_set() {
  auto answer = std::make_shared<std::promise<std::string>>();
  std::future<std::string> told = answer->get_future();
  std::thread([answer] {
    std::string line = shell::status_line();
    line += " | set-up screen: " + setup_screen();
    static const char* const scans[] = {"idle", "full scan", "single channel", "guide scan"};
    int scan = XPMSIM_ScanState();
    line += " | scan: " + std::string(scan >= 0 && scan <= 3 ? scans[scan] : "unknown");
    line += " | reports pending: " + std::to_string(XPMSIM_PendingReports());
    line += std::string(" | report thread: ") + (XPMSIM_ThreadRunning() != 0 ? "running" : "stopped");
    line += " | set clock: " + std::to_string(MPLCore_MonotonicMicros() / 1000u) + " ms";
    char left[512] = "";
    if (TVCTL_StateLeftBehind(left, sizeof left) != 0) line += std::string(" | test state: ") + left;
    answer->set_value(std::move(line));
  }).detach();
  if (told.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return "the set did not answer within 20 s";
  return told.get();
}

// While an application runs, a failure also says what the set was doing.
inline std::atomic<bool> application_running{false};
class DescribeSetOnFailure : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed() || !application_running.load()) return;
    std::printf("  the set at this failure: %s\n", describe_set().c_str());
  }
};
inline void describe_set_on_failure() {
  static const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DescribeSetOnFailure);
    return true;
  }();
  (void)installed;
}

class AppTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    describe_set_on_failure();
    // The font file is looked up in the working directory, as on the set.
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    previous_directory_ = here;
    ASSERT_EQ(chdir(TV_BUILD_DIR), 0);
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    shell::First_Blit = 0;
    take_dispatched();
    shell::install_gui_task();
    // These tests watch the shell with the demo screen as its root.
    shell::use_demo_root(true);
    shell::set_dispatch_observer(note_dispatch);
  }
  void TearDown() override {
    application_running.store(false);
    // A test that stopped half-way may leave the set's clock in its hand.
    TVCTL_UseManualClock(0);
    if (application_.joinable()) {
      TVCTL_ServiceManagerShutdown();
      application_.join();
    }
    EwSetTickSource(nullptr);
    XPMSIM_StopThread();
    XPMSIM_SetReportSink(nullptr, nullptr);
    // A test that read real folders gives the library its own source back.
    platform::media::set_source(nullptr);
    shell::set_dispatch_observer(nullptr);
    shell::stop_watchdog_task();
    shell::set_gui_task(nullptr);
    shell::set_gui_halted_probe(nullptr);
    shell::set_tv101_state_hook(nullptr);
    shell::use_demo_root(false);
    EwSetCollectorStress(0);
    EXPECT_EQ(chdir(previous_directory_.c_str()), 0);
    ShellTest::TearDown();
  }
  // Types the script's lines into the console, as at `make run`.
  static void console(const std::string& script) {
    std::string text = script;
    std::FILE* input = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(input, nullptr);
    std::FILE* out = std::fopen("/dev/null", "w");
    shell::run_console(input, out);
    std::fclose(input);
    std::fclose(out);
  }
  // How often the service manager heard that the first-time set-up ended.
  static int setup_finished() {
    int count = 0;
    for (const auto& report : async_events()) count += report.event == 10;
    return count;
  }
  // The answer of `work` run on the GUI thread.
  static std::string ask_gui(std::function<std::string()> work) {
    return shell::ask_gui(std::move(work), TestSupport::kPatienceMs);
  }
  // The GUI's timers on the set's clock.
  static uint32_t set_clock_ms() { return static_cast<uint32_t>(MPLCore_MonotonicMicros() / 1000u); }
  // The simulated set's own reports reach the application as in the program,
  // delivered when the set's timeline comes to them.
  static void forward_report(void*, std::uint32_t kind, const void* data, std::uint32_t length) {
    platform::queue_middleware_event(0, kind, data, length);
  }
  // From here on both the set and the GUI run on the set's clock, which
  // only the test moves.
  static void use_set_clock() {
    TVCTL_UseManualClock(1);
    ASSERT_EQ(ask_gui([] {
                EwSetTickSource(&set_clock_ms);
                return std::string("set");
              }),
              "set");
  }
  // Back to the host's clock (before the application stops).
  static void use_host_clock() {
    ask_gui([] {
      EwSetTickSource(nullptr);
      return std::string();
    });
    TVCTL_UseManualClock(0);
  }
  // The set reports what fell due in the last `ms`, and the GUI catches up.
  static void deliver(uint32_t ms = 0) {
    XPMSIM_Pump(ms);
    TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs);
    shell::wait_for_gui(TestSupport::kPatienceMs);
  }
  // Moves the set's clock on in steps, each delivered.
  static void advance(uint32_t ms, uint32_t step = 500) {
    for (uint32_t done = 0; done < ms; done += step) {
      TVCTL_AdvanceClock(step);
      deliver(step);
    }
  }
  // Moves the set's clock on in 100 ms steps until `ready`, at most `limit_ms`.
  static bool advance_until(const std::function<bool()>& ready, uint32_t limit_ms = 10000) {
    for (uint32_t done = 0; !ready(); done += 100) {
      if (done >= limit_ms) return false;
      advance(100, 100);
    }
    return true;
  }
  // Starts the application and waits for the GUI of round `round`.
  void start() {
    application_running.store(true);
    application_ = std::thread([] { shell::app_main(); });
  }
  ::testing::AssertionResult gui_up(int round) {
    if (!TVCTL_WaitForRound(round, 1, TestSupport::kPatienceMs)) return ::testing::AssertionFailure() << "no round " << round;
    if (!eventually([] { return shell::root_object() != nullptr && TVCTL_EventSubscriberCount() == 1; }))
      return ::testing::AssertionFailure() << "no GUI in round " << round;
    return ::testing::AssertionSuccess();
  }
  void stop() {
    application_running.store(false);
    TVCTL_ServiceManagerShutdown();
    application_.join();
  }
  // The console's "screenshot" into <set root>/<name>.png, and whether the
  // file came.
  ::testing::AssertionResult screenshot_taken(const std::string& name) {
    std::string path = root_ + "/" + name + ".png";
    console("screenshot " + path + "\n");
    if (eventually([&] { return std::filesystem::exists(path) && std::filesystem::file_size(path) > 0; }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no screenshot " << path;
  }
  std::thread application_;
  std::string previous_directory_;
};

}  // namespace shell_test
