// The installed font families: the sorted font list with its font records, the font menu, and
// the rows of the current fonts in the list.
#include "quelso2/qfontlist.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>
#include <string>

#include "mz8suite/mz8win32.h"
#include "platform/platform.h"
#include "quelso2/afile.h"
#include "quelso2/qlistbox.h"
#include "quelso2/qreset.h"
#include "quelso2/qstrlist.h"
#include "quelso2/qvideo_globals.h"

// Lists the installed fonts by name and keeps one LOGFONT record for each. GETFONTNAMES has the
// enumerator call MYENUMFONTFAMEXPROC, which numbers each accepted font, stores its record under
// that number and inserts a name carrying the number in its last bytes. build_font_names then
// copies the ordered names into TTSTRLIST and drops scripts that tell nothing apart. Rows and
// record numbers can differ, so FONTSMENU goes from row to record through the number in the name.
TSTRLIST* TTSTRLIST = nullptr;
TLOGFONTLIST* TTLOGFONTLIST = nullptr;
MZINTEGER FONTN = 0;
MZSTRING LASTFONTCLASS, THISFONTCLASS;
MZSTRING TTLOGFONTNAME, TTANNOTATELOGFONTNAME;
MZINTEGER TTFONTAT = 0, TTANNOTATEFONTAT = 0;
MZINTEGER FONTSMENUAT = 0;

namespace {

const UnitReset fontlist_teardown(quelso2_units(), REMOVEFONTNAMES);
const UnitState fontlist_state(quelso2_units(), FONTN, LASTFONTCLASS, THISFONTCLASS, TTLOGFONTNAME,
                               TTANNOTATELOGFONTNAME, TTFONTAT, TTANNOTATEFONTAT, FONTSMENUAT);

// Bytes at the end of every entry: 255, the icon, then the record number, high byte first. Record
// 300 ends in 1 and 44.
constexpr size_t kMarker = 4;

// The length is given explicitly because the byte can be 0, as the high number byte is for the
// first 255 fonts.
MZSTRING one_char(MZINTEGER c) { return MZSTRING(std::string(1, char(uint8_t(c)))); }

// The length is bounded, since a name filling the whole array has no terminator.
std::string face_of(const LOGFONT& f) { return std::string(f.LFFACENAME, strnlen(f.LFFACENAME, sizeof f.LFFACENAME)); }

// The face name without its script: the text before the first "(" less the space before it.
MZSTRING font_class(const MZSTRING& entry) {
  const size_t p = entry.view().find('(');
  if (p == std::string_view::npos) return entry;
  return MZSTRING(entry.view().substr(0, p == 0 ? 0 : p - 1));
}

// Entry i without its script: the character before "(" through the next ")" goes.
void drop_script(MZINTEGER i) {
  MZSTRING* e = TTSTRLIST->GETSTRP(i);
  if (!e) return;
  std::string s = e->str();
  const size_t p = s.find('(');
  if (p == std::string::npos) return;
  const size_t q = s.find(')', p);
  if (q == std::string::npos) return;
  const size_t from = p == 0 ? 0 : p - 1;
  // "Arial (Western)" loses the 10 characters from the space on; the marker behind the bracket
  // stays, so the entry still finds its record.
  s.erase(from, q + 1 - from);
  *e = MZSTRING(s);
}

// Each family once, with its kind: TrueType when any of its files is TrueType or OpenType.
void enumerate_fontconfig() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr);
  FcFontSet* set = FcFontList(config, pattern, objects);
  std::map<std::string, MZINTEGER> families;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
    FcChar8* format = nullptr;
    std::string fmt;
    if (FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch && format)
      fmt = reinterpret_cast<const char*>(format);
    const MZINTEGER kind = (fmt == "TrueType" || fmt == "CFF") ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
    // The map copies the name, which fontconfig owns and frees with the set. The first file of a
    // family sets its kind; a later one can only raise it to TrueType.
    MZINTEGER& k = families.try_emplace(reinterpret_cast<const char*>(family), kind).first->second;
    if (kind == TRUETYPE_FONTTYPE) k = kind;
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  for (const auto& [utf8, kind] : families) {
    const std::string face = platform::from_host_path(utf8);
    // A name with no Windows-1252 spelling, or too long for the record, cannot be asked for.
    if (face.empty() || face.size() >= sizeof(LOGFONT::LFFACENAME) ||
        face.find_first_of("?\\") != std::string::npos)
      continue;
    LOGFONT f;
    std::memcpy(f.LFFACENAME, face.data(), face.size());
    (void)MYENUMFONTFAMEXPROC(f, "Western", kind);
  }
}

}  // namespace

MZINTEGER font_entry_number(const MZSTRING& ENTRY) {
  const size_t n = ENTRY.size();
  // Too short for a number: 0, which no font has, as numbering starts at 1.
  if (n < 2) return 0;
  return MZINTEGER(uint8_t(ENTRY[n - 2])) * 256 + uint8_t(ENTRY[n - 1]);
}

MZSTRING font_entry_name(const MZSTRING& ENTRY) {
  return MZSTRING(ENTRY.view().substr(0, ENTRY.size() >= kMarker ? ENTRY.size() - kMarker : 0));
}

MZINTEGER MYENUMFONTFAMEXPROC(const LOGFONT& FONT, const MZSTRING& SCRIPT, MZINTEGER FONTTYPE) {
  const MZSTRING face(face_of(FONT));
  MZSTRING name;
  if (FONTTYPE == RASTER_FONTTYPE || FONTTYPE == DEVICE_FONTTYPE) {
    name = face + " (" + SCRIPT + ")" + one_char(255) +
           one_char(FONTTYPE == RASTER_FONTTYPE ? FONTICON_RASTER : FONTICON_DEVICE);
  } else {
    // A TrueType face reported for several scripts is listed once. Only the previous TrueType face
    // is compared, so repeats must come one after another.
    if (SCRIPT == "Mac" || face == LASTFONTCLASS) return 1;
    LASTFONTCLASS = face;
    name = face + " (" + SCRIPT + ")" + one_char(255) + one_char(FONTICON_TRUETYPE);
  }
  // Counted only after the skip above, so the numbers have no gaps.
  FONTN = FONTN + 1;
  name += one_char(FONTN / 256 % 256);
  name += one_char(FONTN % 256);
  TTLOGFONTLIST->SETVAL(FONTN, FONT);
  INSERTNAME(name, FONTN);
  return 1;
}

void build_font_names(void (*ENUMERATE)()) {
  REMOVEFONTNAMES();
  FONTN = 0;
  TTSTRLIST = new TSTRLIST();
  TTLOGFONTLIST = new TLOGFONTLIST();
  // The new lists exist but stay empty on this way out, with FONTN at 0.
  if (WINSHELLHANDLE == 0) {
    QRUNTIMEERROR("function: getFontNames/ngetWindowDC = pointer(0)");
    return;
  }
  CLEARNAMES();
  // Without this, a face left from the previous build could be skipped as a repeat.
  LASTFONTCLASS = MZSTRING();
  ENUMERATE();
  for (MZINTEGER i = 1; i <= FONTN; ++i) TTSTRLIST->SETSTR(i, AGET(i));
  MZINTEGER run = 0;
  THISFONTCLASS = MZSTRING();
  // One step past the end, with an empty class, closes the last run. For A (x), A (y), B (x), both
  // A entries keep their scripts and B loses its own at i = 4.
  for (MZINTEGER i = 1; i <= FONTN + 1; ++i) {
    LASTFONTCLASS = THISFONTCLASS;
    THISFONTCLASS = i <= FONTN ? font_class(TTSTRLIST->GETSTR(i)) : MZSTRING();
    if (i > 1 && THISFONTCLASS == LASTFONTCLASS) {
      ++run;
    } else {
      if (run == 1) drop_script(i - 1);
      run = 1;
    }
  }
  // Must follow the dropping of scripts, because rows are matched by the name as it is finally
  // shown.
  SETFONTDROPDOWNLOCATION(nullptr);
  CLEARNAMES();
}

void GETFONTNAMES() { build_font_names(enumerate_fontconfig); }

MZSTRING FONTSMENU(LOGFONT* LOGP, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H) {
  const MZINTEGER choice = TTSTRLIST ? QLISTBOX(X, Y, W, 16, H / 16, FONTN, TTSTRLIST) : 0;
  // Without a choice, or without a list, LOGP is left untouched and FONTSMENUAT becomes -1.
  if (choice < 1) {
    FONTSMENUAT = -1;
    return MZSTRING();
  }
  const MZSTRING entry = TTSTRLIST->GETSTR(choice);
  if (LOGP) *LOGP = TTLOGFONTLIST->GETVAL(font_entry_number(entry));
  // Choices count from 1, the stored row from 0.
  FONTSMENUAT = choice - 1;
  return font_entry_name(entry);
}

// A name that is not in the list leaves its row as it was. DESIGN may be null; then only the two
// global rows are set.
void SETFONTDROPDOWNLOCATION(PDESIGN DESIGN) {
  if (!TTSTRLIST) return;
  for (MZINTEGER i = 1; i <= FONTN; ++i) {
    const MZSTRING name = font_entry_name(TTSTRLIST->GETSTR(i));
    if (name == TTANNOTATELOGFONTNAME) TTANNOTATEFONTAT = i - 1;
    if (name == TTLOGFONTNAME) TTFONTAT = i - 1;
    if (DESIGN) {
      if (name == DESIGN->TTPALETTELOGFONTNAME) DESIGN->TTPALETTEFONTAT = i - 1;
      if (name == DESIGN->TTHEADERLOGFONTNAME) DESIGN->TTHEADERFONTAT = i - 1;
    }
  }
}

// The pointers are nulled so that a second call does nothing and the menu sees that there is no
// list.
void REMOVEFONTNAMES() {
  delete TTSTRLIST;
  TTSTRLIST = nullptr;
  delete TTLOGFONTLIST;
  TTLOGFONTLIST = nullptr;
}
