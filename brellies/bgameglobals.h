// Game globals that several game units share: the mode, the level and its file, ship speed.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

// The game mode: one of the modes of brellies/bmodes.h.
extern MZINTEGER GAMELEVELMODE;

// The current level file: MAPPATH (a folder with its trailing "\") + MAPFILENAME.
// The extra games set both to "-", a file that does not exist.
extern MZSTRING MAPPATH, MAPFILENAME;
// A level file that level set-up loads instead when MAPFILENAME2 is not empty
// (the level editor's copy); the program empties it before play.
extern MZSTRING MAPPATH2, MAPFILENAME2;

// The current level, and the points unit of each campaign level (filled at start-up).
extern MZINTEGER LEVEL;
// LEVEL as the level menu leaves it when it goes back to the main menu, or on to the level
// editor there (the numbers of the level menu's Back and Help events).
constexpr MZINTEGER LEVEL_BACK = 9999, LEVEL_EDITOR = 9998;
constexpr MZINTEGER WINSCOREMAX = 200;
extern int64_t WINSCORE[WINSCOREMAX + 1];
// The points unit of the current level; 0 for a level outside the table.
int64_t level_points_unit();

// Ships: the speed in percent that new ships copy, and the extras' difficulty 1 to 3.
extern MZINTEGER SHIPSPEED, SHIPDIFFICULTY;
