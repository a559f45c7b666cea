// The game's configuration file data\Brellies\acfg.cfg: the settings, read at start-up and rewritten whole.
#include "brellies/files/bconfig.h"

#include "brellies/core/bdatapaths.h"
#include "brellies/files/bgamefile.h"
#include "brellies/core/breset.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qfiles.h"
#include "quelso2/qglobals.h"
#include "quelso2/qsound.h"
#include "quelso2/myio.h"

namespace {

// The settings of a start without a usable file.
constexpr MZINTEGER kVolume0 = 70, kSound0 = 1, kDebri0 = 1, kBonus0 = 1, kOutline0 = 0, kGravity0 = GRAVITY_LIGHT, kShips0 = SHIPS_HALF_DAMAGE,
                    kFullscreen0 = 0;

}  // namespace

// The game's own settings start as a first start without a file has them.
MZINTEGER SHOWDEBRI = kDebri0, SHOWSCOREBONUS = kBonus0, BLACKOUTLINE = kOutline0, GRAVITYSWITCH = kGravity0,
          SHIPMODE = kShips0;
MZSTRING PLAYERNAME, LASTMAPFILENAME;
MZINTEGER TIMESRUN = 0;
MZBOOLEAN CENTERWINDOW = false;

namespace {

const UnitState settings_state(brellies_units(), SHOWDEBRI, SHOWSCOREBONUS, BLACKOUTLINE, GRAVITYSWITCH,
                               SHIPMODE, PLAYERNAME, LASTMAPFILENAME);
const UnitState config_state(brellies_units(), TIMESRUN, CENTERWINDOW);

constexpr MZINTEGER kMaxTimesRun = 1000000000;

// A setting read from the file: a value outside LO to HI (a damaged file) takes the
// setting's default, so the screens never index their tables with it and the next save
// writes it back in range.
void read_checked(FieldFile& fi, MZINTEGER& v, MZINTEGER lo, MZINTEGER hi, MZINTEGER fallback) {
  READINT(fi, v);
  if (v < lo || v > hi) v = fallback;
}

// The settings a start without a usable file gets.
void set_defaults() {
  SNDN = kVolume0;
  SOUNDOPTION = kSound0;
  settings_state.restore();
  FULLSCREEN = kFullscreen0;
  CENTERWINDOW = true;
}

// The reads of one complete file, straight into the settings.
void read_settings(FieldFile& fi) {
  read_checked(fi, SNDN, 0, 100, kVolume0);
  read_checked(fi, SOUNDOPTION, 0, 1, kSound0);
  read_checked(fi, SHOWDEBRI, 0, 1, kDebri0);
  read_checked(fi, SHOWSCOREBONUS, 0, 1, kBonus0);
  read_checked(fi, BLACKOUTLINE, 0, 1, kOutline0);
  read_checked(fi, GRAVITYSWITCH, GRAVITY_NONE, GRAVITY_EXTREME, kGravity0);
  read_checked(fi, SHIPMODE, SHIPS_NONE, SHIPS_FULL_DAMAGE, kShips0);
  READSTR(fi, PLAYERNAME);
  READSTR(fi, LASTMAPFILENAME);
  read_checked(fi, FULLSCREEN, 0, 1, kFullscreen0);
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

MZSTRING config_file_name() { return MAINDIR + settings_file(); }
MZSTRING reset_marker_name() { return MAINDIR + "first time.txt"; }

MZINTEGER LOADCONFIG() {
  bool ok = read_game_file(config_file_name(), read_settings);
  MZSTRING marker = reset_marker_name();
  // The marker is consumed only by a start that read the whole file. Its name is deleted as it
  // is, read-only or not: its mode may be that of another name (a hard link).
  if (ok && FILEEXISTS(marker)) {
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
