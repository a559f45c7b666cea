// The extra games' rules: the clock's lengths, the wave cycle, falling pickups by mode, the ship chance, ships and column waves on scripted draws, freeze, ducks, accuracy and the results texts.
#include <map>
#include <set>

#include "brellies/core/bmodes.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/objects/bpoolqueries.h"
#include "tests/gameextras/extras_fixture.h"

namespace gameextras {
namespace {

TEST_F(Extras, TheClockRunsItsLengthInFramesThenTheGameIsWon) {
  const struct {
    MZINTEGER speed, frames;
  } cases[] = {{5, 3600}, {3, 6000}, {1, 18000}};
  for (const auto& c : cases) {
    start(MODE_ENEMY_INVASION, c.speed, 1);
    EXPECT_EQ(LEFT, 1);
    EXPECT_EQ(CLOCKED, 0);
    MZINTEGER frames = 0;
    while (LEFT > 0 && frames <= 20000) {
      extra_clock();
      if (LEFT > 0) ++frames;
    }
    EXPECT_EQ(frames, c.frames) << "speed " << c.speed;
    EXPECT_EQ(CLOCKED, 1);
    EXPECT_EQ(GAMELEFT, GAMELEFTEND);
    extra_clock();
    EXPECT_EQ(GAMELEFT, GAMELEFTEND) << "the clock stands at its end";
  }
  // Lives gone: the clock stops where it was and the game is not clocked.
  start(MODE_ENEMY_INVASION, 5, 1);
  extra_clock();
  LEFT = 0;
  extra_clock();
  EXPECT_EQ(GAMELEFT, GAMELEFTSTART - 5);
  EXPECT_EQ(CLOCKED, 0);
  // A step that passes the end is held at it.
  start(MODE_ENEMY_INVASION, 7, 1);
  GAMELEFT = 2003;
  extra_clock();
  EXPECT_EQ(GAMELEFT, GAMELEFTEND);
  EXPECT_EQ(LEFT, 1);
}

TEST_F(Extras, TheWaveStrengthCyclesEveryNineSeconds) {
  EXPECT_EQ(SHIPCOMING, 1);
  advance(8.99);
  extra_wave_cycle();
  EXPECT_EQ(SHIPCOMING, 1);
  std::vector<MZINTEGER> seen;
  for (int i = 0; i < 6; ++i) {
    advance(i == 0 ? 0.02 : 9.01);
    extra_wave_cycle();
    seen.push_back(SHIPCOMING);
  }
  EXPECT_EQ(seen, (std::vector<MZINTEGER>{5, 4, 3, 2, 1, 5}));
  extra_wave_cycle();
  EXPECT_EQ(SHIPCOMING, 5) << "the timer was restarted";
}

TEST_F(Extras, FallingPickupsByDrawAndMode) {
  const struct {
    MZINTEGER r, invasion, shooting;  // kinds in 101 and in 102 and 103
  } cases[] = {{0, 93, 0},     {1, 91, 91},    {2, 91, 91},    {3, 0, 0},     {9, 0, 0},     {10, 85, 85},
               {19, 85, 85},   {20, 0, 0},     {129, 0, 0},    {130, 87, 0},  {131, 0, 0},   {149, 0, 0},
               {150, 89, 89},  {152, 89, 89},  {153, 0, 0},    {160, 94, 94}, {161, 0, 0},   {169, 0, 0},
               {170, 97, 97},  {175, 97, 97},  {176, 0, 0},    {399, 0, 0},   {3999, 0, 0}};
  for (const auto& c : cases) {
    for (MZINTEGER mode : {MODE_ENEMY_INVASION, MODE_TARGET_INVASION, MODE_DUCK_SHOOTING_RANGE}) {
      GAMELEVELMODE = mode;
      EXPECT_EQ(extra_pickup_kind(c.r), mode == MODE_ENEMY_INVASION ? c.invasion : c.shooting) << c.r << " in " << mode;
    }
  }
  // Drawn each frame from a range that shrinks with the clock; they fall from above the screen.
  for (MZINTEGER mode : {MODE_ENEMY_INVASION, MODE_TARGET_INVASION, MODE_DUCK_SHOOTING_RANGE}) {
    start(mode, 5, 1);
    GAMELEFT = GAMELEFTEND;  // a range of 400
    RANDSEED = 777;
    std::map<MZINTEGER, int> kinds;
    for (int frame = 0; frame < 8000; ++frame) {
      extra_pickups();
      for (const Made& m : made()) {
        ++kinds[m.kind];
        EXPECT_EQ(m.y, -20.0);
        EXPECT_GE(m.x, 0.0);
        EXPECT_LE(m.x, 599.0);
      }
      clear_objects();
    }
    std::set<MZINTEGER> expected = {91, 85, 89, 94, 97};
    if (mode == MODE_ENEMY_INVASION) expected.insert({93, 87});
    std::set<MZINTEGER> got;
    for (auto [k, n] : kinds) got.insert(k);
    EXPECT_EQ(got, expected) << mode;
    // About 24 draws in 400 drop one (10 points pickups in 400).
    EXPECT_NEAR(kinds[85], 8000 * 10 / 400, 60) << mode;
  }
  LEFT = 0;  // the game over: nothing falls
  for (int frame = 0; frame < 400; ++frame) extra_pickups();
  EXPECT_TRUE(made().empty());
}

TEST_F(Extras, TheShipChance) {
  const struct {
    MZINTEGER mode, gameleft, coming, ships, rapid, wave, difficulty, chance;
  } cases[] = {
      {MODE_ENEMY_INVASION, 20000, 1, 0, 0, 0, 1, 17},   // the start of a Quick Easy game: 66.7 / 4
      {MODE_ENEMY_INVASION, 18650, 5, 0, 0, 0, 1, 3},    // wave strength 5 after the first 9 seconds
      {MODE_ENEMY_INVASION, 20000, 1, 0, 1, 0, 1, 8},    // rapid fire halves it (8.33)
      {MODE_ENEMY_INVASION, 20000, 1, 0, 1, 2, 1, 17},   // but not during a column wave
      {MODE_TARGET_INVASION, 20000, 1, 0, 0, 0, 1, 67},   // Target Invasion: four times as rare
      {MODE_ENEMY_INVASION, 20000, 1, 10, 0, 0, 1, 67},  // 10 to 30 ships: as it is
      {MODE_ENEMY_INVASION, 20000, 1, 31, 0, 0, 1, 133}, // more than 30: twice
      {MODE_ENEMY_INVASION, 20000, 1, 61, 0, 0, 1, 267}, // more than 60: four times
      {MODE_ENEMY_INVASION, 20000, 1, 0, 0, 0, 3, 6},    // Hard: a third (5.56)
      {MODE_ENEMY_INVASION, 2000, 5, 0, 0, 0, 3, 2},     // never better than 1 in 2
  };
  for (const auto& c : cases) {
    clear_objects();
    for (MZINTEGER n = 0; n < c.ships; ++n) place(n, KIND_SHIP, 100, 100);
    GAMELEVELMODE = c.mode;
    GAMELEFT = c.gameleft;
    SHIPCOMING = c.coming;
    RAPIDMODE = c.rapid;
    GAMESHIPMODE = c.wave;
    SHIPDIFFICULTY = c.difficulty;
    EXPECT_EQ(ship_chance(), c.chance) << c.mode << " " << c.gameleft << " " << c.ships << " " << c.difficulty;
    EXPECT_EQ(MYA, c.chance);
  }
}

TEST_F(Extras, AShipAtARandomColumnThenAColumnWaveOfOneKind) {
  IX = 9;
  IY = 4;
  // Speed 30 + 50, a ship (1 in 17), column 7, kind 152, a wave of kind 139 (draw 12).
  ASSERT_TRUE(seed_draws({{100, 30}, {17, 0}, {16, 7}, {MZINTEGER(std::size(kShipKinds)), 1}, {5000, 12}}));
  extra_ships();
  EXPECT_EQ(SHIPSPEED, 80);
  EXPECT_EQ(made(), (std::vector<Made>{{152, 40 * 7 + 5, -20 + 2}}));
  EXPECT_EQ(sounds(), (std::vector<MZINTEGER>{5}));
  EXPECT_EQ(IX, 9) << "the cell globals are put back";
  EXPECT_EQ(IY, 4);
  ASSERT_EQ(GAMESHIPMODE, 3);
  const MZINTEGER column = GAMESHIPIX, frames = GAMESHIPMODECOUNTER;
  EXPECT_GE(column, 0);
  EXPECT_LE(column, 15);
  EXPECT_GE(frames, 50);
  EXPECT_LE(frames, 349);
  // The wave: ships of its kind in its column only, at the same speed, until its frames are up.
  clear_objects();
  int ships = 0;
  for (MZINTEGER f = 1; f <= frames; ++f) {
    extra_ships();
    for (const Made& m : made()) {
      EXPECT_EQ(m.kind, 139) << f;
      EXPECT_EQ(m.y, -20 + 3);
      EXPECT_EQ(m.x, 40 * column + 12);
      EXPECT_EQ(BITA[live_slots().front()], 80) << "the wave keeps the speed";
      ++ships;
    }
    clear_objects();
    EXPECT_EQ(GAMESHIPMODE, f < frames ? 3 : 0) << f;
  }
  EXPECT_GT(ships, 0);
  for (MZINTEGER s : sounds()) EXPECT_EQ(s, 16);
  // In Target Invasion the speed is a third.
  start(MODE_TARGET_INVASION, 5, 1);
  ASSERT_TRUE(seed_draws({{100, 31}, {67, 5}}));
  extra_ships();
  EXPECT_EQ(SHIPSPEED, 27);
  EXPECT_TRUE(made().empty());
}

// Each row's wave number is a draw that starts its wave, and the wave sends that row's ship from
// the wave's column.
TEST_F(Extras, EachRowsColumnWaveStartsOnItsDrawAndSendsItsShip) {
  for (const ShipKind& s : kShipKinds) {
    if (s.wave == 0) continue;
    start(MODE_ENEMY_INVASION, 5, 1);
    // Speed 50, a ship (1 in 17), column 0, the first row, the wave's draw.
    ASSERT_TRUE(seed_draws({{100, 0}, {17, 0}, {16, 0}, {MZINTEGER(std::size(kShipKinds)), 0},
                            {5000, (s.wave - 1) * 5}}))
        << s.name;
    extra_ships();
    ASSERT_EQ(GAMESHIPMODE, s.wave) << s.name;
    clear_objects();
    GAMESHIPMODECOUNTER = 10;
    const MZINTEGER column = GAMESHIPIX;
    ASSERT_TRUE(seed_draws({{ship_chance(), 0}})) << s.name;
    sounds();
    extra_ships();
    EXPECT_EQ(made(), (std::vector<Made>{{s.kind, 40.0 * column + s.start.x, -20.0 + s.start.y}})) << s.name;
    EXPECT_EQ(sounds(), std::vector<MZINTEGER>{s.sound}) << s.name;
  }
}

TEST_F(Extras, ShipsComeAboutOnceInTheirChanceAndNeverWhileFrozenOrAfterTheClock) {
  RANDSEED = 4321;
  std::map<MZINTEGER, int> kinds;
  const int frames = 17 * 400;
  for (int f = 0; f < frames; ++f) {
    GAMESHIPMODE = 0;  // no waves: the chance stays 1 in 17
    extra_ships();
    for (const Made& m : made()) {
      ++kinds[m.kind];
      EXPECT_LE(m.y, 3.0);
    }
    clear_objects();
  }
  int all = 0;
  for (auto [k, n] : kinds) {
    EXPECT_NE(ship_row(k), nullptr) << k;
    all += n;
  }
  EXPECT_EQ(kinds.size(), std::size(kShipKinds));
  EXPECT_NEAR(all, 400, 80);
  std::map<MZINTEGER, int> by_sound, want_by_sound;
  for (MZINTEGER s : sounds()) ++by_sound[s];
  for (const ShipKind& s : kShipKinds) want_by_sound[s.sound] += kinds[s.kind];
  for (const ShipKind& s : kShipKinds) EXPECT_EQ(by_sound[s.sound], want_by_sound[s.sound]) << s.name;
  for (int pass = 0; pass < 2; ++pass) {
    start(MODE_ENEMY_INVASION, 5, 1);
    if (pass == 0) FREEZEMODE = 1;
    else LEFT = 0;
    for (int f = 0; f < 1000; ++f) extra_ships();
    EXPECT_TRUE(made().empty()) << pass;
  }
}

TEST_F(Extras, FreezeEndsAtOnceWhenNoEnemyIsOnTheField) {
  const struct {
    MZINTEGER kind;
    double y;
    MZINTEGER freeze_after;
  } cases[] = {{0, 0, 0},        // nothing at all
               {57, 100, 1},     // a ship in the field
               {121, 0, 1},      // a duck at its top
               {57, -10, 0},     // above the screen
               {57, 430, 0},     // at the bottom line
               {94, 200, 0}};    // a pickup is no enemy
  for (const auto& c : cases) {
    clear_objects();
    if (c.kind) place(0, c.kind, 100, c.y);
    FREEZEMODE = 1;
    extra_freeze_check();
    EXPECT_EQ(FREEZEMODE, c.freeze_after) << c.kind << " at " << c.y;
  }
}

TEST_F(Extras, TheFirstDucksOfEachRow) {
  start(MODE_DUCK_SHOOTING_RANGE, 1, 1);
  for (TTIMER** t : {&DUCKTIMER, &DUCKTIMER2, &DUCKTIMER3}) rule_timer(*t)->RESTART();
  GAMELEFT = GAMELEFTEND;  // a duck 101 times in 400 once its row may send one
  advance(2.99);
  extra_ducks();
  EXPECT_TRUE(made().empty()) << "not before 3 seconds";
  advance(0.02);
  // Row 1 passes its draw, row 2 fails it, row 3 passes.
  ASSERT_TRUE(seed_draws({{400, 100}, {400, 101}, {400, 0}}));
  extra_ducks();
  std::vector<Made> ducks = made();
  ASSERT_EQ(ducks.size(), 2u);
  EXPECT_EQ(ducks[0], (Made{121, 640, 107}));
  EXPECT_EQ(ducks[1], (Made{121, 640, 361})) << "the third row's duck shows the first row's image";
  EXPECT_EQ(BITXV[live_slots()[1]], -4.0);
  clear_objects();
  ASSERT_TRUE(seed_draws({{400, 3}}));
  extra_ducks();
  EXPECT_EQ(made(), (std::vector<Made>{{122, -30, 234}})) << "row 2 from the left, its width outside";
  // Each row's timer was restarted by its duck: nothing for 3 seconds more.
  clear_objects();
  for (int f = 0; f < 89; ++f) {
    advance(1.0 / 30);
    extra_ducks();
  }
  EXPECT_TRUE(made().empty());
  // Frozen or over: none.
  advance(5.0);
  FREEZEMODE = 1;
  for (int f = 0; f < 200; ++f) extra_ducks();
  FREEZEMODE = 0;
  LEFT = 0;
  for (int f = 0; f < 200; ++f) extra_ducks();
  EXPECT_TRUE(made().empty());
}

TEST_F(Extras, TheResultsTexts) {
  const struct {
    MZINTEGER mode, speed, difficulty, clocked, gameleft;
    int64_t score;
    MZINTEGER count, missed;
    std::vector<ResultLine> lines;
  } cases[] = {
      {MODE_ENEMY_INVASION, 5, 1, 0, 20000, 0, 0, 0,
       {{40, 40, "Quick Easy Enemy Invasion"}, {40, 70, "you died"}, {40, 100, "0 percent completed"},
        {40, 160, "total score"}, {40, 200, "0"}, {40, 260, "laser accuracy"}, {40, 300, "NA percent"}}},
      {MODE_TARGET_INVASION, 3, 2, 0, 11000, 1234567, 3, 1,
       {{40, 40, "Moderate Medium Enemy Invasion Shooting Range"}, {40, 70, "you died"},
        {40, 100, "50 percent completed"}, {40, 160, "total score"}, {40, 200, "1,234,567"},
        {40, 260, "laser accuracy"}, {40, 300, "67 percent"}}},
      {MODE_DUCK_SHOOTING_RANGE, 1, 3, 1, 2000, 5000, 10, 10,
       {{40, 40, "Hard Duck Shooting Range"}, {40, 80, "you clocked the level"}, {40, 160, "total score"},
        {40, 200, "5,000"}, {40, 260, "laser accuracy"}, {40, 300, "0 percent"}}},
      {MODE_ENEMY_INVASION, 1, 3, 0, 2000, 0, 4, 0,
       {{40, 40, "Long Hard Enemy Invasion"}, {40, 70, "you died"}, {40, 100, "100 percent completed"},
        {40, 160, "total score"}, {40, 200, "0"}, {40, 260, "laser accuracy"}, {40, 300, "100 percent"}}},
  };
  for (const auto& c : cases) {
    GAMELEVELMODE = c.mode;
    SHIPGAMESPEED = c.speed;
    SHIPDIFFICULTY = c.difficulty;
    CLOCKED = c.clocked;
    GAMELEFT = c.gameleft;
    QUICKSCORE = c.score;
    ACCURACYCOUNT = c.count;
    ACCURACYNOT = c.missed;
    const std::vector<ResultLine> lines = extra_results_lines();
    ASSERT_EQ(lines.size(), c.lines.size()) << c.lines[0].text;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].x, c.lines[i].x) << c.lines[i].text;
      EXPECT_EQ(lines[i].y, c.lines[i].y) << c.lines[i].text;
      EXPECT_EQ(lines[i].text, c.lines[i].text);
    }
  }
}

}  // namespace
}  // namespace gameextras
