// The play display on captured frames: health bar, spare balls, safety line, Target Invasion's ground, the blink, power-up and key texts, the heartbeat's tint, and the level bonus text.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "brellies/play/bbonustext.h"
#include "brellies/play/bextragames.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/blaunch.h"
#include "brellies/core/bmodes.h"
#include "brellies/play/bplaydisplay.h"
#include "brellies/files/bplayer.h"
#include "brellies/rules/bscore.h"
#include "brellies/files/bsprites.h"
#include "brellies/play/bsweep.h"
#include "brellies/rules/btiles.h"
#include "quelso2/qcolour.h"
#include "quelso2/qpresent.h"
#include "tests/gameplay/play_fixture.h"

using namespace gameplay;

namespace {

// Checks the play display by drawing one part of it into the shared screen image and comparing
// pixels. A test clears the screen with blank(), sets the game's globals by hand, calls a drawing
// step and asks sprite_at() or shows_only() what is there. SetUp() starts a custom level first, so
// that sprites, balls and timers are in place. Globals keep their values from one case of a loop
// to the next, so a case has to set what the one before it changed. The drawing steps change state
// too, such as the safety line's shade or the end of the blink, so the order and number of calls
// matter.
class Display : public Play {
 protected:
  void SetUp() override {
    Play::SetUp();
    start(MODE_CUSTOM_LEVEL);
  }
  // The screen image cleared to one colour.
  static TCOLOUR blank() {
    // The colour is handed back because shows_only() must clear its reference image to the same
    // one.
    const TCOLOUR bg = VIDEO123->RGB(0, 0, 40);
    VIDEO123->CLS(bg);
    return bg;
  }
  // Whether sprite KIND is drawn at (X, Y): every opaque pixel of it is there.
  static bool sprite_at(MZINTEGER kind, MZINTEGER x, MZINTEGER y) {
    TIMAGE* s = SPRITEP[kind];
    if (!s) return false;
    // Pixels in the transparent colour say nothing about the screen and are skipped, but only when
    // the sprite is flagged as having holes. The top byte is masked off in the comparisons, which
    // leaves red, green and blue.
    const bool holes = (s->MYIMAGEFLAGS & IMAGE_TRANSPARENT) != 0;
    int opaque = 0;
    for (MZINTEGER j = 0; j < s->MYHEIGHT; ++j)
      for (MZINTEGER i = 0; i < s->MYWIDTH; ++i) {
        const TCOLOUR p = s->GETPIXEL(i, j);
        if (holes && (p & 0xFFFFFF) == (s->TRANSPARENT & 0xFFFFFF)) continue;
        // Parts beyond the left, right or lower edge are passed over, so a sprite cut off by the
        // screen still counts as drawn.
        if (x + i < 0 || x + i >= VIDEO123->MYWIDTH || y + j >= VIDEO123->MYHEIGHT) continue;
        ++opaque;
        if ((VIDEO123->GETPIXEL(x + i, y + j) & 0xFFFFFF) != (p & 0xFFFFFF)) return false;
      }
    // Without one visible opaque pixel nothing was compared, so a sprite wholly off the screen
    // gives false.
    return opaque > 0;
  }
  // The screen equals a blank one with only these glyph texts (set, x, y, text) written.
  struct Text {
    MZINTEGER set, x, y;
    std::string text;
  };
  static ::testing::AssertionResult shows_only(const std::vector<Text>& texts, TCOLOUR bg, MZINTEGER x1 = 0,
                                               MZINTEGER y1 = 0, MZINTEGER x2 = 639, MZINTEGER y2 = 479) {
    std::unique_ptr<TIMAGE> want(new TIMAGE(VIDEO123->MYWIDTH, VIDEO123->MYHEIGHT));
    want->CLS(bg);
    // The reference is written with the game's own text routine, so the check covers which text
    // stands where, not the shape of the glyphs. Texts go in by list order, which matters where
    // two of them overlap.
    for (const Text& t : texts) QFXTEXT(want.get(), t.set, t.x, t.y, MZSTRING(t.text), 1);
    // Both corners are inclusive. A smaller rectangle keeps other parts of the display, such as
    // the health bar, out of the comparison.
    for (MZINTEGER y = y1; y <= y2; ++y)
      for (MZINTEGER x = x1; x <= x2; ++x)
        if (VIDEO123->GETPIXEL(x, y) != want->GETPIXEL(x, y))
          return ::testing::AssertionFailure() << "first difference at " << x << "," << y;
    return ::testing::AssertionSuccess();
  }
};

}  // namespace

TEST_F(Display, TheHealthBar) {
  struct Case {
    double health;
    MZINTEGER end;  // the bar's last column
  };
  // The expected ends fit 353 + 0.93 * health, rounded: 100 gives 446, 50 gives 399.5 and so 400,
  // 10 gives 362.3 and so 362. At 0.4 the bar is still there, one column wide.
  for (Case c : {Case{100, 446}, Case{50, 400}, Case{10, 362}, Case{0.4, 353}}) {
    blank();
    PADDLEHEALTH = c.health;
    draw_score_and_health();
    // The rounded health is the hue itself, so 0.4 is drawn in hue 0 although the paddle is still
    // alive.
    const TCOLOUR colour = TCOLOUR(REALTOVIDEO(REALHSV(std::nearbyint(c.health), 80, 80)));
    for (MZINTEGER y : {463, 472}) {
      EXPECT_EQ(VIDEO123->GETPIXEL(353, y), colour) << c.health;
      EXPECT_EQ(VIDEO123->GETPIXEL(c.end, y), colour) << c.health;
      EXPECT_NE(VIDEO123->GETPIXEL(c.end + 1, y), colour) << c.health;
    }
    EXPECT_NE(VIDEO123->GETPIXEL(353, 462), colour) << c.health << ": the frame's edge stays";
  }
  // Full health is yellowish green, half yellow, little red.
  auto rgb = [](double h) {
    const uint32_t c = uint32_t(REALHSV(std::nearbyint(h), 80, 80));
    return std::vector<int>{int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255)};
  };
  EXPECT_GT(rgb(100)[1], rgb(100)[0]);
  EXPECT_NEAR(rgb(50)[0], rgb(50)[1], 60);
  EXPECT_GT(rgb(5)[0], 3 * rgb(5)[1]);
  // No bar at 0, and the paddle bursts.
  blank();
  // The drawing step is also what notices spent health: it sets DEADPADDLEMODE, so this call
  // changes the game and not only the picture.
  PADDLEHEALTH = 0;
  DEADPADDLEMODE = 0;
  draw_score_and_health();
  EXPECT_EQ(DEADPADDLEMODE, 3);
  EXPECT_NE(VIDEO123->GETPIXEL(353, 465), TCOLOUR(REALTOVIDEO(REALHSV(0, 80, 80))));
}

TEST_F(Display, SpareBallIcons) {
  struct Case {
    MZINTEGER mode, balls, icons, sprite;
  };
  // At most nine icons fit: the ninth starts at 490 + 15 * 9 = 625, while a tenth would start at
  // 640, one past the last column 639. That is why 12 balls show 9.
  for (Case c : {Case{MODE_CUSTOM_LEVEL, 0, 0, 2}, Case{MODE_CUSTOM_LEVEL, 3, 3, 2}, Case{MODE_CUSTOM_LEVEL, 12, 9, 2},
                 Case{MODE_ENEMY_INVASION, 2, 2, 32}}) {
    blank();
    GAMELEVELMODE = c.mode;
    BALLS = c.balls;
    PADDLEHEALTH = 100;
    draw_score_and_health();
    MZINTEGER shown = 0;
    for (MZINTEGER i = 1; i <= 10; ++i) shown += sprite_at(c.sprite, 490 + 15 * i, 465);
    EXPECT_EQ(shown, c.icons) << c.balls << " in mode " << c.mode;
  }
}

TEST_F(Display, TheSafetyLineShimmers) {
  SAFETYMODE = 1;
  struct Case {
    MZINTEGER before;
    MZINTEGER reds[6];  // rows 445 to 450
  };
  // The shade first moves on by 10, modulo 256, and the rows then add 85, 170, 0, 64, 128 and 192
  // to it. From 100 it becomes 110, so row 445 is 195, row 446 is 280 - 256 = 24 and row 450 is
  // 302 - 256 = 46. From 250 it wraps to 4, which is the red of row 447.
  const Case cases[] = {{100, {195, 24, 110, 174, 238, 46}}, {250, {89, 174, 4, 68, 132, 196}}};
  for (const Case& c : cases) {
    blank();
    SAFETYCOLOR = c.before;
    draw_balls_and_paddle();
    for (int k = 0; k < 6; ++k)
      for (MZINTEGER x : {0, 320, 639})
        EXPECT_EQ(VIDEO123->GETPIXEL(x, 445 + k), VIDEO123->RGB(uint8_t(c.reds[k]), 0, 0)) << c.before << " row " << k;
  }
  // Off, or without a paddle, only the shade moves on.
  for (MZINTEGER* off : {&SAFETYMODE, &DEADPADDLEMODE}) {
    // Both switches go back to their drawing state, then one is turned: SAFETYMODE from 1 to 0, or
    // DEADPADDLEMODE from 0 to 3. Each must be enough alone to hide the line.
    SAFETYMODE = 1;
    DEADPADDLEMODE = 0;
    *off = *off == 1 ? 0 : 3;
    const TCOLOUR bg = blank();
    SAFETYCOLOR = 0;
    draw_balls_and_paddle();
    EXPECT_EQ(SAFETYCOLOR, 10);
    EXPECT_EQ(VIDEO123->GETPIXEL(5, 447), bg);
  }
}

TEST_F(Display, BallsPaddleLauncherAndTargetInvasionsGround) {
  struct Case {
    MZINTEGER flame, explosive, sprite;
  };
  // The two power-ups pick the sprite together: having both gives a sprite of its own, 33, rather
  // than one winning over the other.
  for (Case c : {Case{0, 0, 2}, Case{0, 1, 3}, Case{1, 0, 1}, Case{1, 1, 33}}) {
    blank();
    FLAMEMODE = c.flame;
    EXPLOSIVEMODE = c.explosive;
    BALLHELD[0] = 0;
    // The fractions show that positions are cut, not rounded: 200.9 has to land on row 200.
    BALLX[0] = 100.7;
    BALLY[0] = 200.9;
    draw_balls_and_paddle();
    EXPECT_TRUE(sprite_at(c.sprite, 100, 200)) << c.sprite;
  }
  FLAMEMODE = EXPLOSIVEMODE = 0;
  blank();
  PADDLEX = 200;
  PADDLEY = 420;
  PADDLESIZE = 120;
  draw_balls_and_paddle();
  EXPECT_TRUE(sprite_at(126, 200, 420));
  MISSILEMODE = 1;
  draw_balls_and_paddle();
  EXPECT_TRUE(sprite_at(134, 255, 420));
  // After the last ball is gone the paddle is no longer drawn.
  blank();
  BALLS = -2;
  draw_balls_and_paddle();
  EXPECT_FALSE(sprite_at(126, 200, 420));
  BALLS = 3;
  MISSILEMODE = 0;
  GAMELEVELMODE = MODE_TARGET_INVASION;
  blank();
  draw_balls_and_paddle();
  // The ground lies 20 rows above the lower edge. Its middle piece, sprite 37, is laid twice, 110
  // columns apart (210 and 320), and the right end follows after another 110 at 430.
  const MZINTEGER y = VIDEO123->MYHEIGHT - 20;
  EXPECT_TRUE(sprite_at(35, 0, y));
  EXPECT_TRUE(sprite_at(37, 210, y));
  EXPECT_TRUE(sprite_at(37, 320, y));
  EXPECT_TRUE(sprite_at(36, 430, y));
  EXPECT_FALSE(sprite_at(126, 200, 420)) << "a gun sight instead of the paddle";
  blank();
  // The sight comes from this later step, not from draw_balls_and_paddle(), and it stands at the
  // paddle's own position.
  draw_hoop_front_and_sight();
  EXPECT_TRUE(sprite_at(34, 200, 420));
  GAMELEVELMODE = MODE_CUSTOM_LEVEL;
  LEVELMODE = 1;
  blank();
  draw_hoop_front_and_sight();
  EXPECT_TRUE(sprite_at(39, 510, 280));
}

TEST_F(Display, TheRestoredPaddleBlinksSixTimesASecondForThreeSeconds) {
  PADDLEX = 200;
  PADDLEY = 420;
  PADDLESIZE = 80;
  INVINCIBLEPADDLE = 1;
  INVINCIBLEPADDLETIMER->RESTART();
  std::string seen;
  // The small offset keeps the samples off the edges of the blink. One blink lasts a sixth of a
  // second, so samples a twelfth apart fall by turns into its hidden and its shown half, at 0.02,
  // 0.103, 0.187 and so on.
  advance(0.02);
  for (int step = 0; step < 12; ++step) {  // every twelfth of a second over one second
    blank();
    draw_balls_and_paddle();
    seen += sprite_at(102, 200, 420) ? '#' : '.';
    advance(1.0 / 12);
  }
  EXPECT_EQ(seen, ".#.#.#.#.#.#");
  // The timer now reads 0.02 + 1 + 2 = 3.02 s. The next draw ends the invincible state, and the
  // draw after it is the one checked for a steady paddle.
  advance(2.0);
  draw_balls_and_paddle();
  EXPECT_EQ(INVINCIBLEPADDLE, 0);
  blank();
  draw_balls_and_paddle();
  EXPECT_TRUE(sprite_at(102, 200, 420));
}

TEST_F(Display, ScorePowerUpsAndKeys) {
  struct Case {
    MZINTEGER mode;
    int64_t score, quick;
    std::string shown;
  };
  // Campaign play shows SCORE and a custom level QUICKSCORE. The two hold different values here,
  // so showing the wrong one fails.
  for (const Case& c : {Case{MODE_CAMPAIGN, 1234567, 5, "1,234,567"}, Case{MODE_CUSTOM_LEVEL, 5, 9876, "9,876"}}) {
    const TCOLOUR bg = blank();
    GAMELEVELMODE = c.mode;
    SCORE = c.score;
    QUICKSCORE = c.quick;
    draw_score_and_health();
    EXPECT_TRUE(shows_only({{1, 10, 452, c.shown}}, bg, 0, 440, 340, 479)) << c.shown;
  }
  GAMELEVELMODE = MODE_CUSTOM_LEVEL;
  set_powerup_durations();
  FLAMEMODE = FREEZEMODE = MULTIMODE = 1;
  PADDLESIZE = 120;
  FLAMETIMER->RESTART();
  FREEZETIMER->RESTART();
  MULTITIMER->RESTART();
  PADDLESIZETIMER->RESTART();
  REDKEY = 2;
  BLUEKEY = 1;
  advance(0.01);
  TCOLOUR bg = blank();
  draw_score_and_health();
  // Two texts share the place 490, 415, so their order in this list has to be the order in which
  // the game writes them.
  EXPECT_TRUE(shows_only({{2, 490, 385, "SIZE UP 60"},
                          {2, 490, 400, "HEAT 10"},
                          {2, 490, 415, "FREEZE ENEMIES 30"},
                          {2, 490, 415, "MULTIPLIER 15"},
                          {2, 50, 355, "2 RED KEYS"},
                          {2, 50, 385, "1 BLUE KEYS"}},
                         bg, 0, 330, 639, 444));
  // Heat showed 10 at 0.01 s and shows 0 at 10.51 s. The other power-ups and the keys are cleared
  // below so that its text stands alone.
  advance(10.5);  // heat's last second shows 0
  bg = blank();
  FREEZEMODE = MULTIMODE = 0;
  PADDLESIZE = 80;
  REDKEY = BLUEKEY = 0;
  draw_score_and_health();
  EXPECT_TRUE(shows_only({{2, 490, 400, "HEAT 0"}}, bg, 0, 330, 639, 444));
}

TEST_F(Display, TheHeartbeatTint) {
  struct Case {
    double health;
    MZINTEGER level, dir;
    double health_after;
    MZINTEGER level_after, dir_after, tint;
  };
  // The expected numbers fit a step of 0.4 * (100 - health) per thirtieth of a second: 12 at
  // health 70, 36 at 10, 40 at 0. The tint is the level times (65 - health) / 65, cut to a whole
  // number: at health 10 a level of 36 gives 30 and 255 gives 215. The level stops at 0 and 255,
  // where the direction turns, and health below 100 grows back by 0.05 in the same time.
  const Case cases[] = {
      {70, 0, 1, 70.05, 12, 1, 0},       // above 65: no tint
      {100, 50, 1, 100, 50, 1, 0},       // full: no beat at all
      {10, 0, 1, 10.05, 36, 1, 30},      // low: a deep, fast beat
      {10, 240, 1, 10.05, 255, -1, 215}, // the top turns it
      {10, 20, -1, 10.05, 0, 1, 0},      // and the bottom
      {-5, 0, 1, 0, 40, 1, 40},          // spent health is 0
  };
  for (const Case& c : cases) {
    LEVELMODE = 0;
    PADDLEHEALTH = c.health;
    TINTVAL2 = c.level;
    TINTDIR = c.dir;
    // The timer restarts right before the clock moves, so heartbeat() sees one frame's time and
    // not what the case before left over.
    BEATTIMER->RESTART();
    advance(1.0 / 30);
    heartbeat();
    EXPECT_NEAR(PADDLEHEALTH, c.health_after, 1e-9) << c.health;
    EXPECT_EQ(TINTVAL2, c.level_after) << c.health << " from " << c.level;
    EXPECT_EQ(TINTDIR, c.dir_after) << c.health << " from " << c.level;
    EXPECT_EQ(TINTVAL, c.tint) << c.health << " from " << c.level;
    EXPECT_EQ(TINTCOLOR, VIDEO123->RGB(255, 0, 0));
  }
  // In the hoop round and on the results no tint is set.
  TINTVAL = 0;
  PADDLEHEALTH = 10;
  // The last case left a tint of 40, so it was set to 0 first: a 0 afterwards means that
  // heartbeat() wrote nothing. Health does not grow back here either.
  LEVELMODE = 1;
  heartbeat();
  EXPECT_EQ(TINTVAL, 0);
  EXPECT_DOUBLE_EQ(PADDLEHEALTH, 10.0);
}

TEST_F(Display, ALowHealthFrameIsPresentedRed) {
  platform::null::keep_frames(true);
  PADDLEHEALTH = 5;
  // Several frames give the beat time to rise: at health 5 its level moves by about 38 a frame.
  for (int i = 0; i < 8; ++i) game_frame();
  int w = 0, h = 0;
  const std::vector<uint32_t>& shown = platform::null::last_frame(w, h);
  ASSERT_EQ(w, 640);
  // The sky over the blocks is tinted: more red than in the playfield under it.
  const uint32_t under = VIDEO123_2->GETPIXEL(320, 200) & 0xFFFFFF, seen = shown[200 * w + 320] & 0xFFFFFF;
  // Red is measured against blue, in the presented frame and in the untinted playfield at the same
  // pixel, so the colour the sky already has cancels out.
  EXPECT_GT(int(seen >> 16 & 255) - int(seen & 255), int(under >> 16 & 255) - int(under & 255));
  platform::null::keep_frames(false);
}

TEST_F(Display, TheLevelBonusText) {
  LEVEL = 3;
  // The texts follow from this value: winning pays 100 times it, 100,000,000, and a basket 10
  // times it, 10,000,000.
  WINSCORE[3] = 1000000;
  WINPRIZE[3] = 6;
  struct Case {
    const char* what;
    MZINTEGER n, mode, testlevel, force, shots, shotsof;
    std::vector<Text> lines;
  };
  const Text victory{1, 40, 40, "victory"}, entry{1, 280, 40, "attained entry level 6"},
      bonus{1, 280, 70, "score bonus 100,000,000"}, hoop{1, 40, 130, "shoot the hoop"};
  // The argument n decides whether the hoop lines are added: 1 gives the results alone, 0 adds the
  // throws and their pay. The hoop game on its own has no victory or pay lines, and test levels
  // and the extra games show nothing.
  const Case cases[] = {
      {"results", 1, MODE_CAMPAIGN, 0, 0, 1, 6, {victory, entry, bonus}},
      {"after one basket", 0, MODE_CAMPAIGN, 0, 0, 1, 6,
       {victory, entry, bonus, hoop, {1, 320, 130, "got 1 shot out of 6"}, {1, 280, 170, "10,000,000 score bonus"}}},
      {"no basket", 0, MODE_CUSTOM_LEVEL, 0, 0, 0, 6,
       {victory, entry, bonus, hoop, {1, 320, 130, "got 0 shots out of 6"}, {1, 280, 170, "0 score bonus"}}},
      {"shoot the hoop game", 0, MODE_SHOOT_THE_HOOP, 0, 2, 2, 6, {hoop, {1, 320, 130, "got 2 shots out of 6"}}},
      {"test level", 0, MODE_TEST_LEVEL, 1, 0, 1, 6, {}},
      {"enemy invasion", 1, MODE_ENEMY_INVASION, 0, 0, 0, 0, {}},
      {"duck range", 0, MODE_DUCK_SHOOTING_RANGE, 0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    GAMELEVELMODE = c.mode;
    TESTLEVEL = c.testlevel;
    FORCEBONUSROUND = c.force;
    SHOTS = c.shots;
    SHOTSOF = c.shotsof;
    const TCOLOUR bg = blank();
    DISPLAYBONUS1(c.n);
    EXPECT_TRUE(shows_only(c.lines, bg)) << c.what;
  }
}

// Every frame of the hoop round shows the level's bonus text with the throws so far; once the
// round is over it draws nothing itself (the final wait shows the text).
TEST_F(Display, TheHoopRoundShowsTheBonusTextInEachFrame) {
  LEVEL = 3;
  WINSCORE[3] = 1000000;
  WINPRIZE[3] = 6;
  GAMELEVELMODE = MODE_CAMPAIGN;
  FORCEBONUSROUND = 0;
  BALLS = 1;  // two throws
  setup_hoop_round();
  const Text victory{1, 40, 40, "victory"}, entry{1, 280, 40, "attained entry level 6"},
      bonus{1, 280, 70, "score bonus 100,000,000"}, hoop{1, 40, 130, "shoot the hoop"};
  struct Step {
    const char* what;
    void (*act)();
    MZINTEGER mode;
    const char *shots, *paid;  // nullptr: nothing shown
  };
  // The second number counts throws made, not throws allowed. It goes up in the steps where the
  // ball was held one step earlier and is loose now, so passing the ring or coming back to the
  // paddle leaves it alone.
  const Step steps[] = {
      {"on the paddle", [] {}, 1, "got 0 shots out of 0", "0 score bonus"},
      {"thrown", [] { BALLHELD[0] = 0, BALLY[0] = 300; }, 1, "got 0 shots out of 1", "0 score bonus"},
      {"through the ring", [] { LEVELMODE = 3, SHOTS = 1; }, 3, "got 1 shot out of 1", "10,000,000 score bonus"},
      {"back on the paddle", [] { BALLHELD[0] = 1; }, 1, "got 1 shot out of 1", "10,000,000 score bonus"},
      {"the last throw", [] { BALLHELD[0] = 0; }, 1, "got 1 shot out of 2", "10,000,000 score bonus"},
      {"landed: the round is over", [] { BALLY[0] = 490; }, 2, nullptr, nullptr},
  };
  for (const Step& st : steps) {
    st.act();
    // The history has to be shifted oldest first. The other way round both entries would hold the
    // newest value and the moment of the throw would be lost.
    BALLHELD1[0] = BALLHELD0[0];
    BALLHELD0[0] = BALLHELD[0];
    const TCOLOUR bg = blank();
    hoop_round_frame();
    EXPECT_EQ(LEVELMODE, st.mode) << st.what;
    std::vector<Text> lines;
    if (st.shots) lines = {victory, entry, bonus, hoop, {1, 320, 130, st.shots}, {1, 280, 170, st.paid}};
    EXPECT_TRUE(shows_only(lines, bg)) << st.what;
  }
}
