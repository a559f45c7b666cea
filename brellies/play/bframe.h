// One frame of play: paddle history, power-up expiry, ball motion and speed limits, the safety line, the light and switch sweeps, the walls and the request codes.
#pragma once

#include "brellies/core/bpickupkinds.h"
#include "mz8suite/mz8types.h"

// Set: the next frame clears the paddle history (a jump is no throw).
extern MZBOOLEAN IGNORENEXTS;
// 1 ends the frame loop.
extern MZINTEGER IQUIT;

// Where a frame sends the game flow: on to the next frame, or to one of the
// flow's entries (Redraw after a screen change or help, Reload after the quit
// question's No, and the routing after a level).
enum class FrameOutcome { Next, Redraw, Reload, LevelMenu, NextLevel, MainMenu };

// The power-ups' durations for GAMELEVELMODE (the games with balls or the extra
// games), from their rows.
void set_powerup_durations();
// Keeps ball BALL's velocity inside the gravity setting's limits.
void CHECKBALLSPEED();
// Stops and resumes the power-ups' clocks and the invincibility's.
void STOPTIMERS();
void STARTTIMERS();
// The clocks of STOPTIMERS stopped for one scope (a window over play) and started again when it
// ends, however it is left.
class TimersStopped {
 public:
  TimersStopped() { STOPTIMERS(); }
  ~TimersStopped() { STARTTIMERS(); }
  TimersStopped(const TimersStopped&) = delete;
  TimersStopped& operator=(const TimersStopped&) = delete;
};
// The frame's steps that belong to the loop itself.
void update_paddle_history();
void expire_powerups();
void move_balls();
void safety_line_and_held_balls();
void sweep_lights_and_switches();
void bounce_off_walls();
// What the request code QREBOOT asks of play (a close ends the program).
FrameOutcome react_to_request();
// One whole frame of play.
FrameOutcome game_frame();
