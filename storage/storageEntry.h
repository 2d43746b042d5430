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
  UDSM_NO_FILE = 2,        // no file name, or a file cannot be opened or written
  UDSM_FILE_TOO_LONG = 3,  // load: no end found, or longer than 64000 bytes
  UDSM_LIST_FAILED = 6,
  UDSM_CHECKSUM_ERROR = 7,   // load: checksum mismatch or a file shorter than 2 bytes
  UDSM_ENTRIES_LEFT_OUT = 8,  // save: the file was written without some entries
  UDSM_BAD_TEXT = 9           // put: a key or value the line format cannot hold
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

// Merges the entries of a file's bytes (the checksum already verified) into
// the list, as the load does after reading the file.
void UDSM_MergeText(StorageContext* context, const char* bytes, int32_t length);

#ifdef __cplusplus
}
#endif
