// The application as a process driven from its console: replies on
// standard output and the traces apart, the status line, the end of the
// input, the stop signals, and the power-down status a clean stop leaves.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "process_support.h"
#include "tests/support/eventually.h"

namespace {

namespace fs = std::filesystem;
using process_test::Child;
using process_test::Options;

const std::vector<std::string> kOwnEnvironment = {"DISPLAY", "TV_DFB_SYSTEM", "DFBARGS", "TV_LINEUP_FILE",
                                                  "TV_RECORDS_FILE", "TV_PLATFORM_DEFAULTS", "TV_SERVICES_FILE",
                                                  "TV_GUIDE_FILE", "TV_TRACES"};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) found.push_back(line);
  return found;
}

std::string file_text(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ConsoleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(TV_BUILD_DIR) / ("console_run_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  Options options(std::vector<std::string> set = {}) {
    set.push_back("TV_SET_ROOT=" + root_.string());
    return Options{set, kOwnEnvironment, false, true};
  }

  fs::path root_;
};

// Traces that the start prints whichever way they go.
bool holds_traces(const std::string& text) {
  return text.find("(APP:main(): Starting)") != std::string::npos &&
         text.find("ZELK FW Version") != std::string::npos && text.find("(APP:main(): Stopped)") != std::string::npos;
}

TEST_F(ConsoleRun, RepliesAloneOnStandardOutputAndTheTracesApart) {
  struct Case {
    const char* traces;  // TV_TRACES
    bool in_log;
  };
  for (const Case& c : {Case{"stderr", false}, Case{"file", true}}) {
    SCOPED_TRACE(c.traces);
    fs::remove(root_ / "tvapp.log");
    Child app(TV_TVAPP, options({std::string("TV_TRACES=") + c.traces}));
    ASSERT_TRUE(app.started());
    // No terminate: the end of the input ends the application.
    app.write("status\n# a comment\nbogus\nhelp\n");
    app.close_input();
    EXPECT_EQ(app.wait(), 0) << app.output() << app.errors();

    // Every line is the console's: a reply, the help's lines or its end.
    const std::regex status(
        "status: power=on source=tuner-1 channel=2\\.1 volume=\\d+ mute=(on|off) picture=[a-z0-9-]+ "
        "captions=(off|on|on-mute) clock=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d scheduled=\\d+ recorded=\\d+ "
        "address=\\d+\\.\\d+\\.\\d+\\.\\d+ wireless=none stale_keys=\\d+ screens=0x[0-9A-F]+/\\w+::\\w+(,0x[0-9A-F]+/\\w+::\\w+)*");
    std::vector<std::string> said = lines(app.output());
    ASSERT_FALSE(said.empty());
    EXPECT_TRUE(std::regex_match(said.front(), status)) << said.front();
    EXPECT_EQ(said.back(), "console: end of input, terminate");
    for (const std::string& line : said)
      EXPECT_TRUE(line.rfind("console: ", 0) == 0 || line.rfind("status: ", 0) == 0 || line.rfind("  ", 0) == 0)
          << "not a reply: " << line;
    EXPECT_FALSE(holds_traces(app.output()));
    EXPECT_NE(app.output().find("console: unknown key or command \"bogus\""), std::string::npos);

    EXPECT_EQ(holds_traces(app.errors()), !c.in_log) << app.errors();
    EXPECT_EQ(holds_traces(file_text(root_ / "tvapp.log")), c.in_log);
  }
}

TEST_F(ConsoleRun, StopSignalsStopTheSetInOrder) {
  for (int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(number));
    Child app(TV_TVAPP, options());
    ASSERT_TRUE(app.started());
    app.write("status\n");
    ASSERT_TRUE(app.read_until("status: power=on")) << app.output() << app.errors();
    app.signal(number);
    EXPECT_EQ(app.wait(), 0) << app.errors();
    EXPECT_FALSE(app.ended_by_signal());
    EXPECT_NE(app.errors().find("(APP:main(): Stopped)"), std::string::npos) << app.errors();
    // DirectFB's own handlers would have said so and ended the process.
    EXPECT_EQ(app.errors().find("Caught signal"), std::string::npos) << app.errors();
    EXPECT_EQ(app.errors().find("Auto Reboot"), std::string::npos) << app.errors();
  }
}

TEST_F(ConsoleRun, AnOrderlyStopIsANormalPowerDownAtTheNextStart) {
  for (const char* ending : {"terminate\n", ""}) {
    SCOPED_TRACE(*ending ? "terminate" : "end of input");
    Child first(TV_TVAPP, options());
    ASSERT_GE(first.read_until_any(process_test::kPowerDownReports), 0) << first.errors();
    first.write(std::string("status\n") + ending);
    first.close_input();
    ASSERT_EQ(first.wait(), 0) << first.errors();

    Child next(TV_TVAPP, options());
    EXPECT_EQ(next.read_until_any(process_test::kPowerDownReports), 0) << next.errors();
    next.write("terminate\n");
    ASSERT_EQ(next.wait(), 0) << next.errors();
  }
}


// The value of one field of a status line ("clock", "recorded" ...).
std::string status_field(const std::string& said, const std::string& field) {
  std::smatch found;
  const std::regex pattern("status: .* " + field + "=([^ ]+)");
  std::string last;
  for (const std::string& line : lines(said))
    if (std::regex_search(line, found, pattern)) last = found[1];
  return last;
}

// The recordings' files on the set's disk that hold something.
int recordings_with_bytes(const fs::path& disk) {
  int files = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(disk, error))
    files += entry.path().extension() == ".ts" && entry.file_size(error) > 0;
  return files;
}

// The set-up without a scan, the disk in and the question it brings closed,
// then "Record now" (at the set's 08:00, Modify on the conflict with the
// sample Parade starts it), each key once its screen shows.
constexpr const char* kSetUpAndRecordNow =
    "ok\nok\nok\nok\nok\nexit\nusb in\nwait screen ConfirmMultiOptionDialog\nexit\n"
    "rec\nwait screen RecordOptionsDialog\nok\nwait screen ConflictTimerDialog\nok\n";

// A recording made on the set, the schedules and the clock are there again
// after the application terminates and starts anew; the recording's file
// holds what was recorded up to the stop.
TEST_F(ConsoleRun, ARecordingTheSchedulesAndTheClockOutliveARestart) {
  const fs::path disk = root_ / "mnt/removable/usba";
  Child first(TV_TVAPP, options());
  ASSERT_TRUE(first.started());
  first.write(kSetUpAndRecordNow);
  ASSERT_TRUE(TestSupport::eventually([&] { return recordings_with_bytes(disk) == 1; }))
      << "the recording's file holds what was recorded\n" << first.output();
  first.write("status\nterminate\n");
  first.close_input();
  ASSERT_EQ(first.wait(), 0) << first.errors();
  const std::string before = first.output();
  EXPECT_EQ(before.find("console: no screen"), std::string::npos) << before;
  ASSERT_EQ(status_field(before, "recorded"), "4") << before;
  const std::string scheduled = status_field(before, "scheduled");
  const std::string stopped_at = status_field(before, "clock");
  ASSERT_FALSE(stopped_at.empty()) << before;

  // A second recording, in the second start, keeps the first one's file
  // (the first one's timer warns again as the set starts; REC on the
  // warning records).
  Child next(TV_TVAPP, options());
  ASSERT_TRUE(next.started());
  next.write("wait screen ConfirmMultiOptionDialog\nrec\nok\nok\n");
  EXPECT_TRUE(TestSupport::eventually([&] { return recordings_with_bytes(disk) == 2; }))
      << "each recording has its own file\n" << next.output();
  next.write("status\nterminate\n");
  next.close_input();
  ASSERT_EQ(next.wait(), 0) << next.errors();
  EXPECT_EQ(next.output().find("console: no screen"), std::string::npos) << next.output();
  EXPECT_EQ(status_field(next.output(), "recorded"), "5") << next.output();
  EXPECT_EQ(status_field(next.output(), "scheduled"), scheduled) << next.output();
  // The same format both times: the text orders as the time does.
  EXPECT_GE(status_field(next.output(), "clock"), stopped_at) << next.output();
  EXPECT_EQ(recordings_with_bytes(disk), 2) << "each recording has its own file";
}

// A set killed while it records keeps what was recorded up to then, and the
// next start goes on with the recording at once, in the same file and under
// the same row of the disk's database, without saying that it removed the
// file; it is listed once it ends. Killed in its first seconds, when its
// file holds nothing yet, or once it holds its first seconds.
TEST_F(ConsoleRun, ARecordingUnderWayWhenTheSetIsKilledGoesOnAtTheNextStart) {
  const fs::path disk = root_ / "mnt/removable/usba";
  auto recorded_bytes = [&] {
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(disk, error))
      if (entry.path().extension() == ".ts") bytes = std::max(bytes, entry.file_size(error));
    return bytes;
  };
  // The recorder's lines of the disk's database: its id, file and start.
  auto own_lines = [&] {
    std::vector<std::string> own;
    for (const std::string& line : lines(file_text(disk / ".recordings.txt"))) {
      std::istringstream words(line);
      std::string kind, id, place, tuner, medium, channel, start;
      words >> kind >> id >> place >> tuner >> medium >> channel >> start;
      if (kind == "recorded" && place.find("/rec") != std::string::npos) own.push_back(id + " " + place + " " + start);
    }
    return own;
  };
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "killed once its file holds its first seconds" : "killed as its row is written");
    fs::remove_all(root_);
    fs::create_directories(root_);
    Child first(TV_TVAPP, options());
    ASSERT_TRUE(first.started());
    first.write(
        "ok\nok\nok\nok\nok\nexit\nusb in\nwait screen ConfirmMultiOptionDialog\nexit\nstatus\n"
        "rec\nwait screen RecordOptionsDialog\nok\nwait screen ConflictTimerDialog\nok\n");
    ASSERT_TRUE(first.read_until(" screens=")) << first.output();
    if (held) {
      ASSERT_TRUE(TestSupport::eventually([&] { return recorded_bytes() > 0; })) << "the recording's file grows";
    } else {
      ASSERT_TRUE(TestSupport::eventually([&] { return own_lines().size() == 1; })) << "the recording's row";
    }
    first.signal(SIGKILL);
    first.wait();
    EXPECT_TRUE(first.ended_by_signal());
    ASSERT_EQ(status_field(first.output(), "recorded"), "4") << first.output();
    const std::uintmax_t at_kill = recorded_bytes();
    const std::vector<std::string> row = own_lines();
    ASSERT_EQ(row.size(), 1u) << file_text(disk / ".recordings.txt");

    // Stopped once it has recorded more: one that holds nothing at a stop
    // is not kept.
    Child next(TV_TVAPP, options());
    ASSERT_TRUE(next.started());
    ASSERT_TRUE(TestSupport::eventually([&] { return recorded_bytes() > at_kill; })) << "it records on";
    next.write("status\nterminate\n");
    next.close_input();
    ASSERT_EQ(next.wait(), 0) << next.errors();
    EXPECT_EQ(status_field(next.output(), "recorded"), "4") << "under way again, listed once it ends\n" << next.output();
    EXPECT_EQ(next.errors().find("was removed"), std::string::npos) << next.errors();
    int files = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(disk, error)) files += entry.path().extension() == ".ts";
    EXPECT_EQ(files, 1) << "one file for the whole recording";
    EXPECT_GE(recorded_bytes(), at_kill);
    EXPECT_EQ(own_lines(), row) << file_text(disk / ".recordings.txt");
  }
}

}  // namespace

namespace {

// `make run` as a user types it: what the program says and its status,
// nothing of make's own.
TEST_F(ConsoleRun, MakeRunPassesTheProgramsStatusAndNothingMore) {
  const fs::path stamp = root_ / "packages-installed";
  std::ofstream(stamp) << "";
  const fs::path errors = root_ / "errors.txt";
  const fs::path set_root = root_ / "set";
  fs::create_directories(set_root);
  auto make_run = [&](const std::string& variables, const std::string& input, int* status) {
    std::string command = "cd '" TV_SOURCE_DIR "' && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u DISPLAY " +
                          variables + " TV_SET_ROOT='" + set_root.string() + "' make run BUILD='" TV_BUILD_DIR +
                          "' SETUP_STAMP='" + stamp.string() + "' JOBS=2 2>'" + errors.string() + "' <<'EOF'\n" +
                          input + "EOF\n";
    return process_test::run_command(command, status);
  };
  int status = -1;
  std::string said = make_run("TV_LINEUP_FILE=" + (root_ / "missing.txt").string(), "", &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(said, "");
  std::vector<std::string> told = lines(file_text(errors));
  ASSERT_EQ(told.size(), 1u) << file_text(errors);
  EXPECT_EQ(told[0].rfind("tvapp: the simulated set's channel line-up", 0), 0u) << told[0];
  EXPECT_EQ(fs::directory_iterator(set_root), fs::directory_iterator()) << "nothing was written";

  said = make_run("", "status\n", &status);
  EXPECT_EQ(status, 0) << file_text(errors);
  std::vector<std::string> replies = lines(said);
  ASSERT_EQ(replies.size(), 2u) << said;
  EXPECT_EQ(replies[0].rfind("status: power=on ", 0), 0u) << said;
  EXPECT_EQ(replies[1], "console: end of input, terminate");
  EXPECT_EQ(file_text(errors).find("make"), std::string::npos) << file_text(errors);
}

}  // namespace
