// The browse window's commands: OK, row clicks, list keys, rename, delete, new folder, typed paths, menus,
// and the event dispatch.
#include <algorithm>
#include <string>

#include "browser/browsedialog.h"
#include "browser/browserun.h"
#include "browser/browsewnd.h"
#include "mz8suite/mz8keybd.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "platform/vkeys.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfolders.h"
#include "quelso2/qmenu.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qplacement.h"
#include "quelso2/qshell.h"
#include "quelso2/qstrlist.h"
#include "quelso2/qupdate.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwindow.h"

namespace browse_run {

// Items 2 and 3 return true even when the rename or deletion was refused or cancelled, so the
// caller stops using its row, which a fresh listing may have replaced. Item 4 just leaves an event
// in QEVENT and returns false, so that row_click goes on to dispatch it.
bool Run::shared_menu_item(MZINTEGER item, const MZSTRING& name, MZINTEGER kind) {
  if (item == 2) rename_entry(name, kind);
  if (item == 3) delete_entry(name, kind);
  if (item == 4) QEVENT = BROWSE_NEW_FOLDER;
  return item == 2 || item == 3;
}

// Refusing the parent entry here keeps the Delete key from acting on "..". The caller's name and
// kind mean something only when the result is true.
bool Run::selected_entry(MZSTRING& name, MZINTEGER& kind) const {
  if (d.FILEP2 < 0 || d.FILEP2 >= d.FILECOUNT || d.is_parent_entry(d.FILEP2)) return false;
  name = d.entry_name(d.FILEP2);
  kind = d.entry_kind(d.FILEP2);
  return !name.empty();
}

// The entry's full path in the open folder; false, after saying why, when it has none.
bool Run::entry_path(const MZSTRING& name, MZSTRING& full) {
  if (!d.mappable(name)) {
    name_not_usable(name);
    return false;
  }
  if (!join_path(rec.PATH, name, full)) {
    path_too_long_message();
    return false;
  }
  return true;
}

void Run::delete_entry(const MZSTRING& name, MZINTEGER kind) {
  MZSTRING full;
  if (!entry_path(name, full)) return;
  // A result of 0 means the entry is gone. Otherwise the listing on screen still holds and is not
  // read again.
  if (d.MYDELETEFILE(full, kind) == 0) read_folder();
}

void Run::rename_entry(const MZSTRING& name, MZINTEGER kind) {
  MZSTRING full;
  if (!entry_path(name, full)) return;
  // MYRENAMEFILE gives back the name in force afterwards, so an unchanged name means nothing was
  // renamed and the listing can stay.
  const MZSTRING now = d.MYRENAMEFILE(name, kind);
  if (now == name) return;
  // The old extension has to be taken before FILENAME is overwritten on the next line.
  const MZSTRING old_ext = EXTRACTFILEEXT(rec.FILENAME);
  rec.FILENAME = now;
  // Letter case is ignored: going from .bmp to .jpg forgets the last previewed file, while going
  // from .bmp to .BMP keeps it.
  if (ANSIUPPERCASE(old_ext) != ANSIUPPERCASE(EXTRACTFILEEXT(now))) d.PREVLAST = "";
  read_folder();
}

void Run::open_folder(const MZSTRING& name) {
  MZSTRING next;
  if (!d.mappable(name)) {
    name_not_usable(name);
    return;
  }
  // The added backslash counts towards the limit, so a name of 254 characters passes and one of
  // 255 is refused. PATH is still untouched here, so a refusal leaves the dialog in its present
  // folder.
  if (!join_path(rec.PATH, name + "\\", next) || name.size() + 1 > 255) {
    path_too_long_message();
    return;
  }
  rec.PATH = next;
  d.FILEVIEWY = 0;
  read_folder();
}

void Run::ok() {
  // With nothing selected, the current name is first looked up in the listing, so a name that
  // matches a folder opens that folder instead of being accepted as a file.
  if (d.FILEP2 == -1) d.FINDFILEPOS();
  const bool in_listing = d.FILEP2 >= 0 && d.FILEP2 < d.FILECOUNT;
  d.CURRENTVIEWFILE = in_listing ? d.entry_name(d.FILEP2) : MZSTRING("");
  d.CURRENTVIEWFILETYPE = in_listing ? d.entry_kind(d.FILEP2) : 0;
  if (in_listing && d.is_parent_entry(d.FILEP2)) {
    d.PATHUP();
    read_folder();
    return;
  }
  // The selected entry decides before FILENAME does: the parent entry and folders change the
  // listing and return, and just what is left can end in accept().
  if (d.CURRENTVIEWFILETYPE == KIND_FOLDER && !d.CURRENTVIEWFILE.empty()) {
    open_folder(d.CURRENTVIEWFILE);
    return;
  }
  d.SHOWPREVIEW(1);
  rec.RESULT1 = 0;
  if (!rec.FILENAME.empty() && rec.FILENAME != "." && rec.FILENAME != "..")
    accept();
  else
    rec.FILENAME = "";
}

// Both events take their text from WEDIT[1]. BROWSE_NEW_FOLDER clears it and asks for a name;
// BROWSE_MAKE_TYPED_PATH must skip that step, because typed_path has already put the path there.
void Run::new_folder(MZINTEGER event) {
  if (event == BROWSE_NEW_FOLDER) {
    CLEARWEDITS();
    if (QMESSAGEWND(-3, -1,
                    MZSTRING("/hCreate Folder.../nEnter the name of the new folder/e^/bCreate &Folder/b&Cancel#") +
                        char(VK_ESCAPE)) != 1)
      return;
  }
  SETCURRENTDIR(rec.PATH);
  const MZSTRING typed = WEDIT[1];
  // A name is made inside the folder shown; a typed path names its folder whole.
  MZSTRING target;
  bool usable = true;
  if (event == BROWSE_MAKE_TYPED_PATH) {
    target = typed;
  } else {
    // Either separator makes the name unusable, so "a\b" cannot create a folder somewhere other
    // than directly inside the one shown.
    usable = !typed.empty() && typed != "." && typed != ".." && typed.pos("\\") == 0 && typed.pos("/") == 0;
    if (usable && !join_path(rec.PATH, typed, target)) {
      path_too_long_message();
      return;
    }
  }
  if (usable && platform::file_exists(target.view())) {
    QMESSAGEWND(-3, -1, "/hCreate Folder.../nThe folder already exists.");
    d.FINDFOLDER = typed;
    read_folder();
    return;
  }
  // An unusable name stops the test before CREATEDIR is called, since target is still empty then.
  // Both failures share one message and return to the last accepted folder.
  if (!usable || !CREATEDIR(target)) {
    QMESSAGEWND5(-3, -1, "/hError Creating Folder/nCould not create the folder/n/n ", FORMESSAGE(typed),
                 "/n/nmaybe the full path name was too long,", "/nor maybe the disk is write-protected.", "");
    rec.PATH = d.CPATH;
    read_folder();
    return;
  }
  // A typed path ends in a backslash, added by typed_path, which must go before the last part can
  // be taken: "\tmp\photos\" gives "photos". typed_path raises this event just for paths longer
  // than one character, so size() - 1 cannot wrap round.
  d.FINDFOLDER = event == -11 ? EXTRACTFILENAME(MZSTRING(target.view().substr(0, target.size() - 1))) : typed;
  if (event == -11) rec.PATH = target;
  read_folder();
}

// A typed path: either separator, the root alone when empty; valid when it begins with the root.
// Returns true when the pass goes straight to the dispatch (the create-folder answer).
bool Run::typed_path() {
  for (size_t i = 0; i < rec.PATH.size(); ++i)
    if (rec.PATH[i] == '/') rec.PATH[i] = '\\';
  if (rec.PATH.empty()) rec.PATH = ROOTDIR.empty() ? MZSTRING("\\") : ROOTDIR;
  if (rec.PATH[0] != '\\') {
    hatch_from_path_field();
    QMESSAGEWND5(X() + 5, Y() + 70, "/hInvalid Path/nthe path you entered:/n/n ", FORMESSAGE(rec.PATH),
                 "/n/nis an invalid path. Please enter a valid path where your files are located./neg:   "
                 "\\home\\ann\\my images/n        \\media\\ann\\disk\\/n        \\tmp\\photos\\/nor press the "
                 "path dropdown button.",
                 "", "");
    rec.PATH = d.CPATH;
  }
  refresh_path();
  add_backslash(rec.PATH);
  refresh_path();
  // The length test exempts the bare root "\", for which no offer to create a folder would make
  // sense.
  if (!DIREXISTS(rec.PATH) && rec.PATH.size() > 1) {
    hatch_from_path_field();
    const MZINTEGER a = QMESSAGEWND5(X() + 5, Y() + 70, "/hPath not found/nThe folder/n/n  ", FORMESSAGE(rec.PATH),
                                     MZSTRING("/n/ndoes not exist. Would you like to create it?/bCreate "
                                              "&Folder/b&Cancel#") +
                                         char(VK_ESCAPE),
                                     "", "");
    if (a == 1) {
      // The answer is handed over through WEDIT[1] and QEVENT; dispatch then passes the event on
      // to new_folder, which creates the whole path without asking for a name.
      WEDIT[1] = rec.PATH;
      QEVENT = BROWSE_MAKE_TYPED_PATH;
      return true;
    }
    rec.PATH = d.CPATH;
    refresh_path();
  }
  MZSTRING shown;
  // The preview is cleared and its delay started again when folder plus name differ from what was
  // last previewed, so re-entering the same path leaves the pane alone.
  if (join_path(rec.PATH, rec.FILENAME, shown) && d.PREVLAST != shown) {
    d.CLEARPREVIEW(1);
    if (platform::file_exists(shown.view())) arm(5.0 / 17.0);
  }
  return false;
}

void Run::path_menu() {
  d.GETPATHSFORMENU();
  if (!d.E1) return;
  QMENUFORCEWIDTH = d.E1->W + 20;
  MENUBUTTON = BROWSE_PATH_MENU;
  // MENUHEIGHT is shared by the toolkit's menus, so it is saved here and put back straight after
  // the call, before the early returns below.
  d.MENUHEIGHT0 = MENUHEIGHT;
  MENUHEIGHT = 22;
  const MZINTEGER A = QMENU2(1, d.E1->X - 1, d.E1->Y + d.E1->H + 1, PATHSTRLIST);
  MENUHEIGHT = d.MENUHEIGHT0;
  if (A < 1 || A > DRIVESUPTO || PATHLIST[A] == rec.PATH) return;
  MZSTRING chosen = PATHLIST[A];
  // Compared again with its closing backslash, so that "\tmp" and "\tmp\" count as the same folder
  // and cause no new reading.
  add_backslash(chosen);
  if (chosen == rec.PATH) return;
  d.CLEARPREVIEW(1);
  rec.PATH = PATHLIST[A];
  d.FILEVIEWY = 0;
  read_folder();
}

void Run::type_menu() {
  if (!d.E3) return;
  QMENUFORCEWIDTH = d.E3->W + 20;
  MENUBUTTON = BROWSE_TYPE_MENU;
  MENUSTARTATBOTTON = 1;
  const MZINTEGER A = QMENU2(1, d.E3->X - 1, -d.E3->Y, &d.MENUSTR);
  MENUSTARTATBOTTON = 0;
  if (A < 1 || A == rec.EXTC) return;
  // The All Files entry exists in load mode alone, one past the filters: with EXTN at 3, saving
  // accepts choices 1 to 3 and loading 1 to 4.
  const MZINTEGER last = d.save_mode() ? d.EXTN : d.EXTN + 1;
  if (A > last) return;
  // SETFILETYPE reads the listing; the window then shows it.
  d.SETFILETYPE(A);
  refresh_name();
  read_folder();
}

// A QKEY of 0 marks a special key whose code is in QKEY2; other values are typed characters for
// the type-ahead search. False leaves the key, such as Enter, to the caller.
bool Run::list_keys() {
  if (QKEY == 0) {
    switch (QKEY2) {
      case SC_HOME:
        d.FILEVIEWY = 0;
        d.FILEP2 = d.FILECOUNT > 0 ? 0 : -1;
        break;
      case SC_END:
        // With 30 entries and 12 rows the view starts at 18; with 5 entries the difference is -7
        // and is raised to 0. In an empty list the next line gives -1, which means no selection.
        d.FILEVIEWY = std::max(d.FILECOUNT - d.FILESSHOWN, MZINTEGER(0));
        d.FILEP2 = d.FILECOUNT - 1;
        break;
      case SC_UP: d.UPFILE(1); break;
      case SC_DOWN: d.DOWNFILE(1); break;
      // A page moves one less than the rows shown, 11 for 12 rows.
      case SC_PGUP: d.UPFILE(d.FILESSHOWN - 1); break;
      case SC_PGDN: d.DOWNFILE(d.FILESSHOWN - 1); break;
      case SC_DELETE: {
        MZSTRING name;
        MZINTEGER kind = 0;
        const MZSTRING path = rec.PATH;
        const MZINTEGER count = d.FILECOUNT;
        if (selected_entry(name, kind)) delete_entry(name, kind);
        // delete_entry reports nothing, so a changed path or count is the sign that the folder was
        // read again.
        return path != rec.PATH || count != d.FILECOUNT;
      }
      default: return false;
    }
    redisplay();
    return true;
  }
  if (QKEY == KEY_ENTER || QKEY == NO_KEY) return false;
  if (d.FINDFILEATKEY(QKEY) != 1) return false;
  redisplay();
  return true;
}

void Run::row_click() {
  const MZINTEGER row = d.FILEP;
  // Name and kind are copied out, because reading a folder later in this method can refill the row
  // arrays.
  const MZSTRING name = d.VIEWFILE[row];
  const MZINTEGER kind = d.VIEWFILETYPE[row];
  // FILEP counts rows on screen and FILEP2 counts listing entries: row 2 with the view starting at
  // 10 is entry 12.
  const MZINTEGER index = row + d.FILEVIEWY;
  const MZINTEGER list_w = d.FILESRECT.R - d.FILESRECT.L + 1;
  const MZINTEGER menu_x = d.FILESRECT.L, menu_y = d.FILESRECT.T + (row + 1) * d.FILESSIZE;
  if (kind == KIND_FOLDER) {
    const bool parent = d.is_parent_entry(index);
    if (parent && QEVENT == BROWSE_OK) {
      d.PATHUP();
      read_folder();
      return;
    }
    // Worked out before FILEP2 changes, so that the row losing the selection can be redrawn as
    // well as the new one.
    const MZINTEGER old_row = d.FILEP2 - d.FILEVIEWY;
    d.FILEP2 = index;
    d.PRINTFILE(1, old_row);
    d.PRINTFILE(1, row);
    MZINTEGER item = 0;
    if (QMB == MOUSE_RIGHTBUTTON) {
      refresh_name();
      WAITBUTTONRELEASED();
      if (parent) {
        // The "-" divider takes no number, so creating a folder is item 2 here and item 4 in the
        // longer menus below.
        const MZINTEGER A = QMENU1(1, menu_x, menu_y, "&Up One Folder Level/-/&Create a New Folder");
        if (A == 1) {
          d.PATHUP();
          read_folder();
          return;
        }
        if (A == 2) QEVENT = BROWSE_NEW_FOLDER;
      } else {
        QMENUFORCEWIDTH = list_w;
        TSTRLIST menu;
        append_menu_text(menu, "&Open Folder (" + menu_literal(name) +
                                   ")/&Rename Folder/&Delete Folder/-/&Create a New Folder");
        item = QMENU2(1, menu_x, menu_y, &menu);
        if (shared_menu_item(item, name, KIND_FOLDER)) return;
      }
    }
    if (!parent && (item == 1 || QEVENT == BROWSE_OK)) {
      // The OK is used up here; left in QEVENT, it could be carried out again on the newly opened
      // folder.
      QEVENT = 0;
      open_folder(name);
      return;
    }
  } else {
    rec.FILENAME = name;
    const MZINTEGER old_row = d.FILEP2 - d.FILEVIEWY;
    d.FILEP2 = index;
    d.PRINTFILE(1, old_row);
    d.PRINTFILE(1, row);
    d.PRINTFILE(3, row);
    // A left click previews after this delay, so that moving quickly through files need not load
    // each one; the right button shows the preview at once.
    arm(5.0 / 17.0);
    if (QMB == MOUSE_RIGHTBUTTON) {
      d.SHOWPREVIEW(1);
      refresh_name();
      WAITBUTTONRELEASED();
      QMENUFORCEWIDTH = list_w;
      d.DRAWOKCANCEL();
      TSTRLIST menu;
      append_menu_text(menu, d.OPENSTRING.str() + " (" + menu_literal(rec.FILENAME) +
                                 ")/&Rename/&Delete/-/&Create a New Folder");
      const MZINTEGER A = QMENU2(1, menu_x, menu_y, &menu);
      if (A == 1 && !rec.FILENAME.empty()) QEVENT = BROWSE_OK;
      if (shared_menu_item(A, name, kind)) return;
    } else {
      WAITBUTTONRELEASED();
    }
  }
  // Without an event the click was a plain selection and a redraw is enough. Otherwise the menu's
  // choice is carried out in this same pass.
  if (QEVENT == 0) {
    refresh_name();
    list_redraw();
    return;
  }
  dispatch();
}

void Run::dispatch() {
  // The drop-down buttons act on the right button's press too.
  if (QHELPPRESSED == BROWSE_TYPE_MENU || QHELPPRESSED == BROWSE_QUALITY_MENU || QHELPPRESSED == BROWSE_TYPE_FIELD ||
      QHELPPRESSED == BROWSE_PATH_MENU)
    QEVENT = QHELPPRESSED;
  d.EVENT = QEVENT;
  // Cleared before the command runs, so the event is not handled twice and one raised by the
  // command itself is not wiped out.
  QEVENT = 0;
  switch (d.EVENT) {
    case BROWSE_OK: ok(); break;
    case BROWSE_CANCEL:
    case BROWSE_CLOSE: cancel(); break;
    case BROWSE_TYPE_MENU:
    case BROWSE_TYPE_FIELD: type_menu(); break;
    case BROWSE_QUALITY_MENU: d.QUALITYMENU(); break;
    case BROWSE_UP:
      d.PATHUP();
      read_folder();
      break;
    case BROWSE_NEW_FOLDER:
    case BROWSE_MAKE_TYPED_PATH: new_folder(d.EVENT); break;
    case BROWSE_DESKTOP:
      rec.PATH = DESKDIR;
      d.FILEVIEWY = 0;
      d.CLEARPREVIEW(1);
      read_folder();
      break;
    case BROWSE_PATH_MENU: path_menu(); break;
    case BROWSE_SHOW_FOLDER:
      SHOWFILE(rec.PATH);
      WINSHELL_PROCESS();
      break;
    case BROWSE_BACK:
      // The history counts from 1 to STRN, and BACKINT is the place in it: at 3 of 5, Back goes to
      // 2 and Forward to 4. At either end the button does nothing.
      if (d.BACKINT > 1) {
        --d.BACKINT;
        rec.PATH = d.BACKLIST->GETSTR(d.BACKINT);
        read_folder();
      }
      break;
    case BROWSE_FORWARD:
      if (d.BACKINT < d.BACKLIST->STRN) {
        ++d.BACKINT;
        rec.PATH = d.BACKLIST->GETSTR(d.BACKINT);
        read_folder();
      }
      break;
    case PALETTE_PROFILE_EVENT:
      if (GETDSTCOLOURSP) GETDSTCOLOURSP();
      break;
    case BROWSE_SCROLL:
      QMB = 0;
      redisplay();
      break;
    default: break;
  }
}

}  // namespace browse_run
