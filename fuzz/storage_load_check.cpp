/*
 * Feeds raw bytes to the storage loader as a file and checks what comes out, answering with the
 * first broken rule as text. The bytes are loaded into a fresh context and either refused with the
 * list still empty, or accepted, saved under another name and loaded into a second context for
 * comparison. The whole pass then runs again with the last two bytes replaced by the right
 * checksum. Both passes use the same two paths, so they must not run side by side.
 */
#include "fuzz/storage_load_check.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/paths.h"
#include "storage/storageEntry.h"
#include "platform/safe_file.h"
#include "storage/storageFunction.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries Listed(const StorageContext* context) {
  Entries out;
  for (const DC_Item* item = context->data->list->first; item; item = item->next) out.emplace_back(item->key, item->value);
  return out;
}

std::string CheckEntries(const Entries& entries, int32_t count) {
  if (static_cast<int32_t>(entries.size()) != count) return "count differs from the items";
  // Views into the entries: no copy of every key per input.
  std::unordered_set<std::string_view> seen;
  seen.reserve(entries.size());
  for (const auto& [key, value] : entries) {
    if (key.empty() || value.empty()) return "empty key or value";
    if (key.find_first_of("]\n") != std::string::npos) return "key holds ] or a line feed";
    if (value.find_first_of(">\n") != std::string::npos) return "value holds > or a line feed";
    if (!seen.insert(key).second) return "key present twice: " + key;
  }
  return "";
}

// Through the storage's own file calls, so the check runs on whatever
// medium is in use: the host's files or a device in memory.
bool WriteSetFile(const char* setPath, const uint8_t* data, size_t size) {
  char host[PATH_MAX];
  if (TV_PrepareSetPath(setPath, host, sizeof host) != 0) return false;
  return SafeFile::ReplaceAtomically(host, data, size) == 0;
}

// Ties StorageInit to StorageDone, so an early return in CheckOne still releases its context.
struct Context {
  Context() : context(StorageInit()) {}
  ~Context() { StorageDone(context); }
  StorageContext* context;
};

std::string CheckOne(const uint8_t* data, size_t size) {
  const char* input = "/mnt/nvram/fuzz_input.dat";
  const char* output = "/mnt/nvram/fuzz_output.dat";
  if (!WriteSetFile(input, data, size)) return "cannot write the input file";

  Context first;
  int32_t code = UDSM_Load(first.context, input);
  Entries loaded = Listed(first.context);
  if (code != UDSM_OK) {
    // A refusal may have two reasons, excessive length or a wrong checksum; another code is
    // reported.
    if (code != UDSM_FILE_TOO_LONG && code != UDSM_CHECKSUM_ERROR) return "unexpected load code " + std::to_string(code);
    if (!loaded.empty()) return "a rejected file changed the list";
    // The lower bound comes first because size - 2 would wrap for shorter input. The checksum is
    // stored low byte first, so trailing bytes 34 12 (hex) mean 0x1234.
    if (size >= 2 && size <= STORAGE_FILE_LIMIT &&
        VerifyChecksum(data, static_cast<int32_t>(size - 2), static_cast<uint16_t>(data[size - 2] | data[size - 1] << 8)) ==
            CODEC_OK)
      return "a file with a good checksum was rejected";
    return "";
  }
  if (size < 2 || size > STORAGE_FILE_LIMIT) return "a file of " + std::to_string(size) + " bytes was accepted";
  std::string broken = CheckEntries(loaded, DC_GetNum(first.context->data->list));
  if (!broken.empty()) return broken;

  // What was loaded saves and loads again unchanged, as far as it fits.
  free(first.context->data->fileName);
  // UDSM_Save gets no path, so the name held in the data is swapped to steer it to the second
  // file.
  first.context->data->fileName = strdup(output);
  int32_t saved = UDSM_Save(first.context);
  if (saved != UDSM_OK && saved != UDSM_ENTRIES_LEFT_OUT) return "save failed with " + std::to_string(saved);
  Context second;
  if (UDSM_Load(second.context, output) != UDSM_OK) return "the saved file does not load";
  Entries reloaded = Listed(second.context);
  // Entries may be missing only when the save said so; even then the loop below demands that each
  // surviving pair was loaded.
  if (saved == UDSM_OK && reloaded != loaded) return "the saved file loads differently";
  std::unordered_map<std::string_view, std::string_view> original(loaded.begin(), loaded.end());
  for (const auto& [key, value] : reloaded) {
    auto found = original.find(key);
    if (found == original.end() || found->second != value) return "the saved file holds an entry that was not loaded";
  }
  return "";
}

}  // namespace

std::string StorageLoadCheck(const uint8_t* data, size_t size) {
  std::string broken = CheckOne(data, size);
  // Below two bytes there is no room for a checksum, and beyond the limit a good one changes
  // nothing, so the second pass is skipped.
  if (!broken.empty() || size < 2 || size > STORAGE_FILE_LIMIT) return broken;
  // Most mutations break the checksum; the same bytes with a good one reach
  // the line parser.
  std::vector<uint8_t> sealed(data, data + size);
  uint16_t fcs = CalculateChecksum(sealed.data(), static_cast<int32_t>(size - 2));
  sealed[size - 2] = static_cast<uint8_t>(fcs & 0xFF);
  sealed[size - 1] = static_cast<uint8_t>(fcs >> 8);
  broken = CheckOne(sealed.data(), size);
  return broken.empty() ? broken : "with the checksum made good: " + broken;
}
