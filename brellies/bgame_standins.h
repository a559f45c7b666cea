// Stand-ins the game program uses until the units that own these services exist.
#pragma once

#include "mz8suite/mz8types.h"

class TTIMER;

// Globals that other game units and the toolkit's message windows define; the
// stand-in definitions are weak, so the owners' definitions take their place.
extern MZINTEGER RAPIDMODE, FREEZEMODE, MISSILEMODE, SAFETYMODE;  // power-up flags
extern MZINTEGER BALLS;                                           // spare balls
extern MZINTEGER LEFT, LC1, LR1, LG1, LB1, LC2, LR2, LG2, LB2;    // tile counts
extern MZINTEGER REDKEY, GREENKEY, BLUEKEY;                       // keys held
extern TTIMER* FLAMETIMER;
extern TTIMER* RAPIDTIMER;
extern TTIMER* FREEZETIMER;
extern TTIMER* MULTITIMER;
extern TTIMER* EXPLOSIVETIMER;
extern TTIMER* MISSILETIMER;
extern TTIMER* SAFETYTIMER;
extern TTIMER* PADDLESIZETIMER;
extern TTIMER* TRAFFICLIGHTTIMER;
extern TTIMER* BROWNSWITCHTIMER;
extern TTIMER* HOOPTIMER;
extern TTIMER* MULTITIMER2;
extern TTIMER* PADDLESOUNDTIMER;
extern MZINTEGER MESSAGEFONT;  // the message windows' font code
extern MZINTEGER QEVENT;       // the widget event of the last toolkit step

namespace gstandin {

// Level set-up: the pool emptied, ball 0 on the paddle, the level file loaded,
// the graphics rebuilt for the playfield.
void SETUPLEVEL();
// The collision sweep and the tile response: nothing yet.
void CHECK();
void CHECKSPOT(double XV, double YV);
// The tile recount: nothing yet (the counts stay as they are).
void COUNTLEFT();
// The object pass and the cheat codes: nothing yet.
void GETBITS();
void SETBITS();
void CHECKCHEATS();
// The play display: balls, paddle, score and the health bar.
void draw_balls_and_paddle();
void draw_score_and_health();
// Level end and game over: nothing yet. A lost ball leaves play; the last one
// comes back to the paddle.
void level_end();
void lose_ball(MZINTEGER B);
// The keys of play: Esc ends the level (in place of the quit question).
void keys_of_play();
// Menus: the main menu shows how to start a level and answers 1 (exit) on a
// close request or Esc; the level menu answers "back" (LEVEL 9999).
MZINTEGER SHOWMAINMENU();
void SHOWMENU();
// The header bar's buttons and the window placement: nothing yet.
void CLEARHEAD();
void CHECKWINDOWONSCREEN();
void CENTERWINDOWPROC();

}  // namespace gstandin
