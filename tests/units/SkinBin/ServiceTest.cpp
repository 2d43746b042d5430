/*
 * Checks the service side of the product wrapper against the simulated middleware: model identity,
 * OEM properties, output mode, input sharing, factory readings, UART text and the update medium.
 * Most tests either change a property behind the wrapper and read it through the wrapper, or set
 * it through the wrapper and look at the middleware, so a stale cached value shows up. Every test
 * starts with a new wrapper on a reset identity. Tests that expect certain calls clear the log
 * after their own preparation, because that is recorded too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/paths.h"
#include "platform/xpm_identity.h"
#include "platform/xpm_oem.h"
#include "tests/factory/uart_reader.h"
#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/ProductWrapper/EventAgent.h"

namespace ServiceFakes {

// Receives what the message agent dispatches to every form.
class Listener : public XObject {
  EW_CLASS()
 public:
  Listener(XObject* link, XHandle argument) : XObject(link, argument) {}
  // Message ids in order of arrival, repeats included, so the size tells how many messages were
  // sent.
  std::vector<int32_t> ids;
};

}  // namespace ServiceFakes

EW_DEFINE_CLASS(ServiceFakes::Listener, XObject)

namespace {

using namespace SkinBinTests;

class ServiceTest : public SkinBinTest {
 protected:
  // The base class comes first, as it resets the platform and loads the line-up. The identity is
  // put back before the wrapper exists, so the wrapper can't pick up values from an earlier test.
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetIdentity();
    XPMSIM_SetCallRecording(1);
    wrapper = NewWrapper(true);
  }
  void TearDown() override {
    // Receivers are registered by class, not by object, so the handler would outlive this test's
    // listener. This also runs after tests that never called Listen.
    Agent::UnregisterMessageReceiver(&ServiceFakes::Listener::EwClass);
    XPMSIM_ResetIdentity();
    SkinBinTest::TearDown();
  }
  // Asks the middleware directly, past the fields the wrapper keeps, so a check made with it shows
  // that a setter's value arrived there.
  static int Oem(int property) {
    int value = 0;
    XPM_GetExtOemProperty(property, &value);
    return value;
  }
  // Builds the path of a message: the wrapper's EventAgent holds the MessageAgent, which hands
  // messages to the registered listener, where the handler stores the id. The handler's cast holds
  // because it is registered for Listener's own class.
  ServiceFakes::Listener* Listen() {
    Agent::RegisterMessageReceiver(&ServiceFakes::Listener::EwClass, [](XObject* receiver, Structures::Message* m) {
      static_cast<ServiceFakes::Listener*>(receiver)->ids.push_back(m->Id);
    });
    auto* listener = Keep(Ew::New<ServiceFakes::Listener>());
    auto* messages = Keep(Ew::New<Agent::MessageAgent>());
    messages->Register(listener);
    auto* agent = Keep(Ew::New<SkinBin::EventAgent>());
    agent->MessageAgent = messages;
    wrapper->EventAgent = agent;
    return listener;
  }
  SkinBin::Wrapper* wrapper = nullptr;
};

TEST_F(ServiceTest, SeriesAndModelNameFollowTheModelCodeReadOnce) {
  struct Case {
    int code;
    int16_t series;
    const char* name;
  };
  // Codes 13 and -4 lie outside the range 0 to 12 and still give series 1, the same as codes 1 and
  // 5.
  const Case cases[] = {{6, 0, "RK744"}, {8, 0, "RK744"},  {1, 1, "RK825"}, {5, 1, "RK825"}, {0, 2, "RK733"},
                        {12, 2, "RK733"}, {9, 3, "RK722"}, {11, 3, "RK722"}, {13, 1, "RK825"}, {-4, 1, "RK825"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    XPM_SetExtOemProperty(38, c.code);
    // Setting 4 makes the next read derive the series from property 38 again. Without it, the
    // cases after the first would still see series 0 from code 6.
    wrapper->OnSetSeriesType(4);
    EXPECT_EQ(wrapper->OnGetSeriesType(), c.series);
    EXPECT_EQ(A(wrapper->GetModelName()), c.name);
  }
  // Code 6 would give series 0, but the loop's last case, -4, left series 1 behind, and that
  // answer stays.
  XPM_SetExtOemProperty(38, 6);
  EXPECT_EQ(wrapper->OnGetSeriesType(), 1) << "the middleware is asked once";
  // Unlike 4, the value 7 starts no new read. It is kept as the series, and as no name belongs to
  // it the result is null.
  wrapper->OnSetSeriesType(7);
  EXPECT_EQ(wrapper->GetModelName(), nullptr);
}

TEST_F(ServiceTest, ModelCharactersSelectTheModelIndex) {
  struct Case {
    char character;
    int index;
  };
  // The index rises with the character inside a run: '1' gives 3 and '3' gives 5, 'A' gives 7 and
  // 'C' gives 9. 'Z', 'q' and '4' belong to no run and share index 6, so case matters: 'Q' is 10,
  // 'q' is 6.
  const Case cases[] = {{'!', 0}, {'"', 1}, {'#', 2}, {'1', 3}, {'3', 5}, {'A', 7},
                        {'C', 9}, {'Q', 10}, {'S', 12}, {'Z', 6}, {'q', 6}, {'4', 6}};
  for (const Case& c : cases) {
    wrapper->OnSetTVModelId(c.character);
    EXPECT_EQ(XPMSIM_SelectedModel(), c.index) << c.character;
    EXPECT_EQ(wrapper->TVModelId, c.character);
  }
  XPM_SetExtOemProperty(18, 42);
  EXPECT_EQ(wrapper->OnGetTVModelId(), 42);
  EXPECT_EQ(wrapper->TVModelId, 42);
  // The version is the low byte of the property: 0x1234 gives 0x34.
  XPM_SetExtOemProperty(95, 0x1234);
  EXPECT_EQ(wrapper->GetTvmVersion(), 0x34);
}

TEST_F(ServiceTest, BoardIdentifiersAndTheirFailures) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(A(wrapper->Get3DE2PROMVersion()), "3 17 55");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "=============\nversion: 3, model Id:  17, panel Size 55\n=============\n");

  // googletest allows one stdout capture at a time, so the one above had to be ended first. The
  // text is fetched before the checks below, which keeps their failure messages out of it.
  testing::internal::CaptureStdout();
  std::string id = A(wrapper->GetWidevineDeviceId());
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(id, "4c7a19e0b2d35f68") << "16 characters, terminated by the device interface";
  EXPECT_EQ(printed.find(id), std::string::npos) << "the id is never printed";

  struct Case {
    const char* function;
    XString (SkinBin::Wrapper::*call)();
    const char* printed;
  };
  const Case failures[] = {
      {"OAM_frc_get_firmware_versionRC", &SkinBin::Wrapper::Get3DE2PROMVersion, "Error OAM_frc_get_firmware_versionRC\n"},
      {"XPM_GetWidevineDeviceId", &SkinBin::Wrapper::GetWidevineDeviceId, "XPM_GetWidevineDeviceId return error\n"},
  };
  SkinBin::Wrapper* device = wrapper;
  for (const Case& c : failures) {
    // A nonzero second argument makes the named call fail until 0 is passed for it, which the end
    // of the loop body does so that the next case starts with working calls.
    XPMSIM_FailCall(c.function, 4);
    testing::internal::CaptureStdout();
    // Compared with nullptr directly, because A turns both null and an empty text into "".
    EXPECT_EQ((device->*c.call)(), nullptr) << c.function;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    XPMSIM_FailCall(c.function, 0);
  }
}

TEST_F(ServiceTest, ServiceValuesAreBoundToTheirOemProperties) {
  using W = SkinBin::Wrapper;
  struct Property {
    const char* name;
    // Null where the getter does not store what it reads; the loop then checks the setter alone.
    int32_t (W::*get)();
    void (W::*set)(int32_t);
    int32_t W::*field;
    int number;
  };
  const Property properties[] = {
      {"RearSharedAudio", &W::OnGetRearSharedAudio, &W::OnSetRearSharedAudio, &W::RearSharedAudio, 36},
      {"SideSharedAudio", &W::OnGetSideSharedAudio, &W::OnSetSideSharedAudio, &W::SideSharedAudio, 37},
      {"SRV_Red_Gain", &W::OnGetSRV_Red_Gain, &W::OnSetSRV_Red_Gain, &W::SRV_Red_Gain, 57},
      {"SRV_Green_Gain", &W::OnGetSRV_Green_Gain, &W::OnSetSRV_Green_Gain, &W::SRV_Green_Gain, 58},
      {"SRV_Blue_Gain", &W::OnGetSRV_Blue_Gain, &W::OnSetSRV_Blue_Gain, &W::SRV_Blue_Gain, 59},
      {"SRV_Red_Offset", &W::OnGetSRV_Red_Offset, &W::OnSetSRV_Red_Offset, &W::SRV_Red_Offset, 60},
      {"SRV_Green_Offset", &W::OnGetSRV_Green_Offset, &W::OnSetSRV_Green_Offset, &W::SRV_Green_Offset, 61},
      {"SRV_Blue_Offset", &W::OnGetSRV_Blue_Offset, &W::OnSetSRV_Blue_Offset, &W::SRV_Blue_Offset, 62},
      {"BrightnessCenter", &W::OnGetBrightnessCenter, &W::OnSetBrightnessCenter, &W::BrightnessCenter, 63},
      {"ColorCenter", &W::OnGetColorCenter, &W::OnSetColorCenter, &W::ColorCenter, 64},
      {"BasebandTint", &W::OnGetBasebandTint, &W::OnSetBasebandTint, &W::BasebandTint, 65},
      {"ContrastMax", &W::OnGetContrastMax, &W::OnSetContrastMax, &W::ContrastMax, 66},
      {"PowerLed", &W::OnGetPowerLed, &W::OnSetPowerLed, &W::PowerLed, 96},
      {"HDMI_InputMode", &W::OnGetHDMI_InputMode, &W::OnSetHDMI_InputMode, &W::HDMI_InputMode, 98},
      {"HDMI_Quillet", &W::OnGetHDMI_Quillet, &W::OnSetHDMI_Quillet, &W::HDMI_Quillet, 99},
      {"TVPowerOnControl", &W::OnGetTVPowerOnControl, &W::OnSetTVPowerOnControl, &W::TVPowerOnControl, 105},
      {"WindowHPos", &W::OnGetWindowHPos, &W::OnSetWindowHPos, &W::WindowHPos, 108},
      {"WindowVPos", &W::OnGetWindowVPos, &W::OnSetWindowVPos, &W::WindowVPos, 109},
      {"WindowHSize", &W::OnGetWindowHSize, &W::OnSetWindowHSize, &W::WindowHSize, 110},
      {"WindowVSize", &W::OnGetWindowVSize, &W::OnSetWindowVSize, &W::WindowVSize, 111},
      {"DisplayLED", &W::OnGetDisplayLED, &W::OnSetDisplayLED, &W::DisplayLED, 112},
      {"SharedPCInput", &W::OnGetSharedPCInput, &W::OnSetSharedPCInput, &W::SharedPCInput, 35},
      {"HDMIOutput", &W::OnGetHDMIOutput, &W::OnSetHDMIOutput, &W::HDMIOutput, 107},
      {"IRControl", nullptr, &W::OnSetIRControl, &W::IRControl, 103},
  };
  int32_t value = 40;
  SkinBin::Wrapper* device = wrapper;
  for (const Property& p : properties) {
    SCOPED_TRACE(p.name);
    // Each property gets its own number, 41 for the first and 64 for the last, so a setter bound
    // to a neighbour's property or field can't pass by chance.
    ++value;
    (device->*p.set)(value);
    EXPECT_EQ(Oem(p.number), value);
    EXPECT_EQ(device->*p.field, value);
    if (!p.get) continue;
    // Changes the property behind the wrapper: after 41 was set, the middleware now says 141, and
    // a getter that answered from its field would still return 41.
    XPM_SetExtOemProperty(p.number, value + 100);
    EXPECT_EQ((device->*p.get)(), value + 100);
    EXPECT_EQ(device->*p.field, value + 100) << "cached";
  }
  // The remote-control setting is returned, not cached.
  XPM_SetExtOemProperty(103, 7);
  testing::internal::CaptureStdout();
  EXPECT_EQ(wrapper->OnGetIRControl(), 7);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "IR control 7\n");
  // The field still holds 64, the value the loop's last setter call gave it.
  EXPECT_NE(wrapper->IRControl, 7);
}

TEST_F(ServiceTest, OutputModeAlternatesAndAlwaysAsksForThePreviewWindow) {
  ServiceFakes::Listener* listener = Listen();
  struct Case {
    int before, after;
  };
  // Mode 1 goes to 2 and the other values tried go to 1, including 7 and -3. The starting mode is
  // set behind the wrapper, so the switch has to read property 107 itself.
  for (Case c : {Case{0, 1}, Case{1, 2}, Case{2, 1}, Case{7, 1}, Case{-3, 1}}) {
    XPM_SetExtOemProperty(107, c.before);
    wrapper->SwitchOutputMode();
    EXPECT_EQ(Oem(107), c.after) << c.before;
  }
  EXPECT_EQ(listener->ids.size(), 5u);

  XPM_SetExtOemProperty(107, 2);
  // Drops the test's own write of property 107 from the log; otherwise the check for no write
  // would find it.
  XPMSIM_ClearCalls();
  wrapper->OnSetHDMIOutput(2);
  EXPECT_TRUE(CallsOf("XPM_SetExtOemProperty").empty()) << "the middleware has it already";
  // The sixth message shows that the preview window is asked for even when the mode is already in
  // force and no write is made.
  EXPECT_EQ(listener->ids.size(), 6u);
  EXPECT_EQ(listener->ids.back(), Constants::MSG_SET_VIDEO_PREVIEW_WINDOW);
}

TEST_F(ServiceTest, SharingThePCInputMovesTheSourceAndTheAutoInputsThatHoldIt) {
  ASSERT_EQ(wrapper->SetSource(0, 21), 0);
  wrapper->OnSetAutoInputBDDVD(21);
  wrapper->OnSetAutoInputTV(0);
  XPMSIM_ClearCalls();
  // Source 21 is on screen and is the BDDVD auto input, so switching sharing on moves both to 13.
  // The TV auto input holds 0 and is left alone.
  wrapper->OnSetSharedPCInput(1);
  EXPECT_EQ(CallsOf("XPM_SetSource"), std::vector<std::string>{"XPM_SetSource(0, 13)"});
  EXPECT_EQ(wrapper->OnGetAutoInputBDDVD(), 13);
  EXPECT_EQ(wrapper->OnGetAutoInputTV(), 0);
  EXPECT_EQ(Oem(35), 1);

  // While another source is shown nothing moves.
  ASSERT_EQ(wrapper->SetSource(0, 15), 0);
  XPMSIM_ClearCalls();
  // With source 15 on screen, switching sharing off makes no source call and leaves the auto input
  // at 13 instead of returning it to 21.
  wrapper->OnSetSharedPCInput(0);
  EXPECT_TRUE(CallsOf("XPM_SetSource").empty());
  EXPECT_EQ(wrapper->OnGetAutoInputBDDVD(), 13);
}

TEST_F(ServiceTest, FactoryTestStatusKeyHeldAndCalibration) {
  // Nine properties of 0xFFFF add up to 0x8FFF7, of which the low 16 bits, 0xfff7, are shown.
  for (int property = 67; property <= 75; ++property) XPM_SetExtOemProperty(property, 0xFFFF);
  EXPECT_EQ(A(wrapper->GetFactoryTestStatus()), "0xfff7H") << "the sum is kept to 16 bits";
  for (int property = 67; property <= 75; ++property) XPM_SetExtOemProperty(property, property == 70 ? 0x12 : 0);
  EXPECT_EQ(A(wrapper->GetFactoryTestStatus()), "0x0012H");

  struct Case {
    int32_t key;
    int property, value;
    bool held;
  };
  // Keys 84, 1 and 79 are tied to properties 51, 52 and 53, and a key counts as held when its
  // property is exactly 1: a 2 does not count. Key 5 has no property, so it is not held although
  // 51 reads 1.
  for (Case c : {Case{84, 51, 1, true}, Case{84, 51, 2, false}, Case{1, 52, 1, true}, Case{79, 53, 1, true},
                 Case{5, 51, 1, false}}) {
    XPM_SetExtOemProperty(c.property, c.value);
    EXPECT_EQ(wrapper->GetKeyHeld(c.key), c.held) << c.key;
    XPM_SetExtOemProperty(c.property, 0);
  }

  XPM_SetExtOemProperty(12, 3);
  EXPECT_EQ(wrapper->GetADCCalibResult(-1), 3);
  // The middleware still has the 3, so the -1 can come from nowhere but the argument, which is the
  // answer for a failed read.
  XPMSIM_FailCall("XPM_GetExtOemProperty", 2);
  EXPECT_EQ(wrapper->GetADCCalibResult(-1), -1) << "the preset survives a failed read";
  XPMSIM_FailCall("XPM_GetExtOemProperty", 0);

  wrapper->OnSetFactoryLocalDimming(0);
  EXPECT_EQ(XPMSIM_FrcLocalDimming(), 0);
  // A nonzero setting is passed on as 1, so 3 arrives as 1.
  wrapper->OnSetFactoryLocalDimming(3);
  EXPECT_EQ(XPMSIM_FrcLocalDimming(), 1);
}

TEST_F(ServiceTest, UartTextsAreCutToTheirBufferAndNeedTheUartOpen) {
  FactoryTesting::UartTerminal terminal;
  ASSERT_TRUE(terminal.IsOpen());
  wrapper->PrintEwString(S("closed"));
  EXPECT_EQ(terminal.Drain(), "");
  wrapper->OpenUART(true);
  ASSERT_EQ(XPMSIM_UartOpen(), 1);
  wrapper->PrintEwString(nullptr);
  wrapper->PrintEwString(S("PASS 0x0000H"));
  const std::string longText(300, 'x');
  wrapper->PrintEwString(S(longText));
  // The null text sends nothing, not even a line end, so the output starts with PASS. Of the 300
  // characters 253 are kept, and the line end is still added after the cut, 255 characters in all.
  const std::string expected = "PASS 0x0000H\r\n" + std::string(253, 'x') + "\r\n";
  EXPECT_EQ(terminal.Read(expected.size()), expected);
  wrapper->OpenUART(false);
  EXPECT_EQ(XPMSIM_UartOpen(), 0);
}

TEST_F(ServiceTest, UpdateMediumAndRebootWithoutARoot) {
  EXPECT_FALSE(wrapper->IsUSBUpdate());
  wrapper->PersistentData->PutString(S("USBUpdate"), S("/mnt/removable/usba/update.bin"));
  EXPECT_TRUE(wrapper->IsUSBUpdate());
  // The path was stored through the first wrapper's store. A wrapper without a store has nowhere
  // to look and answers no.
  EXPECT_FALSE(NewWrapper(false)->IsUSBUpdate()) << "no store";
  EXPECT_EQ(wrapper->UpdateReboot(), 7);
}

}  // namespace
