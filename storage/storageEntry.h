// The storage context and the UDSM_* operations: a key/value list in memory
// mirrored in one checksummed text file.
#pragma once

#include <stdint.h>

#include "runtime/ewtypes.h"
#include "storage/DoubleChain.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  UDSM_OK = 0,
  UDSM_BAD_CONTEXT = 1,
  UDSM_NO_FILE = 2,        // no file name, no such file, or a file cannot be written
  UDSM_FILE_TOO_LONG = 3,  // load: no end found, or longer than 64000 bytes
  UDSM_LIST_FAILED = 6,
  UDSM_CHECKSUM_ERROR = 7,   // load: checksum mismatch or a file shorter than 2 bytes
  UDSM_ENTRIES_LEFT_OUT = 8,  // save: the file was written without some entries
  UDSM_BAD_TEXT = 9,          // put: a key or value the line format cannot hold
  UDSM_UNREADABLE = 10,       // load: the file is there but cannot be opened or read now
  UDSM_NOT_REGULAR = 11       // load: a link, FIFO, device or folder stands in place of the file
};

typedef struct StorageRecord {
  char* fileName;  // set path of the file; null until the first load
  DC_List* list;
} StorageRecord;

typedef struct StorageContext {
  const char* name;
  const char* version;
  StorageRecord* data;
  void (*free)(struct StorageContext* context);
} StorageContext;

extern const char storageName[];
extern const char storageVersion[];

StorageContext* StorageInit(void);
void StorageDone(StorageContext* context);
void StorageFreeContext(StorageContext* context);

int32_t UDSM_Load(StorageContext* context, const char* fileName);
int32_t UDSM_Save(StorageContext* context);
int32_t UDSM_Put(StorageContext* context, const char* key, const char* value);
XString UDSM_GetString(StorageContext* context, const char* key);
int32_t UDSM_Remove(StorageContext* context, const char* key);
int32_t UDSM_AdvanceRemove(StorageContext* context, const char* prefix);
int32_t UDSM_Reset(StorageContext* context);
int32_t UDSM_Dump(StorageContext* context);
int32_t UDSM_CopyFile(const char* destination, const char* source);

// Copies a file only when it loads (its checksum holds), atomically; else
// the load's code, and the destination stays as it was.
int32_t UDSM_CopyVerified(const char* destination, const char* source);
// Makes the backup a copy of the file when it is missing, unreadable or
// differs, and only from a file that loads. 0 when the backup holds the file.
int32_t UDSM_RefreshBackup(const char* backup, const char* file);
// Removes what a cut during a replacement of the file may have left behind.
void UDSM_RemoveLeftovers(const char* fileName);

// Merges the entries of a file's bytes (the checksum already verified) into
// the list, as the load does after reading the file.
void UDSM_MergeText(StorageContext* context, const char* bytes, int32_t length);

#ifdef __cplusplus
}

#include <string>

// The whole file for the list as it is now; true when some entry was left out.
bool UDSM_Compose(StorageContext* context, std::string& bytes);
// Reads a file of the set whole and checks it as the load does, without
// touching any list: 0 and its bytes, or the load's code.
int32_t UDSM_ReadVerified(const char* fileName, std::string& bytes);
// Writes composed bytes to a set path as the save does: 0 or UDSM_NO_FILE.
int32_t UDSM_WriteFile(const char* fileName, const std::string& bytes);
#endif
