// Developer variables for scripted runs of the game, off unless set: a paddle that follows
// the ball, and a status file that says twice a second whether a level is in play.
#pragma once

// One step of each that is asked for, in a frame of play after the paddle has been read from
// the pointer. BRELLIES_FOLLOW_BALL=1 puts the paddle's middle under the next free ball to
// come down (the pointer's height still throws a held ball); 0 leaves it off, and another value
// is said on stderr and leaves it off; BRELLIES_STATUS=FILE rewrites FILE twice a second with a
// line "frame=N mode=M level=L phase=P", P being play, blast, round (the hoop and the results),
// game-over or level-end. A message window stops the frames, so the file then stays as it was. A
// line that cannot be written is said on stderr, once until one is written again.
void developer_play_step();

// Reads BRELLIES_STATUS, a relative FILE counted from the current folder: called at the start,
// before the program leaves the folder it was started in.
void developer_run_start();
