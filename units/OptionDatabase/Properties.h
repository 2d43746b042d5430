// The device-interface properties that the options bind, named as the device
// interface names them: those of modules 1 to 4, then the product modules'.
#pragma once

#include <cstdint>

namespace OptionDatabase {

// Keeps one list of names and turns it into the numbers of the Property type. The list is a macro
// that takes another macro, X, and applies it to one name after another, so code that needs
// something per property can expand the same list instead of repeating it. The enum below is such
// an expansion, with None before the names and Count after them. A property's number is therefore
// its place in the list. A new entry needs a name that is a valid identifier, not yet used here
// and different from None and Count.
#define OPTION_DATABASE_PROPERTIES(X)                                                                       \
  X(VideoPreset) X(Backlight) X(Contrast) X(Brightness) X(Color) X(Tint) X(Sharpness) X(ColorTemperature)  \
  X(DigitalNR) X(CinemaMode) X(Red_Offset) X(Green_Offset) X(Blue_Offset) X(Red_Gain) X(Green_Gain)       \
  X(Blue_Gain) X(AnalogNR) X(DynamicContrast) X(SuperResolutionStatus) X(ColorManager) X(GameMode)         \
  X(VerticalPosition) X(HorizontalPosition) X(VerticalSize) X(HorizontalSize) X(VGAPhase) X(FrcMode)       \
  X(FrcFilm) X(FrcVideo) X(VDECSensitivity)                                                                 \
  X(MTS) X(Balance) X(Bass) X(Treble) X(Volume) X(AudysseyEQ) X(DynamicVolume) X(AudioEffect)              \
  X(EqualizerPreset) X(SpdifFormat) X(MutePreference) X(AutoVolumeLevel) X(SRSTruVolume) X(SRSTruSurround) \
  X(SSTruVolume) X(SSTruSurround) X(DigitalPreference) X(LipSync) X(Mute) X(HDMIAudioOutput)               \
  X(EnableTimer) X(TimeZone) X(DaylightSavingTime) X(MenuLanguage) X(AntCableIn) X(AutoAspect) X(Stretch43) \
  X(PanelLock) X(ParentalLocks) X(ClosedCaptionState) X(BasicCCMode) X(CC708_FontSize) X(CC708_FontStyle)  \
  X(CC708_EdgeType) X(CC708_EdgeColor) X(CC708_FontColor) X(CC708_FontOpacity) X(CC708_BgColor)            \
  X(CC708_BgOpacity) X(CC708_WinJustification) X(CC708_WinColor) X(CC708_WinOpacity) X(AdditiveScan)      \
  X(AddAnalog) X(AddDigital) X(AdvancedCCMode) X(CCPreference) X(BlockUnratedContent) X(ScreenSaverDelay)  \
  X(EnableUlmar) X(TVAutoPower) X(AutoStandby) X(AmplifierControl) X(SpeakerPreference) X(NetworkType)     \
  X(WPSConfiguration) X(Authentication) X(Encryption) X(Enhanced11N) X(AutoSetup) X(ConnectMode)          \
  X(WPSPinMode)                                                                                              \
  X(Lorvex) X(BacklightAuto) X(AutoBrightnessSensor) X(AutoBrightnessSetting) X(RoomLighting) X(Brevix)    \
  X(Mirvane240) X(Mirvane) X(RGBFilterRed) X(RGBFilterGreen) X(RGBFilterBlue) X(FilmStabilization240)      \
  X(FilmStabilization) X(WB_WindowDisplay) X(WB_SettingType) X(TestPattern) X(WB_Ire) X(WB_Red) X(WB_Green) \
  X(WB_Blue) X(SuperResolutionLevel) X(StaticGamma) X(ViewMode) X(PreferViewMode) X(KVN_CinemaMode)        \
  X(HDMIOutput) X(VoiceEnhancement) X(DynamicBassBoost) X(DynamicRangeControl) X(AmplifierVolume)          \
  X(AmplifierMute) X(QuickSpeakerPreference) X(MTSKey) X(MTSKeyDigital) X(RedHue) X(RedSaturation)         \
  X(RedBrightness) X(GreenHue) X(GreenSaturation) X(GreenBrightness) X(BlueHue) X(BlueSaturation)          \
  X(BlueBrightness) X(YellowHue) X(YellowSaturation) X(YellowBrightness) X(MagentaHue) X(MagentaSaturation) \
  X(MagentaBrightness) X(CyanHue) X(CyanSaturation) X(CyanBrightness) X(BrightnessCenter) X(ColorCenter)   \
  X(BasebandTint) X(ContrastMax) X(SRV_Red_Offset) X(SRV_Green_Offset) X(SRV_Blue_Offset) X(SRV_Red_Gain)  \
  X(SRV_Green_Gain) X(SRV_Blue_Gain) X(CurrentPhysicalChannel) X(Country) X(Location) X(SleepIndex)        \
  X(ChannelTuningMode) X(Zorvik) X(USBSDAutoStart) X(StickerDemo) X(TimerSource) X(OnTimerLED)             \
  X(TimerChannel) X(OnTimerVolume) X(OnTimerTime) X(CurrentChannel) X(PipSource) X(PipSize) X(PipMode)     \
  X(PipAudio) X(TimerTimesType) X(TimeshiftDuration) X(WindowHPos) X(WindowVPos) X(WindowHSize)            \
  X(WindowVSize) X(TimerMapId) X(TimerStartEarly) X(TimerEndDelay) X(Tuner1RecordAll) X(Tuner2RecordAll)   \
  X(EPGTuningMode) X(EPGDataService) X(EPGSelection) X(DisplayLED) X(ThreeDAutoStart) X(ThreeDStartMessage) \
  X(ThreeDLock) X(ThreeDTimerLock) X(InputLock) X(MediaRenderer) X(DMC_AccessControl)                      \
  X(HDMIInformationDisplay) X(PowerLed) X(IRControl) X(Navigation) X(HistoryList) X(AntCableList)          \
  X(InputsList) X(FavoritesList) X(UlmarLinkList) X(EnableRatingBlock) X(PallixIndex) X(CurrentCBList)     \
  X(ThreeDDepth) X(ThreeD_EnableTimer) X(ThreeD_DisplayInfo) X(ThreeD_LeftRightImage) X(TVPowerOnControl)  \
  X(EnableDlna) X(SideSharedAudio) X(RearSharedAudio) X(SharedPCInput) X(HDMI_EnableContentType)           \
  X(HDMI_Quillet) X(HDMI_RGBRange) X(HDMI_InputMode) X(DigitalAudioOutput) X(EnableAutoInput)              \
  X(AutomaticPowerDown) X(AutoInputTV) X(AutoInputCableSat) X(AutoInputBDDVD) X(AutoInputAUX) X(TVModelId) \
  X(CCKey) X(CCKeyDigital) X(MM_SortMode) X(MM_IntervalTime) X(Photo_Repeat) X(Movie_Repeat)              \
  X(Music_Repeat) X(TV_Auto_PowerOn) X(TV_Auto_PowerOff) X(Max_Volume_Setup) X(BackgroundMusicOnOff)       \
  X(PhotoBrowseMode) X(EnablePopMessage) X(ForwardSkipTime) X(BackwardSkipTime) X(PlaybackSortType)        \
  X(Playback_Repeat)

// None takes 0, so the first name, VideoPreset, is 1, Backlight is 2 and DigitalNR, the ninth
// name, is 9. Count follows the last name and is one more than the number of names, which makes it
// the right size for an array indexed by Property with None included. A name inserted in the
// middle raises the number of those after it, so a number kept outside the program would then mean
// another property. Adding at the end moves Count alone.
enum class Property : uint16_t {
  None,
// The comma belongs to the helper, because the list separates its entries with spaces. X(Mute),
// for instance, becomes "Mute,". The helper is undefined right after its use, so that another
// expansion can define its own without a clash.
#define OPTION_DATABASE_PROPERTY_ENUM(name) name,
  // Expands to the whole run from VideoPreset to Playback_Repeat, each with its comma, so Count
  // can follow directly. In the list, a line that is continued must end in a backslash; without it
  // the macro would stop there and the remaining entries would be compiled as ordinary code.
  OPTION_DATABASE_PROPERTIES(OPTION_DATABASE_PROPERTY_ENUM)
#undef OPTION_DATABASE_PROPERTY_ENUM
      Count
};

// The property's name; "" for None.
const char* PropertyName(Property property);

}  // namespace OptionDatabase
