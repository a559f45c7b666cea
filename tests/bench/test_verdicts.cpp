// The benchmarks' verdicts against their aims, each on a table of figures: within the aim, past it, at
// its edge, a figure that was never measured and a reference that took no measurable time.
#include <gtest/gtest.h>

#include <string>

#include "bench/bench_verdicts.h"
#include "brellies/objects/bobjects.h"

namespace {

// Taken from BITMAX rather than written as a number, so that the rows for a whole pool follow the
// constant when it changes.
constexpr int kPool = BITMAX + 1;
// A cache copy of 31.25 us, whose multiples are exact: a figure at an aim is at it, not a rounding away.
constexpr double kRef = 0.03125;

struct ObjectsCase {
  const char* what;
  const char* kind;
  int count;
  double frame_ms, reference_ms;
  bool met;
};

// The aim is a number of reference copies picked by kind and count, and a frame exactly at it is
// met. With kRef, 28 copies are 0.875 ms, 240 are 7.5 ms and 400 are 12.5 ms, so the figures lie
// close on either side. The 12.6 ms frame misses against kRef but is only 201.6 copies of a
// reference twice as slow. A reference of 0 misses where there is an aim and passes where there is
// none.
TEST(Verdicts, ObjectFramesAreJudgedInCacheCopiesOfTheSameRun) {
  const ObjectsCase cases[] = {
      {"200 texts within 28", "texts", 200, 0.8, kRef, true},
      {"200 texts at 28", "texts", 200, 28 * kRef, kRef, true},
      {"200 texts past 28", "texts", 200, 0.9, kRef, false},
      {"a pool of texts within 240", "texts", kPool, 7.4, kRef, true},
      {"a pool of texts past 240", "texts", kPool, 7.6, kRef, false},
      {"a pool of ships within 400", "ships", kPool, 12.4, kRef, true},
      {"a pool of shots past 400", "shots", kPool, 12.6, kRef, false},
      {"the same frame beside a reference twice as slow", "shots", kPool, 12.6, 2 * kRef, true},
      {"200 shots have no aim", "shots", 200, 50, kRef, true},
      {"20 texts have no aim", "texts", 20, 50, 0, true},
      {"a reference that took no measurable time", "texts", 200, 0.1, 0, false},
      {"a frame never measured", "ships", kPool, -1, kRef, false},
  };
  for (const ObjectsCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(objects_frame_met(c.kind, c.count, c.frame_ms, c.reference_ms), c.met);
  }
}

struct ModeCase {
  const char* what;
  ModeFigures figures;  // median_ms, p99_ms, peak_mb, memcpy_ms, cache_copy_ms, first_ms, first_cpu_ms
  bool met;
};

// With kRef the edges are 0.625 ms for the median and 1.25 ms for the 99th percentile; both, and
// the 40 MB peak, are inclusive. A row past an aim spoils one figure and keeps the others within,
// so that no check can hide behind another. The -1 of an unmeasured figure is below its aim as a
// number and has to miss all the same.
TEST(Verdicts, ModeFramesMeetTheMedianThe99thPercentileAndThePeakInCacheCopies) {
  const ModeCase cases[] = {
      {"all within", {0.5, 1.0, 30, 0.05, kRef, 90, 80}, true},
      {"all at their aims", {20 * kRef, 40 * kRef, 40, 0.05, kRef, 90, 80}, true},
      {"the median past 20", {0.65, 1.0, 30, 0.05, kRef, 90, 80}, false},
      {"the 99th percentile past 40", {0.5, 1.3, 30, 0.05, kRef, 90, 80}, false},
      {"the peak past 40 MB", {0.5, 1.0, 40.5, 0.05, kRef, 90, 80}, false},
      {"the peak never read", {0.5, 1.0, -1, 0.05, kRef, 90, 80}, false},
      {"the frames never measured", {-1, -1, 30, 0.05, kRef, 90, 80}, false},
      {"a cache copy that took no measurable time", {0.5, 1.0, 30, 0.05, 0, 90, 80}, false},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(mode_frames_met(c.figures), c.met);
  }
}

struct LimitCase {
  const char* what;
  // A pointer to the verdict, so that one table serves both limits.
  bool (*verdict)(double);
  double figure;
  bool met;
};

// Unlike the frame aims, the limit itself misses: 300 and 500 both fail. A bare comparison would
// let -1 through, so each verdict has to refuse it separately.
TEST(Verdicts, StartsAreBelowTheirLimitAndOneNeverMeasuredMisses) {
  const LimitCase cases[] = {
      {"the main menu's first frame within 300 ms", main_menu_start_met, 250, true},
      {"the main menu's first frame at 300 ms", main_menu_start_met, 300, false},
      {"the main menu's first frame never seen", main_menu_start_met, -1, false},
      {"the start from exec within 500 ms", start_from_exec_met, 336, true},
      {"the start from exec at 500 ms", start_from_exec_met, 500, false},
      {"the start from exec past 500 ms", start_from_exec_met, 2735, false},
      {"the start from exec never measured", start_from_exec_met, -1, false},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.verdict(c.figure), c.met);
  }
}

// The third and fourth rows put one session each over 40 MB, so a verdict that looked at a single
// figure would fail here.
TEST(Verdicts, BothSessionsPeakWithinTheModesAim) {
  struct {
    const char* what;
    double with_mb, without_mb;
    bool met;
  } const cases[] = {
      {"both within", 39.5, 35.0, true},
      {"both at 40 MB", 40, 40, true},
      {"the session with a password past it", 42.2, 35.0, false},
      {"the session without a password past it", 39.0, 40.1, false},
      {"a session that failed", -1, 35.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(session_peaks_met(c.with_mb, c.without_mb), c.met);
  }
}

// Only the ratio counts, so the times need no unit: 49.4 / 28.0 is about 1.76 and passes, 83.2 /
// 28.0 is about 2.97 and misses.
TEST(Verdicts, ImageLoopsAreWithinTwoMemcpys) {
  struct {
    const char* what;
    double time, reference;
    bool met;
  } const cases[] = {
      {"within", 49.4, 28.0, true},
      {"at twice", 2 * kRef, kRef, true},
      {"past twice", 83.2, 28.0, false},
      {"a memcpy that took no measurable time", 10, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(image_met(c.time, c.reference), c.met);
  }
}

}  // namespace
