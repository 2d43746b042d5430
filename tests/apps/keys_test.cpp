/*
 * Checks how raw key codes become GUI keys, from the plain table up to the full path. The first
 * tests compare the code table and the front panel names with a chart written out by hand, so a
 * change to either must be made in both places. The filter tests then call decide_key with chosen
 * times and a stub relay. The last tests send events through handle_key_event and read from the
 * fixture's sink which messages and keys came out, in order.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "apps/keys.h"
#include "platform/mplcore.h"
#include "shell_fixture.h"

namespace {

using shell::decide_key;
using shell::KeyInput;
using shell::KeyVerdict;

// The key chart as the set's documentation gives it: GUI code and the raw
// codes that send it, plus the raw codes that send nothing.
const std::vector<std::pair<int, std::vector<int>>> kChart = {
    {1, {20}}, {2, {133, 188}}, {3, {23, 260}}, {4, {32}}, {5, {33}}, {6, {30}}, {7, {31}}, {8, {273}},
    {9, {274}}, {20, {112}}, {21, {27, 113}}, {22, {28, 115}}, {23, {114}}, {36, {37, 258}}, {37, {38, 259}},
    {38, {6}}, {39, {107}}, {40, {108}}, {41, {134}}, {44, {19, 205}}, {45, {25}}, {46, {34, 256}},
    {47, {35, 257}}, {48, {119}}, {50, {102}}, {51, {104}}, {52, {111}}, {53, {103}}, {54, {29}}, {58, {109}},
    {59, {110}}, {63, {3, 78}}, {64, {77}}, {65, {75, 92}}, {66, {21}}, {70, {40}}, {73, {62}}, {76, {42}},
    {77, {7}}, {79, {24}}, {80, {2, 255}}, {81, {61}}, {83, {8, 261}}, {84, {36}}, {86, {266}}, {87, {265}},
    {88, {272}}, {89, {39}}, {90, {54}}, {91, {263}}, {92, {55}}, {93, {56}}, {94, {58, 277}}, {95, {49}},
    {96, {262}}, {97, {46}}, {98, {76, 79}}, {99, {91, 275}}, {100, {276}}, {101, {268}}, {102, {121, 269}},
    {103, {122, 270}}, {104, {123, 267}}, {110, {26}}, {195, {229}}, {196, {230}},
};

// Both ends are included: span(50, 53) gives 50, 51, 52, 53. A first above last gives an empty
// list.
std::vector<int> span(int first, int last) {
  std::vector<int> codes;
  for (int code = first; code <= last; ++code) codes.push_back(code);
  return codes;
}

// These codes are listed rather than taken as whatever the chart leaves out, so that a raw code
// forgotten in both places fails the table test.
std::vector<int> silent_raw_codes() {
  std::vector<int> codes = {0, 1, 4, 5, 22, 41, 47, 48, 57, 59, 60, 105, 106, 120, 135, 189, 264, 271};
  for (auto [first, last] : std::vector<std::pair<int, int>>{{43, 45}, {50, 53}, {63, 74}, {80, 90}, {93, 101},
                                                             {116, 118}, {124, 132}, {225, 228}, {231, 254}})
    for (int code : span(first, last)) codes.push_back(code);
  return codes;
}

// Builds one expected GUI code for each raw code from 0 to 277, then walks the table against it.
// Runs of consecutive codes are computed: digit 3, for example, is raw 12 and GUI 13.
TEST(KeyTable, EveryRawCodeTranslatesAsTheChartSays) {
  std::map<int, int> expected;
  auto expect = [&](int raw, int gui) {
    // A fatal assertion leaves only this lambda: the failure is recorded, the first mapping is
    // kept and the filling goes on.
    ASSERT_FALSE(expected.count(raw)) << "raw " << raw << " listed twice in the chart";
    expected[raw] = gui;
  };
  for (const auto& [gui, raws] : kChart)
    for (int raw : raws) expect(raw, gui);
  for (int digit = 0; digit < 10; ++digit) expect(9 + digit, 10 + digit);
  for (int letter = 0; letter < 26; ++letter) {
    if (136 + letter != 141) expect(136 + letter, 105 + letter);
    expect(162 + letter, 132 + letter);
  }
  expect(141, 110);
  for (int i = 0; i < 15; ++i) expect(190 + i, 160 + i);
  for (int i = 0; i < 19; ++i) expect(206 + i, 176 + i);
  for (int raw : silent_raw_codes()) expect(raw, 0);

  for (int raw = 0; raw < shell::kRawKeyCount; ++raw) {
    // This must come before the lookup below, because operator[] on a map would insert 0 for a
    // missing code and the gap could pass as a silent key.
    ASSERT_TRUE(expected.count(raw)) << "the chart misses raw " << raw;
    EXPECT_EQ(shell::gui_key_code(raw), expected[raw]) << "raw " << raw;
  }
  // Codes outside the table, negative ones included, must give 0 like a silent key.
  for (int raw : {278, 300, 1000, -1}) EXPECT_EQ(shell::gui_key_code(raw), 0) << "raw " << raw;
}

TEST(KeyTable, FrontPanelKeysAndTheirNames) {
  const std::vector<std::pair<int, std::string>> panel = {{255, "Power"}, {256, "Vol+"}, {257, "Vol-"}, {258, "CH+"},
                                                          {259, "CH-"},   {260, "Menu"}, {261, "Input"}};
  for (const auto& [raw, name] : panel) {
    // Stops before the comparison below, since comparing a null char pointer with a std::string is
    // undefined.
    ASSERT_NE(shell::front_panel_key_name(raw), nullptr);
    EXPECT_EQ(shell::front_panel_key_name(raw), name);
  }
  // 254 and 262 are the direct neighbours of the panel's range 255 to 261, so they pin both of its
  // ends.
  EXPECT_EQ(shell::front_panel_key_name(254), nullptr);
  EXPECT_EQ(shell::front_panel_key_name(262), nullptr);
}

// Records the last code offered to the stub relay; -1 matches no case, so it means the relay was
// not asked.
int cec_asked_for = -1;
bool cec_takes_raw_40(int raw) {
  cec_asked_for = raw;
  return raw == 40;
}

struct FilterCase {
  const char* name;
  KeyInput key;
  KeyVerdict verdict;
};

// Times are in microseconds. An age of exactly 100'000 still dispatches and 100'001 is too old. A
// stamp ahead of now must dispatch, although a plain unsigned subtraction would wrap to a huge
// age. The last case is both old and a release, yet the relay's answer wins.
TEST(KeyFilter, AgeReleaseIgnoredCodeAndRelay) {
  const uint64_t now = 10'000'000;
  const FilterCase cases[] = {
      {"fresh", {20, true, now}, KeyVerdict::kDispatch},
      {"90 ms old", {20, true, now - 90'000}, KeyVerdict::kDispatch},
      {"100 ms old", {20, true, now - 100'000}, KeyVerdict::kDispatch},
      {"100.001 ms old", {20, true, now - 100'001}, KeyVerdict::kTooOld},
      {"150 ms old", {20, true, now - 150'000}, KeyVerdict::kTooOld},
      {"from the future", {20, true, now + 5'000'000}, KeyVerdict::kDispatch},
      {"release", {20, false, now}, KeyVerdict::kRelease},
      {"code 253", {253, true, now}, KeyVerdict::kIgnoredCode},
      {"relayed press", {40, true, now}, KeyVerdict::kRelayedToCec},
      {"relayed old release", {40, false, now - 500'000}, KeyVerdict::kRelayedToCec},
  };
  for (const FilterCase& c : cases) {
    // Without this reset, the code 20 left by one case would satisfy the check of the next even if
    // the relay were skipped.
    cec_asked_for = -1;
    EXPECT_EQ(decide_key(c.key, now, cec_takes_raw_40).verdict, c.verdict) << c.name;
    EXPECT_EQ(cec_asked_for, c.key.raw_code) << c.name << ": every key is offered to the relay first";
  }
}

TEST(KeyFilter, DispatchCarriesCodeAndFrontPanelDetails) {
  auto menu = decide_key({260, true, 0}, 0, nullptr);
  EXPECT_EQ(menu.gui_code, 3);
  EXPECT_TRUE(menu.front_panel);
  EXPECT_STREQ(menu.front_panel_name, "Menu");
  EXPECT_TRUE(menu.pause_after_message);
  auto power = decide_key({255, true, 0}, 0, nullptr);
  EXPECT_FALSE(power.pause_after_message);
  auto unknown = decide_key({300, true, 0}, 0, nullptr);
  EXPECT_EQ(unknown.verdict, KeyVerdict::kDispatch);
  EXPECT_EQ(unknown.gui_code, 0) << "a raw code without an entry still travels, as code 0";
  EXPECT_FALSE(unknown.front_panel);
}

using KeyPathTest = shell_test::ShellTest;

// The manual clock holds the pause open, so the state between message and key can be checked
// without racing real time.
TEST_F(KeyPathTest, FrontPanelMenuSendsTheMessageWaitsThenTheKey) {
  TVCTL_UseManualClock(1);
  std::thread press([&] { shell::handle_key_event({260, true, MPLCore_MonotonicMicros()}); });
  ASSERT_TRUE(TVCTL_WaitForTimedWaiters(1, 5000)) << "the pause runs on the set's clock";
  {
    // The press thread is still running here, so the sink is read under its mutex; after the join
    // below no lock is needed.
    std::lock_guard<std::mutex> lock(sink_.mutex);
    EXPECT_EQ(sink_.order, std::vector<std::string>{"message:Menu"});
  }
  TVCTL_AdvanceClock(100);
  press.join();
  EXPECT_EQ(sink_.order, (std::vector<std::string>{"message:Menu", "key:3:panel"}));
}

// The same key is sent under two relay settings. Raw 40 is GUI code 70, and the single entry
// expected at the end shows that the first press left nothing in the sink.
TEST_F(KeyPathTest, CecRelayedKeysNeverReachTheGui) {
  TVCTL_SetCecRelay(40, 1, 2);
  shell::handle_key_event({40, true, MPLCore_MonotonicMicros()});
  TVCTL_SetCecRelay(40, 1, 1);  // relayed, but the key type keeps it here
  shell::handle_key_event({40, true, MPLCore_MonotonicMicros()});
  EXPECT_EQ(sink_.order, std::vector<std::string>{"key:70"});
}

}  // namespace
