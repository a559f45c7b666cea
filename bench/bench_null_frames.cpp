// 10,000 frames paced at 30 a second on the null backend: real time against the
// virtual clock, and against a reference loop that only draws the frames.
#include "platform/null/null_controls.h"
#include "platform/platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace platform;

int main() {
  setenv("BRELLIES_PLATFORM", "null", 1);
  if (!init() || backend() != Backend::Null) return 1;
  const int kFrames = 10000, kW = 640, kH = 480;
  std::vector<uint32_t> px((size_t)kW * kH);
  window_open("bench", kW, kH, false, 0, 0);

  auto draw = [&](int f) {
    for (size_t i = 0; i < px.size(); i += 64) px[i] = (uint32_t)(f * 2654435761u + i);
  };

  // Reference: the same drawing, no platform calls.
  auto r0 = std::chrono::steady_clock::now();
  for (int f = 0; f < kFrames; ++f) draw(f);
  double ref = std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();

  null::reset();
  window_open("bench", kW, kH, false, 0, 0);
  auto t0 = std::chrono::steady_clock::now();
  double v0 = seconds();
  double next = v0;
  Event e;
  for (int f = 0; f < kFrames; ++f) {
    while (poll_event(e)) {
    }
    draw(f);
    present(px.data(), kW, kH, kW * 4);
    next += 1.0 / 30.0;
    while (seconds() < next - 0.001) sleep_ms(1);  // the game's kind of pacing
    sleep_until(next);
  }
  double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  double virt = seconds() - v0;
  std::printf("frames %d\nreal time %.3f s\nvirtual time %.1f s\nreference loop %.3f s\n"
              "real / reference %.2f\nvirtual / real %.0f\n",
              kFrames, real, virt, ref, ref > 0 ? real / ref : 0.0, real > 0 ? virt / real : 0.0);
  shutdown();
  return 0;
}
