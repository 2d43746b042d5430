/*
 * Exercises a circular doubly linked list built around a sentinel node: insertion, lookup,
 * removal, traversal and survival of garbage collection. A recording subclass logs each visit and
 * can alter the list from inside one, so the traversal tests compare both the log and what is left
 * in the list. The fixture turns collector stress on and locks only the list, which leaves
 * inserted nodes and data dependent on the list's own references. Contents are read by following
 * the raw links, independently of the position lookups under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/ewrt.h"
#include "units/Structures/DuLinkList.h"
#include "units/Structures/Records.h"

namespace Fakes {

// Records every visit as "<kind><value>" and runs an optional action.
class RecordingList : public Structures::DuLinkList {
  EW_CLASS()
 public:
  RecordingList(XObject* link, XHandle argument) : DuLinkList(link, argument) {}

  // Grows across traversals until a test clears it.
  std::vector<std::string> Visits;
  // Runs inside the visit, after the entry is logged, so a visit that empties the list still shows
  // up in the log.
  std::function<void(RecordingList*, Structures::DuLinkNode*)> Action;

  // The logged digit names the method that was called, not the kind that was requested: kind 9
  // ends up here and logs "1".
  void Visit1(XObject*, Structures::DuLinkNode* node) override { Record('1', node); }
  void Visit2(XObject*, Structures::DuLinkNode* node) override { Record('2', node); }
  void Visit3(XObject*, Structures::DuLinkNode* node) override { Record('3', node); }

 private:
  // Works only for RefInt data, since the cast result is dereferenced at once. Visit2 on the value
  // 3 logs "23".
  void Record(char kind, Structures::DuLinkNode* node) {
    Visits.push_back(kind + std::to_string(Ew::Cast<Structures::RefInt>(node->data)->Value));
    // Nothing may touch the node after this call, because the action can unlink it and run a
    // collection.
    if (Action) Action(this, node);
  }
};

}  // namespace Fakes

EW_DEFINE_CLASS(Fakes::RecordingList, Structures::DuLinkList)

namespace {

using Structures::DuLinkNode;
using Structures::RefInt;
using Fakes::RecordingList;

class DuLinkListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EwSetCollectorStress(1);
    list = Ew::New<RecordingList>();
    // The fixture holds the list by a plain pointer, so this lock is what keeps it alive until
    // TearDown.
    EwLockObject(list);
  }
  void TearDown() override {
    // The lock has to go before the final reclaim, or the list would outlive the test.
    EwUnlockObject(list);
    EwSetCollectorStress(0);
    EwReclaimMemory();
  }

  // A datum that only the list keeps alive once inserted.
  static RefInt* Value(int32_t v) {
    auto* r = Ew::New<RefInt>();
    r->Value = v;
    return r;
  }
  void Fill(std::initializer_list<int32_t> values) {
    // Position 0 appends, so the list ends up in the order of the arguments.
    for (int32_t v : values) list->Insert(0, Value(v));
  }
  // Walks from the sentinel's next until it comes back to the sentinel, so an empty list gives an
  // empty vector. For the last node the backward check reads the sentinel's previous link. EXPECT
  // is used because ASSERT cannot stand in a function that returns a value.
  std::vector<int32_t> Contents() const {
    std::vector<int32_t> out;
    for (DuLinkNode* n = list->Sentinel->next; n != list->Sentinel.get(); n = n->next) {
      out.push_back(Ew::Cast<RefInt>(n->data)->Value);
      EXPECT_EQ(n->next->previous.get(), n) << "broken backward link";
    }
    return out;
  }

  RecordingList* list = nullptr;
};

TEST_F(DuLinkListTest, NewListIsEmptySentinelLinkedToItself) {
  ASSERT_TRUE(list->Sentinel);
  EXPECT_EQ(list->Sentinel->next.get(), list->Sentinel.get());
  EXPECT_EQ(list->Sentinel->previous.get(), list->Sentinel.get());
  EXPECT_EQ(list->Sentinel->data.get(), nullptr);
  EXPECT_TRUE(list->Empty());
  EXPECT_EQ(list->Length(), 0);
}

// Positions count from 1, and the new datum takes the given place: 9 at position 2 gives 1, 9, 2,
// 3. Zero and negative positions append and return 0, while a position past the end appends and
// returns the real place, so 10 returns 4.
TEST_F(DuLinkListTest, InsertPositionsInAListOfThree) {
  struct Case {
    int32_t position;
    int32_t result;
    std::vector<int32_t> order;
  };
  const Case cases[] = {
      {0, 0, {1, 2, 3, 9}},  {-1, 0, {1, 2, 3, 9}}, {1, 1, {9, 1, 2, 3}}, {2, 2, {1, 9, 2, 3}},
      {3, 3, {1, 2, 9, 3}},  {4, 4, {1, 2, 3, 9}},  {10, 4, {1, 2, 3, 9}},
  };
  for (const auto& c : cases) {
    list->Clear();
    Fill({1, 2, 3});
    EXPECT_EQ(list->Insert(c.position, Value(9)), c.result) << "position " << c.position;
    EXPECT_EQ(Contents(), c.order) << "position " << c.position;
    EXPECT_EQ(list->Length(), 4);
  }
}

// With nothing to insert before, position 5 is cut to 1, while 0 and -3 still return 0.
TEST_F(DuLinkListTest, InsertIntoEmptyList) {
  for (auto [position, result] : {std::pair{0, 0}, {1, 1}, {5, 1}, {-3, 0}}) {
    list->Clear();
    EXPECT_EQ(list->Insert(position, Value(7)), result) << position;
    EXPECT_EQ(Contents(), std::vector<int32_t>{7});
  }
}

// Identity decides what counts as a duplicate. Inserting x again, even at position 1, moves
// nothing and returns the place it already has, 3.
TEST_F(DuLinkListTest, SameDatumIsHeldOnce) {
  Fill({1, 2});
  RefInt* x = Value(3);
  EXPECT_EQ(list->Insert(0, x), 0);
  EXPECT_EQ(list->Insert(1, x), 3);
  EXPECT_EQ(list->Insert(0, list->GetNode(1)->data), 1);
  EXPECT_EQ(Contents(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(list->LocateNode(x), 3);
  // A different object with the same value is a different datum.
  EXPECT_EQ(list->LocateNode(Value(3)), 0);
}

// The first two checks cover the empty list; 4 is the first position past the end of three.
TEST_F(DuLinkListTest, PositionLookupsOutOfRange) {
  EXPECT_EQ(list->Delete(1), nullptr);
  EXPECT_EQ(list->GetNode(1), nullptr);
  Fill({1, 2, 3});
  for (int32_t position : {0, -1, 4, 100}) {
    EXPECT_EQ(list->GetNode(position), nullptr) << position;
    EXPECT_EQ(list->Delete(position), nullptr) << position;
  }
  EXPECT_EQ(Contents(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Ew::Cast<RefInt>(list->GetNode(3)->data)->Value, 3);
}

TEST_F(DuLinkListTest, DeletingByPositionDatumAndNode) {
  Fill({1, 2, 3, 4, 5});
  XObject* second = list->GetNode(2)->data;
  EXPECT_EQ(list->Delete(2), second);
  EXPECT_EQ(Contents(), (std::vector<int32_t>{1, 3, 4, 5}));

  // Positions have shifted after the first removal, so datum 4 now sits at 3. DeleteData returns
  // that position, then 0 once the datum is gone.
  XObject* fourth = list->GetNode(3)->data;
  EXPECT_EQ(list->DeleteData(fourth), 3);
  EXPECT_EQ(list->DeleteData(fourth), 0);
  EXPECT_EQ(list->DeleteData(nullptr), 0);
  EXPECT_EQ(Contents(), (std::vector<int32_t>{1, 3, 5}));

  DuLinkNode* last = list->GetNode(3);
  // Read before the removal, to compare with the link the node still holds afterwards.
  DuLinkNode* before = last->previous;
  list->DeleteNode(last);
  EXPECT_EQ(Contents(), (std::vector<int32_t>{1, 3}));
  // The unlinked node keeps its own links.
  EXPECT_EQ(last->previous.get(), before);
  EXPECT_EQ(last->next.get(), list->Sentinel.get());
  // The sentinel is not removable.
  list->DeleteNode(list->Sentinel);
  EXPECT_EQ(list->Length(), 2);
}

// Clearing an already empty list is allowed, and a cleared list can be filled again.
TEST_F(DuLinkListTest, ClearLeavesAnEmptyList) {
  list->Clear();
  EXPECT_TRUE(list->Empty());
  Fill({1, 2, 3});
  EXPECT_FALSE(list->Empty());
  list->Clear();
  EXPECT_TRUE(list->Empty());
  EXPECT_EQ(list->Length(), 0);
  Fill({4});
  EXPECT_EQ(Contents(), std::vector<int32_t>{4});
}

// Kinds 1 to 3 pick the visit method of that number; the other kinds tried, 0, 9 and -1, fall back
// to Visit1. An empty list produces no visits in either direction.
TEST_F(DuLinkListTest, TraversalKindSelectsTheVisit) {
  Fill({1, 2, 3});
  struct Case {
    int32_t kind;
    bool backward;
    std::vector<std::string> visits;
  };
  const Case cases[] = {
      {1, false, {"11", "12", "13"}}, {2, false, {"21", "22", "23"}}, {3, false, {"31", "32", "33"}},
      {0, false, {"11", "12", "13"}}, {9, false, {"11", "12", "13"}}, {2, true, {"23", "22", "21"}},
      {-1, true, {"13", "12", "11"}},
  };
  for (const auto& c : cases) {
    list->Visits.clear();
    if (c.backward)
      list->TraverseBack(nullptr, c.kind);
    else
      list->Traverse(nullptr, c.kind);
    EXPECT_EQ(list->Visits, c.visits) << "kind " << c.kind << (c.backward ? " backward" : "");
  }
  list->Clear();
  list->Visits.clear();
  list->Traverse(nullptr, 1);
  list->TraverseBack(nullptr, 1);
  EXPECT_TRUE(list->Visits.empty());
}

// Removals made by a visit, with a collection straight after each visit so
// that a removed node still walked from would show up as a use after free.
TEST_F(DuLinkListTest, RemovalDuringTraversal) {
  using Action = std::function<void(RecordingList*, DuLinkNode*)>;
  // The log expected in visits and the values expected in left are separate, since a node can be
  // visited and then removed, or added and not visited.
  struct Case {
    const char* name;
    bool backward;
    Action action;
    std::vector<std::string> visits;
    std::vector<int32_t> left;
  };
  // The actions below capture this by reference and call it before they unlink the node.
  auto valueOf = [](DuLinkNode* n) { return Ew::Cast<RefInt>(n->data)->Value; };
  // An appended node is visited only if the walk has not reached the last node: 5 added from 3
  // lands behind 4 and logs "15", but 5 added from 4 stays in the list unvisited.
  const Case cases[] = {
      {"each visit removes its own node", false, [](RecordingList* l, DuLinkNode* n) { l->DeleteNode(n); },
       {"11", "12", "13", "14"}, {}},
      {"backwards, each visit removes its own node", true,
       [](RecordingList* l, DuLinkNode* n) { l->DeleteNode(n); }, {"14", "13", "12", "11"}, {}},
      {"visit of 2 removes 3, the node after it", false,
       [&](RecordingList* l, DuLinkNode* n) { if (valueOf(n) == 2) l->DeleteNode(n->next); },
       {"11", "12", "14"}, {1, 2, 4}},
      {"visit of 2 removes itself and 3", false,
       [&](RecordingList* l, DuLinkNode* n) {
         // Fetches the successor before either removal; the walk then goes on from 2 to 4.
         if (valueOf(n) == 2) { DuLinkNode* after = n->next; l->DeleteNode(n); l->DeleteNode(after); }
       },
       {"11", "12", "14"}, {1, 4}},
      {"backwards, visit of 3 removes 2", true,
       [&](RecordingList* l, DuLinkNode* n) { if (valueOf(n) == 3) l->DeleteNode(n->previous); },
       {"14", "13", "11"}, {1, 3, 4}},
      {"visit of 1 clears the list", false,
       [&](RecordingList* l, DuLinkNode* n) { if (valueOf(n) == 1) l->Clear(); }, {"11"}, {}},
      {"backwards, visit of 4 clears the list", true,
       [&](RecordingList* l, DuLinkNode* n) { if (valueOf(n) == 4) l->Clear(); }, {"14"}, {}},
      {"visit of 3 appends 5, which is visited too", false,
       [&](RecordingList* l, DuLinkNode* n) { if (valueOf(n) == 3) l->Insert(0, Value(5)); },
       {"11", "12", "13", "14", "15"}, {1, 2, 3, 4, 5}},
      {"visit of the last node appends 5; the walk already ends there", false,
       [&](RecordingList* l, DuLinkNode* n) { if (valueOf(n) == 4) l->Insert(0, Value(5)); },
       {"11", "12", "13", "14"}, {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    list->Clear();
    Fill({1, 2, 3, 4});
    list->Visits.clear();
    // Holds the current case by reference, so it must not be used beyond this round of the loop;
    // it is reset after the walk.
    list->Action = [&c](RecordingList* l, DuLinkNode* n) {
      c.action(l, n);
      EwReclaimMemory();
    };
    if (c.backward)
      list->TraverseBack(nullptr, 1);
    else
      list->Traverse(nullptr, 1);
    list->Action = nullptr;
    EXPECT_EQ(list->Visits, c.visits) << c.name;
    EXPECT_EQ(Contents(), c.left) << c.name;
  }
}

// Unlike LocateNode, this compares boxed integers by value and returns the first match. The two
// sixes are separate objects, so both are held, and the search stops at position 2.
TEST_F(DuLinkListTest, FindNodeMatchesBoxedIntsByValue) {
  Fill({5, 6, 6});
  DuLinkNode* found = list->FindNode(Value(6));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, list->GetNode(2));
  EXPECT_EQ(list->FindNode(Value(8)), nullptr);
  EXPECT_EQ(list->FindNode(nullptr), nullptr);

  // Any other datum matches only itself.
  auto* text = Ew::New<Structures::RefString>();
  list->Insert(0, text);
  EXPECT_EQ(list->FindNode(text), list->GetNode(4));
  EXPECT_EQ(list->FindNode(Ew::New<Structures::RefString>()), nullptr);
}

TEST_F(DuLinkListTest, ListKeepsNodesAndDataAlive) {
  Fill({1, 2, 3});
  EwReclaimMemory();
  EXPECT_EQ(Contents(), (std::vector<int32_t>{1, 2, 3}));
  XObject* removed = list->Delete(2);
  ASSERT_NE(removed, nullptr);
  // The list no longer refers to the removed datum, so it needs its own lock before the next
  // collection.
  EwLockObject(removed);
  EwReclaimMemory();
  EXPECT_EQ(Ew::Cast<RefInt>(removed)->Value, 2);
  EwUnlockObject(removed);
}

}  // namespace
