#include "platform/xpm_identity.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/safe_file.h"
#include "platform/services_data.h"
#include "platform/xpm_lineup.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr int LocalDimmingOn = 9, LocalDimmingOff = 10;
constexpr int ModelCount = 13;
// The model-id character of each row of the factory model table; row 6 is
// the one every other character selects. OEM property 18 holds it, 19 the row.
constexpr char ModelCharacters[ModelCount] = {'!', '"', '#', '1', '2', '3', '$', 'A', 'B', 'C', 'Q', 'R', 'S'};
constexpr int ModelIdProperty = 18, ModelRowProperty = 19;

std::atomic<void (*)(int)> model_hook{nullptr};

struct Board {
  int model = -1;
  int local_dimming = 1;
};

constexpr int UartFailed = 2;

// The line of the service UART: the set holds the pseudo-terminal's master
// for the life of the process and names its slave, the device a technician's
// terminal opens. `uart_fd` is a second descriptor of the master while the
// port is open, so that closing the port never ends the line.
struct Uart {
  int master = -1;
  std::string name;
  int opens = 0;
  termios saved{};
  // Left over from a terminal that went away, dropped before the next one.
  bool stale = false;
};

Uart& UartState() {
  static Uart uart;
  return uart;
}

// Raw both ways: the set's lines reach the terminal as written, and nothing
// the terminal receives is echoed back to the set as typed input.
termios RawLine() {
  termios raw{};
  raw.c_cflag = CS8 | CLOCAL | CREAD;
  raw.c_iflag = IGNPAR;
  raw.c_oflag = 0;
  raw.c_lflag = 0;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  cfsetispeed(&raw, B115200);
  cfsetospeed(&raw, B115200);
  return raw;
}

// Whether a terminal holds the slave open. The master reports a hang-up only
// once a slave has been closed, so the line is made with one open and close.
bool TerminalAttached(const Uart& uart) {
  pollfd p{uart.master, POLLOUT, 0};
  return poll(&p, 1, 0) >= 0 && (p.revents & POLLHUP) == 0;
}

bool MakeLine(Uart& uart) {
  if (uart.master >= 0) return true;
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0) return false;
  const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
  int slave = name ? open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
  if (slave < 0) {
    close(master);
    return false;
  }
  termios raw = RawLine();
  tcsetattr(slave, TCSANOW, &raw);
  uart.name = name;
  close(slave);
  uart.master = master;
  return true;
}

// What the last terminal left unread would greet the next one: the slave's
// input is flushed once the line is seen without a terminal.
void DropStaleLines(Uart& uart) {
  if (!uart.stale) return;
  uart.stale = false;
  int slave = open(uart.name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave < 0) return;
  tcflush(slave, TCIFLUSH);
  close(slave);
}

Board& IdentityState() {
  static Board board;
  return board;
}

}  // namespace

extern "C" {

// Identifiers are secrets: the call log records only that they were read.
int XPM_NetFlixGetESN(char* esn) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_NetFlixGetESN");
  if (call.Injected()) return call.Done(call.Injected());
  const std::string& serial = services::Defaults().esn;
  if (!esn || serial.empty()) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::snprintf(esn, XPM_ESN_SIZE, "%s", serial.c_str());
  return call.Done(0);
}

int XPM_GetWidevineDeviceId(char* id) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetWidevineDeviceId");
  if (call.Injected()) return call.Done(call.Injected());
  const std::string& device = services::Defaults().widevine;
  if (!id || device.empty()) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Exactly the id's length, as the board hands it over: no terminator.
  std::memset(id, '0', XPM_WIDEVINE_ID_LENGTH);
  std::memcpy(id, device.data(), std::min<size_t>(device.size(), XPM_WIDEVINE_ID_LENGTH));
  return call.Done(0);
}

int OAM_frc_get_firmware_versionRC(void* info, int flag) {
  Guard guard(lineup::Lock());
  lineup::Call call("OAM_frc_get_firmware_versionRC", "%d", flag);
  if (call.Injected()) return call.Done(call.Injected());
  if (!info) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  auto* bytes = static_cast<unsigned char*>(info);
  const int* frc = services::Defaults().frc;
  for (int i = 0; i < 3; ++i) bytes[i] = static_cast<unsigned char>(frc[i]);
  call.Out("%d %d %d", frc[0], frc[1], frc[2]);
  return call.Done(0);
}

int OAM_frc_IOControl(int command, int argument) {
  Guard guard(lineup::Lock());
  lineup::Call call("OAM_frc_IOControl", "%d, %d", command, argument);
  if (call.Injected()) return call.Done(call.Injected());
  if (command == LocalDimmingOn) IdentityState().local_dimming = 1;
  else if (command == LocalDimmingOff) IdentityState().local_dimming = 0;
  else return call.Done(XPM_ERR_INVALID_ARGUMENT);
  return call.Done(0);
}

int ServiceSelectModel(int index) {
  void (*hook)(int) = model_hook.load();
  {
    Guard guard(lineup::Lock());
    lineup::Call call("ServiceSelectModel", "%d", index);
    if (call.Injected()) return call.Done(call.Injected());
    if (index < 0 || index >= ModelCount) return call.Done(XPM_ERR_INVALID_ARGUMENT);
    IdentityState().model = index;
    if (!hook) {
      lineup::State().device.oem[ModelIdProperty] = ModelCharacters[index];
      lineup::State().device.oem[ModelRowProperty] = index;
    }
    call.Done(0);
  }
  // The factory interpreter writes the model table's row itself.
  if (hook) hook(index);
  return 0;
}

void XPM_SetModelSelectHook(void (*hook)(int index)) { model_hook.store(hook); }

// The port's descriptor while open, -1 otherwise. Platform libraries read
// what the technician typed from it.
int uart_fd = -1;

int XPM_OpenUART(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_OpenUART");
  if (call.Injected()) return call.Done(call.Injected());
  Uart& uart = UartState();
  if (uart.opens > 0) {
    ++uart.opens;
    return call.Done(0);
  }
  if (!MakeLine(uart)) return call.Done(UartFailed);
  if (!TerminalAttached(uart)) DropStaleLines(uart);
  int fd = fcntl(uart.master, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return call.Done(UartFailed);
  // The terminal settings of a master are those of its line.
  if (tcgetattr(fd, &uart.saved) != 0) {
    close(fd);
    return call.Done(UartFailed);
  }
  tcflush(fd, TCIFLUSH);
  termios raw = RawLine();
  tcsetattr(fd, TCSANOW, &raw);
  uart_fd = fd;
  uart.opens = 1;
  return call.Done(0);
}

int XPM_CloseUART(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_CloseUART");
  if (call.Injected()) return call.Done(call.Injected());
  Uart& uart = UartState();
  // Only the last of the paired closes gives the port up.
  if (uart.opens == 0 || --uart.opens > 0) return call.Done(0);
  tcsetattr(uart_fd, TCSANOW, &uart.saved);
  close(uart_fd);
  uart_fd = -1;
  return call.Done(0);
}

// Like a serial port, the line sends whether anyone listens: without a
// terminal the text is gone at once. A terminal that stops reading fills the
// line, and a write it cannot take whole fails rather than stopping the set.
int XPM_PrintStringUART(const char* text) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_PrintStringUART");
  if (call.Injected()) return call.Done(call.Injected());
  Uart& uart = UartState();
  if (!text || uart_fd < 0) return call.Done(UartFailed);
  std::size_t length = std::strlen(text);
  if (length == 0) return call.Done(0);
  if (!TerminalAttached(uart)) {
    DropStaleLines(uart);
    return call.Done(0);
  }
  uart.stale = true;
  ssize_t written = write(uart_fd, text, length);
  return call.Done(written == static_cast<ssize_t>(length) ? 0 : UartFailed);
}

const char* XPMSIM_UartName(void) {
  Guard guard(lineup::Lock());
  Uart& uart = UartState();
  return MakeLine(uart) ? uart.name.c_str() : "";
}

int XPMSIM_UartSettings(unsigned* speed, int* raw) {
  Guard guard(lineup::Lock());
  Uart& uart = UartState();
  if (!MakeLine(uart) || !speed || !raw) return -1;
  termios now{};
  if (tcgetattr(uart.master, &now) != 0) return -1;
  *speed = cfgetospeed(&now) == B115200 ? 115200u : 0u;
  *raw = (now.c_lflag & (ICANON | ECHO)) == 0 && (now.c_oflag & OPOST) == 0 && now.c_cc[VMIN] == 1 &&
         now.c_cc[VTIME] == 0;
  return 0;
}

int XPMSIM_UartTerminalAttached(void) {
  Guard guard(lineup::Lock());
  Uart& uart = UartState();
  return MakeLine(uart) && TerminalAttached(uart) ? 1 : 0;
}

int XPMSIM_SelectedModel(void) {
  Guard guard(lineup::Lock());
  return IdentityState().model;
}

int XPMSIM_FrcLocalDimming(void) {
  Guard guard(lineup::Lock());
  return IdentityState().local_dimming;
}

int XPMSIM_UartOpen(void) {
  Guard guard(lineup::Lock());
  return uart_fd >= 0 ? 1 : 0;
}

void XPMSIM_ResetIdentity(void) {
  Guard guard(lineup::Lock());
  IdentityState() = Board{};
  Uart& uart = UartState();
  if (uart_fd >= 0) {
    tcsetattr(uart_fd, TCSANOW, &uart.saved);
    close(uart_fd);
  }
  uart_fd = -1;
  uart.opens = 0;
  // What was typed and nobody read is dropped.
  if (uart.master >= 0) tcflush(uart.master, TCIFLUSH);
}

}  // extern "C"
