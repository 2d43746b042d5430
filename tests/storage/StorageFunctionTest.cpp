/*
 * Checks the storage's checksum and its line format "[key]=<value>" on plain buffers, without a
 * file or a context. Composing writes into a buffer of the caller, whereas extracting hands out
 * two strings that the caller has to free. Most tests run a table of inputs with the expected
 * code, so a new rule usually needs just another row.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "storage/storageFunction.h"

namespace {

// Borrows the string's memory, so the string must outlive the pointer. The length is passed
// separately.
const uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

TEST(Checksum, KnownValues) {
  struct Case {
    std::string bytes;
    uint16_t fcs;
  };
  const Case cases[] = {
      {"", 0x0000},
      {"123456789", 0x906E},  // the FCS-16 check value
      {"[Language]=<0>\n[ScreenSaverColor]=<06017017017>\n[Password]=<$x>\n", 0x4DCB},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CalculateChecksum(Bytes(c.bytes), static_cast<int32_t>(c.bytes.size())), c.fcs) << c.bytes;
    EXPECT_EQ(VerifyChecksum(Bytes(c.bytes), static_cast<int32_t>(c.bytes.size()), c.fcs), CODEC_OK);
    // Flips a bit of the upper byte, 0x906E becoming 0x916E, so that a comparison of the lower
    // byte alone would be noticed.
    EXPECT_EQ(VerifyChecksum(Bytes(c.bytes), static_cast<int32_t>(c.bytes.size()), c.fcs ^ 0x0100), CHECKSUM_MISMATCH);
  }
  // A negative length counts as nothing to sum and gives the same 0 as empty input.
  EXPECT_EQ(CalculateChecksum(Bytes("abc"), -1), 0);
}

TEST(ComposeKeyValue, WritesOneLineOrRefuses) {
  char line[STORAGE_LINE_SIZE];
  ASSERT_EQ(ComposeKeyValue(line, sizeof line, "SetupStep", "9"), CODEC_OK);
  EXPECT_STREQ(line, "[SetupStep]=<9>\n");

  // key + value + 6 must leave room for the terminating zero.
  std::string key(13, 'k');
  // 13 + 1 + 6 makes 20 characters: a buffer of 20 has no room for the zero, one of 21 just fits.
  EXPECT_EQ(ComposeKeyValue(line, 20, key.c_str(), "v"), CODEC_BAD_ARGUMENT);
  EXPECT_EQ(ComposeKeyValue(line, 21, key.c_str(), "v"), CODEC_OK);
  EXPECT_EQ(std::string(line).size(), 20u);

  struct Case {
    char* buffer;
    int32_t size;
    const char* key;
    const char* value;
  };
  // Each row spoils one argument of an otherwise valid call. Empty keys and values are refused
  // here just as ExtractKeyValue refuses them when reading.
  const Case refused[] = {{nullptr, 20, "k", "v"}, {line, 0, "k", "v"}, {line, 20, "", "v"},
                          {line, 20, "k", ""},     {line, 20, nullptr, "v"}, {line, 20, "k", nullptr}};
  for (const Case& c : refused) EXPECT_EQ(ComposeKeyValue(c.buffer, c.size, c.key, c.value), CODEC_BAD_ARGUMENT);
}

TEST(ExtractKeyValue, FollowsTheReadingRules) {
  struct Case {
    const char* line;
    int32_t code;
    const char* key;
    const char* value;
  };
  // The key starts at the first '[', "]=<" must follow it without a gap, and the value ends at the
  // next '>'. So "[a[b]=<c>" has the key "a[b", and "[k]=<a>b>" the value "a".
  const Case cases[] = {
      {"[a]=<b>\n", CODEC_OK, "a", "b"},
      {"junk[a]=<b>trailing\n", CODEC_OK, "a", "b"},
      {"[a[b]=<c>", CODEC_OK, "a[b", "c"},
      {"[k]=<v]x>", CODEC_OK, "k", "v]x"},
      {"[k]=<a>b>", CODEC_OK, "k", "a"},
      {"[k]=<=<v>", CODEC_OK, "k", "=<v"},
      {"[]=<v>\n", CODEC_MALFORMED, nullptr, nullptr},
      {"[k]=<>\n", CODEC_MALFORMED, nullptr, nullptr},
      {"[k]<v>\n", CODEC_MALFORMED, nullptr, nullptr},
      {"[k] =<v>\n", CODEC_MALFORMED, nullptr, nullptr},
      {"[k]=<v\n", CODEC_MALFORMED, nullptr, nullptr},
      {"[k=<v>\n", CODEC_MALFORMED, nullptr, nullptr},
      {"k]=<v>\n", CODEC_MALFORMED, nullptr, nullptr},
      {"[k]=", CODEC_MALFORMED, nullptr, nullptr},
      {"", CODEC_MALFORMED, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    char* key = nullptr;
    char* value = nullptr;
    char buffer[STORAGE_LINE_SIZE] = {};
    // The size passed below is that of the whole buffer, so here the terminating zero has to end
    // the parse.
    snprintf(buffer, sizeof buffer, "%s", c.line);
    EXPECT_EQ(ExtractKeyValue(buffer, sizeof buffer, &key, &value), c.code) << c.line;
    if (c.key) {
      EXPECT_STREQ(key, c.key) << c.line;
      EXPECT_STREQ(value, c.value) << c.line;
    } else {
      // A refused line must leave both pointers untouched; they are still null, which free
      // accepts.
      EXPECT_EQ(key, nullptr);
      EXPECT_EQ(value, nullptr);
    }
    free(key);
    free(value);
  }
}

TEST(ExtractKeyValue, StopsAtTheBufferSizeAndRefusesBadArguments) {
  // Without a terminating zero the size bounds the parse.
  const char unterminated[] = {'[', 'k', ']', '=', '<', 'v', '>'};
  char* key = nullptr;
  char* value = nullptr;
  // Six bytes leave out the closing '>', so the value never ends; the seventh completes the line.
  EXPECT_EQ(ExtractKeyValue(unterminated, 6, &key, &value), CODEC_MALFORMED);
  ASSERT_EQ(ExtractKeyValue(unterminated, 7, &key, &value), CODEC_OK);
  EXPECT_STREQ(value, "v");
  free(key);
  free(value);
  EXPECT_EQ(ExtractKeyValue(nullptr, 7, &key, &value), CODEC_BAD_ARGUMENT);
  EXPECT_EQ(ExtractKeyValue(unterminated, 0, &key, &value), CODEC_BAD_ARGUMENT);
}

}  // namespace
