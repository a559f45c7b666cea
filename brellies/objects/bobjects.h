// The world-object pool: 2,001 slots in parallel arrays, the ring allocation and the constructors of every kind.
#pragma once

#include <cstdint>
#include <vector>

#include "mz8suite/mz8types.h"

class TTIMER;

constexpr MZINTEGER BITMAX = 2000;  // slots 0 to BITMAX
constexpr double BITFREE = -100.0;  // BITX of a free slot; a slot is live when BITX > -99

// The slot record; what each field means depends on the kind (BITZ truncated).
extern double BITX[BITMAX + 1], BITY[BITMAX + 1];    // top-left of the image
extern double BITXV[BITMAX + 1], BITYV[BITMAX + 1];  // pixels per frame
extern double BITZ[BITMAX + 1];                      // kind (whole part) and image progress
extern double BITZV[BITMAX + 1];
extern double BITA[BITMAX + 1];
extern double BITAV[BITMAX + 1];
extern int64_t BITB[BITMAX + 1];       // floating texts: points, or a name code below 0
extern MZINTEGER BITTYPE[BITMAX + 1];  // 0 object, 1 dust, 2 debris (only 1 and 2 may be overwritten)
extern MZINTEGER BITTIMER[BITMAX + 1];  // dust and debris: frames left
extern MZINTEGER BITN;                  // ring cursor: the slot handed out last

// The duck rows' timers, made by the game program (or by the first duck of their row).
extern TTIMER* DUCKTIMER;
extern TTIMER* DUCKTIMER2;
extern TTIMER* DUCKTIMER3;

inline bool bit_live(MZINTEGER n) { return BITX[n] > -99; }
// The object kind of slot n: BITZ truncated toward zero.
MZINTEGER bit_kind(MZINTEGER n);

// Makes one object of KIND (ships take their cell from IX, IY). A full pool is
// no error: the object overwrites a dust or debris slot or is not made.
void NEWOBJ(MZINTEGER KIND, MZINTEGER X, MZINTEGER Y, double XV, double YV, MZINTEGER VALUE);
// Makes up to COUNT dust particles of SET, each at a random point of the cell
// IX, IY when RANDOMINCELL, else at (X, Y). Never searches for a free slot.
void NEWDUST(MZINTEGER X, MZINTEGER Y, double XV, double YV, MZINTEGER SET, uint8_t COUNT, bool RANDOMINCELL);
// Makes at most one debris piece of SET at the top-left corner of the cell IX, IY.
void NEWBIT(MZINTEGER SET, double XV, double YV);
// Live slots; live ships and the pickups 85, 94, 95 and 97.
MZINTEGER BITCOUNT();
MZINTEGER BITCOUNT2();
// Frees every slot (level set-up).
void clear_objects();

// The object pass's lists of slots, so that what each object looks for is not
// searched for over the whole pool: begun when the pass starts (one look at the
// pool) and kept up to date by NEWOBJ until it ends.
void begin_pass_lists();
void end_pass_lists();
// While the pass runs: the slots, in slot order, that may hold a shot's target
// (each still to be tested); null outside the pass, where every slot is looked at.
const std::vector<MZINTEGER>* pass_target_slots();

// The object families by kind.
bool is_debris_kind(MZINTEGER k);
bool is_dust_kind(MZINTEGER k);
