// A thread of a test that a failed assertion cannot leave running: leaving
// its scope asks it to stop and joins it, so that the test fails alone
// instead of std::thread's destructor ending the whole program.
#pragma once

#include <functional>
#include <thread>
#include <utility>

namespace TestSupport {

class StoppedThread {
 public:
  template <class Body>
  StoppedThread(Body&& body, std::function<void()> stop)
      : stop_(std::move(stop)), thread_(std::forward<Body>(body)) {}
  StoppedThread(const StoppedThread&) = delete;
  StoppedThread& operator=(const StoppedThread&) = delete;
  ~StoppedThread() {
    if (!thread_.joinable()) return;
    if (stop_) stop_();
    thread_.join();
  }
  void join() { thread_.join(); }

 private:
  std::function<void()> stop_;
  std::thread thread_;
};

}  // namespace TestSupport
