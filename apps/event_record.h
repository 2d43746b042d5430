// The posted event record that carries middleware reports and internal
// events to the GUI task, and commands to the command task: four 32-bit
// words {cookie, kind, length, data}. The payload lives in the same heap
// block, right behind the record; `data` holds its byte offset from the
// record (0: no payload), so the record keeps its 16 bytes with 64-bit
// pointers too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xpm_event_kinds.h"

namespace shell {

struct PostedRecord {
  std::uint32_t cookie;
  std::uint32_t kind;
  std::uint32_t length;
  std::uint32_t data;
};
static_assert(sizeof(PostedRecord) == 16, "the posted record is four 32-bit words");

// Allocates a record with a copy of `length` bytes of `payload` (no payload
// when either is null/0). Null when memory runs out.
PostedRecord* new_record(std::uint32_t cookie, std::uint32_t kind, const void* payload, std::uint32_t length);
// A record with a zero-filled payload of `length` bytes to be written by the caller.
PostedRecord* new_zeroed_record(std::uint32_t cookie, std::uint32_t kind, std::uint32_t length);
void free_record(PostedRecord* record);
// The payload, null when there is none.
const unsigned char* record_data(const PostedRecord& record);
unsigned char* record_data(PostedRecord& record);

namespace testing {
// Makes the next `count` record allocations fail.
void fail_next_allocations(int count);
}

// Internal kinds posted by the shell itself.
enum : std::uint32_t {
  kKindFlushMarker = 86,
  kKindText = 87,
  kKindYahooOn = XPM_KIND_YAHOO_ON,
  kKindYahooOff = XPM_KIND_YAHOO_OFF,
  kKindNotice = 90,
  kKindInternal91 = 91,
  kKindInternal92 = 92,
  kKindRegisterTableChange = XPM_KIND_REPORT_REGISTER_TABLE_CHANGED,
  kKindTv101State = XPM_KIND_TV101_STATE,
  kKindExternalAppStatus = XPM_KIND_UPDATE_EXTERNAL_APP_STATUS,
};

// Offset of the channel pairs inside a scan-progress payload; word 8 of the
// copy holds it in place of a pointer.
constexpr std::uint32_t kScanPairsOffset = 36;
constexpr int kScanMaxChannels = 99;

// A record whose payload was checked against what its kind reads: every
// accessor used for the kind stays inside the payload, and every text read
// is terminated inside it.
class ValidRecord {
 public:
  const PostedRecord& record() const { return *record_; }
  std::uint32_t cookie() const { return record_->cookie; }
  std::uint32_t kind() const { return record_->kind; }
  std::uint32_t length() const { return record_->length; }
  bool has_data() const { return record_->length != 0; }

  std::int32_t w(std::size_t index) const;        // signed word at byte 4 * index
  std::uint8_t b(std::size_t offset) const;       // byte
  std::uint16_t h(std::size_t offset) const;      // unsigned 16-bit
  std::string_view t(std::size_t offset) const;   // terminated text
  double f64(std::size_t offset) const;           // 64-bit floating point
  // Scan progress: number of channel pairs the event carries, and pair i.
  int scan_count() const;
  std::pair<std::int32_t, std::int32_t> scan_pair(int index) const;

 private:
  friend std::optional<ValidRecord> validate_record(const PostedRecord&, std::string*);
  explicit ValidRecord(const PostedRecord* record) : record_(record) {}
  const unsigned char* bytes() const { return record_data(*record_); }
  const PostedRecord* record_;
};

// Checks the payload of a record for its kind. A kind whose payload is
// short, or whose text runs to the end without a terminator, gives nothing
// and a reason. Kinds that read nothing always pass.
std::optional<ValidRecord> validate_record(const PostedRecord& record, std::string* reason);

}  // namespace shell
