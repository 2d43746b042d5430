/*
 * Keeps key/value texts in a linked list that owns a heap copy of each. Insertion, deletion by key
 * and search locate a key by the same linear scan, which is what keeps keys unique; a new key goes
 * to the tail, while a changed value stays in its place. Exact and prefix deletion share one
 * unlinking step that also repairs the dump position. Nothing is locked, so callers must serialize
 * access.
 */
#include "storage/DoubleChain.h"

#include <stdlib.h>
#include <string.h>

namespace {

// The length must be strlen(text), because the terminator is copied along with it.
char* CopyText(const char* text, size_t length) {
  char* copy = static_cast<char*>(malloc(length + 1));
  if (copy) memcpy(copy, text, length + 1);
  return copy;
}

DC_Item* Find(const DC_List* list, const char* key) {
  size_t length = strlen(key);
  for (DC_Item* item = list->first; item; item = item->next) {
    if (item->keyLength == length && memcmp(item->key, key, length) == 0) return item;
  }
  return nullptr;
}

void Unlink(DC_List* list, DC_Item* item) {
  // Must happen before the item is freed: a dump about to return B of A, B, C goes on with C.
  if (list->cursor == item) list->cursor = item->next;
  if (item->previous) item->previous->next = item->next;
  else list->first = item->next;
  if (item->next) item->next->previous = item->previous;
  else list->last = item->previous;
  --list->count;
  free(item->key);
  free(item->value);
  free(item);
}

}  // namespace

extern "C" {

DC_List* DC_New(void) {
  return static_cast<DC_List*>(calloc(1, sizeof(DC_List)));
}

void DC_Free(DC_List* list) {
  if (!list) return;
  DC_Clear(list);
  free(list);
}

int32_t DC_Insert(DC_List* list, const char* key, const char* value) {
  if (!list || !key || !*key || !value || !*value) return DC_BAD_ARGUMENT;
  if (DC_Item* existing = Find(list, key)) {
    if (strcmp(existing->value, value) == 0) return DC_OK;
    // Copied before the old value is freed, so running out of memory leaves the entry intact.
    char* copy = CopyText(value, strlen(value));
    if (!copy) return DC_NO_MEMORY;
    free(existing->value);
    existing->value = copy;
    return DC_OK;
  }
  size_t keyLength = strlen(key);
  DC_Item* item = static_cast<DC_Item*>(calloc(1, sizeof(DC_Item)));
  char* keyCopy = CopyText(key, keyLength);
  char* valueCopy = CopyText(value, strlen(value));
  // Nothing is linked until all three allocations succeed, so a failure leaves the list unchanged.
  if (!item || !keyCopy || !valueCopy) {
    free(item);
    free(keyCopy);
    free(valueCopy);
    return DC_NO_MEMORY;
  }
  item->key = keyCopy;
  item->value = valueCopy;
  item->keyLength = static_cast<uint32_t>(keyLength);
  item->previous = list->last;
  if (list->last) list->last->next = item;
  else list->first = item;
  list->last = item;
  ++list->count;
  return DC_OK;
}

int32_t DC_Delete(DC_List* list, const char* key) {
  if (!list || !key) return DC_NOT_FOUND;
  DC_Item* item = Find(list, key);
  if (!item) return DC_NOT_FOUND;
  Unlink(list, item);
  return DC_OK;
}

int32_t DC_AdvanceDelete(DC_List* list, const char* prefix) {
  // An empty prefix would match every key: treated as missing.
  if (!list || !prefix || !*prefix) return DC_NOT_FOUND;
  size_t length = strlen(prefix);
  for (DC_Item* item = list->first; item;) {
    // Read first, because Unlink frees the item.
    DC_Item* next = item->next;
    if (item->keyLength >= length && memcmp(item->key, prefix, length) == 0) Unlink(list, item);
    item = next;
  }
  return DC_OK;
}

// The text still belongs to the list and is valid only until its entry is changed or removed.
const char* DC_Search(const DC_List* list, const char* key) {
  if (!list || !key) return nullptr;
  DC_Item* item = Find(list, key);
  return item ? item->value : nullptr;
}

int32_t DC_GetNum(const DC_List* list) {
  return list ? list->count : 0;
}

int32_t DC_Clear(DC_List* list) {
  if (!list) return DC_OK;
  for (DC_Item* item = list->first; item;) {
    DC_Item* next = item->next;
    free(item->key);
    free(item->value);
    free(item);
    item = next;
  }
  list->first = list->last = list->cursor = nullptr;
  list->count = 0;
  return DC_OK;
}

int32_t DC_Dump(DC_List* list, const char** keyOut, const char** valueOut) {
  if (!list) return DC_BAD_ARGUMENT;
  if (!keyOut || !valueOut) {
    list->cursor = list->first;
    return DC_BAD_ARGUMENT;
  }
  // Also the answer on a new list that was never rewound, as its cursor starts null.
  if (!list->cursor) return DC_END;
  *keyOut = list->cursor->key;
  *valueOut = list->cursor->value;
  list->cursor = list->cursor->next;
  return DC_OK;
}

}  // extern "C"
