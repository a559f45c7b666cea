// The processor time the test program has used (all its threads). A bound on work that must end at once is put
// on this time, not on the clock on the wall: a loaded machine stretches the one, not the other.
#pragma once

#include <chrono>
#include <time.h>

inline std::chrono::nanoseconds cpu_time() {
  timespec ts{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}
