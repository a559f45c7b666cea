// One present of a full 640 x 480 frame through the video layer on the null backend, beside a memcpy
// of the same frame in the same run. Each figure is the best of several rounds, so that other work
// on the machine disturbs it less. Goal: at most 1.5 memcpys for the 32-bit modes; a shallower
// screen also pays its conversion to 32 bits.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8win32.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"

namespace {

constexpr int kRounds = 5;

// Seconds per call of BODY: the best of kRounds rounds of REPS calls.
double seconds_per(int reps, const auto& body) {
  double best = 1e9;
  for (int round = 0; round < kRounds; round++) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; i++) body(i);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps);
  }
  return best;
}

}  // namespace

int main() {
  setenv("BRELLIES_PLATFORM", "null", 1);
  if (!platform::init() || platform::backend() != platform::Backend::Null) return 1;
  const int kW = 640, kH = 480, kReps = 400;
  platform::null::set_display_modes({{1024, 768, 32, 60}, {640, 480, 32, 60}, {640, 480, 16, 60}});
  RESX = kW;
  RESY = kH;
  WINSHELL("bench");

  std::vector<uint32_t> src(size_t(kW) * kH), dst(src.size());
  for (size_t i = 0; i < src.size(); i++) src[i] = uint32_t(i * 2654435761u);
  volatile uint32_t sink = 0;
  const double copy = seconds_per(kReps, [&](int i) {
    src[size_t(i) % src.size()] ^= 1;  // keep the copy from being folded away
    std::memcpy(dst.data(), src.data(), src.size() * 4);
    sink = sink + dst[size_t(i * 7919) % dst.size()];
  });

  struct Mode {
    const char* name;
    MZINTEGER bpp, flags;
  } modes[] = {{"windowed, whole copy", 32, VIDEO_GAME_WINDOWED | VIDEO_NOVSYNC},
               {"windowed, footprint of a full frame", 32, VIDEO_GAME_WINDOWED | VIDEO_NOVSYNC | VIDEO_BUFFER | VIDEO_BUFFER_SMART},
               {"full screen, drawn into the visible surface", 32, VIDEO_GAME_FULLSCREEN | VIDEO_NOVSYNC},
               {"full screen, flipped", 32, VIDEO_GAME_FULLSCREEN | VIDEO_NOVSYNC | VIDEO_BUFFER},
               {"full screen, flipped, copied back", 32, VIDEO_GAME_FULLSCREEN | VIDEO_NOVSYNC | VIDEO_BUFFER | VIDEO_BUFFER_COPY},
               {"full screen, flipped, footprint copied back", 32, VIDEO_GAME_FULLSCREEN | VIDEO_NOVSYNC | VIDEO_OPTIMAL},
               {"full screen 16-bit, drawn into the visible surface", 16, VIDEO_MOUSE | VIDEO_NOVSYNC}};
  std::printf("memcpy of a %d x %d x 32 frame: %.1f us\n", kW, kH, copy * 1e6);
  for (const Mode& m : modes) {
    if (OPENGRAPHICS(kW, kH, m.bpp, m.flags) != MZ_OK) return 1;
    TVIDEO* v = VIDEO();
    const double present = seconds_per(kReps, [&](int i) {
      v->FORCEREDRAW();  // a full frame changed, as the toolkit's whole-screen paste makes it
      VIDEOLOCK();
      v->PUTPIXEL(i % kW, 0, v->RGB(uint8_t(i), 0, 0));
      VIDEOUNLOCK();
      VIDEOUPDATE();
    });
    std::printf("%-52s present %.1f us, %.2f x memcpy\n", m.name, present * 1e6, present / copy);
    CLOSEGRAPHICS();
  }
  (void)sink;
  mz8graph_reset();
  platform::shutdown();
  return 0;
}
