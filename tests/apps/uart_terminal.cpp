// A technician's terminal program on the set's service UART, as `cat` or a
// serial terminal would be: opens the device named on its command line
// without changing its settings, says "attached", then copies what arrives
// there to its standard output and its standard input to the device, until
// its input ends.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool copy(int from, int to) {
  char buffer[512];
  ssize_t got = read(from, buffer, sizeof buffer);
  if (got <= 0) return false;
  for (ssize_t done = 0; done < got;) {
    ssize_t put = write(to, buffer + done, static_cast<size_t>(got - done));
    if (put <= 0) return false;
    done += put;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: uart_terminal <device>\n");
    return 2;
  }
  int device = open(argv[1], O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (device < 0) {
    std::perror(argv[1]);
    return 1;
  }
  if (write(STDOUT_FILENO, "attached\n", 9) != 9) return 1;
  while (true) {
    pollfd fds[2] = {{device, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) return 1;
    if ((fds[0].revents & POLLIN) != 0 && !copy(device, STDOUT_FILENO)) return 1;
    if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (fds[0].revents & POLLIN) == 0) return 1;
    if (fds[1].revents != 0 && !copy(STDIN_FILENO, device)) break;
  }
  close(device);
  return 0;
}
