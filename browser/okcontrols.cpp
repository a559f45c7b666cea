// The browse dialog's bottom controls: the OK button saying what it will do, the file-type field
// with its menu buttons, and the JPEG quality field with its menu.
#include <algorithm>

#include "browser/browsedialog.h"
#include "browser/browsewnd.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "platform/platform.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qfiles.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qcaption.h"
#include "quelso2/qedit.h"
#include "quelso2/qfonts.h"
#include "quelso2/qmenu.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvalidate.h"
#include "quelso2/qvideo_globals.h"

namespace {

// The caption markup of an icon of the toolkit's images: byte 255, then the icon's digit pair.
MZSTRING dropdown_icon() { return MZSTRING(std::string(1, char(255)) + "6"); }

// Remakes an edit field, keeping its active state, caret and selection anchor.
PEDIT remake_edit(PEDIT old, MZINTEGER event, MZINTEGER x, MZINTEGER y, MZINTEGER w, MZINTEGER h, MZSTRING& text,
                  uint8_t len) {
  // Read before the old field is cleared, since afterwards the pointer can no longer be compared
  // with the active field.
  const bool was_active = old && old == EACTIVE;
  // The caret and anchor are globals shared by the edit fields, so they are saved before the field
  // is replaced and put back after activation, whatever those calls do to them.
  const MZINTEGER loc = ELOCATION, loc2 = ELOCATION2;
  QCLEAREDIT(old);
  PEDIT e = QEDIT(event, 0, x, y, w, h, text, len);
  if (was_active && e) {
    QEDITACTIVATE(e);
    ELOCATION = loc;
    ELOCATION2 = loc2;
  }
  if (e) {
    e->XPOS = 0;
    QEDITREFRESH(e);
  }
  return e;
}

// The old button with this event goes first, so that repeated drawing does not pile up buttons
// answering to the same event.
void remake_button(MZINTEGER event, MZINTEGER bevel, MZINTEGER x, MZINTEGER y, MZINTEGER w, MZINTEGER h,
                   const MZSTRING& caption) {
  QCLEARBUTTON(QBUTTONOF(event));
  QBUTTON(event, bevel, x, y, w, h, caption);
}

}  // namespace

// The caption follows what the selected name stands for on disk at this moment, so this has to run
// again after the selection, the name or the folder changes.
void BrowseDialog::DRAWOKCANCEL() {
  const TBROWSEWND& rec = *WNDREC;
  QCLEARBUTTON(QBUTTONOF(BROWSE_OK));
  // FILEP2 counts in the whole listing and VIEWFILE from the first visible row: entry 12 with the
  // view starting at 10 is row 2. A selection outside the visible rows falls back to the name in
  // the record.
  const MZINTEGER row = FILEP2 - FILEVIEWY;
  const MZSTRING name = FILEP2 >= 0 && row >= 0 && row <= FILESSHOWN ? VIEWFILE[row] : rec.FILENAME;
  MZSTRING full;
  platform::FileInfo info;
  // The disk is not asked about an empty name, one that cannot be spelled as its file, or a path
  // that does not fit; info then stays as constructed.
  if (!name.empty() && mappable(name) && join_path(rec.PATH, name, full)) info = platform::file_info(full.view());
  const char CR = 13;
  MZSTRING caption;
  // Tested before the mode, because a folder is opened even while saving.
  if (info.exists && info.is_dir) {
    caption = MZSTRING("`Open#") + CR;
    OPENSTRING = "&Open";
  } else if (!save_mode()) {
    caption = MZSTRING("`Open#") + CR;
    OPENSTRING = "&Open";
  } else if (info.exists) {
    caption = MZSTRING("`Overwrite#") + CR;
    OPENSTRING = "&Overwrite";
  } else {
    caption = MZSTRING("`Save#") + CR;
    OPENSTRING = "&Error";
  }
  const MZINTEGER WX = WND.WX, WY = WND.WY, WW = WND.WW, WH = WND.WH;
  // The corners are inclusive: from WW - 90 to WW - 11 is 80 pixels and from WH - 30 to WH - 11 is
  // 20, exactly the button's area.
  if (VIDEO123) VIDEO123->BAR(WX + WW - 90, WY + WH - 30, WX + WW - 11, WY + WH - 11, VIDEO123->RGB(150, 220, 150));
  const ButtonStyleScope style;
  QCOLOR = QBLACK;
  BUTTONCOLOR = MZINTEGER(OKCOLOR);
  QBUTTON(BROWSE_OK, 1, WX + WW - 90, WY + WH - 30, 80, 20, caption);
}

void BrowseDialog::DRAWCOMPRESSION() {
  const TBROWSEWND& rec = *WNDREC;
  const MZINTEGER c = rec.EXTC;
  // State 2 has the quality field and state 1 has not; the field belongs to saving an image in a
  // type other than BMP.
  COMPRESSION2DRAW =
      rec.EXTENSION == "*" && save_mode() && c >= 0 && c <= MAXFILTERS && EXT[c] != "bmp" ? 2 : 1;
  // Nothing below runs while the state stays the same, so a forced redraw needs COMPRESSIONDRAWN
  // set to another value first.
  if (COMPRESSION2DRAW == COMPRESSIONDRAWN) return;
  COMPRESSIONDRAWN = COMPRESSION2DRAW;
  const MZINTEGER WX = WND.WX, WY = WND.WY, WW = WND.WW, WH = WND.WH;
  // Puts the window's background back over the row, wiping labels and frames of the other state
  // before the new ones are drawn.
  if (WNDIMAGE && VIDEO123) WNDIMAGE->PASTE_REGION(VIDEO123, 10, 0, WW - 100, 19, WX + 10, WY + WH - 60);
  if (COMPRESSION2DRAW == 2) {
    if (TTF[95]) UNDERLINE(TTF[95], WX + WW - 211, WY + WH - 57, 1, "Quality", QBLACK);
    UNBUTTON(1, WX + WW - 160, WY + WH - 60, WX + WW - 101, WY + WH - 41);
    // The field ends where its menu button starts, -159 + 40 = -119, and the button's 18 pixels
    // reach the frame's right edge at WW - 101.
    E4 = remake_edit(E4, BROWSE_QUALITY_FIELD, WX + WW - 159, WY + WH - 59, 40, 18, COMPRESSIONSTR, 10);
    const ButtonStyleScope style;
    QCOLOR = QBLACK;
    BUTTONTYPE = BTYPE_PRESS;
    remake_button(BROWSE_QUALITY_MENU, 1, WX + WW - 119, WY + WH - 59, 18, 18, dropdown_icon());
  } else {
    // QUALITYMENU tests E4 to see whether the field is there, so the pointer must not outlive it.
    QCLEAREDIT(E4);
    E4 = nullptr;
    QCLEARBUTTON(QBUTTONOF(BROWSE_QUALITY_MENU));
  }
  if (TTF[95]) {
    if (save_mode())
      UNDERLINE(TTF[95], WX + 14, WY + WH - 57, 9, "Save as Type", QBLACK);
    else
      UNDERLINE(TTF[95], WX + 14, WY + WH - 57, 10, "Files of Type", QBLACK);
  }
  // With quality shown, the type field and its 18-pixel button end at 100 + WW - 341 + 18 = WW -
  // 223, left of the "Quality" label at WW - 211. Otherwise they run on to WW - 101.
  E3 = remake_edit(E3, BROWSE_TYPE_EDIT, WX + 100, WY + WH - 59, COMPRESSION2DRAW == 2 ? WW - 341 : WW - 219, 18, EXTENSIONSHOWN,
                   255);
  if (E3) {
    // One pixel of frame on each side; the extra width of 20 is the 18-pixel menu button plus
    // those two.
    UNBUTTONWH(1, E3->X - 1, E3->Y - 1, E3->W + 20, E3->H + 2);
    QEDITOFF(E3);
    const ButtonStyleScope style;
    QCOLOR = QBLACK;
    BUTTONTYPE = BTYPE_PRESS;
    remake_button(BROWSE_TYPE_MENU, 1, E3->X + E3->W, E3->Y, 18, 18, dropdown_icon());
    // Covers the same rectangle as the frame, field and menu button together.
    remake_button(BROWSE_TYPE_FIELD, 0, E3->X - 1, E3->Y - 1, E3->W + 20, E3->H + 2, "");
  }
  CPATH = MZSTRING(platform::working_folder());
}

void BrowseDialog::QUALITYMENU() {
  TBROWSEWND& rec = *WNDREC;
  if (E4) {
    // The field's 40 pixels plus 20 make 60, the width of the frame around the field and its
    // button.
    QMENUFORCEWIDTH = E4->W + 20;
    MENUBUTTON = BROWSE_QUALITY_MENU;
    const MZINTEGER A = QMENU1(1, E4->X - 1, E4->Y + E4->H + 1,
                               "&0% (Best Compression)/&10%/&20%/&30%/&40%/&50%/&60%/&70%/&80%/&90%/100% (Best "
                               "Image &Quality)");
    // Item 1 is 0 and item 11 is 100; any other answer leaves the quality as it was.
    if (A >= 1 && A <= 11) rec.JPGCOMPRESSION = (A - 1) * 10;
  }
  // Written even when nothing was chosen, so the field goes back to the stored quality and drops
  // unfinished typing.
  COMPRESSIONSTR = I2S(rec.JPGCOMPRESSION);
  if (E4) {
    EDITXPOS(E4, 1);
    QEDITREFRESH(E4);
  }
}

void BrowseDialog::TYPEDQUALITY() {
  CHECKEDITPOSITIVEINT(E4);
  CHECKEDITUPPERINT(E4, 100, "Compression");
  // The stored value is held to 0 to 100 whatever the two checks left in the text, so 250 is kept
  // as 100. Clamping in 64 bits before the conversion keeps a huge number from wrapping into the
  // range.
  WNDREC->JPGCOMPRESSION = MZINTEGER(std::clamp<int64_t>(S2I(COMPRESSIONSTR), 0, 100));
}
