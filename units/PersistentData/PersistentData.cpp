#include "units/PersistentData/PersistentData.h"

#include <stdlib.h>
#include <string.h>

#include <memory>
#include <set>
#include <string>

#include "storage/pin.h"
#include "storage/storageEntry.h"
#include "storage/storageFunction.h"
#include "storage/storageWriter.h"

EW_DEFINE_CLASS(PersistentData::PersistentData, XObject)

namespace PersistentData {

namespace {

// An 8-bit copy of a GUI string, freed on scope exit.
struct Ansi {
  explicit Ansi(XString string) : text(ConvertXStringToAnsi(string), &free) {}
  const char* get() const { return text.get(); }
  std::unique_ptr<char, void (*)(void*)> text;
};

// The same for typed digits: wiped before it is freed.
struct SecretAnsi {
  explicit SecretAnsi(XString string) : text(ConvertXStringToAnsi(string)) {}
  ~SecretAnsi() {
    if (text) PIN_Wipe(text, strlen(text));
    free(text);
  }
  SecretAnsi(const SecretAnsi&) = delete;
  SecretAnsi& operator=(const SecretAnsi&) = delete;
  char* text;
};

bool IsEmpty(XString string) {
  return EwGetStringLength(string) == 0;
}

// A file that cannot be read may be so only for a moment.
constexpr int kReadAttempts = 3;

// A value the file's line format cannot hold as it is (a character above 255,
// ">" or a line break) is kept as the marker, then its UTF-8 bytes with those
// the line cannot carry written as "%" and two hex digits. Every other value
// keeps the plain 8-bit form the file has always had.
constexpr XChar kEscapedMark = 0x01;

bool KeptPlain(XString text) {
  int32_t length = EwGetStringLength(text);
  // A plain value that began with the marker would read back as escaped.
  if (length > 0 && text[0] == kEscapedMark) return false;
  for (int32_t i = 0; i < length; ++i)
    if (text[i] > 0xFF || text[i] == u'>' || text[i] == u'\n') return false;
  return true;
}

void PutEscapedByte(std::string& out, unsigned char byte) {
  static const char kHex[] = "0123456789ABCDEF";
  if (byte == '>' || byte == '\n' || byte == '%' || byte == kEscapedMark) {
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  } else {
    out += static_cast<char>(byte);
  }
}

std::string EscapedForm(XString text) {
  std::string out(1, static_cast<char>(kEscapedMark));
  for (int32_t i = 0, n = EwGetStringLength(text); i < n; ++i) {
    uint32_t c = text[i];
    if (c < 0x80) {
      PutEscapedByte(out, static_cast<unsigned char>(c));
    } else if (c < 0x800) {
      PutEscapedByte(out, static_cast<unsigned char>(0xC0 | (c >> 6)));
      PutEscapedByte(out, static_cast<unsigned char>(0x80 | (c & 0x3F)));
    } else {
      PutEscapedByte(out, static_cast<unsigned char>(0xE0 | (c >> 12)));
      PutEscapedByte(out, static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
      PutEscapedByte(out, static_cast<unsigned char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

int HexValue(XChar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The text of a stored value: plain values as they are, escaped ones decoded
// (a damaged escape is taken as the characters it holds).
XString StoredText(XString stored) {
  int32_t length = EwGetStringLength(stored);
  if (length == 0 || stored[0] != kEscapedMark) return stored;
  std::string bytes;
  for (int32_t i = 1; i < length; ++i) {
    int high = i + 2 < length ? HexValue(stored[i + 1]) : -1, low = i + 2 < length ? HexValue(stored[i + 2]) : -1;
    if (stored[i] == u'%' && high >= 0 && low >= 0) {
      bytes += static_cast<char>(high << 4 | low);
      i += 2;
    } else {
      bytes += static_cast<char>(stored[i] & 0xFF);
    }
  }
  std::u16string text;
  for (size_t i = 0; i < bytes.size();) {
    auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])); };
    uint32_t c = byte(i);
    if (c >= 0xE0 && i + 2 < bytes.size()) {
      c = (c & 0x0F) << 12 | (byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F);
      i += 3;
    } else if (c >= 0xC0 && i + 1 < bytes.size()) {
      c = (c & 0x1F) << 6 | (byte(i + 1) & 0x3F);
      i += 2;
    } else {
      i += 1;
    }
    text += static_cast<char16_t>(c);
  }
  return EwNewString(reinterpret_cast<const XChar*>(text.c_str()));
}

// The live stores (GUI thread only).
std::set<PersistentData*>& Stores() {
  // Never destroyed: a store may outlive the end of main.
  static auto* stores = new std::set<PersistentData*>;
  return *stores;
}

}  // namespace

PersistentData::PersistentData(XObject* link, XHandle argument)
    : XObject(link, argument), writer(std::make_unique<StorageWriter>()) {
  storageHandle = StorageInit();
  if (!storageHandle) EwPanicAnsi("Can not create the storage. Out of memory");
  Stores().insert(this);
}

PersistentData::~PersistentData() {
  Stores().erase(this);
  WriteChanges(nullptr);
  // The writer ends after the file holds the last changes.
  writer.reset();
  StorageDone(storageHandle);
}

void PersistentData::WaitForAllSaves() {
  for (PersistentData* store : Stores()) {
    store->WriteChanges(nullptr);
    store->writer->Flush();
  }
}

void PersistentData::ChangeMade() {
  if (!AutoSyncData) return;
  if (!dirty) EwPostSignal(Ew::MakeSlot<&PersistentData::WriteChanges>(this));
  dirty = true;
}

void PersistentData::WriteChanges(XObject*) {
  if (!dirty) return;
  dirty = false;
  if (!fileUsable || !storageHandle->data || !storageHandle->data->fileName) return;
  std::string bytes;
  leftOut = UDSM_Compose(storageHandle, bytes);
  lastTicket = writer->Submit(storageHandle->data->fileName, std::move(bytes));
}

// Composes the map now and waits until the file holds it.
int32_t PersistentData::WriteNow() {
  dirty = false;
  if (!fileUsable) return UDSM_UNREADABLE;
  if (!storageHandle->data) return UDSM_BAD_CONTEXT;
  if (!storageHandle->data->fileName) return UDSM_NO_FILE;
  std::string bytes;
  leftOut = UDSM_Compose(storageHandle, bytes);
  lastTicket = writer->Submit(storageHandle->data->fileName, std::move(bytes));
  int32_t code = writer->Wait(lastTicket);
  if (code == UDSM_OK && leftOut) code = UDSM_ENTRIES_LEFT_OUT;
  return code;
}

XString PersistentData::BackupName() const {
  return EwConcatString(fileName, EwNewStringAnsi(".bakup"));
}

int32_t PersistentData::Load() {
  Ansi file(fileName);
  int32_t code = UDSM_Load(storageHandle, file.get());
  for (int attempt = 1; attempt < kReadAttempts && code == UDSM_UNREADABLE; ++attempt)
    code = UDSM_Load(storageHandle, file.get());
  return code;
}

// The backup's bytes when they pass the checks, retried as the file is.
int32_t PersistentData::ReadBackup(std::string& bytes) {
  Ansi backup(BackupName());
  int32_t code = UDSM_ReadVerified(backup.get(), bytes);
  for (int attempt = 1; attempt < kReadAttempts && code == UDSM_UNREADABLE; ++attempt)
    code = UDSM_ReadVerified(backup.get(), bytes);
  return code;
}

// The default slot fills the map with puts that do not save.
void PersistentData::LoadDefaults() {
  XBool autoSync = AutoSyncData;
  AutoSyncData = false;
  EwSignal(OnLoadDefaultData, this);
  AutoSyncData = autoSync;
}

void PersistentData::Initialize(XString aFileName) {
  fileName = aFileName;
  fileUsable = true;
  Ansi file(fileName);
  XString backup = BackupName();
  Ansi backupFile(backup);
  UDSM_RemoveLeftovers(file.get());
  UDSM_RemoveLeftovers(backupFile.get());

  int32_t code = Load();
  if (code == UDSM_OK) {
    // The backup follows every state of the file that loaded.
    UDSM_RefreshBackup(backupFile.get(), file.get());
    return;
  }
  if (code == UDSM_UNREADABLE) {
    // A good file that cannot be read now must not be replaced by defaults
    // or an older backup.
    EwTrace("%s%s", EwNewStringAnsi("Settings file cannot be read; running on the defaults without saving"),
            fileName.get());
    fileUsable = false;
    LoadDefaults();
    return;
  }

  if (RecoverFile) {
    Reset();
    EwTrace("%s%s", EwNewStringAnsi("Try to recover from"), backup);
    // A damaged backup is not copied: the defaults follow instead.
    std::string saved;
    int32_t recovered = ReadBackup(saved);
    if (recovered == UDSM_OK) {
      UDSM_MergeText(storageHandle, saved.data(), static_cast<int32_t>(saved.size()));
      // The settings hold even when the file cannot take them (a folder in
      // its place); the backup stays for the next start.
      if (UDSM_WriteFile(file.get(), saved) != UDSM_OK)
        EwTrace("%s%s", EwNewStringAnsi("Settings file cannot be written; the backup keeps the settings"),
                fileName.get());
      return;
    }
    if (recovered == UDSM_UNREADABLE) {
      // Defaults saved now would be copied over the good backup at the
      // next start.
      EwTrace("%s%s", EwNewStringAnsi("Settings backup cannot be read; running on the defaults without saving"),
              backup);
      fileUsable = false;
      LoadDefaults();
      return;
    }
  }

  LoadDefaults();
  saveData();
}

XString PersistentData::GetString(XString key) {
  Ansi text(key);
  return StoredText(UDSM_GetString(storageHandle, text.get()));
}

XBool PersistentData::IsStringExist(XString key) {
  return !IsEmpty(GetString(key));
}

XBool PersistentData::GetBool(XString key) {
  XString value = GetString(key);
  return EwGetStringLength(value) == 1 && value[0] == u'1';
}

int32_t PersistentData::GetInteger(XString key) {
  return String2Int(GetString(key));
}

XString PersistentData::GetStringItem(XString key, int32_t index) {
  return ParseStringItem(GetString(key), index);
}

XString PersistentData::ParseStringItem(XString text, int32_t index) {
  if (index < 0) return nullptr;
  for (int32_t i = 0; i < index; ++i) {
    int32_t comma = EwStringFindChar(text, u',', 0);
    if (IsEmpty(text) || comma < 0) return nullptr;
    text = EwStringMiddle(text, comma + 1, EwGetStringLength(text) - comma - 1);
  }
  int32_t comma = EwStringFindChar(text, u',', 0);
  return comma < 0 ? text : EwStringLeft(text, comma);
}

int32_t PersistentData::String2Int(XString text) {
  int32_t length = EwGetStringLength(text);
  if (length == 0) return 0;
  bool negative = text[0] == u'-';
  // Wrapping 32-bit arithmetic; characters are not checked for being digits.
  uint32_t result = 0;
  for (int32_t i = negative ? 1 : 0; i < length; ++i) {
    int16_t digit = static_cast<int16_t>(static_cast<uint16_t>(text[i] - 48));
    result = result * 10u + static_cast<uint32_t>(static_cast<int32_t>(digit));
  }
  if (negative) result = 0u - result;
  return static_cast<int32_t>(result);
}

int32_t PersistentData::putTempString(XString key, XString value) {
  if (IsEmpty(value)) return UDSM_OK;
  Ansi keyText(key);
  if (!KeptPlain(value)) return UDSM_Put(storageHandle, keyText.get(), EscapedForm(value).c_str());
  Ansi valueText(value);
  return UDSM_Put(storageHandle, keyText.get(), valueText.get());
}

// A change is saved at the end of the GUI cycle. One made while the file
// cannot be written reports so (the last save's code, or that the file is
// not used), so a full or unwritable store is not taken for success.
int32_t PersistentData::PutString(XString key, XString value) {
  ++writeCount;
  int32_t result = putTempString(key, value);
  if (AutoSyncData) ChangeMade();
  return result == UDSM_OK ? SaveState() : result;
}

int32_t PersistentData::PutBool(XString key, XBool value) {
  return PutString(key, EwNewStringAnsi(value ? "1" : "0"));
}

int32_t PersistentData::PutInteger(XString key, int32_t value) {
  return PutString(key, EwNewStringInt(value, 0));
}

int32_t PersistentData::RemoveString(XString key) {
  ++writeCount;
  Ansi keyText(key);
  int32_t result = UDSM_Remove(storageHandle, keyText.get());
  if (AutoSyncData) ChangeMade();
  return result == UDSM_OK ? SaveState() : result;
}

int32_t PersistentData::RemoveStrings(XString prefix) {
  ++writeCount;
  Ansi prefixText(prefix);
  int32_t result = UDSM_AdvanceRemove(storageHandle, prefixText.get());
  if (AutoSyncData) ChangeMade();
  return result == UDSM_OK ? SaveState() : result;
}

int32_t PersistentData::SyncData() {
  return saveData();
}

int32_t PersistentData::SaveState() {
  if (!fileUsable) return UDSM_UNREADABLE;
  int32_t code = writer->LastResult();
  return code == UDSM_OK && leftOut ? UDSM_ENTRIES_LEFT_OUT : code;
}

// The backup is made from the file once it holds the map, and only when
// the file loads.
int32_t PersistentData::Backup() {
  if (IsEmpty(fileName)) return UDSM_OK;
  XString backup = BackupName();
  EwTrace("%s%s", EwNewStringAnsi("Create backup"), backup);
  if (!fileUsable) return UDSM_UNREADABLE;
  WriteChanges(nullptr);
  writer->Flush();
  Ansi destination(backup);
  Ansi source(fileName);
  return UDSM_RefreshBackup(destination.get(), source.get());
}

int32_t PersistentData::Reset() {
  return UDSM_Reset(storageHandle);
}

int32_t PersistentData::Dump() {
  return UDSM_Dump(storageHandle);
}

int32_t PersistentData::saveData() {
  return WriteNow();
}

XBool PersistentData::loadFile(XString aFileName) {
  Ansi file(aFileName);
  return UDSM_Load(storageHandle, file.get()) == UDSM_OK;
}

int32_t PersistentData::PutPin(XString key, XString digits) {
  if (IsEmpty(digits)) return RemoveString(key);
  SecretAnsi typed(digits);
  char hash[PIN_HASH_SIZE];
  if (PIN_Hash(typed.text ? typed.text : "", hash, sizeof hash) != 0) return UDSM_BAD_TEXT;
  return PutString(key, EwNewStringAnsi(hash));
}

XBool PersistentData::CheckPin(XString key, XString digits) {
  Ansi keyText(key);
  if (!keyText.get() || !storageHandle->data) return false;
  const char* stored = DC_Search(storageHandle->data->list, keyText.get());
  if (!stored) return false;
  SecretAnsi typed(digits);
  if (!PIN_Matches(stored, typed.text ? typed.text : "")) return false;
  // A PIN kept in clear, or hashed at an older cost, by an older version is
  // replaced by a hash of today's cost, in the file and in its backup.
  if (PIN_NeedsNewHash(stored)) {
    PutPin(key, digits);
    if (saveData() == UDSM_OK) {
      Ansi destination(BackupName());
      Ansi source(fileName);
      UDSM_RefreshBackup(destination.get(), source.get());
    }
  }
  return true;
}

XBool PersistentData::IsPinSet(XString key) {
  return IsStringExist(key);
}

}  // namespace PersistentData
