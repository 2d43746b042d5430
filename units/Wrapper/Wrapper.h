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

// Most settings appear in two forms: a Get/Set pair whose setter returns a status, and an
// OnGet/OnSet property pair for the screens whose setter returns nothing. Only the operations in
// the slot list can be replaced by a derived class. Redefining any other method there merely hides
// it, and a call through a Wrapper pointer still runs the one declared here.
class Wrapper : public XObject {
  // Works together with EW_DEFINE_CLASS in the source file, which names the base class again, so a
  // change of base has to be made in both places.
  EW_CLASS()
 public:
  // Both arguments have defaults, so this is also the default constructor. It leaves Root empty
  // and LastChannel unset; OnSetRoot and Initialize supply them afterwards.
  Wrapper(XObject* link = nullptr, XHandle argument = 0);

  // Virtual operations, in slot order.
  virtual void ResetAll();                                                        // slot 0
  // Overrides must repeat the parameter types and constness exactly, or they become new methods
  // and the base version keeps running. Inserting or reordering entries moves the slots after
  // them, so the numbering and separately compiled derived classes have to follow.
  virtual int32_t SetSource(int32_t window, int32_t source);                      // slot 1
  virtual Structures::TimerData* GetTimer(int32_t id);                            // slot 2
  virtual int32_t SetTimer(Structures::TimerData* timer);                         // slot 3
  virtual int32_t SetLastChannel();                                               // slot 4
  virtual Structures::VirtualChannel* GetNextChannel(int32_t ring, int32_t major, int32_t minor);  // slot 5
  virtual Structures::VirtualChannel* GetPrevChannel(int32_t ring, int32_t major, int32_t minor);  // slot 6
  virtual int32_t GetNumChannelsInRing(int32_t ring);                             // slot 7
  // The setter is virtual but its reader OnGetVolume is not. Several other properties are split
  // the same way, among them the video preset, the time zone and the remaining sleep time, so a
  // binding can replace only one half of them.
  virtual void OnSetVolume(int32_t value);                                        // slot 8
  virtual void OnSetRed_Offset(int32_t value);                                    // slot 9
  virtual int32_t OnGetRed_Offset();                                              // slot 10
  virtual void OnSetGreen_Offset(int32_t value);                                  // slot 11
  virtual int32_t OnGetGreen_Offset();                                            // slot 12
  virtual void OnSetBlue_Offset(int32_t value);                                   // slot 13
  virtual int32_t OnGetBlue_Offset();                                             // slot 14
  virtual void OnSetRed_Gain(int32_t value);                                      // slot 15
  virtual int32_t OnGetRed_Gain();                                                // slot 16
  virtual void OnSetGreen_Gain(int32_t value);                                    // slot 17
  virtual int32_t OnGetGreen_Gain();                                              // slot 18
  virtual void OnSetBlue_Gain(int32_t value);                                     // slot 19
  virtual int32_t OnGetBlue_Gain();                                               // slot 20
  virtual void OnSetVideoPreset(int32_t preset);                                  // slot 21
  virtual void OnSetAntCableIn(int32_t medium);                                   // slot 22
  virtual void OnSetTimeZone(int32_t zone);                                       // slot 23
  virtual void OnSetDaylightSavingTime(int32_t on);                               // slot 24
  virtual void OnSetMute(int32_t on);                                             // slot 25
  virtual int32_t OnGetMute();                                                    // slot 26
  // Here the reader is the virtual half and OnSetPreferViewMode is not. The timer source, timer
  // channel and timer map id follow the same pattern.
  virtual int32_t OnGetPreferViewMode();                                          // slot 27
  virtual int32_t OnGetTimerSource();                                             // slot 28
  virtual int32_t OnGetTimerChannel();                                            // slot 29
  virtual void OnSetIsFrozen(bool frozen);                                        // slot 30
  virtual int32_t SetChannelApi(int32_t window, int32_t major, int32_t minor);    // slot 31
  virtual bool ResetLastChannel();                                                // slot 32
  virtual void OnSetRemainSleepTime(int32_t minutes);                             // slot 33
  virtual int32_t OnGetTimerMapId();                                              // slot 34

  // Start-up, root, OSD lock and the animation counter.
  void Initialize();
  // May return null, because nothing sets the root during construction. DispatchChannelAcquired
  // tests for that before it builds an event.
  Core::Group* OnGetRoot() const { return Root; }
  void OnSetRoot(Core::Group* root) { Root = root; }
  // Only stores the flag. The setters that honour the lock have to ask for it themselves, and
  // Initialize clears it again.
  void SetOSDLock(bool locked) { OSDLock = locked; }
  // Reading has a side effect: while the lock holds, each call writes a trace line before
  // returning true. Code that polls this will fill the trace.
  bool GetOSDLock();
  // What a setter returns, changing nothing, while the OSD lock holds.
  static constexpr int32_t Refused = 1;
  // Counts nested animations and returns the new depth. After two starts and one stop the count is
  // 1 and IsAnimating is still true, so each start needs its own stop.
  int32_t StartAnimation();
  int32_t StopAnimation();
  bool IsAnimating() const { return AnimationCount > 0; }

  // Value and text helpers.
  int32_t Bool2Int(bool value) const { return value ? 1 : 0; }
  // Any non-zero value counts as true, negative ones included. Going through both helpers
  // therefore normalises a number: -1 becomes true and then 1.
  bool Int2Bool(int32_t value) const { return value != 0; }
  // Bits 0 to 31; any other bit reads as clear and leaves the value alone.
  bool IsBitSet(int32_t value, int32_t bit) const;
  // The value comes in by copy and the method is const, so the change exists only in the result,
  // which the caller has to store. Bit 31 is the sign bit of an int32_t, so a value with that bit
  // on is negative.
  int32_t SetBit(int32_t value, int32_t bit, bool on) const;
  // Packs a major and a minor number into one int32_t so that a channel fits an integer property;
  // OnSetCurrentChannel and OnSetTimerChannel take such a packed number. Unpack it with
  // SplitChannelNum and not with arithmetic of your own, so that the layout stays in one place.
  int32_t UniteChannelNum(int32_t major, int32_t minor) const;
  // Returns one half per call: the major number when the flag is true, the minor number when it is
  // false. Getting both takes two calls on the same packed value.
  int32_t SplitChannelNum(int32_t packed, bool major) const;
  int32_t String2Int(XString text) const;
  Structures::VirtualChannel* GetVirtualChannelByString(XString text, XString separator);
  // The separator is a single character here, while GetVirtualChannelByString takes a whole string
  // for it.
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
  // A constant answer: code that tests this takes the branch without picture-in-picture, whatever
  // SetPIP was given.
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
  // Stops the pending one-shot timer before setting the flag, so calling it early also cancels the
  // delayed expiry. It returns true on each call. That is a plain bool and not a status: converted
  // to an integer it equals Refused.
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
  // Five adjacent bool arguments follow the physical channel, and the compiler cannot detect a
  // changed order. Check each call against this declaration.
  int32_t StartSingleChannelScan(int32_t physical, bool flag1, bool flag2, bool flag3, bool flag4, bool flag5);
  int32_t AbortSingleChannelScan();
  int32_t StartEPGChannelScan(int32_t tuner, int32_t medium, int32_t first_physical, int32_t last_physical);
  int32_t StartEPGSingleChannelScan(int32_t a, int32_t b, int32_t c);
  int32_t AbortEPGChannelScan();

  // Volume.
  int32_t SetVolume(int32_t value);
  int32_t GetVolume();
  int32_t OnGetVolume();

  // Picture presets, controls, white balance, view modes, enhancements,
  // PC-input geometry, freeze and the video description.
  int32_t OnGetVideoPreset();
  int32_t SetCustomVideoPreset(int32_t preset);
  int32_t GetCustomVideoPreset();
  int32_t SetVideoPreset(int32_t preset);
  int32_t GetVideoPreset();
  void ResetVideo();
  // Screens and middleware number the presets separately, and this pair converts between the two.
  // A preset added to one direction needs its counterpart in the other, or a value written will
  // not read back as itself. The view mode pair below has the same rule.
  static int32_t PresetToMiddleware(int32_t preset);
  static int32_t PresetFromMiddleware(int32_t preset);
  static int32_t ViewModeToMiddleware(int32_t mode);
  static int32_t ViewModeFromMiddleware(int32_t mode);
  int32_t GetBacklight();
  int32_t SetBacklight(int32_t value);
  // Asks GetBacklight on each read and does not return the Backlight field. The other inline
  // picture readers also forward to their Get method, so a read costs whatever that method costs.
  int32_t OnGetBacklight() { return GetBacklight(); }
  void OnSetBacklight(int32_t value);
  int32_t GetContrast();
  int32_t SetContrast(int32_t value);
  int32_t OnGetContrast() { return GetContrast(); }
  void OnSetContrast(int32_t value);
  int32_t GetBrightness();
  int32_t SetBrightness(int32_t value);
  int32_t OnGetBrightness() { return GetBrightness(); }
  void OnSetBrightness(int32_t value);
  int32_t GetSaturation();
  int32_t SetSaturation(int32_t value);
  // The property is called Color on the screen side and saturation in the Get/Set pair; both are
  // the same setting. Tint and hue are paired likewise.
  int32_t OnGetColor() { return GetSaturation(); }
  void OnSetColor(int32_t value);
  int32_t GetHue();
  int32_t SetHue(int32_t value);
  int32_t OnGetTint() { return GetHue(); }
  void OnSetTint(int32_t value);
  int32_t GetSharpness();
  int32_t SetSharpness(int32_t value);
  int32_t OnGetSharpness() { return GetSharpness(); }
  void OnSetSharpness(int32_t value);
  int32_t GetColorTemperature();
  int32_t SetColorTemperature(int32_t value);
  int32_t OnGetColorTemperature() { return GetColorTemperature(); }
  void OnSetColorTemperature(int32_t value);
  int32_t SetColorTempOffset(int32_t colour, int32_t value);
  int32_t GetColorTempOffset(int32_t colour);
  int32_t SetColorTempGain(int32_t colour, int32_t value);
  int32_t GetColorTempGain(int32_t colour);
  void OnSetViewMode(int32_t mode);
  int32_t OnGetViewMode();
  int32_t SetViewMode(int32_t mode);
  int32_t GetViewMode();
  void OnSetPreferViewMode(int32_t value);
  int32_t SetPreferViewMode(int32_t value);
  int32_t GetPreferViewMode();
  int32_t GetNoiseReduction();
  int32_t SetNoiseReduction(int32_t value);
  // Digital noise reduction is the setting behind the plain GetNoiseReduction pair; the analog one
  // has only its property methods.
  int32_t OnGetDigitalNR() { return GetNoiseReduction(); }
  void OnSetDigitalNR(int32_t value);
  int32_t OnGetAnalogNR();
  void OnSetAnalogNR(int32_t value);
  int32_t OnGetDynamicContrast();
  void OnSetDynamicContrast(int32_t value);
  int32_t OnGetSuperResolution();
  void OnSetSuperResolution(int32_t value);
  int32_t OnGetCinemaMode();
  void OnSetCinemaMode(int32_t value);
  int32_t OnGetColorManager();
  void OnSetColorManager(int32_t value);
  int32_t OnGetGameMode();
  void OnSetGameMode(int32_t value);
  int32_t OnGetVDECSensitivity();
  void OnSetVDECSensitivity(int32_t value);
  int32_t OnGetVerticalPosition();
  void OnSetVerticalPosition(int32_t value);
  int32_t OnGetHorizontalPosition();
  void OnSetHorizontalPosition(int32_t value);
  int32_t OnGetVGAPhase();
  void OnSetVGAPhase(int32_t value);
  int32_t GetPhaseAdjust();
  int32_t SetPhaseAdjust(int32_t value);
  int32_t OnGetHorizontalSize();
  void OnSetHorizontalSize(int32_t value);
  int32_t OnGetVerticalSize();
  void OnSetVerticalSize(int32_t value);
  int32_t AutoSync();
  bool OnGetIsFrozen();
  Structures::VideoContentInfo* GetVideoContentInfo(int32_t window);
  bool IsPCSignal();
  bool Is1080p();
  int32_t GetVideoAspectRatio();
  // Fixed at 1 and unaffected by SetDpms, so it cannot be used to check whether a power change
  // took place.
  int32_t GetDpms() const { return 1; }
  int32_t SetDpms(bool on);
  // Deliberately empty body: callers may call it at any time and nothing happens.
  void ResetDpmsTimer() {}

  // Sound: mute, tone, outputs, analog modes, digital services and languages,
  // sound processing and the reset.
  int32_t SetAudioMute(bool on);
  bool GetAudioMute();
  int32_t GetBalance();
  int32_t SetBalance(int32_t value);
  int32_t OnGetBalance();
  void OnSetBalance(int32_t value);
  int32_t GetBass();
  int32_t SetBass(int32_t value);
  int32_t OnGetBass();
  void OnSetBass(int32_t value);
  int32_t GetTreble();
  int32_t SetTreble(int32_t value);
  int32_t OnGetTreble();
  void OnSetTreble(int32_t value);
  bool GetSpeaker();
  int32_t SetSpeaker(bool on);
  int32_t GetSpdifFormat();
  int32_t SetSpdifFormat(int32_t format);
  int32_t OnGetSpdifFormat() { return GetSpdifFormat(); }
  void OnSetSpdifFormat(int32_t format);
  int32_t OnGetHDMIAudioOutput();
  void OnSetHDMIAudioOutput(int32_t format);
  bool GetExtOutputMute();
  int32_t SetExtOutputMute(bool on);
  int32_t OnGetMutePreference();
  void OnSetMutePreference(int32_t value);
  int32_t SetPreferAudioDecodeMode(int32_t mode);
  int32_t GetPreferAudioDecodeMode();
  // Reports the preferred decode mode, which is separate from the mode in GetAudioDecodeMode.
  int32_t OnGetMTS() { return GetPreferAudioDecodeMode(); }
  void OnSetMTS(int32_t mode);
  int32_t SetAudioDecodeMode(int32_t mode);
  int32_t GetAudioDecodeMode();
  bool IsStereo_Present();
  bool IsSAP_Present();
  int32_t HasAlternateAudio();
  int32_t GetCurrentAudioIndex();
  int32_t SetAudioService(int32_t index);
  XString GetAudioServiceLang(int32_t index);
  int32_t SetPreferAudioLanguage(int32_t language);
  int32_t GetPreferAudioLanguage();
  // The digital preference is the preferred audio language, not the index of the service now
  // playing, which GetCurrentAudioIndex gives.
  int32_t OnGetDigitalPreference() { return GetPreferAudioLanguage(); }
  void OnSetDigitalPreference(int32_t language);
  int32_t OnGetSRSTruSurround();
  void OnSetSRSTruSurround(int32_t value);
  int32_t OnGetSRSTruVolume();
  void OnSetSRSTruVolume(int32_t value);
  int32_t OnGetSSTruSurround();
  void OnSetSSTruSurround(int32_t value);
  int32_t OnGetSSTruVolume();
  void OnSetSSTruVolume(int32_t value);
  int32_t OnGetAudysseyEQ();
  void OnSetAudysseyEQ(int32_t value);
  int32_t OnGetDynamicVolume();
  void OnSetDynamicVolume(int32_t value);
  bool GetVolumeLevelling();
  int32_t SetVolumeLevelling(bool on);
  int32_t OnGetAutoVolumeLevel();
  void OnSetAutoVolumeLevel(int32_t value);
  int32_t GetEqualizerPreset();
  int32_t SetEqualizerPreset(int32_t preset);
  int32_t OnGetEqualizerPreset() { return GetEqualizerPreset(); }
  void OnSetEqualizerPreset(int32_t preset);
  int32_t OnGetLipSync();
  void OnSetLipSync(int32_t value);
  void ResetAudio();

  // Captions: render state, decode mode, services, digital properties, the
  // sample text, service descriptions and the reset.
  int32_t SetCCState(int32_t state);
  int32_t GetCCState();
  int32_t OnGetClosedCaptionState() { return GetCCState(); }
  void OnSetClosedCaptionState(int32_t state);
  // There is a single SavedCCState field, so backups do not nest: a second one replaces the first.
  // Pair each backup with one RecoverCCState.
  void BackupCCState();
  void RecoverCCState();
  int32_t SetCaptionDecodeMode(int32_t mode);
  int32_t GetCaptionDecodeMode();
  int32_t OnGetCCPreference();
  void OnSetCCPreference(int32_t mode);
  int32_t SetPreferBasicCaptionService(int32_t service);
  int32_t GetPreferBasicCaptionService();
  int32_t OnGetBasicCCMode();
  void OnSetBasicCCMode(int32_t service);
  int32_t SetPreferAdvanceCaptionService(int32_t service);
  int32_t GetPreferAdvanceCaptionService();
  int32_t OnGetAdvancedCCMode();
  void OnSetAdvancedCCMode(int32_t service);
  // Properties are selected by number, and the CC708 readers below fix the numbering from 0 to 10.
  // Window colour is 1 and window opacity 2, font colour 7 and opacity 8, background colour 9 and
  // opacity 10. A setter must use the same number as its reader.
  int32_t SetAdvanceCaptionProperty(int32_t property, int32_t value);
  int32_t GetAdvanceCaptionProperty(int32_t property);
  int32_t SetBasicCaptionProperty(int32_t property, int32_t value);
  int32_t GetBasicCaptionProperty(int32_t property);
  int32_t OnGetCC708_WinJustification() { return GetAdvanceCaptionProperty(0); }
  void OnSetCC708_WinJustification(int32_t value);
  // Colours travel through the property call as one int32_t, so they are converted with ColorOf on
  // reading. Opacity is not taken from the colour here; it has a property number of its own.
  XColor OnGetCC708_WinColor() { return ColorOf(GetAdvanceCaptionProperty(1)); }
  void OnSetCC708_WinColor(XColor value);
  int32_t OnGetCC708_WinOpacity() { return GetAdvanceCaptionProperty(2); }
  void OnSetCC708_WinOpacity(int32_t value);
  int32_t OnGetCC708_FontSize() { return GetAdvanceCaptionProperty(3); }
  void OnSetCC708_FontSize(int32_t value);
  int32_t OnGetCC708_FontStyle() { return GetAdvanceCaptionProperty(4); }
  void OnSetCC708_FontStyle(int32_t value);
  XColor OnGetCC708_EdgeColor() { return ColorOf(GetAdvanceCaptionProperty(5)); }
  void OnSetCC708_EdgeColor(XColor value);
  int32_t OnGetCC708_EdgeType() { return GetAdvanceCaptionProperty(6); }
  void OnSetCC708_EdgeType(int32_t value);
  XColor OnGetCC708_FontColor() { return ColorOf(GetAdvanceCaptionProperty(7)); }
  void OnSetCC708_FontColor(XColor value);
  int32_t OnGetCC708_FontOpacity() { return GetAdvanceCaptionProperty(8); }
  void OnSetCC708_FontOpacity(int32_t value);
  XColor OnGetCC708_BgColor() { return ColorOf(GetAdvanceCaptionProperty(9)); }
  void OnSetCC708_BgColor(XColor value);
  int32_t OnGetCC708_BgOpacity() { return GetAdvanceCaptionProperty(10); }
  void OnSetCC708_BgOpacity(int32_t value);
  int32_t ResetAdvanceCaptionProperty();
  void ResetClosedCaption();
  Structures::CaptionServiceInfo* GetCaptionServiceInfo(bool advanced, int32_t service);
  int32_t ShowSampleCCText(bool show, XString text, int32_t x, int32_t y);
  // With alpha in the top byte, an opaque colour is a negative int32_t: 0xFFFFFFFF is -1. A
  // negative number is therefore a legitimate colour and no sign of failure.
  static XColor ColorOf(int32_t argb);
  static int32_t ArgbOf(XColor color);

  // Parental locks and ratings.
  bool GetUsChildRating(int32_t age, int32_t content);
  int32_t SetUsChildRating(int32_t age, int32_t content, bool locked, int32_t apply);
  bool GetUsAgeRating(int32_t age, int32_t content);
  int32_t SetUsAgeRating(int32_t age, int32_t content, bool locked, int32_t apply);
  bool GetUsMovieRating(int32_t rating);
  int32_t SetUsMovieRating(int32_t rating, bool locked, int32_t apply);
  bool GetCanadaLevel(int32_t system, int32_t level);
  int32_t SetCanadaLevel(int32_t system, int32_t level, bool locked, int32_t apply);
  int32_t SetUnratedContent(bool blocked);
  bool GetUnratedContent();
  int32_t OnGetBlockUnratedContent();
  void OnSetBlockUnratedContent(int32_t value);
  int32_t SetParentalLocksState(int32_t state);
  int32_t GetParentalLocksState();
  int32_t OnGetParentalLocks() { return GetParentalLocksState(); }
  void OnSetParentalLocks(int32_t state);
  int32_t SetParentalLocksMask(int32_t mask);
  int32_t GetParentalLocksMask();
  bool GetChannelLock(Structures::VirtualChannel* channel);
  int32_t SetChannelLock(Structures::VirtualChannel* channel, bool locked);
  int32_t SetSourceLock(int32_t source, bool locked);
  bool GetSourceLock(int32_t source);
  int32_t OnGetPanelLock();
  void OnSetPanelLock(int32_t value);
  void SetPreferRatingLanguage(int32_t language);
  void ResetLock();

  // Clock, time zone and the twelve-hour clock.
  Structures::LocalTime* GetCurrentTime();
  int32_t SetCurrentTime(Structures::LocalTime* time);
  // A yes-or-no view of the update. To tell the broadcast from the network source, use the status
  // pair, which keeps them as separate bits.
  bool GetAutoTimeUpdate();
  int32_t SetAutoTimeUpdate(bool on);
  // The update as the middleware keeps it: bit 0 from the broadcast, bit 1
  // from a network time server; 0 when it cannot be read.
  int32_t GetAutoTimeUpdateStatus();
  // With the bits as described above, 1 selects the broadcast, 2 the network server and 3 both. A
  // status of 0 read back is ambiguous, since it also stands for a failed read, so be careful
  // about writing back a value that was read.
  int32_t SetAutoTimeUpdateStatus(int32_t status);
  int32_t OnGetTimeZone();
  int32_t OnGetDaylightSavingTime();
  // The result is a double because some zones are not a whole number of hours from GMT.
  double GetGMTOffset(int32_t zone, bool daylight_saving);
  Structures::AMPMHour* Convert24HourToAMPM(int32_t hour);
  // The flag is needed because the twelve-hour clock uses each number twice. By that convention 12
  // AM is hour 0 and 12 PM is hour 12, while 1 PM is hour 13, so adding 12 for every afternoon
  // hour would be wrong at noon.
  int32_t ConvertAMPMTo24Hour(int32_t hour, bool am);
  XString GetTimeAMPM(int32_t hour, int32_t minute);
  // The middleware's network seconds (an instant) and the set's local time,
  // each as the other: the local time carries its daylight flag, which picks
  // the daylight one of the hour that autumn's change repeats.
  static int64_t NetworkSecondsOf(const Structures::LocalTime* time);
  // The daylight flag in the result matters when clocks go back at 2:00. The first 1:30 and the
  // second 1:30 look alike but lie 3600 seconds apart, and without the flag the way back through
  // NetworkSecondsOf could not tell them apart. The pointer type is non-const, unlike the
  // parameters here.
  static Structures::LocalTime* LocalTimeOfNetworkSeconds(int64_t seconds);
  // The local time `seconds` of real time after `start`: the end of a
  // programme or a recording across a daylight-saving change too.
  static Structures::LocalTime* LocalTimeAfter(const Structures::LocalTime* start, int64_t seconds);

  // TV timers and the edit buffer.
  Structures::TimerData* OnSetActiveTimerId(int32_t id);
  int32_t OnGetActiveTimerId() const { return ActiveTimerId; }
  int32_t GetFirstAvailableTimerId();
  bool IsTimerValid(int32_t id);
  // Seven bool arguments, starting with Sunday, become one mask. The order is the only thing that
  // gives each flag its day.
  int32_t GetDaysOfWeek(bool sunday, bool monday, bool tuesday, bool wednesday, bool thursday, bool friday,
                        bool saturday) const;
  // The day is itself a mask bit, not an index. With a mask of 5, day 4 gives true and day 2 gives
  // false; day 0 is never active.
  bool IsWeekDayActive(int32_t mask, int32_t day) const { return (mask & day) != 0; }
  // Stores the hour in the object and nothing more. Neither this nor OnSetTimerMin goes through
  // SetTimerProperty, so the values reach a TimerData only when other code copies them there.
  void OnSetTimerHour(int32_t hour) { TimerHour = hour; }
  int32_t OnGetTimerHour() const { return TimerHour; }
  void OnSetTimerMin(int32_t minute) { TimerMin = minute; }
  int32_t OnGetTimerMin() const { return TimerMin; }
  void OnSetEnableTimer(int32_t value);
  int32_t OnGetEnableTimer();
  void OnSetTimerSource(int32_t value);
  void OnSetTimerDuration(int32_t value);
  int32_t OnGetTimerDuration();
  void OnSetTimerDaysOfWeek(int32_t value);
  int32_t OnGetTimerDaysOfWeek();
  void OnSetTimerChannel(int32_t packed);
  void OnSetTimerStartTime(Structures::LocalTime* time);
  Structures::LocalTime* OnGetTimerStartTime();
  void OnSetTimerTimesType(int32_t value);
  int32_t OnGetTimerTimesType();
  void OnSetTimerSourceType(int32_t value);
  int32_t OnGetTimerSourceType();
  void OnSetTimerMapId(int32_t value);
  void OnSetTimerStartEarly(int32_t value);
  int32_t OnGetTimerStartEarly();
  void OnSetTimerEndDelay(int32_t value);
  int32_t OnGetTimerEndDelay();

  // Application count-down slots.
  static constexpr int32_t CountDownSlots = 10;
  // Slots run from 0 to 9, the size of the arrays behind them. CountDownTimer has a period of
  // 60000 ms, so one tick is a minute and 30 minutes take 30 ticks. The reference names the
  // property that belongs to the slot.
  void SetApplicationTimer(int32_t slot, int32_t minutes, XRef property);
  int32_t GetApplicationTimer(int32_t slot) const;
  // The default argument lets this be called directly as well as from the timer's trigger, which
  // passes a sender.
  void ApplicationTimerOut(XObject* sender = nullptr);
  void SetSleepTimer(int32_t minutes);
  // Slot 0 belongs to the sleep timer, so another count-down must not use it. OnGetRemainSleepTime
  // reads a separate field.
  int32_t GetSleepTimer() const { return GetApplicationTimer(0); }
  int32_t OnGetRemainSleepTime() { return RemainSleepTime; }
  int32_t OnGetRemainScreenSaverTime() { return RemainScreenSaverTime; }
  void OnSetRemainScreenSaverTime(int32_t minutes);

  // Reset, language, standby and firmware version.
  void ResetSetup();
  void ResetChannel();
  void ResetSource();
  void SetLanguage(int32_t language);
  int32_t Standby(int32_t mode, int32_t reason);
  XString GetFirmwareVersion();

  // Fields, in declaration order.
  bool IsFrozen = false;
  bool TimerEditing = true;
  // Starts true, and EnableRecordLastChannel sets it true again, either directly or when the
  // five-second timer expires.
  bool LastChannelRecording = true;
  bool LastChannelToggling = false;
  bool OSDLock = false;
  Ew::Ref<Core::Group> Root;
  Ew::String VersionText;
  int32_t Window = 0;
  int32_t AnimationCount = 0;
  // Initialize fills only LastChannel. This reference and OlderLastChannel can be empty and need a
  // null test before use.
  Ew::Ref<Structures::VirtualChannel> LastChannelTarget;
  Ew::Ref<Structures::VirtualChannel> OlderLastChannel;
  Ew::Ref<Structures::VirtualChannel> LastChannel;
  // The timer gets this object as its first argument while the object is still being built. Its
  // times and trigger are set later, in the constructor body, when all fields exist.
  Core::Timer RecordLastChannelTimer{this, 0};
  int32_t SavedCCState = 0;
  // The zeros are only starting values, not settings read from the device. Several inline readers
  // above bypass these fields altogether, so do not take a field as the current setting without
  // looking at its reader.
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
  // Starts at -1 and not 0, which keeps "no source yet" apart from a source numbered 0.
  int32_t LastSource = -1;
  int32_t CurrentChannel = 0;
  Core::Timer CountDownTimer{this, 0};
  // Shares its index with CountDownRefs: entry n of both belongs to slot n. Both sizes are written
  // as 10, so a change to CountDownSlots has to be repeated here and on the next line.
  int32_t CountDownValues[10] = {};
  XRef CountDownRefs[10];
  int32_t RemainSleepTime = 0, GameMode = 0, VDECSensitivity = 0, MutePreference = 0, AutoVolumeLevel = 0,
          SRSTruVolume = 0, SRSTruSurround = 0, SSTruVolume = 0, SSTruSurround = 0, DigitalPreference = 0,
          LipSync = 0, AdvancedCCMode = 0, CCPreference = 0, BlockUnratedContent = 0;
  Ew::Ref<Structures::LocalTime> TimerStartTime;
  int32_t TimerTimesType = 0, RemainScreenSaverTime = 0, TimerSourceType = 0, ActiveTimerId = 0, TimerMapId = 0,
          TimerStartEarly = 0, TimerEndDelay = 0, HDMIAudioOutput = 0;

 private:
  // Adapts EnableRecordLastChannel to the signature a timer trigger needs; the sender is ignored
  // and so is the result.
  void OnRecordLastChannelTimer(XObject* sender);
  // Channel-acquired event into the root, when there is one.
  void DispatchChannelAcquired(int32_t window, int32_t major, int32_t minor, int32_t reason);
  // Allocates a fresh object on each call, so changing one result does not affect another. The
  // numbers are stored unchecked, which lets Initialize ask for -1/-1.
  Structures::VirtualChannel* NewChannel(int32_t major, int32_t minor);
  void ChangePhysicalChannels(int32_t ring, int32_t physical, bool add);
  // The timer properties: the edit buffer while a dialog edits, otherwise the
  // active timer read and written back.
  typedef void (*TimerWrite)(Structures::TimerData* timer, int32_t value);
  // Plain function pointers, so a lambda passed here must not capture anything. Whatever it needs
  // has to come from the timer or the value.
  typedef int32_t (*TimerRead)(const Structures::TimerData* timer);
  // The field is passed by reference, so one routine can serve many timer properties. Give the
  // reader and the writer of a property the same field and the same TimerData member, or the two
  // will disagree.
  void SetTimerProperty(int32_t& cached, int32_t value, TimerWrite write);
  int32_t GetTimerProperty(int32_t& cached, TimerRead read);
};

}  // namespace Wrapper
