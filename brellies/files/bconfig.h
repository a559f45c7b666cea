// The game's configuration file data\Brellies\acfg.cfg: the settings, read at start-up and rewritten whole.
#pragma once

#include "mz8suite/mz8types.h"

// Settings kept in the file (the volume, the sound switch, the full-screen flag
// and the remembered window place are the toolkit's: SNDN, SOUNDOPTION,
// FULLSCREEN, WINX, WINY).
extern MZINTEGER SHOWDEBRI;       // 1 makes debris and dust particles
extern MZINTEGER SHOWSCOREBONUS;  // the Show Score Bonus option, 0 or 1
extern MZINTEGER BLACKOUTLINE;    // 1 outlines blocks in black
extern MZINTEGER GRAVITYSWITCH;   // gravity level, GRAVITY_NONE to GRAVITY_EXTREME
extern MZINTEGER SHIPMODE;        // the ships and their damage, SHIPS_NONE to SHIPS_FULL_DAMAGE
extern MZSTRING PLAYERNAME;       // the last (current) player's name
extern MZSTRING LASTMAPFILENAME;  // the last level file chosen in the level lists
extern MZINTEGER TIMESRUN;        // starts counted, up to 1,000,000,000
// The values of GRAVITYSWITCH, in this order from the first to the last.
constexpr MZINTEGER GRAVITY_NONE = 0, GRAVITY_LIGHT = 1, GRAVITY_MEDIUM = 2, GRAVITY_HIGH = 3, GRAVITY_EXTREME = 4;
// The values of SHIPMODE, in this order from the first to the last: no ships, ships that do no
// damage, half damage, full damage.
constexpr MZINTEGER SHIPS_NONE = 0, SHIPS_NO_DAMAGE = 1, SHIPS_HALF_DAMAGE = 2, SHIPS_FULL_DAMAGE = 3;
// Set when the window is to be centred on the desktop once at start-up.
extern MZBOOLEAN CENTERWINDOW;

// Reads the file into the settings, a setting out of its range taking its default; on any
// problem (no file, a damaged or cut-off file, the reset marker "first time.txt" after a
// complete read) the defaults, and the file is deleted. Always 0.
MZINTEGER LOADCONFIG();
// Rewrites the file; 0 when written, 1 after a failure and its message window
// (the old file is then kept).
MZINTEGER SAVECONFIG();

// The file and the marker, under MAINDIR.
MZSTRING config_file_name();
MZSTRING reset_marker_name();
