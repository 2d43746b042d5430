// The service UART on its pseudo-terminal: what the factory test code
// writes, the line's settings while open, counted opens and closes.
#include <gtest/gtest.h>

#include <string>

#include "factory_fixture.h"
#include "platform/xpm_identity.h"
#include "uart_reader.h"

namespace {

using FactoryTesting::ReadUart;

class ServiceUart : public FactoryTesting::FactorySet {};

TEST_F(ServiceUart, TheTestCodeWritesItsTwoLines) {
  FactoryTesting::DrainUart();
  EXPECT_EQ(FactoryTesting::Send(0x111u).returned, 1);
  const std::string expected = "TEST MESSAGEA\r\nTEST MESSAGEB\r\n";
  EXPECT_EQ(ReadUart(expected.size()), expected);
  EXPECT_EQ(XPMSIM_UartOpen(), 0) << "closed again after the report";
}

TEST_F(ServiceUart, OpensAreCountedAndTheLineIsRawWhileOpen) {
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
  EXPECT_EQ(ReadUart(12), "still open\r\n");
  ASSERT_EQ(XPM_CloseUART(), 0);
  // Closed: the settings saved at the open are back, and writes reach nothing.
  ASSERT_EQ(XPMSIM_UartSettings(&speed, &raw), 0);
  EXPECT_EQ(raw, 0);
  EXPECT_EQ(XPM_PrintStringUART("after close\r\n"), 2);
  EXPECT_EQ(XPM_CloseUART(), 0) << "an unpaired close does nothing";
  EXPECT_EQ(XPM_PrintStringUART("after close\r\n"), 2);
  EXPECT_EQ(FactoryTesting::DrainUart(), "");
  // Open again: saved, set raw and restored once more.
  ASSERT_EQ(XPM_OpenUART(), 0);
  ASSERT_EQ(XPMSIM_UartSettings(&speed, &raw), 0);
  EXPECT_EQ(raw, 1);
  ASSERT_EQ(XPM_CloseUART(), 0);
}

}  // namespace
