// Screen modes: a wanted mode turned into one the display offers, the switch back to the
// previously used mode, and the screen-settings window.
#include "platform/vkeys.h"
#include "quelso2/qscreenmodes.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qcaption.h"
#include "quelso2/qfonts.h"
#include "quelso2/qframe.h"
#include "quelso2/qlistbox.h"
#include "quelso2/qmenu.h"
#include "quelso2/qrecover.h"
#include "quelso2/qreset.h"
#include "quelso2/qsprites.h"
#include "quelso2/qstrlist.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qwindow.h"

// Picks a screen mode that the display lists and runs the modal window in which the user changes
// it. Two complete settings exist side by side, the current globals and the LAST* globals, and
// LASTSCREENMODE exchanges them, so a second call undoes the first. SCREENSETTINGSWND builds the
// window and loops over its events; a mode from the drop-down list is written into LAST* and made
// current by that same exchange, after which the window opens again. The desktop and windowed
// options change the current globals and return to the caller, with the former mode kept in LAST*
// first.
MZINTEGER LASTRESX = 0, LASTRESY = 0, LASTBPP = 0, LASTFULLSCREEN = 0;
MZBOOLEAN LASTUSINGWINRES = false;
QDrawHook DRAWEDITSCREENP = nullptr;

const char* const NO_SUITABLE_MODE_TEXT =
    "No suitable graphics modes were detected.\\nThis program requires at least 640 x 480 High or True "
    "Color screen resolution.";

namespace {

const UnitState modes_state(quelso2_units(), LASTRESX, LASTRESY, LASTBPP, LASTFULLSCREEN, LASTUSINGWINRES,
                            DRAWEDITSCREENP);

bool listed(MZINTEGER w, MZINTEGER h, MZINTEGER d) { return VIDEOMODELIST()->MODEAVAIL(w, h, d) != nullptr; }

// The first listed depth of 32, 24, 16, 15 at w x h.
bool listed_at_any_depth(MZINTEGER w, MZINTEGER h, MZINTEGER& d) {
  // Deepest first, so a size listed at both 32 and 16 bits yields 32.
  for (MZINTEGER depth : {32, 24, 16, 15})
    if (listed(w, h, depth)) {
      d = depth;
      return true;
    }
  // d is written on success alone, so a miss leaves the caller's value as it was.
  return false;
}

}  // namespace

bool usable_mode(MZINTEGER W, MZINTEGER H, MZINTEGER D) { return W >= 640 && H >= 480 && D >= 15; }

// The parameters hide the globals of the same names: the result goes to whatever variables the
// caller passed, while USINGWINRES is changed globally.
MZINTEGER SETAVAILABLEMODE(MZINTEGER& RESX, MZINTEGER& RESY, MZINTEGER& BPP) {
  // The desktop's mode needs its three values known and an entry in the list; usable_mode is not
  // asked here.
  if (USINGWINRES && WINXRES != 0 && WINYRES != 0 && WINBPP != 0 && listed(WINXRES, WINYRES, WINBPP)) {
    RESX = WINXRES;
    RESY = WINYRES;
    BPP = WINBPP;
    return 0;
  }
  // From here on the result is no longer tied to the desktop's mode, so the flag must not claim it
  // is.
  USINGWINRES = false;
  // A depth of 0 asks MODEAVAIL for the deepest of the size: the wanted mode is an exact one.
  if (BPP != 0 && listed(RESX, RESY, BPP)) return 0;
  MZINTEGER d = 0;
  // The wanted size outranks the wanted depth: 1024 x 768 at 8 bits, listed at 32 only, becomes
  // 1024 x 768 at 32.
  if (listed_at_any_depth(RESX, RESY, d)) {
    BPP = d;
    return 0;
  }
  // The order is the preference, and size counts before depth: 800 x 600 at 16 bits wins over 640
  // x 480 at 32.
  static const MZINTEGER kSizes[][2] = {{800, 600}, {640, 480}, {1024, 768}};
  for (const auto& s : kSizes)
    if (listed_at_any_depth(s[0], s[1], d)) {
      RESX = s[0];
      RESY = s[1];
      BPP = d;
      return 0;
    }
  TVIDEOMODELIST* list = VIDEOMODELIST();
  // The mode list is numbered from 1. The last resort is the first usable entry in list order, not
  // the largest.
  for (MZINTEGER i = 1; i <= list->MODECOUNT(); ++i) {
    PVIDEOMODE m = list->MODEINFO(i);
    if (m && usable_mode(m->WIDTH, m->HEIGHT, m->DEPTH)) {
      RESX = m->WIDTH;
      RESY = m->HEIGHT;
      BPP = m->DEPTH;
      return 0;
    }
  }
  // No return value follows, so this function relies on FATAL not coming back.
  FATAL(NO_SUITABLE_MODE_TEXT);
}

void LASTSCREENMODE() {
  // The five values move as one set, and before the hook runs, so that it finds the new mode in
  // the current globals.
  std::swap(RESX, LASTRESX);
  std::swap(RESY, LASTRESY);
  std::swap(BPP, LASTBPP);
  std::swap(USINGWINRES, LASTUSINGWINRES);
  std::swap(FULLSCREEN, LASTFULLSCREEN);
  if (SETSCREENMODE2P) SETSCREENMODE2P();
  // The request is cleared before drawing, so another round happens only for a redraw asked for
  // during this one. A different request ends the loop and stays in QREBOOT for the caller's own
  // loop.
  do {
    QREBOOT = REQUEST_NONE;
    if (DRAWEDITSCREENP) DRAWEDITSCREENP();
    QUELSOPROCESS();
  } while (QREBOOT == REQUEST_REDRAW);
}

// choose_mode finds the current row by comparing these texts, so rows and the shown mode must both
// be formatted here.
MZSTRING mode_text(MZINTEGER W, MZINTEGER H, MZINTEGER D) {
  return MZSTRING(std::to_string(W) + " x " + std::to_string(H) + ", " + std::to_string(D) + " bit");
}

void SETBUTTONDROPDOWNCOORDS(MZINTEGER N) {
  PBUTTON b = QBUTTONOF(N);
  if (!b) return;
  // The square is H - 4 pixels wide, set in from the button's right end, and matches the arrow box
  // of DRAWSCREENINFO. A button with X 100, W 210 and H 20 gives 292 to 307, which is 16 pixels.
  MENUBUTTONX1 = b->X + b->W - b->H + 2;
  MENUBUTTONY1 = b->Y + 2;
  MENUBUTTONX2 = b->X + b->W - 3;
  MENUBUTTONY2 = b->Y + b->H - 3;
  MENUBUTTONZ = 1;
  QMENUFORCEWIDTH = b->W;
}

namespace {

// The number must pass both limits before it indexes the array; on null the callers leave the
// picture out.
TIMAGE* toolkit_image(MZINTEGER n) { return n >= 1 && n <= QIMAGEN && n <= MAXQIMAGEN ? QIMAGE[n] : nullptr; }

void write(MZINTEGER font, MZINTEGER x, MZINTEGER y, const MZSTRING& text) {
  if (TTF[font]) TTF[font]->WRITEIMAGE(VIDEO123, x, y, text, QBLACK);
}

}  // namespace

void DRAWSCREENINFO(MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, MZINTEGER RESX_, MZINTEGER RESY_,
                    MZINTEGER BPP_, MZINTEGER FULLSCREEN_) {
  if (!VIDEO123) return;
  BARFADE(VIDEO123, X, Y, X + W - 1, Y + H - 1, 5, 1, DEFAULTWND.BODYR1, DEFAULTWND.BODYG1, DEFAULTWND.BODYB1,
          DEFAULTWND.BODYR2, DEFAULTWND.BODYG2, DEFAULTWND.BODYB2);
  {
    ClipScope field(VIDEO123);
    const ClipRect& was = field.kept();
    // The text is clipped to the overlap of the field and the clip already in force, so drawing
    // here can't reach outside the caller's area.
    field.set(std::max(X, was.x1), std::max(Y, was.y1), std::min(X + W - 1, was.x2), std::min(Y + H - 1, was.y2));
    write(95, X + 20, Y + 5, FULLSCREEN_ == 0 ? MZSTRING("Select a Mode") : mode_text(RESX_, RESY_, BPP_));
  }
  BUTTONWH(1, X, Y, W, H);
  // The field is drawn again on a rebuild, so an earlier button with this event is removed before
  // the new one is made.
  if (PBUTTON old = QBUTTONOF(SCREEN_MODE_FIELD)) QCLEARBUTTON(old);
  if (PBUTTON b = QBUTTON(SCREEN_MODE_FIELD, 1, X, Y, W, H, "~Select the Screen Resolution")) b->BTYPE = BTYPE_PRESS;
  BUTTONWH(1, X + W - H + 2, Y + 2, H - 4, H - 4);
  // The arrow is centred in the H x H square at the right end: with H 20 and a picture 8 wide, its
  // left edge is at X + W - 14.
  if (TIMAGE* arrow = toolkit_image(54))
    arrow->PASTE(VIDEO123, X + W - (H - arrow->MYWIDTH) / 2 - arrow->MYWIDTH, Y + (H - arrow->MYHEIGHT) / 2);
  UNBUTTONWH(1, X + 1, Y + 1, W - 2, H - 2);
}

namespace {

// What one opening of the settings window ends with when the mode is to be switched to the
// switch-back mode (the LAST* globals) and the window opened again; no button has this event.
constexpr MZINTEGER SCREEN_SWITCH_BACK = -1;

struct Mode {
  MZINTEGER w, h, d;
};

// The window's pieces that outlive one pass: the list of usable modes and its rows.
struct SettingsWindow {
  TWND wnd;
  TSTRLIST* list = nullptr;
  // modes[i] belongs to row i + 1 of the list. build fills both in one loop, and choose_mode
  // relies on the match.
  std::vector<Mode> modes;

  ~SettingsWindow() { delete list; }

  // Runs for a fresh opening and again after a redraw request, so it must replace the list and
  // rows of the previous run instead of adding to them.
  void build() {
    wnd.DOMODAL();
    wnd.ADDEXIT(SCREEN_CROSS);
    QCOLOR = QBLACK;
    const MZINTEGER WX = wnd.WX, WY = wnd.WY, WW = wnd.WW, WH = wnd.WH;
    ClipScope inside(VIDEO123, WX, WY, WX + WW - 1, WY + WH - 1);
    const MZSTRING current = FULLSCREEN == 0 ? MZSTRING("Windowed mode") : mode_text(RESX, RESY, BPP);
    write(96, WX + 20, WY + 40, "Current Screen Mode: " + current + " (no buf)");
    write(95, WX + 30, WY + 80, "Select the new screen resolution with the dropdown button.");
    write(95, WX + 30, WY + 95, "If the resolution change fails, press F6 to switch back to this mode.");
    inside.leave();
    delete list;
    list = new TSTRLIST();
    modes.clear();
    TVIDEOMODELIST* all = VIDEOMODELIST();
    for (MZINTEGER i = 1; i <= all->MODECOUNT(); ++i) {
      PVIDEOMODE m = all->MODEINFO(i);
      // Skipped modes get no row: if entries 1 and 3 of the display are usable, they become rows 1
      // and 2.
      if (!m || !usable_mode(m->WIDTH, m->HEIGHT, m->DEPTH)) continue;
      modes.push_back({m->WIDTH, m->HEIGHT, m->DEPTH});
      list->SETSTR(MZINTEGER(modes.size()), mode_text(m->WIDTH, m->HEIGHT, m->DEPTH));
    }
    // choose_mode opens its list at the same X and width, and at WY + 140, the lower edge of this
    // 20-pixel field. Change these numbers together.
    DRAWSCREENINFO(WX + 20, WY + 120, (WW - 40) / 2, 20, RESX, RESY, BPP, FULLSCREEN);
    radio(WX + 25, WY + 125, !USINGWINRES && FULLSCREEN == 1);
    // D makes room for the desktop option: the windowed option stands at WY + 149 without it and
    // at WY + 199 with it.
    MZINTEGER D = 0;
    if (WINXRES != 0 && WINYRES != 0 && WINBPP != 0) {
      D = 50;
      option(SCREEN_DESKTOP_MODE, WY + 149, "~Select this to use the same resolution as windows desktop.",
             "Use Windows Desktop Settings (currently " + mode_text(WINXRES, WINYRES, WINBPP) + ")",
             USINGWINRES && FULLSCREEN == 1);
    }
    option(SCREEN_WINDOWED, WY + 149 + D, "~Select this to run in windowed mode.", "Use Windowed Mode", FULLSCREEN == 0);
    BUTTONCOLOR = MZINTEGER(CLOSECOLOR);
    QBUTTON(SCREEN_CLOSE, 1, WX + (WW - 160) / 2, WY + WH - 40, 160, 20, MZSTRING("&Close#") + char(VK_ESCAPE));
    BUTTONCOLOR = -1;
  }

  void radio(MZINTEGER x, MZINTEGER y, bool chosen) {
    if (TIMAGE* img = toolkit_image(chosen ? 79 : 80)) img->PASTE(VIDEO123, x, y);
  }

  // "or", then a button across the window with the option's underlined text and its marker.
  void option(MZINTEGER event, MZINTEGER or_y, const MZSTRING& tip, const MZSTRING& text, bool chosen) {
    const MZINTEGER WX = wnd.WX, WW = wnd.WW;
    write(95, WX + 30, or_y, "or");
    // The button is given just the tip; its text and marker are drawn afterwards, on top of it, 5
    // pixels below its upper edge.
    QBUTTON(event, 1, WX + 20, or_y + 21, WW - 40, 20, tip);
    if (TTF[95]) UNDERLINE(TTF[95], WX + 40, or_y + 26, 0, text, QBLACK);
    radio(WX + 25, or_y + 26, chosen);
  }

  // The current mode becomes the switch-back mode when the two differ.
  static void keep_current_for_switch_back() {
    // Must run before the new choice is stored, or the new mode would be kept in place of the old.
    // The flag LASTUSINGWINRES takes no part in the comparison.
    if (LASTRESX == RESX && LASTRESY == RESY && LASTBPP == BPP && LASTFULLSCREEN == FULLSCREEN) return;
    LASTRESX = RESX;
    LASTRESY = RESY;
    LASTBPP = BPP;
    LASTFULLSCREEN = FULLSCREEN;
    LASTUSINGWINRES = USINGWINRES;
  }

  // The drop-down list of modes; true when a mode was chosen (it is the switch-back mode then).
  bool choose_mode() {
    // Counts rows from 0 while GETSTR counts from 1; -1 remains when the back buffer's mode has no
    // row.
    LISTBOXLOCATION = -1;
    const MZSTRING shown = mode_text(VIDEO123->MYWIDTH, VIDEO123->MYHEIGHT, VIDEO123->MYDEPTH);
    for (size_t i = 0; i < modes.size(); ++i)
      if (list->GETSTR(MZINTEGER(i) + 1) == shown) LISTBOXLOCATION = MZINTEGER(i);
    MENUBUTTON = SCREEN_MODE_FIELD;
    SETBUTTONDROPDOWNCOORDS(SCREEN_MODE_FIELD);
    LISTBOXFONT = 95;
    const MZINTEGER r = QLISTBOX(wnd.WX + 20, wnd.WY + 140, (wnd.WW - 40) / 2, 16, VIDEO123->MYHEIGHT / 42,
                                 MZINTEGER(modes.size()), list);
    LISTBOXFONT = 1;
    // A result outside the rows means nothing was chosen, and the window's loop goes on.
    if (r < 1 || r > MZINTEGER(modes.size())) return false;
    const Mode& m = modes[size_t(r - 1)];
    // The choice goes into LAST*, not into the current globals: the swap in LASTSCREENMODE makes
    // it current and leaves the old mode behind as the target for F6.
    LASTRESX = m.w;
    LASTRESY = m.h;
    LASTBPP = m.d;
    LASTUSINGWINRES = false;
    LASTFULLSCREEN = 1;
    return true;
  }

  // One opening's loop; the event that ended it (SCREEN_SWITCH_BACK: switch to the switch-back mode).
  MZINTEGER loop(MZINTEGER& result) {
    for (;;) {
      QMPT = 0;
      UPDATEQUELSO();
      wnd.MOVE();
      switch (QREBOOT) {
        case REQUEST_DESKTOP: {
          QREBOOT = REQUEST_NONE;
          // SETRESWIN works on the current globals, so LAST* is set aside here and its result
          // moved there afterwards. The swap that follows makes the desktop's mode current and
          // returns the set-aside values to LAST*.
          const MZINTEGER x = LASTRESX, y = LASTRESY, b = LASTBPP, f = LASTFULLSCREEN;
          const MZBOOLEAN u = LASTUSINGWINRES;
          SETRESWIN();
          FULLSCREEN = 1;
          LASTRESX = RESX, LASTRESY = RESY, LASTBPP = BPP, LASTFULLSCREEN = 1, LASTUSINGWINRES = true;
          RESX = x, RESY = y, BPP = b, FULLSCREEN = f, USINGWINRES = u;
          // No case below names this value, so the default branch returns it, with result 0.
          QEVENT = SCREEN_SWITCH_BACK;
          break;
        }
        case REQUEST_CLOSE:
          QREBOOT = REQUEST_NONE;
          QEVENT = SCREEN_CLOSE;
          break;
        case REQUEST_REDRAW:
          QREBOOT = REQUEST_NONE;
          KEEPMODALBACKGROUND = true;
          wnd.ENDMODAL();
          HATCHX1 = -1;
          build();
          // Goes straight to the next update, so an event from before the rebuild is not acted on.
          continue;
        // Unlike the cases above, QREBOOT is not cleared, so the request is still there when the
        // window has closed.
        case REQUEST_WINDOW: QEVENT = SCREEN_CLOSE; break;
        default: answer_common_request(); break;
      }
      // Tested ahead of QEVENT, so F6 wins over a click in the same pass.
      if (QKEYS[VK_F6]) {
        result = 0;
        return SCREEN_SWITCH_BACK;
      }
      switch (QEVENT) {
        case 0: continue;
        case SCREEN_MODE_FIELD:
          if (!choose_mode()) continue;
          result = 0;
          return SCREEN_SWITCH_BACK;
        case SCREEN_DESKTOP_MODE:
          keep_current_for_switch_back();
          USINGWINRES = true;
          SETRESWIN();
          result = 0;
          return SCREEN_DESKTOP_MODE;
        case SCREEN_WINDOWED:
          keep_current_for_switch_back();
          FULLSCREEN = 0;
          USINGWINRES = false;
          result = 0;
          return SCREEN_WINDOWED;
        case SCREEN_CROSS:
        case SCREEN_CLOSE: result = 1; return QEVENT;
        default: result = 0; return QEVENT;
      }
    }
  }
};

}  // namespace

MZINTEGER SCREENSETTINGSWND() {
  if (!VIDEO123) return 0;
  SettingsWindow w;
  for (;;) {
    w.wnd.INIT(-1, -1, 460, 310, "Screen Resolution Settings");
    w.build();
    MZINTEGER result = 0;
    const MZINTEGER ended = w.loop(result);
    // The window is ended before LASTSCREENMODE replaces the screen under it; the next round then
    // lays it out anew and shows the mode now current.
    w.wnd.ENDMODAL();
    if (ended != SCREEN_SWITCH_BACK) return result;
    LASTSCREENMODE();
  }
}
