// A technician's terminal on the service UART, in the test's own process: it
// holds the device the set names open from construction to destruction and
// reads what the set writes there.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/xpm_identity.h"
#include "tests/support/eventually.h"

namespace FactoryTesting {

class UartTerminal {
 public:
  // What a terminal that went before left unread is not this one's.
  UartTerminal() : fd_(open(XPMSIM_UartName(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
    if (fd_ < 0) return;
    tcflush(fd_, TCIFLUSH);
    have_settings_ = tcgetattr(fd_, &settings_) == 0;
  }
  // Leaves the line's settings as it found them, as a terminal program does.
  ~UartTerminal() {
    if (fd_ < 0) return;
    if (have_settings_) tcsetattr(fd_, TCSANOW, &settings_);
    close(fd_);
  }
  UartTerminal(const UartTerminal&) = delete;
  UartTerminal& operator=(const UartTerminal&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

  // Sends `text` to the set as typed.
  bool Type(const std::string& text) const {
    return fd_ >= 0 && write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

  // Waits until `expected` bytes have arrived, or the line stays silent for
  // the grace period (by default the tests' patience: only a fault keeps
  // them away that long).
  std::string Read(std::size_t expected, int grace_ms = TestSupport::kPatienceMs) const {
    std::string text;
    while (fd_ >= 0 && text.size() < expected) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, grace_ms) <= 0) break;
      char buffer[512];
      ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }

  // Everything already on the line, without waiting for more.
  std::string Drain() const { return Read(SIZE_MAX, 50); }

 private:
  int fd_;
  termios settings_{};
  bool have_settings_ = false;
};

}  // namespace FactoryTesting
