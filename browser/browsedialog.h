// The state of a running browse dialog that its working procedures share, under the dialog's
// names, with those procedures as its methods (preview panes, file types and listing, type-ahead).
#pragma once

#include <cstdint>

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qstrlist.h"

class TIMAGE;
struct TBROWSEWND;

// A rectangle: left L, top T, right R, bottom B; W = R - L, H = B - T.
struct MYTYPEOFRECT {
  MZINTEGER W = 0, H = 0, L = 0, T = 0, R = 0, B = 0;
};
MYTYPEOFRECT make_rect(MZINTEGER L, MZINTEGER T, MZINTEGER R, MZINTEGER B);

// Event of the pane's "Create Palette Profile" button.
constexpr MZINTEGER PALETTE_PROFILE_EVENT = 21;
// Kind numbers of listed entries (also their icons' numbers).
constexpr MZINTEGER KIND_FOLDER = 150;
// Filter entries a dialog holds (1..50).
constexpr int MAXFILTERS = 50;

struct BrowseDialog {
  TBROWSEWND* WNDREC = nullptr;  // the record the dialog runs for
  MZSTRING MODE = "load";        // "load" or "save"

  // ---- file types
  MZSTRING EXT[MAXFILTERS + 1], EXTT[MAXFILTERS + 1];
  int8_t EXTN = 0;
  TSTRLIST MENUSTR;
  MZSTRING EXTENSIONSHOWN;

  // ---- listing and selection
  MZINTEGER FILECOUNT = 0, FOLDERCOUNT = 0, FOLDERUPCOUNT = 0;
  MZINTEGER FILEVIEWY = 0, FILEP2 = -1, FILESSHOWN = 12;
  MZSTRING KEYSTR;

  // ---- preview panes
  MYTYPEOFRECT PREVIEWRECT, PREVIEWRECT2;
  MZBOOLEAN PREVDRAWN[3] = {false, false, false};  // 1..2
  MZSTRING PREVLAST;
  TCOLOUR PREVIEWBACKCOLOR = 0;
  double COUNT2PREV = 0;
  MZBOOLEAN COUNT2PREVBOOL = false;
  MZINTEGER TW = 0, TH = 0;

  bool save_mode() const { return MODE == "save"; }
  // In load mode, the All Files entry is selected.
  bool all_files() const { return !save_mode() && WNDREC && WNDREC->EXTC == EXTN + 1; }

  // File types: the filter table, menu and All Files entry of the type key and mode; the field's
  // text; the window caption; a newly chosen entry (with the folder read again).
  void BUILDFILETYPES();
  void UPDATEEXTENSIONSHOWN();
  MZSTRING CAPTION() const;
  void SETFILETYPE(MZINTEGER A);
  // Reads PATH into the name trees: the parent entry below the root, folders, matching files.
  void READLISTING();

  // Type-ahead for one typed character; 1 when an entry was selected.
  MZINTEGER FINDFILEATKEY(uint8_t KEY);

  // Preview panes: pane 1 previews PATH + FILENAME by the type key; pane 2 shows IMAGE2.
  void SHOWPREVIEW(MZINTEGER WHICH);
  void CLEARPREVIEW(MZINTEGER WHICH);
  void CENTERPREVIEW(MZINTEGER WHICH);
  MZSTRING TYPEINFO() const;
  void DISPLAYUNKNOWNMESSAGE();
  // Reads a design file of the type key's family into IMAGE1 and shows its error, if any.
  MZINTEGER SHOWTAPPREVIEW(const MZSTRING& FNAME);
};
