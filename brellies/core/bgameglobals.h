// Game globals that several game units share: the mode, the level and its file, ship speed.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

class TFONT;
class TTIMER;

// The game mode: one of the modes of brellies/core/bmodes.h.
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

// The campaign: level slots and levels; the entry level won by clearing campaign
// level i, and the entry level it needs (filled at start-up).
constexpr MZINTEGER CAMPAIGNMAX = 200, CAMPAIGNLEVELS = 50;
extern int64_t WINPRIZE[CAMPAIGNMAX + 1], ENTRYFEE[CAMPAIGNMAX + 1];

extern TFONT* FONT1;              // the display font (nil when it cannot be loaded)
extern double BUTTONDELAY;        // seconds results screens wait before a click counts
extern MZINTEGER INVINCIBLETIME;  // seconds a restored paddle stays invincible
extern MZINTEGER LASTLISTLOCATION;  // the level list's place when it last closed
extern MZINTEGER TESTLEVEL;       // 1 while the editor's test level is played

// The program's own stopwatches, made at start-up with the rules' ones.
extern TTIMER* CBT;
extern TTIMER* GAMETIMER;
extern TTIMER* SHIPTIMER;
extern TTIMER* BEATTIMER;
extern TTIMER* INVINCIBLEPADDLETIMER;

// Ships: the speed in percent that new ships copy, and the extras' difficulty 1 to 3.
extern MZINTEGER SHIPSPEED, SHIPDIFFICULTY;
