// The play display: balls, paddle, launcher, safety line, score, health bar, spare balls, power-ups, keys, hoop front, gun sight and the low-health heartbeat.
#include "brellies/play/bplaydisplay.h"

#include <algorithm>
#include <cmath>

#include "brellies/play/bframe.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/core/bkinds.h"
#include "brellies/play/bgraphics.h"
#include "brellies/play/blevelend.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bpickups.h"
#include "brellies/files/bplayer.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/rules/bscore.h"
#include "brellies/files/bsprites.h"
#include "brellies/rules/btiles.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mzround.h"
#include "quelso2/qcolour.h"
#include "quelso2/qpresent.h"

// Draws the moving parts and the status display of play into VIDEO123 and turns low paddle health
// into a pulsing red tint. The draw methods do nothing without VIDEO123, but they also change the
// state of play: draw_balls_and_paddle ends the invincible time, and draw_score_and_health sets
// off the burst of a paddle without health. heartbeat keeps the pulse in TINTVAL2 and TINTDIR
// between calls and gives its result in TINTCOLOR and TINTVAL; restart_heartbeat begins the pulse
// afresh.
MZINTEGER SAFETYCOLOR = 0;
MZINTEGER TINTVAL2 = 0, TINTDIR = 1, TINTA = 0;

namespace {

const UnitState playdisplay_state(brellies_units(), SAFETYCOLOR, TINTVAL2, TINTDIR, TINTA);

double elapsed(TTIMER* t) { return t ? t->GETELAPSED() : 0.0; }

void sprite(MZINTEGER kind, MZINTEGER x, MZINTEGER y) {
  // A kind outside the table or without an image draws nothing, so callers need not check.
  if (kind >= 0 && kind <= SPRITEMAX && SPRITEP[kind]) SPRITEP[kind]->PASTE(VIDEO123, x, y);
}

// BALLS = -1 still shows the paddle, which covers the moment after the last ball was lost; in
// later phases the count does not matter.
bool with_paddle_shown() { return DEADPADDLEMODE == 0 && (BALLS >= -1 || LEVELMODE > PHASE_PLAY); }

void safety_line() {
  // The colour moves on even while the line is off, and wraps: 250 + 10 = 260 becomes 4.
  SAFETYCOLOR += 10;
  if (SAFETYCOLOR > 255) SAFETYCOLOR -= 256;
  if (SAFETYMODE != 1 || DEADPADDLEMODE != 0) return;
  const MZINTEGER shade[] = {85, 170, 0, 64, 128, 192};
  // Each of the six rows has its own offset into the same cycle: at SAFETYCOLOR = 200 the first
  // row gets (200 + 85) % 256 = 29.
  for (MZINTEGER k = 0; k < 6; ++k)
    VIDEO123->LINE(0, 445 + k, 639, 445 + k, VIDEO123->RGB(uint8_t((SAFETYCOLOR + shade[k]) % 256), 0, 0));
}

}  // namespace

bool paddle_visible() {
  // Blinks by the parity of twelfths of a second: at 0.25 s the value is 3 and the paddle shows,
  // at 0.33 s it is 4 and it is hidden.
  return INVINCIBLEPADDLE == 0 || std::lround(std::nearbyint(elapsed(INVINCIBLEPADDLETIMER) * 12)) % 2 == 1;
}

void draw_balls_and_paddle() {
  if (!VIDEO123) return;
  if (GAMELEVELMODE < MODE_ENEMY_INVASION)
    for (MZINTEGER b = 0; b <= BALLMAX; ++b) {
      if (!(BALLX[b] > -99)) continue;
      const MZINTEGER kind = FLAMEMODE == 1 ? (EXPLOSIVEMODE == 1 ? KIND_BALL_HOT_EXPLOSIVE : KIND_BALL_HOT)
                                            : (EXPLOSIVEMODE == 1 ? KIND_BALL_EXPLOSIVE : KIND_BALL);
      sprite(kind, MZINTEGER(BALLX[b]), MZINTEGER(BALLY[b]));
    }
  // Read once, before the invincible time may end below, so that paddle and launcher blink
  // together within a frame.
  const bool visible = paddle_visible();
  if (GAMELEVELMODE < MODE_TARGET_INVASION && visible && with_paddle_shown())
    sprite(PADDLESIZE == 120 ? KIND_PADDLE_WIDE : KIND_PADDLE, PADDLEX, PADDLEY);
  if (GAMELEVELMODE == MODE_TARGET_INVASION) {
    const MZINTEGER y = VIDEO123->MYHEIGHT - 20;
    sprite(KIND_GROUND_LEFT, 0, y);
    sprite(KIND_GROUND_MIDDLE, 210, y);
    sprite(KIND_GROUND_MIDDLE, 320, y);
    sprite(KIND_GROUND_RIGHT, 430, y);
  }
  if (INVINCIBLEPADDLE == 1 && elapsed(INVINCIBLEPADDLETIMER) > INVINCIBLETIME) INVINCIBLEPADDLE = 0;
  if (visible && DEADPADDLEMODE == 0 && MISSILEMODE == 1 && BALLS >= -1)
    sprite(KIND_MISSILE_LAUNCHER, PADDLEX + (PADDLESIZE - 10) / 2, PADDLEY);
  safety_line();
}

void draw_score_and_health() {
  if (!VIDEO123) return;
  SCOREDISPLAY = GAMELEVELMODE > MODE_CAMPAIGN ? QUICKSCORE : SCORE;
  QFXTEXT(VIDEO123, 1, 10, 452, COMMAINT(SCOREDISPLAY), 1);
  if (HEALTHSPRITE) HEALTHSPRITE->PASTE(VIDEO123, 350, 460);
  if (PADDLEHEALTH > 0)
    VIDEO123->BAR(353, 463, MZINTEGER(std::nearbyint(353 + PADDLEHEALTH * 93 / 100)), 472,
                  TCOLOUR(REALTOVIDEO(REALHSV(std::nearbyint(PADDLEHEALTH), 80, 80))));
  else
    destroy_dead_paddle();
  // At most nine icons are drawn, from x = 505 to 625, which keeps them on the screen however many
  // spares there are.
  for (MZINTEGER i = 1; i <= std::min<MZINTEGER>(BALLS, 9); ++i)
    sprite(GAMELEVELMODE >= MODE_ENEMY_INVASION ? KIND_SPARE_LIFE : KIND_BALL, 490 + 15 * i, 465);
  for (const PickupKind* row : kPowerUps) {
    const PowerUp& p = row->power_up;
    if (*p.flag != p.on) continue;
    // The added 1 keeps the countdown from showing 0 before time is up: with a duration of 10, 9.5
    // s elapsed gives 1.5, shown as 1.
    const MZINTEGER left = trunc_to_int(*p.duration + 1 - elapsed(*p.timer));
    QFXTEXT(VIDEO123, 2, 490, p.status_y, MZSTRING(p.status) + I2S(left), 1);
  }
  const struct {
    MZINTEGER count;
    const char* text;
    MZINTEGER y;
  } keys[] = {{REDKEY, " RED KEYS", 355}, {GREENKEY, " GREEN KEYS", 370}, {BLUEKEY, " BLUE KEYS", 385}};
  for (const auto& k : keys)
    if (k.count > 0) QFXTEXT(VIDEO123, 2, 50, k.y, I2S(k.count) + k.text, 1);
}

void draw_hoop_front_and_sight() {
  if (!VIDEO123) return;
  // Kept apart from the balls so that, pasted after them, the front of the hoop covers a ball
  // passing through.
  if (LEVELMODE == PHASE_HOOP) sprite(KIND_HOOP_FRONT, 510, 280);
  if ((GAMELEVELMODE == MODE_TARGET_INVASION || GAMELEVELMODE == MODE_DUCK_SHOOTING_RANGE) && paddle_visible() &&
      with_paddle_shown())
    sprite(GUNSIGHTKIND, PADDLEX, PADDLEY);
}

void heartbeat() {
  if (LEVELMODE != PHASE_PLAY) return;
  TIMAGE* screen = VIDEO() ? static_cast<TIMAGE*>(VIDEO()) : VIDEO123;
  if (screen) TINTCOLOR = screen->RGB(255, 0, 0);
  if (PADDLEHEALTH <= 0)
    PADDLEHEALTH = 0;
  else if (PADDLEHEALTH < 100)
    PADDLEHEALTH += 0.05;
  // The step grows with the damage and the time since the last beat: health 40 after 0.02 s gives
  // 60 * 0.02 * 12 = 14.4, so 14. At full health it is 0 and the pulse stands still.
  TINTA = MZINTEGER(std::nearbyint(std::nearbyint(100 - PADDLEHEALTH) * elapsed(BEATTIMER) * 12)) % 511;
  if (BEATTIMER) BEATTIMER->RESTART();
  TINTVAL2 += TINTDIR * TINTA;
  // The pulse turns round at 255 and at 0, and is clamped there so that a large step cannot
  // overshoot.
  if (TINTVAL2 > 255) {
    TINTVAL2 = 255;
    TINTDIR = -1;
  }
  if (TINTVAL2 < 0) {
    TINTVAL2 = 0;
    TINTDIR = 1;
  }
  // No tint from health 65 up. Below that the damage scales the pulse: health 40 at its peak gives
  // 25 * 255 / 65 = 98.
  TINTVAL = PADDLEHEALTH < 65 ? MZINTEGER(std::nearbyint(65 - PADDLEHEALTH)) * TINTVAL2 / 65 : 0;
}

void restart_heartbeat() {
  // Without the restart, the time since the last beat would enter the next one as a single large
  // step.
  if (BEATTIMER) BEATTIMER->RESTART();
  TINTDIR = 1;
  TINTVAL2 = 0;
}
