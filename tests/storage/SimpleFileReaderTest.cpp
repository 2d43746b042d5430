#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "ScratchSet.h"
#include "runtime/ewstring.h"
#include "storage/SimpleFileReader.h"

namespace {

using FileReader = ScratchSet;

std::u16string Text(XString string) {
  return string ? std::u16string(string) : std::u16string();
}

TEST_F(FileReader, LoadsTextUpToTheFirstZeroByte) {
  WriteBytes("/ZELK/eula-RK825U.txt", std::string("Licence \xE9t\xE9\0hidden", 17));
  EXPECT_EQ(Text(LoadStringFromFile("/ZELK/eula-RK825U.txt")), u"Licence \u00E9t\u00E9");
  EXPECT_EQ(LoadStringFromFile("/ZELK/missing.txt"), nullptr);
  EXPECT_EQ(LoadStringFromFile("/ZELK/../../etc/passwd"), nullptr);
  EXPECT_EQ(GetFileLength("/ZELK/eula-RK825U.txt"), 17);
  EXPECT_EQ(GetFileLength("/ZELK/missing.txt"), 0);
}

TEST_F(FileReader, ReadsSlicesByMode) {
  WriteBytes("/data/bytes", std::string("A\0B\0\x81\x01z", 7));
  struct Case {
    int32_t offset;
    int32_t count;
    int32_t mode;
    std::u16string text;
    int32_t read;
  };
  const Case cases[] = {
      {0, 4, 0, u"AB", 4},
      {0, 7, 0, u"AB\u0181z", 7},     // an odd last byte forms a character alone
      {2, 100, 0, u"B\u0181z", 5},
      {0, 0, 0, u"", 0},
      {0, 5, 1, u"", 4},              // ends inside the two-byte character 0x81 0x01
      {0, 6, 1, u"", 6},
      {4, 3, 2, u"", 2},              // one leading byte of 0x80 or above
      {0, 3, 2, u"", 3},
      {0, 7, 5, u"", 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(ReadFromFile("/data/bytes", c.offset, c.count, c.mode)), c.text) << c.offset << "," << c.count << "," << c.mode;
    EXPECT_EQ(GetNumReadByte(), c.read) << c.offset << "," << c.count << "," << c.mode;
  }
  EXPECT_EQ(ReadFromFile("/data/missing", 0, 4, 0), nullptr);
  EXPECT_EQ(GetNumReadByte(), 0);
}

// The licence shown on screen is read only from a regular file of the set:
// a link there could show any file of the host, a FIFO would stall the GUI.
TEST_F(FileReader, NeitherFollowsALinkNorWaitsOnAFifo) {
  WriteBytes("/outside.txt", "secret");
  WriteBytes("/ZELK/readme.txt", "");  // makes the folder the link and FIFO go in
  ASSERT_EQ(symlink(Host("/outside.txt").c_str(), Host("/ZELK/eula-RK825U.txt").c_str()), 0);
  ASSERT_EQ(mkfifo(Host("/ZELK/fifo.txt").c_str(), 0600), 0);
  for (const char* path : {"/ZELK/eula-RK825U.txt", "/ZELK/fifo.txt"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(LoadStringFromFile(path), nullptr);
    EXPECT_EQ(GetFileLength(path), 0);
    EXPECT_EQ(ReadFromFile(path, 0, 4, 0), nullptr);
    EXPECT_EQ(GetNumReadByte(), 0);
  }
}

}  // namespace
