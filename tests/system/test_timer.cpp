#include <gtest/gtest.h>

#include <string>

#include "mz8suite/mz8cpu.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8timer.h"
#include "tests/support/null_backend.h"

namespace {

// Reads of the virtual clock add a tiny step each, far below this.
constexpr double kTol = 1e-3;

class TimerTest : public NullClockTest {
 protected:
  void SetUp() override {
    mz8timer_startup();  // its calibration moves the clock: done before the script
    NullClockTest::SetUp();
  }
};

}  // namespace

TEST_F(TimerTest, NewTimerIsStoppedAtZero) {
  TTIMER t;
  advance(5);
  EXPECT_FALSE(t.MYSTARTED);
  EXPECT_EQ(t.MYTIMERTYPE, TIMER_PIT);
  EXPECT_EQ(t.RAW_FREQ, static_cast<int64_t>(PIT_FREQ));
  EXPECT_EQ(t.GETELAPSED(), 0.0f);
  EXPECT_EQ(t.MZDESCRIPTION(), "PIT stopped at 0.00 secs");
}

TEST_F(TimerTest, StartStopRestartOnTheScriptedClock) {
  TTIMER t;
  t.RESTART();
  advance(2);
  EXPECT_NEAR(t.GETELAPSED(), 2.0, kTol);
  EXPECT_EQ(t.MZDESCRIPTION(), "PIT timing 2.00 secs elapsed");

  t.START();  // already running: nothing changes
  advance(1);
  EXPECT_NEAR(t.GETELAPSED(), 3.0, kTol);

  t.STOP();
  advance(10);  // a stopped timer stays fixed however long one waits
  EXPECT_NEAR(t.GETELAPSED(), 3.0, kTol);
  EXPECT_EQ(t.MZDESCRIPTION(), "PIT stopped at 3.00 secs");

  t.START();  // resumes with the time counted before the pause
  advance(0.5);
  EXPECT_NEAR(t.GETELAPSED(), 3.5, kTol);

  t.STOP();
  t.RESTART();  // from a stopped timer: runs again from zero
  EXPECT_TRUE(t.MYSTARTED);
  advance(0.25);
  EXPECT_NEAR(t.GETELAPSED(), 0.25, kTol);
}

TEST_F(TimerTest, StopOnAStoppedTimerMovesItsStopToNow) {
  TTIMER t;
  t.RESTART();
  advance(1);
  t.STOP();
  advance(4);
  t.STOP();  // no running test: the pause counts
  EXPECT_NEAR(t.GETELAPSED(), 5.0, kTol);

  TTIMER never_started;
  advance(2);
  never_started.STOP();  // the time since creation
  EXPECT_NEAR(never_started.GETELAPSED(), 2.0, kTol);
}

TEST_F(TimerTest, TypeElapsedCountsRawFromTheStart) {
  TTIMER t;
  t.RESTART();
  advance(1);
  t.STOP();
  advance(1);
  // Raw counts since the start, whether running or not.
  EXPECT_NEAR(static_cast<double>(t.GETTYPEELAPSED()) / t.RAW_FREQ, 2.0, kTol);
}

TEST_F(TimerTest, TimeStampTimerFollowsTheProcessor) {
  TTIMER t;
  t.RESTART();
  t.SETTIMERTYPE(TIMER_TSC);  // resets and stops the timer
  EXPECT_FALSE(t.MYSTARTED);
  EXPECT_EQ(t.GETELAPSED(), 0.0f);
  const bool tsc = CPUINFO()->TESTFEATURE(FEATURES_TSC);
  EXPECT_EQ(t.MYTIMERTYPE, tsc ? TIMER_TSC : TIMER_PIT);
  EXPECT_EQ(t.RAW_FREQ, tsc ? TSC_FREQ : static_cast<int64_t>(PIT_FREQ));
  int64_t v = 0;
  if (tsc) {
    EXPECT_GT(TSC_FREQ, 0);
    READ_TSC_VALUE(v);
    EXPECT_GT(v, 0);
    EXPECT_EQ(t.MZDESCRIPTION().view().substr(0, 4), "TSC ");
  } else {
    EXPECT_EQ(TSC_FREQ, 0);
    EXPECT_THROW(READ_TSC_VALUE(v), EMZ8EXCEPTION);
  }
  t.SETTIMERTYPE(TIMER_PIT);
  EXPECT_EQ(t.RAW_FREQ, static_cast<int64_t>(PIT_FREQ));
}

// On the null backend the time-stamp counter is the virtual clock's counter: the start-up's rating
// and calibration measure that clock (a run then repeats whatever the machine's load), and a
// time-stamp timer times on it as every other timer does.
TEST_F(TimerTest, OnTheNullBackendTheTimeStampCounterIsTheVirtualClock) {
  reset_timer_unit();
  reset_cpu_unit();
  mz8timer_startup();
  if (!TIMER_SUPPORT()) GTEST_SKIP() << "the processor has no time-stamp counter";
  const int64_t freq = platform::counter_frequency();
  EXPECT_NEAR(static_cast<double>(TSC_FREQ), static_cast<double>(freq), freq * 1e-3);
  EXPECT_EQ(CPU_MHZ_ONETEST(), freq / 1000000);
  TTIMER t;
  t.SETTIMERTYPE(TIMER_TSC);
  ASSERT_EQ(t.MYTIMERTYPE, TIMER_TSC);
  now_ = platform::seconds();
  t.RESTART();
  advance(2);
  EXPECT_NEAR(t.GETELAPSED(), 2.0, kTol);
}

TEST_F(TimerTest, DelayBusyWaitsOnTheVirtualClock) {
  double before = platform::seconds();
  DELAY_MILLISEC(0);
  EXPECT_LT(platform::seconds() - before, 0.001);
  before = platform::seconds();
  DELAY_MILLISEC(30);
  EXPECT_GE(platform::seconds() - before, 0.030 - 1e-6);
}

TEST_F(TimerTest, StartUpCalibratesAndStartsTheGlobalTimer) {
  reset_timer_unit();
  reset_cpu_unit();
  EXPECT_EQ(GLOBALTIMER, nullptr);
  const double before = platform::seconds();
  mz8timer_startup();
  // The rating (at least one test of 1/50 s) and the three calibration runs
  // of 1/50 s all wait on the virtual clock.
  const double least = TIMER_SUPPORT() ? 4 * 0.02 : 0.0;
  EXPECT_GE(platform::seconds() - before, least - 1e-6);
  EXPECT_EQ(PIT_FREQ, static_cast<uint32_t>(platform::counter_frequency()));
  ASSERT_NE(GLOBALTIMER, nullptr);
  EXPECT_TRUE(GLOBALTIMER->MYSTARTED);
  EXPECT_TRUE(GLOBALTIMER->MZFLAGS & MZCLASS_TERMINATE_AUTO);
  TTIMER* first = GLOBALTIMER;
  mz8timer_startup();  // once only
  EXPECT_EQ(GLOBALTIMER, first);
}
