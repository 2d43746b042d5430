/*
 * Checks the HDMI-CEC side of the wrapper against a simulated bus: finding devices, listing them,
 * obeying source requests and passing settings on. Tests place devices on the bus or use the
 * default ones, call the CEC data object or a wrapper setter, and then look at the result and at
 * the recorded platform calls. The control switch belongs to the wrapper but governs the CEC
 * object, so the two are tested together. Calls are cleared just before the step whose calls are
 * counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/xpm_cec.h"

namespace {

using namespace SkinBinTests;

class HdmiCecDataTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    wrapper = NewWrapper(true);
    // Points at a member of the wrapper, so it is valid only as long as the wrapper is.
    cec = &wrapper->CecData;
  }
  SkinBin::Wrapper* wrapper = nullptr;
  SkinBin::HdmiCecData* cec = nullptr;
};

// Inputs of the default line-up: 15 and 17 HDMI, 12 component.
TEST_F(HdmiCecDataTest, ConnectedDeviceIsFoundOnlyOnHdmiInputsWhileControlIsOn) {
  // Removes the default devices; otherwise the player on input 15 and those on 17 would mix with
  // the three set here.
  XPMSIM_ClearCecDevices();
  ASSERT_EQ(XPMSIM_SetCecDevice(4, 15, "BD Player", 1), 0);
  ASSERT_EQ(XPMSIM_SetCecDevice(1, 17, "", 0), 0);
  ASSERT_EQ(XPMSIM_SetCecDevice(3, 12, "Box", 1), 0);
  struct Case {
    const char* what;
    int32_t source;
    int cecOn;
    const char* name;  // null: no device
    bool asksMiddleware;
  };
  const Case cases[] = {
      {"device on HDMI", 15, 1, "BD Player", true},
      {"control off", 15, 0, nullptr, false},
      {"component input", 12, 1, nullptr, false},
      {"disconnected device", 17, 1, nullptr, true},
      {"no device", 16, 1, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wrapper->OnSetEnableUlmar(c.cecOn);
    // Cleared after the switch is set, so that only calls made by the lookup are counted.
    XPMSIM_ClearCalls();
    Structures::CECDeviceInfo* device = cec->IsCecDeviceConnected(c.source);
    // The middleware is asked only if control is on and the input is HDMI. Input 16 is asked
    // although it has no device, while component input 12 is turned down beforehand despite its
    // connected box.
    EXPECT_EQ(CallsOf("XPM_HdmiCecRetrieveSrcInfo").size(), c.asksMiddleware ? 1u : 0u);
    if (!c.name) {
      EXPECT_EQ(device, nullptr);
      continue;
    }
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(A(device->Name), c.name);
    EXPECT_EQ(device->DeviceType, 4) << "the logical address";
    EXPECT_EQ(device->SourceId, c.source);
    EXPECT_TRUE(device->Valid);
  }
}

// Devices are added in the order 5, 4, 2, 8 but listed as 4, 5, 8, with the disconnected one left
// out. The entries for 4 and 5 replace the default ones, and the missing name at 5 becomes the
// default label.
TEST_F(HdmiCecDataTest, DeviceListKeepsConnectedDevicesInAddressOrder) {
  XPMSIM_SetCecDevice(5, 15, nullptr, 1);
  XPMSIM_SetCecDevice(4, 17, "Player", 1);
  XPMSIM_SetCecDevice(2, 17, "Old recorder", 0);
  XPMSIM_SetCecDevice(8, 15, "Game", 1);
  cec->InitDevList();
  ASSERT_EQ(cec->DeviceCount, 3);
  std::vector<std::string> names;
  for (int32_t i = 0; i < cec->DeviceCount; ++i) names.push_back(A(cec->Devices[i]->Name));
  EXPECT_EQ(names, (std::vector<std::string>{"Player", "Audio System", "Game"}));
  EXPECT_EQ(cec->GetDevNumBySrcId(15), 2);
  // The index counts only devices on the given input, in list order: on input 15 address 5 has
  // index 0 and address 8 has index 1. Index 2 is past the end and gives null.
  EXPECT_EQ(A(cec->GetDevInfoBySrcId(15, 1)->Name), "Game");
  EXPECT_EQ(cec->GetDevInfoBySrcId(15, 2), nullptr);
  EXPECT_TRUE(cec->IsAudioDeviceConnected());

  // A rebuild replaces the old list instead of adding to it. With a single slot none of the
  // addresses 4, 5 and 8 is listed, and the count falls from 3 to 0.
  cec->SlotCount = 1;
  cec->InitDevList();
  EXPECT_EQ(cec->DeviceCount, 0);
}

// The line-up's bus: a named player on input 15, a nameless audio system and
// a disconnected console on 17.
TEST_F(HdmiCecDataTest, TheDefaultBusIsListedWithItsLabels) {
  cec->InitDevList();
  ASSERT_EQ(cec->DeviceCount, 2);
  struct Expected {
    const char* name;
    uint8_t address;
    int32_t source;
  };
  const Expected expected[] = {{"BluRay", 4, 15}, {"Audio System", 5, 17}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(A(cec->Devices[i]->Name), expected[i].name);
    // DeviceType holds the logical address here, not the kind of device: a player at address 4 has
    // 4, whereas GetCECDevTypeByLogic(4) returns 2.
    EXPECT_EQ(cec->Devices[i]->DeviceType, expected[i].address);
    EXPECT_EQ(cec->Devices[i]->SourceId, expected[i].source);
  }
  EXPECT_TRUE(cec->IsAudioDeviceConnected());
  EXPECT_EQ(cec->GetDevNumBySrcId(17), 1) << "the console is not connected";
}

// A refused request must also leave the bus alone, so both the result and the absence of the
// select call are checked.
TEST_F(HdmiCecDataTest, ASourceRequestIsObeyedOnlyWhileControlIsOn) {
  struct Case {
    const char* what;
    int cecOn;
    int32_t source;
    bool obeyed;
  };
  const Case cases[] = {
      {"control on, HDMI", 1, 15, true},
      {"control off", 0, 15, false},
      {"control on, component input", 1, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wrapper->OnSetEnableUlmar(c.cecOn);
    XPMSIM_ClearCalls();
    EXPECT_EQ(cec->SelectRequestedSource(c.source, 4), c.obeyed);
    EXPECT_EQ(CallsOf("XPM_HdmiCecSetAddrEx").size(), c.obeyed ? 1u : 0u) << "the device is selected only then";
  }
}

TEST_F(HdmiCecDataTest, PowerSettingsAndTheInformationDisplay) {
  // Pairs a getter and a setter with the platform call expected from the setter, so that both
  // power settings go through the same checks.
  struct Setting {
    const char* name;
    int32_t (SkinBin::Wrapper::*get)();
    void (SkinBin::Wrapper::*set)(int32_t);
    const char* call;
  };
  const Setting settings[] = {
      {"AutoStandby", &SkinBin::Wrapper::OnGetAutoStandby, &SkinBin::Wrapper::OnSetAutoStandby,
       "XPM_HdmiCecEnableDevAutoPowerOff"},
      {"TVAutoPower", &SkinBin::Wrapper::OnGetTVAutoPower, &SkinBin::Wrapper::OnSetTVAutoPower,
       "XPM_HdmiCecEnableTvAutoPowerOn"},
  };
  SkinBin::Wrapper* device = wrapper;
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.name);
    // The 3 shows that any non-zero value is reduced to 1, both in the platform call and in what
    // the getter returns.
    for (int32_t value : {0, 1, 3}) {
      XPMSIM_ClearCalls();
      (device->*s.set)(value);
      EXPECT_EQ(CallsOf(s.call), std::vector<std::string>{std::string(s.call) + "(" + (value ? "1" : "0") + ")"});
      EXPECT_EQ((device->*s.get)(), value != 0 ? 1 : 0);
    }
  }
  EXPECT_EQ(wrapper->OnGetHDMIInformationDisplay(), 0);
  // Unlike the two switches above, this setting keeps its number: 2 is stored and read back as 2.
  wrapper->OnSetHDMIInformationDisplay(2);
  EXPECT_EQ(wrapper->PersistentData->GetInteger(S("HDMIInformationDisplay")), 2);
  EXPECT_EQ(wrapper->OnGetHDMIInformationDisplay(), 2);
}

TEST_F(HdmiCecDataTest, DefaultLabelsAndTypesOfLogicalAddresses) {
  struct Case {
    int32_t address;
    const char* label;
    int32_t type;
  };
  // The last row shows that higher bits are ignored, since 0x105 gives the label and type of
  // address 5. Address 15 has an empty label, while 14 is named but also has type 0.
  const Case cases[] = {{0, "TV", 0},          {1, "Recorder 1", 1}, {9, "Recorder 3", 1}, {3, "Tuner 1", 3},
                        {10, "Tuner 4", 3},    {4, "Player 1", 2},   {11, "Player 3", 2},  {5, "Audio System", 4},
                        {13, "Reserved 2", 0}, {14, "Unknown", 0},   {15, "", 0},          {0x105, "Audio System", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(A(SkinBin::HdmiCecData::GetCECDeviceDefaultLabel(c.address)), c.label);
    EXPECT_EQ(SkinBin::HdmiCecData::GetCECDevTypeByLogic(c.address), c.type);
  }
  // The words follow the menu language; "TV" and the numbers do not.
  struct Translated {
    int32_t language, address;
    const char* label;
  };
  const Translated translated[] = {{1, 1, "Graveur 1"}, {1, 4, "Lecteur 1"},    {1, 0, "TV"},
                                   {2, 3, "Receptor 1"}, {2, 14, "Desconocido"}, {2, 11, "Lector 3"}};
  for (const Translated& t : translated) {
    SCOPED_TRACE(t.label);
    EwSetLanguage(t.language);
    EXPECT_EQ(A(SkinBin::HdmiCecData::GetCECDeviceDefaultLabel(t.address)), t.label);
  }
  // The language is a global setting, and the label checked next is expected in the default
  // language.
  EwSetLanguage(0);
  // A failed query yields an empty record labelled by the address asked.
  Structures::CECDeviceInfo* missing = cec->GetDevInfoByLogic(7);
  EXPECT_EQ(A(missing->Name), "Tuner 3");
  EXPECT_EQ(missing->Flag, 0);
}

TEST_F(HdmiCecDataTest, SettingsReachTheCecLink) {
  wrapper->OnSetQuickSpeakerPreference(1);
  EXPECT_EQ(XPMSIM_GetCecItem(9, 1), 1) << "system audio";
  EXPECT_EQ(XPMSIM_GetCecItem(16, 1), 1) << "audio return channel";
  EXPECT_EQ(wrapper->OnGetQuickSpeakerPreference(), 1);
  wrapper->OnSetQuickSpeakerPreference(0);
  EXPECT_EQ(wrapper->OnGetQuickSpeakerPreference(), 0);

  // Both 2 and 1 switch control on and read back as 1, but only 1 starts discovery. It does so
  // even though control is already on from the call before.
  XPMSIM_ClearCalls();
  wrapper->OnSetEnableUlmar(2);
  EXPECT_EQ(wrapper->OnGetEnableUlmar(), 1) << "control is on";
  EXPECT_EQ(wrapper->EnableUlmar, 1);
  EXPECT_TRUE(CallsOf("XPM_HdmiCec_Set").empty()) << "no discovery for 2";
  wrapper->OnSetEnableUlmar(1);
  EXPECT_EQ(CallsOf("XPM_HdmiCec_Set"), std::vector<std::string>{"XPM_HdmiCec_Set(18, 0)"});

  struct Deck {
    int32_t key;
    int value;
  };
  // Key 1 comes after key 59 on purpose of the check: the item changes from 5 to 36, so 36 is
  // written and not merely left over from key 50.
  for (Deck d : {Deck{53, 3}, Deck{50, 36}, Deck{39, 2}, Deck{59, 5}, Deck{1, 36}}) {
    cec->SetCecDeckControl(d.key);
    EXPECT_EQ(XPMSIM_GetCecItem(8, 0), d.value) << d.key;
  }
}

}  // namespace
