// The registry of open screens: one open screen per window layer, new screens
// stacked beneath the screens of higher layers, layers closed by mask, and the
// questions the rest of the system asks about what is on screen.
#pragma once

#include "units/Primitives/KeyRouting.h"
#include "units/Structures/DuLinkList.h"
#include "units/Structures/Records.h"

namespace WidgetManager {

class WidgetManager : public Structures::DuLinkList {
  EW_CLASS()
 public:
  WidgetManager(XObject* link, XHandle argument) : DuLinkList(link, argument) {}

  // Stacking pass of InsertForm.
  void Visit1(XObject* parameter, Structures::DuLinkNode* node) override;
  // Closing pass of CloseLayers.
  void Visit2(XObject* parameter, Structures::DuLinkNode* node) override;
  // Trace line of DumpForms.
  void Visit3(XObject* parameter, Structures::DuLinkNode* node) override;
  // A form whose window id is the probe's value.
  bool MatchCriteria(XObject* datum, XObject* probe) override;
  virtual void InsertForm(Primitives::KeyRoutingForm* form);
  virtual void DeleteForm(Primitives::KeyRoutingForm* form);

  Primitives::KeyRoutingForm* FindForm(int32_t winId);
  bool HasWidget(Structures::ArrayInt* ids);
  bool HasWidgetExcept(Structures::ArrayInt* ids);
  // Only the top byte of the id counts: 0x1000000 asks whether any menu is open.
  bool HasWidgetInGroup(int32_t winId);
  void CloseLayers(int32_t mask);
  void DumpForms();

  Ew::Ref<Primitives::KeyRoutingForm> StackingCandidate;

 private:
  // Calls visit for each registered form, oldest first, until it returns true.
  template <class F>
  bool AnyForm(F visit) const;
  Ew::Ref<Primitives::KeyRoutingForm> inserting_;
};

}  // namespace WidgetManager
