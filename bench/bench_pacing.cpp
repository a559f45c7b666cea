// Frame pacing on the sdl backend's real clock: the spread of frame starts and the CPU per frame of
// the game's wait (a sleep to the frame's deadline, then a short spin), beside the wait it replaced
// (the whole milliseconds left but one slept, the rest spun) in the same run. Each frame does a
// little work first, as a frame of play does; `bench_pacing FRAMES` sets the frames of each wait.
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_game_common.h"
#include "platform/platform.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;
constexpr double kWorkMs = 0.3;

void work() {
  const double until = wall_ms() + kWorkMs;
  while (wall_ms() < until) {
  }
}

void wait_deadline(double start) { platform::sleep_until(start + kFrame); }

void wait_whole_ms(double start) {
  for (double elapsed = platform::seconds() - start; elapsed <= kFrame; elapsed = platform::seconds() - start) {
    const int ms = static_cast<int>((kFrame - elapsed) * 1000.0) - 1;
    if (ms > 0) platform::sleep_ms(ms);
  }
}

void run(const char* name, void (*wait)(double), int frames) {
  std::vector<double> starts;
  const double cpu0 = cpu_ms();
  double start = platform::seconds();
  for (int f = 0; f < frames; ++f) {
    starts.push_back(start);
    work();
    wait(start);
    start = platform::seconds();  // the frame timer restarts where the wait ended
  }
  const double cpu_per_frame = (cpu_ms() - cpu0) / frames;
  // Lateness of each frame start past its ideal time, and the spread of the intervals.
  std::vector<double> late;
  double sum = 0, sum2 = 0;
  for (size_t i = 1; i < starts.size(); ++i) {
    const double d = (starts[i] - starts[i - 1]) * 1000.0;
    late.push_back(d - kFrame * 1000.0);
    sum += d;
    sum2 += d * d;
  }
  const double n = double(late.size()), mean = sum / n;
  std::printf("pacing %-9s frames=%d interval_mean_ms=%.4f interval_sd_ms=%.4f late_median_ms=%.4f late_p99_ms=%.4f "
              "late_max_ms=%.4f cpu_ms_per_frame=%.4f cpu_share=%.2f%%\n",
              name, frames, mean, std::sqrt(std::max(0.0, sum2 / n - mean * mean)), percentile(late, 0.5),
              percentile(late, 0.99), percentile(late, 1.0), cpu_per_frame, 100.0 * cpu_per_frame / mean);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("BRELLIES_PLATFORM", "sdl", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (!platform::init() || platform::backend() != platform::Backend::Sdl) return 1;
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  run("deadline", wait_deadline, frames);
  run("whole_ms", wait_whole_ms, frames);
  platform::shutdown();
  return 0;
}
