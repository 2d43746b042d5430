// Decorations a form places once and moves around whichever control has the
// focus: a nine-part frame and up to four direction arrows.
#pragma once

#include "units/Core/Group.h"
#include "units/Resources/Bitmap.h"
#include "units/Views/Image.h"

namespace Cursor {

// Holds the state of the frame without drawing or laying out anything. The virtual setters merely
// store, so an override has to store the value itself or call the base.
class FocusFrameClass : public Core::Group {
  EW_CLASS()
 public:
  FocusFrameClass(XObject* link, XHandle argument) : Core::Group(link, argument) {}

  virtual void OnSetFrameBitmap(Resources::Bitmap* value) { FrameBitmap = value; }
  virtual void OnSetClientBounds(XRect value) { ClientBounds = value; }
  virtual void Refresh(XObject* = nullptr) {}

  // Not virtual and posts no Refresh; the new width shows once Refresh runs again.
  void OnSetBorderWidth(int32_t value) { BorderWidth = value; }
  Resources::Bitmap* OnGetFrameBitmap() const { return FrameBitmap; }
  int32_t OnGetBorderWidth() const { return BorderWidth; }
  XRect OnGetClientBounds() const { return ClientBounds; }

  Ew::Ref<Resources::Bitmap> FrameBitmap;
  int32_t BorderWidth = 0;
  // The rectangle to surround, in the same coordinates as Bounds, because Refresh widens it and
  // passes it straight to OnSetBounds.
  XRect ClientBounds{{0, 0}, {0, 0}};
};

// Adds the drawing child and the layout to the stored state.
class FocusFrame : public FocusFrameClass {
  EW_CLASS()
 public:
  FocusFrame(XObject* link, XHandle argument);

  void OnSetFrameBitmap(Resources::Bitmap* value) override;
  void OnSetClientBounds(XRect value) override;
  // The sender is ignored and defaults to null, so this works both as a slot and as a direct call.
  void Refresh(XObject* sender = nullptr) override;

  Views::Frame FrameView{this, 0};
};

// State of the four arrows, split from the drawing in the same way as the frame.
class NavigatorClass : public Core::Group {
  EW_CLASS()
 public:
  NavigatorClass(XObject* link, XHandle argument) : Core::Group(link, argument) {}

  virtual void OnSetLeftBitmap(Resources::Bitmap* value) { LeftBitmap = value; }
  virtual void OnSetRightBitmap(Resources::Bitmap* value) { RightBitmap = value; }
  virtual void OnSetDownBitmap(Resources::Bitmap* value) { DownBitmap = value; }
  virtual void OnSetUpBitmap(Resources::Bitmap* value) { UpBitmap = value; }
  virtual void OnSetClientBounds(XRect value) { ClientBounds = value; }
  virtual void OnSetUp(bool value) { Up = value; }
  virtual void OnSetDown(bool value) { Down = value; }
  virtual void OnSetLeft(bool value) { Left = value; }
  virtual void OnSetRight(bool value) { Right = value; }
  virtual void Refresh(XObject* = nullptr) {}

  // The four offsets are just stored; the arrows move at the next Refresh.
  void OnSetUpOffset(XPoint value) { UpOffset = value; }
  void OnSetDownOffset(XPoint value) { DownOffset = value; }
  void OnSetLeftOffset(XPoint value) { LeftOffset = value; }
  void OnSetRightOffset(XPoint value) { RightOffset = value; }
  bool OnGetRight() const { return Right; }
  bool OnGetDown() const { return Down; }
  bool OnGetLeft() const { return Left; }
  bool OnGetUp() const { return Up; }
  Resources::Bitmap* OnGetUpBitmap() const { return UpBitmap; }
  Resources::Bitmap* OnGetDownBitmap() const { return DownBitmap; }
  Resources::Bitmap* OnGetLeftBitmap() const { return LeftBitmap; }
  Resources::Bitmap* OnGetRightBitmap() const { return RightBitmap; }
  XPoint OnGetUpOffset() const { return UpOffset; }
  XPoint OnGetDownOffset() const { return DownOffset; }
  XPoint OnGetLeftOffset() const { return LeftOffset; }
  XPoint OnGetRightOffset() const { return RightOffset; }
  XRect OnGetClientBounds() const { return ClientBounds; }

  // Navigator's setters keep these flags in step with the visibility of the images. Writing a
  // field directly would not show or hide its arrow.
  bool Right = false;
  bool Down = false;
  bool Left = false;
  bool Up = false;
  Ew::Ref<Resources::Bitmap> UpBitmap;
  Ew::Ref<Resources::Bitmap> DownBitmap;
  Ew::Ref<Resources::Bitmap> LeftBitmap;
  Ew::Ref<Resources::Bitmap> RightBitmap;
  // Shifts the arrow from its centred place above the client bounds. A negative Y also enlarges
  // the group upward, while a positive one moves the arrow inward without shrinking the group.
  XPoint UpOffset{0, 0};
  XPoint DownOffset{0, 0};
  XPoint LeftOffset{0, 0};
  // A positive X enlarges the group to the right; a negative one moves just the arrow.
  XPoint RightOffset{0, 0};
  XRect ClientBounds{{0, 0}, {190, 120}};
};

// Shows the arrows through four child images and recomputes the group's bounds around
// ClientBounds.
class Navigator : public NavigatorClass {
  EW_CLASS()
 public:
  Navigator(XObject* link, XHandle argument);

  void OnSetLeftBitmap(Resources::Bitmap* value) override;
  void OnSetRightBitmap(Resources::Bitmap* value) override;
  void OnSetDownBitmap(Resources::Bitmap* value) override;
  void OnSetUpBitmap(Resources::Bitmap* value) override;
  void OnSetClientBounds(XRect value) override;
  void OnSetUp(bool value) override;
  void OnSetDown(bool value) override;
  void OnSetLeft(bool value) override;
  void OnSetRight(bool value) override;
  void Refresh(XObject* sender = nullptr) override;

  // The bounds of these images double as the arrow sizes in Refresh.
  Views::Image DownImage{this, 0};
  Views::Image LeftImage{this, 0};
  Views::Image RightImage{this, 0};
  Views::Image UpImage{this, 0};
};

}  // namespace Cursor
