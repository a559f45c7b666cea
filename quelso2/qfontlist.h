// The installed font families: the sorted font list with its font records, the font menu, and
// the rows of the current fonts in the list.
#pragma once

#include "mz8suite/mz8types.h"
#include "quelso2/logfont.h"

class TSTRLIST;
class TLOGFONTLIST;

// A design record, as far as the font drop-down reads and writes it.
struct TDESIGN {
  MZSTRING TTPALETTELOGFONTNAME;
  MZSTRING TTHEADERLOGFONTNAME;
  MZINTEGER TTPALETTEFONTAT = 0;
  MZINTEGER TTHEADERFONTAT = 0;
};
using PDESIGN = TDESIGN*;

// Font kinds of the enumeration.
constexpr MZINTEGER RASTER_FONTTYPE = 1, DEVICE_FONTTYPE = 2, TRUETYPE_FONTTYPE = 4;
// Icons of the list's entries (pictures of QIMAGE).
constexpr MZINTEGER FONTICON_TRUETYPE = 146, FONTICON_RASTER = 147, FONTICON_DEVICE = 148;

// Display entries 1..FONTN, sorted; each ends in character 255, the icon and the number of its
// record in TTLOGFONTLIST (two characters, high byte first).
extern TSTRLIST* TTSTRLIST;
extern TLOGFONTLIST* TTLOGFONTLIST;
extern MZINTEGER FONTN;
extern MZSTRING LASTFONTCLASS, THISFONTCLASS;
extern MZSTRING TTLOGFONTNAME, TTANNOTATELOGFONTNAME;
extern MZINTEGER TTFONTAT, TTANNOTATEFONTAT;
extern MZINTEGER FONTSMENUAT;

// Builds the lists from the system's font families (fontconfig; TrueType and OpenType files
// count as TrueType). No program window: a runtime error, and the lists stay empty.
void GETFONTNAMES();
// The same over another enumeration, which calls MYENUMFONTFAMEXPROC once per face and script.
void build_font_names(void (*ENUMERATE)());
// One face in one script; always 1 (go on).
MZINTEGER MYENUMFONTFAMEXPROC(const LOGFONT& FONT, const MZSTRING& SCRIPT, MZINTEGER FONTTYPE);
// The font list at (X, Y), W x H; the chosen display name (empty when cancelled), its record
// copied to LOGP.
MZSTRING FONTSMENU(LOGFONT* LOGP, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H);
// Finds the rows of the current fonts and, when DESIGN is not nil, of the design's fonts.
void SETFONTDROPDOWNLOCATION(PDESIGN DESIGN);
void REMOVEFONTNAMES();

// The record number an entry carries; the entry without its four marker characters.
MZINTEGER font_entry_number(const MZSTRING& ENTRY);
MZSTRING font_entry_name(const MZSTRING& ENTRY);
