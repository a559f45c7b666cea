// Counter reads shared by the timer and CPU units: the high-resolution counter
// and the processor's time-stamp counter.
#pragma once

#include <cstdint>

#include "platform/platform.h"

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

// Both units measure the time-stamp counter over 1/TIMING_LENGTH s.
constexpr int32_t TIMING_LENGTH = 50;

// The high-resolution counter (the platform clock, so a virtual clock in tests).
inline void READ_PIT(int64_t& VAL) { VAL = platform::counter(); }

// The processor's time-stamp counter; 0 where the processor has none we can read. On the null
// backend the platform counter stands in for it, so that every timing there (the speed rating,
// the calibration, a time-stamp timer) follows the virtual clock and a run repeats whatever the load.
inline void READ_RDTSC(int64_t& VAL) {
  if (platform::backend() == platform::Backend::Null) {
    VAL = platform::counter();
    return;
  }
#if defined(__x86_64__)
  VAL = static_cast<int64_t>(__rdtsc());
#else
  VAL = 0;
#endif
}
