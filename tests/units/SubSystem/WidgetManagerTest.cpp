/*
 * Checks the list of open forms that the widget manager keeps across both subsystems. Forms enter
 * it when they open and leave it when they close or are removed from their group. One test opens
 * sequences of forms and compares stacking, registration and closing order; another closes layers
 * by bit mask; the last asks about window ids. The tables run on one fixture, so Clear empties
 * both subsystems after each case.
 */
#include <gtest/gtest.h>

#include "tests/units/SubSystem/subsystem_support.h"

// Both classes are declared in the shared support header, and their class data is defined here
// once for the test sources that use them.
EW_DEFINE_CLASS(ScreensTest::LabelledForm, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(ScreensTest::MenuDouble, SubSystem::SubSystemClass)

namespace ScreensTest {
namespace {

using WidgetManagerTest = SubSystemFixture;

struct Opening {
  int parent;  // 0 the pop-up subsystem, 1 the menu double
  int32_t layer;
  const char* label;
};

struct StackingCase {
  const char* name;
  std::vector<Opening> openings;
  std::vector<std::string> popupStacking;  // back to front
  std::vector<std::string> registered;     // oldest first
  std::vector<std::string> closed;
};

TEST_F(WidgetManagerTest, OneFormPerLayerStackedBelowHigherLayers) {
  // Stacking looks at the forms of one parent: the widget at 0x20 goes behind the bar at 0x40, but
  // a form at 0x100 in the menu double has no effect on it. Closing looks at every registered
  // form, whichever group it is in. Registration follows the opening order, not the stacking.
  const StackingCase cases[] = {
      {"a lower layer goes behind the lowest higher layer",
       {{0, 0x40, "bar"}, {0, 0x100, "volume"}, {0, 0x20, "widget"}},
       {"widget", "bar", "volume"},
       {"bar", "volume", "widget"},
       {}},
      {"the highest layer stays on top",
       {{0, 0x20, "widget"}, {0, 0x40, "bar"}, {0, 0x100, "volume"}},
       {"widget", "bar", "volume"},
       {"widget", "bar", "volume"},
       {}},
      {"the same layer closes the earlier form",
       {{0, 0x40, "bar"}, {0, 0x40, "help"}},
       {"help"},
       {"help"},
       {"bar"}},
      {"layer 0 forms close each other too",
       {{0, 0, "first"}, {0, 0, "second"}},
       {"second"},
       {"second"},
       {"first"}},
      {"a higher layer in another group does not restack",
       {{1, 0x100, "menuVolume"}, {0, 0x8, "page"}, {0, 0x20, "widget"}},
       {"page", "widget"},
       {"menuVolume", "page", "widget"},
       {}},
      {"the same layer in another group still closes",
       {{1, 0x20, "menuWidget"}, {0, 0x20, "widget"}},
       {"widget"},
       {"widget"},
       {"menuWidget"}},
  };
  for (const StackingCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Opening& o : c.openings)
      OpenForm(o.parent == 0 ? static_cast<Core::Group*>(popups) : menus, o.layer, o.label);
    EXPECT_EQ(Stacking(popups), c.popupStacking);
    EXPECT_EQ(Registered(), c.registered);
    EXPECT_EQ(ClosedLog(), c.closed);
    Clear();
    // Clear removes the views without calling Close, so this also proves that leaving the group is
    // enough to unregister a form.
    EXPECT_EQ(widgets->Length(), 0);
  }
}

struct MaskCase {
  int32_t mask;
  std::vector<std::string> closedNewestFirst;
};

TEST_F(WidgetManagerTest, CloseLayersByMaskNewestFirst) {
  // A layer is closed when its bit is in the mask. 0x1E0 is 0x20 + 0x40 + 0x80 + 0x100; 0x1E
  // covers 0x2, 0x4, 0x8 and 0x10, where nothing is open at 0x10. Even -1, with every bit set,
  // cannot match layer 0.
  const MaskCase cases[] = {
      {0x1E0, {"volume", "keypad", "bar", "widget"}},
      {0x1E, {"page3", "page2", "main"}},
      {0x9000, {"factory"}},  // the mode indicator (0x2000) stays
      {-1, {"indicator", "factory", "volume", "keypad", "bar", "widget", "page3", "page2", "main", "media"}},
  };
  // Each form has a layer of its own, since a repeated one would close the earlier form during the
  // setup.
  const Opening all[] = {{1, 0x1, "media"},   {1, 0x2, "main"},     {1, 0x4, "page2"},       {1, 0x8, "page3"},
                         {0, 0x20, "widget"}, {0, 0x40, "bar"},     {0, 0x80, "keypad"},     {0, 0x100, "volume"},
                         {1, 0x1000, "factory"}, {1, 0x2000, "indicator"}, {1, 0, "noLayer"}};
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.mask);
    for (const Opening& o : all) OpenForm(o.parent == 0 ? static_cast<Core::Group*>(popups) : menus, o.layer, o.label);
    // Drops anything logged so far, leaving the closings made by CloseLayers.
    ClosedLog().clear();
    widgets->CloseLayers(c.mask);
    EXPECT_EQ(ClosedLog(), c.closedNewestFirst);
    std::vector<std::string> left = Registered();
    EXPECT_EQ(left.size() + c.closedNewestFirst.size(), std::size(all));
    EXPECT_NE(std::find(left.begin(), left.end(), "noLayer"), left.end());
    for (const std::string& closed : c.closedNewestFirst)
      EXPECT_EQ(std::find(left.begin(), left.end(), closed), left.end()) << closed;
    Clear();
  }
}

TEST_F(WidgetManagerTest, QueriesByWindowId) {
  auto ids = [](std::initializer_list<int32_t> values) {
    auto* array = Ew::New<Structures::ArrayInt>();
    for (int32_t v : values) array->Items[array->Count++] = v;
    return array;
  };
  // With nothing open there is no widget outside the list, even an empty list; once forms are open
  // the same question gives true.
  EXPECT_FALSE(widgets->HasWidgetExcept(ids({})));
  EXPECT_EQ(widgets->FindForm(0x2000011), nullptr);

  LabelledForm* pin = OpenForm(popups, 0x80, "pin", 0x2000011);
  OpenForm(menus, 0x80, "otherPin", 0x2000011);  // same layer: closes the first
  // A different layer, so two forms with one id are open together and FindForm has to choose
  // between them.
  LabelledForm* secondPin = OpenForm(popups, 0x100, "pinAgain", 0x2000011);
  OpenForm(menus, 0x2, "main", 0x1000001);
  EXPECT_EQ(pin->ParentGroup.get(), nullptr);
  EXPECT_EQ(static_cast<LabelledForm*>(widgets->FindForm(0x2000011))->Title, "otherPin");  // the oldest of the same id
  EXPECT_EQ(widgets->FindForm(0x12000035), nullptr);
  // The GUI loop asks on each pass: a search that made an object would
  // give the collector work on every pass.
  const uint64_t made = Ew::ObjectsMade();
  // One search that finds a form and one that fails; neither may create an object.
  widgets->FindForm(0x2000011);
  widgets->FindForm(0x12000035);
  EXPECT_EQ(Ew::ObjectsMade(), made);
  (void)secondPin;

  // HasWidget asks whether an open id is in the list, HasWidgetExcept whether an open id is
  // missing from it. With the pin's id alone, both are true because the main form is left over.
  // The last row shares bits with 0x2000011 and must still not match, so ids are compared whole.
  const struct {
    Structures::ArrayInt* list;
    bool has, hasExcept;
  } cases[] = {
      {ids({}), false, true},
      {ids({0x2000011}), true, true},
      {ids({0x2000011, 0x1000001}), true, false},
      {ids({0x2000001, 0x2000010}), false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(widgets->HasWidget(c.list), c.has);
    EXPECT_EQ(widgets->HasWidgetExcept(c.list), c.hasExcept);
  }
  EXPECT_TRUE(widgets->HasWidgetInGroup(0x1000000));
  // The low 24 bits are ignored, so this matches 0x2000011. The top byte is compared whole: 0x12
  // contains the bit of 0x02 and still finds nothing.
  EXPECT_TRUE(widgets->HasWidgetInGroup(0x02FFFFFF));
  EXPECT_FALSE(widgets->HasWidgetInGroup(0x12000000));
}

}  // namespace
}  // namespace ScreensTest
