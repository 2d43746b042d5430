/*
 * Animates a rectangle through the Actor reference, which points first at an off-screen picture of
 * a view and finally at the view itself. On frame 0 NextFrame has TakeSnapshot hide the view and
 * put the picture in its group; each call then writes one computed rectangle through Actor.
 * Finished removes the picture and shows the view. Running is true between those two steps and
 * keeps a second snapshot from being taken.
 */
#include "units/SkinControls/MenuEffect.h"

#include "units/Core/Geometry.h"
#include "units/Graphics/Canvas.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

EW_DEFINE_CLASS(SkinBin::MenuEffect, Effects::RectEffect)

namespace SkinBin {

namespace {

// Views keep their bounds in their own classes; these are the kinds a menu is built of.
void SetViewBounds(Core::View* view, XRect value) {
  // A view of any other kind is left where it is.
  if (auto* group = Ew::Cast<Core::Group>(view)) group->OnSetBounds(value);
  else if (auto* image = Ew::Cast<Views::Image>(view)) image->OnSetBounds(value);
  else if (auto* frame = Ew::Cast<Views::Frame>(view)) frame->OnSetBounds(value);
  else if (auto* text = Ew::Cast<Views::Text>(view)) text->OnSetBounds(value);
  else if (auto* rectangle = Ew::Cast<Views::Rectangle>(view)) rectangle->OnSetBounds(value);
}

}  // namespace

// The bounds of any view as a rectangle property the effect's Actor can name.
class ViewBounds : public XObject {
  EW_CLASS()
 public:
  ViewBounds(XObject* link, XHandle argument) : XObject(link, argument) {}
  // Without a view the getter answers an empty rectangle and the setter does nothing.
  XRect OnGetBounds() { return View ? View->GetExtent() : XRect{{0, 0}, {0, 0}}; }
  void OnSetBounds(XRect value) {
    if (View) SetViewBounds(View, value);
  }
  // Joins getter and setter in one reference, so NextFrame moves a picture or a view in the same
  // way.
  static XRef Of(Core::View* view) {
    auto* bounds = Ew::New<ViewBounds>();
    bounds->View = view;
    return Ew::MakeRef<&ViewBounds::OnGetBounds, &ViewBounds::OnSetBounds>(bounds);
  }
  Ew::Ref<Core::View> View;
};

namespace {

// Truncating division of a 64-bit product, as the frames of the base effect.
int32_t Linear(int32_t start, int32_t end, int32_t frame, int32_t frames) {
  // The 64-bit product keeps a large distance times a frame number from overflowing. From 10 to
  // 110 at frame 3 of 8 it gives 10 + 300 / 8 = 47; `frames` must not be 0.
  return start + static_cast<int32_t>(static_cast<int64_t>(end - start) * frame / frames);
}

// Covers 1/factor of the remaining distance per frame, so the motion slows down. With factor 4,
// going from 0 to 10 gives 2, 4, 5 and so on; the minimum step of 1 lets it arrive although the
// division reaches 0.
int32_t Approach(int32_t current, int32_t end, int32_t factor) {
  int32_t distance = end - current;
  int32_t step = distance / factor;
  if (step == 0 && distance != 0) step = distance > 0 ? 1 : -1;
  return current + step;
}

}  // namespace

void MenuEffect::TakeSnapshot() {
  Core::View* view = View;
  Group = view->ParentGroup.get();
  // The view goes to its end place before it is drawn, so the picture has the final size and the
  // view only has to be shown at the end.
  SetViewBounds(view, EndValue);
  view->OnSetVisible(false);

  XRect bounds = view->GetExtent();
  XPoint size = Core::RectSize(bounds);
  auto* canvas = Ew::New<Graphics::Canvas>();
  canvas->OnSetSize(size);
  XRect all = Core::MakeRect(0, 0, size.X, size.Y);
  canvas->DrawRectangle(all, all, XColor{0, 0, 0, 240}, false);
  // The negative offset moves the view's corner to the canvas origin: a view at (50, 30) is drawn
  // shifted by (-50, -30).
  view->Draw(canvas, all, XPoint{-bounds.Point1.X, -bounds.Point1.Y});

  auto* image = Ew::New<Views::Image>();
  image->OnSetBitmap(canvas);
  image->OnSetBounds(StartValue);
  image->OnSetMode(0);
  Image = image;
  // Must come after Image is set and before Running is, since Insert does nothing without an image
  // or while Running is true.
  Insert();
  Actor = ViewBounds::Of(image);
  Running = true;
}

bool MenuEffect::NextFrame(int32_t frame) {
  if (frame == 0 && View && View->ParentGroup && !Running) TakeSnapshot();
  if (!Actor.Object) return true;
  XRect current = EwOnGetRect(Actor);
  // Computes one coordinate: mode 0 moves evenly, mode 1 slows towards the end, and mode 2 jumps
  // between start on even frames and end on odd ones.
  auto component = [&](int32_t start, int32_t end, int32_t now) {
    switch (Mode) {
      case 0: return Linear(start, end, frame, NoOfFrames);
      case 1: return Approach(now, end, Factor);
      case 2: return frame % 2 ? end : start;
      default: return 0;
    }
  };
  XRect next{{component(StartValue.Point1.X, EndValue.Point1.X, current.Point1.X),
              component(StartValue.Point1.Y, EndValue.Point1.Y, current.Point1.Y)},
             {component(StartValue.Point2.X, EndValue.Point2.X, current.Point2.X),
              component(StartValue.Point2.Y, EndValue.Point2.Y, current.Point2.Y)}};
  EwOnSetRect(Actor, next);
  if (frame + 1 > NoOfFrames) return true;
  // Mode 2 meets EndValue on every odd frame, so arriving there must not end it; it runs until the
  // frame count does.
  return next == EndValue && Mode != 2;
}

void MenuEffect::Insert() {
  Views::Image* image = Image;
  if (!image || Running || image->ParentGroup || !View || !Group) return;
  Core::View* view = View;
  Core::Group* group = Group;
  // Going behind the view's next sibling puts the picture directly above the view. If the view is
  // the last one or belongs to another group, the picture is simply added.
  if (Core::View* above = view->ParentGroup.get() == group ? view->NextView.get() : nullptr)
    group->AddBehind(image, above);
  else
    group->Add(image, 0);
  group->Invalidate(image->Bounds);
}

void MenuEffect::Finished() {
  if (View && Running && Group) {
    Core::View* view = View;
    if (Views::Image* image = Image) {
      if (image->ParentGroup) Group->Remove(image);
      // Gives the picture's memory back now rather than at the next collection.
      if (auto* canvas = Ew::Cast<Graphics::Canvas>(image->Bitmap.get())) canvas->OnSetSize(XPoint{1, 1});
      image->OnSetBitmap(nullptr);
    }
    Image = nullptr;
    view->OnSetVisible(true);
    // Actor is pointed at the real view before the base class finishes. View is then dropped, so
    // another snapshot needs a new OnSetView call.
    Actor = ViewBounds::Of(view);
    View = nullptr;
    Running = false;
  }
  Effects::RectEffect::Finished();
}

}  // namespace SkinBin

EW_DEFINE_CLASS(SkinBin::ViewBounds, XObject)
