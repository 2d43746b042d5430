/*
 * Supplies the list and grid tests with a row factory that counts its calls, and with helpers that
 * open a list, press keys and read back what is shown. SetUp registers the factory for both test
 * classes, so rows fetched through their data sources come from NumberRow and raise RowsBuilt. A
 * test sets Rows before Open, because NumberGrid::Initialize derives its pages from it. After that
 * Key sends one key and runs a cycle, so ShownRows and FocusPosition read the settled state.
 */
#include "tests/units/ListForm/list_fixture.h"

#include <algorithm>

#include "units/Core/Geometry.h"

EW_DEFINE_CLASS(ListFormTest::NumberList, ListForm::ListClass)
EW_DEFINE_CLASS(ListFormTest::NumberGrid, ListForm::GridView)
EW_DEFINE_CLASS(ListFormTest::Signals, XObject)

namespace ListFormTest {

int RowsBuilt = 0;

namespace {

XObject* NumberRow(ListForm::ListDataSource*, int32_t row) {
  ++RowsBuilt;
  auto* courier = Ew::New<ListForm::ListCourier>();
  courier->Text = EwConcatString(EwNewStringAnsi("Row "), EwNewStringInt(row, 0));
  courier->ItemIndex = row;
  return courier;
}

}  // namespace

std::string A(XString text) {
  char buffer[256] = "";
  EwStringToAnsi(text, buffer, sizeof buffer, '?');
  return buffer;
}

NumberList::NumberList(XObject* link, XHandle argument) : ListForm::ListClass(link, argument) {
  MaxItemNum = 6;
  ItemClass = &ListForm::ListItem::EwClass;
  OnSetBounds(Core::MakeRect(0, 0, 280, 6 * 28));
}

NumberGrid::NumberGrid(XObject* link, XHandle argument) : ListForm::GridView(link, argument) {
  ItemClass = &ListForm::ListItem::EwClass;
}

void NumberGrid::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ListForm::GridView::Initialize(parameter);
  // Rounds up to whole pages: with 28 cells, 30 rows give 29 / 28 + 1 = 2 and 28 rows give 1. Zero
  // rows still give one page, since -1 / 28 is 0.
  PageCount = (Rows - 1) / PoolItemNum + 1;
  OnSetItemNum(std::min(PoolItemNum, Rows));
  auto* source = Ew::New<ListForm::ListDataSource>();
  source->Num = Rows;
  OnSetDataSource(source);
  OnSetCurrentItemIndex(1);
}

void ListsTest::SetUp() {
  ViewsTest::Fixture::SetUp();
  ListForm::ListDataSource::RegisterGetter(&NumberList::EwClass, &NumberRow);
  ListForm::ListDataSource::RegisterGetter(&NumberGrid::EwClass, &NumberRow);
  RowsBuilt = 0;
  signals = Ew::New<Signals>();
  // The fixture holds a raw pointer, so the lock keeps the recorder from being collected until
  // TearDown releases it.
  EwLockObject(signals);
}

void ListsTest::TearDown() {
  EwUnlockObject(signals);
  ViewsTest::Fixture::TearDown();
}

void ListsTest::Open(ListForm::ListClass* list) {
  root->Add(list, 0);
  root->OnSetFocus(list);
  list->Initialize(nullptr);
  Cycle();
}

void ListsTest::Open(ListForm::GridView* grid) {
  root->Add(grid, 0);
  root->OnSetFocus(grid);
  grid->Initialize(nullptr);
  Cycle();
}

XObject* ListsTest::Key(uint16_t code) {
  XObject* consumer = root->DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(code, true));
  Cycle();
  return consumer;
}

std::vector<int32_t> ListsTest::ShownRows(Primitives::KeyRoutingListForm* list) {
  std::vector<int32_t> rows;
  // A null control ends the walk; pool controls that are hidden or disabled are passed over.
  for (int32_t k = 0; Forms::Ctrl* ctrl = list->GetCtrlAt(k); ++k) {
    auto* item = Ew::Cast<ListForm::ListItem>(ctrl);
    if (item && item->Visible && item->Enabled) rows.push_back(item->ItemIndex);
  }
  return rows;
}

int32_t ListsTest::FocusPosition(Primitives::KeyRoutingListForm* list) {
  return list->GetIndexOf(Forms::AsCtrl(list->Focus));
}

Signals* ListsTest::Watch(ListForm::ListClass* list) {
  signals->Seen.clear();
  signals->List = list;
  list->OnSetOnFocusOption(Ew::MakeSlot<&Signals::Focus>(signals));
  list->OnSetFocusMove(Ew::MakeSlot<&Signals::Move>(signals));
  return signals;
}

}  // namespace ListFormTest
