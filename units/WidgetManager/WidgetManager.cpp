/*
 * Keeps the open forms in a linked list and answers questions about them by window id. Inserting a
 * form first walks the list through Visit1, which closes forms on the same layer and notes the
 * nearest higher one, and then restacks the newcomer behind that one. The passes started by
 * Traverse and TraverseBack are told apart by their number, which selects Visit1, Visit2 or
 * Visit3. StackingCandidate carries the result of the first pass back to InsertForm and is empty
 * between insertions.
 */
#include "units/WidgetManager/WidgetManager.h"

#include <algorithm>

#include "runtime/ewdebug.h"

EW_DEFINE_CLASS(WidgetManager::WidgetManager, Structures::DuLinkList)

namespace WidgetManager {

namespace {

Primitives::KeyRoutingForm* AsForm(XObject* datum) { return Ew::Cast<Primitives::KeyRoutingForm>(datum); }

// A null list contains nothing, so HasWidget answers false for it and HasWidgetExcept answers true
// as soon as one form is open. Count is capped at Capacity to keep the loop inside Items.
bool Contains(const Structures::ArrayInt* ids, int32_t winId) {
  int32_t count = ids ? std::min(ids->Count, Structures::ArrayInt::Capacity) : 0;
  for (int32_t i = 0; i < count; ++i)
    if (ids->Items[i] == winId) return true;
  return false;
}

int32_t TopByte(int32_t winId) { return static_cast<int32_t>((static_cast<uint32_t>(winId) >> 24) & 0xFF); }

}  // namespace

template <class F>
bool WidgetManager::AnyForm(F visit) const {
  // The next link is read after visit returns, so visit must not remove the form it is given.
  for (Structures::DuLinkNode* node = Sentinel->next; node && node != Sentinel.get(); node = node->next)
    if (Primitives::KeyRoutingForm* form = AsForm(node->data))
      if (visit(form)) return true;
  return false;
}

void WidgetManager::InsertForm(Primitives::KeyRoutingForm* form) {
  if (!form) return;
  StackingCandidate = nullptr;
  inserting_ = form;
  Traverse(form, 1);
  inserting_ = nullptr;
  Insert(0, form);
  // Taken out and cleared before restacking, so the member does not go on referring to a form that
  // may close later.
  Primitives::KeyRoutingForm* candidate = StackingCandidate;
  StackingCandidate = nullptr;
  // Restacking needs both forms in the same group; a form registered without
  // being inserted is left where it is.
  if (candidate && candidate->Parent && form->ParentGroup.get() == candidate->Parent.get() &&
      candidate->ParentGroup.get() == candidate->Parent.get())
    candidate->Parent->RestackBehind(form, candidate);
}

void WidgetManager::Visit1(XObject* parameter, Structures::DuLinkNode* node) {
  auto* inserted = AsForm(parameter);
  auto* visited = AsForm(node->data);
  // A form registered again must not close itself.
  if (!inserted || !visited || visited == inserted || !visited->ParentGroup) return;
  // Layers are compared unsigned, so a layer using the top bit ranks highest instead of negative.
  uint32_t layer = static_cast<uint32_t>(inserted->Layer);
  uint32_t visitedLayer = static_cast<uint32_t>(visited->Layer);
  if (visitedLayer == layer) {
    visited->Close();
  } else if (visitedLayer > layer && visited->Parent && visited->Parent.get() == inserted->Parent.get()) {
    // Keeps the lowest of the higher layers: for a new form on layer 2 with 4 and 16 open, 4 is
    // chosen.
    if (!StackingCandidate || visitedLayer < static_cast<uint32_t>(StackingCandidate->Layer))
      StackingCandidate = visited;
  }
}

void WidgetManager::DeleteForm(Primitives::KeyRoutingForm* form) {
  if (form) DeleteData(form);
}

Primitives::KeyRoutingForm* WidgetManager::FindForm(int32_t winId) {
  // The search of FindNode with this list's criteria, without a probe
  // object: the GUI loop asks on each of its passes.
  Primitives::KeyRoutingForm* found = nullptr;
  AnyForm([winId, &found](Primitives::KeyRoutingForm* form) {
    if (form->WinID != winId) return false;
    found = form;
    return true;
  });
  return found;
}

// A datum or probe of another type simply does not match.
bool WidgetManager::MatchCriteria(XObject* datum, XObject* probe) {
  auto* form = AsForm(datum);
  auto* id = Ew::Cast<Structures::RefInt>(probe);
  return form && id && form->WinID == id->Value;
}

bool WidgetManager::HasWidget(Structures::ArrayInt* ids) {
  return AnyForm([ids](Primitives::KeyRoutingForm* form) { return Contains(ids, form->WinID); });
}

bool WidgetManager::HasWidgetExcept(Structures::ArrayInt* ids) {
  return AnyForm([ids](Primitives::KeyRoutingForm* form) { return !Contains(ids, form->WinID); });
}

bool WidgetManager::HasWidgetInGroup(int32_t winId) {
  int32_t group = TopByte(winId);
  return AnyForm([group](Primitives::KeyRoutingForm* form) { return TopByte(form->WinID) == group; });
}

void WidgetManager::CloseLayers(int32_t mask) {
  auto* parameter = Ew::New<Structures::RefInt>();
  parameter->Value = mask;
  // Newest first; a form closing removes itself from the list during the walk.
  TraverseBack(parameter, 2);
}

void WidgetManager::Visit2(XObject* parameter, Structures::DuLinkNode* node) {
  auto* mask = Ew::Cast<Structures::RefInt>(parameter);
  auto* form = AsForm(node->data);
  // Layers act as bits here: mask 6 closes forms on layers 2 and 4, and mask 0 closes none.
  if (mask && form && (form->Layer & mask->Value) != 0) form->Close();
}

void WidgetManager::DumpForms() {
  EwTrace("%s", u"Dump forms in Widget Manager");
  Traverse(nullptr, 3);
}

void WidgetManager::Visit3(XObject*, Structures::DuLinkNode* node) {
  if (auto* form = AsForm(node->data)) EwTrace("%s%$%s%i", u"Class", EwClassOf(form), u"WinID", form->WinID);
}

}  // namespace WidgetManager
