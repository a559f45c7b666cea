// The extra games: the clock, wave cycle, falling pickups, ships and ducks of the invasion games and the duck range, their results; the hoop round.
#pragma once

#include <string>
#include <vector>

#include "mz8suite/mz8types.h"

// The clock: 20000 at the start (the level menu sets it), down to 2000 by
// SHIPGAMESPEED a frame (5 Quick, 3 Moderate, 1 Long).
extern MZINTEGER GAMELEFT, SHIPGAMESPEED;
// 1 when the clock ran out (the game was won); 0 when the lives ran out.
extern MZINTEGER CLOCKED;
// The wave strength: 1, 5, 4, 3, 2, 1, ... every 9 seconds of SHIPTIMER.
extern MZINTEGER SHIPCOMING;
// 0 while ships come anywhere; 1 to 4 a column wave of one kind in column
// GAMESHIPIX with GAMESHIPMODECOUNTER frames left.
extern MZINTEGER GAMESHIPMODE, GAMESHIPIX, GAMESHIPMODECOUNTER;
// The ship chance of this frame: REAL1 worked out, a ship 1 in MYA.
extern double REAL1;
extern MZINTEGER MYA;
// Balls thrown in this hoop round (SHOTS counts those through the ring).
extern MZINTEGER SHOTSOF;

// The extras' clock's bounds.
constexpr MZINTEGER GAMELEFTSTART = 20000, GAMELEFTEND = 2000;
bool extra_game_mode();  // Enemy Invasion to Duck Shooting Range

// The set-up of an extra game (nothing in other modes): the clock running,
// not clocked, the wave timer restarted, wave strength 1.
void start_extra_game();
// The extras' part of a frame (nothing in other modes): wave cycle, clock,
// falling pickups, the freeze ended with no enemy left, ships or ducks, the
// accuracy line.
void extra_game_step();
// The steps one at a time.
void extra_wave_cycle();
void extra_clock();
void extra_pickups();
void extra_freeze_check();
void extra_ships();
void extra_ducks();
void draw_accuracy_line();
// The pickup kind random draw R drops in this mode, 0 for none.
MZINTEGER extra_pickup_kind(MZINTEGER R);
// Works out REAL1 and MYA from the clock, the wave, rapid fire, the mode, the
// ships present and the difficulty; returns MYA.
MZINTEGER ship_chance();
// Shot accuracy in percent, -1 while no shot has ended.
MZINTEGER accuracy_percent();

// One text of the extras' results: glyph set 1 at (x, y).
struct ResultLine {
  MZINTEGER x, y;
  std::string text;
};
// The results of the extra game just ended, in drawing order.
std::vector<ResultLine> extra_results_lines();
// Draws them into VIDEO123.
void draw_extra_results();

// The hoop round's set-up: ball 0 on the paddle, the others gone, the round's
// counts cleared, the spare balls remembered, the hoop's back in the static
// playfield, the paddle whole and its history started afresh.
void setup_hoop_round();
// One frame of the round: a throw costs a ball; when none is left and the
// ball has landed the round is over (PHASE_ROUND_OVER); after a basket the ball
// that has landed starts the next throw (PHASE_BASKET back to PHASE_HOOP). While the round lasts
// the frame shows the level's bonus text.
void hoop_round_frame();
// The hoop's back pasted into the static playfield.
void paste_hoop_back();
