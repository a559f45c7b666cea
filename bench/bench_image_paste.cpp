// Pastes of 32-bit images: an opaque and a transparent-keyed full frame beside memcpy (the keyed
// one also beside a cache copy of its bytes), and 240 transparent 40 x 20 tiles beside a plain
// per-pixel loop doing the same; the keyed full frame also on each slower row-loop path the
// processor has.
#include <cstring>

#include "bench/bench_references.h"
#include "bench/bench_verdicts.h"
#include "bench_image_common.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8image_rows.h"

namespace {

// A tile of the playfield's size: a rounded block on a transparent background.
void draw_tile(TIMAGE& tile, int n) {
  tile.CLS(tile.RGB(0, 0, 0));
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 40; x++) {
      int dx = x - 20, dy = (y - 10) * 2;
      if (dx * dx + dy * dy < 400) tile.PUTPIXEL(x, y, tile.RGB(uint8_t(n * 3 + x), uint8_t(y * 9), 200));
    }
  tile.TRANSPARENT = tile.RGB(0, 0, 0);
  tile.SETFLAG(IMAGE_TRANSPARENT, true);
}

}  // namespace

int main() {
  TIMAGE frame(640, 480), screen(640, 480);
  frame.FILL_STARBURST(0, 0, 639, 479, 320, 240, frame.RGB(255, 255, 255), frame.RGB(0, 0, 90));
  const size_t bytes = size_t(frame.MYTOTALSIZE);

  double ref = best_ns([&] {
    std::memcpy(screen.pixels(), frame.pixels(), bytes);
    bench_sink = screen.pixels()[bytes / 3];
  });
  double paste = best_ns([&] {
    frame.PASTE(&screen, 0, 0);
    bench_sink = screen.pixels()[bytes / 3];
  });
  std::printf("640 x 480 x 32 opaque paste (%zu bytes)\n", bytes);
  report("PASTE full frame", paste, "memcpy", ref);

  // 16 x 15 cells of 40 x 20 would be 240 tiles: the whole playfield grid.
  std::vector<TIMAGE*> tiles;
  for (int i = 0; i < 8; i++) {
    tiles.push_back(new TIMAGE(40, 20));
    draw_tile(*tiles.back(), i);
  }
  auto plain = [&](TIMAGE* src, TIMAGE* dst, int dx, int dy) {
    const uint32_t key = src->TRANSPARENT & 0xFFFFFF;
    for (int y = 0; y < src->MYHEIGHT; y++) {
      const uint32_t* s = reinterpret_cast<const uint32_t*>(src->DIRECTPTR(0, y));
      uint32_t* d = reinterpret_cast<uint32_t*>(dst->DIRECTPTR(dx, dy + y));
      for (int x = 0; x < src->MYWIDTH; x++) {
        uint32_t v = s[x] & 0xFFFFFF;
        if (v != key) d[x] = v;
      }
    }
  };
  double tref = best_ns([&] {
    for (int i = 0; i < 240; i++) plain(tiles[i % 8], &screen, (i % 16) * 40, (i / 16) * 20);
    bench_sink = screen.pixels()[1000];
  });
  double tpaste = best_ns([&] {
    for (int i = 0; i < 240; i++) tiles[i % 8]->PASTE(&screen, (i % 16) * 40, (i / 16) * 20);
    bench_sink = screen.pixels()[1000];
  });
  report("PASTE 240 transparent 40 x 20 tiles", tpaste, "per-pixel loop", tref);
  double oref = best_ns([&] {
    for (int i = 0; i < 240; i++) {
      for (int y = 0; y < 20; y++)
        std::memcpy(screen.DIRECTPTR((i % 16) * 40, (i / 16) * 20 + y), tiles[i % 8]->DIRECTPTR(0, y), 160);
    }
    bench_sink = screen.pixels()[1000];
  });
  for (TIMAGE* t : tiles) t->SETFLAG(IMAGE_TRANSPARENT, false);
  double opaste = best_ns([&] {
    for (int i = 0; i < 240; i++) tiles[i % 8]->PASTE(&screen, (i % 16) * 40, (i / 16) * 20);
    bench_sink = screen.pixels()[1000];
  });
  report("PASTE 240 opaque 40 x 20 tiles", opaste, "memcpy per row", oref);

  // A whole frame pasted with a transparent colour: a quarter of it transparent.
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++)
      if ((x / 8 + y / 8) % 4 == 0) frame.PUTPIXEL(x, y, frame.RGB(0, 0, 0));
  frame.TRANSPARENT = frame.RGB(0, 0, 0);
  frame.SETFLAG(IMAGE_TRANSPARENT, true);
  auto time_keyed = [&] {
    return best_ns([&] {
      frame.PASTE(&screen, 0, 0);
      bench_sink = screen.pixels()[bytes / 3];
    });
  };
  const RowPath best = current_row_path();
  double keyed = time_keyed();
  report("PASTE full frame, transparent colour", keyed, "memcpy", ref);
  CacheCopy cache_copy(bytes);
  const double cref = best_ns([&] {
    cache_copy();
    bench_sink = cache_copy.last();
  });
  report("PASTE full frame, transparent colour", keyed, "cache copy", cref);
  std::printf("aim (%s row loops): the keyed paste of a full frame within %.0fx a memcpy: %s\n", row_path_name(best),
              kAimImageMemcpys, image_met(keyed, ref) ? "met" : "MISSED");
  for (RowPath path : kRowPaths) {
    if (path == best || !row_path_available(path)) continue;
    use_row_path(path);
    const double t = time_keyed();
    std::printf("  %-9s loops: keyed full frame %.1f us (%.2f memcpys, %.2f cache copies)\n", row_path_name(path),
                t / 1000.0, t / ref, t / cref);
  }
  use_row_path(best);
  for (TIMAGE* t : tiles) delete t;
  return 0;
}
