/*
 * Keeps object references in a ring of nodes closed by a sentinel, so linking and unlinking need
 * no special case at either end. Callers address entries by 1-based position or by datum. Both
 * traversals run through Walk, which copes with visits that unlink nodes because an unlinked node
 * keeps a way onward and IsLinked tells it apart. Subclasses adapt equality, matching and visiting
 * by overriding the virtual hooks.
 */
#include "units/Structures/DuLinkList.h"

#include "units/Structures/Records.h"

EW_DEFINE_CLASS(Structures::DuLinkNode, XObject)
EW_DEFINE_CLASS(Structures::DuLinkList, XObject)

namespace Structures {

DuLinkList::DuLinkList(XObject* link, XHandle argument) : XObject(link, argument) {
  if (!Sentinel) {
    DuLinkNode* sentinel = Ew::New<DuLinkNode>();
    // A sentinel linked to itself is the empty ring; Insert relies on these links never being
    // null.
    sentinel->next = sentinel;
    sentinel->previous = sentinel;
    Sentinel = sentinel;
  }
}

bool DuLinkList::Empty() const {
  return !Sentinel || (Sentinel->next == Sentinel.get() && Sentinel->previous == Sentinel.get());
}

int32_t DuLinkList::Length() const {
  if (!Sentinel) return 0;
  int32_t length = 0;
  // No count is stored, so every call walks the whole ring.
  for (DuLinkNode* node = Sentinel->next; node != Sentinel.get(); node = node->next) ++length;
  return length;
}

DuLinkNode* DuLinkList::GetNode(int32_t position) const {
  if (!Sentinel || position < 1) return nullptr;
  DuLinkNode* node = Sentinel->next;
  for (int32_t i = 1; node != Sentinel.get(); ++i, node = node->next)
    if (i == position) return node;
  return nullptr;
}

int32_t DuLinkList::LocateNode(XObject* datum) {
  if (!Sentinel) return 0;
  int32_t position = 1;
  for (DuLinkNode* node = Sentinel->next; node != Sentinel.get(); node = node->next, ++position)
    if (CompareData(node->data, datum)) return position;
  return 0;
}

int32_t DuLinkList::Insert(int32_t position, XObject* datum) {
  if (!Sentinel) return 0;
  // The duplicate check comes before the position is looked at, so a datum already held stays
  // where it is.
  if (int32_t existing = LocateNode(datum)) return existing;

  DuLinkNode* after;
  int32_t result;
  int32_t length = Length();
  // With three nodes, position 0 appends and returns 0, position 2 links behind node 1 and returns
  // 2, and position 9 appends and returns 4.
  if (position < 1) {
    after = Sentinel->previous;
    result = 0;
  } else if (length == 0 || position == 1) {
    after = Sentinel;
    result = 1;
  } else if (position <= length) {
    after = GetNode(position - 1);
    result = position;
  } else {
    after = Sentinel->previous;
    result = length + 1;
  }

  DuLinkNode* node = Ew::New<DuLinkNode>();
  node->data = datum;
  node->previous = after;
  node->next = after->next;
  // Must precede the next line: after->next still has to name the old successor here, or the new
  // node would be linked back to itself.
  after->next->previous = node;
  after->next = node;
  return result;
}

void DuLinkList::DeleteNode(DuLinkNode* node) {
  // A stale node must not be unlinked twice. If B left A, B, C and X was then inserted between A
  // and C, removing B again would drop X.
  if (!node || node == Sentinel.get() || !IsLinked(node)) return;
  node->previous->next = node->next;
  node->next->previous = node->previous;
}

int32_t DuLinkList::DeleteData(XObject* datum) {
  if (!datum || Empty()) return 0;
  int32_t position = 1;
  for (DuLinkNode* node = Sentinel->next; node != Sentinel.get(); node = node->next, ++position) {
    if (CompareData(node->data, datum)) {
      DeleteNode(node);
      return position;
    }
  }
  return 0;
}

XObject* DuLinkList::Delete(int32_t position) {
  DuLinkNode* node = GetNode(position);
  if (!node) return nullptr;
  DeleteNode(node);
  return node->data;
}

void DuLinkList::Clear() {
  if (!Sentinel) return;
  // Cutting each node's backward link marks it as removed for a traversal
  // that is under way; the forward links still lead it to the sentinel.
  for (DuLinkNode* node = Sentinel->next; node != Sentinel.get(); node = node->next) node->previous = nullptr;
  // Reset last, because doing it before the loop would end the loop at once.
  Sentinel->next = Sentinel.get();
  Sentinel->previous = Sentinel.get();
}

bool DuLinkList::IsLinked(const DuLinkNode* node) const {
  // Removal makes the predecessor point past the node, and Clear nulls the backward link; either
  // makes this false.
  return node->previous && node->previous->next == node;
}

void DuLinkList::Visit(XObject* parameter, int32_t kind, DuLinkNode* node) {
  if (kind == 2)
    Visit2(parameter, node);
  else if (kind == 3)
    Visit3(parameter, node);
  else
    Visit1(parameter, node);
}

// Nodes are never linked in again once removed, so a removed node's frozen
// links lead only to nodes that were still in the list when it left: skipping
// along them ends at a node in the list or at the sentinel. The parameter,
// the node being visited and the one after it are held in Guards meanwhile,
// so that a collection during a visit cannot reclaim them once a visit
// unlinks them.
void DuLinkList::Walk(XObject* parameter, int32_t kind, bool backward) {
  if (Empty()) return;
  DuLinkNode* sentinel = Sentinel;
  // Cuts Guards back to its size on entry at every exit, so a traversal started inside a visit
  // stacks its entries on top and removes only those.
  struct Restore {
    std::vector<XObject*>& guards;
    size_t size;
    ~Restore() { guards.resize(size); }
  } restore{Guards.raw(), Guards.size()};
  Guards.push_back(parameter);
  size_t level = Guards.size();
  Guards.push_back(nullptr);
  Guards.push_back(nullptr);
  DuLinkNode* node = backward ? sentinel->previous : sentinel->next;
  while (node && node != sentinel) {
    // Chosen before the visit, so a node the visit inserts between these two is not visited.
    DuLinkNode* following = backward ? node->previous : node->next;
    // Addressed by index each time, since a nested traversal may grow the vector and move its
    // storage.
    Guards.raw()[level] = node;
    Guards.raw()[level + 1] = following;
    Visit(parameter, kind, node);
    // If visiting A in A, B, C removes B, this steps from B to C. Going backward after a Clear, it
    // meets a null link, which ends the walk.
    while (following && following != sentinel && !IsLinked(following)) {
      following = backward ? following->previous : following->next;
      Guards.raw()[level + 1] = following;
    }
    node = following;
  }
}

void DuLinkList::Traverse(XObject* parameter, int32_t kind) { Walk(parameter, kind, false); }

void DuLinkList::TraverseBack(XObject* parameter, int32_t kind) { Walk(parameter, kind, true); }

DuLinkNode* DuLinkList::FindNode(XObject* probe) {
  if (!Sentinel) return nullptr;
  for (DuLinkNode* node = Sentinel->next; node != Sentinel.get(); node = node->next)
    if (MatchCriteria(node->data, probe)) return node;
  return nullptr;
}

// Identity only: two RefInt objects with equal values are different data here, though
// MatchCriteria accepts them.
bool DuLinkList::CompareData(XObject* a, XObject* b) { return a == b; }

void DuLinkList::Visit1(XObject*, DuLinkNode*) {}
void DuLinkList::Visit2(XObject*, DuLinkNode*) {}
void DuLinkList::Visit3(XObject*, DuLinkNode*) {}

bool DuLinkList::MatchCriteria(XObject* datum, XObject* probe) {
  if (datum == probe) return true;
  auto* a = Ew::Cast<RefInt>(datum);
  auto* b = Ew::Cast<RefInt>(probe);
  return a && b && a->Value == b->Value;
}

}  // namespace Structures
