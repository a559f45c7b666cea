// The toolkit's unit QUELSO2: its start-up state, named colours and timers, the module
// initialisation, start-up on an open screen, re-initialisation after a screen change and shutdown.
#include "quelso2/quelso2.h"

#include <new>

#include "mz8suite/mz8audio.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "quelso2/dotsets.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qedit.h"
#include "quelso2/qframe.h"
#include "quelso2/qfonts.h"
#include "quelso2/qfontlist.h"
#include "quelso2/qmenu.h"
#include "quelso2/qoverlay.h"
#include "quelso2/qpointer.h"
#include "quelso2/qpresent.h"
#include "quelso2/qrandom.h"
#include "quelso2/qrecover.h"
#include "quelso2/qreset.h"
#include "quelso2/qshell.h"
#include "quelso2/qsound.h"
#include "quelso2/qsprites.h"
#include "quelso2/qplacement.h"
#include "quelso2/qtooltip.h"
#include "quelso2/qwidgets.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qwindow.h"
#include "quelso2/qstrlist.h"
#include "quelso2/qsysfont.h"
#include "quelso2/qvideo_globals.h"

// Holds the toolkit's shared state and takes it through its life cycle. QUELSO2_INIT makes what
// needs no screen: timers, dither map, path list and shell hooks. INITQUELSO then builds the back
// buffers on an open screen and loads fonts and sound, while REINITQUELSO remakes what a changed
// screen mode has spoilt. Both end in INIT2, which derives colours and sizes from VIDEO123, so
// that buffer must exist before it runs. EXITQUELSO closes everything down in order, and the unit
// registry gets its own teardown for the same globals.
MZINTEGER USEMYHEAD = 1;
MZBOOLEAN INIT2COMPLETE = false;

TIMAGE* VIDEO1234 = nullptr;
TIMAGE* _BACK1 = nullptr;
MZBOOLEAN _BACK1USED = false;
TIMAGE* PROGRESSIMAGE = nullptr;
TIMAGE* PROGRESSIMAGE2 = nullptr;
MZINTEGER PROGRESSW = 0, PROGRESSH = 0, PROGRESSX = 0, PROGRESSY = 0;

TCOLOUR QBLACK = 0, QWHITE = 0, QGWHITE = 0, QRED = 0, QBLUE = 0, QYELLOW = 0;
TCOLOUR DESKTOPCOLOR = 0, MESSAGETEXTCOLOR = 0, QCOLOR = 0;
TCOLOUR WINDOWBORDERDARKCOLOUR = 0, MENUBORDERDARKCOLOUR = 0;
TCOLOUR OKCOLOR = 0, CANCELCOLOR = 0, CLOSECOLOR = 0;
TCOLOUR QMENUTEXTCOLOR = 0, QMENUTEXTCOLORDISABLED = 0;
TCOLOUR SCROLLCOLOR1 = 0, SCROLLCOLOR2 = 0;
TCOLOUR INACTIVETINTCOLOR = 0;

uint8_t RANDMAP[RANDMAP_SIZE] = {};
DOTSET* EDITDOTS = nullptr;
TSTRLIST* PATHSTRLIST = nullptr;

TTIMER* SCROLLTIMER = nullptr;
TTIMER* DROPDOWNTIMER = nullptr;
TTIMER* PROGRESSTIMER = nullptr;
TTIMER* BUTTONTIMER = nullptr;
TTIMER* TTIPTIMERTIME = nullptr;
TTIMER* CURCOUNTTIME = nullptr;
TTIMER* BROWSERTIMER = nullptr;
TTIMER* KEYTIMER = nullptr;

uintptr_t TTFONTCURRENT = 0;
LOGFONT TTLOGFONT;

const char* const QUELSO_LOW_BPP_TEXT =
    "Quelso GUI does not run in screen modes less than 15 bpp/nThe current screen mode is less than 15 "
    "bpp/nThe graphics will look wrong.";

namespace {

// A new started timer; a timer that cannot be made ends the program with its text.
TTIMER* started_timer(TTIMER*& slot, const char* fatal_text) {
  // The slot is a reference to the caller's global, and its old timer is freed first, so running
  // the initialisation again does not pile up timers.
  MZFREECLASS(slot);
  try {
    slot = new TTIMER();
  } catch (const std::bad_alloc&) {
    // A failed allocation becomes a null slot, so the check below ends the program with this
    // timer's own text instead of letting the exception escape.
    slot = nullptr;
  }
  if (!slot) FATAL(fatal_text);
  slot->RESTART();
  return slot;
}

// The shell's present slot: only a started toolkit has a back buffer to show.
void present_when_started() {
  // INITQUELSO makes both buffers, so a present asked for by the shell before that does nothing.
  if (VIDEO123 && VIDEO1234) VIDEOMYUPDATE();
}

void warn_low_depth() {
  if (BPP < QUELSO_MIN_BPP) QRUNTIMEERROR(QUELSO_LOW_BPP_TEXT);
}

void set_named_colours(TIMAGE* img) {
  // RGB packs each triple into the pixel format of this image, so the values hold for the present
  // screen mode only and INIT2 works them out again after a change.
  QBLACK = img->RGB(0, 0, 0);
  QWHITE = img->RGB(255, 255, 255);
  // Cut out of the device colour just computed, so this line has to follow QWHITE.
  QGWHITE = TCOLOUR(green_of(QWHITE));
  QRED = img->RGB(255, 0, 0);
  QBLUE = img->RGB(0, 0, 255);
  QYELLOW = img->RGB(255, 255, 0);
  DESKTOPCOLOR = img->RGB(230, 230, 220);
  MESSAGETEXTCOLOR = QBLACK;
  QCOLOR = QBLACK;
  WINDOWBORDERDARKCOLOUR = img->RGB(110, 110, 110);
  MENUBORDERDARKCOLOUR = img->RGB(150, 150, 150);
  OKCOLOR = img->RGB(230, 255, 220);
  CANCELCOLOR = img->RGB(255, 230, 220);
  CLOSECOLOR = img->RGB(245, 230, 200);
  QMENUTEXTCOLOR = img->RGB(50, 50, 50);
  QMENUTEXTCOLORDISABLED = img->RGB(130, 130, 130);
  SCROLLCOLOR1 = img->RGB(235, 235, 225);
  SCROLLCOLOR2 = img->RGB(200, 200, 225);
}

}  // namespace

void QUELSO2_INIT() {
  FULLSCREEN = 1;  // the game puts its own choice here from its settings
  MZFREECLASS(EDITDOTS);
  EDITDOTS = new DOTSET();
  CLEARMENUIMAGES();
  // Drawn before the program seeds the generator, so the pattern is the same in every run.
  for (uint8_t& v : RANDMAP) v = uint8_t(RANDOM(8));
  RESTOREDEFAULTMENUCOL();
  CLEARWEDITS();
  delete PATHSTRLIST;
  PATHSTRLIST = new TSTRLIST();
  overlays_off();

  started_timer(LASTVIDEO123UPDATETIME, "unable to create timer\\nlastvideo123UpdateTime = NIL");
  started_timer(SCROLLTIMER, "unable to create timer/nscrollTimer = NIL");
  started_timer(DROPDOWNTIMER, "unable to create timer/ndropdownTimer = NIL");
  started_timer(PROGRESSTIMER, "unable to create timer/nprogressTimer = NIL");
  started_timer(BUTTONTIMER, "unable to create timer/nbuttonTimer = NIL");
  started_timer(TTIPTIMERTIME, "unable to create timer/ntTipTimerTime = NIL");
  started_timer(CURCOUNTTIME, "unable to create timer/ncurCountTime = NIL");
  started_timer(BROWSERTIMER, "unable to create timer/nbrowserTimer = NIL");
  started_timer(KEYTIMER, "unable to create timer/nkeyTimer = NIL");
  started_timer(MARKERCOLORTIMER, "unable to create timer/nmarkerColorTimer = NIL");

  IMAGEWND.INIT("*", IMAGEWND.PATH, IMAGEWND.FILENAME);
  IMAGEWND.JPGCOMPRESSION = 80;

  // The shell presents a frame or ends the program through these two hooks.
  QSHELLSERVICES.present = present_when_started;
  QSHELLSERVICES.halt = MYHALT;
}

void INITQUELSO() {
  // INIT2 sets the flag near its end, so finding it true means the toolkit was already started. A
  // screen change goes through REINITQUELSO, which clears the flag first.
  if (INIT2COMPLETE) QRUNTIMEERROR("InitQuelso/ninit2complete = TRUE");
  TVIDEO* v = VIDEO();
  BPP = v->MYDEPTH;
  MZFREECLASS(VIDEO123);
  MZFREECLASS(VIDEO1234);
  VIDEO123 = new TIMAGE(v->MYWIDTH, v->MYHEIGHT);
  VIDEO1234 = new TIMAGE(v->MYWIDTH, v->MYHEIGHT);
  // UPDATEQUELSO raises an error when the two pointers differ, so QVIDEO123 has to follow whenever
  // VIDEO123 is made anew.
  QVIDEO123 = VIDEO123;
  warn_low_depth();
  MZFREECLASS(_BACK1);
  _BACK1 = new TIMAGE(VIDEO123->MYWIDTH, VIDEO123->MYHEIGHT);
  _BACK1USED = false;
  LOADFONTS();
  INIT2();
  GETFONTNAMES();
  // The result is ignored, so start-up carries on when sound cannot be opened.
  if (!NOSOUND) (void)OPENSOUND();
  LOADSOUND(SND_CLICK, MAINDIR + "data\\sounds\\bing.wav");
}

void REINITQUELSO() {
  TVIDEO* v = VIDEO();
  BPP = v->MYDEPTH;
  // Stays false while buffers and colours do not yet fit the new screen; EXITQUELSO leaves the
  // cursor alone in that state.
  INIT2COMPLETE = false;
  // Loaded images are in the old depth's pixel format, so a change from 16 to 32 bpp drops them
  // and INIT2 loads them again. The test must come before REINITVIDEO123, while VIDEO123 still has
  // the old depth.
  if (VIDEO123 && VIDEO123->MYDEPTH != BPP) UNLOADIMAGES();
  REINITVIDEO123();
  // The shared image is replaced when it is missing or its size or depth no longer fits. Otherwise
  // it stays together with its _BACK1USED mark, since a window may be holding it.
  if (!_BACK1 || _BACK1->MYWIDTH != RESX || _BACK1->MYHEIGHT != RESY || _BACK1->MYDEPTH != BPP) {
    drop_shared_back(_BACK1);  // a window still holding it keeps it
    _BACK1 = new TIMAGE(VIDEO123->MYWIDTH, VIDEO123->MYHEIGHT);
    _BACK1->CLS(_BACK1->RGB(0, 0, 0));
    _BACK1USED = false;
  }
  QVIDEO123 = VIDEO123;
  warn_low_depth();
  free_tooltip_background();
  INIT2();
}

void INIT2() {
  const TPALETTE* pal = VIDEO123->MYPALETTE;
  // The masks are read from the back buffer because the bit layout differs between modes, for
  // example between 15 and 16 bpp.
  set_channel_masks(pal->REDFIELD.MASK, pal->GREENFIELD.MASK, pal->BLUEFIELD.MASK);
  set_named_colours(VIDEO123);
  QSETEDITCOLOR(QBLACK, QWHITE, QWHITE, VIDEO123->RGB(130, 130, 30));
  set_default_window();
  INACTIVETINTCOLOR = VIDEO123->RGB(100, 150, 200);
  set_inactive_tint(false);
  LOADTEXTCURRENT();
  // Entry 1 stands for the whole set: images are loaded at start-up and after UNLOADIMAGES, and
  // kept when the depth did not change.
  if (!QIMAGE[1]) LOADIMAGES();
  MZFREECLASS(PROGRESSIMAGE);
  PROGRESSIMAGE = new TIMAGE(VIDEO123->MYWIDTH, 20);
  PROGRESSW = 300;
  PROGRESSH = 100;
  // Centres the 300 x 100 box: a back buffer of 1024 x 768 gives X 362 and Y 334.
  PROGRESSX = (VIDEO123->MYWIDTH - 300) / 2;
  PROGRESSY = (VIDEO123->MYHEIGHT - 100) / 2;
  reset_font_codes();
  // Set before the closing frame, so that QUELSOPROCESS already runs with the toolkit marked as
  // started.
  INIT2COMPLETE = true;
  QUELSOCURSOR(0);
  QUELSOPROCESS();
}

void LOADTEXTCURRENT() {
  // Zero means no font is held. INIT2 calls this on every screen change, so the old handle is
  // deleted before the new one overwrites it.
  if (TTFONTCURRENT != 0) DeleteObject(TTFONTCURRENT);
  TTFONTCURRENT = CreateFontIndirect(TTLOGFONT);
}

void EXITQUELSO(MZINTEGER CODE) {
  QREBOOT = REQUEST_NONE;
  if (INIT2COMPLETE) QUELSOCURSOR(0);
  QCLEAROBJECTS();
  if (TTFONTCURRENT != 0) {
    DeleteObject(TTFONTCURRENT);
    // Zeroed so that free_unit_objects, should it run afterwards, does not delete the same handle
    // again.
    TTFONTCURRENT = 0;
  }
  // The last frame and the wait for the mouse button need an open screen, so CLOSEGRAPHICS comes
  // after both.
  if (VIDEOACTIVE()) {
    if (VIDEO123 && VIDEO1234) VIDEOMYUPDATE();
    WAITBUTTONRELEASED();
    CLOSEGRAPHICS();
  }
  WINSHELL_TERMINATE();
  MYHALT(CODE);
}

namespace {

// What the unit made; its values go back through the registry.
void free_unit_objects() {
  // The loop goes over the addresses of the pointers, so MZFREECLASS works on the globals
  // themselves and not on copies.
  for (TIMAGE** img : {&VIDEO123, &VIDEO1234, &_BACK1, &PROGRESSIMAGE, &PROGRESSIMAGE2}) MZFREECLASS(*img);
  MZFREECLASS(EDITDOTS);
  delete PATHSTRLIST;
  PATHSTRLIST = nullptr;
  for (TTIMER** t : {&SCROLLTIMER, &DROPDOWNTIMER, &PROGRESSTIMER, &BUTTONTIMER, &TTIPTIMERTIME, &CURCOUNTTIME,
                     &BROWSERTIMER, &KEYTIMER})
    MZFREECLASS(*t);
  if (TTFONTCURRENT != 0) DeleteObject(TTFONTCURRENT);
}

// Owned pointers are freed by the teardown, while plain values are listed in unit_state.
// TTFONTCURRENT is in both: its handle is deleted there and its value is handled here. A new
// global of this unit needs a place in one of them.
const UnitReset unit_teardown(quelso2_units(), free_unit_objects);
const UnitState unit_state(quelso2_units(), USEMYHEAD, INIT2COMPLETE, _BACK1USED, PROGRESSW, PROGRESSH, PROGRESSX,
                           PROGRESSY, QBLACK, QWHITE, QGWHITE, QRED, QBLUE, QYELLOW, DESKTOPCOLOR, MESSAGETEXTCOLOR,
                           QCOLOR, WINDOWBORDERDARKCOLOUR, MENUBORDERDARKCOLOUR, OKCOLOR, CANCELCOLOR, CLOSECOLOR,
                           QMENUTEXTCOLOR, QMENUTEXTCOLORDISABLED, SCROLLCOLOR1, SCROLLCOLOR2, INACTIVETINTCOLOR,
                           RANDMAP, TTFONTCURRENT, TTLOGFONT);

}  // namespace
