/*
 * Checks the wrapper's helpers for text, channel numbers, bits and positions. Most tests walk a
 * table of inputs and expected results, passing plain literals through S on the way in and, where
 * text comes back, through Ansi on the way out. The tables concentrate on edge input such as empty
 * text, stray signs and values out of range, and so fix what callers get there.
 */
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

XString S(const char* text) { return EwNewStringAnsi(text); }

// Null becomes "<null>", so a missing result can be told from an empty one. Each character is
// narrowed to one byte, which suits the plain ASCII texts used here.
std::string Ansi(XString text) {
  if (!text) return "<null>";
  std::string out;
  for (const XChar* p = text; *p; ++p) out += static_cast<char>(*p);
  return out;
}

struct NumberCase {
  const char* text;
  int32_t value;
};

// Each character adds its code minus that of '0', without a check: in "1a" the 'a' counts as 97 -
// 48 = 49, giving 10 + 49 = 59. In "--1" the first '-' is the sign and the second counts as -3, so
// -30 + 1 = -29 is negated to 29.
TEST_F(WrapperTest, String2IntTakesEveryCharacterAsADigit) {
  const NumberCase cases[] = {{"", 0}, {"-", 0}, {"-12", -12}, {"1a", 59}, {"0042", 42}, {"2147483647", 2147483647},
                              // no overflow check: wraps as 32-bit arithmetic does
                              {"4294967296", 0}, {"--1", 29}};
  for (const NumberCase& c : cases) EXPECT_EQ(c.value, wrapper->String2Int(S(c.text))) << c.text;
}

struct ChannelTextCase {
  const char* text;
  const char* separator;
  int32_t major, minor;
};

// A separator at the very start does not split: "-3" is read as major -3. A missing minor part
// gives 0.
TEST_F(WrapperTest, TypedChannelNumbersSplitAtTheSeparator) {
  const ChannelTextCase cases[] = {{"7-3", "-", 7, 3},  {"7-", "-", 7, 0},   {"12", "-", 12, 0},
                                   {"-3", "-", -3, 0},  {"13.2", ".", 13, 2}, {"", "-", 0, 0}};
  for (const ChannelTextCase& c : cases) {
    Structures::VirtualChannel* channel = wrapper->GetVirtualChannelByString(S(c.text), S(c.separator));
    EXPECT_EQ(std::make_pair(c.major, c.minor), Of(channel)) << c.text;
  }
}

struct ItemCase {
  const char* text;
  int32_t item;
  const char* expected;
};

// An empty item gives null just like an index out of range, but it keeps its place: in "a||c" the
// "c" is still item 2.
TEST_F(WrapperTest, ParseStringItemPicksTheNthItem) {
  const ItemCase cases[] = {{"a|b|c", 0, "a"}, {"a|b|c", 1, "b"},  {"a|b|c", 2, "c"}, {"a|b|c", 3, "<null>"},
                            {"abc", 0, "abc"}, {"abc", 1, "<null>"}, {"a|b", -1, "<null>"}, {"a||c", 1, "<null>"},
                            {"a||c", 2, "c"}};
  for (const ItemCase& c : cases) EXPECT_EQ(c.expected, Ansi(wrapper->ParseStringItem(S(c.text), c.item, u'|'))) << c.text << " " << c.item;
}

struct ReplaceCase {
  const char* text;
  const char* search;
  const char* replacement;
  const char* expected;
};

// In "aab" replacing "ab" by "b" leaves "ab", formed with the earlier 'a', and that is replaced
// again to give "b". An occurrence lying wholly inside the inserted text stays, so "xab" gives
// "axab" and the replacement does not run on forever.
TEST_F(WrapperTest, ReplaceStringAlsoReplacesOccurrencesItForms) {
  const ReplaceCase cases[] = {{"aab", "ab", "b", "b"},          {"aab", "ab", "xab", "axab"},
                               {"aab", "", "x", "aab"},          {"Channel %d of %d", "%d", "7", "Channel 7 of 7"},
                               {"abab", "ab", "abab", "abababab"}, {"xyz", "q", "r", "xyz"}};
  for (const ReplaceCase& c : cases)
    EXPECT_EQ(c.expected, Ansi(wrapper->ReplaceString(S(c.text), S(c.search), S(c.replacement)))) << c.text;
}

// The major number takes the upper 16 bits and the minor the lower 16. Splitting restores the
// sign, so 0xFFFF comes back as -1, and a negative minor must not disturb the major.
TEST_F(WrapperTest, ChannelNumbersPackIntoOneWord) {
  int32_t packed = wrapper->UniteChannelNum(5, -1);
  EXPECT_EQ(0x0005FFFF, packed);
  EXPECT_EQ(5, wrapper->SplitChannelNum(packed, true));
  EXPECT_EQ(-1, wrapper->SplitChannelNum(packed, false));
  packed = wrapper->UniteChannelNum(-2, -2);
  EXPECT_EQ(-2, wrapper->SplitChannelNum(packed, true));
  EXPECT_EQ(-2, wrapper->SplitChannelNum(packed, false));
}

TEST_F(WrapperTest, BitsAndBooleans) {
  EXPECT_EQ(static_cast<int32_t>(0x7FFFFFFF), wrapper->SetBit(-1, 31, false));
  EXPECT_EQ(static_cast<int32_t>(0x80000000), wrapper->SetBit(0, 31, true));
  EXPECT_TRUE(wrapper->IsBitSet(0x400000, 22));
  EXPECT_FALSE(wrapper->IsBitSet(1, 1));
  // A bit past the mask's 32 is not folded onto a lower one.
  for (int32_t bit : {32, 33, 40, -1}) {
    EXPECT_EQ(0x1234, wrapper->SetBit(0x1234, bit, true)) << bit;
    EXPECT_EQ(-1, wrapper->SetBit(-1, bit, false)) << bit;
    EXPECT_FALSE(wrapper->IsBitSet(-1, bit)) << bit;
  }
  EXPECT_EQ(1, wrapper->Bool2Int(true));
  EXPECT_TRUE(wrapper->Int2Bool(-7));
}

// Half the difference is taken: (540 - 201) / 2 gives 169, and (0 - 11) / 2 gives -5 where
// rounding down would give -6.
TEST_F(WrapperTest, CenterPositionTruncatesTowardsZero) {
  EXPECT_EQ(EwNewPoint(280, 169), wrapper->GetCenterPosition(EwNewPoint(960, 540), EwNewPoint(400, 201)));
  EXPECT_EQ(EwNewPoint(-5, 0), wrapper->GetCenterPosition(EwNewPoint(0, 0), EwNewPoint(11, 1)));
}

}  // namespace
