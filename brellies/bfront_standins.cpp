// Stand-ins the front end calls until the units that own these services exist.
#include "brellies/bfront_standins.h"

#include "platform/platform.h"
#include "quelso2/quelso2.h"

#define STANDIN [[gnu::weak]]

STANDIN MZBOOLEAN DRAWHELP = true;
STANDIN MZINTEGER SHIPGAMESPEED = 1;
STANDIN MZINTEGER GAMELEFT = 0;

STANDIN void DRAWHEAD(const MZSTRING& HEADSTR, TIMAGE*) {
  if (INIT2COMPLETE) platform::window_set_title(HEADSTR.view());
}
STANDIN void DRAWBACK() {}
STANDIN void DRAWEXIT() {}
STANDIN void CLEARHEAD() {}
