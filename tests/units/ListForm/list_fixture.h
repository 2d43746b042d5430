// A headless root with a numbered test list and a test grid whose getters
// count the rows they build.
#pragma once

#include <string>
#include <vector>

#include "tests/units/Views/views_support.h"
#include "units/Core/Event.h"
#include "units/ListForm/GridView.h"
#include "units/ListForm/ListClass.h"

namespace ListFormTest {

std::string A(XString text);

// Rows "Row 0", "Row 1", ...; the count of rows built is kept for the test.
class NumberList : public ListForm::ListClass {
  EW_CLASS()
 public:
  NumberList(XObject* link, XHandle argument);
  int32_t GetItemsNum(Primitives::KeyRoutingParameter*) override { return Rows; }
  int32_t GetFocusItemIndex() override { return FocusRow; }

  int32_t Rows = 0;
  int32_t FocusRow = 0;
};

// A grid of 4 x 7 cells set up the way the concrete grids do it.
class NumberGrid : public ListForm::GridView {
  EW_CLASS()
 public:
  NumberGrid(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  int32_t Rows = 0;
};

// Records the senders of the slots it is given, by slot name.
class Signals : public XObject {
  EW_CLASS()
 public:
  Signals(XObject* link, XHandle argument) : XObject(link, argument) {}
  void Focus(XObject* sender) { Seen.push_back("focus:" + Name(sender)); }
  void Move(XObject* sender) { Seen.push_back("move:" + Name(sender)); }
  void Changed(XObject* sender) { Seen.push_back("changed:" + Name(sender)); }
  std::string Name(XObject* sender) const { return sender == List ? "list" : "other"; }
  XObject* List = nullptr;
  std::vector<std::string> Seen;
};

extern int RowsBuilt;

class ListsTest : public ViewsTest::Fixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens a list on the root with the focus on it and runs one cycle.
  void Open(ListForm::ListClass* list);
  void Open(ListForm::GridView* grid);
  XObject* Key(uint16_t code);
  // The row numbers the shown controls of a list hold, from its first control.
  std::vector<int32_t> ShownRows(Primitives::KeyRoutingListForm* list);
  int32_t FocusPosition(Primitives::KeyRoutingListForm* list);
  // The test's recorder, cleared and bound to the list's focus slots.
  Signals* Watch(ListForm::ListClass* list);

  Signals* signals = nullptr;
};

}  // namespace ListFormTest
