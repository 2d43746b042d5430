#include "storage/storageEntry.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "platform/paths.h"
#include "storage/storageFile.h"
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
    memset(line, 0, sizeof line);
    memcpy(line, bytes + at, static_cast<size_t>(piece));
    at += piece;
    char* key = nullptr;
    char* value = nullptr;
    if (ExtractKeyValue(line, STORAGE_LINE_SIZE, &key, &value) != CODEC_OK) continue;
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

  char hostPath[PATH_MAX];
  if (TV_MapSetPath(record->fileName, hostPath, sizeof hostPath) != 0) return UDSM_NO_FILE;
  std::string content;
  switch (StorageFile::ReadWhole(hostPath, STORAGE_FILE_LIMIT, content)) {
    case StorageFile::ReadResult::Ok:
      break;
    case StorageFile::ReadResult::CannotOpen:
      return UDSM_NO_FILE;
    case StorageFile::ReadResult::CannotRead:
    case StorageFile::ReadResult::TooLong:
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
    return UDSM_CHECKSUM_ERROR;
  }
  UDSM_MergeText(context, content.data(), size);
  return UDSM_OK;
}

int32_t UDSM_Save(StorageContext* context) {
  if (!Usable(context)) return UDSM_BAD_CONTEXT;
  StorageRecord* record = context->data;
  if (!record->fileName) return UDSM_NO_FILE;

  std::string text;
  bool leftOut = false;
  char line[STORAGE_LINE_SIZE];
  for (const DC_Item* item = record->list->first; item; item = item->next) {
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

  char hostPath[PATH_MAX];
  if (TV_PrepareSetPath(record->fileName, hostPath, sizeof hostPath) != 0) return UDSM_NO_FILE;
  int error = StorageFile::ReplaceAtomically(hostPath, text.data(), text.size());
  if (error != 0) {
    printf("APP Library: cannot write %s: %s\n", record->fileName, strerror(error));
    fflush(stdout);
    return UDSM_NO_FILE;
  }
  return leftOut ? UDSM_ENTRIES_LEFT_OUT : UDSM_OK;
}

int32_t UDSM_Put(StorageContext* context, const char* key, const char* value) {
  if (!Usable(context)) return UDSM_BAD_CONTEXT;
  if (!Representable(key, value)) {
    printf("APP Library: UDSM refused a key or value that the file cannot hold\n");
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
  if (StorageFile::ReadWhole(sourcePath, kCopyLimit, content) != StorageFile::ReadResult::Ok) return UDSM_NO_FILE;
  // Replaced atomically, so a cut while the backup is made keeps the old backup.
  return StorageFile::ReplaceAtomically(destinationPath, content.data(), content.size()) == 0 ? UDSM_OK
                                                                                             : UDSM_NO_FILE;
}

}  // extern "C"
