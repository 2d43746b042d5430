// The status check: one page of the set's identity and factory results,
// also written line by line to the service UART.
#include <cstdio>

#include "FactoryTextsStrings.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/FactorySystem/FactoryScreens.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/ListRecords.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Resources/Font.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(FactorySystem::StatusCheck, FactorySystem::WidgetClass)

namespace FactorySystem {

using Core::MakeRect;

namespace {

// The values index kStatusRows, Labels and Values alike, so a new row needs its table entry at the
// same position and a matching kRows. kAdComp and kAdPc are also singled out by name in
// PrintStatusResults.
enum StatusRow {
  kModel, kModelId, kMainVersion, kSubMicroVersion, kGlobalData, kPanel, kPowerOnTime, kAdComp, kAdPc, kPhotoJpeg,
  kMac, kDhcp, kAddress, kMask, kTestStatus, kStreamingEsn, kDrmDeviceId, kThreeDEeprom
};

// The texts are held as pointers and resolved with Strings::Text when the constructor builds the
// page. A value given here is only a starting text, which Initialize replaces once it has read the
// device.
struct StatusLayout {
  const XVariant<XStringConst>* label;
  XRect labelBounds;
  const XVariant<XStringConst>* value;  // null: the device's own default
  XRect valueBounds;
  uint16_t valueAlign;
};

// The table's rows in UART order. The A/D row's "COMP" label is apart.
const StatusLayout kStatusRows[StatusCheck::kRows] = {
    {&FactoryTexts::TV_MODEL, {{41, 50}, {201, 78}}, nullptr, {{230, 52}, {400, 83}}, 1},
    {&FactoryTexts::TV_MODEL_ID, {{40, 78}, {201, 108}}, &FactoryTexts::MODEL_ID_DEFAULT, {{230, 80}, {401, 111}}, 1},
    {&FactoryTexts::MAIN_SW_VERSION, {{40, 110}, {201, 140}}, nullptr, {{230, 103}, {398, 150}}, 0},
    {&FactoryTexts::SUB_MICRO_SW_VERSION, {{40, 140}, {201, 170}}, &FactoryTexts::SUB_MICRO_DEFAULT,
     {{230, 140}, {400, 171}}, 1},
    {&FactoryTexts::GLOBAL_DATA_VERSION, {{40, 170}, {201, 200}}, &FactoryTexts::GLOBAL_DATA_DEFAULT,
     {{230, 170}, {400, 201}}, 1},
    {&FactoryTexts::PANEL_VENDER, {{40, 200}, {201, 230}}, &FactoryTexts::PANEL_DEFAULT, {{230, 200}, {400, 231}}, 1},
    {&FactoryTexts::POT, {{40, 230}, {201, 260}}, &FactoryTexts::POT_DEFAULT, {{230, 230}, {400, 260}}, 1},
    {&FactoryTexts::AD_ADJUST, {{410, 50}, {570, 78}}, &FactoryTexts::OK, {{564, 80}, {654, 109}}, 1},
    {&FactoryTexts::PC, {{640, 50}, {740, 80}}, &FactoryTexts::OK, {{644, 80}, {734, 109}}, 1},
    {&FactoryTexts::DEFAULT_PHOTO_VIEW_JPEG, {{410, 110}, {590, 139}}, &FactoryTexts::PHOTO_JPEG_DEFAULT,
     {{580, 110}, {740, 140}}, 0},
    {&FactoryTexts::MAC_ADDRESS, {{410, 140}, {571, 170}}, &FactoryTexts::MAC_DEFAULT, {{572, 140}, {742, 171}}, 0},
    {&FactoryTexts::DHCP, {{410, 170}, {571, 200}}, &FactoryTexts::ENABLED, {{600, 170}, {742, 200}}, 0},
    {&FactoryTexts::IP_ADDRESS, {{410, 201}, {571, 231}}, &FactoryTexts::ADDRESS_DEFAULT, {{600, 201}, {742, 231}}, 0},
    {&FactoryTexts::SUBNET_MASK, {{410, 230}, {571, 260}}, &FactoryTexts::ADDRESS_DEFAULT, {{600, 230}, {742, 260}}, 0},
    {&FactoryTexts::FACTORY_TEST_STATUS, {{39, 280}, {200, 310}}, &FactoryTexts::TEST_STATUS_DEFAULT,
     {{230, 280}, {450, 311}}, 1},
    {&FactoryTexts::STREAMING_ESN, {{39, 310}, {200, 340}}, &FactoryTexts::ESN_DEFAULT, {{230, 310}, {450, 341}}, 1},
    {&FactoryTexts::DRM_DEVICE_ID, {{39, 340}, {200, 370}}, &FactoryTexts::DRM_DEFAULT, {{230, 340}, {449, 371}}, 1},
    {&FactoryTexts::THREE_D_EEPROM, {{39, 370}, {200, 400}}, &FactoryTexts::EEPROM_DEFAULT, {{230, 370}, {364, 400}},
     1},
};

Resources::Font* RowFont() { return SkinBin::Art::Font(Fonts::SmallestFont); }

void SetUpStatusText(Views::Text* text, XRect bounds, XString string, uint16_t alignH, Resources::Font* font) {
  text->OnSetFont(font);
  text->OnSetBounds(bounds);
  text->OnSetAlignH(alignH);
  text->OnSetAlignV(1);
  text->OnSetColor(SkinBin::Art::StandardTextColor);
  text->OnSetString(string);
}

XString Ansi(const char* text) { return EwNewStringAnsi(text); }

// The two parts are converted separately and joined before the H, so the caller splits the number
// first: 0x2A is passed as 2 and 10.
XString Hex(int32_t high, int32_t low) {
  return EwConcatString(EwConcatString(ValueDisplay::Dec2Hex(high), ValueDisplay::Dec2Hex(low)), Ansi("H"));
}

bool IsKeyThatCloses(uint16_t code) {
  return code == Core::Exit || code == Core::Key9 || code == Core::Return || code == Core::Clear;
}

}  // namespace

// Builds the complete page with starting texts, so every row already has a label and a value
// before Initialize runs. Initialize and PrintStatusResults rely on that and use Labels and Values
// without null checks.
StatusCheck::StatusCheck(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 760, 435));
  Refresh();
  OnSetTimeOutValue(120000);
  // DismissSlot lets the page close by itself when no closing key comes.
  OnTimeOut = Ew::MakeSlot<&WidgetClass::DismissSlot>(this);
  WidgetOrigin = XPoint{100, 40};
  Layer = 0x2000;
  WinID = WinIDs::WIN_ID_StatusCheck;
  SetUpStatusText(&Title, MakeRect(159, 0, 605, 40), Strings::Text(FactoryTexts::STATUS_CHECK), 1,
                  SkinBin::Art::Font(Fonts::MediumFont));
  Add(&Title, 0);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  for (int row = 0; row < kRows; ++row) {
    const StatusLayout& layout = kStatusRows[row];
    Labels[row] = Ew::New<Views::Text>();
    Values[row] = Ew::New<Views::Text>();
    SetUpStatusText(Labels[row], layout.labelBounds, Strings::Text(*layout.label), 0, RowFont());
    // Only kModel and kMainVersion have no starting text in the table. The last branch takes every
    // such row other than kModel, so another row left null would show the firmware version.
    XString value = layout.value ? Strings::Text(*layout.value)
                    : row == kModel ? device->GetModelName()
                                    : device->GetFirmwareVersion();
    SetUpStatusText(Values[row], layout.valueBounds, value, layout.valueAlign, RowFont());
    Add(Labels[row], 0);
    Add(Values[row], 0);
  }
  // This column ends at x 398 and the right-hand labels start at 410, so a long version text is
  // shortened instead of running into them.
  Values[kMainVersion]->OnSetEllipsis(true);
  // The A/D heading has two results on the line below it. COMP stands above the first one, at x
  // 564 to 654, and the kAdPc row's own label stands above the second.
  SetUpStatusText(&CompLabel, MakeRect(570, 50, 670, 80), Strings::Text(FactoryTexts::COMP), 0, RowFont());
  Add(&CompLabel, 0);
}

XString StatusCheck::GetAddressString(int32_t address) {
  auto word = static_cast<uint32_t>(address);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", (word >> 24) & 0xFFu, (word >> 16) & 0xFFu, (word >> 8) & 0xFFu,
                word & 0xFFu);
  return Ansi(text);
}

// Fills the page with a single reading of the device. The texts then stay as they are, and
// PrintStatusResults sends these same texts, so it has to run after this to report real values.
void StatusCheck::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  XString ok = Strings::Text(FactoryTexts::OK), ng = Strings::Text(FactoryTexts::NG);
  // Without model information the three rows below keep the constructor's texts: the device's
  // model name and the default model ID and panel.
  if (SkinBin::ModelInfo* model = device->GetModelInfo()) {
    Values[kModel]->OnSetString(model->ModelName);
    // Only the lowest byte counts, and its two halves become the two parts: 0x12A5 leaves 0xA5,
    // which is passed on as 10 and 5.
    int32_t version = model->Code1 & 0xFF;
    Values[kModelId]->OnSetString(Hex(version >> 4, version & 15));
    Values[kPanel]->OnSetString(model->Text1);
  }
  Values[kMainVersion]->OnSetString(device->GetFirmwareVersion());
  int32_t tvm = device->GetTvmVersion();
  // The last four bits form the second part and the eight bits above them the first: 0x123 gives
  // 0x12 and 3. Higher bits are dropped.
  Values[kSubMicroVersion]->OnSetString(Hex((tvm >> 4) & 0xFF, tvm & 15));
  char hours[16];
  std::snprintf(hours, sizeof hours, "%u", static_cast<unsigned>(device->GetPowerOnTime()));
  Values[kPowerOnTime]->OnSetString(Ansi(hours));
  // Results 0 and 1 must both be 1 for OK, so one failing result turns the whole COMP value to NG.
  // The PC value depends on result 2 alone. Anything other than 1 counts as NG.
  bool comp = device->GetADCCalibResult(0) == 1 && device->GetADCCalibResult(1) == 1;
  Values[kAdComp]->OnSetString(comp ? ok : ng);
  Values[kAdPc]->OnSetString(device->GetADCCalibResult(2) == 1 ? ok : ng);
  // Every address row tells the interface in use, the one the device
  // interface's addresses come from: wired or wireless.
  int32_t inUse = device->GetCurrentLanDevId();
  Values[kMac]->OnSetString(device->Network.LAN_GetMacAddr(inUse));
  Structures::IF_Configuration* state = device->Network.LAN_GetIfState(inUse);
  // A missing interface state reads as DISABLED, the same as a Mode of 0; any other Mode reads as
  // ENABLED.
  Values[kDhcp]->OnSetString(Strings::Text(state && state->Mode != 0 ? FactoryTexts::ENABLED : FactoryTexts::DISABLED));
  Values[kAddress]->OnSetString(GetAddressString(device->OnGetIPAddress()));
  Values[kMask]->OnSetString(GetAddressString(device->OnGetSubnetMask()));
  Values[kTestStatus]->OnSetString(device->GetFactoryTestStatus());
  Values[kStreamingEsn]->OnSetString(device->GetNetflixESN());
  Values[kDrmDeviceId]->OnSetString(device->GetWidevineDeviceId());
  Values[kThreeDEeprom]->OnSetString(device->Get3DE2PROMVersion());
}

// Claims every key press, including those that do nothing here, so no key acts on a screen behind
// the page. Releases and events that are not keys are left to others.
XObject* StatusCheck::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return nullptr;
  // The press is still claimed after Close, so the key that closes the page does not also act
  // elsewhere.
  if (IsKeyThatCloses(key->KeyCode)) Close();
  return this;
}

// Sends the texts now held by the labels and values, not a new reading of the device. The UART is
// opened first and closed again after either branch, so a new early return would have to close it
// too.
void StatusCheck::PrintStatusResults() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  device->OpenUART(true);
  auto line = [&](int row) { return EwConcatString(EwConcatString(Labels[row]->String, Ansi(" ")), Values[row]->String); };
  // Series type 0 gets a short report of three lines: MAC address, streaming ESN and DRM device
  // ID. The MAC line there has a UART label of its own instead of the one on screen.
  if (device->OnGetSeriesType() != 0) {
    for (int row = 0; row < kRows; ++row) {
      // On screen the two A/D results share one heading, but a line on its own has to name both.
      // It is joined from the A/D label, COMP or PC, and the result.
      if (row == kAdComp || row == kAdPc) {
        XString which = row == kAdComp ? CompLabel.String.get() : Labels[kAdPc]->String.get();
        XString text = EwConcatString(Labels[kAdComp]->String, Ansi(" "));
        text = EwConcatString(EwConcatString(EwConcatString(text, which), Ansi(" ")), Values[row]->String);
        device->PrintEwString(text);
        continue;
      }
      device->PrintEwString(line(row));
    }
  } else {
    device->PrintEwString(EwConcatString(Strings::Text(FactoryTexts::UART_MAC_ADDRESS), Values[kMac]->String));
    device->PrintEwString(line(kStreamingEsn));
    device->PrintEwString(line(kDrmDeviceId));
  }
  device->OpenUART(false);
}

}  // namespace FactorySystem
