/*
 * Runs three kinds of channel scan over the simulated line-up: a full scan of a medium, a
 * discovery on one physical channel and a guide scan over stored channels. All share the single
 * lineup::Scan in the model, whose state says which kind is running, so a start is refused as busy
 * until it is Idle again. A start fills in the scan, raises its generation and schedules a step
 * through lineup::After. The steps read what is on air, send reports, and either schedule the next
 * step or finish and set Idle.
 */
#include <algorithm>
#include <cstring>

#include "platform/xpm_channels.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_sim.h"

namespace {

constexpr uint32_t ScanStepMs = 100;
constexpr uint32_t DiscoveryMs = 400;
constexpr uint32_t GuideStepMs = 200;

typedef std::lock_guard<std::recursive_mutex> Guard;

// Values of scan.state. Each step and each abort call first checks for its own kind, so one kind
// cannot carry on or abort another.
enum { Idle = 0, FullScan = 1, Discovery = 2, GuideScan = 3 };

// Centre frequency of a North-American channel, in kHz.
int32_t FrequencyKhz(int physical) {
  // Channels lie 6 MHz apart within four groups, each with its own base: 2 is 57 MHz, 5 is 79, 7
  // is 177 and 14 is 473. Channel 36 gives 473 + 6 * 22 = 605 MHz, returned as 605000.
  int mhz;
  if (physical <= 4) mhz = 57 + 6 * (physical - 2);
  else if (physical <= 6) mhz = 79 + 6 * (physical - 5);
  else if (physical <= 13) mhz = 177 + 6 * (physical - 7);
  else mhz = 473 + 6 * (physical - 14);
  return mhz * 1000;
}

// Returns copies, so the result stays usable when the medium's lists change afterwards. An
// unplugged medium yields nothing.
std::vector<lineup::Channel> OnAir(const lineup::Medium& medium, int physical, bool analog, bool digital) {
  std::vector<lineup::Channel> found;
  if (!medium.plugged) return found;
  for (const lineup::Channel& c : medium.air)
    if (c.physical == physical && (c.digital ? digital : analog)) found.push_back(c);
  return found;
}

// Sends one block: the header, then one major/minor pair for each channel found. The block is
// assembled as bytes because the number of pairs varies.
void ReportProgress(uint32_t kind, int physical, int percent, const std::vector<lineup::Channel>& found) {
  XPM_ScanProgress head{};
  head.physical = physical;
  head.frequency_khz = FrequencyKhz(physical);
  head.percent = percent;
  // Bit 1 stands for analog and bit 2 for digital, so a channel carrying both gives 3 and one with
  // nothing found gives 0.
  for (const lineup::Channel& c : found) head.scan_type |= c.digital ? 2 : 1;
  head.count = static_cast<int32_t>(found.size());
  // Counted from the start of the block; 0 tells the receiver that no pairs follow.
  head.pairs_offset = found.empty() ? 0 : static_cast<int32_t>(sizeof head);
  std::vector<unsigned char> block(sizeof head + found.size() * sizeof(XPM_VirtualChannel));
  std::memcpy(block.data(), &head, sizeof head);
  for (size_t i = 0; i < found.size(); ++i) {
    XPM_VirtualChannel pair{found[i].major, found[i].minor};
    std::memcpy(block.data() + sizeof head + i * sizeof pair, &pair, sizeof pair);
  }
  lineup::Report(kind, block.data(), static_cast<uint32_t>(block.size()));
}

lineup::Channel Stored(const lineup::Channel& on_air) {
  lineup::Channel c = on_air;
  c.rings = 1u;  // a channel found enters the master ring
  c.props &= ~XPM_CHANNEL_PROP_LOST;
  return c;
}

// Puts what a full scan found into the medium's channel map.
void ApplyFullScan(lineup::Scan& scan) {
  // A plain scan replaces the map. An additive one flags all stored channels as lost, then clears
  // the flag on those found again and inserts the new ones. With 4-1 and 7-1 stored and 7-1 and
  // 9-1 found, 4-1 stays but is lost, 7-1 is kept with its other settings, and 9-1 is added.
  lineup::Medium& medium = lineup::State().media[scan.medium];
  if (!scan.additive) {
    medium.stored.clear();
    for (const lineup::Channel& c : scan.found) medium.Insert(Stored(c));
    return;
  }
  for (lineup::Channel& c : medium.stored) c.props |= XPM_CHANNEL_PROP_LOST;
  for (const lineup::Channel& f : scan.found) {
    if (lineup::Channel* c = medium.Find(f.major, f.minor)) c->props &= ~XPM_CHANNEL_PROP_LOST;
    else medium.Insert(Stored(f));
  }
}

// Copies the channel of window 0, so it has to run after any retune that changes it.
void FinishScanDisplay() {
  lineup::Model& m = lineup::State();
  m.front = {3, m.windows[0].channel.major, m.windows[0].channel.minor};
}

void ScanStep(uint32_t generation) {
  lineup::Scan& scan = lineup::State().scan;
  // A scheduled step is not cancelled by an abort. If a scan with generation 5 is aborted (6) and
  // another started (7), the old step still arrives with 5 and must do nothing.
  if (scan.state != FullScan || scan.generation != generation) return;
  const lineup::Medium& medium = lineup::State().media[scan.medium];
  std::vector<lineup::Channel> found = OnAir(medium, scan.physical, scan.analog, scan.digital);
  int span = medium.last_physical - medium.first_physical + 1;
  // Counts the current channel as done, so the last one gives exactly 100. For a medium from 2 to
  // 69, channel 35 gives 34 * 100 / 68 = 50.
  int percent = (scan.physical - medium.first_physical + 1) * 100 / span;
  ReportProgress(XPM_REPORT_FULL_SCAN_PROGRESS, scan.physical, percent, found);
  scan.found.insert(scan.found.end(), found.begin(), found.end());
  if (scan.physical < scan.last) {
    ++scan.physical;
    lineup::After(ScanStepMs, [generation] { ScanStep(generation); });
    return;
  }
  // The map is updated and the state is Idle before the completion report goes out, so the report
  // describes a finished scan. Until this point the stored map is untouched, which is what lets an
  // abort simply stop.
  ApplyFullScan(scan);
  scan.state = Idle;
  lineup::ReportWords(XPM_REPORT_FULL_SCAN_COMPLETED, {static_cast<int32_t>(scan.found.size())});
  // A scan of the medium not in use leaves the tuned channel alone.
  if (scan.medium == lineup::State().medium) lineup::RetuneToFirstChannel();
  FinishScanDisplay();
}

void DiscoveryDone(uint32_t generation) {
  lineup::Model& m = lineup::State();
  lineup::Scan& scan = m.scan;
  if (scan.state != Discovery || scan.generation != generation) return;
  // A discovery start records no medium, so the one current when the timer fires is used.
  lineup::Medium& medium = m.Current();
  std::vector<lineup::Channel> found = OnAir(medium, scan.physical, scan.analog, scan.digital);
  if (scan.store) {
    // Drops stored channels of this physical channel that are no longer on air; entries on other
    // physical channels stay. Without store, replace has no effect.
    if (scan.replace)
      medium.stored.erase(std::remove_if(medium.stored.begin(), medium.stored.end(),
                                         [&](const lineup::Channel& c) {
                                           return c.physical == scan.physical &&
                                                  std::none_of(found.begin(), found.end(), [&](const lineup::Channel& f) {
                                                    return f.major == c.major && f.minor == c.minor;
                                                  });
                                         }),
                          medium.stored.end());
    // Channels already in the map are skipped, so their rings and properties are kept.
    for (const lineup::Channel& f : found)
      if (!medium.Find(f.major, f.minor)) medium.Insert(Stored(f));
  }
  scan.state = Idle;
  ReportProgress(XPM_REPORT_SINGLE_SCAN_COMPLETED, scan.physical, 100, found);
  // Tunes to the first channel found, and only if the map holds it: without store, a channel not
  // stored earlier is reported but not tuned.
  if (scan.tune && !found.empty() && m.IsTuner(0) && medium.Find(found[0].major, found[0].minor)) {
    m.windows[0].channel = {found[0].major, found[0].minor};
    ++m.windows[0].tune_generation;
    lineup::ReportWindowAcquired(0);
  }
  FinishScanDisplay();
}

void GuideStep(uint32_t generation) {
  lineup::Scan& scan = lineup::State().scan;
  if (scan.state != GuideScan || scan.generation != generation) return;
  // Tested before a channel is taken, so an empty list completes on the first step. With 3
  // channels the progress reports come at 200, 400 and 600 ms and the completion at 800 ms.
  if (scan.epg_next >= scan.epg.size()) {
    scan.state = Idle;
    lineup::Report(XPM_REPORT_EPG_SCAN_COMPLETED, nullptr, 0);
    return;
  }
  const lineup::Channel& c = scan.epg[scan.epg_next++];
  // Fixed layout: physical channel at byte 0, channels scanned at 6, total at 8, major at 12 and
  // minor at 16. The bytes between stay zero. The index was already advanced above, so the scanned
  // count starts at 1.
  unsigned char block[20] = {};
  int32_t physical = c.physical;
  uint16_t scanned = static_cast<uint16_t>(scan.epg_next);
  uint16_t total = static_cast<uint16_t>(scan.epg.size());
  std::memcpy(block, &physical, 4);
  std::memcpy(block + 6, &scanned, 2);
  std::memcpy(block + 8, &total, 2);
  std::memcpy(block + 12, &c.major, 4);
  std::memcpy(block + 16, &c.minor, 4);
  lineup::Report(XPM_REPORT_EPG_SCAN_PROGRESS, block, sizeof block);
  lineup::After(GuideStepMs, [generation] { GuideStep(generation); });
}

// Expects the line-up lock to be held by the caller. It copies the matching channels of the master
// ring into scan.epg, so later changes to the map do not alter a running scan.
int StartGuideScan(int first, int last, int medium) {
  lineup::Model& m = lineup::State();
  if (m.scan.state != Idle) return XPM_ERR_BUSY;
  if ((medium != 0 && medium != 1) || first > last) return XPM_ERR_INVALID_ARGUMENT;
  lineup::Scan& scan = m.scan;
  scan.epg.clear();
  scan.epg_next = 0;
  // Without a signal there is no guide data to collect: the scan ends at once.
  for (const lineup::Channel& c : m.media[medium].stored)
    if (m.media[medium].plugged && (c.rings & 1u) && c.physical >= first && c.physical <= last) scan.epg.push_back(c);
  scan.state = GuideScan;
  uint32_t generation = ++scan.generation;
  lineup::After(GuideStepMs, [generation] { GuideStep(generation); });
  return 0;
}

}  // namespace

extern "C" {

int XPM_StartChannelScan(int medium, int add_analog, int add_digital, int additive, uint16_t first_value,
                         uint16_t second_value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_StartChannelScan", "%d, %d, %d, %d, %u, %u", medium, add_analog, add_digital, additive,
            first_value, second_value);
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Model& m = lineup::State();
  if (m.scan.state != Idle) return call.Done(XPM_ERR_BUSY);
  // The medium is checked before it indexes media below, and at least one of analog and digital
  // must be asked for.
  if ((medium != 0 && medium != 1) || (!add_analog && !add_digital)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  lineup::Scan& scan = m.scan;
  scan.state = FullScan;
  scan.medium = medium;
  scan.analog = add_analog != 0;
  scan.digital = add_digital != 0;
  scan.additive = additive != 0;
  scan.physical = m.media[medium].first_physical;
  scan.last = m.media[medium].last_physical;
  // Steps append to this list, so results of an earlier scan must go first.
  scan.found.clear();
  uint32_t generation = ++scan.generation;
  lineup::After(ScanStepMs, [generation] { ScanStep(generation); });
  return call.Done(0);
}

int XPM_AbortChannelScan(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_AbortChannelScan");
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Scan& scan = lineup::State().scan;
  if (scan.state != FullScan) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // The map stays as it was before the scan.
  scan.state = Idle;
  // Makes the step still waiting in lineup::After stale.
  ++scan.generation;
  lineup::Report(XPM_REPORT_FULL_SCAN_ABORTED, nullptr, 0);
  FinishScanDisplay();
  return call.Done(0);
}

int XPM_StartChannelDiscovery(int physical, int8_t analog, int8_t digital, int8_t store, int8_t tune,
                              int8_t replace) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_StartChannelDiscovery", "%d, %d, %d, %d, %d, %d", physical, analog, digital, store, tune, replace);
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Model& m = lineup::State();
  if (m.scan.state != Idle) return call.Done(XPM_ERR_BUSY);
  // Only the channel number and the signal kinds are checked; a channel with nothing on air still
  // completes, with an empty report.
  if (physical < 1 || physical > 135 || (!analog && !digital)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  lineup::Scan& scan = m.scan;
  scan.state = Discovery;
  scan.physical = physical;
  scan.analog = analog != 0;
  scan.digital = digital != 0;
  scan.store = store != 0;
  scan.tune = tune != 0;
  scan.replace = replace != 0;
  uint32_t generation = ++scan.generation;
  lineup::After(DiscoveryMs, [generation] { DiscoveryDone(generation); });
  return call.Done(0);
}

int XPM_AbortChannelDiscovery(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_AbortChannelDiscovery");
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Scan& scan = lineup::State().scan;
  if (scan.state != Discovery) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  scan.state = Idle;
  ++scan.generation;
  lineup::Report(XPM_REPORT_SINGLE_SCAN_ABORTED, nullptr, 0);
  FinishScanDisplay();
  return call.Done(0);
}

int XPM_EPG_FullChannelScan(int handle, int first_physical, int last_physical, int medium, int tuner) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_EPG_FullChannelScan", "%d, %d, %d, %d, %d", handle, first_physical, last_physical, medium, tuner);
  if (call.Injected()) return call.Done(call.Injected());
  // The tuner is checked for range but not passed on, and the handle goes only into the call
  // record.
  if (tuner < 0 || tuner > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  return call.Done(StartGuideScan(first_physical, last_physical, medium));
}

int XPM_EPG_SingleChannelScan(int handle, int c, int b, int a) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_EPG_SingleChannelScan", "%d, %d, %d, %d", handle, c, b, a);
  if (call.Injected()) return call.Done(call.Injected());
  // (physical channel, medium, tuner)
  if (a < 0 || a > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // The same channel as first and last makes a range of one.
  return call.Done(StartGuideScan(c, c, b));
}

// Unlike the other two aborts, this leaves the front display as it is.
int XPM_EPG_AbortScan(int handle) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_EPG_AbortScan", "%d", handle);
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Scan& scan = lineup::State().scan;
  if (scan.state != GuideScan) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  scan.state = Idle;
  ++scan.generation;
  lineup::Report(XPM_REPORT_EPG_SCAN_ABORTED, nullptr, 0);
  return call.Done(0);
}

int XPMSIM_SetMediumPlugged(int medium, int plugged) {
  Guard guard(lineup::Lock());
  if (medium != 0 && medium != 1) return XPM_ERR_INVALID_ARGUMENT;
  // A full scan or discovery reads this flag at each step, so a change affects one already
  // running. A guide scan reads it only at its start.
  lineup::State().media[medium].plugged = plugged != 0;
  return 0;
}

}  // extern "C"

int32_t lineup::ChannelFrequencyKhz(int physical) { return FrequencyKhz(physical); }
