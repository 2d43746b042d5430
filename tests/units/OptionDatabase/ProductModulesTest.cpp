// The product modules over the simulated set: choices prepared from the
// set's state, what a choice writes, and that showing an option writes nothing.
#include <set>
#include <string>
#include <vector>

#include "tests/units/OptionDatabase/product_modules_fixture.h"

namespace {

using namespace OptionDatabase;
using namespace ProductOptionsTests;

using Texts_ = std::vector<std::string>;

// The order counts, because the test compares whole lists by position and chooses by index:
// "Direct" is index 6 here but index 2 in the PC list.
constexpr const char* VideoSizes[] = {"Normal", "Full Screen", "Panoramic", "Zoom1", "Zoom2", "4:3", "Direct"};
constexpr const char* PCSizes[] = {"Full Screen", "Normal", "Direct"};

// Each row sets up one signal and checks two separate results: which size list is offered and
// which property the option is bound to. The PC list appears for the VGA input even without the PC
// flag, and for HDMI with the flag at 1024 x 768, but not at 640 x 480 nor for source 23. The
// binding moves to ViewMode only in the HDMI rows that have automatic aspect on; the VGA row with
// it on stays with PreferViewMode.
TEST_F(ProductModulesTest, PictureSizeOffersTheSizesOfTheSignal) {
  struct Case {
    const char* what;
    int32_t source;
    int32_t width, lines;
    bool pcSignal;
    bool autoAspect;
    bool pcSizes;
    Property bound;
  } cases[] = {
      {"VGA input", 21, 1024, 768, false, false, true, Property::PreferViewMode},
      {"VGA input, automatic aspect on", 21, 1024, 768, false, true, true, Property::PreferViewMode},
      {"HDMI 640 x 480 the middleware calls PC", 15, 640, 480, true, true, false, Property::ViewMode},
      {"HDMI 1024 x 768 PC signal", 15, 1024, 768, true, false, true, Property::PreferViewMode},
      {"HDMI video", 15, 1920, 1080, false, true, false, Property::ViewMode},
      {"external input flagged PC", 23, 1024, 768, true, false, false, Property::PreferViewMode},
      {"tuner", 0, 1920, 1080, false, false, false, Property::PreferViewMode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), c.source));
    Video(c.width, c.lines, c.pcSignal);
    // Written in every row, off as well as on, so that a row does not inherit the aspect setting
    // of the row before it.
    device_->OnSetAutoAspect(c.autoAspect ? 1 : 0);
    Texts_ expected = c.pcSizes ? Texts_(std::begin(PCSizes), std::end(PCSizes))
                                : Texts_(std::begin(VideoSizes), std::end(VideoSizes));
    EXPECT_EQ(expected, Texts(SkinBin::OPTION_TYPE_PICTURE_SIZE));
    EXPECT_TRUE(BoundTo(SkinBin::OPTION_TYPE_PICTURE_SIZE, c.bound));
  }

  // Direct stores 7 on either list; the two "Normal" candidates store 0 and
  // a stored 6 matches none.
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 15));
  // This repeats the "HDMI video" row, so the seven-entry list is offered and the choices below go
  // through ViewMode.
  Video(1920, 1080, false);
  device_->OnSetAutoAspect(1);
  // Index and stored value differ here: index 6 is the last video size and stores 7, and reading 7
  // back has to find "Direct" again.
  EXPECT_EQ(7, Choose(SkinBin::OPTION_TYPE_PICTURE_SIZE, 6));
  EXPECT_EQ("Direct", Show(SkinBin::OPTION_TYPE_PICTURE_SIZE).text);
  EXPECT_EQ(0, Choose(SkinBin::OPTION_TYPE_PICTURE_SIZE, 0));
  EXPECT_EQ(0, Show(SkinBin::OPTION_TYPE_PICTURE_SIZE).index);
}

// The stored preset is one more than the index, because preset 0, the automatic mode, has no
// entry: index 2, "Movie 1", stores 3.
TEST_F(ProductModulesTest, PictureModeNeverOffersTheAutomaticMode) {
  EXPECT_EQ((Texts_{"Sports", "Standard", "Movie 1", "Movie 2", "Store", "Game", "PC"}),
            Texts(SkinBin::OPTION_TYPE_PICTURE_MODE));
  EXPECT_EQ(3, Choose(SkinBin::OPTION_TYPE_PICTURE_MODE, 2));
  EXPECT_EQ("Movie 1", Show(SkinBin::OPTION_TYPE_PICTURE_MODE).text);
  // A stored 0 matches no entry, so the index passed to Show, 4 here, has to come back unchanged.
  device_->OnSetVideoPreset(0);
  EXPECT_EQ(4, Show(SkinBin::OPTION_TYPE_PICTURE_MODE, 4).index) << "preset 0 keeps the previous choice";
}

// Tuner with digital and analog channels whose caption services the line-up
// scripts: CC1 and CC3 are English, CC2 and CC4 Spanish; digital services 2
// Spanish, 3 French, the others English, 4 the easy-reader one.
constexpr char CaptionLineup[] =
    "source 0 1 1 Tuner 1\n"
    "source 15 5 1 HDMI\n"
    "channel ant 7 7-1 atsc 90 - 0 ONE\n"
    "channel ant 7 7-2 atsc 90 - 0 TWO\n"
    "channel ant 7 7-3 atsc 90 - 0 THREE\n"
    "channel ant 3 3-0 ntsc 80 - 0 -\n"
    "tracks ant 7-1 eng,spa cc1,cs2,cs4\n"
    "tracks ant 7-2 eng cc2,cc3\n"
    "start medium ant\n"
    "start source 0 0\n"
    "start source 1 15\n"
    "start channel 7-1\n";

// The values identify services, not positions. On the digital binding 1 to 4 are CC1 to CC4 and 5
// to 10 are digital services 1 to 6, so channel 7-1 with cc1, cs2 and cs4 gives 1, 6 and 8 after
// the 0 for "Off". On the analog binding 5 to 8 are T1 to T4 instead, so the same number means
// something else there, and the bound property has to be checked along with the values.
TEST_F(ProductModulesTest, CaptionKeyOffersTheServicesOfTheProgramme) {
  LoadLineup(CaptionLineup);
  struct Case {
    const char* what;
    int32_t major, minor;
    bool failLookups;
    Texts_ texts;
    std::vector<int32_t> values;
    Property bound;
  } cases[] = {
      {"digital, line-21 and digital services", 7, 1, false,
       {"Off", "English CC1", "Spanish", "English ER"}, {0, 1, 6, 8}, Property::CCKeyDigital},
      {"digital, line-21 services only", 7, 2, false,
       {"Off", "Spanish CC2", "English CC3"}, {0, 2, 3}, Property::CCKeyDigital},
      {"digital, every service announced", 7, 3, false,
       {"Off", "English CC1", "Spanish CC2", "English CC3", "Spanish CC4", "English", "Spanish", "French",
        "English ER", "English", "English"},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, Property::CCKeyDigital},
      {"digital, no service found", 7, 1, true,
       {"Off", "CC1", "CC3", "Service 1", "Service 2", "Service 3", "Service 4", "Service 5", "Service 6"},
       {0, 1, 3, 5, 6, 7, 8, 9, 10}, Property::CCKeyDigital},
      {"analog channel", 3, 0, false,
       {"Off", "CC1", "CC2", "CC3", "CC4", "T1", "T2", "T3", "T4"}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, Property::CCKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tune(c.major, c.minor);
    // Set or cleared in every row after tuning, so that the failing lookup of one row does not
    // carry over to the next. With no service found the digital list falls back to plain names and
    // leaves out CC2 and CC4, hence the gaps in its values.
    XPMSIM_FailCall("XPM_GetCaptionServiceInfo", c.failLookups ? 1 : 0);
    EXPECT_EQ(c.texts, Texts(SkinBin::OPTION_TYPE_CC_KEY));
    EXPECT_EQ(c.values, Values(SkinBin::OPTION_TYPE_CC_KEY));
    EXPECT_TRUE(BoundTo(SkinBin::OPTION_TYPE_CC_KEY, c.bound));
  }
  // Keeps the checks below independent of which row comes last in the table.
  XPMSIM_FailCall("XPM_GetCaptionServiceInfo", 0);

  // An external input is analog; T4 writes 8.
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 15));
  // "Off", four CC and four T entries make nine. In this list index and value agree, so index 8 is
  // T4 and stores 8.
  EXPECT_EQ(9u, Texts(SkinBin::OPTION_TYPE_CC_KEY).size());
  EXPECT_EQ(8, Choose(SkinBin::OPTION_TYPE_CC_KEY, 8));
  EXPECT_EQ(8, device_->OnGetCCKey());
  // The fallback's "CC3" writes 3.
  Tune(7, 1);
  XPMSIM_FailCall("XPM_GetCaptionServiceInfo", 1);
  // The fallback list runs "Off", "CC1", "CC3", so index 2 stores 3. A mapping that stored the
  // index would write 2, which is CC2.
  EXPECT_EQ(3, Choose(SkinBin::OPTION_TYPE_CC_KEY, 2));
}

// The kind of programme decides the tracks, the option's caption and the bound property together,
// so each row checks all three. An external input counts as analog. In the row "fre,xx," the
// trailing comma makes a third, empty code; it and "xx" each keep a place in the list as "Unknown
// AC3" rather than being dropped, so the positions of the tracks do not shift.
TEST_F(ProductModulesTest, AudioTrackKeyOffersTheTracksOfTheProgramme) {
  LoadLineup(CaptionLineup);
  std::string twenty;
  // The comma is put before every code but the first, which gives exactly twenty codes, four more
  // than the option lists.
  for (int i = 0; i < 20; ++i) twenty += i ? ",eng" : "eng";
  struct Case {
    const char* what;
    int32_t source, major, minor;
    const char* tracks;  // null: the channel's own
    const char* caption;
    Texts_ texts;
    Property bound;
  } cases[] = {
      {"digital channel", 0, 7, 1, nullptr, "Digital Audio", {"eng", "spa"}, Property::MTSKeyDigital},
      {"digital channel without audio service", 0, 7, 1, "", "Digital Audio", {"No Track Available"},
       Property::MTSKeyDigital},
      {"codes that are no language", 0, 7, 1, "fre,xx,", "Digital Audio", {"fre", "Unknown AC3", "Unknown AC3"},
       Property::MTSKeyDigital},
      {"analog channel", 0, 3, 0, nullptr, "Analog Audio", {"Mono", "Stereo", "SAP"}, Property::MTSKey},
      {"external input", 15, 0, 0, nullptr, "Analog Audio", {"Mono", "Stereo", "SAP"}, Property::MTSKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.source == 0)
      Tune(c.major, c.minor);
    else
      ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), c.source));
    // A null pointer leaves the channel with the tracks the line-up script gave it; any other
    // string replaces them once the channel is tuned.
    if (c.tracks) {
      ASSERT_EQ(0, XPMSIM_SetAudioServices(0, c.tracks));
    }
    // The choices are listed before the caption is read, so the name compared below is the one the
    // option has for this row's programme.
    Texts_ texts = Texts(SkinBin::OPTION_TYPE_MTS_KEY);
    EXPECT_EQ(c.texts, texts);
    EXPECT_EQ(c.caption, A(Option(SkinBin::OPTION_TYPE_MTS_KEY)->Name));
    EXPECT_TRUE(BoundTo(SkinBin::OPTION_TYPE_MTS_KEY, c.bound));
  }
  Tune(7, 1);
  ASSERT_EQ(0, XPMSIM_SetAudioServices(0, twenty.c_str()));
  EXPECT_EQ(16u, Texts(SkinBin::OPTION_TYPE_MTS_KEY).size()) << "at most 16 tracks";
  ASSERT_EQ(0, XPMSIM_SetAudioServices(0, "eng,spa"));
  EXPECT_EQ(1, Choose(SkinBin::OPTION_TYPE_MTS_KEY, 1));
  EXPECT_EQ((Shown{1, "spa", 1}).text, Show(SkinBin::OPTION_TYPE_MTS_KEY).text);
}

// Each value is the number of its bit in CBListMask. The mask 111 is decimal, 0x6F, with bits 0,
// 1, 2, 3, 5 and 6 set, which are the six values of the first row; 0x10 is bit 4 alone and 0x15 is
// bits 0, 2 and 4. On an input the channel and favorites lists, bits 1, 3, 5 and 6, drop out, so
// 111 leaves only 0 and 2. A mask of 0 gives an empty list.
TEST_F(ProductModulesTest, ChannelBrowserListsFollowTheSourceWithoutStoringAnything) {
  struct Case {
    const char* what;
    int32_t mask;
    int32_t source;
    Texts_ texts;
    std::vector<int32_t> values;
  } cases[] = {
      {"default lists on the tuner", 111, 0,
       {"History List", "Channels List", "Inputs List", "Favorites List 1", "Favorites List 2", "Favorites List 3"},
       {0, 1, 2, 3, 5, 6}},
      {"default lists on an input", 111, 15, {"History List", "Inputs List"}, {0, 2}},
      {"only the HDMI-CEC list, on an input", 0x10, 15, {"HDMI-CEC List"}, {4}},
      {"channel lists switched off, on the tuner", 0x15, 0, {"History List", "Inputs List", "HDMI-CEC List"},
       {0, 2, 4}},
      {"nothing enabled", 0, 15, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store_->PutInteger(EwNewStringAnsi("CBListMask"), c.mask);
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), c.source));
    // The row's own change to the mask has to be settled first; otherwise the check for unwritten
    // changes below could not tell it from one made by listing the choices.
    SettleStore();
    EXPECT_EQ(c.texts, Texts(SkinBin::OPTION_TYPE_CURRENT_CBLIST));
    EXPECT_EQ(c.values, Values(SkinBin::OPTION_TYPE_CURRENT_CBLIST));
    EXPECT_EQ(c.mask, store_->GetInteger(EwNewStringAnsi("CBListMask"))) << "the user's lists stay as chosen";
    EXPECT_FALSE(store_->HasUnwrittenChanges());
  }

  // A current list that is not offered shows as the first offered one and
  // stays stored until the user chooses.
  store_->PutInteger(EwNewStringAnsi("CBListMask"), 0x10);
  // List 1 has no bit in the mask 0x10, so the stored list is one that is not offered.
  device_->OnSetCurrentCBList(1);
  SettleStore();
  // Unlike the options that keep the previous index for an unmatched value, this one has to move
  // from 3 to 0: with one list offered, index 3 would lie outside it.
  Shown shown = Show(SkinBin::OPTION_TYPE_CURRENT_CBLIST, 3);
  EXPECT_EQ(0, shown.index);
  EXPECT_EQ("HDMI-CEC List", shown.text);
  EXPECT_EQ(1, device_->OnGetCurrentCBList());
  EXPECT_FALSE(store_->HasUnwrittenChanges());
  // Only an explicit choice replaces the stored 1, and it stores the list's value 4, not its index
  // 0.
  EXPECT_EQ(4, Choose(SkinBin::OPTION_TYPE_CURRENT_CBLIST, 0));
  EXPECT_EQ(4, device_->OnGetCurrentCBList());
}

TEST_F(ProductModulesTest, AutomaticInputOffersTheSourcesOfEachKind) {
  const int32_t sources = device_->GetValidSourceNum();
  // The checks below use source positions 0 to 2, so at least three sources are needed.
  ASSERT_GT(sources, 2);
  // Builds the expected list: "--" for no source, then the device's sources from position first
  // onward. Starting at 0 puts source k at index k + 1; starting at 1 puts it at index k.
  auto names = [&](int32_t first) {
    Texts_ texts{"--"};
    for (int32_t k = first; k < sources; ++k) texts.push_back(A(device_->GetSourceName(device_->GetSourceId(k))));
    return texts;
  };
  EXPECT_EQ(names(0), Texts(SkinBin::OPTION_TYPE_AUTO_INPUT_CABLE_SAT));
  EXPECT_EQ(names(0), Texts(SkinBin::OPTION_TYPE_AUTO_INPUT_AUX));
  EXPECT_EQ(names(1), Texts(SkinBin::OPTION_TYPE_AUTO_INPUT_BD_DVD)) << "the TV input cannot be a player";
  EXPECT_EQ((Texts_{"--", names(0)[1]}), Texts(SkinBin::OPTION_TYPE_AUTO_INPUT_TV));

  const int32_t second = device_->GetSourceId(1);
  device_->OnSetAutoInputBDDVD(second);
  // The same source has two indexes: position 1 is index 1 here, where the list starts at the
  // second source, and index 2 in the cable list, which starts at the first. The stored value is
  // the source id in both.
  EXPECT_EQ(1, Show(SkinBin::OPTION_TYPE_AUTO_INPUT_BD_DVD).index);
  device_->OnSetAutoInputCableSat(second);
  EXPECT_EQ(2, Show(SkinBin::OPTION_TYPE_AUTO_INPUT_CABLE_SAT).index);
  device_->OnSetAutoInputAUX(-1);
  EXPECT_EQ("--", Show(SkinBin::OPTION_TYPE_AUTO_INPUT_AUX).text);
  EXPECT_EQ(device_->GetSourceId(2), Choose(SkinBin::OPTION_TYPE_AUTO_INPUT_BD_DVD, 2));
  // The "--" entry stores -1, the value that is shown as "--" above.
  EXPECT_EQ(-1, Choose(SkinBin::OPTION_TYPE_AUTO_INPUT_CABLE_SAT, 0));
}

// The choices are compared before and after the second source is disabled. Those behind it move up
// by one, so an index has to be mapped through the shortened list: index 1 then stores the id of
// the source at position 2.
TEST_F(ProductModulesTest, PictureInPictureInputLeavesOutDisabledSources) {
  const Texts_ all = Texts(SkinBin::OPTION_TYPE_PIP_INPUT);
  ASSERT_GT(all.size(), 2u);
  const int32_t second = device_->GetSourceId(1);
  device_->SetSourceDisable(second, 1);
  const Texts_ after = Texts(SkinBin::OPTION_TYPE_PIP_INPUT);
  ASSERT_GT(after.size(), 2u);
  EXPECT_EQ(all[0], after[0]);
  EXPECT_EQ(A(device_->GetSourceName(device_->GetSourceId(2))), after[1]) << "in source order";
  EXPECT_EQ(after.end(), std::find(after.begin(), after.end(), all[1]));
  // The third source is now the second choice.
  EXPECT_EQ(device_->GetSourceId(2), Choose(SkinBin::OPTION_TYPE_PIP_INPUT, 1));
}

// Covers options whose index, stored value and courier value may all differ. The courier carries
// the stored value in some rows, such as the timer repetition (index 3, value 4), and the index in
// others, such as the early start, where 180 seconds gives index 3 and courier value 3. Rows with
// a null store skip the reading direction and check only the mapping from index to courier.
TEST_F(ProductModulesTest, MappedChoicesStoreTheirValues) {
  struct Case {
    const char* what;
    int32_t id;
    void (*store)(SkinBin::Wrapper*);
    int32_t index;
    const char* text;
    int32_t courier;  // the courier's value
  } cases[] = {
      {"timer repetition stored 4", SkinBin::OPTION_TYPE_TIMER_TIMES_TYPE,
       [](SkinBin::Wrapper* d) { d->OnSetTimerTimesType(4); }, 3, "Once", 4},
      {"start early in seconds", SkinBin::OPTION_TYPE_TIMER_START_EARLY,
       [](SkinBin::Wrapper* d) { d->OnSetTimerStartEarly(180); }, 3, "3 mins -", 3},
      {"end delay in seconds", SkinBin::OPTION_TYPE_TIMER_END_DELAY,
       [](SkinBin::Wrapper* d) { d->OnSetTimerEndDelay(900); }, 7, "15 mins +", 7},
      {"captions off stored as 2", SkinBin::OPTION_TYPE_CLOSED_CAPTION_STATE,
       [](SkinBin::Wrapper* d) { d->OnSetClosedCaptionState(2); }, 0, "Off", 0},
      {"media sort", SkinBin::OPTION_TYPE_MM_SORT, [](SkinBin::Wrapper* d) { d->OnSetMM_SortMode(3); }, 2, "Old", 3},
      {"movie repeat", SkinBin::OPTION_TYPE_MOVIE_REPEAT, [](SkinBin::Wrapper* d) { d->OnSetMovie_Repeat(2); }, 2,
       "1", 2},
      {"sleep time of day", SkinBin::OPTION_TYPE_SLEEP_TIMER, [](SkinBin::Wrapper* d) { d->OnSetSleepIndex(90); },
       90, "01 : 30", 90},
      {"time-shift duration in minutes", SkinBin::OPTION_TYPE_TIMESHIFT_DURATION,
       [](SkinBin::Wrapper* d) { d->OnSetTimeshiftDuration(120); }, 3, "120 minutes", 3},
      {"mute variants", MakeOptionId(0x82, 0), [](SkinBin::Wrapper* d) { d->OnSetMute(1); }, 1, "1/2 Mute", 1},
      {"model id", SkinBin::OPTION_TYPE_TV_MODEL_ID, nullptr, 7, "", 0x41},
      {"HDMI output", SkinBin::OPTION_TYPE_HDMI_OUTPUT, nullptr, 1, "1080p", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.store) {
      c.store(device_);
      Shown shown = Show(c.id);
      EXPECT_EQ(c.index, shown.index);
      EXPECT_EQ(c.text, shown.text);
      EXPECT_EQ(c.courier, shown.value);
    }
    // Choosing the choice writes the stored value back.
    OptionDataClass* option = Option(c.id);
    // The order matters: Initialize prepares the choices, Id2Value maps the index to
    // option->Value, and GetData then fills the courier that is compared. No setter is called in
    // this step.
    option->Initialize();
    option->Id = c.index;
    option->Id2Value();
    option->GetData();
    auto* courier = Ew::Cast<OptionCourier>(option->Data);
    // Stops the test here if the data is not an OptionCourier, since the lines below dereference
    // the pointer.
    ASSERT_NE(courier, nullptr);
    EXPECT_EQ(c.text, A(courier->Text));
    EXPECT_EQ(c.courier, courier->Value);
  }
  // Values no choice stores keep the previous choice.
  device_->OnSetTimerStartEarly(330);
  // 330 seconds is five and a half minutes, which no choice stores, so the index 5 passed in
  // stays.
  EXPECT_EQ(5, Show(SkinBin::OPTION_TYPE_TIMER_START_EARLY, 5).index);
  device_->OnSetMM_SortMode(1);
  EXPECT_EQ(1, Show(SkinBin::OPTION_TYPE_MM_SORT, 1).index);
  // These check the stored units: index 10 stores 600 seconds, ten minutes, and index 9 of the end
  // delay stores 3600 seconds, one hour. The time-shift duration is stored in minutes instead, 240
  // for index 4.
  EXPECT_EQ(600, Choose(SkinBin::OPTION_TYPE_TIMER_START_EARLY, 10));
  EXPECT_EQ(3600, Choose(SkinBin::OPTION_TYPE_TIMER_END_DELAY, 9));
  EXPECT_EQ(1, Choose(SkinBin::OPTION_TYPE_TIMER_TIMES_TYPE, 0));
  EXPECT_EQ(240, Choose(SkinBin::OPTION_TYPE_TIMESHIFT_DURATION, 4));
  EXPECT_EQ(240, device_->OnGetTimeshiftDuration());
}

// The guide-data service and the guide selection are two settings.
TEST_F(ProductModulesTest, GuideServiceHasItsOwnSetting) {
  // Starts the selection at 0 so that a write of the service reaching the wrong setting would show
  // up as a 1 here.
  device_->OnSetEPGSelection(0);
  EXPECT_EQ(1, Choose(SkinBin::OPTION_TYPE_EPG_SERVICE, 1));
  EXPECT_EQ(1, device_->OnGetEPGDataService());
  EXPECT_EQ(0, device_->OnGetEPGSelection());
  EXPECT_EQ("PSIP", Show(MakeOptionId(0x83, 32)).text);
  EXPECT_EQ("3rd Party Guide", Show(SkinBin::OPTION_TYPE_EPG_SERVICE).text);
}

// Runs each option through the steps of showing it, from Initialize to GetData, without calling
// its setter, and expects neither a middleware write nor a store change.
TEST_F(ProductModulesTest, PreparingAnOptionWritesNothing) {
  // Each option under the set's states that change what preparing does.
  const struct {
    const char* what;
    int32_t source;
  } states[] = {{"tuner", 0}, {"HDMI input", 15}, {"VGA input", 21}};
  store_->PutInteger(EwNewStringAnsi("CBListMask"), 0x10);
  // Makes the stored list one that the mask 0x10 does not offer, the case in which preparing has
  // to fall back to another list without storing it.
  device_->OnSetCurrentCBList(1);
  for (const auto& state : states) {
    SCOPED_TRACE(state.what);
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), state.source));
    SettleStore();
    // Cleared only after the source change and the settling, so that the test's own set-up is not
    // counted against the first option.
    XPMSIM_ClearCalls();
    XPMSIM_SetCallRecording(1);
    for (int32_t id : AllIds(db_)) {
      OptionDataClass* option = Option(id);
      option->Initialize();
      option->GetData();
      // A slider gets its current value through the courier that GetData filled; the other options
      // read their bound setting directly. An option with neither keeps the value it has.
      if (auto* slider = Ew::Cast<SliderCourier>(option->Data)) {
        option->Value = slider->Value;
      } else if (option->RefValue.Object) {
        option->Value = EwOnGetInt32(option->RefValue);
      }
      option->Val2Id();
      option->GetData();
      EXPECT_EQ(0, Writes()) << std::hex << id;
      EXPECT_FALSE(store_->HasUnwrittenChanges()) << std::hex << id;
      // Clearing per option ties a logged write to the id that caused it. The store is not settled
      // here, so with several ids reporting unwritten changes the first one is where to look.
      XPMSIM_ClearCalls();
    }
    XPMSIM_SetCallRecording(0);
  }
}

// Every option with a setting, changed by a menu: preparing and mapping the
// choice write nothing, the one write of the setter reaches the set (its
// middleware or its store), except for the settings the device interface
// keeps itself.
TEST_F(ProductModulesTest, EveryChoiceReachesTheSetWithOneWrite) {
  std::vector<std::string> kept;
  for (int32_t id : AllIds(db_)) {
    OptionDataClass* option = Option(id);
    option->Initialize();
    if (!option->RefValue.Object) continue;
    const std::string name = A(option->Name);
    SCOPED_TRACE(testing::Message() << std::hex << id << " " << name);
    // The current choice and another one.
    option->GetData();
    int32_t next = 0;
    if (auto* slider = Ew::Cast<SliderCourier>(option->Data)) {
      option->Value = slider->Value;
      option->Val2Id();
      // Steps up if that stays within Max, otherwise down: with Max 100, Step 5 and Id 98, 103 is
      // too far and 93 is taken.
      next = option->Id + slider->Step <= slider->Max ? option->Id + slider->Step : option->Id - slider->Step;
    } else {
      option->Value = EwOnGetInt32(option->RefValue);
      option->Val2Id();
      // With fewer than two choices there is no other one to change to.
      if (option->Num < 2) continue;
      // The last choice wraps round to 0, and an index outside the list also goes to 0.
      next = option->Id >= 0 && option->Id + 1 < option->Num ? option->Id + 1 : 0;
    }
    // Read before recording starts, so the read stays out of the log; the value is put back at the
    // end of the loop.
    const int32_t before = EwOnGetInt32(option->RefValue);

    SettleStore();
    XPMSIM_ClearCalls();
    XPMSIM_SetCallRecording(1);
    // Prepared a second time, now with recording on, so that the check before the setter covers
    // preparing as well as mapping.
    option->Initialize();
    option->Id = next;
    option->Id2Value();
    EXPECT_EQ(0, Writes()) << "before the setter";
    EXPECT_FALSE(store_->HasUnwrittenChanges()) << "before the setter";
    EwOnSetInt32(option->RefValue, option->Value);
    // A logged write or an unwritten store change is enough to count as reaching the set. Only an
    // option that shows neither is noted, by its name.
    if (Writes() == 0 && !store_->HasUnwrittenChanges()) kept.push_back(name);
    // Recording stops before the old value is restored. A store change left by the restore is
    // settled when the next option with a setting to change comes up.
    XPMSIM_SetCallRecording(0);
    EwOnSetInt32(option->RefValue, before);
  }
  // The timer being edited (written by the timer dialog as a whole), and
  // settings the device interface holds in memory or hands to the service
  // manager and the media services; some of them write only when the value
  // changes at the middleware.
  const std::set<std::string> inDevice = {
      "Enable On Timer", "WPS Configuration", "Authentication", "Encryption", "Enhanced 11n", "Auto Setup",
      "Connecting Mode", "PIN Mode", "Auto Brightness Settings", "Setting Type", "IRE", "Red", "Green", "Blue",
      "Picture Size", "", "Country", "Sleep Timer", "Input", "CH", "Volume", "Time until Power On ", "Type",
      "Medium", "Start Early", "End Delay", "Access Control", "Enable Content Type", "Background Music",
      "On Timer LED"};
  // The comparison is by name, so one entry covers all options that share it. It works in one
  // direction only: a listed name whose setter does write passes unnoticed.
  for (const std::string& name : kept) EXPECT_EQ(1u, inDevice.count(name)) << "\"" << name << "\" reaches nothing";
}

TEST_F(ProductModulesTest, PreparedChoicesFollowALanguageSwitch) {
  store_->PutInteger(EwNewStringAnsi("CBListMask"), 111);
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 0));
  Video(1920, 1080, false);
  OptionDataClass* size = Option(SkinBin::OPTION_TYPE_PICTURE_SIZE);
  OptionDataClass* lists = Option(SkinBin::OPTION_TYPE_CURRENT_CBLIST);
  // Both options are prepared before the language changes, which is the point of the test: the
  // texts have to be looked up when they are shown, not fixed when the choices are prepared.
  size->Initialize();
  lists->Initialize();
  EwSetLanguage(1);
  // Shown without preparing again: the prepared choices, in French.
  auto text = [](OptionDataClass* option, int32_t index) {
    // Only the index is set and the courier filled; calling Initialize here would prepare the
    // choices anew and hide a text kept from the old language.
    option->Id = index;
    option->GetData();
    return A(Ew::Cast<OptionCourier>(option->Data)->Text);
  };
  EXPECT_EQ(7, size->Num);
  // The expected text goes through the same conversion as the shown one, so the accented letter
  // compares equal whatever A makes of it.
  EXPECT_EQ(A(EwNewString(u"Plein \u00e9cran")), text(size, 1));
  EXPECT_EQ(6, lists->Num);
  EXPECT_EQ(A(EwNewString(u"Liste des favoris 1")), text(lists, 3));
  // A text without a French version has to appear in English rather than empty; the option name
  // and the photo browsing choice below check the same.
  EXPECT_EQ("Channels List", text(lists, 1)) << "one language only";
  EXPECT_EQ("Timeshift Duration", A(Option(SkinBin::OPTION_TYPE_TIMESHIFT_DURATION)->Name));
  EXPECT_EQ("Format d'image", A(size->Name));
  EXPECT_EQ((Texts_{"5 minutes", "30 minutes", "60 minutes", "120 minutes", "240 minutes"}),
            Texts(SkinBin::OPTION_TYPE_TIMESHIFT_DURATION));
  EwSetLanguage(2);
  EXPECT_EQ("Tiempo de Intervalo", A(Option(SkinBin::OPTION_TYPE_MM_INTERVAL_TIME)->Name));
  EXPECT_EQ("3 seg.", Texts(SkinBin::OPTION_TYPE_MM_INTERVAL_TIME)[0]);
  EXPECT_EQ("Thumbnail", Texts(SkinBin::OPTION_TYPE_PHOTO_BROWSE)[0]);
}

}  // namespace
