// Screen modes: a wanted mode turned into one the display offers, and the switch back to the
// previously used mode.
#include "quelso2/qscreenmodes.h"

#include <utility>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "quelso2/qframe.h"
#include "quelso2/qrecover.h"
#include "quelso2/qreset.h"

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
  for (MZINTEGER depth : {32, 24, 16, 15})
    if (listed(w, h, depth)) {
      d = depth;
      return true;
    }
  return false;
}

}  // namespace

bool usable_mode(MZINTEGER W, MZINTEGER H, MZINTEGER D) { return W >= 640 && H >= 480 && D >= 15; }

MZINTEGER SETAVAILABLEMODE(MZINTEGER& RESX, MZINTEGER& RESY, MZINTEGER& BPP) {
  if (USINGWINRES && WINXRES != 0 && WINYRES != 0 && WINBPP != 0 && listed(WINXRES, WINYRES, WINBPP)) {
    RESX = WINXRES;
    RESY = WINYRES;
    BPP = WINBPP;
    return 0;
  }
  USINGWINRES = false;
  // A depth of 0 asks MODEAVAIL for the deepest of the size: the wanted mode is an exact one.
  if (BPP != 0 && listed(RESX, RESY, BPP)) return 0;
  MZINTEGER d = 0;
  if (listed_at_any_depth(RESX, RESY, d)) {
    BPP = d;
    return 0;
  }
  static const MZINTEGER kSizes[][2] = {{800, 600}, {640, 480}, {1024, 768}};
  for (const auto& s : kSizes)
    if (listed_at_any_depth(s[0], s[1], d)) {
      RESX = s[0];
      RESY = s[1];
      BPP = d;
      return 0;
    }
  TVIDEOMODELIST* list = VIDEOMODELIST();
  for (MZINTEGER i = 1; i <= list->MODECOUNT(); ++i) {
    PVIDEOMODE m = list->MODEINFO(i);
    if (m && usable_mode(m->WIDTH, m->HEIGHT, m->DEPTH)) {
      RESX = m->WIDTH;
      RESY = m->HEIGHT;
      BPP = m->DEPTH;
      return 0;
    }
  }
  FATAL(NO_SUITABLE_MODE_TEXT);
}

void LASTSCREENMODE() {
  std::swap(RESX, LASTRESX);
  std::swap(RESY, LASTRESY);
  std::swap(BPP, LASTBPP);
  std::swap(USINGWINRES, LASTUSINGWINRES);
  std::swap(FULLSCREEN, LASTFULLSCREEN);
  if (SETSCREENMODE2P) SETSCREENMODE2P();
  do {
    QREBOOT = 0;
    if (DRAWEDITSCREENP) DRAWEDITSCREENP();
    QUELSOPROCESS();
  } while (QREBOOT == -1);
}
