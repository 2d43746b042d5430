// Collecting PIN digits: the digit limit, deleting, and which keys reach the owner.
#include <string>
#include <vector>

#include "tests/units/Button/controls_support.h"
#include "units/PinEntry/PinEntry.h"

using Core::MakeRect;

namespace ControlsTest {
namespace {

// Counts how often the digits were shown.
class CountingPinEntry : public PinEntry::PinEntry {
  EW_CLASS()
 public:
  CountingPinEntry(XObject* link, XHandle argument) : PinEntry::PinEntry(link, argument) {}
  // Replaces the real refresh without calling it, so the tests see when the digits would be shown
  // and not how.
  void refreshPin() override { ++refreshes; }
  int refreshes = 0;
};

std::string Ansi(XString text) {
  // Zeroed, so that the result is an empty string even if nothing is written into it.
  char buffer[32] = {};
  EwStringToAnsi(text, buffer, sizeof buffer, '?');
  return buffer;
}

class PinEntryTest : public Fixture {
 protected:
  // New counters are made for every entry, so the hits checked in a case belong to that case
  // alone.
  CountingPinEntry* Entry(int32_t maxDigits) {
    auto* entry = Place<CountingPinEntry>(MakeRect(0, 0, 200, 60));
    entry->OnSetMaxNumDigits(maxDigits);
    resets = Counter();
    previous = Counter();
    entry->OnSetOnResetTimeout(resets->Slot());
    entry->OnSetOnPrevPin(previous->Slot());
    return entry;
  }
  SignalCounter* resets = nullptr;
  SignalCounter* previous = nullptr;
};

// Each handled press restarts the timeout, but the digits are shown again only if they changed:
// five keys at a limit of four give 5 resets and 4 refreshes. Left removes the last digit; with
// none there it signals OnPrevPin and refreshes nothing. At a limit of 0, digit keys are still
// consumed but not kept.
TEST_F(PinEntryTest, DigitsAndDelete) {
  struct Case {
    const char* what;
    int32_t maxDigits;
    std::vector<uint16_t> keys;
    const char* pin;
    int32_t digits;
    int resets, previous, refreshes;
  } cases[] = {
      {"five digits keep the first four", 4,
       {Core::Key1, Core::Key2, Core::Key3, Core::Key4, Core::Key5}, "1234", 4, 5, 0, 4},
      {"delete on empty asks for the previous", 4, {Core::Left}, "", 0, 1, 1, 0},
      {"deleting the only digit empties", 4, {Core::Key7, Core::Left}, "", 0, 2, 0, 2},
      {"delete then type again", 4, {Core::Key1, Core::Key2, Core::Left, Core::Key9}, "19", 2, 4, 0, 4},
      {"no digits by default", 0, {Core::Key1, Core::Key2}, "", 0, 2, 0, 0},
      {"key releases are not handled", 4, {}, "", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountingPinEntry* entry = Entry(c.maxDigits);
    for (uint16_t code : c.keys) EXPECT_EQ(entry->HandleEvent(Key(code)), entry);
    // The release must add nothing to the counts checked below.
    EXPECT_EQ(entry->HandleEvent(Key(Core::Key3, false)), nullptr);
    EXPECT_EQ(Ansi(entry->CurrentPin()), c.pin);
    EXPECT_EQ(entry->NumDigits, c.digits);
    EXPECT_EQ(resets->hits, c.resets);
    EXPECT_EQ(previous->hits, c.previous);
    EXPECT_EQ(entry->refreshes, c.refreshes);
    entry->Clear();
    // Clear leaves a null PIN.
    EXPECT_EQ(entry->CurrentPin(), nullptr);
    EXPECT_EQ(entry->NumDigits, 0);
    form->Remove(entry);
  }
}

TEST_F(PinEntryTest, OtherKeysReachTheOwner) {
  CountingPinEntry* entry = Entry(4);
  // The events go through the root here, so the entry needs the focus to see them. The single
  // reset at the end comes from Key5.
  Focus(entry);
  for (uint16_t code : {Core::Ok, Core::Exit, Core::Up}) {
    EXPECT_EQ(root->DispatchEvent(Key(code)), nullptr) << code;
  }
  EXPECT_EQ(root->DispatchEvent(Key(Core::Key5)), entry);
  EXPECT_EQ(Ansi(entry->CurrentPin()), "5");
  EXPECT_EQ(resets->hits, 1);
}

}  // namespace
}  // namespace ControlsTest

EW_DEFINE_CLASS(ControlsTest::CountingPinEntry, PinEntry::PinEntry)
