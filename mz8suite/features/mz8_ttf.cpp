// TrueType fonts: TFONT_TRUETYPE over FreeType, with a per-glyph cache of rendered coverage maps.
#include "mz8suite/features/mz8_ttf.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BITMAP_H

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8image.h"
#include "platform/platform.h"

const uint16_t ASCIITOUNICODE[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x00B7,
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x00A4,
    0x0010, 0x0011, 0x0012, 0x0013, 0x00B6, 0x00A7, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00F6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x0000, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x0000, 0x258C, 0x2590, 0x0000,
    0x03B1, 0x03B2, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x03BC, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03D5, 0x2208, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x00B3, 0x00B2, 0x220E, 0x00FF
};

uint8_t TTF_RASTER_PALETTE[5] = {0, 23, 27, 29, 31};

namespace {

// Sizes beyond this many pixels per em would make rasters of megabytes per
// glyph; such a font measures and draws nothing.
constexpr int kMaxPpem = 1000;

// The FreeType engine lives while any face is open, and from the first load on.
FT_Library ft_library = nullptr;
int ft_faces = 0;

struct EngineEnd {
  ~EngineEnd() {
    if (ft_library && ft_faces == 0) {
      FT_Done_FreeType(ft_library);
      ft_library = nullptr;
    }
  }
} engine_end;

FT_Library engine() {
  if (!ft_library) {
    FT_Error err = FT_Init_FreeType(&ft_library);
    if (err) {
      ft_library = nullptr;
      FATAL("Error code = " + std::to_string(err));
    }
  }
  return ft_library;
}

// The raster byte of a coverage of 0 to 255: one of the five grey levels.
uint8_t grey_level(uint8_t coverage) { return TTF_RASTER_PALETTE[(coverage * 4 + 127) / 255]; }

// What the cache stores for a raster byte.
uint8_t coverage_of(uint8_t raster) {
  for (int i = 0; i < 5; ++i)
    if (raster == TTF_RASTER_PALETTE[i]) return uint8_t(i == 4 ? 255 : i * 64);
  return 0;
}

using FontFile = std::shared_ptr<const std::vector<uint8_t>>;

// The bytes of a font file, read once while any face made from it lives: the
// toolkit opens a few files at many sizes. Keyed by the working folder and the
// name, so a relative name read from another folder is another file.
FontFile font_file(const MZFILEPATH& name) {
  static std::map<std::string, std::weak_ptr<const std::vector<uint8_t>>> files;
  const std::string key = platform::working_folder() + '\n' + std::string(name.view());
  if (FontFile shared = files[key].lock()) return shared;
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  if (!platform::read_file(name.view(), *bytes, kMaxFontFileBytes) || bytes->empty()) return nullptr;
  files[key] = bytes;
  return bytes;
}

}  // namespace

struct TtfFaceData {
  FontFile file;  // FreeType reads the face from here
  FT_Face face = nullptr;
  bool sized = false;  // a usable size is set

  ~TtfFaceData() {
    if (face) {
      FT_Done_Face(face);
      --ft_faces;
    }
  }
};

TFONT_TRUETYPE* TFONT_TRUETYPE::LOAD_TTF(const MZFILEPATH& FILENAME, MZINTEGER FONTX, MZINTEGER FONTY) {
  auto data = std::make_unique<TtfFaceData>();
  data->file = font_file(FILENAME);
  if (!data->file) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(engine(), data->file->data(), FT_Long(data->file->size()), 0, &face)) return nullptr;
  data->face = face;
  ++ft_faces;
  // Only outline faces in the TrueType container (sfnt) count as TrueType.
  if (!FT_IS_SFNT(face) || !FT_IS_SCALABLE(face) || face->num_glyphs <= 0) return nullptr;

  TFONT_TRUETYPE* f = new TFONT_TRUETYPE();
  f->face_ = std::move(data);
  f->NUM_GLYPHS = MZINTEGER(face->num_glyphs);
  // The first Windows map, symbol or Unicode; without one every character is glyph 0.
  for (int i = 0; i < face->num_charmaps; ++i) {
    FT_CharMap cm = face->charmaps[i];
    if (cm->platform_id == 3 && (cm->encoding_id == 0 || cm->encoding_id == 1)) {
      if (FT_Set_Charmap(face, cm) == 0) f->HAS_CHARMAP = true;
      break;
    }
  }
  const uint8_t palette[5] = {0, 23, 27, 29, 31};
  std::copy(palette, palette + 5, TTF_RASTER_PALETTE);
  // The glyph table grows as glyphs are drawn: a face has thousands, a game's texts use a few.
  f->CHARSIZEX = -1;  // so that the size always takes effect
  f->SETFONTSIZE(FONTX, FONTY);
  return f;
}

TFONT_TRUETYPE::~TFONT_TRUETYPE() { CLEARGLYPHS(); }

void TFONT_TRUETYPE::SETFONTSIZE(MZINTEGER FONTX, MZINTEGER FONTY) {
  if (FONTX == CHARSIZEX && FONTY == CHARSIZEY) return;
  TFONT::SETFONTSIZE(FONTX, FONTY);
  face_->sized = false;
  X_PPEM = Y_PPEM = 0;
  RASTER_ABOVE = RASTER_BELOW = 0;
  // Points at 96 dots per inch: n points give about 4n/3 pixels per em. A size
  // of zero or less, or one beyond the limit, leaves rasters without pixels.
  auto ppem_of = [](int64_t points) { return (points * TTF_RESOLUTION + 36) / 72; };
  if (CHARSIZEX > 0 && CHARSIZEY > 0 && ppem_of(CHARSIZEX) <= kMaxPpem && ppem_of(CHARSIZEY) <= kMaxPpem &&
      FT_Set_Char_Size(face_->face, FT_F26Dot6(64 * CHARSIZEX), FT_F26Dot6(64 * CHARSIZEY), TTF_RESOLUTION,
                       TTF_RESOLUTION) == 0) {
    X_PPEM = face_->face->size->metrics.x_ppem;
    Y_PPEM = face_->face->size->metrics.y_ppem;
    face_->sized = X_PPEM > 0 && Y_PPEM > 0;
  }
  size_raster();
  CLEARGLYPHS();
}

// The em raster (Y_PPEM + 2 rows, the baseline about a quarter up) cuts what a face draws
// above or below it: the accents of capitals, the top of tall faces. Rows are added above and
// below for the face's whole extent, so that nothing is cut, while the baseline keeps its place
// for a given drawing position.
void TFONT_TRUETYPE::size_raster() {
  if (!face_->sized) return;
  FT_Face face = face_->face;
  const FT_Fixed scale = face->size->metrics.y_scale;
  // The extent in 1/64 pixel, grid-fitted, with a pixel of room for hinting on either side.
  FT_Pos top = FT_MulFix(std::max<FT_Pos>(face->bbox.yMax, face->ascender), scale);
  FT_Pos bottom = FT_MulFix(std::min<FT_Pos>(face->bbox.yMin, face->descender), scale);
  top = ((top + 63) & ~63) + 64;
  bottom = (bottom & ~63) - 64;
  // Where a glyph's outline lands in the em raster (see ASSERTGLYPH): shifted up by
  // 16 * rows + 32 + its box's yMin / 16.
  const FT_Pos rows = FT_Pos(Y_PPEM) + 2;
  const FT_Pos highest = 16 * rows + 32 + std::max<FT_Pos>(top, 0) / 16 + top;
  const FT_Pos lowest = 16 * rows + 32 + std::min<FT_Pos>(bottom, 0) / 16 + bottom;
  // An absurd extent (a damaged face) is held to an em on either side.
  auto rows_for = [this](FT_Pos px64) { return MZINTEGER(std::clamp<FT_Pos>((px64 + 63) / 64, 0, Y_PPEM)); };
  RASTER_ABOVE = rows_for(highest - 64 * rows);
  RASTER_BELOW = rows_for(-lowest);
}

void TFONT_TRUETYPE::SETFONTFLAGS(::MZFLAGS FLAGS, MZBOOLEAN VALUE) {
  TFONT::SETFONTFLAGS(FLAGS, VALUE);
  if (FLAGS & FONT_ANTIALIAS) CLEARGLYPHS();
}

void TFONT_TRUETYPE::CLEARGLYPHS() {
  for (auto& g : GLYPHTABLE) g = TTRUETYPEGLYPH();
}

MZINTEGER TFONT_TRUETYPE::glyph_index(uint8_t ch) const {
  if (!HAS_CHARMAP) return 0;
  MZINTEGER idx = MZINTEGER(FT_Get_Char_Index(face_->face, ASCIITOUNICODE[ch]) & 0xFFFF);
  return idx < NUM_GLYPHS ? idx : -1;
}

void TFONT_TRUETYPE::ASSERTGLYPH(MZINTEGER GLYPHIDX) {
  if (GLYPHIDX < 0 || GLYPHIDX >= NUM_GLYPHS) return;
  if (size_t(GLYPHIDX) >= GLYPHTABLE.size()) GLYPHTABLE.resize(size_t(GLYPHIDX) + 1);
  TTRUETYPEGLYPH& g = GLYPHTABLE[size_t(GLYPHIDX)];
  if (g.LOADED) return;
  if (!face_->sized) {
    g.LOADED = true;  // nothing to render at this size
    return;
  }
  bool aa = FONTFLAGS & FONT_ANTIALIAS;
  FT_Face face = face_->face;
  FT_Int32 flags = FT_LOAD_NO_BITMAP | (aa ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
  if (FT_Load_Glyph(face, FT_UInt(GLYPHIDX), flags) || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;

  g.LOADED = true;
  TTRUETYPERASTER& r = g.RASTERMAP;
  r.WIDTH = 2 * X_PPEM;
  r.ROWS = Y_PPEM + 2 + RASTER_ABOVE + RASTER_BELOW;
  r.FLOW = -1;
  r.COLS = aa ? r.WIDTH : (r.WIDTH + 7) / 8;
  r.SIZE = r.COLS * r.ROWS;
  r.BUFFER.assign(size_t(r.SIZE), 0);

  // The grid-fitted box and the advance, in 1/64 pixel.
  FT_Outline& outline = face->glyph->outline;
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  box.xMin &= ~63;
  box.yMin &= ~63;
  box.xMax = (box.xMax + 63) & ~63;
  box.yMax = (box.yMax + 63) & ~63;
  FT_Pos advance = face->glyph->advance.x;

  // The raster's origin is its bottom-left corner: the glyph's origin sits at the
  // left edge, the baseline a quarter of the em raster's height up (which leaves room
  // for descenders), above the rows added below it.
  FT_Pos yoff = 16 * (FT_Pos(Y_PPEM) + 2) + 32 + box.yMin / 16 + 64 * FT_Pos(RASTER_BELOW);
  if (r.SIZE > 0) {
    FT_Outline_Translate(&outline, 0, yoff);
    std::vector<uint8_t> grey;
    FT_Bitmap bm;
    FT_Bitmap_Init(&bm);
    bm.rows = unsigned(r.ROWS);
    bm.width = unsigned(r.WIDTH);
    bm.pitch = r.COLS;
    if (aa) {
      bm.pixel_mode = FT_PIXEL_MODE_GRAY;
      bm.num_grays = 256;
    } else {
      bm.pixel_mode = FT_PIXEL_MODE_MONO;
      bm.num_grays = 2;
    }
    bm.buffer = r.BUFFER.data();
    if (FT_Outline_Get_Bitmap(engine(), &outline, &bm)) std::fill(r.BUFFER.begin(), r.BUFFER.end(), 0);
    if (aa) {
      // Five grey levels, as the raster palette holds them, then coverage.
      for (auto& b : r.BUFFER) b = coverage_of(grey_level(b));
    }
    g.ALPHAMAP.reset(TALPHAMAP::ASSIGNMAP(r.WIDTH, r.ROWS, aa ? 8 : 1, r.BUFFER.data()));
  }
  g.ADVANCE = MZINTEGER((advance + 63) / 64);
  g.WIDTH = g.ADVANCE;
  g.HEIGHT = MZINTEGER((box.yMax - box.yMin) / 64) + 1;
}

template <class Visit>
void TFONT_TRUETYPE::for_each_glyph(const MZSTRING& TXT, Visit visit) {
  for (size_t i = 0; i < TXT.length(); ++i) {
    const MZINTEGER idx = glyph_index(uint8_t(TXT[i]));
    ASSERTGLYPH(idx);
    if (idx >= 0) visit(GLYPHTABLE[size_t(idx)]);
  }
}

MZINTEGER TFONT_TRUETYPE::TEXTWIDTH(const MZSTRING& TXT) {
  MZINTEGER w = 0;
  for_each_glyph(TXT, [&](const TTRUETYPEGLYPH& g) { w += g.ADVANCE; });
  return w;
}

MZINTEGER TFONT_TRUETYPE::TEXTHEIGHT(const MZSTRING& TXT) {
  MZINTEGER h = 0;
  for_each_glyph(TXT, [&](const TTRUETYPEGLYPH& g) { h = std::max(h, g.HEIGHT); });
  return h;
}

void TFONT_TRUETYPE::WRITEIMAGE(TIMAGE* TARGET, MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TCOLOUR COL) {
  if (!TARGET) return;
  MZINTEGER x = X;
  for_each_glyph(TXT, [&](const TTRUETYPEGLYPH& g) {
    if (g.LOADED && g.RASTERMAP.SIZE > 0)
      TARGET->ALPHA_TINT(x, Y - RASTER_ABOVE, x + g.RASTERMAP.WIDTH - 1, Y - RASTER_ABOVE + g.RASTERMAP.ROWS - 1,
                         g.ALPHAMAP.get(), COL);
    x += g.ADVANCE;
  });
}

void TFONT_TRUETYPE::WRITETEXTURE(TIMAGE* TARGET, MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TIMAGE* TEXTURE,
                                  MZINTEGER TX, MZINTEGER TY) {
  if (!TARGET || !TEXTURE) return;
  MZINTEGER x = X;
  for_each_glyph(TXT, [&](const TTRUETYPEGLYPH& g) {
    if (g.LOADED && g.RASTERMAP.SIZE > 0)
      TARGET->ALPHA_TEXTURE(x, Y - RASTER_ABOVE, x + g.RASTERMAP.WIDTH - 1,
                            Y - RASTER_ABOVE + g.RASTERMAP.ROWS - 1, g.ALPHAMAP.get(), 0, 0, TEXTURE, TX, TY);
    x += g.ADVANCE;
  });
}
