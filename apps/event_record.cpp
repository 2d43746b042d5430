/*
 * Builds posted records as single heap blocks and checks their payloads before the GUI side reads
 * them. new_record and new_zeroed_record lay out header and payload together, and free_record
 * releases both at once. validate_record tests the size and text a kind needs and wraps the record
 * in a ValidRecord, whose accessors test their bounds again and give 0 or empty text beyond the
 * end.
 */
#include "apps/event_record.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/xpm_event_kinds.h"

namespace shell {
namespace {

std::atomic<int> failing_allocations{0};

void* allocate(std::size_t size) {
  // A failed exchange reloads `left`, so threads racing here use up exactly the requested
  // failures. After fail_next_allocations(2), two calls return null and the third reaches malloc.
  int left = failing_allocations.load();
  while (left > 0) {
    if (failing_allocations.compare_exchange_weak(left, left - 1)) return nullptr;
  }
  return std::malloc(size);
}

struct Layout {
  std::uint32_t kind;
  std::uint32_t minimum;  // bytes the kind reads
  int text_at;            // offset of a text that must be terminated, -1 none
  bool empty_allowed;     // a report without payload is handled (does nothing)
};

// What each kind of the bridge reads from its payload.
#define TV_LAYOUT_ROW(kind, name, minimum, text_at, flags, make, event_class) \
  {kind, minimum, text_at, ((flags) & XPM_KIND_EMPTY) != 0},
constexpr Layout kLayouts[] = {XPM_EVENT_KINDS(TV_LAYOUT_ROW)};
#undef TV_LAYOUT_ROW

std::int32_t read_word(const unsigned char* bytes, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return static_cast<std::int32_t>(value);
}

bool terminated(const unsigned char* bytes, std::uint32_t length, std::size_t offset) {
  // The offset is tested first because length - offset would wrap for an offset past the end.
  return offset < length && std::memchr(bytes + offset, 0, length - offset) != nullptr;
}

std::string describe(const char* what, std::uint32_t length) {
  return std::string(what) + " (" + std::to_string(length) + " bytes)";
}

}  // namespace

namespace testing {
void fail_next_allocations(int count) { failing_allocations.store(count); }
}  // namespace testing

// The payload is copied, so the caller keeps its own buffer. A payload of 8 bytes gives a 24-byte
// block with length 8 and data 16; without a payload both fields are 0.
PostedRecord* new_record(std::uint32_t cookie, std::uint32_t kind, const void* payload, std::uint32_t length) {
  bool with_data = payload != nullptr && length != 0;
  std::size_t size = sizeof(PostedRecord) + (with_data ? length : 0);
  auto* record = static_cast<PostedRecord*>(allocate(size));
  if (record == nullptr) return nullptr;
  record->cookie = cookie;
  record->kind = kind;
  record->length = with_data ? length : 0;
  record->data = with_data ? sizeof(PostedRecord) : 0;
  if (with_data) std::memcpy(record + 1, payload, length);
  return record;
}

PostedRecord* new_zeroed_record(std::uint32_t cookie, std::uint32_t kind, std::uint32_t length) {
  auto* record = static_cast<PostedRecord*>(allocate(sizeof(PostedRecord) + length));
  if (record == nullptr) return nullptr;
  record->cookie = cookie;
  record->kind = kind;
  record->length = length;
  record->data = length != 0 ? sizeof(PostedRecord) : 0;
  std::memset(record + 1, 0, length);
  return record;
}

void free_record(PostedRecord* record) { std::free(record); }

const unsigned char* record_data(const PostedRecord& record) {
  if (record.data == 0 || record.length == 0) return nullptr;
  // The offset counts from the record's own address, so a PostedRecord copied by value loses its
  // payload. Pass records by pointer or reference.
  return reinterpret_cast<const unsigned char*>(&record) + record.data;
}

unsigned char* record_data(PostedRecord& record) {
  if (record.data == 0 || record.length == 0) return nullptr;
  return reinterpret_cast<unsigned char*>(&record) + record.data;
}

std::int32_t ValidRecord::w(std::size_t index) const {
  std::size_t offset = index * 4;
  // The whole word must fit: with a 6-byte payload, w(1) would need bytes 4 to 7 and gives 0.
  if (offset + 4 > length()) return 0;
  return read_word(bytes(), offset);
}

std::uint8_t ValidRecord::b(std::size_t offset) const { return offset < length() ? bytes()[offset] : 0; }

std::uint16_t ValidRecord::h(std::size_t offset) const {
  if (offset + 2 > length()) return 0;
  std::uint16_t value;
  std::memcpy(&value, bytes() + offset, sizeof value);
  return value;
}

std::string_view ValidRecord::t(std::size_t offset) const {
  if (!terminated(bytes(), length(), offset)) return {};
  // The view ends at the first zero byte, so its data() also works as a C string; text_of depends
  // on that.
  return reinterpret_cast<const char*>(bytes() + offset);
}

double ValidRecord::f64(std::size_t offset) const {
  if (offset + 8 > length()) return 0.0;
  double value;
  std::memcpy(&value, bytes() + offset, sizeof value);
  return value;
}

int ValidRecord::scan_count() const {
  std::int32_t pairs = w(7);
  return pairs < kScanMaxChannels ? pairs : kScanMaxChannels;
}

std::pair<std::int32_t, std::int32_t> ValidRecord::scan_pair(int index) const {
  if (index < 0 || index >= scan_count()) return {0, 0};
  std::size_t offset = kScanPairsOffset + static_cast<std::size_t>(index) * 8;
  if (offset + 8 > length()) return {0, 0};
  return {read_word(bytes(), offset), read_word(bytes(), offset + 4)};
}

// The result points at `record` and copies nothing, so the record must outlive it. `reason` is
// written on failure alone and may be null.
std::optional<ValidRecord> validate_record(const PostedRecord& record, std::string* reason) {
  auto fail = [&](std::string why) -> std::optional<ValidRecord> {
    if (reason != nullptr) *reason = std::move(why);
    return std::nullopt;
  };
  const unsigned char* bytes = record_data(record);
  std::uint32_t length = bytes != nullptr ? record.length : 0;

  // Scan and factory reports come before the table because their required size depends on their
  // contents.
  if (record.kind == XPM_KIND_FULL_CHANNEL_SCAN_PROGRESS || record.kind == XPM_KIND_SINGLE_CHANNEL_SCAN_COMPLETED) {
    if (length < kScanPairsOffset) return fail(describe("scan payload short", length));
    std::int32_t pairs = read_word(bytes, 28);
    if (pairs < 0) return fail("scan payload with a negative channel count");
    std::int32_t used = pairs < kScanMaxChannels ? pairs : kScanMaxChannels;
    // Each pair takes 8 bytes after the 36-byte head: 3 pairs need 60 bytes, and 120 pairs count
    // as 99 and need 828.
    if (length < kScanPairsOffset + static_cast<std::uint32_t>(used) * 8u)
      return fail(describe("scan payload shorter than its channel pairs", length));
    return ValidRecord(&record);
  }
  if (record.kind == XPM_KIND_FACTORY_COMMAND) {
    if (length < 4) return fail(describe("factory payload short", length));
    std::int32_t sub_kind = read_word(bytes, 0);
    // Sub-kinds 0 and 2 need a second word, sub-kind 4 reads bytes 4 and 5, and the rest need just
    // the sub-kind word.
    std::uint32_t needed = sub_kind == 0 ? 8 : sub_kind == 2 ? 8 : sub_kind == 4 ? 6 : 4;
    if (length < needed) return fail(describe("factory payload short", length));
    return ValidRecord(&record);
  }
  for (const Layout& layout : kLayouts) {
    if (layout.kind != record.kind) continue;
    // Must precede the minimum test, which would refuse an empty payload; the accessors then give
    // zeros.
    if (length == 0 && layout.empty_allowed) return ValidRecord(&record);
    if (length < layout.minimum) return fail(describe("payload short", length));
    if (layout.text_at >= 0 && !terminated(bytes, length, static_cast<std::size_t>(layout.text_at)))
      return fail(describe("text not terminated", length));
    return ValidRecord(&record);
  }
  return ValidRecord(&record);
}

}  // namespace shell
