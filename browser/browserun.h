// One browse dialog run's state and steps, shared by the window's loop and its commands.
#pragma once

#include "browser/browsedialog.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8types.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qedit.h"
#include "quelso2/quelso2.h"
#include "quelso2/qwindow.h"

namespace browse_run {

// Says that a listed name cannot be spelled as its file.
void name_not_usable(const MZSTRING& name);

// One dialog run: the steps of the window that share its state.
class Run {
 public:
  Run(BrowseDialog& d, TBROWSEWND& rec) : d(d), rec(rec) {}
  void go();

 private:
  BrowseDialog& d;
  TBROWSEWND& rec;
  bool done = false;
  bool path_entered = false;  // the path field was just entered with another folder

  MZINTEGER X() const { return d.WND.WX; }
  MZINTEGER Y() const { return d.WND.WY; }
  MZINTEGER W() const { return d.WND.WW; }
  MZINTEGER H() const { return d.WND.WH; }

  void arm(double delay) {
    d.COUNT2PREV = delay;
    if (BROWSERTIMER) BROWSERTIMER->RESTART();
    d.COUNT2PREVBOOL = true;
  }
  void hatch_from_path_field() {
    if (!d.E1) return;
    HATCHX1 = d.E1->X;
    HATCHY1 = d.E1->Y;
    HATCHX2 = d.E1->X + d.E1->W - 1;
    HATCHY2 = d.E1->Y + d.E1->H - 1;
  }
  void refresh_path() {
    if (d.E1) QEDITREFRESH(d.E1);
  }
  void refresh_name() {
    if (d.E2) QEDITREFRESH(d.E2);
  }
  static void add_backslash(MZSTRING& p) {
    if (!p.empty() && p[p.size() - 1] != '\\') p += "\\";
  }
  void path_not_found();

  void layout();
  void draw_controls();
  void read_folder();
  void history_controls();
  void redisplay();
  void list_redraw();
  void rebuild();
  void accept();
  void cancel();
  void leave();
  void pass();
  void dispatch();
  void ok();
  void new_folder(MZINTEGER event);
  bool typed_path();
  void path_menu();
  void type_menu();
  bool list_keys();  // true when it redisplayed or read the folder
  void row_click();
  void open_folder(const MZSTRING& name);
  // The selected entry, when it can be acted on: in the listing, named, not the parent entry.
  bool selected_entry(MZSTRING& name, MZINTEGER& kind) const;
  bool entry_path(const MZSTRING& name, MZSTRING& full);
  void delete_entry(const MZSTRING& name, MZINTEGER kind);
  void rename_entry(const MZSTRING& name, MZINTEGER kind);
  // The pop-up items a file and a folder share: 2 renames, 3 deletes (true: the entry was
  // acted on), 4 asks for a new folder.
  bool shared_menu_item(MZINTEGER item, const MZSTRING& name, MZINTEGER kind);
};

}  // namespace browse_run
