/*
 * Surrounds a client rectangle with a border or with four arrows. Setters store a value and pass
 * it to the child view that draws it, while new client bounds post Refresh, which derives the
 * group's own bounds and places the children inside. Border width, arrow offsets and bitmaps feed
 * the same layout but do not post Refresh, so set them before the client bounds or call Refresh
 * afterwards.
 */
#include "units/Cursor/Cursor.h"

#include "runtime/ewslot.h"
#include "units/Core/Geometry.h"

EW_DEFINE_ABSTRACT_CLASS(Cursor::FocusFrameClass, Core::Group)
EW_DEFINE_CLASS(Cursor::FocusFrame, Cursor::FocusFrameClass)
EW_DEFINE_ABSTRACT_CLASS(Cursor::NavigatorClass, Core::Group)
EW_DEFINE_CLASS(Cursor::Navigator, Cursor::NavigatorClass)

namespace Cursor {

using Core::MakeRect;

FocusFrame::FocusFrame(XObject* link, XHandle argument) : FocusFrameClass(link, argument) {
  // Only the border: the focused control shows through the middle.
  FrameView.OnSetDrawInterior(false);
  Add(&FrameView, 0);
}

void FocusFrame::OnSetFrameBitmap(Resources::Bitmap* value) {
  FrameBitmap = value;
  FrameView.OnSetBitmap(value);
}

void FocusFrame::OnSetClientBounds(XRect value) {
  ClientBounds = value;
  EwPostSignal(Ew::MakeSlot<&FocusFrame::Refresh>(this));
}

// With a border of 4, client bounds (10,10)-(50,30) give (6,6)-(54,34). The child is sized from
// Bounds, so the group has to be resized first.
void FocusFrame::Refresh(XObject*) {
  int32_t b = BorderWidth;
  XRect c = ClientBounds;
  OnSetBounds(MakeRect(c.Point1.X - b, c.Point1.Y - b, c.Point2.X + b, c.Point2.Y + b));
  FrameView.OnSetBounds(MakeRect(0, 0, Core::RectWidth(Bounds), Core::RectHeight(Bounds)));
}

Navigator::Navigator(XObject* link, XHandle argument) : NavigatorClass(link, argument) {
  for (Views::Image* image : {&DownImage, &LeftImage, &RightImage, &UpImage}) {
    image->OnSetVisible(false);
    // Refresh reads the arrow sizes from the image bounds, so these have to follow the bitmaps.
    image->OnSetAutoSize(true);
    Add(image, 0);
  }
}

void Navigator::OnSetLeftBitmap(Resources::Bitmap* value) {
  LeftBitmap = value;
  LeftImage.OnSetBitmap(value);
}
void Navigator::OnSetRightBitmap(Resources::Bitmap* value) {
  RightBitmap = value;
  RightImage.OnSetBitmap(value);
}
void Navigator::OnSetDownBitmap(Resources::Bitmap* value) {
  DownBitmap = value;
  DownImage.OnSetBitmap(value);
}
void Navigator::OnSetUpBitmap(Resources::Bitmap* value) {
  UpBitmap = value;
  UpImage.OnSetBitmap(value);
}

void Navigator::OnSetClientBounds(XRect value) {
  ClientBounds = value;
  EwPostSignal(Ew::MakeSlot<&Navigator::Refresh>(this));
}

// Needs no Refresh, since hidden arrows keep their room in the layout.
void Navigator::OnSetUp(bool value) {
  Up = value;
  UpImage.OnSetVisible(value);
}
void Navigator::OnSetDown(bool value) {
  Down = value;
  DownImage.OnSetVisible(value);
}
void Navigator::OnSetLeft(bool value) {
  Left = value;
  LeftImage.OnSetVisible(value);
}
void Navigator::OnSetRight(bool value) {
  Right = value;
  RightImage.OnSetVisible(value);
}

namespace {
void Place(Views::Image& image, XPoint origin) {
  XPoint size = Core::RectSize(image.Bounds);
  image.OnSetBounds(MakeRect(origin.X, origin.Y, origin.X + size.X, origin.Y + size.Y));
}
}  // namespace

// With 10x10 arrows, no offsets and client bounds (100,100)-(200,150), R is (90,90)-(210,160) and
// the right arrow sits at (110,30) inside it.
void Navigator::Refresh(XObject*) {
  XPoint u = Core::RectSize(UpImage.Bounds), d = Core::RectSize(DownImage.Bounds);
  XPoint l = Core::RectSize(LeftImage.Bounds), r = Core::RectSize(RightImage.Bounds);
  XRect c = ClientBounds;
  // R in the owner's coordinates; arrows are placed relative to its origin.
  int32_t x1 = c.Point1.X - l.X, y1 = c.Point1.Y - u.Y;
  int32_t x2 = x1 + Core::RectWidth(c) + l.X + r.X, y2 = y1 + Core::RectHeight(c) + u.Y + d.Y;
  int32_t W = x2 - x1, H = y2 - y1;
  XPoint up{W / 2 - u.X / 2, 0}, down{W / 2 - d.X / 2, H - d.Y};
  XPoint left{0, H / 2 - l.Y / 2}, right{W - r.X, H / 2 - r.Y / 2};

  // Growing R upward or leftward moves the origin, so the other arrows shift
  // by the same amount to keep their places on the screen.
  up.X += UpOffset.X;
  // For -5, y1 drops from 90 to 85 and down.Y rises from 60 to 65, so the down arrow stays at 150.
  if (UpOffset.Y < 0) {
    y1 += UpOffset.Y;
    down.Y -= UpOffset.Y;
    left.Y -= UpOffset.Y;
    right.Y -= UpOffset.Y;
  } else {
    up.Y += UpOffset.Y;
  }
  down.X += DownOffset.X;
  down.Y += DownOffset.Y;
  // Growing this way leaves the origin alone, so no other arrow has to shift.
  if (DownOffset.Y > 0) y2 += DownOffset.Y;
  left.Y += LeftOffset.Y;
  if (LeftOffset.X < 0) {
    x1 += LeftOffset.X;
    up.X -= LeftOffset.X;
    down.X -= LeftOffset.X;
    right.X -= LeftOffset.X;
  } else {
    left.X += LeftOffset.X;
  }
  right.Y += RightOffset.Y;
  right.X += RightOffset.X;
  if (RightOffset.X > 0) x2 += RightOffset.X;

  Place(UpImage, up);
  Place(DownImage, down);
  Place(LeftImage, left);
  Place(RightImage, right);
  OnSetBounds(MakeRect(x1, y1, x2, y2));
}

}  // namespace Cursor
