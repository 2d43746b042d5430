// The artwork painter: anti-aliased shapes and lettering on a straight-alpha
// RGBA canvas, for the drawing sources of compiled-in bitmaps.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Rescomp {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

Rgba ParseColor(const std::string& text);  // #RRGGBB or #AARRGGBB

class Painter {
 public:
  Painter(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Drawing is limited to the cell {x, y, w, h}; coordinates are cell-relative.
  void SetCell(int x, int y, int w, int h);

  void Fill(Rgba color);
  void VerticalGradient(float x, float y, float w, float h, Rgba top, Rgba bottom);
  void RoundRect(float x, float y, float w, float h, float radius, Rgba color);
  void RoundFrame(float x, float y, float w, float h, float radius, float thickness, Rgba color);
  void Circle(float cx, float cy, float r, Rgba color);
  void Ring(float cx, float cy, float r, float thickness, Rgba color);
  void Triangle(float x1, float y1, float x2, float y2, float x3, float y3, Rgba color);
  void Line(float x1, float y1, float x2, float y2, float thickness, Rgba color);
  // Ellipse outline of the given thickness; filled when thickness is 0.
  void Oval(float cx, float cy, float rx, float ry, float thickness, Rgba color);
  // Part of a ring; angles in degrees, clockwise from twelve o'clock.
  void Arc(float cx, float cy, float r, float thickness, float start, float sweep, Rgba color);
  // Text centred vertically on y; align 'l', 'c' or 'r' at x.
  bool Text(float x, float y, float size, char align, Rgba color, const std::string& fontPath,
            const std::u32string& text, std::string* error);

  // Engine words: alpha 31-24, red 23-16, green 15-8, blue 7-0; fully
  // transparent pixels as 0x00FFFFFF.
  std::vector<uint32_t> Pixels() const;

 private:
  // Lays `color` over every cell pixel in the box with the coverage that
  // `inside` gives on a 4 x 4 grid of samples.
  void Cover(float x1, float y1, float x2, float y2, Rgba color, const std::function<bool(float, float)>& inside);
  void Blend(int x, int y, Rgba color, float coverage);

  int width_;
  int height_;
  int cellX_ = 0, cellY_ = 0, cellW_ = 0, cellH_ = 0;
  std::vector<Rgba> pixels_;
};

}  // namespace Rescomp
