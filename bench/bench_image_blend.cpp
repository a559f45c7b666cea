// A 50 % translucent full-frame copy and a full-frame tint of 32-bit images, each
// beside a straightforward per-pixel loop computing the same blend.
#include <cstring>

#include "bench_image_common.h"
#include "mz8suite/mz8image.h"

int main() {
  TIMAGE src(640, 480), dst(640, 480);
  src.FILL_STARBURST(0, 0, 639, 479, 100, 100, src.RGB(255, 200, 0), src.RGB(0, 0, 90));
  dst.FILL_STARBURST(0, 0, 639, 479, 500, 400, dst.RGB(20, 255, 255), dst.RGB(90, 0, 0));
  const int n = 640 * 480;

  // The blend with masks and weights, pixel by pixel.
  auto plain_translucent = [&](uint32_t a) {
    const uint32_t* s = reinterpret_cast<const uint32_t*>(src.pixels());
    uint32_t* d = reinterpret_cast<uint32_t*>(dst.pixels());
    const uint32_t masks[3] = {0xFF0000, 0xFF00, 0xFF};
    for (int i = 0; i < n; i++) {
      uint32_t sv = s[i] & 0xFFFFFF, dv = d[i], out = dv & 0xFF000000u;
      for (uint32_t m : masks) out |= (((sv & m) * a + (dv & m) * (256 - a)) >> 8) & m;
      d[i] = out;
    }
  };
  double tref = best_ns([&] {
    plain_translucent(128);
    bench_sink = dst.pixels()[4000];
  }, 50);
  double trans = best_ns([&] {
    src.TRANSLUCENT(0, 0, 639, 479, &dst, 0, 0, 128);
    bench_sink = dst.pixels()[4000];
  }, 50);
  std::printf("640 x 480 x 32 blends\n");
  report("TRANSLUCENT full frame at 128", trans, "per-pixel loop", tref);

  auto plain_tint = [&](uint32_t col, uint32_t a) {
    uint32_t* d = reinterpret_cast<uint32_t*>(dst.pixels());
    const uint32_t masks[3] = {0xFF0000, 0xFF00, 0xFF};
    for (int i = 0; i < n; i++) {
      uint32_t dv = d[i], out = dv & 0xFF000000u;
      for (uint32_t m : masks) out |= (((dv & m) * (255 - a) + (col & m) * (a + 1)) >> 8) & m;
      d[i] = out;
    }
  };
  double tintref = best_ns([&] {
    plain_tint(0xFF2020, 100);
    bench_sink = dst.pixels()[4000];
  }, 50);
  double tint = best_ns([&] {
    dst.TINT(0, 0, 639, 479, dst.RGB(255, 32, 32), 100);
    bench_sink = dst.pixels()[4000];
  }, 50);
  report("TINT full frame at 100", tint, "per-pixel loop", tintref);
  return 0;
}
