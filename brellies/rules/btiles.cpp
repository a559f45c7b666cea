// Tile hit responses: what a hit does to the cell IX, IY for every tile kind, the release of a cell's hidden pickup and ship, and the hit-sound family.
#include "brellies/rules/btiles.h"

#include <algorithm>
#include <cmath>

#include "brellies/core/bsounds.h"
#include "brellies/rules/bblocks.h"
#include "brellies/files/bconfig.h"
#include "brellies/core/bkinds.h"
#include "brellies/core/bpickupkinds.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/files/blevelfile.h"
#include "brellies/objects/bobjects.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/core/btilekinds.h"
#include "mz8suite/mz8suite.h"
#include "mz8suite/mz8timer.h"
#include "quelso2/qrandom.h"
#include "quelso2/qsound.h"

MZINTEGER REDKEY = 0, GREENKEY = 0, BLUEKEY = 0;
TTIMER* TRAFFICLIGHTTIMER = nullptr;
TTIMER* BROWNSWITCHTIMER = nullptr;
void (*rule_sound_hook)(MZINTEGER SLOT, MZINTEGER VOL) = nullptr;

namespace {

void free_tile_timers() {
  MZFREECLASS(TRAFFICLIGHTTIMER);
  MZFREECLASS(BROWNSWITCHTIMER);
}

const UnitReset tiles_teardown(brellies_units(), free_tile_timers);
const UnitState tiles_state(brellies_units(), REDKEY, GREENKEY, BLUEKEY, rule_sound_hook);

// round(F x speed) + 35, at most CAP; the speed held finite so the rounding is defined.
MZINTEGER speed_volume(double XV, double YV, double F, MZINTEGER CAP) {
  double s = std::sqrt(XV * XV + YV * YV);
  if (!(s < 1000.0)) s = 1000.0;
  return std::min<MZINTEGER>(CAP, MZINTEGER(std::nearbyint(F * s)) + 35);
}

// The response's building blocks, on the cell IX, IY.
void advance() { CLEARBLOCK(0); }
void remove_tile() { CLEARBLOCK(2); }
void debris(MZINTEGER set, double XV, double YV) {
  NEWBIT(set, XV, YV);
  NEWBIT(set, XV, YV);
}
void dust(MZINTEGER set, uint8_t n, double XV, double YV) { NEWDUST(0, 0, XV, YV, set, n, true); }

// A light or switch steps on only when none of its kind was hit in the last 0.1 s.
void step_if_quiet(TTIMER*& slot) {
  TTIMER* timer = rule_timer(slot);
  if (timer->GETELAPSED() > 0.1) advance();
  timer->RESTART();
}

MZINTEGER& key_count(MZINTEGER lock) {
  if (lock == TILE_RED_LOCK) return REDKEY;
  if (lock == TILE_GREEN_LOCK) return GREENKEY;
  return BLUEKEY;
}

void play(TileSound sound, double XV, double YV) {
  switch (sound) {
    case TileSound::Hit: PLAYHITSOUND(XV, YV); break;
    case TileSound::Smash: PLAYSMASHSOUND(XV, YV); break;
    case TileSound::TrafficLight: PLAYTRAFFICLIGHTSSOUND(XV, YV); break;
    case TileSound::None: break;
  }
}

// The responses of the table's routines; true when the hitter bounces.
bool hit_block(const TileKind& T, bool heat, double XV, double YV) {
  play(T.sound, XV, YV);
  if (T.debris >= 0) debris(T.debris, XV, YV);
  if (T.dust >= 0) dust(T.dust, 4, XV, YV);
  advance();
  return !heat;
}

bool hit_three_hit(const TileKind& T, bool heat, double XV, double YV) {
  play(T.sound, XV, YV);
  switch (T.kind) {
    case TILE_THREE_HIT1:
      advance();
      if (heat) advance();
      dust(T.dust, 2, XV, YV);
      return true;
    case TILE_THREE_HIT2:
      advance();
      if (heat) {
        advance();
        dust(T.dust, 4, XV, YV);
      }
      dust(T.dust, 2, XV, YV);
      return true;
    default:
      dust(T.dust, 4, XV, YV);
      advance();
      return !heat;
  }
}

bool hit_bell(const TileKind& T, bool heat, double XV, double YV) {
  play(T.sound, XV, YV);
  rule_sound(BELLSOUND, 75);
  if (T.kind == TILE_BELL3) {
    dust(T.dust, 4, XV, YV);
    advance();
    return !heat;
  }
  advance();
  if (heat) {
    advance();
    if (T.kind == TILE_BELL2) dust(T.dust, 4, XV, YV);
  }
  return true;
}

bool hit_solid(const TileKind& T, bool heat, double XV, double YV) {
  switch (T.kind) {
    case TILE_SOLID:
      if (heat) {
        advance();
        advance();
        play(T.sound, XV, YV);
      } else {
        play(T.sound, XV, YV);
        PLAYSOLIDSOUND(XV, YV);
      }
      return true;
    case TILE_SOLID_DAMAGED1:
      advance();
      play(T.sound, XV, YV);
      return true;
    default:
      advance();
      play(T.sound, XV, YV);
      return !heat;
  }
}

// Heat burns a hazard, light or switch away at once.
bool burn(bool heat, double XV, double YV) {
  if (!heat) return false;
  remove_tile();
  PLAYHITSOUND(XV, YV);
  return true;
}

bool hit_hazard(bool heat, double XV, double YV) {
  if (burn(heat, XV, YV)) return false;
  if (BALL >= 0 && BALL <= BALLMAX)
    NEWOBJ(KIND_EXPLOSION, trunc_position(BALLX[BALL]) - 19, trunc_position(BALLY[BALL]) - 19, 0, 0, 0);
  if (DEADPADDLEMODE == 0 && INVINCIBLEPADDLE == 0) PADDLEHEALTH -= 40.0;
  rule_sound(EXPLOSIONSOUND, 100);
  return true;
}

bool hit_bomb(const TileKind& T, bool heat, double XV, double YV) {
  play(T.sound, XV, YV);
  rule_sound(EXPLOSIONSOUND, 100);
  advance();
  EXPLODEAT(1, IX, IY, 3);
  return !heat;
}

bool hit_traffic_light(const TileKind& T, bool heat, double XV, double YV) {
  if (burn(heat, XV, YV)) return false;
  play(T.sound, XV, YV);
  step_if_quiet(TRAFFICLIGHTTIMER);
  return true;
}

bool hit_brown_switch(const TileKind& T, bool heat, double XV, double YV) {
  if (burn(heat, XV, YV)) return false;
  play(T.sound, XV, YV);
  PLAYBROWNSWITCHSOUND(XV, YV);
  step_if_quiet(BROWNSWITCHTIMER);
  return true;
}

bool hit_detonator(const TileKind& T, bool heat) {
  EXPLODEALLOF(T.kind - TILE_DETONATOR1 + TILE_CHARGE1);
  rule_sound(DETONATORSOUND, 60);
  advance();
  return !heat;
}

bool hit_charge(const TileKind& T, double XV, double YV) {
  if (EXPLODINGAT) {
    remove_tile();
    EXPLODEAT(0, IX, IY, 1);
    PLAYHITSOUND(XV, YV);
    return false;
  }
  play(T.sound, XV, YV);
  return true;
}

bool hit_lock(const TileKind& T, bool heat, double XV, double YV) {
  MZINTEGER& keys = key_count(T.kind);
  if (keys == 0 && LEFT > 0) {
    play(T.sound, XV, YV);
    PLAYSOLIDSOUND(XV, YV);
    return true;
  }
  --keys;  // also from 0 once no tile is left to break: the count may go below 0
  play(T.sound, XV, YV);
  rule_sound(OPENLOCKSOUND, 80);
  CLEARKEYS(T.kind);
  return !heat;
}

// The response of the cell's kind, through its row's routine; true when the hitter bounces.
bool respond(MZINTEGER kind, double XV, double YV) {
  const TileKind* t = tile_kind(kind);
  if (!t) return false;
  const bool heat = FLAMEMODE != 0;
  switch (t->routine) {
    case TileRoutine::None: return false;
    case TileRoutine::Empty: return false;  // only a pickup lying in the cell is released (below)
    case TileRoutine::Block: return hit_block(*t, heat, XV, YV);
    case TileRoutine::ThreeHit: return hit_three_hit(*t, heat, XV, YV);
    case TileRoutine::Bell: return hit_bell(*t, heat, XV, YV);
    case TileRoutine::Solid: return hit_solid(*t, heat, XV, YV);
    case TileRoutine::Hazard: return hit_hazard(heat, XV, YV);
    case TileRoutine::Bomb: return hit_bomb(*t, heat, XV, YV);
    case TileRoutine::TrafficLight: return hit_traffic_light(*t, heat, XV, YV);
    case TileRoutine::BrownSwitch: return hit_brown_switch(*t, heat, XV, YV);
    case TileRoutine::Detonator: return hit_detonator(*t, heat);
    case TileRoutine::Charge: return hit_charge(*t, XV, YV);
    case TileRoutine::Lock: return hit_lock(*t, heat, XV, YV);
  }
  return false;
}

// The cell is empty: its hidden pickup falls and its hidden ship takes off.
void release() {
  MZINTEGER pickup = SPOT2[IX][IY];
  // A random pickup turns into one of the kinds its table marks for the draw.
  if (pickup == KIND_RANDOM_PICKUP) pickup = kRandomDraw[size_t(RANDOM(MZINTEGER(kRandomDraw.size())))];
  // A value from the level file that names no pickup makes nothing.
  if (pickup_kind(pickup)) NEWOBJ(pickup, 40 * IX, 20 * IY, 0, 0, 0);
  const bool shown = SPOT2[IX][IY] != 0 && SPOT3[IX][IY] == 0;
  // Its picture goes with it: the empty cell's pickup cleared and redrawn where it was drawn.
  if (shown) CLEARBLOCK(1);
  SPOT2[IX][IY] = 0;

  // A value that names no ship's row sends nothing.
  const ShipKind* ship = ship_row(SPOT4[IX][IY]);
  if (ship && SHIPMODE > SHIPS_NONE) {
    rule_sound(ship->sound, ship->volume);
    NEWOBJ(ship->kind, 0, 0, 0, 0, 0);
  }
  SPOT4[IX][IY] = 0;
}

}  // namespace

void rule_sound(MZINTEGER SLOT, MZINTEGER VOL) {
  if (rule_sound_hook)
    rule_sound_hook(SLOT, VOL);
  else
    PLAYSOUND(SLOT, VOL);
}

void PLAYHITSOUND(double XV, double YV) { rule_sound(HITSOUND, speed_volume(XV, YV, 4.0, 73)); }
void PLAYSOLIDSOUND(double XV, double YV) { rule_sound(SOLIDSOUND, speed_volume(XV, YV, 3.0, 68)); }
void PLAYSMASHSOUND(double XV, double YV) { rule_sound(SMASHSOUND, speed_volume(XV, YV, 4.0, 93)); }
void PLAYTRAFFICLIGHTSSOUND(double XV, double YV) {
  rule_sound(TRAFFICLIGHTSOUND, speed_volume(XV, YV, 4.0, 93));
}
void PLAYBROWNSWITCHSOUND(double, double) { rule_sound(BROWNSWITCHSOUND, 65); }

HeatScope::HeatScope() : OverrideScope(FLAMEMODE, 1) {}

bool CHECKSPOT(double XV, double YV) {
  if (IX < 0 || IX > 15 || IY < 0 || IY > 14) return false;
  if (EXPLOSIVEMODE != 0) {
    if (SPOT[IX][IY] == 0) return false;
    rule_sound(EXPLOSIONSOUND, 100);
    EXPLODEAT(1, IX, IY, 1);
    return FLAMEMODE == 0;
  }
  if (SPOT[IX][IY] != 0) SPAWNBALLS(BALL);
  const bool bounce = respond(SPOT[IX][IY], XV, YV);
  if (SPOT[IX][IY] == 0) release();
  return bounce;
}
