// Runs a piece of work on the running application's GUI thread and waits
// for its answer: how the whole-application tests and benchmarks look at
// the screens without racing the GUI.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "apps/event_bridge.h"

namespace TestSupport {

// The answer of `work` run on the GUI thread; "not posted" without a GUI
// task, "timed out" when no answer came within `patience`.
inline std::string AskGui(std::function<std::string()> work, std::chrono::milliseconds patience) {
  struct Ask : shell::GuiRequest {
    std::function<std::string()> work;
    std::promise<std::string> answer;
    void run() override { answer.set_value(work()); }
  };
  auto* ask = new Ask;
  ask->work = std::move(work);
  std::future<std::string> answer = ask->answer.get_future();
  if (!shell::post_gui_request(ask)) return "not posted";
  return answer.wait_for(patience) == std::future_status::ready ? answer.get() : "timed out";
}

}  // namespace TestSupport
