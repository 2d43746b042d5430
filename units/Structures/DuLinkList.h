// Circular doubly linked list of object references with a sentinel node and
// 1-based positions; the base of the agents, the widget manager and the
// viewing history.
#pragma once

#include "runtime/ewobject.h"

namespace Structures {

class DuLinkNode : public XObject {
  EW_CLASS()
 public:
  DuLinkNode(XObject* link, XHandle argument) : XObject(link, argument) {}

  Ew::Ref<DuLinkNode> next;
  Ew::Ref<XObject> data;  // null in the sentinel
  Ew::Ref<DuLinkNode> previous;

  DuLinkNode* OnGetnext() const { return next; }
  void OnSetnext(DuLinkNode* value) { next = value; }
  XObject* OnGetdata() const { return data; }
  void OnSetdata(XObject* value) { data = value; }
  DuLinkNode* OnGetprevious() const { return previous; }
  void OnSetprevious(DuLinkNode* value) { previous = value; }
};

class DuLinkList : public XObject {
  EW_CLASS()
 public:
  DuLinkList(XObject* link, XHandle argument);

  Ew::Ref<DuLinkNode> Sentinel;
  // The parameters and nodes of traversals under way.
  Ew::RefList<XObject> Guards;

  bool Empty() const;
  int32_t Length() const;
  // The node at a 1-based position; null below 1 or past the end.
  DuLinkNode* GetNode(int32_t position) const;
  // Position of the first datum CompareData finds equal; 0 if none.
  int32_t LocateNode(XObject* datum);
  // Below 1 appends (result 0); 1 makes a new first node; 2..Length puts the
  // datum before the node now there; beyond the length appends (result the
  // new length). A datum already held is not added again: its position is
  // returned.
  int32_t Insert(int32_t position, XObject* datum);
  // Unlinks the node; it keeps its own links so a traversal can go on.
  void DeleteNode(DuLinkNode* node);
  // Removes the first node holding a matching datum; its former position, or 0.
  int32_t DeleteData(XObject* datum);
  // Removes the node at a 1-based position and returns its datum, or null.
  XObject* Delete(int32_t position);
  void Clear();
  // Visits every node from the first to the last (TraverseBack: the other
  // way) with Visit2 for kind 2, Visit3 for kind 3, Visit1 otherwise. A visit
  // may remove nodes; removed nodes are not visited.
  void Traverse(XObject* parameter, int32_t kind);
  void TraverseBack(XObject* parameter, int32_t kind);
  // The first node whose datum MatchCriteria accepts for the probe.
  DuLinkNode* FindNode(XObject* probe);

  virtual bool CompareData(XObject* a, XObject* b);
  virtual void Visit1(XObject* parameter, DuLinkNode* node);
  virtual void Visit2(XObject* parameter, DuLinkNode* node);
  virtual void Visit3(XObject* parameter, DuLinkNode* node);
  virtual bool MatchCriteria(XObject* datum, XObject* probe);

 private:
  bool IsLinked(const DuLinkNode* node) const;
  void Visit(XObject* parameter, int32_t kind, DuLinkNode* node);
  void Walk(XObject* parameter, int32_t kind, bool backward);
};

}  // namespace Structures
