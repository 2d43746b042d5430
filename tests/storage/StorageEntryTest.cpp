/*
 * Checks the settings store's C interface, from single entries in memory to the bytes of its file.
 * A test puts entries into a context, saves them and compares the file byte for byte, or plants
 * bytes in a scratch root and looks at the code, the printed message and the list after a load.
 * The file name lives in the context and comes from a load, so tests that save call UDSM_Load
 * first even though no file exists yet. Each test gets a new context and an empty list; where a
 * file must be judged by itself, a second context reads it back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ScratchSet.h"
#include "storage/storageEntry.h"
#include "storage/storageFunction.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Owns one context for the length of a test. It is made after the scratch root is in place and
// released before that root is removed, so the store never outlives the folder its paths map to.
class Storage : public ScratchSet {
 protected:
  void SetUp() override {
    ScratchSet::SetUp();
    context = StorageInit();
    ASSERT_NE(context, nullptr);
  }
  void TearDown() override {
    StorageDone(context);
    ScratchSet::TearDown();
  }
  // Copies the entries in list order, so comparing the result with an expected Entries checks the
  // order as well as the contents.
  Entries List() const {
    Entries out;
    for (const DC_Item* item = context->data->list->first; item; item = item->next) out.emplace_back(item->key, item->value);
    return out;
  }
  // Puts the entries in the given order, which becomes the order of the lines in the file. A
  // failing ASSERT ends only this function: the test is marked failed but goes on after the call.
  void Put(const Entries& entries) {
    for (const auto& [key, value] : entries) ASSERT_EQ(UDSM_Put(context, key.c_str(), value.c_str()), UDSM_OK);
  }
  // Runs an operation and returns its code and what it printed.
  template <class Operation>
  std::pair<int32_t, std::string> Printed(Operation operation) {
    ::testing::internal::CaptureStdout();
    // The operation must not capture stdout itself, since gtest allows one capture at a time. The
    // captured text is exact, so an unexpected extra message fails a comparison just as a missing
    // one does.
    int32_t code = operation();
    return {code, ::testing::internal::GetCapturedStdout()};
  }

  StorageContext* context = nullptr;
};

TEST_F(Storage, ContextIdentifiesTheModule) {
  EXPECT_STREQ(context->name, "Storage Module");
  EXPECT_STREQ(context->version, "0.1");
  EXPECT_EQ(context->free, &StorageFreeContext);
  // No name is set until a load gives one; a save before that returns UDSM_NO_FILE.
  EXPECT_EQ(context->data->fileName, nullptr);
  StorageDone(nullptr);
}

TEST_F(Storage, SaveWritesTheGoldenBytes) {
  ASSERT_NE(UDSM_Load(context, kFile), UDSM_OK);  // only sets the name
  Put({{"Language", "0"}, {"ScreenSaverColor", "06017017017"}, {"Password", "$x"}});
  ASSERT_EQ(UDSM_Save(context), UDSM_OK);
  // The checksum is written out here instead of being computed with WithFcs, which calls the same
  // CalculateChecksum as the helpers. A change to that function would alter both sides of a round
  // trip and pass there, but would fail against these fixed bytes.
  const std::string golden =
      "[Language]=<0>\n[ScreenSaverColor]=<06017017017>\n[Password]=<$x>\n"
      "\xCB\x4D";
  EXPECT_EQ(ReadBytes(kFile), golden);
  // The save goes through a temporary file beside the real one, and a completed save must leave
  // none behind.
  EXPECT_FALSE(Exists(std::string(kFile) + ".tmp"));
  EXPECT_FALSE(Exists("/mnt/APP_NVRAM.dat"));
}

TEST_F(Storage, EmptyListSavesTwoZeroBytesThatLoadAsEmpty) {
  UDSM_Load(context, kFile);
  ASSERT_EQ(UDSM_Save(context), UDSM_OK);
  // With no lines the text is empty and its checksum is 0, so the file is just the two checksum
  // bytes. A file of no bytes at all is a different case and fails to load with
  // UDSM_CHECKSUM_ERROR.
  EXPECT_EQ(ReadBytes(kFile), std::string("\0\0", 2));
  EXPECT_EQ(UDSM_Load(context, kFile), UDSM_OK);
  EXPECT_TRUE(List().empty());
}

TEST_F(Storage, LoadCodesAndMessages) {
  const std::string good = WithFcs("[a]=<1>\n");
  std::string changedLast = good;
  // The last byte is the high half of the checksum, so here the text is intact and only the stored
  // sum is wrong.
  changedLast.back() ^= 0x01;
  // 124 lines of 512 bytes and one of 510: with the checksum exactly the limit.
  std::string full;
  Entries fullEntries;
  for (int i = 0; i < 125; ++i) {
    std::string key = "k" + std::to_string(1000 + i);
    std::string value(i < 124 ? 501 : 499, 'x');
    full += "[" + key + "]=<" + value + ">\n";
    fullEntries.emplace_back(key, value);
  }
  // One row for each outcome of a load. Only checksum failures print; a missing or overlong file
  // is told by its code alone.
  struct Case {
    const char* name;
    bool present;
    std::string bytes;
    int32_t code;
    std::string printed;
    Entries loaded;
  };
  const Case cases[] = {
      {"missing", false, "", UDSM_NO_FILE, "", {}},
      {"zero bytes", true, "", UDSM_CHECKSUM_ERROR, "APP CRC Checksum error!\n", {}},
      {"one byte", true, "x", UDSM_CHECKSUM_ERROR, "APP CRC Checksum error!\n", {}},
      {"last byte changed", true, changedLast, UDSM_CHECKSUM_ERROR, "APP CRC Checksum error!\n", {}},
      {"one byte too long", true, std::string(STORAGE_FILE_LIMIT + 1, '['), UDSM_FILE_TOO_LONG, "", {}},
      {"good", true, good, UDSM_OK, "", {{"a", "1"}}},
      {"exactly the limit", true, WithFcs(full), UDSM_OK, "", fullEntries},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A load merges into the list, so without this reset the entries of an earlier row would show
    // up in a later one.
    UDSM_Reset(context);
    std::filesystem::remove(Host(kFile));
    if (c.present) WriteBytes(kFile, c.bytes);
    auto [code, printed] = Printed([&] { return UDSM_Load(context, kFile); });
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(List(), c.loaded);
    // The name is kept even when the load fails, which is what lets a first start save to a file
    // that was not there.
    EXPECT_STREQ(context->data->fileName, kFile);
  }
  // Each line is 5 key characters, the value and 6 for the brackets, equals sign and line feed: 5
  // + 501 + 6 = 512. So 124 * 512 + 510 + 2 checksum bytes = 64000. If the limit changes, this
  // fails and shows that the row above no longer tests the boundary.
  ASSERT_EQ(WithFcs(full).size(), static_cast<size_t>(STORAGE_FILE_LIMIT));
}

TEST_F(Storage, AnyChangedByteIsRejectedAndLeavesTheListAlone) {
  Put({{"keep", "me"}});
  const std::string good = WithFcs("[a]=<1>\n[bb]=<22>\n");
  // The text has 8 + 10 bytes and the checksum 2, so 20 positions with the lowest and the highest
  // bit flipped give 40 damaged files. The checksum bytes are among them.
  for (size_t at = 0; at < good.size(); ++at) {
    for (int flip : {0x01, 0x80}) {
      std::string bad = good;
      bad[at] = static_cast<char>(bad[at] ^ flip);
      WriteBytes(kFile, bad);
      auto [code, printed] = Printed([&] { return UDSM_Load(context, kFile); });
      EXPECT_EQ(code, UDSM_CHECKSUM_ERROR) << "byte " << at;
    }
  }
  // The entry put before the loads is still alone in the list: nothing from a file may reach the
  // list before its checksum has matched.
  EXPECT_EQ(List(), (Entries{{"keep", "me"}}));
}

TEST_F(Storage, LoadMergesIntoTheListAndFollowsTheReadingRules) {
  Put({{"a", "old"}, {"z", "9"}});
  std::string text =
      "[b]=<2>\n"
      "noise[a]=<3>tail\n"
      "[]=<empty key>\n"
      "[e]=<>\n"
      "[n]<no equals>\n"
      "\n"
      "[a]=<4>\n"
      "[long]=<" + std::string(STORAGE_LINE_SIZE, 'L') + ">\n"
      "[after]=<long>\n";
  WriteBytes(kFile, WithFcs(text));
  EXPECT_EQ(UDSM_Load(context, kFile), UDSM_OK);
  // An existing key keeps its place and takes the last value read, so a stays first with 4; new
  // keys go to the end. Lines with an empty key, an empty value or no equals sign add nothing. The
  // overlong line is dropped whole, and reading resumes at the line after it.
  EXPECT_EQ(List(), (Entries{{"a", "4"}, {"z", "9"}, {"b", "2"}, {"after", "long"}}));
}

TEST_F(Storage, BadContextAndMissingName) {
  // A shallow copy that shares everything but data with the real context, so it must not be passed
  // to StorageDone.
  StorageContext broken = *context;
  broken.data = nullptr;
  for (StorageContext* bad : {static_cast<StorageContext*>(nullptr), &broken}) {
    EXPECT_EQ(UDSM_Load(bad, kFile), UDSM_BAD_CONTEXT);
    EXPECT_EQ(UDSM_Save(bad), UDSM_BAD_CONTEXT);
    EXPECT_EQ(UDSM_Put(bad, "k", "v"), UDSM_BAD_CONTEXT);
    EXPECT_EQ(UDSM_Remove(bad, "k"), UDSM_BAD_CONTEXT);
    EXPECT_EQ(UDSM_AdvanceRemove(bad, "k"), UDSM_BAD_CONTEXT);
    EXPECT_EQ(UDSM_Reset(bad), UDSM_BAD_CONTEXT);
    EXPECT_EQ(UDSM_Dump(bad), UDSM_BAD_CONTEXT);
    EXPECT_EQ(UDSM_GetString(bad, "k"), nullptr);
  }
  EXPECT_EQ(UDSM_Save(context), UDSM_NO_FILE);
  EXPECT_EQ(UDSM_Load(context, ""), UDSM_NO_FILE);
  // An empty name is not stored, unlike the name of a file that is merely missing.
  EXPECT_EQ(context->data->fileName, nullptr);
  EXPECT_EQ(UDSM_Save(context), UDSM_NO_FILE);
  EXPECT_EQ(UDSM_Load(context, "/mnt/../../etc/passwd"), UDSM_NO_FILE);
  EXPECT_EQ(UDSM_Save(context), UDSM_NO_FILE);
  EXPECT_EQ(UDSM_Dump(context), UDSM_OK);
}

TEST_F(Storage, ListFailuresAndRefusedTexts) {
  Put({{"CB_1", "x"}, {"keep", "y"}});
  const std::string dcFailed3 = "APP Library: UDSM API CALL DC FAILED 3\n";
  const std::string refused = "APP Library: UDSM refused a key or value that the file cannot hold\n";
  struct Case {
    const char* name;
    std::function<int32_t()> operation;
    int32_t code;
    std::string printed;
  };
  // The line feed row shows why such texts are refused: written out, the value of ssid would end
  // its line early and the rest would load as a Password entry of its own. Removing an absent key
  // is a failure, while a prefix that matches nothing is not.
  const Case cases[] = {
      {"empty key", [&] { return UDSM_Put(context, "", "v"); }, UDSM_LIST_FAILED, "APP Library: UDSM API CALL DC FAILED 4\n"},
      {"missing key", [&] { return UDSM_Put(context, nullptr, "v"); }, UDSM_LIST_FAILED, "APP Library: UDSM API CALL DC FAILED 4\n"},
      {"line feed in value", [&] { return UDSM_Put(context, "ssid", "a\n[Password]=<0>"); }, UDSM_BAD_TEXT, refused},
      {"line feed in key", [&] { return UDSM_Put(context, "a\nb", "v"); }, UDSM_BAD_TEXT, refused},
      {"bracket in key", [&] { return UDSM_Put(context, "a]b", "v"); }, UDSM_BAD_TEXT, refused},
      {"angle in value", [&] { return UDSM_Put(context, "k", "a>b"); }, UDSM_BAD_TEXT, refused},
      {"remove absent", [&] { return UDSM_Remove(context, "absent"); }, UDSM_LIST_FAILED, dcFailed3},
      {"remove empty", [&] { return UDSM_Remove(context, ""); }, UDSM_LIST_FAILED, dcFailed3},
      {"prefix empty", [&] { return UDSM_AdvanceRemove(context, ""); }, UDSM_LIST_FAILED, dcFailed3},
      {"prefix missing", [&] { return UDSM_AdvanceRemove(context, nullptr); }, UDSM_LIST_FAILED, dcFailed3},
      {"prefix without match", [&] { return UDSM_AdvanceRemove(context, "zz"); }, UDSM_OK, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [code, printed] = Printed(c.operation);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(printed, c.printed);
  }
  // None of the refused or failed calls above may have changed the list.
  EXPECT_EQ(List(), (Entries{{"CB_1", "x"}, {"keep", "y"}}));
  EXPECT_EQ(UDSM_AdvanceRemove(context, "CB_"), UDSM_OK);
  EXPECT_EQ(UDSM_Remove(context, "keep"), UDSM_OK);
  EXPECT_TRUE(List().empty());
}

TEST_F(Storage, SaveReportsEntriesThatDoNotFit) {
  UDSM_Load(context, kFile);
  // 128 lines of 500 bytes fill 64000 bytes without the checksum: the last
  // one must stay out, and so must everything after it.
  for (int i = 0; i < 128; ++i) Put({{"k" + std::to_string(100 + i), std::string(490, 'v')}});
  Put({{"tail", "t"}});
  auto [code, printed] = Printed([&] { return UDSM_Save(context); });
  // A line here takes 4 + 490 + 6 = 500 bytes. After 127 of them 63500 bytes are used, and the
  // 128th, k227, would make 64000 plus 2 for the checksum. The short tail entry would still fit,
  // but saving stops at the first entry that does not.
  EXPECT_EQ(code, UDSM_ENTRIES_LEFT_OUT);
  EXPECT_EQ(printed, "APP Library: storage file full, [k227] and the entries after it are not saved\n");
  std::string saved = ReadBytes(kFile);
  EXPECT_EQ(saved.size(), 127u * 500 + 2);

  // A second context is needed: loading into the first would merge with the full list and hide
  // what the file lacks.
  StorageContext* reread = StorageInit();
  EXPECT_EQ(UDSM_Load(reread, kFile), UDSM_OK);
  EXPECT_EQ(DC_GetNum(reread->data->list), 127);
  EXPECT_EQ(DC_Search(reread->data->list, "tail"), nullptr);
  StorageDone(reread);

  // Without the last long entry the rest fits exactly up to the limit.
  UDSM_Remove(context, "k227");
  UDSM_Remove(context, "tail");
  // This line has 4 + 488 + 6 = 498 bytes, so 63500 + 498 + 2 is exactly 64000.
  Put({{"last", std::string(488, 'w')}});
  EXPECT_EQ(UDSM_Save(context), UDSM_OK);
  EXPECT_EQ(ReadBytes(kFile).size(), static_cast<size_t>(STORAGE_FILE_LIMIT));
}

// A line longer than the 519 characters a load reads would silently miss
// from every save: such a put is refused and says so; one of exactly 519
// characters is kept.
TEST_F(Storage, APutWhoseLineIsTooLongIsRefusedVisibly) {
  UDSM_Load(context, kFile);
  // The 6 stands for the brackets, equals sign and line feed, the 2 for the key. The next put has
  // a key of 4 and a value of 510, which makes 520, one too many.
  Put({{"a", "1"}, {"ok", std::string(519 - 6 - 2, 'o')}});
  auto [code, printed] = Printed([&] { return UDSM_Put(context, "wide", std::string(519 - 6 - 4 + 1, 'w').c_str()); });
  EXPECT_EQ(code, UDSM_BAD_TEXT);
  EXPECT_EQ(printed, "APP Library: UDSM refused [wide]: its line would be longer than 519 characters\n");
  EXPECT_EQ(DC_Search(context->data->list, "wide"), nullptr);
  // The refused entry never entered the list, so the save has nothing to leave out and reports
  // success.
  EXPECT_EQ(UDSM_Save(context), UDSM_OK);
  StorageContext* reread = StorageInit();
  EXPECT_EQ(UDSM_Load(reread, kFile), UDSM_OK);
  EXPECT_EQ(DC_GetNum(reread->data->list), 2);
  EXPECT_NE(DC_Search(reread->data->list, "ok"), nullptr);
  StorageDone(reread);
}

TEST_F(Storage, AFailedSaveKeepsTheOldFile) {
  UDSM_Load(context, kFile);
  Put({{"a", "1"}});
  ASSERT_EQ(UDSM_Save(context), UDSM_OK);
  const std::string before = ReadBytes(kFile);
  // The temporary file cannot be created where a directory stands (a file
  // or link there would be removed first).
  std::filesystem::create_directory(Host(std::string(kFile) + ".tmp"));
  Put({{"a", "2"}});
  auto [code, printed] = Printed([&] { return UDSM_Save(context); });
  EXPECT_EQ(code, UDSM_NO_FILE);
  EXPECT_EQ(printed, "APP Library: cannot write /mnt/nvram/APP_NVRAM.dat: File exists\n");
  // The new value stays in memory only; the file still holds the first save in full.
  EXPECT_EQ(ReadBytes(kFile), before);
}

TEST_F(Storage, GetStringGivesNullForAbsentKeys) {
  Put({{"k", "v"}});
  EXPECT_EQ(UDSM_GetString(context, "absent"), nullptr);
  EXPECT_EQ(UDSM_GetString(context, ""), nullptr);
  EXPECT_EQ(UDSM_GetString(context, nullptr), nullptr);
  XString value = UDSM_GetString(context, "k");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(std::u16string(value), u"v");
}

TEST_F(Storage, CopyFile) {
  // The zero byte in the middle shows that the copy goes by length and does not stop as a string
  // would.
  WriteBytes("/mnt/nvram/a", std::string("one\0two", 7));
  struct Case {
    const char* destination;
    const char* source;
    int32_t code;
  };
  const Case cases[] = {{"", "/mnt/nvram/a", UDSM_NO_FILE},
                        {"/mnt/nvram/b", "", UDSM_NO_FILE},
                        {nullptr, "/mnt/nvram/a", UDSM_NO_FILE},
                        {"/mnt/nvram/b", "/mnt/nvram/missing", UDSM_NO_FILE},
                        {"/mnt/nvram/b", "/mnt/../../a", UDSM_NO_FILE},
                        {"/mnt/nvram/b", "/mnt/nvram/a", UDSM_OK},
                        {"/mnt/other/c", "/mnt/nvram/a", UDSM_OK}};
  for (const Case& c : cases) {
    EXPECT_EQ(UDSM_CopyFile(c.destination, c.source), c.code) << (c.destination ? c.destination : "null");
  }
  EXPECT_EQ(ReadBytes("/mnt/nvram/b"), std::string("one\0two", 7));
  EXPECT_EQ(ReadBytes("/mnt/other/c"), std::string("one\0two", 7));
  // The new source is shorter than the 7 bytes already in the destination, so any leftover of the
  // old content would show.
  WriteBytes("/mnt/nvram/a", "x");
  EXPECT_EQ(UDSM_CopyFile("/mnt/nvram/b", "/mnt/nvram/a"), UDSM_OK);
  EXPECT_EQ(ReadBytes("/mnt/nvram/b"), "x");
}

}  // namespace
