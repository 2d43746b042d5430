// Lines, filled rectangles and rectangular outlines.
#pragma once

#include "units/Core/View.h"

namespace Views {

// A straight line between two points. It has no Bounds field, so its extent is worked out from the
// points on demand.
class Line : public Core::View {
  EW_CLASS()
 public:
  Line(XObject* link, XHandle argument) : Core::View(link, argument) {}

  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  void MoveView(XPoint delta) override;
  // Includes both end pixels, so it is never empty.
  XRect GetExtent() override;

  void OnSetColor(XColor value);
  void OnSetPoint1(XPoint value);
  void OnSetPoint2(XPoint value);

  XColor Color{255, 255, 255, 255};
  XPoint Point2{100, 100};
  XPoint Point1{0, 0};
};

// A rectangle filled with one colour. It can report that it hides what lies beneath it, provided
// the fill is unblended or fully opaque.
class Rectangle : public Core::View {
  EW_CLASS()
 public:
  Rectangle(XObject* link, XHandle argument) : Core::View(link, argument) {}

  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  bool Overwrites(XRect clip, XPoint offset) override;
  void MoveView(XPoint delta) override;
  XRect GetExtent() override { return Bounds; }

  void OnSetBounds(XRect value);
  void OnSetColor(XColor value);

  XRect Bounds{{0, 0}, {0, 0}};
  XColor Color{255, 255, 255, 255};
};

// An outline along Bounds. It does not override Overwrites, as its middle stays open.
class Border : public Core::View {
  EW_CLASS()
 public:
  Border(XObject* link, XHandle argument) : Core::View(link, argument) {}

  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  void MoveView(XPoint delta) override;
  XRect GetExtent() override { return Bounds; }

  void OnSetWidth(int32_t value);
  void OnSetColor(XColor value);
  void OnSetBounds(XRect value);

  // 0 draws nothing; the setter does not let it go below that.
  int32_t Width = 1;
  XColor Color{255, 255, 255, 255};
  XRect Bounds{{0, 0}, {0, 0}};
};

}  // namespace Views
