// The game's configuration file data\Brellies\acfg.cfg: the settings, read at start-up and rewritten whole.
#include "brellies/bconfig.h"

#include "brellies/bgamefile.h"
#include "brellies/breset.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qfiles.h"
#include "quelso2/qglobals.h"
#include "quelso2/qsound.h"
#include "quelso2/myio.h"

// The game's own settings start as a first start without a file has them.
MZINTEGER SHOWDEBRI = 1, SHOWSCOREBONUS = 1, BLACKOUTLINE = 0, GRAVITYSWITCH = 1, SHIPMODE = 2;
MZSTRING PLAYERNAME, LASTMAPFILENAME;
MZINTEGER TIMESRUN = 0;
MZBOOLEAN CENTERWINDOW = false;

namespace {

const UnitState settings_state(brellies_units(), SHOWDEBRI, SHOWSCOREBONUS, BLACKOUTLINE, GRAVITYSWITCH,
                               SHIPMODE, PLAYERNAME, LASTMAPFILENAME);
const UnitState config_state(brellies_units(), TIMESRUN, CENTERWINDOW);

constexpr MZINTEGER kMaxTimesRun = 1000000000;

// The settings a start without a usable file gets.
void set_defaults() {
  SNDN = 70;
  SOUNDOPTION = 1;
  settings_state.restore();
  FULLSCREEN = 0;
  CENTERWINDOW = true;
}

// The reads of one complete file, straight into the settings.
void read_settings(FieldFile& fi) {
  READINT(fi, SNDN);
  READINT(fi, SOUNDOPTION);
  READINT(fi, SHOWDEBRI);
  READINT(fi, SHOWSCOREBONUS);
  READINT(fi, BLACKOUTLINE);
  READINT(fi, GRAVITYSWITCH);
  READINT(fi, SHIPMODE);
  READSTR(fi, PLAYERNAME);
  READSTR(fi, LASTMAPFILENAME);
  READINT(fi, FULLSCREEN);
  READINT(fi, WINX);
  READINT(fi, WINY);
  if (FULLSCREEN == 0) {
    WINLEFT = WINX;  // the window opens where it was
    WINTOP = WINY;
  }
  MZINTEGER width, height;
  READINT(fi, width);
  READINT(fi, height);
  platform::DisplayMode desk = platform::desktop_mode();
  if (width != desk.width || height != desk.height) CENTERWINDOW = true;
  READINT(fi, TIMESRUN);
  if (TIMESRUN == 0) {
    FULLSCREEN = 0;
    CENTERWINDOW = true;
  }
  if (TIMESRUN < kMaxTimesRun) ++TIMESRUN;
}

}  // namespace

MZSTRING config_file_name() { return MAINDIR + "data\\Brellies\\acfg.cfg"; }
MZSTRING reset_marker_name() { return MAINDIR + "first time.txt"; }

MZINTEGER LOADCONFIG() {
  bool ok = read_game_file(config_file_name(), read_settings);
  MZSTRING marker = reset_marker_name();
  // The marker is consumed only by a start that read the whole file.
  if (ok && FILEEXISTS(marker)) {
    MAKENOTREADONLY(marker);
    DELETEFILE(marker);
    ok = false;
  }
  if (!ok) {
    DELETEFILE(config_file_name());
    set_defaults();
  }
  return 0;
}

MZINTEGER SAVECONFIG() {
  bool ok = write_game_file(config_file_name(), [](FieldFile& fi) {
    for (MZINTEGER v : {SNDN, SOUNDOPTION, SHOWDEBRI, SHOWSCOREBONUS, BLACKOUTLINE, GRAVITYSWITCH, SHIPMODE})
      WRITEINT(fi, v);
    WRITESTR(fi, PLAYERNAME);
    WRITESTR(fi, LASTMAPFILENAME);
    WRITEINT(fi, FULLSCREEN);
    int left = WINX, top = WINY;
    if (FULLSCREEN == 0) {
      // The window's outer top-left; before the window exists, where it will open.
      left = WINLEFT;
      top = WINTOP;
      if (WINSHELLHANDLE != 0 && platform::window_exists()) platform::window_position(left, top);
    }
    WRITEINT(fi, left);
    WRITEINT(fi, top);
    platform::DisplayMode desk = platform::desktop_mode();
    WRITEINT(fi, desk.width);
    WRITEINT(fi, desk.height);
    WRITEINT(fi, TIMESRUN);
  });
  if (ok) return 0;
  game_message("/hError Saving Config/nThere was an error saving the file/n", config_file_name());
  return 1;
}
