// Scoring, the campaign entry level, blowing up the balls and the damage enemy ships do to the paddle.
#pragma once

#include <cstdint>

#include "brellies/files/bplayer.h"  // SCORE and SCORE2, kept with the player
#include "mz8suite/mz8types.h"

extern int64_t QUICKSCORE;  // the score of every other mode

constexpr int64_t SCORECAP = int64_t{1000} * 1000000000 - 1;  // 999,999,999,999

// Adds VALUE to the score of the current mode; a total above the cap, below 0
// or past the 64-bit range becomes the cap.
void INCSCORE(int64_t VALUE);
// Raises the campaign entry level to VALUE (campaign only).
void INCSCORE2(int64_t VALUE);
// Blows up every ball in play (not in the extras without balls).
void EXPLODEBALLS();
// Puts ball N on the bottom edge, falling.
void DESTROYBALL(MZINTEGER N);
// Takes a ship's damage N off the paddle's health by the ship setting; always
// half in the extras.
void SHIPDAMAGE(MZINTEGER N);
