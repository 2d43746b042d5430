// The rows of the option pages: which keys each kind takes, enabled and
// disabled, and what it fires and writes; stepping with wrap-around; the
// rows typed with the digit keys; the arrows, the slider and the colour
// rows; and what a row without an option record does.
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "menu_fixture.h"
#include "menu_support.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/SkinControls/SkinArt.h"

namespace MenuFlowTests {
namespace {

using namespace MenuTests;
using MenuSystem::SubMenuItem;

// Makes a press by default and a release when down is false. Tests hand the result straight to a
// row's DispatchEvent, which asks the row alone; Press goes by way of the focus, so there the page
// may take a key that the row refuses.
Core::KeyEvent* KeyOf(uint16_t code, bool down = true) { return Ew::New<Core::KeyEvent>()->Initialize(code, down); }

// The choice text of an option's choice, as its courier gives it.
std::string ChoiceText(int32_t optionId, int32_t choice) {
  OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(optionId);
  // The Id decides which choice the text is made for, and it stays set after the call. The option
  // record is therefore left on this choice, so call this after the checks on the option itself.
  option->Id = choice;
  return TestSupport::A(MenuSystem::RowChoiceText(option));
}

// The tests with a page share one order: counters and start values first, then Start, NewPage, the
// AddRow calls and Open. After Open, a test may overwrite what a row has loaded.
class RowsTest : public PageTest {
 protected:
  FixturePage* NewPage() { return Hold(Ew::New<FixturePage>()); }
  void Open(FixturePage* page) { OpenForm(page); }
  // Focuses a row afresh: a row that was typing leaves its entry.
  void FocusRow(FixturePage* page, Forms::Ctrl* row) {
    // Clearing the focus first makes the row lose it even when it already had it. Without this
    // step, a row still in its entry would stay there, and the next key would go to the entry
    // instead of the row.
    page->OnSetFocus(nullptr);
    page->OnSetFocus(row);
    // Focus changes the arrows and colours of a row, so the pending updates are run before a test
    // looks at them.
    Settle();
  }
};

// Counts what a row fires.
struct RowSignals {
  SlotCounter* activate;
  SlotCounter* changed;
  // Bound by Watch for value and adjust rows only, so the count stays 0 for a plain row.
  SlotCounter* reset;
};

// Binds the row's slots to fresh counters (the page's own bindings go).
void Watch(SubMenuItem* row, const RowSignals& signals) {
  row->OnSetOnActivate(signals.activate->Slot());
  // The casts are tried one after another and not as alternatives, because a select row is a value
  // or adjust row as well: it needs OnResetTimeout from one line and OnValueChanged from another.
  // A row that matches no cast has just OnActivate watched.
  if (auto* value = Ew::Cast<MenuSystem::SubMenuItemValue>(row)) value->OnResetTimeout = signals.reset->Slot();
  if (auto* adjust = Ew::Cast<MenuSystem::SubMenuItemAdjust>(row)) adjust->OnResetTimeout = signals.reset->Slot();
  if (auto* select = Ew::Cast<MenuSystem::SubMenuItemValueSelect>(row)) select->OnValueChanged = signals.changed->Slot();
  if (auto* select = Ew::Cast<MenuSystem::AdjustItemArrowSelect>(row)) select->OnValueChanged = signals.changed->Slot();
  if (auto* select = Ew::Cast<MenuSystem::AdjustItemSliderSelect>(row)) select->OnValueChanged = signals.changed->Slot();
}

bool Typing(SubMenuItem* row) {
  // Each kind with an entry keeps its own flag for it. A row of another kind has no entry and
  // gives false, so the key table can ask this of every row.
  if (auto* time = Ew::Cast<MenuSystem::TimerSetItem>(row)) return time->IsTimeEdit;
  if (auto* channel = Ew::Cast<MenuSystem::ChannelSetItem>(row)) return channel->IsChannelEdit;
  if (auto* volume = Ew::Cast<MenuSystem::VolumeSetItem>(row)) return volume->IsNumberEdit;
  return false;
}

// Each row kind against the keys Left, Right, OK, a digit, Up, Down, Back,
// a key event without a key code and the paging and dot keys, enabled and
// disabled. One letter per
// key: '-' not taken, nothing fired; 'C' taken, nothing fired; 'A' taken,
// OnActivate; 'T' taken, the option stepped: one write, OnValueChanged and
// OnResetTimeout; 'R' taken, OnResetTimeout only; 'E' taken, the row's entry
// opens (OnResetTimeout, nothing written).
TEST_F(RowsTest, EachRowKindTakesItsKeysFiresItsSlotsAndWritesItsOption) {
  // The position in this list is the position in the outcome strings below, so a key added here
  // needs a letter in every string. For example "--A--------" reads: Left and Right refused, OK
  // activates, the other eight keys refused.
  const uint16_t keys[] = {Core::Left, Core::Right, Core::Ok, Core::Key5, Core::Up, Core::Down,
                           Core::Return, 0, Core::ChannelUp, Core::SkipForward, Core::Dot};
  OptionWriteCounter aspect(OptionDatabase::OPTION_TYPE_AUTO_ASPECT);
  OptionWriteCounter brightness(OptionDatabase::OPTION_TYPE_BRIGHTNESS);
  OptionWriteCounter time(SkinBin::OPTION_TYPE_ONTIMER_TIME);
  OptionWriteCounter channel(SkinBin::OPTION_TYPE_ONTIMER_CHANNEL);
  OptionWriteCounter volume(SkinBin::OPTION_TYPE_ONTIMER_VOLUME);
  OptionWriteCounter filter(SkinBin::OPTION_TYPE_RED_FILTER);
  // The writes are summed over all six options, so a row that wrote to one of the other options
  // here would be noticed too, not just a missing or doubled write to its own.
  const std::vector<const OptionWriteCounter*> counters = {&aspect, &brightness, &time, &channel, &volume, &filter};
  auto writes = [&counters] {
    int32_t sum = 0;
    for (const OptionWriteCounter* counter : counters) sum += counter->Writes();
    return sum;
  };
  // A start of 50 leaves the brightness rows room to go down and up, as the 'T' under both Left
  // and Right expects.
  brightness.SetValue(50);

  Start();
  FixturePage* page = NewPage();
  struct Kind {
    const char* name;
    SubMenuItem* row;
    const char* enabled;
    const char* disabled;
  };
  auto* keyless = page->AddRow<SubMenuItem>(S("Plain, no key"));
  // With activate key 0 the row must not take OK, and the event whose key code is 0 must not count
  // as a match either. That is why all eleven outcomes are '-'.
  keyless->OnSetActivateKey(0);
  // Volume reads "TTCE-------": Left and Right step, OK is swallowed, a digit opens the entry. The
  // time row differs in that OK opens its entry too. Disabled, most rows still swallow the keys
  // they know; the select rows also fire OnResetTimeout, except the slider select row, which
  // answers "CCC". Several rows share the brightness or aspect option, so the checks compare
  // counts before and after a key and not values.
  const Kind kinds[] = {
      {"plain", page->AddRow<SubMenuItem>(S("Plain")), "--A--------", "-----------"},
      {"plain without a key", keyless, "-----------", "-----------"},
      {"value", page->AddRow<MenuSystem::SubMenuItemValue>(S("Value"), OptionDatabase::OPTION_TYPE_AUTO_ASPECT),
       "AAC--------", "CCC--------"},
      {"value select",
       page->AddRow<MenuSystem::SubMenuItemValueSelect>(S("Select"), OptionDatabase::OPTION_TYPE_AUTO_ASPECT),
       "TTC--------", "RRC--------"},
      {"adjust", page->AddRow<MenuSystem::SubMenuItemAdjust>(S("Adjust"), OptionDatabase::OPTION_TYPE_BRIGHTNESS),
       "AAC--------", "CCC--------"},
      {"arrow", page->AddRow<MenuSystem::AdjustItemArrow>(S("Arrow"), OptionDatabase::OPTION_TYPE_BRIGHTNESS),
       "AAC--------", "CCC--------"},
      {"arrow select",
       page->AddRow<MenuSystem::AdjustItemArrowSelect>(S("Arrow select"), OptionDatabase::OPTION_TYPE_BRIGHTNESS),
       "TTC--------", "RRC--------"},
      {"slider", page->AddRow<MenuSystem::AdjustItemSlider>(S("Slider"), OptionDatabase::OPTION_TYPE_BRIGHTNESS),
       "AAC--------", "CCC--------"},
      {"slider select",
       page->AddRow<MenuSystem::AdjustItemSliderSelect>(S("Slider select"), OptionDatabase::OPTION_TYPE_BRIGHTNESS),
       "TTC--------", "CCC--------"},
      {"time", page->AddRow<MenuSystem::TimerSetItem>(S("Time"), SkinBin::OPTION_TYPE_ONTIMER_TIME), "TTEE-------",
       "RRRR-------"},
      {"channel", page->AddRow<MenuSystem::ChannelSetItem>(S("Channel"), SkinBin::OPTION_TYPE_ONTIMER_CHANNEL),
       "TTCE-------", "RRCR-------"},
      {"volume", page->AddRow<MenuSystem::VolumeSetItem>(S("Volume"), SkinBin::OPTION_TYPE_ONTIMER_VOLUME),
       "TTCE-------", "RRCR-------"},
      {"base colour",
       page->AddRow<MenuSystem::BaseColorAdjustItem>(S("Base colour"), SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_RED_HUE),
       "-A---------", "-----------"},
      {"RGB filter switch",
       page->AddRow<MenuSystem::RGBFilterOptionItem>(S("Filter"), SkinBin::OPTION_TYPE_RED_FILTER), "TTC--------",
       "RRC--------"},
      {"RGB filter slider",
       page->AddRow<MenuSystem::RGBFilterSliderItem>(S("Filter slider"), OptionDatabase::OPTION_TYPE_BRIGHTNESS),
       "AAC--------", "CCC--------"},
  };
  Open(page);
  // One set of counters serves every row, because the counts are zeroed before each key.
  RowSignals signals{Counter(), Counter(), Counter()};

  for (const Kind& kind : kinds) {
    Watch(kind.row, signals);
    // The disabled round runs on the same row after the enabled one, so the row's value has
    // already moved by then. The outcomes hold from whatever value the row has reached.
    for (bool disabled : {false, true}) {
      kind.row->OnSetIsDisabled(disabled);
      const char* expected = disabled ? kind.disabled : kind.enabled;
      for (size_t k = 0; k < std::size(keys); ++k) {
        SCOPED_TRACE(std::string(kind.name) + (disabled ? ", disabled" : "") + ", key " + std::to_string(keys[k]));
        // Needed before every key: once OK has opened the time row's entry, the digit that follows
        // would be typed into it, whereas the table expects that digit to open the entry by
        // itself.
        FocusRow(page, kind.row);
        signals.activate->Count = signals.changed->Count = signals.reset->Count = 0;
        int32_t writesBefore = writes();
        // Sent to the row directly, so null means that the row itself refused the key. Through
        // Press, the page could take Up or Down and hide the refusal.
        XObject* taken = kind.row->DispatchEvent(KeyOf(keys[k]));
        const char outcome = expected[k];
        EXPECT_EQ(taken != nullptr, outcome != '-');
        EXPECT_EQ(signals.activate->Count, outcome == 'A' ? 1 : 0);
        EXPECT_EQ(signals.changed->Count, outcome == 'T' ? 1 : 0);
        EXPECT_EQ(signals.reset->Count, outcome == 'T' || outcome == 'R' || outcome == 'E' ? 1 : 0);
        // The counters run on through the whole test, so only the difference over this one key
        // counts. A step must write exactly once, and opening an entry must write nothing.
        EXPECT_EQ(writes() - writesBefore, outcome == 'T' ? 1 : 0);
        EXPECT_EQ(Typing(kind.row), outcome == 'E');
      }
      // A release changes nothing, whatever the key.
      for (uint16_t code : keys) {
        SCOPED_TRACE(std::string(kind.name) + " release of " + std::to_string(code));
        FocusRow(page, kind.row);
        int32_t writesBefore = writes();
        signals.activate->Count = signals.changed->Count = signals.reset->Count = 0;
        EXPECT_EQ(kind.row->DispatchEvent(KeyOf(code, false)), nullptr);
        EXPECT_EQ(signals.activate->Count + signals.changed->Count + signals.reset->Count, 0);
        EXPECT_EQ(writes(), writesBefore);
      }
    }
    kind.row->OnSetIsDisabled(false);
  }
}

// With three choices the index runs from 0 to 2: Left from 0 wraps to 2, Right from 2 wraps to 0.
// A wrapped step writes once, like any other.
TEST_F(RowsTest, AChoiceRowStepsWithWrapAroundAndWritesEachStep) {
  OptionWriteCounter country(SkinBin::OPTION_TYPE_COUNTRY);
  // Set before the row is made, because the row takes its first index from the option, as the
  // assert on ChoiceIndex below confirms.
  country.SetValue(0);
  Start();
  FixturePage* page = NewPage();
  auto* row = page->AddRow<MenuSystem::SubMenuItemValueSelect>(S("Country"), SkinBin::OPTION_TYPE_COUNTRY);
  Open(page);
  ASSERT_EQ(row->ChoiceCount, 3);
  ASSERT_EQ(row->ChoiceIndex, 0);
  struct Step {
    uint16_t key;
    int32_t choice;
  } steps[] = {{Core::Left, 2}, {Core::Right, 0}, {Core::Right, 1}, {Core::Right, 2}, {Core::Right, 0}};
  int32_t writes = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.choice);
    // Press gives back whoever took the key. The row is the only one on the page and has the focus
    // after Open.
    EXPECT_EQ(Press(step.key), row);
    EXPECT_EQ(row->ChoiceIndex, step.choice);
    // The expected count grows by one per step, so a step that wrote twice or not at all fails in
    // its own round.
    EXPECT_EQ(country.Writes(), ++writes);
    EXPECT_EQ(country.Value(), step.choice);
    EXPECT_EQ(row->Value, step.choice);
    // Comes last because ChoiceText sets the Id of the option record.
    EXPECT_EQ(TestSupport::A(row->ValueString), ChoiceText(SkinBin::OPTION_TYPE_COUNTRY, step.choice));
  }
}

TEST_F(RowsTest, WithFewerThanTwoChoicesAChoiceRowNeitherStepsNorWrites) {
  OptionWriteCounter country(SkinBin::OPTION_TYPE_COUNTRY);
  Start();
  FixturePage* page = NewPage();
  auto* choice = page->AddRow<MenuSystem::SubMenuItemValueSelect>(S("Choice"), SkinBin::OPTION_TYPE_COUNTRY);
  // The time row is bound to the country option on purpose, so one counter covers both rows. It is
  // included because it steps in its own way.
  auto* time = page->AddRow<MenuSystem::TimerSetItem>(S("Time"), SkinBin::OPTION_TYPE_COUNTRY);
  Open(page);
  for (MenuSystem::SubMenuItemValueSelect* row : {choice, static_cast<MenuSystem::SubMenuItemValueSelect*>(time)}) {
    for (int32_t count : {0, 1}) {
      SCOPED_TRACE(TestSupport::A(row->Text) + " with " + std::to_string(count) + " choices");
      // Set after Open, so that these values replace what the row loaded from its option.
      row->ChoiceCount = count;
      row->ChoiceIndex = 0;
      RowSignals signals{Counter(), Counter(), Counter()};
      Watch(row, signals);
      FocusRow(page, row);
      // Two keys per round, which is where the two OnResetTimeout calls expected below come from.
      // The row takes both keys although it has nowhere to step.
      for (uint16_t key : {Core::Left, Core::Right}) EXPECT_EQ(row->DispatchEvent(KeyOf(key)), row);
      // With no choices, wrapping down from 0 to the last index would give 0 - 1 = -1, an index
      // without a choice.
      EXPECT_EQ(row->ChoiceIndex, 0) << "never -1";
      EXPECT_EQ(country.Writes(), 0);
      EXPECT_EQ(signals.changed->Count, 0);
      EXPECT_EQ(signals.reset->Count, 2) << "the keys still keep the menu open";
    }
  }
}

// A select row whose decrease key is off lets Left through to the value
// row's handling; an arrow row of step 0 writes its unchanged number again.
TEST_F(RowsTest, ASwitchedOffToggleKeyAndAStepOfZeroKeepTheirMeaning) {
  OptionWriteCounter country(SkinBin::OPTION_TYPE_COUNTRY);
  country.SetValue(0);
  OptionWriteCounter brightness(OptionDatabase::OPTION_TYPE_BRIGHTNESS);
  brightness.SetValue(50);
  Start();
  FixturePage* page = NewPage();
  auto* choice = page->AddRow<MenuSystem::SubMenuItemValueSelect>(S("Country"), SkinBin::OPTION_TYPE_COUNTRY);
  auto* arrow = page->AddRow<MenuSystem::AdjustItemArrowSelect>(S("Brightness"), OptionDatabase::OPTION_TYPE_BRIGHTNESS);
  Open(page);
  // Only the decrease key is switched off. Left then activates the row instead of stepping, while
  // Right goes on stepping.
  choice->ToggleDecreaseKey = 0;
  arrow->OnSetStep(0);
  // Read from the row and not assumed to be 50, since the test is about the number staying as it
  // was loaded.
  const int32_t loaded = arrow->Value;
  struct Case {
    SubMenuItem* row;
    uint16_t key;
    int32_t activated, changed, writes;
    // A function, because the value has to be read after the key was sent; a plain field would
    // hold the value from when the table was built.
    std::function<int32_t()> value;
    int32_t expected;
  } cases[] = {
      {choice, Core::Left, 1, 0, 0, [&] { return choice->ChoiceIndex; }, 0},
      {choice, Core::Right, 0, 1, 1, [&] { return choice->ChoiceIndex; }, 1},
      {arrow, Core::Right, 0, 1, 1, [&] { return arrow->Value; }, loaded},
      {arrow, Core::Left, 0, 1, 1, [&] { return arrow->Value; }, loaded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TestSupport::A(c.row->Text) + " key " + std::to_string(c.key));
    RowSignals signals{Counter(), Counter(), Counter()};
    Watch(c.row, signals);
    FocusRow(page, c.row);
    // Each case moves one of the two options, and the sum also shows a write to the wrong one.
    int32_t writesBefore = country.Writes() + brightness.Writes();
    EXPECT_EQ(c.row->DispatchEvent(KeyOf(c.key)), c.row);
    EXPECT_EQ(signals.activate->Count, c.activated);
    EXPECT_EQ(signals.changed->Count, c.changed);
    EXPECT_EQ(country.Writes() + brightness.Writes() - writesBefore, c.writes);
    EXPECT_EQ(c.value(), c.expected);
  }
}

// Without an option record a select row changes only what it shows: nothing
// is written and OnValueChanged, which tells the page a setting changed,
// does not fire; OnResetTimeout still does.
TEST_F(RowsTest, ARowWithoutAnOptionRecordChangesOnlyItself) {
  Start();
  FixturePage* page = NewPage();
  auto* choice = page->AddRow<MenuSystem::SubMenuItemValueSelect>(S("Choice"));
  // The arrow row is built with an id and the other rows name none; both are held to the same
  // result.
  auto* arrow = page->AddRow<MenuSystem::AdjustItemArrowSelect>(S("Arrow"), 0x81FFFFFF);
  auto* slider = page->AddRow<MenuSystem::AdjustItemSliderSelect>(S("Slider"));
  auto* time = page->AddRow<MenuSystem::TimerSetItem>(S("Time"));
  auto* volume = page->AddRow<MenuSystem::VolumeSetItem>(S("Volume"));
  Open(page);
  // With no record there is nothing to load, so the counts, steps and start values are set by
  // hand. They must come after Open and before the keys.
  choice->ChoiceCount = 3;
  arrow->OnSetStep(5);
  arrow->OnSetValue(10);
  slider->OnSetValue(10);
  time->ChoiceCount = 1440;
  time->ChoiceIndex = 120;
  struct Case {
    SubMenuItem* row;
    std::vector<uint16_t> keys;
    std::function<std::string()> shown;
    const char* expected;
  } cases[] = {
      {choice, {Core::Right}, [&] { return std::to_string(choice->ChoiceIndex); }, "1"},
      {arrow, {Core::Right}, [&] { return TestSupport::A(arrow->ValueString); }, "15"},
      {slider, {Core::Left}, [&] { return TestSupport::A(slider->ValueString); }, "9"},
      {time, {Core::Left}, [&] { return std::to_string(time->ChoiceIndex); }, "110"},
      {volume, {Core::Key4, Core::Key2, Core::Ok}, [&] { return TestSupport::A(volume->ValueString); }, "42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TestSupport::A(c.row->Text));
    RowSignals signals{Counter(), Counter(), Counter()};
    Watch(c.row, signals);
    FocusRow(page, c.row);
    // Checked against null and not against the row, because in a slider row the slider inside it
    // takes the key and is what Press gives back.
    for (uint16_t key : c.keys) EXPECT_NE(Press(key), nullptr);
    EXPECT_EQ(c.shown(), c.expected);
    EXPECT_EQ(signals.changed->Count, 0);
    // At least one and not exactly one, since the volume case presses three keys.
    EXPECT_GE(signals.reset->Count, 1);
  }
}

// A step goes to the next multiple of IndexStep, not by a fixed amount: from 125 by tens, down
// gives 120 and up gives 130, while 120 itself goes down to 110. Past the end it wraps to MinIndex
// (1437 up would be 1440, so 0). Below the start it wraps to the last index, which need not be a
// multiple: 0 down gives 1439.
TEST_F(RowsTest, TheTimeRowStepsToTheNeighbouringMultipleAndWrapsAtBothEndsOfTheDay) {
  struct Case {
    // MinIndex is the lower end for wrapping: with 60, a step down from 60 gives 1439 and a step
    // up from 1435 gives 60. A step of 0 counts as 1, so 5 goes to 6, and a start of -5 going up
    // lands on 0.
    int32_t step, minIndex, count, from;
    bool increase;
    int32_t expected;
  } cases[] = {
      {10, 0, 1440, 1437, true, 0},    {10, 0, 1440, 0, false, 1439},  {10, 0, 1440, 125, false, 120},
      {10, 0, 1440, 125, true, 130},   {10, 0, 1440, 120, false, 110}, {10, 0, 1440, 1430, true, 0},
      {5, 0, 1440, 1437, true, 0},     {5, 0, 1440, 0, false, 1439},   {5, 0, 1440, 7, false, 5},
      {5, 0, 1440, 7, true, 10},       {5, 0, 1440, 10, false, 5},     {5, 0, 1440, 1435, false, 1430},
      {10, 60, 1440, 60, false, 1439}, {10, 60, 1440, 1435, true, 60}, {10, 0, 721, 720, true, 0},
      {10, 0, 721, 0, false, 720},     {0, 0, 1440, 5, true, 6},       {10, 0, 1440, -5, true, 0},
  };
  Start();
  // The row stands alone, without page or option, and ToggleOption is called directly, so just the
  // arithmetic is tested.
  auto* row = Hold(Ew::New<MenuSystem::TimerSetItem>());
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + " from " + std::to_string(c.from) +
                 (c.increase ? " up" : " down"));
    // All four fields are set anew in each round, because the last round has moved the index.
    row->IndexStep = c.step;
    row->MinIndex = c.minIndex;
    row->ChoiceCount = c.count;
    row->ChoiceIndex = c.from;
    row->ToggleOption(c.increase);
    EXPECT_EQ(row->ChoiceIndex, c.expected);
  }
}

TEST_F(RowsTest, TheTimeRowWritesOnlyWhenItAppliesItsValue) {
  OptionWriteCounter time(SkinBin::OPTION_TYPE_ONTIMER_TIME);
  time.SetValue(720);
  Start();
  FixturePage* page = NewPage();
  auto* row = page->AddRow<MenuSystem::TimerSetItem>(S("Time"), SkinBin::OPTION_TYPE_ONTIMER_TIME);
  Open(page);
  // The indexes are minutes from 0 to 720 with both ends included, hence 721. Index 720 is 720 /
  // 60 = 12 hours and shows as "12 : 00".
  ASSERT_EQ(row->ChoiceCount, 721);
  ASSERT_EQ(row->ChoiceIndex, 720);
  EXPECT_EQ(TestSupport::A(row->ValueString), "12 : 00");
  RowSignals signals{Counter(), Counter(), Counter()};
  Watch(row, signals);

  Press(Core::Right);
  EXPECT_EQ(row->ChoiceIndex, 0) << "past 12:00 to the first";
  EXPECT_EQ(TestSupport::A(row->ValueString), "00 : 00");
  EXPECT_EQ(time.Writes(), 1);
  EXPECT_EQ(time.Value(), row->Value);

  // With ApplyValue off, a step still moves the index, changes the text and fires OnValueChanged;
  // it just leaves the option alone. So the write count stays 1 while the changed count reaches 2.
  row->ApplyValue = false;
  Press(Core::Left);
  EXPECT_EQ(row->ChoiceIndex, 720);
  EXPECT_EQ(TestSupport::A(row->ValueString), "12 : 00");
  EXPECT_EQ(time.Writes(), 1) << "the page writes the setting itself";
  EXPECT_EQ(signals.changed->Count, 2);
}

TEST_F(RowsTest, TheTimeRowTakesATypedTimeOnOkAndRaisesItToItsFirstIndex) {
  OptionWriteCounter time(SkinBin::OPTION_TYPE_ONTIMER_TIME);
  time.SetValue(0);
  Start();
  FixturePage* page = NewPage();
  auto* row = page->AddRow<MenuSystem::TimerSetItem>(S("Time"), SkinBin::OPTION_TYPE_ONTIMER_TIME);
  Open(page);
  RowSignals signals{Counter(), Counter(), Counter()};
  Watch(row, signals);
  SlotCounter* editChanged = Counter();
  // Watch does not bind this slot. It fires when the entry opens and again when it closes, which
  // makes the two calls counted after the first typed time.
  row->OnIsEditChanged = editChanged->Slot();

  // OK opens the entry with empty boxes and commits nothing.
  Press(Core::Ok);
  EXPECT_TRUE(row->IsTimeEdit);
  EXPECT_EQ(row->HelpMask, MenuSystem::SetItemEditHelpMask);
  EXPECT_EQ(TestSupport::A(row->HelpString), "Input,Enter,Back");
  EXPECT_EQ(TestSupport::A(row->Entry.Boxes[SkinBin::EnterTime::HourTens].Text), "-");
  EXPECT_EQ(time.Writes(), 0);
  // Three digits are enough: the box left empty counts as zero, so 0, 7, 3 is read as 07:30, index
  // 7 * 60 + 30 = 450.
  for (uint16_t key : {Core::Key0, Core::Key7, Core::Key3}) Press(key);
  Press(Core::Ok);
  EXPECT_FALSE(row->IsTimeEdit);
  EXPECT_EQ(row->HelpMask, MenuSystem::SetItemHelpMask);
  EXPECT_EQ(row->ChoiceIndex, 7 * 60 + 30);
  EXPECT_EQ(TestSupport::A(row->ValueString), "07 : 30");
  EXPECT_EQ(time.Writes(), 1);
  EXPECT_EQ(signals.changed->Count, 0) << "the page hears of it through the edit-changed slot";
  EXPECT_EQ(editChanged->Count, 2);

  row->MinIndex = 60;
  // No OK is needed first: the opening digit is already the first one typed. The keys read as
  // 00:20, index 20, which lies below MinIndex and is raised to 60.
  for (uint16_t key : {Core::Key0, Core::Key0, Core::Key2, Core::Ok}) Press(key);
  EXPECT_EQ(row->ChoiceIndex, 60);
  EXPECT_EQ(TestSupport::A(row->ValueString), "01 : 00");

  // Back cancels: nothing is written.
  for (uint16_t key : {Core::Key0, Core::Key9, Core::Return}) Press(key);
  EXPECT_FALSE(row->IsTimeEdit);
  EXPECT_EQ(row->ChoiceIndex, 60);
  // One write for 07:30 and one for the raised 01:00; the cancelled entry adds none.
  EXPECT_EQ(time.Writes(), 2);
}

TEST_F(RowsTest, AChannelTypedWithTheDotKeyIsStoredOnlyWhenTheSetHasIt) {
  OptionWriteCounter channel(SkinBin::OPTION_TYPE_ONTIMER_CHANNEL);
  Start();
  FixturePage* page = NewPage();
  auto* row = page->AddRow<MenuSystem::ChannelSetItem>(S("Channel"), SkinBin::OPTION_TYPE_ONTIMER_CHANNEL);
  Open(page);
  // The row must not start on 7-2, or the first case would pass even if nothing were stored.
  ASSERT_NE(TestSupport::A(row->ValueString), "7-2");
  // The dot types the dash once, after a digit; Left erases the last character.
  struct Case {
    // The cases build on each other: a refused entry must leave the channel of the case before. In
    // the fourth case Left erases the 3, so 1, 3, Left, 1 gives 11. 11-3 is refused although 11-1
    // is accepted, so both parts of the number count.
    std::vector<uint16_t> keys;
    bool stored;
    const char* shown;
    // The number before the dash sits in the upper 16 bits and the one after it in the lower: 7-2
    // is 7 * 65536 + 2 = 458754.
    int32_t packed;
  } cases[] = {
      {{Core::Key7, Core::Dot, Core::Key2, Core::Ok}, true, "7-2", (7 << 16) | 2},
      {{Core::Key9, Core::Key9, Core::Dot, Core::Key9, Core::Ok}, false, "7-2", (7 << 16) | 2},
      {{Core::Key2, Core::Dot, Core::Dot, Core::Key1, Core::Ok}, true, "2-1", (2 << 16) | 1},
      {{Core::Key1, Core::Key3, Core::Left, Core::Key1, Core::Dot, Core::Key1, Core::Ok}, true, "11-1", (11 << 16) | 1},
      {{Core::Key1, Core::Key1, Core::Dot, Core::Key3, Core::Ok}, false, "11-1", (11 << 16) | 1},
      {{Core::Ok}, false, "11-1", (11 << 16) | 1},
  };
  int32_t writes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    for (uint16_t key : c.keys) Press(key);
    EXPECT_FALSE(row->IsChannelEdit);
    EXPECT_TRUE(row->ValueText.Visible);
    // The count is a running total, so a refused entry must leave it where the last stored one put
    // it.
    if (c.stored) ++writes;
    EXPECT_EQ(channel.Writes(), writes);
    EXPECT_EQ(TestSupport::A(row->ValueString), c.shown);
    EXPECT_EQ(channel.Value(), c.packed);
  }
  // Back while typing leaves the entry and keeps the menu.
  Press(Core::Key4);
  EXPECT_TRUE(row->IsChannelEdit);
  // The entry takes the place of the value text while typing; every way out of the entry has to
  // bring the text back.
  EXPECT_FALSE(row->ValueText.Visible);
  // The row itself must take Back here. If it let the key pass, the page would get it while the
  // user meant just to drop the entry.
  EXPECT_EQ(Press(Core::Return), row);
  EXPECT_FALSE(row->IsChannelEdit);
  EXPECT_EQ(channel.Writes(), writes);
  EXPECT_NE(widgets->Length(), 0) << "the page is still open";
}

TEST_F(RowsTest, TheVolumeRowClampsATypedNumberAndWritesOnlyAChange) {
  OptionWriteCounter volume(SkinBin::OPTION_TYPE_ONTIMER_VOLUME);
  volume.SetValue(30);
  Start();
  FixturePage* page = NewPage();
  auto* row = page->AddRow<MenuSystem::VolumeSetItem>(S("Volume"), SkinBin::OPTION_TYPE_ONTIMER_VOLUME);
  Open(page);
  ASSERT_EQ(row->Value, 30);
  ASSERT_GE(row->Max, 10);
  RowSignals signals{Counter(), Counter(), Counter()};
  Watch(row, signals);
  // After an unchanged or cancelled entry both arrows show until the next change.
  struct Case {
    std::vector<uint16_t> keys;
    int32_t value;
    // Counts all writes so far. 30 to 15 makes the first, typing 15 again adds none, 999 is cut to
    // Max and makes the second, and the cancelled 7 adds none.
    int32_t writes;
    bool left, right;
  } cases[] = {
      {{Core::Key1, Core::Key5, Core::Ok}, 15, 1, true, true},
      {{Core::Key1, Core::Key5, Core::Ok}, 15, 1, true, true},
      {{Core::Key9, Core::Key9, Core::Key9, Core::Ok}, row->Max, 2, true, false},
      {{Core::Key7, Core::Return}, row->Max, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    for (uint16_t key : c.keys) Press(key);
    EXPECT_FALSE(row->IsNumberEdit);
    EXPECT_EQ(row->Value, c.value);
    EXPECT_EQ(TestSupport::A(row->ValueString), std::to_string(c.value));
    EXPECT_EQ(volume.Writes(), c.writes);
    // OnValueChanged keeps step with the writes, so an unchanged or cancelled number is not
    // reported either.
    EXPECT_EQ(signals.changed->Count, c.writes);
    EXPECT_EQ(row->LeftArrow.Visible, c.left);
    EXPECT_EQ(row->RightArrow.Visible, c.right);
  }
  // Left steps under the open entry and writes.
  Press(Core::Key3);
  EXPECT_TRUE(row->IsNumberEdit);
  // Unlike in the channel entry, Left does not erase here. It steps from the row's stored value,
  // which is Max, and not from the typed 3.
  Press(Core::Left);
  EXPECT_EQ(row->Value, row->Max - row->Step);
  EXPECT_EQ(volume.Writes(), 3);
}

TEST_F(RowsTest, MovingAwayWhileTypingLeavesTheEntryWithoutWriting) {
  OptionWriteCounter channel(SkinBin::OPTION_TYPE_ONTIMER_CHANNEL);
  OptionWriteCounter volume(SkinBin::OPTION_TYPE_ONTIMER_VOLUME);
  OptionWriteCounter time(SkinBin::OPTION_TYPE_ONTIMER_TIME);
  Start();
  FixturePage* page = NewPage();
  // Gives Up a row to go to from the channel row, the first one that is tested for typing.
  page->AddRow<SubMenuItem>(S("Above"));
  auto* channelRow = page->AddRow<MenuSystem::ChannelSetItem>(S("Channel"), SkinBin::OPTION_TYPE_ONTIMER_CHANNEL);
  auto* volumeRow = page->AddRow<MenuSystem::VolumeSetItem>(S("Volume"), SkinBin::OPTION_TYPE_ONTIMER_VOLUME);
  auto* timeRow = page->AddRow<MenuSystem::TimerSetItem>(S("Time"), SkinBin::OPTION_TYPE_ONTIMER_TIME);
  Open(page);
  struct Case {
    SubMenuItem* row;
    uint16_t away;
  } cases[] = {{channelRow, Core::Up}, {channelRow, Core::Down}, {volumeRow, Core::Up}, {timeRow, Core::Up}};
  for (const Case& c : cases) {
    SCOPED_TRACE(TestSupport::A(c.row->Text) + (c.away == Core::Up ? " up" : " down"));
    FocusRow(page, c.row);
    Press(Core::Key2);
    ASSERT_TRUE(Typing(c.row));
    // The page and not the row takes the key: a row that is typing must let it through, or the
    // cursor would be stuck in the entry.
    EXPECT_EQ(Press(c.away), page);
    EXPECT_FALSE(Typing(c.row));
    EXPECT_NE(page->Focus.get(), c.row);
    // The same rule for both families of rows: the value text hidden by the entry is back, and the
    // arrows are gone because the row has lost the focus.
    if (auto* value = Ew::Cast<MenuSystem::SubMenuItemValue>(c.row)) {
      EXPECT_TRUE(value->ValueText.Visible);
      EXPECT_FALSE(value->LeftArrow.Visible || value->RightArrow.Visible);
    }
    if (auto* adjust = Ew::Cast<MenuSystem::AdjustItemArrow>(c.row)) {
      EXPECT_TRUE(adjust->ValueText.Visible);
      EXPECT_FALSE(adjust->LeftArrow.Visible || adjust->RightArrow.Visible);
    }
  }
  // The time and number entries take Down themselves: it clears the digits.
  FocusRow(page, timeRow);
  // The digit opens the entry, and the Down after it must stay within the row. This is why the
  // table above sends the volume and time rows Up only.
  Press(Core::Key1);
  Press(Core::Down);
  EXPECT_TRUE(timeRow->IsTimeEdit);
  EXPECT_EQ(page->Focus.get(), timeRow);
  // Covers the whole test: neither leaving an entry nor clearing its digits may store what was
  // typed.
  EXPECT_EQ(channel.Writes() + volume.Writes() + time.Writes(), 0);
}

TEST_F(RowsTest, TheArrowsOfAnArrowRowTellWhichWayTheNumberCanGo) {
  Start();
  FixturePage* page = NewPage();
  // Something else to focus, since the arrows are shown on the focused row only.
  auto* other = page->AddRow<SubMenuItem>(S("Other"));
  auto* row = page->AddRow<MenuSystem::AdjustItemArrow>(S("Arrow"));
  Open(page);
  struct Case {
    // Out-of-range values are clamped before the arrows are set: 150 becomes 100 and loses the
    // right arrow, -4 becomes 0 and loses the left. In the range 7..7 the value is at both ends;
    // the upper end decides, so the left arrow shows and the right does not.
    int32_t min, max, value;
    bool focused, left, right;
  } cases[] = {
      {0, 100, 50, true, true, true},   {0, 100, 100, true, true, false}, {0, 100, 0, true, false, true},
      {7, 7, 7, true, true, false},     {0, 100, 50, false, false, false}, {0, 100, 150, true, true, false},
      {0, 100, -4, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " at " + std::to_string(c.value));
    FocusRow(page, c.focused ? static_cast<SubMenuItem*>(row) : other);
    // The range goes first, so that the value is clamped to the limits of this case and not to
    // those of the one before.
    row->OnSetMin(c.min);
    row->OnSetMax(c.max);
    row->OnSetValue(c.value);
    EXPECT_EQ(row->LeftArrow.Visible, c.left);
    EXPECT_EQ(row->RightArrow.Visible, c.right);
    EXPECT_GE(row->Value, std::min(c.min, c.max));
    EXPECT_LE(row->Value, c.max);
  }
}

TEST_F(RowsTest, TheValueAndSliderRowsLayOutTheirRightHalf) {
  Start();
  FixturePage* page = NewPage();
  auto* value = page->AddRow<MenuSystem::SubMenuItemValue>(S("Value"));
  auto* slider = page->AddRow<MenuSystem::AdjustItemSlider>(S("Slider"));
  Open(page);
  // The row is split at 245: the caption ends there, and the value text runs from there to 490
  // with an arrow near either side.
  EXPECT_EQ(value->ValueText.Bounds.Point1.X, 245);
  EXPECT_EQ(value->ValueText.Bounds.Point2.X, 490);
  EXPECT_EQ(value->LeftArrow.Bounds.Point1.X, 252);
  EXPECT_EQ(value->RightArrow.Bounds.Point1.X, 470);
  EXPECT_EQ(value->CaptionText.Bounds.Point2.X, 245);

  // Bitmaps are compared once loaded: an unused one is reloaded as a new object.
  auto art = [](const XVariant<XResourceData>* bitmap) { return SkinBin::Art::Bitmap(*bitmap); };
  struct Case {
    // The three flags act separately: visible decides the text's rectangle and alignment, middle
    // picks between the two frames, and disabled picks the gray pictures.
    bool visible, middle, disabled;
    XRect text;
    uint16_t align;
    const XVariant<XResourceData>* background;
    const XVariant<XResourceData>* indicator;
  } cases[] = {
      {true, true, false, Core::MakeRect(245, 3, 288, 25), 2, &Bitmaps::SliderBgFrame,
       &Bitmaps::SliderIndicator},
      {true, false, false, Core::MakeRect(245, 3, 288, 25), 2, &Bitmaps::SliderBgFrameNoY,
       &Bitmaps::SliderIndicator},
      {true, true, true, Core::MakeRect(245, 3, 288, 25), 2, &Bitmaps::GraySliderBgFrame,
       &Bitmaps::GraySliderIndicator},
      {true, false, true, Core::MakeRect(245, 3, 288, 25), 2, &Bitmaps::GraySliderBgFrameNoY,
       &Bitmaps::GraySliderIndicator},
      {false, true, false, Core::MakeRect(245, 3, 490, 25), 1, &Bitmaps::SliderBgFrame,
       &Bitmaps::SliderIndicator},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.visible ? "slider" : "no slider") + (c.middle ? ", centre mark" : "") +
                 (c.disabled ? ", disabled" : ""));
    slider->OnSetSliderVisible(c.visible);
    slider->OnSetSliderMiddlePoint(c.middle);
    slider->OnSetIsDisabled(c.disabled);
    // The setters are followed by Settle so that the layout and pictures are up to date when they
    // are compared.
    Settle();
    EXPECT_TRUE(Core::SameRect(slider->ValueText.Bounds, c.text));
    EXPECT_EQ(slider->ValueText.AlignH, c.align);
    EXPECT_EQ(slider->Slider.Visible, c.visible);
    // A hidden slider's place is left open, but its pictures are still checked below.
    if (c.visible) {
      EXPECT_TRUE(Core::SameRect(slider->Slider.Bounds, Core::MakeRect(293, 3, 479, 23)));
    }
    EXPECT_EQ(slider->Slider.BgImageBitmap.get(), art(c.background));
    EXPECT_EQ(slider->Slider.IndicatorImageBitmap.get(), art(c.indicator));
  }
}

TEST_F(RowsTest, ASliderStepMovesTheNumberWritesAndReportsOnce) {
  OptionWriteCounter contrast(OptionDatabase::OPTION_TYPE_CONTRAST);
  contrast.SetValue(40);
  Start();
  // Clears the mark for this group of options, so that the IsOptionChanged check at the end can be
  // true only through the step made here.
  store->PutInteger(S("ResetMark_CommonPicture"), 0);
  FixturePage* page = NewPage();
  auto* row = page->AddRow<MenuSystem::AdjustItemSliderSelect>(S("Contrast"), OptionDatabase::OPTION_TYPE_CONTRAST);
  Open(page);
  RowSignals signals{Counter(), Counter(), Counter()};
  Watch(row, signals);
  ASSERT_EQ(row->Focus.get(), &row->Slider) << "the slider takes the row's keys";
  int32_t start = row->Slider.Value;
  EXPECT_EQ(Press(Core::Right), &row->Slider);
  // The slider holds the number that moves, and the row's text follows it. Code that needs the
  // current number must ask the slider, as the row's own Value keeps what was loaded.
  EXPECT_EQ(row->Slider.Value, start + row->Slider.Step);
  EXPECT_EQ(TestSupport::A(row->ValueString), std::to_string(row->Slider.Value));
  EXPECT_EQ(contrast.Writes(), 1);
  EXPECT_EQ(signals.changed->Count, 1);
  EXPECT_EQ(signals.reset->Count, 1);
  EXPECT_EQ(row->Value, start) << "the row's own value stays";
  EXPECT_TRUE(device->IsOptionChanged(S("CommonPicture")));
}

TEST_F(RowsTest, TheColourRowsShowTheirSwatchAndSignedOffsets) {
  Start();
  FixturePage* page = NewPage();
  auto* unbound = page->AddRow<MenuSystem::BaseColorAdjustItem>(S("Unbound"));
  auto* red = page->AddRow<MenuSystem::BaseColorAdjustItem>(S("Red"), SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_RED_HUE);
  auto* filter = page->AddRow<MenuSystem::RGBFilterOptionItem>(S("Green"), SkinBin::OPTION_TYPE_GREEN_FILTER);
  Open(page);
  EXPECT_EQ(unbound->HueValue, 0);
  EXPECT_EQ(unbound->SaturationValue, 0);
  EXPECT_EQ(unbound->BrightValue, 0);
  int32_t loaded[3];
  for (int32_t i = 0; i < 3; ++i) {
    // The three parts of a colour are options with consecutive ids: hue at + 0, saturation at + 1,
    // brightness at + 2. Renumbering them would break this loop.
    OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_RED_HUE + i);
    // GetData comes first because the value is read from the courier in Data.
    option->GetData();
    loaded[i] = Ew::Cast<OptionDatabase::SliderCourier>(option->Data.get())->Value;
  }
  EXPECT_EQ(red->HueValue, loaded[0]);
  EXPECT_EQ(red->SaturationValue, loaded[1]);
  EXPECT_EQ(red->BrightValue, loaded[2]);

  struct Case {
    int32_t value;
    const char* shown;
  } cases[] = {{5, "+5"}, {0, "0"}, {-3, "-3"}, {127, "+127"}};
  // Only numbers above zero get a sign added: 5 shows as "+5", 0 stays "0", and -3 brings its own
  // minus.
  for (const Case& c : cases) {
    red->OnSetHueValue(c.value);
    red->OnSetSaturationValue(c.value);
    red->OnSetBrightValue(c.value);
    for (Views::Text* text : {&red->HueText, &red->SaturationText, &red->BrightText})
      EXPECT_EQ(TestSupport::A(text->String), c.shown);
  }
  Settle();
  EXPECT_EQ(red->Swatch.Bounds.Point1.X, 7);
  EXPECT_EQ(red->Swatch.Bounds.Point1.Y, 2);
  EXPECT_EQ(red->CaptionText.Bounds.Point1.X, 34);
  EXPECT_EQ(red->CaptionText.Bounds.Point2.X, 116);
  // The left and right edges of the three columns. The texts are compared by their centres, so
  // their widths may differ: the first column has its centre at (118 + 233) / 2 = 175, and one
  // pixel of leeway covers the rounding.
  const int32_t columns[3][2] = {{118, 233}, {235, 350}, {352, 467}};
  Views::Text* texts[] = {&red->HueText, &red->SaturationText, &red->BrightText};
  for (int32_t i = 0; i < 3; ++i) {
    int32_t centre = (texts[i]->Bounds.Point1.X + texts[i]->Bounds.Point2.X) / 2;
    EXPECT_NEAR(centre, (columns[i][0] + columns[i][1]) / 2, 1) << i;
  }
  EXPECT_EQ(red->Separators[3].Bounds.Point1.X, 467);
  EXPECT_EQ(red->Arrow.Bounds.Point1.X, 475);
  FocusRow(page, red);
  EXPECT_TRUE(red->Arrow.Visible);
  // Moving the focus to another colour row must take the arrow away from this one.
  FocusRow(page, unbound);
  EXPECT_FALSE(red->Arrow.Visible);

  filter->OnSetBaseColor(XColor{0, 255, 0, 255});
  Settle();
  EXPECT_TRUE(filter->Swatch.Color == (XColor{0, 255, 0, 255}));
  EXPECT_EQ(filter->CaptionText.Bounds.Point1.X, 34);
  // A fresh row has a text of its own before one is set, and the two kinds differ in it.
  EXPECT_EQ(TestSupport::A(Ew::New<MenuSystem::RGBFilterOptionItem>()->Text), "Red");
  EXPECT_EQ(TestSupport::A(Ew::New<MenuSystem::BaseColorAdjustItem>()->Text), "Magenta");
}

// The contrast of two colours as the web's accessibility guidelines reckon it.
double Contrast(XColor a, XColor b) {
  auto luminance = [](XColor c) {
    auto channel = [](uint8_t value) {
      // Brings 0 to 255 down to 0 to 1. Alpha plays no part, so the result holds for opaque
      // colours.
      double v = value / 255.0;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.Red) + 0.7152 * channel(c.Green) + 0.0722 * channel(c.Blue);
  };
  double x = luminance(a) + 0.05, y = luminance(b) + 0.05;
  // The lighter colour goes on top, so the order of the arguments does not matter and the result
  // is at least 1. Black and white give 1.05 / 0.05 = 21; a colour against itself gives 1.
  return x > y ? x / y : y / x;
}

// Focused, a disabled row reads as well as any text on the focus bar, in a
// colour of its own.
TEST_F(RowsTest, ADisabledRowUnderTheCursorKeepsItsOwnTextColour) {
  Start();
  FixturePage* page = NewPage();
  auto* plain = page->AddRow<SubMenuItem>(S("Plain"));
  auto* value = page->AddRow<MenuSystem::SubMenuItemValue>(S("Value"));
  Open(page);
  for (SubMenuItem* row : {plain, static_cast<SubMenuItem*>(value)}) {
    SCOPED_TRACE(TestSupport::A(row->Text));
    row->OnSetIsDisabled(true);
    FocusRow(page, row);
    EXPECT_TRUE(row->CaptionText.Color == MenuSystem::MenuColors::FocusDisableTextColor);
    // Measured against the row's own focus background, so a change to either colour can fail this
    // check.
    EXPECT_GE(Contrast(row->CaptionText.Color, row->Focused_BackgroundColor), 4.5) << "readable on the focus bar";
    EXPECT_FALSE(row->CaptionText.Color == MenuSystem::MenuColors::HighlightTextColor);
    // Enabled again without moving the focus: the colour has to follow the disabled state at once
    // and not wait for the next focus change.
    row->OnSetIsDisabled(false);
    Settle();
    EXPECT_TRUE(row->CaptionText.Color == MenuSystem::MenuColors::HighlightTextColor);
  }
  // Relies on the loop ending with the value row, which is still focused and enabled here. Its
  // arrows must then go when it is disabled, although it keeps the focus.
  EXPECT_TRUE(value->LeftArrow.Visible);
  value->OnSetIsDisabled(true);
  Settle();
  EXPECT_FALSE(value->LeftArrow.Visible || value->RightArrow.Visible) << "a disabled choice offers no way to go";
}

TEST_F(RowsTest, ARowHandsItsTextAndTagsOnInACourier) {
  Start();
  auto* from = Hold(Ew::New<SubMenuItem>());
  from->OnSetText(S("Caption"));
  from->HelpString = S("Edit,Back");
  from->ItemTag = 4;
  from->ItemTag2 = 9;
  // Given null, GetData makes the courier itself; the cast confirms that it is of the kind SetData
  // understands.
  auto* courier = Hold(Ew::Cast<MenuSystem::MenuItemCourier>(from->GetData(nullptr)));
  ASSERT_NE(courier, nullptr);
  auto* to = Hold(Ew::New<SubMenuItem>());
  to->SetData(courier);
  EXPECT_EQ(TestSupport::A(to->Text), "Caption");
  // The drawn caption has to change along with Text, or the row would go on showing its old words.
  EXPECT_EQ(TestSupport::A(to->CaptionText.String), "Caption");
  EXPECT_EQ(TestSupport::A(to->HelpString), "Edit,Back");
  EXPECT_EQ(to->ItemTag, 4);
  EXPECT_EQ(to->ItemTag2, 9);
  EXPECT_EQ(from->GetData(courier), courier) << "a given courier is filled, not replaced";
  // An object of another kind is ignored: the row keeps the text it has.
  to->SetData(Ew::New<Structures::RefInt>());
  EXPECT_EQ(TestSupport::A(to->Text), "Caption");
}

}  // namespace
}  // namespace MenuFlowTests
