// The browse dialog's file list: its layout, scroll bar and row image, the visible rows and how
// each is drawn, stepping the selection, finding the current name and the counts above the list.
#include <algorithm>

#include "browser/browsedialog.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/afile.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfonts.h"
#include "quelso2/qoverlay.h"
#include "quelso2/qpointer.h"
#include "quelso2/qpresent.h"
#include "quelso2/qscroll.h"
#include "quelso2/qsprites.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

namespace {

// Keeps three things in step: the list of entries, the window of rows on screen and the selection.
// Entries count from 0 but sit in the AGET and AGETN arrays one place higher. FILEVIEWY is the
// first visible entry and FILEP2 the selected one, -1 for none. GETFILEVIEW copies the visible
// names and kinds, and PRINTFILE paints from that copy through FILEIMAGE. SETSIZES has to come
// before DRAWSCROLL, which places the bar by FILESRECT and creates FILEIMAGE.
MZINTEGER screen_width() { return VIDEO123 ? VIDEO123->MYWIDTH : 640; }

bool parent_name(const MZSTRING& s) { return s.size() == 3 && s[0] == '\0' && s[1] == '.' && s[2] == '.'; }

}  // namespace

MZSTRING BrowseDialog::entry_name(MZINTEGER I) const {
  if (I < 0 || I >= FILECOUNT) return "";
  const MZSTRING s = AGET(I + 1);
  return parent_name(s) ? MZSTRING("..") : s;
}

// Kind 0 for an index outside the list makes PRINTFILE leave out the icon.
MZINTEGER BrowseDialog::entry_kind(MZINTEGER I) const { return I < 0 || I >= FILECOUNT ? 0 : AGETN(I + 1); }

bool BrowseDialog::is_parent_entry(MZINTEGER I) const {
  return I >= 0 && I < FILECOUNT && parent_name(AGET(I + 1));
}

platform::Spelling BrowseDialog::spelling_of(const MZSTRING& NAME) const {
  for (MZINTEGER i = 0; i < FILECOUNT; ++i)
    if (AGET(i + 1) == NAME) return platform::Spelling::Exact;
  return platform::Spelling::AnyCase;
}

void BrowseDialog::SETSIZES() {
  const MZINTEGER SB = screen_width() / 40;
  const MZINTEGER WX = WND.WX, WY = WND.WY, WW = WND.WW;
  // The right edge leaves room for the scroll bar: with WX 0, WW 600 and a screen 640 wide, SB is
  // 16, the list spans 303 to 572 and the bar starts at 573.
  FILESRECT = make_rect(WX + WW / 2 + 3, WY + 90, WX + WW - SB - 12, WY + 79 + FILESSHOWN * FILESSIZE);
  PREVIEWRECT = make_rect(WX + 11, FILESRECT.T, WX + WW / 2 - 3, FILESRECT.B);
  if (save_mode()) {
    const MYTYPEOFRECT r = PREVIEWRECT;
    // Saving splits the preview area in two with a gap of 20: top 90 and height 400 give an upper
    // part ending at 280 and a lower one starting at 300.
    PREVIEWRECT2 = make_rect(r.L, r.T + r.H / 2 + 10, r.R, r.B);
    PREVIEWRECT = make_rect(r.L, r.T, r.R, r.T + r.H / 2 - 10);
  }
}

void BrowseDialog::DRAWSCROLL() {
  // Without a bar the rows widen by SCROLLSIZE; with one the offset is 0. That changes FILESWIDTH,
  // and the row image is then rebuilt below.
  SCROLLOFFSET = SCROLLSIZE;
  if (FILECOUNT > FILESSHOWN) {
    SCROLLOFFSET = 0;
    if (!FILESCROLL)
      FILESCROLL = QSCROLL(BROWSE_SCROLL, 1, FILESRECT.R + 1, FILESRECT.T, screen_width() / 40, FILESRECT.H + 1, 0,
                           FILESSHOWN, FILECOUNT, FILEVIEWY);
    else
      QSCROLLREFRESH(FILESCROLL);
  } else if (FILESCROLL) {
    QCLEARSCROLL(FILESCROLL);
    FILESCROLL = nullptr;
  }
  FILESWIDTH = FILESRECT.R + SCROLLOFFSET - FILESRECT.L + 1;
  if (!FILEIMAGE || FILEIMAGE->MYWIDTH != FILESWIDTH) {
    delete FILEIMAGE;
    FILEIMAGE = new TIMAGE(std::max(FILESWIDTH, MZINTEGER(1)), FILESSIZE);
    FILEIMAGE->TRANSPARENT = QBLACK;
    FILEIMAGE->SETFLAG(IMAGE_TRANSPARENT, true);
  }
}

void BrowseDialog::GETFILEVIEW() {
  if (FILECOUNT <= FILESSHOWN) FILEVIEWY = 0;
  // One row beyond those shown is fetched as well, within MAXFILEROWS; rows past the end of the
  // list get an empty name.
  for (MZINTEGER r = 0; r <= FILESSHOWN && r <= MAXFILEROWS; ++r) {
    VIEWFILE[r] = entry_name(FILEVIEWY + r);
    VIEWFILETYPE[r] = uint8_t(entry_kind(FILEVIEWY + r));
  }
}

void BrowseDialog::PRINTFILE(MZINTEGER N, MZINTEGER ROW) {
  if (ROW < 0 || ROW >= FILESSHOWN || !FILEIMAGE || !VIDEO123) return;
  const bool selected = FILEVIEWY + ROW == FILEP2;
  const MZINTEGER w = FILEIMAGE->MYWIDTH, h = FILEIMAGE->MYHEIGHT;
  if (N == 3) {
    // Black is the transparent colour DRAWSCROLL gave this image, so the marker frame goes over
    // the row already on screen.
    FILEIMAGE->CLS(QBLACK);
    FILEIMAGE->BOX(0, 0, w - 1, h - 1, MARKERCOLOR2RGB);
  } else if (selected) {
    BARFADE(FILEIMAGE, 0, 0, w - 1, h - 1, 1, 1, 100, 100, 200, 75, 75, 150);
  } else {
    FILEIMAGE->CLS(QWHITE);
  }
  if (!VIEWFILE[ROW].empty()) {
    const MZINTEGER kind = VIEWFILETYPE[ROW];
    // The entry's kind doubles as the index of its icon, hence the range check.
    if (kind > 0 && kind <= QIMAGEN && QIMAGE[kind]) QIMAGE[kind]->PASTE(FILEIMAGE, 3, 3);
    if (F1) F1->WRITEIMAGE(FILEIMAGE, 25, 2, VIEWFILE[ROW], selected ? QWHITE : FILEIMAGE->RGB(16, 16, 16));
  }
  FILEIMAGE->PASTE(VIDEO123, FILESRECT.L, FILESRECT.T + FILESSIZE * ROW);
}

void BrowseDialog::DRAWFILEVIEW() {
  DRAWOKCANCEL();
  DRAWCOMPRESSION();
  // Must precede the rows, since PRINTFILE draws nothing without FILEIMAGE.
  DRAWSCROLL();
  for (MZINTEGER r = 0; r < FILESSHOWN; ++r) PRINTFILE(1, r);
}

namespace {

// Shared end of both steps: the selection kept in view, the rows repainted, a file's name taken.
void after_step(BrowseDialog& d) {
  if (d.FILEP2 < d.FILEVIEWY) {
    d.FILEVIEWY = d.FILEP2;
    if (d.FILESCROLL) QSCROLLREFRESH(d.FILESCROLL);
  }
  if (d.FILEP2 > d.FILEVIEWY + d.FILESSHOWN - 1) {
    // Scrolls just far enough to make the selection the last row: with 20 rows and FILEP2 25, the
    // view starts at 6.
    d.FILEVIEWY = d.FILEP2 - d.FILESSHOWN + 1;
    if (d.FILESCROLL) QSCROLLREFRESH(d.FILESCROLL);
  }
  for (MZINTEGER r = 0; r <= d.FILESSHOWN; ++r) d.PRINTFILE(1, r);
  // Stepping onto a folder leaves the file name as it was.
  if (AGETN(d.FILEP2 + 1) != KIND_FOLDER) {
    d.WNDREC->FILENAME = d.entry_name(d.FILEP2);
    d.COUNT2PREV = 5.0 / 17.0;
    if (BROWSERTIMER) BROWSERTIMER->RESTART();
    d.COUNT2PREVBOOL = true;
  }
}

}  // namespace

MZINTEGER BrowseDialog::UPFILE(MZINTEGER N) {
  // With nothing selected, the first step in either direction picks entry 0, whatever N is.
  FILEP2 = FILEP2 == -1 ? 0 : std::max(FILEP2 - N, MZINTEGER(0));
  after_step(*this);
  return 0;
}

MZINTEGER BrowseDialog::DOWNFILE(MZINTEGER N) {
  FILEP2 = FILEP2 == -1 ? 0 : std::min(FILEP2 + N, FILECOUNT - 1);
  // In an empty list FILECOUNT - 1 is -1, which would mean no selection.
  if (FILEP2 < 0) FILEP2 = 0;
  after_step(*this);
  return 0;
}

MZINTEGER BrowseDialog::FINDFILEPOS() {
  QUELSOCURSOR(99);
  // A folder name in FINDFOLDER goes before the current file name and serves for one search only,
  // being cleared next.
  const MZSTRING name = FINDFOLDER.empty() ? WNDREC->FILENAME : FINDFOLDER;
  FINDFOLDER = "";
  FILEP2 = -1;
  if (name.empty()) return 0;
  const MZSTRING sought = ANSIUPPERCASE(name);
  for (MZINTEGER i = 0; i < FILECOUNT; ++i) {
    // Upper case on both sides makes the search ignore case; the first match wins.
    if (ANSIUPPERCASE(AGET(i + 1)) != sought) continue;
    FILEP2 = i;
    if (FILEP2 < FILEVIEWY) FILEVIEWY = FILEP2;
    if (FILEP2 > FILEVIEWY + FILESSHOWN - 1) FILEVIEWY = FILEP2 - FILESSHOWN + 1;
    return 1;
  }
  return 0;
}

void BrowseDialog::FOLDERSTATS() {
  if (!VIDEO123) return;
  const MZINTEGER SB = screen_width() / 40;
  VIDEO123->BAR(FILESRECT.L, FILESRECT.T - 14, FILESRECT.R + SB, FILESRECT.T - 1, DESKTOPCOLOR);
  if (!F1) return;
  // FOLDERCOUNT includes the entries counted in FOLDERUPCOUNT: 30 entries with 6 folders, 1 of
  // them such an entry, show as 24 files and 5 folders.
  F1->WRITEIMAGE(VIDEO123, FILESRECT.L + 7, FILESRECT.T - 14, I2S(FILECOUNT - FOLDERCOUNT) + " Files:", QBLACK);
  F1->WRITEIMAGE(VIDEO123, (FILESRECT.L + FILESRECT.R) / 2, FILESRECT.T - 14,
                 I2S(FOLDERCOUNT - FOLDERUPCOUNT) + " Folders:", QBLACK);
}

void BrowseDialog::DRAWFILEMESSAGE(const MZSTRING& S) {
  if (!VIDEO123) return;
  {
    // The inner braces end this object's life before VIDEOMYUPDATE runs.
    const ClipScope files(VIDEO123, FILESRECT.L, FILESRECT.T, FILESRECT.R + SCROLLOFFSET, FILESRECT.B);
    VIDEO123->BAR(FILESRECT.L, FILESRECT.T, FILESRECT.R + SCROLLOFFSET, FILESRECT.B, QBLACK);
    if (TTF[94]) TTF[94]->WRITEIMAGE(VIDEO123, FILESRECT.L + 20, FILESRECT.T + 40, S, VIDEO123->RGB(210, 210, 210));
  }
  VIDEOMYUPDATE();
}
