// The game's sound slots by name: what each slot that the start-up sound list fills plays.
#pragma once

#include "mz8suite/mz8types.h"

// The toolkit's sound slots the game fills, played as (slot, volume percent) through PLAYSOUND;
// 10 and 11 stay empty.
enum GameSoundSlot : MZINTEGER {
  EXPLOSIONSOUND = 1,     // an explosion: a bomb, a hazard, a missile or ship hit, a burst
  SHOTSOUND = 2,          // a laser or a gun shot fired
  SOLIDSOUND = 3,         // a solid block, a lock without its key
  PADDLELOSTSOUND = 4,    // the paddle explodes
  TUMBLINGSHIPSOUND = 5,  // a tumbling ship arrives
  DIVINGSHIPSOUND = 6,    // a diving ship arrives
  HUNTINGSHIPSOUND = 7,   // a hunting ship arrives
  TRAFFICLIGHTSOUND = 8,
  PICKUPSOUND = 9,        // a pickup caught
  HITSOUND = 12,          // a ball's hit
  PADDLESOUND = 13,       // a ball on the paddle
  SMASHSOUND = 14,
  MISSILESOUND = 15,      // missiles fired
  DRIFTINGSHIPSOUND = 16, // a drifting ship arrives
  BELLSOUND = 17,
  BROWNSWITCHSOUND = 18,
  DUCKSOUND = 19,         // a duck's appearance (duck.wav)
  DETONATORSOUND = 20,
  OPENLOCKSOUND = 21,     // a lock opened by its key
};
