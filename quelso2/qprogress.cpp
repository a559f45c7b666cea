// The progress box of long computations: a 300 x 100 panel in the middle of the screen with a
// bar of the fraction done that carries one or two text lines.
#include "mz8suite/mz8override.h"
#include "quelso2/qprogress.h"

#include <cmath>

#include "mz8suite/convert.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbevel.h"
#include "quelso2/qfonts.h"
#include "quelso2/qpointer.h"
#include "quelso2/qpresent.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

MZBOOLEAN QDRAWPROGRESS2 = true;
TCOLOUR PROGRESS2_C1 = 0, PROGRESS2_C2 = 0, PROGRESS2_C3 = 0;
MZSTRING PROGRESS2_S1, PROGRESS2_S2;
double PROGRESS2_R = 0;
MZINTEGER JOINTPROGRESSSTART = 0, JOINTPROGRESSSIZE = 100;
MZINTEGER DRAWPR1 = 0;

namespace {

const UnitState progress_state(quelso2_units(), QDRAWPROGRESS2, PROGRESS2_C1, PROGRESS2_C2, PROGRESS2_C3,
                               PROGRESS2_S1, PROGRESS2_S2, PROGRESS2_R, JOINTPROGRESSSTART, JOINTPROGRESSSIZE,
                               DRAWPR1);

constexpr MZINTEGER kBarH = 20;

// The bar's one or two text lines in two colours, clipped by the bar image's clip rectangle.
void write_lines(const MZSTRING& S1, const MZSTRING& S2, TCOLOUR C2, TCOLOUR C3) {
  if (!F1) return;
  if (S2.empty()) {
    F1->WRITEIMAGE(PROGRESSIMAGE, 5, 2, S1, C2);
  } else {
    F1->WRITEIMAGE(PROGRESSIMAGE, 5, -2, S1, C2);
    F1->WRITEIMAGE(PROGRESSIMAGE, 5, 8, S2, C3);
  }
}

}  // namespace

void DRAWPROGRESS(double R, TCOLOUR C1, TCOLOUR C2, TCOLOUR C3, const MZSTRING& S1, const MZSTRING& S2) {
  if (R > 1 || R < 0) {
    QRUNTIMEERROR("drawProgress/nr = " + MYR2S(R));
    return;
  }
  const double shown = JOINTPROGRESSSTART / 100.0 + JOINTPROGRESSSIZE * R / 100.0;
  if (shown > 1 || shown < 0) {
    QRUNTIMEERROR("drawProgress/ntest 2/nr = " + MYR2S(shown));
    return;
  }
  if (!PROGRESSIMAGE || !VIDEO123) return;
  const MZINTEGER W = PROGRESSW - 40;
  const MZINTEGER P = MZINTEGER(std::nearbyint(shown * W));
  if (P < W - 1) {
    const ClipScope rest(PROGRESSIMAGE, P, 0, W - 1, kBarH - 1);
    PROGRESSIMAGE->BAR(P, 0, W - 1, kBarH - 1, 0);
    const TCOLOUR grey = VIDEO123->RGB(170, 170, 170);
    write_lines(S1, S2, grey, grey);
  }
  if (P > 1) {
    {
      const ClipScope done(PROGRESSIMAGE, 0, 0, P - 1, kBarH - 1);
      PROGRESSIMAGE->BAR(0, 0, P - 1, kBarH - 1, C1);
      write_lines(S1, S2, C2, C3);
    }
    const ClipScope bar(PROGRESSIMAGE, 0, 0, W - 1, kBarH - 1);
    const OverrideScope target(QVIDEO123, PROGRESSIMAGE);
    BUTTONWH(1, 0, 0, P, kBarH);
  }

  {
    // The box stands in the middle of the screen, whatever part of it the caller draws in; the
    // caller's clip comes back before the present, which may make the back buffer anew.
    const WholeClipScope whole(VIDEO123);
    const MZINTEGER x2 = PROGRESSX + PROGRESSW - 1, y2 = PROGRESSY + PROGRESSH - 1;
    VIDEO123->BAR(PROGRESSX, PROGRESSY, x2, y2, DESKTOPCOLOR);
    BUTTON(2, PROGRESSX, PROGRESSY, x2, y2);
    if (TTF[96]) TTF[96]->WRITEIMAGE(VIDEO123, PROGRESSX + 20, PROGRESSY + 20, "Progress", QBLACK);
    PROGRESSIMAGE->PASTE_REGION(VIDEO123, 0, 0, W - 1, kBarH - 1, PROGRESSX + 20, PROGRESSY + 60);
  }
  VIDEOMYUPDATE();
  if (PROGRESSTIMER) PROGRESSTIMER->RESTART();
}

void SETUPPROGRESS2(TCOLOUR C1, TCOLOUR C2, TCOLOUR C3, const MZSTRING& S1, const MZSTRING& S2) {
  if (!QDRAWPROGRESS2) return;
  QUELSOCURSOR(99);
  PROGRESS2_C1 = C1, PROGRESS2_C2 = C2, PROGRESS2_C3 = C3;
  PROGRESS2_S1 = S1, PROGRESS2_S2 = S2;
  MZFREECLASS(PROGRESSIMAGE2);
  if (VIDEO123)
    PROGRESSIMAGE2 = VIDEO123->PRESERVE(PROGRESSX, PROGRESSY, PROGRESSX + PROGRESSW - 1, PROGRESSY + PROGRESSH - 1);
}

void DRAWPROGRESS2(double R) {
  if (!QDRAWPROGRESS2) return;
  PROGRESS2_R = R;
  DRAWPROGRESS(R, PROGRESS2_C1, PROGRESS2_C2, PROGRESS2_C3, PROGRESS2_S1, PROGRESS2_S2);
}

void REDRAWPROGRESS2() {
  if (!QDRAWPROGRESS2) return;
  DRAWPROGRESS(PROGRESS2_R, PROGRESS2_C1, PROGRESS2_C2, PROGRESS2_C3, PROGRESS2_S1, PROGRESS2_S2);
}

void CLEARPROGRESS2() {
  // The box owns no widgets, so nothing is removed: the header's buttons of level -1 stay.
  if (!QDRAWPROGRESS2) return;
  if (PROGRESSTIMER) PROGRESSTIMER->RESTART();
}

void put_back_progress_background() {
  if (!PROGRESSIMAGE2) return;
  if (VIDEO123) {
    const WholeClipScope whole(VIDEO123);
    PROGRESSIMAGE2->PASTE(VIDEO123, PROGRESSX, PROGRESSY);
  }
  MZFREECLASS(PROGRESSIMAGE2);
}

void SETUPPR1() {
  CLEARPROGRESS2();
  SETUPPROGRESS2(VIDEO123 ? VIDEO123->RGB(255, 0, 0) : QRED, QWHITE, QWHITE, "Rendering Text Object ...", "");
  DRAWPR1 = 1;
}
