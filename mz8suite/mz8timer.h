// mz8timer: polled stopwatches over the high-resolution counter or the
// processor's time-stamp counter.
#pragma once

#include <cstdint>

#include "mz8suite/includes/mz8timer_inc.h"
#include "mz8suite/mz8suite.h"

constexpr MZINTEGER TIMER_PIT = 0;
constexpr MZINTEGER TIMER_TSC = 1;
constexpr MZINTEGER TIMING_LOOPS = 3;

class TTIMER : public TMZCLASS {
 public:
  MZBOOLEAN MYSTARTED = false;
  MZINTEGER MYTIMERTYPE = TIMER_PIT;
  int64_t RAW_START = 0;
  int64_t RAW_STOP = 0;
  int64_t RAW_FREQ = 0;

  TTIMER();  // stopped, zero elapsed, TIMER_PIT
  MZSTRING MZDESCRIPTION() override;

  void RESTART();
  void START();
  void STOP();
  float GETELAPSED();
  int64_t GETTYPEELAPSED();
  void SETTIMERTYPE(MZINTEGER NEWTYPE);
  int64_t RAW_VALUE();
};

extern uint32_t PIT_FREQ;
extern int64_t TSC_FREQ;
extern TTIMER* GLOBALTIMER;

void READ_PIT_VALUE(int64_t& VALUE);
void READ_TSC_VALUE(int64_t& VALUE);
void DELAY_MILLISEC(MZINTEGER MILLI);
void INIT_PIT();
void INIT_RDTSC();
void INIT_TIMING();

// The unit's start-up (counter frequency, time-stamp calibration, the global
// timer). Runs once, on the first timer made or on an explicit call.
void mz8timer_startup();
// Forgets the start-up and frees the global timer, so the next use starts the
// unit again (tests).
void reset_timer_unit();
