// CH+ through the default line-up: the middleware calls of each step and the
// acquisitions reported afterwards, compared with a reviewed log.
// TV_UPDATE_GOLDEN=1 rewrites the log.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

// Turns a report into one line of 32-bit words, copied with memcpy so that the data needs no
// alignment. A remainder shorter than 4 bytes is left out: 10 bytes give two words. The context
// must be the log vector.
void LogReport(void* context, uint32_t kind, const void* data, uint32_t length) {
  std::ostringstream line;
  line << "report " << kind << " [";
  for (uint32_t i = 0; i + 4 <= length; i += 4) {
    int32_t word = 0;
    std::memcpy(&word, static_cast<const char*>(data) + i, 4);
    line << (i ? ", " : "") << word;
  }
  line << "]";
  static_cast<std::vector<std::string>*>(context)->push_back(line.str());
}

TEST_F(WrapperTest, ChannelUpThroughTheDefaultLineupMatchesTheGoldenLog) {
  std::vector<std::string> log;
  XPMSIM_SetReportSink(&LogReport, &log);
  // Ends once the line-up has wrapped round to channel 2.1, or after 20 steps if it never does.
  for (int step = 1; step <= 20; ++step) {
    XPMSIM_ClearCalls();
    int32_t status = wrapper->ChannelChange(true, false, true);
    log.push_back("-- CH+ " + std::to_string(step) + " = " + std::to_string(status));
    for (const std::string& call : Calls()) log.push_back(call);
    // Pumping after the calls are copied puts the reports it delivers behind them in the log.
    XPMSIM_Pump(1000);
    XPM_VirtualChannel now = Tuned();
    if (now.major == 2 && now.minor == 1) break;
  }
  // The sink holds a pointer to the local log, so it is removed before that goes out of scope.
  XPMSIM_SetReportSink(nullptr, nullptr);
  std::string actual;
  for (const std::string& line : log) actual += line + "\n";

  const std::string path = std::string(TV_WRAPPER_GOLDEN) + "/channel_up.txt";
  if (const char* update = std::getenv("TV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(path) << actual;
    GTEST_SKIP() << "golden log rewritten: " << path;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << "missing " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  if (expected.str() != actual) std::ofstream("channel_up.actual.txt") << actual;
  EXPECT_EQ(expected.str(), actual) << "actual log written to channel_up.actual.txt";
}

}  // namespace
