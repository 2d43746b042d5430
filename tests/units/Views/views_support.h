// A root over an off-screen canvas, the screen font and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ge/GenScreenshot.h"
#include "ge/ge.h"
#include "tests/support/runtime_fixture.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Graphics/Canvas.h"
#include "units/Resources/Bitmap.h"
#include "units/Resources/Font.h"

namespace ViewsTest {

inline constexpr XColor kRed{255, 0, 0, 255};
inline constexpr XColor kGreen{0, 255, 0, 255};
inline constexpr XColor kBlue{0, 0, 255, 255};

extern const GenFontResource kScreen20;

class Fixture : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Time passes in 1 ms steps in these tests.
  void Run(uint32_t ms) { RuntimeTest::Run(ms, 1); }
  Resources::Font* LoadFont(const GenFontResource& resource = kScreen20);
  // An off-screen canvas filled with one colour, usable as a bitmap.
  Graphics::Canvas* Filled(int32_t w, int32_t h, XColor color);
  // Draws the root's dirty areas into `target` (a plain canvas standing for the screen).
  void Redraw(Graphics::Canvas* target);
  uint32_t Pixel(Graphics::Canvas* canvas, int32_t x, int32_t y);
  std::vector<XRect> Dirty() const { return {root->DirtyRects, root->DirtyRects + root->DirtyCount}; }

  Core::Root* root = nullptr;
  Graphics::Canvas* screen = nullptr;
};

// Compares with tests/units/Views/references/<name>.png within `tolerance`
// per channel; on a mismatch writes <name>.actual.png and <name>.diff.png.
::testing::AssertionResult MatchesReference(Graphics::Canvas* canvas, const std::string& name, int tolerance = 3);

}  // namespace ViewsTest

inline std::ostream& operator<<(std::ostream& os, const XRect& r) {
  return os << "(" << r.Point1.X << "," << r.Point1.Y << "," << r.Point2.X << "," << r.Point2.Y << ")";
}
