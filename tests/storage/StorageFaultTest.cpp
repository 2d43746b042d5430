// What the storage does with files that cannot be read, are damaged, or are
// not what they seem: a link or FIFO planted in place of the store or of its
// temporary file.
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ScratchSet.h"
#include "storage/storageEntry.h"
#include "storage/storageFunction.h"
#include "platform/memory_medium.h"

namespace {


// SetupStep serves as the marker in the tests below: it reads 9 only after this text was loaded.
const std::string kGood = WithFcs("[Language]=<2>\n[SetupStep]=<9>\n");

// Pairs StorageInit with StorageDone, so that a failed ASSERT releases the context too. Each case
// makes its own, and no entry carries over to the next. It must not be copied: both copies would
// hand the same pointer to StorageDone.
struct StoreContext {
  StoreContext() : context(StorageInit()) {}
  ~StoreContext() { StorageDone(context); }
  // Turns the null of a key that is not found into "", since a std::string cannot be built from
  // null. A missing entry and an empty value therefore look alike here.
  std::string Value(const char* key) const {
    const char* value = DC_Search(context->data->list, key);
    return value ? value : "";
  }
  StorageContext* context;
};

class StorageFaults : public ScratchSet {
 protected:
  void SetUp() override {
    // GoogleTest allows one stdout capture at a time. The one started here is ended in TearDown,
    // so a test that ends it earlier has to start another.
    ScratchSet::SetUp();
    ::testing::internal::CaptureStdout();
  }
  void TearDown() override {
    // The media are locals of the loop bodies and are gone by now; the pointer to the last one
    // must not stay installed.
    SafeFile::UseMedium(nullptr);
    printed = ::testing::internal::GetCapturedStdout();
    ScratchSet::TearDown();
  }
  std::string printed;
};

TEST_F(StorageFaults, LoadTellsAbsentFromUnreadableFromDamaged) {
  std::string damaged = kGood;
  damaged[3] ^= 1;
  struct Case {
    const char* name;
    const std::string* content;  // null: no file
    const char* operation;       // failed on purpose, with error
    int error;
    int32_t code;
  };
  // A file that is there but fails to open must not be reported as absent: only the row without
  // content expects UDSM_NO_FILE.
  const Case cases[] = {
      {"good", &kGood, "", 0, UDSM_OK},
      {"absent", nullptr, "", 0, UDSM_NO_FILE},
      {"EIO on open", &kGood, "open", EIO, UDSM_UNREADABLE},
      {"EACCES on open", &kGood, "open", EACCES, UDSM_UNREADABLE},
      {"EIO on read", &kGood, "read", EIO, UDSM_UNREADABLE},
      {"damaged", &damaged, "", 0, UDSM_CHECKSUM_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SafeFile::MemoryMedium medium;
    SafeFile::UseMedium(&medium);
    if (c.content) medium.Plant(Host(kFile), *c.content);
    // An empty operation leaves the medium working, as in the "good", "absent" and "damaged" rows.
    if (*c.operation) medium.FailCalls(c.operation, "APP_NVRAM.dat", c.error, 1);
    // Declared after the medium, so it is destroyed first and StorageDone runs while the medium
    // still exists.
    StoreContext store;
    // Put before the load to show that neither a good nor a rejected file drops the entries
    // already in the context.
    UDSM_Put(store.context, "Kept", "1");
    EXPECT_EQ(UDSM_Load(store.context, kFile), c.code);
    EXPECT_EQ(store.Value("Kept"), "1");
    // A rejected file adds nothing; a good one everything.
    EXPECT_EQ(store.Value("SetupStep"), c.code == UDSM_OK ? "9" : "");
  }
}

TEST_F(StorageFaults, WhatIsNotARegularFileIsRefusedWithoutBlocking) {
  // symlink, mkfifo and create_directory make only the last part of a path, so the parent must
  // exist first.
  std::filesystem::create_directories(std::filesystem::path(Host(kFile)).parent_path());
  // The link's target is a good file: if the link were followed, the load would succeed and
  // SetupStep would be 9.
  WriteBytes("/elsewhere.dat", kGood);
  struct Case {
    const char* name;
    // An ASSERT that fails in one of these functions leaves only that function; the loop goes on
    // with the case.
    void (*plant)(const std::string& store, const std::string& target);
  };
  const Case cases[] = {
      {"symbolic link", [](const std::string& store, const std::string& target) {
         ASSERT_EQ(symlink(target.c_str(), store.c_str()), 0);
       }},
      // Opened the ordinary way, a FIFO without a writer blocks the start for ever.
      {"FIFO", [](const std::string& store, const std::string&) { ASSERT_EQ(mkfifo(store.c_str(), 0600), 0); }},
      {"folder", [](const std::string& store, const std::string&) { std::filesystem::create_directory(store); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes a planted folder as well, and of a link only the link itself, so /elsewhere.dat
    // survives.
    std::filesystem::remove_all(Host(kFile));
    c.plant(Host(kFile), Host("/elsewhere.dat"));
    StoreContext store;
    EXPECT_EQ(UDSM_Load(store.context, kFile), UDSM_NOT_REGULAR);
    EXPECT_EQ(store.Value("SetupStep"), "");
    EXPECT_EQ(UDSM_CopyVerified(kBackup, kFile), UDSM_NOT_REGULAR);
  }
  // Ends the capture of SetUp to read the messages; the new one started below gives TearDown
  // something to end.
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("APP_NVRAM.dat is not a regular file, refused"), std::string::npos) << out;
  ::testing::internal::CaptureStdout();
}

TEST_F(StorageFaults, APlantedLinkNeverRedirectsTheSave) {
  WriteBytes("/elsewhere.dat", "precious");
  std::filesystem::create_directories(std::filesystem::path(Host(kFile)).parent_path());
  struct Case {
    const char* name;
    std::string linkAt;
  };
  const Case cases[] = {{"temporary file", Host(kFile) + ".tmp"}, {"store", Host(kFile)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both names must be free, as symlink fails on an existing one, and the first case leaves a
    // regular file at the store's path.
    std::filesystem::remove(Host(kFile));
    std::filesystem::remove(Host(kFile) + ".tmp");
    ASSERT_EQ(symlink(Host("/elsewhere.dat").c_str(), c.linkAt.c_str()), 0);
    StoreContext store;
    // The result does not matter: the store is absent in the first case and a refused link in the
    // second, so nothing is added. UDSM_Save takes no path, and this is the only call that names
    // the store.
    UDSM_Load(store.context, kFile);
    UDSM_Put(store.context, "Language", "1");
    EXPECT_EQ(UDSM_Save(store.context), UDSM_OK);
    EXPECT_EQ(ReadBytes("/elsewhere.dat"), "precious");
    // is_regular_file follows links and would accept a link to a regular file, hence the separate
    // check for a link.
    EXPECT_FALSE(std::filesystem::is_symlink(Host(kFile)));
    EXPECT_TRUE(std::filesystem::is_regular_file(Host(kFile)));
    EXPECT_EQ(ReadBytes(kFile), WithFcs("[Language]=<1>\n"));
    EXPECT_FALSE(std::filesystem::is_symlink(Host(kFile) + ".tmp"));
  }
}

TEST_F(StorageFaults, TheBackupIsMadeOnlyFromAFileThatLoads) {
  std::string damaged = kGood;
  damaged.back() ^= 1;
  const std::string older = WithFcs("[Language]=<0>\n");
  struct Case {
    const char* name;
    std::string file;
    const std::string* backup;  // null: none
    // Content is expected to return false when there is no backup; the string then stays empty and
    // matches backupAfter as well.
    int32_t code;
    std::string backupAfter;  // empty: none
  };
  const Case cases[] = {
      {"missing backup", kGood, nullptr, UDSM_OK, kGood},
      {"older backup", kGood, &older, UDSM_OK, kGood},
      {"same backup", kGood, &kGood, UDSM_OK, kGood},
      {"damaged file", damaged, &older, UDSM_CHECKSUM_ERROR, older},
      {"damaged file, no backup", damaged, nullptr, UDSM_CHECKSUM_ERROR, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SafeFile::MemoryMedium medium;
    SafeFile::UseMedium(&medium);
    medium.Plant(Host(kFile), c.file);
    if (c.backup) medium.Plant(Host(kBackup), *c.backup);
    // An equal backup is not written again: writing it would fail here.
    if (c.backup == &kGood) medium.FailCalls("open", ".bakup.tmp", EIO, 1);
    EXPECT_EQ(UDSM_RefreshBackup(kBackup, kFile), c.code);
    std::string backup;
    EXPECT_EQ(medium.Content(Host(kBackup), backup), !c.backupAfter.empty());
    EXPECT_EQ(backup, c.backupAfter);
  }
}

TEST_F(StorageFaults, LeftoversOfACutAreRemoved) {
  // Appended, not added: GCC 12 warns falsely (-Warray-bounds) on a
  // temporary string plus a literal here.
  std::string leftover = kFile;
  leftover += ".tmp";
  WriteBytes(leftover, "half a fi");
  WriteBytes(kFile, kGood);
  // Takes the path of the store, not of the temporary file. The store itself must stay as it was.
  UDSM_RemoveLeftovers(kFile);
  EXPECT_FALSE(Exists(leftover));
  EXPECT_EQ(ReadBytes(kFile), kGood);
}

}  // namespace
