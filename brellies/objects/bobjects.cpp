// The world-object pool: 2,001 slots in parallel arrays, the ring allocation and the constructors of every kind.
#include "brellies/objects/bobjects.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "brellies/core/bsounds.h"
#include "brellies/files/bconfig.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/core/bkinds.h"
#include "brellies/core/bpickupkinds.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/objects/bpoolqueries.h"
#include "brellies/core/breset.h"
#include "brellies/rules/bscore.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mzround.h"
#include "quelso2/qrandom.h"
#include "quelso2/qsound.h"

double BITX[BITMAX + 1], BITY[BITMAX + 1];
double BITXV[BITMAX + 1], BITYV[BITMAX + 1];
double BITZ[BITMAX + 1], BITZV[BITMAX + 1];
double BITA[BITMAX + 1], BITAV[BITMAX + 1];
int64_t BITB[BITMAX + 1];
MZINTEGER BITTYPE[BITMAX + 1];
MZINTEGER BITTIMER[BITMAX + 1];
MZINTEGER BITN = 0;

TTIMER* DUCKTIMER = nullptr;
TTIMER* DUCKTIMER2 = nullptr;
TTIMER* DUCKTIMER3 = nullptr;

namespace {

// Every slot starts free and zeroed.
struct PoolStart {
  PoolStart() { clear_objects(); }
} pool_start;

const UnitState pool_state(brellies_units(), BITX, BITY, BITXV, BITYV, BITZ, BITZV, BITA, BITAV, BITB, BITTYPE,
                           BITTIMER, BITN);

MZINTEGER next_slot(MZINTEGER n) { return n >= BITMAX ? 0 : n + 1; }

// Advances the cursor to a slot for a new object: a free one in the first lap,
// a free, dust or debris one in the second. False when both laps found none
// (the cursor then rests on its starting slot).
bool take_slot() {
  const MZINTEGER start = BITN;
  bool second_lap = false;
  for (;;) {
    BITN = next_slot(BITN);
    if (BITN == start) {
      if (second_lap) return false;
      second_lap = true;
    }
    if (!bit_live(BITN) || (second_lap && (BITTYPE[BITN] == 1 || BITTYPE[BITN] == 2))) return true;
  }
}

// The object pass's lists (while it runs): every slot, in slot order, that may
// hold a shot's target or an explosion the pass has not advanced. Filled by
// one look at the pool when the pass starts and by NEWOBJ during it; nothing
// else turns a slot into either, so each list holds at least the slots that
// are what it lists, and the queries test every entry as a scan would.
struct PassLists {
  bool active = false;
  std::vector<MZINTEGER> targets, explosions;
};
PassLists pass_lists;

void insert_slot(std::vector<MZINTEGER>& list, MZINTEGER n) {
  auto at = std::lower_bound(list.begin(), list.end(), n);
  if (at == list.end() || *at != n) list.insert(at, n);
}

void note_in_pass_lists(MZINTEGER n) {
  if (!pass_lists.active) return;
  const MZINTEGER k = bit_kind(n);
  if (enemy_kind(k)) insert_slot(pass_lists.targets, n);
  if (k == KIND_EXPLOSION) insert_slot(pass_lists.explosions, n);
}

// An explosion at (X, Y) that the pass has not advanced yet.
bool unadvanced_explosion_at(MZINTEGER X, MZINTEGER Y) {
  const auto at = [X, Y](MZINTEGER n) { return bit_live(n) && BITZ[n] == double(KIND_EXPLOSION) && BITX[n] == X && BITY[n] == Y; };
  if (pass_lists.active) return std::any_of(pass_lists.explosions.begin(), pass_lists.explosions.end(), at);
  for (MZINTEGER n = 0; n <= BITMAX; ++n)
    if (at(n)) return true;
  return false;
}

void restart(TTIMER*& t) { rule_timer(t)->RESTART(); }

void free_duck_timers() {
  for (TTIMER** t : {&DUCKTIMER, &DUCKTIMER2, &DUCKTIMER3}) {
    delete *t;
    *t = nullptr;
  }
}

const UnitReset pool_teardown(brellies_units(), free_duck_timers);

// The dust set whose frames are taken in turn.
constexpr MZINTEGER kTurningDustSet = 3;

// A particle's random push, -3 to 3 pixels per frame, on top of a third of the hitter's velocity.
double spread() { return RANDOM(7) - 3; }

// A particle slot's fields common to dust and debris.
void start_particle(MZINTEGER n, MZINTEGER type, MZINTEGER timer) {
  BITTIMER[n] = timer;
  BITTYPE[n] = type;
}

// A ship made at the cell (IX, IY) as its row says.
void start_ship(MZINTEGER n, const ShipStart& s) {
  BITX[n] = IX * 40 + s.x;
  BITY[n] = IY * 20 + s.y;
  BITXV[n] = s.xv;
  BITZV[n] = s.random_slide ? (RANDOM(61) - 30) / 300.0 : s.zv;
  BITA[n] = SHIPSPEED;
  if (s.hues > 0) BITAV[n] = RANDOM(s.hues);
}

}  // namespace

MZINTEGER bit_kind(MZINTEGER n) { return trunc_to_int(BITZ[n]); }

void clear_objects() {
  for (MZINTEGER n = 0; n <= BITMAX; ++n) BITX[n] = BITFREE;
}

void NEWOBJ(MZINTEGER KIND, MZINTEGER X, MZINTEGER Y, double XV, double YV, MZINTEGER VALUE) {
  if (!take_slot()) return;
  if (KIND == KIND_EXPLOSION && unadvanced_explosion_at(X, Y)) return;
  const MZINTEGER n = BITN;
  BITX[n] = IX * 40 + 10;
  BITY[n] = IY * 20;
  BITTYPE[n] = 0;
  BITZ[n] = KIND;
  BITXV[n] = BITYV[n] = BITZV[n] = 0;
  const auto at = [n](double x, double y) {
    BITX[n] = x;
    BITY[n] = y;
  };
  switch (KIND) {
    case KIND_LASER:
      at(X, Y);
      BITYV[n] = -25.0;
      break;
    case KIND_FLOATING_TEXT: {
      at(X, Y);
      BITYV[n] = -0.5;
      int64_t points = VALUE;
      if (VALUE > 0) {
        if (__builtin_mul_overflow(int64_t{VALUE}, level_points_unit(), &points)) points = SCORECAP;
        INCSCORE(points);
      }
      BITB[n] = points;
      break;
    }
    case KIND_EXPLOSION:
      at(X, Y);
      BITXV[n] = XV;
      BITYV[n] = YV;
      BITZV[n] = 1.0;
      break;
    case KIND_GUN_SHOT:
      at(X, Y);
      BITA[n] = VALUE;
      break;
    case KIND_DUCK_ROW1:
    case KIND_DUCK_ROW2:
    case KIND_DUCK_ROW3:
      at(X, Y);
      BITXV[n] = KIND == KIND_DUCK_ROW2 ? 4.0 : -4.0;
      BITA[n] = VALUE;
      if (KIND == KIND_DUCK_ROW3) BITZ[n] = KIND_DUCK_ROW1;
      restart(KIND == KIND_DUCK_ROW1 ? DUCKTIMER : KIND == KIND_DUCK_ROW2 ? DUCKTIMER2 : DUCKTIMER3);
      PLAYSOUND(DUCKSOUND, 100);
      break;
    case KIND_MISSILE:
      at(X, Y);
      BITYV[n] = -15.0;
      break;
    default:
      if (const ShipKind* s = ship_row(KIND)) {
        start_ship(n, s->start);
      } else if (pickup_kind(KIND)) {
        at(X, Y);
        BITYV[n] = 2.0;
      }
      break;
  }
  note_in_pass_lists(n);
}

void begin_pass_lists() {
  pass_lists.targets.clear();
  pass_lists.explosions.clear();
  for (MZINTEGER n = 0; n <= BITMAX; ++n) {
    if (!bit_live(n)) continue;
    const MZINTEGER k = bit_kind(n);
    if (enemy_kind(k)) pass_lists.targets.push_back(n);
    else if (k == KIND_EXPLOSION) pass_lists.explosions.push_back(n);
  }
  pass_lists.active = true;
}

void end_pass_lists() { pass_lists.active = false; }

const std::vector<MZINTEGER>* pass_target_slots() { return pass_lists.active ? &pass_lists.targets : nullptr; }

void NEWDUST(MZINTEGER X, MZINTEGER Y, double XV, double YV, MZINTEGER SET, uint8_t COUNT, bool RANDOMINCELL) {
  if (SHOWDEBRI == 0) return;
  for (MZINTEGER i = 1; i <= COUNT; ++i) {
    if (RANDOM(100) >= 35 && FLAMEMODE != 0) continue;
    BITN = next_slot(BITN);
    const MZINTEGER n = BITN;
    if (bit_live(n)) continue;
    if (RANDOMINCELL) {
      BITX[n] = IX * 40 + RANDOM(40);
      BITY[n] = IY * 20 + RANDOM(20);
    } else {
      BITX[n] = X;
      BITY[n] = Y;
    }
    start_particle(n, 1, 20 + RANDOM(10));
    BITXV[n] = XV / 3 + spread();
    BITYV[n] = YV / 3 + spread();
    // Set 3 takes its frames in turn (and past them for more than three particles), the others at
    // random; a set past the sheet's is the first of a recoloured set, KIND_RECOLOURED_DUST + 3k.
    const bool sheet = SET >= 0 && SET < MZINTEGER(std::size(KIND_DUST_SETS));
    if (SET == kTurningDustSet) BITZ[n] = KIND_DUST_SETS[SET] - 1 + i;
    else BITZ[n] = (sheet ? KIND_DUST_SETS[SET] : SET) + RANDOM(KIND_DUST_FRAMES);
  }
}

void NEWBIT(MZINTEGER SET, double XV, double YV) {
  if (SHOWDEBRI == 0) return;
  BITN = next_slot(BITN);
  const MZINTEGER n = BITN;
  if (bit_live(n)) return;
  if (RANDOM(100) >= 35 && FLAMEMODE != 0) return;
  BITX[n] = IX * 40;
  BITY[n] = IY * 20;
  start_particle(n, 2, 15 + RANDOM(10));
  // A set past the sheet's is the first of a recoloured set, KIND_RECOLOURED_DEBRIS + 12k.
  const bool sheet = SET >= 0 && SET < MZINTEGER(std::size(KIND_DEBRIS_SETS));
  BITZ[n] = (sheet ? KIND_DEBRIS_SETS[SET] : SET) + RANDOM(KIND_DEBRIS_PIECES);
  BITZV[n] = (RANDOM(201) - 100) / 300.0;
  BITXV[n] = XV / 3 + spread();
  BITYV[n] = YV / 3 + spread();
}

MZINTEGER BITCOUNT() {
  MZINTEGER c = 0;
  for (MZINTEGER n = 0; n <= BITMAX; ++n) c += bit_live(n);
  return c;
}

MZINTEGER BITCOUNT2() {
  MZINTEGER c = 0;
  for (MZINTEGER n = 0; n <= BITMAX; ++n) {
    if (!bit_live(n)) continue;
    const MZINTEGER k = bit_kind(n);
    c += ship_kind(k) || waiting_pickup_kind(k);
  }
  return c;
}

bool is_debris_kind(MZINTEGER k) {
  for (MZINTEGER first : KIND_DEBRIS_SETS)
    if (k >= first && k < first + KIND_DEBRIS_PIECES) return true;
  return k >= KIND_RECOLOURED_DEBRIS && k < KIND_RECOLOURED_DEBRIS + KIND_RECOLOURED_DEBRIS_SETS * KIND_DEBRIS_PIECES;
}

bool is_dust_kind(MZINTEGER k) {
  for (MZINTEGER first : KIND_DUST_SETS)
    if (k >= first && k < first + KIND_DUST_FRAMES) return true;
  return k >= KIND_RECOLOURED_DUST && k <= KIND_RECOLOURED_LAST;
}
