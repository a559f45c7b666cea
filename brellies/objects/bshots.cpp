// The player's shots: lasers, gun shots and missiles hitting ships, ducks and tiles, and the accuracy counters.
#include "brellies/objects/bshots.h"

#include <cmath>

#include "brellies/core/bkinds.h"
#include "brellies/files/blevelfile.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bobjpass.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/rules/btiles.h"
#include "mz8suite/mzround.h"
#include "quelso2/qsound.h"

MZINTEGER ACCURACYCOUNT = 0, ACCURACYNOT = 0;

namespace {

const UnitState shots_state(brellies_units(), ACCURACYCOUNT, ACCURACYNOT);


// What a hit on a target of a kind leaves: explosion offset, text offset and value, and whether the target
// turns into its shot image instead of going.
struct TargetRow {
  MZINTEGER first, last;
  MZINTEGER ex, ey;  // explosion at (xB + ex, yB + ey)
  MZINTEGER tx, ty, value;
  bool duck;
};

const TargetRow kTargets[] = {
    {KIND_SHIP, KIND_SHIP, -10, -10, 15, 15, 2, false},
    {KIND_DUCK_ROW1, KIND_DUCK_ROW2, 0, 0, 15, 15, 12, true},
    {KIND_SHIPS2_FIRST, KIND_HUNTER - 1, -17, -18, 8, 7, 3, false},
    {KIND_HUNTER, KIND_SHIPS2_LAST, -14, -17, 11, 8, 4, false},
    {KIND_SHIPS3_FIRST, KIND_SHIPS3_LAST, -10, -17, 15, 8, 1, false},
};

const TargetRow* target_row(MZINTEGER kind) {
  for (const TargetRow& r : kTargets)
    if (kind >= r.first && kind <= r.last) return &r;
  return nullptr;
}

bool rectangles_overlap(MZINTEGER A, MZINTEGER wa, MZINTEGER ha, MZINTEGER B, MZINTEGER wb, MZINTEGER hb) {
  return BITX[A] < BITX[B] + wb && BITX[B] < BITX[A] + wa && BITY[A] < BITY[B] + hb && BITY[B] < BITY[A] + ha;
}

// The shot's end without a target.
void miss(MZINTEGER A) {
  remove_object(A);
  ACCURACYNOT += 1;
  ACCURACYCOUNT += 1;
}

void hit(MZINTEGER A, MZINTEGER B, const TargetRow& r) {
  const MZINTEGER xb = trunc_to_int(BITX[B]), yb = trunc_to_int(BITY[B]);
  const bool frozen = FREEZEMODE == 1;
  double xv = 0, yv = 0;
  if (!frozen) {
    xv = r.first == KIND_SHIP ? (BITXV[B] - 10) * 0.5 : BITXV[B];
    yv = BITYV[B];
  }
  // A duck's explosion sits on the duck while it flies, and 10 pixels up and left while frozen.
  const MZINTEGER ex = r.duck && frozen ? -10 : r.ex, ey = r.duck && frozen ? -10 : r.ey;
  NEWOBJ(KIND_EXPLOSION, xb + ex, yb + ey, xv, yv, 0);
  if (!r.duck) PLAYSOUND(1, 100);
  NEWOBJ(KIND_FLOATING_TEXT, xb + r.tx, yb + r.ty, 0, 0, r.value);
  if (r.duck)
    BITZ[B] += 2;
  else
    remove_object(B);
  remove_object(A);
  ACCURACYCOUNT += 1;
}

// The first target (in slot order) the shot overlaps; false when none.
bool search_targets(MZINTEGER A) {
  const MZINTEGER wa = sprite_w(bit_kind(A)), ha = sprite_h(bit_kind(A));
  const auto hits = [&](MZINTEGER B) {
    // The half of the overlap test that needs no size of B first: most slots fail it.
    if (B == A || !(BITX[B] < BITX[A] + wa && BITY[B] < BITY[A] + ha) || !bit_live(B)) return false;
    const MZINTEGER kb = bit_kind(B);
    const TargetRow* r = target_row(kb);  // only targets are measured
    if (!r || !rectangles_overlap(A, wa, ha, B, sprite_w(kb), sprite_h(kb))) return false;
    hit(A, B, *r);
    return true;
  };
  // A hit adds slots to the pass's list: the search ends with it.
  if (const std::vector<MZINTEGER>* slots = pass_target_slots()) {
    for (size_t i = 0; i < slots->size(); ++i)
      if (hits((*slots)[i])) return true;
    return false;
  }
  for (MZINTEGER B = 0; B <= BITMAX; ++B)
    if (hits(B)) return true;
  return false;
}

bool in_play_area(MZINTEGER x, MZINTEGER y) { return x >= 0 && x <= 15 && y >= 0 && y <= 14; }

}  // namespace

void update_shot(MZINTEGER N, MZINTEGER KIND) {
  const bool missile = KIND != KIND_LASER && KIND != KIND_GUN_SHOT;
  BITY[N] += BITYV[N];
  if (missile) {
    BITZ[N] += 1.0;
    if (BITZ[N] > KIND_MISSILE_LAST) BITZ[N] = KIND_MISSILE;
  }
  if (search_targets(N)) return;
  if (KIND == KIND_GUN_SHOT) {
    BITA[N] -= 1;
    if (BITA[N] <= 0) {
      miss(N);
      return;
    }
  }
  const MZINTEGER w63 = sprite_w(KIND_LASER), h63 = sprite_h(KIND_LASER);
  IX = trunc_to_int((BITX[N] + w63 / 2.0) / 40);
  IY = trunc_to_int(BITY[N] / 20);
  if (in_play_area(IX, IY) && SPOT[IX][IY] != 0) {
    if (missile) {
      NEWOBJ(KIND_EXPLOSION, static_cast<MZINTEGER>(std::nearbyint(BITX[N])) - 20,
             static_cast<MZINTEGER>(std::nearbyint(BITY[N])) - 15, 0.0, -1.0, 0);
      PLAYSOUND(1, 100);
      const MZINTEGER heat = FLAMEMODE;
      FLAMEMODE = 1;
      CHECKSPOT(0.0, -5.0);
      FLAMEMODE = heat;
    }
    miss(N);
    return;
  }
  if (std::trunc(BITY[N]) + h63 < -20) {
    miss(N);
    return;
  }
  paste_sprite(static_cast<MZINTEGER>(std::nearbyint(BITZ[N])), BITX[N], BITY[N]);
}
