/*
 * Equips a list with a pair of arrow views and keeps them at its right edge. SetUpIndicators runs
 * once, adding the views to the list and registering them as its previous and next indicators;
 * PlaceIndicators can then be called at each layout, as it only moves them.
 */
#include "units/ListForm/Indicators.h"

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/SkinControls/SkinArt.h"

namespace ListForm {

namespace {

void MoveTo(Forms::ImageIndicator& view, XPoint origin) {
  XRect bounds = view.Bounds;
  view.OnSetBounds(Core::RectMove(bounds, XPoint{origin.X - bounds.Point1.X, origin.Y - bounds.Point1.Y}));
}

}  // namespace

void SetUpIndicators(ListClass& list, Forms::ImageIndicator& up, XRect upBounds, Forms::ImageIndicator& down,
                     XRect downBounds) {
  up.OnSetBounds(upBounds);
  up.OnSetEnabledBitmap(SkinBin::Art::Bitmap(Bitmaps::OptionButtonUpArrow));
  up.OnSetEnabled(true);
  down.OnSetBounds(downBounds);
  down.OnSetEnabledBitmap(SkinBin::Art::Bitmap(Bitmaps::OptionButtonDownArrow));
  down.OnSetEnabled(true);
  list.Add(&up, 0);
  list.Add(&down, 0);
  list.OnSetPrevIndicator(&up);
  list.OnSetNextIndicator(&down);
}

void PlaceIndicators(ListClass& list, Forms::ImageIndicator& up, Forms::ImageIndicator& down) {
  int32_t w = Core::RectWidth(list.Bounds), h = Core::RectHeight(list.Bounds);
  // With a list of 250 by 228 and an ItemXOffset of 20, up goes to (230, -4) and down to (230,
  // 212).
  MoveTo(up, XPoint{w - list.ItemXOffset, -4});
  MoveTo(down, XPoint{w - list.ItemXOffset, h - 16});
}

}  // namespace ListForm
