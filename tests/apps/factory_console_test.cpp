// Factory codes typed at the console reach the interpreter as the remote's
// decoder would deliver them, on the GUI's cycle; the factory and service
// screens are reached from it as at `make run`: factory mode in and out, the
// panel's keys named in it, service mode by the held-key combination, the
// status check and a discrete command.
#include <gtest/gtest.h>

#include "console_fixture.h"
#include "factory/factory_command.h"
#include "platform/oam.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_volume.h"
#include "tests/factory/uart_reader.h"
#include "units/FactorySystem/FactoryScreens.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::eventually;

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
  // The mode letter and where it stands, "none" without one (GUI thread).
  static std::string indicator() {
    return ask_gui([] {
      auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
      for (int32_t i = 1; i <= agent->Length(); ++i)
        if (auto* found = Ew::Cast<FactorySystem::FactorySystem>(agent->GetNode(i)->data)) {
          if (!found->Indicator) return std::string("none");
          char text[8] = {};
          EwStringToAnsi(found->Indicator->Caption, text, sizeof text, '?');
          XPoint at = found->Indicator->Bounds.Point1;
          return std::string(text) + "@" + std::to_string(at.X) + "," + std::to_string(at.Y);
        }
      return std::string("no factory subsystem");
    });
  }
  static std::string message() {
    return ask_gui([] {
      auto* form = Ew::Cast<FactorySystem::SmallMessage>(
          Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager)->FindForm(WinIDs::WIN_ID_FactoryMessage));
      char text[64] = {};
      if (form) EwStringToAnsi(form->MessageText.String, text, sizeof text, '?');
      return form ? std::string(text) : std::string("none");
    });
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

TEST_F(FactoryConsoleTest, EveryFactoryScreenIsReachedFromTheConsole) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  EXPECT_EQ(indicator(), "none");

  console("factory 0x40EE01FE\n");
  ASSERT_TRUE(eventually([] { return indicator() == "M@870,32"; })) << indicator();
  // The shell pauses after the panel's Menu on the set's clock: pressed on the host's.
  console("key 260\n");
  EXPECT_EQ(open_screen(WinIDs::WIN_ID_MainMenu), "none") << "the panel's Menu reaches no menu";
  use_set_clock();
  console("key 258\n");  // the panel's CH+
  EXPECT_TRUE(eventually([] { return message() == "CH+"; })) << message();
  advance(1500);
  EXPECT_EQ(message(), "none") << "a panel key's name shows for a second";
  use_host_clock();

  console("factory 0x40BFAB54\n");
  EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_StatusCheck) == "FactorySystem::StatusCheck"; }));
  console("exit\n");
  EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_StatusCheck) == "none"; }));

  console("factory 0x40EE03FC\n");
  EXPECT_TRUE(eventually([] { return indicator() == "none"; })) << indicator();
  int mirrored = -1;
  ASSERT_EQ(OAM_GetCustomizedProperty(26, &mirrored), 0);
  EXPECT_EQ(mirrored, 0) << "leaving factory mode clears what a restart would find";

  console("hold 24 260\n");  // INFO held, the panel's Menu
  EXPECT_TRUE(eventually([] { return indicator() == "S@870,32"; })) << indicator();
  EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_AdjustmentMenu) == "FactorySystem::AdjustmentMenu"; }));
  console("9\n");
  EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_StatusCheck) == "FactorySystem::StatusCheck"; }));
  // Service mode opens the interpreter's gate as factory mode does: the red
  // drive's read-back shows its value.
  console("factory 0x40E333CC\n");
  EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_ValueDisplay) == "FactorySystem::ValueDisplay"; }));
  console("discrete 0x40EE1B\n");
  EXPECT_TRUE(eventually([] { return indicator() == "none"; })) << indicator();
  stop();
}

TEST_F(FactoryConsoleTest, AStartInFactoryModeShowsTheLetterAgain) {
  ASSERT_EQ(OAM_SetCustomizedProperty(26, 1), 0);
  // The set hands the factory-mode code back through its own reports.
  XPMSIM_SetReportSink(&forward_report, nullptr);
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  EXPECT_TRUE(eventually([] {
    deliver();
    return indicator() == "M@870,32";
  })) << indicator();
  EXPECT_TRUE(factory::InFactoryMode()) << "native factory mode too";
  stop();
}

}  // namespace
