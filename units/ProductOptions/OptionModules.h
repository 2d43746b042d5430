// The product's option modules 0x81 to 0x87. Each is built from its table of
// rows like modules 1 to 4; the methods here are the handlers no shared rule
// covers: lists prepared from the set's state and texts computed at use.
//
// A prepared list keeps what its last preparation found (which source
// entries, services or tracks) and makes its texts from that, so a language
// change shows the same choices in the new language.
#pragma once

#include "units/OptionDatabase/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"

namespace SkinBin {

class Wrapper;

class ProductOptionModule : public ::OptionDatabase::OptionModuleClass {
  EW_CLASS()
 public:
  ProductOptionModule(XObject* link = nullptr, XHandle argument = 0);

  // Text of the row's choice list at Id, courier Value the stored value of
  // that choice.
  void MappedChoiceData(XObject* sender);

 protected:
  // The device interface the options bind, null without a device link.
  SkinBin::Wrapper* Set() const;
  XRef Bind(::OptionDatabase::Property property) const;
  static void Courier(::OptionDatabase::OptionDataClass* option, XString text, int32_t value);
  // A tuner source showing a digital channel.
  bool IsDigitalProgramme() const;
};

// 0x81: picture, motion, noise, white balance, picture mode and size.
class CustomPictureModule1 : public ProductOptionModule {
  EW_CLASS()
 public:
  static constexpr uint32_t Number = 0x81;
  static constexpr int32_t Capacity = 33;
  static constexpr int32_t ListSize = 8;
  CustomPictureModule1(XObject* link = nullptr, XHandle argument = 0,
                       const ::OptionDatabase::DeviceLink* device = nullptr);
  void EwReInit() override;

  // Picture modes 1 to 7: the automatic mode is never offered.
  void PictureMode_Initialize(XObject* sender);
  void PictureMode_Id2Val(XObject* sender);
  void PictureMode_Val2Id(XObject* sender);
  void PictureMode_GetData(XObject* sender);
  // The sizes the current signal allows, bound to the view mode or the
  // preferred view mode.
  void PictureSize_Initialize(XObject* sender);
  void PictureSize_Id2Val(XObject* sender);
  void PictureSize_Val2Id(XObject* sender);
  void PictureSize_GetData(XObject* sender);

  Ew::Ref<::OptionDatabase::OptionDataClass> Items[Capacity];
  std::array<::OptionDatabase::OptionDataClass, Capacity> Options =
      ::OptionDatabase::EmbeddedOptions<Capacity>(this);
  // The active lists and the source entry each position came from (-1: the
  // construction entry).
  Ew::String ModeTexts[ListSize];
  int32_t ModeValues[ListSize] = {};
  int32_t ModeOrigin[ListSize] = {};
  Ew::String SizeTexts[ListSize];
  int32_t SizeValues[ListSize] = {};
  int32_t SizeOrigin[ListSize] = {};

 private:
  void MakeListTexts();
};

// 0x82: mute variants, sound enhancements, amplifier, audio tracks.
class CustomAudioModule : public ProductOptionModule {
  EW_CLASS()
 public:
  static constexpr uint32_t Number = 0x82;
  static constexpr int32_t Capacity = 8;
  static constexpr int32_t TrackCapacity = 16;
  CustomAudioModule(XObject* link = nullptr, XHandle argument = 0,
                    const ::OptionDatabase::DeviceLink* device = nullptr);
  void EwReInit() override;

  // Mono, Stereo and SAP on an analog programme, else the digital tracks.
  void MTSKey_Initialize(XObject* sender);
  void MTSKey_GetData(XObject* sender);

  Ew::Ref<::OptionDatabase::OptionDataClass> Items[Capacity];
  std::array<::OptionDatabase::OptionDataClass, Capacity> Options =
      ::OptionDatabase::EmbeddedOptions<Capacity>(this);
  Ew::String TrackTexts[TrackCapacity];
  // What the last preparation found: -1 analog, else the number of digital
  // tracks, whose language codes follow.
  int32_t DigitalTracks = -1;
  Ew::String TrackLanguages[TrackCapacity];

 private:
  void MakeTrackTexts();
};

// 0x83: country, timers, picture-in-picture, recording timers, guide service.
class ApplicationSetupModule : public ProductOptionModule {
  EW_CLASS()
 public:
  static constexpr uint32_t Number = 0x83;
  static constexpr int32_t Capacity = 34;
  static constexpr int32_t PipCapacity = 8;
  ApplicationSetupModule(XObject* link = nullptr, XHandle argument = 0,
                         const ::OptionDatabase::DeviceLink* device = nullptr);
  void EwReInit() override;

  // "hh : mm" of a number of minutes.
  void TimerTime_GetData(XObject* sender);
  // The stored repetition 1 to 5 in the courier.
  void TimerTimesType_GetData(XObject* sender);
  void TimeshiftDuration_GetData(XObject* sender);
  // The on-timer input (the first two sources) and the picture-in-picture
  // input (the sources window 1 can show).
  void OnTimerInput_Initialize(XObject* sender);
  void OnTimerInput_GetData(XObject* sender);
  void OnTimerInput_Id2Val(XObject* sender);
  void OnTimerInput_Val2Id(XObject* sender);
  // The on-timer's and the guide's channels, from the device's channel table.
  void Channel_Initialize(XObject* sender);
  void Channel_GetData(XObject* sender);
  void Channel_Id2Val(XObject* sender);
  void Channel_Val2Id(XObject* sender);

  Ew::Ref<::OptionDatabase::OptionDataClass> Items[Capacity];
  std::array<::OptionDatabase::OptionDataClass, Capacity> Options =
      ::OptionDatabase::EmbeddedOptions<Capacity>(this);
  int32_t PipSources[PipCapacity] = {0, 1, 2, 3, 4};
  Ew::String DurationTexts[5];

 private:
  void MakeDurationTexts();
  int32_t SourceIndexOf(::OptionDatabase::OptionDataClass* option, int32_t choice) const;
};

// 0x84: 3D, locks, LEDs, remote control, channel-browser lists.
class PreferencesModule1 : public ProductOptionModule {
  EW_CLASS()
 public:
  static constexpr uint32_t Number = 0x84;
  static constexpr int32_t Capacity = 25;
  static constexpr int32_t ListCount = 7;
  PreferencesModule1(XObject* link = nullptr, XHandle argument = 0,
                     const ::OptionDatabase::DeviceLink* device = nullptr);
  void EwReInit() override;

  // The channel-browser lists offered on the current source.
  void CurrentCBList_Initialize(XObject* sender);
  void CurrentCBList_Id2Val(XObject* sender);
  void CurrentCBList_Val2Id(XObject* sender);
  void CurrentCBList_GetData(XObject* sender);

  Ew::Ref<::OptionDatabase::OptionDataClass> Items[Capacity];
  std::array<::OptionDatabase::OptionDataClass, Capacity> Options =
      ::OptionDatabase::EmbeddedOptions<Capacity>(this);
  Ew::String ListTexts[ListCount];
  int32_t ListValues[ListCount] = {};
  int32_t ListOrigin[ListCount] = {};

 private:
  void MakeListTexts();
};

// 0x85: shared inputs, HDMI, digital audio, automatic input, model, captions.
class PreferencesModule2 : public ProductOptionModule {
  EW_CLASS()
 public:
  static constexpr uint32_t Number = 0x85;
  static constexpr int32_t Capacity = 19;
  static constexpr int32_t KeyCapacity = 11;
  PreferencesModule2(XObject* link = nullptr, XHandle argument = 0,
                     const ::OptionDatabase::DeviceLink* device = nullptr);
  void EwReInit() override;

  void RearShared_Initialize(XObject* sender);
  void RearShared_GetData(XObject* sender);
  // "--" or a source, per kind of device.
  void AutoInput_Initialize(XObject* sender);
  void AutoInput_GetData(XObject* sender);
  void AutoInput_Id2Val(XObject* sender);
  void AutoInput_Val2Id(XObject* sender);
  void TVModelId_GetData(XObject* sender);
  // The caption services of the current programme.
  void CCKey_Initialize(XObject* sender);
  void CCKey_Id2Val(XObject* sender);
  void CCKey_Val2Id(XObject* sender);
  void CCKey_GetData(XObject* sender);

  Ew::Ref<::OptionDatabase::OptionDataClass> Items[Capacity];
  std::array<::OptionDatabase::OptionDataClass, Capacity> Options =
      ::OptionDatabase::EmbeddedOptions<Capacity>(this);
  Ew::String RearTexts[2];
  bool RearIsNerith = false;
  Ew::String KeyTexts[KeyCapacity];
  int32_t KeyValues[KeyCapacity] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Per position: the language code found by the last preparation (null for
  // none) and whether the service is an easy-reader one.
  Ew::String KeyLanguages[KeyCapacity];
  bool KeyEasyReader[KeyCapacity] = {};
  // 0 analog (or construction), 1 digital services, 2 digital without any.
  int32_t KeyMode = 0;

 private:
  void MakeRearTexts();
  void MakeKeyTexts();
  int32_t Kind(::OptionDatabase::OptionDataClass* option) const;
};

// 0x86: media player and recording-list settings.
class MediaPlayerModule : public ProductOptionModule {
  EW_CLASS()
 public:
  static constexpr uint32_t Number = 0x86;
  static constexpr int32_t Capacity = 17;
  MediaPlayerModule(XObject* link = nullptr, XHandle argument = 0,
                    const ::OptionDatabase::DeviceLink* device = nullptr);

  // The question starts on "Yes" each time it is shown.
  void SelectYesNo_Initialize(XObject* sender);

  Ew::Ref<::OptionDatabase::OptionDataClass> Items[Capacity];
  std::array<::OptionDatabase::OptionDataClass, Capacity> Options =
      ::OptionDatabase::EmbeddedOptions<Capacity>(this);
};

// 0x87: base-colour adjustment, adjustment centres, service white balance.
class CustomPictureModule2 : public ProductOptionModule {
  EW_CLASS()
 public:
  static constexpr uint32_t Number = 0x87;
  static constexpr int32_t Capacity = 28;
  CustomPictureModule2(XObject* link = nullptr, XHandle argument = 0,
                       const ::OptionDatabase::DeviceLink* device = nullptr);

  Ew::Ref<::OptionDatabase::OptionDataClass> Items[Capacity];
  std::array<::OptionDatabase::OptionDataClass, Capacity> Options =
      ::OptionDatabase::EmbeddedOptions<Capacity>(this);
};

}  // namespace SkinBin
