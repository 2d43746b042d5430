// The list model: counting and positions over visible items, the cursor and
// its wrap-around, dynamic insertion and removal, external lists, the
// notifications and every broken invariant's panic.
#include <functional>
#include <string>
#include <vector>

#include "platform/psl.h"
#include "runtime/ewslot.h"
#include "tests/support/runtime_fixture.h"
#include "units/ListWidgets/DataModel.h"

namespace DataModelTests {

// Hides the items whose SubUID is 1.
class HidingSource : public ListWidgets::DataSource {
  EW_CLASS()
 public:
  // The type stays at the base class default, so HidingSource lists are the ones Insert and Remove
  // refuse in the panic test below.
  HidingSource(XObject* link, XHandle argument) : ListWidgets::DataSource(link, argument) {}
  // Hiding goes by SubUID, not by position, so a test can hide any item by setting its SubUID to 1
  // before the list is counted.
  bool ItemIsVisible(ListWidgets::DataItem* item) override { return item->SubUID != 1; }
};

// An external list of `Size` entries made on demand.
class NumberSource : public ListWidgets::DataSource {
  EW_CLASS()
 public:
  // Setting the type to External sends lookups through the two overrides below; no items are
  // linked, and First and Last may not be assigned.
  NumberSource(XObject* link, XHandle argument) : ListWidgets::DataSource(link, argument) { Type = External; }
  int32_t OnGetCount() override { return Size; }
  // Each call with a valid index makes a fresh object, so two lookups of one entry differ as
  // pointers and agree in UID. Null outside 0 to Size - 1 is what ends a walk at either end.
  ListWidgets::DataItem* GetItemAtAbsolute(int32_t index) override {
    if (index < 0 || index >= Size) return nullptr;
    ListWidgets::DataItem* item = Make(&ListWidgets::DataItem::EwClass);
    item->UID = index;
    return item;
  }
  int32_t Size = 0;
};

// Counts the notifications of the data source it watches.
class Watcher : public XObject {
  EW_CLASS()
 public:
  Watcher(XObject* link, XHandle argument) : XObject(link, argument) {}
  // The count is not reset between changes, so a test has to compare it with the value read just
  // before.
  void Seen(XObject*) { ++Count; }
  int Count = 0;
  Ew::Ref<XObject> Watched;
};

}  // namespace DataModelTests

EW_DEFINE_CLASS(DataModelTests::HidingSource, ListWidgets::DataSource)
EW_DEFINE_CLASS(DataModelTests::NumberSource, ListWidgets::DataSource)
EW_DEFINE_CLASS(DataModelTests::Watcher, XObject)

namespace DataModelTests {
namespace {

using ListWidgets::DataItem;
using ListWidgets::DataSource;

// The helpers are public because the lambdas of the panic test call them through a DataModelTest
// reference, and C++ does not let a derived test class reach protected members through a reference
// to its base.
class DataModelTest : public TestSupport::RuntimeTest {
 public:
  // The base fixture sets up first, since the collector setting belongs to the runtime it
  // prepares.
  void SetUp() override {
    RuntimeTest::SetUp();
    EwSetCollectorStress(1);
  }
  // Each lock taken by Keep is released here, before the base fixture tears down the runtime that
  // owns the objects.
  void TearDown() override {
    for (XObject* object : kept_) EwUnlockObject(object);
    RuntimeTest::TearDown();
  }
  template <class T>
  T* Keep(T* object) {
    // The lock keeps the object alive while a C++ local is all that refers to it. Items need no
    // lock of their own once they hang on a kept list through First and Next.
    EwLockObject(object);
    kept_.push_back(object);
    return object;
  }
  // A static list of `count` items with UIDs 10, 11 ...; `hidden` items get
  // SubUID 1.
  HidingSource* StaticList(int count, std::vector<int> hidden = {}) {
    // Items are chained by hand through Next alone. Prev and Last stay unset, so the list's own
    // walk has to find them. A count of 0 leaves First null, which is the empty list.
    auto* list = Keep(Ew::New<HidingSource>());
    DataItem* previous = nullptr;
    for (int i = 0; i < count; ++i) {
      auto* item = Ew::New<DataItem>();
      item->UID = 10 + i;
      item->Caption = EwNewStringAnsi(("item" + std::to_string(i)).c_str());
      for (int h : hidden)
        if (h == i) item->SubUID = 1;
      // The item has to know its list, because calls such as Select on the item act on that list's
      // current entry.
      item->group = list;
      if (previous) {
        previous->Next = item;
      } else {
        list->First = item;
      }
      previous = item;
    }
    return list;
  }
  // Builds the list through Insert itself, each item going after the previous one. The first call
  // passes null for both neighbours, which Insert accepts while the list is empty. UIDs equal
  // positions here, unlike the 10 + i of StaticList.
  DataSource* DynamicList(int count) {
    auto* list = Keep(Ew::New<DataSource>());
    list->Type = DataSource::Dynamic;
    DataItem* last = nullptr;
    for (int i = 0; i < count; ++i) {
      auto* item = Ew::New<DataItem>();
      item->UID = i;
      list->Insert(item, nullptr, last);
      last = item;
    }
    return list;
  }

 private:
  std::vector<XObject*> kept_;
};

// Origin 0 counts from the start, 1 from the cursor and 2 from the item count. The return value is
// the target before wrapping minus the old cursor: from cursor 4, offset 1 gives target 5, so the
// move is 1 while the cursor lands on 0. The last case has target 11, and taking off one lap of 5
// leaves 6, outside the list.
TEST_F(DataModelTest, MoveCursorWrapsOneLapAndReturnsTheRequestedMove) {
  struct Case {
    int32_t cursor, offset;
    uint16_t origin;
    int32_t cursorAfter, moved;
  } cases[] = {
      {4, 1, 1, 0, 1},    // past the end to the start
      {0, -1, 1, 4, -1},  // before the start to the end
      {2, -1, 0, 4, -3},  // absolute -1 is the last
      {2, 0, 2, 0, 3},    // from the end: target 5 equals the count
      {2, -2, 2, 3, 1},
      {1, 2, 1, 3, 2},
      {3, 4, 9, 0, -3},   // an unknown origin means position 0
      {2, 9, 1, 6, 9},    // beyond one lap: only one lap is taken off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << " offset " << c.offset << " origin " << c.origin);
    HidingSource* list = StaticList(5);
    // The setter panics on a position outside the list, so each case starts from a valid cursor;
    // MoveCursor has no such check.
    list->OnSetCursor(c.cursor);
    EXPECT_EQ(list->MoveCursor(c.offset, c.origin), c.moved);
    EXPECT_EQ(list->Cursor, c.cursorAfter);
  }
}

// Target -7 from cursor 2 is a move of -9, and adding one lap of 5 leaves -2 in the field. Reading
// through OnGetCursor finds it negative and answers with the current item's index, 3.
TEST_F(DataModelTest, ACursorFarBeforeTheStartIsReplacedByTheCurrentItemsPosition) {
  HidingSource* list = StaticList(5);
  list->OnSetCurrent(list->GetItemAtAbsolute(3));
  list->OnSetCursor(2);
  EXPECT_EQ(list->MoveCursor(-7, 0), -9);
  EXPECT_EQ(list->Cursor, -2);
  EXPECT_EQ(list->OnGetCursor(), 3);
}

// UIDs are 10 plus the position. Cursor 4 with offset 1 makes 5, which wraps to position 0 and UID
// 10; cursor 0 with offset -1 wraps to 4 and UID 14.
TEST_F(DataModelTest, ItemAtRelativeWrapsAroundTheCursor) {
  HidingSource* list = StaticList(5);
  list->OnSetCursor(4);
  EXPECT_EQ(list->GetItemAtRelative(1)->UID, 10);
  EXPECT_EQ(list->GetItemAtRelative(0)->UID, 14);
  list->OnSetCursor(0);
  EXPECT_EQ(list->GetItemAtRelative(-1)->UID, 14);
  EXPECT_EQ(list->GetItemAtRelative(2)->UID, 12);
}

// With item 2 of six hidden, the item at raw index 3 is visible position 2. Lookup by position or
// UID skips the hidden item, while GetIndexOf counts it, so the two kinds of index must not be
// mixed.
TEST_F(DataModelTest, HiddenItemsCountOnlyForGetIndexOf) {
  HidingSource* list = StaticList(6, {2});
  EXPECT_EQ(list->OnGetCount(), 5);
  DataItem* hidden = list->First->Next->Next;
  DataItem* after = hidden->Next;
  EXPECT_EQ(list->GetItemAtAbsolute(2), after);
  EXPECT_EQ(list->GetItemByUID(12), nullptr);
  EXPECT_EQ(list->GetItemByUID(13), after);
  EXPECT_EQ(list->GetIndexOfVisible(after), 2);
  EXPECT_EQ(list->GetIndexOf(after), 3);
  EXPECT_EQ(list->GetIndexOf(hidden), 2);
  EXPECT_EQ(list->GetItemAtAbsolute(5), nullptr);
  // The walk repaired the back links and found the last item.
  EXPECT_EQ(after->Prev, hidden);
  EXPECT_EQ(list->OnGetLast()->UID, 15);
  // An item that is not linked in the list gives -1 from both searches instead of a panic; null is
  // the argument that panics.
  DataItem* stranger = Ew::New<DataItem>();
  EXPECT_EQ(list->GetIndexOf(stranger), -1);
  EXPECT_EQ(list->GetIndexOfVisible(stranger), -1);
}

// The field stays null until the getter is read, and that read makes the first item current.
// Reading is therefore not free of side effects.
TEST_F(DataModelTest, ReadingCurrentSelectsFirstAndAnEmptyListHasNothing) {
  HidingSource* list = StaticList(3);
  EXPECT_EQ(list->Current, nullptr);
  EXPECT_EQ(list->OnGetCurrent(), list->First);
  EXPECT_TRUE(list->First->IsSelected());
  EXPECT_FALSE(list->First->Next->IsSelected());
  list->First->Next->Select();
  EXPECT_EQ(list->OnGetCurrent(), list->First->Next);

  // With no items the getters answer null, and count and cursor answer 0, so a cursor of 0 does
  // not prove that there is an item.
  HidingSource* empty = StaticList(0);
  EXPECT_EQ(empty->OnGetCount(), 0);
  EXPECT_EQ(empty->OnGetFirst(), nullptr);
  EXPECT_EQ(empty->OnGetLast(), nullptr);
  EXPECT_EQ(empty->OnGetCurrent(), nullptr);
  EXPECT_EQ(empty->OnGetCursor(), 0);
  EXPECT_EQ(empty->GetItemAtRelative(0), nullptr);
}

// Seven removals from the tail leave three items and a stored cursor of 7. The getter brings it
// back to the last valid position, 2.
TEST_F(DataModelTest, TheCursorFollowsAListThatShrankUnderIt) {
  DataSource* list = DynamicList(10);
  list->OnSetCursor(7);
  while (list->OnGetCount() > 3) list->Remove(list->OnGetLast());
  EXPECT_EQ(list->OnGetCursor(), 2);
}

TEST_F(DataModelTest, DynamicListsAppendAndUnlink) {
  DataSource* list = DynamicList(0);
  auto* first = Ew::New<DataItem>();
  auto* second = Ew::New<DataItem>();
  // The arguments are the item, the neighbour before which it goes and the neighbour after which
  // it goes.
  list->Insert(first, nullptr, nullptr);
  list->Insert(second, nullptr, first);
  EXPECT_EQ(list->OnGetLast(), second);
  EXPECT_EQ(list->OnGetCount(), 2);
  EXPECT_EQ(second->OnGetgroup(), list);
  list->OnSetCurrent(second);

  // Removing the head gives a new head, which clears the current item.
  list->Remove(first);
  EXPECT_EQ(list->OnGetFirst(), second);
  EXPECT_EQ(list->Current, nullptr);
  EXPECT_EQ(first->OnGetgroup(), nullptr);
  EXPECT_EQ(second->Prev, nullptr);
  EXPECT_EQ(list->OnGetCount(), 1);

  // Removing the middle one of three relinks its neighbours.
  DataSource* three = DynamicList(3);
  DataItem* middle = three->GetItemAtAbsolute(1);
  DataItem* last = three->GetItemAtAbsolute(2);
  // The item about to be removed is made current, so the null checked below shows that the list
  // drops its reference to it.
  three->OnSetCurrent(middle);
  three->Remove(middle);
  EXPECT_EQ(three->First->Next, last);
  EXPECT_EQ(last->Prev, three->First);
  EXPECT_EQ(three->Current, nullptr);
  // Removing the tail has to move Last back; with one item left, First and Last are the same
  // object.
  three->Remove(last);
  EXPECT_EQ(three->Last, three->First);
  EXPECT_EQ(three->OnGetCount(), 1);
}

// Objects are made anew for each lookup, so identity in an external list rests on the UID. Making
// a current therefore selects b as well, and b finds its neighbours 1 and 3 without any links.
TEST_F(DataModelTest, ExternalItemsAreTheSameEntryByUid) {
  auto* list = Keep(Ew::New<NumberSource>());
  list->Size = 4;
  DataItem* a = list->GetItemAtAbsolute(2);
  DataItem* b = list->GetItemAtAbsolute(2);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->IsSameAsItem(b));
  EXPECT_FALSE(a->IsSameAsItem(list->GetItemAtAbsolute(1)));
  list->OnSetCurrent(a);
  EXPECT_TRUE(b->IsSelected());
  EXPECT_EQ(b->OnGetNext()->UID, 3);
  EXPECT_EQ(b->OnGetNext()->OnGetNext(), nullptr);
  EXPECT_EQ(b->OnGetPrev()->UID, 1);
  EXPECT_EQ(list->OnGetFirst()->UID, 0);
  EXPECT_EQ(list->OnGetLast()->UID, 3);
  EXPECT_EQ(list->GetIndexOf(b), 2);
  EXPECT_EQ(list->GetItemByUID(3)->UID, 3);
  // Outside a list only the object itself is the same item.
  auto* loose = Ew::New<DataItem>();
  auto* twin = Ew::New<DataItem>();
  EXPECT_TRUE(loose->IsSameAsItem(loose));
  EXPECT_FALSE(loose->IsSameAsItem(twin));
  EXPECT_FALSE(loose->IsSelected());
}

TEST_F(DataModelTest, EveryChangeNotifiesTheObservers) {
  DataSource* list = DynamicList(0);
  auto* watcher = Keep(Ew::New<Watcher>());
  watcher->Watched = list;
  ASSERT_TRUE(EwAttachObjObserver(Ew::MakeSlot<&Watcher::Seen>(watcher), list, 0));
  auto* item = Ew::New<DataItem>();
  // The entries run in order on one shared item and list. Insert has to come before OnSetCurrent
  // and Remove, and the list is empty again when First and Last are set to null.
  std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"Insert", [&] { list->Insert(item, nullptr, nullptr); }},
      {"OnSetCurrent", [&] { list->OnSetCurrent(item); }},
      {"OnSetChanged", [&] { list->OnSetChanged(true); }},
      {"Invalidate", [&] { list->Invalidate(); }},
      {"Notify", [&] { list->Notify(); }},
      {"Remove", [&] { list->Remove(item); }},
      {"OnSetFirst", [&] { list->OnSetFirst(nullptr); }},
      {"OnSetLast", [&] { list->OnSetLast(nullptr); }},
  };
  for (auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    int before = watcher->Count;
    change();
    // The signals are processed before the count is read. Exactly one more is expected, even for
    // Insert, which sets both First and Last of the empty list.
    EwProcessSignals();
    EXPECT_EQ(watcher->Count, before + 1);
  }
}

// The count is kept after the first read, so an item linked on directly through Next goes unseen.
// Setting Changed to true drops the kept count, and the next read walks the chain and finds 4.
TEST_F(DataModelTest, ChangedReadsBackFalseAndResetsAStaticCount) {
  HidingSource* list = StaticList(3);
  EXPECT_EQ(list->OnGetCount(), 3);
  auto* extra = Ew::New<DataItem>();
  list->OnGetLast()->Next = extra;
  EXPECT_EQ(list->OnGetCount(), 3);  // counted lazily
  list->OnSetChanged(true);
  EXPECT_FALSE(list->OnGetChanged());
  EXPECT_EQ(list->OnGetCount(), 4);
}

TEST_F(DataModelTest, BrokenInvariantsPanicWithTheirText) {
  struct Case {
    const char* text;
    // The lambdas capture nothing and take the fixture as an argument, so each case builds its own
    // list when it runs.
    std::function<void(DataModelTest&)> body;
  } cases[] = {
      {"This cannot be set to false", [](DataModelTest& t) { t.StaticList(1)->OnSetChanged(false); }},
      {"Impossible", [](DataModelTest& t) { t.Keep(Ew::New<NumberSource>())->OnSetFirst(nullptr); }},
      {"Impossible", [](DataModelTest& t) { t.Keep(Ew::New<NumberSource>())->OnSetLast(nullptr); }},
      {"Cursor out of range", [](DataModelTest& t) { t.StaticList(5)->OnSetCursor(5); }},
      {"Insert is only for dynamic lists",
       [](DataModelTest& t) { t.StaticList(1)->Insert(Ew::New<DataItem>(), nullptr, nullptr); }},
      {"Before and after cannot both be set",
       [](DataModelTest& t) {
         // The one item serves as both neighbours, because giving both is refused whatever they
         // are.
         DataSource* list = t.DynamicList(1);
         list->Insert(Ew::New<DataItem>(), list->First, list->First);
       }},
      {"Before not implemented",
       [](DataModelTest& t) {
         DataSource* list = t.DynamicList(1);
         list->Insert(Ew::New<DataItem>(), list->First, nullptr);
       }},
      {"First and Last must be null",
       [](DataModelTest& t) { t.DynamicList(1)->Insert(Ew::New<DataItem>(), nullptr, nullptr); }},
      {"Remove is only for dynamic lists", [](DataModelTest& t) { t.StaticList(1)->Remove(Ew::New<DataItem>()); }},
      {"Item not part of list", [](DataModelTest& t) { t.DynamicList(2)->Remove(Ew::New<DataItem>()); }},
      {"External must implement GetItemAtAbsolute",
       [](DataModelTest& t) {
         // A plain DataSource marked External has no override to make items, so the base
         // implementation is reached and panics.
         DataSource* list = t.Keep(Ew::New<DataSource>());
         list->Type = DataSource::External;
         list->GetItemAtAbsolute(0);
       }},
      {"Item cannot be null", [](DataModelTest& t) { t.StaticList(1)->GetNext(nullptr); }},
      {"Item cannot be null", [](DataModelTest& t) { t.StaticList(1)->GetPrev(nullptr); }},
      {"Item cannot be null", [](DataModelTest& t) { t.StaticList(1)->GetIndexOf(nullptr); }},
      {"Item cannot be null", [](DataModelTest& t) { t.StaticList(1)->GetIndexOfVisible(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TestSupport::PanicText([&] { c.body(*this); }), c.text);
  }
}

TEST_F(DataModelTest, CursorPathJoinsCaptionsFromTheOutermostList) {
  ASSERT_EQ(PslInit(), 0);
  HidingSource* outer = StaticList(2);
  HidingSource* inner = StaticList(3);
  // The parent is an item, not a list. The path climbs from the inner list to that item, whose
  // caption item1 comes first.
  inner->Parent = outer->First->Next;  // "item1" of the outer list
  inner->OnSetCursor(2);
  // Cursor and current item are both put on entry 2, the one captioned item2 that ends the printed
  // path.
  inner->OnSetCurrent(inner->GetItemAtAbsolute(2));
  inner->PrintCursor();
  char text[128] = "";
  ASSERT_EQ(PSLSIM_LastQaOutput(text, sizeof text), 1);
  EXPECT_STREQ(text, "item1.item2 *");
  // A folder (an item that opens a list) is not marked.
  inner->Current->DataSourceClass = &DataSource::EwClass;
  inner->PrintCursor();
  ASSERT_EQ(PSLSIM_LastQaOutput(text, sizeof text), 1);
  EXPECT_STREQ(text, "item1.item2");
  PSLSIM_Reset();
}

}  // namespace
}  // namespace DataModelTests
