// The toolkit's fonts: the named fonts and the numbered TrueType slots, loaded from fonts\.
#pragma once

#include "mz8suite/mz8types.h"

class TFONT;

constexpr MZINTEGER MAXTTF = 200;
// The caption font of modal and message windows, and the font of font code 0.
extern TFONT* MESSAGEHEADERFONT;
extern TFONT* RAWFONT1;
// TTF[1..200]: nil where nothing is loaded; the slot number is the font code.
extern TFONT* TTF[MAXTTF + 1];

// One row of the font table: where the font goes, its file under MAINDIR, its character size
// and whether it is drawn smoothed.
struct FontRow {
  TFONT** slot;
  const char* file;
  MZINTEGER x, y;
  bool smooth;
  // The toolkit's own windows and menus write with this font: it must load.
  bool required;
};
// The table LOADFONTS works through, in its order.
const FontRow* font_table(int& count);

// Loads every font of the table from MAINDIR. A font the toolkit itself writes with that cannot
// be loaded is fatal, the text naming the file; the other slots stay nil.
void LOADFONTS();
// Frees the fonts and the TTF slots (RAWFONT1 stays); INIT2COMPLETE := false.
void REMOVEFONTS();

// The font of a font code: 0 RAWFONT1, 1 to 4 F1 to F4, -7 F7 (button captions), 5 to 200 the
// TTF slot; nil for any other code or an empty slot.
TFONT* font_of_code(MZINTEGER CODE);

// While it lives, FONT's characters are narrowed until TEXT is at most ROOM pixels wide, so a
// text drawn in a font wider than its place was laid out for keeps its place whole; the font's
// size is given back at the end. A text that fits, or a nil font, leaves the font as it is.
class NarrowedFont {
 public:
  NarrowedFont(TFONT* FONT, const MZSTRING& TEXT, MZINTEGER ROOM);
  ~NarrowedFont();
  NarrowedFont(const NarrowedFont&) = delete;
  NarrowedFont& operator=(const NarrowedFont&) = delete;

 private:
  TFONT* font_ = nullptr;
  MZINTEGER width_ = 0, height_ = 0;
};
