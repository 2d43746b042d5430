#include "storage/storageEntry.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "platform/paths.h"
#include "platform/safe_file.h"
#include "storage/storageControl.h"
#include "storage/storageFunction.h"

extern "C" {
const char storageName[] = "Storage Module";
const char storageVersion[] = "0.1";
}

namespace {

bool Usable(const StorageContext* context) {
  return context && context->data && context->data->list;
}

int32_t ListFailure(int32_t code) {
  printf("APP Library: UDSM API CALL DC FAILED %d\n", code);
  fflush(stdout);
  return UDSM_LIST_FAILED;
}

// A line feed would split the line and let a value forge further entries; a
// "]" ends a key and a ">" a value early. Such texts are refused so that the
// file always reads back as the list that was saved.
bool Representable(const char* key, const char* value) {
  if (key && strpbrk(key, "]\n")) return false;
  if (value && strpbrk(value, ">\n")) return false;
  return true;
}

// Reads a whole file of the set and checks its length and checksum, telling
// an absent file from one that cannot be read now and from a damaged one.
int32_t ReadVerified(const char* fileName, std::string& content) {
  content.clear();
  if (!fileName || !*fileName) return UDSM_NO_FILE;
  char hostPath[PATH_MAX];
  if (TV_MapSetPath(fileName, hostPath, sizeof hostPath) != 0) return UDSM_NO_FILE;
  switch (SafeFile::ReadWhole(hostPath, STORAGE_FILE_LIMIT, content)) {
    case SafeFile::ReadResult::Ok:
      break;
    case SafeFile::ReadResult::Absent:
      return UDSM_NO_FILE;
    case SafeFile::ReadResult::Unreadable:
      printf("APP Library: %s cannot be read now\n", fileName);
      fflush(stdout);
      return UDSM_UNREADABLE;
    case SafeFile::ReadResult::NotRegular:
      printf("APP Library: %s is not a regular file, refused\n", fileName);
      fflush(stdout);
      return UDSM_NOT_REGULAR;
    case SafeFile::ReadResult::TooLong:
      return UDSM_FILE_TOO_LONG;
  }
  // Every save writes at least the two checksum bytes, so a shorter file,
  // even an empty one, is what is left of a failed write.
  int32_t size = static_cast<int32_t>(content.size());
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(content.data());
  if (size < 2 ||
      VerifyChecksum(bytes, size - 2, static_cast<uint16_t>(bytes[size - 2] | (bytes[size - 1] << 8))) != CODEC_OK) {
    printf("APP CRC Checksum error!\n");
    fflush(stdout);
    content.clear();
    return UDSM_CHECKSUM_ERROR;
  }
  return UDSM_OK;
}

}  // namespace

extern "C" {

StorageContext* StorageInit(void) {
  StorageContext* context = static_cast<StorageContext*>(calloc(1, sizeof(StorageContext)));
  StorageRecord* record = static_cast<StorageRecord*>(calloc(1, sizeof(StorageRecord)));
  DC_List* list = DC_New();
  if (!context || !record || !list) {
    free(context);
    free(record);
    DC_Free(list);
    return nullptr;
  }
  record->list = list;
  context->name = storageName;
  context->version = storageVersion;
  context->data = record;
  context->free = StorageFreeContext;
  return context;
}

void StorageDone(StorageContext* context) {
  if (!context) return;
  if (context->free) context->free(context);
  free(context);
}

void StorageFreeContext(StorageContext* context) {
  if (!context || !context->data) return;
  free(context->data->fileName);
  DC_Free(context->data->list);
  free(context->data);
  context->data = nullptr;
}

void UDSM_MergeText(StorageContext* context, const char* bytes, int32_t length) {
  if (!Usable(context) || !bytes || length <= 0) return;
  // Pieces as a line reader with a 520-byte buffer delivers them: up to and
  // including a line feed, at most 519 bytes each.
  char line[STORAGE_LINE_SIZE];
  int32_t at = 0;
  while (at < length) {
    int32_t piece = 0;
    while (at + piece < length && piece < STORAGE_LINE_SIZE - 1) {
      if (bytes[at + piece++] == '\n') break;
    }
    // The parser stops at the first zero byte, so one after the piece is
    // enough; clearing the whole buffer per line cost more than the parse.
    memcpy(line, bytes + at, static_cast<size_t>(piece));
    line[piece] = '\0';
    at += piece;
    char* key = nullptr;
    char* value = nullptr;
    if (ExtractKeyValue(line, piece + 1, &key, &value) != CODEC_OK) continue;
    int32_t code = DC_Insert(context->data->list, key, value);
    if (code != DC_OK) {
      printf("APP Library: DC API CALL FAILED %d\n", code);
      fflush(stdout);
    }
    free(key);
    free(value);
  }
}

int32_t UDSM_Load(StorageContext* context, const char* fileName) {
  if (!Usable(context)) return UDSM_BAD_CONTEXT;
  StorageRecord* record = context->data;
  free(record->fileName);
  record->fileName = (fileName && *fileName) ? strdup(fileName) : nullptr;
  if (!record->fileName) return UDSM_NO_FILE;

  std::string content;
  int32_t code = ReadVerified(record->fileName, content);
  if (code != UDSM_OK) return code;
  UDSM_MergeText(context, content.data(), static_cast<int32_t>(content.size()));
  return UDSM_OK;
}

}  // extern "C"

bool UDSM_Compose(StorageContext* context, std::string& text) {
  text.clear();
  if (!Usable(context)) return false;
  bool leftOut = false;
  char line[STORAGE_LINE_SIZE];
  for (const DC_Item* item = context->data->list->first; item; item = item->next) {
    int32_t code = ComposeKeyValue(line, STORAGE_LINE_SIZE, item->key, item->value);
    if (code != CODEC_OK) {
      printf("APP Library: UDSM API CALL FAILED %d\n", code);
      fflush(stdout);
      leftOut = true;
      continue;
    }
    size_t length = strlen(line);
    if (text.size() + length + 2 > STORAGE_FILE_LIMIT) {
      printf("APP Library: storage file full, [%s] and the entries after it are not saved\n", item->key);
      fflush(stdout);
      leftOut = true;
      break;
    }
    text.append(line, length);
  }
  uint16_t fcs = CalculateChecksum(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
  text.push_back(static_cast<char>(fcs & 0xFF));
  text.push_back(static_cast<char>(fcs >> 8));
  return leftOut;
}

int32_t UDSM_ReadVerified(const char* fileName, std::string& bytes) {
  return ReadVerified(fileName, bytes);
}

int32_t UDSM_WriteFile(const char* fileName, const std::string& bytes) {
  if (!fileName || !*fileName) return UDSM_NO_FILE;
  char hostPath[PATH_MAX];
  if (TV_PrepareSetPath(fileName, hostPath, sizeof hostPath) != 0) return UDSM_NO_FILE;
  int error = SafeFile::ReplaceAtomically(hostPath, bytes.data(), bytes.size());
  if (error != 0) {
    printf("APP Library: cannot write %s: %s\n", fileName, strerror(error));
    fflush(stdout);
    return UDSM_NO_FILE;
  }
  return UDSM_OK;
}

extern "C" {

int32_t UDSM_Save(StorageContext* context) {
  if (!Usable(context)) return UDSM_BAD_CONTEXT;
  if (!context->data->fileName) return UDSM_NO_FILE;
  std::string text;
  bool leftOut = UDSM_Compose(context, text);
  int32_t code = UDSM_WriteFile(context->data->fileName, text);
  if (code != UDSM_OK) return code;
  return leftOut ? UDSM_ENTRIES_LEFT_OUT : UDSM_OK;
}

int32_t UDSM_Put(StorageContext* context, const char* key, const char* value) {
  if (!Usable(context)) return UDSM_BAD_CONTEXT;
  if (!Representable(key, value)) {
    printf("APP Library: UDSM refused a key or value that the file cannot hold\n");
    fflush(stdout);
    return UDSM_BAD_TEXT;
  }
  // A line longer than the reader's buffer would be left out of every save
  // without a word; it is refused here instead.
  if (key && value && strlen(key) + strlen(value) + 6 > STORAGE_LINE_SIZE - 1) {
    printf("APP Library: UDSM refused [%.40s]: its line would be longer than %d characters\n", key,
           STORAGE_LINE_SIZE - 1);
    fflush(stdout);
    return UDSM_BAD_TEXT;
  }
  int32_t code = DC_Insert(context->data->list, key, value);
  return code == DC_OK ? UDSM_OK : ListFailure(code);
}

int32_t UDSM_Remove(StorageContext* context, const char* key) {
  if (!Usable(context)) return UDSM_BAD_CONTEXT;
  int32_t code = DC_Delete(context->data->list, key);
  return code == DC_OK ? UDSM_OK : ListFailure(code);
}

int32_t UDSM_AdvanceRemove(StorageContext* context, const char* prefix) {
  if (!Usable(context)) return UDSM_BAD_CONTEXT;
  int32_t code = DC_AdvanceDelete(context->data->list, prefix);
  return code == DC_OK ? UDSM_OK : ListFailure(code);
}

int32_t UDSM_Reset(StorageContext* context) {
  if (!Usable(context)) return UDSM_BAD_CONTEXT;
  DC_Clear(context->data->list);
  return UDSM_OK;
}

int32_t UDSM_Dump(StorageContext* context) {
  if (!Usable(context)) return UDSM_BAD_CONTEXT;
  const char* key = nullptr;
  const char* value = nullptr;
  DC_Dump(context->data->list, nullptr, nullptr);
  while (DC_Dump(context->data->list, &key, &value) == DC_OK) {
  }
  return UDSM_OK;
}

int32_t UDSM_CopyFile(const char* destination, const char* source) {
  if (!destination || !*destination || !source || !*source) return UDSM_NO_FILE;
  char sourcePath[PATH_MAX];
  char destinationPath[PATH_MAX];
  if (TV_MapSetPath(source, sourcePath, sizeof sourcePath) != 0) return UDSM_NO_FILE;
  if (TV_PrepareSetPath(destination, destinationPath, sizeof destinationPath) != 0) return UDSM_NO_FILE;
  // Copies here are of the store and its backup; a larger file is not ours.
  constexpr size_t kCopyLimit = 16u << 20;
  std::string content;
  if (SafeFile::ReadWhole(sourcePath, kCopyLimit, content) != SafeFile::ReadResult::Ok) return UDSM_NO_FILE;
  // Replaced atomically, so a cut while the backup is made keeps the old backup.
  return SafeFile::ReplaceAtomically(destinationPath, content.data(), content.size()) == 0 ? UDSM_OK
                                                                                             : UDSM_NO_FILE;
}

int32_t UDSM_CopyVerified(const char* destination, const char* source) {
  if (!destination || !*destination) return UDSM_NO_FILE;
  std::string content;
  int32_t code = ReadVerified(source, content);
  if (code != UDSM_OK) return code;
  return UDSM_WriteFile(destination, content);
}

int32_t UDSM_RefreshBackup(const char* backup, const char* file) {
  if (!backup || !*backup) return UDSM_NO_FILE;
  std::string content;
  int32_t code = ReadVerified(file, content);
  if (code != UDSM_OK) return code;
  char backupPath[PATH_MAX];
  if (TV_MapSetPath(backup, backupPath, sizeof backupPath) != 0) return UDSM_NO_FILE;
  std::string held;
  if (SafeFile::ReadWhole(backupPath, STORAGE_FILE_LIMIT, held) == SafeFile::ReadResult::Ok && held == content)
    return UDSM_OK;
  return UDSM_WriteFile(backup, content);
}

void UDSM_SetSystemCallObserver(UDSM_SystemCallObserver observer) {
  SafeFile::SetSystemCallObserver(observer);
}

void UDSM_SetForceToDevice(int on) {
  SafeFile::SetForceToDevice(on != 0);
}

void UDSM_RemoveLeftovers(const char* fileName) {
  char hostPath[PATH_MAX];
  if (!fileName || !*fileName || TV_MapSetPath(fileName, hostPath, sizeof hostPath) != 0) return;
  SafeFile::RemoveTemporary(hostPath);
}

}  // extern "C"
