// The application started as a process in environments where it cannot run:
// each says what is wrong in one line, ends with a non-zero status and
// writes nothing into the set root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "process_support.h"

namespace {

namespace fs = std::filesystem;
using process_test::Child;
using process_test::Options;

// Lists the path of everything below the folder, at any depth, in the order the file system yields
// it and not sorted. Only paths are kept, so a comparison of two lists shows files added, removed
// or renamed, but not a change of contents. A folder that cannot be opened gives an empty list, as
// the error code takes the failure.
std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) names.push_back(entry.path().string());
  return names;
}

class StartErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    base_ = fs::path(TV_BUILD_DIR) / ("start_errors_" + std::to_string(getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_ / "root");
    // Others need read and search permission here, whatever the umask left, or a child running
    // under another account could not reach the folders below and would fail for the wrong reason.
    fs::permissions(base_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(base_ / "readonly");
    // Nobody gets a write bit, yet root passes over such bits, so the case using this folder also
    // sets as_nobody.
    fs::permissions(base_ / "readonly", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    std::ofstream(base_ / "root-file") << "not a folder\n";
    std::ofstream(base_ / "lineup.txt") << "channel twelve\n";
    std::ofstream(base_ / "records.txt") << "recording ???\n";
    // Month 13, day 45 and 99:99 make the start impossible while the line keeps its other fields;
    // it is the file's first line, which the expected ":1: cannot read" names.
    std::ofstream(base_ / "records-bad-start.txt")
        << "scheduled 101 0 ant 7-1 2012-13-45T99:99 90 0x30000000 WABC-HD | Parade | Live.\n";
    // Cut in the middle of its last line, inside a channel's name.
    std::ofstream(base_ / "lineup-cut.txt") << "source 0 1 1 Tuner 1\nchannel ant 2 2-1 atsc 80 - 0 WCB";
    std::ofstream(base_ / "defaults-no-equals.txt") << "tvsm.start_running 1\n";
    std::ofstream(base_ / "defaults-bad-value.txt") << "# the OSD state\nxpm.osd_state = on\n";
    std::ofstream(base_ / "services.txt") << "link wired maybe\n";
    std::ofstream(base_ / "listing.xml") << "<tv><programme>\n";
    // The program alone, without its fonts beside it.
    fs::create_directories(base_ / "bin");
    std::error_code error;
    // A hard link cannot cross file systems; the copy below then takes its place, and throws if it
    // fails too.
    fs::create_hard_link(TV_TVAPP, base_ / "bin" / "tvapp", error);
    if (error) fs::copy_file(TV_TVAPP, base_ / "bin" / "tvapp");
  }
  // The read-only folder is empty, so removing it needs write permission only on base_, which its
  // owner has.
  void TearDown() override { fs::remove_all(base_); }

  fs::path base_;
};

TEST_F(StartErrors, EachBadEnvironmentIsToldInOneLineAndLeavesTheSetRootAlone) {
  const std::string root = (base_ / "root").string();
  struct Case {
    const char* what;
    std::vector<std::string> set;
    std::string program;
    bool as_nobody;
    // A part of the message, found anywhere in the output; the cases with a full path also pin
    // which file is blamed.
    std::string told;
  };
  const std::string program = TV_TVAPP;
  // Each case spoils one thing and gives TV_SET_ROOT. The none.txt and none.xml files are never
  // created, and the binary line-up is the program itself.
  const std::vector<Case> cases = {
      {"no display server", {"DISPLAY=:97", "TV_SET_ROOT=" + root}, program, false,
       "cannot open a window on the X display \":97\""},
      {"DirectFB failing", {"TV_DFB_SYSTEM=none", "TV_SET_ROOT=" + root}, program, false,
       "DirectFB could not be started"},
      {"missing set root", {"TV_SET_ROOT=" + (base_ / "missing").string()}, program, false, "does not exist"},
      {"set root is a file", {"TV_SET_ROOT=" + (base_ / "root-file").string()}, program, false, "is not a folder"},
      {"unwritable set root", {"TV_SET_ROOT=" + (base_ / "readonly").string()}, program, true, "is not writable"},
      {"set root on a file system that takes no files", {"TV_SET_ROOT=/proc/self/fdinfo"}, program, false,
       "is not writable"},
      {"missing font", {"TV_SET_ROOT=" + root}, (base_ / "bin" / "tvapp").string(), false,
       "no screen font beside the program"},
      {"damaged line-up", {"TV_LINEUP_FILE=" + (base_ / "lineup.txt").string(), "TV_SET_ROOT=" + root}, program,
       false, "channel line-up"},
      {"damaged record database", {"TV_RECORDS_FILE=" + (base_ / "records.txt").string(), "TV_SET_ROOT=" + root},
       program, false, "record database"},
      {"record database with a start that is no date",
       {"TV_RECORDS_FILE=" + (base_ / "records-bad-start.txt").string(), "TV_SET_ROOT=" + root}, program, false,
       "record database \"" + (base_ / "records-bad-start.txt").string() + "\" is damaged (" +
           (base_ / "records-bad-start.txt").string() + ":1: cannot read"},
      {"line-up cut in the middle of a line",
       {"TV_LINEUP_FILE=" + (base_ / "lineup-cut.txt").string(), "TV_SET_ROOT=" + root}, program, false,
       "channel line-up \"" + (base_ / "lineup-cut.txt").string() + "\" is damaged (" +
           (base_ / "lineup-cut.txt").string() + ":2: the line is cut"},
      {"missing line-up", {"TV_LINEUP_FILE=" + (base_ / "none.txt").string(), "TV_SET_ROOT=" + root}, program,
       false, "channel line-up \"" + (base_ / "none.txt").string() + "\" is missing; TV_LINEUP_FILE names it"},
      {"binary line-up", {"TV_LINEUP_FILE=" + program, "TV_SET_ROOT=" + root}, program, false,
       "channel line-up \"" + program + "\" is damaged"},
      {"default state without \"=\"", {"TV_PLATFORM_DEFAULTS=" + (base_ / "defaults-no-equals.txt").string(),
       "TV_SET_ROOT=" + root}, program, false, "default state"},
      {"default state with a bad value", {"TV_PLATFORM_DEFAULTS=" + (base_ / "defaults-bad-value.txt").string(),
       "TV_SET_ROOT=" + root}, program, false, "(line 2: xpm.osd_state must be a whole number)"},
      {"missing default state", {"TV_PLATFORM_DEFAULTS=" + (base_ / "none.txt").string(), "TV_SET_ROOT=" + root},
       program, false, "is missing"},
      {"damaged services file", {"TV_SERVICES_FILE=" + (base_ / "services.txt").string(), "TV_SET_ROOT=" + root},
       program, false, "services file"},
      {"damaged programme guide", {"TV_GUIDE_FILE=" + (base_ / "listing.xml").string(), "TV_SET_ROOT=" + root},
       program, false, "programme guide \"" + (base_ / "listing.xml").string() + "\" is damaged"},
      {"missing programme guide", {"TV_GUIDE_FILE=" + (base_ / "none.xml").string(), "TV_SET_ROOT=" + root},
       program, false, "programme guide \"" + (base_ / "none.xml").string() + "\" is missing; TV_GUIDE_FILE names it"},
  };
  // Taken once for all cases, so a file left by one case fails the later ones as well.
  const std::vector<std::string> before = entries(base_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options options{c.set,
                    {"DISPLAY", "TV_DFB_SYSTEM", "DFBARGS", "TV_LINEUP_FILE", "TV_RECORDS_FILE", "TV_PLATFORM_DEFAULTS",
                     "TV_SERVICES_FILE", "TV_GUIDE_FILE", "TV_TRACES"},
                    c.as_nobody};
    Child child(c.program, options);
    ASSERT_TRUE(child.started());
    child.write("terminate\n");
    int status = child.wait();
    EXPECT_EQ(status, 1);
    const std::string& said = child.output();
    EXPECT_EQ(said.rfind("tvapp: ", 0), 0u) << said;
    EXPECT_NE(said.find(c.told), std::string::npos) << said;
    // The first newline must be the last character: "tvapp: x\n" has 9 characters and its newline
    // at 8. Empty output would pass here, as npos equals 0 - 1 in size_t, but the prefix check
    // above fails on it.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    // Bytes from 0x80 up fail whether char is signed, being negative, or unsigned, being above
    // 0x7E. This matters most for the binary line-up, whose raw bytes must not be echoed.
    for (char byte : said)
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << "an unprintable byte in: " << said;
    EXPECT_EQ(entries(base_), before) << "nothing was written";
  }
}

}  // namespace
