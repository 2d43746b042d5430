// Linked into every test program. A test that takes something of the
// process (the set's clock by hand, the line-up's report thread or sink, the
// media library's source, the GUI timers' clock, the working folder, the
// set root named to started programs) and does not give it back fails
// itself, rather than a later test that meets what it left: no test may
// depend on the tests before it. What a suite's own set-up takes for all its
// tests is checked at the suite's end.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <string>

// Weak: not every test program links the platform or the runtime.
extern "C" int TVCTL_StateLeftBehind(char* text, size_t size) __attribute__((weak));
extern "C" int EwTickSourceIsSet(void) __attribute__((weak));

namespace {

struct Taken {
  std::string platform;
  bool tick_source = false;
  std::string directory;
  std::string set_root;
};

Taken Now() {
  Taken now;
  if (TVCTL_StateLeftBehind) {
    char text[512] = "";
    TVCTL_StateLeftBehind(text, sizeof text);
    now.platform = text;
  }
  now.tick_source = EwTickSourceIsSet && EwTickSourceIsSet() != 0;
  char here[4096];
  if (getcwd(here, sizeof here)) now.directory = here;
  const char* root = getenv("TV_SET_ROOT");
  now.set_root = root ? root : "";
  return now;
}

// What `now` holds that `before` did not, in words; "" when nothing.
std::string LeftSince(const Taken& before, const Taken& now) {
  std::string left;
  auto add = [&left](const std::string& what) {
    if (!left.empty()) left += "; ";
    left += what;
  };
  if (!now.platform.empty() && now.platform != before.platform) add(now.platform);
  if (now.tick_source && !before.tick_source) add("the GUI timers run on a test's clock (EwSetTickSource)");
  if (now.directory != before.directory) add("the working folder is " + now.directory + ", was " + before.directory);
  if (now.set_root != before.set_root) add("TV_SET_ROOT is \"" + now.set_root + "\", was \"" + before.set_root + "\"");
  return left;
}

class StateAtRest : public testing::EmptyTestEventListener {
  void OnTestProgramStart(const testing::UnitTest&) override { program_ = Now(); }
  void OnTestStart(const testing::TestInfo&) override { test_ = Now(); }
  void OnTestEnd(const testing::TestInfo&) override {
    std::string left = LeftSince(test_, Now());
    if (!left.empty()) ADD_FAILURE() << "the test did not give back what it took of the process: " << left;
  }
  void OnTestSuiteEnd(const testing::TestSuite& suite) override {
    std::string left = LeftSince(program_, Now());
    if (!left.empty())
      ADD_FAILURE() << "the suite " << suite.name() << " did not give back what it took of the process: " << left;
  }
  Taken program_;
  Taken test_;
};

const bool installed = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new StateAtRest);
  return true;
}();

}  // namespace
