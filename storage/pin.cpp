#include "storage/pin.h"

#include <sodium.h>
#include <string.h>

#include <atomic>

namespace {

// A PIN has only 10,000 values, so each guess must be dear: whoever reads the
// store needs hours on a core to try them all, while one check stays far
// inside the PIN dialog's 15 s. The work is many passes over a small area
// (1536 over 4 MiB, the time 32 over 64 MiB took): the whole application
// must stay within 48 MB, and a check made while it runs counts in that.
constexpr unsigned long long kOperations = 1536;
constexpr size_t kMemory = 4u << 20;

std::atomic<bool> testCost{false};

unsigned long long Operations() {
  return testCost ? crypto_pwhash_OPSLIMIT_MIN : kOperations;
}
size_t Memory() {
  return testCost ? crypto_pwhash_MEMLIMIT_MIN : kMemory;
}

bool Ready() {
  return sodium_init() >= 0;
}

}  // namespace

extern "C" {

int PIN_Hash(const char* digits, char* hash, size_t size) {
  if (!digits || !hash || size < crypto_pwhash_STRBYTES || !Ready()) return -1;
  if (crypto_pwhash_str(hash, digits, strlen(digits), Operations(), Memory()) != 0) return -1;
  return 0;
}

int PIN_IsHash(const char* stored) {
  return stored && strncmp(stored, crypto_pwhash_STRPREFIX, strlen(crypto_pwhash_STRPREFIX)) == 0;
}

int PIN_NeedsNewHash(const char* stored) {
  if (!PIN_IsHash(stored) || !Ready()) return 1;
  return crypto_pwhash_str_needs_rehash(stored, Operations(), Memory()) != 0;
}

int PIN_Matches(const char* stored, const char* digits) {
  if (!stored || !*stored || !digits || !Ready()) return 0;
  if (PIN_IsHash(stored)) return crypto_pwhash_str_verify(stored, digits, strlen(digits)) == 0;
  size_t length = strlen(stored);
  if (strlen(digits) != length) return 0;
  return sodium_memcmp(stored, digits, length) == 0;
}

void PIN_UseTestCost(int on) {
  testCost = on != 0;
}

void PIN_Wipe(void* buffer, size_t size) {
  if (buffer && size) sodium_memzero(buffer, size);
}

}  // extern "C"
