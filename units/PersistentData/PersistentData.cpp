#include "units/PersistentData/PersistentData.h"

#include <stdlib.h>
#include <string.h>

#include <memory>

#include "storage/pin.h"
#include "storage/storageEntry.h"
#include "storage/storageFunction.h"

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

}  // namespace

PersistentData::PersistentData(XObject* link, XHandle argument) : XObject(link, argument) {
  storageHandle = StorageInit();
  if (!storageHandle) EwPanicAnsi("Can not create the storage. Out of memory");
}

PersistentData::~PersistentData() {
  StorageDone(storageHandle);
}

XString PersistentData::BackupName() const {
  return EwConcatString(fileName, EwNewStringAnsi(".bakup"));
}

void PersistentData::Initialize(XString aFileName) {
  fileName = aFileName;
  if (loadFile(fileName)) return;

  if (RecoverFile) {
    XString backup = BackupName();
    Reset();
    EwTrace("%s%s", EwNewStringAnsi("Try to recover from"), backup);
    Ansi file(fileName);
    Ansi source(backup);
    if (UDSM_CopyFile(file.get(), source.get()) == UDSM_OK && loadFile(fileName)) return;
  }

  // The default slot fills the map with puts that do not save; one save follows.
  XBool autoSync = AutoSyncData;
  AutoSyncData = false;
  EwSignal(OnLoadDefaultData, this);
  saveData();
  AutoSyncData = autoSync;
}

XString PersistentData::GetString(XString key) {
  Ansi text(key);
  return UDSM_GetString(storageHandle, text.get());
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
  Ansi valueText(value);
  return UDSM_Put(storageHandle, keyText.get(), valueText.get());
}

// A change that could not be saved reports the save's code, so a full or
// unwritable store is not taken for success.
int32_t PersistentData::PutString(XString key, XString value) {
  int32_t result = putTempString(key, value);
  if (AutoSyncData) {
    int32_t saved = saveData();
    if (result == UDSM_OK) result = saved;
  }
  return result;
}

int32_t PersistentData::PutBool(XString key, XBool value) {
  return PutString(key, EwNewStringAnsi(value ? "1" : "0"));
}

int32_t PersistentData::PutInteger(XString key, int32_t value) {
  return PutString(key, EwNewStringInt(value, 0));
}

int32_t PersistentData::RemoveString(XString key) {
  Ansi keyText(key);
  int32_t result = UDSM_Remove(storageHandle, keyText.get());
  if (AutoSyncData) {
    int32_t saved = saveData();
    if (result == UDSM_OK) result = saved;
  }
  return result;
}

int32_t PersistentData::RemoveStrings(XString prefix) {
  Ansi prefixText(prefix);
  int32_t result = UDSM_AdvanceRemove(storageHandle, prefixText.get());
  if (AutoSyncData) {
    int32_t saved = saveData();
    if (result == UDSM_OK) result = saved;
  }
  return result;
}

int32_t PersistentData::SyncData() {
  return saveData();
}

int32_t PersistentData::Backup() {
  if (IsEmpty(fileName)) return UDSM_OK;
  XString backup = BackupName();
  EwTrace("%s%s", EwNewStringAnsi("Create backup"), backup);
  Ansi destination(backup);
  Ansi source(fileName);
  return UDSM_CopyFile(destination.get(), source.get());
}

int32_t PersistentData::Reset() {
  return UDSM_Reset(storageHandle);
}

int32_t PersistentData::Dump() {
  return UDSM_Dump(storageHandle);
}

int32_t PersistentData::saveData() {
  return UDSM_Save(storageHandle);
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
  // A PIN kept in clear by an older version is replaced by its hash.
  if (!PIN_IsHash(stored)) PutPin(key, digits);
  return true;
}

XBool PersistentData::IsPinSet(XString key) {
  return IsStringExist(key);
}

}  // namespace PersistentData
