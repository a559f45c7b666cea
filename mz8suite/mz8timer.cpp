// mz8timer: polled stopwatches over the high-resolution counter or the
// processor's time-stamp counter.
#include "mz8suite/mz8timer.h"

#include <cmath>

#include "mz8suite/mz8cpu.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/mz8strng.h"

// Measures elapsed time by subtracting raw counter readings and dividing by the counter's
// frequency. The first TTIMER made starts the unit: the PIT frequency is read first, because the
// time-stamp counter is then calibrated against it, and a global timer is created and started.
// Each timer copies its frequency when its type is set, so that start-up must come before.
uint32_t PIT_FREQ = 0;
int64_t TSC_FREQ = 0;
TTIMER* GLOBALTIMER = nullptr;

namespace {

const bool registered = (MZ8REGISTER("mz8timer", MZ8VERSION(0, 72, 9)), true);

bool USE_RDTSC = false;
bool started_up = false;

const UnitState timer_state(mz8suite_units(), PIT_FREQ, TSC_FREQ, USE_RDTSC, started_up);
const UnitReset timer_teardown(mz8suite_units(), reset_timer_unit);

}  // namespace

void READ_PIT_VALUE(int64_t& VALUE) { READ_PIT(VALUE); }

void READ_TSC_VALUE(int64_t& VALUE) {
  if (!USE_RDTSC) FATAL("TSC Function not supported by CPU.");
  READ_RDTSC(VALUE);
}

void INIT_PIT() { PIT_FREQ = static_cast<uint32_t>(platform::counter_frequency()); }

void INIT_RDTSC() {
  USE_RDTSC = CPUINFO()->TESTFEATURE(FEATURES_TSC);
  if (!USE_RDTSC) {
    TSC_FREQ = 0;
    return;
  }
  int64_t total = 0;
  for (int i = 0; i < TIMING_LOOPS; ++i) {
    int64_t t0 = 0, t1 = 0, p0 = 0, p = 0;
    READ_RDTSC(t0);
    READ_PIT(p0);
    // Each pass busy-waits 1/TIMING_LENGTH of a second by the PIT counter; multiplying the ticks
    // seen by TIMING_LENGTH scales them to a full second, and the passes are averaged.
    const int64_t span = PIT_FREQ / TIMING_LENGTH;
    do {
      READ_PIT(p);
    } while (p - p0 < span);
    READ_RDTSC(t1);
    total += (t1 - t0) * TIMING_LENGTH;
  }
  TSC_FREQ = static_cast<int64_t>(std::nearbyint(static_cast<double>(total) / TIMING_LOOPS));
}

void INIT_TIMING() {
  INIT_PIT();
  INIT_RDTSC();
}

void mz8timer_startup() {
  if (started_up) return;
  // Set before the global timer is made, because the TTIMER constructor calls this function again
  // and would otherwise recurse without end.
  started_up = true;
  INIT_TIMING();
  GLOBALTIMER = new TTIMER();
  MZ8AUTOTERMINATE(GLOBALTIMER);
  GLOBALTIMER->START();
}

void reset_timer_unit() {
  // GLOBALTIMER is not among the variables given to timer_state, so it is freed and set to null
  // separately.
  MZFREECLASS(GLOBALTIMER);
  timer_state.restore();
}

void DELAY_MILLISEC(MZINTEGER MILLI) {
  TTIMER t;
  t.START();
  const double wait = MILLI / 1000.0;
  while (t.GETELAPSED() < wait) {
  }
}

// ---------------------------------------------------------------- TTIMER

TTIMER::TTIMER() {
  mz8timer_startup();
  SETTIMERTYPE(TIMER_PIT);
}

int64_t TTIMER::RAW_VALUE() {
  int64_t v = 0;
  if (MYTIMERTYPE == TIMER_TSC)
    READ_RDTSC(v);
  else
    READ_PIT(v);
  return v;
}

void TTIMER::SETTIMERTYPE(MZINTEGER NEWTYPE) {
  if (NEWTYPE == TIMER_TSC && !USE_RDTSC) NEWTYPE = TIMER_PIT;
  MYTIMERTYPE = NEWTYPE;
  RAW_FREQ = NEWTYPE == TIMER_TSC ? TSC_FREQ : static_cast<int64_t>(PIT_FREQ);
  // Counts from different counters cannot be mixed, so changing the type stops the timer and
  // discards its elapsed time.
  RAW_START = RAW_STOP = RAW_VALUE();
  MYSTARTED = false;
}

void TTIMER::RESTART() {
  RAW_START = RAW_STOP = RAW_VALUE();
  MYSTARTED = true;
}

void TTIMER::START() {
  if (MYSTARTED) return;
  // Moves the start forward past the pause: started at 100, stopped at 150 and resumed at 400,
  // RAW_START becomes 350, so a reading at 420 counts 70 ticks.
  RAW_START = RAW_VALUE() - (RAW_STOP - RAW_START);
  MYSTARTED = true;
}

void TTIMER::STOP() {
  RAW_STOP = RAW_VALUE();
  MYSTARTED = false;
}

float TTIMER::GETELAPSED() {
  const int64_t counted = MYSTARTED ? RAW_VALUE() - RAW_START : RAW_STOP - RAW_START;
  if (RAW_FREQ == 0) return 0.0f;  // no counter frequency: nothing can be timed
  return static_cast<float>(static_cast<long double>(counted) / static_cast<long double>(RAW_FREQ));
}

int64_t TTIMER::GETTYPEELAPSED() { return RAW_VALUE() - RAW_START; }

MZSTRING TTIMER::MZDESCRIPTION() {
  MZSTRING s = MYTIMERTYPE == TIMER_PIT ? "PIT " : MYTIMERTYPE == TIMER_TSC ? "TSC " : "Unknown ";
  const float elapsed = GETELAPSED();
  if (MYSTARTED)
    s += "timing " + XSTRFLOAT(elapsed) + " secs elapsed";
  else
    s += "stopped at " + XSTRFLOAT(elapsed) + " secs";
  return s;
}
