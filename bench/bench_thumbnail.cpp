// Shrinking a 640 x 480 picture to a 128 x 96 thumbnail by area averaging,
// beside a plain 5 x 5 box-filter loop over the same pixels.
#include <cstdint>

#include "bench_image_common.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qscale.h"

int main() {
  TIMAGE src(640, 480), dst(128, 96), ref_dst(128, 96);
  for (MZINTEGER y = 0; y < 480; ++y)
    for (MZINTEGER x = 0; x < 640; ++x)
      src.PUTPIXEL(x, y, src.RGB(uint8_t(x * 7 + y), uint8_t(x ^ y), uint8_t(y * 3)));
  const uint8_t* s = src.pixels();
  uint8_t* d = ref_dst.pixels();
  // The reference: each destination pixel the rounded mean of its 5 x 5 source block.
  double ref = best_ns(
      [&] {
        for (int j = 0; j < 96; ++j)
          for (int i = 0; i < 128; ++i) {
            unsigned r = 0, g = 0, b = 0;
            for (int y = j * 5; y < j * 5 + 5; ++y) {
              const uint32_t* row = reinterpret_cast<const uint32_t*>(s + y * src.MYPITCH) + i * 5;
              for (int x = 0; x < 5; ++x) {
                r += (row[x] >> 16) & 255;
                g += (row[x] >> 8) & 255;
                b += row[x] & 255;
              }
            }
            reinterpret_cast<uint32_t*>(d + j * ref_dst.MYPITCH)[i] =
                ((r + 12) / 25) << 16 | ((g + 12) / 25) << 8 | (b + 12) / 25;
          }
        bench_sink = d[100];
      },
      50);
  double area = best_ns(
      [&] {
        QSCALEIMAGE(&src, &dst);
        bench_sink = dst.pixels()[100];
      },
      50);
  std::printf("640 x 480 to 128 x 96 thumbnail\n");
  report("QSCALEIMAGE (area averaging)", area, "5 x 5 box filter", ref);
  return 0;
}
