// The screen saver's colour pad: the stored swatch it opens on, the ring of
// LEFT and RIGHT, the edges of UP and DOWN, the text a pick stores and that
// the screen saver reads back.
#include <string>
#include <vector>

#include "tests/support/set_root.h"
#include "tests/support/text_fit.h"
#include "tests/units/NonMenuSystem/popup_fixture.h"
#include "tests/units/NonMenuSystem/update/update_fixture.h"
#include "units/Constants/Messages.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/ColorPad.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/Wrapper.h"

namespace UpdateTests {
namespace {

using NonMenuSystem::ColorPad;
using PopupTests::A;
using PopupTests::S;

// Counts the option-change notices every registered form gets.
class OptionListener : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  OptionListener(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {}
  // Counts and passes nothing on to the base class, so the listener has no effect on the set
  // beyond its counter.
  void HandleMessage(Structures::Message* message) override {
    if (message && message->Id == Constants::MSG_OPTION_CHANGE) ++Notices;
  }
  int Notices = 0;
};

// Registers a listener with the message agent and keeps each opened pad locked, so tests can check
// both the notices and the state of a pad after it has closed.
class ColorPadTest : public StoredDeviceTest {
 protected:
  ColorPadTest() : StoredDeviceTest("tvset-pad") {}
  void SetUp() override {
    StoredDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    listener = Ew::New<OptionListener>();
    EwLockObject(listener);
    agent->Register(listener);
  }
  void TearDown() override {
    for (ColorPad* pad : held) EwUnlockObject(pad);
    // The listener leaves the agent before its lock goes, so the agent never holds a form that may
    // be collected.
    agent->UnRegister(listener);
    EwUnlockObject(listener);
    StoredDeviceTest::TearDown();
  }
  // Takes the pad from ChangeState itself instead of looking it up by window id; the pointer thus
  // stays usable when the pad is no longer among the open pop-ups. Null if the state did not yield
  // a ColorPad.
  ColorPad* OpenPad() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &ColorPad::EwClass;
    auto* pad = Ew::Cast<ColorPad>(popups->ChangeState(state));
    // Held, so that a closed pad can still be looked at.
    if (pad) {
      EwLockObject(pad);
      held.push_back(pad);
    }
    Cycle();
    return pad;
  }
  // A closed pad has been removed from its group, which is why this works on the held pointer
  // alone.
  bool IsOpen(ColorPad* pad) { return pad->ParentGroup.get() != nullptr; }
  // The focused swatch must be the one CurrentButton names.
  static void ExpectAt(ColorPad* pad, XPoint at) {
    EXPECT_EQ(pad->CurrentButton, at);
    // X is the row and Y the column, not screen coordinates. With seven columns, (1, 2) is swatch
    // 1 * 7 + 2 = 9 and (4, 6) is 34, the last one.
    EXPECT_EQ(pad->Focus.get(), pad->ColorButtons[at.X * ColorPad::Columns + at.Y].get());
  }
  std::string Stored() { return A(store->GetString(S("ScreenSaverColor"))); }

  OptionListener* listener = nullptr;
  std::vector<ColorPad*> held;
};

TEST_F(ColorPadTest, IsCentredWithTheSwatchesOfItsTable) {
  ColorPad* pad = OpenPad();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(Size(pad->Bounds), (XPoint{312, 232}));
  // The top left corner comes to (324, 136): centred across the 960 px, and 18 px above the middle
  // of the 540 px.
  EXPECT_EQ(pad->Bounds.Point1, (XPoint{(960 - 312) / 2, (540 - 232) / 2 - 18}));
  EXPECT_TRUE(pad->IsShortcut);
  SkinBin::ColorButton* last = pad->ColorButtons[34];
  // Row 4, column 6: a 32 px square that ends 20 px short of the pad's right and bottom edges, 312
  // - 292 and 232 - 212.
  EXPECT_EQ(last->Bounds, Core::MakeRect(260, 180, 292, 212));
  EXPECT_EQ(last->Color, (XColor{57, 36, 89, 255}));
  EXPECT_EQ(pad->ColorButtons[9]->Color, (XColor{249, 255, 21, 255}));
}

TEST_F(ColorPadTest, OpensOnTheStoredSwatch) {
  struct Case {
    const char* stored;
    XPoint at;
  };
  // The first digit is the row, the second the column. Each is judged on its own: "56" has a row
  // beyond 4, which falls back to 0, but keeps column 6. A missing or non-digit column reads as 0,
  // so "2" gives (2, 0) and "4a" gives (4, 0).
  const Case cases[] = {
      {"06017017017", {0, 6}}, {"", {0, 0}},          {"34083126033", {3, 4}}, {"79000000000", {0, 0}},
      {"2", {2, 0}},           {"4a000000000", {4, 0}}, {"56", {0, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
    // The empty case removes the key altogether, so it covers a set on which no colour was ever
    // picked.
    if (*c.stored) store->PutString(S("ScreenSaverColor"), S(c.stored));
    else store->RemoveString(S("ScreenSaverColor"));
    ColorPad* pad = OpenPad();
    ASSERT_NE(pad, nullptr);
    ExpectAt(pad, c.at);
    // Back to the stored swatch each time it gains the focus.
    Key(Core::Right);
    // The Right key has moved the focus off the stored swatch, so returning to it shows that
    // gaining the focus reads the setting again.
    pad->HandleFocus(false);
    pad->HandleFocus(true);
    ExpectAt(pad, c.at);
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(ColorPadTest, ArrowsWalkARingAcrossRowsAndStopAtTheTopAndBottom) {
  struct Case {
    XPoint from;
    uint16_t key;
    XPoint to;
  };
  // LEFT and RIGHT step through the index: from (4, 6), 34 wraps to 0, and from (2, 0), 14 goes to
  // 13, which is (1, 6). UP in row 0 and DOWN in row 4 stay put.
  const Case cases[] = {
      {{4, 6}, Core::Right, {0, 0}}, {{0, 0}, Core::Left, {4, 6}}, {{2, 0}, Core::Left, {1, 6}},
      {{1, 6}, Core::Right, {2, 0}}, {{1, 2}, Core::Right, {1, 3}}, {{0, 3}, Core::Up, {0, 3}},
      {{3, 3}, Core::Up, {2, 3}},    {{4, 2}, Core::Down, {4, 2}},  {{1, 1}, Core::Down, {2, 1}},
  };
  ColorPad* pad = OpenPad();
  ASSERT_NE(pad, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE("from (" + std::to_string(c.from.X) + ", " + std::to_string(c.from.Y) + ") key " +
                 std::to_string(c.key));
    // One pad serves all the cases. Two digits such as "46" are enough to place it, since only row
    // and column are read when it gains the focus.
    store->PutString(S("ScreenSaverColor"), S((std::to_string(c.from.X) + std::to_string(c.from.Y)).c_str()));
    pad->HandleFocus(true);
    ExpectAt(pad, c.from);
    EXPECT_EQ(Key(c.key), pad);
    ExpectAt(pad, c.to);
    // Nearly timed out when the next key comes: each key restarts the
    // count-down, also at an edge.
    Wait(14000);
    EXPECT_TRUE(IsOpen(pad));
  }
  // A release does not move the focus again.
  root->DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Right, false));
  Cycle();
  // The last case left the focus at (2, 1); a release treated as a press would have moved it to
  // (2, 2).
  ExpectAt(pad, cases[8].to);
}

TEST_F(ColorPadTest, PickingStoresTheSwatchTellsTheFormsAndReturns) {
  struct Case {
    XPoint at;
    const char* stored;
  };
  // The text is row, column, then red, green and blue with three digits each: "12249255021" is (1,
  // 2) with 249, 255 and 21. The zero padding keeps the fields at fixed places.
  const Case cases[] = {{{4, 4}, "44000051043"}, {{1, 2}, "12249255021"}, {{0, 6}, "06017017017"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Only the two position digits are stored beforehand, so the full eleven found after OK must
    // have been written by the pick, though the swatch is the same.
    store->PutString(S("ScreenSaverColor"), S((std::to_string(c.at.X) + std::to_string(c.at.Y)).c_str()));
    ColorPad* pad = OpenPad();
    ASSERT_NE(pad, nullptr);
    XColor picked = pad->ColorButtons[c.at.X * ColorPad::Columns + c.at.Y]->Color;
    int notices = listener->Notices;
    Key(Core::Ok);
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(listener->Notices, notices + 1);
    EXPECT_FALSE(IsOpen(pad));

    // The screen saver paints its background in the picked colour.
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &NonMenuSystem::ScreenSaverWindow::EwClass;
    auto* saver = Ew::Cast<NonMenuSystem::ScreenSaverWindow>(popups->ChangeState(state));
    ASSERT_NE(saver, nullptr);
    EXPECT_EQ(saver->Background.Color, picked);
    saver->Close();
    Cycle();
  }
}

TEST_F(ColorPadTest, LeavingWithoutAPickOrWithoutAStoreKeepsTheSetting) {
  store->PutString(S("ScreenSaverColor"), S("21201200024"));
  for (uint16_t key : {Core::Return, Core::Exit}) {
    ColorPad* pad = OpenPad();
    ASSERT_NE(pad, nullptr);
    // Moves to (2, 2) first, so a pad that stored the focused swatch on closing would change the
    // setting.
    Key(Core::Right);
    Key(key);
    EXPECT_FALSE(IsOpen(pad));
    EXPECT_EQ(Stored(), "21201200024");
  }
  ColorPad* pad = OpenPad();
  ASSERT_NE(pad, nullptr);
  Wait(15000);
  EXPECT_FALSE(IsOpen(pad)) << "the framed time-out";
  EXPECT_EQ(Stored(), "21201200024");

  // With no store on the device the pad opens at (0, 0), and OK still closes it and tells the
  // forms. The fixture's own pointer to the store lets the old text be checked afterwards.
  device->PersistentData = nullptr;
  pad = OpenPad();
  ASSERT_NE(pad, nullptr);
  ExpectAt(pad, XPoint{0, 0});
  int notices = listener->Notices;
  Key(Core::Ok);
  EXPECT_FALSE(IsOpen(pad));
  EXPECT_EQ(listener->Notices, notices + 1);
  device->PersistentData = store;
  EXPECT_EQ(Stored(), "21201200024");
}

TEST_F(ColorPadTest, MatchesItsReference) {
  // Puts the focus on row 2, column 3, so the picture does not depend on what the setting held
  // before.
  store->PutString(S("ScreenSaverColor"), S("23"));
  ColorPad* pad = OpenPad();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(TestSupport::TextsThatDoNotFit(pad), std::vector<std::string>{});
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "color_pad"));
}

}  // namespace
}  // namespace UpdateTests

// Stands outside the namespaces and names the class in full; the unnamed namespace does not get in
// the way within the same source file.
EW_DEFINE_CLASS(UpdateTests::OptionListener, Primitives::KeyRoutingForm)
