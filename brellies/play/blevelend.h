// The end of a level: cleared, swept, results, paid and routed; lost balls and lives, the paddle destroyed, game over and the quit question.
#pragma once

#include "mz8suite/mz8types.h"

enum class FrameOutcome;

// The results waits, in seconds on GAMETIMER.
extern double GAMETIME, GAMETIME2;
// The quit question's answer.
extern MZINTEGER MYC;

// Level cleared, its sweep, the wait for pickups and enemies, the results, the
// hoop round, the pay and the final wait; a dismissed final wait routes on.
FrameOutcome level_end();
// In the extra games 101 to 103: a destroyed paddle or sight costs a life.
void lose_extra_life();
// Ball B fell out of the bottom: the last one goes back on the paddle at the
// cost of a spare ball; others leave play.
void lose_ball(MZINTEGER B);
// A paddle whose health is gone bursts with the balls and loses its power-ups.
void destroy_dead_paddle();
// No spare ball left: the game-over wait, then its message; the loop ends.
void game_over();
// "Are you sure you want to quit?": Yes ends the loop (paying a cleared level,
// or costing an entry level during play); any other answer goes back to play.
FrameOutcome quit_question();
// The message windows of play in the game's dress for one scope: made, it draws the header and
// sets the game's font and text colour for messages; when it ends, however the scope is left, the
// toolkit's plain ones are back (text in black, font 95, buttons in font 1).
class MessageWindowDress {
 public:
  MessageWindowDress();
  ~MessageWindowDress();
  MessageWindowDress(const MessageWindowDress&) = delete;
  MessageWindowDress& operator=(const MessageWindowDress&) = delete;
};
// The pointer freed for a message window and put back afterwards.
struct PointerParked {
  MZINTEGER x, y;
};
PointerParked park_pointer_for_window();
void restore_parked_pointer(PointerParked P);
