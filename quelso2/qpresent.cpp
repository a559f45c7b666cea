// The toolkit's present step: pointer and overlays drawn into the back buffer, the back buffer
// (tinted for one frame when asked) shown on the screen, then taken off again; frame timing,
// the present counter and the re-layout hand-shake.
#include "quelso2/qpresent.h"

#include <memory>
#include <string>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"
#include "quelso2/qoverlay.h"
#include "quelso2/qpointer.h"
#include "quelso2/qrecover.h"
#include "quelso2/qreset.h"
#include "quelso2/qupdate.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

MZINTEGER TINTVAL = 0;
TCOLOUR TINTCOLOR = 0;
MZINTEGER VIDEO123BUGCOUNTER = 0;
TTIMER* LASTVIDEO123UPDATETIME = nullptr;
double VIDEOMYUPDATEDELAY = 0.0;
double RETRACETIME = 0.0;
double LASTRETRACETIME = 0.0;
MZINTEGER DEPTHREBOOT = 0;
MZINTEGER DEBUGSTATE = 0;
MZINTEGER SHOWVIDEO123BUGCOUNTER = 0;
MZINTEGER VIDEO123BUGCOUNTER7 = 0;
PresentFaultProc present_fault_hook = nullptr;

namespace {

void free_present_timer() { MZFREECLASS(LASTVIDEO123UPDATETIME); }
const UnitReset present_teardown(quelso2_units(), free_present_timer);
const UnitState present_state(quelso2_units(), TINTVAL, TINTCOLOR, VIDEO123BUGCOUNTER, LASTVIDEO123UPDATETIME,
                              VIDEOMYUPDATEDELAY, RETRACETIME, LASTRETRACETIME, DEPTHREBOOT, DEBUGSTATE,
                              SHOWVIDEO123BUGCOUNTER, VIDEO123BUGCOUNTER7, present_fault_hook);

double elapsed() { return LASTVIDEO123UPDATETIME ? double(LASTVIDEO123UPDATETIME->GETELAPSED()) : 0.0; }

// Holds one lock of the screen image for the present stage, released however it ends.
struct ScreenLock {
  TVIDEO* v;
  explicit ScreenLock(TVIDEO* screen) : v(screen) { v->LOCK(); }
  ~ScreenLock() {
    try {
      v->UNLOCK();
    } catch (...) {
    }
  }
};

// A tint above the opacity's range is a caller's mistake, not a broken display: it is
// reported and the frame is shown with the strongest tint.
void clamp_tint() {
  if (TINTVAL <= 255) return;
  QRUNTIMEERROR(MZSTRING("Procedure: videoMyUpdate/ntintVal > 255/ntintVal = " + std::to_string(TINTVAL)));
  TINTVAL = 255;
}

// The pointer pasted into the back buffer for one present, and the pixels it covered put back
// however the present is left; a back buffer made anew meanwhile is left alone.
class PointerPaste {
 public:
  PointerPaste(TIMAGE* back, TIMAGE* pointer, MZINTEGER x, MZINTEGER y) : back_(back), x_(x), y_(y) {
    if (!pointer) return;
    try {
      under_ = std::make_unique<TIMAGE>(pointer->MYWIDTH, pointer->MYHEIGHT);
      back->PASTE_REGION(under_.get(), x, y, x + pointer->MYWIDTH - 1, y + pointer->MYHEIGHT - 1, 0, 0);
      pointer->PASTE(back, x, y);
    } catch (...) {
    }
  }
  ~PointerPaste() { undo(); }
  PointerPaste(const PointerPaste&) = delete;
  PointerPaste& operator=(const PointerPaste&) = delete;

  // Puts the covered pixels back now; the end then leaves the back buffer alone.
  void undo() {
    const std::unique_ptr<TIMAGE> under = std::move(under_);
    if (!under || VIDEO123 != back_) return;
    try {
      under->PASTE(back_, x_, y_);
    } catch (...) {
    }
  }

 private:
  TIMAGE* back_;
  MZINTEGER x_, y_;
  std::unique_ptr<TIMAGE> under_;
};

void present_stage() {
  if (present_fault_hook) present_fault_hook();
  TVIDEO* v = VIDEO();
  ScreenLock lock(v);
  (void)v->GETPIXEL(0, 20);  // a screen image that can no longer be locked fails here
  if (TINTVAL > 0) {
    VIDEO123->PASTE(VIDEO1234, 0, 0);
    VIDEO1234->TINT(0, 0, v->MYWIDTH - 1, v->MYHEIGHT - 1, TINTCOLOR, TALPHAPIXEL(TINTVAL));
    VIDEO1234->PASTE(v, 0, 0);
    TINTVAL = 0;
  } else {
    VIDEO123->PASTE(v, 0, 0);
  }
  if (SHOWVIDEO123BUGCOUNTER == 1 && QMY > 40) {
    v->BAR(0, 0, 300, 24, QBLACK);
    if (VIDEO123BUGCOUNTER > VIDEO123BUGCOUNTER7) VIDEO123BUGCOUNTER7 = VIDEO123BUGCOUNTER;
    if (F1) {
      F1->WRITEIMAGE(v, 0, 0, MZSTRING("video123BugCounter = " + std::to_string(VIDEO123BUGCOUNTER)), QWHITE);
      F1->WRITEIMAGE(v, 0, 10, MZSTRING("max = " + std::to_string(VIDEO123BUGCOUNTER7)), QWHITE);
    }
  }
  if (!platform::window_minimized()) VIDEOUPDATE();
}

}  // namespace

void VIDEOMYUPDATE() {
  if (!VIDEO123 || !VIDEO1234) return;  // the toolkit has not started: nothing to show
  VIDEOMYUPDATEDELAY = elapsed();
  TIMAGE* const back = VIDEO123;
  // The caller's clip, put back once the overlays are off again; a re-open below may free this
  // back buffer, so the scope goes by the variable.
  ClipScope clip = ClipScope::following(VIDEO123);
  clip.set(0, 0, back->MYWIDTH - 1, back->MYHEIGHT - 1);
  try {
    if (back->MYDEPTH != VIDEO()->MYDEPTH) DEPTHREBOOT = 1;
    draw_overlays();
  } catch (...) {
  }

  QMOUSEOVEREDIT = false;
  if (QMPT != 99 && pointer_over_active_edit()) QMOUSEOVEREDIT = true;
  if (DEBUGSTATE == 0) QUELSOSETCURSOR();

  PointerPaste pointer(back, MPTIMAGE, QMX + CUR_DX, QMY + CUR_DY);
  clamp_tint();
  try {
    present_stage();
  } catch (...) {
    VIDEO123BUGCOUNTER = FAILED_PRESENT;
  }
  pointer.undo();

  if (!(VIDEO123BUGCOUNTER < PRESENT_TEST_COUNT ||
        (VIDEO123BUGCOUNTER < PRESENT_TEST_COUNT_HELD && QMB != 0))) {
    REOPENGRAPHICS();
    VIDEO123BUGCOUNTER = 0;
    // The caller's picture and clip come back as after an ordinary present, unless the
    // re-open made the back buffer anew (then there is nothing of the caller's left).
    if (VIDEO123 == back) {
      remove_overlays();
      clip.leave();
    } else {
      clip.forget();
    }
    overlays_off();
    SETWREBOOT();
    return;
  }

  CHECKWREBOOT();
  VIDEO123BUGCOUNTER = VIDEO123BUGCOUNTER + 1;

  const double now = elapsed();
  RETRACETIME = now - LASTRETRACETIME;
  VIDEOMYUPDATEDELAY = now - VIDEOMYUPDATEDELAY;
  if (LASTVIDEO123UPDATETIME) LASTVIDEO123UPDATETIME->RESTART();
  LASTRETRACETIME = elapsed();

  remove_overlays();
  clip.leave();
  overlays_off();

  VIDEOMYUPDATEDELAY = VIDEOMYUPDATEDELAY + elapsed();
}

void SETWREBOOT() {
  WREBOOT = -1;
  CHECKWREBOOT();
}

void CHECKWREBOOT() {
  if (WREBOOT == -1) {
    if (QREBOOT == REQUEST_NONE) {
      WREBOOT = 0;
      QREBOOT = REQUEST_REDRAW;
    } else {
      WREBOOT = -2;
    }
  } else if (WREBOOT == -2 && QREBOOT == REQUEST_NONE) {
    WREBOOT = 0;
    QREBOOT = REQUEST_REDRAW;
  }
}

namespace {

MZBOOLEAN time_to_update(TTIMER* timer) {
  double t = 0.05;
  if (t < 7.6 * VIDEOMYUPDATEDELAY) t = 7.6 * VIDEOMYUPDATEDELAY;
  if (t > 0.3) t = 0.3;
  return timer && double(timer->GETELAPSED()) > t;
}

}  // namespace

MZBOOLEAN TIMETOUPDATEVIDEO123() { return time_to_update(LASTVIDEO123UPDATETIME); }
MZBOOLEAN TIMETOUPDATEPROGRESS() { return time_to_update(PROGRESSTIMER); }

