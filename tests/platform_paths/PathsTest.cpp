/*
 * Exercises the mapping from paths of the simulated set to host paths below a root folder, and the
 * file calls built on that mapping. The root is shared state: an explicit override comes first,
 * then the environment variable, then a folder in the run directory, so the fixture clears both
 * settings after each test. Path mapping is checked on strings alone, preparation on a real
 * scratch folder, set files on an in-memory medium, and appending and resizing on real files,
 * links and fifos.
 */
#include <errno.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/memory_medium.h"
#include "platform/paths.h"
#include "platform/safe_file.h"
#include "platform/set_root.h"
#include "tests/support/set_root.h"

namespace {

struct SetRoot : ::testing::Test {
  void TearDown() override {
    TV_SetSetRoot(nullptr);
    unsetenv("TV_SET_ROOT");
  }
  // The buffer starts with a marker text, so a caller that expects an empty string also proves
  // that a refusal clears the output. A refusal that left the buffer alone would return
  // "unchanged" and fail the comparison.
  std::string Map(const char* setPath, int expected = 0) {
    char host[PATH_MAX] = "unchanged";
    EXPECT_EQ(TV_MapSetPath(setPath, host, sizeof host), expected) << (setPath ? setPath : "null");
    return host;
  }
};

TEST_F(SetRoot, MapsEverySetPathUnderTheRoot) {
  // The root is given with a trailing slash, yet the results hold a single slash at the join.
  TV_SetSetRoot("/tmp/set/");
  struct Case {
    const char* setPath;
    const char* host;
  };
  // Doubled slashes and "." parts vanish, a relative path is taken from the root, and a trailing
  // slash is dropped except for "/" itself. Dots inside a longer name are ordinary characters:
  // "/a..b/..c" keeps both names.
  const Case cases[] = {
      {"/mnt/nvram/APP_NVRAM.dat", "/tmp/set/mnt/nvram/APP_NVRAM.dat"},
      {"/mnt/removable/usba", "/tmp/set/mnt/removable/usba"},
      {"//ZELK/./eula-RK825U.txt", "/tmp/set/ZELK/eula-RK825U.txt"},
      {"/dev/ttyS0", "/tmp/set/dev/ttyS0"},
      {"fonts/tt7268m_803.ttf", "/tmp/set/fonts/tt7268m_803.ttf"},
      {"/mnt/stagecraft/", "/tmp/set/mnt/stagecraft"},
      {"/", "/tmp/set/"},
      {"/a..b/..c", "/tmp/set/a..b/..c"},
  };
  for (const Case& c : cases) EXPECT_EQ(Map(c.setPath), c.host) << c.setPath;
}

TEST_F(SetRoot, RefusesEscapesAndOverflow) {
  TV_SetSetRoot("/tmp/set");
  // A ".." part is refused even where the result would stay inside: "/mnt/nvram/.." would only
  // lead back to "/mnt".
  for (const char* bad : {"/mnt/../../etc/passwd", "..", "/mnt/nvram/..", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(Map(bad, -1), "");
  // The mapped path needs 32 characters and a terminator, more than these 16 bytes. The call must
  // leave an empty string, as a shortened path could name a different file.
  char small[16];
  EXPECT_EQ(TV_MapSetPath("/mnt/nvram/APP_NVRAM.dat", small, sizeof small), -1);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(TV_MapSetPath("/mnt", nullptr, 10), -1);
}

TEST_F(SetRoot, RootComesFromTheEnvironmentOrTheRunDirectory) {
  setenv("TV_SET_ROOT", "/srv/tv", 1);
  EXPECT_EQ(Map("/mnt/nvram"), "/srv/tv/mnt/nvram");
  EXPECT_STREQ(TV_GetSetRoot(), "/srv/tv");
  // An override is seen by the rest of the platform and undone afterwards.
  TV_SetSetRoot("/tmp/other");
  EXPECT_EQ(platform::set_path("/mnt/nvram"), "/tmp/other/mnt/nvram");
  // Dropping the override uncovers the environment variable again, which the override never
  // changed.
  TV_SetSetRoot(nullptr);
  EXPECT_STREQ(getenv("TV_SET_ROOT"), "/srv/tv");
  unsetenv("TV_SET_ROOT");
  // With neither setting left, the root is relative to the working directory.
  EXPECT_EQ(Map("/mnt/nvram"), "./tvroot/mnt/nvram");
  EXPECT_EQ(Map("/mnt/nvram"), platform::set_path("/mnt/nvram"));
}

TEST_F(SetRoot, PrepareCreatesTheDirectoriesAboveTheFile) {
  TestSupport::ScratchSetRoot folder;
  ASSERT_TRUE(folder.Make());
  folder.Use();
  const std::string& pattern = folder.path();
  char host[PATH_MAX];
  ASSERT_EQ(TV_PrepareSetPath("/mnt/nvram/APP_NVRAM.dat", host, sizeof host), 0);
  EXPECT_EQ(std::string(host), pattern + "/mnt/nvram/APP_NVRAM.dat");
  EXPECT_TRUE(std::filesystem::is_directory(pattern + "/mnt/nvram"));
  // Preparation stops at the folders: the file itself is left for the caller to create.
  EXPECT_FALSE(std::filesystem::exists(host));
  // A file where a directory must go cannot be prepared.
  std::filesystem::create_directories(pattern + "/mnt");
  FILE* blocker = fopen((pattern + "/mnt/file").c_str(), "w");
  ASSERT_NE(blocker, nullptr);
  fclose(blocker);
  EXPECT_EQ(TV_PrepareSetPath("/mnt/file/x", host, sizeof host), -1);
  EXPECT_EQ(TV_PrepareSetPath("/mnt/../x", host, sizeof host), -1);
}

// Files of the set are read and replaced through the current medium, under
// the root, with the folders above a new file made on the way.
TEST_F(SetRoot, SetFilesAreReadAndReplacedUnderTheRoot) {
  TestSupport::ScratchSetRoot folder;
  ASSERT_TRUE(folder.Make());
  folder.Use();
  const std::string state = folder.path() + "/mnt/nvram/state";
  SafeFile::MemoryMedium device;
  SafeFile::UseMedium(&device);
  // Starts filled, so the read of an absent file has to clear it rather than leave old content for
  // the caller to use.
  std::string content = "left over";
  EXPECT_EQ(SafeFile::ReadSetFile("/mnt/nvram/state", 100, content), SafeFile::ReadResult::Absent);
  EXPECT_EQ(content, "");
  ASSERT_EQ(SafeFile::ReplaceSetFile("/mnt/nvram/state", "abc", 3), 0);
  EXPECT_TRUE(device.Exists(state));
  // No sibling with the ".tmp" suffix may stay behind once the replacement has returned.
  EXPECT_FALSE(device.Exists(state + ".tmp"));
  EXPECT_EQ(SafeFile::ReadSetFile("/mnt/nvram/state", 100, content), SafeFile::ReadResult::Ok);
  EXPECT_EQ(content, "abc");
  // The file holds 3 bytes and the limit is 2. Content over the limit is reported as such, not
  // handed over cut.
  EXPECT_EQ(SafeFile::ReadSetFile("/mnt/nvram/state", 2, content), SafeFile::ReadResult::TooLong);
  // An injected EIO must come out as Unreadable and not as Absent, or a device error would pass
  // for a file that was never written.
  device.FailCalls("read", "/state", EIO, 1);
  EXPECT_EQ(SafeFile::ReadSetFile("/mnt/nvram/state", 100, content), SafeFile::ReadResult::Unreadable);
  // A path that leaves the root is neither read nor written.
  EXPECT_EQ(SafeFile::ReadSetFile("/mnt/../../etc/passwd", 100, content), SafeFile::ReadResult::Absent);
  EXPECT_EQ(SafeFile::ReplaceSetFile("/../x", "abc", 3), EINVAL);
  EXPECT_EQ(SafeFile::ReplaceSetFile(nullptr, "abc", 3), EINVAL);
  SafeFile::UseMedium(nullptr);
}

// What a log or recording is written through: regular files only, made
// when missing, a bounded log starting afresh at its limit.
TEST_F(SetRoot, AppendResizeAndPartialReadsTakeRegularFilesOnly) {
  TestSupport::ScratchSetRoot folder;
  ASSERT_TRUE(folder.Make());
  const std::string dir = folder.path();
  const std::string file = dir + "/log";
  ASSERT_EQ(SafeFile::Append(file.c_str(), "abc", 3, 8), 0);
  ASSERT_EQ(SafeFile::Append(file.c_str(), "def", 3, 8), 0);
  std::string content;
  ASSERT_EQ(SafeFile::ReadWhole(file.c_str(), 100, content), SafeFile::ReadResult::Ok);
  EXPECT_EQ(content, "abcdef");
  // The log holds 6 bytes, and 6 + 3 = 9 would pass the limit of 8, so the old content goes and
  // "ghi" alone remains.
  ASSERT_EQ(SafeFile::Append(file.c_str(), "ghi", 3, 8), 0);
  ASSERT_EQ(SafeFile::ReadWhole(file.c_str(), 100, content), SafeFile::ReadResult::Ok);
  EXPECT_EQ(content, "ghi") << "a log that would pass its limit starts afresh";
  // Asking for 10 bytes from offset 1 of a 3-byte file gives the 2 that are there. A short read is
  // Ok, and so is the start at offset 7 below, past the end, which gives nothing.
  EXPECT_EQ(SafeFile::ReadPart(file.c_str(), 1, 10, content), SafeFile::ReadResult::Ok);
  EXPECT_EQ(content, "hi");
  EXPECT_EQ(SafeFile::ReadPart(file.c_str(), 7, 10, content), SafeFile::ReadResult::Ok);
  EXPECT_EQ(content, "");
  ASSERT_EQ(SafeFile::Resize(file.c_str(), 5000), 0);
  uint64_t size = 0;
  EXPECT_EQ(SafeFile::SizeOf(file.c_str(), size), SafeFile::ReadResult::Ok);
  EXPECT_EQ(size, 5000u);

  const std::string outside = dir + "/outside";
  ASSERT_EQ(SafeFile::Append(outside.c_str(), "kept", 4, 100), 0);
  const std::string link = dir + "/link";
  // A plain blocking open of a fifo waits for its other end, so the refusals below also show that
  // the calls return.
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const std::string* path;
    int error;
  };
  // The link is refused although it points to a regular file, and its error differs from the
  // fifo's.
  for (const Case& c : {Case{&link, ELOOP}, Case{&fifo, EINVAL}}) {
    SCOPED_TRACE(*c.path);
    EXPECT_EQ(SafeFile::Append(c.path->c_str(), "x", 1, 100), c.error);
    EXPECT_EQ(SafeFile::Resize(c.path->c_str(), 0), c.error);
    EXPECT_EQ(SafeFile::SizeOf(c.path->c_str(), size), SafeFile::ReadResult::NotRegular);
    EXPECT_EQ(SafeFile::ReadPart(c.path->c_str(), 0, 4, content), SafeFile::ReadResult::NotRegular);
  }
  // Neither the append nor the resize to 0 through the link may have reached its target.
  ASSERT_EQ(SafeFile::ReadWhole(outside.c_str(), 100, content), SafeFile::ReadResult::Ok);
  EXPECT_EQ(content, "kept");
  // A missing folder is an error here, whereas ReplaceSetFile makes the folders above a new file.
  EXPECT_EQ(SafeFile::Resize((dir + "/missing/x").c_str(), 0), ENOENT);
}

}  // namespace
