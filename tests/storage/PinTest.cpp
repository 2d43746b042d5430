#include <gtest/gtest.h>
#include <sodium.h>
#include <string.h>

#include "storage/pin.h"

namespace {

// What a hash is and what it matches holds at any cost; these use the
// cheapest.
struct CheapPin : ::testing::Test {
  void SetUp() override { PIN_UseTestCost(1); }
  void TearDown() override { PIN_UseTestCost(0); }
};

TEST_F(CheapPin, HashIsSaltedOneWayAndFitsTheFile) {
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

TEST_F(CheapPin, MatchesOnlyTheSameDigits) {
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

// Each guess costs 1536 passes over 4 MiB, so trying all 10,000 PINs takes
// hours on a core (see bench_storage); a hash of an older kind (cheaper, or
// dearer in memory than the application may hold) still verifies and is
// marked for replacement.
TEST(Pin, HashesAtTheSetsCostAndKnowsOlderOnes) {
  PIN_UseTestCost(0);
  char hash[PIN_HASH_SIZE];
  ASSERT_EQ(PIN_Hash("2468", hash, sizeof hash), 0);
  EXPECT_NE(strstr(hash, "$m=4096,t=1536,p=1$"), nullptr) << hash;
  EXPECT_EQ(PIN_NeedsNewHash(hash), 0);

  char older[crypto_pwhash_STRBYTES];
  ASSERT_EQ(sodium_init() >= 0, true);
  ASSERT_EQ(crypto_pwhash_str(older, "2468", 4, crypto_pwhash_OPSLIMIT_INTERACTIVE, 8u << 20), 0);
  EXPECT_EQ(PIN_Matches(older, "2468"), 1);
  EXPECT_EQ(PIN_NeedsNewHash(older), 1);
  char wide[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(wide, "2468", 4, 32, 64u << 20), 0);
  EXPECT_EQ(PIN_Matches(wide, "2468"), 1);
  EXPECT_EQ(PIN_NeedsNewHash(wide), 1) << "the previous version's 64 MiB hash";
  EXPECT_EQ(PIN_NeedsNewHash("2468"), 1) << "a PIN kept in clear";
}

}  // namespace
