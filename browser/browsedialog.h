// The state of a running browse dialog that its working procedures share, under the dialog's
// names, with those procedures as its methods (preview panes, file types and listing, type-ahead).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"
#include "platform/platform.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qstrlist.h"
#include "quelso2/qwindow.h"

class TIMAGE;
struct TBROWSEWND;
struct TEDIT;
struct TSCROLL;

// A rectangle: left L, top T, right R, bottom B; W = R - L, H = B - T.
struct MYTYPEOFRECT {
  MZINTEGER W = 0, H = 0, L = 0, T = 0, R = 0, B = 0;
};
MYTYPEOFRECT make_rect(MZINTEGER L, MZINTEGER T, MZINTEGER R, MZINTEGER B);

// The words that say a listed NAME cannot be spelled as its file: the heading, "The name", the
// name, and the two lines of the reason. A message window and the preview pane show them.
std::vector<MZSTRING> name_not_usable_text(const MZSTRING& NAME);

// The dialog's events: its buttons, the window's own close, the list's scroll bar, and the
// menu items that act as a button.
constexpr MZINTEGER BROWSE_OK = 1;
constexpr MZINTEGER BROWSE_CANCEL = 2;
constexpr MZINTEGER BROWSE_TYPE_MENU = 3;     // the type field's drop-down button
constexpr MZINTEGER BROWSE_QUALITY_MENU = 4;  // the quality field's drop-down button
constexpr MZINTEGER BROWSE_TYPE_FIELD = 5;    // the button over the type field
constexpr MZINTEGER BROWSE_UP = 10;
constexpr MZINTEGER BROWSE_NEW_FOLDER = 11;         // asks for the name
constexpr MZINTEGER BROWSE_MAKE_TYPED_PATH = -11;   // makes the folder the path field names
constexpr MZINTEGER BROWSE_DESKTOP = 12;
constexpr MZINTEGER BROWSE_PATH_MENU = 13;
constexpr MZINTEGER BROWSE_SHOW_FOLDER = 14;  // the folder opened with the desktop's own program
constexpr MZINTEGER BROWSE_BACK = 15;
constexpr MZINTEGER BROWSE_FORWARD = 16;
constexpr MZINTEGER BROWSE_CLOSE = 999;       // the window's cross
constexpr MZINTEGER BROWSE_SCROLL = 1000;     // the list's scroll bar
// Event of the pane's "Create Palette Profile" button.
constexpr MZINTEGER PALETTE_PROFILE_EVENT = 21;
// The dialog's fields: the path, the file name, the type and the quality.
constexpr MZINTEGER BROWSE_PATH_FIELD = 91, BROWSE_NAME_FIELD = 92, BROWSE_TYPE_EDIT = 93, BROWSE_QUALITY_FIELD = 94;
// Kind numbers of listed entries (also their icons' numbers).
constexpr MZINTEGER KIND_FOLDER = 150;
// Filter entries a dialog holds (1..50).
constexpr int MAXFILTERS = 50;

// Rows the list can show (VIEWFILE holds one more).
constexpr int MAXFILEROWS = 200;

struct BrowseDialog {
  TBROWSEWND* WNDREC = nullptr;  // the record the dialog runs for
  MZSTRING MODE = "load";        // "load" or "save"
  MZSTRING EMODE, EEXT;          // the mode and type key passed in
  MZSTRING SFILENAME, SPATH;     // FILENAME and PATH at entry, put back on Cancel
  MZSTRING CPATH;                // the last folder accepted
  MZSTRING LASTPATH;             // the folder whose listing is on screen
  MZSTRING FINDFOLDER;           // a name the next listing selects once
  MZSTRING CURRENTVIEWFILE;
  MZINTEGER CURRENTVIEWFILETYPE = 0;
  MZSTRING OPENSTRING;           // the OK button's verb as a menu item
  MZSTRING COMPRESSIONSTR;       // the quality field's text

  // ---- history
  TSTRLIST* BACKLIST = nullptr;
  MZINTEGER BACKINT = 0;

  // ---- window and controls
  TWND WND;
  TEDIT *E1 = nullptr, *E2 = nullptr, *E3 = nullptr, *E4 = nullptr;
  TIMAGE* WNDIMAGE = nullptr;
  MZINTEGER COMPRESSIONDRAWN = 0, COMPRESSION2DRAW = 0;
  MZINTEGER MENUHEIGHT0 = 0;
  MZINTEGER REBOOT = 0;
  MZINTEGER EVENT = 0;

  // ---- file types
  MZSTRING EXT[MAXFILTERS + 1], EXTT[MAXFILTERS + 1];
  int8_t EXTN = 0;
  TSTRLIST MENUSTR;
  MZSTRING EXTENSIONSHOWN;

  // ---- listing and selection
  MZINTEGER FILECOUNT = 0, FOLDERCOUNT = 0, FOLDERUPCOUNT = 0;
  MZINTEGER FILEVIEWY = 0, FILEP2 = -1, FILESSHOWN = 12;
  MZSTRING KEYSTR;
  // Names of the listing that do not name their file inside the program (a "\" in them, or
  // characters with no Windows-1252 form): listed, but never opened, deleted or renamed.
  std::set<std::string> UNMAPPABLE;

  // ---- the file list
  MZINTEGER FILESSIZE = 20;
  MZINTEGER FILEP = -1;
  MZSTRING VIEWFILE[MAXFILEROWS + 1];
  uint8_t VIEWFILETYPE[MAXFILEROWS + 1] = {};
  MYTYPEOFRECT FILESRECT;
  TSCROLL* FILESCROLL = nullptr;
  MZINTEGER SCROLLSIZE = 16, SCROLLOFFSET = 0, FILESWIDTH = 0;
  TIMAGE* FILEIMAGE = nullptr;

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

  // The file list: layout, scroll bar and row image, the visible rows, one row, the whole list,
  // stepping the selection, finding the current name, the counts, a busy message.
  void SETSIZES();
  void DRAWSCROLL();
  void GETFILEVIEW();
  void PRINTFILE(MZINTEGER N, MZINTEGER ROW);
  void DRAWFILEVIEW();
  MZINTEGER UPFILE(MZINTEGER N);
  MZINTEGER DOWNFILE(MZINTEGER N);
  MZINTEGER FINDFILEPOS();
  void FOLDERSTATS();
  void DRAWFILEMESSAGE(const MZSTRING& S);
  // Entry I of the listing (from 0), the parent entry as ".."; empty past the end.
  MZSTRING entry_name(MZINTEGER I) const;
  MZINTEGER entry_kind(MZINTEGER I) const;
  bool is_parent_entry(MZINTEGER I) const;
  // Whether a listed name names its own file inside the program.
  bool mappable(const MZSTRING& NAME) const { return !UNMAPPABLE.count(NAME.str()); }
  // How NAME of the open folder is reached: a listed name exactly as listed, so that a vanished
  // entry or folder never means one spelled in other letter case; a typed one as typed names are.
  platform::Spelling spelling_of(const MZSTRING& NAME) const;

  // File and folder operations: delete after the question (0 deleted), rename (the name in force
  // afterwards), one folder up.
  MZINTEGER MYDELETEFILE(const MZSTRING& OLDFILENAME, MZINTEGER FILET);
  MZSTRING MYRENAMEFILE(const MZSTRING& OLDFILENAME, MZINTEGER FILET);
  MZINTEGER PATHUP();

  // The path menu's items and folders.
  void GETPATHSFORMENU();

  // The bottom controls: the OK button and its verb; the file-type and quality controls; the
  // quality menu and a typed quality.
  void DRAWOKCANCEL();
  void DRAWCOMPRESSION();
  void QUALITYMENU();
  void TYPEDQUALITY();

  // Preview panes: pane 1 previews PATH + FILENAME by the type key; pane 2 shows IMAGE2.
  void SHOWPREVIEW(MZINTEGER WHICH);
  void CLEARPREVIEW(MZINTEGER WHICH);
  void CENTERPREVIEW(MZINTEGER WHICH);
  MZSTRING TYPEINFO() const;
  void DISPLAYUNKNOWNMESSAGE();
  // Reads a design file of the type key's family into IMAGE1 and shows its error, if any.
  MZINTEGER SHOWTAPPREVIEW(const MZSTRING& FNAME);
};
