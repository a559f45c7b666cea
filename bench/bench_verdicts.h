// The benchmarks' aims and their verdicts: a time judged in units of a reference timed in the same run,
// a figure against a limit; a figure that was not measured (below 0), or a time beside a reference that
// took no measurable time, meets no aim.
#pragma once

#include <string>

#include "brellies/objects/bobjects.h"

// TIME in units of REFERENCE from the same run; 0 where the reference took no measurable time (nothing
// is judged by it then).
inline double in_references(double time, double reference) { return reference > 0 ? time / reference : 0; }

// Whether TIME is at most AIM units of REFERENCE.
inline bool within_references(double time, double reference, double aim) {
  return reference > 0 && time >= 0 && in_references(time, reference) <= aim;
}

// Whether FIGURE was measured and is below LIMIT, or at most LIMIT.
inline bool measured_below(double figure, double limit) { return figure >= 0 && figure < limit; }
inline bool measured_at_most(double figure, double limit) { return figure >= 0 && figure <= limit; }

// bench_image_blend, bench_image_paste: a full-frame blend or keyed paste within 2 memcpys of the frame,
// which moves the same frames through the same caches and memory.
constexpr double kAimImageMemcpys = 2;
inline bool image_met(double time, double memcpy) { return within_references(time, memcpy, kAimImageMemcpys); }

// The frames' aims are in cache copies: the frame's bytes copied through a buffer pair in a core's own
// cache (CacheCopy, bench_references.h), which follows the core's speed as a frame's work does, where a
// whole frame's memcpy follows the speed of the shared cache and memory. They were first set in
// milliseconds; on the 8-core machine that copy takes 0.0106 to 0.0142 ms in the benchmarks: each aim is
// its milliseconds over 0.0125.

// bench_objects: the aim for a whole frame with COUNT live objects of KIND, 0 for none: 200 texts
// (0.35 ms), a full pool of texts (3 ms), a full pool of any other kind (5 ms).
inline double objects_frame_aim(const std::string& kind, int count) {
  if (kind == "texts") return count == 200 ? 28 : count == BITMAX + 1 ? 240 : 0;
  return count == BITMAX + 1 ? 400 : 0;
}

inline bool objects_frame_met(const std::string& kind, int count, double frame_ms, double cache_copy_ms) {
  const double aim = objects_frame_aim(kind, count);
  return aim == 0 || within_references(frame_ms, cache_copy_ms, aim);
}

// bench_modes: each mode's frames, median (0.25 ms) and 99th percentile (0.5 ms), its peak memory,
// the first main-menu frame from the start on the null backend; on the sdl backend the start from exec
// holds the start-up's busy-wait calibration too: at least five spans of 20 ms, ten where the
// processor's rating takes its retries.
constexpr double kAimMedianCacheCopies = 20, kAimP99CacheCopies = 40, kAimPeakMb = 40, kAimStartMs = 300,
                 kAimStartFromExecMs = kAimStartMs + 200;

// A mode's figures: the median of each over its runs (-1: not measured).
struct ModeFigures {
  double median_ms = 0, p99_ms = 0, peak_mb = 0, memcpy_ms = 0, cache_copy_ms = 0, first_ms = -1, first_cpu_ms = -1;
};

inline bool mode_frames_met(const ModeFigures& f) {
  return within_references(f.median_ms, f.cache_copy_ms, kAimMedianCacheCopies) &&
         within_references(f.p99_ms, f.cache_copy_ms, kAimP99CacheCopies) && measured_at_most(f.peak_mb, kAimPeakMb);
}

inline bool main_menu_start_met(double first_ms) { return measured_below(first_ms, kAimStartMs); }

// The peaks of the sdl sessions with a password and without (-1: the session failed).
inline bool session_peaks_met(double with_mb, double without_mb) {
  return measured_at_most(with_mb, kAimPeakMb) && measured_at_most(without_mb, kAimPeakMb);
}

inline bool start_from_exec_met(double ms) { return measured_below(ms, kAimStartFromExecMs); }
