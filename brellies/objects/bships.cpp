// Enemy ships: the four families' movement, ramming the paddle, the screen edges and the bottom line.
#include "brellies/objects/bships.h"

#include <algorithm>
#include <cmath>

#include "brellies/core/bsounds.h"
#include "brellies/objects/bfloaters.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/rules/bhues.h"
#include "brellies/core/bkinds.h"
#include "brellies/core/bmodes.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bobjpass.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/rules/bscore.h"
#include "quelso2/qrandom.h"
#include "quelso2/qsound.h"
#include "mz8suite/mzround.h"

namespace {

// The row KIND moves by; a kind of no row's family moves as the first tumbling row.
const ShipKind& row_of(MZINTEGER KIND) {
  if (const ShipKind* s = ship_family_row(KIND)) return *s;
  for (const ShipKind& s : kShipKinds)
    if (s.family == ShipFamily::Tumbling) return s;
  return kShipKinds[0];
}

MZINTEGER paddle_middle() { return PADDLEX + PADDLESIZE / 2; }

void move_diving(MZINTEGER N) {
  BITY[N] += BITYV[N] * BITA[N] / 100;
  BITX[N] += (BITXV[N] - 10) * 0.5;
  if (BITYV[N] < 2.5) BITYV[N] += 0.02;
  BITXV[N] += BITZV[N];
  if (BITZV[N] == 0 && RANDOM(12) == 0) {
    if (BITX[N] + 15 < paddle_middle()) BITZV[N] = 0.2;
    else if (BITX[N] + 15 > paddle_middle()) BITZV[N] = -0.2;
  }
  if (BITXV[N] > 15) {
    BITXV[N] = 15;
    BITZV[N] = 0;
  }
  if (BITXV[N] < 5) {
    BITXV[N] = 5;
    BITZV[N] = 0;
  }
}

// Drifting and hunting ships sink to their top fall speed and steer sideways.
void sink_and_slide(MZINTEGER N, double top_speed) {
  if (BITYV[N] < top_speed) BITYV[N] += 0.02;
  BITY[N] += BITYV[N] * BITA[N] / 100;
  BITX[N] += BITXV[N];
}

void slide(MZINTEGER N) { BITXV[N] = std::clamp(BITXV[N] + BITZV[N], -2.0, 2.0); }

// The image facing the way it slides, one of the row's turn images a side.
void face(MZINTEGER N, const ShipImages& im) {
  const MZINTEGER first = BITXV[N] < 0 ? im.left : im.right;
  BITZ[N] = im.turn > 1 ? first + RANDOM(im.turn) : first;
}

void move_drifting(MZINTEGER N, const ShipKind& s) {
  sink_and_slide(N, 1.2);
  if (RANDOM(50) == 0) BITZV[N] = (RANDOM(61) - 30) / 300.0;
  slide(N);
  face(N, s.images);
}

void move_hunting(MZINTEGER N, const ShipKind& s) {
  sink_and_slide(N, 2.0);
  if (RANDOM(50) == 0) {
    if (BITX[N] < paddle_middle()) BITZV[N] = (RANDOM(30) + 1) / 300.0;
    else if (BITX[N] > paddle_middle()) BITZV[N] = (RANDOM(30) - 30) / 300.0;
  }
  slide(N);
  face(N, s.images);
}

void move_tumbling(MZINTEGER N, const ShipKind& s) {
  if (BITYV[N] < 0.8) BITYV[N] += 0.02;
  BITX[N] += BITXV[N];
  BITY[N] += BITYV[N] * BITA[N] / 100;
  BITZ[N] += BITZV[N];
  if (RANDOM(50) == 0) BITXV[N] = (RANDOM(61) - 30) / 10.0;
  if (bit_kind(N) > s.last) BITZ[N] -= s.last - s.kind + 1;
}

// The push back from an edge: toward the left when LEFTWARD.
void push(MZINTEGER N, ShipFamily f, bool leftward) {
  const double s = leftward ? -1 : 1;
  switch (f) {
    case ShipFamily::Diving: BITZV[N] = 0.2 * s; break;
    case ShipFamily::Tumbling: BITXV[N] = 0.5 * s; break;
    default: BITZV[N] = 0.1 * s; break;
  }
}

// Damage, an explosion centred on the ship moving on with it, the sound, removal.
void blow_up(MZINTEGER N, MZINTEGER KIND, ShipFamily f, MZINTEGER image) {
  SHIPDAMAGE(ship_damage(KIND));
  const double xv = f == ShipFamily::Diving ? (BITXV[N] - 10) * 0.5 : BITXV[N];
  explode_centred(N, image, xv, BITYV[N]);
  PLAYSOUND(EXPLOSIONSOUND, 100);
  remove_object(N);
}

bool paddle_can_be_hurt() { return DEADPADDLEMODE == 0 && INVINCIBLEPADDLE == 0; }

}  // namespace

MZINTEGER ship_image(MZINTEGER N) {
  const MZINTEGER k = bit_kind(N);
  const ShipKind* s = ship_family_row(k);
  if (s && s->family == ShipFamily::Diving) return s->kind + trunc_to_int(BITXV[N] - 10);
  return k;
}

MZINTEGER ship_damage(MZINTEGER KIND) {
  switch (row_of(KIND).family) {
    case ShipFamily::Diving: return 40;
    case ShipFamily::Drifting: return 30;
    case ShipFamily::Hunting: return 60;
    default: return 50;
  }
}

void update_ship(MZINTEGER N, MZINTEGER KIND) {
  const ShipKind& s = row_of(KIND);
  const ShipFamily f = s.family;
  if (FREEZEMODE == 0) {
    switch (f) {
      case ShipFamily::Diving: move_diving(N); break;
      case ShipFamily::Drifting: move_drifting(N, s); break;
      case ShipFamily::Hunting: move_hunting(N, s); break;
      case ShipFamily::Tumbling: move_tumbling(N, s); break;
    }
  }
  // The image after the move, which the paddle, the edges and the drawing all take.
  const MZINTEGER k = ship_image(N);
  if (FREEZEMODE == 0 && paddle_can_be_hurt() && GAMELEVELMODE < MODE_TARGET_INVASION &&
      box_overlaps(N, k, PADDLEX, PADDLEY, PADDLEX + PADDLESIZE, PADDLEY + PADDLEHEIGHT)) {
    blow_up(N, KIND, f, k);
    return;
  }
  const MZINTEGER w = sprite_w(k), h = sprite_h(k);
  if (BITX[N] > 639 - w) {
    BITX[N] = 639 - w;
    push(N, f, true);
  } else if (BITX[N] < 0) {
    BITX[N] = 0;
    push(N, f, false);
  }
  if (paddle_can_be_hurt() && GAMELEVELMODE >= MODE_TARGET_INVASION) {
    if (std::trunc(BITY[N]) + h >= 460) {
      blow_up(N, KIND, f, k);
      return;
    }
  } else if (std::trunc(BITY[N]) >= 480) {
    if (LEVELMODE != PHASE_PLAY) {
      remove_object(N);
      return;
    }
    BITY[N] = -h;
  }
  if (s.start.hues > 0) {
    const MZINTEGER variant = s.images.variants + (k - s.kind) + (s.last - s.kind + 1) * trunc_to_int(BITAV[N]);
    refresh_ship_hues(variant, variant);
    paste_sprite(variant, BITX[N], BITY[N]);
  } else
    paste_sprite(k, BITX[N], BITY[N]);
}
