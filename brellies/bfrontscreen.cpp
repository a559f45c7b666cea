// What the front end's screens share: the request codes read after each toolkit step.
#include "brellies/bfrontscreen.h"

#include "mz8suite/mz8win32.h"
#include "quelso2/qrecover.h"

bool leave_request_pending() { return QREBOOT == -3 || QREBOOT == -2 || QREBOOT == 1; }

ScreenRequest take_screen_request() {
  if (leave_request_pending()) return ScreenRequest::Leave;
  switch (QREBOOT) {
    case -1: QREBOOT = 0; return ScreenRequest::Rebuild;
    case 2:
      QREBOOT = 0;
      MYMINIMIZE();
      return ScreenRequest::None;
    case 3: QREBOOT = 0; return ScreenRequest::Help;
    default: return ScreenRequest::None;
  }
}
