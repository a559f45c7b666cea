// The game's sprite table and glyph sets read from their sheets, and the glyph-text writer.
#include "brellies/files/bsprites.h"

#include <algorithm>

#include "brellies/core/bdatapaths.h"
#include "brellies/core/bkinds.h"
#include "brellies/core/breset.h"
#include "brellies/core/btilekinds.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qfiles.h"
#include "quelso2/qscale.h"
#include "quelso2/qsprites.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

TIMAGE* SPRITEP[SPRITEMAX + 1] = {};
uint8_t SPRITEW[SPRITEMAX + 1] = {}, SPRITEH[SPRITEMAX + 1] = {};
MZINTEGER SPRITEX1[SPRITEMAX + 1] = {}, SPRITEY1[SPRITEMAX + 1] = {};
MZINTEGER SPRITEX2[SPRITEMAX + 1] = {}, SPRITEY2[SPRITEMAX + 1] = {};
MZINTEGER SPRITEN = 0;
MZSTRING SPRITEFILENAME = sprite_sheet_file();

TIMAGE* FONTP[FONTMAX + 1] = {};
uint8_t FONTW[FONTMAX + 1] = {}, FONTH[FONTMAX + 1] = {};
TIMAGE* FONT2P[FONTMAX + 1] = {};
uint8_t FONT2W[FONTMAX + 1] = {}, FONT2H[FONTMAX + 1] = {};

const char* const GLYPHFILENAME = glyph_sheet_file();

namespace {

const UnitReset sprites_teardown(brellies_units(), free_sprites_and_glyphs);
const UnitState sprites_state(brellies_units(), SPRITEW, SPRITEH, SPRITEX1, SPRITEY1,
                              SPRITEX2, SPRITEY2, SPRITEN, SPRITEFILENAME, FONTW, FONTH, FONT2W, FONT2H);

constexpr MZINTEGER kGlyphsUsed = 36;

// A sheet that cannot be used: reported by the loader's handler.
struct SheetUnusable {};

void free_image(TIMAGE*& img) {
  delete img;
  img = nullptr;
}

void make_transparent(TIMAGE* img) {
  img->TRANSPARENT = QBLACK;
  img->SETFLAG(IMAGE_TRANSPARENT, true);
}

// The device colour of a sheet pixel: the back buffer's conversion while it exists.
TCOLOUR device_colour(TIMAGE* img, const uint8_t* p) {
  return VIDEO123 ? VIDEO123->RGB(p[0], p[1], p[2]) : img->RGB(p[0], p[1], p[2]);
}

// The record's pixels into a new image, transparent on black.
TIMAGE* image_of(const SheetSprite& s) {
  auto* img = new TIMAGE(s.W, s.H);
  const uint8_t* p = s.RGB.data();
  for (MZINTEGER y = 0; y < s.H; ++y)
    for (MZINTEGER x = 0; x < s.W; ++x, p += 3) img->PUTPIXEL(x, y, device_colour(img, p));
  make_transparent(img);
  return img;
}

// The opaque box of slot I from its image.
void record_box(MZINTEGER i) {
  TIMAGE* img = SPRITEP[i];
  SPRITEX1[i] = img->MYWIDTH - 1;
  SPRITEY1[i] = img->MYHEIGHT - 1;
  SPRITEX2[i] = 0;
  SPRITEY2[i] = 0;
  for (MZINTEGER y = 0; y < img->MYHEIGHT; ++y)
    for (MZINTEGER x = 0; x < img->MYWIDTH; ++x)
      if (img->GETPIXEL(x, y) != QBLACK) {
        SPRITEX1[i] = std::min(SPRITEX1[i], x);
        SPRITEY1[i] = std::min(SPRITEY1[i], y);
        SPRITEX2[i] = std::max(SPRITEX2[i], x);
        SPRITEY2[i] = std::max(SPRITEY2[i], y);
      }
}

bool has_pixels(const TIMAGE* img) { return img && img->MYWIDTH > 0 && img->MYHEIGHT > 0; }

// The copy table: ranges of slots and the first source of each.
struct CopyRange {
  MZINTEGER first_slot, sets, per_set, first_source;
};
// The pillow and the gloss block's debris and their dust, a set a hue (the blocks themselves
// alternate the two images, so copy_source takes them apart).
constexpr CopyRange kDebrisCopies[] = {
    {KIND_RECOLOURED_DEBRIS, KIND_RECOLOURED_DEBRIS_SETS / 2, KIND_DEBRIS_PIECES,
     KIND_DEBRIS_SETS[tile_kind(TILE_PILLOW_BLOCK)->debris]},
    {KIND_RECOLOURED_GLOSS_DEBRIS, KIND_RECOLOURED_DEBRIS_SETS / 2, KIND_DEBRIS_PIECES,
     KIND_DEBRIS_SETS[tile_kind(TILE_GLOSS_BLOCK)->debris]},
    {KIND_RECOLOURED_DUST, KIND_RECOLOURED_DUST_SETS, KIND_DUST_FRAMES,
     KIND_DUST_SETS[tile_kind(TILE_GLOSS_BLOCK)->dust]}};

// Shows the re-install message for the sheet PATH and ends the program.
[[noreturn]] void sheet_failed(const MZSTRING& path, platform::File& file) {
  file.close();
  QMESSAGEWND5(-1, -1, "/hError/nThere was an error loading the file/n/n", FORMESSAGE(MAINDIR + path),
               "/n/nPlease re-install the software", MZSTRING(), MZSTRING());
  EXITQUELSO(EXITCODE_REFUSED);
}

// Reads the sheet PATH record by record into TAKE(i, record); LIMIT is the table's size.
// Returns the count; any failure ends the program.
template <class Take>
MZINTEGER read_sheet(const MZSTRING& path, MZINTEGER limit, Take take) {
  platform::File file;
  MZINTEGER n = 0;
  try {
    const MZSTRING full = MAINDIR + path;
    if (full.size() != MAINDIR.size() + path.size()) throw SheetUnusable{};  // a cut path names another file
    const platform::FileInfo info = platform::file_info(full.view());
    if (!info.is_regular || !file.open(full.view(), platform::File::Read)) throw SheetUnusable{};
    SheetReader reader(file);
    n = reader.read_count();
    if (n > limit) throw SheetUnusable{};
    SheetSprite s;
    for (MZINTEGER i = 1; i <= n; ++i) {
      reader.read_sprite(s, true);
      take(i, s);
    }
  } catch (...) {
    sheet_failed(path, file);
  }
  file.close();
  return n;
}

void duplicate_into(MZINTEGER slot, MZINTEGER source) {
  free_image(SPRITEP[slot]);
  SPRITEP[slot] = TIMAGE::DUPLICATE(SPRITEP[source]);
  make_transparent(SPRITEP[slot]);
}

}  // namespace

MZINTEGER copy_source(MZINTEGER SLOT) {
  if (SLOT >= TILE_COLOURED_FIRST && SLOT <= TILE_COLOURED_LAST)
    return (SLOT - TILE_COLOURED_FIRST) % 2 == 0 ? TILE_GLOSS_BLOCK : TILE_PILLOW_BLOCK;
  for (const CopyRange& r : kDebrisCopies)
    if (SLOT >= r.first_slot && SLOT < r.first_slot + r.sets * r.per_set)
      return r.first_source + (SLOT - r.first_slot) % r.per_set;
  return 0;
}

MZINTEGER LOADSPRITES() {
  SPRITEN = read_sheet(SPRITEFILENAME, SPRITEMAX, [](MZINTEGER i, const SheetSprite& s) {
    free_image(SPRITEP[i]);
    SPRITEW[i] = uint8_t(s.W);
    SPRITEH[i] = uint8_t(s.H);
    SPRITEP[i] = image_of(s);
    record_box(i);
  });
  free_image(SPRITEP[KIND_EMPTY_CELL]);
  SPRITEP[KIND_EMPTY_CELL] = new TIMAGE(1, 1);
  SPRITEP[KIND_EMPTY_CELL]->PUTPIXEL(0, 0, QBLACK);
  make_transparent(SPRITEP[KIND_EMPTY_CELL]);
  // Every copy needs its source from this sheet, with pixels.
  for (MZINTEGER slot = TILE_COLOURED_FIRST; slot <= KIND_RECOLOURED_LAST; ++slot) {
    const MZINTEGER source = copy_source(slot);
    if (source > SPRITEN || !has_pixels(SPRITEP[source])) {
      platform::File none;
      sheet_failed(SPRITEFILENAME, none);
    }
  }
  for (MZINTEGER slot = TILE_COLOURED_FIRST; slot <= KIND_RECOLOURED_LAST; ++slot)
    duplicate_into(slot, copy_source(slot));
  return 0;
}

MZINTEGER LOADQFONT(const MZSTRING& FONTNAME) {
  const MZINTEGER n = read_sheet(FONTNAME, FONTMAX, [](MZINTEGER i, const SheetSprite& s) {
    free_image(FONTP[i]);
    free_image(FONT2P[i]);
    FONTW[i] = uint8_t(s.W);
    FONTH[i] = uint8_t(s.H);
    FONTP[i] = image_of(s);
    FONT2W[i] = uint8_t(s.W / 2);
    FONT2H[i] = uint8_t(s.H / 2);
    FONT2P[i] = new TIMAGE(FONT2W[i], FONT2H[i]);
    if (has_pixels(FONT2P[i])) QSCALEIMAGE(FONTP[i], FONT2P[i]);
    make_transparent(FONT2P[i]);
    MAKETRANSPARENTLOWERTHIRD(FONTP[i]);
    MAKETRANSPARENTLOWERTHIRD(FONT2P[i]);
  });
  for (MZINTEGER i = 1; i <= kGlyphsUsed; ++i)
    if (i > n || !has_pixels(FONTP[i])) {
      platform::File none;
      sheet_failed(FONTNAME, none);
    }
  return 0;
}

void MAKETRANSPARENTLOWERTHIRD(TIMAGE*& DST) {
  if (!has_pixels(DST)) return;
  DST->LOCKASM();
  for (MZINTEGER x = 0; x < DST->MYWIDTH; ++x)
    for (MZINTEGER y = 0; y < DST->MYHEIGHT; ++y) {
      const uint32_t p = DST->GETPIXEL(x, y);
      if (std::max({red_of(p), green_of(p), blue_of(p)}) < 127) DST->PUTPIXEL(x, y, QBLACK);
    }
  DST->UNLOCKASM();
}

namespace {

// The glyph of character C (after upper-casing), or 0 for a character without one.
MZINTEGER glyph_of(uint8_t c) {
  if (c >= 'a' && c <= 'z') c = uint8_t(c - 32);
  if (c >= 'A' && c <= 'Z') return c - 64;
  if (c >= '1' && c <= '9') return c - 48 + 26;
  if (c == '0') return 36;
  return 0;
}

// Walks the text: DRAW(glyph, pen) for each glyph; returns the end pen.
template <class Draw>
MZINTEGER walk_text(MZINTEGER FONT, MZINTEGER X, const MZSTRING& S, Draw draw) {
  if (FONT != 1 && FONT != 2) return X;
  const uint8_t* widths = FONT == 1 ? FONTW : FONT2W;
  const MZINTEGER gap = FONT == 1 ? 10 : 5;
  MZINTEGER pen = X;
  for (char ch : S.view()) {
    const uint8_t c = uint8_t(ch);
    if (c == ' ' || c == ',') {
      pen += gap;
      continue;
    }
    const MZINTEGER g = glyph_of(c);
    if (g == 0) continue;
    draw(g, pen);
    pen += widths[g];
  }
  return pen;
}

}  // namespace

void QFXTEXT(TIMAGE* DST, MZINTEGER FONT, MZINTEGER X, MZINTEGER Y, const MZSTRING& S, MZINTEGER) {
  if (!DST) return;
  TIMAGE* const* set = FONT == 1 ? FONTP : FONT2P;
  walk_text(FONT, X, S, [&](MZINTEGER g, MZINTEGER pen) {
    if (set[g]) set[g]->PASTE(DST, pen, Y);
  });
}

MZINTEGER qfxtext_end(MZINTEGER FONT, MZINTEGER X, const MZSTRING& S) {
  return walk_text(FONT, X, S, [](MZINTEGER, MZINTEGER) {});
}

void free_sprites_and_glyphs() {
  for (TIMAGE*& img : SPRITEP) free_image(img);
  for (TIMAGE*& img : FONTP) free_image(img);
  for (TIMAGE*& img : FONT2P) free_image(img);
}
