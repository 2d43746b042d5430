/*
 * Feeds in-memory text to the host link's stream reader and checks which key presses come out.
 * Each test empties the shared key list, installs collect as listener, reads its script, then
 * removes the listener before comparing. The return value must equal the number of keys pressed.
 */
#include <gtest/gtest.h>
#include <stdio.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/bcm.h"
#include "platform/remote.h"
#include "platform_fixture.h"

namespace {

using HostLinkTest = SimulatedSet;

struct Key {
  int raw;
  int pressed;
  bool operator==(const Key&) const = default;
};
std::vector<Key> keys;

void collect(void*, int raw, int pressed, uint64_t) { keys.push_back({raw, pressed}); }

TEST_F(HostLinkTest, KeyNamesFromAStreamArePressedOnePerLine) {
  keys.clear();
  REMOTE_SetKeyListener(collect, nullptr);
  char script[] = "ok\n  blue  \n\n# a comment\nbogus\nr\nu";
  // Leaving out the terminating zero makes the last line a bare "u", ended by end of file without
  // a newline.
  FILE* input = fmemopen(script, sizeof script - 1, "r");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(bcm_hostlink_parser_read_stream(input), 4);
  fclose(input);
  REMOTE_SetKeyListener(nullptr, nullptr);
  // From ok, blue, r and u; the blank, comment and unknown lines press nothing.
  EXPECT_EQ(keys, (std::vector<Key>{{20, 1}, {28, 1}, {31, 1}, {32, 1}}));
}

TEST_F(HostLinkTest, OverlongLineIsSkippedWhole) {
  keys.clear();
  REMOTE_SetKeyListener(collect, nullptr);
  std::string script(200, 'o');
  script += "\nok\n";
  FILE* input = fmemopen(script.data(), script.size(), "r");
  EXPECT_EQ(bcm_hostlink_parser_read_stream(input), 1);
  fclose(input);
  REMOTE_SetKeyListener(nullptr, nullptr);
  EXPECT_EQ(keys, (std::vector<Key>{{20, 1}}));
}

TEST_F(HostLinkTest, ZeroByteNeitherHidesNorSplitsALine) {
  keys.clear();
  REMOTE_SetKeyListener(collect, nullptr);
  // The tail of a long line behind a zero byte once passed for a line of its own.
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes; 2 + 61 bytes put "power" at offset 63 of its line.
  std::string script = "a\0"s + std::string(61, 'x') + "power\nok\0\nu\n"s;
  FILE* input = fmemopen(script.data(), script.size(), "r");
  EXPECT_EQ(bcm_hostlink_parser_read_stream(input), 1);
  fclose(input);
  REMOTE_SetKeyListener(nullptr, nullptr);
  // Only "u" counts: "ok" followed by a zero byte is not "ok".
  EXPECT_EQ(keys, (std::vector<Key>{{32, 1}}));
}

}  // namespace
