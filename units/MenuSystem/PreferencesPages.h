// The preferences option pages: the preferences page and the pages it
// opens for HDMI-CEC, networking, the streaming service, the channel
// browser, connections, HDMI, automatic input, energy saving, the display,
// the PIN and the parental locks.
#pragma once

#include "units/Core/KeyCodes.h"
#include "units/MenuSystem/OptionPageRows.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace MenuSystem {

class PreferencesMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { ThreeDSetup, CECSetup, NetworkSetup, NetflixSetup, VuduDeactivation, ResetYahoo, TVPowerOnControl,
             MediaRendererSetup, WallpaperSetup, ChBrowserSetup, PINSetting, ParentalControl, DisplaySettings,
             AVConnection, AutoInput, IRControl, EnergySaving, HDMIInformationDisplay, PowerLED, RowCount };

  PreferencesMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  // Drops the rows this series or set lacks; the PIN decides where the PIN
  // and parental rows lead.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void DoActivate(XObject* sender) override;

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

class CECSetupMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { EnableCEC, TVAutoPower, AutoStandby, AmplifierControl, SpeakerPreference, RowCount };

  CECSetupMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void RefreshGrayout(XObject* sender);
  void RefreshSpeaker(XObject* sender);

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

// The network set-up pages of a later unit, which it makes known here.
struct NetworkPageClasses {
  XClass AdvancedNetworkSetup = nullptr;
  XClass WirelessSetup = nullptr;
  XClass WirelessInformation = nullptr;
  XClass ConnectionTestPage = nullptr;
  XClass ConnectionTestDialog = nullptr;
  XClass DeviceIdentifier = nullptr;
  XClass WirelessScanDialog = nullptr;
  XClass WirelessAdvancedDialog = nullptr;
};
void SetNetworkPageClasses(const NetworkPageClasses& classes);
const NetworkPageClasses& GetNetworkPageClasses();

// The renderer set-up page of a later unit, which it makes known here; null
// until then.
void SetMediaRendererSetupClass(XClass page);
XClass GetMediaRendererSetupClass();

class NetworkSetupMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { NetworkType, WirelessSetup, AdvancedNetworkSetup, NetworkConnectionTest, RowCount };

  NetworkSetupMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // A wired network has no wireless set-up.
  void RefreshGrayout(XObject* sender);

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

class NetflixSetupMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { ESN, Deactivation, RowCount };

  NetflixSetupMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

class ChBrowserSetupMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { Navigation, HistoryList, AntCableList, InputsList, FavoritesList, CECList, Reset, RowCount };

  ChBrowserSetupMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // The button is narrower than a row and centred below the list.
  void Refresh() override;

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

class AVConnectionMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { InputLabeling, SideSharedAudio, RearSharedAudio, SharedPCInput, Video1HD1Audio, PCHDMI3Audio,
             HDMISettings, DigitalAudioOutput, RowCount };

  AVConnectionMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

class HDMISettingsMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { Quillet, RGBRange, RowCount };
  // Front-panel keys: the held one and the pressed one of the hidden pair.
  static constexpr uint16_t HiddenPressedKey = Core::Right;
  static constexpr int32_t HiddenHeldKey = Core::Menu;

  HDMISettingsMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  // The hidden key pair from the front panel opens the HDMI input mode page.
  XObject* DispatchEvent(Core::Event* event) override;
  void ShowInputModeMenu();

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

class HDMIInputModeMenu : public ThirdMenu {
  EW_CLASS()
 public:
  HDMIInputModeMenu(XObject* link, XHandle argument);
  void EwReInit() override;

  Ew::Ref<SubMenuItem> Rows[1];
};

class AutoInputMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { EnableAutoInput, TV, CableSat, BDDVD, AUX, Reset, RowCount };

  AutoInputMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  // The picture shows the device of the focused row.
  void DoFocus(XObject* sender) override;
  void RefreshGrayout(XObject* sender);

  Ew::Ref<SubMenuItem> Rows[RowCount];
  Views::MultilineText Description{this, 0};
  Views::Image DevicePicture{this, 0};
  Views::Image RemotePicture{this, 0};
};

class EnergySavingSettingsMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { AutomaticPowerDown, NoSignalPowerDown, RowCount };

  EnergySavingSettingsMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

// One switch per input source, kept as one bit per source id.
class NoSignalPowerDownMenu : public ThirdMenu {
  EW_CLASS()
 public:
  NoSignalPowerDownMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void LoadSettings() override;
  void ChangeNoSignal(XObject* sender);
};

class DisplaySettingsMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { AutoAspect, Stretch43, PicturePosition, PCSettings, RowCount };

  DisplaySettingsMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // 4:3 stretch only with auto aspect.
  void RefreshGrayout(XObject* sender);

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

class PINSettingMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { ChangePIN, DeletePIN, RowCount };

  PINSettingMenu(XObject* link, XHandle argument);
  void EwReInit() override;

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

class ParentalLocksMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { EnableRatingBlocking, EditRatingLimits, InputLock, PanelLock, Pallix, RowCount };

  ParentalLocksMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

}  // namespace MenuSystem
