// PINs are kept only as salted one-way hashes (Argon2id); typed digits are
// compared against the stored hash, never against a stored PIN.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { PIN_HASH_SIZE = 128 };

// Writes the encoded hash of the digits (a zero-terminated text that holds
// none of "]", ">" or a line feed). 0 on success, -1 on failure.
int PIN_Hash(const char* digits, char* hash, size_t size);

// 1 when the digits match the stored value. A stored value that is not a
// hash is a PIN written before hashing was introduced and is compared in
// constant time.
int PIN_Matches(const char* stored, const char* digits);

// 1 when the stored value is a hash made by PIN_Hash.
int PIN_IsHash(const char* stored);

// 1 when the stored value is no hash, or a hash made at another cost than
// PIN_Hash makes now (an older version's); it still verifies, and is
// replaced at the next right entry.
int PIN_NeedsNewHash(const char* stored);

// Tests only: new hashes at the cheapest cost, so that tests of the dialogs
// need not pay a real check's time for every digit typed. Each hash keeps
// its own cost, so every hash still verifies whatever is set here.
void PIN_UseTestCost(int on);

// Overwrites a buffer that held typed digits.
void PIN_Wipe(void* buffer, size_t size);

#ifdef __cplusplus
}
#endif
