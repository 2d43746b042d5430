/*
 * Feeds single command records straight to the command handler, with no command task running, and
 * checks what each one causes. Effects show in three places: records posted to the GUI's event
 * buffer, reports sent to the service manager, and requests logged by the simulated platform.
 * Flags and platform state carry over from one command to the next within a test, so the order of
 * the commands matters, and several tests drain or clear earlier traces before the step they
 * check. Further tests cover the callback that queues commands and the lock shared with the media
 * library.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "apps/commands.h"
#include "apps/event_bridge.h"
#include "platform/mplcore.h"
#include "platform/tvsm.h"
#include "platform/xpm.h"
#include "shell_fixture.h"

namespace {

using shell::CommandHandler;
using shell::PostedRecord;
using shell_test::block_words;
using shell_test::words;

// Commands handled one by one; internal events land in the GUI's buffer.
class CommandTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    buffer_ = std::make_shared<shell::EventBuffer>();
    shell::install_event_buffer(buffer_);
  }
  // The record stays owned here and is freed after the call, so the handler has to copy what it
  // wants to keep. The result is the handler's own: false tells the command loop to end, as after
  // the terminate command.
  bool run(uint32_t command, const void* payload = nullptr, uint32_t length = 0) {
    PostedRecord* record = shell::new_record(0, command, payload, length);
    bool go_on = handler_.handle(*record);
    shell::free_record(record);
    return go_on;
  }
  // Internal records posted so far, taken out of the buffer.
  std::vector<std::pair<uint32_t, std::vector<unsigned char>>> posted() {
    std::vector<std::pair<uint32_t, std::vector<unsigned char>>> result;
    shell::GuiEvent event{};
    // A wait of 0 returns false as soon as the buffer is empty, which ends the loop. A second call
    // therefore yields only what was posted since the first.
    while (buffer_->wait(0, &event)) {
      const unsigned char* data = shell::record_data(*event.record);
      // The bytes belong to the record, so they are copied before it is freed; a record without
      // data becomes an empty vector.
      result.push_back({event.record->kind, data ? std::vector<unsigned char>(data, data + event.record->length)
                                                 : std::vector<unsigned char>{}});
      shell::free_record(event.record);
    }
    return result;
  }
  std::vector<std::pair<int, std::vector<int32_t>>> reports() {
    std::vector<std::pair<int, std::vector<int32_t>>> result;
    for (const auto& report : shell_test::async_events()) result.push_back({report.event, block_words(report)});
    return result;
  }
  // One handler per test: its streaming state lasts from one run() to the next, but not into
  // another test.
  CommandHandler handler_;
  std::shared_ptr<shell::EventBuffer> buffer_;
};

using Reports = std::vector<std::pair<int, std::vector<int32_t>>>;

// With nothing enabled before, a disable sends its report {0, 0} but posts no record and leaves
// the source alone.
TEST_F(CommandTest, DisableBeforeAnyEnableOnlyAnswers) {
  run(shell::kCommandDisableStreaming);
  EXPECT_EQ(reports(), (Reports{{3, {0, 0}}}));
  EXPECT_TRUE(posted().empty());
  EXPECT_FALSE(TVCTL_HasRequest("XPM_SetSource"));
}

TEST_F(CommandTest, EnableThenTwoFullDisables) {
  TVCTL_SetLaunchedAppId(5);
  run(shell::kCommandEnableStreaming);
  EXPECT_TRUE(handler_.streaming_enabled());
  EXPECT_EQ(shell::gTVProcessKeysandEvents.load(), 1);
  run(shell::kCommandDisableStreaming);
  EXPECT_EQ(shell::gTVProcessKeysandEvents.load(), 0);
  EXPECT_EQ(shell::gKeyEventFlushMarkerFound.load(), 0);
  // After an enable, even a repeated disable takes the full path. The enable posts 109 with 1, and
  // each disable posts 86 and then 109 with 0, which gives the five kinds expected below.
  run(shell::kCommandDisableStreaming);
  EXPECT_EQ(reports(), (Reports{{3, {1, 0}}, {3, {0, 0}}, {3, {0, 0}}}));
  auto internal = posted();
  std::vector<uint32_t> kinds;
  for (const auto& [kind, data] : internal) kinds.push_back(kind);
  EXPECT_EQ(kinds, (std::vector<uint32_t>{109, 86, 109, 86, 109}));
  EXPECT_EQ(internal[0].second, words({1}));
  EXPECT_EQ(internal[2].second, words({0}));
  EXPECT_TRUE(TVCTL_HasRequest("XPM_SetSource 40")) << "the multimedia application's source";
  EXPECT_TRUE(TVCTL_HasRequest("B_NRM_UnlockExclusiveResource 1"));
  EXPECT_EQ(TVCTL_Tv101State(), 0);
}

TEST_F(CommandTest, RefusedResourceLockIsReportedAsNotStreaming) {
  struct Case {
    int lock_result;
    Reports expected;
  };
  // Both results refuse the lock and report event 3 with {0, 0}; result 7 adds event 5 with 0.
  for (const Case& c : {Case{1, {{3, {0, 0}}}}, Case{7, {{3, {0, 0}}, {5, {0}}}}}) {
    // The reset comes first in each round, so that the second case is not compared with the
    // reports of the first.
    TVCTL_ResetPlatform();
    TVCTL_SetResourceLockResult(c.lock_result);
    run(shell::kCommandEnableStreaming);
    EXPECT_EQ(reports(), c.expected) << "lock result " << c.lock_result;
    EXPECT_FALSE(handler_.streaming_enabled());
    EXPECT_TRUE(posted().empty());
  }
}

TEST_F(CommandTest, EnableReturnsToTheRememberedSourceUnlessInStandbyMode2) {
  XPM_SetBack2TVSourceID(15);
  // Only requests made by the enable itself should count, so the log is emptied before each one.
  // Without the second clearing, the first enable's XPM_SetSource 15 would still be found.
  TVCTL_ClearRequests();
  run(shell::kCommandEnableStreaming);
  EXPECT_TRUE(TVCTL_HasRequest("XPM_SetSource 15"));
  TVCTL_ClearRequests();
  TVCTL_SetStandbyMode(2);
  run(shell::kCommandEnableStreaming);
  EXPECT_FALSE(TVCTL_HasRequest("XPM_SetSource"));
}

TEST_F(CommandTest, AllocationFailureLosesOnlyThatEvent) {
  run(shell::kCommandEnableStreaming);
  // Drains the records of the successful enable, so that the empty check below speaks only for the
  // failed one.
  posted();
  // Built by hand before the failure is armed: run() would allocate its own record and use up the
  // one failure before the handler was reached.
  PostedRecord* enable = shell::new_record(0, shell::kCommandEnableStreaming, nullptr, 0);
  shell::testing::fail_next_allocations(1);
  EXPECT_TRUE(handler_.handle(*enable)) << "the command task goes on";
  shell::free_record(enable);
  EXPECT_TRUE(posted().empty());
  EXPECT_NE(shell_test::output().find("command_task@"), std::string::npos);
  run(shell::kCommandYahoo, words({1}).data(), 4);
  ASSERT_EQ(posted().size(), 1u);
}

TEST_F(CommandTest, PayloadCommandsAndTheirLengthRules) {
  std::vector<unsigned char> text(600, 'x');
  run(shell::kCommandText, text.data(), 400);
  EXPECT_TRUE(posted().empty()) << "a 400-byte text command is ignored";
  run(shell::kCommandText, text.data(), 600);
  auto internal = posted();
  ASSERT_EQ(internal.size(), 1u);
  EXPECT_EQ(internal[0].first, 87u);
  // Of the 600 bytes, 255 characters are kept and byte 255 is the terminator.
  ASSERT_EQ(internal[0].second.size(), 256u);
  EXPECT_EQ(internal[0].second[254], 'x');
  EXPECT_EQ(internal[0].second[255], 0);

  run(shell::kCommandNotice);
  std::vector<unsigned char> notice(2000, 0);
  int32_t three = 3;
  std::memcpy(notice.data(), &three, 4);
  // Four notices give three records: no payload and a first word of 3 each post an empty one, the
  // 1000-byte payload posts nothing, and a first word of 2 posts the filled one.
  run(shell::kCommandNotice, notice.data(), 2000);
  run(shell::kCommandNotice, notice.data(), 1000);  // present but short: ignored
  int32_t two = 2;
  std::memcpy(notice.data(), &two, 4);
  std::memset(notice.data() + 4, 'T', 100);  // longer than its 31-character field
  std::memcpy(notice.data() + 516, "body", 5);
  run(shell::kCommandNotice, notice.data(), 2000);
  internal = posted();
  ASSERT_EQ(internal.size(), 3u);
  EXPECT_TRUE(internal[0].second.empty());
  EXPECT_TRUE(internal[1].second.empty());
  // The 292 bytes are a 4-byte word, a 32-byte title at offset 4 and 256 bytes for the body at
  // offset 36. The 100 letters are cut to 31 plus a terminator, so they do not run into the body.
  ASSERT_EQ(internal[2].second.size(), 292u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(internal[2].second.data()) + 4), std::string(31, 'T'));
  EXPECT_STREQ(reinterpret_cast<const char*>(internal[2].second.data()) + 36, "body");
}

TEST_F(CommandTest, RegisterTableKeyIsAlwaysTerminated) {
  const char key[] = {'L', 'A', 'N', 'G'};  // no terminator
  run(shell::kCommandRegisterTable, key, sizeof key);
  auto internal = posted();
  ASSERT_EQ(internal.size(), 1u);
  EXPECT_EQ(internal[0].first, 108u);
  // The length stays 4 and the terminator replaces the last byte, so "LANG" arrives as "LAN".
  ASSERT_EQ(internal[0].second.size(), 4u);
  EXPECT_STREQ(reinterpret_cast<const char*>(internal[0].second.data()), "LAN");
}

TEST_F(CommandTest, SimpleCommandsPostTheirKinds) {
  run(shell::kCommandYahoo, words({1}).data(), 4);
  run(shell::kCommandYahoo, words({0}).data(), 4);
  // Three bytes cannot hold the 32-bit word this command reads, so nothing is posted. The unknown
  // command 99 is dropped as well, leaving five kinds from seven commands.
  run(shell::kCommandYahoo, words({1}).data(), 3);
  run(shell::kCommand16);
  run(shell::kCommand17);
  run(shell::kCommandExternalAppStatus);
  run(99);
  std::vector<uint32_t> kinds;
  for (const auto& [kind, data] : posted()) kinds.push_back(kind);
  EXPECT_EQ(kinds, (std::vector<uint32_t>{88, 89, 91, 92, 110}));
}

TEST_F(CommandTest, TerminateStopsTheMiddlewareAndBothLoops) {
  shell::g_ewRunning = 1;
  shell::g_commandRunning = 1;
  // Subscribes and starts the middleware first, so that the zero checks below prove that the
  // command undid both.
  XPM_SubscribeEventClient(shell::xpmEventCallback, 0);
  XPM_Init();
  EXPECT_FALSE(run(shell::kCommandTerminate));
  EXPECT_EQ(shell::g_ewRunning.load(), 0);
  EXPECT_EQ(shell::g_commandRunning.load(), 0);
  EXPECT_EQ(TVCTL_EventSubscriberCount(), 0);
  EXPECT_EQ(TVCTL_MiddlewareRunning(), 0);
}

TEST_F(CommandTest, CaptionSuspendAndResume) {
  run(shell::kCommandCaptions, words({1}).data(), 4);
  EXPECT_EQ(shell::g_suspendCCRendering.load(), 1);
  EXPECT_EQ(TVCTL_GetScreen().caption_render, 0);
  shell::lastNotified = 1;  // this application shows a menu
  run(shell::kCommandCaptions, words({0}).data(), 4);
  EXPECT_EQ(shell::g_suspendCCRendering.load(), 0);
  EXPECT_EQ(TVCTL_GetScreen().caption_render, 0) << "rendering stays off under the menu";
  shell::gui_caption_arbitration(false);
  EXPECT_EQ(TVCTL_GetScreen().caption_render, 1) << "the GUI loop turns it on once the menu is gone";

  // The on-screen display callback drives the same suspend flag. Its resume turns rendering on at
  // once, because no menu holds it back any more.
  shell::tvOsdStateCallback(nullptr, 1);
  EXPECT_EQ(shell::g_suspendCCRendering.load(), 1);
  shell::tvOsdStateCallback(nullptr, 0);
  EXPECT_EQ(TVCTL_GetScreen().caption_render, 1);
  EXPECT_NE(shell_test::output().find("\n\nOne or more OSDs are active\n"), std::string::npos);
}

TEST_F(CommandTest, CallbackQueuesCopiesAndSurvivesFailures) {
  // The queue holds one message, so the second command already finds it full.
  MPLCore_QueueId queue = MPLCore_QueueCreate("commands", 1, 1);
  shell::command_queue_id = queue;
  char payload[] = "abc";
  shell::tvCommandCallback(nullptr, 20, payload, sizeof payload);
  payload[0] = 'z';  // the queued copy is unaffected
  shell::tvCommandCallback(nullptr, 21, nullptr, 0);  // queue full
  // The failed allocation is met before any posting, so the third call logs the memory message
  // instead of a second queue failure.
  shell::testing::fail_next_allocations(1);
  shell::tvCommandCallback(nullptr, 21, nullptr, 0);
  void* message = nullptr;
  ASSERT_EQ(MPLCore_QueueWait(queue, &message, 0), MPLCORE_QUEUE_OK);
  auto* record = static_cast<PostedRecord*>(message);
  EXPECT_EQ(record->kind, 20u);
  EXPECT_STREQ(reinterpret_cast<const char*>(shell::record_data(*record)), "abc");
  // Whoever takes a record from the queue owns it and has to free it.
  shell::free_record(record);
  std::string out = shell_test::output();
  EXPECT_NE(out.find("xpmCommandCallback: MPLCore_QueuePost = 0x80000001 Failed\n"), std::string::npos);
  EXPECT_NE(out.find("xpmCommandCallback: Out of memory"), std::string::npos);
  // The global id is cleared before the queue goes, so that it never names a destroyed queue.
  shell::command_queue_id = 0;
  MPLCore_QueueDestroy(queue, nullptr);
}

}  // namespace

#include "apps/gui_lock.h"
#include "platform/os_sem.h"

namespace {

// Acquiring twice without a release succeeds because nothing is counted when no semaphore is set;
// one with a count of 1 would refuse the second.
TEST(GuiLock, WithoutASemaphoreTheLockIsFree) {
  shell::g_quon_mutex = nullptr;
  EXPECT_EQ(shell::AcquirePslQuonSem(), 1);
  EXPECT_EQ(shell::AcquirePslQuonSem(), 1);
  EXPECT_EQ(shell::ReleasePslQuonSem(), 1);
}

TEST(GuiLock, PlatformSemaphoreExcludesTheMediaLibrary) {
  OS_SemHandle semaphore = OS_SemCreate("quon", 1);
  shell::g_quon_mutex = semaphore;
  ASSERT_EQ(shell::AcquirePslQuonSem(), 1);
  // A timeout of 0 makes the attempt return at once with an error instead of blocking the test.
  EXPECT_NE(OS_SemTakeTrack(semaphore, 0, __FILE__, __LINE__), 0) << "held by the GUI task";
  EXPECT_EQ(shell::ReleasePslQuonSem(), 1);
  EXPECT_EQ(OS_SemTakeTrack(semaphore, 0, __FILE__, __LINE__), 0);
  // The successful take above was this test's own, so it is given back before the semaphore is
  // deleted.
  OS_SemGive(semaphore);
  shell::g_quon_mutex = nullptr;
  OS_SemDelete(semaphore);
}

}  // namespace
