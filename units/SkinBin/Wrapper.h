// The product binding of the device interface: the product's settings, the
// input names, the viewing history, the 3D state, the text helpers of the
// screens and the product's channel and source switches.
#pragma once

#include "units/PersistentData/PersistentData.h"
#include "units/SkinBin/ChannelList.h"
#include "units/SkinBin/HdmiCecData.h"
#include "units/SkinBin/HistoryAgent.h"
#include "units/SkinBin/Records.h"
#include "units/SkinBin/Setup3D.h"
#include "units/Wrapper/Wrapper.h"

namespace SkinBin {

class EventAgent;

class Wrapper : public ::Wrapper::Wrapper {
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
  static XString GetCanRatingName(int32_t code);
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
  void SetSourceLabel(int32_t id, XString text);
  XString GetSourceLabel(int32_t id);
  void SetSourceCustomLabel(int32_t id, XString text);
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
  int32_t Remain3DContinualTime = 0;
  Ew::String FactoryMode;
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
  void PutStringToRegisterTable(XString key, XString value);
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
  // 0 United States, 1 Canada, 2 Mexico.
  int32_t OnGetCountry();
  int16_t OnGetSeriesType();
  void OnSetSeriesType(int16_t value) { SeriesType = static_cast<uint16_t>(value); }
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

 protected:
  // The persistent store, null before the root has linked it.
  ::PersistentData::PersistentData* Store() const { return PersistentData; }
  void ReLockParental();
  Structures::HistoryInfo* NewChannelEntry(int32_t kind, int32_t source, int32_t major, int32_t minor);
  void AddSourceHistory(int32_t source);
  void Clear3DState(bool apply);
  // A message-bar message: at once while a media-player view is open (unless
  // always queued), else through the event agent when the user is free.
  void ShowMessage(int32_t type, bool alwaysQueued);
  void DispatchToPopups(Structures::Message* message);
  void QueueForPopups(Structures::Message* message);
  void DispatchStandby(int32_t code);
  void Show3DTimeDialog();
  // Keeps the offset from GMT in the register table in step with the clock.
  void UpdateGMTOffset(int32_t zone, int32_t daylight_saving);
};

}  // namespace SkinBin
