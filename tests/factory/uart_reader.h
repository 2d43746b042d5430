// Reads what the set wrote to its service UART from the other side of the
// pseudo-terminal.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <string>

#include "platform/xpm_identity.h"

namespace FactoryTesting {

// Waits until `expected` bytes have arrived (or the line stays silent for
// the grace period, real time, after which nothing more is expected).
inline std::string ReadUart(std::size_t expected, int grace_ms = 5000) {
  int fd = XPMSIM_UartMaster();
  std::string text;
  while (fd >= 0 && text.size() < expected) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, grace_ms) <= 0) break;
    char buffer[512];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// Everything already on the line, without waiting for more.
inline std::string DrainUart() { return ReadUart(SIZE_MAX, 50); }

}  // namespace FactoryTesting
