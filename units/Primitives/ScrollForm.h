// A screen whose contents may exceed it: the children move as a block so that
// the part at ScrollPos shows through the screen. Only the focus and the
// scroll operations move the contents; linked bars only display the position.
#pragma once

#include "units/Primitives/KeyRouting.h"

namespace Primitives {

class KeyRoutingScrollForm : public KeyRoutingForm {
  EW_CLASS()
 public:
  KeyRoutingScrollForm(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {}

  void Rearrange(Core::View* view) override;
  void OnSetBounds(XRect value) override;
  void OnSetFocus(Core::View* view) override;
  void UpdateCtrlState(uint16_t oldState, uint16_t newState) override;
  Forms::Ctrl* SelectRight() override;
  Forms::Ctrl* SelectLeft() override;
  Forms::Ctrl* SelectUpper() override;
  Forms::Ctrl* SelectLower() override;
  void updateScrollBars(XObject* sender = nullptr) override;
  // Subclasses change how the contents move, which views stay put and the page.
  virtual void DoScrollContent(int32_t dx, int32_t dy);
  virtual bool IsExcluded(Core::View* view);
  virtual XRect GetPageArea();

  XRect GetContentArea();
  XPoint OnGetMaxScrollPos();
  void OnSetMaxScrollPos(XPoint value);
  void OnSetScrollPos(XPoint value);
  XPoint OnGetScrollPos() const { return ScrollPos; }
  void updateScrollPos(XObject* sender = nullptr);
  void ScrollLines(int32_t dx, int32_t dy);
  void ScrollPages(int32_t dx, int32_t dy);
  void EnsureVisible(Core::View* view);
  void OnSetAutoScroll(bool value);
  bool OnGetAutoScroll() const { return AutoScroll; }
  void OnSetPixelPerLine(XPoint value) { PixelPerLine = value; }
  XPoint OnGetPixelPerLine() const { return PixelPerLine; }
  void OnSetHorzScrollBar(Forms::ScrollBar* value);
  Forms::ScrollBar* OnGetHorzScrollBar() const { return HorzScrollBar; }
  void OnSetVertScrollBar(Forms::ScrollBar* value);
  Forms::ScrollBar* OnGetVertScrollBar() const { return VertScrollBar; }

  bool ScrollInProgress = false;
  bool AutoScroll = false;
  Ew::Ref<Forms::ScrollBar> VertScrollBar;
  Ew::Ref<Forms::ScrollBar> HorzScrollBar;
  XPoint PixelPerLine{10, 10};
  XPoint ScrollPos{0, 0};

 private:
  void PostRealign();
  void ReplaceBar(Ew::Ref<Forms::ScrollBar>& field, Forms::ScrollBar* value);
};

}  // namespace Primitives
