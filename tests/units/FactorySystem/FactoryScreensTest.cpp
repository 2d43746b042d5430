// The factory and service screens over the simulated set: what the factory
// subsystem opens for each result, how the screens look and fit in three
// languages, the status check's lines, the adjustment menu's steps and the
// discrete commands' refusals.
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/oam.h"
#include "platform/xpm.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "runtime/ewtimer.h"
#include "units/Constants/SourceTypes.h"
#include "tests/factory/uart_reader.h"
#include "tests/support/eventually.h"
#include "tests/support/screen_checks.h"
#include "tests/support/set_root.h"
#include "tests/units/NonMenuSystem/adjust/adjust_fixture.h"
#include "units/Events/Events.h"
#include "units/FactorySystem/FactoryScreens.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"

// The class is declared in an included header; this line supplies its definition for the test
// program and names Core::Group as its base.
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace FactoryScreenTests {

// A media view open in the widget manager under the music player's window id.
class BareMusicPlayer : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  BareMusicPlayer(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
    // The refusal test opens this form so that the factory subsystem finds a music player's window
    // id among the open forms. It has no content of its own, which is enough for that purpose.
    WinID = WinIDs::WIN_ID_MusicPlayer;
    Layer = 0x40;
    FocusOnOpen = false;
  }
};

}  // namespace FactoryScreenTests

// The macro takes the fully qualified name, so the namespace is closed before it and opened again
// after it. For the same reason the class sits outside the unnamed namespace.
EW_DEFINE_CLASS(FactoryScreenTests::BareMusicPlayer, Primitives::KeyRoutingForm)

namespace FactoryScreenTests {
namespace {

using namespace FactorySystem;
using TestSupport::Utf8;

// Adds a factory subsystem to the adjustment fixture, opened under the test application and
// focused, together with a clock the tests move by hand and a terminal that reads the service
// UART.
class FactoryScreensTest : public AdjustTests::AdjustTest {
 protected:
  // The base set-up comes first because the application used as parent belongs to it. The manual
  // clock is installed before the subsystem is created, so timers started from then on follow the
  // test's clock.
  void SetUp() override {
    AdjustTest::SetUp();
    EwSetTickSource(&Ew::ManualClock::Ticks);
    factory = Ew::New<::FactorySystem::FactorySystem>();
    auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
    parameter->Parent = app;
    factory->Initialize(parameter);
    factory->Open();
    // With the focus here, keys dispatched from the root reach the factory subsystem, which the
    // panel key tests depend on.
    app->OnSetFocus(factory);
  }
  // Undoes the set-up in reverse: the subsystem closes and the device leaves factory mode while
  // the base fixture still exists, then the normal tick source returns.
  void TearDown() override {
    factory->Close();
    device->OnSetFactoryMode(nullptr);
    EwSetTickSource(nullptr);
    AdjustTest::TearDown();
  }
  // Moves the GUI's clock on in 100 ms steps.
  void Pass(uint32_t ms) {
    // Time moves in whole steps, so a request is rounded up: 250 gives three steps, or 300 ms.
    // Running a cycle after each step lets timers fire at about their own time instead of all at
    // once after one large jump.
    for (uint32_t done = 0; done < ms; done += 100) {
      Ew::ManualClock::Now += 100;
      Cycle();
    }
  }
  // Hands the event straight to the factory subsystem, bypassing the root, and returns whoever
  // handled it. The cycle lets the form finish opening or closing before the caller looks for it.
  XObject* Result(int32_t mode, XClass form, int32_t value, const char* text = nullptr) {
    auto* event = Ew::New<Events::XPM_EVENT_FACTORY_COMMAND>();
    event->Mode = mode;
    event->Class = form;
    event->Value = value;
    event->Text = text ? PopupTests::S(text) : nullptr;
    XObject* handler = factory->HandleEvent(event);
    Cycle();
    return handler;
  }
  // Marks the key as coming from the front panel and sends it through the root, so it takes the
  // normal dispatch route, unlike the results above.
  XObject* PanelKey(uint16_t code) {
    auto* key = Ew::New<Events::XPM_EVENT_KEY>();
    key->FrontPanel = 1;
    key->Initialize(code, true);
    XObject* handler = root->DispatchEvent(key);
    Cycle();
    return handler;
  }
  // Large messages and the light-sensor line open under the same window id, so tests use this for
  // them as well. "none" means that no such form is open.
  std::string MessageShownText() {
    auto* message = Open<SmallMessage>(WinIDs::WIN_ID_FactoryMessage);
    return message ? Utf8(message->MessageText.String) : "none";
  }
  // Packs the colour as 0xRRGGBB and drops the alpha value, so pure red gives 0xFF0000 whatever
  // its opacity.
  static uint32_t Color(XColor c) {
    return (static_cast<uint32_t>(c.Red) << 16) | (static_cast<uint32_t>(c.Green) << 8) | c.Blue;
  }
  // The lines on the service UART up to and with the one that starts with
  // `last`.
  std::vector<std::string> UartLinesUpTo(const std::string& last) {
    std::vector<std::string> lines;
    // Holds the incomplete end of a line between reads. It is local to the call, so `last` should
    // name the final line the caller expects.
    std::string text;
    while (true) {
      std::string more = uart.Read(1, TestSupport::kPatienceMs);
      // An empty read means nothing came within the waiting time. The lines gathered so far are
      // returned without an error, so callers check the count.
      if (more.empty()) return lines;
      text += more;
      // Takes out each complete line and removes it with its two end characters. With "A\r\nB" in
      // the buffer, "A" is stored and "B" waits for the rest of its line.
      for (size_t end; (end = text.find("\r\n")) != std::string::npos; text.erase(0, end + 2)) {
        lines.push_back(text.substr(0, end));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: values after the label do not matter.
        if (lines.back().rfind(last, 0) == 0) return lines;
      }
    }
  }
  AdjustmentMenu* OpenServiceMenu() {
    factory->ProcessFacRawCommand(kServiceModeCommand);
    Cycle();
    return Open<AdjustmentMenu>(WinIDs::WIN_ID_AdjustmentMenu);
  }
  // Gives -1 when the option does not exist or its reference has no object behind it, so a missing
  // option does not crash the test but shows up as an unlikely value.
  static int32_t OptionValue(int32_t id) {
    OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(id);
    return option && option->RefValue.Object ? EwOnGetInt32(option->RefValue) : -1;
  }

  // Each case pairs a name with the action that opens its screen and returns the form, or null if
  // it did not open. The lambdas capture this, so the list must not be used after the fixture is
  // gone.
  std::vector<TestSupport::ScreenCase> Screens() {
    return {
        {"mode_indicator",
         [this]() -> Core::Group* {
           // The indicator is a member of the subsystem and not looked up by window id, so it is
           // returned directly.
           factory->ProcessFacRawCommand(kFactoryModeCommand);
           return factory->Indicator;
         }},
        {"small_message",
         [this]() -> Core::Group* {
           Result(3, &SmallMessage::EwClass, 0x30, "Ambrel :enable");
           return Open<SmallMessage>(WinIDs::WIN_ID_FactoryMessage);
         }},
        {"large_message",
         [this]() -> Core::Group* {
           Result(3, &LargeMessage::EwClass, 0x1230, "ADC Adjust : NG! Make sure you are using 100% Colorbar!");
           return Open<LargeMessage>(WinIDs::WIN_ID_FactoryMessage);
         }},
        {"value_display",
         [this]() -> Core::Group* {
           Result(1, nullptr, 0x2A, "RDRV");
           return Open<ValueDisplay>(WinIDs::WIN_ID_ValueDisplay);
         }},
        {"light_sensor",
         [this]() -> Core::Group* {
           factory->ProcessFacRawCommand(0x40EE54AB);
           return Open<DetectLightSensor>(WinIDs::WIN_ID_FactoryMessage);
         }},
        {"status_check",
         [this]() -> Core::Group* {
           factory->ProcessFacRawCommand(0x40BFAB54);
           return Open<StatusCheck>(WinIDs::WIN_ID_StatusCheck);
         }},
        {"adjustment_menu", [this]() -> Core::Group* { return OpenServiceMenu(); }},
    };
  }
  TestSupport::ScreenTour Tour() {
    return {[] { Cycle(); },
            [this](Core::Group*) {
              // Each mode ignores the other's exit command, so both are sent to leave whichever
              // one the previous screen entered.
              factory->ProcessFacRawCommand(0x40EE03FC);
              factory->ProcessFacRawCommand(0x40EE1B);
              factory->ClearAll(nullptr);
              // The tour opens the status check without entering a mode, so it is closed here
              // explicitly instead of relying on a mode's exit.
              if (auto* status = widgets->FindForm(WinIDs::WIN_ID_StatusCheck)) status->Close();
              Cycle();
            },
            {}};
  }

  ::FactorySystem::FactorySystem* factory = nullptr;
  // A technician's terminal on the service UART through every test.
  FactoryTesting::UartTerminal uart;
};

TEST_F(FactoryScreensTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

TEST_F(FactoryScreensTest, ScreensMatchTheirReferencePictures) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

// Only the low byte counts: 300 is 0x12C, so the display shows 2C and its bits 0010 1100. The
// other values cover both ends of the byte and an ordinary number.
TEST_F(FactoryScreensTest, ValueDisplayShowsTheLowByteInHexAndBinary) {
  struct Case {
    int32_t value;
    const char* hex;
    const char* binary;
  } cases[] = {{0x2A, "2AH", "00101010"}, {300, "2CH", "00101100"}, {0, "00H", "00000000"}, {255, "FFH", "11111111"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_EQ(Result(1, nullptr, c.value, "RDRV"), factory);
    // The form is looked up again for each value, so the test does not depend on whether the
    // display is reused or replaced.
    auto* display = Open<ValueDisplay>(WinIDs::WIN_ID_ValueDisplay);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(Utf8(display->NameText.String), "RDRV");
    EXPECT_EQ(Utf8(display->HexText.String), c.hex);
    EXPECT_EQ(Utf8(display->BinaryText.String), c.binary);
  }
  // Dec2Hex converts a single digit; 16 and -1 lie just outside the range 0 to 15 and give "X".
  EXPECT_EQ(Utf8(ValueDisplay::Dec2Hex(16)), "X");
  EXPECT_EQ(Utf8(ValueDisplay::Dec2Hex(-1)), "X");
}

// One number carries several settings. Its second hex digit from the right is the time in seconds
// before closing: A in 0xA0 gives 10000 ms, 3 in 0x1230 gives 3000 ms, and 0 keeps the message
// open. The third case also changes both colours.
TEST_F(FactoryScreensTest, MessageValueWordSetsTimeOutColoursAndLayer) {
  struct Case {
    int32_t word;
    uint32_t closesAfterMs;  // 0: stays
    uint32_t text, ground;
    int32_t layer;
  } cases[] = {
      {0x0, 0, 0xFFFFFF, 0x0B0A09, 0x1000},
      {0xA0, 10000, 0xFFFFFF, 0x0B0A09, 0x1000},
      {0x1230, 3000, 0x00FF00, 0xFF0000, 0x1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Result(3, &SmallMessage::EwClass, c.word, "Message text");
    auto* message = Open<SmallMessage>(WinIDs::WIN_ID_FactoryMessage);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(Color(message->MessageText.Color), c.text);
    EXPECT_EQ(Color(message->Background.Color), c.ground);
    EXPECT_EQ(message->Layer, c.layer);
    // Checks both sides of the deadline: for 3000 ms the message must still be there at 2800 and
    // be gone at 3100. A message without a time-out is watched for more than 30 seconds instead.
    Pass(c.closesAfterMs == 0 ? 30000 : c.closesAfterMs - 200);
    EXPECT_EQ(MessageShownText(), "Message text") << "closed early";
    Pass(300);
    EXPECT_EQ(MessageShownText(), c.closesAfterMs == 0 ? "Message text" : "none");
    // The message without a time-out would otherwise still be open when the next case starts.
    factory->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(FactoryScreensTest, FactoryModeMessagesShowOnlyInFactoryModeAndSurviveClearAll) {
  // 0x10010 is the one-second time-out 0x10 with the bit 0x10000 added, and that bit ties the
  // message to factory mode. Outside the mode nothing opens.
  Result(3, &SmallMessage::EwClass, 0x10010, "CH+");
  EXPECT_EQ(MessageShownText(), "none") << "outside factory mode";
  factory->ProcessFacRawCommand(kFactoryModeCommand);
  Result(3, &SmallMessage::EwClass, 0x10010, "CH+");
  EXPECT_EQ(MessageShownText(), "CH+");
  // These messages sit on a higher layer than the 0x1000 of ordinary ones.
  EXPECT_EQ(Open<SmallMessage>(WinIDs::WIN_ID_FactoryMessage)->Layer, 0x4000);
  factory->ClearAll(nullptr);
  Cycle();
  EXPECT_EQ(MessageShownText(), "CH+");
  // ClearAll left the message open, but its own time-out still applies: 1100 ms is just past the
  // one second.
  Pass(1100);
  EXPECT_EQ(MessageShownText(), "none");
  // A message naming another class shows nothing.
  Result(3, &ValueDisplay::EwClass, 0x30, "nothing");
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_ValueDisplay), nullptr);
}

// In 0x32 the last digit is the delay of 2 seconds and the 3 is the time on screen. Sent at 0 s
// and 1 s, the messages are due at 2 s and 3 s. The checks therefore find nothing at 1 s, "first"
// at 2 s, "second" at 3 s, and nothing again at 6 s.
TEST_F(FactoryScreensTest, DelayedMessagesEachOpenAfterTheirOwnDelayInTurn) {
  Result(3, &LargeMessage::EwClass, 0x32, "first");
  Pass(1000);
  Result(3, &LargeMessage::EwClass, 0x32, "second");
  EXPECT_EQ(MessageShownText(), "none");
  Pass(1000);
  EXPECT_EQ(MessageShownText(), "first") << "the second must not replace the first";
  Pass(1000);
  EXPECT_EQ(MessageShownText(), "second");
  Pass(3000);
  EXPECT_EQ(MessageShownText(), "none");
}

// Walks from factory mode into service mode and out again, sending the wrong exit command in each
// mode before the right one.
TEST_F(FactoryScreensTest, ModesShowTheirLetterAndOnlyTheirOwnCommandLeavesThem) {
  factory->ProcessFacRawCommand(kFactoryModeCommand);
  ASSERT_NE(factory->Indicator, nullptr);
  EXPECT_EQ(Utf8(factory->Indicator->Caption), "M");
  EXPECT_EQ(factory->Indicator->Bounds.Point1.X, 870);
  EXPECT_EQ(factory->Indicator->Bounds.Point1.Y, 32);
  EXPECT_TRUE(factory->IsInFactoryMode());
  factory->ProcessFacRawCommand(0x40EE1B);
  EXPECT_TRUE(factory->IsInFactoryMode()) << "the service mode's exit";

  // Service mode is entered directly from factory mode, and the letter changes from "M" to "S"
  // without an exit in between.
  OpenServiceMenu();
  EXPECT_EQ(Utf8(factory->Indicator->Caption), "S");
  factory->ProcessFacRawCommand(0x40EE03FC);
  EXPECT_TRUE(factory->IsInServiceMode()) << "the factory mode's exit";
  // Opened inside service mode on purpose, so that the exit below has both this form and the menu
  // to close.
  factory->ProcessFacRawCommand(0x40BFAB54);
  ASSERT_NE(widgets->FindForm(WinIDs::WIN_ID_StatusCheck), nullptr);
  factory->ProcessFacRawCommand(0x40EE1B);
  Cycle();
  EXPECT_FALSE(factory->IsInServiceMode());
  EXPECT_EQ(factory->Indicator, nullptr);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_StatusCheck), nullptr);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_AdjustmentMenu), nullptr);
}

TEST_F(FactoryScreensTest, ServiceComboOnThePanelEntersServiceModeAndReopensTheMenu) {
  EXPECT_EQ(PanelKey(Core::Menu), factory) << "consumed without a mode";
  EXPECT_FALSE(factory->IsInServiceMode());
  // The simulated key stays down until it is released below. Menu alone was just shown to do
  // nothing; with this key held, the same press enters service mode.
  ASSERT_EQ(0, TVCTL_HoldKey(24, 1));
  PanelKey(Core::Menu);
  // Released before the next presses, so that they count as a plain Menu key, which closes and
  // reopens the menu.
  ASSERT_EQ(0, TVCTL_HoldKey(24, 0));
  EXPECT_TRUE(factory->IsInServiceMode());
  ASSERT_NE(widgets->FindForm(WinIDs::WIN_ID_AdjustmentMenu), nullptr);
  PanelKey(Core::Menu);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_AdjustmentMenu), nullptr) << "the menu's own key closes it";
  PanelKey(Core::Menu);
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_AdjustmentMenu), nullptr) << "and opens it again";
}

TEST_F(FactoryScreensTest, StatusCheckWritesEveryRowOrThreeWithoutASeries) {
  // With a series set, the full list is written; the second half of the test sets 0 and expects
  // the short one.
  device->OnSetSeriesType(4);
  factory->ProcessFacRawCommand(0x40BFAB54);
  auto* status = Open<StatusCheck>(WinIDs::WIN_ID_StatusCheck);
  ASSERT_NE(status, nullptr);
  std::vector<std::string> lines = UartLinesUpTo("3D EEPROM");
  // An assertion, because the lines are indexed below and a time-out returns fewer of them.
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[4], "Global Data Version ---------");
  EXPECT_EQ(lines[7].rfind("A/D Adjust COMP ", 0), 0u) << lines[7];
  EXPECT_EQ(lines[8].rfind("A/D Adjust PC ", 0), 0u) << lines[8];
  EXPECT_EQ(lines[9], "Default Photo View JPEG xxx.jpg");
  EXPECT_EQ(lines[15].rfind("Streaming service ESN: ", 0), 0u) << lines[15];
  for (int row = 0; row < StatusCheck::kRows; ++row) {
    if (row == 7 || row == 8) continue;  // the two A/D lines, above
    // A written line is the label, a space and the value as shown on the screen, so the UART text
    // and the form must agree row by row.
    EXPECT_EQ(lines[static_cast<size_t>(row)],
              Utf8(status->Labels[row]->String) + " " + Utf8(status->Values[row]->String))
        << row;
  }

  status->Close();
  device->OnSetSeriesType(0);
  factory->ProcessFacRawCommand(0x40BFAB54);
  // The light-sensor line that follows marks the end of what the status check wrote.
  factory->ProcessFacRawCommand(0x40EE54AB);
  lines = UartLinesUpTo("SEN: ");
  // Three lines from the status check plus the light-sensor line used as the end marker.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("MAC Address ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("Streaming service ESN: ", 0), 0u);
  EXPECT_EQ(lines[2].rfind("DRM device ID: ", 0), 0u);
}

TEST_F(FactoryScreensTest, StatusCheckClosesOnItsKeysAndAfterTwoMinutes) {
  struct Case {
    uint16_t key;
    bool closes;
  } cases[] = {{Core::Exit, true}, {Core::Key9, true}, {Core::Return, true}, {Core::Clear, true}, {Core::Ok, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    factory->ProcessFacRawCommand(0x40BFAB54);
    auto* status = Open<StatusCheck>(WinIDs::WIN_ID_StatusCheck);
    ASSERT_NE(status, nullptr);
    // The form reports itself as the handler for Ok too: the key is consumed even though it does
    // not close the form.
    EXPECT_EQ(status->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(c.key, true)), status);
    Cycle();
    EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_StatusCheck) == nullptr, c.closes);
    // Ok leaves the form open, so it is closed here before the time-out part opens a new one.
    if (auto* open = widgets->FindForm(WinIDs::WIN_ID_StatusCheck)) open->Close();
  }
  // The highest byte comes first, so 0x01020304 reads 1.2.3.4.
  EXPECT_EQ(Utf8(StatusCheck::GetAddressString(0x01020304)), "1.2.3.4");
  // The top bit is set, which makes the 32-bit number negative. C0, A8, 00 and 01 must still come
  // out as 192, 168, 0 and 1, without a sign carried into the first part.
  EXPECT_EQ(Utf8(StatusCheck::GetAddressString(static_cast<int32_t>(0xC0A80001u))), "192.168.0.1");
  factory->ProcessFacRawCommand(0x40BFAB54);
  // Stops 100 ms short of two minutes; the next 200 ms step crosses the limit.
  Pass(119900);
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_StatusCheck), nullptr);
  Pass(200);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_StatusCheck), nullptr);
}

TEST_F(FactoryScreensTest, LightSensorWritesALineEveryOneAndAHalfSecondsWhileOpen) {
  factory->ProcessFacRawCommand(0x40EE54AB);
  ASSERT_NE(Open<DetectLightSensor>(WinIDs::WIN_ID_FactoryMessage), nullptr);
  // The first line is written on opening, before the clock has moved. The next needs a full 1500
  // ms.
  EXPECT_EQ(UartLinesUpTo("SEN: ").size(), 1u);
  Pass(1500);
  EXPECT_EQ(UartLinesUpTo("SEN: ").size(), 1u);
  EXPECT_EQ(MessageShownText().rfind("SEN: ", 0), 0u);
  factory->ClearAll(nullptr);
  // Two full periods, so a timer left running would have written at least one line.
  Pass(3000);
  EXPECT_EQ(uart.Drain(), "") << "nothing once it closed";
}

TEST_F(FactoryScreensTest, AdjustmentMenuStepsItemsAndWritesValues) {
  AdjustmentMenu* menu = OpenServiceMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Utf8(menu->FacName), "RCUT");
  // The item list is a ring: one step down from the first item reaches the last, and one step up
  // returns.
  menu->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::ChannelDown, true));
  EXPECT_EQ(Utf8(menu->FacName), "MOID");
  menu->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::ChannelUp, true));
  EXPECT_EQ(Utf8(menu->FacName), "RCUT");

  int32_t before = OptionValue(SkinBin::OPTION_TYPE_SRV_RED_OFFSET);
  int32_t index = menu->FacValue;
  menu->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::VolumeUp, true));
  // The simulated set may start close to the maximum, where a step does not fit. The single-step
  // checks then do not apply and the limit checks below still run.
  if (index + menu->Step <= menu->Max) {
    EXPECT_EQ(menu->FacValue, index + menu->Step);
    EXPECT_NE(OptionValue(SkinBin::OPTION_TYPE_SRV_RED_OFFSET), before) << "written through the option";
  }
  // Max - Min + 2 presses reach the limit from whatever value the item starts at and go beyond it,
  // as long as a step is at least 1. For a range of 0 to 255 that is 257 presses.
  for (int32_t i = 0; i < menu->Max - menu->Min + 2; ++i)
    menu->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::VolumeUp, true));
  EXPECT_EQ(menu->FacValue, menu->Max) << "stays at the top";
  for (int32_t i = 0; i < menu->Max - menu->Min + 2; ++i)
    menu->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::VolumeDown, true));
  EXPECT_EQ(menu->FacValue, menu->Min) << "stays at the bottom";

  // Discards earlier UART output, so that the line count below covers just what follows the key
  // press.
  uart.Drain();
  menu->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Key9, true));
  Cycle();
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_StatusCheck), nullptr);
  // The light-sensor line that follows is the first thing on the line.
  factory->ProcessFacRawCommand(0x40EE54AB);
  EXPECT_EQ(UartLinesUpTo("SEN: ").size(), 1u) << "the status check from the menu writes nothing";
}

TEST_F(FactoryScreensTest, ModelIdWrapsToTheFirstModelAndTheResetComboActsOnlyThere) {
  AdjustmentMenu* menu = OpenServiceMenu();
  ASSERT_NE(menu, nullptr);
  // Steps backwards from the first item to the last one, the model id.
  menu->ToggleType(false);
  ASSERT_EQ(Utf8(menu->FacName), "MOID");
  // With a single choice, wrapping and an ordinary change could not be told apart from no change.
  ASSERT_GT(menu->ChoiceCount, 1);
  while (menu->ChoiceIndex != menu->ChoiceCount - 1) menu->ChangeValue(true);
  menu->ChangeValue(true);
  EXPECT_EQ(menu->ChoiceIndex, 0);
  OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(SkinBin::OPTION_TYPE_TV_MODEL_ID);
  ASSERT_NE(option, nullptr);
  // Makes the option work out the value belonging to its first entry, which is then compared with
  // the value actually in force.
  option->Id = 0;
  option->Id2Value(nullptr);
  EXPECT_EQ(OptionValue(SkinBin::OPTION_TYPE_TV_MODEL_ID), option->Value) << "the first model is set";

  // Without MENU held the panel's Vol- is a plain volume key; held, it resets.
  const uint16_t panelVolumeDown = device->IsWyrVuq2() ? Core::VolumeUp : Core::VolumeDown;
  int32_t choice = menu->ChoiceIndex;
  PanelKey(panelVolumeDown);
  EXPECT_NE(menu->ChoiceIndex, choice);
  EXPECT_EQ(Ew::Cast<Events::XPM_EVENT_FACTORY_RESET>(app->Seen.get()), nullptr);
  ASSERT_EQ(0, TVCTL_HoldKey(260, 1));
  // Read again because the plain key press above has already moved the choice.
  choice = menu->ChoiceIndex;
  PanelKey(panelVolumeDown);
  // The root hands the reset on to the application, which performs it.
  EXPECT_NE(Ew::Cast<Events::XPM_EVENT_FACTORY_RESET>(app->Seen.get()), nullptr);
  EXPECT_EQ(menu->ChoiceIndex, choice) << "the reset key press changes nothing else";
  // Forgets the reset just seen; otherwise the check on the other item would find the old event.
  app->Seen = nullptr;
  // Moves off the model id while the combination key is still held, so the item is the only thing
  // that differs from the press that caused a reset.
  menu->ToggleType(true);
  int32_t value = menu->FacValue;
  PanelKey(panelVolumeDown);
  ASSERT_EQ(0, TVCTL_HoldKey(260, 0));
  EXPECT_EQ(Ew::Cast<Events::XPM_EVENT_FACTORY_RESET>(app->Seen.get()), nullptr) << "no reset on another item";
  EXPECT_NE(menu->FacValue, value) << "on another item the combination is a volume key";
}

TEST_F(FactoryScreensTest, PictureCommandsAreRefusedWhereTheSetCannotShowThem) {
  // The refusals depend on the source being a tuner, so the test stops here if the simulated set
  // starts on something else.
  ASSERT_TRUE(Constants::IsTunerSourceType(device->GetSourceType(device->GetCurrentSource(0))));
  device->OnSetLocation(0);
  // The last two cases send the same command at the same location and differ only in the frozen
  // picture, so that alone decides between refusal and acceptance.
  struct Case {
    const char* what;
    uint32_t command;
    bool frozen, refused;
  } cases[] = {
      {"Normal size on a tuner", 0x40BE55, false, true},
      {"picture mode 7 on a tuner", 0x40BE53, false, true},
      {"picture mode 5 at home, nothing open", 0x40BE51, false, true},
      {"picture mode 5 at home over a frozen picture", 0x40BE51, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device->OnSetIsFrozen(c.frozen);
    factory->ProcessFacRawCommand(c.command);
    Cycle();
    EXPECT_EQ(MessageShown() == 4, c.refused);
    // This matters for the last case, which starts frozen: the command must be accepted and the
    // picture left running.
    EXPECT_FALSE(device->OnGetIsFrozen()) << "the command unfreezes the picture first";
    popups->ClearAll(nullptr);
    factory->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(FactoryScreensTest, PictureModeAndSizeCommandsSetTheirChoiceAndShowIt) {
  OptionDatabase::OptionDataClass* mode = SkinBin::OptionOf(SkinBin::OPTION_TYPE_PICTURE_MODE);
  ASSERT_NE(mode, nullptr);
  mode->Initialize(nullptr);
  // A mode the set offers other than the current one, among those a tuner
  // takes from a discrete command at any time.
  const uint32_t kModeCommands[] = {0x40BE50, 0x40BFCD, 0x40BFCE, 0x40BFCF, 0x40BE57};
  const int32_t current = OptionValue(SkinBin::OPTION_TYPE_PICTURE_MODE);
  // Takes the first valid mode that differs from the current one, so the command makes a real
  // change. With mode 0 current, the search starts in effect at 1.
  int32_t wanted = -1;
  for (int32_t value = 0; value < 5 && wanted < 0; ++value)
    if (value != current && ::FactorySystem::FactorySystem::IsValueValid(mode, value)) wanted = value;
  // Guards the array index below, since -1 means that no other mode was found.
  ASSERT_GE(wanted, 0);
  EXPECT_EQ(::FactorySystem::FactorySystem::Command2Value(kModeCommands[wanted]), wanted);
  factory->ProcessFacRawCommand(kModeCommands[wanted]);
  Cycle();
  EXPECT_EQ(OptionValue(SkinBin::OPTION_TYPE_PICTURE_MODE), wanted);
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_ToggleOptionOverlay), nullptr);
  EXPECT_FALSE(::FactorySystem::FactorySystem::IsValueValid(mode, 99));

  // The size commands are tested on HDMI because Normal size is refused on a tuner.
  const int32_t hdmi = device->GetSourceByType(0, Constants::SOURCE_TYPE_HDMI, 1);
  ASSERT_NE(hdmi, -1);
  device->SetSource(0, hdmi);
  Cycle();
  OptionDatabase::OptionDataClass* size = SkinBin::OptionOf(SkinBin::OPTION_TYPE_PICTURE_SIZE);
  ASSERT_NE(size, nullptr);
  size->Initialize(nullptr);
  // A value is valid only together with its own caption: 0 is accepted as "Normal" and refused as
  // "Zoom".
  EXPECT_FALSE(::FactorySystem::FactorySystem::IsValueCaptionValid(size, 0, PopupTests::S("Zoom")));
  ASSERT_TRUE(::FactorySystem::FactorySystem::IsValueCaptionValid(size, 0, PopupTests::S("Normal")));
  // If Normal is already set, the size is moved to 1 first, so that the command below has
  // something to change.
  if (OptionValue(SkinBin::OPTION_TYPE_PICTURE_SIZE) == 0) {
    factory->ProcessFacRawCommand(0x40BFCB);
    Cycle();
    ASSERT_EQ(OptionValue(SkinBin::OPTION_TYPE_PICTURE_SIZE), 1);
  }
  factory->ProcessFacRawCommand(0x40BE55);
  Cycle();
  EXPECT_EQ(OptionValue(SkinBin::OPTION_TYPE_PICTURE_SIZE), 0);
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_PictureSizeDialog), nullptr);
}

TEST_F(FactoryScreensTest, DiscreteCommandsAndTheirRefusals) {
  const int32_t first = device->GetSourceByType(0, 2, 1);
  ASSERT_NE(first, -1);
  factory->ProcessFacRawCommand(0x40BF20);
  Cycle();
  EXPECT_EQ(device->GetCurrentSource(0), first);
  // A command for an input the set does not have leaves the current source alone.
  factory->ProcessFacRawCommand(0x40BF3C);
  EXPECT_EQ(device->GetCurrentSource(0), first) << "no input behind the command";
  factory->ProcessFacRawCommand(0x40BF3D);
  EXPECT_EQ(device->GetSourceType(device->GetCurrentSource(0)), 1);

  // The same command that worked above is now refused: the source stays, and a popup tells the
  // user.
  device->OnSetInputLock(1);
  factory->ProcessFacRawCommand(0x40BF20);
  Cycle();
  EXPECT_EQ(device->GetSourceType(device->GetCurrentSource(0)), 1) << "refused under the input lock";
  EXPECT_EQ(MessageShown(), 4);
  device->OnSetInputLock(0);
  popups->ClearAll(nullptr);
  Cycle();

  auto* player = Ew::New<BareMusicPlayer>();
  auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
  // The player is opened under the popups' parent, among the forms the factory subsystem looks
  // through.
  parameter->Parent = popups;
  player->Initialize(parameter);
  player->Open();
  Cycle();
  const int32_t mode = OptionValue(SkinBin::OPTION_TYPE_PICTURE_MODE);
  for (uint32_t command : {0x40BE50u, 0x40BFCDu, 0x40BE57u, 0x40BFD1u, 0x40BF20u}) {
    factory->ProcessFacRawCommand(command);
    Cycle();
    EXPECT_EQ(OptionValue(SkinBin::OPTION_TYPE_PICTURE_MODE), mode) << std::hex << command;
    // Here the commands are dropped silently, unlike under the input lock, where a popup appears.
    EXPECT_EQ(MessageShown(), -1) << std::hex << command;
  }
  // One of the commands above selects an input, so the source has to be checked as well as the
  // picture mode.
  EXPECT_EQ(device->GetSourceType(device->GetCurrentSource(0)), 1);
  player->Close();
  Cycle();

  // The set keeps mute as on or off: 0x40BE82 (1) after 0x40BE80 (2) changes nothing.
  struct Case {
    uint32_t command;
    // The expected state after the command. The cases build on each other, so their order is part
    // of the test.
    bool muted;
  } mutes[] = {{0x40BE81, false}, {0x40BE80, true}, {0x40BE82, true}, {0x40BE81, false}};
  device->OnSetMute(0);
  for (const Case& c : mutes) {
    factory->ProcessFacRawCommand(c.command);
    Cycle();
    EXPECT_EQ(device->OnGetMute() != 0, c.muted) << std::hex << c.command;
    // The mute bar must be open exactly while the sound is muted, including after the command that
    // changes nothing.
    EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_MuteBar) != nullptr, c.muted) << std::hex << c.command;
  }
}

}  // namespace
}  // namespace FactoryScreenTests
