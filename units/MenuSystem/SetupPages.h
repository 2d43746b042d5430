// The set-up option pages: the set-up page with its TV settings, local time
// and caption pages, and the digital caption style page with its sample.
#pragma once

#include "units/MenuSystem/OptionPageRows.h"

namespace MenuSystem {

// "SETUP": language, antenna or cable, the scans, the TV settings, location,
// software, system information and the reset.
class SetupMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { MenuLanguage, AntCableIn, AutoTuning, ManualTuning, TVSettings, QuickSetup, Location,
             SoftwareUpgrade, SoftwareLicences, SystemInformation, ResetTV, RowCount };

  SetupMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  // Greys the tuning rows off a tuner and the software rows under a net
  // application; a set PIN is asked before the scan and the reset.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void DoActivate(XObject* sender) override;
  // The menu language changed: every row and the help bar in the new one.
  void UpdateMenuLanguage(XObject* sender);

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

class TVSettingsMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { ChannelOptions, ClosedCaptionsSettings, LocalTimeSetting, ChannelTuningMode, RowCount };

  TVSettingsMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

class LocalTimeMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { TimeZone, DaylightSavingTime, RowCount };

  LocalTimeMenu(XObject* link, XHandle argument);
  void EwReInit() override;

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

class ClosedCaptionMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { ClosedCaptions, AnalogCCMode, DigitalCCSettings, RowCount };

  ClosedCaptionMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Captions off: neither sub-row; on a digital channel only the digital one.
  void RefreshGrayout(XObject* sender);

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

// The digital caption style, with a sample of it on the screen while the
// page is open.
class DigitalCCMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { CaptionSize, CaptionTextType, CaptionTextEdge, CaptionTextColor, TextForegroundOpacity,
             BackgroundColor, TextBackgroundOpacity, CaptionTextEdgeColor, Reset, RowCount };
  static constexpr int32_t SampleX = 350, SampleY = 50;

  DigitalCCMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // However the page goes, the sample goes with it.
  void Close() override;
  // Keeps the text colour off its background colour and redraws the sample.
  void ShowSampleCC(XObject* sender);
  void ResetSlot(XObject* sender);

  Ew::Ref<SubMenuItem> Rows[RowCount];
  bool SampleShown = false;
  int32_t LastTextColor = 0;
  int32_t LastBackgroundColor = 0;

 private:
  bool Stepping = false;
  void HideSample();
};

}  // namespace MenuSystem
