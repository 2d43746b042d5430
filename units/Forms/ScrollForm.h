// A form whose contents may exceed it: the children move as a block so that
// the part at ScrollPos shows through the form.
#pragma once

#include "units/Forms/Form.h"

namespace Forms {

// The inherited focus movement works unchanged on the moved children; the overrides add scrolling
// around it and call the Form version first.
class ScrollForm : public Form {
  EW_CLASS()
 public:
  ScrollForm(XObject* link, XHandle argument) : Form(link, argument) {}

  Core::View* CursorHitTest(int32_t finger, XPoint position, int32_t repeats, Core::View* dedicated) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Rearrange(Core::View* view) override;
  void OnSetBounds(XRect value) override;
  void OnSetFocus(Core::View* view) override;
  void UpdateCtrlState(uint16_t oldState, uint16_t newState) override;
  Ctrl* SelectRight() override;
  Ctrl* SelectLeft() override;
  Ctrl* SelectUpper() override;
  Ctrl* SelectLower() override;
  void updateScrollBars(XObject* sender = nullptr) override;

  // Changes to an excluded view do not make Rearrange realign the contents.
  bool IsExcluded(Core::View* view);
  XRect GetPageArea();
  XRect GetContentArea();
  XPoint OnGetMaxScrollPos();
  // Panics on any call, because the value is computed from the contents on each read.
  void OnSetMaxScrollPos(XPoint value);
  void OnSetScrollPos(XPoint value);
  XPoint OnGetScrollPos() const { return ScrollPos; }
  void updateScrollPos(XObject* sender = nullptr);
  void ScrollLines(int32_t dx, int32_t dy);
  void ScrollPages(int32_t dx, int32_t dy);
  void EnsureVisible(Core::View* view);
  void DoScrollContent(int32_t dx, int32_t dy);
  void OnSetAutoScroll(bool value);
  bool OnGetAutoScroll() const { return AutoScroll; }
  void OnSetPixelPerLine(XPoint value) { PixelPerLine = value; }
  void OnSetHorzScrollBar(Forms::ScrollBar* value);
  void OnSetVertScrollBar(Forms::ScrollBar* value);
  void onHorzScroll(XObject* sender);
  void onVertScroll(XObject* sender);

  // When set, focusing a control scrolls it into view, and an arrow move that finds no control
  // runs to that edge.
  bool AutoScroll = false;
  bool Dragging = false;
  // While true, Rearrange posts no realignment.
  bool ScrollInProgress = false;
  // Pos of either bar is taken directly as a pixel coordinate of ScrollPos.
  Ew::Ref<Forms::ScrollBar> VertScrollBar;
  Ew::Ref<Forms::ScrollBar> HorzScrollBar;
  // Step of ScrollLines in pixels, separately for X and Y.
  XPoint PixelPerLine{10, 10};
  XPoint ScrollPos{0, 0};

 private:
  // Posts both updates, so they run after the current layout change.
  void PostRealign();
  // Detaches the old bar and connects the new one to `slot`.
  void ReplaceBar(Ew::Ref<Forms::ScrollBar>& field, Forms::ScrollBar* value, XSlot slot);
};

}  // namespace Forms
