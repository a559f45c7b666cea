// Timing helpers shared by the image benchmarks.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// The best of ROUNDS timings of BODY run REPS times, in nanoseconds per run.
template <class F>
double best_ns(F&& body, int reps = 200, int rounds = 7) {
  double best = 1e300;
  for (int r = 0; r < rounds; r++) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; i++) body();
    auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / reps);
  }
  return best;
}

// Keeps a computed value alive so the loop that made it is not dropped.
inline volatile unsigned bench_sink;

inline void report(const char* what, double ns, const char* ref_name, double ref_ns) {
  std::printf("%-44s %9.1f us   %-26s %9.1f us   ratio %.2f\n", what, ns / 1000.0, ref_name, ref_ns / 1000.0,
              ns / ref_ns);
}
