// The toolkit's fonts: the named fonts and the numbered TrueType slots, loaded from fonts\.
#include "quelso2/qfonts.h"

#include <algorithm>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "quelso2/qfiles.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"

// Fills the global font pointers from one table, frees them again, looks them up by font code and
// narrows a font for a while to fit a text. LOADFONTS walks kFonts and puts a separate font object
// in each row's slot, so two rows with the same file and size still own two fonts. Pointers copied
// from a slot dangle once LOADFONTS or REMOVEFONTS has run, so they must be fetched afresh after
// either.
TFONT* MESSAGEHEADERFONT = nullptr;
TFONT* RAWFONT1 = nullptr;
TFONT* TTF[MAXTTF + 1] = {};

namespace {

// The files are named as the program has always opened them; the path boundary matches a name
// that differs only in letter case, so "Lucida_1.ttf" and "LUCIDA_1.TTF" are one file.
const FontRow kFonts[] = {
    {&F1, "fonts\\px10.ttf", 10, 10, false, true},
    {&F2, "fonts\\px10.ttf", 12, 12, false, true},
    {&F3, "fonts\\px10.ttf", 16, 16, true, true},
    {&F4, "fonts\\px10.ttf", 8, 10, false, true},
    {&F7, "fonts\\px10.ttf", 9, 9, false, true},
    {&MESSAGEHEADERFONT, "fonts\\Lucida_h.ttf", 12, 12, true, true},
    {&TTF[13], "fonts\\Lucida_h.ttf", 12, 12, true, true},
    {&TTF[14], "fonts\\SF Chaerilidae.TTF", 19, 22, true, false},
    {&TTF[15], "fonts\\SF Chaerilidae.ttf", 13, 15, true, false},
    {&TTF[16], "fonts\\Futured.TTF", 14, 16, true, false},
    {&TTF[17], "fonts\\big_noodle_titling.qtf", 18, 20, true, false},
    {&TTF[18], "fonts\\Futured.TTF", 9, 11, true, false},
    {&TTF[50], "fonts\\LUCIDA_1.TTF", 13, 15, true, false},
    {&TTF[51], "fonts\\LUCIDA_1.TTF", 12, 15, true, false},
    {&TTF[52], "fonts\\LUCIDA_1.TTF", 17, 17, true, false},
    {&TTF[53], "fonts\\LUCIDA_1.TTF", 9, 9, true, false},
    {&TTF[77], "fonts\\LUCIDA_1.TTF", 5, 9, true, false},
    {&TTF[91], "fonts\\Lucida_1.ttf", 10, 7, true, false},
    {&TTF[93], "fonts\\Lucida_1.ttf", 7, 7, true, false},
    {&TTF[94], "fonts\\Advanceb.ttf", 8, 8, true, false},
    {&TTF[95], "fonts\\Lucida_1.ttf", 9, 9, true, true},
    {&TTF[96], "fonts\\Lucida_1.ttf", 11, 11, true, true},
    {&TTF[97], "fonts\\Lucida_h.ttf", 11, 11, true, true},
    {&TTF[98], "fonts\\Lucida_1.ttf", 18, 18, true, false},
    {&TTF[99], "fonts\\Lucida_1.ttf", 9, 11, true, true},
    {&TTF[100], "fonts\\Lucida_1.ttf", 7, 9, true, false},
    {&TTF[101], "fonts\\Lucida_1.ttf", 13, 14, true, false},
    {&TTF[102], "fonts\\Lucida_1.ttf", 7, 10, true, false},
    {&TTF[103], "fonts\\Lucida_1.ttf", 7, 8, true, false},
    {&TTF[104], "fonts\\Lucida_1.ttf", 27, 27, true, false},
    {&TTF[105], "fonts\\Lucida_1.ttf", 9, 9, true, false},
    {&TTF[106], "fonts\\Lucida_h.ttf", 17, 17, true, false},
    {&TTF[107], "fonts\\Lucida_1.ttf", 14, 18, true, false},
    {&TTF[108], "fonts\\Lucida_h.ttf", 12, 17, true, false},
    {&TTF[109], "fonts\\Lucida_1.ttf", 15, 18, true, false},
    {&TTF[110], "fonts\\Lucida_1.ttf", 20, 24, true, false},
    {&RAWFONT1, "fonts\\px10.ttf", 10, 10, false, true},
};

// Sets the slot to nil after the delete, so freeing an empty slot does nothing and later nil tests
// on it hold.
void free_font(TFONT*& f) {
  delete f;
  f = nullptr;
}

}  // namespace

const FontRow* font_table(int& count) {
  count = int(sizeof kFonts / sizeof kFonts[0]);
  return kFonts;
}

void LOADFONTS() {
  // The table's file names are relative, so the current directory must be MAINDIR before the first
  // LOADFONT; it is not put back here.
  SETCURRENTDIR(MAINDIR);
  for (const FontRow& row : kFonts) {
    // Freed first, so that a repeated LOADFONTS does not leak the font already in the slot.
    free_font(*row.slot);
    *row.slot = LOADFONT(row.file, row.x, row.y);
    if (!*row.slot) {
      if (row.slot == &MESSAGEHEADERFONT) FATAL("messageHeaderFont = NIL");
      // The message and error windows themselves write with these: without them no error
      // could be shown, so the start-up ends here, naming the file.
      if (row.required) FATAL(MZSTRING("Unable to load the font ") + MAINDIR + row.file);
      // Skips the smoothing step, which would go through the nil pointer.
      continue;
    }
    if (row.smooth) (*row.slot)->SETFONTFLAGS(FONT_ANTIALIAS, true);
  }
}

void REMOVEFONTS() {
  INIT2COMPLETE = false;
  free_font(F1);
  free_font(F2);
  free_font(F3);
  free_font(F4);
  free_font(F7);
  free_font(MESSAGEHEADERFONT);
  for (MZINTEGER i = 1; i <= MAXTTF; ++i) free_font(TTF[i]);
}

// The named codes win over the slots: 4 is F4 and never TTF[4], while 13 is TTF[13]. F7 has the
// code -7 because 7 already means TTF[7].
TFONT* font_of_code(MZINTEGER CODE) {
  switch (CODE) {
    case 0: return RAWFONT1;
    case 1: return F1;
    case 2: return F2;
    case 3: return F3;
    case 4: return F4;
    case -7: return F7;
    default: return CODE >= 5 && CODE <= MAXTTF ? TTF[CODE] : nullptr;
  }
}

namespace {

void free_all_fonts() {
  REMOVEFONTS();
  free_font(RAWFONT1);
}

const UnitReset fonts_teardown(quelso2_units(), free_all_fonts);

}  // namespace

NarrowedFont::NarrowedFont(TFONT* FONT, const MZSTRING& TEXT, MZINTEGER ROOM) {
  if (!FONT) return;
  const MZINTEGER width = FONT->CHARSIZEX, height = FONT->CHARSIZEY;
  const MZINTEGER wide = FONT->TEXTWIDTH(TEXT);
  // Returning here leaves font_ nil, so the destructor restores nothing. Past this line wide is
  // greater than ROOM and so above zero, which the division below needs.
  if (wide <= ROOM || width <= 1 || ROOM <= 0) return;
  font_ = FONT;
  width_ = width;
  height_ = height;
  // First guess by proportion: a width of 12, a text of 150 pixels and a ROOM of 100 give 12 * 100
  // / 150 = 8.
  MZINTEGER narrow = std::max<MZINTEGER>(1, width * ROOM / wide);
  // The text's width need not shrink in step with the size, so it is measured again and the width
  // lowered one by one, down to 1 at the least.
  FONT->SETFONTSIZE(narrow, height);
  while (narrow > 1 && FONT->TEXTWIDTH(TEXT) > ROOM) FONT->SETFONTSIZE(--narrow, height);
}

// The font must still exist here, so the fonts may not be reloaded or removed while a NarrowedFont
// lives.
NarrowedFont::~NarrowedFont() {
  if (font_) font_->SETFONTSIZE(width_, height_);
}
