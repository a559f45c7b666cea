// Fonts: the TFONT interface, bitmap fonts with the built-in system font, and LOADFONT.
#include "mz8suite/mz8fonts.h"

#include <cctype>
#include <cstring>

#include "mz8suite/features/mz8_ttf.h"
#include "mz8suite/mz8image.h"

// Draws text with fonts made of fixed character cells and chooses the font class for a file. The
// 4096 bytes here are 256 characters of 16 rows, one byte per row of 8 pixels; SYSTEMFONT copies
// them into an alpha map, from which WRITEIMAGE and WRITETEXTURE cut one cell per character.
// mz8fonts_init makes that font during static initialisation and sets it as DEFAULTFONT, which
// TIMAGE::WRITEXY draws with.
const uint8_t SYSFONT[4096] = {
#include "mz8suite/includes/mz8sysfont.inc"
};

// ------------------------------------------------------------------ TFONT

TFONT::TFONT(MZINTEGER FONTX, MZINTEGER FONTY) {
  // Has to come first: SETFONTSIZE reads the flags and ignores the size when FONT_FIXEDSIZE is
  // set.
  FONTFLAGS = 0;
  SETFONTSIZE(FONTX, FONTY);
}

void TFONT::SETFONTSIZE(MZINTEGER FONTX, MZINTEGER FONTY) {
  if (FONTFLAGS & FONT_FIXEDSIZE) return;
  CHARSIZEX = FONTX;
  CHARSIZEY = FONTY;
}

void TFONT::SETFONTFLAGS(::MZFLAGS FLAGS, MZBOOLEAN VALUE) {
  if (VALUE)
    FONTFLAGS |= FLAGS;
  else
    FONTFLAGS &= ~FLAGS;
}

MZINTEGER TFONT::TEXTHEIGHT(const MZSTRING&) { return CHARSIZEY; }

// Counts bytes, each one cell wide: "abc" at width 8 gives 24.
MZINTEGER TFONT::TEXTWIDTH(const MZSTRING& TXT) { return MZINTEGER(TXT.length()) * CHARSIZEX; }

// ------------------------------------------------------------------ TFONT_BITMAP

TFONT_BITMAP* TFONT_BITMAP::SYSTEMFONT() {
  auto* f = new TFONT_BITMAP(8, 16);
  f->FONTFLAGS |= FONT_FIXEDSIZE;
  f->BYTESPERCHAR = 16;
  f->ALPHAMAP = new TALPHAMAP(8, 4096, 1);
  // Character c takes rows 16 * c to 16 * c + 15, so 'A' (65) starts at row 1040.
  for (int row = 0; row < 4096; ++row) f->ALPHAMAP->MYMEMORY->MEMSETB(row, SYSFONT[row]);
  return f;
}

TFONT_BITMAP* TFONT_BITMAP::LOAD_RAW(const MZFILEPATH&, MZINTEGER FONTX, MZINTEGER FONTY) {
  auto* f = new TFONT_BITMAP(FONTX, FONTY);
  f->FONTFLAGS |= FONT_FIXEDSIZE;
  // Rows are rounded up to whole bytes: 9 pixels need 2 bytes, which makes 32 for a height of 16.
  f->BYTESPERCHAR = ((FONTX + 7) / 8) * FONTY;
  return f;
}

TFONT_BITMAP::~TFONT_BITMAP() {
  delete ALPHAMAP;
  // The system font may be freed by the termination list: no global keeps it then.
  if (FONT_SYSTEM == this) FONT_SYSTEM = nullptr;
  if (DEFAULTFONT == this) DEFAULTFONT = nullptr;
}

void TFONT_BITMAP::WRITEIMAGE(TIMAGE* TARGET, MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TCOLOUR COL) {
  if (!ALPHAMAP || !TARGET) return;
  MZINTEGER x = X;
  for (size_t i = 0; i < TXT.length(); ++i) {
    // Without the cast a signed char would turn 0xE9 into -23 and the row into -368 instead of
    // 3728.
    int c = uint8_t(TXT[i]);
    // The right and bottom edges are inclusive, hence the - 1: at x = 10 and width 8 the cell
    // covers 10 to 17 and the next begins at 18.
    TARGET->ALPHA_TINT(x, Y, x + CHARSIZEX - 1, Y + CHARSIZEY - 1, ALPHAMAP, 0, 16 * c, COL);
    x += CHARSIZEX;
  }
}

void TFONT_BITMAP::WRITETEXTURE(TIMAGE* TARGET, MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TIMAGE* TEXTURE,
                                MZINTEGER TX, MZINTEGER TY) {
  if (!ALPHAMAP || !TARGET || !TEXTURE) return;
  MZINTEGER x = X;
  for (size_t i = 0; i < TXT.length(); ++i) {
    int c = uint8_t(TXT[i]);
    TARGET->ALPHA_TEXTURE(x, Y, x + CHARSIZEX - 1, Y + CHARSIZEY - 1, ALPHAMAP, 0, 16 * c, TEXTURE, TX, TY);
    x += CHARSIZEX;
  }
}

// ------------------------------------------------------------------ unit

TFONT* FONT_SYSTEM = nullptr;
TFONT* DEFAULTFONT = nullptr;

void mz8fonts_init() {
  // FONT_SYSTEM is constant-initialised to null before any constructor runs, so this test also
  // holds when another unit's start-up calls in early.
  if (FONT_SYSTEM) return;
  MZ8REGISTER("mz8fonts", MZ8VERSION(0, 72, 8));
  FONT_SYSTEM = TFONT_BITMAP::SYSTEMFONT();
  MZ8AUTOTERMINATE(FONT_SYSTEM);
  DEFAULTFONT = FONT_SYSTEM;
}

namespace {
struct FontsStartup {
  FontsStartup() { mz8fonts_init(); }
} fonts_startup;
}  // namespace

TFONT* LOADFONT(const MZFILEPATH& FILENAME, MZINTEGER X, MZINTEGER Y) {
  size_t n = FILENAME.length();
  // A name under 4 characters cannot carry the extension, and the index n - 4 would wrap round.
  if (n >= 4) {
    char ext[5];
    for (int i = 0; i < 4; ++i) ext[i] = char(std::toupper(uint8_t(FILENAME[n - 4 + i])));
    ext[4] = 0;
    if (std::strcmp(ext, ".TTF") == 0 || std::strcmp(ext, ".QTF") == 0)
      return TFONT_TRUETYPE::LOAD_TTF(FILENAME, X, Y);
  }
  return TFONT_BITMAP::LOAD_RAW(FILENAME, X, Y);
}

// TIMAGE.WRITEXY: text in the default font; with COL2, first its shadow at (X + 1, Y + 1).
void TIMAGE::WRITEXY(MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TCOLOUR COL) {
  if (DEFAULTFONT) DEFAULTFONT->WRITEIMAGE(this, X, Y, TXT, COL);
}

void TIMAGE::WRITEXY(MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TCOLOUR COL, TCOLOUR COL2) {
  WRITEXY(X + 1, Y + 1, TXT, COL2);
  WRITEXY(X, Y, TXT, COL);
}
