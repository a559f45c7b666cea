// The system's fonts: handles made from LOGFONT records, each a FreeType face found through
// fontconfig at the record's size and style, measured and rasterised bi-level.
#include "quelso2/qsysfont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "mz8suite/features/mz8_ttf.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qreset.h"

namespace {

// Turns a font record into a handle: fontconfig picks a file, FreeType opens it from memory, and
// size_font fixes the pixel sizes and line rows once. Measuring and rasterising then set that size
// on the face and load one glyph at a time into its single slot, so a glyph must be used before
// the next is loaded. Both move by advance_of, which keeps the measured width and the drawn text
// in step. Handles own their faces, while the file bytes are shared between faces opened from the
// same path.
constexpr const char* kSystemFace = "DejaVu Sans";
// The data tree's copy of the system face, for a system whose font configuration finds none.
constexpr const char* kTreeFace = "fonts\\Lucida_1.ttf";
constexpr int32_t kDefaultCellHeight = 16;
constexpr int32_t kMaxPpem = 1000;  // larger sizes are taken at this size

// Windows-1252 bytes 0x80 to 0x9F as Unicode; the five unassigned bytes keep their code.
constexpr uint16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

uint32_t unicode_of(uint8_t c) { return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c; }

// Three bytes are enough, since unicode_of gives nothing above 0xFFFF. Byte 0x80 is U+20AC and
// becomes E2 82 AC.
std::string utf8_of(std::string_view cp1252) {
  std::string out;
  for (char ch : cp1252) {
    const uint32_t u = unicode_of(uint8_t(ch));
    if (u < 0x80) {
      out += char(u);
    } else if (u < 0x800) {
      out += char(0xC0 | (u >> 6));
      out += char(0x80 | (u & 0x3F));
    } else {
      out += char(0xE0 | (u >> 12));
      out += char(0x80 | ((u >> 6) & 0x3F));
      out += char(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// Started on first use; a failed start stays null and is not tried again. Nothing here shuts the
// library down, so faces freed at program end still have it.
FT_Library engine() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return lib;
}

// The file and face index fontconfig offers for a family and style; empty when it has none.
std::string match_file(const std::string& family, bool bold, bool italic, int& index) {
  // The library's configuration is loaded once and released when the program ends.
  static const struct Config {
    bool ready = FcInit();
    ~Config() {
      if (ready) FcFini();
    }
  } config;
  if (!config.ready) return {};
  FcPattern* p = FcPatternCreate();
  if (!p) return {};
  const std::string utf8 = utf8_of(family);
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions to have run on the pattern. It then gives the nearest
  // font rather than an exact one, so an unknown family usually still yields a file.
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, p, &result);
  std::string file;
  if (m) {
    FcChar8* f = nullptr;
    // f points into m, so the path is copied before m is destroyed.
    if (FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch && f) file = reinterpret_cast<const char*>(f);
    if (FcPatternGetInteger(m, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    FcPatternDestroy(m);
  }
  FcPatternDestroy(p);
  return file;
}

// The destructor body runs before the members are destroyed, so the bytes are still there while
// FreeType closes the face.
struct Face {
  std::shared_ptr<std::vector<uint8_t>> bytes;  // FreeType reads the face from here
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

// The file contents by internal path, shared by the handles made of one file.
std::map<std::string, std::weak_ptr<std::vector<uint8_t>>> g_files;

std::unique_ptr<Face> open_face(const std::string& internal_path, int index) {
  // The map holds weak pointers: the bytes live as long as some face uses them, and after that the
  // file is read again. A failed read leaves a null entry, so the next call tries once more.
  std::shared_ptr<std::vector<uint8_t>> bytes = g_files[internal_path].lock();
  if (!bytes) {
    bytes = std::make_shared<std::vector<uint8_t>>();
    if (!platform::read_file(internal_path, *bytes, kMaxFontFileBytes) || bytes->empty()) return nullptr;
    g_files[internal_path] = bytes;
  }
  if (!engine()) return nullptr;
  auto f = std::make_unique<Face>();
  f->bytes = bytes;
  if (FT_New_Memory_Face(engine(), bytes->data(), FT_Long(bytes->size()), index, &f->face)) {
    f->face = nullptr;
    return nullptr;
  }
  // units_per_EM is the divisor in scaled, so it must not be 0. Returning here also closes the
  // face, through f.
  if (!FT_IS_SCALABLE(f->face) || f->face->units_per_EM == 0) return nullptr;
  return f;
}

// Rows count down from the top of the text cell, with the baseline at row ascent. face may be
// null, which sized checks before anything reads it.
struct GdiFont {
  std::unique_ptr<Face> face;
  bool symbol = false;  // a symbol map: byte c is character 0xF000 + c
  FT_F26Dot6 ppem_x = 0, ppem_y = 0;
  int32_t ascent = 0, descent = 0;
  bool embolden = false, oblique = false;
  bool underline = false, strikeout = false;
  int32_t underline_row = 0, underline_rows = 1, strike_row = 0, strike_rows = 1;
};

int32_t scaled(double units, double ppem, double upem) { return int32_t(std::lround(units * ppem / upem)); }

// Sizes and metrics of a face for a record, as the system's font mapper takes them.
void size_font(GdiFont& g, const LOGFONT& lf) {
  FT_Face face = g.face->face;
  const double upem = face->units_per_EM;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  double asc = face->ascender, desc = -double(face->descender);
  // FreeType marks a missing OS/2 table with version 0xFFFF. Without usable Windows metrics the
  // face's own ascender and descender stand.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    asc = os2->usWinAscent;
    desc = os2->usWinDescent;
  }
  // The sum is a divisor below, so a face without a positive one takes the whole em as its ascent.
  if (asc + desc <= 0) asc = upem, desc = 0;
  const int32_t height = lf.LFHEIGHT == 0 ? kDefaultCellHeight : lf.LFHEIGHT;
  // A positive height covers ascent plus descent, a negative one is the em size itself. With upem
  // 2048, asc 1900 and desc 500, height 16 gives 13.65, rounded to 14, and so ascent 13 and
  // descent 3; height -16 gives 16.
  double ppem = height > 0 ? double(height) * upem / (asc + desc) : -double(height);
  ppem = std::min<double>(std::max<double>(std::nearbyint(ppem), 1), kMaxPpem);
  double ppem_x = ppem;
  // A width changes the horizontal size alone. With upem 2048 and an average width of 1024 units,
  // LFWIDTH 8 gives 16 pixels per em.
  if (lf.LFWIDTH != 0 && os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0)
    ppem_x = std::min<double>(std::max<double>(std::nearbyint(std::abs(double(lf.LFWIDTH)) * upem / os2->xAvgCharWidth), 1),
                              kMaxPpem);
  // FreeType takes sizes in 26.6 fixed point, 64 units to the pixel.
  g.ppem_y = FT_F26Dot6(ppem) * 64;
  g.ppem_x = FT_F26Dot6(ppem_x) * 64;
  g.ascent = scaled(asc, ppem, upem);
  g.descent = scaled(desc, ppem, upem);
  // Styles are imitated where the matched face lacks them; a face that is already bold would
  // otherwise be thickened again.
  g.embolden = lf.LFWEIGHT >= 600 && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  g.oblique = lf.LFITALIC != 0 && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
  g.underline = lf.LFUNDERLINE != 0;
  g.strikeout = lf.LFSTRIKEOUT != 0;
  const int32_t line = std::max(1, scaled(face->underline_thickness, ppem, upem));
  // Font units rise from the baseline while rows go down, hence the subtraction: with ascent 13, a
  // position scaled to -1 gives row 14, below the baseline.
  g.underline_row = g.ascent - scaled(face->underline_position, ppem, upem);
  g.underline_rows = line;
  g.strike_row = g.ascent - (os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0
                                 ? scaled(os2->yStrikeoutPosition, ppem, upem)
                                 : scaled(asc, ppem, upem) * 3 / 10);
  g.strike_rows = os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0
                      ? std::max(1, scaled(os2->yStrikeoutSize, ppem, upem))
                      : line;
}

std::unique_ptr<GdiFont> make_font(const LOGFONT& lf) {
  // The length is bounded by the field, so a name that fills it without a terminator is not read
  // past its end.
  std::string family(lf.LFFACENAME, strnlen(lf.LFFACENAME, sizeof lf.LFFACENAME));
  if (family.empty()) family = kSystemFace;
  const bool bold = lf.LFWEIGHT >= 600, italic = lf.LFITALIC != 0;
  auto g = std::make_unique<GdiFont>();
  int index = 0;
  const std::string host = match_file(family, bold, italic, index);
  if (!host.empty()) g->face = open_face(platform::from_host_path(host), index);
  // Reached when nothing matched and also when the matched file could not be opened. The index
  // belonged to that other file, so 0 is used here.
  if (!g->face) g->face = open_face((MAINDIR + kTreeFace).str(), 0);
  if (!g->face) return g;
  FT_Face face = g->face->face;
  // The symbol map is tried when the face has no Unicode map to select.
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0)
    g->symbol = true;
  size_font(*g, lf);
  return g;
}

std::map<uintptr_t, std::unique_ptr<GdiFont>> g_fonts;
std::unique_ptr<GdiFont> g_default;  // what handle 0 and unknown handles measure with
// Raised before each use, so the first handle is 1 and 0 never names a font.
uintptr_t g_next = 0;

void free_handles() {
  g_fonts.clear();
  g_default.reset();
}

const UnitReset sysfont_teardown(quelso2_units(), free_handles);
const UnitState sysfont_state(quelso2_units(), g_next);

GdiFont* font_of(uintptr_t handle) {
  auto it = g_fonts.find(handle);
  if (it != g_fonts.end()) return it->second.get();
  if (!g_default) g_default = make_font(LOGFONT{});
  return g_default.get();
}

// Loads the glyph of byte c at the font's size into the face's slot, with the synthetic
// styles applied; false when the face cannot give it.
bool load_glyph(GdiFont& g, uint8_t c) {
  FT_Face face = g.face->face;
  // A character the face lacks gives index 0, its missing-glyph shape, so the byte still takes up
  // space.
  const FT_UInt index = FT_Get_Char_Index(face, g.symbol ? 0xF000 + c : unicode_of(c));
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO)) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (g.oblique) {
      // In 16.16 fixed point, x gains about 0.21 of y: a point 10 pixels above the baseline moves
      // about 2 to the right, and the baseline stays put.
      FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    // 64 units thicken the strokes by one pixel, in x alone; advance_of adds the same pixel to the
    // advance.
    if (g.embolden) FT_Outline_EmboldenXY(&slot->outline, 64, 0);
  }
  return true;
}

// Reads the slot, so it must follow a successful load_glyph. Adding 32 rounds 26.6 units to the
// nearest pixel: 480 units, 7.5 pixels, give 8.
int32_t advance_of(const GdiFont& g) {
  return int32_t((g.face->face->glyph->advance.x + 32) >> 6) + (g.embolden ? 1 : 0);
}

bool sized(GdiFont& g) {
  // At 72 dpi a point is one pixel, so the sizes pass through as pixels per em.
  return g.face && FT_Set_Char_Size(g.face->face, g.ppem_x, g.ppem_y, 72, 72) == 0;
}

}  // namespace

uintptr_t CreateFontIndirect(const LOGFONT& LF) {
  g_fonts[++g_next] = make_font(LF);
  return g_next;
}

void DeleteObject(uintptr_t HANDLE) { g_fonts.erase(HANDLE); }

bool gdi_text_extent(uintptr_t HANDLE, std::string_view TEXT, int32_t& W, int32_t& H) {
  W = H = 0;
  GdiFont* g = font_of(HANDLE);
  if (!g || !sized(*g)) return false;
  // Summed in 64 bits so that a very long text is capped below instead of wrapping.
  int64_t w = 0;
  for (char c : TEXT)
    if (load_glyph(*g, uint8_t(c))) w += advance_of(*g);
  W = int32_t(std::min<int64_t>(w, INT32_MAX));
  H = g->ascent + g->descent;
  return true;
}

std::vector<uint8_t> gdi_text_raster(uintptr_t HANDLE, std::string_view TEXT, int32_t W, int32_t H) {
  std::vector<uint8_t> bits(size_t(W > 0 ? W : 0) * size_t(H > 0 ? H : 0), 0);
  GdiFont* g = font_of(HANDLE);
  if (bits.empty() || !g || !sized(*g)) return bits;
  // Clips each pixel, since a glyph may reach left of the pen or outside the cell.
  auto set = [&](int64_t x, int64_t y) {
    if (x >= 0 && x < W && y >= 0 && y < H) bits[size_t(y) * size_t(W) + size_t(x)] = 1;
  };
  int64_t pen = 0;
  for (char c : TEXT) {
    if (!load_glyph(*g, uint8_t(c))) continue;
    FT_GlyphSlot slot = g->face->face->glyph;
    const int32_t advance = advance_of(*g);
    // A glyph that does not render draws nothing, but the pen still advances, as in
    // gdi_text_extent.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      const FT_Bitmap& b = slot->bitmap;
      for (unsigned row = 0; row < b.rows; ++row) {
        // pitch is signed, so row is widened first; an unsigned product would go wrong for a
        // negative pitch.
        const uint8_t* line = b.buffer + int64_t(row) * b.pitch;
        // Pixels are packed eight to a byte, highest bit first: column 10 is mask 0x20 of byte 1.
        // bitmap_top counts up from the baseline, so it is subtracted from ascent to get the row.
        for (unsigned col = 0; col < b.width; ++col)
          if (line[col >> 3] & (0x80 >> (col & 7))) set(pen + slot->bitmap_left + col, g->ascent - slot->bitmap_top + row);
      }
    }
    pen += advance;
  }
  // The lines run under and through the text's advance.
  for (int32_t x = 0; x < pen && x < W; ++x) {
    if (g->underline)
      for (int32_t r = 0; r < g->underline_rows; ++r) set(x, g->underline_row + r);
    if (g->strikeout)
      for (int32_t r = 0; r < g->strike_rows; ++r) set(x, g->strike_row + r);
  }
  return bits;
}
