#include <gtest/gtest.h>
#include <string.h>

#include "storage/pin.h"

namespace {

TEST(Pin, HashIsSaltedOneWayAndFitsTheFile) {
  char first[PIN_HASH_SIZE];
  char second[PIN_HASH_SIZE];
  ASSERT_EQ(PIN_Hash("1234", first, sizeof first), 0);
  ASSERT_EQ(PIN_Hash("1234", second, sizeof second), 0);
  EXPECT_STRNE(first, second);
  EXPECT_EQ(strstr(first, "1234"), nullptr);
  EXPECT_EQ(strpbrk(first, "]>\n"), nullptr);
  EXPECT_TRUE(PIN_IsHash(first));
  EXPECT_EQ(PIN_Hash("1234", first, 16), -1);
}

TEST(Pin, MatchesOnlyTheSameDigits) {
  char hash[PIN_HASH_SIZE];
  ASSERT_EQ(PIN_Hash("0000", hash, sizeof hash), 0);
  struct Case {
    const char* stored;
    const char* typed;
    int matches;
  };
  const Case cases[] = {
      {hash, "0000", 1}, {hash, "0001", 0}, {hash, "00000", 0}, {hash, "", 0},
      {"4321", "4321", 1}, {"4321", "432", 0}, {"4321", "43210", 0}, {"", "", 0}, {nullptr, "1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PIN_Matches(c.stored, c.typed), c.matches) << (c.stored ? c.stored : "null") << " " << c.typed;
  EXPECT_FALSE(PIN_IsHash("4321"));
}

}  // namespace
