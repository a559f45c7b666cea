// The throw of a held ball, the launch hint, firing by mode and power-up, and the keys of play.
#include <string>
#include <utility>
#include <vector>

#include "brellies/rules/bcheats.h"
#include "brellies/files/bconfig.h"
#include "brellies/core/bkinds.h"
#include "brellies/play/blaunch.h"
#include "brellies/play/blevelend.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bobjects.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/files/bsprites.h"
#include "quelso2/qmsgwnd.h"
#include "tests/gameplay/play_fixture.h"

using namespace gameplay;

namespace {

// Drives throwing, firing and the keys of play by writing the input globals directly and calling
// one step at a time, mostly without running whole frames. The mouse speeds SX and SY stand for
// recent hand movement, QMB and QMB0 for the buttons now and one frame before, QKEY and QKEY7 for
// a typed character and a key code. What a step did is read from the ball arrays, the live shots
// or the outcome returned to the flow. Messages are answered by the responder, so an answer must
// be given before the step that opens a window.
class Launch : public Play {
 protected:
  // The live shots: (kind, x) in slot order.
  static std::vector<std::pair<MZINTEGER, MZINTEGER>> shots() {
    // Only lasers (63), missiles (130) and shots of the gun sight (119) are taken, so pickups and
    // other objects in the same slots do not disturb the comparison. BITMAX is itself a valid
    // slot.
    std::vector<std::pair<MZINTEGER, MZINTEGER>> s;
    for (MZINTEGER n = 0; n <= BITMAX; ++n)
      if (bit_live(n) && (bit_kind(n) == 63 || bit_kind(n) == 130 || bit_kind(n) == 119))
        s.emplace_back(bit_kind(n), MZINTEGER(BITX[n]));
    return s;
  }
  static void no_keys() {
    // A typed character of 255 and a key code of 0 mean that nothing was pressed. Without this
    // reset the next step would act on the previous case's key again.
    QKEY = 255;
    QKEY7 = 0;
    QMB = QMB0 = 0;
  }
};

}  // namespace

TEST_F(Launch, OnlyAJerkOfTheMouseThrowsAHeldBall) {
  GRAVITYSWITCH = 1;  // no speed floor: the thrown ball keeps the paddle's velocity
  struct Case {
    const char* what;
    MZINTEGER levelmode, sx1, sx2, sx3, sy1, sy2, sy3;
    double sy0;
    bool thrown;
  };
  // In the thrown cases a quick move lies one or two frames back and the newest speed is small:
  // the hand must have stopped. The limit lies between the rises of 10 and 11, since -10 does not
  // throw and -11 does. Sideways moves count only in the hoop round, and only while SY0 is
  // negative, that is, rising.
  const Case cases[] = {
      {"up, then stopped", 0, 0, 0, 0, 0, -12, -3, -4, true},
      {"up, the frame before that", 0, 0, 0, 0, 1, 0, -11, -4, true},
      {"still rising", 0, 0, 0, 0, -12, -12, -12, -6, false},
      {"too small a rise", 0, 0, 0, 0, 0, -10, -10, -3, false},
      {"down", 0, 0, 0, 0, 0, 20, 20, 6, false},
      {"sideways in play", 0, 0, -20, -20, 0, 0, 0, -1, false},
      {"sideways in the hoop round, rising", 1, 0, -20, -20, 0, 0, 0, -1, true},
      {"sideways to the right in the round", 1, 0, 20, 3, 0, 0, 0, -1, true},
      {"sideways in the round, not rising", 1, 0, -20, -20, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    BALLX[0] = 200;
    BALLY[0] = 400;
    BALLXV[0] = BALLYV[0] = 0;
    BALLHELD[0] = 1;
    LEVELMODE = c.levelmode;
    SX1 = c.sx1;
    SX2 = c.sx2;
    SX3 = c.sx3;
    SY1 = c.sy1;
    SY2 = c.sy2;
    SY3 = c.sy3;
    SY0 = c.sy0;
    SX0 = 2.0;
    advance(2.0);  // well past a restored paddle's first second
    // The ball takes the speed SX0, SY0 and makes its first move in the same call: with -4 it goes
    // from 200, 400 to 202, 396.
    throw_held_balls();
    EXPECT_EQ(BALLHELD[0] == 0, c.thrown) << c.what;
    if (c.thrown) {
      EXPECT_DOUBLE_EQ(BALLYV[0], c.sy0) << c.what;
      EXPECT_DOUBLE_EQ(BALLXV[0], 2.0) << c.what;
      EXPECT_DOUBLE_EQ(BALLX[0], 202.0) << c.what << ": moved once";
      EXPECT_DOUBLE_EQ(BALLY[0], 400.0 + c.sy0) << c.what;
    }
  }
}

TEST_F(Launch, ClicksNeverThrowAndTheHintComesOncePerLevel) {
  start(MODE_CUSTOM_LEVEL);
  for (int i = 0; i < 3; ++i) {
    // Press and release fall into the same frame, and three frames are run so that the click is
    // surely played.
    script_in(1, "MouseDown x=320 y=420 button=1 buttons=1\nMouseUp x=320 y=420 button=1\n");
    frames(3);
  }
  EXPECT_EQ(BALLHELD[0], 1) << "a click fires, it does not throw";
  responder.answer(1);
  no_keys();
  QMB = 2;  // the right button goes down
  launch_hint();
  ASSERT_EQ(MessageResponder::texts().size(), 1u);
  EXPECT_EQ(MessageResponder::texts()[0], "/hInfo/nTo launch the brelly, move the mouse up to throw it upwards.");
  // The button is made to look newly pressed again. Otherwise the missing second hint could come
  // from the button being held and not from the hint having been shown.
  QMB0 = 0;
  launch_hint();
  EXPECT_EQ(MessageResponder::texts().size(), 1u) << "once per level";
  start(MODE_CUSTOM_LEVEL);
  EXPECT_EQ(MESSAGESHOWN, 0);
  BALLHELD[0] = 0;
  no_keys();
  QMB = 2;
  launch_hint();
  EXPECT_EQ(MessageResponder::texts().size(), 1u) << "no ball held, no hint";
}

TEST_F(Launch, FiringByModeAndPowerUp) {
  // The shot's column depends on the width of the sight's sprite, so the expected value is worked
  // out from the loaded sprite.
  const MZINTEGER sight_w = SPRITEP[GUNSIGHTKIND] ? SPRITEP[GUNSIGHTKIND]->MYWIDTH : 0;
  struct Case {
    const char* what;
    MZINTEGER mode, size, missiles, rapid, frames_held;
    std::vector<std::pair<MZINTEGER, MZINTEGER>> shots;  // kind, x (paddle at 200)
  };
  // Columns are offsets from the paddle at 200: a laser leaves 36 in, and the big paddle adds a
  // second one at 76. Without rapid fire a held button gives one shot however long it is held.
  // Rapid missiles held for nine frames fire in frames 1, 5 and 9, so three are expected.
  const Case cases[] = {
      {"laser", MODE_CUSTOM_LEVEL, 80, 0, 0, 5, {{63, 236}}},
      {"two lasers from the big paddle", MODE_CUSTOM_LEVEL, 120, 0, 0, 1, {{63, 236}, {63, 276}}},
      {"rapid lasers every frame", MODE_CUSTOM_LEVEL, 80, 0, 1, 3, {{63, 236}, {63, 236}, {63, 236}}},
      {"a missile at once, then none while held", MODE_CUSTOM_LEVEL, 80, 1, 0, 6, {{130, 235}}},
      {"two missiles", MODE_CUSTOM_LEVEL, 120, 1, 0, 1, {{130, 236}, {130, 276}}},
      {"rapid missiles every fourth frame", MODE_CUSTOM_LEVEL, 80, 1, 1, 9, {{130, 235}, {130, 235}, {130, 235}}},
      {"the gun sight", MODE_TARGET_INVASION, 80, 0, 0, 4, {{119, 200 + sight_w / 2 - 2}}},
  };
  for (const Case& c : cases) {
    clear_objects();
    GAMELEVELMODE = c.mode;
    PADDLESIZE = c.size;
    MISSILEMODE = c.missiles;
    RAPIDMODE = c.rapid;
    PADDLEX = 200;
    PADDLEY = 420;
    LEVELMODE = GAMETIMERMODE = DEADPADDLEMODE = 0;
    SHOOT = 0;
    no_keys();
    fire_and_arm();  // the button up arms the gun
    for (int f = 0; f < c.frames_held; ++f) {
      // The old button state is kept before the new one is set, so only the first round of this
      // loop looks like a fresh press. No game frame runs, so the shots stay in the columns where
      // they were fired.
      QMB0 = QMB;
      QMB = 1;
      fire_and_arm();
    }
    EXPECT_EQ(shots(), c.shots) << c.what;
  }
  // Nothing fires without a paddle, after the game, or in the hoop round.
  MZINTEGER* const blocks[] = {&DEADPADDLEMODE, &GAMETIMERMODE, &LEVELMODE};
  // The same arming and pressing fires a laser in the table above, so an empty list here is due to
  // the one switch that is set.
  for (MZINTEGER* block : blocks) {
    clear_objects();
    GAMELEVELMODE = MODE_CUSTOM_LEVEL;
    MISSILEMODE = RAPIDMODE = 0;
    LEVELMODE = GAMETIMERMODE = DEADPADDLEMODE = 0;
    *block = 1;
    no_keys();
    fire_and_arm();
    QMB = 1;
    fire_and_arm();
    EXPECT_TRUE(shots().empty());
  }
}

TEST_F(Launch, KeysOfPlay) {
  start(MODE_CUSTOM_LEVEL);
  // The record of typed keys, newest first, kept to eight.
  for (char ch : std::string("abcdefghij")) {
    no_keys();
    QKEY = ch;
    EXPECT_EQ(keys_of_play(), FrameOutcome::Next);
  }
  // Index 1 holds the newest key. Of the ten typed, a and b have dropped off the end.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(KEYSTORE + 1), 8), "jihgfedc");
  // Help from F1 or an arrow key goes to the redraw entry.
  for (uint32_t vk : {112u, 37u, 38u, 39u, 40u}) {
    // The key that closes the help page is scripted beforehand, because keys_of_play() returns
    // only after the page has been left.
    script_in(2, "KeyDown vk=27 scan=1 ch=27\nChar ch=27\nKeyUp vk=27 scan=1\n");  // BACK on the help page
    no_keys();
    QKEY7 = vk;
    QMX = 150;
    QMY = 410;
    EXPECT_EQ(keys_of_play(), FrameOutcome::Redraw) << vk;
    EXPECT_EQ(QMX0, 150);
  }
  // x bursts the balls.
  BALLHELD[0] = 1;
  BALLX[0] = 300;
  BALLY[0] = 400;
  no_keys();
  QKEY = 'X';
  keys_of_play();
  // Row 600 is below the 480 rows of the screen.
  EXPECT_DOUBLE_EQ(BALLY[0], 600.0);
  EXPECT_EQ(BALLHELD[0], 0);
  // Esc asks; on a results screen none of them does anything, not even the record.
  responder.answer(2);
  no_keys();
  QKEY7 = 27;
  EXPECT_EQ(keys_of_play(), FrameOutcome::Reload);
  ASSERT_EQ(MessageResponder::texts().size(), 1u);
  const unsigned char before = KEYSTORE[1];
  // The first round is the final wait (GAMETIMERMODE 2), the second the results (LEVELMODE 6).
  // Each must block the keys without the other.
  for (MZINTEGER results : {0, 1}) {
    LEVELMODE = results ? 6 : 0;
    GAMETIMERMODE = results ? 0 : 2;
    for (uint32_t vk : {112u, 27u, 19u}) {
      no_keys();
      QKEY7 = vk;
      EXPECT_EQ(keys_of_play(), FrameOutcome::Next);
    }
    BALLX[0] = 300;
    BALLY[0] = 400;
    for (char ch : {'x', 'p'}) {
      no_keys();
      QKEY = ch;
      keys_of_play();
    }
    EXPECT_DOUBLE_EQ(BALLY[0], 400.0);
  }
  EXPECT_EQ(KEYSTORE[1], before);
  EXPECT_EQ(MessageResponder::texts().size(), 1u);
}

TEST_F(Launch, PauseStopsTheClocksAndRecordsItsKey) {
  start(MODE_CUSTOM_LEVEL);
  FLAMEMODE = 1;
  FLAMETIMER->RESTART();
  advance(3.0);
  // This responder replaces the fixture's own until plug() below. It moves the clock while the
  // window is open, which is the time the timers must not count.
  MESSAGERESPONDERP = [](const MZSTRING& text) -> MZINTEGER {
    MessageResponder::texts().push_back(text.str());
    platform::null::set_time(platform::seconds() + 60.0);  // a long pause
    return 1;
  };
  // The letter p and the Pause key must do the same. The timer still reads 3 s after the second
  // pause, so neither of the two minutes was counted.
  for (uint32_t pause_vk : {0u, 19u}) {
    MessageResponder::texts().clear();
    no_keys();
    if (pause_vk)
      QKEY7 = pause_vk;
    else
      QKEY = 'p';
    QMX = 222;
    QMY = 444;
    EXPECT_EQ(keys_of_play(), FrameOutcome::Next);
    ASSERT_EQ(MessageResponder::texts().size(), 1u);
    EXPECT_EQ(MessageResponder::texts()[0], std::string("/hPaused/nThe game is Paused/b&Continue#\x1b#P#\x13"));
    EXPECT_NEAR(FLAMETIMER->GETELAPSED(), 3.0, 0.05) << "the pause does not eat the power-up";
    EXPECT_EQ(QMX, 222);
    EXPECT_EQ(QMY0, 444);
    EXPECT_EQ(MESSAGEFONT, 95);
  }
  // The second pause came from the Pause key, which types no character, so p is still the newest
  // entry.
  EXPECT_EQ(KEYSTORE[1], 'p') << "recorded before the pause opens";
  // A pause closed by the system ends the program in the next frame.
  MessageResponder::texts().clear();
  responder.plug();
  // 999 is the answer of a window closed by the system instead of by a button.
  responder.answer(999);
  no_keys();
  QKEY = 'p';
  keys_of_play();
  EXPECT_EQ(QREBOOT, 1);
  QREBOOT = 0;
}
