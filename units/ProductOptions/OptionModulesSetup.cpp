// The application set-up module (0x83): country and location, sleep and
// on-timer, picture-in-picture, recording timers, time-shift, guide service.
#include <cstdio>

#include "OptionModuleTextsStrings.h"
#include "OptionTextsStrings.h"
#include "units/ProductOptions/OptionModules.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBin {

EW_DEFINE_CLASS(SkinBin::ApplicationSetupModule, SkinBin::ProductOptionModule)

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

#define TR(name) ::OptionDatabase::Translated(OptionModuleTexts::name)
#define BASE(name) ::OptionDatabase::Translated(OptionTexts::name)

constexpr TextSource CountryTexts[] = {TR(COUNTRY_US), TR(COUNTRY_CANADA), TR(COUNTRY_MEXICO)};
constexpr ChoiceList Countries{CountryTexts, 3};
constexpr TextSource LocationTexts[] = {TR(LOCATION_HOME), BASE(MODE_STORE)};
constexpr ChoiceList Locations{LocationTexts, 2};
constexpr TextSource TuningTexts[] = {BASE(MODE_STANDARD), BASE(AUTO), TR(TUNING_DIGITAL)};
constexpr ChoiceList TuningModes{TuningTexts, 3};
// Captions off is stored as 2, on as 1.
constexpr TextSource OffOnTexts[] = {BASE(OFF), BASE(ON)};
constexpr int32_t CaptionStateValues[] = {2, 1};
// Choice 0, Off, goes with the stored value 2 and choice 1, On, with 1, so texts and values must
// keep the same order.
constexpr ChoiceList CaptionStates{OffOnTexts, 2, CaptionStateValues};
constexpr TextSource PipSizeTexts[] = {BASE(SIZE_SMALL), TR(SIZE_MEDIUM), BASE(SIZE_LARGE)};
constexpr ChoiceList PipSizes{PipSizeTexts, 3};
constexpr TextSource PipModeTexts[] = {BASE(OFF), Fixed("PIP"), Fixed("POP")};
constexpr ChoiceList PipModes{PipModeTexts, 3};
// Stored as 1 to 5 through Offset 1.
constexpr TextSource RepetitionTexts[] = {Fixed("Everyday"), Fixed("Mon - Fri"), Fixed("Sat & Sun"), Fixed("Once"),
                                          Fixed("Weekly")};
// Row 19 sets its Offset to 1, which TimerTimesType_GetData adds back, so choice 3, "Once", is
// handed on as 4.
constexpr ChoiceList Repetitions{RepetitionTexts, 5};
constexpr TextSource MediumTexts[] = {BASE(ANTENNA), BASE(CABLE)};
constexpr ChoiceList Media{MediumTexts, 2};
// Seconds.
constexpr TextSource StartEarlyTexts[] = {Fixed("On Time"),  Fixed("1 min -"),  Fixed("2 mins -"), Fixed("3 mins -"),
                                          Fixed("4 mins -"), Fixed("5 mins -"), Fixed("6 mins -"), Fixed("7 mins -"),
                                          Fixed("8 mins -"), Fixed("9 mins -"), Fixed("10 mins -")};
// Entry i belongs to text i above: choice 3, "3 mins -", stands for 180. A choice added to one
// array has to be added to the other, and to the count of 11 here and in row 26.
constexpr int32_t StartEarlyValues[] = {0, 60, 120, 180, 240, 300, 360, 420, 480, 540, 600};
constexpr ChoiceList StartEarly{StartEarlyTexts, 11, StartEarlyValues};
constexpr TextSource EndDelayTexts[] = {Fixed("On Time"),  Fixed("1 min +"),   Fixed("2 mins +"),
                                        Fixed("3 mins +"), Fixed("4 mins +"),  Fixed("5 mins +"),
                                        Fixed("10 mins +"), Fixed("15 mins +"), Fixed("30 mins +"),
                                        Fixed("60 mins +")};
// The steps widen after five minutes, so the value can't be computed from the choice: choice 5 is
// 300 seconds, but choice 6 is already 600 and choice 9 is 3600.
constexpr int32_t EndDelayValues[] = {0, 60, 120, 180, 240, 300, 600, 900, 1800, 3600};
constexpr ChoiceList EndDelay{EndDelayTexts, 10, EndDelayValues};
constexpr TextSource GuideServiceTexts[] = {TR(FREE_OTA_GUIDE), TR(THIRD_PARTY_GUIDE)};
constexpr ChoiceList GuideServices{GuideServiceTexts, 2};
constexpr TextSource GuideSelectionTexts[] = {Fixed("PSIP"), Fixed("TMS")};
constexpr ChoiceList GuideSelections{GuideSelectionTexts, 2};
// The digits alone; MakeDurationTexts appends the translated unit to each. The order must match
// DurationMinutes below, since one choice number indexes both.
constexpr const char* DurationNumbers[] = {"5", "30", "60", "120", "240"};
// The middleware keeps the interval in minutes, so the choice stores them.
constexpr int32_t DurationMinutes[] = {5, 30, 60, 120, 240};
// No texts are given here because they depend on the language and are built at run time;
// TimeshiftDuration_GetData shows them instead. Row 20 therefore states its five choices itself.
constexpr ChoiceList Durations{nullptr, 0, DurationMinutes};

// Item numbers of rows in SetupRows. The shared handlers tell the options apart by comparing
// addresses with Options at these positions, so renumbering a row means changing the constant too.
constexpr int32_t OnTimerInputItem = 8, PipInputItem = 15;
// Row 13 uses the same channel handlers, but is treated as the "other" case and needs no constant.
constexpr int32_t OnTimerChannelItem = 10;
// Window 1 is the picture-in-picture window.
constexpr int32_t PipWindow = 1;

// The handlers of rows 8 and 15, in the order ItemRow expects: show, initialize, value to choice,
// choice to value. Both rows share them, and each handler finds out from its sender which one it
// serves.
#define INPUT_HANDLERS                                                                                   \
  &Handler<&ApplicationSetupModule::OnTimerInput_GetData>,                                               \
      &Handler<&ApplicationSetupModule::OnTimerInput_Initialize>,                                        \
      &Handler<&ApplicationSetupModule::OnTimerInput_Val2Id>, &Handler<&ApplicationSetupModule::OnTimerInput_Id2Val>
// The same four roles in the same order, for the on-timer channel in row 10 and the current
// channel in row 13.
#define CHANNEL_HANDLERS                                                                                  \
  &Handler<&ApplicationSetupModule::Channel_GetData>, &Handler<&ApplicationSetupModule::Channel_Initialize>, \
      &Handler<&ApplicationSetupModule::Channel_Val2Id>, &Handler<&ApplicationSetupModule::Channel_Id2Val>

// The guide-data service has a setting of its own; sharing the guide
// selection's made choosing a service change the selection.
constexpr ItemRow SetupRows[] = {
    {0, NoText, 0, nullptr, Property::CurrentPhysicalChannel, 0, Display::Slider},
    {1, TR(COUNTRY), 3, &Countries, Property::Country, 0, Display::Choices},
    {2, TR(LOCATION), 2, &Locations, Property::Location, 0, Display::Choices},
    {3, BASE(SLEEP_TIMER), 721, nullptr, Property::SleepIndex, 0, Display::Custom,
     &Handler<&ApplicationSetupModule::TimerTime_GetData>},
    {4, TR(CHANNEL_TUNING_MODE), 3, &TuningModes, Property::ChannelTuningMode, 0, Display::Choices},
    {5, TR(ZORVIK), 2, nullptr, Property::Zorvik, 0, Display::OffOn},
    {6, TR(USB_AUTO_START), 2, nullptr, Property::USBSDAutoStart, 0, Display::OffOn},
    {7, TR(STICKER_DEMO), 2, nullptr, Property::StickerDemo, 0, Display::OffOn},
    {8, TR(INPUT), 2, nullptr, Property::TimerSource, 0, Display::Custom, INPUT_HANDLERS},
    {9, TR(ON_TIMER_LED), 2, nullptr, Property::OnTimerLED, 0, Display::OffOn},
    {10, TR(CH), 0, nullptr, Property::TimerChannel, 0, Display::Custom, CHANNEL_HANDLERS},
    {11, BASE(VOLUME), 0, nullptr, Property::OnTimerVolume, 0, Display::Slider},
    {12, TR(TIME_UNTIL_POWER_ON), 721, nullptr, Property::OnTimerTime, 0, Display::Custom,
     &Handler<&ApplicationSetupModule::TimerTime_GetData>},
    {13, TR(CHANNEL), 0, nullptr, Property::CurrentChannel, 0, Display::Custom, CHANNEL_HANDLERS},
    {14, BASE(CLOSED_CAPTIONS), 2, &CaptionStates, Property::ClosedCaptionState, 0, Display::OffOn},
    {15, TR(INPUT), 0, nullptr, Property::PipSource, 0, Display::Custom, INPUT_HANDLERS},
    {16, TR(SIZE), 3, &PipSizes, Property::PipSize, 0, Display::Choices},
    {17, TR(MODE), 3, &PipModes, Property::PipMode, 0, Display::Choices},
    {18, TR(AUDIO), 2, nullptr, Property::PipAudio, 0, Display::OffOn},
    {19, TR(TYPE), 5, &Repetitions, Property::TimerTimesType, 1, Display::Custom,
     &Handler<&ApplicationSetupModule::TimerTimesType_GetData>},
    {20, Fixed("Timeshift Duration"), 5, &Durations, Property::TimeshiftDuration, 0, Display::Custom,
     &Handler<&ApplicationSetupModule::TimeshiftDuration_GetData>},
    {21, Fixed("H-Position"), 0, nullptr, Property::WindowHPos, 0, Display::Slider},
    {22, Fixed("V-Position"), 0, nullptr, Property::WindowVPos, 0, Display::Slider},
    {23, TR(H_SIZE), 0, nullptr, Property::WindowHSize, 0, Display::Slider},
    {24, TR(V_SIZE), 0, nullptr, Property::WindowVSize, 0, Display::Slider},
    {25, Fixed("Medium"), 2, &Media, Property::TimerMapId, 0, Display::Choices},
    {26, Fixed("Start Early"), 11, &StartEarly, Property::TimerStartEarly, 0, Display::Choices},
    {27, Fixed("End Delay"), 10, &EndDelay, Property::TimerEndDelay, 0, Display::Choices},
    {28, NoText, 2, nullptr, Property::Tuner1RecordAll, 0, Display::OffOn},
    {29, NoText, 2, nullptr, Property::Tuner2RecordAll, 0, Display::OffOn},
    {30, NoText, 2, nullptr, Property::EPGTuningMode, 0, Display::OffOn},
    {31, Fixed("EPG Data Service"), 2, &GuideServices, Property::EPGDataService, 0, Display::Choices},
    {32, Fixed("EPG Selection"), 2, &GuideSelections, Property::EPGSelection, 0, Display::Choices},
    {33, Fixed("Front Panel LED Display"), 2, nullptr, Property::DisplayLED, 0, Display::OffOn},
};

#undef INPUT_HANDLERS
#undef CHANNEL_HANDLERS
#undef TR
#undef BASE

}  // namespace

// Hands the table above to Build together with the module's own Options storage, which the
// handlers later compare their senders against.
ApplicationSetupModule::ApplicationSetupModule(XObject* link, XHandle argument,
                                               const ::OptionDatabase::DeviceLink* device)
    : ProductOptionModule(link, argument) {
  // The row count comes from the array itself, so a new row is counted without a further change;
  // it still has to fit within Capacity.
  Build(Number, SetupRows, static_cast<int32_t>(sizeof SetupRows / sizeof SetupRows[0]), Items, Options.data(),
        Capacity, device);
  // The time-shift row has no texts in its choice list, so they are made here before the option
  // can be shown.
  MakeDurationTexts();
}

// Runs when the runtime re-initializes objects, for instance after a change of language. The
// duration texts hold a copy of the translated unit and would stay in the old language if they
// weren't built again.
void ApplicationSetupModule::EwReInit() {
  ProductOptionModule::EwReInit();
  MakeDurationTexts();
}

// Joins each number with the unit of the current language, so that the second entry becomes "30"
// followed by that suffix.
void ApplicationSetupModule::MakeDurationTexts() {
  XString minutes = EwGetVariantOfString(&OptionModuleTexts::MINUTES_SUFFIX);
  // The bound of 5 has to agree with DurationNumbers, DurationMinutes, the range check in
  // TimeshiftDuration_GetData and row 20.
  for (int32_t i = 0; i < 5; ++i) DurationTexts[i] = EwConcatString(EwNewStringAnsi(DurationNumbers[i]), minutes);
}

// Shows the sleep timer and the time until power-on as hours and minutes. The choice number is the
// number of minutes, so choice 90 reads "01 : 30" and choice 720, the last one, "12 : 00".
void ApplicationSetupModule::TimerTime_GetData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  // Minutes from 0 on; the 721 choices end at 12 : 00.
  const long long minutes = option->Id < 0 ? 0 : option->Id;
  // Even the largest 32-bit choice gives eight digits of hours, so the text with its separator and
  // terminator stays well below 32 bytes.
  char text[32];
  std::snprintf(text, sizeof text, "%02lld : %02lld", minutes / 60, minutes % 60);
  // Only the text is held at zero or above; the choice itself is passed on as it stands, even when
  // negative.
  Courier(option, EwNewStringAnsi(text), option->Id);
}

// The text is looked up by the choice counted from 0, while the number passed on includes the
// Offset: choice 0, "Everyday", goes out as 1.
void ApplicationSetupModule::TimerTimesType_GetData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  Courier(option, ChoiceText(option, option->Id), option->Id + option->Offset);
}

// Takes the text from the ones built by MakeDurationTexts, because the option's choice list has
// none to look up.
void ApplicationSetupModule::TimeshiftDuration_GetData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  if (!option) return;
  // Keeps the index within the five texts; outside that range the option is sent a null text
  // rather than reading past the array.
  const bool inside = option->Id >= 0 && option->Id < 5;
  Courier(option, inside ? DurationTexts[option->Id].get() : nullptr, option->Id);
}

// The source index behind a choice; -1 for a choice the option does not offer.
int32_t ApplicationSetupModule::SourceIndexOf(OptionDataClass* option, int32_t choice) const {
  // Num is set by OnTimerInput_Initialize, so the range checked here is the one last offered to
  // the user.
  if (choice < 0 || choice >= option->Num) return -1;
  // The on-timer input offers the first source positions unchanged, so choice 1 is source index 1.
  if (option == &Options[OnTimerInputItem]) return choice;
  // Picture-in-picture choices skip unsuitable sources and need the stored map. If sources 0, 2
  // and 3 were kept, choice 1 gives index 2.
  return choice < PipCapacity ? PipSources[choice] : -1;
}

// Sets how many inputs the option offers and, for picture-in-picture, fills PipSources. The other
// three input handlers read both, so this has to run before them and again when the selectable
// sources change.
void ApplicationSetupModule::OnTimerInput_Initialize(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set) return;
  if (option == &Options[OnTimerInputItem]) {
    option->Num = 2;
    return;
  }
  // Any option other than the two input rows is left as it is.
  if (option != &Options[PipInputItem]) return;
  int32_t kept = 0;
  const int32_t count = set->GetValidSourceNum();
  // Stops at the end of the source list or when PipSources is full; suitable sources beyond
  // PipCapacity are not offered.
  for (int32_t j = 0; j < count && kept < PipCapacity; ++j) {
    const int32_t id = set->GetSourceId(j);
    // The checks need the source's id, but what is kept is its position j, because SourceIndexOf
    // has to return a position for GetSourceId.
    if (set->IsSourceSelectable(id, PipWindow) && !set->GetSourceDisable(id)) PipSources[kept++] = j;
  }
  // This may be 0. SourceIndexOf then refuses every choice, and OnTimerInput_GetData sends no text
  // and the id -1.
  option->Num = kept;
}

// Goes from the choice to a source position, from there to the source's id, and shows the name
// that belongs to the id.
void ApplicationSetupModule::OnTimerInput_GetData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set) return;
  const int32_t index = SourceIndexOf(option, option->Id);
  const int32_t id = index < 0 ? -1 : set->GetSourceId(index);
  // A choice that isn't offered is sent with a null text and -1, without asking for a source name.
  Courier(option, index < 0 ? nullptr : set->GetSourceName(id), id);
}

// Turns the choice into the source id that is stored. A choice that isn't offered leaves Value
// unchanged, so the setting keeps its last source.
void ApplicationSetupModule::OnTimerInput_Id2Val(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set) return;
  const int32_t index = SourceIndexOf(option, option->Id);
  if (index >= 0) option->Value = set->GetSourceId(index);
}

// The way back from a stored source id to a choice. When the source is unknown or not on offer, Id
// keeps its earlier value.
void ApplicationSetupModule::OnTimerInput_Val2Id(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set) return;
  const int32_t index = set->GetSourceIndex(option->Value);
  if (index < 0) return;
  if (option == &Options[OnTimerInputItem]) {
    // Position and choice are the same here, but a source at position 2 or above is not among the
    // two choices.
    if (index < option->Num) option->Id = index;
    return;
  }
  // Searches the map for the stored position: with 0, 2 and 3 kept, position 3 is found as choice
  // 2.
  for (int32_t i = 0; i < option->Num && i < PipCapacity; ++i)
    if (PipSources[i] == index) {
      option->Id = i;
      return;
    }
}

// Loads the channel table that the option's choices index. The table holds one list at a time, so
// the load for this option must be the last one before its other channel handlers use it.
void ApplicationSetupModule::Channel_Initialize(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set) return;
  // The table is the device interface's, shared with the other screens.
  if (!set->ChannelList) set->ChannelList = Ew::New<ChannelListData>();
  ChannelListData* table = set->ChannelList;
  // The on-timer follows its own source and map settings, each reduced to 0 or 1 for the loader;
  // the current channel takes the guide's list.
  if (option == &Options[OnTimerChannelItem])
    table->LoadTimerChannelTable(set->OnGetTimerSource() != 0 ? 1 : 0, set->OnGetTimerMapId() != 0 ? 1 : 0);
  else
    table->LoadGuideChannelTable(false);
  option->Num = table->NumChannels;
  if (option->Num > 0) return;
  // No channel: one choice, shown as "---".
  option->Num = 1;
  // Choice 0 is the one left, and Channel_GetData looks for it when it decides on the dashes.
  option->Id = 0;
  // The placeholder sits in slot 0 but isn't counted in NumChannels, so the table still reports no
  // channels. ClearLoaded passes over it and the next Append overwrites it.
  if (!table->ChannelArray[0]) table->ChannelArray[0] = Ew::New<ChannelData>();
  table->ChannelArray[0]->Major = -2;
  table->ChannelArray[0]->Minor = -2;
}

// Sends the channel number of the chosen slot as text, with major and minor joined into one value
// by UniteChannelNum.
void ApplicationSetupModule::Channel_GetData(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set) return;
  // The shift keeps the sign, so a negative Value passes this test: -1 stays -1. Dashes are shown
  // for such a value at choice 0 only.
  if (option->Id == 0 && (option->Value >> 16) < 0) {
    Courier(option, EwNewStringAnsi("---"), set->UniteChannelNum(-2, -2));
    return;
  }
  ChannelListData* table = set->ChannelList;
  // An empty slot or a choice outside the table sends nothing, so the option's last text remains.
  if (!table || option->Id < 0 || option->Id >= ChannelListData::Capacity || !table->ChannelArray[option->Id]) return;
  ChannelData* channel = table->ChannelArray[option->Id];
  Courier(option, SkinBin::Wrapper::GetChannelNumberStr(false, channel->Major, channel->Minor),
          set->UniteChannelNum(channel->Major, channel->Minor));
}

// Stores the joined number of the channel in the chosen slot. An empty slot, or a table not loaded
// yet, leaves Value alone.
void ApplicationSetupModule::Channel_Id2Val(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set || !set->ChannelList) return;
  if (option->Id < 0 || option->Id >= ChannelListData::Capacity) return;
  if (ChannelData* channel = set->ChannelList->ChannelArray[option->Id])
    option->Value = set->UniteChannelNum(channel->Major, channel->Minor);
}

// Joins major and minor of each entry in turn and compares the result with the stored value. The
// first match wins, and without one Id stays as it was.
void ApplicationSetupModule::Channel_Val2Id(XObject* sender) {
  auto* option = Ew::Cast<OptionDataClass>(sender);
  SkinBin::Wrapper* set = Set();
  if (!option || !set || !set->ChannelList) return;
  // With the placeholder, Num is 1 although the table counts no channels, so its -2/-2 entry can
  // be found too.
  for (int32_t i = 0; i < option->Num && i < ChannelListData::Capacity; ++i) {
    ChannelData* channel = set->ChannelList->ChannelArray[i];
    if (channel && set->UniteChannelNum(channel->Major, channel->Minor) == option->Value) {
      option->Id = i;
      return;
    }
  }
}

}  // namespace SkinBin
