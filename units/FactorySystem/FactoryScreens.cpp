/*
 * Builds the factory forms from fixed layouts and fills them with letters, messages, values and
 * sensor readings. Constructors set size, origin and default texts; Initialize or a setter then
 * puts in the real content. WidgetOrigin is only stored here, and FactorySystem moves the form
 * there when it shows it. SmallMessage is the base of both the large message and the light-sensor
 * form, which adds its own timer and holds the service UART while open.
 */
#include "units/FactorySystem/FactoryScreens.h"

#include "FactoryTextsStrings.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Resources/Font.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(FactorySystem::ModeIndicator, FactorySystem::WidgetClass)
EW_DEFINE_CLASS(FactorySystem::SmallMessage, FactorySystem::WidgetClass)
EW_DEFINE_CLASS(FactorySystem::LargeMessage, FactorySystem::SmallMessage)
EW_DEFINE_CLASS(FactorySystem::ValueDisplay, FactorySystem::WidgetClass)
EW_DEFINE_CLASS(FactorySystem::DetectLightSensor, FactorySystem::SmallMessage)

namespace FactorySystem {

using Core::MakeRect;

namespace {

constexpr XColor kLetterColor{0xC8, 0xC8, 0xC8, 0xFF};
// Indexed by a four-bit field, hence 16 entries; those from 8 on are all white. Index 0 means
// "keep the default" in SmallMessage::Initialize, so that entry is not used there.
constexpr XColor kMessagePalette[16] = {
    {255, 255, 255, 255}, {255, 0, 0, 255},     {0, 255, 0, 255},     {0, 0, 255, 255},
    {255, 255, 0, 255},   {255, 0, 255, 255},   {0, 255, 255, 255},   {238, 130, 238, 255},
    {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255},
    {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
constexpr int32_t kSensorPeriodMs = 1500;

Resources::Font* ScreenFont() { return SkinBin::Art::Font(Fonts::MediumFont); }

// Refreshes at once, because the refresh posted by OnSetBounds runs only later.
void SetSize(WidgetClass& form, int32_t width, int32_t height) {
  form.OnSetBounds(MakeRect(0, 0, width, height));
  form.Refresh();
}

void SetUpText(WidgetClass& form, Views::Text& text, XRect bounds, XString string, uint16_t alignH) {
  text.OnSetFont(ScreenFont());
  text.OnSetBounds(bounds);
  text.OnSetAlignH(alignH);
  text.OnSetAlignV(1);
  text.OnSetString(string);
  form.Add(&text, 0);
}

XString Load(const XVariant<XStringConst>& text) { return Strings::Text(text); }

}  // namespace

// ModeIndicator

ModeIndicator::ModeIndicator(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  SetSize(*this, 32, 32);
  WidgetOrigin = XPoint{870, 32};
  WinID = WinIDs::WIN_ID_ModeIndicator;
  // This layer is outside the ones MSG_CLEAR_ALL closes, so the letter survives ClearAll.
  Layer = 0x2000;
  SetUpText(*this, CaptionText, MakeRect(0, 0, 32, 32), Load(FactoryTexts::MODE_FACTORY), 1);
  CaptionText.OnSetColor(kLetterColor);
  Caption = CaptionText.String;
}

void ModeIndicator::OnSetCaption(XString value) {
  Caption = value;
  CaptionText.OnSetString(value);
}

// SmallMessage and LargeMessage

SmallMessage::SmallMessage(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  SetSize(*this, 250, 60);
  WidgetOrigin = XPoint{32, 460};
  WinID = WinIDs::WIN_ID_FactoryMessage;
  for (int i = 0; i < 16; ++i) Palette[i] = kMessagePalette[i];
  SetUpText(*this, MessageText, MakeRect(15, 0, 250, 60), Load(FactoryTexts::MESSAGE), 0);
  MessageText.OnSetColor(SkinBin::Art::WhiteColor);
  OnTimeOut = Ew::MakeSlot<&WidgetClass::DismissSlot>(this);
}

// Unpacks the value word, four bits per field from bit 4 up: seconds, text colour, background
// colour, layer flag. For example 0x12350 gives 5 seconds, palette 3 (blue) text on palette 2
// (green), and layer 0x4000. Without a UserRefInt the constructor's defaults stay.
void SmallMessage::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  auto* message = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
  if (!message) return;
  MessageText.OnSetString(message->Text);
  int32_t word = message->Value;
  int32_t seconds = (word >> 4) & 0xF;
  if (seconds != 0) {
    OnSetTimeOutValue(seconds * 1000);
    SetTimeout(true);
    ResetTimeout(this);
  } else {
    // Open starts the count-down of every form: this one does nothing at its end.
    OnTimeOut = XSlot{};
    SetTimeout(false);
  }
  // Zero leaves the colour as it was, so a word can set one colour without the other.
  if (int32_t text = (word >> 8) & 0xF) MessageText.OnSetColor(Palette[text]);
  if (int32_t ground = (word >> 12) & 0xF) Background.OnSetColor(Palette[ground]);
  // Layer 0x4000 is not among the layers ClearAll closes, so such a message stays when others are
  // cleared.
  if (((word >> 16) & 0xF) == 1) Layer = 0x4000;
}

// Runs after the SmallMessage constructor and replaces its geometry; the value word is read by the
// inherited Initialize.
LargeMessage::LargeMessage(XObject* link, XHandle argument) : SmallMessage(link, argument) {
  SetSize(*this, 470, 230);
  WidgetOrigin = XPoint{245, 155};
  MessageText.OnSetBounds(MakeRect(40, 20, 420, 200));
  MessageText.OnSetAlignH(1);
}

// ValueDisplay

ValueDisplay::ValueDisplay(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  SetSize(*this, 175, 87);
  WidgetOrigin = XPoint{32, 32};
  WinID = WinIDs::WIN_ID_ValueDisplay;
  struct Row {
    Views::Text* text;
    XRect bounds;
    const XVariant<XStringConst>* string;
  } rows[] = {{&NameText, MakeRect(10, 7, 55, 31), &FactoryTexts::NAME},
              {&DataLabel, MakeRect(10, 32, 55, 56), &FactoryTexts::DATA},
              {&BinaryLabel, MakeRect(70, 32, 129, 56), &FactoryTexts::BINARY},
              {&HexText, MakeRect(10, 60, 52, 84), &FactoryTexts::HEX_DEFAULT},
              {&BinaryText, MakeRect(70, 60, 163, 84), &FactoryTexts::BINARY_DEFAULT}};
  for (const Row& row : rows) {
    SetUpText(*this, *row.text, row.bounds, Load(*row.string), 0);
    row.text->OnSetAutoSize(true);
    row.text->OnSetColor(SkinBin::Art::StandardTextColor);
  }
  FacName = NameText.String;
  // Closes after its time-out without a key, as every form does; the
  // adjustment menu restarts it with each key.
  OnTimeOut = Ew::MakeSlot<&WidgetClass::DismissSlot>(this);
}

void ValueDisplay::OnSetFacName(XString value) {
  FacName = value;
  NameText.OnSetString(value);
}

XString ValueDisplay::Dec2Hex(int32_t n) {
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                        "8", "9", "A", "B", "C", "D", "E", "F"};
  return EwNewStringAnsi(n >= 0 && n < 16 ? kDigits[n] : "X");
}

// Shows the low eight bits only, while FacValue keeps the whole number. The default 52 appears as
// "34H" and "00110100"; 256 would appear as "00H".
void ValueDisplay::OnSetFacValue(int32_t value) {
  FacValue = value;
  XString hex = EwConcatString(Dec2Hex((value >> 4) & 15), Dec2Hex(value & 15));
  HexText.OnSetString(EwConcatString(hex, EwNewStringAnsi("H")));
  char bits[9];
  // Bit 7 goes into the first character, so the text reads from the highest bit down.
  for (int bit = 7; bit >= 0; --bit) bits[7 - bit] = (value >> bit) & 1 ? '1' : '0';
  bits[8] = 0;
  BinaryText.OnSetString(EwNewStringAnsi(bits));
}

// DetectLightSensor

DetectLightSensor::DetectLightSensor(XObject* link, XHandle argument) : SmallMessage(link, argument) {
  MessageText.OnSetColor(kLetterColor);
  ReadTimer.OnSetBegin(kSensorPeriodMs);
  // Period 0 makes the timer fire once; GetLightSensor arms it again after each reading.
  ReadTimer.OnSetPeriod(0);
  ReadTimer.OnSetOnTrigger(Ew::MakeSlot<&DetectLightSensor::GetLightSensor>(this));
  ReadTimer.OnSetEnabled(true);
  // Drops the closing slot set by SmallMessage, so the reading stays up until something closes the
  // form.
  OnTimeOut = XSlot{};
}

void DetectLightSensor::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SmallMessage::Initialize(parameter);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // The UART must be open before the first reading, because OnSetLightSensor also prints it.
  device->OpenUART(true);
  UartOpen = true;
  OnSetLightSensor(device->GetLightSensor());
}

void DetectLightSensor::Close() {
  SmallMessage::Close();
  ReadTimer.OnSetEnabled(false);
  // UartOpen makes the release happen once, even if Close runs again or Initialize never ran.
  if (!UartOpen) return;
  UartOpen = false;
  MainApp::DeviceInterface()->OpenUART(false);
}

// Switching the timer off and on starts the next 1.5 s wait.
void DetectLightSensor::GetLightSensor(XObject*) {
  ReadTimer.OnSetEnabled(false);
  ReadTimer.OnSetEnabled(true);
  OnSetLightSensor(MainApp::DeviceInterface()->GetLightSensor());
}

void DetectLightSensor::OnSetLightSensor(uint16_t value) {
  LightSensor = value;
  // Room for the longest 16-bit number, "65535", and its terminator.
  char number[8];
  std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(value));
  XString text = EwConcatString(Load(FactoryTexts::SENSOR_PREFIX), EwNewStringAnsi(number));
  MessageText.OnSetString(text);
  MainApp::DeviceInterface()->PrintEwString(text);
}

}  // namespace FactorySystem
