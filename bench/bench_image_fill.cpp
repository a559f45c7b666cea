// Full-frame BAR and CLS of a 640 x 480 32-bit image beside memset of the same buffer.
#include <cstring>

#include "bench_image_common.h"
#include "mz8suite/mz8image.h"

int main() {
  TIMAGE img(640, 480);
  uint8_t* p = img.pixels();
  const size_t bytes = size_t(img.MYTOTALSIZE);
  // Advanced on every run of all four timings, so consecutive fills write different values;
  // masking or casting to 8 bits wraps it past 255.
  unsigned k = 0;
  double ref = best_ns([&] {
    std::memset(p, int(k++ & 0xFF), bytes);
    bench_sink = p[bytes / 2];
  });
  double bar = best_ns([&] {
    img.BAR(0, 0, 639, 479, img.RGB(uint8_t(k++), 40, 200));
    bench_sink = p[bytes / 2];
  });
  double cls = best_ns([&] {
    img.CLS(img.RGB(10, uint8_t(k++), 90));
    bench_sink = p[bytes / 2];
  });
  // With inclusive corners this covers 634 x 474 pixels, about 98 % of the frame, though its ratio
  // is taken against memset of the whole buffer; the 3-pixel margins keep the rows from forming
  // one contiguous run.
  double part = best_ns([&] {
    img.BAR(3, 3, 636, 476, img.RGB(uint8_t(k++), 1, 2));
    bench_sink = p[bytes / 2];
  });
  std::printf("640 x 480 x 32 fills (%zu bytes)\n", bytes);
  report("BAR full frame", bar, "memset", ref);
  report("CLS full frame", cls, "memset", ref);
  report("BAR (3,3)-(636,476), rows by row", part, "memset", ref);
  return 0;
}
