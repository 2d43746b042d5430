// Shared set-up of the graphics-engine tests: the font engine with the screen
// font registered, a few font records, and reference-image comparison.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ge/ge.h"
#include "ge/GenScreenshot.h"
#include "tests/support/runtime_fixture.h"

namespace GeTest {

extern const GenFontResource kScreen16;  // grey, 16 pixels
extern const GenFontResource kScreen28;  // grey, 28 pixels
extern const GenFontResource kArial12;   // one-bit, 12 pixels
extern const GenFontResource kBoldItalic;

// Compares the bitmap with tests/ge/references/<name>.png, allowing `tolerance`
// per channel. On a mismatch writes <name>.actual.png and <name>.diff.png into
// the test's working folder. TV_UPDATE_REFERENCES=1 rewrites the reference.
::testing::AssertionResult MatchesReference(GenBitmap* bitmap, const std::string& name, int tolerance = 3);

uint32_t PixelAt(GenBitmap* bitmap, int32_t x, int32_t y);
void SetPixel(GenBitmap* bitmap, int32_t x, int32_t y, uint32_t color);

// Engine set up once per test with the font registered; output of EwPrint is
// captured by the tests that read it.
class EngineTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  GenBitmap* NewBitmap(int32_t width, int32_t height, uint32_t fill = 0);
  GenFont* Font(const GenFontResource& resource);

 private:
  std::vector<GenBitmap*> bitmaps_;
  std::vector<GenFont*> fonts_;
};

// Runs `body` and returns what it printed.
template <class F>
std::string Printed(F&& body) {
  ::testing::internal::CaptureStdout();
  body();
  return ::testing::internal::GetCapturedStdout();
}

}  // namespace GeTest
