// Tile hit responses: what a hit does to the cell IX, IY for every tile kind, the release of a cell's hidden pickup and ship, and the hit-sound family.
#pragma once

#include "mz8suite/mz8override.h"
#include "mz8suite/mz8types.h"

class TTIMER;

// Keys held (a lock opened without a key takes the count below 0).
extern MZINTEGER REDKEY, GREENKEY, BLUEKEY;
// Time since the last hit without heat on any traffic light, any brown switch.
extern TTIMER* TRAFFICLIGHTTIMER;
extern TTIMER* BROWNSWITCHTIMER;

// Applies a hit with the hitter's velocity (XV, YV) to the cell IX, IY; true
// when the hitter bounces. A cell left empty releases its pickup and its ship.
bool CHECKSPOT(double XV, double YV);

// A hit in heat for one scope: FLAMEMODE is 1 while it lasts, so the cell struck burns as under
// a flame ball, and as it was when it ends, however the scope is left.
class HeatScope : public OverrideScope<MZINTEGER> {
 public:
  HeatScope();
};

// The hit sounds, their volumes from the speed sqrt(XV² + YV²).
void PLAYHITSOUND(double XV, double YV);
void PLAYSOLIDSOUND(double XV, double YV);
void PLAYSMASHSOUND(double XV, double YV);
void PLAYTRAFFICLIGHTSSOUND(double XV, double YV);
void PLAYBROWNSWITCHSOUND(double XV, double YV);

// Every sound of the rules goes through here (slot, volume percent): PLAYSOUND,
// or the hook when one is set (tests record them).
void rule_sound(MZINTEGER SLOT, MZINTEGER VOL);
extern void (*rule_sound_hook)(MZINTEGER SLOT, MZINTEGER VOL);
