/*
 * Judges a picture against a stored PNG and answers as a GoogleTest assertion result. The bitmap
 * overload reads the pixels out and hands them to the image overload, which tries an exact
 * comparison, then looks for the largest channel difference. Only when that exceeds the tolerance
 * does it write files: the reference itself when renewing is asked for, else pictures to inspect.
 */
#include "tests/support/reference_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ge/GenScreenshot.h"

namespace TestSupport {

::testing::AssertionResult MatchesReference(GenBitmap* bitmap, const std::string& directory, const std::string& name,
                                            int tolerance) {
  Gen::Image actual;
  if (!Gen::ReadBitmap(bitmap, &actual)) return ::testing::AssertionFailure() << "cannot read the bitmap";
  return MatchesReference(actual, directory, name, tolerance);
}

::testing::AssertionResult MatchesReference(const Gen::Image& actual, const std::string& directory,
                                            const std::string& name, int tolerance) {
  std::string reference = directory + "/" + name + ".png";
  Gen::Image expected;
  std::string error;
  bool sameSize = Gen::ReadPng(reference, &expected, &error) && expected.Width == actual.Width &&
                  expected.Height == actual.Height;
  // Most screens match their reference exactly: one comparison of the
  // whole picture, before any pixel-by-pixel work.
  if (sameSize && expected.Pixels.size() == actual.Pixels.size() &&
      std::memcmp(expected.Pixels.data(), actual.Pixels.data(), actual.Pixels.size() * sizeof actual.Pixels[0]) == 0)
    return ::testing::AssertionSuccess();
  // A reference that cannot be read or has another size counts as a difference of 255, so it fails
  // under any smaller tolerance and a renewing run can write it afresh.
  int worst = sameSize ? 0 : 255;
  Gen::Image diff = actual;
  if (sameSize) {
    for (size_t i = 0; i < actual.Pixels.size(); ++i) {
      int pixelWorst = 0;
      // Shifts 0, 8, 16 and 24 compare all four bytes: 0xFF102030 against 0xFF132030 gives 0, 0, 3
      // and 0, so pixelWorst is 3.
      for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((actual.Pixels[i] >> shift) & 0xFF);
        int e = static_cast<int>((expected.Pixels[i] >> shift) & 0xFF);
        pixelWorst = std::max(pixelWorst, std::abs(a - e));
      }
      worst = std::max(worst, pixelWorst);
      // With a tolerance of 2, a 3 becomes 0xFFFF0000, a 1 or 2 becomes 0xFF404000 and an equal
      // pixel 0xFF000000.
      diff.Pixels[i] = pixelWorst > tolerance ? 0xFFFF0000u : pixelWorst > 0 ? 0xFF404000u : 0xFF000000u;
    }
  }
  if (worst <= tolerance) return ::testing::AssertionSuccess();
  // Renewing rewrites only the references that no longer match and fails
  // the test that did it, so a renewing run names every file it touched and
  // never passes unnoticed.
  const char* update = std::getenv("TV_UPDATE_REFERENCES");
  if (update && std::string(update) == "1") {
    if (!Gen::WritePng(actual, reference, &error)) return ::testing::AssertionFailure() << error;
    std::fprintf(stderr, "renewed reference %s\n", reference.c_str());
    return ::testing::AssertionFailure() << "renewed reference " << reference
                                         << "; look at it and run again without TV_UPDATE_REFERENCES";
  }
  Gen::WritePng(actual, name + ".actual.png");
  // With unequal sizes diff is still a plain copy of actual and shows nothing.
  if (sameSize) Gen::WritePng(diff, name + ".diff.png");
  return ::testing::AssertionFailure() << name << " differs from its reference by up to " << worst
                                       << (error.empty() ? "" : " (" + error + ")") << "; see " << name
                                       << ".actual.png and " << name << ".diff.png";
}

}  // namespace TestSupport

