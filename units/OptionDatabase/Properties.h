// The device-interface properties that the options of modules 1 to 4 bind,
// named as the device interface names them.
#pragma once

#include <cstdint>

namespace OptionDatabase {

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
  X(WPSPinMode)

enum class Property : uint8_t {
  None,
#define OPTION_DATABASE_PROPERTY_ENUM(name) name,
  OPTION_DATABASE_PROPERTIES(OPTION_DATABASE_PROPERTY_ENUM)
#undef OPTION_DATABASE_PROPERTY_ENUM
      Count
};

// The property's name; "" for None.
const char* PropertyName(Property property);

}  // namespace OptionDatabase
