// The preference modules (0x84, 0x85) and the media-player module (0x86).
#include <algorithm>

#include "OptionModuleTextsStrings.h"
#include "OptionTextsStrings.h"
#include "units/ProductOptions/OptionModules.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBin {

// Describes three groups of settings as constant tables and supplies the handlers for the rows
// whose choices depend on the running set. Each constructor passes its row table to Build together
// with the module's item and option storage, and rows marked Custom carry handlers that work on
// the option passed as sender. In those handlers Id is the position of the choice, Value is the
// setting behind it and Num is the number of choices. The channel-browser, rear-audio and caption
// rows keep side tables in the module object, so their Initialize handlers must fill these before
// the conversion and display handlers can give results for the current state.
EW_DEFINE_CLASS(SkinBin::PreferencesModule1, SkinBin::ProductOptionModule)
EW_DEFINE_CLASS(SkinBin::PreferencesModule2, SkinBin::ProductOptionModule)
EW_DEFINE_CLASS(SkinBin::MediaPlayerModule, SkinBin::ProductOptionModule)

using ::OptionDatabase::ChoiceList;
using ::OptionDatabase::Display;
using ::OptionDatabase::Fixed;
using ::OptionDatabase::Handler;
using ::OptionDatabase::ItemRow;
using ::OptionDatabase::NoText;
using ::OptionDatabase::OptionDataClass;
using ::OptionDatabase::Property;
using ::OptionDatabase::TextSource;

namespace {

// TR takes a text from OptionModuleTexts and BASE one from OptionTexts. Both are undefined again
// after the last table, so they work only inside the tables.
#define TR(name) ::OptionDatabase::Translated(OptionModuleTexts::name)
#define BASE(name) ::OptionDatabase::Translated(OptionTexts::name)

// Appends a plain literal to a translated text, so suffixes such as " 2" or " ER" stay the same in
// every language.
XString Joined(XString a, const char* b) { return EwConcatString(a, EwNewStringAnsi(b)); }

// ---- 0x84
constexpr TextSource AutoStartTexts[] = {BASE(OFF), TR(THREE_D), TR(TWO_D)};
constexpr ChoiceList AutoStarts{AutoStartTexts, 3};
constexpr TextSource InputLockTexts[] = {BASE(OFF), TR(LOCK_VIDEO), TR(LOCK_VIDEO_PLUS)};
constexpr ChoiceList InputLocks{InputLockTexts, 3};
constexpr TextSource PowerLedTexts[] = {TR(LED_BRIGHT), TR(LED_DIMMER)};
constexpr ChoiceList PowerLeds{PowerLedTexts, 2};
constexpr TextSource IRTexts[] = {TR(IR_IN), TR(IR_OUT)};
constexpr ChoiceList IRControls{IRTexts, 2};
// The order of the entries fixes the meaning of a position: 0 is SELECT_MODE and 1 is BROWSE_MODE.
// Reordering a text list like this one changes which text belongs to a position.
constexpr TextSource NavigationTexts[] = {TR(SELECT_MODE), TR(BROWSE_MODE)};
constexpr ChoiceList Navigations{NavigationTexts, 2};
// Stored as the index.
constexpr TextSource TimeLimitTexts[] = {BASE(OFF), BASE(MINUTES_30), TR(MINUTES_60), TR(MINUTES_90),
                                         TR(MINUTES_120)};
// Shared by the PALLIX and ENABLE_3D_TIMER rows, so a change to the steps affects both. Position
// 3, for example, is 90 minutes.
constexpr ChoiceList TimeLimits{TimeLimitTexts, 5};
constexpr TextSource NoYesTexts[] = {BASE(NO), BASE(YES)};
// Here 0 is No and 1 is Yes, the reverse of YesNo in the media-player tables, so the two lists
// must not be swapped for one another.
constexpr ChoiceList NoYes{NoYesTexts, 2};
constexpr TextSource LeftRightTexts[] = {TR(IMAGE_NORMAL), TR(IMAGE_SWAPPED)};
constexpr ChoiceList LeftRightImages{LeftRightTexts, 2};
constexpr TextSource PowerOnTexts[] = {TR(DISABLED), TR(ENABLED)};
constexpr ChoiceList PowerOnControls{PowerOnTexts, 2};

// The channel-browser lists, value = list number = bit of "CBListMask".
constexpr TextSource ListConstruction[] = {TR(HISTORY_LIST), TR(ANT_CABLE_LIST), TR(INPUTS_LIST), TR(FAVORITES_LIST),
                                           TR(HDMI_CEC_LIST), NoText, NoText};
// Starting values for the list slots, copied by the constructor. The last two slots have no
// starting text and hold 0 until CurrentCBList_Initialize puts a real list number in them. This
// array and ListConstruction must have at least ListCount entries, because loops up to ListCount
// index them.
constexpr int32_t ListConstructionValues[] = {0, 1, 2, 3, 4, 0, 0};

// Names a list by its number, not by its position among the offered ones. The three favorites
// lists are not adjacent: 3, 5 and 6 become favorites " 1", " 2" and " 3". An unknown number gives
// a null text.
XString BrowserListText(int32_t list) {
  switch (list) {
    case 0: return EwGetVariantOfString(&OptionModuleTexts::HISTORY_LIST);
    case 1: return EwNewStringAnsi("Channels List");
    case 2: return EwGetVariantOfString(&OptionModuleTexts::INPUTS_LIST);
    case 3: return Joined(EwGetVariantOfString(&OptionModuleTexts::FAVORITES_LIST), " 1");
    case 4: return EwGetVariantOfString(&OptionModuleTexts::HDMI_CEC_LIST);
    case 5: return Joined(EwGetVariantOfString(&OptionModuleTexts::FAVORITES_LIST), " 2");
    case 6: return Joined(EwGetVariantOfString(&OptionModuleTexts::FAVORITES_LIST), " 3");
    default: return nullptr;
  }
}

// Each row's first number equals its position in the table, and the count after the text must
// agree with the length of the choice list where one is given. A slider row has a count of 0. The
// handlers of a Custom row stand in the order GetData, Initialize, Val2Id, Id2Val. The count of 5
// in row 18 is a starting value that CurrentCBList_Initialize replaces with the number of lists
// offered.
constexpr ItemRow Preferences1Rows[] = {
    {0, TR(AUTO_START_3D), 3, &AutoStarts, Property::ThreeDAutoStart, 0, Display::Choices},
    {1, TR(START_MESSAGE_3D), 2, nullptr, Property::ThreeDStartMessage, 0, Display::OffOn},
    {2, TR(LOCK_3D), 2, nullptr, Property::ThreeDLock, 0, Display::OffOn},
    {3, TR(TIMER_LOCK_3D), 2, nullptr, Property::ThreeDTimerLock, 0, Display::OffOn},
    {4, TR(INPUT_LOCK), 3, &InputLocks, Property::InputLock, 0, Display::Choices},
    {5, TR(MEDIA_RENDERER), 2, nullptr, Property::MediaRenderer, 0, Display::OffOn},
    {6, TR(ACCESS_CONTROL), 2, nullptr, Property::DMC_AccessControl, 0, Display::OffOn},
    {7, TR(HDMI_INFORMATION_DISPLAY), 2, nullptr, Property::HDMIInformationDisplay, 0, Display::OffOn},
    {8, TR(POWER_LED), 2, &PowerLeds, Property::PowerLed, 0, Display::Choices},
    {9, TR(IR_CONTROL), 2, &IRControls, Property::IRControl, 0, Display::Choices},
    {10, TR(NAVIGATION), 2, &Navigations, Property::Navigation, 0, Display::Choices},
    {11, TR(HISTORY_LIST), 2, nullptr, Property::HistoryList, 0, Display::OffOn},
    {12, TR(ANT_CABLE_LIST), 2, nullptr, Property::AntCableList, 0, Display::OffOn},
    {13, TR(INPUTS_LIST), 2, nullptr, Property::InputsList, 0, Display::OffOn},
    {14, TR(FAVORITES_LIST), 2, nullptr, Property::FavoritesList, 0, Display::OffOn},
    {15, TR(HDMI_CEC_LIST), 2, nullptr, Property::UlmarLinkList, 0, Display::OffOn},
    {16, BASE(ENABLE_RATING_BLOCKING), 2, nullptr, Property::EnableRatingBlock, 0, Display::OffOn},
    {17, TR(PALLIX), 5, &TimeLimits, Property::PallixIndex, 0, Display::Choices},
    {18, NoText, 5, nullptr, Property::CurrentCBList, 0, Display::Custom,
     &Handler<&PreferencesModule1::CurrentCBList_GetData>, &Handler<&PreferencesModule1::CurrentCBList_Initialize>,
     &Handler<&PreferencesModule1::CurrentCBList_Val2Id>, &Handler<&PreferencesModule1::CurrentCBList_Id2Val>},
    {19, TR(DEPTH_2D_3D), 0, nullptr, Property::ThreeDDepth, 0, Display::Slider},
    {20, TR(ENABLE_3D_TIMER), 5, &TimeLimits, Property::ThreeD_EnableTimer, 0, Display::Choices},
    {21, TR(DISPLAY_EVERY_TIME), 2, &NoYes, Property::ThreeD_DisplayInfo, 0, Display::Choices},
    {22, TR(LEFT_RIGHT_IMAGE), 2, &LeftRightImages, Property::ThreeD_LeftRightImage, 0, Display::Choices},
    {23, TR(TV_POWER_ON_CONTROL), 2, &PowerOnControls, Property::TVPowerOnControl, 0, Display::Choices},
    {24, NoText, 2, nullptr, Property::EnableDlna, 0, Display::OffOn},
};

// ---- 0x85
constexpr TextSource SideAudioTexts[] = {TR(NERITH_HD1), TR(VIDEO_1), TR(HDMI_3)};
constexpr ChoiceList SideAudio{SideAudioTexts, 3};
constexpr TextSource SharedPCTexts[] = {BASE(MODE_PC), TR(NERITH_HD2)};
constexpr ChoiceList SharedPC{SharedPCTexts, 2};
// Uses just the first two entries of SideAudioTexts, leaving out HDMI_3. Rows 0 and 3 both bind
// SideSharedAudio, so sharing the array keeps positions 0 and 1 meaning the same input in both
// rows.
constexpr ChoiceList Video1Audio{SideAudioTexts, 2};
constexpr TextSource PCHDMI3Texts[] = {BASE(MODE_PC), TR(HDMI_3)};
// Serves row 4, which binds the same RearSharedAudio property as row 1. Row 1 builds its two texts
// at run time instead.
constexpr ChoiceList PCHDMI3Audio{PCHDMI3Texts, 2};
constexpr TextSource RGBRangeTexts[] = {BASE(AUTO), TR(RANGE_FULL), TR(RANGE_LIMITED)};
constexpr ChoiceList RGBRanges{RGBRangeTexts, 3};
constexpr TextSource InputModeTexts[] = {TR(INPUT_MODE_1), TR(INPUT_MODE_2), TR(INPUT_MODE_3)};
constexpr ChoiceList InputModes{InputModeTexts, 3};
constexpr TextSource DigitalOutputTexts[] = {BASE(SPDIF_PCM), BASE(AUTO)};
constexpr ChoiceList DigitalOutputs{DigitalOutputTexts, 2};
constexpr int32_t ModelIdValues[] = {0x21, 0x22, 0x23, 0x24, 0x31, 0x32, 0x33,
                                     0x41, 0x42, 0x43, 0x44, 0x51, 0x52, 0x53};
// Has values but no texts. Row 16 repeats the length, 14, as its count, so adding a model id means
// changing that number too.
constexpr ChoiceList ModelIds{nullptr, 0, ModelIdValues};

// Caption services: value 0 off, 1-4 line-21 services, 5-10 digital services.
constexpr TextSource AnalogKeyTexts[] = {BASE(OFF), BASE(CC1), BASE(CC2), BASE(CC3), BASE(CC4),
                                         BASE(T1),  BASE(T2),  BASE(T3),  BASE(T4)};
// Indexed by the caption value itself: 1 to 4 give CC1 to CC4, and 5 to 10 give SERVICE_1 to
// SERVICE_6. The analog table differs from value 5 on, where it holds T1 to T4, so the same number
// has a different text in each mode.
constexpr TextSource DigitalKeyTexts[] = {BASE(OFF),      BASE(CC1),      BASE(CC2),      BASE(CC3),
                                          BASE(CC4),      TR(SERVICE_1),  TR(SERVICE_2),  TR(SERVICE_3),
                                          TR(SERVICE_4),  TR(SERVICE_5),  TR(SERVICE_6)};
// The choices offered when a digital programme reports no caption service at all: Off, CC1, CC3
// and the six digital services. Position 2, for example, stands for value 3, which is CC3.
constexpr int32_t FallbackKeys[] = {0, 1, 3, 5, 6, 7, 8, 9, 10};
// KeyFallback keeps the digital texts but leaves out the language names, which MakeKeyTexts looks
// up in KeyDigital alone.
constexpr int32_t KeyAnalog = 0, KeyDigital = 1, KeyFallback = 2;

// These numbers must stay equal to the positions of the four auto-input rows in Preferences2Rows
// and must stay consecutive, because Kind loops from the first to the last and uses them as
// indexes into Options.
constexpr int32_t AutoInputTVItem = 12, AutoInputCableSatItem = 13, AutoInputBDDVDItem = 14, AutoInputAUXItem = 15;

// The four auto-input rows share their handlers, which tell the rows apart through Kind. Only the
// Initialize handler varies: the TV row passes nullptr because its count is fixed at 2, "no
// source" and the TV input.
#define AUTO_INPUT_HANDLERS(init)                                                                       \
  &Handler<&PreferencesModule2::AutoInput_GetData>, init, &Handler<&PreferencesModule2::AutoInput_Val2Id>, \
      &Handler<&PreferencesModule2::AutoInput_Id2Val>

// Rows 13 to 15 start with a count of 0, and AutoInput_Initialize sets it from the number of valid
// sources. Row 17 starts with the nine analog caption choices, and CCKey_Initialize may change
// both that count and the property the row is bound to.
constexpr ItemRow Preferences2Rows[] = {
    {0, TR(SIDE_SHARED_AUDIO), 3, &SideAudio, Property::SideSharedAudio, 0, Display::Choices},
    {1, TR(REAR_SHARED_AUDIO), 2, nullptr, Property::RearSharedAudio, 0, Display::Custom,
     &Handler<&PreferencesModule2::RearShared_GetData>, &Handler<&PreferencesModule2::RearShared_Initialize>},
    {2, TR(SHARED_PC_INPUT), 2, &SharedPC, Property::SharedPCInput, 0, Display::Choices},
    {3, TR(V1_HD1_AUDIO), 2, &Video1Audio, Property::SideSharedAudio, 0, Display::Choices},
    {4, TR(PC_HDMI3_AUDIO), 2, &PCHDMI3Audio, Property::RearSharedAudio, 0, Display::Choices},
    {5, TR(ENABLE_CONTENT_TYPE), 2, nullptr, Property::HDMI_EnableContentType, 0, Display::OffOn},
    {6, TR(QUILLET), 2, nullptr, Property::HDMI_Quillet, 0, Display::OffOn},
    {7, TR(RGB_RANGE), 3, &RGBRanges, Property::HDMI_RGBRange, 0, Display::Choices},
    {8, TR(HDMI_INPUT_MODE), 3, &InputModes, Property::HDMI_InputMode, 0, Display::Choices},
    {9, TR(DIGITAL_AUDIO_OUTPUT), 2, &DigitalOutputs, Property::DigitalAudioOutput, 0, Display::Choices},
    {10, TR(ENABLE_AUTO_INPUT), 2, nullptr, Property::EnableAutoInput, 0, Display::OffOn},
    {11, TR(AUTOMATIC_POWER_DOWN), 2, nullptr, Property::AutomaticPowerDown, 0, Display::OffOn},
    {12, Fixed("TV"), 2, nullptr, Property::AutoInputTV, 0, Display::Custom, AUTO_INPUT_HANDLERS(nullptr)},
    {13, TR(CABLE_SAT), 0, nullptr, Property::AutoInputCableSat, 0, Display::Custom,
     AUTO_INPUT_HANDLERS(&Handler<&PreferencesModule2::AutoInput_Initialize>)},
    {14, Fixed("BD/DVD"), 0, nullptr, Property::AutoInputBDDVD, 0, Display::Custom,
     AUTO_INPUT_HANDLERS(&Handler<&PreferencesModule2::AutoInput_Initialize>)},
    {15, Fixed("AUX"), 0, nullptr, Property::AutoInputAUX, 0, Display::Custom,
     AUTO_INPUT_HANDLERS(&Handler<&PreferencesModule2::AutoInput_Initialize>)},
    {16, NoText, 14, &ModelIds, Property::TVModelId, 0, Display::Custom,
     &Handler<&PreferencesModule2::TVModelId_GetData>},
    {17, TR(CLOSED_CAPTION), 9, nullptr, Property::CCKey, 0, Display::Custom,
     &Handler<&PreferencesModule2::CCKey_GetData>, &Handler<&PreferencesModule2::CCKey_Initialize>,
     &Handler<&PreferencesModule2::CCKey_Val2Id>, &Handler<&PreferencesModule2::CCKey_Id2Val>},
    {18, NoText, 2, nullptr, Property::None, 0, Display::OffOn},
};

#undef AUTO_INPUT_HANDLERS

// ---- 0x86
constexpr TextSource YesNoTexts[] = {BASE(YES), BASE(NO)};
constexpr ChoiceList YesNo{YesNoTexts, 2};
// "New" and "Old" are stored as 2 and 3; 1 is never stored.
constexpr TextSource SortTexts[] = {TR(FILE_NAME), TR(SORT_NEW), TR(SORT_OLD)};
// Maps a position to its stored value, so the second choice, SORT_NEW, is stored as 2 and not as
// 1. Row 1 therefore uses the MAPPED handler.
constexpr int32_t SortValues[] = {0, 2, 3};
constexpr ChoiceList SortModes{SortTexts, 3, SortValues};
constexpr TextSource IntervalTexts[] = {TR(SEC_3), TR(SEC_5), TR(SEC_10), TR(SEC_15), TR(SEC_30), TR(SEC_60), TR(SEC_90)};
constexpr ChoiceList Intervals{IntervalTexts, 7};
constexpr TextSource RepeatTexts[] = {BASE(OFF), TR(REPEAT_ALL), TR(REPEAT_ONE)};
// The values equal the positions. The list still carries them because the movie, music and
// playback repeat rows go through the MAPPED handler.
constexpr int32_t RepeatValues[] = {0, 1, 2};
constexpr ChoiceList Repeats{RepeatTexts, 3, RepeatValues};
constexpr TextSource PowerOffTexts[] = {BASE(OFF),          TR(POWER_OFF_0030), TR(POWER_OFF_0100), TR(POWER_OFF_0200),
                                        TR(POWER_OFF_0400), TR(POWER_OFF_0600), TR(POWER_OFF_1200)};
constexpr ChoiceList PowerOffTimes{PowerOffTexts, 7};
constexpr TextSource BrowseTexts[] = {Fixed("Thumbnail"), Fixed("List")};
constexpr ChoiceList BrowseModes{BrowseTexts, 2};
constexpr TextSource SkipTexts[] = {Fixed("20 Seconds"), Fixed("30 Seconds"), Fixed("60 Seconds"),
                                    Fixed("120 Seconds")};
// One list for both the forward and the backward skip rows, so the two directions offer the same
// steps.
constexpr ChoiceList SkipTimes{SkipTexts, 4};
constexpr TextSource PlaybackSortTexts[] = {Fixed("Time DESC"),  Fixed("Time ASC"),    Fixed("Title DESC"),
                                            Fixed("Title ASC"),  Fixed("CH Num DESC"), Fixed("CH Num ASC")};
constexpr ChoiceList PlaybackSorts{PlaybackSortTexts, 6};

#define MAPPED &Handler<&ProductOptionModule::MappedChoiceData>

// Row 3, the photo repeat, is a plain off/on choice, while the other repeat rows also tell
// REPEAT_ALL from REPEAT_ONE through the Repeats list.
constexpr ItemRow MediaRows[] = {
    {0, NoText, 2, &YesNo, Property::None, 0, Display::Choices, nullptr,
     &Handler<&MediaPlayerModule::SelectYesNo_Initialize>},
    {1, TR(SORT), 3, &SortModes, Property::MM_SortMode, 0, Display::Custom, MAPPED},
    {2, TR(INTERVAL_TIME), 7, &Intervals, Property::MM_IntervalTime, 0, Display::Choices},
    {3, TR(REPEAT), 2, nullptr, Property::Photo_Repeat, 0, Display::OffOn},
    {4, TR(REPEAT), 3, &Repeats, Property::Movie_Repeat, 0, Display::Custom, MAPPED},
    {5, TR(REPEAT), 3, &Repeats, Property::Music_Repeat, 0, Display::Custom, MAPPED},
    {6, TR(TV_AUTO_POWER_ON), 2, nullptr, Property::TV_Auto_PowerOn, 0, Display::OffOn},
    {7, TR(AUTO_POWER_OFF), 7, &PowerOffTimes, Property::TV_Auto_PowerOff, 0, Display::Choices},
    {8, TR(MAXIMUM_VOLUME_SETUP), 0, nullptr, Property::Max_Volume_Setup, 0, Display::Slider},
    {9, NoText, 2, nullptr, Property::None, 0, Display::OffOn},
    {10, TR(BACKGROUND_MUSIC), 2, nullptr, Property::BackgroundMusicOnOff, 0, Display::OffOn},
    {11, TR(BROWSE_MODE), 2, &BrowseModes, Property::PhotoBrowseMode, 0, Display::Choices},
    {12, Fixed("Pop Message"), 2, nullptr, Property::EnablePopMessage, 0, Display::OffOn},
    {13, NoText, 4, &SkipTimes, Property::ForwardSkipTime, 0, Display::Choices},
    {14, NoText, 4, &SkipTimes, Property::BackwardSkipTime, 0, Display::Choices},
    {15, TR(SORT), 6, &PlaybackSorts, Property::PlaybackSortType, 0, Display::Choices},
    {16, TR(REPEAT), 3, &Repeats, Property::Playback_Repeat, 0, Display::Custom, MAPPED},
};

#undef MAPPED
#undef TR
#undef BASE

// Takes the count from the array type, so a row added to a table is counted without further
// change. It needs the array itself; a pointer to the rows does not compile.
template <size_t N>
constexpr int32_t PreferenceRowCount(const ItemRow (&)[N]) {
  return static_cast<int32_t>(N);
}

}  // namespace

// ---- 0x84

PreferencesModule1::PreferencesModule1(XObject* link, XHandle argument, const ::OptionDatabase::DeviceLink* device)
    : ProductOptionModule(link, argument) {
  Build(Number, Preferences1Rows, PreferenceRowCount(Preferences1Rows), Items, Options.data(), Capacity, device);
  for (int32_t i = 0; i < ListCount; ++i) {
    ListValues[i] = ListConstructionValues[i];
    // -1 marks a slot that has not been filled from the set, which makes MakeListTexts take its
    // text from ListConstruction.
    ListOrigin[i] = -1;
  }
  // Must come after the loop, because MakeListTexts reads ListOrigin to decide where each text
  // comes from.
  MakeListTexts();
}

// Loads the cached texts again after the base class has done its part. The list numbers and the
// number of choices stay as the last Initialize left them.
void PreferencesModule1::EwReInit() {
  ProductOptionModule::EwReInit();
  MakeListTexts();
}

// Fills all slots, including those past the offered count. The readers limit themselves to the
// count, so leftover texts there are not shown.
void PreferencesModule1::MakeListTexts() {
  for (int32_t i = 0; i < ListCount; ++i)
    ListTexts[i] = ListOrigin[i] >= 0 ? BrowserListText(ListOrigin[i]) : ::OptionDatabase::LoadText(ListConstruction[i]);
}

// Offers the lists the user enabled that fit the current source; the stored
// mask and the current list are left as they are.
void PreferencesModule1::CurrentCBList_Initialize(XObject* sender) {
  // The cast checks that the sender really is an option. Without an option or a set the earlier
  // choices stay in place.
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set) return;
  int32_t kept = 0;
  for (int32_t list = 0; list < ListCount; ++list)
    if (set->IsCBListOffered(list)) {
      // Packs the offered lists to the front, so a position no longer equals a list number. If
      // lists 0, 2 and 5 are offered, the slots hold 0, 2, 5 and the count becomes 3; position 2
      // then means list 5, the second favorites list. As kept never exceeds list, the writes stay
      // within the arrays.
      ListValues[kept] = list;
      ListOrigin[kept] = list;
      ++kept;
    }
  option->Num = kept;
  // The texts depend on ListOrigin, so they are rebuilt once the loop has settled it.
  MakeListTexts();
}

// Turns the chosen position into a list number. A position outside the offered lists leaves Value
// unchanged, and the limit to ListCount protects the array if Num is larger.
void PreferencesModule1::CurrentCBList_Id2Val(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (option && option->Id >= 0 && option->Id < std::min(option->Num, ListCount))
    option->Value = ListValues[option->Id];
}

// A current list that is not offered shows as the first offered one, the
// list the browser opens with; choosing stores it.
void PreferencesModule1::CurrentCBList_Val2Id(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  const int32_t count = std::min(option->Num, ListCount);
  for (int32_t i = 0; i < count; ++i)
    if (ListValues[i] == option->Value) {
      option->Id = i;
      return;
    }
  // Moves just the position and not Value, so looking at the option does not change the current
  // list. With no list offered, Id stays as it was too.
  if (count > 0) option->Id = 0;
}

void PreferencesModule1::CurrentCBList_GetData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  // Nothing is shown while no list is offered.
  const bool inside = option->Id >= 0 && option->Id < std::min(option->Num, ListCount);
  // Outside the offered range the text is null and the number 0. Since 0 is also the number of the
  // history list, the null text is what tells the two cases apart.
  Courier(option, inside ? ListTexts[option->Id].get() : nullptr, inside ? ListValues[option->Id] : 0);
}

// ---- 0x85

PreferencesModule2::PreferencesModule2(XObject* link, XHandle argument, const ::OptionDatabase::DeviceLink* device)
    : ProductOptionModule(link, argument) {
  Build(Number, Preferences2Rows, PreferenceRowCount(Preferences2Rows), Items, Options.data(), Capacity, device);
  // Gives both side tables usable texts from the members' starting state, before the Initialize
  // handlers have looked at the set.
  MakeRearTexts();
  MakeKeyTexts();
}

void PreferencesModule2::EwReInit() {
  ProductOptionModule::EwReInit();
  MakeRearTexts();
  MakeKeyTexts();
}

// The first choice depends on RearIsNerith, so this must run again whenever that flag changes. The
// second choice is HDMI_4 in both cases.
void PreferencesModule2::MakeRearTexts() {
  RearTexts[0] = RearIsNerith ? EwGetVariantOfString(&OptionModuleTexts::NERITH_HD2)
                              : EwGetVariantOfString(&OptionTexts::MODE_PC);
  RearTexts[1] = EwGetVariantOfString(&OptionModuleTexts::HDMI_4);
}

void PreferencesModule2::RearShared_Initialize(XObject* sender) {
  if (!Ew::Cast<OptionDataClass>(sender)) return;
  XRef shared = Bind(Property::SharedPCInput);
  // Reads the shared PC input setting, where 1 is the position of NERITH_HD2 in SharedPCTexts. If
  // the property has no object or no getter, the flag becomes false and the first rear choice
  // shows as MODE_PC.
  RearIsNerith = shared.Object && shared.OnGet && EwOnGetInt32(shared) == 1;
  MakeRearTexts();
}

void PreferencesModule2::RearShared_GetData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  const bool inside = option->Id >= 0 && option->Id < 2;
  // Passes the position itself as the value, as this row has no separate value table.
  Courier(option, inside ? RearTexts[option->Id].get() : nullptr, option->Id);
}

// Identifies an auto-input row by the address of its option, so it works only for options that
// live in this module's Options storage. Other options give -1, on which the display and
// conversion handlers return without a change.
int32_t PreferencesModule2::Kind(OptionDataClass* option) const {
  for (int32_t item = AutoInputTVItem; item <= AutoInputAUXItem; ++item)
    if (option == &Options[item]) return item;
  return -1;
}

void PreferencesModule2::AutoInput_Initialize(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set) return;
  const int32_t kind = Kind(option);
  // With 5 valid sources, BD/DVD gets 5 choices: "--" and source indexes 1 to 4. Cable/satellite
  // and AUX get 6: "--" and indexes 0 to 4. The counts must agree with the offsets in
  // AutoInputSource.
  const int32_t sources = set->GetValidSourceNum();
  if (kind == AutoInputBDDVDItem)
    option->Num = sources;
  else if (kind == AutoInputCableSatItem || kind == AutoInputAUXItem)
    option->Num = sources + 1;
}

namespace {

// The source index of a choice above 0: the TV input for the TV kind, one
// less for the kinds that offer every source, the choice itself for BD/DVD.
int32_t AutoInputSource(int32_t kind, int32_t choice) {
  if (kind == AutoInputTVItem) return 0;
  return kind == AutoInputBDDVDItem ? choice : choice - 1;
}

}  // namespace

void PreferencesModule2::AutoInput_GetData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set) return;
  const int32_t kind = Kind(option);
  if (kind < 0) return;
  if (option->Id <= 0) {
    // Choice 0 stands for no source. Its -1 is the same value AutoInput_Id2Val stores for it and
    // AutoInput_Val2Id turns back into choice 0.
    Courier(option, EwNewStringAnsi("--"), -1);
    return;
  }
  // Works in two steps, from choice to source index and from index to source id. The id is what is
  // delivered and stored, so it must not be confused with the index.
  const int32_t id = set->GetSourceId(AutoInputSource(kind, option->Id));
  Courier(option, set->GetSourceName(id), id);
}

void PreferencesModule2::AutoInput_Id2Val(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set) return;
  const int32_t kind = Kind(option);
  if (kind < 0) return;
  // Stores a source id, or -1 for no source.
  option->Value = option->Id <= 0 ? -1 : set->GetSourceId(AutoInputSource(kind, option->Id));
}

void PreferencesModule2::AutoInput_Val2Id(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set) return;
  const int32_t kind = Kind(option);
  if (kind < 0) return;
  if (option->Value < 0) {
    option->Id = 0;
    return;
  }
  // A source the set does not know keeps the choice.
  const int32_t index = set->GetSourceIndex(option->Value);
  if (index < 0) return;
  // Undoes the offset of AutoInputSource: source index 2 is choice 2 for BD/DVD and choice 3 for
  // cable/satellite and AUX.
  option->Id = kind == AutoInputBDDVDItem ? index : index + 1;
}

void PreferencesModule2::TVModelId_GetData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  const bool inside = option->Id >= 0 && option->Id < static_cast<int32_t>(std::size(ModelIdValues));
  // Delivers the model number without a text. A position outside the table gives 0, which is not
  // among the listed ids.
  Courier(option, nullptr, inside ? ModelIdValues[option->Id] : 0);
}

// Builds the caption texts from KeyMode, KeyValues, KeyLanguages and KeyEasyReader, so those must
// be set first. In digital mode a service with a known language is named by it: "English" with
// value 1 reads "English CC1", while value 5 reads "English", or "English ER" if its easy-reader
// flag is set.
void PreferencesModule2::MakeKeyTexts() {
  for (int32_t i = 0; i < KeyCapacity; ++i) {
    const int32_t value = KeyValues[i];
    if (KeyMode == KeyAnalog) {
      // AnalogKeyTexts has nine entries, so both the value and the slot are limited to 9 and the
      // remaining slots get a null text.
      KeyTexts[i] = value >= 0 && value < 9 && i < 9 ? ::OptionDatabase::LoadText(AnalogKeyTexts[value]) : nullptr;
      continue;
    }
    XString source = value >= 0 && value < KeyCapacity ? ::OptionDatabase::LoadText(DigitalKeyTexts[value]) : nullptr;
    // Value 0 is Off and gets no language. In fallback mode the name also stays null.
    XString name = KeyMode == KeyDigital && value > 0 ? SkinBin::Wrapper::GetFullLangName(KeyLanguages[i]) : nullptr;
    // Without a language name the plain service text is used, which covers Off, the fallback
    // choices and services whose language gives no name.
    if (EwGetStringLength(name) == 0)
      KeyTexts[i] = source;
    else if (value <= 4)
      KeyTexts[i] = EwConcatString(Joined(name, " "), source);
    else
      KeyTexts[i] = KeyEasyReader[i] ? Joined(name, " ER") : name;
  }
}

// Chooses the property, the values and the texts to suit the current programme. An analog
// programme has nine fixed choices; a digital one offers Off plus the services the set reports, or
// the fallback choices if there are none.
void PreferencesModule2::CCKey_Initialize(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set) return;
  // Clears what an earlier programme left behind, since the loop below writes only the slots of
  // services it finds.
  for (int32_t i = 0; i < KeyCapacity; ++i) {
    KeyLanguages[i] = nullptr;
    KeyEasyReader[i] = false;
  }
  if (!IsDigitalProgramme()) {
    // Analog and digital programmes keep their caption choice in different properties, so the
    // option is bound again on each Initialize.
    option->RefValue = Bind(Property::CCKey);
    KeyMode = KeyAnalog;
    for (int32_t i = 0; i < KeyCapacity; ++i) KeyValues[i] = i;
    option->Num = 9;
    MakeKeyTexts();
    return;
  }
  option->RefValue = Bind(Property::CCKeyDigital);
  KeyMode = KeyDigital;
  // Slot 0 is kept for Off, so the count starts at 1 and found services fill the slots from 1 on.
  KeyValues[0] = 0;
  int32_t count = 1;
  for (int32_t value = 1; value <= 10; ++value) {
    const bool digital = value >= 5;
    // Each group of services is counted from 0: value 1 asks for line-21 service 0, value 5 for
    // digital service 0 and value 10 for digital service 5.
    Structures::CaptionServiceInfo* info = set->GetCaptionServiceInfo(digital, digital ? value - 5 : value - 1);
    // A service without information takes no slot, so the choices stay dense. If values 1 and 5
    // alone are found, the slots hold 0, 1, 5 and the option has 3 choices.
    if (!info) continue;
    KeyValues[count] = value;
    // Language and flag go under the slot number and not the caption value, because MakeKeyTexts
    // reads them by slot.
    KeyLanguages[count] = info->Language;
    KeyEasyReader[count] = digital && info->ServiceFlag2 != 0;
    ++count;
  }
  // A count of 1 means Off is the only choice. The languages are all still cleared here, so the
  // fallback choices show their plain service texts.
  if (count == 1) {
    KeyMode = KeyFallback;
    count = static_cast<int32_t>(std::size(FallbackKeys));
    for (int32_t i = 0; i < count; ++i) KeyValues[i] = FallbackKeys[i];
  }
  option->Num = count;
  MakeKeyTexts();
}

// Stores the caption value from the slot, which in digital mode often differs from the position. A
// position out of range leaves Value unchanged.
void PreferencesModule2::CCKey_Id2Val(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (option && option->Id >= 0 && option->Id < std::min(option->Num, KeyCapacity))
    option->Value = KeyValues[option->Id];
}

// Finds the slot holding the stored value: with slots 0, 1, 5 a stored 5 gives position 2. A value
// that is not offered leaves Id as it was, unlike the channel-browser row, which falls back to its
// first choice.
void PreferencesModule2::CCKey_Val2Id(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  for (int32_t i = 0; i < std::min(option->Num, KeyCapacity); ++i)
    if (KeyValues[i] == option->Value) {
      option->Id = i;
      return;
    }
}

void PreferencesModule2::CCKey_GetData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  const bool inside = option->Id >= 0 && option->Id < KeyCapacity;
  // Text and value come from the same slot, so they belong together as long as MakeKeyTexts has
  // run since KeyValues last changed.
  Courier(option, inside ? KeyTexts[option->Id].get() : nullptr, inside ? KeyValues[option->Id] : 0);
}

// ---- 0x86

MediaPlayerModule::MediaPlayerModule(XObject* link, XHandle argument, const ::OptionDatabase::DeviceLink* device)
    : ProductOptionModule(link, argument) {
  Build(Number, MediaRows, PreferenceRowCount(MediaRows), Items, Options.data(), Capacity, device);
}

// Row 0 is bound to no property, so its value is set here each time. 0 is the position of Yes in
// YesNoTexts.
void MediaPlayerModule::SelectYesNo_Initialize(XObject* sender) {
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) option->Value = 0;
}

}  // namespace SkinBin
