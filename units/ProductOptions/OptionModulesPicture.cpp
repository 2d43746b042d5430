// The product modules' shared helpers, and the custom picture, custom audio
// and colour-adjust modules (0x81, 0x82, 0x87).
#include <algorithm>

#include "OptionModuleTextsStrings.h"
#include "OptionTextsStrings.h"
#include "units/ProductOptions/OptionModules.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Constants/SourceTypes.h"

namespace SkinBin {

EW_DEFINE_ABSTRACT_CLASS(SkinBin::ProductOptionModule, OptionDatabase::OptionModuleClass)
EW_DEFINE_CLASS(SkinBin::CustomPictureModule1, SkinBin::ProductOptionModule)
EW_DEFINE_CLASS(SkinBin::CustomAudioModule, SkinBin::ProductOptionModule)
EW_DEFINE_CLASS(SkinBin::CustomPictureModule2, SkinBin::ProductOptionModule)

using ::OptionDatabase::ChoiceList;
using ::OptionDatabase::Display;
using ::OptionDatabase::Fixed;
using ::OptionDatabase::Handler;
using ::OptionDatabase::ItemRow;
using ::OptionDatabase::NoText;
using ::OptionDatabase::OptionCourier;
using ::OptionDatabase::OptionDataClass;
using ::OptionDatabase::Property;
using ::OptionDatabase::TextSource;

namespace {

// TR takes a text from OptionModuleTexts and BASE from OptionTexts. The tables hold text sources
// rather than strings, so one constant table serves whatever language is current when the text is
// loaded.
#define TR(name) ::OptionDatabase::Translated(OptionModuleTexts::name)
#define BASE(name) ::OptionDatabase::Translated(OptionTexts::name)


// ---- 0x81
constexpr TextSource RoomLightingTexts[] = {BASE(OFF), BASE(AUTO), TR(LIGHT_INCANDESCENT), TR(LIGHT_FLUORESCENT)};
// The count is written by hand in these lists and must not exceed the length of the text array.
constexpr ChoiceList RoomLightings{RoomLightingTexts, 4};
constexpr TextSource NoiseTexts[] = {BASE(OFF), BASE(LOW), BASE(MIDDLE), BASE(HIGH), BASE(AUTO)};
constexpr ChoiceList NoiseReductions{NoiseTexts, 5};
constexpr TextSource SettingTypeTexts[] = {TR(WB_2P), TR(WB_10P)};
constexpr ChoiceList SettingTypes{SettingTypeTexts, 2};
constexpr TextSource Film240Texts[] = {BASE(OFF), BASE(MODE_STANDARD), BASE(MIDDLE), BASE(HIGH)};
constexpr ChoiceList Film240{Film240Texts, 4};
constexpr TextSource FilmAutoTexts[] = {BASE(OFF), BASE(MODE_STANDARD), TR(SMOOTH), BASE(AUTO)};
constexpr ChoiceList FilmAuto{FilmAutoTexts, 4};
// Shares the array of FilmAuto but stops after three texts, so row 15 offers Off, Standard and
// Smooth without Auto. Auto must therefore stay last in FilmAutoTexts.
constexpr ChoiceList Film{FilmAutoTexts, 3};
constexpr TextSource HDMIOutputTexts[] = {Fixed("720p"), Fixed("1080p")};
// Stored numbers by position: "720p" at position 0 stores 1 and "1080p" at position 1 stores 2.
// The array needs as many entries as there are texts.
constexpr int32_t HDMIOutputValues[] = {1, 2};
constexpr ChoiceList HDMIOutputs{HDMIOutputTexts, 2, HDMIOutputValues};

// Mode 0, the light sensor's automatic mode, is called "Auto" here.
constexpr TextSource ModeSource[] = {BASE(AUTO),    BASE(MODE_SPORTS), BASE(MODE_STANDARD), BASE(MODE_MOVIE_1),
                                     BASE(MODE_MOVIE_2), BASE(MODE_STORE), BASE(MODE_GAME),   BASE(MODE_PC)};
// One bit per entry of ModeSource: 0xFE has bits 1 to 7 set and bit 0 clear, which leaves out the
// automatic mode and offers seven.
constexpr uint32_t ModesOffered = 0xFE;
// Two candidates store 0 ("Normal"); none stores 6.
constexpr TextSource SizeSource[] = {TR(SIZE_NORMAL), TR(SIZE_FULL_SCREEN), TR(SIZE_PANORAMIC), TR(SIZE_ZOOM1),
                                     TR(SIZE_ZOOM2),  TR(SIZE_4_3),         TR(SIZE_NORMAL),    TR(SIZE_DIRECT)};
// Runs parallel to SizeSource: entry j of one belongs to entry j of the other, so both must be
// changed together.
constexpr int32_t SizeSourceValues[] = {0, 1, 2, 3, 4, 5, 0, 7};
constexpr TextSource SizeConstruction[] = {TR(SIZE_NATIVE),   TR(SIZE_FULL),  TR(SIZE_WENDAL_1), TR(SIZE_WENDAL_2),
                                           TR(SIZE_WENDAL_3), TR(SIZE_4_3),   TR(SIZE_NORMAL),   TR(SIZE_DOT_BY_DOT)};
// One bit per entry of SizeSource. 0xBF lacks bit 6 and offers entries 0 to 5 and 7; 0xC2 has bits
// 1, 6 and 7. Each mask takes just one of the two entries that store 0, so a stored value matches
// one position at most.
constexpr uint32_t SizesOfVideo = 0xBF, SizesOfPC = 0xC2;

// The handlers of a custom row stand in the order get data, initialize, value to position,
// position to value. The 8 choices given for rows 27 and 28 hold until their Initialize handler
// sets the number on offer.
constexpr ItemRow Picture1Rows[] = {
    {0, TR(LORVEX), 2, nullptr, Property::Lorvex, 0, Display::OffOn},
    {1, BASE(BACKLIGHT), 0, nullptr, Property::BacklightAuto, 0, Display::Slider},
    {2, TR(AUTO_BRIGHTNESS_SENSOR), 2, nullptr, Property::AutoBrightnessSensor, 0, Display::OffOn},
    {3, TR(AUTO_BRIGHTNESS_SETTINGS), 2, nullptr, Property::AutoBrightnessSetting, 0, Display::OffOn},
    {4, TR(ROOM_LIGHTING), 4, &RoomLightings, Property::RoomLighting, 0, Display::Choices},
    {5, TR(BREVIX), 2, nullptr, Property::Brevix, 0, Display::OffOn},
    {6, BASE(DNR), 5, &NoiseReductions, Property::AnalogNR, 0, Display::Choices},
    {7, BASE(DYNAMIC_CONTRAST), 0, nullptr, Property::DynamicContrast, 5, Display::Slider},
    {8, TR(OSTREL_480), 2, nullptr, Property::Mirvane240, 0, Display::OffOn},
    {9, TR(MIRVANE), 2, nullptr, Property::Mirvane, 0, Display::OffOn},
    {10, BASE(COLOR_RED), 2, nullptr, Property::RGBFilterRed, 0, Display::OffOn},
    {11, BASE(COLOR_GREEN), 2, nullptr, Property::RGBFilterGreen, 0, Display::OffOn},
    {12, BASE(COLOR_BLUE), 2, nullptr, Property::RGBFilterBlue, 0, Display::OffOn},
    {13, TR(FILM_STABILIZATION), 4, &Film240, Property::FilmStabilization240, 0, Display::Choices},
    {14, TR(FILM_STABILIZATION), 4, &FilmAuto, Property::FilmStabilization, 0, Display::Choices},
    {15, TR(FILM_STABILIZATION), 3, &Film, Property::FilmStabilization, 0, Display::Choices},
    {16, TR(WINDOW_DISPLAY), 2, nullptr, Property::WB_WindowDisplay, 0, Display::OffOn},
    {17, TR(SETTING_TYPE), 2, &SettingTypes, Property::WB_SettingType, 0, Display::Choices},
    {18, TR(TEST_PATTERN), 2, nullptr, Property::TestPattern, 0, Display::OffOn},
    {19, BASE(COLOR_TEMPERATURE), 0, nullptr, Property::ColorTemperature, 0, Display::Slider},
    {20, BASE(COLOR_TEMPERATURE), 0, nullptr, Property::ColorTemperature, 5, Display::Slider},
    {21, TR(IRE), 0, nullptr, Property::WB_Ire, 0, Display::Slider},
    {22, BASE(COLOR_RED), 0, nullptr, Property::WB_Red, 0, Display::Slider},
    {23, BASE(COLOR_GREEN), 0, nullptr, Property::WB_Green, 0, Display::Slider},
    {24, BASE(COLOR_BLUE), 0, nullptr, Property::WB_Blue, 0, Display::Slider},
    {25, TR(LEVEL), 0, nullptr, Property::SuperResolutionLevel, 0, Display::Slider},
    {26, TR(STATIC_GAMMA), 0, nullptr, Property::StaticGamma, 0, Display::Slider},
    {27, BASE(PICTURE_MODE), 8, nullptr, Property::VideoPreset, 0, Display::Custom,
     &Handler<&CustomPictureModule1::PictureMode_GetData>, &Handler<&CustomPictureModule1::PictureMode_Initialize>,
     &Handler<&CustomPictureModule1::PictureMode_Val2Id>, &Handler<&CustomPictureModule1::PictureMode_Id2Val>},
    {28, TR(PICTURE_SIZE), 8, nullptr, Property::ViewMode, 0, Display::Custom,
     &Handler<&CustomPictureModule1::PictureSize_GetData>, &Handler<&CustomPictureModule1::PictureSize_Initialize>,
     &Handler<&CustomPictureModule1::PictureSize_Val2Id>, &Handler<&CustomPictureModule1::PictureSize_Id2Val>},
    {29, TR(LEVEL), 0, nullptr, Property::SuperResolutionLevel, 0, Display::Slider},
    {30, BASE(CINEMA_MODE), 2, nullptr, Property::KVN_CinemaMode, 0, Display::OffOn},
    {31, TR(OSTREL_240), 2, nullptr, Property::Mirvane, 0, Display::OffOn},
    {32, NoText, 2, &HDMIOutputs, Property::HDMIOutput, 0, Display::Custom,
     &Handler<&ProductOptionModule::MappedChoiceData>},
};

// ---- 0x82
constexpr TextSource MuteTexts[] = {NoText, TR(HALF_MUTE), BASE(MUTE)};
// Position 0 has no text, here and in AmplifierMutes, but it still counts, so the texts after it
// keep their positions from 1 up.
constexpr ChoiceList MuteStates{MuteTexts, 3};
constexpr TextSource AmplifierMuteTexts[] = {NoText, TR(AMPLIFIER_MUTE)};
constexpr ChoiceList AmplifierMutes{AmplifierMuteTexts, 2};
constexpr TextSource SpeakerTexts[] = {BASE(TV_SPEAKERS), BASE(AMPLIFIER)};
constexpr ChoiceList Speakers{SpeakerTexts, 2};
constexpr TextSource AnalogTrackTexts[] = {BASE(MTS_MONO), BASE(MTS_STEREO), BASE(MTS_SAP)};

// Row 7 must keep its position, because MakeTrackTexts reaches its option as Options[7]. It names
// no conversion handlers; its data handler reports the position itself as the value.
constexpr ItemRow AudioRows[] = {
    {0, NoText, 3, &MuteStates, Property::Mute, 0, Display::Choices},
    {1, TR(VOICE_ENHANCEMENT), 2, nullptr, Property::VoiceEnhancement, 0, Display::OffOn},
    {2, TR(DYNAMIC_BASS_BOOST), 3, nullptr, Property::DynamicBassBoost, 0, Display::OLH},
    {3, TR(DYNAMIC_RANGE_CONTROL), 2, nullptr, Property::DynamicRangeControl, 0, Display::OffOn},
    {4, TR(AMPLIFIER_VOLUME), 0, nullptr, Property::AmplifierVolume, 0, Display::Slider},
    {5, NoText, 2, &AmplifierMutes, Property::AmplifierMute, 0, Display::Choices},
    {6, BASE(SPEAKER_PREFERENCE), 2, &Speakers, Property::QuickSpeakerPreference, 0, Display::Choices},
    {7, TR(ANALOG_AUDIO), 3, nullptr, Property::MTSKey, 0, Display::Custom,
     &Handler<&CustomAudioModule::MTSKey_GetData>, &Handler<&CustomAudioModule::MTSKey_Initialize>},
};

// ---- 0x87: hue, saturation and brightness of each colour, in id order.
#define COLOUR_ROWS(first, caption, colour)                                                     \
  {first, BASE(caption), 0, nullptr, Property::colour##Hue, 0, Display::Slider},                \
      {first + 1, BASE(caption), 0, nullptr, Property::colour##Saturation, 0, Display::Slider}, \
      {first + 2, BASE(caption), 0, nullptr, Property::colour##Brightness, 0, Display::Slider}
// Each COLOUR_ROWS makes three rows from its first number, so the first numbers go up in threes:
// Cyan starts at 15 and fills 15 to 17, and the single rows go on at 18. The three rows of a
// colour share one caption.
constexpr ItemRow Picture2Rows[] = {
    COLOUR_ROWS(0, COLOR_RED, Red),
    COLOUR_ROWS(3, COLOR_GREEN, Green),
    COLOUR_ROWS(6, COLOR_BLUE, Blue),
    COLOUR_ROWS(9, COLOR_YELLOW, Yellow),
    COLOUR_ROWS(12, COLOR_MAGENTA, Magenta),
    COLOUR_ROWS(15, COLOR_CYAN, Cyan),
    {18, NoText, 0, nullptr, Property::BrightnessCenter, 0, Display::Slider},
    {19, NoText, 0, nullptr, Property::ColorCenter, 0, Display::Slider},
    {20, NoText, 0, nullptr, Property::BasebandTint, 0, Display::Slider},
    {21, NoText, 0, nullptr, Property::ContrastMax, 0, Display::Slider},
    {22, BASE(RED_OFFSET), 0, nullptr, Property::SRV_Red_Offset, 0, Display::Slider},
    {23, BASE(GREEN_OFFSET), 0, nullptr, Property::SRV_Green_Offset, 0, Display::Slider},
    {24, BASE(BLUE_OFFSET), 0, nullptr, Property::SRV_Blue_Offset, 0, Display::Slider},
    {25, BASE(RED_GAIN), 0, nullptr, Property::SRV_Red_Gain, 0, Display::Slider},
    {26, BASE(GREEN_GAIN), 0, nullptr, Property::SRV_Green_Gain, 0, Display::Slider},
    {27, BASE(BLUE_GAIN), 0, nullptr, Property::SRV_Blue_Gain, 0, Display::Slider},
};
#undef COLOUR_ROWS

template <size_t N>
constexpr int32_t PictureRowCount(const ItemRow (&)[N]) {
  // The count comes from the array's type and follows the table when a row is added; the module's
  // Capacity is a separate number and has to be raised by hand.
  return static_cast<int32_t>(N);
}

// The mapped-table rules over an active list of `capacity` positions, of
// which the option offers the first Num.
void ListCourierOf(OptionDataClass* option, const Ew::String* texts, const int32_t* values, int32_t capacity,
                   void (*courier)(OptionDataClass*, XString, int32_t)) {
  // The test is against the capacity, not against Num as in the two functions below. A position
  // outside the arrays gives a null text and the value 0.
  const bool inside = option->Id >= 0 && option->Id < capacity;
  courier(option, inside ? texts[option->Id].get() : nullptr, inside ? values[option->Id] : 0);
}

void ListId2Val(OptionDataClass* option, const int32_t* values, int32_t capacity) {
  // Taking the smaller of Num and the capacity keeps the index inside the array even if Num is
  // larger. A position not on offer leaves Value as it was.
  if (option->Id >= 0 && option->Id < std::min(option->Num, capacity)) option->Value = values[option->Id];
}

void ListVal2Id(OptionDataClass* option, const int32_t* values, int32_t capacity) {
  // The first match wins, and without a match Id stays as it was. With the PC sizes, whose values
  // are 1, 0 and 7, the value 7 gives position 2, while 3 changes nothing.
  for (int32_t i = 0; i < std::min(option->Num, capacity); ++i)
    if (values[i] == option->Value) {
      option->Id = i;
      return;
    }
}

}  // namespace

// ---- Shared helpers.

ProductOptionModule::ProductOptionModule(XObject* link, XHandle argument) : OptionModuleClass(link, argument) {}

SkinBin::Wrapper* ProductOptionModule::Set() const {
  const ::OptionDatabase::DeviceLink* link = Device();
  // Both the link and its function pointer may be missing, and the cast yields null for an object
  // of another class, so callers test the result.
  return link && link->Device ? Ew::Cast<SkinBin::Wrapper>(link->Device()) : nullptr;
}

XRef ProductOptionModule::Bind(Property property) const {
  const ::OptionDatabase::DeviceLink* link = Device();
  // Without a link the result is an empty reference; the Initialize handlers assign it to RefValue
  // as it is.
  return link && link->Bind ? link->Bind(property) : XRef();
}

void ProductOptionModule::Courier(OptionDataClass* option, XString text, int32_t value) {
  // A new courier is made per call, so one handed out earlier keeps its text and value when the
  // option's data changes.
  auto* courier = Ew::New<OptionCourier>();
  courier->Text = text;
  courier->Value = value;
  option->Data = courier;
}

bool ProductOptionModule::IsDigitalProgramme() const {
  SkinBin::Wrapper* set = Set();
  if (!set) return false;
  const int32_t type = set->GetSourceType(set->GetCurrentSource(0));
  // The source is tested before the channel, so a digital channel the device still reports does
  // not count while window 0 shows something other than a tuner.
  if (type != Constants::SOURCE_TYPE_TUNER && type != Constants::SOURCE_TYPE_DIGITAL_TUNER) return false;
  Structures::ChannelData* channel = set->GetCurrentChannelInfo();
  return channel && channel->Digital;
}

void ProductOptionModule::MappedChoiceData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  const ItemRow* row = RowOf(option);
  if (!row || !row->Choices) return;
  // A list without a Values table, or a position outside the row, gives the value 0, while the
  // text still comes from ChoiceText. For row 32, position 1 gives "1080p" with the value 2.
  const bool inside = row->Choices->Values && option->Id >= 0 && option->Id < row->Num;
  Courier(option, ChoiceText(option, option->Id), inside ? row->Choices->Values[option->Id] : 0);
}

// ---- 0x81

CustomPictureModule1::CustomPictureModule1(XObject* link, XHandle argument, const ::OptionDatabase::DeviceLink* device)
    : ProductOptionModule(link, argument) {
  Build(Number, Picture1Rows, PictureRowCount(Picture1Rows), Items, Options.data(), Capacity, device);
  // Until the first Initialize the mode list holds all eight source entries, Auto included, and
  // the sizes take their texts from SizeConstruction, marked by the origin -1.
  for (int32_t i = 0; i < ListSize; ++i) {
    ModeValues[i] = i;
    ModeOrigin[i] = i;
    SizeValues[i] = SizeSourceValues[i];
    SizeOrigin[i] = -1;
  }
  MakeListTexts();
}

void CustomPictureModule1::EwReInit() {
  ProductOptionModule::EwReInit();
  // Only the texts are made again. Values and origins stay, so a position still means the same
  // choice after a change of language.
  MakeListTexts();
}

void CustomPictureModule1::MakeListTexts() {
  for (int32_t i = 0; i < ListSize; ++i) {
    ModeTexts[i] = ModeOrigin[i] >= 0 ? ::OptionDatabase::LoadText(ModeSource[ModeOrigin[i]]) : nullptr;
    // With an origin the text is looked up by source entry, without one by list position; the two
    // tables name their entries differently.
    SizeTexts[i] = ::OptionDatabase::LoadText(SizeOrigin[i] >= 0 ? SizeSource[SizeOrigin[i]] : SizeConstruction[i]);
  }
}

void CustomPictureModule1::PictureMode_Initialize(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  int32_t kept = 0;
  for (int32_t j = 0; j < ListSize; ++j)
    if (ModesOffered & (1u << j)) {
      // Packs the offered modes to the front: j = 1 goes to position 0 and j = 7 to position 6,
      // which makes kept 7. Position 7 keeps its earlier entry but lies beyond Num.
      ModeValues[kept] = j;
      ModeOrigin[kept] = j;
      ++kept;
    }
  option->Num = kept;
  // Has to follow the loop, since the texts are made from the origins just written.
  MakeListTexts();
}

void CustomPictureModule1::PictureMode_Id2Val(XObject* sender) {
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) ListId2Val(option, ModeValues, ListSize);
}

// After Initialize position p stands for mode p + 1, so the value 3 gives position 2. The value 0
// is not in the list and leaves the position alone.
void CustomPictureModule1::PictureMode_Val2Id(XObject* sender) {
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) ListVal2Id(option, ModeValues, ListSize);
}

void CustomPictureModule1::PictureMode_GetData(XObject* sender) {
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) ListCourierOf(option, ModeTexts, ModeValues, ListSize, &Courier);
}

void CustomPictureModule1::PictureSize_Initialize(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  // Without a device there is no signal to judge by, so the list and the binding stay as last
  // prepared.
  if (!option || !set) return;
  const int32_t type = set->GetSourceType(set->GetCurrentSource(0));
  Structures::VideoContentInfo* video = set->GetVideoContentInfo(0);
  // Chosen anew at each preparation, because the source or the aspect setting may have changed. A
  // VGA source gets the preferred view mode even with automatic aspect on.
  option->RefValue = Bind(set->OnGetAutoAspect() && type != Constants::SOURCE_TYPE_VGA ? Property::ViewMode
                                                                          : Property::PreferViewMode);
  // This value stands when there is no video information or the signal is not flagged as a PC
  // signal.
  uint32_t mask = SizesOfVideo;
  // The source type is judged before the PC flag: VGA gets the PC sizes and EXT the video sizes
  // whatever the flag says. Moving the flag test up would change both cases.
  if (type == Constants::SOURCE_TYPE_VGA) {
    mask = SizesOfPC;
  } else if (type == Constants::SOURCE_TYPE_EXT) {
    mask = SizesOfVideo;
  } else if ((type == Constants::SOURCE_TYPE_HDMI || type == Constants::SOURCE_TYPE_HDMI_OTHER) && video && video->Width == 640 &&
             video->Lines == 480) {
    // A 640 x 480 signal on HDMI is a video format, whatever the flag says.
    mask = SizesOfVideo;
  } else if (video && video->PCSignal) {
    mask = SizesOfPC;
  }
  int32_t kept = 0;
  for (int32_t j = 0; j < ListSize; ++j)
    if (mask & (1u << j)) {
      // With the PC mask, entries 1, 6 and 7 go to positions 0, 1 and 2 with the values 1, 0 and
      // 7, and Num becomes 3.
      SizeValues[kept] = SizeSourceValues[j];
      SizeOrigin[kept] = j;
      ++kept;
    }
  option->Num = kept;
  MakeListTexts();
}

void CustomPictureModule1::PictureSize_Id2Val(XObject* sender) {
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) ListId2Val(option, SizeValues, ListSize);
}

// With the video sizes the value 7 is at position 6, because entry 6 was left out; a value
// therefore cannot be used as a position.
void CustomPictureModule1::PictureSize_Val2Id(XObject* sender) {
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) ListVal2Id(option, SizeValues, ListSize);
}

void CustomPictureModule1::PictureSize_GetData(XObject* sender) {
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) ListCourierOf(option, SizeTexts, SizeValues, ListSize, &Courier);
}

// ---- 0x82

CustomAudioModule::CustomAudioModule(XObject* link, XHandle argument, const ::OptionDatabase::DeviceLink* device)
    : ProductOptionModule(link, argument) {
  // The texts come after Build, because MakeTrackTexts also writes the name of an option that
  // Build sets up from the rows.
  Build(Number, AudioRows, PictureRowCount(AudioRows), Items, Options.data(), Capacity, device);
  MakeTrackTexts();
}

void CustomAudioModule::EwReInit() {
  ProductOptionModule::EwReInit();
  MakeTrackTexts();
}

void CustomAudioModule::MakeTrackTexts() {
  OptionDataClass& option = Options[7];
  // Clears the whole array first, so going from five tracks to two leaves no old texts at
  // positions 2 to 4.
  for (Ew::String& text : TrackTexts) text = nullptr;
  if (DigitalTracks < 0) {
    option.Name = EwGetVariantOfString(&OptionModuleTexts::ANALOG_AUDIO);
    for (int32_t i = 0; i < 3; ++i) TrackTexts[i] = ::OptionDatabase::LoadText(AnalogTrackTexts[i]);
    return;
  }
  option.Name = EwGetVariantOfString(&OptionModuleTexts::DIGITAL_AUDIO);
  if (DigitalTracks == 0) {
    // This message takes position 0 as if it were a track, which is why Num is at least 1 for a
    // digital programme.
    TrackTexts[0] = EwNewStringAnsi("No Track Available");
    return;
  }
  for (int32_t i = 0; i < DigitalTracks; ++i) {
    XString code = TrackLanguages[i];
    // A code of three characters, such as "eng", is shown as it is; a missing code or one of
    // another length gets the fixed text. The null test has to come before the length is asked.
    TrackTexts[i] = code && EwGetStringLength(code) == 3 ? code : EwNewStringAnsi("Unknown AC3");
  }
}

void CustomAudioModule::MTSKey_Initialize(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set) return;
  if (!IsDigitalProgramme()) {
    // The mark -1 alone selects the analog texts; language codes from an earlier digital programme
    // may remain, but they are not read.
    DigitalTracks = -1;
    option->RefValue = Bind(Property::MTSKey);
    option->Num = 3;
  } else {
    // The clamp keeps the loops inside the 16-entry arrays, so 20 becomes 16. It also turns a
    // negative answer into 0, which would otherwise be taken for the analog mark.
    DigitalTracks = std::clamp(set->HasAlternateAudio(), 0, TrackCapacity);
    for (int32_t i = 0; i < DigitalTracks; ++i) TrackLanguages[i] = set->GetAudioServiceLang(i);
    option->RefValue = Bind(Property::MTSKeyDigital);
    option->Num = std::max(DigitalTracks, 1);
  }
  MakeTrackTexts();
}

void CustomAudioModule::MTSKey_GetData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  // The limit is the array size, not the number of tracks; positions past the last track were
  // cleared and give a null text. The value is the position itself, even outside the array.
  const bool inside = option->Id >= 0 && option->Id < TrackCapacity;
  Courier(option, inside ? TrackTexts[option->Id].get() : nullptr, option->Id);
}

// ---- 0x87

CustomPictureModule2::CustomPictureModule2(XObject* link, XHandle argument, const ::OptionDatabase::DeviceLink* device)
    : ProductOptionModule(link, argument) {
  // This module has no prepared lists, so it needs neither texts of its own nor an EwReInit.
  Build(Number, Picture2Rows, PictureRowCount(Picture2Rows), Items, Options.data(), Capacity, device);
}

#undef TR
#undef BASE

}  // namespace SkinBin
