/*
 * Offers a font engine interface on top of FreeType. FS_init makes an engine that owns the
 * library, the list of registered fonts and a memory budget for glyphs; FS_new_client makes
 * clients that share them, each with a face of its own. A client must choose a font and then a
 * scale before it asks for glyphs, and choosing a font drops the scale. Glyph maps are charged to
 * the engine's budget until FS_free_char returns them. An engine that has exited lives on until
 * its last client ends.
 */
#include "platform/fs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#ifndef TV_RESIDENT_FONT_DIR
#define TV_RESIDENT_FONT_DIR ""
#endif

namespace {

// Holds either a path or a pointer to font data. The data is not copied, so its owner must keep it
// alive while the font is registered or a client still has a face opened from it.
struct RegisteredFont {
  std::vector<std::string> names;
  std::string path;
  const FS_BYTE* memory = nullptr;
  FS_ULONG size = 0;
  long faceIndex = 0;
};

// Face names the screens ask for and the family that stands for each on this
// set; a style suffix (" Bold", " Italic") is kept.
const std::pair<const char*, const char*> kAliases[] = {
    {"TiresiasScreenfont", "Tiresias PCfont"},
    {"Arial", "Liberation Sans"},
};

}  // namespace

// One type serves as engine and client; a non-null engine pointer marks a client. The entry points
// test it to refuse a handle of the wrong kind, and FS_error reads the last code from either.
struct FsState {
  FsState* engine = nullptr;  // null for the engine itself
  FS_LONG error = SUCCESS;
  // engine
  FT_Library library = nullptr;
  FS_ULONG heapSize = 0;
  // Sum of the sizes of the glyph maps not yet freed, over all clients; Render keeps it within
  // heapSize.
  FS_ULONG heapUsed = 0;
  bool exited = false;
  std::vector<RegisteredFont> fonts;
  std::set<FsState*> clients;
  // client
  FT_Face face = nullptr;
  bool scaled = false;
};

namespace {

// Records a result and hands it back, so one return statement does both. It is used with SUCCESS
// too, which clears an earlier error, and it accepts a null state.
FS_LONG Fail(FsState* s, FS_LONG code) {
  if (s) s->error = code;
  return code;
}

// Call only when no client is left: FT_Done_FreeType also destroys the faces opened from the
// library.
void FreeEngine(FsState* engine) {
  if (engine->library) FT_Done_FreeType(engine->library);
  delete engine;
}

// Joins family and style, as in "Liberation Sans" and "Bold" to "Liberation Sans Bold". The four
// plain styles add nothing, so a regular face is found by its family alone.
std::string FullName(FT_Face face) {
  std::string family = face->family_name ? face->family_name : "";
  std::string style = face->style_name ? face->style_name : "";
  if (style.empty() || style == "Regular" || style == "Normal" || style == "Book") return family;
  return family + " " + style;
}

std::string Resolve(const std::string& requested) {
  for (const auto& alias : kAliases) {
    size_t length = std::strlen(alias.first);
    // The name must end or continue with a space after the alias: "Arial Bold" becomes "Liberation
    // Sans Bold", while "ArialBlack" is left as it is.
    if (requested.compare(0, length, alias.first) == 0 &&
        (requested.size() == length || requested[length] == ' '))
      return alias.second + requested.substr(length);
  }
  return requested;
}

FT_Error OpenFace(FT_Library library, const RegisteredFont& font, FT_Face* face) {
  if (font.memory)
    return FT_New_Memory_Face(library, font.memory, static_cast<FT_Long>(font.size), font.faceIndex, face);
  return FT_New_Face(library, font.path.c_str(), font.faceIndex, face);
}

// Opens the face once to prove that it can be read and to learn its names, then closes it; clients
// open their own later. A given name replaces the font's own names, otherwise both its PostScript
// name and its full name are registered.
FS_LONG AddFont(FsState* state, const char* name, const char* path, const FS_BYTE* memory, FS_ULONG size) {
  RegisteredFont font;
  if (path) font.path = path;
  font.memory = memory;
  font.size = size;
  FT_Face face = nullptr;
  FT_Error error = OpenFace(state->library, font, &face);
  if (error == FT_Err_Cannot_Open_Resource) return Fail(state, ERR_FILE_OPEN);
  if (error) return Fail(state, ERR_FONT_FORMAT);
  if (name && *name) {
    font.names.push_back(name);
  } else {
    if (const char* postscript = FT_Get_Postscript_Name(face)) font.names.push_back(postscript);
    font.names.push_back(FullName(face));
  }
  FT_Done_Face(face);
  state->fonts.push_back(std::move(font));
  return Fail(state, SUCCESS);
}

// Fonts that belong to the set itself and are there without registration.
void AddResidentFonts(FsState* state) {
  std::string directory = TV_RESIDENT_FONT_DIR;
  // The environment variable takes precedence over the directory built in.
  if (const char* configured = std::getenv("TV_RESIDENT_FONT_DIR")) directory = configured;
  if (directory.empty()) return;
  for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
                           "LiberationSans-BoldItalic.ttf"}) {
    std::string path = directory + "/" + file;
    AddFont(state, nullptr, path.c_str(), nullptr, 0);
  }
  // A resident file that cannot be opened is skipped, and its error must not show as the state of
  // a new engine.
  state->error = SUCCESS;
}

// Loads a glyph at the client's current font and scale and copies it into one block, header first
// and rows after. Grey maps hold 4 bits a pixel, the others 1. Failure gives null and leaves the
// reason for FS_error; the caller returns the block through FS_free_char.
FS_GLYPHMAP* Render(FsState* client, FS_ULONG code, bool grey) {
  if (!client || !client->engine) return nullptr;
  if (!client->face) return Fail(client, ERR_NO_CURRENT_FONT), nullptr;
  if (!client->scaled) return Fail(client, ERR_NO_CURRENT_SCALE), nullptr;
  FT_UInt index = FT_Get_Char_Index(client->face, code);
  if (index == 0) return Fail(client, ERR_GLYPH_NOT_FOUND), nullptr;
  FT_Int32 flags = FT_LOAD_RENDER | (grey ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
  if (FT_Load_Glyph(client->face, index, flags)) return Fail(client, ERR_RASTER), nullptr;
  FT_GlyphSlot slot = client->face->glyph;
  const FT_Bitmap& source = slot->bitmap;
  int width = static_cast<int>(source.width);
  int height = static_cast<int>(source.rows);
  // Rows are rounded up to whole bytes: 5 pixels take 3 bytes in grey and 1 byte in monochrome.
  int bpl = grey ? (width + 1) / 2 : (width + 7) / 8;
  size_t bytes = sizeof(FS_GLYPHMAP) + static_cast<size_t>(bpl) * height;
  FsState* engine = client->engine;
  // The header counts towards the budget as well, so a glyph without pixels, such as a space,
  // still uses some of it.
  if (engine->heapUsed + bytes > engine->heapSize) return Fail(client, ERR_MALLOC_FAIL), nullptr;
  auto* map = static_cast<FS_GLYPHMAP*>(std::calloc(1, bytes));
  if (!map) return Fail(client, ERR_MALLOC_FAIL), nullptr;
  engine->heapUsed += static_cast<FS_ULONG>(bytes);  // bounded by heapSize above
  map->size = static_cast<FS_LONG>(bytes);
  map->bits = reinterpret_cast<FS_BYTE*>(map + 1);
  map->lo_x = static_cast<FS_SHORT>(slot->bitmap_left);
  // bitmap_top counts rows from the baseline to the upper edge, so the topmost row itself lies one
  // lower: 10 gives 9.
  map->hi_y = static_cast<FS_SHORT>(slot->bitmap_top - 1);
  // Advances come in 64ths of a pixel and are rounded to the nearest: 620 gives (620 + 32) >> 6 =
  // 10.
  map->dx = static_cast<FS_SHORT>((slot->advance.x + 32) >> 6);
  map->dy = static_cast<FS_SHORT>((slot->advance.y + 32) >> 6);
  map->width = static_cast<FS_SHORT>(width);
  map->height = static_cast<FS_SHORT>(height);
  map->bpl = static_cast<FS_SHORT>(bpl);
  map->bitsPerPixel = grey ? 4 : 1;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = source.buffer + static_cast<ptrdiff_t>(y) * source.pitch;
    FS_BYTE* out = map->bits + static_cast<size_t>(y) * bpl;
    if (grey) {
      for (int x = 0; x < width; ++x) {
        // A font's embedded bitmap may arrive as single bits even for a grey request; a set bit
        // becomes 15. Otherwise 0-255 is scaled to 0-15 with rounding, so 128 gives 2047 / 255 =
        // 8.
        unsigned level = source.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 15
                                                                  : (row[x] * 15u + 127u) / 255u;
        // The left pixel of each pair goes into the high four bits. The OR relies on the block
        // being zeroed by calloc.
        out[x >> 1] |= static_cast<FS_BYTE>((x & 1) ? level : level << 4);
      }
    } else {
      // Copies bpl bytes, not the source pitch, which may include padding.
      std::memcpy(out, row, static_cast<size_t>(bpl));
    }
  }
  Fail(client, SUCCESS);
  return map;
}

}  // namespace

extern "C" {

FS_STATE* FS_init(FS_ULONG heapSize) {
  auto* state = new (std::nothrow) FsState;
  if (!state) return nullptr;
  if (FT_Init_FreeType(&state->library)) {
    delete state;
    return nullptr;
  }
  state->heapSize = heapSize;
  AddResidentFonts(state);
  return state;
}

FS_LONG FS_exit(FS_STATE* state) {
  // The engine stays allocated while clients exist, so the exited flag is what refuses a second
  // exit during that time.
  if (!state || state->engine || state->exited) return Fail(state, ERR_BAD_ARGUMENT);
  state->exited = true;
  // Clients still held by their owners end later; the library stays for them.
  if (state->clients.empty()) FreeEngine(state);
  // Returned without Fail, because the state may just have been freed.
  return SUCCESS;
}

FS_LONG FS_add_font(FS_STATE* state, const char* name, const char* path, const FS_BYTE* memory, FS_ULONG size) {
  if (!state || state->engine) return Fail(state, ERR_BAD_ARGUMENT);
  if (state->exited) return Fail(state, ERR_NOT_INITIALIZED);
  if (!path && !memory) return Fail(state, ERR_BAD_ARGUMENT);
  return AddFont(state, name, path, memory, size);
}

// Removes the first font registered under the name. Clients using it keep their own open face and
// are not disturbed.
FS_LONG FS_delete_font(FS_STATE* state, const char* name) {
  if (!state || state->engine || !name) return Fail(state, ERR_BAD_ARGUMENT);
  auto& fonts = state->fonts;
  auto found = std::find_if(fonts.begin(), fonts.end(), [&](const RegisteredFont& font) {
    return std::find(font.names.begin(), font.names.end(), name) != font.names.end();
  });
  if (found == fonts.end()) return Fail(state, ERR_FONT_NOT_FOUND);
  fonts.erase(found);
  return Fail(state, SUCCESS);
}

// The second argument is ignored: clients have no budget of their own and draw on the engine's.
FS_STATE* FS_new_client(FS_STATE* state, FS_ULONG) {
  if (!state || state->engine || state->exited) return nullptr;
  auto* client = new (std::nothrow) FsState;
  if (!client) return Fail(state, ERR_MALLOC_FAIL), nullptr;
  client->engine = state;
  state->clients.insert(client);
  return client;
}

FS_LONG FS_end_client(FS_STATE* client) {
  if (!client || !client->engine) return ERR_BAD_ARGUMENT;
  FsState* engine = client->engine;
  if (client->face) FT_Done_Face(client->face);
  engine->clients.erase(client);
  delete client;
  // Completes an FS_exit that was put off because clients were still open.
  if (engine->exited && engine->clients.empty()) FreeEngine(engine);
  return SUCCESS;
}

// Takes the first font, in order of registration, that bears the requested name or the name its
// alias stands for. The new face is opened before the old one is closed, so a failure leaves the
// client's font and scale as they were.
FS_LONG FS_set_font(FS_STATE* client, const char* name) {
  if (!client || !client->engine || !name) return Fail(client, ERR_BAD_ARGUMENT);
  FsState* engine = client->engine;
  std::string wanted = Resolve(name);
  for (const RegisteredFont& font : engine->fonts) {
    bool match = std::find(font.names.begin(), font.names.end(), name) != font.names.end() ||
                 std::find(font.names.begin(), font.names.end(), wanted) != font.names.end();
    if (!match) continue;
    FT_Face face = nullptr;
    if (OpenFace(engine->library, font, &face)) return Fail(client, ERR_FILE_OPEN);
    if (client->face) FT_Done_Face(client->face);
    client->face = face;
    // A newly opened face has no size yet, so glyphs are refused until FS_set_scale is called
    // again.
    client->scaled = false;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    return Fail(client, SUCCESS);
  }
  return Fail(client, ERR_FONT_NOT_FOUND);
}

FS_LONG FS_font_metrics(FS_STATE* client, FONT_METRICS* metrics) {
  if (!client || !client->engine || !metrics) return Fail(client, ERR_BAD_ARGUMENT);
  if (!client->face) return Fail(client, ERR_NO_CURRENT_FONT);
  FT_Face face = client->face;
  std::memset(metrics, 0, sizeof *metrics);
  metrics->unitsPerEm = face->units_per_EM;
  // Held to 65535 so that a larger count does not wrap in the 16-bit field.
  metrics->numGlyphs = static_cast<FS_USHORT>(std::min<FT_Long>(face->num_glyphs, 0xFFFF));
  metrics->xMin = static_cast<FS_SHORT>(face->bbox.xMin);
  metrics->yMin = static_cast<FS_SHORT>(face->bbox.yMin);
  metrics->xMax = static_cast<FS_SHORT>(face->bbox.xMax);
  metrics->yMax = static_cast<FS_SHORT>(face->bbox.yMax);
  metrics->ascender = face->ascender;
  metrics->descender = face->descender;
  // The descender is negative below the baseline: height 2500, ascender 1900 and descender -500
  // leave a gap of 100. A negative gap is reported as 0.
  int gap = face->height - (face->ascender - face->descender);
  metrics->lineGap = static_cast<FS_USHORT>(std::max(gap, 0));
  return Fail(client, SUCCESS);
}

// Changes only this client's current face; the next FS_set_font selects the Unicode map again.
FS_LONG FS_set_cmap(FS_STATE* client, FS_USHORT platform, FS_USHORT encoding) {
  if (!client || !client->engine) return Fail(client, ERR_BAD_ARGUMENT);
  if (!client->face) return Fail(client, ERR_NO_CURRENT_FONT);
  for (int i = 0; i < client->face->num_charmaps; ++i) {
    FT_CharMap map = client->face->charmaps[i];
    if (map->platform_id == platform && map->encoding_id == encoding) {
      FT_Set_Charmap(client->face, map);
      return Fail(client, SUCCESS);
    }
  }
  return Fail(client, ERR_CMAP_UNSUPPORTED);
}

FS_LONG FS_set_scale(FS_STATE* client, FS_FIXED s00, FS_FIXED s01, FS_FIXED s10, FS_FIXED s11) {
  if (!client || !client->engine) return Fail(client, ERR_BAD_ARGUMENT);
  if (!client->face) return Fail(client, ERR_NO_CURRENT_FONT);
  // Sizes below one pixel or above a screen make no glyphs worth having.
  if (s00 < 0x10000 || s11 < 0x10000 || s00 > (2048 << 16) || s11 > (2048 << 16)) return Fail(client, ERR_BAD_SCALE);
  // The size carries s00 and s11, so the matrix holds only the slant: s01 divided by s11 and s10
  // by s00, in 16.16. The 64-bit product keeps the multiplication from overflowing.
  FT_Matrix shear = {0x10000, static_cast<FT_Fixed>(static_cast<int64_t>(s01) * 0x10000 / s11),
                     static_cast<FT_Fixed>(static_cast<int64_t>(s10) * 0x10000 / s00), 0x10000};
  // Shifting by 10 turns 16.16 into the 26.6 units FreeType expects, and at 72 dpi a point is a
  // pixel: 24 pixels, 0x180000, become 1536 = 24 * 64.
  if (FT_Set_Char_Size(client->face, s00 >> 10, s11 >> 10, 72, 72)) return Fail(client, ERR_BAD_SCALE);
  // The transform stays with the face, so an upright scale passes null to clear an earlier slant.
  FT_Set_Transform(client->face, (s01 || s10) ? &shear : nullptr, nullptr);
  client->scaled = true;
  return Fail(client, SUCCESS);
}

FS_BITMAP* FS_get_bitmap(FS_STATE* client, FS_ULONG code) { return Render(client, code, false); }

FS_GRAYMAP* FS_get_graymap(FS_STATE* client, FS_ULONG code) { return Render(client, code, true); }

FS_LONG FS_free_char(FS_STATE* client, void* map) {
  if (!client || !client->engine || !map) return Fail(client, ERR_BAD_ARGUMENT);
  auto* glyph = static_cast<FS_GLYPHMAP*>(map);
  FsState* engine = client->engine;
  // Gives back the size stored in the header, so the caller must leave that field alone. The
  // minimum stops the unsigned total from wrapping below zero.
  engine->heapUsed -= std::min<FS_ULONG>(engine->heapUsed, static_cast<FS_ULONG>(glyph->size));
  std::free(glyph);
  return Fail(client, SUCCESS);
}

FS_LONG FS_error(FS_STATE* stateOrClient) { return stateOrClient ? stateOrClient->error : ERR_NOT_INITIALIZED; }

}  // extern "C"
