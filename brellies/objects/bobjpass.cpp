// The per-frame pass over the object pool: dispatch by kind, debris and dust, and the sprite helpers the kinds share.
#include "brellies/objects/bobjpass.h"

#include <cmath>

#include "brellies/files/bconfig.h"
#include "brellies/objects/bducks.h"
#include "brellies/objects/bfloaters.h"
#include "brellies/core/bkinds.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/objects/bships.h"
#include "brellies/objects/bshots.h"
#include "brellies/files/bsprites.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mzround.h"
#include "quelso2/qrandom.h"

namespace {

// Runs the object pool for one frame: SETBITS walks the slots and update_object hands each live
// one to the update for its kind. Debris and dust are moved here through the shared move_particle,
// while ships, shots and pickups use the size, box, paste and removal helpers below. Objects keep
// their state in the pool arrays, and a particle is drawn only if it survives its move.
TIMAGE* sprite(MZINTEGER KIND) { return KIND >= 0 && KIND <= SPRITEMAX ? SPRITEP[KIND] : nullptr; }

// The first image of the debris set holding KIND, and its last.
void debris_set(MZINTEGER KIND, MZINTEGER& first, MZINTEGER& last) {
  // Integer division drops the place within the set: if a set had 4 images, offset 6 would give 6
  // / 4 * 4 = 4. The loop overrides this for the listed sets.
  first = KIND_RECOLOURED_DEBRIS + (KIND - KIND_RECOLOURED_DEBRIS) / KIND_DEBRIS_PIECES * KIND_DEBRIS_PIECES;
  for (MZINTEGER f : KIND_DEBRIS_SETS)
    if (KIND >= f && KIND < f + KIND_DEBRIS_PIECES) first = f;
  last = first + KIND_DEBRIS_PIECES - 1;
}

// The first image of the dust set holding KIND.
MZINTEGER dust_set_first(MZINTEGER KIND) {
  if (KIND >= KIND_RECOLOURED_DUST)
    return KIND_RECOLOURED_DUST + (KIND - KIND_RECOLOURED_DUST) / KIND_DUST_FRAMES * KIND_DUST_FRAMES;
  for (MZINTEGER first : KIND_DUST_SETS)
    if (KIND >= first && KIND < first + KIND_DUST_FRAMES) return first;
  return KIND;
}

// The move and the keep test that debris and dust share; false when removed.
bool move_particle(MZINTEGER N, bool y_first) {
  if (GRAVITYSWITCH == GRAVITY_NONE) SETMINIMUMSPEED(BITXV[N], BITYV[N], 1.5);
  if (y_first) {
    BITY[N] += BITYV[N];
    BITX[N] += BITXV[N];
  } else {
    BITX[N] += BITXV[N];
    BITY[N] += BITYV[N];
  }
  BITYV[N] += GRAVITY;
  BITTIMER[N] -= 1;
  const MZINTEGER k = bit_kind(N);
  const double x = std::trunc(BITX[N]), y = std::trunc(BITY[N]);
  // With gravity a piece above the top may fall back, so only the gravity-free mode removes it
  // there. On the left, a sprite 8 wide stays at x -7 and goes at -8.
  const bool keep = x < 640 && x > -sprite_w(k) && y < 480 && (GRAVITYSWITCH != GRAVITY_NONE || y > -sprite_h(k)) &&
                    BITTIMER[N] >= 1;
  if (!keep) remove_object(N);
  return keep;
}

}  // namespace

MZINTEGER sprite_w(MZINTEGER KIND) {
  TIMAGE* img = sprite(KIND);
  return img ? img->MYWIDTH : 0;
}

MZINTEGER sprite_h(MZINTEGER KIND) {
  TIMAGE* img = sprite(KIND);
  return img ? img->MYHEIGHT : 0;
}

void paste_sprite(MZINTEGER KIND, double X, double Y) {
  TIMAGE* img = sprite(KIND);
  if (!img || !VIDEO123) return;
  // Far outside the screen nothing shows, and the place would not fit an integer.
  if (!(std::fabs(X) < 100000 && std::fabs(Y) < 100000)) return;
  // NaN fails the comparisons above too, so both values fit the conversion.
  img->PASTE(VIDEO123, trunc_to_int(X), trunc_to_int(Y));
}

bool box_overlaps(MZINTEGER N, MZINTEGER KIND, double X1, double Y1, double X2, double Y2) {
  if (KIND < 0 || KIND > SPRITEMAX) return false;
  return BITY[N] + SPRITEY2[KIND] > Y1 && BITY[N] + SPRITEY1[KIND] < Y2 && BITX[N] + SPRITEX2[KIND] > X1 &&
         BITX[N] + SPRITEX1[KIND] < X2;
}

void remove_object(MZINTEGER N) { BITX[N] = BITFREE; }

void update_debris(MZINTEGER N, MZINTEGER KIND) {
  BITZ[N] += BITZV[N];
  const MZINTEGER now = bit_kind(N);
  if (now != KIND) {
    MZINTEGER first = 0, last = 0;
    debris_set(KIND, first, last);
    // Each wrap checks just one image past its end, so BITZV must not exceed one image a frame.
    // Backward play enters at last + 0.99, since starting at last itself would leave that image on
    // the next step.
    if (BITZV[N] < 0 && now == first - 1) BITZ[N] = last + 0.99;
    if (BITZV[N] > 0 && now == last + 1) BITZ[N] = first;
  }
  if (move_particle(N, false)) paste_sprite(bit_kind(N), BITX[N], BITY[N]);
}

void update_dust(MZINTEGER N, MZINTEGER KIND) {
  if (RANDOM(7) == 0) BITZ[N] = dust_set_first(KIND) + RANDOM(3);
  if (move_particle(N, true)) paste_sprite(bit_kind(N), BITX[N], BITY[N]);
}

void GETBITS() {}

void update_object(MZINTEGER N, MZINTEGER KIND) {
  const MZINTEGER k = KIND;
  // The first matching branch wins; a kind matching none stays live, unmoved and undrawn.
  if (is_debris_kind(k)) update_debris(N, k);
  else if (is_dust_kind(k)) update_dust(N, k);
  else if (ship_kind(k)) update_ship(N, k);
  else if (k == KIND_LASER || k == KIND_GUN_SHOT || (k >= KIND_MISSILE && k <= KIND_MISSILE_LAST)) update_shot(N, k);
  else if (k == KIND_FLOATING_TEXT) update_text(N);
  else if (k >= KIND_EXPLOSION && k <= KIND_EXPLOSION_LAST) update_explosion(N);
  else if (pickup_kind(k)) update_pickup(N, k);
  else if (k >= KIND_DUCK_ROW1 && k <= KIND_DUCK_SHOT_LAST) update_duck(N, k);
}

void SETBITS() {
  struct Lists {
    Lists() { begin_pass_lists(); }
    ~Lists() { end_pass_lists(); }
  } lists;
  // Liveness and kind are read at each slot's turn. If slot 5 makes an object in slot 9, it is
  // updated this frame; one made in slot 3 waits for the next.
  for (MZINTEGER n = 0; n <= BITMAX; ++n)
    if (bit_live(n)) update_object(n, bit_kind(n));
}
