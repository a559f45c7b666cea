// A level's end: the phases per mode and the routing, lost balls, the paddle destroyed and restored, game over and the quit question.
#include <vector>

#include "brellies/play/bbonustext.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/core/bkinds.h"
#include "brellies/play/blaunch.h"
#include "brellies/play/blevelend.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bobjects.h"
#include "brellies/files/bplayer.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/rules/bscore.h"
#include "brellies/play/bsweep.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"
#include "tests/gameplay/play_fixture.h"

using namespace gameplay;

namespace {

// Follows a level from its last block to the place the flow goes next, and the ways it can fail:
// lost balls, a burst paddle, game over and quitting. LEVELMODE carries the phase (0 play, -1
// sweep, -2 wait for falling things, 6 results, 1 hoop round, 2 over), while GAMETIMERMODE tells
// the wait before game over (1) from the final wait (2). Some tests run whole frames to check the
// order of steps; others call one step such as lose_ball() or quit_question() on state set by
// hand. Time is the virtual clock, so waits pass only when frames run or a test moves it.
class LevelEnd : public Play {
 protected:
  // The phases a level passes through, each once, and where the flow goes after it: the
  // results and the final wait dismissed by a key, the hoop round given one throw.
  std::vector<MZINTEGER> play_to_the_end(FrameOutcome& outcome) {
    std::vector<MZINTEGER> phases = {LEVELMODE};
    outcome = FrameOutcome::Next;
    // The limit of 900 frames, 30 s of play, keeps a level that never ends from hanging the test.
    for (int i = 0; i < 900 && outcome == FrameOutcome::Next; ++i) {
      const MZINTEGER before = LEVELMODE;
      outcome = game_frame();
      // The phase is looked at once per frame, so one that begins and ends inside a single frame
      // does not appear in the list.
      if (LEVELMODE != phases.back()) phases.push_back(LEVELMODE);
      // In the final wait the key is held back until just after GAMETIME2 has run out. It is seen
      // by the next frame.
      if (LEVELMODE == 6 || (GAMETIMERMODE == 2 && GAMETIMER->GETELAPSED() > GAMETIME2 + 0.1)) key_went_down();
      // Acts only in the frame that enters the hoop round, so the throw is scripted once. With
      // BALLS at 0 the ball in hand is the last, and the round ends when it lands.
      if (LEVELMODE == 1 && before != 1) {
        BALLS = 0;  // one throw left
        // The script moves the mouse up by 30 rows twice and then leaves it, the jerk and stop
        // that a throw needs.
        throw_ball();
      }
    }
    return phases;
  }
  // The mouse jerked upwards over the next frames.
  static void throw_ball() { script_in(1, "MouseMove x=100 y=400\nframe " + std::to_string(platform::null::frame_count() + 2) + "\nMouseMove x=100 y=370\nframe " + std::to_string(platform::null::frame_count() + 3) + "\nMouseMove x=100 y=340\n"); }

  static bool timer_running(TTIMER* t) {
    // A stopped timer reads the same twice, while a running one gains the half second. The call
    // itself moves the virtual clock on by that time.
    const double a = t->GETELAPSED();
    platform::null::set_time(platform::seconds() + 0.5);
    return t->GETELAPSED() > a + 0.4;
  }
};

}  // namespace

TEST_F(LevelEnd, PhasesAndRoutingPerMode) {
  make_campaign_tables();
  struct Case {
    MZINTEGER mode, level, testlevel;
    bool falling;  // a pickup still falls when the sweep is done
    std::vector<MZINTEGER> phases;
    FrameOutcome outcome;
  };
  // Only a campaign or custom level leads to the level menu; random levels go on to the next level
  // and test levels return to the main menu. With TESTLEVEL set the results and the hoop round are
  // left out as well.
  const Case cases[] = {
      // Nothing is left to fall, so the wait after the sweep (-2) ends in the frame it begins.
      {MODE_CAMPAIGN, 1, 0, false, {0, -1, 6, 1, 2}, FrameOutcome::LevelMenu},
      {MODE_CUSTOM_LEVEL, 0, 0, false, {0, -1, 6, 1, 2}, FrameOutcome::LevelMenu},
      {MODE_CUSTOM_LEVEL, 0, 0, true, {0, -1, -2, 6, 1, 2}, FrameOutcome::LevelMenu},
      {MODE_RANDOM_LEVELS, 0, 0, false, {0, -1, 6, 1, 2}, FrameOutcome::NextLevel},
      {MODE_TEST_LEVEL, 0, 0, false, {0, -1, 6, 1, 2}, FrameOutcome::MainMenu},
      {MODE_TEST_LEVEL, 0, 1, true, {0, -1, -2, 2}, FrameOutcome::MainMenu},
  };
  for (const Case& c : cases) {
    SCOREDISPLAY = SCORE = QUICKSCORE = 0;
    SCORE2 = 1;
    LEVELCOMPLETE[c.level] = 0;
    TESTLEVEL = c.testlevel;
    start(c.mode, true);
    // These follow start(), which sets LEVEL to 0 and BALLS to 5 itself.
    LEVEL = c.level;
    BALLS = 3;
    // The pickup still in the air is what makes the wait after the sweep last long enough to be
    // seen as -2.
    if (c.falling) NEWOBJ(KIND_POINTS, 300, 100, 0.0, 0.0, 0);
    FrameOutcome outcome;
    EXPECT_EQ(play_to_the_end(outcome), c.phases) << "mode " << c.mode << " test " << c.testlevel;
    EXPECT_EQ(outcome, c.outcome) << "mode " << c.mode;
    EXPECT_EQ(GAMETIMERMODE, 2);
    EXPECT_EQ(LEVELCOMPLETE[c.level], c.mode == MODE_CAMPAIGN ? 1 : 0) << "mode " << c.mode;
    if (c.mode == MODE_RANDOM_LEVELS) {
      // play_to_the_end() set BALLS to 0 for the hoop round, so 3 can only come from a count kept
      // before it.
      EXPECT_EQ(BALLS, 3) << "the next random level gets the balls the round began with";
    }
    if (c.mode == MODE_CAMPAIGN) {
      // Winning pays 100 times the level's score and each basket 10 times more, so the single
      // throw gives 100 or 110 times WINSCORE[1].
      EXPECT_EQ(SCORE, WINSCORE[1] * (10 * SHOTS + 100));
      EXPECT_EQ(SCORE2, WINPRIZE[1]);
    }
  }
}

TEST_F(LevelEnd, ABallLostInTheFrameTheLevelIsClearedCostsNothing) {
  start(MODE_CUSTOM_LEVEL, true);
  BALLHELD[0] = 0;
  BALLX[0] = 300;
  // One step of 6 takes the ball from row 478 to 484, past the lower edge, in the same frame in
  // which the empty level counts as cleared.
  BALLY[0] = 478;
  BALLYV[0] = 6;
  game_frame();
  // The clearing has to count before the loss. In the other order the player would pay a ball for
  // a level already won, and BALLS would be 4.
  EXPECT_EQ(LEVELMODE, -1);
  EXPECT_EQ(BALLS, 5);
  EXPECT_DOUBLE_EQ(BALLX[0], -100.0);
}

TEST_F(LevelEnd, LostBalls) {
  struct Case {
    const char* what;
    MZINTEGER in_play, balls, levelmode, gametimermode, dead;
    bool held;              // ball 0 back on the paddle
    bool removed;           // ball 0 out of play
    MZINTEGER balls_after, invincible;
  };
  // A ball is paid for only when it is the last in play, the level is still being played and game
  // over is not already waiting. Losing it with no spare takes BALLS to -1, the sign of game over,
  // and the ball is neither given back nor cleared away. In the hoop round it comes back at no
  // cost.
  const Case cases[] = {
      {"last ball, spares left", 1, 3, 0, 0, 0, true, false, 2, 0},
      {"last ball, none left", 1, 0, 0, 0, 0, false, false, -1, 0},
      {"one of two", 2, 3, 0, 0, 0, false, true, 3, 0},
      {"level cleared", 1, 3, -1, 0, 0, false, true, 3, 0},
      {"results", 1, 3, 6, 0, 0, false, true, 3, 0},
      {"game over waiting", 1, -1, 0, 1, 0, false, true, -1, 0},
      {"hoop round: free", 1, 0, 1, 0, 0, true, false, 0, 0},
      {"after the paddle burst", 1, 3, 0, 0, 3, true, false, 2, 1},
  };
  for (const Case& c : cases) {
    // A column of -100 marks a free slot. The array is emptied first, because balls left from the
    // case before would make the lost one look like one of several.
    for (MZINTEGER b = 0; b <= BALLMAX; ++b) BALLX[b] = -100.0;
    for (MZINTEGER b = 0; b < c.in_play; ++b) {
      BALLX[b] = 200;
      BALLY[b] = 490;
      BALLHELD[b] = 0;
    }
    LEFT = 4;
    BALLS = c.balls;
    LEVELMODE = c.levelmode;
    GAMETIMERMODE = c.gametimermode;
    DEADPADDLEMODE = c.dead;
    INVINCIBLEPADDLE = 0;
    PADDLEHEALTH = 20;
    PADDLEX = 300;
    QMY = PADDLEY = 420;
    lose_ball(0);
    EXPECT_EQ(BALLHELD[0] == 1, c.held) << c.what;
    EXPECT_EQ(BALLX[0] == -100.0, c.removed) << c.what;
    EXPECT_EQ(BALLS, c.balls_after) << c.what;
    EXPECT_EQ(INVINCIBLEPADDLE, c.invincible) << c.what;
    if (c.held) {
      // A returned ball sits 34 columns into the paddle and 12 rows above it: 300 + 34 = 334 and
      // 420 - 12 = 408. Health is full again and a burst paddle is whole.
      EXPECT_DOUBLE_EQ(BALLX[0], 300 + 34) << c.what;
      EXPECT_DOUBLE_EQ(BALLY[0], 408) << c.what;
      EXPECT_DOUBLE_EQ(BALLYV[0], -1.0) << c.what;
      EXPECT_DOUBLE_EQ(PADDLEHEALTH, 100.0) << c.what;
      EXPECT_EQ(DEADPADDLEMODE, 0) << c.what;
    }
  }
}

TEST_F(LevelEnd, TheLastBallLostWithNoSpareEndsInGameOverAfterAWait) {
  start(MODE_CUSTOM_LEVEL);
  SCORE2 = 5;
  BALLS = 0;
  BALLHELD[0] = 0;
  BALLX[0] = 300;
  BALLY[0] = 470;
  // From row 470 a step of 15 reaches 485, so the ball is lost in the first frame and the wait
  // begins near the start of the count.
  BALLYV[0] = 15;
  responder.answer(1);
  int frames_to_end = 0;
  while (IQUIT != 1 && frames_to_end < 100) {
    game_frame();
    ++frames_to_end;
  }
  EXPECT_EQ(BALLS, -1);
  // The upper bound leaves three frames over the 24 for the frame of the loss and the steps of the
  // clock.
  EXPECT_GE(frames_to_end, 24);  // 0.8 s at 30 frames a second
  EXPECT_LE(frames_to_end, 27);
  ASSERT_EQ(MessageResponder::texts().size(), 1u);
  EXPECT_EQ(MessageResponder::texts()[0],
            "/hGame Over/nYou ran out of brellies./n/nENTRY LEVEL DECREASED TO 4");
  EXPECT_EQ(SCORE2, 4);
  EXPECT_EQ(GAMETIMERMODE, 0);
  EXPECT_EQ(MESSAGEFONT, 95);
  EXPECT_EQ(MESSAGEBUTTONFONT, 1);
  EXPECT_EQ(MESSAGETEXTCOLOR, QBLACK);
}

TEST_F(LevelEnd, GameOverTexts) {
  struct Case {
    int64_t score2;
    MZINTEGER answer;
    int64_t score2_after;
    const char* text;
    MZINTEGER reboot;
  };
  // The entry level drops by one only from above 1; 1 and 0 stay, and the message then leaves out
  // the line about it. A window closed by the system still ends the game and also sets QREBOOT.
  const Case cases[] = {
      {5, 1, 4, "/hGame Over/nYou ran out of brellies./n/nENTRY LEVEL DECREASED TO 4", 0},
      {1, 1, 1, "/hGame Over/nYou ran out of brellies.", 0},
      {0, 999, 0, "/hGame Over/nYou ran out of brellies.", 1},  // closed: the program ends
  };
  for (const Case& c : cases) {
    MessageResponder::texts().clear();
    SCORE2 = c.score2;
    QREBOOT = 0;
    IQUIT = 0;
    GAMETIMERMODE = 0;
    BALLS = -1;
    LEVELMODE = 0;
    // The first call only starts the wait. Later calls look at the timer: at 0.79 s nothing may
    // happen, at 0.81 s the window opens.
    game_over();
    EXPECT_EQ(GAMETIMERMODE, 1);
    advance(0.79);
    responder.answer(c.answer);
    game_over();
    EXPECT_TRUE(MessageResponder::texts().empty()) << "not before 0.8 s";
    advance(0.02);
    game_over();
    ASSERT_EQ(MessageResponder::texts().size(), 1u);
    EXPECT_EQ(MessageResponder::texts()[0], c.text);
    EXPECT_EQ(SCORE2, c.score2_after);
    EXPECT_EQ(IQUIT, 1);
    EXPECT_EQ(QREBOOT, c.reboot);
  }
  // In the hoop round the wait starts only once the ball is out.
  GAMETIMERMODE = 0;
  BALLS = -1;
  LEVELMODE = 1;
  BALLY[0] = 300;
  game_over();
  EXPECT_EQ(GAMETIMERMODE, 0);
  // Row 481 is just past the last row of the screen, so the ball now counts as out.
  BALLY[0] = 481;
  game_over();
  EXPECT_EQ(GAMETIMERMODE, 1);
  // The extra games end through the level's end instead.
  GAMETIMERMODE = 0;
  GAMELEVELMODE = MODE_ENEMY_INVASION;
  LEFT = 1;
  game_over();
  // DEADPADDLEMODE 1 marks lives that are gone for good, unlike the 3 of a burst that can be
  // restored. No wait begins and no message is shown.
  EXPECT_EQ(DEADPADDLEMODE, 1);
  EXPECT_EQ(LEFT, 0);
  EXPECT_EQ(GAMETIMERMODE, 0);
}

TEST_F(LevelEnd, APaddleBurstsAndComesBackInvincible) {
  start(MODE_CUSTOM_LEVEL);
  RAPIDMODE = SAFETYMODE = FLAMEMODE = MISSILEMODE = 1;
  PADDLESIZE = 120;
  PADDLEHEALTH = 0;
  const size_t sounds = platform::null::played_sounds().size();
  // The spent health is noticed while this frame is drawn. The burst takes the power-ups and the
  // paddle's extra size and puts the ball below the screen, but the ball is paid for only in the
  // next frame.
  game_frame();
  EXPECT_EQ(DEADPADDLEMODE, 3);
  EXPECT_EQ(RAPIDMODE + SAFETYMODE + FLAMEMODE + MISSILEMODE, 0);
  EXPECT_EQ(PADDLESIZE, 80);
  EXPECT_EQ(BALLHELD[0], 0);
  EXPECT_GT(BALLY[0], 480);
  EXPECT_GT(platform::null::played_sounds().size(), sounds);
  game_frame();  // the burst ball is lost: the paddle is back
  EXPECT_EQ(DEADPADDLEMODE, 0);
  EXPECT_EQ(INVINCIBLEPADDLE, 1);
  EXPECT_EQ(BALLS, 4);
  EXPECT_EQ(BALLHELD[0], 1);
  EXPECT_DOUBLE_EQ(PADDLEHEALTH, 100.0);
  // No throw in the first second, however the mouse jerks.
  auto jerk = [] {
    // The same pattern as an upward jerk that has just stopped, which throws at any other time.
    // Only the time since the paddle came back can hold the ball.
    SY3 = SY2 = -20;
    SY1 = 0;
    SY0 = -6;
    throw_held_balls();
  };
  advance(0.9);
  jerk();
  EXPECT_EQ(BALLHELD[0], 1);
  // 0.9 + 0.2 = 1.1 s, just past the second in which throws are refused.
  advance(0.2);
  jerk();
  EXPECT_EQ(BALLHELD[0], 0);
  // Invincible for 3 seconds, ended by the drawing step.
  frames_until([] { return INVINCIBLEPADDLE == 0; }, 200);
  EXPECT_EQ(INVINCIBLEPADDLE, 0);
  EXPECT_GT(INVINCIBLEPADDLETIMER->GETELAPSED(), 3.0);
  EXPECT_LT(INVINCIBLEPADDLETIMER->GETELAPSED(), 3.0 + 2.0 / 30);  // ended in the frame after 3 s
}

TEST_F(LevelEnd, AnExtraGameLosesALifeWhenItsSightBursts) {
  GAMELEVELMODE = MODE_TARGET_INVASION;
  BALLS = 3;
  DEADPADDLEMODE = 3;
  LEVELMODE = 0;
  // The extra games have no ball to lose, so a burst sight (3) takes the life here and the sight
  // comes back in the same call.
  lose_extra_life();
  EXPECT_EQ(BALLS, 2);
  EXPECT_EQ(DEADPADDLEMODE, 0);
  EXPECT_EQ(INVINCIBLEPADDLE, 1);
  DEADPADDLEMODE = 1;  // the lives are gone and the game ends: nothing more
  LEVELMODE = -2;
  lose_extra_life();
  EXPECT_EQ(BALLS, 2);
}

TEST_F(LevelEnd, TheQuitQuestion) {
  make_campaign_tables();
  struct Case {
    const char* what;
    MZINTEGER mode, levelmode, answer;
    int64_t score2, score2_after;
    bool warned, paid;
    FrameOutcome outcome;
  };
  // Yes costs an entry level in play, but not below 1, and the warning appears only in a campaign
  // where there is one to lose. Once the level is won, in the sweep or the hoop round, quitting
  // pays the win instead: SCORE2 goes from 1 to the prize 4. A closed window counts as no for the
  // game, though the program then ends.
  const Case cases[] = {
      {"campaign play, yes", MODE_CAMPAIGN, 0, 1, 5, 4, true, false, FrameOutcome::Next},
      {"campaign play, no", MODE_CAMPAIGN, 0, 2, 5, 5, true, false, FrameOutcome::Reload},
      {"campaign play, closed", MODE_CAMPAIGN, 0, 999, 5, 5, true, false, FrameOutcome::Reload},
      {"entry level 1", MODE_CAMPAIGN, 0, 1, 1, 1, false, false, FrameOutcome::Next},
      {"custom level: no warning, still costs", MODE_CUSTOM_LEVEL, 0, 1, 5, 4, false, false, FrameOutcome::Next},
      {"hoop round: paid as won", MODE_CAMPAIGN, 1, 1, 1, 4, false, true, FrameOutcome::Next},
      {"sweep: paid as won", MODE_CAMPAIGN, -1, 1, 1, 4, false, true, FrameOutcome::Next},
  };
  for (const Case& c : cases) {
    MessageResponder::texts().clear();
    GAMELEVELMODE = c.mode;
    LEVEL = 1;
    LEVELMODE = c.levelmode;
    SCORE = 0;
    SCORE2 = c.score2;
    SHOTS = 2;
    LEVELCOMPLETE[1] = 0;
    IQUIT = 0;
    QREBOOT = 0;
    FLAMEMODE = 1;
    FLAMETIMER->RESTART();
    QMX = 120;
    QMY = 400;
    responder.answer(c.answer);
    EXPECT_EQ(quit_question(), c.outcome) << c.what;
    ASSERT_EQ(MessageResponder::texts().size(), 1u) << c.what;
    EXPECT_EQ(MessageResponder::texts()[0], std::string("/hQuit/nAre you sure you want to quit?") +
                                                (c.warned ? "/n/nYOU WILL LOSE ONE ENTRY LEVEL." : "") +
                                                "/b&Yes/b&No")
        << c.what;
    EXPECT_EQ(IQUIT, c.answer == 1 ? 1 : 0) << c.what;
    EXPECT_EQ(QREBOOT, c.answer == 999 ? 1 : 0) << c.what;
    EXPECT_EQ(SCORE2, c.score2_after) << c.what;
    // With two baskets the pay is 10 * 2 + 100 = 120 times the level's score.
    EXPECT_EQ(SCORE, c.paid ? WINSCORE[1] * 120 : 0) << c.what;
    EXPECT_EQ(LEVELCOMPLETE[1], c.paid ? 1 : 0) << c.what;
    // Each of these checks moves the clock by half a second, so they come after the checks of the
    // answer's effects.
    EXPECT_TRUE(timer_running(FLAMETIMER)) << c.what << ": the power-up clocks run on after any answer";
    EXPECT_TRUE(timer_running(INVINCIBLEPADDLETIMER)) << c.what;
    if (c.answer != 1) {
      // After a no the pointer is back where it was, as both the current and the previous
      // position, so moving to a button does not look like a jerk of the mouse.
      EXPECT_EQ(QMX, 120) << c.what;
      EXPECT_EQ(QMY0, 400) << c.what;
    }
    EXPECT_EQ(MESSAGEFONT, 95);
  }
}

TEST_F(LevelEnd, TheQuestionStopsThePowerUpClocksWhileItIsOpen) {
  FLAMETIMER->RESTART();
  advance(2.0);
  MESSAGERESPONDERP = [](const MZSTRING&) -> MZINTEGER {
    platform::null::set_time(platform::seconds() + 30.0);  // the player thinks a while
    return 2;
  };
  quit_question();
  EXPECT_NEAR(FLAMETIMER->GETELAPSED(), 2.0, 0.05);
}

// The pause and the quit question start the clocks they stopped again when their window ends in a
// throw too.
TEST_F(LevelEnd, AThrowFromThePauseOrTheQuestionLeavesTheClocksRunning) {
  struct Thrown {};
  const struct {
    const char* what;
    void (*show)();
  } windows[] = {{"pause", [] { pause_game(); }}, {"quit question", [] { quit_question(); }}};
  // The throw comes in place of the window, so that none is left open.
  const QMessageWnd5Proc window = QMESSAGEWND5P;
  QMESSAGEWND5P = [](MZINTEGER, MZINTEGER, const MZSTRING&, const MZSTRING&, const MZSTRING&, const MZSTRING&,
                     const MZSTRING&) -> MZINTEGER { throw Thrown{}; };
  for (const auto& w : windows) {
    FLAMETIMER->RESTART();
    INVINCIBLEPADDLETIMER->RESTART();
    advance(2.0);
    EXPECT_THROW(w.show(), Thrown) << w.what;
    advance(3.0);
    // 2 s before the window and 3 s after it make 5. A clock left stopped by the throw would still
    // read 2.
    EXPECT_NEAR(FLAMETIMER->GETELAPSED(), 5.0, 0.05) << w.what;
    EXPECT_NEAR(INVINCIBLEPADDLETIMER->GETELAPSED(), 5.0, 0.05) << w.what;
  }
  QMESSAGEWND5P = window;
}

// A message of play that ends in a throw leaves the message windows in the toolkit's plain dress.
TEST_F(LevelEnd, AThrowFromAPlayMessageLeavesTheWindowsUndressed) {
  struct Thrown {};
  const struct {
    const char* what;
    void (*show)();
  } messages[] = {
      {"pause", [] { pause_game(); }},
      {"quit question", [] { quit_question(); }},
      {"game over",
       [] {
         // game_over() opens its window only once the wait of 0.8 s is over, so the wait is set as
         // already begun and the clock moved 1 s past its start.
         BALLS = 0;
         GAMETIMERMODE = 1;
         GAMETIMER->RESTART();
         platform::null::set_time(platform::seconds() + 1.0);
         game_over();
       }},
  };
  // The throw comes in place of the window, so that none is left open.
  const QMessageWnd5Proc window = QMESSAGEWND5P;
  QMESSAGEWND5P = [](MZINTEGER, MZINTEGER, const MZSTRING&, const MZSTRING&, const MZSTRING&, const MZSTRING&,
                     const MZSTRING&) -> MZINTEGER { throw Thrown{}; };
  for (const auto& m : messages) {
    // The exception leaves through the function that dressed the window, so the font, button font
    // and text colour must be put back on that way out too and not only after a normal return.
    EXPECT_THROW(m.show(), Thrown) << m.what;
    EXPECT_EQ(MESSAGEFONT, 95) << m.what;
    EXPECT_EQ(MESSAGEBUTTONFONT, 1) << m.what;
    EXPECT_EQ(MESSAGETEXTCOLOR, QBLACK) << m.what;
  }
  QMESSAGEWND5P = window;
}
