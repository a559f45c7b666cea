// The browse dialog's file types: filter tables by type key and mode, the custom filter list, the
// menu and field texts, choosing a type, and reading a folder into the sorted listing.
#include <string>
#include <vector>

#include "browser/browsedialog.h"
#include "mz8suite/convert.h"
#include "platform/platform.h"
#include "quelso2/afile.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qfiles.h"

namespace {

// The ext is a comma-separated list without dots, first entry the one a saved name takes; the text
// is the description shown in the menu and the type field.
struct Filter {
  const char* ext;
  const char* text;
};
// One type key with its filters in menu order and its two dialog titles. The filters' positions
// count from 1 once they are copied into EXT and EXTT.
struct KeyRow {
  const char* key;
  std::vector<Filter> filters;
  const char* save_caption;
  const char* load_caption;
};

// The table is built on the first call and stays unchanged afterwards, so a row pointer from
// row_of remains valid.
const std::vector<KeyRow>& key_rows() {
  static const std::vector<KeyRow> rows = {
      {"qmvdesign", {{"qmvd", "Tapestry Designs"}}, "Save Design As ...", "Load Design"},
      {"^", {{"qmvi", "Image Designs"}}, "Save Design As ...", "Load Design"},
      {"shape", {{"qmvs", "Shapes"}}, "Save Shape As ...", "Load Shape"},
      {"dst", {{"dst", "Tajima (embroidery machine format)"}}, "Save DST File As ...", "Load DST File"},
      {"$", {{"qsp", "Qarns Sprites Files"}}, "Save File As ...", "Load File"},
      {"clipbit", {{"qmvc", "Tapestry Design Clipbits"}}, "Save Clipbit As ...", "Load Clipbit"},
      {"#", {{"ttf", "True Type Fonts"}}, "Save TTF As ...", "Load True Type Font"},
  };
  return rows;
}

// The order here is a contract: READLISTING tests the type number directly, so 1 is all images, 2
// BMP, 3 JPEG, 4 GIF and 5 PCX when loading, and 1 is JPG and 2 BMP when saving. Moving an entry
// means changing the table there too.
const std::vector<Filter> images_load = {{"bmp,jpg,jpeg,jpe,jfif,jif,gif,pcx", "All Images"},
                                         {"bmp", "BMP Windows Bitmap Files"},
                                         {"jpg,jpeg,jpe,jfif,jif", "Compressed JPEG Images"},
                                         {"gif", "GIF Images"},
                                         {"pcx", "PCX Images"}};
const std::vector<Filter> images_save = {{"jpg", "JPG Compressed JPEG Image"}, {"bmp", "BMP Windows Bitmap File"}};

// Null for "*" and for custom filter lists, which the callers handle on their own.
const KeyRow* row_of(const MZSTRING& key) {
  for (const auto& r : key_rows())
    if (key == r.key) return &r;
  return nullptr;
}

// The name must already be in upper case, as the endings are. The length test comes first because
// a shorter name would make the substring position wrap round.
bool ends_with(const MZSTRING& upper_name, const char* ending) {
  const std::string e = ending;
  return upper_name.size() >= e.size() && upper_name.view().substr(upper_name.size() - e.size()) == e;
}

}  // namespace

// Fills the slots from 1 up, picks the starting type and builds the menu text. It reads
// rec.FILENAME and rec.EXTENSION, so both must be set before the call.
void BrowseDialog::BUILDFILETYPES() {
  TBROWSEWND& rec = *WNDREC;
  rec.EXTC = 1;
  EXTN = 1;
  // Custom entries are built by appending characters, so text left from an earlier list would run
  // into the new one.
  for (int i = 0; i <= MAXFILTERS; ++i) EXT[i] = EXTT[i] = "";
  const MZSTRING upper = ANSIUPPERCASE(rec.FILENAME);
  auto take = [&](const std::vector<Filter>& f) {
    EXTN = int8_t(f.size());
    for (size_t i = 0; i < f.size(); ++i) {
      EXT[i + 1] = f[i].ext;
      EXTT[i + 1] = f[i].text;
    }
  };
  if (rec.EXTENSION == "*") {
    take(save_mode() ? images_save : images_load);
    if (save_mode()) {
      const MZSTRING ext = EXTRACTFILEEXT(rec.FILENAME);
      // The extension comes with its dot, so index 1 is its first letter: "photo.jpeg" starts on
      // type 1 (JPG), while "photo.bmp" or a name without extension starts on type 2 (BMP).
      rec.EXTC = ext.size() >= 2 && (ext[1] == 'J' || ext[1] == 'j') ? 1 : 2;
    }
  } else if (const KeyRow* row = row_of(rec.EXTENSION)) {
    take(row->filters);
    // "$" starts on its second entry (All Files in load mode) for a .QFX name; save mode has none.
    if (rec.EXTENSION == "$" && !save_mode() && ends_with(upper, ".QFX")) rec.EXTC = 2;
  } else {
    // A custom filter list: "/" ends an entry, ";" starts its description. The slots end at 50
    // (49 in load mode, where All Files takes the next); the rest of the text is not read.
    const int most = save_mode() ? MAXFILTERS : MAXFILTERS - 1;
    // For "txt;Text/csv;Tables" slot 1 gets "txt" and "Text", slot 2 gets "csv" and "Tables". The
    // character right after a separator is taken literally through skip_test, so in "txt;/x" the
    // description is "/x".
    bool description = false, skip_test = false;
    for (size_t i = 0; i < rec.EXTENSION.size(); ++i) {
      const char c = rec.EXTENSION[i];
      if (c == '/' && !skip_test) {
        // Tested before the count goes up, so EXTN never passes the last slot this mode may use.
        if (EXTN == most) break;
        ++EXTN;
        description = false;
        skip_test = true;
        continue;
      }
      if (c == ';' && !skip_test) {
        description = true;
        skip_test = true;
        continue;
      }
      skip_test = false;
      (description ? EXTT : EXT)[EXTN] += c;
    }
  }
  while (MENUSTR.STRN > 0) MENUSTR.CHOPENDOFF();
  // Items are numbered like their slots and parted by "/": saving an image gives "&1: JPG
  // Compressed JPEG Image (*.jpg)/&2: BMP Windows Bitmap File (*.bmp)".
  for (int i = 1; i <= EXTN; ++i)
    MENUSTR.APPEND(MZSTRING(i > 1 ? "/&" : "&") + I2S(i) + ": " + EXTT[i] + " (*." + EXT[i] + ")");
  // All Files sits one past EXTN, which is not raised for it; SETFILETYPE therefore accepts EXTN +
  // 1 when loading.
  if (!save_mode()) {
    MENUSTR.APPEND(MZSTRING("/&") + I2S(EXTN + 1) + ": All Files (*.*)");
    EXT[EXTN + 1] = "*";
    EXTT[EXTN + 1] = "All Files";
  }
  UPDATEEXTENSIONSHOWN();
}

// The type field shows this text, so it has to be renewed whenever EXTC or the slots change. A
// type number outside the slots gives an empty text instead of reading past them.
void BrowseDialog::UPDATEEXTENSIONSHOWN() {
  const MZINTEGER c = WNDREC->EXTC;
  EXTENSIONSHOWN = c >= 0 && c <= MAXFILTERS ? EXTT[c] + "(*." + EXT[c] + ")" : MZSTRING("");
}

// "*" has no row in the table and is answered first; a custom filter list finds no row and falls
// through to the general titles.
MZSTRING BrowseDialog::CAPTION() const {
  const MZSTRING& key = WNDREC->EXTENSION;
  if (key == "*") return save_mode() ? "Save Image As ..." : "Load Image";
  if (const KeyRow* row = row_of(key)) return save_mode() ? row->save_caption : row->load_caption;
  return save_mode() ? "Save File As ..." : "Load File";
}

void BrowseDialog::SETFILETYPE(MZINTEGER A) {
  TBROWSEWND& rec = *WNDREC;
  const MZINTEGER last = save_mode() ? EXTN : EXTN + 1;
  // Choosing the current type again ends here too, so the name keeps its extension and the folder
  // is not read again.
  if (A < 1 || A > last || A == rec.EXTC) return;
  if (save_mode()) {
    // The name takes the first extension of the entry's list; "*" adds none.
    std::string first = EXT[A].str();
    // Without a comma the whole text is kept, as find then returns npos. With "jpg" chosen,
    // "photo.bmp" loses the 4 characters of ".bmp" and becomes "photo.jpg".
    first = first.substr(0, first.find(','));
    if (!first.empty() && first != "*") {
      const MZSTRING old = EXTRACTFILEEXT(rec.FILENAME);
      rec.FILENAME = LEFTSTR(rec.FILENAME, MZINTEGER(rec.FILENAME.size() - old.size())) + "." + first;
    }
  }
  rec.EXTC = A;
  // The new listing can be shorter than the old one, so the view goes back to the top.
  FILEVIEWY = 0;
  UPDATEEXTENSIONSHOWN();
  READLISTING();
}

void BrowseDialog::READLISTING() {
  const TBROWSEWND& rec = *WNDREC;
  CLEARNAMES();
  UNMAPPABLE.clear();
  // FILECOUNT covers folders and files together, and both it and FOLDERCOUNT include the parent
  // entry.
  FILECOUNT = FOLDERCOUNT = FOLDERUPCOUNT = 0;
  // The root "\" has no parent entry; every folder below it has one, sorted first by its NUL.
  if (rec.PATH != "\\") {
    INSERTPATH(MZSTRING(std::string(1, '\0') + ".."), KIND_FOLDER);
    FOLDERUPCOUNT = 1;
    ++FOLDERCOUNT;
    ++FILECOUNT;
  }
  std::vector<platform::DirEntry> entries;
  // A folder that cannot be read is shown as empty, with just its parent entry where it has one.
  if (!platform::list_dir(rec.PATH.view(), entries)) entries.clear();
  for (const auto& e : entries)
    if (e.is_dir && e.name != "." && e.name != "..") {
      // Marks a name whose listed form does not lead back to its entry, being inexact or too long
      // for an MZSTRING. The key is the converted form, the same one that goes into the listing,
      // so a lookup by listed name finds it.
      if (!e.exact || e.name.size() > MZSTRING::kMax) UNMAPPABLE.insert(MZSTRING(e.name).str());
      INSERTPATH(MZSTRING(e.name), KIND_FOLDER);
      ++FOLDERCOUNT;
      ++FILECOUNT;
    }
  const bool all = all_files();
  const MZSTRING& key = rec.EXTENSION;
  const MZINTEGER c = rec.EXTC;
  const bool load = !save_mode();
  struct Ending {
    const char* ending;
    bool listed;
    MZINTEGER kind;
  };
  const bool img = key == "*";
  // The listed column is worked out anew for each reading from the current key, type and mode.
  // Rows with a plain false show up under All Files alone and are here for their kind: a .QFX name
  // then gets 148 instead of the general 152.
  const Ending table[] = {
      {".QMVD", key == "qmvdesign", 148},
      {".QMVI", key == "^", 139},
      {".QMVS", key == "shape", 153},
      {".DST", key == "dst", 153},
      {".QMVC", key == "clipbit", 148},
      {".QSP", key == "$" && c == 1, 149},
      {".QFX", false, 148},
      {".BM1", false, 148},
      {".SB1", false, 149},
      {".TTF", key == "#" && c == 1, 146},
      {".BMP", img && (load ? c == 1 || c == 2 : c == 2), 140},
      {".JPG", img && (load ? c == 1 || c == 3 : c == 1), 141},
      {".JPEG", img && (load ? c == 1 || c == 3 : c == 1), 141},
      {".JPE", img && (load ? c == 1 || c == 3 : c == 1), 141},
      {".JIF", img && (load ? c == 1 || c == 3 : c == 1), 141},
      {".JFIF", img && (load ? c == 1 || c == 3 : c == 1), 141},
      {".GIF", img && load && (c == 1 || c == 4), 142},
      {".PCX", img && load && (c == 1 || c == 5), 143},
  };
  for (const auto& e : entries) {
    if (e.is_dir) continue;
    const MZSTRING name(e.name), upper = ANSIUPPERCASE(name);
    bool listed = all;
    MZINTEGER kind = 152;
    for (const auto& t : table)
      if (ends_with(upper, t.ending)) {
        listed = all || t.listed;
        kind = t.kind;
        break;
      }
    if (!listed) continue;
    if (!e.exact || e.name.size() > MZSTRING::kMax) UNMAPPABLE.insert(MZSTRING(e.name).str());
    INSERTNAME(name, kind);
    ++FILECOUNT;
  }
}
