#include "storage/pin.h"

#include <sodium.h>
#include <string.h>

namespace {

// PINs are short; the cost is held low enough for a TV and its menus to stay
// responsive while still making each guess expensive.
constexpr unsigned long long kOperations = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemory = 8u << 20;

bool Ready() {
  return sodium_init() >= 0;
}

}  // namespace

extern "C" {

int PIN_Hash(const char* digits, char* hash, size_t size) {
  if (!digits || !hash || size < crypto_pwhash_STRBYTES || !Ready()) return -1;
  if (crypto_pwhash_str(hash, digits, strlen(digits), kOperations, kMemory) != 0) return -1;
  return 0;
}

int PIN_IsHash(const char* stored) {
  return stored && strncmp(stored, crypto_pwhash_STRPREFIX, strlen(crypto_pwhash_STRPREFIX)) == 0;
}

int PIN_Matches(const char* stored, const char* digits) {
  if (!stored || !*stored || !digits || !Ready()) return 0;
  if (PIN_IsHash(stored)) return crypto_pwhash_str_verify(stored, digits, strlen(digits)) == 0;
  size_t length = strlen(stored);
  if (strlen(digits) != length) return 0;
  return sodium_memcmp(stored, digits, length) == 0;
}

void PIN_Wipe(void* buffer, size_t size) {
  if (buffer && size) sodium_memzero(buffer, size);
}

}  // extern "C"
