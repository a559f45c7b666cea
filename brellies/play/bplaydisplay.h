// The play display: balls, paddle, launcher, safety line, score, health bar, spare balls, power-ups, keys, hoop front, gun sight and the low-health heartbeat.
#pragma once

#include "mz8suite/mz8types.h"

extern MZINTEGER SAFETYCOLOR;  // the safety line's running shade, 0 to 255
// The heartbeat: its level 0 to 255, its direction (1 rising, -1 falling) and this frame's step.
extern MZINTEGER TINTVAL2, TINTDIR, TINTA;

// Whether the paddle or gun sight shows in this frame (it blinks while invincible).
bool paddle_visible();
// Balls, paddle or Target Invasion's ground, the end of the invincible spell,
// the missile launcher and the safety line.
void draw_balls_and_paddle();
// Score, health bar (a spent health destroys the paddle), spare balls, the
// active power-ups with their seconds left and the keys held.
void draw_score_and_health();
// The front of the hoop in its round and the gun sight.
void draw_hoop_front_and_sight();
// The health's slow recovery and the red pulse of low health (in play only).
void heartbeat();
// The beat starts again (each level's set-up and after a redraw).
void restart_heartbeat();
