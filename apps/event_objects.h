// The GUI side of the bridge: every validated middleware record becomes one
// object of the Events unit, every accepted key an Events::XPM_EVENT_KEY,
// each handed to DispatchEvent on the GUI thread.
#pragma once

#include "apps/event_bridge.h"

namespace shell {

class GuiEventSink : public EventSink {
 public:
  void record_event(const ValidRecord& record) override;
  void front_panel_message(const char* name) override;
  void key_event(const KeyDispatch& key) override;
};

// The sink the GUI task installs.
GuiEventSink& gui_event_sink();

}  // namespace shell
