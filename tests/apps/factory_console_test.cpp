// Factory codes typed at the console reach the interpreter as the remote's
// decoder would deliver them, on the GUI's cycle; the factory and service
// screens are reached from it as at `make run`: factory mode in and out, the
// panel's keys named in it, service mode by the held-key combination, the
// status check and a discrete command.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "process_support.h"
#include "factory/factory_command.h"
#include "platform/control.h"
#include "platform/oam.h"
#include "platform/xpm_audio.h"
#include "platform/xpm_network.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_identity.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_volume.h"
#include "tests/factory/uart_reader.h"
#include "units/FactorySystem/FactoryScreens.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Wrapper.h"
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
  // The console's reply to a script.
  static std::string reply(const std::string& script) {
    std::string text = script;
    std::FILE* input = fmemopen(text.data(), text.size(), "r");
    char* said = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&said, &size);
    if (input && out) shell::run_console(input, out);
    if (input) std::fclose(input);
    if (out) std::fclose(out);
    std::string replied = said ? std::string(said, size) : std::string();
    std::free(said);
    return replied;
  }
  // A value of the status check while it is open, "none" otherwise.
  static std::string status_check_row(int row) {
    return ask_gui([row] {
      auto* status = Ew::Cast<FactorySystem::StatusCheck>(
          Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager)->FindForm(WinIDs::WIN_ID_StatusCheck));
      if (!status) return std::string("none");
      char value[64] = {};
      EwStringToAnsi(status->Values[row]->String, value, sizeof value, '?');
      return std::string(value);
    });
  }
  // The status check's value as a technician reads it: factory mode, the
  // status check's code, Exit, factory mode left.
  static std::string status_check_says(int row) {
    console("factory 0x40EE01FE\nfactory 0x40BFAB54\n");
    std::string value;
    bool shown = eventually([&] { return (value = status_check_row(row)) != "none"; });
    console("exit\nfactory 0x40EE03FC\n");
    EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_StatusCheck) == "none"; }));
    return shown ? value : "not shown";
  }
  // The adjustment menu's item and its value, "none" while it is closed.
  static std::string adjustment() {
    return ask_gui([] {
      auto* menu = Ew::Cast<FactorySystem::AdjustmentMenu>(
          Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager)->FindForm(WinIDs::WIN_ID_AdjustmentMenu));
      if (!menu) return std::string("none");
      char name[16] = {}, hex[16] = {};
      EwStringToAnsi(menu->NameText.String, name, sizeof name, '?');
      EwStringToAnsi(menu->HexText.String, hex, sizeof hex, '?');
      return std::string(name) + " " + hex;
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
  // Stops the set, keeps its state and starts it anew as a new process
  // would: the set's families reset, then the kept state.
  void RestartWithItsState() {
    stop();
    ASSERT_EQ(XPMSIM_SaveState(), 0);
    TVCTL_ResetPlatform();
    ASSERT_EQ(XPMSIM_KeepState(1), 0);
    start();
    ASSERT_TRUE(gui_up(1));
  }
};

TEST_F(FactoryConsoleTest, CodesActInFactoryModeAndWriteToTheServiceUart) {
  start();
  ASSERT_TRUE(gui_up(1));
  FactoryTesting::UartTerminal uart;
  const int before = Volume();
  ASSERT_NE(before, 50);
  console("factory 0x40E21032\n");
  EXPECT_EQ(Volume(), before) << "outside factory mode";

  console("factory 0x40EE01FE\nfactory 0x40E21032\nfactory 0x111\n");
  EXPECT_TRUE(factory::InFactoryMode());
  EXPECT_EQ(Volume(), 50);
  const std::string lines = "Hello! Serial is now active\r\nTEST MESSAGEA\r\nTEST MESSAGEB\r\n";
  EXPECT_EQ(uart.Read(lines.size()), lines);

  console("factory 0x40EE03FC\n");
  EXPECT_FALSE(factory::InFactoryMode());
}

// A technician's terminal in a process of its own, on the device the console
// names: it reads every line the set writes there, and what it types reaches
// the set's port while the port is open.
TEST_F(FactoryConsoleTest, ATechniciansTerminalReadsEveryLineAndTypesToTheSet) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  const std::string help = reply("help\n");
  std::smatch named;
  ASSERT_TRUE(std::regex_search(help, named, std::regex("terminal device\\s+(/dev/pts/[0-9]+)"))) << help;
  process_test::Child terminal(TV_UART_TERMINAL, process_test::Options{}, {named[1].str()});
  ASSERT_TRUE(terminal.started());
  ASSERT_TRUE(terminal.read_until("attached\n")) << terminal.output();

  console("factory 0x40EE01FE\nfactory 0x40BFAB54\nfactory 0x111\n");
  ASSERT_TRUE(terminal.read_until("TEST MESSAGEB\r\n")) << terminal.output();
  std::vector<std::string> lines;
  std::string text = terminal.output().substr(std::string("attached\n").size());
  for (size_t end; (end = text.find("\r\n")) != std::string::npos; text.erase(0, end + 2))
    lines.push_back(text.substr(0, end));
  EXPECT_EQ(text, "") << "every line ends in CR LF";
  const std::string series = ask_gui([] { return std::to_string(MainApp::DeviceInterface()->OnGetSeriesType()); });
  const std::vector<std::string> status =
      series == "0" ? std::vector<std::string>{"MAC Address ", "Streaming service ESN: ", "DRM device ID: "}
                    : std::vector<std::string>{"TV Model ", "TV Model ID ", "MainSW Version ", "Sub MicroSW Version ",
                                               "Global Data Version ---------", "Panel Vender ", "POT ",
                                               "A/D Adjust COMP ", "A/D Adjust PC ",
                                               "Default Photo View JPEG xxx.jpg", "Mac Address ", "DHCP ",
                                               "IP Address ", "Subnet Mask ", "Factory Test Status ",
                                               "Streaming service ESN: ", "DRM device ID: ", "3D EEPROM "};
  ASSERT_EQ(lines.size(), status.size() + 3) << terminal.output();
  EXPECT_EQ(lines.front(), "Hello! Serial is now active");
  for (size_t i = 0; i < status.size(); ++i) EXPECT_EQ(lines[i + 1].rfind(status[i], 0), 0u) << lines[i + 1];
  EXPECT_EQ(lines[status.size() + 1], "TEST MESSAGEA");
  EXPECT_EQ(lines[status.size() + 2], "TEST MESSAGEB");

  // The light-sensor reading keeps the port open: the technician's keys
  // arrive there as typed.
  console("factory 0x40EE54AB\n");
  ASSERT_TRUE(terminal.read_until("SEN: ")) << terminal.output();
  const int port = std::stoi(ask_gui([] { return std::to_string(uart_fd); }));
  ASSERT_GE(port, 0);
  terminal.write("9\r");
  std::string typed;
  for (pollfd p{port, POLLIN, 0}; typed.size() < 2 && poll(&p, 1, TestSupport::kPatienceMs) > 0;) {
    char buffer[16];
    ssize_t got = read(port, buffer, sizeof buffer);
    if (got <= 0) break;
    typed.append(buffer, static_cast<size_t>(got));
  }
  EXPECT_EQ(typed, "9\r");
  console("factory 0x40EA42BD\n");
  EXPECT_TRUE(eventually([] { return !XPMSIM_UartOpen(); })) << "closed with the reading";
  terminal.close_input();
  EXPECT_EQ(terminal.wait(), 0) << terminal.output();
  console("factory 0x40EE03FC\n");
  stop();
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

// The status check stands in front of the screens that codes open after it
// and takes every key: Exit, Back and 9 close it, any other leaves it open
// with nothing opened under it, in factory and in service mode alike.
TEST_F(FactoryConsoleTest, TheStatusCheckClosesOnItsKeysInEitherMode) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  struct Mode {
    const char* name;
    const char* enter;
    const char* open;  // the status check, the mode's own way
    const char* leave;
  };
  const Mode modes[] = {
      {"factory mode", "factory 0x40EE01FE\n", "factory 0x40BFAB54\n", "factory 0x40EE03FC\n"},
      {"service mode", "discrete 0x40EE1A\n", "discrete 0x40EE1A\n9\n", "discrete 0x40EE1B\n"},
  };
  // Codes the technician sends next: the red drive's value display, the
  // preferences menu (another subsystem's screen) and the light-sensor
  // reading each open under the status check.
  const char* const after[] = {"factory 0x40E333CC\n", "factory 0x40EE20DF\n", "factory 0x40EE54AB\n"};
  auto status_open = [] { return open_screen(WinIDs::WIN_ID_StatusCheck) == "FactorySystem::StatusCheck"; };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    console(mode.enter);
    for (const char* key : {"exit", "return", "9"}) {
      for (const char* code : after) {
        SCOPED_TRACE(std::string(key) + " after " + code);
        console(mode.open);
        ASSERT_TRUE(eventually(status_open));
        console(code);
        console(std::string(key) + "\n");
        EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_StatusCheck) == "none"; }));
      }
    }
    console(mode.open);
    ASSERT_TRUE(eventually(status_open));
    console("factory 0x40EE54AB\n");
    ASSERT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_FactoryMessage) == "FactorySystem::DetectLightSensor"; }));
    console("ok\nmenu\nchup\n");
    EXPECT_TRUE(status_open());
    EXPECT_EQ(open_screen(WinIDs::WIN_ID_MainMenu), "none") << "MENU opens nothing under it";
    console("exit\n");
    EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_StatusCheck) == "none"; }));
    console(mode.leave);
    EXPECT_TRUE(eventually([] { return indicator() == "none"; })) << indicator();
  }
  stop();
}

// The service adjustment menu closes after 10 s of the set's time without a
// key; each key starts the 10 s again.
TEST_F(FactoryConsoleTest, TheAdjustmentMenuClosesTenSecondsAfterItsLastKey) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  auto menu_open = [] { return open_screen(WinIDs::WIN_ID_AdjustmentMenu) == "FactorySystem::AdjustmentMenu"; };
  console("discrete 0x40EE1A\n");
  ASSERT_TRUE(eventually(menu_open));
  use_set_clock();
  advance(9500);
  EXPECT_TRUE(menu_open()) << "open 9.5 s after it opened";
  console("chup\n");
  advance(9500);
  EXPECT_TRUE(menu_open()) << "open 9.5 s after the last key";
  advance(1000);
  EXPECT_FALSE(menu_open()) << "closed 10 s after the last key";
  use_host_clock();
  EXPECT_EQ(indicator(), "S@870,32") << "service mode itself goes on";
  console("discrete 0x40EE1B\n");
  stop();
}

// Every address row of the status check tells the interface the set uses.
TEST_F(FactoryConsoleTest, TheStatusCheckShowsTheAddressesOfTheInterfaceInUse) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  console("factory 0x40EE01FE\n");
  for (int wireless : {1, 0}) {
    SCOPED_TRACE(wireless ? "wireless" : "wired");
    ask_gui([wireless] {
      MainApp::DeviceInterface()->OnSetNetworkType(wireless);
      return std::string();
    });
    char mac[XPM_MAC_TEXT_SIZE] = {};
    ASSERT_EQ(XPM_LAN_GetMacAddr(wireless, mac), 0);
    XPM_IFConfig state{};
    ASSERT_EQ(XPM_LAN_GetIFState(wireless, &state), 0);
    std::string expected = mac;
    for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    char address[16], mask[16];
    std::snprintf(address, sizeof address, "%u.%u.%u.%u", state.address[0], state.address[1], state.address[2],
                  state.address[3]);
    std::snprintf(mask, sizeof mask, "%u.%u.%u.%u", state.subnet_mask[0], state.subnet_mask[1],
                  state.subnet_mask[2], state.subnet_mask[3]);
    expected += std::string("|") + (state.mode != 0 ? "Enabled" : "Disabled") + "|" + address + "|" + mask;

    console("factory 0x40BFAB54\n");
    ASSERT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_StatusCheck) == "FactorySystem::StatusCheck"; }));
    std::string rows = ask_gui([] {
      auto* status = Ew::Cast<FactorySystem::StatusCheck>(
          Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager)->FindForm(WinIDs::WIN_ID_StatusCheck));
      if (!status) return std::string("none");
      std::string text;
      for (int row : {10, 11, 12, 13}) {  // MAC, DHCP, IP address, subnet mask
        char value[64] = {};
        EwStringToAnsi(status->Values[row]->String, value, sizeof value, '?');
        text += (text.empty() ? "" : "|") + std::string(value);
      }
      return text;
    });
    EXPECT_EQ(rows, expected);
    console("exit\n");
    ASSERT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_StatusCheck) == "none"; }));
  }
  console("factory 0x40EE03FC\n");
  stop();
}

// A discrete key of the remote reaches the discrete commands and the
// service-mode commands only: codes the interpreter takes do nothing from it.
TEST_F(FactoryConsoleTest, ADiscreteKeyReachesOnlyTheDiscreteCommands) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  int muted = -1;
  ASSERT_EQ(XPM_GetMute(&muted), 0);
  ASSERT_EQ(muted, 0);
  // The factory-mode code and the status check's, then a discrete mute
  // that shows the keys before it were handled.
  console("discrete 0x40EE01FE\ndiscrete 0x40BFAB54\ndiscrete 0x40BE80\n");
  EXPECT_TRUE(eventually([] {
    int now = 0;
    return XPM_GetMute(&now) == 0 && now != 0;
  })) << "the discrete mute acts";
  EXPECT_EQ(indicator(), "none");
  EXPECT_FALSE(factory::InFactoryMode());
  int mirrored = -1;
  ASSERT_EQ(OAM_GetCustomizedProperty(26, &mirrored), 0);
  EXPECT_EQ(mirrored, 0) << "nothing for a restart to find";
  EXPECT_EQ(open_screen(WinIDs::WIN_ID_StatusCheck), "none");

  console("discrete 0x40EE1A\n");
  EXPECT_TRUE(eventually([] { return indicator() == "S@870,32"; })) << indicator();
  console("discrete 0x40EE1B\n");
  EXPECT_TRUE(eventually([] { return indicator() == "none"; })) << indicator();
  console("factory 0x40EE01FE\n");
  EXPECT_TRUE(eventually([] { return indicator() == "M@870,32"; })) << "the factory code still enters it";
  console("factory 0x40EE03FC\n");
  stop();
}

// The factory backlight minimum writes the panel's lowest level under every
// preset, so the set takes it.
TEST_F(FactoryConsoleTest, TheBacklightMinimumStaysInThePanelsRange) {
  start();
  ASSERT_TRUE(gui_up(1));
  console("factory 0x40EE01FE\n");
  for (int preset : {0, 2}) {
    SCOPED_TRACE(preset);
    ASSERT_EQ(XPM_SetVideoPreset(nullptr, preset), 0);
    ASSERT_EQ(XPM_SetBacklight(70), 0);
    console("factory 0x40EE43BC\n");
    int backlight = -1;
    ASSERT_EQ(XPM_GetBacklight(&backlight), 0);
    EXPECT_EQ(backlight, 0);
  }
  console("factory 0x40EE03FC\n");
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

// The MAC address a factory code programs is the set's own, as what the set
// keeps is: it outlives a restart.
TEST_F(FactoryConsoleTest, AMacAddressSetByItsCodeOutlivesARestart) {
  constexpr int kMacRow = 10;
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  EXPECT_EQ(status_check_says(kMacRow), "00:1A:7D:21:0C:4E") << "the board's own";
  console("factory 0x40EE01FE\nfactory 0x40EA41BE 00:1a:7d:21:0c:50\nfactory 0x40EE03FC\n");
  EXPECT_EQ(status_check_says(kMacRow), "00:1A:7D:21:0C:50");
  ASSERT_NO_FATAL_FAILURE(RestartWithItsState());
  EXPECT_EQ(setup_finished(), 0) << "no set-up again";
  EXPECT_EQ(status_check_says(kMacRow), "00:1A:7D:21:0C:50");
  stop();
}

// The status check's TV Model ID is the model the adjustment menu's MOID
// shows and sets: on a new set, once VOL+ changed it, and after a restart.
TEST_F(FactoryConsoleTest, TheStatusCheckShowsTheModelTheAdjustmentMenuChose) {
  constexpr int kModelIdRow = 1;
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  // Service mode opens the menu on its first item; CH- goes round to MOID,
  // and digit 9 opens the status check over it.
  console("discrete 0x40EE1A\n");
  ASSERT_TRUE(eventually([] { return adjustment().rfind("RCUT ", 0) == 0; })) << adjustment();
  console("chdown\n");
  ASSERT_TRUE(eventually([] { return adjustment().rfind("MOID ", 0) == 0; })) << adjustment();
  const std::string first = adjustment().substr(5);
  console("9\n");
  EXPECT_TRUE(eventually([&] { return status_check_row(kModelIdRow) == first; })) << status_check_row(kModelIdRow);
  console("exit\n");
  ASSERT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_StatusCheck) == "none"; }));

  // The menu waits under the status check, unless its ten seconds without a
  // key ran out meanwhile; VOL+ on MOID sets the next model.
  if (adjustment() == "none") console("key 260\nchdown\n");
  ASSERT_TRUE(eventually([] { return adjustment().rfind("MOID ", 0) == 0; })) << adjustment();
  console("volup\n");
  std::string chosen;
  ASSERT_TRUE(eventually([&] {
    chosen = adjustment();
    return chosen.rfind("MOID ", 0) == 0 && chosen.substr(5) != first;
  })) << chosen;
  chosen = chosen.substr(5);
  console("9\n");
  EXPECT_TRUE(eventually([&] { return status_check_row(kModelIdRow) == chosen; })) << status_check_row(kModelIdRow);
  console("exit\ndiscrete 0x40EE1B\n");
  ASSERT_TRUE(eventually([] { return adjustment() == "none"; }));
  ASSERT_NO_FATAL_FAILURE(RestartWithItsState());
  EXPECT_EQ(status_check_says(kModelIdRow), chosen);
  console("discrete 0x40EE1A\n");
  ASSERT_TRUE(eventually([] { return adjustment().rfind("RCUT ", 0) == 0; })) << adjustment();
  console("chdown\n");
  EXPECT_TRUE(eventually([&] { return adjustment() == "MOID " + chosen; })) << adjustment();
  console("discrete 0x40EE1B\n");
  stop();
}

}  // namespace
