/*
 * Checks the runtime's strings: creation, comparison, cutting, searching, conversion, and how long
 * dynamic and constant strings live. A null XString stands for the empty string, and operations
 * that change nothing hand back their argument, so several checks compare pointers. Strings made
 * by S have no holder and last until the next EwReclaimMemory; the lifetime tests count them
 * around collections. Constant texts are decoded from compressed blocks into a cache, whose size
 * the last test watches.
 */
#include <string>

#include "tests/support/runtime_fixture.h"
#include "tools/lzw/lzw.h"

using TestSupport::PanicText;

namespace {

// The result is uncounted: use it before the next collection or retain it.
XString S(const char* text) { return EwNewStringAnsi(text); }

std::string Ascii(const XChar* s) {
  char buffer[256];
  // Characters outside the target set come out as '?', and a null string gives "". Texts are cut
  // to 255 characters plus the terminator.
  EwStringToAnsi(s, buffer, sizeof buffer, '?');
  return buffer;
}

}  // namespace

class StringTest : public TestSupport::RuntimeTest {};

TEST_F(StringTest, CreationAndFormatting) {
  // The width is a minimum that includes sign and decimal point: -5 at width 3 is "-05" and 2.5 at
  // width 6 is "0002.5". Negative widths and precisions act as 0, so -1.25 prints as "-1".
  struct Case {
    XString value;
    const char* expected;
  } cases[] = {
      {EwNewStringInt(-5, 3), "-05"},
      {EwNewStringInt(7, -1), "7"},
      {EwNewStringInt(42, 0), "42"},
      {EwNewStringInt(INT32_MIN, 0), "-2147483648"},
      {EwNewStringInt(1, 99), "00000000000000000000000000000001"},  // width limited to 32
      {EwNewStringUInt(4000000000u, 12), "004000000000"},
      {EwNewStringFloat(2.5, 0, 2), "2.50"},
      {EwNewStringFloat(2.5, 6, 1), "0002.5"},
      {EwNewStringFloat(-1.25, -3, -1), "-1"},
      {EwNewStringChar(u'x', 3), "xxx"},
      {EwGetStringUpper(S("aZ9-q")), "AZ9-Q"},
      {EwGetStringLower(S("aZ9-Q")), "az9-q"},
  };
  for (const Case& c : cases) EXPECT_EQ(Ascii(c.value), c.expected);
  EXPECT_EQ(EwNewStringAnsi(""), nullptr);
  EXPECT_EQ(EwNewStringChar(u'x', 0), nullptr);
  EXPECT_EQ(EwNewString(nullptr), nullptr);
  // The accented letter has no upper-case mapping here and comes back unchanged.
  EXPECT_EQ(EwGetCharUpper(0x00E9), 0x00E9);
}

TEST_F(StringTest, ComparisonIsUnsignedAndPrefixesSortFirst) {
  // Read as a signed 16-bit number 0xFFFF would be -1 and sort before "z"; the expected result is
  // above it.
  XChar high[] = {0xFFFF, 0};
  XString h = EwNewString(high);
  struct Case {
    XString a, b;
    int expected;
  } cases[] = {
      {nullptr, nullptr, 0}, {S("a"), S("ab"), -1}, {S("b"), S("a"), 1},
      {h, S("z"), 1},        {S("abc"), S("abc"), 0}, {nullptr, S("a"), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(EwCompString(c.a, c.b), c.expected) << Ascii(c.a) << " vs " << Ascii(c.b);
}

TEST_F(StringTest, SubstringOperationsReturnTheArgumentWhenNothingChanges) {
  XString abc = S("abc");
  XString abcdef = S("abcdef");
  EXPECT_EQ(EwStringLeft(abc, 5), abc);
  EXPECT_EQ(EwStringLeft(abc, 0), nullptr);
  EXPECT_EQ(Ascii(EwStringRight(abc, 2)), "bc");
  // The range is cut to the string: start -2 with 4 characters covers -2 to 1, of which 0 and 1
  // exist.
  EXPECT_EQ(Ascii(EwStringMiddle(abcdef, -2, 4)), "ab");
  EXPECT_EQ(EwStringMiddle(abcdef, 6, 2), nullptr);
  EXPECT_EQ(EwStringMiddle(abcdef, 0, 6), abcdef);
  EXPECT_EQ(Ascii(EwStringMiddle(abcdef, 2, 99)), "cdef");
  EXPECT_EQ(Ascii(EwStringRemove(abcdef, 4, 10)), "abcd");
  EXPECT_EQ(EwStringRemove(abcdef, 0, 6), nullptr);
  EXPECT_EQ(EwStringRemove(abcdef, 2, 0), abcdef);
  // Covers -1 to 1, so just the first two characters go.
  EXPECT_EQ(Ascii(EwStringRemove(abcdef, -1, 3)), "cdef");
  // Positions past either end are moved to that end.
  EXPECT_EQ(Ascii(EwStringInsert(abc, S("X"), 99)), "abcX");
  EXPECT_EQ(Ascii(EwStringInsert(abc, S("X"), -4)), "Xabc");
  EXPECT_EQ(EwStringInsert(abc, nullptr, 1), abc);
  EXPECT_EQ(EwConcatString(abc, nullptr), abc);
  EXPECT_EQ(EwConcatString(nullptr, abc), abc);
  EXPECT_EQ(Ascii(EwConcatString(abc, abcdef)), "abcabcdef");
  EXPECT_EQ(EwConcatStringChar(abc, 0), abc);
  EXPECT_EQ(Ascii(EwConcatStringChar(abc, u'!')), "abc!");
  EXPECT_EQ(Ascii(EwConcatCharString(u'>', abc)), ">abc");
}

TEST_F(StringTest, Searching) {
  XString s = S("abcabc");
  struct Case {
    const char* pattern;
    // An empty pattern matches at the start position itself. A negative start finds nothing and is
    // not raised to 0, although "a" stands at index 0.
    int start, expected;
  } cases[] = {{"c", 3, 5}, {"c", 6, -1}, {"", 2, 2}, {"bca", 0, 1}, {"x", 0, -1}, {"a", -1, -1}, {"abcabcd", 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(EwStringFind(s, S(c.pattern), c.start), c.expected) << c.pattern;
  EXPECT_EQ(EwStringFindChar(s, u'b', 2), 4);
  EXPECT_EQ(EwStringFindChar(s, u'b', 6), -1);
  EXPECT_EQ(EwGetStringLength(nullptr), 0);
}

TEST_F(StringTest, CharacterAccessChecksTheIndex) {
  XString ab = S("ab");
  EXPECT_EQ(EwGetStringChar(ab, 1), u'b');
  // Reading at the length gives the terminator, but writing there panics, as it would destroy the
  // end mark.
  EXPECT_EQ(EwGetStringChar(ab, 2), 0);
  EXPECT_EQ(PanicText([&] { EwGetStringChar(ab, 3); }), "String index is out of range");
  EXPECT_EQ(PanicText([&] { EwGetStringChar(ab, -1); }), "String index is out of range");
  EXPECT_EQ(Ascii(EwSetStringChar(ab, 0, u'z')), "zb");
  EXPECT_EQ(PanicText([&] { EwSetStringChar(ab, 2, u'z'); }), "String index is out of range");
}

TEST_F(StringTest, ToAnsiLimitsAndReplaces) {
  XChar text[] = {u'a', 0x263A, u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', 0};
  char buffer[4] = {1, 1, 1, 1};
  // The limit and the result both count the terminator: 4 leaves room for three characters. A
  // limit of 0 writes nothing and returns 0.
  EXPECT_EQ(EwStringToAnsi(text, buffer, 4, '?'), 4);
  EXPECT_STREQ(buffer, "a?b");
  EXPECT_EQ(EwStringToAnsi(text, buffer, 0, '?'), 0);
  EXPECT_EQ(EwStringToAnsi(nullptr, buffer, 4, '?'), 1);
  EXPECT_STREQ(buffer, "");
}

TEST_F(StringTest, UncountedStringsAreFreedAtTheNextCollection) {
  // A saturated string another test made stays for good: counts from here.
  const size_t before = Ew::LiveDynamicStringCount();
  Ew::String kept = S("kept");
  S("dropped");
  // Both strings exist until the collection; only `kept` has a holder and outlives it.
  EXPECT_EQ(Ew::LiveDynamicStringCount(), before + 2u);
  EwReclaimMemory();
  EXPECT_EQ(Ew::LiveDynamicStringCount(), before + 1u);
  EXPECT_EQ(Ascii(kept), "kept");
  kept = nullptr;
  EwReclaimMemory();
  EXPECT_EQ(Ew::LiveDynamicStringCount(), before);
  // A string let go of in a cycle that makes none is still freed.
  XString held = nullptr;
  EwRetainString(&held, S("held"));
  EwReclaimMemory();
  // No string was made since the previous collection, so this one covers a held string in a cycle
  // without new ones.
  EwReclaimMemory();
  EXPECT_EQ(Ew::LiveDynamicStringCount(), before + 1u);
  EwReleaseString(&held);
  EwReclaimMemory();
  EXPECT_EQ(Ew::LiveDynamicStringCount(), before);
}

TEST_F(StringTest, RetainingTheSameStringLeavesTheCountAlone) {
  XString s = S("x");
  XString variable = nullptr;
  EwRetainString(&variable, s);
  // Storing the value a variable already holds must not count it twice, or the single release
  // below would leave the string at 1.
  EwRetainString(&variable, s);
  EXPECT_EQ(Ew::StringRefCount(s), 1);
  EwReleaseString(&variable);
  EXPECT_EQ(variable, nullptr);
  EXPECT_EQ(Ew::StringRefCount(s), 0);
}

TEST_F(StringTest, SaturatedCountNeverFreesTheString) {
  XString s = S("busy");
  // More holders than a 16-bit count can record. Once it reaches 0xFFFF the count no longer goes
  // up or down, because the true number of holders is lost.
  std::vector<XString> holders(70000, nullptr);
  for (XString& h : holders) EwRetainString(&h, s);
  EXPECT_EQ(Ew::StringRefCount(s), 0xFFFF);
  for (XString& h : holders) EwReleaseString(&h);
  EXPECT_EQ(Ew::StringRefCount(s), 0xFFFF);
  EwReclaimMemory();
  EXPECT_EQ(Ascii(s), "busy");  // still allocated: ASan would report a use after free
}

namespace {

// A decoded string block: entries {distance, count, characters, 0}, closed by two zeros.
std::vector<uint16_t> MakeBlock(const std::vector<std::u16string>& texts, std::vector<uint32_t>& offsets) {
  std::vector<uint8_t> bytes;
  auto word = [&](uint16_t w) {
    bytes.push_back(static_cast<uint8_t>(w));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  };
  uint32_t at = 0;
  for (const std::u16string& t : texts) {
    // Offsets count 16-bit words and skip the distance and count words. For "Channel", "Volume"
    // and "Menu" they are 2, 12 and 21.
    offsets.push_back(at + 2);
    // Two header words, the characters and the terminator. The count word that follows starts at
    // 0.
    word(static_cast<uint16_t>(t.size() + 3));
    word(0);
    for (char16_t c : t) word(c);
    word(0);
    at += static_cast<uint32_t>(t.size() + 3);
  }
  word(0);
  word(0);
  return Lzw::CompressBlock(bytes.data(), bytes.size());
}

}  // namespace

TEST_F(StringTest, ConstantTextsComeFromTheCacheAndStayWhileCounted) {
  std::vector<uint32_t> offsets;
  std::vector<uint16_t> block = MakeBlock({u"Channel", u"Volume", u"Menu"}, offsets);
  XStringConst volume{block.data(), offsets[1]};
  XString text = EwLoadString(&volume);
  EXPECT_EQ(std::u16string(text), u"Volume");
  EXPECT_EQ(EwLoadString(&volume), text);  // decoded once, then cached
  size_t cached = Ew::StringCacheSize();
  EXPECT_GT(cached, 0u);

  // Fill the cache beyond its threshold with other blocks.
  std::vector<std::vector<uint16_t>> others;
  // Each block decodes to 4005 words, or 8010 bytes, so twelve take 96120 bytes and exceed 65536.
  std::u16string big(4000, u'q');
  for (int i = 0; i < 12; ++i) {
    std::vector<uint32_t> o;
    // The compressed blocks are kept in `others` so that the constants' pointers stay valid
    // through the collections.
    others.push_back(MakeBlock({big}, o));
    XStringConst c{others.back().data(), o[0]};
    EwLoadString(&c);
  }
  // Must come before the collections: the count on this text is what keeps its block in the cache.
  Ew::String held = text;
  for (int i = 0; i < 3; ++i) EwReclaimMemory();
  EXPECT_LE(Ew::StringCacheSize(), 65536u + cached);
  EXPECT_EQ(std::u16string(held.get()), u"Volume");  // its block stayed

  // Dropped first, so that no counted text remains when the cache is cleared.
  held = nullptr;
  EwClearStringCache();
  EXPECT_EQ(Ew::StringCacheSize(), 0u);
}
