// Geometric focus movement: the nearest enabled control in a direction,
// preferring candidates straight ahead.
#include "runtime/ewdebug.h"
#include "runtime/ewvalue.h"
#include "units/Core/Geometry.h"
#include "units/Forms/Accessories.h"
#include "units/Forms/Form.h"

namespace Forms {

namespace {

enum class Direction { Lower, Upper, Right, Left };

// The part of the moving control that counts: an elongated control measures
// from its square at the leading end.
XRect OwnSquare(XRect r, Direction direction) {
  int32_t w = Core::RectWidth(r);
  int32_t h = Core::RectHeight(r);
  switch (direction) {
    case Direction::Lower:
      if (w < h) r.Point1.Y = r.Point2.Y - w;
      break;
    case Direction::Upper:
      if (w < h) r.Point2.Y = r.Point1.Y + w;
      break;
    case Direction::Right:
      if (h < w) r.Point1.X = r.Point2.X - h;
      break;
    case Direction::Left:
      if (h < w) r.Point2.X = r.Point1.X + h;
      break;
  }
  return r;
}

// An elongated candidate that lies wholly ahead counts by its near square.
XRect CandidateSquare(XRect r, XPoint c, Direction direction) {
  int32_t w = Core::RectWidth(r);
  int32_t h = Core::RectHeight(r);
  switch (direction) {
    case Direction::Lower:
      if (w < h && c.Y < r.Point1.Y) r.Point2.Y = r.Point1.Y + w;
      break;
    case Direction::Upper:
      if (w < h && r.Point2.Y < c.Y) r.Point1.Y = r.Point2.Y - w;
      break;
    case Direction::Right:
      if (h < w && c.X < r.Point1.X) r.Point2.X = r.Point1.X + h;
      break;
    case Direction::Left:
      if (h < w && r.Point2.X < c.X) r.Point1.X = r.Point2.X - h;
      break;
  }
  return r;
}

// Cost of a candidate at centre distance d, or -1 when it does not lie ahead.
int32_t Cost(XPoint own, XPoint candidate, Direction direction) {
  int32_t dx = candidate.X - own.X;
  int32_t dy = candidate.Y - own.Y;
  if (direction == Direction::Upper || direction == Direction::Left) {
    dx = -dx;
    dy = -dy;
  }
  int32_t ahead = direction == Direction::Lower || direction == Direction::Upper ? dy : dx;
  if (ahead <= 0) return -1;
  // 32-bit arithmetic as on the set: the square sum wraps like it does there.
  int32_t squares = static_cast<int32_t>(static_cast<uint32_t>(dx) * static_cast<uint32_t>(dx) +
                                         static_cast<uint32_t>(dy) * static_cast<uint32_t>(dy));
  return squares / ahead;
}

Ctrl* Neighbour(Form* form, Ctrl* ctrl, Direction direction) {
  if (!ctrl) return nullptr;
  if (ctrl->ParentGroup.get() != form) EwPanicAnsi("The control does not belong to the form.");
  XPoint c = EwGetRectCenter(OwnSquare(ctrl->Bounds, direction));
  bool forward = direction == Direction::Lower || direction == Direction::Right;
  Ctrl* best = nullptr;
  int32_t bestCost = 0;
  auto visit = [&](Core::View* view) {
    Ctrl* candidate = AsEnabledCtrl(view);
    if (!candidate) return;
    XPoint centre = EwGetRectCenter(CandidateSquare(candidate->Bounds, c, direction));
    int32_t cost = Cost(c, centre, direction);
    if (cost < 0) return;
    if (!best || cost < bestCost) {
      best = candidate;
      bestCost = cost;
    }
  };
  // Siblings ahead in child order first, then wrap round to the control.
  if (forward) {
    for (Core::View* v = ctrl->NextView; v; v = v->NextView) visit(v);
    for (Core::View* v = form->FirstView; v && v != ctrl; v = v->NextView) visit(v);
  } else {
    for (Core::View* v = ctrl->PrevView; v; v = v->PrevView) visit(v);
    for (Core::View* v = form->LastView; v && v != ctrl; v = v->PrevView) visit(v);
  }
  return best;
}

}  // namespace

Ctrl* Form::GetLowerCtrl(Ctrl* ctrl) { return Neighbour(this, ctrl, Direction::Lower); }
Ctrl* Form::GetUpperCtrl(Ctrl* ctrl) { return Neighbour(this, ctrl, Direction::Upper); }
Ctrl* Form::GetRightCtrl(Ctrl* ctrl) { return Neighbour(this, ctrl, Direction::Right); }
Ctrl* Form::GetLeftCtrl(Ctrl* ctrl) { return Neighbour(this, ctrl, Direction::Left); }

}  // namespace Forms
