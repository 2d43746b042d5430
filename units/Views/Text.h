// Single- and multi-line texts with alignment, shadow, ellipsis and auto size.
#pragma once

#include "runtime/ewstring.h"
#include "units/Core/View.h"

namespace Resources {
class Font;
}

namespace Views {

class Text : public Core::View {
  EW_CLASS()
 public:
  Text(XObject* link, XHandle argument) : Core::View(link, argument) {}

  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  void MoveView(XPoint delta) override;
  XRect GetExtent() override { return Bounds; }
  // Fits Bounds to the displayed text.
  virtual void AdjustBounds();
  // Recomputes DisplayedString from String.
  virtual void WrapString();

  void OnSetEllipsis(bool value);
  void OnSetAutoSize(bool value);
  void OnSetAlignV(uint16_t value);
  void OnSetAlignH(uint16_t value);
  void OnSetBounds(XRect value);
  void OnSetFont(Resources::Font* value);
  void OnSetString(XString value);
  XString OnGetString() const { return String; }
  void OnSetColor(XColor value);
  void OnSetShadowColor(XColor value);
  void OnSetShadow(int32_t value);

  bool Ellipsis = false;
  bool AutoSize = false;
  uint16_t AlignV = 0;
  uint16_t AlignH = 0;  // 3 justifies
  Ew::String DisplayedString;
  XRect Bounds{{0, 0}, {0, 0}};
  Ew::Ref<Resources::Font> Font;
  Ew::String String;
  XColor Color{255, 255, 255, 255};
  XColor ShadowColor{0, 0, 0, 64};
  int32_t Shadow = 0;

 protected:
  // After a change of what the text looks like.
  void Relayout();
};

// DisplayedString holds wrapped text: the line count, then per line a record
// {length, characters consumed, characters, [line feed]}.
class MultilineText : public Text {
  EW_CLASS()
 public:
  MultilineText(XObject* link, XHandle argument) : Text(link, argument) {}

  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  void AdjustBounds() override;
  void WrapString() override;
};

}  // namespace Views
