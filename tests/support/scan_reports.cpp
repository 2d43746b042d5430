/*
 * Buffers the simulated middleware's raw reports and later replays them to a group as event
 * objects. The constructor registers Collect with this instance as context; Collect only copies a
 * report into pending_. Deliver advances the simulation, empties that queue and passes each report
 * through ScanEventOf, which decodes fields at fixed byte offsets.
 */
#include "tests/support/scan_reports.h"

#include <algorithm>
#include <cstring>

#include "platform/xpm_channels.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_sim.h"
#include "units/Events/ScanEvents.h"

namespace TestSupport {

namespace {

// A field that runs past the end of the report reads as 0, so a short or empty report still
// decodes. The copy avoids any alignment demand on the offset.
int32_t WordAt(const std::vector<unsigned char>& bytes, size_t offset) {
  int32_t word = 0;
  if (offset + sizeof word <= bytes.size()) std::memcpy(&word, bytes.data() + offset, sizeof word);
  return word;
}

uint16_t HalfAt(const std::vector<unsigned char>& bytes, size_t offset) {
  uint16_t half = 0;
  if (offset + sizeof half <= bytes.size()) std::memcpy(&half, bytes.data() + offset, sizeof half);
  return half;
}

Structures::VirtualChannel* Channel(int32_t major, int32_t minor) {
  auto* channel = Ew::New<Structures::VirtualChannel>();
  channel->Major = major;
  channel->Minor = minor;
  return channel;
}

}  // namespace

ScanReports::ScanReports() { XPMSIM_SetReportSink(&ScanReports::Collect, this); }

// The sink holds a plain pointer to this object, so it has to be cleared before the object goes.
ScanReports::~ScanReports() { XPMSIM_SetReportSink(nullptr, nullptr); }

void ScanReports::Collect(void* context, uint32_t kind, const void* data, uint32_t length) {
  Report report{kind, {}};
  // The bytes are copied because decoding waits until Deliver; null data leaves them empty
  // whatever the length.
  if (data) report.bytes.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + length);
  static_cast<ScanReports*>(context)->pending_.push_back(std::move(report));
}

int ScanReports::Deliver(Core::Group* root, uint32_t milliseconds) {
  XPMSIM_Pump(milliseconds);
  std::vector<Report> due;
  // Reports collected while handlers run go into the emptied queue and wait for the next Deliver,
  // so the loop's own list never changes under it.
  due.swap(pending_);
  int delivered = 0;
  for (const Report& report : due) {
    Core::Event* event = ScanEventOf(report.kind, report.bytes);
    // Kinds without an event are dropped here, neither recorded in kinds nor counted.
    if (!event) continue;
    kinds.push_back(report.kind);
    root->DispatchEvent(event);
    ++delivered;
  }
  return delivered;
}

Core::Event* ScanEventOf(uint32_t kind, const std::vector<unsigned char>& bytes) {
  switch (kind) {
    case XPM_REPORT_FULL_SCAN_PROGRESS:
    case XPM_REPORT_SINGLE_SCAN_COMPLETED: {
      auto* event = Ew::New<Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS>();
      event->PhysicalChannel = WordAt(bytes, 0);
      event->Value = WordAt(bytes, 4);
      event->Percent = WordAt(bytes, 8);
      // Keeps a negative count at 0 and a large one within the FoundChannels array.
      int32_t count = std::clamp(WordAt(bytes, 28), 0, Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS::Capacity);
      // Without channels the event keeps its initial ScanType.
      if (count == 0) return event;
      event->ScanType = WordAt(bytes, 12);
      // The list's position comes from the report: with offset 36, the major/minor pairs start at
      // bytes 36 and 44.
      int32_t offset = WordAt(bytes, 32);
      for (int32_t i = 0; i < count; ++i) {
        size_t at = static_cast<size_t>(offset) + static_cast<size_t>(i) * 8;
        if (at + 8 > bytes.size()) break;
        // Count grows per stored channel, so it can end below the number the report announced.
        event->FoundChannels[event->Count++] = Channel(WordAt(bytes, at), WordAt(bytes, at + 4));
      }
      return event;
    }
    case XPM_REPORT_FULL_SCAN_COMPLETED:
      return Ew::New<Events::XPM_EVENT_FULL_SCAN_COMPLETE>();
    case XPM_REPORT_FULL_SCAN_ABORTED:
      return Ew::New<Events::XPM_EVENT_FULL_SCAN_ABORTED>();
    case XPM_REPORT_SINGLE_SCAN_ABORTED:
      return Ew::New<Events::XPM_EVENT_SINGLE_SCAN_ABORTED>();
    case XPM_REPORT_EPG_SCAN_PROGRESS: {
      auto* event = Ew::New<Events::XPM_EVENT_EPG_CHANNEL_SCAN_PROGRESS>();
      event->Scanned = HalfAt(bytes, 6);
      event->Total = HalfAt(bytes, 8);
      event->Channel = Channel(WordAt(bytes, 12), WordAt(bytes, 16));
      return event;
    }
    case XPM_REPORT_EPG_SCAN_COMPLETED:
      return Ew::New<Events::XPM_EVENT_EPG_FULL_SCAN_COMPLETE>();
    case XPM_REPORT_EPG_SCAN_ABORTED:
      return Ew::New<Events::XPM_EVENT_EPG_FULL_SCAN_ABORTED>();
    case XPM_KIND_CHECK_TMS_ACCOUNT: {
      auto* event = Ew::New<Events::TMSCheckEvent>();
      event->Status = WordAt(bytes, 0);
      return event;
    }
    default:
      return nullptr;
  }
}

}  // namespace TestSupport
