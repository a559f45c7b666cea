// The player's shots: lasers, gun shots and missiles hitting ships, ducks and tiles, and the accuracy counters.
#include "brellies/objects/bshots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "brellies/core/bkinds.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/core/bsounds.h"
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


// The ducks' row, then each ship family's from its row of the ship table.
constexpr std::array<TargetRow, std::size(kShipKinds) + 1> make_targets() {
  std::array<TargetRow, std::size(kShipKinds) + 1> rows{};
  rows[0] = {.first = KIND_DUCK_ROW1, .last = KIND_DUCK_ROW2, .hit = {0, 0, 15, 15, 12}, .duck = true};
  for (size_t i = 0; i < std::size(kShipKinds); ++i) {
    const ShipKind& s = kShipKinds[i];
    rows[i + 1] = {.first = s.kind, .last = s.last, .hit = s.shot, .diving = s.family == ShipFamily::Diving};
  }
  return rows;
}
constexpr auto kTargets = make_targets();

constexpr MZINTEGER last_target_kind() {
  MZINTEGER last = 0;
  for (const TargetRow& r : kTargets) last = std::max(last, r.last);
  return last;
}

// The ship table's checks keep the ships off the ducks and each other.
static_assert(kind_rows::accepted<target_fault(kTargets)>::value);

// Each kind's place in kTargets plus one, 0 for a kind no row covers: a shot tests every slot,
// so the row is found at once.
using TargetPlace = uint8_t;
static_assert(kTargets.size() <= std::numeric_limits<TargetPlace>::max(),
              "more target rows than kTargetOfKind's places can number");
constexpr auto kTargetOfKind = [] {
  std::array<TargetPlace, size_t(last_target_kind()) + 1> of{};
  for (size_t i = 0; i < kTargets.size(); ++i)
    for (MZINTEGER k = kTargets[i].first; k <= kTargets[i].last; ++k) of[size_t(k)] = TargetPlace(i + 1);
  return of;
}();

const TargetRow* target_row(MZINTEGER kind) {
  if (kind < 0 || kind >= MZINTEGER(kTargetOfKind.size())) return nullptr;
  const TargetPlace i = kTargetOfKind[size_t(kind)];
  return i == 0 ? nullptr : &kTargets[i - 1];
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
    xv = r.diving ? (BITXV[B] - 10) * 0.5 : BITXV[B];
    yv = BITYV[B];
  }
  // A duck's explosion sits on the duck while it flies, and 10 pixels up and left while frozen.
  const MZINTEGER ex = r.duck && frozen ? -10 : r.hit.ex, ey = r.duck && frozen ? -10 : r.hit.ey;
  NEWOBJ(KIND_EXPLOSION, xb + ex, yb + ey, xv, yv, 0);
  if (!r.duck) PLAYSOUND(EXPLOSIONSOUND, 100);
  NEWOBJ(KIND_FLOATING_TEXT, xb + r.hit.tx, yb + r.hit.ty, 0, 0, r.hit.value);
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
  const MZINTEGER laser_w = sprite_w(KIND_LASER), laser_h = sprite_h(KIND_LASER);
  IX = trunc_to_int((BITX[N] + laser_w / 2.0) / 40);
  IY = trunc_to_int(BITY[N] / 20);
  if (in_play_area(IX, IY) && SPOT[IX][IY] != 0) {
    if (missile) {
      NEWOBJ(KIND_EXPLOSION, static_cast<MZINTEGER>(std::nearbyint(BITX[N])) - 20,
             static_cast<MZINTEGER>(std::nearbyint(BITY[N])) - 15, 0.0, -1.0, 0);
      PLAYSOUND(EXPLOSIONSOUND, 100);
      const HeatScope heat;
      CHECKSPOT(0.0, -5.0);
    }
    miss(N);
    return;
  }
  if (std::trunc(BITY[N]) + laser_h < -20) {
    miss(N);
    return;
  }
  paste_sprite(static_cast<MZINTEGER>(std::nearbyint(BITZ[N])), BITX[N], BITY[N]);
}
