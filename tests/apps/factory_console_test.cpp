// Factory codes typed at the console reach the interpreter as the remote's
// decoder would deliver them, on the GUI's cycle.
#include <gtest/gtest.h>

#include "console_fixture.h"
#include "factory/factory_command.h"
#include "platform/xpm_volume.h"
#include "tests/factory/uart_reader.h"

namespace {

class FactoryConsoleTest : public shell_test::ConsoleAppTest {
 protected:
  void SetUp() override {
    ConsoleAppTest::SetUp();
    factory::ResetState();
  }
  void TearDown() override {
    ConsoleAppTest::TearDown();
    factory::ResetState();
  }
  static int Volume() {
    int volume = -1;
    XPM_GetVolume(&volume);
    return volume;
  }
};

TEST_F(FactoryConsoleTest, CodesActInFactoryModeAndWriteToTheServiceUart) {
  start();
  ASSERT_TRUE(gui_up(1));
  FactoryTesting::DrainUart();
  const int before = Volume();
  ASSERT_NE(before, 50);
  console("factory 0x40E21032\n");
  EXPECT_EQ(Volume(), before) << "outside factory mode";

  console("factory 0x40EE01FE\nfactory 0x40E21032\nfactory 0x111\n");
  EXPECT_TRUE(factory::InFactoryMode());
  EXPECT_EQ(Volume(), 50);
  const std::string lines = "Hello! Serial is now active\r\nTEST MESSAGEA\r\nTEST MESSAGEB\r\n";
  EXPECT_EQ(FactoryTesting::ReadUart(lines.size()), lines);

  console("factory 0x40EE03FC\n");
  EXPECT_FALSE(factory::InFactoryMode());
}

}  // namespace
