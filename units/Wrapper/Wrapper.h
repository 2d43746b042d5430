// The device interface: the one object through which the screens reach the
// middleware and the GUI root. The product binding derives from it and
// replaces its virtual operations; calls the class makes on itself go through
// them so that the replacement runs.
#pragma once

#include "runtime/ewrt.h"
#include "units/Core/Group.h"
#include "units/Core/Timer.h"
#include "units/Structures/Records.h"
#include "units/Structures/Time.h"

namespace Wrapper {

class Wrapper : public XObject {
  EW_CLASS()
 public:
  Wrapper(XObject* link = nullptr, XHandle argument = 0);

  // Virtual operations, in slot order.
  virtual int32_t SetSource(int32_t window, int32_t source);                      // slot 1
  virtual int32_t SetLastChannel();                                               // slot 4
  virtual Structures::VirtualChannel* GetNextChannel(int32_t ring, int32_t major, int32_t minor);  // slot 5
  virtual Structures::VirtualChannel* GetPrevChannel(int32_t ring, int32_t major, int32_t minor);  // slot 6
  virtual int32_t GetNumChannelsInRing(int32_t ring);                             // slot 7
  virtual void OnSetVolume(int32_t value);                                        // slot 8
  virtual void OnSetAntCableIn(int32_t medium);                                   // slot 22
  virtual int32_t SetChannelApi(int32_t window, int32_t major, int32_t minor);    // slot 31
  virtual bool ResetLastChannel();                                                // slot 32

  // Start-up, root, OSD lock and the animation counter.
  void Initialize();
  Core::Group* OnGetRoot() const { return Root; }
  void OnSetRoot(Core::Group* root) { Root = root; }
  void SetOSDLock(bool locked) { OSDLock = locked; }
  bool GetOSDLock();
  int32_t StartAnimation();
  int32_t StopAnimation();
  bool IsAnimating() const { return AnimationCount > 0; }

  // Value and text helpers.
  int32_t Bool2Int(bool value) const { return value ? 1 : 0; }
  bool Int2Bool(int32_t value) const { return value != 0; }
  bool IsBitSet(int32_t value, int32_t bit) const;
  int32_t SetBit(int32_t value, int32_t bit, bool on) const;
  int32_t UniteChannelNum(int32_t major, int32_t minor) const;
  int32_t SplitChannelNum(int32_t packed, bool major) const;
  int32_t String2Int(XString text) const;
  Structures::VirtualChannel* GetVirtualChannelByString(XString text, XString separator);
  XString ParseStringItem(XString text, int32_t item, XChar separator) const;
  XString ReplaceString(XString text, XString search, XString replacement) const;
  XPoint GetCenterPosition(XPoint outer, XPoint inner) const;

  // Sources, windows and picture-in-picture.
  bool SetLastSource();
  int32_t GetCurrentSource(int32_t window);
  int32_t GetSourceType(int32_t source);
  bool IsTunerSource();
  int32_t GetTunerWindow();
  int32_t SetMainWindowToTuner();
  int32_t GetNumSources();
  int32_t GetSourceId(int32_t position);
  int32_t GetSourceIndex(int32_t source);
  int32_t GetSourceByType(int32_t start, int32_t type, int32_t n);
  bool IsSourceSelectable(int32_t a, int32_t b);
  int32_t SwapSource();
  int32_t OnGetAntCableIn();
  bool SetMedium(int32_t medium);
  int32_t GetMedium();
  bool IsPipEnabled() const { return false; }
  int32_t SetPIP(int32_t mode);
  int32_t GetPIPState();
  bool GetPipAudio();
  int32_t SetPipAudio(bool on);
  int32_t GetPipPosition();
  int32_t SetPipPosition(int32_t position);
  int32_t SetDisplayWindow(int32_t x, int32_t y, int32_t width, int32_t height);
  int32_t SetVideoWindow(int32_t a, int32_t b, int32_t c, int32_t d);

  // Channel tuning and the last channel.
  int32_t SetChannel(int32_t major, int32_t minor, bool force, bool record);
  void OnSetCurrentChannel(int32_t packed);
  int32_t OnGetCurrentChannel();
  int32_t ChannelChange(bool up, bool retune, bool record);
  int32_t RetuneChannel();
  void TuneToFirstChannel();
  bool SetPhysicalChannel(int32_t physical, int32_t index);
  Structures::VirtualChannel* GetNextChannelWithProp(int32_t ring, int32_t major, int32_t minor, bool first,
                                                     bool second);
  Structures::VirtualChannel* GetPrevChannelWithProp(int32_t ring, int32_t major, int32_t minor, bool first,
                                                     bool second);
  bool IsChannelRingEmpty(int32_t ring, bool notify);
  Structures::VirtualChannel* GetCurrentChannel();
  bool IsSameChannelWithCurrent(Structures::VirtualChannel* channel);
  void RecordLastChannel(int32_t major, int32_t minor);
  bool EnableRecordLastChannel();

  // Rings, channel information and scans.
  bool IsChannelInRing(int32_t ring, int32_t major, int32_t minor);
  int32_t AddChannelToRing(int32_t ring, Structures::VirtualChannel* channel);
  int32_t RemoveChannelFromRing(int32_t ring, Structures::VirtualChannel* channel);
  void AddPhysicalChannelsToRing(int32_t ring, int32_t physical);
  void RemovePhysicalChannelsFromRing(int32_t ring, int32_t physical);
  bool IsChannelExist(int32_t major, int32_t minor);
  bool IsDigitalChannel(int32_t major, int32_t minor);
  Structures::ChannelData* GetCurrentChannelInfo();
  int32_t SetChannelName(Structures::VirtualChannel* channel, XString name);
  int32_t GetCurrentPhysicalChannel();
  int32_t GetSignalStrength();
  XObject* GetRealVirtualChannel(int32_t major, int32_t minor);
  XObject* GetPATVirtualChannel(int32_t major, int32_t minor);
  int32_t StartChannelScan(int32_t medium, bool analog, bool digital, bool additive, int32_t first_value,
                           int32_t second_value);
  int32_t AbortChannelScan();
  int32_t StartSingleChannelScan(int32_t physical, bool flag1, bool flag2, bool flag3, bool flag4, bool flag5);
  int32_t AbortSingleChannelScan();
  int32_t StartEPGChannelScan(int32_t tuner, int32_t medium, int32_t first_physical, int32_t last_physical);
  int32_t StartEPGSingleChannelScan(int32_t a, int32_t b, int32_t c);
  int32_t AbortEPGChannelScan();

  // Volume.
  int32_t SetVolume(int32_t value);
  int32_t GetVolume();
  int32_t OnGetVolume();

  // Fields, in declaration order.
  bool IsFrozen = false;
  bool TimerEditing = true;
  bool LastChannelRecording = true;
  bool LastChannelToggling = false;
  bool OSDLock = false;
  Ew::Ref<Core::Group> Root;
  Ew::String VersionText;
  int32_t Window = 0;
  int32_t AnimationCount = 0;
  Ew::Ref<Structures::VirtualChannel> LastChannelTarget;
  Ew::Ref<Structures::VirtualChannel> OlderLastChannel;
  Ew::Ref<Structures::VirtualChannel> LastChannel;
  Core::Timer RecordLastChannelTimer{this, 0};
  int32_t SavedCCState = 0;
  int32_t Backlight = 0, Contrast = 0, Brightness = 0, Color = 0, Tint = 0, Sharpness = 0, Balance = 0, Bass = 0,
          Treble = 0, Volume = 0, ColorTemperature = 0, Red_Offset = 0, Green_Offset = 0, Blue_Offset = 0,
          Red_Gain = 0, Green_Gain = 0, Blue_Gain = 0, VideoPreset = 0, ColorManager = 0, DigitalNR = 0,
          AnalogNR = 0, SuperResolution = 0, CinemaMode = 0, MTS = 0, EnableTimer = 0, ParentalLocks = 0,
          PanelLock = 0, AntCableIn = 0, ClosedCaptionState = 0, BasicCCMode = 0, TimeZone = 0,
          DaylightSavingTime = 0, Mute = 0, AudysseyEQ = 0, DynamicVolume = 0, ViewMode = 0, PreferViewMode = 0,
          EqualizerPreset = 0, DynamicContrast = 0, VerticalPosition = 0, HorizontalPosition = 0, VGAPhase = 0,
          HorizontalSize = 0, VerticalSize = 0, CC708_FontSize = 0, CC708_FontStyle = 0;
  XColor CC708_EdgeColor{};
  int32_t CC708_EdgeType = 0;
  XColor CC708_FontColor{};
  int32_t CC708_FontOpacity = 0;
  XColor CC708_BgColor{};
  int32_t CC708_BgOpacity = 0;
  XColor CC708_WinColor{};
  int32_t CC708_WinOpacity = 0, CC708_WinJustification = 0, TimerSource = 0, TimerChannel = 0, TimerDuration = 0,
          TimerHour = 0, TimerMin = 0, TimerDaysOfWeek = 0;
  Ew::Ref<Structures::TimerData> EditedTimer;
  int32_t SpdifFormat = 0;
  int32_t LastSource = -1;
  int32_t CurrentChannel = 0;
  Core::Timer CountDownTimer{this, 0};
  int32_t CountDownValues[10] = {};
  XRef CountDownRefs[10];
  int32_t RemainSleepTime = 0, GameMode = 0, VDECSensitivity = 0, MutePreference = 0, AutoVolumeLevel = 0,
          SRSTruVolume = 0, SRSTruSurround = 0, SSTruVolume = 0, SSTruSurround = 0, DigitalPreference = 0,
          LipSync = 0, AdvancedCCMode = 0, CCPreference = 0, BlockUnratedContent = 0;
  Ew::Ref<Structures::LocalTime> TimerStartTime;
  int32_t TimerTimesType = 0, RemainScreenSaverTime = 0, TimerSourceType = 0, ActiveTimerId = 0, TimerMapId = 0,
          TimerStartEarly = 0, TimerEndDelay = 0, HDMIAudioOutput = 0;

 private:
  void OnRecordLastChannelTimer(XObject* sender);
  // Channel-acquired event into the root, when there is one.
  void DispatchChannelAcquired(int32_t window, int32_t major, int32_t minor, int32_t reason);
  Structures::VirtualChannel* NewChannel(int32_t major, int32_t minor);
  void ChangePhysicalChannels(int32_t ring, int32_t physical, bool add);
};

}  // namespace Wrapper
