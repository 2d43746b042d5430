// Builds update files for the simulated set's update service and signs them
// with a test key. The set trusts only its built-in key, whose private half
// is not in this source; a test makes the set trust the test key with
// TrustTestKey (the update fixture does).
#pragma once

#include <sodium.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/xpm_update.h"

namespace UpdateTests {

enum class Signature { Valid, Missing, Corrupted, OtherKey };

inline void PutU32(std::vector<unsigned char>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The test key pair (or another one, which nobody trusts) from its seed.
inline void SigningKey(unsigned char secret[crypto_sign_SECRETKEYBYTES], bool other,
                       unsigned char open[crypto_sign_PUBLICKEYBYTES] = nullptr) {
  unsigned char seed[crypto_sign_SEEDBYTES];
  std::memcpy(seed, "simulated-set update signing key", crypto_sign_SEEDBYTES);
  if (other) seed[0] ^= 0xFF;
  unsigned char unused[crypto_sign_PUBLICKEYBYTES];
  crypto_sign_seed_keypair(open ? open : unused, secret, seed);
}

// The public half of the test key.
inline std::vector<unsigned char> TestPublicKey() {
  unsigned char secret[crypto_sign_SECRETKEYBYTES];
  std::vector<unsigned char> open(crypto_sign_PUBLICKEYBYTES);
  if (sodium_init() < 0) return {};
  SigningKey(secret, false, open.data());
  sodium_memzero(secret, sizeof secret);
  return open;
}

// Makes the set trust images signed with the test key, until its update
// service is reset.
inline void TrustTestKey() {
  std::vector<unsigned char> key = TestPublicKey();
  XPMSIM_TrustUpdateKey(key.data());
}

inline std::vector<unsigned char> UpdateFile(const std::string& version, const std::string& image,
                                             Signature signature = Signature::Valid) {
  std::vector<unsigned char> file = {'T', 'V', 'U', 'P', 'D', 'A', 'T', 'E'};
  PutU32(file, 1);
  PutU32(file, static_cast<uint32_t>(image.size()));
  for (size_t i = 0; i < XPM_UBN_VERSION_SIZE; ++i)
    file.push_back(i < version.size() ? static_cast<unsigned char>(version[i]) : 0);
  file.insert(file.end(), image.begin(), image.end());
  if (signature == Signature::Missing) return file;
  if (sodium_init() < 0) return {};
  unsigned char secret[crypto_sign_SECRETKEYBYTES];
  SigningKey(secret, signature == Signature::OtherKey);
  unsigned char signed_bytes[crypto_sign_BYTES];
  crypto_sign_detached(signed_bytes, nullptr, file.data(), file.size(), secret);
  if (signature == Signature::Corrupted) signed_bytes[10] ^= 0x01;
  file.insert(file.end(), signed_bytes, signed_bytes + crypto_sign_BYTES);
  return file;
}

// Writes bytes to a set path (its folders made); false when it cannot.
inline bool WriteSetFile(const char* set_path, const std::vector<unsigned char>& bytes) {
  char host[4096];
  if (TV_PrepareSetPath(set_path, host, sizeof host) != 0) return false;
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

inline std::string ReadSetFile(const char* set_path) {
  char host[4096];
  if (TV_MapSetPath(set_path, host, sizeof host) != 0) return {};
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace UpdateTests
