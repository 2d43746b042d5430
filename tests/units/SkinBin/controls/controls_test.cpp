// The product's controls: option stepping and its writes, the digit rules of
// the number and time entries, the PIN boxes, the scroll bar's thumb, the text
// page's keys, the start cache of the long text and the snapshot effect.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "tests/support/call_log.h"
#include "tests/support/set_root.h"
#include "tests/support/xstring.h"
#include "platform/xpm_sim.h"
#include "tests/units/Views/views_support.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/SkinControls/DigitEntry.h"
#include "units/SkinControls/MenuEffect.h"
#include "units/SkinControls/OptionButton.h"
#include "units/SkinControls/SkinControls.h"
#include "units/ProductWrapper/Wrapper.h"

using Core::MakeRect;

namespace ViewsTest {
namespace {

using TestSupport::A;

// Counts the signals a control sends to its owner.
class Owner : public XObject {
  // Declares the class data that EW_DEFINE_CLASS supplies at the end of the file.
  EW_CLASS()
 public:
  Owner(XObject* link, XHandle argument) : XObject(link, argument) {}
  void Count(XObject*) { ++Calls; }
  // Copies the digits while the slot runs, because the entry drops them once the slot has
  // returned. The cast is unchecked, so connect this slot to a PIN entry and to nothing else.
  void ReadPin(XObject* sender) {
    ++Calls;
    Pin = A(static_cast<::PinEntry::PinEntry*>(sender)->CurrentPin());
  }
  XSlot Slot() { return Ew::MakeSlot<&Owner::Count>(this); }
  // A rectangle property of the owner, for an effect's actor.
  XRect OnGetRect() { return Rect; }
  void OnSetRect(XRect value) { Rect = value; }
  int Calls = 0;
  XRect Rect{{0, 0}, {0, 0}};
  std::string Pin;
};

// Keeps the objects of one table case from the collector until the case ends.
class Held {
 public:
  ~Held() {
    for (XObject* object : objects_) EwUnlockObject(object);
  }
  template <class T>
  T* operator()(T* object) {
    // Locks and releases stay in pairs: an object passed in twice is locked twice, recorded twice
    // and released twice.
    EwLockObject(object);
    objects_.push_back(object);
    return object;
  }

 private:
  std::vector<XObject*> objects_;
};

// Base of the control tests. Keep holds an object until the test ends, whereas Held releases it at
// the end of a table row.
class ControlsTest : public Fixture {
 protected:
  template <class T>
  T* Keep(T* object) {
    EwLockObject(object);
    kept_.push_back(object);
    return object;
  }
  void TearDown() override {
    // The locks go before the base fixture is torn down, while the objects' runtime is still in
    // place.
    for (XObject* object : kept_) EwUnlockObject(object);
    Fixture::TearDown();
  }
  // Hands the event straight to the view, without any focus routing. The result is the object that
  // consumed the key, or null when the key is left to the owner.
  static XObject* Key(Core::View* view, uint16_t code, bool down = true) {
    return view->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(code, down));
  }
  // Relies on the ten digit key codes being consecutive: '7' becomes Key0 + 7.
  static uint16_t Digit(char c) { return static_cast<uint16_t>(Core::Key0 + (c - '0')); }

 private:
  std::vector<XObject*> kept_;
};

// ---------------------------------------------------------------- options

class OptionButtonTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(scratch_.Make("tvset-controls"));
    // The scratch root is in use before the lineup is loaded and the device is initialised, so
    // both work against it.
    scratch_.Use();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    device = Keep(Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper));
    device->Initialize();
    // Comes last, so that the loading and initialising above are not recorded.
    XPMSIM_SetCallRecording(1);
  }
  void TearDown() override {
    XPMSIM_SetCallRecording(0);
    // Releases the kept device first; the scratch directory is removed after that.
    ControlsTest::TearDown();
    scratch_.Remove();
  }
  static std::vector<std::string> Calls(const std::string& function) {
    // The added parenthesis ends the name, so a longer function name with the same beginning does
    // not match.
    return TestSupport::LoggedCalls(function + "(");
  }

  SkinBin::Wrapper* device = nullptr;

 private:
  TestSupport::ScratchSetRoot scratch_;
};

TEST_F(OptionButtonTest, StepsWrapAndWriteOnceEach) {
  static const char* const kChoices[] = {"Off", "Low", "Middle", "High"};
  // The option has four choices, so the rows cover both wraps, 3 to 0 on Right and 0 to 3 on Left,
  // and one plain step each way.
  struct Case {
    int32_t start;
    uint16_t key;
    int32_t expected;
  } cases[] = {
      {1, Core::Right, 2}, {3, Core::Right, 0}, {0, Core::Left, 3}, {2, Core::Left, 1},
  };
  for (const Case& c : cases) {
    Held held;
    SCOPED_TRACE("from " + std::to_string(c.start) + " key " + std::to_string(c.key));
    // Set before the option type is assigned: the row takes its current choice from the device at
    // that moment.
    device->OnSetDigitalNR(c.start);
    auto* owner = held(Ew::New<Owner>());
    auto* row = held(Ew::New<SkinBin::OptionButton>());
    // Connected before the option type is set. The single call expected at the end therefore also
    // shows that loading the option does not signal a change.
    row->OnSetOnValueChanged(owner->Slot());
    row->OnSetOptionType(OptionDatabase::OPTION_TYPE_DIGITAL_NR);
    EXPECT_EQ(row->ChoiceCount, 4);
    EXPECT_EQ(row->CurrentChoice, c.start);
    EXPECT_EQ(A(row->CaptionText.String), "MPEG NR");
    EXPECT_EQ(A(row->ValueText.String), kChoices[c.start]);
    // Removes the write that OnSetDigitalNR made for the start value, leaving just what the key
    // causes.
    XPMSIM_ClearCalls();
    EXPECT_EQ(Key(row, c.key), row);
    EXPECT_EQ(Key(row, c.key, false), nullptr) << "a release never steps";
    EXPECT_EQ(row->CurrentChoice, c.expected);
    EXPECT_EQ(A(row->ValueText.String), kChoices[c.expected]);
    std::vector<std::string> writes = Calls("XPM_SetNoiseReduction");
    ASSERT_EQ(writes.size(), 1u);
    // The new choice is the first argument: stepping from 1 to 2 must log "(2, 1)".
    EXPECT_NE(writes[0].find("(" + std::to_string(c.expected) + ", 1)"), std::string::npos) << writes[0];
    EXPECT_EQ(device->OnGetDigitalNR(), c.expected);
    EXPECT_EQ(owner->Calls, 1);
  }
}

TEST_F(OptionButtonTest, UnknownOptionAndDisabledKeys) {
  auto* changed = Keep(Ew::New<Owner>());
  auto* reset = Keep(Ew::New<Owner>());
  auto* row = Keep(Ew::New<SkinBin::STBOptionButton>());
  row->OnSetOnValueChanged(changed->Slot());
  row->OnSetOnResetTimeout(reset->Slot());
  // An id the option database does not know: the row keeps its placeholder texts and has no
  // choices to step through.
  row->OnSetOptionType(OptionDatabase::MakeOptionId(4, 99));
  EXPECT_EQ(A(row->ValueText.String), "Value");
  EXPECT_EQ(A(row->CaptionText.String), "SubMenuItem");
  XPMSIM_ClearCalls();
  // The key is still consumed and both slots are signalled, although the choice stays at 0 and
  // nothing reaches the middleware.
  EXPECT_EQ(Key(row, Core::Right), row);
  EXPECT_EQ(row->CurrentChoice, 0);
  EXPECT_EQ(A(row->ValueText.String), "Value");
  EXPECT_EQ(changed->Calls, 1);
  EXPECT_EQ(reset->Calls, 1);
  EXPECT_EQ(XPMSIM_CallCount(), 0);

  // Key code 0 unbinds the decrease key, so Left is no longer consumed and the change count stays
  // at 1.
  row->OnSetToggleDecreaseKey(0);
  EXPECT_EQ(Key(row, Core::Left), nullptr) << "Left reaches the base handler";
  EXPECT_EQ(changed->Calls, 1);
}

TEST_F(OptionButtonTest, ArrowsShowOnlyWhileFocused) {
  root->OnSetBounds(MakeRect(0, 0, 640, 120));
  auto* first = Ew::New<SkinBin::OptionButton>();
  auto* second = Ew::New<SkinBin::OptionButton>();
  // The row is 490 wide and 25 high, which gives the figures below: the right arrow ends at 490 -
  // 7 = 483, and the vertical centring uses 25.
  second->OnSetBounds(MakeRect(0, 40, 490, 65));
  root->Add(first, 0);
  root->Add(second, 0);
  Cycle();
  EXPECT_FALSE(first->LeftArrow.Visible);
  EXPECT_FALSE(second->RightArrow.Visible);
  root->OnSetFocus(second);
  Cycle();
  EXPECT_TRUE(second->LeftArrow.Visible);
  EXPECT_TRUE(second->RightArrow.Visible);
  EXPECT_FALSE(first->LeftArrow.Visible);
  // The arrows sit 7 pixels inside the row, centred vertically.
  EXPECT_EQ(second->LeftArrow.Bounds.Point1.X, 7);
  EXPECT_EQ(second->RightArrow.Bounds.Point2.X, 483);
  int32_t h = Core::RectHeight(second->LeftArrow.Bounds);
  EXPECT_EQ(second->LeftArrow.Bounds.Point1.Y, (25 - h) / 2);
  root->OnSetFocus(first);
  Cycle();
  EXPECT_FALSE(second->LeftArrow.Visible);
  EXPECT_TRUE(first->RightArrow.Visible);
}

// ---------------------------------------------------------------- digit entry

std::vector<std::string> Shown(SkinBin::Button* boxes, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(A(boxes[i].Text));
  return texts;
}

// Up to three digits are read as a decimal number once Ok is pressed. Leading zeros are shown but
// add nothing, so "007" gives 7, and no digits at all give 0.
TEST_F(ControlsTest, NumberInputDigitRules) {
  struct Case {
    const char* digits;
    int32_t number;
    std::vector<std::string> boxes;
  } cases[] = {
      {"12", 12, {"1", "2", "-"}},
      {"007", 7, {"0", "0", "7"}},
      {"", 0, {"-", "-", "-"}},
      {"4567", 456, {"4", "5", "6"}},  // a fourth digit changes nothing
  };
  for (const Case& c : cases) {
    Held held;
    SCOPED_TRACE(c.digits);
    auto* owner = held(Ew::New<Owner>());
    auto* reset = held(Ew::New<Owner>());
    auto* input = held(Ew::New<SkinBin::NumberInput>());
    input->OnSetOnNumChanged(owner->Slot());
    input->OnSetOnResetTimeout(reset->Slot());
    int keys = 0;
    // The fourth digit of "4567" must be consumed as well, even though it leaves the boxes
    // unchanged.
    for (const char* d = c.digits; *d; ++d, ++keys) EXPECT_EQ(Key(input, Digit(*d)), input);
    EXPECT_EQ(Shown(input->Boxes, 3), c.boxes);
    EXPECT_EQ(Key(input, Core::Ok), input);
    EXPECT_EQ(input->Num, c.number);
    // Ok signals once, also for an empty entry; the digits typed before it signal nothing.
    EXPECT_EQ(owner->Calls, 1);
    // For "4567" this is four digits plus Ok, that is 5.
    EXPECT_EQ(reset->Calls, keys + 1) << "every consumed key restarts the owner's time-out";
    EXPECT_EQ(Key(input, Core::Left), nullptr);
    // Down clears the entry: the boxes show dashes again and the focus returns to the first one.
    EXPECT_EQ(Key(input, Core::Down), input);
    EXPECT_EQ(Shown(input->Boxes, 3), (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_EQ(input->Focus.get(), &input->Boxes[0]);
  }
}

// The result is in minutes. "095" reads 9 hours and 50 minutes, 9 * 60 + 50 = 590. In "0956" the 6
// is refused as minute tens, so the 5 stays; in "0954" the 4 replaces it and gives 580.
TEST_F(ControlsTest, EnterTimeDigitRules) {
  struct Case {
    const char* digits;
    std::vector<std::string> boxes;  // hour tens, hour units, minute tens
    int32_t minutes;
  } cases[] = {
      {"2", {"-", "-", "-"}, 0},       // a refused first digit
      {"1", {"1", "-", "-"}, 600},     // "1" alone reads 10 o'clock
      {"13", {"1", "-", "-"}, 600},    // hours past 12 refused
      {"123", {"1", "2", "-"}, 720},   // only "0" after 12
      {"120", {"1", "2", "0"}, 720},
      {"095", {"0", "9", "5"}, 590},
      {"0954", {"0", "9", "4"}, 580},  // a further digit replaces the minute tens
      {"0956", {"0", "9", "5"}, 590},  // ... under the same rule
      {"09", {"0", "9", "-"}, 540},
  };
  for (const Case& c : cases) {
    Held held;
    SCOPED_TRACE(c.digits);
    auto* owner = held(Ew::New<Owner>());
    auto* entry = held(Ew::New<SkinBin::EnterTime>());
    entry->OnSetOnTimeChanged(owner->Slot());
    // Refused digits are consumed too, so they never reach the owner as keys.
    for (const char* d = c.digits; *d; ++d) EXPECT_EQ(Key(entry, Digit(*d)), entry);
    using T = SkinBin::EnterTime;
    EXPECT_EQ((std::vector<std::string>{A(entry->Boxes[T::HourTens].Text), A(entry->Boxes[T::HourUnits].Text),
                                        A(entry->Boxes[T::MinuteTens].Text)}),
              c.boxes);
    // The minute units are not typed: they show "0" in every row, so the entry works in steps of
    // ten minutes.
    EXPECT_EQ(A(entry->Boxes[T::MinuteUnits].Text), "0");
    Key(entry, Core::Ok);
    EXPECT_EQ(entry->Time, c.minutes);
    EXPECT_EQ(owner->Calls, 1);
  }
}

TEST_F(ControlsTest, DigitEntryLayouts) {
  auto* number = Keep(Ew::New<SkinBin::NumberInput>());
  // The control is 200 by 31, and its children are placed relative to its own corner, so the 10,
  // 10 offset does not appear in the boxes.
  number->OnSetBounds(MakeRect(10, 10, 210, 41));
  // Three 20-pixel boxes overlapping by 6: (200 - 42 - 6) / 2 = 76.
  EXPECT_EQ(number->Boxes[0].Bounds, MakeRect(76, 5, 96, 25));
  // The overlap makes the pitch 20 - 6 = 14, so the third box starts at 76 + 2 * 14 = 104.
  // Vertically, (31 - 20) / 2 rounds down to 5.
  EXPECT_EQ(number->Boxes[2].Bounds, MakeRect(104, 5, 124, 25));
  EXPECT_EQ(number->Background.Bounds, MakeRect(0, 0, 200, 31));

  auto* time = Keep(Ew::New<SkinBin::EnterTime>());
  time->OnSetBounds(MakeRect(0, 0, 300, 25));
  // 20, 20, 10, 20, 20 with 1-pixel gaps: (300 - 95 + 1) / 2 = 103.
  int32_t expected[] = {103, 124, 145, 156, 177};
  for (int i = 0; i < SkinBin::EnterTime::BoxCount; ++i) EXPECT_EQ(time->Boxes[i].Bounds.Point1.X, expected[i]);
}

TEST_F(ControlsTest, PinEntryShowsMasksAndDropsTheDigits) {
  auto* owner = Keep(Ew::New<Owner>());
  auto* pin = Keep(Ew::New<SkinBin::PinEntry>());
  pin->OnSetOnCompleteEntry(Ew::MakeSlot<&Owner::ReadPin>(owner));
  const char* digits = "2958";
  // Stops at three digits, because the fourth completes the entry and clears the boxes at once.
  for (int n = 1; n <= 3; ++n) {
    Key(pin, Digit(digits[n - 1]));
    std::vector<std::string> expected(4, "");
    for (int i = 0; i < n; ++i) expected[i] = "*";
    EXPECT_EQ(Shown(pin->Boxes, 4), expected);
    // The focus marks the next box to fill: after two digits it is on Boxes[2].
    EXPECT_EQ(pin->Focus.get(), &pin->Boxes[n]);
  }
  Key(pin, Core::Left);  // the base's delete key
  EXPECT_EQ(Shown(pin->Boxes, 4), (std::vector<std::string>{"*", "*", "", ""}));
  Key(pin, Digit('5'));
  // Deleting and typing a digit again leaves three digits, which is not yet complete.
  EXPECT_EQ(owner->Calls, 0);
  // The digits are now 2, 9, 5 and 8: the 5 that was deleted has been typed again.
  Key(pin, Digit('8'));
  EXPECT_EQ(owner->Calls, 1);
  EXPECT_EQ(owner->Pin, "2958") << "the owner reads the PIN in its slot";
  EXPECT_EQ(A(pin->CurrentPin()), "") << "and the entry keeps it no longer";
  // The entry is ready for another PIN straight away, with no digits, empty boxes and the focus
  // back at the start.
  EXPECT_EQ(pin->NumDigits, 0);
  EXPECT_EQ(Shown(pin->Boxes, 4), std::vector<std::string>(4, ""));
  EXPECT_EQ(pin->Focus.get(), &pin->Boxes[0]);
}

// The four boxes are centred as a group with 3 pixels between them. Boxes of 32 take 4 * 32 + 3 *
// 3 = 137, so in a width of 210 they start at (210 - 137) / 2 = 36 and follow every 35. Boxes of
// 20 take 89 and start at (100 - 89) / 2 = 5.
TEST_F(ControlsTest, PinEntryPositions) {
  struct Case {
    XRect bounds;
    int32_t box;
    std::vector<int32_t> xs;
    int32_t y;
  } cases[] = {
      {MakeRect(0, 0, 210, 110), 32, {36, 71, 106, 141}, 39},
      {MakeRect(50, 50, 150, 90), 20, {5, 28, 51, 74}, 10},
  };
  for (const Case& c : cases) {
    Held held;
    auto* pin = held(Ew::New<SkinBin::PinEntry>());
    // The box size is set first, because setting the control's bounds below arranges the boxes by
    // the size they have then.
    for (SkinBin::Button& box : pin->Boxes) box.OnSetBounds(MakeRect(0, 0, c.box, c.box));
    pin->OnSetBounds(c.bounds);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(pin->Boxes[i].Bounds.Point1.X, c.xs[i]) << i;
      EXPECT_EQ(pin->Boxes[i].Bounds.Point1.Y, c.y) << i;
      EXPECT_EQ(Core::RectWidth(pin->Boxes[i].Bounds), c.box);
    }
  }
}

// ---------------------------------------------------------------- skin controls

TEST_F(ControlsTest, ScrollBarThumbAtBothEnds) {
  auto* bar = Keep(Ew::New<SkinBin::ScrollBar>());
  // The sizes are read from the control rather than written down, so the expected positions follow
  // its own arrows and thumb.
  const int32_t arrow = Core::RectHeight(bar->UpArrow.Bounds);
  const int32_t thumb = Core::RectHeight(bar->Thumb.Bounds);
  const int32_t height = Core::RectHeight(bar->Bounds);
  // The scroll range is content minus page, here 200 - 50 = 150, so 75 puts the thumb halfway
  // along its free run. With nothing to scroll, as in 0/0/0 and 40/100/100, the thumb stays just
  // below the up arrow.
  struct Case {
    int32_t pos, page, content, top;
  } cases[] = {
      {0, 50, 200, arrow},
      {150, 50, 200, height - arrow - thumb},  // the bottom at H - A
      {75, 50, 200, arrow + (height - 2 * arrow - thumb) / 2},
      {0, 0, 0, arrow},
      {40, 100, 100, arrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pos) + "/" + std::to_string(c.page) + "/" + std::to_string(c.content));
    bar->ArrangeTracker(c.pos, c.page, c.content);
    // One pixel of tolerance allows for the rounding of the integer division.
    EXPECT_NEAR(bar->Thumb.Bounds.Point1.Y, c.top, 1);
    // The thumb keeps its height whatever the ratio of page to content.
    EXPECT_EQ(Core::RectHeight(bar->Thumb.Bounds), thumb);
  }
  // A taller bar moves its down arrow to the new bottom; a move alone does not.
  bar->OnSetBounds(MakeRect(0, 0, 16, 400));
  EXPECT_EQ(bar->DownArrow.Bounds.Point2.Y, 400);
  bar->OnSetBounds(MakeRect(10, 10, 26, 410));
  EXPECT_EQ(bar->DownArrow.Bounds.Point2.Y, 400);
}

TEST_F(ControlsTest, ColorButtonSwatchAndFocusFrameWidth) {
  auto* swatch = Keep(Ew::New<SkinBin::ColorButton>());
  swatch->OnSetBounds(MakeRect(0, 0, 40, 40));
  swatch->OnSetColor(XColor{1, 2, 3, 255});
  Cycle();
  // The swatch is inset by 5 pixels on all four sides of the 40 by 40 button.
  EXPECT_EQ(swatch->Swatch.Bounds, MakeRect(5, 5, 35, 35));
  EXPECT_EQ(swatch->Swatch.Color, (XColor{1, 2, 3, 255}));

  auto* frame = Keep(Ew::New<SkinBin::FocusFrame>());
  frame->OnSetClientBounds(MakeRect(0, 0, 60, 30));
  Cycle();
  int32_t w = Core::RectWidth(frame->Bounds);
  // The inner view reaches one pixel past the frame on the left and on the right, so it follows
  // the frame's width.
  EXPECT_EQ(frame->FrameView.Bounds.Point1.X, -1);
  EXPECT_EQ(frame->FrameView.Bounds.Point2.X, w + 1);
}

TEST_F(ControlsTest, DisabledCaptionCheckBoxKeepsItsDisabledColourWhenFocused) {
  auto* box = Ew::New<SkinBin::CheckBoxWithCaption>();
  root->Add(box, 0);
  box->OnSetIsDisabled(true);
  root->OnSetFocus(box);
  Cycle();
  // Asks for the focused state explicitly; the disabled colour must win over it.
  box->RefreshCtrlState(Button::Focused);
  EXPECT_EQ(box->CaptionText.Color, (XColor{88, 88, 88, 255}));
  EXPECT_EQ(box->CaptionText.Bounds.Point1.X, box->IconImage.Bounds.Point2.X + 6);
  EXPECT_EQ(box->IconImage.Bounds.Point1.X, 5);

  // A caption longer than the space right of the box ends in an ellipsis.
  box->OnSetText(EwNewStringAnsi("A caption far too long for the hundred and seventy pixels"));
  Cycle();
  std::string shown = A(box->CaptionText.DisplayedString);
  // Guards the substr below: with fewer than three characters the subtraction would wrap around
  // and substr would throw.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
}

class TextPageTest : public ControlsTest {
 protected:
  // Builds a page that shows five lines: it is 100 pixels high and scrolls 20 per line. The
  // page-down key is bound to ChannelUp, and the closing Cycle lets the layout settle before a
  // test sends keys.
  SkinBin::TextForm* Page(int lines) {
    font = LoadFont();
    std::string text;
    for (int i = 0; i < lines; ++i) text += "Line " + std::to_string(i) + "\n";
    auto* page = Ew::New<SkinBin::TextForm>();
    page->OnSetFont(font);
    page->OnSetString(EwNewStringAnsi(text.c_str()));
    page->OnSetPixelPerLine(XPoint{10, 20});
    page->OnSetBounds(MakeRect(0, 0, 200, 100));
    page->OnSetPageDownKey(Core::ChannelUp);
    root->Add(page, 0);
    Cycle();
    return page;
  }
  Resources::Font* font = nullptr;
};

TEST_F(TextPageTest, KeysScrollAndLeaveTheEndsToTheOwner) {
  auto* reset = Keep(Ew::New<Owner>());
  SkinBin::TextForm* page = Page(30);
  page->OnSetOnResetTimeout(reset->Slot());
  EXPECT_EQ(Key(page, Core::Up), nullptr) << "at the top Up is left to the owner";
  EXPECT_EQ(reset->Calls, 0);
  EXPECT_EQ(Key(page, Core::Down), page);
  EXPECT_EQ(page->ScrollPos.Y, 20);
  EXPECT_EQ(Key(page, Core::ChannelUp), page);
  // A page is the visible height: 20 from the line step plus 100.
  EXPECT_EQ(page->ScrollPos.Y, 120);
  EXPECT_EQ(reset->Calls, 2);
  EXPECT_EQ(Key(page, Core::Left), page) << "Left and Right are always consumed";
  EXPECT_EQ(reset->Calls, 3);
  // Jumps to the largest scroll position, so that Down has nowhere left to go.
  page->OnSetScrollPos(page->OnGetMaxScrollPos());
  EXPECT_EQ(Key(page, Core::Down), nullptr) << "at the last line Down is left to the owner";
  EXPECT_EQ(reset->Calls, 3);
  // Shadow values are limited to 3, and the inner text view receives the limited value.
  page->OnSetShadow(9);
  EXPECT_EQ(page->Shadow, 3);
  EXPECT_EQ(page->TextView.Shadow, 3);
}

// Draws the long text through the cache and without it: the pixels agree for
// every scroll position and clip, also after the text changed under the cache.
TEST_F(TextPageTest, CachedStartsDrawWhatAFullWalkDraws) {
  root->OnSetBounds(MakeRect(0, 0, 320, 240));
  SkinBin::TextForm* page = Page(200);
  page->TextView.OnSetAlignH(1);  // centred
  auto* cached = Keep(Filled(320, 240, XColor{0, 0, 0, 255}));
  auto* walked = Keep(Filled(320, 240, XColor{0, 0, 0, 255}));
  // Draws one clip through both paths and reports the first pixel that differs. It returns an
  // AssertionResult so that the failure carries the position.
  auto same = [&](XRect clip) {
    XRect all = MakeRect(0, 0, 320, 240);
    // Both canvases are wiped before each comparison, so pixels from an earlier step cannot hide a
    // line that was not drawn.
    cached->DrawRectangle(all, all, XColor{0, 0, 0, 255}, false);
    walked->DrawRectangle(all, all, XColor{0, 0, 0, 255}, false);
    page->TextView.OnSetUseStartCache(true);
    page->Draw(cached, clip, XPoint{0, 0});
    page->TextView.OnSetUseStartCache(false);
    page->Draw(walked, clip, XPoint{0, 0});
    Gen::Image a, b;
    if (!Gen::ReadBitmap(cached->bitmap, &a) || !Gen::ReadBitmap(walked->bitmap, &b))
      return ::testing::AssertionFailure() << "cannot read the canvases";
    int drawn = 0;
    // Just the clip is compared, since that is the area both draws were asked to paint.
    for (int32_t y = clip.Point1.Y; y < clip.Point2.Y; ++y)
      for (int32_t x = clip.Point1.X; x < clip.Point2.X; ++x) {
        if (a.At(x, y) != b.At(x, y)) return ::testing::AssertionFailure() << "at " << x << "," << y;
        // The mask drops the alpha byte, which is set even on the black background; what is left
        // counts pixels with some colour.
        drawn += (a.At(x, y) & 0xFFFFFF) != 0;
      }
    // Both blank would prove nothing.
    if (drawn == 0) return ::testing::AssertionFailure() << "nothing drawn";
    return ::testing::AssertionSuccess();
  };
  XRect full = MakeRect(0, 0, 200, 100);
  // The order of the steps is part of the test: each draw starts from the cache the earlier ones
  // left, so forward moves, jumps and returns are all covered.
  struct Step {
    int32_t scroll;
    XRect clip;
  } steps[] = {
      {0, full},
      {20, full},
      {40, MakeRect(0, 80, 200, 100)},  // only the line that came in
      {40, MakeRect(0, 0, 200, 20)},    // a redraw above the remembered start
      {2000, full},                     // far down: a cache bucket, not the last start
      {1980, full},
      {3000, full},
      {20, full},                       // back up
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.scroll);
    page->OnSetScrollPos(XPoint{0, s.scroll});
    EXPECT_TRUE(same(s.clip));
  }
  EXPECT_GE(page->TextView.LastPos, 2) << "the last start is remembered";

  // A new string clears the starts: the old positions would land mid-record.
  page->OnSetString(EwNewStringAnsi("A short text\nof two lines"));
  // 0 means that no start is remembered, both here and in the buckets.
  EXPECT_EQ(page->TextView.LastPos, 0);
  for (int32_t pos : page->TextView.CachePos) EXPECT_EQ(pos, 0);
  page->OnSetScrollPos(XPoint{0, 0});
  // Draws the new text with a cache that has to be filled again from empty.
  EXPECT_TRUE(same(full));
}

TEST_F(TextPageTest, ATextBelowItsOwnersOriginUsesTheFirstBucket) {
  font = LoadFont();
  auto* text = Keep(Ew::New<SkinBin::MultilineText>());
  text->OnSetFont(font);
  text->OnSetString(EwNewStringAnsi("one\ntwo\nthree"));
  text->OnSetBounds(MakeRect(0, 150, 200, 230));
  auto* canvas = Keep(Filled(320, 240, XColor{0, 0, 0, 255}));
  // The clip starts at 0 while the text starts at 150, so the visible area begins above the text.
  text->Draw(canvas, MakeRect(0, 0, 320, 240), XPoint{0, 0});
  // A remembered start at the beginning of the text is stored as 1, which keeps it apart from the
  // 0 of an empty bucket.
  EXPECT_EQ(text->CachePos[0], 1);
  for (int i = 1; i < SkinBin::MultilineText::CacheSize; ++i) EXPECT_EQ(text->CachePos[i], 0) << i;
  text->OnSetBounds(MakeRect(0, 150, 250, 230));
  EXPECT_EQ(text->CachePos[0], 0) << "a new width clears the cache";
}

// ---------------------------------------------------------------- snapshot effect

class MenuEffectTest : public ControlsTest {
 protected:
  // The root receives the menu first and then another rectangle, so the menu has a direct
  // neighbour above it. The picture must later be inserted between the two.
  void SetUp() override {
    ControlsTest::SetUp();
    menu = Ew::New<Core::Group>();
    menu->OnSetBounds(MakeRect(0, 0, 100, 100));
    auto* fill = Ew::New<Views::Rectangle>();
    fill->OnSetBounds(MakeRect(0, 0, 100, 100));
    fill->OnSetColor(XColor{200, 10, 10, 255});
    menu->Add(fill, 0);
    root->Add(menu, 0);
    top = Ew::New<Views::Rectangle>();
    root->Add(top, 0);
    effect = Keep(Ew::New<SkinBin::MenuEffect>());
    // Only the right edge differs between start and end, 100 against 200, so a single number per
    // frame describes the whole run.
    effect->OnSetStartValue(MakeRect(0, 0, 100, 100));
    effect->OnSetEndValue(MakeRect(0, 0, 200, 100));
    effect->OnSetOnFinished(finished->Slot());
  }
  // The image the effect put into the root, or null.
  Views::Image* Picture() {
    // Walks the root's own children, not deeper levels, and returns the first image found.
    for (Core::View* v = root->FirstView; v; v = v->NextView)
      if (auto* image = Ew::Cast<Views::Image>(v)) return image;
    return nullptr;
  }
  Core::Group* menu = nullptr;
  Views::Rectangle* top = nullptr;
  SkinBin::MenuEffect* effect = nullptr;
  // Made by the member initialiser, so it already exists when SetUp connects its slot.
  Owner* finished = Keep(Ew::New<Owner>());
};

TEST_F(MenuEffectTest, LinearRunMovesOnlyThePicture) {
  effect->OnSetMode(0);
  effect->OnSetNoOfFrames(5);
  effect->OnSetView(menu);
  std::vector<int32_t> rights;
  bool ended = false;
  // Frames 0 to 5 with five steps move the edge by 100 / 5 = 20 each, and the last frame has to
  // report the end.
  for (int32_t frame = 0; frame <= 5 && !ended; ++frame) {
    ended = effect->NextFrame(frame);
    Views::Image* picture = Picture();
    ASSERT_NE(picture, nullptr) << frame;
    rights.push_back(picture->Bounds.Point2.X);
    EXPECT_FALSE(menu->Visible);
    EXPECT_EQ(menu->Bounds, MakeRect(0, 0, 200, 100)) << "the real view waits at its end";
    EXPECT_EQ(picture->PrevView.get(), menu) << "directly above the view";
    EXPECT_EQ(picture->NextView.get(), top);
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(rights, (std::vector<int32_t>{100, 120, 140, 160, 180, 200}));
  // The picture is the menu's red over the effect's backdrop.
  auto* canvas = Ew::Cast<Graphics::Canvas>(Picture()->Bitmap.get());
  ASSERT_NE(canvas, nullptr);
  // The canvas has the size of the end rectangle, not of the menu's content.
  EXPECT_EQ(canvas->Size, (XPoint{200, 100}));
  // The menu's fill is 100 wide: x = 50 shows its red, with 200, 10, 10 written as C8 0A 0A, and x
  // = 150 lies outside it and stays black.
  EXPECT_EQ(Pixel(canvas, 50, 50) & 0xFFFFFF, 0xC80A0Au);
  EXPECT_EQ(Pixel(canvas, 150, 50) & 0xFFFFFF, 0u);

  // NextFrame leaves the picture in place at the end. Finished removes it, shows the view again,
  // lets go of the view and signals the owner once.
  effect->Finished();
  EXPECT_EQ(Picture(), nullptr);
  EXPECT_TRUE(menu->Visible);
  EXPECT_EQ(menu->Bounds, MakeRect(0, 0, 200, 100));
  EXPECT_EQ(effect->View.get(), nullptr);
  EXPECT_FALSE(effect->Running);
  EXPECT_EQ(finished->Calls, 1);
  EXPECT_EQ(EwOnGetRect(effect->Actor), MakeRect(0, 0, 200, 100)) << "the actor is the view again";
}

// Each frame closes half of the remaining distance, rounded down but at least 1. From 100 to 200
// the steps are 50, 25, 12, 6, 3, 2, 1 and 1, so the run ends after eight frames, well before the
// twenty allowed.
TEST_F(MenuEffectTest, ApproachClosesTheLastPixelsOneByOne) {
  effect->OnSetMode(1);
  effect->OnSetFactor(2);
  effect->OnSetNoOfFrames(20);
  effect->OnSetView(menu);
  std::vector<int32_t> rights;
  int32_t frame = 0;
  while (!effect->NextFrame(frame++)) rights.push_back(Picture()->Bounds.Point2.X);
  // The call that returns true ends the loop before its body runs, so the final position is added
  // here.
  rights.push_back(Picture()->Bounds.Point2.X);
  EXPECT_EQ(rights, (std::vector<int32_t>{150, 175, 187, 193, 196, 198, 199, 200}));
}

// With no owner there is nowhere to insert a picture, so the effect moves the actor's rectangle
// directly.
TEST_F(MenuEffectTest, AViewWithoutAnOwnerIsNotSnapshotted) {
  auto* loose = Ew::New<Core::Group>();
  auto* actor = Ew::New<Owner>();
  effect->OnSetView(loose);
  // Set after the view, so this rectangle is the one the frame below moves.
  effect->OnSetActor(Ew::MakeRef<&Owner::OnGetRect, &Owner::OnSetRect>(actor));
  effect->OnSetNoOfFrames(5);
  EXPECT_FALSE(effect->NextFrame(2));
  // Frame 2 of 5 covers two fifths of the way: 100 + 2 * 20 = 140.
  EXPECT_EQ(actor->Rect, MakeRect(0, 0, 140, 100));
  EXPECT_EQ(Picture(), nullptr);
  EXPECT_FALSE(effect->Running);
}

}  // namespace
}  // namespace ViewsTest

// Stands outside the namespaces and therefore names the class in full; the second argument is its
// base class.
EW_DEFINE_CLASS(ViewsTest::Owner, XObject)
