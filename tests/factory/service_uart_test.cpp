// The service UART on its pseudo-terminal: what the factory test code
// writes, the line's settings while open, counted opens and closes, and what
// a technician types reaching the open port.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <string>

#include "factory_fixture.h"
#include "platform/xpm_identity.h"
#include "uart_reader.h"

namespace {

class ServiceUart : public FactoryTesting::FactorySet {
 protected:
  // What arrived on the set's end of the open port, waiting up to a grace
  // period for `expected` bytes.
  static std::string Typed(std::size_t expected) {
    std::string text;
    while (uart_fd >= 0 && text.size() < expected) {
      pollfd p{uart_fd, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) break;
      char buffer[64];
      ssize_t got = read(uart_fd, buffer, sizeof buffer);
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }
};

TEST_F(ServiceUart, TheTestCodeWritesItsTwoLines) {
  uart_.Drain();
  EXPECT_EQ(FactoryTesting::Send(0x111u).returned, 1);
  const std::string expected = "TEST MESSAGEA\r\nTEST MESSAGEB\r\n";
  EXPECT_EQ(uart_.Read(expected.size()), expected);
  EXPECT_EQ(XPMSIM_UartOpen(), 0) << "closed again after the report";
}

TEST_F(ServiceUart, OpensAreCountedAndTheLineIsRawWhileOpen) {
  uart_.Drain();
  unsigned speed = 0;
  int raw = 0;
  ASSERT_EQ(XPM_OpenUART(), 0);
  ASSERT_EQ(XPMSIM_UartSettings(&speed, &raw), 0);
  EXPECT_EQ(speed, 115200u);
  EXPECT_EQ(raw, 1);
  // A second user opens and closes: the first keeps the port.
  ASSERT_EQ(XPM_OpenUART(), 0);
  ASSERT_EQ(XPM_CloseUART(), 0);
  EXPECT_EQ(XPMSIM_UartOpen(), 1);
  EXPECT_EQ(XPM_PrintStringUART("still open\r\n"), 0);
  EXPECT_EQ(XPM_PrintStringUART(""), 0);
  EXPECT_EQ(uart_.Read(12), "still open\r\n");
  ASSERT_EQ(XPM_CloseUART(), 0);
  EXPECT_EQ(uart_fd, -1);
  EXPECT_EQ(XPM_PrintStringUART("after close\r\n"), 2);
  EXPECT_EQ(XPM_CloseUART(), 0) << "an unpaired close does nothing";
  EXPECT_EQ(XPM_PrintStringUART("after close\r\n"), 2);
  EXPECT_EQ(uart_.Drain(), "");
  // Open again: saved, set raw and restored once more.
  ASSERT_EQ(XPM_OpenUART(), 0);
  ASSERT_EQ(XPMSIM_UartSettings(&speed, &raw), 0);
  EXPECT_EQ(raw, 1);
  ASSERT_EQ(XPM_CloseUART(), 0);
}

// The settings the line had before an open are back after its close, even
// when a terminal program had set its own.
TEST_F(ServiceUart, ACloseGivesTheLineBackItsSettings) {
  unsigned speed = 0;
  int raw = 0;
  termios cooked{};
  ASSERT_EQ(tcgetattr(uart_.Descriptor(), &cooked), 0);
  cooked.c_lflag |= ICANON;
  ASSERT_EQ(tcsetattr(uart_.Descriptor(), TCSANOW, &cooked), 0);
  ASSERT_EQ(XPM_OpenUART(), 0);
  ASSERT_EQ(XPMSIM_UartSettings(&speed, &raw), 0);
  EXPECT_EQ(raw, 1);
  ASSERT_EQ(XPM_CloseUART(), 0);
  ASSERT_EQ(XPMSIM_UartSettings(&speed, &raw), 0);
  EXPECT_EQ(raw, 0);
  termios back{};
  ASSERT_EQ(tcgetattr(uart_.Descriptor(), &back), 0);
  EXPECT_NE(back.c_lflag & ICANON, 0u);
  back.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  ASSERT_EQ(tcsetattr(uart_.Descriptor(), TCSANOW, &back), 0);
}

// What the terminal types reaches the open port as it was typed; what it
// typed before the port opened is flushed by the open, and the set's own
// lines never come back to it as typed text.
TEST_F(ServiceUart, TypedTextReachesTheOpenPortOnly) {
  ASSERT_TRUE(uart_.Type("before\r"));
  ASSERT_EQ(XPM_OpenUART(), 0);
  ASSERT_GE(uart_fd, 0);
  EXPECT_EQ(XPM_PrintStringUART("SEN: 7\r\n"), 0);
  EXPECT_EQ(uart_.Read(8), "SEN: 7\r\n");
  ASSERT_TRUE(uart_.Type("9\r"));
  EXPECT_EQ(Typed(2), "9\r") << "neither the flushed text nor an echo of the set's line";
  ASSERT_EQ(XPM_CloseUART(), 0);
}

}  // namespace
