// A 50 % translucent full-frame copy, a full-frame tint and a full-frame alpha tint of 32-bit
// images, each beside a straightforward per-pixel loop computing the same blend, and all three
// beside a memcpy of the frame, by which they are judged, and a cache copy of its bytes; the row
// loops of the widest vectors the processor has, then those of every other path it has.
#include <cstring>
#include <utility>
#include <vector>

#include "bench/bench_references.h"
#include "bench/bench_verdicts.h"
#include "bench_image_common.h"
#include "mz8suite/mz8alpha.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8image_rows.h"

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
  auto time_translucent = [&] {
    return best_ns([&] {
      src.TRANSLUCENT(0, 0, 639, 479, &dst, 0, 0, 128);
      bench_sink = dst.pixels()[4000];
    }, 50);
  };
  double trans = time_translucent();
  std::printf("640 x 480 x 32 blends, %s row loops\n", row_path_name(current_row_path()));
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
  auto time_tint = [&] {
    return best_ns([&] {
      dst.TINT(0, 0, 639, 479, dst.RGB(255, 32, 32), 100);
      bench_sink = dst.pixels()[4000];
    }, 50);
  };
  double tint = time_tint();
  report("TINT full frame at 100", tint, "per-pixel loop", tintref);

  // Colour through an 8-bit alpha map of the frame's size: discs with soft
  // edges, as glyphs are, over clear space.
  TALPHAMAP map(640, 480, 8);
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      const int dx = x % 24 - 12, dy = y % 24 - 12, d2 = dx * dx + dy * dy;
      map.PUTPIXEL(x, y, TALPHAPIXEL(d2 < 64 ? 255 : d2 < 100 ? 255 - (d2 - 64) * 7 : 0));
    }
  auto plain_alpha_tint = [&](uint32_t col) {
    uint32_t* d = reinterpret_cast<uint32_t*>(dst.pixels());
    const uint8_t* a = static_cast<const uint8_t*>(map.MYMEMORY->GETDIRECTPTR());
    for (int i = 0; i < n; i++) {
      const uint32_t v = a[i];
      if (v == 0) continue;
      if (v == 255) {
        d[i] = col;
        continue;
      }
      uint32_t out = 0x1000000u;
      for (int shift : {16, 8, 0})
        out |= ((((col >> shift) & 255) * v + ((d[i] >> shift) & 255) * (255 - v)) >> 8) << shift;
      d[i] = out;
    }
  };
  double aref = best_ns([&] {
    plain_alpha_tint(0x1FF8020);
    bench_sink = dst.pixels()[4000];
  }, 50);
  auto time_alpha_tint = [&] {
    return best_ns([&] {
      dst.ALPHA_TINT(0, 0, 639, 479, &map, 0, 0, dst.RGB(255, 128, 32));
      bench_sink = dst.pixels()[4000];
    }, 50);
  };
  double atint = time_alpha_tint();
  report("ALPHA_TINT full frame, 8-bit map", atint, "per-pixel loop", aref);

  // The whole frame copied, the reference of the aims, and its bytes copied through the core's own cache.
  std::vector<uint8_t> copy(size_t(dst.MYTOTALSIZE));
  double mref = best_ns([&] {
    std::memcpy(copy.data(), dst.pixels(), copy.size());
    bench_sink = copy[copy.size() / 3];
  });
  CacheCopy cache_copy(copy.size());
  double cref = best_ns([&] {
    cache_copy();
    bench_sink = cache_copy.last();
  });
  std::printf("aims (%s): a full frame within %.0fx a memcpy of it (%.1f us; beside it a cache copy %.1f us)\n",
              row_path_name(current_row_path()), kAimImageMemcpys, mref / 1000.0, cref / 1000.0);
  for (auto [what, ns] : {std::pair<const char*, double>{"TRANSLUCENT", trans}, {"TINT", tint}, {"ALPHA_TINT", atint}})
    std::printf("  %-12s %8.1f us  %.2f memcpys  %.2f cache copies  %s\n", what, ns / 1000.0, ns / mref, ns / cref,
                image_met(ns, mref) ? "met" : "MISSED");
  const RowPath best = current_row_path();
  for (RowPath path : kRowPaths) {
    if (path == best || !row_path_available(path)) continue;
    use_row_path(path);
    const double t = time_translucent(), ti = time_tint(), a = time_alpha_tint();
    std::printf("  %-9s loops: TRANSLUCENT %.1f us (%.2f, %.2f), TINT %.1f us (%.2f, %.2f), ALPHA_TINT %.1f us (%.2f "
                "memcpys, %.2f cache copies)\n",
                row_path_name(path), t / 1000.0, t / mref, t / cref, ti / 1000.0, ti / mref, ti / cref, a / 1000.0,
                a / mref, a / cref);
  }
  use_row_path(best);
  return 0;
}
