/*
 * Runs the option database of the simulated set through the calls a menu would make, over a
 * freshly reset platform in a scratch folder. A lookup by id yields an option record, and the
 * record works in steps: its property fills Value, Val2Id turns Value into the index Id, and
 * GetData puts a courier with the text or slider range in Data. Choosing goes the other way, from
 * Id through Id2Value to Value and on to the property. Records are shared between lookups, so an
 * Id or Value left by one step is what the next one starts from. The tests lean on that to show
 * what a mapping leaves alone, and the last one compares a dump of the whole database with a
 * stored listing.
 */
#include "units/OptionDatabase/OptionDatabase.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/control.h"
#include "platform/db_records.h"
#include "platform/paths.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/set_root.h"
#include "tools/optiondump/OptionDump.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductWrapper/Wrapper.h"
#include "tests/support/xstring.h"

namespace OptionFakes {

using OptionDatabase::Display;
using OptionDatabase::ItemRow;
using OptionDatabase::Property;

// A product module of 28 on/off items bound to the panel lock, built the way
// the product modules are: from rows, through the product's device link.
constexpr int32_t ProductItems = 28;
// The lambda runs at compile time, so the table is a constant that the constructor can hand to
// Build by pointer.
constexpr std::array<ItemRow, ProductItems> ProductRows = [] {
  std::array<ItemRow, ProductItems> rows{};
  for (int32_t i = 0; i < ProductItems; ++i)
    rows[i] = ItemRow{i, OptionDatabase::Fixed("Product item"), 2, nullptr, Property::PanelLock, 0, Display::OffOn};
  return rows;
}();

// Options has a default member initialiser, so its records exist before the constructor body runs
// and Build can work on them.
class ProductModule : public OptionDatabase::OptionModuleClass {
  EW_CLASS()
 public:
  ProductModule(XObject* link = nullptr, XHandle argument = 0) : OptionModuleClass(link, argument) {
    // 0x81 is the module number used in the ids of these options. The test places the module at
    // ProductModules[1] to match, and a different number here would no longer agree with that
    // slot.
    Build(0x81, ProductRows.data(), ProductItems, Items, Options.data(), ProductItems,
          &SkinBin::OptionDatabaseClass::ProductDevice);
  }
  Ew::Ref<OptionDatabase::OptionDataClass> Items[ProductItems];
  // The records lie inside the module itself, so they live exactly as long as it does, and a test
  // can compare a lookup's result with the address of an element.
  std::array<OptionDatabase::OptionDataClass, ProductItems> Options =
      OptionDatabase::EmbeddedOptions<ProductItems>(this);
};

}  // namespace OptionFakes

EW_DEFINE_CLASS(OptionFakes::ProductModule, OptionDatabase::OptionModuleClass)

namespace {

using namespace OptionDatabase;

using TestSupport::A;

// The product database over the simulated set with its default line-up; the
// options bind the device interface that every screen reaches by name.
class OptionDatabaseTest : public TestSupport::RuntimeTest {
 protected:
  // The scratch folder is made the set's root before the platform is reset and the line-up and
  // records are loaded. The settings are reset before device_->Initialize(), so the device
  // interface starts from them and not from what an earlier test stored.
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_TRUE(setFolder_.Make("tvset-options"));
    setFolder_.Use();
    root_ = setFolder_.path();
    // The whole set at its factory state, whatever a test before left in it.
    TVCTL_ResetPlatform();
    // Shared by both loaders; its text is printed only when one of them returns something other
    // than 0.
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    device_ = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    // device_ and db_ are plain pointers, which do not keep an object alive for the runtime's
    // collector. The locks do, until TearDown gives them back.
    EwLockObject(device_);
    device_->Initialize();
    db_ = Ew::New<SkinBin::OptionDatabaseClass>();
    EwLockObject(db_);
    // Comes last in the setup, when both objects are already locked.
    EwSetCollectorStress(1);
  }
  // The locks are released while the runtime still exists, and the folder is removed once the
  // runtime has been torn down.
  void TearDown() override {
    EwUnlockObject(db_);
    EwUnlockObject(device_);
    RuntimeTest::TearDown();
    setFolder_.Remove();
  }

  // An unknown id is recorded as a failure but null is still returned, because the ASSERT macros
  // cannot be used in a function that returns a value.
  OptionDataClass* Option(int32_t id) {
    OptionDataClass* option = db_->GetOptionData(id);
    EXPECT_NE(option, nullptr) << std::hex << id;
    return option;
  }
  // A list option as a menu shows it: the current choice and its text.
  std::pair<int32_t, std::string> Show(int32_t id) {
    // With time zone 0 stored, Value becomes 0, Val2Id finds it at index 4, and GetData makes a
    // courier with the text "Alaska", so the result is {4, "Alaska"}.
    OptionDataClass* option = Option(id);
    // No test expects -99, so a failed lookup cannot pass for a real choice.
    if (!option) return {-99, ""};
    option->Initialize();
    // An option bound to no property skips this and keeps the Value that its own Initialize left.
    if (option->RefValue.Object) option->Value = EwOnGetInt32(option->RefValue);
    option->Val2Id();
    option->GetData();
    auto* courier = Ew::Cast<OptionCourier>(option->Data);
    EXPECT_NE(courier, nullptr) << std::hex << id;
    return {option->Id, courier ? A(courier->Text) : ""};
  }
  // A slider as a menu shows it: the range and the position.
  struct Slider {
    int32_t min, max, step, position;
  };
  // Unlike Show, this takes the value from the courier and not from the property. For brightness
  // stored as 0 the courier carries 0, Val2Id subtracts the offset of 50, and the position is -50.
  Slider ShowSlider(int32_t id) {
    OptionDataClass* option = Option(id);
    option->Initialize();
    option->GetData();
    auto* courier = Ew::Cast<SliderCourier>(option->Data);
    EXPECT_NE(courier, nullptr) << std::hex << id;
    if (!courier) return {};
    option->Value = courier->Value;
    option->Val2Id();
    return {courier->Min, courier->Max, courier->Step, option->Id};
  }
  // Choosing an index or a slider position: the value written to the property.
  int32_t Choose(int32_t id, int32_t index) {
    // Initialize has to come first, because the mapping of some options depends on it: vertical
    // position picks its mode there. Choosing time zone index 0 makes Id2Value set Value to 5,
    // which is then written to the property.
    OptionDataClass* option = Option(id);
    option->Initialize();
    option->Id = index;
    option->Id2Value();
    if (option->RefValue.Object) EwOnSetInt32(option->RefValue, option->Value);
    // This is the record's own Value, not a read-back, so tests that care about the write also ask
    // the device or the property.
    return option->Value;
  }

  TestSupport::ScratchSetRoot setFolder_;
  std::string root_;
  SkinBin::Wrapper* device_ = nullptr;
  SkinBin::OptionDatabaseClass* db_ = nullptr;
};

TEST_F(OptionDatabaseTest, LookupStampsTheIdAndAnswersOnlyTablePositions) {
  OptionDataClass* mode = db_->GetOptionData(MakeOptionId(1, 0));
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(MakeOptionId(1, 0), mode->OptionId);
  EXPECT_EQ("Picture Mode", A(mode->Name));
  EXPECT_EQ(mode, db_->GetOptionData(MakeOptionId(1, 0))) << "the same record on every lookup";
  // Spoils the id on the shared record, so that the next lookup has to write it again for the
  // check to pass.
  mode->OptionId = 0;
  db_->GetOptionData(MakeOptionId(1, 0));
  EXPECT_EQ(MakeOptionId(1, 0), mode->OptionId) << "a lookup rewrites the id";

  struct Case {
    int32_t id;
    const char* caption;
  } found[] = {
      {OPTION_TYPE_BRIGHTNESS, "Brightness"},     {OPTION_TYPE_TINT, "Hue"},
      {OPTION_TYPE_LIP_SYNC, "Lip Sync"},         {OPTION_TYPE_DIGITAL_PREFERENCE, "MTS"},
      {OPTION_TYPE_TIME_ZONE, "Time Zone"},       {OPTION_TYPE_SCREEN_SAVER_DELAY, "Screen Saver"},
      {OPTION_TYPE_WPS_PIN_MODE, "PIN Mode"},     {OPTION_TYPE_4_3_STRETCH, "4:3 Stretch"},
  };
  for (const Case& c : found) {
    OptionDataClass* option = db_->GetOptionData(c.id);
    // A hard stop, since the next lines dereference the record.
    ASSERT_NE(option, nullptr) << std::hex << c.id;
    EXPECT_EQ(c.caption, A(option->Name)) << std::hex << c.id;
    EXPECT_EQ(c.id, option->OptionId);
  }

  const int32_t misses[] = {
      0,                      // module 0
      MakeOptionId(0, 5),     //
      MakeOptionId(4, 14),    // the advanced TV module's empty position
      MakeOptionId(4, 15),    // past its table
      MakeOptionId(1, 30),    // past the picture table
      MakeOptionId(3, 0xFFFFFF),
      MakeOptionId(5, 0),     // module numbers past the base table
      MakeOptionId(0x7F, 1),
      MakeOptionId(0x80, 1),  // product table entry 0
      MakeOptionId(0x81, 33),  // past a product module's table
      MakeOptionId(0x85, 19),
      MakeOptionId(0x88, 0),  // past the product table
      MakeOptionId(0xFF, 0),
      -1,
  };
  // EXPECT lets the loop go on after a failure, so one run names each id that wrongly finds a
  // record.
  for (int32_t id : misses) EXPECT_EQ(db_->GetOptionData(id), nullptr) << std::hex << id;
}

// Module number 0x81 makes the id negative as a signed 32-bit number, which the first assertion
// confirms before anything relies on it.
TEST_F(OptionDatabaseTest, ProductIdsTakeTheNegativePathIntoTheProductTable) {
  const int32_t id = MakeOptionId(0x81, 27);
  ASSERT_LT(id, 0);
  auto* module = Ew::New<OptionFakes::ProductModule>();
  // Storing the module in the locked database makes it reachable, so the reclaim on the next line
  // leaves it in place and module stays valid for the address check below.
  db_->ProductModules[1] = module;
  EwReclaimMemory();

  auto* base = Ew::New<OptionDatabase::OptionDatabaseClass>();
  EXPECT_EQ(base->GetOptionData(id), nullptr) << "the base database leaves it";
  OptionDataClass* option = db_->GetOptionData(id);
  ASSERT_EQ(option, &module->Options[27]);
  EXPECT_EQ(id, option->OptionId);
  // The module has 28 items at positions 0 to 27, so 28 is the first one past the end.
  EXPECT_EQ(db_->GetOptionData(MakeOptionId(0x81, 28)), nullptr) << "past the module's table";
  // The neighbouring slot still leads to its own module after slot 1 has been replaced.
  EXPECT_EQ(db_->GetOptionData(MakeOptionId(0x82, 0)), &db_->CustomAudio.Options[0]);

  // Its options reach the device like the base's.
  device_->OnSetPanelLock(1);
  // The panel lock was set on device_, and the option reads it back as index 1. That works because
  // the module's link leads to the same device interface the fixture holds.
  EXPECT_EQ((std::pair<int32_t, std::string>{1, "On"}), Show(id));
  EXPECT_EQ(0, Choose(id, 0));
  EXPECT_EQ(0, device_->OnGetPanelLock());
}

// The two time zone options share one stored value but order their lists differently: stored 0 is
// index 4 in the first and index 0 in the second.
TEST_F(OptionDatabaseTest, ListOptionsMapStoredValuesToChoices) {
  struct Case {
    const char* what;
    int32_t id;
    // The lambdas capture nothing, so they convert to plain function pointers and fit in the
    // table.
    void (*store)(SkinBin::Wrapper*);
    int32_t index;
    const char* text;
  } cases[] = {
      {"preset", MakeOptionId(1, 0), [](SkinBin::Wrapper* d) { d->OnSetVideoPreset(6); }, 6, "Game"},
      {"time zone in list order", OPTION_TYPE_TIME_ZONE, [](SkinBin::Wrapper* d) { d->OnSetTimeZone(0); }, 4,
       "Alaska"},
      {"time zone in device order", OPTION_TYPE_TIME_ZONE_WYR, [](SkinBin::Wrapper* d) { d->OnSetTimeZone(0); }, 0,
       "Alaska (US)"},
      {"caption colour", OPTION_TYPE_CC_FG_COLOR,
       [](SkinBin::Wrapper* d) { d->OnSetCC708_FontColor(Wrapper::Wrapper::ColorOf(43947)); }, 6, "Cyan"},
      {"unsupported network", OPTION_TYPE_AUTHENTICATION, [](SkinBin::Wrapper* d) { d->OnSetAuthentication(3); }, 3,
       "Unsupported"},
      {"sound muted", OPTION_TYPE_MUTE, [](SkinBin::Wrapper* d) { d->OnSetMute(1); }, 1, "Mute"},
      {"sound on", OPTION_TYPE_MUTE, [](SkinBin::Wrapper* d) { d->OnSetMute(0); }, 0, ""},
      {"off until standby", MakeOptionId(3, 9), [](SkinBin::Wrapper* d) { d->OnSetParentalLocks(1); }, 1,
       "Off until standy"},
      {"noise reduction", OPTION_TYPE_DIGITAL_NR, [](SkinBin::Wrapper* d) { d->OnSetDigitalNR(2); }, 2, "Middle"},
      {"dynamic volume", OPTION_TYPE_DYNAMIC_VOLUME, [](SkinBin::Wrapper* d) { d->OnSetDynamicVolume(2); }, 2,
       "High"},
  };
  // The cases run on one device without a reset in between, so mute is stored as 1 and then as 0
  // on the same property.
  for (const Case& c : cases) {
    c.store(device_);
    EXPECT_EQ((std::pair<int32_t, std::string>{c.index, c.text}), Show(c.id)) << c.what;
  }

  // Choosing writes the stored value.
  EXPECT_EQ(1, Choose(MakeOptionId(1, 0), 1));
  EXPECT_EQ(1, device_->OnGetVideoPreset());
  // The reverse of the lookup above: in list order index 0 stands for stored value 5, while stored
  // 0 sits at index 4.
  EXPECT_EQ(5, Choose(OPTION_TYPE_TIME_ZONE, 0)) << "Eastern";
  EXPECT_EQ(5, device_->OnGetTimeZone());
  EXPECT_EQ(-16777216, Choose(OPTION_TYPE_CC_FG_COLOR, 0)) << "Auto";
  EXPECT_EQ(-16777216, Wrapper::Wrapper::ArgbOf(device_->OnGetCC708_FontColor()));
}

// Val2Id changes Id only when the table holds the value: 10 moves Id from 0 to 5, while 7 is not
// in the table and leaves it at 3.
TEST_F(OptionDatabaseTest, ValuesOutsideATableLeaveTheChoiceAndIndexesOutsideShowNothing) {
  OptionDataClass* saver = Option(OPTION_TYPE_SCREEN_SAVER_DELAY);
  struct Case {
    int32_t value, before, after;
  } cases[] = {{10, 0, 5}, {30, 2, 7}, {0, 3, 0}, {7, 3, 3}, {-1, 6, 6}};
  for (const Case& c : cases) {
    saver->Value = c.value;
    saver->Id = c.before;
    saver->Val2Id();
    EXPECT_EQ(c.after, saver->Id) << "value " << c.value;
  }
  // The last case left Id at 6, so the index is set again before asking for the text.
  saver->Id = 5;
  saver->GetData();
  EXPECT_EQ("10 minutes", A(Ew::Cast<OptionCourier>(saver->Data)->Text));

  // A caption colour the table does not know keeps the choice shown before.
  device_->OnSetCC708_BgColor(Wrapper::Wrapper::ColorOf(171));
  // This call has to come first: it puts index 4 in the shared record, and that is the choice the
  // unknown colour then leaves standing.
  EXPECT_EQ(4, Show(OPTION_TYPE_CC_BG_COLOR).first);
  device_->OnSetCC708_BgColor(Wrapper::Wrapper::ColorOf(12345));
  EXPECT_EQ((std::pair<int32_t, std::string>{4, "Blue"}), Show(OPTION_TYPE_CC_BG_COLOR));

  // An index outside the choice list gives an empty text, and maps to nothing.
  for (int32_t id : {OPTION_TYPE_TIME_ZONE, OPTION_TYPE_CC_FG_OPACITY, OPTION_TYPE_ANT_CABLE_IN,
                     OPTION_TYPE_ENCRYPTION, OPTION_TYPE_AUDYSSEY_EQ, OPTION_TYPE_DYNAMIC_VOLUME,
                     OPTION_TYPE_DIGITAL_NR})
    for (int32_t index : {-1, 9, 1000000}) {
      OptionDataClass* option = Option(id);
      option->Id = index;
      // 77 is a marker: if it is still there after Id2Value, nothing was mapped.
      option->Value = 77;
      option->Id2Value();
      option->GetData();
      auto* courier = Ew::Cast<OptionCourier>(option->Data);
      ASSERT_NE(courier, nullptr);
      EXPECT_EQ("", A(courier->Text)) << std::hex << id << std::dec << " index " << index;
      // Checked where the option has a handler of its own for this direction. A plain offset
      // mapping turns any index into a value, so the marker would not survive it.
      if (option->SetId2Val.Object) {
        EXPECT_EQ(77, option->Value) << std::hex << id;
      }
    }
}

// Most rows differ only in the offset: lip sync has 3, so stored 0 shows as -3 and position 3
// stores 6.
TEST_F(OptionDatabaseTest, SlidersShowPositionsAndStoreValues) {
  struct Case {
    const char* what;
    int32_t id;
    int32_t stored;
    Slider shown;
    int32_t position, storedAfter;
  } cases[] = {
      {"brightness", OPTION_TYPE_BRIGHTNESS, 0, {-50, 50, 1, -50}, 0, 50},
      {"bass", OPTION_TYPE_BASS, 50, {-50, 50, 1, 0}, -50, 0},
      {"contrast", OPTION_TYPE_CONTRAST, 30, {0, 100, 1, 30}, 70, 70},
      {"lip sync", OPTION_TYPE_LIP_SYNC, 0, {-3, 3, 1, -3}, 3, 6},
      {"clock phase", OPTION_TYPE_VGA_PHASE, 30, {-15, 15, 1, 15}, -15, 0},
      {"horizontal position", OPTION_TYPE_HORIZONTAL_POSITION, 73, {-10, 10, 1, 4}, -10, 0},
      {"horizontal position below the middle", OPTION_TYPE_HORIZONTAL_POSITION, 27, {-10, 10, 1, -4}, 10, 100},
  };
  // Horizontal position spreads 0 to 100 over the positions -10 to 10, five stored units a step
  // around 50. Stored 73 is 4.6 steps above the middle and shows 4, and 27 is 4.6 below and shows
  // -4, so the fraction is cut towards zero on both sides.
  for (const Case& c : cases) {
    OptionDataClass* option = Option(c.id);
    EwOnSetInt32(option->RefValue, c.stored);
    Slider shown = ShowSlider(c.id);
    EXPECT_EQ(c.shown.min, shown.min) << c.what;
    EXPECT_EQ(c.shown.max, shown.max) << c.what;
    EXPECT_EQ(c.shown.step, shown.step) << c.what;
    EXPECT_EQ(c.shown.position, shown.position) << c.what;
    EXPECT_EQ(c.storedAfter, Choose(c.id, c.position)) << c.what;
    // Choose returns the record's Value, so the property is read separately to prove that the
    // write arrived.
    EXPECT_EQ(c.storedAfter, EwOnGetInt32(option->RefValue)) << c.what;
  }
  // Set after the loop, because the brightness row above expects a step of 1.
  device_->FactoryMode = EwNewStringAnsi("M");
  EXPECT_EQ(4, ShowSlider(OPTION_TYPE_BRIGHTNESS).step) << "factory mode steps by four";
}

TEST_F(OptionDatabaseTest, VerticalPositionFollowsTheSourceAndItsFrameRate) {
  struct Case {
    const char* what;
    int32_t source, frameRate;
    // The stored value that position 0 maps to, 16 for the tuner row and 50 for both PC rows.
    int32_t min, max, valueAtZero;
  } cases[] = {
      {"tuner", 0, 0, -5, 10, 16},
      {"PC at 75 Hz", 21, 13, -8, 8, 50},
      {"PC at another rate", 21, 9, -10, 10, 50},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), c.source)) << c.what;
    // Only the frame rate entry changes between cases, so the two PC rows differ in nothing else,
    // and 13 against 9 narrows the range from 10 to 8 either way.
    int32_t video[12] = {1024, 768, 2, 0, 0, 0, c.frameRate, 1, 1, 0, 0, 0};
    ASSERT_EQ(0, XPMSIM_SetVideoContent(0, video)) << c.what;
    Slider shown = ShowSlider(OPTION_TYPE_VERTICAL_POSITION);
    EXPECT_EQ(c.min, shown.min) << c.what;
    EXPECT_EQ(c.max, shown.max) << c.what;
    EXPECT_EQ(c.valueAtZero, Choose(OPTION_TYPE_VERTICAL_POSITION, 0)) << c.what;
    // Closes the round trip: the tuner's position 0 was stored as 16, and 16 must show as position
    // 0 again.
    EXPECT_EQ(0, ShowSlider(OPTION_TYPE_VERTICAL_POSITION).position) << c.what;
  }
  // Before any Initialize the mapping has no mode and changes nothing.
  auto* fresh = Ew::New<PictureModule>();
  // The module is asked directly, so 21 is a bare table position with no module number in it.
  OptionDataClass* option = fresh->GetOptionData(21);
  option->Value = 40;
  // 40 and 3 do not belong together, so a mapping that ran in either direction would change one of
  // them.
  option->Id = 3;
  option->Val2Id();
  option->Id2Value();
  EXPECT_EQ(3, option->Id);
  EXPECT_EQ(40, option->Value);
}

TEST_F(OptionDatabaseTest, OptionsWithoutAPropertyCarryTheirOwnValue) {
  EXPECT_EQ((std::pair<int32_t, std::string>{1, "No"}), Show(OPTION_TYPE_YES_NO)) << "starts on No";
  OptionDataClass* yesNo = Option(OPTION_TYPE_YES_NO);
  // Show calls Initialize before anything else, which puts Value back to 1, so this 0 is gone
  // before it can be mapped.
  yesNo->Value = 0;
  EXPECT_EQ((std::pair<int32_t, std::string>{1, "No"}), Show(OPTION_TYPE_YES_NO)) << "again after each Initialize";

  OptionDataClass* key = Option(OPTION_TYPE_KEY_ID);
  // The texts count from 1 while the courier's Value stays the index: index 11 gives the text "12"
  // and the Value 11.
  for (auto [index, text] : {std::pair<int32_t, const char*>{0, "1"}, {3, "4"}, {11, "12"}}) {
    key->Id = index;
    key->GetData();
    EXPECT_EQ(text, A(Ew::Cast<OptionCourier>(key->Data)->Text));
    EXPECT_EQ(index, Ew::Cast<OptionCourier>(key->Data)->Value);
  }
  OptionDataClass* sleep = Option(MakeOptionId(3, 0));
  EXPECT_EQ(5, sleep->Num);
  // The list has 5 entries, so 4 is the last valid index.
  sleep->Id = 4;
  sleep->GetData();
  EXPECT_EQ("120 mins", A(Ew::Cast<OptionCourier>(sleep->Data)->Text));
}

TEST_F(OptionDatabaseTest, AdvancedCaptionSelectionHasItsOwnProperty) {
  device_->OnSetBasicCCMode(6);
  // The basic mode was set before this, so its own middleware call is cleared away and cannot be
  // mistaken for one made by the choice below.
  XPMSIM_ClearCalls();
  XPMSIM_SetCallRecording(1);
  EXPECT_EQ(2, Choose(OPTION_TYPE_ADVANCED_CC_MODE, 2));
  XPMSIM_SetCallRecording(0);
  bool advanced = false, basic = false;
  char line[512];
  for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i) {
    std::string call = line;
    // rfind with position 0 matches only at the start of the call's text. The chosen index 2 must
    // arrive as service number 3.
    advanced |= call.rfind("XPM_SetPreferredAdvancedCaptionService(3)", 0) == 0;
    basic |= call.rfind("XPM_SetPreferredBasicCaptionService", 0) == 0;
  }
  EXPECT_TRUE(advanced) << "the middleware gets the service number, counted from 1";
  EXPECT_FALSE(basic);
  EXPECT_EQ((std::pair<int32_t, std::string>{2, "Advanced CS3"}), Show(OPTION_TYPE_ADVANCED_CC_MODE));
  EXPECT_EQ((std::pair<int32_t, std::string>{6, "T3"}), Show(OPTION_TYPE_BASIC_CC_MODE)) << "the analog mode stays";
}

// The two lists have the same length and both end in "Auto", so they are walked side by side: the
// first four texts tell which table an option really reads.
TEST_F(OptionDatabaseTest, CaptionJustificationShowsJustificationTexts) {
  OptionDataClass* justification = Option(MakeOptionId(3, 20));
  OptionDataClass* opacity = Option(MakeOptionId(3, 22));
  const char* justifications[] = {"Left", "Right", "Center", "Full", "Auto"};
  const char* opacities[] = {"Solid", "Flashing", "Translucent", "Transparent", "Auto"};
  ASSERT_EQ(5, justification->Num);
  for (int32_t i = 0; i < 5; ++i) {
    justification->Id = opacity->Id = i;
    justification->GetData();
    opacity->GetData();
    EXPECT_EQ(justifications[i], A(Ew::Cast<OptionCourier>(justification->Data)->Text));
    EXPECT_EQ(opacities[i], A(Ew::Cast<OptionCourier>(opacity->Data)->Text));
  }
}

TEST_F(OptionDatabaseTest, LanguageSwitchReloadsTranslatedTextsOnly) {
  OptionDataClass* mode = Option(MakeOptionId(1, 0));
  device_->OnSetVideoPreset(5);
  // Makes a courier in the first language, and it must exist before the switch for the check on
  // its text to mean anything.
  Show(MakeOptionId(1, 0));
  auto* before = Ew::Cast<OptionCourier>(mode->Data);
  EwSetLanguage(1);

  EXPECT_EQ("Store", A(before->Text)) << "a courier keeps its text";
  EXPECT_EQ(5, mode->Id) << "no value or index is touched";
  // Names and choices are translated independently. Game Mode keeps its name in the three
  // languages but has a French choice, while the colour temperature has a French name and the
  // fixed choice "Cool1".
  struct Case {
    int32_t id;
    int32_t choice;
    const char* french;
    const char* spanish;
    const char* choiceFrench;
  } cases[] = {
      {MakeOptionId(1, 0), 5, "Mode image", "Modo imagen", "Magasin"},
      {OPTION_TYPE_GAME_MODE, 0, "Game Mode", "Game Mode", "Désactivé"},
      {MakeOptionId(1, 7), 1, "Température de couleur", "Temperatura de color", "Cool1"},
      {OPTION_TYPE_HDMI_AUDIO_OUTPUT, 1, "HDMI Output", "HDMI Output", "Pass Through"},
      {OPTION_TYPE_WIFI_CONNECT_MODE, 1, "Connecting Mode", "Connecting Mode", "Normal"},
      {OPTION_TYPE_DIGITAL_NR, 2, "Réduction bruit MPEG", "Reducción de ruido MPEG", "Moyen"},
      {OPTION_TYPE_SCREEN_SAVER_DELAY, 7, "Économiseur d'écran", "Protector de pantalla", "30 minutes"},
  };
  // Encodes each character in one or two bytes, enough up to U+07FF. For é, 0xE9, the high part is
  // 0xC0 | 3 = 0xC3 and the low part 0x80 | 0x29 = 0xA9. A null text gives an empty string.
  auto utf8 = [](XString text) {
    std::string out;
    for (const XChar* c = text; c && *c; ++c) {
      if (*c < 0x80) {
        out += static_cast<char>(*c);
      } else {
        out += static_cast<char>(0xC0 | *c >> 6);
        out += static_cast<char>(0x80 | (*c & 0x3F));
      }
    }
    return out;
  };
  // GetData makes a new courier, so the text comes out in the language set at that moment, without
  // touching the property.
  auto choice = [&](int32_t id, int32_t index) {
    OptionDataClass* option = Option(id);
    option->Id = index;
    option->GetData();
    return utf8(Ew::Cast<OptionCourier>(option->Data)->Text);
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.french, utf8(Option(c.id)->Name)) << std::hex << c.id;
    EXPECT_EQ(c.choiceFrench, choice(c.id, c.choice)) << std::hex << c.id;
  }
  EwSetLanguage(2);
  for (const Case& c : cases) EXPECT_EQ(c.spanish, utf8(Option(c.id)->Name)) << std::hex << c.id;
  EXPECT_EQ("Off until standy", choice(MakeOptionId(3, 9), 1)) << "fixed";
  EXPECT_EQ("Desactivado", choice(MakeOptionId(3, 9), 0));
  // Back in language 0 the record held since the start must show its first caption again, so a
  // switch can be undone without a new lookup.
  EwSetLanguage(0);
  EXPECT_EQ("Picture Mode", utf8(mode->Name));
  EXPECT_EQ("Off", choice(MakeOptionId(3, 9), 0));
}

TEST_F(OptionDatabaseTest, HandlersIgnoreWhatIsNotTheirOption) {
  OptionDataClass* mine = Option(OPTION_TYPE_TIME_ZONE);
  OptionDataClass* foreign = Option(OPTION_TYPE_MTS);
  auto* stranger = Ew::New<OptionCourier>();
  auto& module = db_->BasicTV;
  // Cleared so that the check after the loop can tell whether a handler wrote to the module's own
  // option when given something else.
  mine->Data = nullptr;
  // Three kinds of wrong sender: an object that is no option, an option of another module, and
  // null. The casts give the list a single element type.
  for (XObject* sender : {static_cast<XObject*>(stranger), static_cast<XObject*>(foreign), static_cast<XObject*>(nullptr)}) {
    foreign->Id = 1;
    foreign->Value = 123;
    // Reset on each pass, because GetChoiceData may attach a courier when the sender is foreign
    // itself.
    foreign->Data = nullptr;
    module.GetChoiceData(sender);
    module.Table_Id2Val(sender);
    module.Table_Val2Id(sender);
    module.SelectYesNo_Initialize(stranger);
    module.GetSliderData(stranger);
    EXPECT_EQ(123, foreign->Value);
    EXPECT_EQ(1, foreign->Id);
  }
  EXPECT_EQ(mine->Data.get(), nullptr);
  // A module's handler reads only its own table: an audio option given to the
  // TV module has no choice there.
  module.GetChoiceData(foreign);
  ASSERT_NE(Ew::Cast<OptionCourier>(foreign->Data), nullptr);
  EXPECT_EQ("", A(Ew::Cast<OptionCourier>(foreign->Data)->Text));
}

// The default mapping is Value = Id + Offset and back: -50 + 50 stores 0, and 100 - 50 shows 50.
TEST_F(OptionDatabaseTest, DefaultMappingUsesTheOffset) {
  OptionDataClass* brightness = Option(OPTION_TYPE_BRIGHTNESS);
  ASSERT_EQ(50, brightness->Offset);
  brightness->Id = -50;
  brightness->Id2Value();
  EXPECT_EQ(0, brightness->Value);
  brightness->Value = 100;
  brightness->Val2Id();
  EXPECT_EQ(50, brightness->Id);
  // Two couriers in a row are two objects; only the last is kept.
  brightness->GetData();
  XObject* first = brightness->Data;
  brightness->GetData();
  EXPECT_NE(first, brightness->Data.get());
}

TEST_F(OptionDatabaseTest, DumpMatchesTheGoldenListing) {
  std::ifstream golden(OPTION_DUMP_GOLDEN);
  // Stops here if the listing cannot be opened, so that it is not taken for an empty one.
  ASSERT_TRUE(golden) << OPTION_DUMP_GOLDEN;
  std::stringstream expected;
  expected << golden.rdbuf();
  std::string actual = OptionDump::DumpAllLanguages(db_);
  if (actual != expected.str()) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // failure message names it.
    std::ofstream("options_dump.actual.txt") << actual;
    // Show the first line that differs.
    std::istringstream a(actual), e(expected.str());
    // The counter starts at 1 and moves on only past equal lines, so it stops on the number of the
    // first difference, with that line of both listings in la and le.
    std::string la, le;
    int line = 1;
    while (std::getline(a, la) && std::getline(e, le) && la == le) ++line;
    ADD_FAILURE() << "line " << line << ": expected \"" << le << "\", got \"" << la
                  << "\"; the whole listing is in options_dump.actual.txt";
  }
}

}  // namespace
