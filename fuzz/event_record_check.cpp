// The record validator on any payload: a record it accepts holds every field
// that the bridge reads for its kind, and one that holds them all is
// accepted. The fields are listed here from the kind table, apart from the
// validator's own table, so that a slip in either shows.
#include <string.h>

#include <vector>

#include "apps/event_record.h"
#include "platform/xpm_event_kinds.h"
#include "fuzz/fuzz_target.h"

namespace fuzz {
namespace {

struct Field {
  enum Type { kWord, kByte, kHalf, kDouble, kText } type;
  size_t offset;  // in bytes
};

struct KindFields {
  uint32_t kind;
  bool empty_allowed;  // a report without data is handled and reads nothing
  std::vector<Field> fields;
};

Field W(size_t index) { return {Field::kWord, index * 4}; }
Field B(size_t offset) { return {Field::kByte, offset}; }
Field H(size_t offset) { return {Field::kHalf, offset}; }
Field D(size_t offset) { return {Field::kDouble, offset}; }
Field T(size_t offset) { return {Field::kText, offset}; }

const std::vector<KindFields>& ReadFields() {
  static const std::vector<KindFields> table = {
      {3, false, {W(0)}},
      {4, false, {W(0)}},
      {5, false, {W(0), W(1)}},
      {6, false, {W(0), W(1), W(2)}},
      {19, false, {W(0), W(1), W(2)}},
      {20, false, {W(0), W(1), W(2), W(3)}},
      {22, false, {W(0)}},
      {24, false, {W(0)}},
      {57, false, {W(0), W(1), W(2), W(3), D(16), T(24)}},
      {70, false, {W(0), T(4)}},
      {71, false, {W(0), B(4)}},
      {73, false, {W(0), T(4)}},
      {74, false, {W(0)}},
      {77, false, {W(0)}},
      {81, false, {W(0), W(1), W(2)}},
      {82, false, {W(0)}},
      {84, false, {W(0)}},
      {85, true, {W(0)}},
      {107, false, {W(0), W(1), B(8), B(9)}},
      {108, false, {T(0)}},
      {109, true, {W(0)}},
      {111, false, {W(0), W(2)}},
      {112, false, {W(0)}},
      {113, false, {W(0)}},
      {114, false, {H(6), H(8), W(3), W(4)}},
      {117, false, {W(0)}},
      {118, false, {W(0), W(2), W(3)}},
      {119, false, {W(0)}},
      {120, false, {W(0)}},
      {121, false, {T(0)}},
  };
  return table;
}

// Kinds of the kind table whose payload the bridge reads but that the
// fields above do not list: a harness that lags behind the table would
// take a right refusal for a fault.
std::string UnlistedKinds() {
  std::string unlisted;
  auto listed = [](uint32_t kind) {
    if (kind == 8 || kind == 12 || kind == 106) return true;
    for (const KindFields& entry : ReadFields())
      if (entry.kind == kind) return true;
    return false;
  };
#define TV_FUZZ_UNLISTED_KIND_(kind, name, minimum, text_at, flags, make, event_class) \
  if ((minimum) > 0 && !listed(kind)) unlisted += std::to_string(kind) + " ";
  XPM_EVENT_KINDS(TV_FUZZ_UNLISTED_KIND_)
#undef TV_FUZZ_UNLISTED_KIND_
  return unlisted;
}

size_t FieldSize(Field::Type type) {
  switch (type) {
    case Field::kWord: return 4;
    case Field::kByte: return 1;
    case Field::kHalf: return 2;
    case Field::kDouble: return 8;
    case Field::kText: return 1;
  }
  return 0;
}

bool Holds(const uint8_t* payload, size_t length, const Field& field) {
  if (field.type == Field::kText)
    return field.offset < length && memchr(payload + field.offset, 0, length - field.offset) != nullptr;
  return field.offset + FieldSize(field.type) <= length;
}

int32_t WordAt(const uint8_t* payload, size_t offset) {
  int32_t value;
  memcpy(&value, payload + offset, sizeof value);
  return value;
}

// The fields that the kind reads from this payload, or false when the kind
// reads nothing it is given (unknown kinds, reports without data that are
// handled as such).
std::vector<Field> FieldsOf(uint32_t kind, const uint8_t* payload, size_t length, bool* empty_allowed) {
  *empty_allowed = false;
  if (kind == 8 || kind == 12) {
    std::vector<Field> fields;
    for (size_t i = 0; i < 9; ++i) fields.push_back(W(i));
    if (length >= 32) {
      int32_t pairs = WordAt(payload, 28);
      int32_t used = pairs < 0 ? 0 : pairs > 99 ? 99 : pairs;
      for (int32_t i = 0; i < used; ++i) {
        fields.push_back({Field::kWord, 36 + 8 * static_cast<size_t>(i)});
        fields.push_back({Field::kWord, 40 + 8 * static_cast<size_t>(i)});
      }
    }
    return fields;
  }
  if (kind == 106) {
    if (length < 4) return {W(0)};
    switch (WordAt(payload, 0)) {
      case 0: return {W(0), W(1)};  // the factory code from byte 4
      case 2: return {W(0), W(1)};
      case 4: return {W(0), B(4), B(5)};
      default: return {W(0)};
    }
  }
  for (const KindFields& entry : ReadFields()) {
    if (entry.kind != kind) continue;
    *empty_allowed = entry.empty_allowed;
    return entry.fields;
  }
  return {};
}

std::string Describe(const Field& field) {
  static const char* names[] = {"word", "byte", "half", "double", "text"};
  return std::string(names[field.type]) + " at " + std::to_string(field.offset);
}

std::string CheckRecord(uint32_t kind, const uint8_t* payload, size_t length) {
  shell::PostedRecord* record = shell::new_record(0, kind, payload, static_cast<uint32_t>(length));
  if (record == nullptr) return "no record";
  std::string reason;
  std::optional<shell::ValidRecord> valid = shell::validate_record(*record, &reason);
  bool empty_allowed = false;
  std::vector<Field> fields = FieldsOf(kind, payload, length, &empty_allowed);
  std::string broken;
  bool holds_all = true;
  for (const Field& field : fields)
    if (!Holds(payload, length, field)) holds_all = false;
  // A negative channel count is no count of pairs; it may be refused.
  bool negative_scan = (kind == 8 || kind == 12) && length >= 32 && WordAt(payload, 28) < 0;
  if (kind == 8 || kind == 12) {
    if (negative_scan) holds_all = false;
  }
  bool without_data = length == 0;
  if (valid) {
    if (!(without_data && empty_allowed)) {
      for (const Field& field : fields)
        if (!Holds(payload, length, field)) {
          broken = "kind " + std::to_string(kind) + " accepted without its " + Describe(field);
          break;
        }
    }
    if (broken.empty()) {
      // The accessors answer inside the payload whatever they are asked:
      // every offset near the start, where the fields are, and near the end.
      for (size_t offset = 0; offset <= length + 9; ++offset) {
        if (offset == 64 && length > 80) offset = length - 16;
        (void)valid->b(offset);
        (void)valid->h(offset);
        (void)valid->f64(offset);
        if (offset % 4 == 0) (void)valid->w(offset / 4);
        std::string_view text = valid->t(offset);
        if (!text.empty()) {
          const char* start = text.data();
          const char* base = reinterpret_cast<const char*>(shell::record_data(*record));
          if (start < base || start + text.size() >= base + length || start[text.size()] != 0) {
            broken = "text at " + std::to_string(offset) + " runs past the payload";
            break;
          }
        }
      }
    }
    if (broken.empty() && (kind == 8 || kind == 12)) {
      int count = valid->scan_count();
      if (count < 0 || count > shell::kScanMaxChannels) broken = "scan count " + std::to_string(count);
      for (int i = -1; broken.empty() && i <= count + 1; ++i) {
        std::pair<int32_t, int32_t> pair = valid->scan_pair(i);
        if (i >= 0 && i < count) {
          std::pair<int32_t, int32_t> expected{WordAt(payload, 36 + 8 * static_cast<size_t>(i)),
                                               WordAt(payload, 40 + 8 * static_cast<size_t>(i))};
          if (pair != expected) broken = "scan pair " + std::to_string(i) + " differs from the payload";
        }
      }
    }
  } else if (holds_all && !(kind == 85 && without_data) && !(kind == 109 && without_data)) {
    broken = "kind " + std::to_string(kind) + " with all its fields refused: " + reason;
  }
  shell::free_record(record);
  return broken;
}

void Prepare() {}

// Byte 0 is the kind, the rest the payload.
std::string Check(const uint8_t* data, size_t size) {
  static const std::string unlisted = UnlistedKinds();
  if (!unlisted.empty()) return "the harness lists no fields for kinds " + unlisted;
  if (size == 0) return "";
  return CheckRecord(data[0], data + 1, size - 1);
}

}  // namespace

const Target kEventRecordTarget = {"event_record", Prepare, Check};

}  // namespace fuzz
