/*
 * Compares the rounding helpers on the same inputs, where they differ mainly at halves and below
 * zero, and then at the limits of their integer types.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mz8suite/mzround.h"

namespace {

TEST(Rounding, HalvesToEvenOrUpAndTruncationTowardZero) {
  // Half up means the floor of x + 0.5, so -2.5 gives -2 and -3.5 gives -3, while rounding to even
  // gives -2 and -4.
  struct Case { double x; int32_t rounded, truncated, half_up; } cases[] = {
      {2.5, 2, 2, 3}, {3.5, 4, 3, 4}, {-2.5, -2, -2, -2}, {-3.5, -4, -3, -3}, {0.5, 0, 0, 1}, {-0.5, 0, 0, 0},
      {1.4999, 1, 1, 1}, {-2.7, -3, -2, -3}, {2.7, 3, 2, 3}, {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(round_half_up_to_int(c.x), c.half_up) << c.x;
    EXPECT_EQ(round_to_int(c.x), c.rounded) << c.x;
    EXPECT_EQ(trunc_to_int(c.x), c.truncated) << c.x;
    EXPECT_EQ(round_to_int64(c.x), c.rounded) << c.x;
    EXPECT_EQ(trunc_to_int64(c.x), c.truncated) << c.x;
  }
  EXPECT_EQ(round_half_even(4.5), 4.0);
}

TEST(Rounding, OutOfRangeSaturatesAndNanGivesZero) {
  // Converting an out-of-range double or a NaN to an integer is undefined in C++, so the helpers
  // have to settle these cases before the cast.
  EXPECT_EQ(round_to_int(1e12), INT32_MAX);
  EXPECT_EQ(trunc_to_int(-1e12), INT32_MIN);
  EXPECT_EQ(round_to_int64(1e30), INT64_MAX);
  EXPECT_EQ(round_to_int(std::nan("")), 0);
  EXPECT_EQ(round_half_up_to_int(1e12), INT32_MAX);
  EXPECT_EQ(round_half_up_to_int(std::nan("")), 0);
  EXPECT_EQ(trunc_to_int64(-std::numeric_limits<double>::infinity()), INT64_MIN);
}

}  // namespace
