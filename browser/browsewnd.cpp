// The browse window and its loop: opening and layout, reading a folder, each pass, and accepting
// or cancelling; the commands a pass runs are in browsecmds.cpp.
#include "browser/browsewnd.h"

#include <algorithm>
#include <string>
#include <vector>

#include "browser/breset.h"
#include "browser/browsedialog.h"
#include "browser/browserun.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8keybd.h"
#include "mz8suite/mz8override.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "platform/vkeys.h"
#include "quelso2/afile.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qcaption.h"
#include "quelso2/qedit.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfolders.h"
#include "quelso2/qfonts.h"
#include "quelso2/qmenu.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qoverlay.h"
#include "quelso2/qpointer.h"
#include "quelso2/qrecover.h"
#include "quelso2/qscroll.h"
#include "quelso2/qshell.h"
#include "quelso2/qsprites.h"
#include "quelso2/qplacement.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qvalidate.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qwidgets.h"
#include "quelso2/qwindow.h"

// Shows the browse window modally and keeps it running until a file is accepted or the choice is
// cancelled. DOMODAL builds the dialog state on its stack and hands it to Run::go, which settles a
// starting folder, opens the window, reads the folder and then repeats pass() until leave() sets
// done. A pass takes the toolkit's input, handles the pointer, fields and keys in a fixed order,
// and returns early once one step has settled it. The caller's record holds path, name and images
// throughout, while the dialog keeps the listing, history and copies that cancel() puts back.
MZINTEGER QFILEEVENT = 0;
GetDstColoursProc GETDSTCOLOURSP = nullptr;
BrowsePassHook BROWSEPASSHOOK;
BrowseDialog* ACTIVEBROWSE = nullptr;

namespace {

const UnitState browse_state(browser_units(), QFILEEVENT, GETDSTCOLOURSP, BROWSEPASSHOOK, ACTIVEBROWSE);

// Without a video image the window is laid out as for a 640 x 480 screen, so the sizes derived
// from this stay above zero.
MZINTEGER screen_w() { return VIDEO123 ? VIDEO123->MYWIDTH : 640; }
MZINTEGER screen_h() { return VIDEO123 ? VIDEO123->MYHEIGHT : 480; }

// Two bytes, 255 and then n, put at the end of a button text. The argument is a byte value: '6'
// passes the character code 54, not 6.
MZSTRING icon(uint8_t n) { return MZSTRING(std::string(1, char(255)) + char(n)); }

// LETTER must be a capital, since the virtual key codes of letters equal their upper-case ASCII
// codes.
bool alt_new(char letter) { return QKEYS[VK_MENU] && key_newly_pressed(uint8_t(letter)); }

// The type keys whose files the preview pane turns into an image; a load under any other key
// needs none.
bool key_makes_preview(const MZSTRING& key) {
  return key == "*" || key == "qmvdesign" || key == "^" || key == "shape" || key == "clipbit" || key == "dst";
}

// The extensions of a filter entry's list, without full stops.
std::vector<std::string> extensions_of(const MZSTRING& list) {
  // Empty pieces are dropped: "bmp,,jpg" gives two extensions, and an empty list gives none.
  std::vector<std::string> out;
  std::string s = list.str();
  size_t start = 0;
  while (start <= s.size()) {
    const size_t comma = s.find(',', start);
    const std::string e = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!e.empty()) out.push_back(e);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

std::vector<MZSTRING> name_not_usable_text(const MZSTRING& NAME) {
  // name_not_usable picks these strings by position, with the name itself third, so their order
  // and number must stay as they are.
  return {"Error. Name Not Usable", "The name", NAME, "holds characters that this program cannot spell.",
          "Please rename it with another program."};
}

namespace browse_run {

void name_not_usable(const MZSTRING& name) {
  const std::vector<MZSTRING> t = name_not_usable_text(name);
  QMESSAGEWND5(-3, -1, "/h" + t[0] + "/n" + t[1] + "/n/n ", FORMESSAGE(t[2]), "/n/n" + t[3] + "/n" + t[4], "", "");
}

void Run::path_not_found() {
  // Only reports. The path is left as it is, and the caller decides what follows.
  hatch_from_path_field();
  QMESSAGEWND5(X() + 5, Y() + 70, "/hPath Not Found/nPath not found:/n/n ", FORMESSAGE(rec.PATH),
               "/n/nMaybe there is no disk in the drive/nor the path does not exists.", "", "");
}

void Run::layout() {
  // The minimum is applied last and wins over the screen: on a screen 600 wide the window is still
  // 620 wide.
  rec.W = std::max(std::min(rec.W, screen_w()), MZINTEGER(620));
  rec.H = std::max(std::min(rec.H, screen_h()), MZINTEGER(460));
  d.FILESSIZE = 20;
  // Whole rows only: a height of 480 leaves 330 for the list, which makes 16 rows of 20.
  d.FILESSHOWN = std::min((rec.H - 150) / 20, MZINTEGER(MAXFILEROWS - 1));
  XREBOOT = REQUEST_NONE;
  // Cleared without freeing, so an earlier image must be gone by now; rebuild() deletes both
  // images before it calls this.
  d.FILEIMAGE = nullptr;
  d.SCROLLOFFSET = 0;
  d.SCROLLSIZE = screen_w() / 40;
  d.E3 = d.E4 = nullptr;
  d.FILESCROLL = nullptr;
  d.COMPRESSIONDRAWN = 0;
  arm(1.0 / 17.0);
  d.PREVDRAWN[1] = d.PREVDRAWN[2] = false;
  d.WND.INIT(rec.X, rec.Y, rec.W, rec.H, d.CAPTION());
  d.WND.DOMODAL();
  d.WND.ADDCANCEL(BROWSE_CLOSE);
  d.PREVIEWBACKCOLOR = DESKTOPCOLOR;
  d.WNDIMAGE = new TIMAGE(W(), 60);
  // Keeps the bottom 60 rows of the bare window. This has to come before draw_controls, which puts
  // the name field and Cancel there.
  if (VIDEO123) VIDEO123->PASTE_REGION(d.WNDIMAGE, X(), Y() + H() - 60, X() + W() - 1, Y() + H() - 1, 0, 0);
  d.SETSIZES();
  draw_controls();
}

void Run::draw_controls() {
  // Reads the pane and list rectangles, so layout() calls SETSIZES first.
  const MZINTEGER x = X(), y = Y(), w = W(), h = H();
  const bool save = d.save_mode();
  QSETEDITCOLOR(QBLACK, QWHITE, QWHITE, VIDEO123 ? VIDEO123->RGB(130, 130, 30) : 0);
  TFONT* tool_font = TTF[93];
  TFONT* label_font = TTF[95];
  if (label_font) UNDERLINE(label_font, x + 114, y + 38, 1, "Location", QBLACK);
  UNBUTTON(1, x + 170, y + 35, x + w - 172, y + 54);
  d.E1 = QEDIT(BROWSE_PATH_FIELD, 0, x + 171, y + 36, w - 361, 18, rec.PATH, 255);
  {
    // The inner block ends the style object's life after this one button; the buttons below are
    // made outside it.
    const ButtonStyleScope style;
    BUTTONTYPE = BTYPE_PRESS;
    QBUTTON(BROWSE_PATH_MENU, 1, x + w - 190, y + 36, 18, 18, icon('6'));
  }
  QBUTTON(BROWSE_UP, 1, x + w - 160, y + 35, 30, 20, MZSTRING("#") + char(8) + "~Up one folder level" + icon(1));
  QBUTTON(BROWSE_NEW_FOLDER, 1, x + w - 120, y + 35, 30, 20, "~Create a new folder" + icon(2));
  QBUTTON(BROWSE_DESKTOP, 1, x + w - 80, y + 35, 30, 20, "~Show Windows Desktop (folders && files only)" + icon(3));
  QBUTTON(BROWSE_SHOW_FOLDER, 1, x + w - 40, y + 35, 30, 20, "~Open the current location with the windows browser" + icon(5));
  if (tool_font) {
    tool_font->WRITEIMAGE(VIDEO123, x + w - 151, y + 58, "Up", QBLACK);
    tool_font->WRITEIMAGE(VIDEO123, x + w - 114, y + 58, "New", QBLACK);
    tool_font->WRITEIMAGE(VIDEO123, x + w - 83, y + 58, "Desktop", QBLACK);
    tool_font->WRITEIMAGE(VIDEO123, x + w - 41, y + 58, "Browse", QBLACK);
  }
  // The caption strip lies above the rectangle R, not in it: the frame begins 15 pixels higher and
  // the bar fills the 14 rows just over R.T.
  auto pane = [&](const MYTYPEOFRECT& r, const char* caption) {
    UNBUTTON(1, r.L - 1, r.T - 15, r.R + 1, r.B + 1);
    if (VIDEO123) VIDEO123->BAR(r.L, r.T - 14, r.R, r.T - 1, DESKTOPCOLOR);
    if (F1) F1->WRITEIMAGE(VIDEO123, r.L + 7, r.T - 15, caption, QBLACK);
  };
  pane(d.PREVIEWRECT, save ? "Overwrite:" : "Preview:");
  if (save) pane(d.PREVIEWRECT2, "Replace with:");
  const MYTYPEOFRECT& fr = d.FILESRECT;
  // The frame is wider than the list by the width that layout() gave SCROLLSIZE, which is 16 on a
  // 640 screen, so that the scroll bar fits inside.
  UNBUTTON(1, fr.L - 1, fr.T - 15, fr.R + 1 + screen_w() / 40, fr.B + 1);
  if (d.PREVLAST.empty()) d.CLEARPREVIEW(1);
  if (label_font) UNDERLINE(label_font, x + 14, y + h - 26, 6, save ? "Save As" : "File Name", QBLACK);
  d.E2 = QEDIT(BROWSE_NAME_FIELD, 1, x + 80, y + h - 30, w - 180, 20, rec.FILENAME, 255);
  // Only at the first opening is the whole name activated for typing over. rebuild() sets REBOOT
  // to 1, so a redraw does not pull the input back to this field.
  if (save && d.REBOOT == 0 && d.E2) QEDITACTIVATEALL(d.E2);
  if (VIDEO123) VIDEO123->BAR(x + w - 90, y + h - 60, x + w - 11, y + h - 41, VIDEO123->RGB(255, 140, 140));
  QCLEARBUTTON(QBUTTONOF(BROWSE_CANCEL));
  const ButtonStyleScope style;
  QCOLOR = QBLACK;
  BUTTONCOLOR = MZINTEGER(CANCELCOLOR);
  QBUTTON(BROWSE_CANCEL, 1, x + w - 90, y + h - 60, 80, 20, "`Cancel");
}

void Run::history_controls() {
  const MZINTEGER x = X(), y = Y();
  if (VIDEO123) VIDEO123->BAR(x + 10, y + 36, x + 99, y + 53, DESKTOPCOLOR);
  // BACKINT is the current folder's place in BACKLIST, counted from 1. With three folders and
  // BACKINT at 2 both directions are open; at 3 only Back is.
  const bool back = d.BACKINT > 1;
  const bool forward = d.BACKLIST->STRN > d.BACKINT;
  // A picture number beyond the loaded ones gives null, and the arrow is then left out.
  auto image = [](MZINTEGER n) { return n <= QIMAGEN ? QIMAGE[n] : nullptr; };
  if (TIMAGE* a = image(back ? 154 : 156)) a->PASTE(VIDEO123, x + 12, y + 38);
  if (TIMAGE* a = image(forward ? 155 : 157)) a->PASTE(VIDEO123, x + 72, y + 38);
  QCLEARBUTTON(QBUTTONOF(BROWSE_BACK));
  QCLEARBUTTON(QBUTTONOF(BROWSE_FORWARD));
  const MZSTRING previous = back ? d.BACKLIST->GETSTR(d.BACKINT - 1) : MZSTRING("");
  QBUTTON(BROWSE_BACK, 1, x + 10, y + 36, 60, 18, "~Back to " + FORBUTTON(previous));
  {
    const ButtonStyleScope style;
    QCOLOR = back ? QBLACK : (VIDEO123 ? VIDEO123->RGB(100, 100, 100) : QBLACK);
    if (F1) F1->WRITEIMAGE(VIDEO123, x + 29, y + 38, "Back", QCOLOR);
  }
  QBUTTON(BROWSE_FORWARD, 1, x + 70, y + 36, 30, 18, "~Forward");
  // Both buttons were made above; the one that has nowhere to go is taken away again, leaving only
  // its picture.
  if (!back) QCLEARBUTTON(QBUTTONOF(BROWSE_BACK));
  if (!forward) QCLEARBUTTON(QBUTTONOF(BROWSE_FORWARD));
}

void Run::read_folder() {
  QUELSOCURSOR(99);
  // The selection is an index into the old listing and means nothing once the folder is read anew.
  d.FILEP2 = -1;
  if (rec.PATH.empty()) rec.PATH = MZSTRING(platform::working_folder());
  add_backslash(rec.PATH);
  if (!SETCURRENTDIR(rec.PATH)) {
    path_not_found();
    rec.PATH = d.CPATH;
    SETCURRENTDIR(rec.PATH);
    refresh_path();
  }
  // Needed again because the branch above may have replaced the path. The comparisons with the
  // history and with the previewed file's folder below are by text, so the closing backslash
  // matters.
  add_backslash(rec.PATH);
  // Held as the disk spells it, also when reached through a typed name: the listed entries are
  // then acted on exactly as listed.
  rec.PATH = MZSTRING(platform::disk_spelling(rec.PATH.view()));
  // Rereading the folder at the current place adds no entry. Any other folder is put after the
  // current one and drops what followed: with A, B, C and the place at B, opening D leaves A, B,
  // D.
  if (d.BACKLIST->GETSTR(d.BACKINT) != rec.PATH || d.BACKINT == 0) {
    ++d.BACKINT;
    while (d.BACKLIST->STRN >= d.BACKINT) d.BACKLIST->CHOPENDOFF();
    d.BACKLIST->SETSTR(d.BACKINT, rec.PATH);
  }
  // Has to follow the history change, since the arrows and the Back hint are worked out from
  // BACKINT and the list's length.
  history_controls();
  d.DRAWFILEMESSAGE("Getting File Information ...");
  // Step 9 of pass() reads a folder whenever the path differs from LASTPATH; this marks the folder
  // as read.
  d.LASTPATH = rec.PATH;
  d.READLISTING();
  QUELSOCURSOR(99);
  // A preview survives a reread of its own folder but not a move to another.
  if (EXTRACTFILEPATH(d.PREVLAST) != rec.PATH) d.CLEARPREVIEW(1);
  if (d.FINDFILEPOS() == 1) arm(1.0 / 17.0);
  // Pane 2 shows the caller's image; a save of something else (a design, a font) has none.
  if (d.save_mode() && rec.IMAGE2) d.SHOWPREVIEW(2);
  if (d.FILECOUNT - d.FILESSHOWN < d.FILEVIEWY) {
    // Keeps the last page full after the list has shrunk: 30 files with 16 rows allow a top index
    // of 14 at most, and fewer files than rows give 0.
    d.FILEVIEWY = std::max(d.FILECOUNT - d.FILESSHOWN, MZINTEGER(0));
    d.DRAWSCROLL();
  }
  redisplay();
}

void Run::redisplay() {
  // Fetches the visible rows again before drawing. list_redraw() alone draws the rows already
  // held.
  d.GETFILEVIEW();
  list_redraw();
}

void Run::list_redraw() {
  d.DRAWFILEVIEW();
  d.FOLDERSTATS();
  --QMX;
  d.CPATH = rec.PATH;
  refresh_path();
  refresh_name();
  d.UPDATEEXTENSIONSHOWN();
  if (d.E3) QEDITREFRESH(d.E3);
}

void Run::rebuild() {
  // Both images are freed here because layout() overwrites their pointers. The history is kept,
  // and as the path still equals its current entry, read_folder() adds nothing to it.
  delete d.FILEIMAGE;
  d.FILEIMAGE = nullptr;
  delete d.WNDIMAGE;
  d.WNDIMAGE = nullptr;
  d.CLEARPREVIEW(1);
  // The window comes back where the user left it.
  rec.X = d.WND.WX;
  rec.Y = d.WND.WY;
  KEEPMODALBACKGROUND = true;
  // The old window is closed before layout() opens the next one, and its position was read just
  // before that.
  d.WND.ENDMODAL();
  HATCHX1 = -1;
  d.REBOOT = 1;
  layout();
  read_folder();
}

void Run::cancel() {
  QUELSOCURSOR(99);
  rec.RESULT1 = 1;
  // Name and path go back to what go() saved, so the caller finds its own values, not the last
  // folder visited.
  rec.FILENAME = d.SFILENAME;
  rec.PATH = d.SPATH;
  QFILEEVENT = 1;
  // Deleted here since leave() keeps this image when opening under "*"; a cancelled dialog hands
  // none over.
  delete rec.IMAGE1;
  rec.IMAGE1 = nullptr;
  leave();
}

void Run::leave() {
  // The end shared by accept() and cancel(). After it the history is gone, so a pass must return
  // without touching the list again; go() then sees done and stops.
  delete d.FILEIMAGE;
  d.FILEIMAGE = nullptr;
  delete d.WNDIMAGE;
  d.WNDIMAGE = nullptr;
  while (d.MENUSTR.STRN > 0) d.MENUSTR.CHOPENDOFF();
  delete d.BACKLIST;
  // Set to null because DOMODAL's exception path deletes the same pointers.
  d.BACKLIST = nullptr;
  // Only an open under the "*" key leaves the loaded image to the caller; in the other cases it
  // served the preview alone and is freed.
  if (!(rec.EXTENSION == "*" && !d.save_mode())) {
    delete rec.IMAGE1;
    rec.IMAGE1 = nullptr;
  }
  d.WND.ENDMODAL();
  CLEARNAMES();
  done = true;
}

void Run::accept() {
  WAITBUTTONRELEASED();
  const MZINTEGER c = rec.EXTC;
  // A filter index out of range counts as "*", which accepts each name as typed.
  const MZSTRING list = c >= 0 && c <= MAXFILTERS ? d.EXT[c] : MZSTRING("*");
  const std::vector<std::string> exts = extensions_of(list);
  const bool one_ext = exts.size() == 1 && exts[0] != "*";
  // Checked before anything touches the disk. As with the other refusals here, returning without
  // leave() keeps the dialog open for another try.
  if (!d.mappable(rec.FILENAME)) {
    name_not_usable(rec.FILENAME);
    return;
  }
  MZSTRING full;
  if (d.save_mode()) {
    // The first extension of the entry unless the name has one of the entry's; "*" adds none.
    const MZSTRING ext = ANSIUPPERCASE(EXTRACTFILEEXT(rec.FILENAME));
    bool has = false;
    // EXTRACTFILEEXT's result is compared with the full stop in front and without regard to case.
    // For an entry "jpg,bmp", "photo.BMP" stays as it is while "photo.v2" becomes "photo.v2.jpg".
    for (const auto& e : exts) has = has || e == "*" || ext == ANSIUPPERCASE(MZSTRING("." + e));
    if (!has && !exts.empty()) {
      MZSTRING longer;
      // join_path serves as an append that reports an overlong result; the name is changed only
      // when it succeeds.
      if (!join_path(rec.FILENAME, MZSTRING("." + exts[0]), longer)) {
        path_too_long_message();
        return;
      }
      rec.FILENAME = longer;
      refresh_name();
    }
    // The joined path may have 253 characters at most, a tighter limit than joining alone sets.
    if (!join_path(rec.PATH, rec.FILENAME, full) || full.size() >= 254) {
      path_too_long_message();
      return;
    }
    if (platform::file_exists(full.view())) {
      // The file at risk is selected and previewed before the question, so the user sees what
      // would be lost.
      d.FINDFILEPOS();
      d.SHOWPREVIEW(1);
      refresh_name();
      d.GETFILEVIEW();
      d.DRAWFILEVIEW();
      const MZINTEGER a = QMESSAGEWND5(-3, -1, "/hFile Already Exists/nOverwrite existing file/n/n ",
                                       FORMESSAGE(rec.PATH), FORMESSAGE(rec.FILENAME),
                                       MZSTRING("/b&OK/b&Cancel#") + char(VK_ESCAPE), "");
      // Whatever is not the first button counts as no, and the list is shown again.
      if (a != 1) {
        rec.RESULT1 = 1;
        redisplay();
        return;
      }
      // The file written over is the one listed, in the folder as listed: when that folder has
      // gone meanwhile, nothing spelled like it in other letter case is touched.
      if (!platform::file_info(rec.PATH.view(), platform::Spelling::Exact).is_dir) {
        path_not_found();
        return;
      }
      // FILEP2 must be a real entry of the listing, not the parent folder's row, before its name
      // may stand for the file on disk.
      const bool listed = d.FILEP2 >= 0 && d.FILEP2 < d.FILECOUNT && !d.is_parent_entry(d.FILEP2);
      MZSTRING target = full;
      if (listed && join_path(rec.PATH, d.entry_name(d.FILEP2), target) &&
          CHECKFORREADONLY(target, "File", "overwrite", platform::Spelling::Exact))
        return;
      // A file that is not in the listing, for example one hidden by the filter, is checked under
      // the typed name.
      if (!listed && CHECKFORREADONLY(full, "File", "overwrite")) return;
    }
  } else {
    if (!join_path(rec.PATH, rec.FILENAME, full)) {
      path_too_long_message();
      return;
    }
    if (!platform::file_exists(full.view())) {
      MZSTRING longer;
      // A missing extension is supplied only when the filter has exactly one: under "jpg" the name
      // "photo" also tries "photo.jpg", under "jpg,bmp" nothing is guessed.
      if (!one_ext || !join_path(full, MZSTRING("." + exts[0]), longer) || !platform::file_exists(longer.view())) {
        QMESSAGEWND5(-3, -1, "/hError. File Not Found/nFile Not Found:/n/n ", FORMESSAGE(rec.PATH),
                     FORMESSAGE(rec.FILENAME), "/n/nPlease verify the correct filename was given.", "");
        return;
      }
      rec.FILENAME = EXTRACTFILENAME(longer);
      // The name has changed, so selection, preview, field and visible rows are brought into line
      // with it before the image is tested below.
      d.FINDFILEPOS();
      d.SHOWPREVIEW(1);
      refresh_name();
      d.GETFILEVIEW();
      d.DRAWFILEVIEW();
    }
    // For these keys an absent image means that the file could not be loaded, so it is refused
    // here rather than handed back.
    if (!rec.IMAGE1 && key_makes_preview(rec.EXTENSION)) {
      QMESSAGEWND5(-3, -1, "/hError. No File Was Loaded", "/nThe file you selected did not load successfully.",
                   "/nPlease select another file.", "", "");
      return;
    }
  }
  leave();
}

void Run::pass() {
  INCMARKERCOLOR(1);
  QMPT = 0;
  // Path and name share 255 characters: a path of 40 leaves 215 for the name. The lower bound of 0
  // keeps the value within the byte that holds it.
  if (d.E2) d.E2->LEN = uint8_t(std::max<MZINTEGER>(0, 255 - MZINTEGER(rec.PATH.size())));
  UPDATEQUELSO();
  if (BROWSEPASSHOOK) BROWSEPASSHOOK(d);
  // Folds the second redraw request into the first, so that one case serves both. layout() resets
  // XREBOOT, which keeps the rebuild from repeating.
  if (XREBOOT == REQUEST_REDRAW) QREBOOT = REQUEST_REDRAW;
  switch (QREBOOT) {
    case REQUEST_DESKTOP:
    // The request stays set for whatever runs after this dialog, while a close request is used up
    // here.
    case REQUEST_WINDOW: QEVENT = BROWSE_CANCEL; break;
    case REQUEST_CLOSE:
      QREBOOT = REQUEST_NONE;
      QEVENT = BROWSE_CANCEL;
      break;
    case REQUEST_REDRAW:
      QREBOOT = REQUEST_NONE;
      rebuild();
      // The window was built anew, so the rest of this pass would work on old positions.
      return;
    default: answer_common_request(); break;
  }
  d.WND.MOVE();
  // Follows MOVE so that the rectangles tested below belong to the window's present place.
  d.SETSIZES();
  // Stands before the early return of step 3, so a waiting preview appears even when the user does
  // nothing.
  if (d.COUNT2PREVBOOL && BROWSERTIMER && BROWSERTIMER->GETELAPSED() > d.COUNT2PREV) d.SHOWPREVIEW(1);

  // 1. The pointer over the list.
  const MYTYPEOFRECT& fr = d.FILESRECT;
  const bool over = QMX >= fr.L && QMX < fr.R && QMY >= fr.T && QMY < fr.B;
  // The row within the visible part, not the index in the listing: 45 pixels below the top is row
  // 2. FILEP holds such a row, FILEP2 an index in the whole listing.
  const MZINTEGER r = over ? (QMY - fr.T) / d.FILESSIZE : -1;
  // The row limit matters because the list's height need not be a multiple of the row height, and
  // short folders leave empty rows.
  if (over && r >= 0 && r < d.FILESSHOWN && !d.VIEWFILE[r].empty()) {
    if (r != d.FILEP && d.FILEP >= 0) d.PRINTFILE(1, d.FILEP);
    d.FILEP = r;
    d.PRINTFILE(3, r);
  } else {
    if (d.FILEP >= 0) d.PRINTFILE(1, d.FILEP);
    d.FILEP = -1;
  }
  // 2. A double click on a row is OK.
  if (QDOUBLECLICK == 1 && d.FILEP != -1) QEVENT = BROWSE_OK;
  // 3. Nothing changed: the next pass.
  if (QMX == QMX0 && QMY == QMY0 && QMB == QMB0 && !QKEYPRESSED && QKEY == NO_KEY && QEVENT == 0 && QEDITEVENT == 0 &&
      QHELPPRESSED == 0)
    return;
  // 4. Field reports.
  if (QEDITEVENTN == BROWSE_PATH_FIELD && QEDITEVENT != 0) {
    // The text is checked only after its field has lost the input, so a half-typed path is not
    // judged.
    if (EACTIVE != d.E1) CHECKEDITPATH(d.E1);
    d.DRAWOKCANCEL();
  }
  if (QEDITEVENTN == BROWSE_NAME_FIELD && QEDITEVENT != 0) {
    if (EACTIVE != d.E2) CHECKEDITFILENAME(d.E2);
    MZSTRING shown;
    // A preview that no longer matches the typed name goes at once; the new one waits until typing
    // has had time to go on.
    if (join_path(rec.PATH, rec.FILENAME, shown) && d.PREVLAST != shown) {
      d.CLEARPREVIEW(1);
      if (platform::file_exists(shown.view())) arm(5.0 / 17.0);
    }
    d.DRAWOKCANCEL();
  }
  if (QEDITEVENTN == BROWSE_QUALITY_FIELD && QEDITEVENT != 0) d.TYPEDQUALITY();
  // 5. A typed path.
  path_entered = QEDITEVENTN == BROWSE_PATH_FIELD && QEDITEVENT == 2 && rec.PATH != d.LASTPATH;
  // Read once and kept, because both this step and step 6 need the answer.
  const bool alt_t = alt_new('T');
  if ((QEDITEVENTN == BROWSE_PATH_FIELD && QEDITEVENT == 2) || alt_t || QEVENT == BROWSE_OK) {
    if (typed_path()) {
      dispatch();
      return;
    }
  }
  // 6. Alt shortcuts.
  if (d.save_mode() && alt_new('A') && d.E2) QEDITACTIVATE(d.E2);
  if (!d.save_mode() && alt_new('N') && d.E2) QEDITACTIVATE(d.E2);
  if (d.E4 && alt_new('Q')) QEDITACTIVATE(d.E4);
  if (alt_new('L') && d.E1) QEDITACTIVATE(d.E1);
  if (alt_t) {
    DEACTIVATEEDIT();
    QEVENT = BROWSE_TYPE_MENU;
  }
  // 7. Leaving a field.
  if ((QEDITEVENTN == BROWSE_PATH_FIELD || QEDITEVENTN == BROWSE_NAME_FIELD) && (QEDITEVENT == 1 || QEDITEVENT == 2) && (QMB == 0 || d.FILEP < 0)) {
    if (d.FINDFILEPOS() != 1) d.FILEP2 = -1;
    d.SHOWPREVIEW(1);
    d.GETFILEVIEW();
    d.DRAWFILEVIEW();
  }
  // 8. An active field drops the list's selection.
  if (EACTIVE && d.FILEP2 != -1) {
    d.FILEP2 = -1;
    redisplay();
    return;
  }
  // 9. A new folder in the path field.
  if (EACTIVE != d.E1 && rec.PATH != d.LASTPATH) {
    d.CPATH = rec.PATH;
    // The new folder is shown from its first entry; the old scroll position belonged to another
    // list.
    d.FILEVIEWY = 0;
    read_folder();
    return;
  }
  // 10. Keys of the list.
  if (!EACTIVE && list_keys()) return;
  // 11. A click on a row.
  if (d.FILEP >= 0 && d.FILEP < d.FILESSHOWN && !d.VIEWFILE[d.FILEP].empty() && QMB > 0 && QMB0 == 0 &&
      !path_entered) {
    row_click();
    return;
  }
  // 12. The event.
  dispatch();
}

void Run::go() {
  if (!INIT2COMPLETE) FATAL("function: browser/ninit2complete = FALSE");
  d.MODE = d.EMODE;
  // Saved before "untitled" is filled in below, so that Cancel returns an empty name as empty.
  d.SFILENAME = rec.FILENAME;
  // Cancel gives back the folder the caller named, also one the walk below leaves.
  d.SPATH = rec.PATH;
  if (d.save_mode() && rec.FILENAME.empty()) rec.FILENAME = "untitled";
  // The opening walk up: pane 1 counts as drawn, since the window is not open yet.
  d.PREVDRAWN[1] = true;
  if (!SETCURRENTDIR(rec.PATH)) {
    // Climbs to the nearest folder that exists: with b missing, "C:\a\b" ends at a. It stops when
    // PATHUP changes nothing or after 300 steps, and the root is the last resort.
    for (int step = 0; step < 300 && !DIREXISTS(rec.PATH); ++step) {
      const MZSTRING before = rec.PATH;
      d.PATHUP();
      if (rec.PATH == before) break;
    }
    if (!DIREXISTS(rec.PATH)) rec.PATH = "\\";
  }
  d.FINDFOLDER = d.PREVLAST = d.LASTPATH = "";
  d.FILEP = d.FILEP2 = -1;
  rec.RESULT1 = 0;
  // A quality outside 0 to 100 becomes 100, also a negative one.
  if (rec.JPGCOMPRESSION > 100 || rec.JPGCOMPRESSION < 0) rec.JPGCOMPRESSION = 100;
  d.COMPRESSIONSTR = I2S(rec.JPGCOMPRESSION);
  d.CPATH = rec.PATH;
  d.EEXT = rec.EXTENSION;
  d.BUILDFILETYPES();
  d.BACKLIST = new TSTRLIST();
  // 0 stands for no folder yet; read_folder() turns the first one into entry 1.
  d.BACKINT = 0;
  d.KEYSTR = "";
  QFILEEVENT = 0;
  d.EXTENSIONSHOWN = "";
  d.FILEVIEWY = 0;
  d.REBOOT = 0;
  layout();
  read_folder();
  while (!done) pass();
  // The event that closed the dialog must not be taken by the caller's own loop as one of its
  // events.
  QEVENT = 0;
}

}  // namespace browse_run


std::string menu_literal(const MZSTRING& TEXT) {
  std::string out;
  // For example "R&D/1#" becomes "R&&D//1?".
  for (size_t i = 0; i < TEXT.size(); ++i) {
    const char c = TEXT[i];
    switch (c) {
      case '/': case '&': case '~': out += c; out += c; break;
      // The zero byte is part of the result, so it has to be handled by its length and not as a C
      // string.
      case '@': out += '@'; out += '\0'; break;
      case '#': case '!': case '|': case 1: case 2: case 3: out += '?'; break;
      default: out += c;
    }
  }
  return out;
}

void append_menu_text(TSTRLIST& LIST, const std::string& TEXT) {
  // A marker and its operand may straddle two strings: the description reads as one text.
  for (size_t i = 0; i < TEXT.size(); i += 200) LIST.APPEND(MZSTRING(TEXT.substr(i, 200)));
}

void path_too_long_message() {
  QMESSAGEWND(-1, -1,
              "/hError. Path+Filename Too Long/nThe path+filename is too long./nPlease shorten the filename or path.");
}

MZINTEGER TBROWSEWND::DOMODAL(const MZSTRING& MODE) {
  BrowseDialog d;
  d.WNDREC = this;
  d.EMODE = MODE;
  // ACTIVEBROWSE points at a local object, so both ways out end the override before that object
  // goes.
  OverrideScope active(ACTIVEBROWSE, &d);
  browse_run::Run run(d, *this);
  try {
    run.go();
  } catch (...) {
    active.leave();
    // Reached when an exception skipped leave(). Members that were already freed are null, and
    // deleting null does nothing.
    delete d.BACKLIST;
    delete d.FILEIMAGE;
    delete d.WNDIMAGE;
    throw;
  }
  active.leave();
  // The return value tells nothing about the outcome; the record's fields carry it.
  return 0;
}
