/*
 * Feeds event records to the bridge between the middleware and the user interface, and checks
 * which events come out. The BridgeTest cases pass a payload to the fixture's deliver() and look
 * at what reaches sink_. The PumpTest cases take the longer way: xpmEventCallback posts into an
 * installed buffer, and handleEvent takes the records out again. Both sides depend on global gates
 * and on the power state, so the order of deliveries within a test matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "apps/event_bridge.h"
#include "apps/event_record.h"
#include "platform/bkni.h"
#include "platform/db.h"
#include "shell_fixture.h"

namespace {

using shell_test::words;

using BridgeTest = shell_test::ShellTest;

// One row of the table below. {57, 25, 24} says that kind 57 needs 25 bytes with its text at byte
// 24, which leaves room for the terminator of an empty text and nothing more.
struct KindLayout {
  uint32_t kind;
  uint32_t minimum;  // bytes the kind reads
  int text_at;       // terminated text the kind reads, -1 none
};

// Derived from the fields each kind reads: wN needs 4N+4 bytes, bN N+1,
// hN N+2, the double at 16 needs 24, a text at N at least N+1 and a
// terminator.
const KindLayout kLayouts[] = {
    {3, 4, -1},    {4, 4, -1},    {5, 8, -1},    {6, 12, -1},   {19, 12, -1},  {20, 16, -1}, {22, 4, -1},
    {24, 4, -1},   {57, 25, 24},  {70, 5, 4},    {71, 5, -1},   {73, 5, 4},    {74, 4, -1},  {77, 4, -1},
    {81, 12, -1},  {82, 4, -1},   {84, 4, -1},   {85, 4, -1},   {107, 10, -1}, {108, 1, 0},  {109, 4, -1},
    {111, 12, -1}, {112, 4, -1},  {113, 4, -1},  {114, 20, -1}, {117, 4, -1},  {118, 16, -1}, {119, 4, -1},
    {8, 36, -1},   {12, 36, -1},  {106, 4, -1},
};

// Builds the smallest payload that must be accepted. It starts as zeros, and the last byte is left
// zero so that it ends the text.
std::vector<unsigned char> minimal_payload(const KindLayout& layout) {
  std::vector<unsigned char> payload(layout.minimum, 0);
  if (layout.text_at >= 0)
    for (std::size_t i = static_cast<std::size_t>(layout.text_at); i + 1 < payload.size(); ++i) payload[i] = 'A';
  // Left at zero, the word would name sub-kind 0, which needs 8 bytes, and the 4 bytes of this row
  // would be dropped.
  if (layout.kind == 106) payload[0] = 9;  // a sub-kind that reads only its own word
  return payload;
}

// Each row is delivered whole, one byte short and, if it has a text, without the terminator. Kind
// 4 with a zero word puts the set in standby on the way; the rows after it still count, since the
// sink also records events made in standby.
TEST_F(BridgeTest, EveryKindIsCheckedAgainstThePayloadItReads) {
  for (const KindLayout& layout : kLayouts) {
    SCOPED_TRACE("kind " + std::to_string(layout.kind));
    sink_.records.clear();
    std::vector<unsigned char> payload = minimal_payload(layout);
    deliver(0, layout.kind, payload.data(), static_cast<uint32_t>(payload.size()));
    ASSERT_FALSE(sink_.kinds().empty()) << "a payload of exactly the bytes read is accepted";
    // Only the first event is compared, because one delivery can make more: kind 84 is followed by
    // a 106.
    EXPECT_EQ(sink_.kinds().front(), layout.kind);

    sink_.records.clear();
    std::vector<unsigned char> short_payload(payload.begin(), payload.end() - 1);
    deliver(0, layout.kind, short_payload.data(), static_cast<uint32_t>(short_payload.size()));
    EXPECT_TRUE(sink_.kinds().empty()) << "one byte short is dropped";

    if (layout.text_at >= 0) {
      std::vector<unsigned char> unterminated = payload;
      // The size stays right, so only the missing terminator can be the reason for the drop.
      unterminated.back() = 'A';
      deliver(0, layout.kind, unterminated.data(), static_cast<uint32_t>(unterminated.size()));
      EXPECT_TRUE(sink_.kinds().empty()) << "a text running to the end is dropped";
    }
  }
  EXPECT_NE(shell_test::output().find("dropped, payload short"), std::string::npos);
  EXPECT_NE(shell_test::output().find("dropped, text not terminated"), std::string::npos);
}

// Kind 106 begins with a word that selects the sub-kind, and the size needed depends on it: for
// sub-kind 4, 6 bytes pass and 5 are dropped.
TEST_F(BridgeTest, FactorySubKindsNeedTheirOwnWords) {
  struct Case {
    int32_t sub_kind;
    uint32_t minimum;
  };
  for (Case c : {Case{0, 8}, Case{2, 8}, Case{4, 6}}) {
    std::vector<unsigned char> payload(c.minimum, 0);
    std::memcpy(payload.data(), &c.sub_kind, 4);
    sink_.records.clear();
    deliver(0, 106, payload.data(), c.minimum);
    EXPECT_EQ(sink_.kinds().size(), 1u) << "sub-kind " << c.sub_kind;
    sink_.records.clear();
    deliver(0, 106, payload.data(), c.minimum - 1);
    EXPECT_TRUE(sink_.kinds().empty()) << "sub-kind " << c.sub_kind;
  }
}

// Kinds 85 and 109 without data are passed over silently, with no trace of a dropped payload,
// while kind 9 needs no data and still makes its event.
TEST_F(BridgeTest, ReportsWithoutDataCreateNothingForNetworkAndTv101) {
  deliver(0, 85, nullptr, 0);
  deliver(0, 109, nullptr, 0);
  deliver(0, 9, nullptr, 0);
  EXPECT_EQ(sink_.kinds(), std::vector<uint32_t>{9});
  EXPECT_EQ(shell_test::output().find("dropped"), std::string::npos);
}

// The middleware's side and the pump together, as the GUI task runs them.
class PumpTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The buffer must be installed before the first callback, since a post without one fails.
    buffer_ = std::make_shared<shell::EventBuffer>();
    shell::install_event_buffer(buffer_);
    // With this gate at 0 the callback would let nothing of the tests' events through.
    shell::gTVProcessKeysandEvents = 1;
  }
  // Empties the buffer on the test's own thread, until handleEvent reports nothing more; sink_ is
  // looked at after this.
  void pump_all() {
    while (shell::handleEvent(*buffer_, 0)) {
    }
  }
  // The test's own share keeps the buffer alive even when another, or none, is installed.
  std::shared_ptr<shell::EventBuffer> buffer_;
};

// Nine words, 36 bytes, then 8 bytes for each pair; pair i is (100 + i, i). The count in word 7 is
// given apart from the pairs present, so that a payload can claim more than it holds. Word 8
// starts as 0x1234, a value the callback has to replace.
std::vector<unsigned char> scan_payload(int32_t pairs_in_count, int32_t pairs_present) {
  std::vector<unsigned char> payload = words({7, 1, 50, 2, 0, 0, 0, pairs_in_count, 0x1234});
  for (int32_t i = 0; i < pairs_present; ++i) {
    auto pair = words({100 + i, i});
    payload.insert(payload.end(), pair.begin(), pair.end());
  }
  return payload;
}

TEST_F(PumpTest, ScanProgressCarriesAtMost99ChannelsAndItsOwnPairs) {
  auto payload = scan_payload(150, 150);
  shell::xpmEventCallback(0, 17, payload.data(), static_cast<uint32_t>(payload.size()));
  pump_all();
  ASSERT_EQ(sink_.records.size(), 1u);
  const auto& seen = sink_.records[0];
  EXPECT_EQ(seen.kind, 12u) << "kind 17 is renumbered";
  EXPECT_EQ(seen.scan_count, 99);
  ASSERT_EQ(seen.pairs.size(), 99u);
  EXPECT_EQ(seen.pairs[0], (std::pair<int32_t, int32_t>{100, 0}));
  EXPECT_EQ(seen.pairs[98], (std::pair<int32_t, int32_t>{198, 98}));
  int32_t word8;
  std::memcpy(&word8, seen.payload.data() + 32, 4);
  // The pairs follow nine words of 4 bytes, so they begin at byte 36.
  EXPECT_EQ(word8, 36) << "word 8 of the copy locates the copy's own pairs";
  EXPECT_NE(shell_test::output().find("ew_xpmEventCallback: XPM_EVENT_SINGLE_CHANNEL_SCAN_COMPLETED"),
            std::string::npos);
}

// Only scan progress is checked for its pairs; read on a record of any other
// kind, the pairs still never reach past the payload.
TEST(ValidRecordTest, ScanPairsStayInsideAnyPayload) {
  auto payload = words({7, 1, 50, 2, 0, 0, 0, 5, 36, 100});  // claims 5 pairs, holds half of one
  shell::PostedRecord* record = shell::new_record(0, 3, payload.data(), static_cast<uint32_t>(payload.size()));
  ASSERT_NE(record, nullptr);
  auto valid = shell::validate_record(*record, nullptr);
  ASSERT_TRUE(valid.has_value());
  // The count is still the claimed 5; it is the reading of each pair that is bounded. Pair 0 would
  // span bytes 36 to 43 of a payload of 40, so even the half that is there reads as zero.
  ASSERT_EQ(valid->scan_count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(valid->scan_pair(i), (std::pair<int32_t, int32_t>{0, 0})) << i;
  // The record was never posted, so it still belongs to the test.
  shell::free_record(record);
}

// Of four callbacks one event is left, the one with a count of zero. Twenty pairs would need 36 +
// 160 = 196 bytes, but the second payload has 60; the negative count and the ten bytes are dropped
// as well.
TEST_F(PumpTest, ScanProgressWithoutLockOrWithMissingPairs) {
  auto no_lock = scan_payload(0, 0);
  shell::xpmEventCallback(0, 8, no_lock.data(), static_cast<uint32_t>(no_lock.size()));
  auto missing = scan_payload(20, 3);  // claims 20 pairs, holds 3
  shell::xpmEventCallback(0, 8, missing.data(), static_cast<uint32_t>(missing.size()));
  auto negative = scan_payload(-1, 0);
  shell::xpmEventCallback(0, 8, negative.data(), static_cast<uint32_t>(negative.size()));
  unsigned char tiny[10] = {};
  shell::xpmEventCallback(0, 14, tiny, sizeof tiny);  // too short to hold word 8: not patched
  pump_all();
  ASSERT_EQ(sink_.records.size(), 1u);
  EXPECT_EQ(sink_.records[0].scan_count, 0);
  EXPECT_NE(shell_test::output().find(": No lock"), std::string::npos);
}

// State 3 gives both an event and a report, state 5 an event and a line of text but no report, and
// the short payload neither.
TEST_F(PumpTest, NetworkStateIsReportedToTheServiceManager) {
  auto up_secondary = words({3});
  auto unknown = words({5});
  shell::xpmEventCallback(0, 85, up_secondary.data(), 4);
  shell::xpmEventCallback(0, 85, unknown.data(), 4);
  shell::xpmEventCallback(0, 85, unknown.data(), 3);  // short: dropped before anything
  pump_all();
  auto reports = shell_test::async_events();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].event, 17);
  EXPECT_EQ(shell_test::block_words(reports[0]), (std::vector<int32_t>{1, 1}));
  EXPECT_NE(shell_test::output().find("\n\nNetwork Status is Unknown\n"), std::string::npos);
  EXPECT_EQ(sink_.kinds(), (std::vector<uint32_t>{85, 85})) << "state 5 still becomes an event";
}

TEST_F(PumpTest, MiddlewareGateAndDroppedKinds) {
  auto word = words({0});
  shell::xpmEventCallback(0, 25, word.data(), 4);
  // Shut only after kind 25 was sent, so that kind is refused for itself and kind 5 for the gate.
  shell::gTVProcessKeysandEvents = 0;
  shell::xpmEventCallback(0, 5, words({0, 1}).data(), 8);
  pump_all();
  EXPECT_TRUE(sink_.kinds().empty());
}

TEST_F(BridgeTest, FlushMarkerReopensOnlyTheGuiSideGate) {
  // The state while keys are flushed: the gate is shut and the marker is not yet found, so the GUI
  // side passes over what was queued before the marker.
  shell::gTVProcessKeysandEvents = 0;
  shell::gKeyEventFlushMarkerFound = 0;
  auto source = words({0, 1});
  deliver(0, 5, source.data(), 8);  // queued before the marker
  deliver(0, shell::kKindFlushMarker, nullptr, 0);
  EXPECT_EQ(shell::gKeyEventFlushMarkerFound.load(), 1);
  EXPECT_EQ(shell::gTVProcessKeysandEvents.load(), 0) << "the middleware stays shut until enable";
  auto off = words({0});
  deliver(0, shell::kKindTv101State, off.data(), 4);  // posted after the marker
  EXPECT_EQ(sink_.kinds(), std::vector<uint32_t>{109});
}

// The two dropped cookies differ from each other in the bits 0x5000007F. The third differs from
// the first in the bit 0x100 alone, and comes through.
TEST_F(BridgeTest, CookiesWithTheDropPatternAreDropped) {
  auto source = words({0, 1});
  deliver(0xABCDEF00, 5, source.data(), 8);
  deliver(0xFBCDEF7F, 5, source.data(), 8);
  deliver(0xABCDEE00, 5, source.data(), 8);
  ASSERT_EQ(sink_.records.size(), 1u);
  EXPECT_EQ(sink_.records[0].cookie, 0xABCDEE00u);
}

TEST_F(BridgeTest, FirstSourceOrChannelReportReleasesTheDeferredStartUp) {
  BKNI_EventHandle start_up = nullptr;
  BKNI_CreateEvent(&start_up);
  shell::g_ctv_event_id = start_up;
  deliver(0, 3, words({2}).data(), 4);
  EXPECT_EQ(BKNI_WaitForEvent(start_up, 0), BERR_TIMEOUT) << "a wake-up is no source report";
  for (uint32_t kind : {5u, 6u, 19u, 20u, 22u}) {
    // Four words satisfy all five kinds; kind 20 needs the most, 16 bytes.
    auto payload = words({0, 1, 2, 3});
    deliver(0, kind, payload.data(), 16);
    // The wait does not block, and a success takes the signal, so each kind has to set the event
    // anew.
    EXPECT_EQ(BKNI_WaitForEvent(start_up, 0), BERR_SUCCESS) << "kind " << kind;
  }
  // Once the start-up is marked as done, a source report no longer sets the event.
  shell::ctvInited = 1;
  deliver(0, 5, words({0, 1}).data(), 8);
  EXPECT_EQ(BKNI_WaitForEvent(start_up, 0), BERR_TIMEOUT);
  // Cleared before the event is destroyed, so that a later delivery cannot signal a handle that is
  // gone.
  shell::g_ctv_event_id = nullptr;
  BKNI_DestroyEvent(start_up);
}

TEST_F(BridgeTest, WakeUpByPowerKeyAfterACrash) {
  // The status must be stored before the wake-up is delivered, as the recovery depends on it; the
  // wake-up then turns 3 into 2.
  DB_Update_PowerDown_Status(3);
  deliver(0, 3, words({1}).data(), 4);
  int status = 0;
  DB_Get_PowerDown_Status(&status);
  EXPECT_EQ(status, 2);
  std::string out = shell_test::output();
  EXPECT_NE(out.find("System Crash Recovery\n"), std::string::npos);
  EXPECT_TRUE(TVCTL_HasRequest("XPM_PowerOnUpdateScheduledDataDB"));
  EXPECT_TRUE(TVCTL_HasRequest("ntfy_send_sysv_msg 7"));
  EXPECT_TRUE(TVCTL_HasRequest("XPM_EnableUSBPopupMsg"));
}

// With status 1 and word 2 the stored status stays as it was and no recording is requested.
TEST_F(BridgeTest, WakeUpByTimerOnlyEnablesUsbMessages) {
  DB_Update_PowerDown_Status(1);
  deliver(0, 3, words({2}).data(), 4);
  int status = 0;
  DB_Get_PowerDown_Status(&status);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(TVCTL_HasRequest("TimerWakeupRecord"));
  EXPECT_TRUE(TVCTL_HasRequest("XPM_EnableUSBPopupMsg"));
}

TEST_F(BridgeTest, StandbyIsDispatchedWhileOnAndThenStopsDispatch) {
  deliver(0, 4, words({0}).data(), 4);
  deliver(0, 5, words({0, 1}).data(), 8);
  deliver(0, 3, words({2}).data(), 4);
  // The event made in standby is recorded too, so a count cannot tell it from a dispatched one;
  // power_on does.
  ASSERT_EQ(sink_.records.size(), 3u);
  EXPECT_TRUE(sink_.records[0].power_on) << "standby itself reaches the root";
  EXPECT_FALSE(sink_.records[1].power_on) << "made but not dispatched in standby";
  EXPECT_TRUE(sink_.records[2].power_on) << "wake-up is set on before its event";
}

// Each kind 84 is followed at once by a 106 of 40 bytes, whose second word holds a code that
// depends on the result.
TEST_F(BridgeTest, WlanResultGoesOnToTheFactoryInterpreter) {
  deliver(0, 84, words({2}).data(), 4);
  deliver(0, 84, words({1}).data(), 4);
  ASSERT_EQ(sink_.kinds(), (std::vector<uint32_t>{84, 106, 84, 106}));
  uint32_t code;
  ASSERT_EQ(sink_.records[1].payload.size(), 40u);
  std::memcpy(&code, sink_.records[1].payload.data() + 4, 4);
  EXPECT_EQ(code, 0x86BE58ACu);
  std::memcpy(&code, sink_.records[3].payload.data() + 4, 4);
  EXPECT_EQ(code, 0x11CE33AFu);
}

// The trace prints the kind in hexadecimal: 0x57 is 87.
TEST_F(BridgeTest, InternalKindsAreTracedAsUnhandled) {
  deliver(0, shell::kKindText, nullptr, 0);
  deliver(0, shell::kKindNotice, nullptr, 0);
  EXPECT_TRUE(sink_.kinds().empty());
  EXPECT_NE(shell_test::output().find("ew_xpmEventCallback: 0x00000057 unhandled\n"), std::string::npos);
}

TEST_F(PumpTest, PostWithoutABufferFailsAndFreesTheRecord) {
  // Takes away the buffer that SetUp installed, so the callback has nowhere to post.
  shell::install_event_buffer(nullptr);
  shell::xpmEventCallback(0, 5, words({0, 1}).data(), 8);
  EXPECT_NE(shell_test::output().find("xpmEventCallback: MPLCore_QueuePost = 0x80000002 Failed\n"),
            std::string::npos);
  shell::PostedRecord* record = shell::new_record(0, 5, nullptr, 0);
  EXPECT_EQ(shell::post_xpm_event(record), 1);
  // A failed post returns 1 and leaves the record with its caller, who has to free it.
  shell::free_record(record);
}

}  // namespace
