// The game modes, the values of GAMELEVELMODE: which kind of game is being played.
#pragma once

#include "mz8suite/mz8types.h"

constexpr MZINTEGER MODE_CAMPAIGN = 0;         // campaign level LEVEL
constexpr MZINTEGER MODE_CUSTOM_LEVEL = 4;     // one custom level file
constexpr MZINTEGER MODE_RANDOM_LEVELS = 5;    // random levels, one after another
constexpr MZINTEGER MODE_TEST_LEVEL = 6;       // the editor's test map or a level named on the command line
constexpr MZINTEGER MODE_SHOOT_THE_HOOP = 100;
// The extras from here on have no balls, paddle tiles or tile grid in play.
constexpr MZINTEGER MODE_ENEMY_INVASION = 101;
// From here on a gun sight follows the pointer over the whole screen in place of the paddle.
constexpr MZINTEGER MODE_TARGET_INVASION = 102;
constexpr MZINTEGER MODE_DUCK_SHOOTING_RANGE = 103;
