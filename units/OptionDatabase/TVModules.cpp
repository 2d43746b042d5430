// The basic and advanced TV option tables and their modules' own handlers.
#include <cstdio>

#include "OptionTextsStrings.h"
#include "units/OptionDatabase/OptionDatabase.h"

namespace OptionDatabase {

// Describes the basic and advanced TV options as constant rows and builds the two modules from
// them. A row joins a position, a caption, the number of choices, a choice list and the property
// that holds the value. The constructors hand their table to Build, and the shared handlers work
// from the rows, so most options need no code of their own. The exceptions are the yes/no row,
// which names an Initialize handler, and the key number row, which names a GetData handler. Texts,
// list counts and row numbers are kept by hand and must change together.
EW_DEFINE_CLASS(OptionDatabase::BasicTVModule, OptionDatabase::OptionModuleClass)
EW_DEFINE_CLASS(OptionDatabase::AdvancedTVModule, OptionDatabase::OptionModuleClass)

namespace {

// Stores the address of the string resource, not its text, so the tables can be constants and the
// language is chosen when LoadText reads the entry. Macros ignore namespaces, which is why the
// name is undefined after the last table.
#define TR(name) Translated(OptionTexts::name)

constexpr TextSource SleepTimerTexts[] = {TR(OFF), Fixed("10 mins"), Fixed("30 mins"), Fixed("60 mins"),
                                          Fixed("120 mins")};
// The count is written by hand and has to follow the text array: a larger one would let an index
// run past its end. The row that uses the list repeats the number of choices offered, here 5 as
// well.
constexpr ChoiceList SleepTimers{SleepTimerTexts, 5};

// Shown in list order; stored as the device's zone numbers.
constexpr TextSource TimeZoneTexts[] = {TR(ZONE_EASTERN), TR(ZONE_NEWFOUNDLAND), TR(ZONE_ATLANTIC), TR(ZONE_HAWAII),
                                        TR(ZONE_ALASKA),  TR(ZONE_PACIFIC),      TR(ZONE_MOUNTAIN), TR(ZONE_CENTRAL)};
// Entry n is the stored number for text n, so both arrays must keep the same order. Eastern is
// choice 0 and stored as 5; Hawaii is choice 3 and stored as 1; Central is choice 7 and stored as
// 4.
constexpr int32_t TimeZoneValues[] = {5, 7, 6, 1, 0, 2, 3, 4};
// Passing the values is what gives the row the table mapping. Without them the position in the
// list would be taken for the zone number, and Eastern, at 0, would mean Alaska.
constexpr ChoiceList TimeZones{TimeZoneTexts, 8, TimeZoneValues};

constexpr TextSource MenuLanguageTexts[] = {TR(LANGUAGE_ENGLISH), TR(LANGUAGE_SPANISH), TR(LANGUAGE_FRENCH)};
constexpr ChoiceList MenuLanguages{MenuLanguageTexts, 3};
constexpr TextSource AntCableTexts[] = {TR(ANTENNA), TR(CABLE)};
constexpr ChoiceList AntCableInputs{AntCableTexts, 2};
constexpr TextSource ParentalLockTexts[] = {TR(OFF), Fixed("Off until standy"), TR(ON)};
constexpr ChoiceList ParentalLockStates{ParentalLockTexts, 3};
constexpr TextSource BasicCCTexts[] = {TR(CC1), TR(CC2), TR(CC3), TR(CC4), TR(T1), TR(T2), TR(T3), TR(T4)};
constexpr ChoiceList BasicCCModes{BasicCCTexts, 8};
// Auto comes last here, at index 3, as it does for the font styles (7), edge types (6), opacities
// (4) and justifications (4). In the caption colours it comes first, so code must not assume one
// index for Auto in all caption lists.
constexpr TextSource FontSizeTexts[] = {TR(SIZE_SMALL), TR(SIZE_STANDARD), TR(SIZE_LARGE), TR(AUTO)};
constexpr ChoiceList FontSizes{FontSizeTexts, 4};
constexpr TextSource FontStyleTexts[] = {TR(STYLE_MONO_SANS),  TR(STYLE_PROP_SANS), TR(STYLE_MONO_SERIF),
                                         TR(STYLE_PROP_SERIF), TR(STYLE_CURSIVE),   TR(STYLE_CASUAL),
                                         TR(STYLE_SMALL_CAPITALS), TR(AUTO)};
constexpr ChoiceList FontStyles{FontStyleTexts, 8};
constexpr TextSource EdgeTypeTexts[] = {TR(NONE),         TR(EDGE_RAISED),           TR(EDGE_DEPRESSED),
                                        TR(EDGE_UNIFORM), TR(EDGE_LEFT_DROP_SHADOW), TR(EDGE_RIGHT_DROP_SHADOW),
                                        TR(AUTO)};
constexpr ChoiceList EdgeTypes{EdgeTypeTexts, 7};

// Colour numbers: red in bits 16-23, green 8-15, blue 0-7; "Auto" sets only
// the top byte.
constexpr TextSource CaptionColorTexts[] = {TR(AUTO),      TR(COLOR_BLACK), TR(COLOR_WHITE),  TR(COLOR_GREEN),
                                            TR(COLOR_BLUE), TR(COLOR_RED),  TR(COLOR_CYAN),   TR(COLOR_YELLOW),
                                            TR(COLOR_MAGENTA)};
// A lit channel is 171. Red is 171 * 65536 = 11206656, green 171 * 256 = 43776 and blue 171;
// yellow is red plus green, 11250432, and white is all three, 11250603. Auto, -16777216, is
// 0xFF000000 as a signed number. Its lower 24 bits equal those of black, so the two differ in the
// top byte alone and a comparison must use the full 32 bits.
constexpr int32_t CaptionColorValues[] = {-16777216, 0, 11250603, 43776, 171, 11206656, 43947, 11250432, 11206827};
constexpr ChoiceList CaptionColors{CaptionColorTexts, 9, CaptionColorValues};

constexpr TextSource OpacityTexts[] = {TR(OPACITY_SOLID), TR(OPACITY_FLASHING), TR(OPACITY_TRANSLUCENT),
                                       TR(OPACITY_TRANSPARENT), TR(AUTO)};
constexpr ChoiceList Opacities{OpacityTexts, 5};
constexpr TextSource JustificationTexts[] = {TR(JUSTIFY_LEFT), TR(JUSTIFY_RIGHT), TR(JUSTIFY_CENTER), TR(JUSTIFY_FULL),
                                             TR(AUTO)};
constexpr ChoiceList Justifications{JustificationTexts, 5};
constexpr TextSource YesNoTexts[] = {TR(YES), TR(NO)};
constexpr ChoiceList YesNo{YesNoTexts, 2};
constexpr TextSource AdvancedCCTexts[] = {TR(ADVANCED_CS1), TR(ADVANCED_CS2), TR(ADVANCED_CS3),
                                          TR(ADVANCED_CS4), TR(ADVANCED_CS5), TR(ADVANCED_CS6)};
constexpr ChoiceList AdvancedCCModes{AdvancedCCTexts, 6};
constexpr TextSource CCPreferenceTexts[] = {TR(PREFERENCE_BASIC), TR(PREFERENCE_ADVANCED), TR(PREFERENCE_AUTOMATIC)};
constexpr ChoiceList CCPreferences{CCPreferenceTexts, 3};

// Device zone order, with Samoa after the eight of the other list.
constexpr TextSource WyrTimeZoneTexts[] = {TR(WYR_ALASKA),  TR(WYR_HAWAII),   TR(WYR_PACIFIC),
                                           TR(WYR_MOUNTAIN), TR(WYR_CENTRAL), TR(WYR_EASTERN),
                                           TR(WYR_ATLANTIC), TR(WYR_NEWFOUNDLAND), TR(WYR_SAMOA)};
// Needs no values, because the positions already are the numbers in TimeZoneValues: Alaska 0,
// Hawaii 1, Eastern 5, Newfoundland 7. Rows 2 and 30 bind the same property, so the two lists must
// go on agreeing. Samoa, 8, has no entry in the other list.
constexpr ChoiceList WyrTimeZones{WyrTimeZoneTexts, 9};

// The delay in minutes, 0 for off.
constexpr TextSource ScreenSaverTexts[] = {TR(OFF),       TR(MINUTES_1),  TR(MINUTES_2),  TR(MINUTES_3),
                                           TR(MINUTES_5), TR(MINUTES_10), TR(MINUTES_15), TR(MINUTES_30)};
// Index and minutes agree up to 3 and then part: index 4 means 5 minutes and index 7 means 30. The
// values are needed for that reason.
constexpr int32_t ScreenSaverValues[] = {0, 1, 2, 3, 5, 10, 15, 30};
constexpr ChoiceList ScreenSaverDelays{ScreenSaverTexts, 8, ScreenSaverValues};

// The advanced caption selection has its own property: sharing the analog
// mode's made CS1 to CS6 read back as CC1 to T2.
constexpr ItemRow BasicTVRows[] = {
    {0, TR(SLEEP_TIMER), 5, &SleepTimers, Property::None, 0, Display::Choices},
    {1, TR(ENABLE_ON_TIMER), 2, nullptr, Property::EnableTimer, 0, Display::OffOn},
    {2, TR(TIME_ZONE), 8, &TimeZones, Property::TimeZone, 0, Display::Choices},
    {3, TR(DAYLIGHT_SAVING_TIME), 2, nullptr, Property::DaylightSavingTime, 0, Display::OffOn},
    {4, TR(MENU_LANGUAGE), 3, &MenuLanguages, Property::MenuLanguage, 0, Display::Choices},
    {5, TR(ANT_CABLE_IN), 2, &AntCableInputs, Property::AntCableIn, 0, Display::Choices},
    {6, TR(AUTO_ASPECT), 2, nullptr, Property::AutoAspect, 0, Display::OffOn},
    {7, TR(STRETCH_4_3), 2, nullptr, Property::Stretch43, 0, Display::OffOn},
    {8, TR(PANEL_LOCK), 2, nullptr, Property::PanelLock, 0, Display::OffOn},
    {9, TR(ENABLE_RATING_BLOCKING), 3, &ParentalLockStates, Property::ParentalLocks, 0, Display::Choices},
    {10, TR(CLOSED_CAPTIONS), 2, nullptr, Property::ClosedCaptionState, 0, Display::OffOn},
    {11, TR(ANALOG_CC_MODE), 8, &BasicCCModes, Property::BasicCCMode, 0, Display::Choices},
    {12, TR(CAPTION_SIZE), 4, &FontSizes, Property::CC708_FontSize, 0, Display::Choices},
    {13, TR(CAPTION_TEXT_TYPE), 8, &FontStyles, Property::CC708_FontStyle, 0, Display::Choices},
    {14, TR(CAPTION_TEXT_EDGE), 7, &EdgeTypes, Property::CC708_EdgeType, 0, Display::Choices},
    {15, TR(CAPTION_TEXT_EDGE_COLOR), 9, &CaptionColors, Property::CC708_EdgeColor, 0, Display::Choices},
    {16, TR(CAPTION_TEXT_COLOR), 9, &CaptionColors, Property::CC708_FontColor, 0, Display::Choices},
    {17, TR(TEXT_FOREGROUND_OPACITY), 5, &Opacities, Property::CC708_FontOpacity, 0, Display::Choices},
    {18, TR(BACKGROUND_COLOR), 9, &CaptionColors, Property::CC708_BgColor, 0, Display::Choices},
    {19, TR(TEXT_BACKGROUND_OPACITY), 5, &Opacities, Property::CC708_BgOpacity, 0, Display::Choices},
    {20, NoText, 5, &Justifications, Property::CC708_WinJustification, 0, Display::Choices},
    {21, NoText, 9, &CaptionColors, Property::CC708_WinColor, 0, Display::Choices},
    {22, NoText, 5, &Opacities, Property::CC708_WinOpacity, 0, Display::Choices},
    {23, NoText, 2, &YesNo, Property::None, 0, Display::Choices, nullptr,
     &Handler<&BasicTVModule::SelectYesNo_Initialize>},
    {24, TR(ADDITIVE_SCAN), 2, nullptr, Property::AdditiveScan, 0, Display::OffOn},
    {25, TR(ADD_ANALOG), 2, nullptr, Property::AddAnalog, 0, Display::OffOn},
    {26, TR(ADD_DIGITAL), 2, nullptr, Property::AddDigital, 0, Display::OffOn},
    {27, TR(ADVANCED_SELECTION), 6, &AdvancedCCModes, Property::AdvancedCCMode, 0, Display::Choices},
    {28, TR(CAPTION_PREFERENCE), 3, &CCPreferences, Property::CCPreference, 0, Display::Choices},
    {29, TR(BLOCK_UNRATED_SHOWS), 2, nullptr, Property::BlockUnratedContent, 0, Display::OffOn},
    {30, TR(TIME_ZONE), 9, &WyrTimeZones, Property::TimeZone, 0, Display::Choices},
    {31, TR(SCREEN_SAVER), 8, &ScreenSaverDelays, Property::ScreenSaverDelay, 0, Display::Choices},
};

constexpr TextSource SpeakerTexts[] = {TR(TV_SPEAKERS), TR(AMPLIFIER)};
constexpr ChoiceList SpeakerPreferences{SpeakerTexts, 2};
constexpr TextSource NetworkTypeTexts[] = {TR(WIRED), TR(WIRELESS)};
constexpr ChoiceList NetworkTypes{NetworkTypeTexts, 2};
constexpr TextSource WPSTexts[] = {TR(WPS_PBC), TR(WPS_PIN)};
constexpr ChoiceList WPSConfigurations{WPSTexts, 2};
// One text past the choices: what the device reports for a network it cannot join.
constexpr TextSource AuthenticationTexts[] = {TR(AUTH_OPEN_SHARED), TR(AUTH_WPA_PSK), TR(AUTH_WPA2_PSK),
                                              TR(UNSUPPORTED)};
// Counts all 4 texts, while the row offers 3 choices. Index 3, the unsupported text, can thus be
// shown but not chosen.
constexpr ChoiceList Authentications{AuthenticationTexts, 4};
constexpr TextSource EncryptionTexts[] = {TR(NONE), TR(ENC_WEP), TR(ENC_TKIP), TR(ENC_AES), TR(UNSUPPORTED)};
// The same arrangement: 5 texts and 4 choices, with index 4 for display alone.
constexpr ChoiceList Encryptions{EncryptionTexts, 5};
constexpr TextSource ConnectModeTexts[] = {Fixed("Discovery"), TR(CONNECT_NORMAL), Fixed("Manual")};
constexpr ChoiceList ConnectModes{ConnectModeTexts, 3};
constexpr TextSource PinModeTexts[] = {Fixed("Enroll"), TR(PIN_REGISTER)};
constexpr ChoiceList PinModes{PinModeTexts, 2};

constexpr ItemRow AdvancedTVRows[] = {
    {0, TR(ENABLE_CEC), 2, nullptr, Property::EnableUlmar, 0, Display::OffOn},
    {1, TR(TV_AUTO_POWER), 2, nullptr, Property::TVAutoPower, 0, Display::OffOn},
    {2, TR(AUTO_STANDBY), 2, nullptr, Property::AutoStandby, 0, Display::OffOn},
    {3, TR(AMPLIFIER_CONTROL), 2, nullptr, Property::AmplifierControl, 0, Display::OffOn},
    {4, TR(SPEAKER_PREFERENCE), 2, &SpeakerPreferences, Property::SpeakerPreference, 0, Display::Choices},
    {5, TR(NETWORK_TYPE), 2, &NetworkTypes, Property::NetworkType, 0, Display::Choices},
    {6, TR(WPS_CONFIGURATION), 2, &WPSConfigurations, Property::WPSConfiguration, 0, Display::Choices},
    {7, TR(AUTHENTICATION), 3, &Authentications, Property::Authentication, 0, Display::Choices},
    {8, TR(ENCRYPTION), 4, &Encryptions, Property::Encryption, 0, Display::Choices},
    {9, TR(ENHANCED_11N), 2, nullptr, Property::Enhanced11N, 0, Display::OffOn},
    {10, TR(AUTO_SETUP), 2, nullptr, Property::AutoSetup, 0, Display::OffOn},
    {11, TR(KEY_ID), 4, nullptr, Property::None, 0, Display::Custom, &Handler<&AdvancedTVModule::KeyID_GetData>},
    {12, Fixed("Connecting Mode"), 3, &ConnectModes, Property::ConnectMode, 0, Display::Choices},
    {13, Fixed("PIN Mode"), 2, &PinModes, Property::WPSPinMode, 0, Display::Choices},
};

#undef TR

}  // namespace

// The row count comes from the array size, 32 rows here and 14 in the advanced table, so a new row
// is counted without further change. Its Position still has to be written by hand and continue the
// sequence.
const ModuleTable BasicTVTable{BasicTVRows, sizeof BasicTVRows / sizeof BasicTVRows[0]};
const ModuleTable AdvancedTVTable{AdvancedTVRows, sizeof AdvancedTVRows / sizeof AdvancedTVRows[0]};

// The base class is constructed first, and Build then fills this module's Items and Options from
// the table. Capacity is passed beside the row count, so check it when rows are added.
BasicTVModule::BasicTVModule(XObject* link, XHandle argument, const DeviceLink* device)
    : OptionModuleClass(link, argument) {
  Build(Number, BasicTVTable.Rows, BasicTVTable.Count, Items, Options.data(), Capacity, device);
}

// Starts the option at 1, the index of NO in YesNoTexts. The row is bound to no property, so there
// is no stored value to start from. A sender of another type is ignored.
void BasicTVModule::SelectYesNo_Initialize(XObject* sender) {
  if (auto* option = Ew::Cast<OptionDataClass>(sender)) option->Value = 1;
}

AdvancedTVModule::AdvancedTVModule(XObject* link, XHandle argument, const DeviceLink* device)
    : OptionModuleClass(link, argument) {
  Build(Number, AdvancedTVTable.Rows, AdvancedTVTable.Count, Items, Options.data(), Capacity, device);
}

// Makes the courier for the key number, whose text counts from 1 while its value counts from 0: Id
// 0 gives the text "1" with value 0, and Id 3 gives "4" with value 3.
void AdvancedTVModule::KeyID_GetData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  char text[24];
  // The cast makes the argument fit %lld whatever the width of Id, and it comes before the
  // addition, so a 32-bit Id cannot overflow. The longest result, a sign and 19 digits, fits in
  // the 24 characters with its terminator.
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(option->Id) + 1);
  auto* courier = Ew::New<OptionCourier>();
  courier->Text = EwNewStringAnsi(text);
  courier->Value = option->Id;
  // Attached last, when text and value are both filled in.
  option->Data = courier;
}

}  // namespace OptionDatabase
