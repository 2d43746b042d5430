// The key/value list under the persistent store: doubly linked, in the order
// in which keys were first inserted, each key present once.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  DC_OK = 0,
  DC_NO_MEMORY = 1,
  DC_END = 2,        // DC_Dump: no item left
  DC_NOT_FOUND = 3,  // also: a missing prefix
  DC_BAD_ARGUMENT = 4
};

typedef struct DC_Item {
  char* key;
  char* value;
  struct DC_Item* previous;
  struct DC_Item* next;
  uint32_t keyLength;  // compared first, so most mismatches cost no string compare
} DC_Item;

typedef struct DC_List {
  DC_Item* first;  // null when empty
  int32_t count;
  DC_Item* last;
  DC_Item* cursor;  // DC_Dump's position; kept valid when items go away
} DC_List;

// Allocates an empty list (null when out of memory); DC_Free clears and frees it.
DC_List* DC_New(void);
void DC_Free(DC_List* list);

int32_t DC_Insert(DC_List* list, const char* key, const char* value);
int32_t DC_Delete(DC_List* list, const char* key);
int32_t DC_AdvanceDelete(DC_List* list, const char* prefix);
const char* DC_Search(const DC_List* list, const char* key);
int32_t DC_GetNum(const DC_List* list);
int32_t DC_Clear(DC_List* list);
// Iteration: a call with keyOut or valueOut null rewinds and returns 4; then
// each call gives the next item and 0, or 2 after the last one.
int32_t DC_Dump(DC_List* list, const char** keyOut, const char** valueOut);

#ifdef __cplusplus
}
#endif
