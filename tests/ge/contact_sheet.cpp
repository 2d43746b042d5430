// contact_sheet <out.png>: every compiled-in bitmap (each frame on its own)
// and every screen font, on one sheet, so that a person can look over the
// artwork. Translucent pictures lie on a checkerboard.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ge/ge.h"
#include "ge/GenScreenshot.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Fonts/Fonts.h"

namespace {

constexpr int32_t kSheetWidth = 1920;
constexpr int32_t kMargin = 12;
constexpr int32_t kGap = 4;
constexpr uint32_t kLabelColor = 0xFFB0B8C0;
// The final 0 ends the string for the text calls; 0xE9 is an accented e, the one character here
// outside ASCII.
const XChar kSample[] = {u'C', u'h', u'a', u'n', u'n', u'e', u'l', u' ', u'1', u'2', u'-', u'1', u' ', u'A',
                         u'b', 0xE9, u' ', u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', 0};

// Widens byte by byte, which suits ASCII labels, and adds the terminator. Callers pass data() of
// the temporary directly, which stays valid until the end of that call's full expression.
std::vector<XChar> Text(const std::string& text) {
  std::vector<XChar> out(text.begin(), text.end());
  out.push_back(0);
  return out;
}

// Holds either a bitmap or a font. The pointers are plain, so copies of an item share them; the
// drawing loop in main releases each one once, after its last use.
struct Item {
  std::string Label;
  GenBitmap* Bitmap = nullptr;  // null for a font sample
  GenFont* Font = nullptr;
  int32_t Width = 0, Height = 0;  // of the picture part
};

// Frames side by side, wrapped to the sheet.
void FrameLayout(const GenBitmap* b, int32_t* width, int32_t* height) {
  // With frames 96 wide, (1920 - 24 + 4) / 100 gives 19 per line; 40 frames then take 3 lines and
  // a width of 19 * 100 - 4 = 1896, just the space between the margins. A frame wider than the
  // sheet still gets a line to itself. The bitmap must have at least one frame, since perLine
  // divides below.
  int32_t frames = GenGetNoOfFrames(b);
  int32_t perLine = std::max<int32_t>(1, (kSheetWidth - 2 * kMargin + kGap) / (b->FrameWidth + kGap));
  perLine = std::min(perLine, frames);
  *width = perLine * (b->FrameWidth + kGap) - kGap;
  *height = ((frames + perLine - 1) / perLine) * (b->FrameHeight + kGap) - kGap;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: contact_sheet <font file> <out.png>\n");
    return 2;
  }
  // The final 0 leaves a value already set in the environment in place.
  setenv("TV_DFB_SYSTEM", "dummy", 0);
  GenInitGlyphCache(200000);
  GenRegisterFont(argv[1]);
  GenFont* label = GenLoadFont(static_cast<const GenFontResource*>(Fonts::SmallestFont.Entries[0].Value));
  if (!label) return 1;
  int32_t labelHeight = label->Ascent + label->Descent;

  std::vector<Item> items;
  for (int i = 0; i < Bitmaps::NoOfBitmaps; ++i) {
    const auto* constant = Bitmaps::AllBitmaps[i].Constant;
    for (uint32_t v = 0; v < constant->Count; ++v) {
      Item item;
      const auto* record = static_cast<const GenBitmapResource*>(constant->Entries[v].Value);
      item.Bitmap = GenLoadBitmap(record);
      if (!item.Bitmap) return 1;
      // Drops the first nine characters of the name; a shorter name would make substr throw
      // std::out_of_range.
      item.Label = std::string(Bitmaps::AllBitmaps[i].Name).substr(9);
      // The first entry gets no suffix; among the later ones key 1 is marked (fr) and any other
      // key (es).
      if (constant->Count > 1) item.Label += v == 0 ? "" : constant->Entries[v].Key == 1 ? " (fr)" : " (es)";
      FrameLayout(item.Bitmap, &item.Width, &item.Height);
      items.push_back(item);
    }
  }
  for (int i = 0; i < Fonts::NoOfFonts; ++i) {
    Item item;
    const auto* record = static_cast<const GenFontResource*>(Fonts::AllFonts[i].Constant->Entries[0].Value);
    item.Font = GenLoadFont(record);
    if (!item.Font) return 1;
    item.Label = std::string(Fonts::AllFonts[i].Name).substr(7) + " " + std::to_string(record->Faces[0].Height);
    item.Width = GenGetTextWidth(item.Font, kSample, 0, -1);
    item.Height = item.Font->Ascent + item.Font->Descent;
    items.push_back(item);
  }

  // Rows of items, each item its label above its picture.
  struct Place {
    int32_t X, Y;
  };
  // Positions are settled before the sheet exists, because its height follows from them. Entry i
  // belongs to items[i], so both vectors must keep the same order.
  std::vector<Place> places;
  int32_t x = kMargin, y = kMargin, rowHeight = 0;
  for (const Item& item : items) {
    int32_t w = std::max(item.Width, GenGetTextWidth(label, Text(item.Label).data(), 0, -1));
    int32_t h = labelHeight + 2 + item.Height;
    // The test on x keeps an item that is too wide at the start of its row; without it such an
    // item would wrap from an already empty row.
    if (x > kMargin && x + w > kSheetWidth - kMargin) {
      x = kMargin;
      y += rowHeight + 3 * kGap;
      rowHeight = 0;
    }
    places.push_back({x, y});
    x += w + 4 * kGap;
    rowHeight = std::max(rowHeight, h);
  }
  int32_t height = y + rowHeight + kMargin;

  GenBitmap* sheet = GenCreateBitmap(kSheetWidth, height, 0);
  if (!sheet) return 1;
  // An opaque ground goes first, then lighter 8 by 8 squares. The start column alternates between
  // 0 and 8 from one line of squares to the next.
  GenFillRectangle(sheet, nullptr, 0xFF101418, 0, 0, kSheetWidth, height, 0);
  for (int32_t cy = 0; cy < height; cy += 8)
    for (int32_t cx = (cy / 8) % 2 * 8; cx < kSheetWidth; cx += 16)
      GenFillRectangle(sheet, nullptr, 0xFF2A3038, cx, cy, cx + 8, cy + 8, 0);
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    Place at = places[i];
    // Text is placed by its baseline, so the ascent is added to bring the top of the letters to
    // at.Y.
    GenDrawText(sheet, nullptr, at.X, at.Y + label->Ascent, label, Text(item.Label).data(), 0, -1, kLabelColor, 1);
    int32_t top = at.Y + labelHeight + 2;
    if (item.Bitmap) {
      const GenBitmap* b = item.Bitmap;
      int32_t perLine = std::max<int32_t>(1, (item.Width + kGap) / (b->FrameWidth + kGap));
      for (int32_t f = 0; f < GenGetNoOfFrames(b); ++f) {
        int32_t fx = at.X + (f % perLine) * (b->FrameWidth + kGap);
        int32_t fy = top + (f / perLine) * (b->FrameHeight + kGap);
        GenCopyBitmapFrame(sheet, nullptr, item.Bitmap, f, fx, fy, 0, 0, b->FrameWidth, b->FrameHeight, 1, 255);
      }
      GenFreeBitmap(item.Bitmap);
    } else {
      GenDrawText(sheet, nullptr, at.X, top + item.Font->Ascent, item.Font, kSample, 0, -1, 0xFFFFFFFF, 1);
      GenFreeFont(item.Font);
    }
  }
  std::string error;
  // The result is kept until the bitmap, the label font and the glyph cache are released, so a
  // failed write cleans up as well.
  bool written = Gen::SaveBitmapPng(sheet, argv[2], &error);
  GenFreeBitmap(sheet);
  GenFreeFont(label);
  GenDoneGlyphCache();
  if (!written) {
    std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
    return 1;
  }
  std::printf("contact sheet written to %s (%d x %d)\n", argv[2], kSheetWidth, height);
  return 0;
}
