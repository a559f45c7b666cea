// Launching a held ball with a jerk of the mouse, the launch hint, firing by mode and power-up, and the keys of play.
#pragma once

#include "mz8suite/mz8types.h"

enum class FrameOutcome;

extern MZINTEGER SHOOT;         // 1 while the gun is armed
extern MZINTEGER SHOOT2;        // frames towards the next missile (3 while the button is up)
extern MZINTEGER MESSAGESHOWN;  // 1 once the launch hint was shown in this level
// The help pages from page PAGE, which F1 in play opens: handed in by the start-up, as the
// screens stand above play; nil opens none.
extern void (*help_page_hook)(MZINTEGER PAGE);

// Throws every held ball that a quick upward jerk of the paddle (or, in the
// hoop round, a sideways one while rising) lets go.
void throw_held_balls();
// The launch hint, firing and arming, and the keys of play (help, self-destruct,
// the key record, pause, quit); where the flow goes on.
FrameOutcome keys_of_play();
// Parts of keys_of_play, in its order.
void launch_hint();
void fire_and_arm();
void record_key(unsigned char KEY);
void pause_game();
