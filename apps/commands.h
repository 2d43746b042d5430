// Service-manager commands: the callbacks that queue them and the command
// task that carries them out.
#pragma once

#include <cstdint>

#include "apps/event_record.h"

namespace shell {

enum : std::uint32_t {
  kCommandTerminate = 2,
  kCommandDisableStreaming = 3,
  kCommandEnableStreaming = 4,
  kCommandCaptions = 7,
  kCommandText = 8,
  kCommandYahoo = 12,
  kCommandNotice = 15,
  kCommand16 = 16,
  kCommand17 = 17,
  kCommandRegisterTable = 20,
  kCommandExternalAppStatus = 21,
};

// Service-manager callbacks (registered by each start sequence).
void tvCommandCallback(void* context, std::uint32_t command, const void* data, std::uint32_t length);
void tvOsdStateCallback(void* context, std::uint32_t state);
void tvKeyReceivedCallback(void* context, std::uint32_t key);

// The command task: handles queued commands until terminate.
void command_task(void* argument);

// One command, as the command task handles it. Returns false when the task
// is to end (terminate).
class CommandHandler {
 public:
  bool handle(const PostedRecord& command);
  bool streaming_enabled() const { return streaming_enabled_; }

 private:
  void disable_streaming();
  void enable_streaming();
  bool streaming_enabled_ = false;
};

// Sets the root's TV101 state (MainApp::Root::SetTV101State) while a root
// exists; the command task calls it without the GUI lock.
void set_tv101_state_hook(void (*hook)(int state));

// Caption rules shared by the command task, the OSD-state callback and the
// GUI loop.
void suspend_captions();
void resume_captions();
// The GUI loop's caption arbitration with this application's own UI.
void gui_caption_arbitration(bool ui_on_screen);

}  // namespace shell
