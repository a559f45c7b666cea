// Falling pickups: the catch boxes with strict edges, the gun sight, a dead paddle, and the effect of every kind.
#include <functional>

#include "brellies/core/bmodes.h"
#include "tests/gameobjects/gameobjects_fixture.h"

namespace gameobjects {
namespace {

class Pickups : public GameObjects {
 protected:
  void SetUp() override {
    GameObjects::SetUp();
    set_scene();
  }
  // The sprites and the paddle of every case (again after a reset).
  void set_scene() {
    // Every pickup 20 x 20 with its opaque box (2, 3) to (17, 16).
    for (MZINTEGER k = KIND_PICKUP_FIRST; k <= KIND_PICKUP_LAST; ++k) put_sprite(k, 20, 20, 2, 3, 17, 16);
    for (MZINTEGER k = KIND_PICKUP2_FIRST; k <= KIND_PICKUP2_LAST; ++k) put_sprite(k, 20, 20, 2, 3, 17, 16);
    put_sprite(GUNSIGHTKIND, 25, 25);
    put_sprites(KIND_EXPLOSION, KIND_EXPLOSION_LAST, 40, 30);
    put_sprite(KIND_FLOATING_TEXT, 10, 10);
    PADDLEX = 100;
    PADDLEY = 400;
    PADDLESIZE = 80;
    LEVEL = 1;
    WINSCORE[1] = 10;
  }
  // A pickup of KIND in slot 0 whose box's bottom row is at PADDLEY + DROP after the fall.
  static void drop_at(MZINTEGER kind, double x, double drop = 1) {
    clear_objects();
    place(0, kind, x, PADDLEY + drop - 16 - 2, 0, 2.0);
  }
  // The texts made, by value.
  static std::vector<int64_t> texts() {
    std::vector<int64_t> out;
    for (MZINTEGER n : slots_of(70)) out.push_back(BITB[n]);
    return out;
  }
};

TEST_F(Pickups, TheCatchTestsTheOpaqueBoxAgainstThePaddleWithStrictEdges) {
  struct Case {
    const char* what;
    double x, drop;
    bool caught;
  };
  // Box x from BITX + 2 to BITX + 17; paddle x from 100 to 180.
  const Case cases[] = {
      {"bottom row just over the paddle's top", 100, 1, true},
      {"bottom row at exactly PADDLEY", 100, 0, false},
      {"right edge at exactly PADDLEX", 83, 1, false},
      {"right edge one past PADDLEX", 83.5, 1, true},
      {"left edge at exactly PADDLEX + PADDLESIZE", 178, 1, false},
      {"left edge just inside", 177.5, 1, true},
      {"box top at exactly PADDLEY + 20", 100, 33, false},
      {"box top just inside", 100, 32.5, true},
  };
  for (const Case& c : cases) {
    drop_at(85, c.x, c.drop);
    sounds();
    SETBITS();
    EXPECT_EQ(!bit_live(0), c.caught) << c.what;
    EXPECT_EQ(sounds(), c.caught ? std::vector<MZINTEGER>{9} : std::vector<MZINTEGER>{}) << c.what;
  }
  // A touch this frame is a catch the next, 2 pixels lower.
  drop_at(85, 100, 0);
  SETBITS();
  ASSERT_TRUE(bit_live(0));
  SETBITS();
  EXPECT_FALSE(bit_live(0));
}

TEST_F(Pickups, TheShootingExtrasCatchWithTheGunSightAlone) {
  struct Case {
    MZINTEGER mode;
    double x;
    bool caught;
  };
  // Sight box x 100 to 125; the paddle's would reach 180.
  const Case cases[] = {{MODE_TARGET_INVASION, 110, true},
                        {MODE_DUCK_SHOOTING_RANGE, 110, true},
                        {MODE_TARGET_INVASION, 150, false},
                        {MODE_ENEMY_INVASION, 150, true},
                        {MODE_CAMPAIGN, 150, true}};
  for (const Case& c : cases) {
    GAMELEVELMODE = c.mode;
    drop_at(85, c.x);
    SETBITS();
    EXPECT_EQ(!bit_live(0), c.caught) << c.mode << " " << c.x;
  }
}

TEST_F(Pickups, ADeadPaddleCatchesNothingAndMissedPickupsFallOut) {
  DEADPADDLEMODE = 1;
  drop_at(88, 100);
  SETBITS();
  EXPECT_TRUE(bit_live(0));
  DEADPADDLEMODE = 0;
  clear_objects();
  sounds();
  place(0, KIND_POINTS, 300, 470, 0, 2);
  for (int i = 0; i < 4; ++i) SETBITS();
  EXPECT_TRUE(bit_live(0));  // top at 478
  SETBITS();
  EXPECT_FALSE(bit_live(0));  // top at 480
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(FLAMEMODE, 0);
}

// The first and the last pickup slot that no row gives (193 and 205 today), whichever kinds the
// table gains: caught without a text or an effect.
MZINTEGER first_free_pickup_slot() {
  for (MZINTEGER k = KIND_PICKUP2_FIRST; k <= KIND_PICKUP2_LAST; ++k)
    if (!pickup_row(k)) return k;
  return 0;
}
MZINTEGER last_free_pickup_slot() {
  for (MZINTEGER k = KIND_PICKUP2_LAST; k >= KIND_PICKUP2_FIRST; --k)
    if (!pickup_row(k)) return k;
  return 0;
}

TEST_F(Pickups, EveryKindHasItsTextAndEffect) {
  struct Case {
    MZINTEGER kind;
    std::vector<int64_t> texts;
    std::function<bool()> effect;
  };
  const Case cases[] = {
      {85, {100}, [] { return SCORE == 100; }},
      {97, {200}, [] { return SCORE == 200; }},
      {86, {-2}, [] { return MULTIMODE == 1; }},
      {87, {-3}, [] { return PADDLESIZE == 120; }},
      {88, {-1}, [] { return FLAMEMODE == 1; }},
      {90, {-5}, [] { return SAFETYMODE == 1; }},
      {91, {-6}, [] { return FREEZEMODE == 1; }},
      {92, {-7}, [] { return MISSILEMODE == 1; }},
      {93, {-8}, [] { return RAPIDMODE == 1; }},
      {94, {-9}, [] { return BALLS == 1; }},
      {96, {-10}, [] { return EXPLOSIVEMODE == 1; }},
      {190, {-11}, [] { return REDKEY == 1 && GREENKEY == 0; }},
      {191, {-12}, [] { return GREENKEY == 1 && BLUEKEY == 0; }},
      {192, {-13}, [] { return BLUEKEY == 1 && REDKEY == 0; }},
      {95, {}, [] { return true; }},
      {first_free_pickup_slot(), {}, [] { return true; }},
      {last_free_pickup_slot(), {}, [] { return true; }},
  };
  for (const Case& c : cases) {
    brellies_reset();
    set_scene();
    drop_at(c.kind, 100);
    sounds();
    SETBITS();
    EXPECT_FALSE(bit_live(0)) << c.kind;
    EXPECT_EQ(texts(), c.texts) << c.kind;
    EXPECT_TRUE(c.effect()) << c.kind;
    EXPECT_EQ(sounds(), std::vector<MZINTEGER>{9}) << c.kind;
    EXPECT_EQ(PADDLEHEALTH, 100.0) << c.kind;
    for (MZINTEGER n : slots_of(70)) EXPECT_EQ(BITX[n], 120) << c.kind;  // 20 right of the pickup
  }
}

TEST_F(Pickups, CatchingATimedPowerUpAgainRestartsItsTimer) {
  struct Case {
    MZINTEGER kind;
    TTIMER** timer;
  };
  const Case cases[] = {{86, &MULTITIMER},   {87, &PADDLESIZETIMER}, {88, &FLAMETIMER}, {90, &SAFETYTIMER},
                        {91, &FREEZETIMER},  {92, &MISSILETIMER},    {93, &RAPIDTIMER}, {96, &EXPLOSIVETIMER}};
  make_pickup_timers();
  for (const Case& c : cases) {
    drop_at(c.kind, 100);
    SETBITS();
    advance(7.0);
    ASSERT_GT((*c.timer)->GETELAPSED(), 6.5) << c.kind;
    drop_at(c.kind, 100);
    SETBITS();
    EXPECT_LT((*c.timer)->GETELAPSED(), 0.5) << c.kind;
  }
  EXPECT_EQ(PADDLESIZE, 120);
}

TEST_F(Pickups, SparesStopAtNineAndTheNameFollowsTheMode) {
  BALLS = 8;
  for (int i = 0; i < 3; ++i) {
    drop_at(94, 100);
    SETBITS();
  }
  EXPECT_EQ(BALLS, 9);
  struct Case {
    MZINTEGER mode;
    const char* text;
  };
  const Case cases[] = {{MODE_CAMPAIGN, "Extra Brelly"},       {MODE_CUSTOM_LEVEL, "Extra Brelly"},
                        {MODE_SHOOT_THE_HOOP, "Extra Brelly"}, {MODE_ENEMY_INVASION, "Extra Life"},
                        {MODE_TARGET_INVASION, "Extra Life"},  {MODE_DUCK_SHOOTING_RANGE, "Extra Life"}};
  for (const Case& c : cases) {
    GAMELEVELMODE = c.mode;
    EXPECT_EQ(floating_text(-9).str(), c.text) << c.mode;
  }
}

TEST_F(Pickups, InstantDeathHurtsExplodesAndShowsNoText) {
  struct Case {
    MZINTEGER dead, invincible;
    double health;
  };
  const Case cases[] = {{0, 0, 30.0}, {0, 1, 100.0}};
  for (const Case& c : cases) {
    PADDLEHEALTH = 100.0;
    INVINCIBLEPADDLE = c.invincible;
    drop_at(89, 100.5);
    sounds();
    SETBITS();
    EXPECT_FALSE(bit_live(0));
    EXPECT_EQ(PADDLEHEALTH, c.health);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(sounds(), (std::vector<MZINTEGER>{9, 1}));
    // Centred on the pickup (40 x 30 over 20 x 20) and falling on with it.
    const std::vector<MZINTEGER> ex = slots_of(74);  // advanced once in this pass
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(BITX[ex[0]], 100 - 10);
    EXPECT_EQ(BITY[ex[0]], 385 - 5 + 2);
    EXPECT_EQ(BITYV[ex[0]], 2.0);
  }
}

}  // namespace
}  // namespace gameobjects
