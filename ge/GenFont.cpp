/*
 * Loads fonts through the iType engine, rasterises their characters into a cache of glyphs, and
 * measures and wraps text with those glyphs. GenInitGlyphCache has to run first, since loading a
 * font with faces needs the engine. GenLoadGlyph serves measuring and wrapping alike: it returns a
 * locked glyph from the cache or renders a new one, and GenFreeGlyph only unlocks it. Memory is
 * reclaimed by Trim, at the start of a later load or at shutdown. Fonts loaded as shared are
 * parked in an idle list when freed and handed out again from there.
 */
#include "ge/GenFont.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>

#include "ge/GenBase.h"
#include "runtime/ewdebug.h"

FS_STATE* GenFontEngine = nullptr;
// The list runs from the most recently used glyph to the least recently used one, and both ends
// are null when it is empty. CachedGlyphs() holds the same glyphs by key, so adding or dropping
// one must change the list, the map and GenCacheSize together.
GenGlyph* GenCacheFirst = nullptr;
GenGlyph* GenCacheLast = nullptr;
// The sum of WeightOf over the cached glyphs. It can exceed GenMaxCacheSize while glyphs are
// locked or until the next Trim.
uint32_t GenCacheSize = 0;
uint32_t GenMaxCacheSize = 0;

namespace {

constexpr uint32_t kMinimumBudget = 4096;
constexpr uint32_t kEngineHeap = 1048000;
constexpr uint32_t kGlyphOverhead = 32;

uint32_t cacheHits = 0;
uint32_t cacheMisses = 0;

// a / b rounded to nearest; a remainder of exactly half rounds down.
int32_t RoundedQuotient(int32_t a, int32_t b) {
  // Font metrics with no vertical extent end up here with a divisor of 0 and yield a size of 0.
  if (b == 0) return 0;
  int32_t quotient = a / b;
  // 7 / 2 stays 3, as the remainder 1 is not above 1; 8 / 3 becomes 3, as the remainder 2 is.
  return (a % b > b / 2) ? quotient + 1 : quotient;
}

// Where each cached glyph is, by its font's ranges and its code: a screen
// of text looks up every character it draws or measures, and walking the
// cache for each went through most of it for a glyph used less often.
struct GlyphKey {
  // The address of the ranges, not of the GenFont: fonts loaded from the same ranges share glyphs,
  // and glyphs stay findable after their font is unloaded.
  const void* font;
  XChar code;
  bool operator==(const GlyphKey&) const = default;
};
struct GlyphKeyHash {
  size_t operator()(const GlyphKey& key) const {
    return std::hash<const void*>()(key.font) * 31 + key.code;
  }
};
std::unordered_map<GlyphKey, GenGlyph*, GlyphKeyHash>& CachedGlyphs() {
  static std::unordered_map<GlyphKey, GenGlyph*, GlyphKeyHash> glyphs;
  return glyphs;
}

uint32_t WeightOf(const GenGlyph* glyph) {
  // A 10 x 12 glyph weighs 32 + 120 = 152. Trim subtracts the same weight again, so Width and
  // Height must not change while a glyph is cached.
  return kGlyphOverhead + static_cast<uint32_t>(glyph->Width) * static_cast<uint32_t>(glyph->Height);
}

// Only takes the glyph out of the list; GenLoadGlyph relies on this to move a glyph to the front
// without touching the map or the size.
void Unlink(GenGlyph* glyph) {
  if (glyph->Prev) glyph->Prev->Next = glyph->Next; else GenCacheFirst = glyph->Next;
  if (glyph->Next) glyph->Next->Prev = glyph->Prev; else GenCacheLast = glyph->Prev;
  glyph->Next = glyph->Prev = nullptr;
}

void PushFront(GenGlyph* glyph) {
  glyph->Prev = nullptr;
  glyph->Next = GenCacheFirst;
  if (GenCacheFirst) GenCacheFirst->Prev = glyph; else GenCacheLast = glyph;
  GenCacheFirst = glyph;
}

// Drops unlocked glyphs from the least recently used end until the cache fits
// its budget; glyphs in use stay.
void Trim() {
  GenGlyph* glyph = GenCacheLast;
  while (glyph && GenCacheSize > GenMaxCacheSize) {
    // Read before the glyph may be freed, as its links are cleared and gone afterwards.
    GenGlyph* previous = glyph->Prev;
    if (glyph->LockCount == 0) {
      Unlink(glyph);
      CachedGlyphs().erase(GlyphKey{glyph->Font, glyph->Code});
      GenCacheSize -= std::min(GenCacheSize, WeightOf(glyph));
      std::free(glyph);
    }
    glyph = previous;
  }
}

// Characters that show nothing of their own even in a font that has them:
// controls and the invisible format marks. A character the font lacks that
// is none of these shows the replacement mark instead of vanishing.
bool ShowsNothing(XChar code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0x200B && code <= 0x200F) ||
         (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x2064) || code == 0xFEFF;
}

// The second half of a character beyond the 16-bit range: its first half
// already shows the one mark of the whole character.
bool IsSecondHalf(XChar code) { return code >= 0xDC00 && code <= 0xDFFF; }

// A hollow box standing on the baseline, about as tall as a capital letter:
// the mark of a character the font cannot draw. Glyph fields and coverage
// only; the caller links it into the cache.
GenGlyph* NewReplacementMark(const GenFont* font, XChar code) {
  const int32_t ascent = std::max<int32_t>(font->Ascent, 6);
  // An ascent of 20 gives a box 14 high and 10 wide with a stroke of 1, a bearing of 1 and an
  // advance of 12. The lower limits keep the box hollow at tiny sizes: an ascent of 6 or less
  // gives 5 x 4.
  const int32_t height = std::max<int32_t>((ascent * 7 + 5) / 10, 5);
  const int32_t width = std::max<int32_t>((height * 7 + 5) / 10, 4);
  const int32_t stroke = std::max<int32_t>(height / 10, 1);
  const int32_t bearing = std::max<int32_t>(height / 8, 1);
  auto* glyph = static_cast<GenGlyph*>(std::calloc(1, sizeof(GenGlyph) + static_cast<size_t>(width * height)));
  if (!glyph) return nullptr;
  glyph->Code = code;
  glyph->Font = font->Ranges;
  glyph->OriginX = static_cast<int16_t>(bearing);
  // Y grows downwards from the baseline, so the top edge is negative and the bottom edge lands on
  // 0.
  glyph->OriginY = static_cast<int16_t>(-height);
  glyph->Width = static_cast<int16_t>(width);
  glyph->Height = static_cast<int16_t>(height);
  glyph->AdvanceX = static_cast<int16_t>(width + 2 * bearing);
  // Full coverage on the scale that GenLoadGlyph unpacks: 0 to 15 for grey fonts, 0 or 1
  // otherwise.
  const uint8_t ink = font->Mode == GEN_FONT_MODE_GREY ? 15 : 1;
  uint8_t* out = GenGlyphPixels(glyph);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (y < stroke || y >= height - stroke || x < stroke || x >= width - stroke) out[y * width + x] = ink;
  return glyph;
}

// An empty glyph that takes no room.
GenGlyph* NewEmptyGlyph(const GenFont* font, XChar code) {
  // Zeroed memory leaves size and advance at 0. The glyph is still cached, so the engine is not
  // asked for this character again while it stays there.
  auto* glyph = static_cast<GenGlyph*>(std::calloc(1, sizeof(GenGlyph)));
  if (!glyph) return nullptr;
  glyph->Code = code;
  glyph->Font = font->Ranges;
  return glyph;
}

void AddToCache(GenGlyph* glyph) {
  // This first lock belongs to the caller of GenLoadGlyph, so no Trim can free the glyph before
  // the matching GenFreeGlyph.
  glyph->LockCount = 1;
  PushFront(glyph);
  CachedGlyphs()[GlyphKey{glyph->Font, glyph->Code}] = glyph;
  GenCacheSize += WeightOf(glyph);
}

int32_t TextLength(const XChar* text) {
  int32_t length = 0;
  while (text[length]) ++length;
  return length;
}

// The span [start, end) of count characters from start (0: all), within the text.
void TextSpan(const XChar* text, int32_t start, int32_t count, int32_t limit, int32_t* first, int32_t* end) {
  int32_t length = TextLength(text);
  if (start < 0) start = 0;
  // With the start clamped to the text, the end computed below can never fall before it.
  if (start > length) start = length;
  // The limit can be INT32_MAX, which is why start + count is added in 64 bits below. Start 5 with
  // count 0 in a text of 8 characters gives [5, 8).
  if (count <= 0) count = limit;
  *first = start;
  *end = static_cast<int32_t>(std::min<int64_t>(length, static_cast<int64_t>(start) + count));
}

// Shared fonts nobody uses, most recently let go of first; a screen that
// opens again finds its fonts loaded. Never destroyed, so that the fonts stay
// reachable until the engine is done.
constexpr size_t kIdleFonts = 16;
std::list<GenFont*>& IdleFonts() {
  static auto* fonts = new std::list<GenFont*>;
  return *fonts;
}

// Cached glyphs are left alone: they own copies of their pixels and do not point into the font.
void Unload(GenFont* font) {
  for (int32_t i = 0; i < font->NoOfFaces; ++i)
    if (font->Clients[i]) FS_end_client(font->Clients[i]);
  std::free(font->Clients);
  std::free(font);
}

}  // namespace

extern "C" {

void GenInitGlyphCache(uint32_t budget) {
  GenMaxCacheSize = std::max(budget, kMinimumBudget);
  // A repeated call changes only the budget and keeps the running engine with its registered
  // fonts.
  if (!GenFontEngine) GenFontEngine = FS_init(kEngineHeap);
  if (!GenFontEngine) GEN_ERROR(GEN_ERROR_NOT_INITIALIZED);
}

void GenDoneGlyphCache(void) {
  // Idle fonts hold engine clients, so they are unloaded before FS_exit ends the engine.
  for (GenFont* font : IdleFonts()) Unload(font);
  IdleFonts().clear();
  if (GenFontEngine) FS_exit(GenFontEngine);
  GenFontEngine = nullptr;
  // With a budget of 0, Trim walks the whole list and drops every glyph that is not locked.
  GenMaxCacheSize = 0;
  Trim();
}

void GenRegisterFont(const char* path) {
  FS_LONG result = GenFontEngine ? FS_add_font(GenFontEngine, nullptr, path, nullptr, 0) : ERR_NOT_INITIALIZED;
  if (result != SUCCESS)
    EwPrint("The registration of the font file '%s' is failed. The iType(R) font engine has raised the error code "
            "'%d'.\n",
            path ? path : "", static_cast<int>(result));
}

// Opens one engine client per face. A face whose font is unavailable is reported but does not fail
// the load; a client that cannot be created does, and everything made so far is undone. The caller
// gives the result back with GenFreeFont.
GenFont* GenLoadFont(const GenFontResource* resource) {
  if (!resource) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* font = static_cast<GenFont*>(std::calloc(1, sizeof(GenFont)));
  if (!font) {
    GEN_ERROR(GEN_ERROR_OUT_OF_MEMORY);
    return nullptr;
  }
  int32_t faces = std::max(resource->NoOfFaces, 0);
  // At least one slot is requested because calloc may return null for zero elements, which would
  // look like a failed allocation.
  font->Clients = static_cast<FS_STATE**>(std::calloc(static_cast<size_t>(std::max(faces, 1)), sizeof(FS_STATE*)));
  if (!font->Clients) {
    std::free(font);
    return nullptr;
  }
  font->Ranges = resource->Ranges;
  font->NoOfFaces = faces;
  font->NoOfRanges = std::max(resource->NoOfRanges, 0);
  font->Mode = resource->Mode ? *resource->Mode : 0;

  for (int32_t i = 0; i < faces; ++i) {
    const GenFontFace& face = resource->Faces[i];
    std::string name = face.Name ? face.Name : "";
    if (face.Bold) name += " Bold";
    if (face.Italic) name += " Italic";

    FS_STATE* client = GenFontEngine ? FS_new_client(GenFontEngine, 0) : nullptr;
    if (!client) {
      GEN_ERROR(GEN_ERROR_OUT_OF_MEMORY);
      for (int32_t j = 0; j < i; ++j)
        if (font->Clients[j]) FS_end_client(font->Clients[j]);
      std::free(font->Clients);
      std::free(font);
      return nullptr;
    }
    font->Clients[i] = client;

    FS_LONG result = FS_set_font(client, name.c_str());
    if (result != SUCCESS) {
      EwPrint("The font '%s' is not available. The iType(R) font engine has raised the error code '%d'. Ensure, "
              "that the font is installed and registered properly by the font engine.\n",
              name.c_str(), static_cast<int>(result));
      // The face keeps its client, so the indices in the ranges still match, but it adds nothing
      // to the font's metrics.
      continue;
    }
    FONT_METRICS metrics;
    if (FS_font_metrics(client, &metrics) != SUCCESS) continue;
    int32_t em = metrics.unitsPerEm;
    int32_t ascender = metrics.ascender;
    int32_t descender = metrics.descender;
    int32_t gap = metrics.lineGap;
    // The descender is negative below the baseline, so subtracting it gives the full height of the
    // face.
    int32_t extent = ascender - descender;
    // Prefers the Windows Unicode character map and falls back to the Macintosh Roman one.
    if (FS_set_cmap(client, 3, 1) != SUCCESS) FS_set_cmap(client, 1, 0);

    int32_t height = face.Height;
    // face.Height covers ascender to descender, while the engine scales by the em. With em 2048,
    // ascender 1900, descender -500 and height 30, the extent is 2400 and the vertical scale 61440
    // / 2400, rounded to 26; ascent and descent become 24 and 6.
    int32_t vertical = RoundedQuotient(em * height, extent);
    double scaled = static_cast<double>(vertical) * face.Scale;
    int32_t horizontal = static_cast<int32_t>(scaled);
    if (scaled - horizontal > 0.5) ++horizontal;
    // The scale is passed in 16.16 fixed point; the two zeros leave out any slant.
    FS_set_scale(client, horizontal << 16, 0, 0, vertical << 16);

    // Each metric is the largest among the faces, so that one line height suits them all.
    font->Ascent = static_cast<int16_t>(std::max<int32_t>(font->Ascent, RoundedQuotient(ascender * height, extent)));
    font->Descent =
        static_cast<int16_t>(std::max<int32_t>(font->Descent, RoundedQuotient(-descender * height, extent)));
    font->Leading = static_cast<int16_t>(std::max<int32_t>(font->Leading, RoundedQuotient(gap * height, extent)));
  }
  return font;
}

GenFont* GenLoadSharedFont(const GenFontResource* resource) {
  std::list<GenFont*>& idle = IdleFonts();
  for (auto at = idle.begin(); at != idle.end(); ++at) {
    // Only idle fonts are in the list, so a resource requested again while its font is in use gets
    // a second GenFont; the two still share cached glyphs.
    if ((*at)->Shared != resource) continue;
    GenFont* font = *at;
    idle.erase(at);
    return font;
  }
  GenFont* font = GenLoadFont(resource);
  if (font) font->Shared = resource;
  return font;
}

void GenFreeFont(GenFont* font) {
  if (!font) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return;
  }
  // Fonts from plain GenLoadFont have no Shared resource to be found by, and without an engine
  // none are kept for later.
  if (!font->Shared || !GenFontEngine) {
    Unload(font);
    return;
  }
  std::list<GenFont*>& idle = IdleFonts();
  idle.push_front(font);
  // The newcomer goes in front first, so a seventeenth idle font pushes out the one let go of
  // longest ago.
  if (idle.size() > kIdleFonts) {
    Unload(idle.back());
    idle.pop_back();
  }
}

// Returns the glyph locked, and each successful call needs its own GenFreeGlyph. Null means a bad
// argument, a character that shows nothing, or a face or memory that could not be had.
GenGlyph* GenLoadGlyph(GenFont* font, XChar code) {
  if (!font || code == 0) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Trimming comes before the lookup, so no glyph found below can be freed by this call.
  Trim();
  if (auto found = CachedGlyphs().find(GlyphKey{font->Ranges, code}); found != CachedGlyphs().end()) {
    GenGlyph* glyph = found->second;
    Unlink(glyph);
    PushFront(glyph);
    ++glyph->LockCount;
    ++cacheHits;
    return glyph;
  }
  ++cacheMisses;

  // A character outside every range goes unchanged to face 0. The binary search needs the ranges
  // sorted by code and free of overlaps. A range 0x41 to 0x5A with offset 0x100 turns 0x43 into
  // 0x143.
  uint32_t engineCode = code;
  int32_t faceIndex = 0;
  int32_t low = 0;
  int32_t high = font->NoOfRanges - 1;
  while (low <= high) {
    int32_t middle = (low + high) / 2;
    const GenCharRange& range = font->Ranges[middle];
    if (code < range.First) {
      high = middle - 1;
    } else if (code > range.Last) {
      low = middle + 1;
    } else {
      engineCode = static_cast<uint32_t>(static_cast<int32_t>(code) + range.Offset);
      faceIndex = range.Face;
      break;
    }
  }
  if (faceIndex < 0 || faceIndex >= font->NoOfFaces) return nullptr;
  FS_STATE* client = font->Clients[faceIndex];
  if (!client) return nullptr;
  bool grey = font->Mode == GEN_FONT_MODE_GREY;
  FS_GLYPHMAP* map = grey ? FS_get_graymap(client, engineCode) : FS_get_bitmap(client, engineCode);
  if (!map) {
    // A character the face does not have is shown by a mark, never dropped:
    // a name in a script the font lacks still shows how many characters it
    // has and where. Measuring loads the same glyph, so widths match drawing.
    if (FS_error(client) != ERR_GLYPH_NOT_FOUND || ShowsNothing(code)) return nullptr;
    GenGlyph* glyph = IsSecondHalf(code) ? NewEmptyGlyph(font, code) : NewReplacementMark(font, code);
    if (!glyph) {
      GEN_ERROR(GEN_ERROR_OUT_OF_MEMORY);
      return nullptr;
    }
    AddToCache(glyph);
    return glyph;
  }

  // A blank such as a space may have no pixels; its glyph then carries only the advance.
  size_t pixels = static_cast<size_t>(std::max<int>(map->width, 0)) * std::max<int>(map->height, 0);
  auto* glyph = static_cast<GenGlyph*>(std::calloc(1, sizeof(GenGlyph) + pixels));
  if (!glyph) {
    FS_free_char(client, map);
    GEN_ERROR(GEN_ERROR_OUT_OF_MEMORY);
    return nullptr;
  }
  glyph->Code = code;
  glyph->Font = font->Ranges;
  glyph->OriginX = map->lo_x;
  // Converts the engine's upward rows to downward ones: a top row of 13 gives -14, so a glyph 14
  // rows high ends on the baseline.
  glyph->OriginY = static_cast<int16_t>(-map->hi_y - 1);
  glyph->Width = pixels ? map->width : 0;
  glyph->Height = pixels ? map->height : 0;
  glyph->AdvanceX = map->dx;
  glyph->AdvanceY = static_cast<int16_t>(-map->dy);
  uint8_t* out = GenGlyphPixels(glyph);
  for (int y = 0; y < glyph->Height; ++y) {
    const FS_BYTE* row = map->bits + static_cast<ptrdiff_t>(y) * map->bpl;
    for (int x = 0; x < glyph->Width; ++x) {
      // Unpacks to one byte per pixel, leftmost pixel in the highest bits. At 4 bits, x = 3 is the
      // low half of byte 1; at 1 bit, x = 10 is bit 5 of byte 1.
      int value = map->bitsPerPixel == 4 ? ((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4))
                                         : ((row[x >> 3] >> (7 - (x & 7))) & 1);
      *out++ = static_cast<uint8_t>(value);
    }
  }
  FS_free_char(client, map);
  AddToCache(glyph);
  return glyph;
}

void GenFreeGlyph(GenGlyph* glyph) {
  if (!glyph || glyph->LockCount <= 0) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return;
  }
  // The glyph stays cached even at zero locks; Trim frees it once the budget requires it.
  --glyph->LockCount;
}

int32_t GenGetTextWidth(GenFont* font, const XChar* text, int32_t start, int32_t count) {
  if (!font || !text) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return 0;
  }
  int32_t first = 0;
  int32_t end = 0;
  TextSpan(text, start, count, INT32_MAX, &first, &end);
  int32_t width = 0;
  for (int32_t i = first; i < end; ++i) {
    // A character without a glyph adds no width and reports nothing here.
    if (GenGlyph* glyph = GenLoadGlyph(font, text[i])) {
      width += glyph->AdvanceX;
      GenFreeGlyph(glyph);
    }
  }
  return width;
}

void GenGetTextSize(GenFont* font, const XChar* text, int32_t start, int32_t count, XRect* result) {
  if (!font || !text || !result) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return;
  }
  // Starts inside out so that the first glyph sets all four edges; a text that yields no glyph
  // returns these values as they are.
  int32_t x1 = 0xFFFF, y1 = 0xFFFF, x2 = -0xFFFF, y2 = -0xFFFF;
  int32_t penX = 0, penY = 0;
  int32_t first = 0;
  int32_t end = 0;
  TextSpan(text, start, count, 0xFFFF, &first, &end);
  for (int32_t i = first; i < end; ++i) {
    GenGlyph* glyph = GenLoadGlyph(font, text[i]);
    if (!glyph) {
      GEN_ERROR(GEN_ERROR_OPERATION_FAILED);
      continue;
    }
    int32_t left = penX + glyph->OriginX;
    int32_t top = penY + glyph->OriginY;
    x1 = std::min(x1, left);
    y1 = std::min(y1, top);
    x2 = std::max(x2, left + glyph->Width);
    y2 = std::max(y2, top + glyph->Height);
    penX += glyph->AdvanceX;
    penY += glyph->AdvanceY;
    GenFreeGlyph(glyph);
  }
  *result = XRect{{x1, y1}, {x2, y2}};
}

// Wraps text into one zero-terminated buffer: the line count, then for each line its record
// length, the characters it consumes and the characters it shows. "ab cd", wrapped after the
// blank, gives 2, 4, 3, a, b, 4, 2, c, d, 0. The caller frees it with GenFreeMultilineText.
uint16_t* GenCreateMultilineText(GenFont* font, const XChar* text, int32_t start, int32_t width, int32_t height) {
  if (!font || !text) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  int32_t first = 0;
  int32_t end = 0;
  TextSpan(text, start, 0, INT32_MAX, &first, &end);
  size_t n = static_cast<size_t>(end - first);
  // Every line consumes at least one character, so n characters need at most 2n header words and n
  // text words, plus the line count and the terminator.
  auto* buffer = static_cast<uint16_t*>(std::calloc(3 * n + 2, sizeof(uint16_t)));
  if (!buffer) {
    GEN_ERROR(GEN_ERROR_OUT_OF_MEMORY);
    return nullptr;
  }
  int32_t lineHeight = font->Ascent + font->Descent + font->Leading;
  size_t out = 1;
  int32_t lines = 0;
  int32_t position = first;
  // A line is included when its top lies above the height, so the last one may be cut: height 50
  // with 20 per line gives 3 lines.
  while (height > 0 && position < end && static_cast<int64_t>(lines) * lineHeight < height) {
    int32_t lineStart = position;
    int32_t lineEnd = end;
    int32_t lastBlank = -1;
    int32_t sum = 0;
    bool stop = false;
    for (int32_t i = lineStart; i < end; ++i) {
      XChar c = text[i];
      if (c == 10) {
        lineEnd = i + 1;
        break;
      }
      int32_t advance = 0;
      if (GenGlyph* glyph = GenLoadGlyph(font, c)) {
        advance = glyph->AdvanceX;
        GenFreeGlyph(glyph);
      }
      // Blanks never cause a wrap; they may run past the width, as trailing ones are cut off
      // below.
      if (c != 32 && sum + advance > width) {
        if (i == lineStart) {
          // Not even one character fits, so the layout ends here instead of repeating an empty
          // line forever.
          stop = true;
        } else {
          // Breaks after the last blank, or inside the word when the line has none.
          lineEnd = lastBlank >= 0 ? lastBlank + 1 : i;
        }
        break;
      }
      if (c == 32) lastBlank = i;
      sum += advance;
    }
    if (stop) break;
    // Trailing blanks and the line feed leave the shown text but still count as consumed, so
    // positions in the source can be followed. "ab" with a blank and a line feed gives 5, 4, a, b,
    // 10.
    int32_t kept = lineEnd;
    bool lineBreak = false;
    while (kept > lineStart && (text[kept - 1] == 32 || text[kept - 1] == 10)) {
      if (text[kept - 1] == 10) lineBreak = true;
      --kept;
    }
    int32_t keptCount = kept - lineStart;
    buffer[out++] = static_cast<uint16_t>(2 + keptCount + (lineBreak ? 1 : 0));
    buffer[out++] = static_cast<uint16_t>(lineEnd - lineStart);
    for (int32_t i = lineStart; i < kept; ++i) buffer[out++] = text[i];
    if (lineBreak) buffer[out++] = 10;
    ++lines;
    position = lineEnd;
  }
  buffer[out] = 0;
  buffer[0] = static_cast<uint16_t>(lines);
  return buffer;
}

void GenFreeMultilineText(uint16_t* buffer) {
  if (!buffer) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return;
  }
  std::free(buffer);
}

void GenGetGlyphCacheStatistic(uint32_t* hits, uint32_t* misses) {
  if (hits) *hits = cacheHits;
  if (misses) *misses = cacheMisses;
}

void GenResetGlyphCacheStatistic(void) { cacheHits = cacheMisses = 0; }

}  // extern "C"
