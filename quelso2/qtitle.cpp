// The title screen: a picture revealed out of a shrinking mosaic while the program loads, then faded to black.
#include "quelso2/qtitle.h"

#include <algorithm>
#include <cmath>

#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfonts.h"
#include "quelso2/qframe.h"
#include "quelso2/qimgload.h"
#include "quelso2/qpointer.h"
#include "quelso2/qpresent.h"
#include "quelso2/qrecover.h"
#include "quelso2/qscale.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

namespace {

bool input_ends_wait() { return MBKEY != 0 || QKEY5 != 0; }
bool interrupted() { return input_ends_wait() || QREBOOT != REQUEST_NONE; }

void opening(TIMAGE* pic, MZINTEGER x, MZINTEGER y) {
  MYCLS(VIDEO123, QBLACK);
  BUTTONTIMER->RESTART();
  DROPDOWNTIMER->RESTART();
  WINSHELL_CLEARQKEYS3();
  const MZINTEGER w = pic->MYWIDTH, h = pic->MYHEIGHT;
  double t = 0;
  do {
    // Coarse at first, sharpening steeply toward the end of the second.
    const double r = 100 * std::pow(1 - std::min(t, 1.0), 0.1);
    QBLURIMAGEREGIONS(0, 0, w - 1, h - 1, pic, r, x, y, x + w - 1, y + h - 1, VIDEO123);
    QUELSOPROCESS();
    t = DROPDOWNTIMER->GETELAPSED();
  } while (!(t > 1 || interrupted()));
  pic->PASTE(VIDEO123, x, y);
  VIDEOMYUPDATE();
  const MZINTEGER sw = VIDEO123->MYWIDTH, sh = VIDEO123->MYHEIGHT;
  VIDEO123->BAR(sw - 160, sh - 20, sw - 1, sh - 1, VIDEO123->RGB(80, 130, 150));
  if (TTF[96]) TTF[96]->WRITEIMAGE(VIDEO123, sw - 155, sh - 18, "Loading ...", QWHITE);
  VIDEOMYUPDATE();
}

void closing(TIMAGE* pic, MZINTEGER x, MZINTEGER y, double timeout) {
  const MZINTEGER sw = VIDEO123->MYWIDTH, sh = VIDEO123->MYHEIGHT;
  VIDEO123->BAR(sw - 160, sh - 20, sw - 1, sh - 1, QBLACK);
  pic->PASTE(VIDEO123, x, y);
  QUELSOCURSOR(0);
  // The loading time since the opening call counts toward the timeout.
  if (!input_ends_wait())
    while (!(BUTTONTIMER->GETELAPSED() > timeout || interrupted())) QUELSOPROCESS();
  BUTTONTIMER->STOP();
  DROPDOWNTIMER->RESTART();
  if (!interrupted()) {
    // Each frame darkens the picture itself by an amount that grows with the
    // time and the frame's length, so it is nearly black at 1.6 s at any rate.
    double last = 0, t = 0;
    const TCOLOUR black = pic->RGB(0, 0, 0);
    do {
      const double a = std::min(std::nearbyint(600 * t * (t - last)), 255.0);
      pic->TINT(0, 0, pic->MYWIDTH - 1, pic->MYHEIGHT - 1, black, TALPHAPIXEL(std::max(a, 0.0)));
      pic->PASTE(VIDEO123, x, y);
      VIDEOMYUPDATE();
      last = t;
      t = DROPDOWNTIMER->GETELAPSED();
    } while (!(t > 1.6 || interrupted()));
  }
  QUELSOCURSOR(99);
  MYCLS(VIDEO123, QBLACK);
}

}  // namespace

void DISPLAYTITLESCREEN(double TIMEOUT, MZINTEGER N, const MZSTRING& TITLENAME) {
  QUELSOCURSOR(-1);
  SETCURRENTDIR(MAINDIR);
  TIMAGE* pic = nullptr;
  LOADMYSCREENIMAGE(pic, TITLENAME);
  if (!pic || !VIDEO123) {
    if (N == 0) {
      QMESSAGEWND5(-3, -1, "/hError/nThere was an error while loading the title screen/n ", FORMESSAGE(MAINDIR),
                   FORMESSAGE(TITLENAME), "/nPlease re-install the software.", "");
    }
  } else {
    const MZINTEGER x = (VIDEO123->MYWIDTH - 1) / 2 - (pic->MYWIDTH - 1) / 2;
    const MZINTEGER y = (VIDEO123->MYHEIGHT - 1) / 2 - (pic->MYHEIGHT - 1) / 2;
    if (N == 0)
      opening(pic, x, y);
    else
      closing(pic, x, y, TIMEOUT);
  }
  delete pic;
  QUELSOPROCESS();
  QUELSOKEYS();
}
