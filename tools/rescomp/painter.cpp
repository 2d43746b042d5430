/*
 * Rasterises shapes and lettering into a canvas of floating-point pixels with straight alpha. Most
 * shapes hand Cover a bounding box and an inside test; it turns sample hits into coverage and
 * passes each pixel to Blend, which clips to the current cell and composites. Gradients and glyphs
 * already know their coverage and call Blend directly. Later drawing lies over earlier drawing, so
 * the order of calls matters, and Pixels converts the result to integers at the end.
 */
#include "tools/rescomp/painter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace Rescomp {

// The length alone selects the form, and the first character is skipped unchecked. "#80FF0000"
// gives alpha 128/255 and full red, six digits give an opaque colour, and a text of another length
// gives transparent black.
Rgba ParseColor(const std::string& text) {
  Rgba color;
  if (text.size() != 7 && text.size() != 9) return color;
  uint32_t value = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
  bool hasAlpha = text.size() == 9;
  auto channel = [value](int shift) { return static_cast<float>((value >> shift) & 0xFF) / 255.0f; };
  color.a = hasAlpha ? channel(24) : 1.0f;
  color.r = channel(16);
  color.g = channel(8);
  color.b = channel(0);
  return color;
}

// Until SetCell is called the cell is the whole canvas, and the pixels start out transparent.
Painter::Painter(int width, int height)
    : width_(width), height_(height), cellW_(width), cellH_(height),
      pixels_(static_cast<size_t>(width) * height) {}

// The cell must lie within the canvas, because Blend tests coordinates against the cell only
// before it indexes the pixels.
void Painter::SetCell(int x, int y, int w, int h) {
  cellX_ = x;
  cellY_ = y;
  cellW_ = w;
  cellH_ = h;
}

void Painter::Blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= cellW_ || y >= cellH_ || coverage <= 0) return;
  Rgba& d = pixels_[static_cast<size_t>(y + cellY_) * width_ + x + cellX_];
  float a = c.a * std::min(coverage, 1.0f);
  float outA = a + d.a * (1 - a);
  // Leaves before the divisions below when nothing visible results.
  if (outA <= 0) return;
  // Straight alpha needs the division by outA. Half-transparent white over opaque black gives 0.5
  // / 1 = 0.5, while over an empty pixel the colour comes out unchanged, so soft edges do not
  // darken.
  d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
  d.a = outA;
}

void Painter::Cover(float x1, float y1, float x2, float y2, Rgba color,
                    const std::function<bool(float, float)>& inside) {
  // The box is widened to whole pixels, so partly covered border pixels are sampled too, and then
  // cut to the cell.
  int left = std::max(0, static_cast<int>(std::floor(x1)));
  int top = std::max(0, static_cast<int>(std::floor(y1)));
  int right = std::min(cellW_, static_cast<int>(std::ceil(x2)));
  int bottom = std::min(cellH_, static_cast<int>(std::ceil(y2)));
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      int hits = 0;
      // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel each way, so coverage moves in
      // steps of 1/16; an upright edge through the middle gives 8/16.
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          hits += inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4,
                         static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4);
      Blend(x, y, color, static_cast<float>(hits) / 16.0f);
    }
}

void Painter::Fill(Rgba color) {
  Cover(0, 0, static_cast<float>(cellW_), static_cast<float>(cellH_), color, [](float, float) { return true; });
}

void Painter::VerticalGradient(float x, float y, float w, float h, Rgba top, Rgba bottom) {
  for (int row = 0; row < static_cast<int>(h); ++row) {
    // Dividing by h - 1 puts the exact end colours on the first and last rows: a height of 5 gives
    // 0, 0.25, 0.5, 0.75 and 1. A height of 1 would divide by zero and takes the top colour.
    float t = h > 1 ? static_cast<float>(row) / (h - 1) : 0;
    Rgba c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
           top.a + (bottom.a - top.a) * t};
    for (int column = 0; column < static_cast<int>(w); ++column)
      Blend(static_cast<int>(x) + column, static_cast<int>(y) + row, c, 1);
  }
}

namespace {
bool InRoundRect(float px, float py, float x, float y, float w, float h, float r) {
  if (px < x || py < y || px > x + w || py > y + h) return false;
  // Limits the radius to half the shorter side, since clamp needs its lower bound not above its
  // upper. A 10 x 4 box with radius 5 gets 2.
  r = std::min({r, w / 2, h / 2});
  // Finds the nearest point of the rectangle inset by r. Away from the corners one difference is
  // zero, which gives straight sides; at a corner the test is a circle.
  float cx = std::clamp(px, x + r, x + w - r);
  float cy = std::clamp(py, y + r, y + h - r);
  float dx = px - cx, dy = py - cy;
  return dx * dx + dy * dy <= r * r;
}
}  // namespace

void Painter::RoundRect(float x, float y, float w, float h, float radius, Rgba color) {
  Cover(x, y, x + w, y + h, color, [=](float px, float py) { return InRoundRect(px, py, x, y, w, h, radius); });
}

// The outer shape minus an inner one whose radius shrinks by t, which keeps the band even round
// the corners. If t is more than half a side, the inner shape contains no point and the frame
// comes out solid.
void Painter::RoundFrame(float x, float y, float w, float h, float radius, float t, Rgba color) {
  Cover(x, y, x + w, y + h, color, [=](float px, float py) {
    return InRoundRect(px, py, x, y, w, h, radius) &&
           !InRoundRect(px, py, x + t, y + t, w - 2 * t, h - 2 * t, std::max(radius - t, 0.0f));
  });
}

void Painter::Circle(float cx, float cy, float r, Rgba color) {
  Cover(cx - r, cy - r, cx + r, cy + r, color,
        [=](float px, float py) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r; });
}

// The band lies inward from r. Since distances are compared as squares, t must not exceed r: a
// negative inner radius would square to a positive one.
void Painter::Ring(float cx, float cy, float r, float t, Rgba color) {
  Cover(cx - r, cy - r, cx + r, cy + r, color, [=](float px, float py) {
    float d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
    return d <= r * r && d >= (r - t) * (r - t);
  });
}

void Painter::Triangle(float x1, float y1, float x2, float y2, float x3, float y3, Rgba color) {
  auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  Cover(std::min({x1, x2, x3}), std::min({y1, y2, y3}), std::max({x1, x2, x3}), std::max({y1, y2, y3}), color,
        [=](float px, float py) {
          // Each value tells on which side of an edge the sample lies. Accepting all three signs
          // alike, positive or negative, lets the corners come in either winding order.
          float a = edge(x1, y1, x2, y2, px, py), b = edge(x2, y2, x3, y3, px, py), c = edge(x3, y3, x1, y1, px, py);
          return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
        });
}

void Painter::Line(float x1, float y1, float x2, float y2, float t, Rgba color) {
  float r = t / 2;
  Cover(std::min(x1, x2) - r, std::min(y1, y2) - r, std::max(x1, x2) + r, std::max(y1, y2) + r, color,
        [=](float px, float py) {
          float dx = x2 - x1, dy = y2 - y1;
          // This is the squared length, as the projection onto the segment needs. A line of no
          // length keeps s at 0 and becomes a dot of diameter t.
          float length = dx * dx + dy * dy;
          // Clamping to 0..1 makes the end points the nearest points beyond the ends, which gives
          // round caps.
          float s = length > 0 ? std::clamp(((px - x1) * dx + (py - y1) * dy) / length, 0.0f, 1.0f) : 0;
          float ex = x1 + s * dx - px, ey = y1 + s * dy - py;
          return ex * ex + ey * ey <= r * r;
        });
}

void Painter::Oval(float cx, float cy, float rx, float ry, float t, Rgba color) {
  auto inside = [](float dx, float dy, float a, float b) {
    return a > 0 && b > 0 && (dx * dx) / (a * a) + (dy * dy) / (b * b) <= 1;
  };
  Cover(cx - rx, cy - ry, cx + rx, cy + ry, color, [=](float px, float py) {
    // Once t reaches either half-axis the inner ellipse contains nothing, so the oval is filled.
    return inside(px - cx, py - cy, rx, ry) && (t <= 0 || !inside(px - cx, py - cy, rx - t, ry - t));
  });
}

void Painter::Arc(float cx, float cy, float r, float t, float start, float sweep, Rgba color) {
  constexpr float kDegrees = 3.14159265f / 180;
  Cover(cx - r, cy - r, cx + r, cy + r, color, [=](float px, float py) {
    float d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
    if (d > r * r || d < (r - t) * (r - t)) return false;
    // Swapping the arguments and taking cy - py measures clockwise from the top with y growing
    // downwards: a point straight to the right gives 90.
    float angle = std::atan2(px - cx, cy - py) / kDegrees;
    // Distance clockwise from start, wrapped to 0..360 so that an arc can cross twelve o'clock.
    // With start 350, a point at 10 gives 380, wrapped to 20. Adding 720 keeps the sum from going
    // negative for starts up to 540.
    float from = std::fmod(angle - start + 720.0f, 360.0f);
    return from <= sweep;
  });
}

bool Painter::Text(float x, float y, float size, char align, Rgba color, const std::string& fontPath,
                   const std::u32string& text, std::string* error) {
  // The library and the opened faces are shared by all painters and kept between calls, without
  // locking, so text must be drawn from one thread at a time.
  static FT_Library library = nullptr;
  static std::map<std::string, FT_Face> faces;
  if (!library && FT_Init_FreeType(&library)) return *error = "FreeType failed", false;
  FT_Face& face = faces[fontPath];
  if (!face && FT_New_Face(library, fontPath.c_str(), 0, &face)) return *error = "cannot open " + fontPath, false;
  // Set on each call because a cached face keeps the size of its last use. Fractions of a pixel
  // are dropped here.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  float width = 0;
  // A first pass adds up the advances, given in 1/64 pixel, since centring and right alignment
  // need the width before drawing. A character that fails to load is skipped in both passes.
  for (char32_t c : text) {
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT)) continue;
    width += static_cast<float>(face->glyph->advance.x) / 64.0f;
  }
  float pen = align == 'c' ? x - width / 2 : align == 'r' ? x - width : x;
  // The capital height centres the text on y.
  float capital = size * 0.36f;
  float baseline = y + capital;
  for (char32_t c : text) {
    if (FT_Load_Char(face, c, FT_LOAD_RENDER)) continue;
    FT_GlyphSlot g = face->glyph;
    // Only the glyph's position is rounded; the pen keeps its fraction, so rounding errors do not
    // add up along the text.
    int left = static_cast<int>(std::lround(pen)) + g->bitmap_left;
    // bitmap_top counts upwards from the baseline while y grows downwards, hence the subtraction.
    int top = static_cast<int>(std::lround(baseline)) - g->bitmap_top;
    for (unsigned row = 0; row < g->bitmap.rows; ++row)
      for (unsigned column = 0; column < g->bitmap.width; ++column) {
        // Rows are stepped by pitch, which may exceed the width. Each byte is a grey level that
        // serves as coverage.
        unsigned char value = g->bitmap.buffer[row * g->bitmap.pitch + column];
        if (value) Blend(left + static_cast<int>(column), top + static_cast<int>(row), color, value / 255.0f);
      }
    pen += static_cast<float>(g->advance.x) / 64.0f;
  }
  return true;
}

std::vector<uint32_t> Painter::Pixels() const {
  std::vector<uint32_t> out(pixels_.size());
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Rgba& p = pixels_[i];
    auto channel = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    uint32_t a = channel(p.a);
    // Decided on the rounded alpha, so a pixel too faint to reach 1 of 255 also loses its colour
    // and becomes the common transparent word.
    out[i] = a == 0 ? 0x00FFFFFFu : (a << 24 | channel(p.r) << 16 | channel(p.g) << 8 | channel(p.b));
  }
  return out;
}

}  // namespace Rescomp
