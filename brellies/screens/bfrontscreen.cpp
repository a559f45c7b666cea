// What the front end's screens share: the request codes read after each toolkit step.
#include "brellies/screens/bfrontscreen.h"

#include "brellies/core/bdatapaths.h"
#include "brellies/files/bconfig.h"
#include "brellies/files/bplayer.h"
#include "quelso2/qfiles.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qvalidate.h"

#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/vkeys.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qrecover.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qwidgets.h"

ScreenRequest take_screen_request() {
  if (leave_request_pending()) return ScreenRequest::Leave;
  switch (QREBOOT) {
    case REQUEST_REDRAW: QREBOOT = REQUEST_NONE; return ScreenRequest::Rebuild;
    case REQUEST_MINIMISE:
      QREBOOT = REQUEST_NONE;
      MYMINIMIZE();
      return ScreenRequest::None;
    case REQUEST_HELP: QREBOOT = REQUEST_NONE; return ScreenRequest::Help;
    default: return ScreenRequest::None;
  }
}

namespace {

// A widget level of its own for one scope: when it ends, however it is left, the level's widgets
// are removed and QEVENT cleared before the level is left.
class OwnLevel {
 public:
  OwnLevel() = default;
  ~OwnLevel() {
    QCLEAROBJECTS();
    QEVENT = 0;
  }
  OwnLevel(const OwnLevel&) = delete;
  OwnLevel& operator=(const OwnLevel&) = delete;

 private:
  InstanceScope own_{QINSTANCE + 1};
};

}  // namespace

void run_in_own_level(const std::function<bool()>& BUILD, const std::function<void()>& LOOP) {
  {
    const OwnLevel own;
    if (BUILD()) LOOP();
  }
  CLEARHEAD();
}

void esc_corner_button(MZINTEGER EVENT, const char* CAPTION) {
  const ButtonStyleScope style;
  BUTTONFONT = 14;
  QCOLOR = VIDEO123->RGB(80, 30, 30);
  QBUTTON(EVENT, 2, 420, 420, 190, 40, MZSTRING(CAPTION) + "#" + char(VK_ESCAPE));
}

MZSTRING ok_cancel_buttons() { return MZSTRING("/b&Ok#") + char(VK_RETURN) + "/b&Cancel#" + char(VK_ESCAPE); }
bool save_player_as(const MZSTRING& NAME, const char* HEADING) {
  FILENAMENAME = "Game names";
  const MZSTRING heading = MZSTRING("/h") + HEADING + "/n";
  switch (player_name_fault(NAME)) {
    case NameFault::None: break;
    case NameFault::Empty: QMESSAGEWND(-1, -1, heading + "You must enter a name."); return false;
    case NameFault::TooLong:
      QMESSAGEWND(-1, -1, heading + "Names can't be longer than " + I2S(NAME_FIELD_LEN) + " characters.");
      return false;
    case NameFault::EditingKey:
    case NameFault::Control:
      QMESSAGEWND(-1, -1, heading + "Names can't contain control characters,/nsuch as tabs or line breaks.");
      return false;
  }
  MZSTRING checked = NAME;
  if (CHECKFILENAME(checked)) return false;
  if (FILEEXISTS(MAINDIR + players_folder() + player_file(NAME))) {
    QMESSAGEWND(-1, -1, "/hName Already Used/nThat name is already used./nPlease use a different name.");
    return false;
  }
  // The new name stays the current player's only once its file is written, and the settings are
  // written after the file: a refused name or a failed save never reaches them, and the player
  // before stays current.
  const MZSTRING name0 = PLAYERNAME, path0 = PLAYERPATH, file0 = PLAYERFILENAME;
  PLAYERNAME = NAME;
  PLAYERPATH = MAINDIR + players_folder();
  PLAYERFILENAME = player_file(PLAYERNAME);
  if (write_player_file() != 0) {
    PLAYERNAME = name0;
    PLAYERPATH = path0;
    PLAYERFILENAME = file0;
    return false;
  }
  SAVECONFIG();
  return true;
}
