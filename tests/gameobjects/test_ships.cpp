// Enemy ships: each family's movement on scripted draws, ramming by mode and setting, freeze, the screen edges and the bottom line.
#include <cmath>

#include "brellies/core/bmodes.h"
#include "tests/gameobjects/gameobjects_fixture.h"

namespace gameobjects {
namespace {

// Fixture for ships that are driven one update at a time. The set-up lives in scene() so that
// tests which call brellies_reset() inside a loop can rebuild it for each case.
class Ships : public GameObjects {
 protected:
  void SetUp() override {
    GameObjects::SetUp();
    scene();
  }
  // The sprites, the paddle and the settings of every case (again after a reset).
  void scene() {
    // A diving ship is drawn with the image for its sideways speed, so sprites are needed on both
    // sides of KIND_SHIP.
    for (MZINTEGER k = KIND_SHIP - ship_table::kDiveTilt; k <= KIND_SHIP + ship_table::kDiveTilt; ++k)
      put_sprite(k, 30, 20);
    put_sprites(KIND_SHIPS2_FIRST, KIND_SHIPS2_LAST, 20, 16);
    put_sprites(KIND_SHIPS3_FIRST, KIND_SHIPS3_LAST, 24, 24);
    put_sprites(KIND_EXPLOSION, KIND_EXPLOSION_LAST, 40, 40);
    put_sprite(KIND_FLOATING_TEXT, 10, 10);
    // Each hue copy gets its own red value, 11 for the first and 22 for the last, so one pixel
    // read back tells which copy was drawn.
    for (MZINTEGER k = KIND_SHIP_HUE_VARIANTS; k <= KIND_SHIP_HUE_VARIANTS + 11; ++k)  // the drifters' 12
      put_sprite(k, 20, 16, 0, 0, -1, -1, VIDEO123->RGB(11 + k - KIND_SHIP_HUE_VARIANTS, 1, 1));
    PADDLEX = 300;
    PADDLEY = 440;
    PADDLESIZE = 80;
    SHIPMODE = 3;
    LEVEL = 1;
    // Speed is a percentage, so 100 leaves the fall unscaled.
    SHIPSPEED = 100;
  }
  // A ship of KIND made at the cell (IX, IY) into slot 0.
  static MZINTEGER release(MZINTEGER kind, MZINTEGER ix, MZINTEGER iy) {
    clear_objects();
    // From the last slot the search for a free one wraps round to 0, which the check below
    // confirms.
    BITN = BITMAX;
    IX = ix;
    IY = iy;
    // The zero coordinates aren't used as the position: the ship starts at the cell in IX and IY,
    // which must be set first.
    NEWOBJ(kind, 0, 0, 0, 0, 0);
    EXPECT_EQ(BITN, 0);
    return 0;
  }
};

TEST_F(Ships, ADivingShipFallsEverFasterScaledByItsSpeed) {
  double fall[2] = {};
  const MZINTEGER speeds[2] = {100, 50};
  for (int s = 0; s < 2; ++s) {
    SHIPSPEED = speeds[s];
    release(57, 2, 1);
    EXPECT_EQ(BITXV[0], 10.0);
    EXPECT_EQ(BITYV[0], 0.0);
    // A fixed seed gives both speeds the same steering draws.
    RANDSEED = 99;
    double y = BITY[0], yv = 0;
    for (int frame = 0; frame < 150; ++frame) {
      update_ship(0, 57);
      // The old speed moves the ship before it grows by 0.02, so the first update doesn't move it
      // at all. SHIPSPEED scales the step but not the growth.
      y += yv * speeds[s] / 100;
      yv = yv < 2.5 ? yv + 0.02 : yv;
      ASSERT_NEAR(BITYV[0], yv, 1e-9) << frame;
      ASSERT_NEAR(BITY[0], y, 1e-9) << frame;
    }
    // 2.5 / 0.02 is 125 updates, so 150 are enough. Rounding may let one more step through, hence
    // the tolerance.
    EXPECT_NEAR(BITYV[0], 2.5, 0.02 + 1e-9);
    fall[s] = BITY[0] - 15;
  }
  EXPECT_NEAR(fall[1], fall[0] / 2, 1e-9);
}

TEST_F(Ships, ADivingShipSteersTowardThePaddleOnAOneInTwelveDraw) {
  struct Case {
    double x, zv;
  };
  // The paddle's middle is 340; the ship's middle is x + 15.
  const Case cases[] = {{100, 0.2}, {500, -0.2}, {325, 0.0}};
  for (const Case& c : cases) {
    release(57, 0, 0);
    BITX[0] = c.x;
    BITA[0] = 0;  // no fall
    script_draws({{12, 0}});
    update_ship(0, 57);
    // At x 100 the ship's middle is 115, left of 340, so it steers right; at 500 it is 515 and
    // steers left; at 325 it is exactly 340 and doesn't steer.
    EXPECT_EQ(BITZV[0], c.zv) << c.x;
  }
  // No steering on another draw; a set steering is not drawn again.
  release(57, 0, 0);
  BITX[0] = 100;
  script_draws({{12, 5}});
  update_ship(0, 57);
  EXPECT_EQ(BITZV[0], 0.0);
  BITZV[0] = 0.2;
  // 14.9 + 0.2 would pass the limit of 15, so this one update tests the clamp and the steering
  // reset together.
  BITXV[0] = 14.9;
  const uint32_t before = RANDSEED;
  update_ship(0, 57);
  // An unchanged seed proves that no random number was drawn.
  EXPECT_EQ(RANDSEED, before);
  // Past the limit the steering is reset; it waits for the next one-in-twelve draw.
  EXPECT_EQ(BITXV[0], 15.0);
  EXPECT_EQ(BITZV[0], 0.0);
  script_draws({{12, 3}});
  update_ship(0, 57);
  EXPECT_EQ(BITZV[0], 0.0);
  EXPECT_EQ(BITXV[0], 15.0);
}

TEST_F(Ships, ADivingShipShowsItsImageBySidewaysSpeed) {
  struct Case {
    double xv;
    MZINTEGER image;
  };
  // The image is 57 plus the speed's distance from 10, cut toward zero: 7.5 gives -2.5, so -2 and
  // image 55, while 9.9 and 10.5 both stay at 57.
  const Case cases[] = {{5, 52}, {7.5, 55}, {9.9, 57}, {10, 57}, {10.5, 57}, {11, 58}, {15, 62}};
  for (const Case& c : cases) {
    release(57, 0, 0);
    BITXV[0] = c.xv;
    EXPECT_EQ(ship_image(0), c.image) << c.xv;
  }
}

TEST_F(Ships, ADriftingShipDriftsAtRandomAndIsDrawnInItsColour) {
  release(139, 3, 2);
  EXPECT_EQ(BITX[0], 132);
  EXPECT_EQ(BITY[0], 43);
  BITZV[0] = 0.1;
  // Selects the colour copy. Each colour has two, one for each direction, hence the factor 2
  // below.
  BITAV[0] = 4;
  script_draws({{50, 0}, {61, 0}});  // a new drift of -0.1
  clear_screen();
  update_ship(0, 139);
  EXPECT_NEAR(BITZV[0], -0.1, 1e-12);
  // The new drift is added to the speed in the same update that draws it.
  EXPECT_NEAR(BITXV[0], -0.1, 1e-12);
  EXPECT_EQ(BITZ[0], 139);
  EXPECT_NEAR(BITYV[0], 0.02, 1e-12);
  // Moving left: image 139, drawn as the colour copy 901 + 2 x 4.
  EXPECT_EQ(VIDEO123->GETPIXEL(int(BITX[0]) + 5, int(BITY[0]) + 5), VIDEO123->RGB(19, 1, 1));
  BITXV[0] = 1.99;
  BITZV[0] = 0.1;
  // Anything but 0 keeps the current drift, so the speed would reach 1.99 + 0.1 = 2.09 without the
  // limit.
  script_draws({{50, 7}});
  update_ship(0, 139);
  EXPECT_EQ(BITXV[0], 2.0);  // clamped
  EXPECT_EQ(BITZ[0], 140);
  EXPECT_EQ(VIDEO123->GETPIXEL(int(BITX[0]) + 5, int(BITY[0]) + 5), VIDEO123->RGB(20, 1, 1));
}

TEST_F(Ships, ShipsAreHeldInsideTheScreenByTheirFamilysPush) {
  struct Case {
    MZINTEGER kind;
    double x, xv;
    double zv_after, xv_after, x_after;
  };
  // Widths: diving 30, drifting and hunting 20, tumbling 24; frozen so nothing else moves.
  const Case cases[] = {
      {57, 700, 10, -0.2, 10, 609}, {57, -5, 10, 0.2, 10, 0},     {139, 700, 1, -0.1, 1, 619},
      {139, -3, -1, 0.1, -1, 0},    {141, 630, 1, -0.1, 1, 619},  {152, 700, 2, 1, -0.5, 615},
      {152, -1, -2, 1, 0.5, 0},
  };
  FREEZEMODE = 1;
  for (const Case& c : cases) {
    release(c.kind, 0, 0);
    BITX[0] = c.x;
    BITXV[0] = c.xv;
    update_ship(0, c.kind);
    // The right limit is 639 less the width: 609 for 30, 619 for 20 and 615 for 24.
    EXPECT_EQ(BITX[0], c.x_after) << c.kind << " " << c.x;
    EXPECT_NEAR(BITZV[0], c.zv_after, 1e-12) << c.kind << " " << c.x;
    // The tumbling ship is the one whose speed changes at the edge: it turns round at a quarter,
    // so 2 becomes -0.5. The others keep theirs and get a drift or steering back inward.
    EXPECT_EQ(BITXV[0], c.xv_after) << c.kind << " " << c.x;
  }
  // Pushed off the right edge, a drifting ship drifts back left.
  FREEZEMODE = 0;
  release(139, 0, 0);
  BITX[0] = 700;
  BITXV[0] = 0.5;
  BITZV[0] = 0;
  script_draws({{50, 1}});
  update_ship(0, 139);
  EXPECT_EQ(BITX[0], 619);
  // The push leaves a drift of -0.1, so a speed of 0.5 needs six updates to turn negative; twenty
  // leave time to move clear of the edge.
  for (int i = 0; i < 20; ++i) {
    script_draws({{50, 1}});
    update_ship(0, 139);
  }
  EXPECT_LT(BITXV[0], 0);
  EXPECT_LT(BITX[0], 619);
}

TEST_F(Ships, AHuntingShipSteersTowardThePaddleAndFlickers) {
  release(141, 1, 1);
  BITZV[0] = 0;
  // The draws in order: 0 of 50 allows new steering, the next sets its strength and the last picks
  // the flicker image.
  script_draws({{50, 0}, {30, 29}, {2, 1}});  // steer right at 30/300
  update_ship(0, 141);
  EXPECT_NEAR(BITZV[0], 0.1, 1e-12);
  EXPECT_NEAR(BITXV[0], 0.1, 1e-12);
  EXPECT_EQ(BITZ[0], 144);
  BITX[0] = 500;
  script_draws({{50, 0}, {30, 0}, {2, 0}});  // steer left at -30/300
  update_ship(0, 141);
  EXPECT_NEAR(BITZV[0], -0.1, 1e-12);
  EXPECT_NEAR(BITXV[0], 0.0, 1e-12);
  EXPECT_EQ(BITZ[0], 143);
  // Without new steering the strength isn't drawn, so only two draws are scripted and the old -0.1
  // goes on acting.
  script_draws({{50, 3}, {2, 0}});
  update_ship(0, 141);
  EXPECT_NEAR(BITXV[0], -0.1, 1e-12);
  // Moving left uses the image pair from 141, otherwise the pair from 143; the draw of 0 or 1
  // picks within the pair.
  EXPECT_EQ(BITZ[0], 141);
}

TEST_F(Ships, ATumblingShipCyclesItsTenImagesAndJumpsSideways) {
  release(152, 4, 4);
  EXPECT_EQ(BITX[0], 165);
  EXPECT_EQ(BITY[0], 82);
  std::vector<MZINTEGER> images;
  for (int i = 0; i < 11; ++i) {
    script_draws({{50, 1}});
    // The kind itself steps through the images, so it is read again for each update. Eleven
    // updates show the wrap from 161 to 152 and the step after it.
    update_ship(0, bit_kind(0));
    images.push_back(bit_kind(0));
  }
  EXPECT_EQ(images, (std::vector<MZINTEGER>{153, 154, 155, 156, 157, 158, 159, 160, 161, 152, 153}));
  script_draws({{50, 0}, {61, 60}});
  update_ship(0, bit_kind(0));
  EXPECT_EQ(BITXV[0], 3.0);
}

TEST_F(Ships, RammingThePaddleCostsHealthByTheSettingAndAlwaysExplodes) {
  struct Case {
    MZINTEGER kind, mode, shipmode, dead, invincible, freeze;
    double health;
    bool rams;
  };
  // Full damage is 40 for diving, 30 for drifting, 60 for hunting and 50 for tumbling ships.
  // Setting 1 saves the health but the ship still explodes, whereas a dead or invincible paddle,
  // freeze and Target Invasion prevent the ramming itself.
  const Case cases[] = {
      {57, MODE_CAMPAIGN, 3, 0, 0, 0, 60, true},           {139, MODE_CAMPAIGN, 3, 0, 0, 0, 70, true},
      {141, MODE_CAMPAIGN, 3, 0, 0, 0, 40, true},          {152, MODE_CAMPAIGN, 3, 0, 0, 0, 50, true},
      {141, MODE_CAMPAIGN, 1, 0, 0, 0, 100, true},         {141, MODE_CAMPAIGN, 2, 0, 0, 0, 70, true},
      {141, MODE_ENEMY_INVASION, 1, 0, 0, 0, 70, true},    {141, MODE_CAMPAIGN, 3, 1, 0, 0, 100, false},
      {141, MODE_CAMPAIGN, 3, 0, 1, 0, 100, false},        {141, MODE_CAMPAIGN, 3, 0, 0, 1, 100, false},
      {141, MODE_TARGET_INVASION, 3, 0, 0, 0, 100, false},
  };
  for (const Case& c : cases) {
    brellies_reset();
    // Comes before the case's own settings, because scene() sets SHIPMODE to 3.
    scene();
    GAMELEVELMODE = c.mode;
    SHIPMODE = c.shipmode;
    DEADPADDLEMODE = c.dead;
    INVINCIBLEPADDLE = c.invincible;
    FREEZEMODE = c.freeze;
    release(c.kind, 0, 0);
    // Over the paddle, which starts at (300, 440) and is 80 wide; the 430 puts the ship's lower
    // part across its top.
    BITX[0] = 320;
    BITY[0] = 430;
    BITA[0] = 0;
    // Called only to empty the record, so the count below holds this case's sounds alone.
    sounds();
    SETBITS();
    EXPECT_EQ(PADDLEHEALTH, c.health) << c.kind << " " << c.mode << " " << c.shipmode;
    EXPECT_EQ(!bit_live(0), c.rams) << c.kind << " " << c.mode;
    EXPECT_EQ(sounds().size(), c.rams ? 1u : 0u) << c.kind;
    EXPECT_EQ(slots_of(74).size(), c.rams ? 1u : 0u) << c.kind;  // the explosion, advanced once
  }
}

TEST_F(Ships, TheBottomLineHurtsInTheShootingExtrasAndShipsComeBackInPlay) {
  struct Case {
    const char* what;
    MZINTEGER mode, invincible, levelmode, freeze;
    double y;
    bool live;
    double y_after, health;
  };
  // A hunting ship 16 high with no fall speed.
  const Case cases[] = {
      {"Target Invasion: bottom at 460 costs half", MODE_TARGET_INVASION, 0, 0, 0, 444, false, 0, 70},
      {"Target Invasion: above the line", MODE_TARGET_INVASION, 0, 0, 0, 443.5, true, 443.5, 100},
      {"invincible: back from the top", MODE_TARGET_INVASION, 1, 0, 0, 480, true, -16, 100},
      {"campaign in play: back from the top", MODE_CAMPAIGN, 0, 0, 0, 480, true, -16, 100},
      {"frozen in play: back from the top", MODE_CAMPAIGN, 0, 0, 1, 481, true, -16, 100},
      {"results phase: removed", MODE_CAMPAIGN, 0, 2, 0, 480, false, 0, 100},
      {"campaign above 480", MODE_CAMPAIGN, 0, 0, 0, 479.9, true, 479.9, 100},
  };
  for (const Case& c : cases) {
    brellies_reset();
    scene();
    PADDLEX = 0;  // far from the ships
    GAMELEVELMODE = c.mode;
    INVINCIBLEPADDLE = c.invincible;
    LEVELMODE = c.levelmode;
    FREEZEMODE = c.freeze;
    release(141, 0, 0);
    BITX[0] = 400;
    BITY[0] = c.y;
    BITA[0] = 0;
    update_ship(0, 141);
    EXPECT_EQ(bit_live(0), c.live) << c.what;
    // A removed ship has no position to compare, so y_after counts only for live ones.
    if (c.live) {
      EXPECT_EQ(BITY[0], c.y_after) << c.what;
    }
    EXPECT_EQ(PADDLEHEALTH, c.health) << c.what;
  }
}

TEST_F(Ships, FrozenShipsNeitherMoveNorChangeImage) {
  FREEZEMODE = 1;
  release(152, 2, 2);
  // Both speeds are nonzero, so any movement under freeze would show in the position.
  BITXV[0] = 2;
  BITYV[0] = 0.5;
  const uint32_t seed = RANDSEED;
  for (int i = 0; i < 5; ++i) update_ship(0, bit_kind(0));
  // Still the start of cell (2, 2); cells are 40 apart across and 20 down, which fits (165, 82)
  // for cell (4, 4) above.
  EXPECT_EQ(BITX[0], 85);
  EXPECT_EQ(BITY[0], 42);
  EXPECT_EQ(BITZ[0], 152);
  // Frozen ships must not use up random numbers either.
  EXPECT_EQ(RANDSEED, seed);
}

}  // namespace
}  // namespace gameobjects
