// One present of a full 640 x 480 frame through the video layer on the null backend, beside a memcpy
// of the same frame in the same run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"

namespace {

double seconds_per(int reps, const auto& body) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; i++) body(i);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
}

}  // namespace

int main() {
  setenv("BRELLIES_PLATFORM", "null", 1);
  if (!platform::init() || platform::backend() != platform::Backend::Null) return 1;
  const int kW = 640, kH = 480, kReps = 2000;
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
    MZINTEGER flags;
  } modes[] = {{"windowed, whole copy", 0x50003000 | VIDEO_NOVSYNC},
               {"windowed, footprint of a full frame", 0x50003000 | VIDEO_NOVSYNC | VIDEO_BUFFER | VIDEO_BUFFER_SMART},
               {"full screen, drawn into the visible surface", 0x10003000 | VIDEO_NOVSYNC},
               {"full screen, flipped", 0x10003000 | VIDEO_NOVSYNC | VIDEO_BUFFER}};
  std::printf("memcpy of a %d x %d x 32 frame: %.1f us\n", kW, kH, copy * 1e6);
  for (const Mode& m : modes) {
    if (OPENGRAPHICS(kW, kH, 32, m.flags) != MZ_OK) return 1;
    TVIDEO* v = VIDEO();
    const double present = seconds_per(kReps, [&](int i) {
      v->FORCEREDRAW();  // a full frame changed, as the toolkit's whole-screen paste makes it
      VIDEOLOCK();
      v->PUTPIXEL(i % kW, 0, v->RGB(uint8_t(i), 0, 0));
      VIDEOUNLOCK();
      VIDEOUPDATE();
    });
    std::printf("%-45s present %.1f us, %.2f x memcpy\n", m.name, present * 1e6, present / copy);
    CLOSEGRAPHICS();
  }
  (void)sink;
  mz8graph_reset();
  platform::shutdown();
  return 0;
}
