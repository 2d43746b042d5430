// The product binding of the device interface: the product's settings, the
// input names, the viewing history, the 3D state, the text helpers of the
// screens and the product's channel and source switches.
#pragma once

#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/ChannelList.h"
#include "units/ProductWrapper/HdmiCecData.h"
#include "units/ProductWrapper/HistoryAgent.h"
#include "units/ProductWrapper/ListRecords.h"
#include "units/ProductWrapper/NetworkSetup.h"
#include "units/OptionDatabase/OptionDatabase.h"
#include "units/ProductWrapper/RatingRegion.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Setup3D.h"
#include "units/ProductWrapper/SystemInfo.h"
#include "units/Resources/Bitmap.h"
#include "units/Wrapper/PopupReceiver.h"
#include "units/Wrapper/Wrapper.h"

namespace SkinBin {

class EventAgent;

class Wrapper : public ::Wrapper::Wrapper, public ::Wrapper::PopupReceiver {
  EW_CLASS()
 public:
  static constexpr int32_t SourceCount = 30;

  Wrapper(XObject* link = nullptr, XHandle argument = 0);

  // Replaced operations of the base.
  void ResetAll() override;
  Structures::TimerData* GetTimer(int32_t id) override;
  int32_t SetTimer(Structures::TimerData* timer) override;
  static void CopyTimerData(Structures::TimerData* destination, Structures::TimerData* source);
  int32_t SetSource(int32_t window, int32_t source) override;
  int32_t SetLastChannel() override;
  Structures::VirtualChannel* GetNextChannel(int32_t ring, int32_t major, int32_t minor) override;
  Structures::VirtualChannel* GetPrevChannel(int32_t ring, int32_t major, int32_t minor) override;
  // Tuning mode 2 on the antenna: channel up and down skip analog channels.
  bool DigitalChannelsOnly();
  int32_t GetNumChannelsInRing(int32_t ring) override;
  void OnSetVolume(int32_t value) override;
  void OnSetAntCableIn(int32_t medium) override;
  int32_t SetChannelApi(int32_t window, int32_t major, int32_t minor) override;
  bool ResetLastChannel() override;
  void OnSetRemainSleepTime(int32_t minutes) override;
  void OnSetTimeZone(int32_t zone) override;
  void OnSetDaylightSavingTime(int32_t on) override;
  void OnSetMute(int32_t on) override;
  int32_t OnGetMute() override;
  int32_t OnGetTimerSource() override;
  int32_t OnGetTimerMapId() override;
  void OnSetIsFrozen(bool frozen) override;

  // Ends a freeze that has lasted its limit.
  void FreezeSlot(XObject* sender = nullptr);
  // Service-manager register table; a key that cannot be read gives 0.
  float GetFloatFromRegisterTable(const char* key);
  void PutFloatToRegisterTable(const char* key, float value);

  int32_t CableOnOffTuning();

  // Count-downs: the setters the application timer writes every minute.
  int32_t OnGetRemainGameTime() { return RemainGameTime; }
  void OnSetRemainGameTime(int32_t minutes);
  int32_t OnGetRemain3DTime() { return Remain3DTime; }
  void OnSetRemain3DTime(int32_t minutes);
  int32_t OnGetAutoPowerTimer() { return AutoPowerTimer; }
  void OnSetAutoPowerTimer(int32_t minutes);
  int32_t OnGetOnTimerShutdownTimer() { return OnTimerShutdownTimer; }
  void OnSetOnTimerShutdownTimer(int32_t minutes);
  int32_t OnGetRemain3DContinualTime() { return Remain3DContinualTime; }
  void OnSetRemain3DContinualTime(int32_t minutes);
  void StartAutoPowerTimer(XObject* sender = nullptr);
  void StopAutoPowerTimer(XObject* sender = nullptr);
  void Start3DLockTimer(XObject* sender = nullptr);
  void Stop3DLockTimer(XObject* sender = nullptr);
  void Start3DContinualTimer(XObject* sender = nullptr);
  void Stop3DContinualTimer(XObject* sender = nullptr);
  void StartOnTimerShutdownTimer(XObject* sender = nullptr);
  void StopOnTimerShutdownTimer(XObject* sender = nullptr);
  void StopAutoDemoTimer(XObject* sender = nullptr);
  void Clear3DLockTimer();
  void PallixTriggered(XObject* sender = nullptr);
  int32_t OnGetPallixIndex() const { return PallixIndex; }
  void OnSetPallixIndex(int32_t index);
  int32_t OnGetSleepIndex();
  void OnSetSleepIndex(int32_t index);
  int32_t OnGetThreeD_EnableTimer();
  void OnSetThreeD_EnableTimer(int32_t choice);
  int32_t OnGetAutomaticPowerDown();
  void OnSetAutomaticPowerDown(int32_t value);
  int32_t OnGetInputLock();
  void OnSetInputLock(int32_t value);
  void EnterAppCriticalSection(bool flag);
  void ExitAppCriticalSection();
  bool StartLumivoThread();
  bool StopLumivoThread();
  // The middleware's state of a tuner path; 1 (live viewing) when it says nothing.
  int32_t GetLiveTVState(int32_t tuner);
  void ResumeSignalEvent();

  // Rating, failure, resolution, channel-number and source texts.
  static int32_t GetUsRatingIndex(int32_t word);
  static XString GetUsRatingName(int32_t index);
  static int32_t GetUsTVContent(int32_t word, XString letter);
  static XString GetUsRatingText(int32_t word);
  static int32_t GetCanRatingIndex(int32_t code);
  static XString GetCanRatingText(int32_t code);
  // The label of a GetCanRatingIndex index; empty outside 0-12.
  static XString GetCanRatingName(int32_t index);
  // The rating line every screen shows for a programme or channel: the TV
  // rating with "-FV" or its content letters, the movie rating and the
  // Canadian rating, each after a blank; a "None" TV rating gives way to
  // what follows. Empty when the words carry no rating.
  static XString GetRatingText(int32_t usWord, int32_t canadianCode);
  static XString GetFailReasonString(int32_t code);
  static XString GetResolutionString(Structures::VideoContentInfo* info);
  XString GetVGAInfo(Structures::VideoContentInfo* info);
  static XString GetChannelNumberStr(bool digital, int32_t major, int32_t minor);
  XString GetSourceName(int32_t id) const;
  bool IsHDMIAvMuted();
  static int32_t GetExtSourceId() { return 22; }

  // Channel-browser lists, inputs and channels.
  void SetCBListStatus(int32_t list, bool on);
  bool IsCBListEnabled(int32_t list);
  int32_t GetCBListsNum();
  void OnSetHistoryList(int32_t on);
  int32_t OnGetHistoryList();
  void OnSetAntCableList(int32_t on);
  int32_t OnGetAntCableList();
  void OnSetInputsList(int32_t on);
  int32_t OnGetInputsList();
  void OnSetFavoritesList(int32_t on);
  int32_t OnGetFavoritesList();
  void OnSetUlmarLinkList(int32_t on);
  int32_t OnGetUlmarLinkList();
  void OnSetCurrentCBList(int32_t list);
  int32_t OnGetCurrentCBList();
  void SetSourceDisable(int32_t id, int32_t value);
  int32_t GetSourceDisableValue(int32_t id);
  bool GetSourceDisable(int32_t id) { return GetSourceDisableValue(id) != 0; }
  // False when the store did not take the label (none attached, or the
  // write failed): the old label stays.
  bool SetSourceLabel(int32_t id, XString text);
  XString GetSourceLabel(int32_t id);
  bool SetSourceCustomLabel(int32_t id, XString text);
  XString GetSourceCustomLabel(int32_t id);
  int32_t GetValidSourceNum() { return GetNumSources(); }
  bool IsAudioSelectedSource(int32_t id) const;
  Structures::ChannelData* GetChannelInfo(int32_t major, int32_t minor);
  XString VerifySingleDigitChannel(int32_t number, bool flag);
  void OnSetChannelTuningMode(int32_t mode);
  int32_t OnGetChannelTuningMode();

  // Fields, in declaration order.
  bool IsInDmrPlay = false, IsSlideshow = false;
  bool IsFrozenRequest = false;  // the freeze last requested
  bool InCriticalSection = false;
  bool TV101Active = true;
  bool NetAppRunning = false;
  bool IsMediaRenderInstallation = false, StartDemo = false;
  bool LumivoRunning = false;
  bool IsTuningChannel = false;
  bool RetailMode = false, TVForceOn = false;
  uint16_t SeriesType = 4;
  Ew::Ref<ChannelListData> ChannelList;
  Ew::Ref<::PersistentData::PersistentData> PersistentData;
  Ew::Ref<::SkinBin::EventAgent> EventAgent;
  int32_t TVAgingMode = 0, HistoryList = 0, AntCableList = 0, InputsList = 0, FavoritesList = 0,
          UlmarLinkList = 0, RearSharedAudio = 0, SideSharedAudio = 0, ChannelTuningMode = 0;
  Ew::String SourceNames[SourceCount];
  Ew::Ref<Structures::VirtualChannel> ReturnPoint;
  int32_t CurrentCBList = 0;
  HistoryAgent History{this, 0};
  Setup3D ThreeDState{this, 0};
  // The viewer's last choices in the 3D pop-ups: 1 when 3D (not 2D to 3D)
  // was chosen; 0 side by side, 1 top and bottom.
  int32_t ModeChoice3D = 0;
  int32_t FormatChoice3D = 0;
  int32_t Remain3DContinualTime = 0;
  Ew::String FactoryMode;
  // The ZIP or postal code the guide set-up is entering.
  Ew::String LineupCode;
  // One-shot limit of a requested freeze.
  Core::Timer FreezeTimer{this, 0};
  int32_t RemainGameTime = 0, Remain3DTime = 0, AutoPowerTimer = 0, OnTimerShutdownTimer = 0, ThreeDLockMinutes = 0,
          PallixIndex = 0, ThreeD_EnableTimer = 0, SleepIndex = 0, AutomaticPowerDown = 0, AutoBrightnessSensor = 0,
          InputLock = 0;
  // The retail demo's one-shot idle timer, made when the demo first arms it.
  Ew::Ref<Core::Timer> AutoDemoTimer;
  Ew::Ref<DB_ScheduledInfo> ScheduledRecordList;
  Ew::Ref<DB_RecordedInfo> RecordedShowsList;
  Ew::Ref<ChannelListData> TimerChannelList;
  Ew::Ref<DB_RecordPlaybackInfo> RecordPlaybackList;

  // ---- System operations used by the application root (WrapperSystem.cpp):
  // set-up reports, menu language, register table, store demo, factory mode,
  // HDMI-CEC settings.
  // 0 will not / 1 will run the first-time set-up, 2 it has finished.
  void NotifySetupStatus(int32_t status);
  void DisplayNoChannel();
  void ForceApplyLumivo();
  void RegisterTableChangeNotify(XString key, bool on);
  // At most 127 characters; empty when the key holds nothing.
  XString GetStringFromRegisterTable(XString key);
  // The register table's status of the write.
  int32_t PutStringToRegisterTable(XString key, XString value);
  // 0 English, 1 Spanish, 2 French.
  void SetMenuLanguage(int32_t language);
  int32_t GetMenuLanguage();
  int32_t OnGetMenuLanguage();
  void OnSetMenuLanguage(int32_t language);
  void SetHdmiCecLanguage(int32_t language);
  int32_t OnGetQuickSpeakerPreference();
  void OnSetQuickSpeakerPreference(int32_t preference);
  int32_t OnGetEnableUlmar();
  void OnSetEnableUlmar(int32_t value);
  bool OnGetTVForceOn();
  void OnSetTVForceOn(bool on);
  bool OnGetRetailMode();
  void OnSetRetailMode(bool on);
  // 0 home, 1 store.
  int32_t OnGetLocation();
  void OnSetLocation(int32_t location);
  int32_t OnGetStickerDemo();
  void OnSetStickerDemo(int32_t value);
  void StartAutoDemoTimer(XObject* sender = nullptr);
  void AutoDemoTimerSlot(XObject* sender = nullptr);
  bool OnGetStartDemo() const { return StartDemo; }
  void OnSetStartDemo(bool start);
  void LaunchFlashApp(int32_t id, bool mode);
  void TerminateFlashApp();
  // The front net application is the store demo (under "/ZELK/") or another
  // Flash application.
  bool IsDemoFlash();
  bool IsFlashlite();
  // 0 United States, 1 Canada, 2 Mexico.
  int32_t OnGetCountry();
  int16_t OnGetSeriesType();
  void OnSetSeriesType(uint16_t value) { SeriesType = value; }
  // One bit per source id.
  int32_t OnGetNoSignalPowerDown();
  CurrentChannelInfo* GetCurrentChannelDetailInfo();
  XString OnGetFactoryMode() const { return FactoryMode; }
  // "M" factory mode, "S" service mode, empty text for neither.
  void OnSetFactoryMode(XString mode);
  void FactoryExitMMode();

  HdmiCecData CecData{this, 0};
  int32_t MenuLanguage = 0, QuickSpeakerPreference = 0, EnableUlmar = 0, Location = 0, StickerDemo = 0, Country = 0;
  int32_t NoSignalPowerDown = 0xFFFF;
  // ---- end of the system operations.

  // ---- Product settings, network addresses, timer helpers, shared lists,
  // ---- network applications, logos, rings and picture-in-picture.
  static constexpr int32_t ChannelLogoCount = 58;

  // Plain settings the option tables bind.
  int32_t OnGetAutoBrightnessSetting() { return AutoBrightnessSetting; }
  void OnSetAutoBrightnessSetting(int32_t value) { AutoBrightnessSetting = value; }
  int32_t OnGetWB_SettingType() { return WB_SettingType; }
  void OnSetWB_SettingType(int32_t value) { WB_SettingType = value; }
  int32_t OnGetWB_Ire() { return WB_Ire; }
  void OnSetWB_Ire(int32_t value) { WB_Ire = value; }
  int32_t OnGetWB_Red() { return WB_Red; }
  void OnSetWB_Red(int32_t value) { WB_Red = value; }
  int32_t OnGetWB_Green() { return WB_Green; }
  void OnSetWB_Green(int32_t value) { WB_Green = value; }
  int32_t OnGetWB_Blue() { return WB_Blue; }
  void OnSetWB_Blue(int32_t value) { WB_Blue = value; }
  int32_t OnGetWPSConfiguration() { return WPSConfiguration; }
  void OnSetWPSConfiguration(int32_t value) { WPSConfiguration = value; }
  int32_t OnGetAuthentication() { return Authentication; }
  void OnSetAuthentication(int32_t value) { Authentication = value; }
  int32_t OnGetEncryption() { return Encryption; }
  void OnSetEncryption(int32_t value) { Encryption = value; }
  int32_t OnGetEnhanced11N() { return Enhanced11N; }
  void OnSetEnhanced11N(int32_t value) { Enhanced11N = value; }
  int32_t OnGetConnectMode() { return ConnectMode; }
  void OnSetConnectMode(int32_t value) { ConnectMode = value; }
  int32_t OnGetWPSPinMode() { return WPSPinMode; }
  void OnSetWPSPinMode(int32_t value) { WPSPinMode = value; }
  int32_t OnGetHDMI_EnableContentType() { return HDMI_EnableContentType; }
  void OnSetHDMI_EnableContentType(int32_t value) { HDMI_EnableContentType = value; }
  int32_t OnGetOnTimerLED() { return OnTimerLED; }
  void OnSetOnTimerLED(int32_t value) { OnTimerLED = value; }
  int32_t OnGetBackgroundMusicOnOff() { return BackgroundMusicOnOff; }
  void OnSetBackgroundMusicOnOff(int32_t value) { BackgroundMusicOnOff = value; }
  int32_t OnGetThreeD_LeftRightImage() { return ThreeD_LeftRightImage; }
  void OnSetThreeD_LeftRightImage(int32_t value) { ThreeD_LeftRightImage = value; }
  int32_t OnGetFactoryLocalDimming() { return FactoryLocalDimming; }
  int32_t OnGetTVAgingMode() { return TVAgingMode; }
  void OnSetTVAgingMode(int32_t value) { TVAgingMode = value; }
  bool OnGetIsMediaRenderInstallation() { return IsMediaRenderInstallation; }
  void OnSetIsMediaRenderInstallation(bool value) { IsMediaRenderInstallation = value; }
  bool OnGetIsSlideshow() { return IsSlideshow; }
  void OnSetIsSlideshow(bool value) { IsSlideshow = value; }
  bool OnGetIsInDmrPlay() { return IsInDmrPlay; }
  void OnSetIsInDmrPlay(bool value) { IsInDmrPlay = value; }
  bool OnGetIsTuningChannel() { return IsTuningChannel; }
  void OnSetIsTuningChannel(bool value) { IsTuningChannel = value; }
  void OnSetCurrentPhysicalChannel(int32_t value) { CurrentPhysicalChannel = value; }
  int32_t OnGetCurrentPhysicalChannel();

  // Network addresses: read from the interface configuration while one is
  // loaded, else the values last cached; the setters apply the record.
  int32_t OnGetAutoSetup();
  void OnSetAutoSetup(int32_t value);
  int32_t OnGetIPAddress();
  void OnSetIPAddress(int32_t value);
  int32_t OnGetSubnetMask();
  void OnSetSubnetMask(int32_t value);
  int32_t OnGetDefaultGateway();
  void OnSetDefaultGateway(int32_t value);
  int32_t OnGetDNS1();
  void OnSetDNS1(int32_t value);
  int32_t OnGetDNS2();
  void OnSetDNS2(int32_t value);
  int32_t GetCurrentLanDevId() const { return NetworkType == 1 ? NetworkSetup::Wireless : NetworkSetup::Wired; }
  // Reads the active device's configuration into IfConfiguration.
  void LoadIfConfiguration();
  // The same read, leaving IfApplyFailed as the last write left it. Every
  // address property reads the interface through it, so that the screens
  // show what the interface holds however it was changed (a factory code,
  // the network, a lost link).
  void ReadIfState();
  // Applies IfConfiguration to the active device. When the middleware
  // refuses, IfApplyFailed is set and the record is read back, so that the
  // properties tell what the interface really holds.
  void ApplyIfConfiguration();

  // Timers.
  int32_t OnGetOnTimerVolume();
  void OnSetOnTimerVolume(int32_t volume);
  void ResetTimer(int32_t id);
  static int32_t GetDefaultStartEarly();
  static int32_t GetDefaultEndDelay();
  int32_t OnGetTimerChannel() override;
  // The channel a timer of that tuner and map would start from; (-2, -2)
  // when the middleware cannot say.
  Structures::VirtualChannel* GetTempCurrentChannel(bool secondTuner, bool cable);

  void ProcessAgingMode(int32_t mode, int32_t status);
  // Writes the slider range of an option through the references given.
  int32_t GetAdjustBarRange(int32_t optionId, XRef max, XRef min, XRef step);
  // Applies choice `choice` of an option without a screen.
  void SetRefValueFromIndex(int32_t optionId, int32_t choice);

  // Software update through the set's update service; results come as
  // Events::XPM_EVENT_UBN_RESULT. Kind 1 asks the server, kind 0 updates from
  // the file at a set path (a USB medium).
  void ConfirmUpdate();
  void CancelUpdate();
  // Percent written, 0-100.
  int32_t GetUpdateProgress() const;
  int32_t GetUBNVersion() const { return 0; }
  bool IsUBNEnabled() const { return false; }
  // The guide service offers its programmes by theme (a board property).
  bool HasEPGTheme() const;
  void StartUpdateCheck(int32_t kind, XString path);
  bool IsWyrVuq2() const { return true; }

  // The whole text file at a set path; empty when it cannot be read.
  XString ReadFromFile(XString path);
  CurrentAudioServiceInfo* GetCurrentAudioServiceInfo(int32_t window);
  int32_t GetPowerOnTime();

  // Network applications running beside the television.
  void RefreshActiveAppStatus();
  Structures::ActiveAppStatus* GetActiveNetAppStatus();
  bool IsYahoo();
  bool IsVuduDock();
  Structures::ActiveAppStatus* GetNetAppStatusById(int32_t id);
  XString GetYahooWidgetName();
  // Kind 0 the widget application, 1 its menu; other kinds launch nothing.
  void LaunchYahooApp(int32_t kind, bool mode);
  void LaunchVuduDock(bool on, bool mode);
  void TerminateYahooApp();
  // Widgets, then the dock, then the Flash application.
  void TerminateAllcApps();
  void DeactivateNetworkApp(int32_t id);
  void RequestTVResources();
  void ReportGraphicsStatus(bool sidebar, bool up);
  // Kind 2 a menu, 3 the channel entry, any other an ordinary pop-up.
  void ReportInputOSDStatus(int32_t kind, bool shown);
  // The streaming service's device serial; null when the middleware fails.
  XString GetNetflixESN();

  // ---- Model identity and the factory and service values (WrapperService.cpp).
  // The series name; null for a series outside 0-3.
  XString GetModelName();
  int32_t GetTVModelID();
  int32_t OnGetTVModelId();
  // A model character of the factory screen ("!", "A", "Q" ...).
  void SetTVModelID(int32_t character);
  void OnSetTVModelId(int32_t character);
  int32_t GetTvmVersion();
  // "version model panel" of the frame-rate converter; null on failure.
  XString Get3DE2PROMVersion();
  XString GetWidevineDeviceId();
#define TV_OEM_PROPERTY(Name)   \
  int32_t OnGet##Name();        \
  void OnSet##Name(int32_t value);
  TV_OEM_PROPERTY(RearSharedAudio) TV_OEM_PROPERTY(SideSharedAudio) TV_OEM_PROPERTY(SharedPCInput)
  TV_OEM_PROPERTY(SRV_Red_Gain) TV_OEM_PROPERTY(SRV_Green_Gain) TV_OEM_PROPERTY(SRV_Blue_Gain)
  TV_OEM_PROPERTY(SRV_Red_Offset) TV_OEM_PROPERTY(SRV_Green_Offset) TV_OEM_PROPERTY(SRV_Blue_Offset)
  TV_OEM_PROPERTY(BrightnessCenter) TV_OEM_PROPERTY(ColorCenter) TV_OEM_PROPERTY(BasebandTint)
  TV_OEM_PROPERTY(ContrastMax) TV_OEM_PROPERTY(PowerLed) TV_OEM_PROPERTY(HDMI_InputMode)
  TV_OEM_PROPERTY(HDMI_Quillet) TV_OEM_PROPERTY(IRControl) TV_OEM_PROPERTY(TVPowerOnControl)
  TV_OEM_PROPERTY(HDMIOutput) TV_OEM_PROPERTY(WindowHPos) TV_OEM_PROPERTY(WindowVPos)
  TV_OEM_PROPERTY(WindowHSize) TV_OEM_PROPERTY(WindowVSize) TV_OEM_PROPERTY(DisplayLED)
#undef TV_OEM_PROPERTY
  // HDMI output modes 1 and 2 in turn.
  void SwitchOutputMode();
  void OnSetFactoryLocalDimming(int32_t value);
  int32_t GetADCCalibResult(int32_t value);
  bool GetKeyHeld(int32_t key);
  // The 16-bit sum of the self-test results, "0x%04xH".
  XString GetFactoryTestStatus();
  void OpenUART(bool open);
  // At most 253 characters and a line ending; longer texts are cut.
  void PrintEwString(XString text);
  bool IsUSBUpdate();
  int32_t UpdateReboot();

  int32_t TVModelId = 0, SharedPCInput = 0, SRV_Red_Gain = 0, SRV_Green_Gain = 0, SRV_Blue_Gain = 0,
          SRV_Red_Offset = 0, SRV_Green_Offset = 0, SRV_Blue_Offset = 0, BrightnessCenter = 0, ColorCenter = 0,
          BasebandTint = 0, ContrastMax = 0, PowerLed = 0, HDMI_InputMode = 0, HDMI_Quillet = 0, IRControl = 0,
          TVPowerOnControl = 0, HDMIOutput = 0, WindowHPos = 0, WindowVPos = 0, WindowHSize = 0, WindowVSize = 0,
          DisplayLED = 0;

  // ---- Network type and HDMI-CEC settings of the menus.
  // 1 wireless, anything else wired.
  int32_t OnGetNetworkType();
  void OnSetNetworkType(int32_t type);
  // At the start: the devices switched on follow the network type the
  // viewer chose, should the middleware have lost its own record of them.
  void FollowStoredNetworkType();
  int32_t OnGetAutoStandby();
  void OnSetAutoStandby(int32_t value);
  int32_t OnGetTVAutoPower();
  void OnSetTVAutoPower(int32_t value);
  int32_t OnGetHDMIInformationDisplay();
  void OnSetHDMIInformationDisplay(int32_t value);
  int32_t AutoStandby = 0, TVAutoPower = 0, HDMIInformationDisplay = 0;

  // Channel logos; null outside 0 to 57.
  Resources::Bitmap* GetBigChannelLogo(int32_t index) const;
  int32_t SetChannelLogoIndex(int32_t major, int32_t minor, int32_t index);
  int32_t GetChannelLogoIndex(int32_t major, int32_t minor);

  // Favourite source rings, the tuner in use, the signal and the sub window.
  int32_t AddSourceToRing(int32_t ring, int32_t source, bool cable, Structures::VirtualChannel* channel);
  int32_t RemoveSourceFromRing(int32_t ring, int32_t source, bool cable, Structures::VirtualChannel* channel);
  int32_t GetCurrentTunerId();
  bool IsCHLowSignal();
  int32_t OnGetPipMode();
  void OnSetPipMode(int32_t value);
  int32_t OnGetPipSize();
  void OnSetPipSize(int32_t value);
  int32_t OnGetPipSource();
  void OnSetPipSource(int32_t value);
  int32_t OnGetPipAudio();
  void OnSetPipAudio(int32_t value);

  int32_t AutoBrightnessSetting = 0, WB_SettingType = 0, WB_Ire = 0, WB_Red = 0, WB_Green = 0, WB_Blue = 0,
          WPSConfiguration = 0, Authentication = 0, Encryption = 0, Enhanced11N = 0, ConnectMode = 0,
          WPSPinMode = 0, AutoSetup = 0, IPAddress = 0, SubnetMask = 0, DefaultGateway = 0, DNS1 = 0, DNS2 = 0,
          NetworkType = 0, HDMI_EnableContentType = 0, CurrentPhysicalChannel = 0, OnTimerLED = 0,
          OnTimerVolume = 0, FactoryLocalDimming = 0, BackgroundMusicOnOff = 0, ThreeD_LeftRightImage = 0,
          PipSource = 0, PipSize = 0, PipMode = 0, PipAudio = 0;
  // An input chosen for picture-in-picture while it is off, for when it starts.
  bool PipSourcePending = false;
  NetworkSetup Network{this, 0};
  // The active device's configuration as last read, null until then.
  Ew::Ref<Structures::IF_Configuration> IfConfiguration;
  // The last address or mode write could not be applied (cleared when the
  // configuration is read anew).
  bool IfApplyFailed = false;
  Structures::AllActiveAppStatus ActiveApps{this, 0};
  // The database SetRefValueFromIndex asks; the root links MainApp::OptionDB.
  Ew::Ref<::OptionDatabase::OptionDatabaseClass> OptionDB;
  // Shared list objects of screens in other units; nothing assigns the
  // alternate rating (the rating query returns it fresh).
  Ew::Ref<UsAlternateRatingInfo> USAlternateRating;
  Ew::Ref<EPGEventsInfo_DB> EPGProgramList;
  Ew::Ref<DB_EPGThemeInfo> EPGThemeProgramList;
  Ew::Ref<ConflictTimerInfo> ConflictTimerList;
  Ew::Ref<USBMountedInfo> MountedUSBList;
  // The class a media browse screen returns to when the media player is
  // left backwards; only the media player writes and reads it.
  XClass MediaPlayerReturnClass = nullptr;
  Ew::Ref<Resources::Bitmap> ChannelLogos[ChannelLogoCount];
  // ---- end of product settings block.

 private:
  void LoadChannelLogos();

 public:

  // ---- Media-player network settings (WrapperMedia.cpp).
  // Media-player network settings: DLNA sharing, the media renderer and the
  // access control of media controllers.
  int32_t OnGetMediaRenderer();
  void OnSetMediaRenderer(int32_t value);
  int32_t OnGetDMC_AccessControl();
  void OnSetDMC_AccessControl(int32_t value);
  // The stored value; the setter stores it and applies it to the media services.
  int32_t OnGetEnableDlna();
  void OnSetEnableDlna(int32_t value);
  int32_t EnableDlna = 0, MediaRenderer = 0, DMC_AccessControl = 0;

  // ---- Status queries (WrapperStatus.cpp): each returns a new record,
  // left at its defaults when the middleware or database call fails.
  RecordPlaybackStatus* GetRecordPlaybackStatus();
  TimeshiftStatus* GetTimeshiftStatus();
  USBDiskStatus* GetUSBDiskStatus();
  ModelInfo* GetModelInfo();
  ClosedCaptionService* GetCaptionService(int32_t window);
  UsAlternateRatingInfo* GetCurrentChannelRatingInfo();
  // The schedule of a guide programme of a channel; Info6 is 0 when it has
  // none. The medium is not needed to find it.
  ScheduledRecordData* GetEPGProgramStatus(int32_t tunerId, int32_t medium, int32_t major, int32_t minor,
                                           Structures::LocalTime* start);
  // The same for a guide programme of the current channel.
  ScheduledRecordData* GetEPGProgramStatus(Structures::EventInfo* event);
  EPGSetupTMSAccount* GetUserAccount();
  // Empty when the database knows no programme for the timer.
  XString GetTitleByTimerId(int32_t timerId);
  // Picture options changed per preset, kept in the store as one bit per
  // preset under "ResetMark_" + "CommonPicture", "AdvancedPicture" or
  // "ExpertPicture"; without a store nothing is marked.
  void MarkOptionChange(int32_t optionId);
  void SetOptionChange(XString group, bool on);
  bool IsOptionChanged(XString group);
  // ---- end of the status queries.

  // ---- Colour management and white balance (WrapperColour.cpp).
  // Base colours 0 red, 1 green, 2 blue, 3 yellow, 4 magenta, 5 cyan; each
  // word holds brightness, saturation and hue + 128 in bits 16-23, 8-15, 0-7.
  int32_t GetVantrelValue(int32_t colour);
  void SetVantrelValue(int32_t colour, int32_t word);
  void ResetVantrel();
  int32_t OnGetRedHue();
  void OnSetRedHue(int32_t value);
  int32_t OnGetRedSaturation();
  void OnSetRedSaturation(int32_t value);
  int32_t OnGetRedBrightness();
  void OnSetRedBrightness(int32_t value);
  int32_t OnGetGreenHue();
  void OnSetGreenHue(int32_t value);
  int32_t OnGetGreenSaturation();
  void OnSetGreenSaturation(int32_t value);
  int32_t OnGetGreenBrightness();
  void OnSetGreenBrightness(int32_t value);
  int32_t OnGetBlueHue();
  void OnSetBlueHue(int32_t value);
  int32_t OnGetBlueSaturation();
  void OnSetBlueSaturation(int32_t value);
  int32_t OnGetBlueBrightness();
  void OnSetBlueBrightness(int32_t value);
  int32_t OnGetYellowHue();
  void OnSetYellowHue(int32_t value);
  int32_t OnGetYellowSaturation();
  void OnSetYellowSaturation(int32_t value);
  int32_t OnGetYellowBrightness();
  void OnSetYellowBrightness(int32_t value);
  int32_t OnGetMagentaHue();
  void OnSetMagentaHue(int32_t value);
  int32_t OnGetMagentaSaturation();
  void OnSetMagentaSaturation(int32_t value);
  int32_t OnGetMagentaBrightness();
  void OnSetMagentaBrightness(int32_t value);
  int32_t OnGetCyanHue();
  void OnSetCyanHue(int32_t value);
  int32_t OnGetCyanSaturation();
  void OnSetCyanSaturation(int32_t value);
  int32_t OnGetCyanBrightness();
  void OnSetCyanBrightness(int32_t value);
  // White balance of the current preset and input: 0-2 red, green, blue gain,
  // 3-5 red, green, blue offset.
  int32_t GetWhiteBalance(int32_t index);
  void SetWhiteBalance(int32_t index, int32_t value);
  void OnSetRed_Offset(int32_t value) override;
  int32_t OnGetRed_Offset() override;
  void OnSetGreen_Offset(int32_t value) override;
  int32_t OnGetGreen_Offset() override;
  void OnSetBlue_Offset(int32_t value) override;
  int32_t OnGetBlue_Offset() override;
  void OnSetRed_Gain(int32_t value) override;
  int32_t OnGetRed_Gain() override;
  void OnSetGreen_Gain(int32_t value) override;
  int32_t OnGetGreen_Gain() override;
  void OnSetBlue_Gain(int32_t value) override;
  int32_t OnGetBlue_Gain() override;
  void WB_Reset();
  void WB_Copy2AllInputs();
  int32_t GetRGBFilter();
  void SetRGBFilter(int32_t word);
  int32_t OnGetRGBFilterRed();
  void OnSetRGBFilterRed(int32_t on);
  int32_t OnGetRGBFilterGreen();
  void OnSetRGBFilterGreen(int32_t on);
  int32_t OnGetRGBFilterBlue();
  void OnSetRGBFilterBlue(int32_t on);
  int32_t GetTestPattern();
  void SetTestPattern(int32_t pattern);
  int32_t OnGetTestPattern();
  void OnSetTestPattern(int32_t on);
  int32_t OnGetWB_WindowDisplay();
  void OnSetWB_WindowDisplay(int32_t on);

  int32_t RedHue = 0, RedSaturation = 0, RedBrightness = 0, GreenHue = 0, GreenSaturation = 0, GreenBrightness = 0,
          BlueHue = 0, BlueSaturation = 0, BlueBrightness = 0, YellowHue = 0, YellowSaturation = 0,
          YellowBrightness = 0, MagentaHue = 0, MagentaSaturation = 0, MagentaBrightness = 0, CyanHue = 0,
          CyanSaturation = 0, CyanBrightness = 0, RGBFilterRed = 0, RGBFilterGreen = 0, RGBFilterBlue = 0,
          TestPattern = 0, WB_WindowDisplay = 0, SourceBeforePattern = 0;

  // ---- Motion, backlight and picture processing (WrapperMotion.cpp).
  int32_t GetFrcMode();
  void SetFrcMode(int32_t mode);
  int32_t GetFrcFilm();
  void SetFrcFilm(int32_t strength);
  int32_t GetFrcVideo();
  void SetFrcVideo(int32_t strength);
  // The frame-rate conversion mode for frame interpolation and film stabilization.
  static int32_t FrcModeFor(int32_t mirvane, int32_t film);
  int32_t OnGetFrcMode();
  void OnSetFrcMode(int32_t value);
  int32_t OnGetFrcFilm();
  void OnSetFrcFilm(int32_t value);
  int32_t OnGetFrcVideo();
  void OnSetFrcVideo(int32_t value);
  int32_t OnGetFilmStabilization();
  void OnSetFilmStabilization(int32_t value);
  int32_t OnGetFilmStabilization240();
  void OnSetFilmStabilization240(int32_t value);
  int32_t OnGetMirvane();
  void OnSetMirvane(int32_t value);
  int32_t OnGetMirvane240();
  void OnSetMirvane240(int32_t value);
  int32_t OnGetKVN_CinemaMode();
  void OnSetKVN_CinemaMode(int32_t value);
  int32_t OnGetBrevix();
  void OnSetBrevix(int32_t value);
  int32_t OnGetZorvik();
  void OnSetZorvik(int32_t value);
  int32_t OnGetRoomLighting();
  void OnSetRoomLighting(int32_t value);
  int32_t OnGetStaticGamma();
  void OnSetStaticGamma(int32_t value);
  int32_t OnGetHDMI_RGBRange();
  void OnSetHDMI_RGBRange(int32_t value);
  int32_t OnGetAutoBrightnessSensor();
  void OnSetAutoBrightnessSensor(int32_t value);
  // The backlight shown around 0.
  int32_t OnGetBacklightAuto();
  void OnSetBacklightAuto(int32_t value);
  int32_t OnGetAutoAspect();
  void OnSetAutoAspect(int32_t value);
  int32_t OnGetStretch43();
  void OnSetStretch43(int32_t value);
  int32_t OnGetSuperResolutionStatus();
  void OnSetSuperResolutionStatus(int32_t on);
  int32_t OnGetSuperResolutionLevel();
  void OnSetSuperResolutionLevel(int32_t value);
  // Level 0-9 of the backlight curve of the current preset.
  int32_t GetBacklightAdjustment(int32_t index);
  void SetBacklightAdjustment(int32_t index, int32_t value);
  void ResetBacklightAdjustment();
  uint16_t GetLightSensor();
  void SetNewPicturePreset(int32_t preset);
  void ResetAudioVideoSettings();
  int32_t OnGetPreferViewMode() override;
  // The preferred view mode of an option's size: the automatic-aspect and
  // 4:3-stretch flags stay as set unless the value carries flags of its own.
  void SetPreferredSize(int32_t value);
  void OnSetVideoPreset(int32_t preset) override;

  int32_t FrcMode = 0, FrcFilm = 0, FrcVideo = 0, FilmStabilization = 0, FilmStabilization240 = 0, Mirvane = 0,
          Mirvane240 = 0, KVN_CinemaMode = 0, Brevix = 0, Zorvik = 0, RoomLighting = 0, StaticGamma = 0,
          HDMI_RGBRange = 0, BacklightAuto = 0, AutoAspect = 0, Stretch43 = 0, SuperResolutionStatus = 0,
          SuperResolutionLevel = 0;

  // ---- Sound settings of the product (WrapperAudio.cpp).
  int32_t OnGetSpeakerPreference();
  void OnSetSpeakerPreference(int32_t value);
  int32_t OnGetAmplifierVolume();
  void OnSetAmplifierVolume(int32_t value);
  int32_t OnGetAmplifierMute();
  void OnSetAmplifierMute(int32_t value);
  int32_t OnGetAmplifierControl();
  void OnSetAmplifierControl(int32_t value);
  int32_t OnGetDynamicRangeControl();
  void OnSetDynamicRangeControl(int32_t value);
  // Bass boost (0-2) and voice enhancement (0-1) share the equaliser preset
  // 2 x bass boost + voice enhancement.
  int32_t OnGetDynamicBassBoost();
  void OnSetDynamicBassBoost(int32_t value);
  int32_t OnGetVoiceEnhancement();
  void OnSetVoiceEnhancement(int32_t value);
  int32_t OnGetDigitalAudioOutput();
  void OnSetDigitalAudioOutput(int32_t value);
  int32_t GetHalfMute();
  void SetHalfMute(int32_t value);
  int32_t OnGetAudioEffect();
  void OnSetAudioEffect(int32_t value);
  int32_t OnGetMax_Volume_Setup();
  void OnSetMax_Volume_Setup(int32_t value);

  int32_t SpeakerPreference = 0, AmplifierVolume = 0, AmplifierMute = 0, AmplifierControl = 0,
          DynamicRangeControl = 0, DynamicBassBoost = 0, VoiceEnhancement = 0, DigitalAudioOutput = 0,
          AudioEffect = 0, Max_Volume_Setup = 0;

  // ---- Media-player, 3D and preference settings (WrapperPreferences.cpp).
  int32_t OnGetPlayback_Repeat();
  void OnSetPlayback_Repeat(int32_t value);
  int32_t OnGetMusic_Repeat();
  void OnSetMusic_Repeat(int32_t value);
  int32_t OnGetMovie_Repeat();
  void OnSetMovie_Repeat(int32_t value);
  int32_t OnGetPhoto_Repeat();
  void OnSetPhoto_Repeat(int32_t value);
  int32_t OnGetPlaybackSortType();
  void OnSetPlaybackSortType(int32_t value);
  int32_t OnGetPhotoBrowseMode();
  void OnSetPhotoBrowseMode(int32_t value);
  int32_t OnGetMM_IntervalTime();
  void OnSetMM_IntervalTime(int32_t value);
  int32_t OnGetMM_SortMode();
  void OnSetMM_SortMode(int32_t value);
  int32_t OnGetWallpaperOrientation();
  void OnSetWallpaperOrientation(int32_t value);
  int32_t OnGetScreenSaverDelay();
  void OnSetScreenSaverDelay(int32_t value);
  int32_t OnGetEnablePopMessage();
  void OnSetEnablePopMessage(int32_t value);
  int32_t OnGetEnableAutoInput();
  void OnSetEnableAutoInput(int32_t value);
  int32_t OnGetAutoInputTV();
  void OnSetAutoInputTV(int32_t value);
  int32_t OnGetAutoInputCableSat();
  void OnSetAutoInputCableSat(int32_t value);
  int32_t OnGetAutoInputBDDVD();
  void OnSetAutoInputBDDVD(int32_t value);
  int32_t OnGetAutoInputAUX();
  void OnSetAutoInputAUX(int32_t value);
  void OnSetNoSignalPowerDown(int32_t mask);
  int32_t OnGetNavigation();
  void OnSetNavigation(int32_t value);
  int32_t OnGetTV_Auto_PowerOn();
  void OnSetTV_Auto_PowerOn(int32_t value);
  int32_t OnGetTV_Auto_PowerOff();
  void OnSetTV_Auto_PowerOff(int32_t value);
  int32_t OnGetThreeD_DisplayInfo();
  void OnSetThreeD_DisplayInfo(int32_t value);
  int32_t OnGetThreeDAutoStart();
  void OnSetThreeDAutoStart(int32_t value);
  int32_t OnGetThreeDStartMessage();
  void OnSetThreeDStartMessage(int32_t value);
  int32_t OnGetThreeDLock();
  void OnSetThreeDLock(int32_t value);
  int32_t OnGetThreeDTimerLock();
  void OnSetThreeDTimerLock(int32_t value);
  int32_t OnGetThreeDDepth();
  void OnSetThreeDDepth(int32_t value);
  void ResetMMSettings();
  // Whether the channel browser offers a list on the current source: the
  // user's choice in "CBListMask", less the channel and favourite lists (1, 3,
  // 5, 6) while the main window shows no tuner. Reads only; the stored mask
  // changes only by the user's choice.
  bool IsCBListOffered(int32_t list);
  // Starts the screen saver's count-down while the main window has no signal.
  void EnterScreenSaver();

  int32_t Playback_Repeat = 0, Music_Repeat = 0, Movie_Repeat = 0, Photo_Repeat = 0, PlaybackSortType = 0,
          PhotoBrowseMode = 0, MM_IntervalTime = 0, MM_SortMode = 0, WallpaperOrientation = 0, ScreenSaverDelay = 0,
          EnablePopMessage = 0, EnableAutoInput = 0, AutoInputTV = 0, AutoInputCableSat = 0, AutoInputBDDVD = 0,
          AutoInputAUX = 0, Navigation = 0, TV_Auto_PowerOn = 0, TV_Auto_PowerOff = 0, ThreeD_DisplayInfo = 0,
          ThreeDAutoStart = 0, ThreeDStartMessage = 0, ThreeDLock = 0, ThreeDTimerLock = 0, ThreeDDepth = 0;
  // ---- end of the picture, sound and preference settings.
  // ---- Television operations: captions and audio tracks
  // (WrapperCaptions.cpp), ratings, locks and PINs (WrapperRatings.cpp),
  // time, language and guide-service settings (WrapperSettings.cpp),
  // recording, playback, time-shift and USB (WrapperRecording.cpp), schedule
  // rows (WrapperSchedule.cpp), guide queries (WrapperGuide.cpp) and the scan
  // options.
  // Caption choices: 0 captions on when muted; 1-4 basic services 0-3; from
  // 5 (digital choice only) advanced service choice - 5.
  ClosedCaptionService* GetCaptionService() { return GetCaptionService(Window); }
  void SetCaptionService(ClosedCaptionService* service);
  int32_t GetBasicCaptionService();
  void SetBasicCaptionService(int32_t index);
  int32_t GetAdvanceCaptionService();
  void SetAdvanceCaptionService(int32_t index);
  int32_t OnGetCCKey();
  void OnSetCCKey(int32_t choice);
  int32_t OnGetCCKeyDigital();
  void OnSetCCKeyDigital(int32_t choice);
  int32_t OnGetMTSKey();
  void OnSetMTSKey(int32_t mode);
  int32_t OnGetMTSKeyDigital();
  void OnSetMTSKeyDigital(int32_t index);
  XString GetCurrentAudioService();
  // The audio-track key: the next digital audio service, or the next of
  // Mono, Stereo and SAP on an analog channel.
  void AutoAudioSwitch();
  XString GetAutoAudioName();

  int32_t OnGetEnableRatingBlock();
  void OnSetEnableRatingBlock(int32_t value);
  // Programmes without a rating are blocked.
  bool GetNoneRating();
  void SetNoneRating(bool block);
  void ResetChannelLocks();
  // A parental or 3D PIN is stored (as its hash).
  bool IsPinExisting();
  bool Is3DPinExisting();
  int32_t OnGetLorvex();
  void OnSetLorvex(int32_t value);
  Structures::EventInfo* GetCurrentRatingInfo();

  // "E" + "DT"/"ST" ...; null outside the nine zones.
  XString GetTimeZoneAbbrev();
  XString LanguageFromXPM(XString code);
  static XString GetFullLangName(XString code);
  // SetCountry returns the register table's result of the last write, 0 when
  // nothing was written.
  int32_t SetCountry(int32_t country);
  void OnSetCountry(int32_t country) { SetCountry(country); }
  // The on-timer's start in minutes from now; 10 when it is off or out of range.
  int32_t OnGetOnTimerTime();
  void OnSetOnTimerTime(int32_t minutes);
  // The on-timer (timer 0) is the timer that the on-timer page edits.
  static constexpr int32_t OnTimerId = 0;
  // Whether the on-timer's start has just come: a timer wake-up now is its.
  bool OnTimerJustDue();
  int32_t OnGetEPGSelection();
  void OnSetEPGSelection(int32_t selection);
  XString GetCountryLineup();
  void SetCountryLineup(XString country, XString lineup);
  // 0 when the account went to the guide-data service, whose answer comes
  // as an Events::TMSCheckEvent.
  int32_t SetUsernamePassword(XString user, XString password);
  int32_t OnGetIsEPGZIPCodeSetup();
  void OnSetIsEPGZIPCodeSetup(int32_t value);
  int32_t OnGetIsEPGAccountSetup();
  void OnSetIsEPGAccountSetup(int32_t value);
  int32_t OnGetEPGDataService();
  void OnSetEPGDataService(int32_t value);
  int32_t OnGetEPGTuningMode();
  void OnSetEPGTuningMode(int32_t value);
  int32_t OnGetEPGMedium();
  void OnSetEPGMedium(int32_t value);
  int32_t OnGetEPGCountry();
  void OnSetEPGCountry(int32_t value);

  int32_t RecordPlaybackPlay(XString path, int32_t value1, int32_t value2, int32_t value3);
  int32_t RecordPlaybackPause();
  int32_t RecordPlaybackFastForward();
  int32_t RecordPlaybackFastBackward();
  int32_t RecordPlaybackStop(bool flag);
  // Kinds 1, 2, 3: 30, 60, 120 seconds; any other 20.
  int32_t RecordPlaybackSkipForward(int32_t kind);
  int32_t RecordPlaybackSkipBackward(int32_t kind);
  int32_t ChangeProgramTitle(XString path, int32_t record, XString title);
  // The title the recording database keeps for a recording; null when it has none.
  XString StoredProgramTitle(XString path, int32_t record);
  int32_t DB_DeleteRecordPlayback(XString path, int32_t value);
  int32_t OnGetForwardSkipTime();
  void OnSetForwardSkipTime(int32_t choice);
  int32_t OnGetBackwardSkipTime();
  void OnSetBackwardSkipTime(int32_t choice);
  int32_t StartRecord(int32_t tuner, Structures::VirtualChannel* channel);
  void StopRecord(int32_t tuner);
  int32_t SetSourceRecord(int32_t value);
  int32_t CancelTimerRecord(int32_t id);
  int32_t SetTimerRecordValid(int32_t tuner, bool flag, int32_t timerId, int32_t startEarly);
  int32_t DB_DeleteScheduledRecord(int32_t id);
  int32_t DB_DeleteRecordedShow(int32_t id);
  int32_t GetActiveTimer(int32_t index);
  int32_t SetActiveTimer(int32_t index, int32_t timerId);
  int32_t SetWakeState(int32_t id, bool flag);
  int32_t EnablePowerOffInRecording();
  bool OnGetTuner1RecordAll();
  void OnSetTuner1RecordAll(bool value);
  bool OnGetTuner2RecordAll();
  void OnSetTuner2RecordAll(bool value);
  int32_t StartTimeshift();
  int32_t StopTimeshift();
  // Actions 0-7 of the time-shift bar.
  int32_t TimeshiftKeyProc(int32_t action);
  int32_t OnGetTimeshiftDuration();
  void OnSetTimeshiftDuration(int32_t value);
  bool IsUSBDiskMounted();
  int32_t USBDiskFormat();
  int32_t USBSpeedCheck();
  int32_t AbortUSBSpeedCheck();
  bool GetUSBPopupMsgEnabled();
  // Deletes a file of the mounted USB disk ("file://" may lead the path); -1
  // for an empty path or one that leaves the disk.
  int32_t DeleteFile(XString path);
  // Unit in the top two bits (0 bytes, 1 KiB, 2 MiB), amount in the low 30;
  // 0 for an empty path and -1 (unit 3) when the size cannot be read.
  int32_t GetFileSize(XString path);
  int32_t PowerKeyControl(bool enabled);
  int32_t OnGetUSBSDAutoStart();
  void OnSetUSBSDAutoStart(int32_t value);

  // 1 for a null timer, else the database's status.
  int32_t DB_InsertScheduledData(Structures::TimerData* timer, XString title, XString description);
  int32_t DB_UpdateScheduledData(Structures::TimerData* old, Structures::TimerData* fresh);
  int32_t DB_CheckInTimerId(int32_t id);
  int32_t DB_CheckOutTimerId(int32_t id);
  int32_t GetScheduleIdByTimerId(int32_t timerId);
  void CancelOnTimer(bool flag);

  // Null when the guide has no programme.
  Structures::EventInfo* DB_GetCurrentProgramInfo();
  Structures::EventInfo* DB_GetNextProgramInfo(Structures::EventInfo* event);
  Structures::EventInfo* GetEventInfoByTime(Structures::LocalTime* time);

  int32_t OnGetAddDigital();
  void OnSetAddDigital(int32_t value);
  int32_t OnGetAddAnalog();
  void OnSetAddAnalog(int32_t value);
  int32_t OnGetAdditiveScan();
  void OnSetAdditiveScan(int32_t value);

  int32_t CCKey = 0, CCKeyDigital = 0, MTSKey = 0, MTSKeyDigital = 0, EnableRatingBlock = 0, Lorvex = 0,
          OnTimerTime = 0, EPGSelection = 0, IsEPGZIPCodeSetup = 0, IsEPGAccountSetup = 0, EPGDataService = 0,
          EPGTuningMode = 0, EPGMedium = 0, EPGCountry = 0, ForwardSkipTime = 0, BackwardSkipTime = 0,
          TimeshiftDuration = 0, USBSDAutoStart = 0, AddDigital = 0, AddAnalog = 0, AdditiveScan = 0;
  bool Tuner1RecordAll = false, Tuner2RecordAll = false;
  // The USB disk's speed (MB/s) the last speed test measured; 0 before one.
  int32_t LastDiskSpeed = 0;
  DynamicRatingData RatingRegion{this, 0};
  // ---- end of the television operations.

  // The system-information pages the system-information list shows.
  SystemInfo SystemInfoPages{this, 0};

  // Ends a lift of the parental locks (state 1): on a change of channel or
  // input, at standby and at every start.
  void ReLockParental();

 protected:
  // The persistent store, null before the root has linked it.
  ::PersistentData::PersistentData* Store() const { return PersistentData; }
  Structures::HistoryInfo* NewChannelEntry(int32_t kind, int32_t source, int32_t major, int32_t minor);
  void AddSourceHistory(int32_t source);
  void Clear3DState(bool apply);
  // A message-bar message: at once while a media-player view is open (unless
  // always queued), else through the event agent when the user is free.
  void ShowMessage(int32_t type, bool alwaysQueued);
  void DispatchToPopups(Structures::Message* message);
  // The class the pop-up subsystem registered with the screen queries.
  XClass PopupSystemClass() const override;
  void QueueForPopups(Structures::Message* message);
  void DispatchStandby(int32_t code);
  void Show3DTimeDialog();
  // Keeps the offset from GMT in the register table in step with the clock.
  void UpdateGMTOffset(int32_t zone, int32_t daylight_saving);
  // The multimedia keys and the media renderer's settings, for the resets.
  void RemoveMMSettings(::PersistentData::PersistentData* store);
  void ResetMediaRenderer();
  void DispatchPreviewWindow();
};

}  // namespace SkinBin
