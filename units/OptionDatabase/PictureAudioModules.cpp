// The picture and audio option tables and the picture module's own handlers.
#include "OptionTextsStrings.h"
#include "units/OptionDatabase/OptionDatabase.h"
#include "units/Wrapper/Wrapper.h"
#include "units/Constants/SourceTypes.h"

namespace OptionDatabase {

EW_DEFINE_CLASS(OptionDatabase::PictureModule, OptionDatabase::OptionModuleClass)
EW_DEFINE_CLASS(OptionDatabase::AudioModule, OptionDatabase::OptionModuleClass)

namespace {

// Texts named through TR are fetched again on a language change, while Fixed ones keep the wording
// given here.
#define TR(name) Translated(OptionTexts::name)

constexpr TextSource PictureModeTexts[] = {TR(MODE_LUMIVO), TR(MODE_SPORTS), TR(MODE_STANDARD), TR(MODE_MOVIE_1),
                                           TR(MODE_MOVIE_2), TR(MODE_STORE), TR(MODE_GAME), TR(MODE_PC)};
// The values equal their indexes, yet supplying them selects the table handlers: a property value
// of 9 then leaves Id unchanged, where the offset rule would set it to 9.
constexpr int32_t PictureModeValues[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr ChoiceList PictureModes{PictureModeTexts, 8, PictureModeValues};

constexpr TextSource ColorTempTexts[] = {Fixed("Normal"), Fixed("Cool1"), Fixed("Cool2"), Fixed("Warm"),
                                         Fixed("Custom"), Fixed("Cool"), Fixed("Computer")};
// With no value array and Offset 0 the property value is itself the index, so the order of the
// texts matters: value 3 shows "Warm".
constexpr ChoiceList ColorTemps{ColorTempTexts, 7};

constexpr TextSource VDECTexts[] = {TR(VDEC_DEFAULT), TR(VDEC_MORE_3D), TR(VDEC_LESS_3D)};
constexpr ChoiceList VDECSensitivities{VDECTexts, 3};

// Source type 6 and frame-rate code 13 are the device interface's numbers.
constexpr int32_t FrameRate75Hz = 13;

// Columns are position, caption, number of choices, choice list, property, offset and display
// kind, then optional handlers for GetData, Initialize, Val2Id and Id2Val. Sliders have 0 choices
// because their range comes from the device. For a row with a choice list the count must agree
// with the list's length. An offset shifts the stored value so that the index can be centred on
// zero: the clock phase has 15, so value 15 becomes index 0 and value 10 becomes -5.
constexpr ItemRow PictureRows[] = {
    {0, TR(PICTURE_MODE), 8, &PictureModes, Property::VideoPreset, 0, Display::Choices},
    {1, TR(BACKLIGHT), 0, nullptr, Property::Backlight, 0, Display::Slider},
    {2, TR(CONTRAST), 0, nullptr, Property::Contrast, 0, Display::Slider},
    {3, TR(BRIGHTNESS), 0, nullptr, Property::Brightness, 50, Display::Slider},
    {4, TR(COLOR), 0, nullptr, Property::Color, 50, Display::Slider},
    {5, TR(HUE), 0, nullptr, Property::Tint, 0, Display::Slider},
    {6, TR(SHARPNESS), 0, nullptr, Property::Sharpness, 50, Display::Slider},
    {7, TR(COLOR_TEMPERATURE), 7, &ColorTemps, Property::ColorTemperature, 0, Display::Choices},
    {8, TR(MPEG_NR), 4, nullptr, Property::DigitalNR, 0, Display::OLMH},
    {9, TR(CINEMA_MODE), 2, nullptr, Property::CinemaMode, 0, Display::OffOn},
    {10, TR(RED_OFFSET), 0, nullptr, Property::Red_Offset, 0, Display::Slider},
    {11, TR(GREEN_OFFSET), 0, nullptr, Property::Green_Offset, 0, Display::Slider},
    {12, TR(BLUE_OFFSET), 0, nullptr, Property::Blue_Offset, 0, Display::Slider},
    {13, TR(RED_GAIN), 0, nullptr, Property::Red_Gain, 0, Display::Slider},
    {14, TR(GREEN_GAIN), 0, nullptr, Property::Green_Gain, 0, Display::Slider},
    {15, TR(BLUE_GAIN), 0, nullptr, Property::Blue_Gain, 0, Display::Slider},
    {16, TR(DNR), 4, nullptr, Property::AnalogNR, 0, Display::OLMH},
    {17, TR(DYNAMIC_CONTRAST), 0, nullptr, Property::DynamicContrast, 0, Display::Slider},
    {18, TR(EDGE_ENHANCER), 2, nullptr, Property::SuperResolutionStatus, 0, Display::OffOn},
    {19, TR(VANTREL), 2, nullptr, Property::ColorManager, 0, Display::OffOn},
    {20, Fixed("Game Mode"), 2, nullptr, Property::GameMode, 0, Display::OffOn},
    {21, TR(VERTICAL_POSITION), 0, nullptr, Property::VerticalPosition, 0, Display::Slider, nullptr,
     &Handler<&PictureModule::VerticalPosition_Initialize>, &Handler<&PictureModule::VerticalPosition_Val2Id>,
     &Handler<&PictureModule::VerticalPosition_Id2Val>},
    {22, TR(HORIZONTAL_POSITION), 0, nullptr, Property::HorizontalPosition, 10, Display::Slider, nullptr, nullptr,
     &Handler<&PictureModule::HorizontalPosition_Val2Id>, &Handler<&PictureModule::HorizontalPosition_Id2Val>},
    {23, NoText, 0, nullptr, Property::VerticalSize, 0, Display::Slider},
    {24, TR(SAMPLING_CLOCK), 0, nullptr, Property::HorizontalSize, 0, Display::Slider},
    {25, TR(CLOCK_PHASE), 0, nullptr, Property::VGAPhase, 15, Display::Slider},
    {26, Fixed("FRC Setting"), 2, nullptr, Property::FrcMode, 0, Display::OffOn},
    {27, Fixed("FRC Film"), 0, nullptr, Property::FrcFilm, 0, Display::Slider},
    {28, Fixed("FRC Video"), 0, nullptr, Property::FrcVideo, 0, Display::Slider},
    {29, Fixed("VDEC Sensitivity"), 3, &VDECSensitivities, Property::VDECSensitivity, 0, Display::Choices},
};

constexpr TextSource MTSTexts[] = {TR(MTS_MONO), TR(MTS_STEREO), TR(MTS_SAP)};
constexpr ChoiceList MTSModes{MTSTexts, 3};
constexpr TextSource AudioEffectTexts[] = {TR(EFFECT_BASIC), TR(EFFECT_AUDYSSEY), TR(EFFECT_SRS),
                                           TR(EFFECT_STUDIO_SOUND)};
constexpr ChoiceList AudioEffects{AudioEffectTexts, 4};
// Off is the first entry, so property value 0 shows it and the presets follow from 1.
constexpr TextSource EqualizerTexts[] = {TR(OFF), TR(EQ_FLAT), TR(EQ_ROCK), TR(EQ_POP), TR(EQ_CLASSICAL), TR(EQ_JAZZ)};
constexpr ChoiceList Equalizers{EqualizerTexts, 6};
constexpr TextSource SpdifTexts[] = {TR(SPDIF_PCM), TR(SPDIF_AC3), TR(NONE)};
constexpr ChoiceList SpdifFormats{SpdifTexts, 3};
constexpr TextSource MutePreferenceTexts[] = {TR(MUTE_INTERNAL), TR(MUTE_ALL)};
constexpr ChoiceList MutePreferences{MutePreferenceTexts, 2};
constexpr TextSource LanguageTexts[] = {TR(LANGUAGE_ENGLISH), TR(LANGUAGE_SPANISH), TR(LANGUAGE_FRENCH)};
constexpr ChoiceList DigitalPreferences{LanguageTexts, 3};
// Choice 0 has no text, so a value of 0 shows nothing and a value of 1 shows the mute text.
constexpr TextSource MuteTexts[] = {NoText, TR(MUTE)};
constexpr ChoiceList MuteStates{MuteTexts, 2};
constexpr TextSource HDMIAudioTexts[] = {TR(SPDIF_PCM), Fixed("Pass Through")};
constexpr ChoiceList HDMIAudioOutputs{HDMIAudioTexts, 2};

// No row here has a value array or a custom handler, so every mapping is the plain offset rule.
// Bass at value 50 has index 0, and lip sync with Offset 3 turns value 0 into -3. The three
// choices of dynamic volume match the off, low and high texts.
constexpr ItemRow AudioRows[] = {
    {0, TR(MTS), 3, &MTSModes, Property::MTS, 0, Display::Choices},
    {1, TR(BALANCE), 0, nullptr, Property::Balance, 0, Display::Slider},
    {2, TR(BASS), 0, nullptr, Property::Bass, 50, Display::Slider},
    {3, TR(TREBLE), 0, nullptr, Property::Treble, 50, Display::Slider},
    {4, TR(VOLUME), 0, nullptr, Property::Volume, 0, Display::Slider},
    {5, TR(AUDYSSEY_EQ), 2, nullptr, Property::AudysseyEQ, 0, Display::OffOn},
    {6, TR(DYNAMIC_VOLUME), 3, nullptr, Property::DynamicVolume, 0, Display::OLH},
    {7, TR(AUDIO_EFFECT), 4, &AudioEffects, Property::AudioEffect, 0, Display::Choices},
    {8, TR(EQUALIZER), 6, &Equalizers, Property::EqualizerPreset, 0, Display::Choices},
    {9, TR(OPTICAL_OUT), 3, &SpdifFormats, Property::SpdifFormat, 0, Display::Choices},
    {10, TR(MUTE_PREFERENCE), 2, &MutePreferences, Property::MutePreference, 0, Display::Choices},
    {11, TR(AUTO_VOLUME_LEVEL), 2, nullptr, Property::AutoVolumeLevel, 0, Display::OffOn},
    {12, TR(SRS_TRUVOLUME), 2, nullptr, Property::SRSTruVolume, 0, Display::OffOn},
    {13, TR(SRS_TRUSURROUND), 2, nullptr, Property::SRSTruSurround, 0, Display::OffOn},
    {14, TR(SS_TRUVOLUME), 2, nullptr, Property::SSTruVolume, 0, Display::OffOn},
    {15, TR(SS_TRUSURROUND_HD), 2, nullptr, Property::SSTruSurround, 0, Display::OffOn},
    {16, TR(MTS), 3, &DigitalPreferences, Property::DigitalPreference, 0, Display::Choices},
    {17, TR(LIP_SYNC), 0, nullptr, Property::LipSync, 3, Display::Slider},
    {18, NoText, 2, &MuteStates, Property::Mute, 0, Display::Choices},
    {19, Fixed("HDMI Output"), 2, &HDMIAudioOutputs, Property::HDMIAudioOutput, 0, Display::Choices},
};

#undef TR

}  // namespace

// The extern declaration in Modules.h gives these constants external linkage, which lets other
// units reach rows that are private to this one. The count follows the array, so a new row needs
// no second edit here, but Capacity must grow with it.
const ModuleTable PictureTable{PictureRows, sizeof PictureRows / sizeof PictureRows[0]};
const ModuleTable AudioTable{AudioRows, sizeof AudioRows / sizeof AudioRows[0]};

PictureModule::PictureModule(XObject* link, XHandle argument, const DeviceLink* device)
    : OptionModuleClass(link, argument) {
  // Items and Options are fully constructed by the time this body runs, as Build requires. The
  // table's 30 rows fill the capacity exactly, so one more row would trigger the panic in Build.
  Build(Number, PictureTable.Rows, PictureTable.Count, Items, Options.data(), Capacity, device);
}

// Has to run before the two vertical mappings, and again after a source change. The row starts
// with Offset 0, which neither mapping recognises, so until then they leave Value and Id as they
// are. Without a device the previous Offset stays.
void PictureModule::VerticalPosition_Initialize(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  ::Wrapper::Wrapper* device = Device() && Device()->Device ? Device()->Device() : nullptr;
  if (!option || !device) return;
  if (device->GetSourceType(device->GetCurrentSource(0)) == Constants::SOURCE_TYPE_VGA) {
    Structures::VideoContentInfo* video = device->GetVideoContentInfo(0);
    // Missing video information counts as any other frame rate and gives 10.
    option->Offset = video && video->FrameRate == FrameRate75Hz ? 8 : 10;
  } else {
    option->Offset = 5;
  }
}

// Offset acts here as a mode marker and is not added to the index. For 8 and 10 the centre is 50,
// so Id -3 stores 47; for 5 the centre is 16, so Id 2 stores 18.
void PictureModule::VerticalPosition_Id2Val(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  if (option->Offset == 8 || option->Offset == 10)
    option->Value = option->Id + 50;
  else if (option->Offset == 5)
    option->Value = option->Id + 16;
}

// Subtracts the same centre that Id2Val adds, so the two must be changed together: 47 returns to
// -3 in the VGA modes and 18 returns to 2 otherwise.
void PictureModule::VerticalPosition_Val2Id(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  if (option->Offset == 8 || option->Offset == 10)
    option->Id = option->Value - 50;
  else if (option->Offset == 5)
    option->Id = option->Value - 16;
}

void PictureModule::HorizontalPosition_Id2Val(XObject* sender) {
  // Id 4 stores 70, and the ends -10 and 10 store 0 and 100. The index is not clamped here.
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) option->Value = option->Id * 5 + 50;
}

void PictureModule::HorizontalPosition_Val2Id(XObject* sender) {
  // Integer division drops the remainder towards zero, so a value between steps moves towards the
  // centre: 43 gives -7 / 5 = -1, which Id2Val would store as 45.
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) option->Id = (option->Value - 50) / 5;
}

AudioModule::AudioModule(XObject* link, XHandle argument, const DeviceLink* device)
    : OptionModuleClass(link, argument) {
  // The 20 audio rows also fill their capacity exactly. Their slots all lead to handlers of the
  // base class, so this module needs none of its own.
  Build(Number, AudioTable.Rows, AudioTable.Count, Items, Options.data(), Capacity, device);
}

}  // namespace OptionDatabase
