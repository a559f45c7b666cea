// The extra games: the clock, wave cycle, falling pickups, ships and ducks of the invasion games and the duck range, their results; the hoop round.
#include "brellies/play/bextragames.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "brellies/play/bbonustext.h"
#include "brellies/play/bframe.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/core/bkinds.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/core/bmodes.h"
#include "brellies/core/bpickupkinds.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/objects/bpoolqueries.h"
#include "brellies/core/breset.h"
#include "brellies/rules/bscore.h"
#include "brellies/objects/bshots.h"
#include "brellies/files/bsprites.h"
#include "brellies/play/bsweep.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8override.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qrandom.h"
#include "quelso2/qsound.h"
#include "quelso2/quelso2.h"

// Runs the timed games and the hoop round. In a timed game extra_game_step counts GAMELEFT down,
// and that one number also sets how often pickups, ships and ducks are drawn, so play grows denser
// as time runs out. LEFT says whether the game still runs; once it is 0 nothing new is sent, and
// CLOCKED tells the results whether the clock was beaten. start_extra_game must run first to reset
// these. The hoop round is separate: setup_hoop_round prepares it, then hoop_round_frame moves
// LEVELMODE between its phases.
MZINTEGER GAMELEFT = GAMELEFTSTART, SHIPGAMESPEED = 1;
MZINTEGER CLOCKED = 0;
MZINTEGER SHIPCOMING = 1;
MZINTEGER GAMESHIPMODE = 0, GAMESHIPIX = 0, GAMESHIPMODECOUNTER = 0;
double REAL1 = 0.0;
MZINTEGER MYA = 2;
MZINTEGER SHOTSOF = 0;

namespace {

const UnitState extras_state(brellies_units(), GAMELEFT, SHIPGAMESPEED, CLOCKED, SHIPCOMING, GAMESHIPMODE,
                             GAMESHIPIX, GAMESHIPMODECOUNTER, REAL1, MYA, SHOTSOF);

constexpr double kWaveSeconds = 9.0, kDuckSeconds = 3.0;
constexpr MZINTEGER kStrongestWave = 5;
// A ship sent at random starts each column wave with a chance of kWaveOdds in kWaveDraw.
constexpr MZINTEGER kWaveDraw = 5000, kWaveOdds = 5;

// The duck rows: kind, whether it starts left of the screen (else at its right edge), height, timer.
struct DuckRow {
  MZINTEGER kind;
  bool from_left;
  MZINTEGER y;
  TTIMER** timer;
};
const DuckRow kDuckRows[] = {{KIND_DUCK_ROW1, false, 107, &DUCKTIMER},
                             {KIND_DUCK_ROW2, true, 234, &DUCKTIMER2},
                             {KIND_DUCK_ROW3, false, 361, &DUCKTIMER3}};

constexpr MZINTEGER kHoopX = 510, kHoopY = 280;

// The coordinates passed are zeros: the caller must have put the ship's cell in IX and IY
// beforehand.
void send_ship(const ShipKind& s) {
  PLAYSOUND(s.sound, s.volume);
  NEWOBJ(s.kind, 0, 0, 0.0, 0.0, 0);
}

const char* length_word() {
  switch (SHIPGAMESPEED) {
    case 5: return "Quick";
    case 3: return "Moderate";
    case 1: return "Long";
    default: return "";
  }
}

const char* difficulty_word() {
  switch (SHIPDIFFICULTY) {
    case 1: return "Easy";
    case 2: return "Medium";
    case 3: return "Hard";
    default: return "";
  }
}

std::string results_title() {
  const std::string level = difficulty_word();
  if (GAMELEVELMODE == MODE_DUCK_SHOOTING_RANGE) return level + " Duck Shooting Range";
  std::string title = std::string(length_word()) + " " + level + " Enemy Invasion";
  if (GAMELEVELMODE == MODE_TARGET_INVASION) title += " Shooting Range";
  return title;
}

}  // namespace

bool extra_game_mode() { return GAMELEVELMODE >= MODE_ENEMY_INVASION && GAMELEVELMODE <= MODE_DUCK_SHOOTING_RANGE; }

void start_extra_game() {
  if (!extra_game_mode()) return;
  CLOCKED = 0;
  LEFT = 1;
  rule_timer(SHIPTIMER)->RESTART();
  SHIPCOMING = 1;
}

// SHIPCOMING divides the odds in ship_chance, so 5 is the densest wave and 1 the thinnest. It
// starts at 1, the first step takes it to 0, and that wraps to 5, so a divisor of 0 is not left
// behind.
void extra_wave_cycle() {
  TTIMER* t = rule_timer(SHIPTIMER);
  if (t->GETELAPSED() <= kWaveSeconds) return;
  --SHIPCOMING;
  t->RESTART();
  if (SHIPCOMING < 1) SHIPCOMING = kStrongestWave;
}

// At speed 3 the 18000 units last 6000 frames; the frame after that finds the clock at its end,
// clears LEFT and sets CLOCKED. The last test catches a step that overshoots, such as 2001 - 5 =
// 1996, which becomes 2000.
void extra_clock() {
  if (LEFT > 0) {
    if (GAMELEFT > GAMELEFTEND) {
      GAMELEFT -= SHIPGAMESPEED;
    } else {
      LEFT = 0;
      CLOCKED = 1;
    }
  }
  if (GAMELEFT < GAMELEFTEND) GAMELEFT = GAMELEFTEND;
}

MZINTEGER extra_pickup_kind(MZINTEGER R) {
  const bool with_paddle = GAMELEVELMODE < MODE_TARGET_INVASION;
  for (const PickupKind& p : kPickupKinds) {
    const ExtraDrop& d = p.extra_drop;
    // The first row whose range holds R decides. A paddle-only pickup in a game without a paddle
    // gives 0 at once, with no look at later rows.
    if (d.first >= 0 && R >= d.first && R <= d.last) return d.paddle_only && !with_paddle ? 0 : p.kind;
  }
  return 0;
}

void extra_pickups() {
  if (LEFT <= 0) return;
  // The draw shrinks from RANDOM(4000) at the start to RANDOM(400) at the end, so a fixed range of
  // draws below 400 comes up about ten times as often.
  const MZINTEGER kind = extra_pickup_kind(RANDOM(GAMELEFT / 5));
  if (kind != 0) NEWOBJ(kind, RANDOM(600), -20, 0.0, 0.0, 0);
}

void extra_freeze_check() {
  if (FREEZEMODE == 1 && SHIPCOUNTBELOWTOP() == 0) FREEZEMODE = 0;
}

// At the start, with wave 1, fewer than 10 ships and difficulty 1, REAL1 is 20000 / 300 / 4 =
// 16.67 and MYA 17; difficulty 3 makes that 5.56 and 6. Near the end in wave 5 the result falls
// below 1, and MYA stays at its floor of 2.
MZINTEGER ship_chance() {
  REAL1 = double(GAMELEFT) / 300.0 / SHIPCOMING;
  if (RAPIDMODE == 1 && GAMESHIPMODE == 0) REAL1 /= 2;
  if (GAMELEVELMODE == MODE_TARGET_INVASION) REAL1 *= 4;
  // The number of ships steers the odds against crowding: under 10 ships come four times as often,
  // from 10 to 30 nothing changes, from 31 to 60 they come half as often, and above 60 a quarter
  // as often.
  const MZINTEGER ships = SHIPCOUNT();
  if (ships < 10)
    REAL1 /= 4;
  else if (ships > 60)
    REAL1 *= 4;
  else if (ships > 30)
    REAL1 *= 2;
  REAL1 /= SHIPDIFFICULTY;
  const double rounded = std::nearbyint(REAL1);
  // The cap keeps the conversion to an integer in range however large the quotient gets.
  MYA = rounded > 2.0 ? MZINTEGER(std::fmin(rounded, 2147483647.0)) : 2;
  return MYA;
}

void extra_ships() {
  const OverrideScope ix(IX), iy(IY);
  ship_chance();
  if (LEFT > 0 && FREEZEMODE == 0) {
    if (GAMESHIPMODE == 0) {
      // Speeds are drawn from RANDOM(100) + 50 at the start, widening to RANDOM(460) + 50 at the
      // end. Nothing is drawn here during a column wave, so this function leaves the wave the
      // speed drawn in the frame that began it.
      SHIPSPEED = RANDOM((GAMELEFTSTART - GAMELEFT) / 50 + 100) + 50;
      if (GAMELEVELMODE == MODE_TARGET_INVASION) SHIPSPEED /= 3;
      if (RANDOM(MYA) == 0) {
        IX = RANDOM(16);
        IY = -1;
        send_ship(kShipKinds[RANDOM(MZINTEGER(std::size(kShipKinds)))]);
        const MZINTEGER r = RANDOM(kWaveDraw);
        if (r < kWaveOdds * ship_table::wave_count()) {
          // Each wave owns kWaveOdds consecutive draws, numbered from 1 because 0 means no wave: a
          // draw of 12 gives 12 / 5 + 1 = 3.
          GAMESHIPMODE = r / kWaveOdds + 1;
          GAMESHIPIX = RANDOM(16);
          GAMESHIPMODECOUNTER = RANDOM(300) + 50;
        }
      }
    } else {
      // The countdown comes before the launch, so in its last frame wave_ship is asked for mode 0;
      // a null answer sends no ship.
      if (--GAMESHIPMODECOUNTER <= 0) GAMESHIPMODE = 0;
      if (RANDOM(MYA) == 0 && wave_ship(GAMESHIPMODE)) {
        IX = GAMESHIPIX;
        IY = -1;
        send_ship(*wave_ship(GAMESHIPMODE));
      }
    }
  }
}

void extra_ducks() {
  if (LEFT <= 0 || FREEZEMODE != 0) return;
  for (const DuckRow& row : kDuckRows) {
    // A row has to wait out its timer before it draws at all. A draw of up to 100 then passes,
    // about 1 in 40 at the start (RANDOM(4000)) and 1 in 4 at the end (RANDOM(400)).
    if (rule_timer(*row.timer)->GETELAPSED() <= kDuckSeconds || RANDOM(GAMELEFT / 5) > 100) continue;
    const MZINTEGER w = SPRITEP[KIND_DUCK_ROW1] ? SPRITEP[KIND_DUCK_ROW1]->MYWIDTH : 0;
    NEWOBJ(row.kind, row.from_left ? -w : 640, row.y, 0.0, 0.0, 10);
  }
}

// The misses' share is truncated, so accuracy rounds up: 1 miss in 3 is 100 - 33 = 67. The early
// return avoids a division by zero, and the 64-bit product cannot overflow.
MZINTEGER accuracy_percent() {
  if (ACCURACYCOUNT == 0) return -1;
  return MZINTEGER(100 - int64_t{ACCURACYNOT} * 100 / ACCURACYCOUNT);
}

void draw_accuracy_line() {
  if (!VIDEO123 || !F1) return;
  const MZINTEGER a = accuracy_percent();
  const std::string value = a < 0 ? "NA" : I2S(int64_t{a}).str();
  F1->WRITEIMAGE(VIDEO123, 500, 445, MZSTRING("laser accuracy = " + value + "%"), QWHITE);
}

void extra_game_step() {
  if (!extra_game_mode()) return;
  extra_wave_cycle();
  // The clock goes before the pickups and ships, so the frame that runs it out sends nothing more.
  // The freeze check likewise precedes the ships, which can come again in the very frame that ends
  // the freeze.
  extra_clock();
  extra_pickups();
  extra_freeze_check();
  if (GAMELEVELMODE == MODE_DUCK_SHOOTING_RANGE)
    extra_ducks();
  else
    extra_ships();
  draw_accuracy_line();
}

std::vector<ResultLine> extra_results_lines() {
  std::vector<ResultLine> lines = {{40, 40, results_title()}};
  if (CLOCKED == 1) {
    lines.push_back({40, 80, "you clocked the level"});
  } else {
    // A clock stopped at 11000 has 9000 of 18000 units left, which gives 100 - 50 = 50 percent.
    const int64_t done = 100 - (int64_t{GAMELEFT} - GAMELEFTEND) * 100 / (GAMELEFTSTART - GAMELEFTEND);
    lines.push_back({40, 70, "you died"});
    lines.push_back({40, 100, I2S(done).str() + " percent completed"});
  }
  lines.push_back({40, 160, "total score"});
  lines.push_back({40, 200, COMMAINT(QUICKSCORE).str()});
  const MZINTEGER a = accuracy_percent();
  lines.push_back({40, 260, "laser accuracy"});
  lines.push_back({40, 300, a < 0 ? std::string("NA percent") : I2S(int64_t{a}).str() + " percent"});
  return lines;
}

void draw_extra_results() {
  if (!VIDEO123) return;
  for (const ResultLine& l : extra_results_lines()) QFXTEXT(VIDEO123, 1, l.x, l.y, MZSTRING(l.text), 1);
}

void paste_hoop_back() {
  if (SPRITEP[KIND_HOOP_BACK] && VIDEO123_2) SPRITEP[KIND_HOOP_BACK]->PASTE(VIDEO123_2, kHoopX, kHoopY);
}

void setup_hoop_round() {
  LEVELMODE = PHASE_HOOP;
  BALLHELD[0] = 1;
  BALLXV[0] = BALLYV[0] = 0.0;
  // -100 marks a ball as gone: the frame's loops take part only with balls whose x is above -99.
  for (MZINTEGER b = 1; b <= BALLMAX; ++b) BALLX[b] = -100.0;
  if (FORCEBONUSROUND == 1) FORCEBONUSROUND = 2;
  SHOTS = 0;
  SHOTSOF = 0;
  BALLS0 = BALLS;
  paste_hoop_back();
  IGNORENEXTS = true;
  // The ball is 12 pixels wide, so an offset of half the paddle less 6 centres it; a held ball
  // keeps this offset as the paddle moves.
  BLX[0] = PADDLESIZE / 2 - 6;
  BALLX[0] = PADDLEX + BLX[0];
  BALLY[0] = PADDLEY - 12;
  DEADPADDLEMODE = 0;
  PADDLEHEALTH = 100.0;
}

void hoop_round_frame() {
  // BALLHELD1 lags behind BALLHELD through the copies made in game_frame, so held there and free
  // here means the ball has just been thrown.
  if (LEVELMODE == PHASE_HOOP && BALLHELD1[0] == 1 && BALLHELD[0] == 0) {
    --BALLS;
    ++SHOTSOF;
  }
  const bool landed = BALLY[0] > 480.0 || BALLHELD[0] == 1;
  // BALLS counts spares, so the round ends below 0 and not at 0: starting with 2 it goes 1, 0, -1
  // and allows three throws. The last ball must land first, so it can still score.
  if ((LEVELMODE == PHASE_HOOP || LEVELMODE == PHASE_BASKET) && BALLS < 0 && landed) LEVELMODE = PHASE_ROUND_OVER;
  if (LEVELMODE == PHASE_BASKET && landed) LEVELMODE = PHASE_HOOP;
  // The round shows the level's bonus text in each of its frames; once it is over the
  // final wait shows it.
  if (LEVELMODE == PHASE_HOOP || LEVELMODE == PHASE_BASKET) DISPLAYBONUS1(0);
}
