// The factory and service screens: the mode letter, the timed messages, the
// value box, the light-sensor reading, the status check and the service
// adjustment menu.
#pragma once

#include <cstdint>

#include "units/FactorySystem/FactorySystem.h"
#include "units/Views/Text.h"

namespace FactorySystem {

// The mode letter in the top right corner while factory or service mode is on.
class ModeIndicator : public WidgetClass {
  EW_CLASS()
 public:
  ModeIndicator(XObject* link, XHandle argument);
  XString OnGetCaption() const { return Caption; }
  void OnSetCaption(XString value);

  Views::Text CaptionText{this, 0};
  Ew::String Caption;
};

// A message box; its parameter's value word sets the time-out, the colours
// and the layer.
class SmallMessage : public WidgetClass {
  EW_CLASS()
 public:
  SmallMessage(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  Views::MultilineText MessageText{this, 0};
  XColor Palette[16];
};

class LargeMessage : public SmallMessage {
  EW_CLASS()
 public:
  LargeMessage(XObject* link, XHandle argument);
};

// A four-letter name with a value in hexadecimal and binary.
class ValueDisplay : public WidgetClass {
  EW_CLASS()
 public:
  ValueDisplay(XObject* link, XHandle argument);
  XString OnGetFacName() const { return FacName; }
  void OnSetFacName(XString value);
  int32_t OnGetFacValue() const { return FacValue; }
  void OnSetFacValue(int32_t value);
  // "0"-"9" and "A"-"F" for 0-15, "X" for anything else.
  static XString Dec2Hex(int32_t n);

  Views::Text NameText{this, 0};
  Views::Text DataLabel{this, 0};
  Views::Text BinaryLabel{this, 0};
  Views::Text HexText{this, 0};
  Views::Text BinaryText{this, 0};
  Ew::String FacName;
  int32_t FacValue = 52;
};

// The light sensor's reading, on screen and every 1.5 s on the service UART.
class DetectLightSensor : public SmallMessage {
  EW_CLASS()
 public:
  DetectLightSensor(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void OnSetLightSensor(uint16_t value);
  void GetLightSensor(XObject* sender);

  Core::Timer ReadTimer{this, 0};
  uint16_t LightSensor = 0;

 private:
  bool UartOpen = false;
};

// The set's identity and factory results on one page and on the service UART.
class StatusCheck : public WidgetClass {
  EW_CLASS()
 public:
  static constexpr int kRows = 18;
  StatusCheck(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void PrintStatusResults();
  // The dotted decimal text of an address, its most significant byte first.
  static XString GetAddressString(int32_t address);

  Views::Text Title{this, 0};
  // Label and value of every row in the table's order; the A/D row has a
  // second label ("COMP") of its own.
  Ew::Ref<Views::Text> Labels[kRows];
  Ew::Ref<Views::Text> Values[kRows];
  Views::Text CompLabel{this, 0};
};

// The service menu: one adjustment at a time, stepped with CH+/CH-, changed
// with VOL+/VOL-, each change written at once.
class AdjustmentMenu : public ValueDisplay {
  EW_CLASS()
 public:
  static constexpr int32_t kItems = 11;
  static constexpr int32_t kModelIdItem = 10;
  AdjustmentMenu(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void SetOptionType(int32_t optionId);
  void ChangeValue(bool up);
  void ToggleType(bool next);

  int32_t ItemIndex = 0;
  int32_t ChoiceIndex = 0;
  int32_t Max = 0, Min = 0, Step = 0;
  int32_t ChoiceCount = 0;
};

}  // namespace FactorySystem
