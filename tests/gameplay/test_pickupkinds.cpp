// The pickup kinds' table walked kind by kind against what the game does with each: the catch and its text, a power-up's flag, timer, durations, expiry, pause, status line and resets, the random draw, the level end's wait, the level source's legend and checks, the editor's palette.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "brellies/core/bmodes.h"
#include "brellies/core/bpickupkinds.h"
#include "brellies/core/breset.h"
#include "brellies/editor/bpalette.h"
#include "brellies/objects/bfloaters.h"
#include "brellies/objects/bobjpass.h"
#include "brellies/objects/bpoolqueries.h"
#include "brellies/play/bframe.h"
#include "brellies/play/blevelend.h"
#include "brellies/play/bplaydisplay.h"
#include "brellies/program/bflow.h"
#include "content/lib/levels.h"
#include "quelso2/qpresent.h"
#include "quelso2/qrandom.h"
#include "tests/gameplay/play_fixture.h"
#include "tests/support/object_slots.h"

using namespace gameplay;

namespace {

// Tests in this fixture begin in a freshly started custom level with an empty object pool, so
// fixed slots such as 0 and 7 are free and a scan of the pool finds just what the test caused.
class PickupTable : public Play {
 protected:
  void SetUp() override {
    Play::SetUp();
    start(MODE_CUSTOM_LEVEL, true);
    clear_objects();
  }
  // Every power-up's flag at its off value.
  static bool all_off() {
    // The comparison is with the row's own off value, not with zero, because a row states both of
    // its flag's values.
    return std::all_of(kPowerUps.begin(), kPowerUps.end(),
                       [](const PickupKind* p) { return *p->power_up.flag == p->power_up.off; });
  }
  static void all_on() {
    // The row holds the address of the timer pointer, hence the double dereference. Restarting the
    // timer along with the flag matters: a flag set beside an old timer could count as already run
    // out.
    for (const PickupKind* p : kPowerUps) {
      *p->power_up.flag = p->power_up.on;
      (*p->power_up.timer)->RESTART();
    }
  }
  // A pickup of KIND falling onto the middle of the paddle, caught by one pass.
  static void catch_one(MZINTEGER kind) {
    // Besides freeing slot 0, this drops the floating text of an earlier catch, so texts()
    // afterwards reports this catch alone.
    clear_objects();
    place_object(0, kind, PADDLEX + PADDLESIZE / 2 - 10, PADDLEY - 12, 0, 2.0);
    SETBITS();
  }
  // The floating texts in the pool, by value.
  static std::vector<int64_t> texts() {
    std::vector<int64_t> out;
    // BITMAX is itself a slot, so the bound is inclusive. Repeated values are kept, which lets a
    // comparison with a one-element list fail when a text appears twice.
    for (MZINTEGER n = 0; n <= BITMAX; ++n)
      if (bit_live(n) && bit_kind(n) == KIND_FLOATING_TEXT) out.push_back(BITB[n]);
    return out;
  }
  // Whether the screen, cleared before the display, shows anything in rows Y1 to Y2 right of x 490.
  static bool shown_in(MZINTEGER y1, MZINTEGER y2, TCOLOUR bg) {
    // Both row bounds are inclusive, and the scan stops at the first pixel that differs. Something
    // drawn in exactly the colour BG would go unnoticed.
    for (MZINTEGER y = y1; y <= y2; ++y)
      for (MZINTEGER x = 490; x < 640; ++x)
        if (VIDEO123->GETPIXEL(x, y) != bg) return true;
    return false;
  }
};

// The list of power-ups is built from the rows' durations; a catch switches on a row's flag.
TEST(PickupRows, ARowHasAFlagExactlyWhenItHasADurationAndIsListedAsAPowerUp) {
  for (const PickupKind& p : kPickupKinds) {
    // kPowerUps holds pointers into kPickupKinds, so membership is decided by address. The loop
    // must take the rows by reference, since a copy would never be found.
    const bool listed = std::find(kPowerUps.begin(), kPowerUps.end(), &p) != kPowerUps.end();
    EXPECT_EQ(p.power_up.flag != nullptr, p.power_up.seconds > 0) << p.kind;
    EXPECT_EQ(p.power_up.flag != nullptr, listed) << p.kind;
    // Tests that walk kPowerUps dereference the timer and the duration without a check, so a row
    // with a flag needs both pointers.
    if (p.power_up.flag) {
      EXPECT_NE(p.power_up.timer, nullptr) << p.kind;
      EXPECT_NE(p.power_up.duration, nullptr) << p.kind;
      EXPECT_GT(p.power_up.extra_seconds, 0) << p.kind;
    }
  }
}

// The game's values written out, apart from the rows, so that a wrong value in a row fails here
// even where the tests that walk the rows take it as right.
TEST(PickupRows, HoldTheGamesValuesWrittenOut) {
  struct Timed {
    MZINTEGER kind;
    const char* status;
    MZINTEGER status_y, seconds, extra_seconds;
  };
  const Timed timed[] = {
      {KIND_EXPLOSIVES, "EXPLOSIVES ", 340, 10, 10},  {KIND_RAPID_FIRE, "RAPID FIRE ", 355, 60, 15},
      {KIND_SAFETY, "SAFETY ", 370, 30, 30},          {KIND_SIZE_UP, "SIZE UP ", 385, 60, 20},
      {KIND_HEAT, "HEAT ", 400, 10, 10},              {KIND_FREEZE_ENEMIES, "FREEZE ENEMIES ", 415, 30, 10},
      {KIND_MULTIBALL, "MULTIPLIER ", 415, 15, 15},   {KIND_MISSILES, "MISSILES ", 430, 10, 10},
  };
  std::set<MZINTEGER> want_timed, got_timed;
  for (const Timed& t : timed) {
    want_timed.insert(t.kind);
    // The lookup is asserted rather than expected, because the lines after it read through the
    // pointer.
    const PickupKind* p = pickup_row(t.kind);
    ASSERT_NE(p, nullptr) << t.kind;
    EXPECT_STREQ(p->power_up.status, t.status) << t.kind;
    EXPECT_EQ(p->power_up.status_y, t.status_y) << t.kind;
    EXPECT_EQ(p->power_up.seconds, t.seconds) << t.kind;
    EXPECT_EQ(p->power_up.extra_seconds, t.extra_seconds) << t.kind;
  }
  for (const PickupKind* p : kPowerUps) got_timed.insert(p->kind);
  // The loop over the literal table cannot notice a power-up missing from that table. Comparing
  // the two sets does, so a new timed kind has to be written here as well.
  EXPECT_EQ(got_timed, want_timed);

  struct Caught {
    MZINTEGER kind;
    MZINTEGER points;
    char legend;
    bool awaited;
  };
  const Caught caught[] = {
      {KIND_POINTS, 10, '$', true},        {KIND_MULTIBALL, 0, 'm', false},       {KIND_SIZE_UP, 0, 's', false},
      {KIND_HEAT, 0, 'h', false},          {KIND_INSTANT_DEATH, 0, '!', false},   {KIND_SAFETY, 0, 'f', false},
      {KIND_FREEZE_ENEMIES, 0, 'z', false}, {KIND_MISSILES, 0, 'M', false},       {KIND_RAPID_FIRE, 0, 'F', false},
      {KIND_EXTRA_LIFE, 0, '+', true},     {KIND_RANDOM_PICKUP, 0, '?', true},    {KIND_EXPLOSIVES, 0, 'X', false},
      {KIND_BIG_POINTS, 20, 'W', true},    {KIND_RED_KEY, 0, 'r', false},         {KIND_GREEN_KEY, 0, 'g', false},
      {KIND_BLUE_KEY, 0, 'b', false},
  };
  std::set<MZINTEGER> want_awaited, got_awaited;
  for (const Caught& c : caught) {
    if (c.awaited) want_awaited.insert(c.kind);
    const PickupKind* p = pickup_row(c.kind);
    ASSERT_NE(p, nullptr) << c.kind;
    EXPECT_EQ(p->points, c.points) << c.kind;
    EXPECT_EQ(p->legend, c.legend) << c.kind;
  }
  for (const PickupKind& p : kPickupKinds)
    if (p.awaited) got_awaited.insert(p.kind);
  EXPECT_EQ(got_awaited, want_awaited);
  // Comparing through the constants' names would miss a changed number. The numbers matter because
  // level files store pickups by value, as the replay test's files do with 85 and 97.
  EXPECT_EQ(want_awaited, (std::set<MZINTEGER>{85, 94, 95, 97}));
}

TEST_F(PickupTable, EachCatchShowsTheTextOfItsRowAndSwitchesOnOnlyItsOwnPowerUp) {
  for (const PickupKind& p : kPickupKinds) {
    switch_off_power_ups();
    // This ages the timers by five seconds, so that an elapsed time below 0.5 after the catch can
    // only come from a restart.
    advance(5.0);
    catch_one(p.kind);
    ASSERT_FALSE(bit_live(0)) << p.kind << " is not caught";
    // Points take precedence over a code: a row worth 20 with a level unit of 5 would show 100.
    // Without points the code itself is the text's value, and a silent row or one without a code
    // leaves the list empty.
    std::vector<int64_t> want;
    if (p.points != 0)
      want = {p.points * level_points_unit()};
    else if (p.code != 0 && !p.silent)
      want = {p.code};
    EXPECT_EQ(texts(), want) << p.kind;
    // For a row without a flag, such as a key, no entry equals &p, so the loop then demands that
    // all the flags are off.
    for (const PickupKind* q : kPowerUps) {
      const PowerUp& u = q->power_up;
      EXPECT_EQ(*u.flag, q == &p ? u.on : u.off) << p.kind << ": the flag of " << q->kind;
      if (q == &p) {
        EXPECT_LT((*u.timer)->GETELAPSED(), 0.5) << p.kind << ": its timer restarts";
      }
    }
  }
}

TEST_F(PickupTable, TheNamesOfTheRowsShowInFloatingTextsByMode) {
  std::set<MZINTEGER> codes;
  for (const PickupKind& p : kPickupKinds) {
    if (p.code == 0) continue;
    // Names and points share one value in a floating text. Codes below zero keep a name from being
    // read as a score, and the set's insert reports a code used twice.
    EXPECT_LT(p.code, 0) << p.kind;
    EXPECT_TRUE(codes.insert(p.code).second) << p.kind;
    for (MZINTEGER mode : {MODE_CAMPAIGN, MODE_SHOOT_THE_HOOP, MODE_ENEMY_INVASION, MODE_DUCK_SHOOTING_RANGE}) {
      GAMELEVELMODE = mode;
      // The test relies on the order of the mode constants: the alternative name applies from
      // MODE_ENEMY_INVASION upwards, and a row without one keeps its usual name in those modes
      // too.
      const bool extras = p.name_extras && mode >= MODE_ENEMY_INVASION;
      EXPECT_EQ(floating_text(p.code).str(), extras ? p.name_extras : p.name) << p.kind << " in " << mode;
    }
  }
  // A negative value no row names shows nothing.
  for (int64_t b = -1; b >= -40; --b)
    if (!codes.count(MZINTEGER(b))) {
      EXPECT_EQ(floating_text(b).str(), "") << b;
    }
}

TEST_F(PickupTable, EachPowerUpLastsItsRowsDurationAndOneSecondMore) {
  struct Mode {
    MZINTEGER mode;
    bool extra;
  };
  for (const Mode& m : {Mode{MODE_CUSTOM_LEVEL, false}, Mode{MODE_SHOOT_THE_HOOP, false},
                        Mode{MODE_ENEMY_INVASION, true}, Mode{MODE_DUCK_SHOOTING_RANGE, true}}) {
    GAMELEVELMODE = m.mode;
    LEVELMODE = 0;
    // The durations depend on the game mode, so they are set again after the mode changes and
    // before a row's duration is read.
    set_powerup_durations();
    for (const PickupKind* p : kPowerUps) {
      const PowerUp& u = p->power_up;
      EXPECT_EQ(*u.duration, m.extra ? u.extra_seconds : u.seconds) << p->kind << " in " << m.mode;
      switch_off_power_ups();
      *u.flag = u.on;
      (*u.timer)->RESTART();
      // The two steps straddle the limit. With a duration of 10 the flag is checked at 10.95
      // seconds, still on, and at 11.05 seconds, off.
      advance(*u.duration + 1 - 0.05);
      expire_powerups();
      EXPECT_EQ(*u.flag, u.on) << p->kind << " in " << m.mode;
      advance(0.1);
      expire_powerups();
      EXPECT_EQ(*u.flag, u.off) << p->kind << " in " << m.mode;
    }
  }
}

TEST_F(PickupTable, APauseStopsEveryPowerUpsTimer) {
  all_on();
  advance(2.0);
  STOPTIMERS();
  advance(100.0);
  STARTTIMERS();
  for (const PickupKind* p : kPowerUps) {
    // A timer that the pause left running would read about 102 seconds here instead of about 2.
    const double t = (*p->power_up.timer)->GETELAPSED();
    EXPECT_GT(t, 1.9) << p->kind;
    EXPECT_LT(t, 2.5) << p->kind;
  }
}

TEST_F(PickupTable, EachPowerUpShowsItsStatusLineWhileItLasts) {
  GAMELEVELMODE = MODE_CUSTOM_LEVEL;
  set_powerup_durations();
  const TCOLOUR bg = VIDEO123->RGB(0, 0, 40);
  for (const PickupKind* p : kPowerUps) {
    const PowerUp& u = p->power_up;
    // One power-up is on at a time, because the expected picture holds a single line and two rows
    // share the height 415.
    switch_off_power_ups();
    VIDEO123->CLS(bg);
    draw_score_and_health();
    // An empty area here proves that the score and health display draws nothing of its own there,
    // so the later picture comparison concerns the status line alone.
    EXPECT_FALSE(shown_in(330, 444, bg)) << "no power-up on";
    *u.flag = u.on;
    (*u.timer)->RESTART();
    // With a hundredth of a second gone, the line must still show the full duration, for example
    // "HEAT 10".
    advance(0.01);
    VIDEO123->CLS(bg);
    draw_score_and_health();
    std::unique_ptr<TIMAGE> want(new TIMAGE(VIDEO123->MYWIDTH, VIDEO123->MYHEIGHT));
    want->CLS(bg);
    QFXTEXT(want.get(), 2, 490, u.status_y, MZSTRING(u.status) + I2S(*u.duration), 1);
    bool same = true;
    // Rows 330 to 444 take in the status heights in use, 340 to 430. The whole area is compared,
    // so a stray second line fails as well as a wrong one.
    for (MZINTEGER y = 330; y <= 444 && same; ++y)
      for (MZINTEGER x = 490; x < 640 && same; ++x) same = VIDEO123->GETPIXEL(x, y) == want->GETPIXEL(x, y);
    EXPECT_TRUE(same) << p->kind << " shows \"" << u.status << *u.duration << "\" at " << u.status_y;
  }
}

TEST_F(PickupTable, ALostPaddleAndANewLevelSwitchEveryPowerUpOff) {
  all_on();
  ASSERT_FALSE(all_off());
  PADDLEHEALTH = 0;
  destroy_dead_paddle();
  EXPECT_TRUE(all_off());
  // The flags go on again, since the lost paddle has just cleared them and the check after the
  // level start would otherwise prove nothing.
  all_on();
  start(MODE_CUSTOM_LEVEL, true);
  EXPECT_TRUE(all_off());
}

// The game's one reset, which each test and fuzz run starts from, leaves no power-up as play left
// it: after every timed power-up was caught and its duration set longer, each flag is off and
// each duration its row's seconds again.
TEST_F(PickupTable, TheResetLeavesNoPowerUpAsPlayLeftIt) {
  // No power-up is switched off between catches, so the reset meets them together. The duration is
  // set one above the row's seconds to make its restoring visible.
  for (const PickupKind* p : kPowerUps) {
    catch_one(p->kind);
    ASSERT_EQ(*p->power_up.flag, p->power_up.on) << p->kind;
    *p->power_up.duration = p->power_up.seconds + 1;
  }
  brellies_reset();
  for (const PickupKind* p : kPowerUps) {
    EXPECT_EQ(*p->power_up.flag, p->power_up.off) << p->kind;
    EXPECT_EQ(*p->power_up.duration, p->power_up.seconds) << p->kind;
  }
}

TEST_F(PickupTable, TheRandomPickupTurnsIntoEachMarkedKindAndNoOther) {
  std::set<MZINTEGER> marked, drawn;
  for (const PickupKind& p : kPickupKinds)
    if (p.drawn_at_random) marked.insert(p.kind);
  // The draw is random, so it is repeated until a missing kind is very unlikely: with ten equally
  // likely kinds, a given one would stay out of 400 draws with a chance of about 5e-19.
  for (int n = 0; n < 400; ++n) {
    clear_objects();
    clear_grid();
    SPOT2[3][3] = KIND_RANDOM_PICKUP;
    // CHECKSPOT takes its cell from the globals IX and IY, which must name the cell filled just
    // before.
    IX = IY = 3;
    CHECKSPOT(0.0, 0.0);
    // Whatever is live counts as drawn, so an unmarked kind in the pool fails the comparison just
    // as a marked kind that never came does.
    for (MZINTEGER s = 0; s <= BITMAX; ++s)
      if (bit_live(s)) drawn.insert(bit_kind(s));
  }
  EXPECT_EQ(drawn, marked);
}

TEST_F(PickupTable, ALevelsEndWaitsOnlyForTheFallOfAwaitedKinds) {
  for (const PickupKind& p : kPickupKinds) {
    clear_objects();
    place_object(7, p.kind, 200, 100, 0, 2.0);
    // The function answers true when nothing holds the level open. A falling points pickup gives
    // false, a falling red key true.
    EXPECT_EQ(NOPICKUPSORENEMIESLEFT(), !p.awaited) << p.kind;
  }
}

TEST_F(PickupTable, ALevelsEndClearsEveryFallingPickupButThoseThatOutlastIt) {
  for (const PickupKind& p : kPickupKinds) {
    clear_objects();
    place_object(7, p.kind, 200, 100, 0, 2.0);
    MAKENOPICKUPSORENEMIESLEFT();
    EXPECT_EQ(bit_live(7), p.outlasts_level) << p.kind;
  }
}

TEST_F(PickupTable, TheLegendRoundTripsAndTheChecksRefuseKindsWithoutARow) {
  std::set<char> legend;
  for (const PickupKind& p : kPickupKinds) {
    ASSERT_NE(p.legend, 0) << p.kind;
    legend.insert(p.legend);
    EXPECT_EQ(content::pickup_of(p.legend), p.kind) << p.kind;
    std::vector<content::Level> levels;
    std::string error;
    // The tile and pickup lines are both 16 characters wide, the legend character followed by 15
    // dots, so the kind must land in cell [0][0].
    const std::string source = "level 1\nbackground images/sea.jpg\ntiles\n" + std::string(16, 'a') +
                               "\npickups\n" + std::string(1, p.legend) + std::string(15, '.') + "\nend\n";
    ASSERT_TRUE(content::parse_levels(source, levels, error)) << p.kind << ": " << error;
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].pickup[0][0], p.kind) << p.kind;
  }
  // The range covers the printable characters except the space. A character that stands for no
  // kind may give zero or a negative number.
  for (int c = 33; c < 127; ++c)
    if (!legend.count(char(c))) {
      EXPECT_LE(content::pickup_of(char(c)), 0) << "'" << char(c) << "' names a kind";
    }
  // The values beside each row's kind that no row gives, the last pickup slot and two far off.
  std::set<MZINTEGER> no_row = {1, KIND_PICKUP2_LAST, 500};
  for (const PickupKind& p : kPickupKinds)
    for (MZINTEGER k : {p.kind - 1, p.kind + 1})
      if (!pickup_row(k)) no_row.insert(k);
  for (MZINTEGER k : no_row) {
    // The neighbours were filtered by pickup_row, but the three values listed first were not, so
    // this confirms that they have no row either.
    ASSERT_EQ(pickup_row(k), nullptr);
    content::Level level;
    level.pickup[3][3] = k;
    bool refused = false;
    // The bare level may draw other complaints, so the test looks for this one message instead of
    // counting errors.
    for (const std::string& s : content::check_level(level)) refused = refused || s.find("no pickup kind") != std::string::npos;
    EXPECT_TRUE(refused) << k;
  }
}

TEST_F(PickupTable, ThePaletteOffersEachPlacedKindOnceAtItsPlace) {
  const auto& columns = palette_columns(1);
  // A multiset keeps repeats, so a kind offered in two places counts 2 and fails.
  std::multiset<MZINTEGER> offered;
  for (const auto& column : columns) offered.insert(column.begin(), column.end());
  size_t placed = 0;
  for (const PickupKind& p : kPickupKinds) {
    EXPECT_EQ(offered.count(p.kind), p.palette.column >= 0 ? 1u : 0u) << p.kind;
    // A negative column marks a kind the palette leaves out, and it must not reach the size_t
    // conversion below.
    if (p.palette.column < 0) continue;
    ++placed;
    EXPECT_EQ(columns.at(size_t(p.palette.column)).at(size_t(p.palette.row)), p.kind) << p.kind;
  }
  // Each placed kind was found exactly once, so equal totals leave no room for an entry that
  // belongs to no row.
  EXPECT_EQ(offered.size(), placed) << "the palette offers a kind no row places";
}

}  // namespace
