// The simulated set's video plane as drawn now, compared with a reference
// PNG under tests/apps/references.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ge/GenScreenshot.h"
#include "platform/xpm_video_plane.h"

namespace shell_test {

// A card's moving element is left out: its place depends on the clock.
inline ::testing::AssertionResult plane_matches_reference(const std::string& name) {
  Gen::Image actual;
  actual.Width = 960;
  actual.Height = 540;
  actual.Pixels.resize(960 * 540);
  bool moves = XPMSIM_DrawVideoPlane(actual.Pixels.data(), 960, 540, 960) >= 0;
  int32_t track[4];
  XPMSIM_VideoPlaneMovingArea(960, 540, track);
  for (int y = track[1]; moves && y < track[1] + track[3]; ++y)
    for (int x = track[0]; x < track[0] + track[2]; ++x) actual.Pixels[y * 960 + x] = 0xFF404040u;
  std::string reference = std::string(TV_APPS_REFERENCE_DIR) + "/" + name + ".png";
  Gen::Image expected;
  std::string error;
  if (Gen::ReadPng(reference, &expected, &error) && expected.Width == actual.Width &&
      expected.Height == actual.Height && expected.Pixels == actual.Pixels)
    return ::testing::AssertionSuccess();
  const char* update = std::getenv("TV_UPDATE_REFERENCES");
  if (update != nullptr && std::string(update) == "1") {
    Gen::WritePng(actual, reference, &error);
    return ::testing::AssertionFailure() << "renewed reference " << reference << "; look at it and run again";
  }
  Gen::WritePng(actual, name + ".actual.png");
  return ::testing::AssertionFailure() << name << " differs from its reference; see " << name << ".actual.png "
                                       << error;
}

}  // namespace shell_test
