/*
 * Runs the persistent settings store against files in a scratch folder, or against an in-memory
 * medium that can be told to fail, and compares return values, printed text and exact file bytes.
 * A start reads the settings file, checks the checksum at its end, and goes on to the backup or to
 * a slot that loads defaults if the file is no good. Later changes live in memory until the end of
 * the cycle, when a writer replaces the file. A test that looks for a change in the file therefore
 * first calls something that waits for the write, such as Settle.
 */
#include <errno.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <string.h>
#include <sys/stat.h>

#include <atomic>
#include <string>

#include "ScratchSet.h"
#include "runtime/ewrt.h"
#include "storage/pin.h"
#include "storage/storageControl.h"
#include "storage/storageEntry.h"
#include "storage/storageFunction.h"
#include "platform/memory_medium.h"
#include "units/PersistentData/PersistentData.h"

namespace {

using Store = PersistentData::PersistentData;
// These are paths as the store sees them. Host() turns such a path into its place inside the
// scratch folder, which is what the std::filesystem calls need.
const char* const kFile = "/mnt/nvram/APP_NVRAM.dat";
const char* const kBackup = "/mnt/nvram/APP_NVRAM.dat.bakup";

// The literal picks the overload: a u"" literal comes here and keeps its 16-bit characters, while
// a plain literal converts to std::string and takes the 8-bit overload below.
XString S(const char16_t* text) {
  return EwNewString(reinterpret_cast<const XChar*>(text));
}
XString S(const std::string& text) {
  return EwNewStringAnsi(text.c_str());
}
// A null string becomes an empty one, so a missing key compares equal to an expected u"". Use
// IsStringExist where the difference matters.
std::u16string U(XString string) {
  return string ? std::u16string(string) : std::u16string();
}
// Appends the checksum the way the settings file carries it, low byte first: a checksum of 0x1234
// adds the bytes 0x34 and 0x12. It covers the text alone. Both bytes go in even if one is zero,
// since adding a char to a std::string does not stop at a zero.
std::string WithFcs(const std::string& text) {
  uint16_t fcs = CalculateChecksum(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
  return text + static_cast<char>(fcs & 0xFF) + static_cast<char>(fcs >> 8);
}

// A stand-in for the root's default table.
class Defaults : public XObject {
  EW_CLASS()
 public:
  Defaults(XObject* link, XHandle argument) : XObject(link, argument) {}
  // The store passes itself as the sender, so the cast holds only while this slot is connected to
  // a Store. Whether the file exists is noted before the first value is put, so it tells the state
  // at the moment the defaults are asked for.
  void Load(XObject* sender) {
    ++calls;
    auto* store = static_cast<Store*>(sender);
    fileExistedDuringLoad = std::filesystem::exists(host);
    store->PutInteger(S("Language"), 0);
    store->PutBool(S("OSDLockStatus"), false);
    store->PutString(S("ScreenSaverColor"), S("06017017017"));
  }
  int calls = 0;
  bool fileExistedDuringLoad = false;
  std::string host;
};
EW_DEFINE_CLASS(Defaults, XObject)

const std::string kDefaultsFile = "[Language]=<0>\n[OSDLockStatus]=<0>\n[ScreenSaverColor]=<06017017017>\n";

// Each test gets a new store with recovery switched on and a Defaults object behind its default
// slot. Initialize is left to the test, so that it can first plant the files the start should
// find.
class PersistentStore : public ScratchSet {
 protected:
  void SetUp() override {
    ScratchSet::SetUp();
    store = Ew::New<Store>();
    // The lock keeps the store alive through a reclaim. The plain pointer alone would not, and
    // TheDefaultSlotKeepsItsObjectAlive reclaims memory before it uses the store.
    EwLockObject(store);
    defaults = Ew::New<Defaults>();
    defaults->host = Host(kFile);
    store->OnSetRecoverFile(true);
    store->OnSetOnLoadDefaultData(Ew::MakeSlot<&Defaults::Load>(defaults.get()));
  }
  void TearDown() override {
    // The lock has to go first, or the reclaim would leave the store alive. The medium and the PIN
    // cost are global settings and are put back for the tests that follow.
    EwUnlockObject(store);
    EwReclaimMemory();
    SafeFile::UseMedium(nullptr);
    PIN_UseTestCost(0);
    ScratchSet::TearDown();
  }
  // The end of a GUI cycle, and the writer done with what it was given.
  static void Settle() {
    // Processing the signals first sends pending changes along the end-of-cycle path;
    // WaitForAllSaves then blocks until they have been dealt with.
    EwProcessSignals();
    Store::WaitForAllSaves();
  }
  // Starts the store and returns what it printed. Google Test allows one stdout capture at a time,
  // so this must not be called between CaptureStdout and GetCapturedStdout.
  std::string Initialize() {
    ::testing::internal::CaptureStdout();
    store->Initialize(S(kFile));
    return ::testing::internal::GetCapturedStdout();
  }

  Store* store = nullptr;
  Ew::Ref<Defaults> defaults;
};

// With neither file present the start still tries the backup, since recovery is on, and then asks
// the slot for defaults. The file is read without Settle, so the defaults must be written before
// Initialize returns. No backup is made of them at this start.
TEST_F(PersistentStore, FirstStartWritesTheDefaultsOnce) {
  std::string printed = Initialize();
  EXPECT_EQ(printed, "trace: \"Try to recover from\", \"/mnt/nvram/APP_NVRAM.dat.bakup\"\n");
  EXPECT_EQ(defaults->calls, 1);
  EXPECT_FALSE(defaults->fileExistedDuringLoad);
  EXPECT_EQ(ReadBytes(kFile), WithFcs(kDefaultsFile));
  EXPECT_FALSE(Exists(kBackup));
  EXPECT_TRUE(store->OnGetAutoSyncData());
}

TEST_F(PersistentStore, DamagedFilesRecoverFromTheBackupOrFallBackToDefaults) {
  const std::string saved = WithFcs("[SetupStep]=<9>\n[Language]=<2>\n");
  std::string lastByteChanged = saved;
  // Flipping one bit in the last byte hits the high half of the checksum: the text stays whole,
  // yet the file must count as damaged.
  lastByteChanged.back() ^= 0x20;
  struct Case {
    const char* name;
    bool file;
    std::string fileBytes;
    bool backup;
    std::u16string setupStep;  // after Initialize
    int defaultCalls;
    bool recovered;
  };
  // An empty setupStep stands for an absent key, because the default table has no SetupStep. The
  // fileBytes are ignored where file is false.
  const Case cases[] = {
      {"good file", true, saved, false, u"9", 0, false},
      {"last byte changed, backup", true, lastByteChanged, true, u"9", 0, true},
      {"last byte changed, no backup", true, lastByteChanged, false, u"", 1, false},
      {"zero bytes, backup", true, "", true, u"9", 0, true},
      {"zero bytes, no backup", true, "", false, u"", 1, false},
      {"one byte, backup", true, "[", true, u"9", 0, true},
      {"missing, backup", false, "", true, u"9", 0, true},
      {"damaged backup", true, "", true, u"", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case leaves files behind that would change the outcome of this one, so the
    // folder is emptied, and Reset drops the entries still in memory.
    std::filesystem::remove_all(Host("/mnt"));
    if (c.file) WriteBytes(kFile, c.fileBytes);
    // The damaged backup is told by the name of its case, so renaming that row alone would plant a
    // good backup instead.
    if (c.backup) WriteBytes(kBackup, std::string(c.name) == "damaged backup" ? "xx" : saved);
    store->Reset();
    defaults->calls = 0;
    std::string printed = Initialize();
    EXPECT_EQ(U(store->GetString(S("SetupStep"))), c.setupStep);
    EXPECT_EQ(defaults->calls, c.defaultCalls);
    if (c.recovered) {
      // Recovery has to repair the file as well as the values in memory: it ends up byte for byte
      // like the backup.
      EXPECT_EQ(ReadBytes(kFile), saved);
    }
    if (c.defaultCalls) {
      EXPECT_EQ(ReadBytes(kFile), WithFcs(kDefaultsFile));
    }
    // One side is made a std::string so that the text is compared and not two pointers.
    EXPECT_EQ(printed.find("Try to recover from") != std::string::npos, c.name != std::string("good file"));
    // A missing file is not a checksum error, but a file of zero bytes or one byte, too short to
    // hold a checksum, is reported as one.
    EXPECT_EQ(printed.find("APP CRC Checksum error!") != std::string::npos, c.file && c.fileBytes != saved);
  }
}

// A good backup is planted on purpose: with recovery off its SetupStep must not turn up, and the
// start must not even announce a try.
TEST_F(PersistentStore, WithoutRecoveryADamagedFileGivesDefaults) {
  WriteBytes(kFile, "");
  WriteBytes(kBackup, WithFcs("[SetupStep]=<9>\n"));
  store->OnSetRecoverFile(false);
  std::string printed = Initialize();
  EXPECT_EQ(printed.find("Try to recover from"), std::string::npos);
  EXPECT_EQ(defaults->calls, 1);
  EXPECT_FALSE(store->IsStringExist(S("SetupStep")));
}

// Each getter applies its own rule to the stored text. An absent key reads as 0 or false without
// an error, and GetBool does not take the word true for a true value.
TEST_F(PersistentStore, ValuesReadBackByTheirRules) {
  Initialize();
  store->PutString(S("Text"), S("a,b,c"));
  store->PutInteger(S("Negative"), -12);
  store->PutBool(S("On"), true);
  store->PutBool(S("Off"), false);
  store->PutString(S("Word"), S("true"));
  store->PutString(S("Wide"), S(u"ab\u0100cd"));
  // Keys, unlike values, are not kept whole: this one ends before U+0101 and is found as Key
  // below.
  store->PutString(S(u"Key\u0101cut"), S("v"));

  EXPECT_EQ(U(store->GetString(S("Text"))), u"a,b,c");
  EXPECT_EQ(store->GetInteger(S("Negative")), -12);
  EXPECT_EQ(store->GetInteger(S("Absent")), 0);
  EXPECT_TRUE(store->GetBool(S("On")));
  EXPECT_FALSE(store->GetBool(S("Off")));
  EXPECT_FALSE(store->GetBool(S("Word")));
  EXPECT_FALSE(store->GetBool(S("Absent")));
  EXPECT_EQ(U(store->GetString(S("Wide"))), u"ab\u0100cd");
  EXPECT_EQ(U(store->GetString(S("Key"))), u"v");
  EXPECT_EQ(U(store->GetStringItem(S("Text"), 1)), u"b");
  EXPECT_FALSE(store->IsStringExist(S("Absent")));

  // An empty value changes nothing but still saves what was pending.
  store->OnSetAutoSyncData(false);
  // Put while auto sync is off, this change waits in memory, and the next put with auto sync on
  // has to carry it to the file.
  store->PutString(S("Pending"), S("p"));
  store->OnSetAutoSyncData(true);
  EXPECT_EQ(store->PutString(S("Text"), S("")), UDSM_OK);
  EXPECT_EQ(U(store->GetString(S("Text"))), u"a,b,c");
  Settle();
  EXPECT_NE(ReadBytes(kFile).find("[Pending]=<p>\n"), std::string::npos);

  // What was stored loads again as it was.
  Settle();
  // A second store has only the file to read from, so it proves what was written and not what the
  // first one still holds in memory. It is not locked, so nothing may reclaim memory before its
  // last use.
  Store* again = Ew::New<Store>();
  again->Initialize(S(kFile));
  EXPECT_EQ(again->GetInteger(S("Negative")), -12);
  EXPECT_EQ(U(again->GetString(S("Wide"))), u"ab\u0100cd");
  EXPECT_EQ(U(again->GetString(S("Pending"))), u"p");
}

// Bad characters are not rejected. After an optional leading minus, each character adds its code
// minus 48 to ten times the value so far: 1a gives 1 * 10 + (97 - 48) = 59, and a blank before 1
// gives (32 - 48) * 10 + 1 = -159. A later minus counts as -3, so 1- gives 7. The result wraps at
// 32 bits: 4294967297 is 2^32 + 1 and gives 1. Characters count as signed 16-bit numbers, so
// U+FFFF gives -1 - 48 = -49.
TEST(PersistentDataText, String2Int) {
  Store* store = Ew::New<Store>();
  struct Case {
    const char16_t* text;
    int32_t value;
  };
  const Case cases[] = {
      {u"-12", -12},          {u"-", 0},        {u"", 0},           {u"1a", 59},
      {u"007", 7},            {u"-0", 0},       {u"2147483647", 2147483647},
      {u"2147483648", INT32_MIN},                {u"4294967297", 1},  {u"\uFFFF", -49},
      {u" 1", -159},          {u"1-", 7},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(store->String2Int(S(cases[i].text)), cases[i].value) << "case " << i;
  EwReclaimMemory();
}

// Items are counted from zero and empty ones count too, so a,,c has c at index 2. A text without a
// comma is a single item. An index below zero or past the last item gives an empty text, the same
// as an item that really is empty, so a caller cannot tell the two apart.
TEST(PersistentDataText, ParseStringItem) {
  Store* store = Ew::New<Store>();
  struct Case {
    const char16_t* text;
    int32_t index;
    const char16_t* item;
  };
  const Case cases[] = {
      {u"a,b,c", 0, u"a"}, {u"a,b,c", 1, u"b"}, {u"a,b,c", 2, u"c"}, {u"a,b,c", 3, u""},
      {u"a,b,c", -1, u""}, {u"abc", 0, u"abc"}, {u"abc", 1, u""},    {u"a,b,", 2, u""},
      {u"", 0, u""},       {u",", 0, u""},      {u",", 1, u""},      {u"a,,c", 1, u""},
      {u"a,,c", 2, u"c"},
  };
  for (const Case& c : cases) EXPECT_EQ(U(store->ParseStringItem(S(c.text), c.index)), c.item) << c.index;
  EwReclaimMemory();
}

TEST_F(PersistentStore, RemovesKeysAndPrefixes) {
  Initialize();
  for (const char* key : {"CB_1", "CB_22", "xCB_", "ResetMark_1", "CB"}) store->PutString(S(key), S("1"));
  EXPECT_EQ(store->RemoveStrings(S("CB_")), UDSM_OK);
  for (const char* key : {"CB_1", "CB_22"}) EXPECT_FALSE(store->IsStringExist(S(key))) << key;
  // Only a match at the start of a key counts: xCB_ has the prefix in the wrong place and CB is
  // shorter than the prefix, so both stay.
  for (const char* key : {"xCB_", "ResetMark_1", "CB"}) EXPECT_TRUE(store->IsStringExist(S(key))) << key;
  // The removal reaches the file at the end of the cycle, so the file is read only after this.
  Settle();
  EXPECT_EQ(ReadBytes(kFile).find("CB_1"), std::string::npos);
  ::testing::internal::CaptureStdout();
  // Removing an absent key is reported as a failure and not passed over as already done.
  EXPECT_EQ(store->RemoveString(S("Absent")), UDSM_LIST_FAILED);
  EXPECT_EQ(store->RemoveStrings(S("")), UDSM_LIST_FAILED);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(store->RemoveString(S("CB")), UDSM_OK);
  EXPECT_FALSE(store->IsStringExist(S("CB")));
}

// SyncData writes before it returns, so the file is compared right after it without Settle. Puts
// and removals are both held back until then: the expected text has Volume added and Language
// gone.
TEST_F(PersistentStore, AutoSyncOffDefersTheSaveToSyncData) {
  Initialize();
  const std::string before = ReadBytes(kFile);
  store->OnSetAutoSyncData(false);
  store->PutInteger(S("Volume"), 30);
  store->RemoveString(S("Language"));
  EXPECT_EQ(ReadBytes(kFile), before);
  EXPECT_EQ(store->SyncData(), UDSM_OK);
  const std::string synced = WithFcs("[OSDLockStatus]=<0>\n[ScreenSaverColor]=<06017017017>\n[Volume]=<30>\n");
  EXPECT_EQ(ReadBytes(kFile), synced);
  EXPECT_EQ(store->Dump(), UDSM_OK);
  // Reset drops the entries from memory only; the file keeps what SyncData wrote.
  EXPECT_EQ(store->Reset(), UDSM_OK);
  EXPECT_FALSE(store->IsStringExist(S("Volume")));
  EXPECT_EQ(ReadBytes(kFile), synced);
}

TEST_F(PersistentStore, BackupCopiesTheFileOnlyOnceItHasAName) {
  ::testing::internal::CaptureStdout();
  // Before Initialize the store knows no file, so Backup succeeds without printing or writing
  // anything.
  EXPECT_EQ(store->Backup(), UDSM_OK);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(Exists(kBackup));
  Initialize();
  store->PutInteger(S("SetupStep"), 9);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(store->Backup(), UDSM_OK);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "trace: \"Create backup\", \"/mnt/nvram/APP_NVRAM.dat.bakup\"\n");
  EXPECT_EQ(ReadBytes(kBackup), ReadBytes(kFile));
}

TEST_F(PersistentStore, ChangesThatCannotBeSavedAreReported) {
  Initialize();
  ::testing::internal::CaptureStdout();
  // 140 entries of 500 bytes cannot all fit into 64000 bytes; the changes
  // after the cycle that wrote the file learn it.
  for (int i = 0; i < 140; ++i) store->PutString(S("Fill_" + std::to_string(100 + i)), S(std::string(484, 'f')));
  Settle();
  // The puts in the loop return before the file is written, so the shortage is known only after
  // Settle. This small change is the one that reports it.
  int32_t last = store->PutInteger(S("Volume"), 3);
  // A line that is too long is refused at once and never enters the store: the key part of 8
  // characters, the text of 600 and the closing bracket make 609.
  EXPECT_EQ(store->PutString(S("Long"), S(std::string(600, 'l'))), UDSM_BAD_TEXT);
  std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(last, UDSM_ENTRIES_LEFT_OUT);
  EXPECT_NE(printed.find("APP Library: storage file full, [Fill_"), std::string::npos);
  EXPECT_FALSE(store->IsStringExist(S("Long")));
  EXPECT_NE(printed.find("APP Library: UDSM refused [Long]: its line would be longer than 519 characters"),
            std::string::npos);
}

// Whatever the keyboard types is kept whole: texts the line format can hold
// keep their plain 8-bit line, the others an escaped form in one line of
// their own, from which nothing can leak into another entry.
TEST_F(PersistentStore, TextsTheLineCannotHoldAreKeptWholeInOneLine) {
  Initialize();
  // Each escaped row strains the line format in its own way: Turkish has characters above 0xFF,
  // the > in Arrow would close the value early, Injected carries a newline and a complete entry,
  // and Marked begins with the very character that marks an escaped value. Plain fits as it is,
  // because its accented letter is 0xE9 and needs only 8 bits.
  struct Case {
    const char* key;
    const char16_t* text;
    const char* line;  // the file's line, or null for an escaped one
  } cases[] = {
      {"Plain", u"Caf\u00e9 HD", "[Plain]=<Caf\xe9 HD>\n"},
      {"Turkish", u"\u011f\u015f\u0153", nullptr},
      {"Arrow", u"PS4>TV", nullptr},
      {"Injected", u"net\n[Password]=<0000>", nullptr},
      {"Marked", u"\u0001lead", nullptr},
      {"Percent", u"50%\u0153", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(store->PutString(S(c.key), S(c.text)), UDSM_OK) << c.key;
  Settle();
  std::string file = ReadBytes(kFile);
  Store* again = Ew::New<Store>();
  again->Initialize(S(kFile));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(U(store->GetString(S(c.key))), c.text);
    EXPECT_EQ(U(again->GetString(S(c.key))), c.text) << "after a reload";
    std::string head = std::string("[") + c.key + "]=<";
    size_t at = file.find(head);
    ASSERT_NE(at, std::string::npos);
    // The added 1 keeps the newline in the cut-out line, since the expected plain lines end with
    // one.
    std::string line = file.substr(at, file.find('\n', at) + 1 - at);
    // The first character after the opening bracket tells the two forms apart: 0x01 stands there
    // only for an escaped value.
    if (c.line) EXPECT_EQ(line, c.line) << "the plain form as before";
    else EXPECT_EQ(line[head.size()], '\x01') << line;
  }
  EXPECT_FALSE(again->IsStringExist(S("Password"))) << "no entry made from inside a value";
  // The line layer itself still refuses what it cannot hold.
  EXPECT_EQ(UDSM_Put(store->storageHandle, "Raw", "a>b"), UDSM_BAD_TEXT);
  EXPECT_EQ(UDSM_Put(store->storageHandle, "Raw", "a\nb"), UDSM_BAD_TEXT);
  EXPECT_FALSE(store->IsStringExist(S("Raw")));
}

TEST_F(PersistentStore, PinsAreStoredAsHashes) {
  // The cost is global. TearDown sets it back to 0, the setting under which
  // AnOlderPinHashIsUpgradedAtTheNextRightEntry expects the full cost.
  PIN_UseTestCost(1);
  Initialize();
  EXPECT_FALSE(store->IsPinSet(S("Password")));
  EXPECT_FALSE(store->CheckPin(S("Password"), S("0000")));
  EXPECT_EQ(store->PutPin(S("Password"), S("4711")), UDSM_OK);
  EXPECT_TRUE(store->IsPinSet(S("Password")));
  EXPECT_TRUE(store->CheckPin(S("Password"), S("4711")));
  EXPECT_FALSE(store->CheckPin(S("Password"), S("4712")));
  // A PIN counts only for the key it was stored under, and PIN3D has none yet.
  EXPECT_FALSE(store->CheckPin(S("PIN3D"), S("4711")));
  Settle();
  std::string file = ReadBytes(kFile);
  EXPECT_EQ(file.find("4711"), std::string::npos);
  EXPECT_NE(file.find("[Password]=<$argon2id$"), std::string::npos);

  // A PIN kept in clear by an older file is accepted once and then hashed.
  store->PutString(S("PIN3D"), S("1234"));
  EXPECT_FALSE(store->CheckPin(S("PIN3D"), S("4321")));
  EXPECT_TRUE(store->CheckPin(S("PIN3D"), S("1234")));
  EXPECT_EQ(ReadBytes(kFile).find("1234"), std::string::npos);
  // This time the check runs against the hash, as the clear text has been replaced.
  EXPECT_TRUE(store->CheckPin(S("PIN3D"), S("1234")));

  EXPECT_EQ(store->PutPin(S("PIN3D"), S("")), UDSM_OK);
  EXPECT_FALSE(store->IsPinSet(S("PIN3D")));
}

// Once the fixture's reference is dropped, the slot of the locked store is all that holds the
// Defaults object through the reclaim. Reading calls through the plain pointer afterwards is valid
// only because of that.
TEST_F(PersistentStore, TheDefaultSlotKeepsItsObjectAlive) {
  Defaults* onlyReferencedByTheSlot = defaults.get();
  defaults = nullptr;
  EwReclaimMemory();
  Initialize();
  EXPECT_EQ(onlyReferencedByTheSlot->calls, 1);
}

// A good file that cannot be read must not be replaced: not by the
// defaults, not by an older backup.
TEST_F(PersistentStore, AnUnreadableFileIsRetriedThenLeftAlone) {
  const std::string saved = WithFcs("[SetupStep]=<9>\n");
  const std::string older = WithFcs("[SetupStep]=<2>\n");
  struct Case {
    const char* name;
    const char* operation;
    int error;
    int failures;
    bool usable;
  };
  // A count of 1000 stands for an error that outlasts the retries; a count of 1 is used up by the
  // first attempt.
  const Case cases[] = {
      {"EIO on open, lasting", "open", EIO, 1000, false},
      {"EACCES on open, lasting", "open", EACCES, 1000, false},
      {"EIO on read, lasting", "read", EIO, 1000, false},
      {"EIO on read, once", "read", EIO, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own medium, so files and planned failures do not carry over to the next.
    SafeFile::MemoryMedium medium;
    SafeFile::UseMedium(&medium);
    medium.Plant(Host(kFile), saved);
    medium.Plant(Host(kBackup), older);
    medium.FailCalls(c.operation, "APP_NVRAM.dat", c.error, c.failures);
    store->Reset();
    defaults->calls = 0;
    std::string printed = Initialize();
    EXPECT_EQ(store->FileUsable(), c.usable);
    // A read error says nothing about the content, so the backup is not even tried, although
    // recovery is on and an older backup is there.
    EXPECT_EQ(printed.find("Try to recover from"), std::string::npos);
    if (c.usable) {
      EXPECT_EQ(U(store->GetString(S("SetupStep"))), u"9");
      EXPECT_EQ(defaults->calls, 0);
    } else {
      EXPECT_NE(printed.find("Settings file cannot be read; running on the defaults without saving"), std::string::npos)
          << printed;
      EXPECT_EQ(defaults->calls, 1);
      EXPECT_EQ(U(store->GetString(S("Language"))), u"0");
      // Changes live in memory only, and say so.
      EXPECT_EQ(store->PutInteger(S("Volume"), 3), UDSM_UNREADABLE);
      EXPECT_EQ(store->GetInteger(S("Volume")), 3);
      Settle();
      // Neither an explicit sync nor a backup may write in this state, as that would put defaults
      // in place of good data.
      EXPECT_EQ(store->SyncData(), UDSM_UNREADABLE);
      ::testing::internal::CaptureStdout();
      EXPECT_EQ(store->Backup(), UDSM_UNREADABLE);
      ::testing::internal::GetCapturedStdout();
    }
    medium.FailCalls("", "", 0, 0);
    std::string file, backup;
    EXPECT_TRUE(medium.Content(Host(kFile), file));
    EXPECT_EQ(file, saved);
    EXPECT_TRUE(medium.Content(Host(kBackup), backup));
    // A usable start brings the backup up to the file, with SetupStep 9; an unusable one leaves
    // the older backup with 2.
    EXPECT_EQ(backup, c.usable ? saved : older);
    // The medium lives in this loop's scope, so it has to be taken out of use before the scope
    // ends.
    SafeFile::UseMedium(nullptr);
  }
}

// A damaged file whose backup cannot be read for a moment is recovered on a
// retry; one that stays unreadable leaves both files as they are, so the
// next start still finds the good backup.
TEST_F(PersistentStore, ABackupThatCannotBeReadIsRetriedAndNeverOverwritten) {
  const std::string saved = WithFcs("[SetupStep]=<9>\n");
  std::string damaged = saved;
  damaged.back() ^= 0x20;
  struct Case {
    const char* name;
    const char* operation;
    int error;
    int failures;
    bool recovered;
  };
  // Two failed reads must still end in recovery, so the backup needs at least a third attempt.
  const Case cases[] = {
      {"EIO on open, once", "open", EIO, 1, true},
      {"EIO on read, twice", "read", EIO, 2, true},
      {"EIO on open, lasting", "open", EIO, 1000, false},
      {"EACCES on open, lasting", "open", EACCES, 1000, false},
      {"EIO on read, lasting", "read", EIO, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SafeFile::MemoryMedium medium;
    SafeFile::UseMedium(&medium);
    medium.Plant(Host(kFile), damaged);
    medium.Plant(Host(kBackup), saved);
    // The suffix .bakup aims the failures at the backup; the damaged file itself stays readable,
    // which is why recovery is tried at all.
    medium.FailCalls(c.operation, ".bakup", c.error, c.failures);
    store->Reset();
    defaults->calls = 0;
    std::string printed = Initialize();
    EXPECT_NE(printed.find("Try to recover from"), std::string::npos);
    EXPECT_EQ(store->FileUsable(), c.recovered);
    std::string file;
    std::string backup;
    medium.FailCalls("", "", 0, 0);
    if (c.recovered) {
      EXPECT_EQ(U(store->GetString(S("SetupStep"))), u"9");
      EXPECT_EQ(defaults->calls, 0);
      EXPECT_TRUE(medium.Content(Host(kFile), file));
      EXPECT_EQ(file, saved);
    } else {
      EXPECT_NE(printed.find("Settings backup cannot be read; running on the defaults without saving"),
                std::string::npos)
          << printed;
      EXPECT_EQ(defaults->calls, 1);
      EXPECT_EQ(U(store->GetString(S("SetupStep"))), u"");
      EXPECT_EQ(store->PutInteger(S("Volume"), 3), UDSM_UNREADABLE);
      Settle();
      EXPECT_TRUE(medium.Content(Host(kFile), file));
      EXPECT_EQ(file, damaged) << "no defaults written that the next start would copy over the backup";
      // The next start, with the backup readable again, recovers from it.
      Store* again = Ew::New<Store>();
      again->OnSetRecoverFile(true);
      ::testing::internal::CaptureStdout();
      again->Initialize(S(kFile));
      ::testing::internal::GetCapturedStdout();
      EXPECT_EQ(U(again->GetString(S("SetupStep"))), u"9");
      EXPECT_TRUE(again->FileUsable());
    }
    EXPECT_TRUE(medium.Content(Host(kBackup), backup));
    EXPECT_EQ(backup, saved);
    // Frees the second store while the medium it worked on is still in place.
    EwReclaimMemory();
    SafeFile::UseMedium(nullptr);
  }
}

// A folder in place of the file is a damaged file: the backup's settings
// are used, and the backup is kept for the next start.
TEST_F(PersistentStore, AFolderInPlaceOfTheFileRecoversFromTheBackup) {
  const std::string saved = WithFcs("[SetupStep]=<9>\n");
  WriteBytes(kBackup, saved);
  // This makes a folder that bears the settings file's own name.
  std::filesystem::create_directories(Host(kFile));
  // The second start has to go just like the first, which shows that the first one left the backup
  // intact.
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    store->Reset();
    defaults->calls = 0;
    std::string printed = Initialize();
    EXPECT_NE(printed.find("APP_NVRAM.dat is not a regular file, refused"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Settings file cannot be written; the backup keeps the settings"), std::string::npos)
        << printed;
    EXPECT_EQ(U(store->GetString(S("SetupStep"))), u"9");
    EXPECT_EQ(defaults->calls, 0);
    ::testing::internal::CaptureStdout();
    store->PutInteger(S("Volume"), 3);
    Settle();
    EXPECT_EQ(store->PutInteger(S("Volume"), 4), UDSM_NO_FILE) << "a change that cannot be saved says so";
    // Backup must not touch the good copy now, as there is no regular file to copy from.
    store->Backup();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadBytes(kBackup), saved);
    EXPECT_TRUE(std::filesystem::is_directory(Host(kFile)));
  }
}

TEST_F(PersistentStore, AFifoInPlaceOfTheFileNeitherHangsNorSurvives) {
  WriteBytes(kBackup, WithFcs("[SetupStep]=<9>\n"));
  // Opening a FIFO for reading normally blocks until a writer turns up, so a start that simply
  // opened the path would hang here.
  ASSERT_EQ(mkfifo(Host(kFile).c_str(), 0600), 0);
  std::string printed = Initialize();
  EXPECT_NE(printed.find("APP_NVRAM.dat is not a regular file, refused"), std::string::npos) << printed;
  EXPECT_EQ(U(store->GetString(S("SetupStep"))), u"9");
  // A regular file can be renamed over a FIFO but not over a folder, so here, unlike in the folder
  // test, recovery repairs the file too.
  EXPECT_TRUE(std::filesystem::is_regular_file(Host(kFile)));
  EXPECT_EQ(ReadBytes(kFile), ReadBytes(kBackup));
}

TEST_F(PersistentStore, TheBackupFollowsTheFileAtEveryStart) {
  const std::string saved = WithFcs("[SetupStep]=<9>\n");
  struct Case {
    const char* name;
    const char* backup;  // null: none
  };
  // All three rows must end the same way, with the backup equal to the file, whatever it held
  // before.
  const Case cases[] = {{"no backup", nullptr}, {"an older backup", "[SetupStep]=<2>\n"}, {"the same", "[SetupStep]=<9>\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Host("/mnt"));
    WriteBytes(kFile, saved);
    if (c.backup) WriteBytes(kBackup, WithFcs(c.backup));
    // What a cut in the middle of a replacement leaves.
    WriteBytes(std::string(kFile) + ".tmp", "[Setup");
    WriteBytes(std::string(kBackup) + ".tmp", "[Setup");
    store->Reset();
    Initialize();
    EXPECT_EQ(ReadBytes(kBackup), saved);
    EXPECT_FALSE(Exists(std::string(kFile) + ".tmp"));
    EXPECT_FALSE(Exists(std::string(kBackup) + ".tmp"));
  }
}

TEST_F(PersistentStore, AConvertedPinLeavesNoClearCopyInTheBackup) {
  const std::string clear = WithFcs("[PIN3D]=<1234>\n");
  WriteBytes(kFile, clear);
  WriteBytes(kBackup, clear);
  Initialize();
  // Both files are read right after this without Settle, so CheckPin must have saved the hash to
  // the file and to the backup before it returns.
  EXPECT_TRUE(store->CheckPin(S("PIN3D"), S("1234")));
  for (const char* file : {kFile, kBackup}) {
    std::string bytes = ReadBytes(file);
    EXPECT_EQ(bytes.find("1234"), std::string::npos) << file;
    EXPECT_NE(bytes.find("[PIN3D]=<$argon2id$"), std::string::npos) << file;
  }
}

// A PIN hashed at an older, cheaper cost by an earlier version is accepted
// and replaced by a hash of today's cost, in the file and in its backup.
TEST_F(PersistentStore, AnOlderPinHashIsUpgradedAtTheNextRightEntry) {
  // Cost 0 selects the full cost, which the expectations below spell out as m=4096 and t=1536.
  PIN_UseTestCost(0);
  char older[crypto_pwhash_STRBYTES];
  // libsodium takes the memory limit in bytes: 8 << 20 is 8 MiB, which the hash shows as m=8192.
  // With 2 passes that makes 8192 * 2 = 16384 against 4096 * 1536 = 6291456 for the new hash, so
  // the old one is far cheaper although it uses more memory.
  ASSERT_EQ(crypto_pwhash_str(older, "1234", 4, crypto_pwhash_OPSLIMIT_INTERACTIVE, 8u << 20), 0);
  const std::string file = WithFcs(std::string("[Password]=<") + older + ">\n");
  WriteBytes(kFile, file);
  WriteBytes(kBackup, file);
  Initialize();
  EXPECT_FALSE(store->CheckPin(S("Password"), S("4321")));
  EXPECT_EQ(ReadBytes(kFile), file) << "a wrong PIN changes nothing";
  EXPECT_TRUE(store->CheckPin(S("Password"), S("1234")));
  for (const char* name : {kFile, kBackup}) {
    std::string bytes = ReadBytes(name);
    EXPECT_EQ(bytes.find(older), std::string::npos) << name;
    EXPECT_NE(bytes.find("[Password]=<$argon2id$v=19$m=4096,t=1536,p=1$"), std::string::npos) << name;
  }
  // The same PIN must also pass against the new hash.
  EXPECT_TRUE(store->CheckPin(S("Password"), S("1234")));
}

// The observer is a plain function that carries no state, so the count lives at namespace scope.
// Being atomic, it stays right if the call comes from another thread than the test's.
std::atomic<int> renames{0};
// A file is replaced by renaming a finished temporary file over it, so one rename stands for one
// completed write.
void CountRenames(const char* call) {
  if (strcmp(call, "rename") == 0) ++renames;
}

TEST_F(PersistentStore, ChangesOfOneCycleAreWrittenOnceByTheWriter) {
  Initialize();
  // Initialize writes the defaults, so the count starts after it.
  renames = 0;
  UDSM_SetSystemCallObserver(&CountRenames);
  const std::string before = ReadBytes(kFile);
  // Twenty puts and a removal in one cycle must lead to a single write that holds the last value,
  // 19.
  for (int i = 0; i < 20; ++i) store->PutInteger(S("Volume"), i);
  store->RemoveString(S("Language"));
  EXPECT_EQ(renames, 0);
  EXPECT_EQ(ReadBytes(kFile), before);
  Settle();
  EXPECT_EQ(renames, 1);
  EXPECT_EQ(ReadBytes(kFile), WithFcs("[OSDLockStatus]=<0>\n[ScreenSaverColor]=<06017017017>\n[Volume]=<19>\n"));

  // SyncData does not wait for the end of the cycle.
  store->PutInteger(S("Volume"), 40);
  EXPECT_EQ(store->SyncData(), UDSM_OK);
  EXPECT_NE(ReadBytes(kFile).find("[Volume]=<40>"), std::string::npos);
  // After SyncData the end of the cycle finds nothing left to save, so the count stays at 2.
  Settle();
  EXPECT_EQ(renames, 2);

  // Terminate waits until the file holds the last change.
  store->PutInteger(S("Volume"), 41);
  // The signals are not processed before this call, so WaitForAllSaves has to see to the pending
  // change by itself.
  Store::WaitForAllSaves();
  EXPECT_NE(ReadBytes(kFile).find("[Volume]=<41>"), std::string::npos);
  UDSM_SetSystemCallObserver(nullptr);
}

}  // namespace
