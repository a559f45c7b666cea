// The row loops of tint, translucent copy, alpha tint and keyed paste against plain
// per-pixel forms of the same operations, on random images, sizes, maps and clips,
// once for each vector width the processor has.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>

#include "image_fixture.h"
#include "mz8suite/mz8alpha.h"
#include "mz8suite/mz8image_rows.h"

// The path's name in failure messages.
void PrintTo(RowPath path, std::ostream* os) { *os << row_path_name(path); }

namespace {

// Runs the image operations on the loops of one path; widths 1 to 70 give runs
// shorter than one vector of every path, several vectors and odd remainders.
class RowBlends : public ImageTest, public ::testing::WithParamInterface<RowPath> {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    if (!row_path_available(GetParam())) GTEST_SKIP() << "this processor has no " << row_path_name(GetParam()) << " loops";
    use_row_path(GetParam());
    ASSERT_EQ(current_row_path(), GetParam());
  }
  void TearDown() override {
    use_row_path(best_row_path());
    ImageTest::TearDown();
  }
};

using Rng = std::mt19937;

int pick(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Random bytes, many of them 0 and 255 so that clear and opaque runs occur.
void scramble(uint8_t* p, int64_t n, Rng& rng) {
  for (int64_t i = 0; i < n; i++) {
    int r = pick(rng, 0, 9);
    p[i] = r < 4 ? 0 : r < 7 ? 255 : uint8_t(pick(rng, 0, 255));
  }
}

struct Images {
  std::unique_ptr<TIMAGE> fast, plain;
};

// Two images with the same random pixels, clip and footprint table.
Images twin_images(const PixelFormat& f, MZINTEGER w, MZINTEGER h, Rng& rng) {
  Images t{std::unique_ptr<TIMAGE>(make_image(f, w, h)), std::unique_ptr<TIMAGE>(make_image(f, w, h))};
  scramble(t.fast->DIRECTPTR(0, 0), t.fast->MYTOTALSIZE, rng);
  std::memcpy(t.plain->DIRECTPTR(0, 0), t.fast->DIRECTPTR(0, 0), size_t(t.fast->MYTOTALSIZE));
  MZINTEGER x1 = pick(rng, -3, w), y1 = pick(rng, -3, h), x2 = pick(rng, x1 - 1, w + 3), y2 = pick(rng, y1 - 1, h + 3);
  if (pick(rng, 0, 2) == 0) x1 = 0, y1 = 0, x2 = w - 1, y2 = h - 1;
  for (TIMAGE* img : {t.fast.get(), t.plain.get()}) {
    img->CLIPREGION(x1, y1, x2, y2);
    img->SETFLAG(IMAGE_FOOTPRINT, true);
    img->FOOTPRINTCLEAR();
  }
  return t;
}

void expect_same(const Images& t, const std::string& what) {
  ASSERT_EQ(std::memcmp(t.fast->DIRECTPTR(0, 0), t.plain->DIRECTPTR(0, 0), size_t(t.fast->MYTOTALSIZE)), 0) << what;
  const TFOOTPRINTROW* a = t.fast->footprint_rows();
  const TFOOTPRINTROW* b = t.plain->footprint_rows();
  for (MZINTEGER y = 0; y < t.fast->footprint_count(); y++) {
    ASSERT_EQ(a[y].X1, b[y].X1) << what << " footprint row " << y;
    ASSERT_EQ(a[y].X2, b[y].X2) << what << " footprint row " << y;
  }
}

bool in_clip(const TIMAGE* img, int64_t x, int64_t y) {
  return x >= img->CLIPX1 && x <= img->CLIPX2 && y >= img->CLIPY1 && y <= img->CLIPY2;
}

// ---------------------------------------------------------------- plain forms

void plain_alpha_tint(TIMAGE* img, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TALPHAMAP* map,
                      MZINTEGER AX1, MZINTEGER AY1, TCOLOUR COL) {
  for (int64_t y = Y1; y <= Y2; y++)
    for (int64_t x = X1; x <= X2; x++) {
      if (!in_clip(img, x, y)) continue;
      TALPHAPIXEL v = map->GETPIXEL(MZINTEGER(x - X1 + AX1), MZINTEGER(y - Y1 + AY1));
      if (v == 0) continue;
      TCOLOUR c = map->MYDEPTH == 1 ? COL : img->MYPALETTE->MIXCOLOURS(COL, img->GETPIXEL(MZINTEGER(x), MZINTEGER(y)), v);
      img->PUTPIXEL(MZINTEGER(x), MZINTEGER(y), c);
    }
}

// Each channel's masked bits: (v (255 - a) + c (a + 1)) / 256; other bits kept.
void plain_tint(TIMAGE* img, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL, uint32_t a) {
  const TPALETTE* p = img->MYPALETTE;
  const uint64_t masks[3] = {p->REDFIELD.MASK, p->GREENFIELD.MASK, p->BLUEFIELD.MASK};
  const uint64_t col = img->RGBBITMAP(COL);
  for (int64_t y = Y1; y <= Y2; y++)
    for (int64_t x = X1; x <= X2; x++) {
      if (!in_clip(img, x, y)) continue;
      uint8_t* q = img->DIRECTPTR(MZINTEGER(x), MZINTEGER(y));
      uint64_t v = TIMAGE::load_pixel(q, img->MYPIXELSIZE), out = v & ~(masks[0] | masks[1] | masks[2]);
      for (uint64_t m : masks) out |= (((v & m) * (255 - a) + (col & m) * (a + 1)) >> 8) & m;
      TIMAGE::store_pixel(q, img->MYPIXELSIZE, uint32_t(out));
      img->FOOTPRINT2(MZINTEGER(x), MZINTEGER(y));
    }
}

// The source pixel (x, y) of the region X1..X2 lands at (dx + x - X1, dy + y - Y1)
// when it lies in the source and its place lies in the target's clip.
template <class F>
void each_pasted(TIMAGE* src, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* dst, MZINTEGER DX,
                 MZINTEGER DY, F f) {
  for (int64_t y = Y1; y <= Y2; y++)
    for (int64_t x = X1; x <= X2; x++) {
      int64_t tx = DX + x - X1, ty = DY + y - Y1;
      if (x < 0 || y < 0 || x >= src->MYWIDTH || y >= src->MYHEIGHT || !in_clip(dst, tx, ty)) continue;
      f(src->DIRECTPTR(MZINTEGER(x), MZINTEGER(y)), dst->DIRECTPTR(MZINTEGER(tx), MZINTEGER(ty)));
    }
}

void plain_translucent(TIMAGE* src, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* dst,
                       MZINTEGER DX, MZINTEGER DY, uint32_t a) {
  const TPALETTE* p = src->MYPALETTE;
  const uint64_t masks[3] = {p->REDFIELD.MASK, p->GREENFIELD.MASK, p->BLUEFIELD.MASK};
  const uint64_t all = masks[0] | masks[1] | masks[2];
  const bool keyed = src->MYIMAGEFLAGS & IMAGE_TRANSPARENT;
  const uint64_t key = p->BITMAPCOLOUR(src->TRANSPARENT);
  const MZINTEGER size = src->MYPIXELSIZE;
  each_pasted(src, X1, Y1, X2, Y2, dst, DX, DY, [&](const uint8_t* s, uint8_t* d) {
    uint64_t sv = TIMAGE::load_pixel(s, size) & all;
    if (keyed && sv == key) return;
    uint64_t dv = TIMAGE::load_pixel(d, size), out = dv & ~all;
    for (uint64_t m : masks) out |= (((sv & m) * a + (dv & m) * (256 - a)) >> 8) & m;
    TIMAGE::store_pixel(d, size, uint32_t(out));
  });
}

// 32-bit pixels whose low 24 bits are not the key arrive with their top byte cleared.
void plain_keyed_paste(TIMAGE* src, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* dst,
                       MZINTEGER DX, MZINTEGER DY) {
  const uint32_t key = src->TRANSPARENT & 0xFFFFFFu;
  each_pasted(src, X1, Y1, X2, Y2, dst, DX, DY, [&](const uint8_t* s, uint8_t* d) {
    uint32_t v = TIMAGE::load_pixel(s, 4) & 0xFFFFFFu;
    if (v != key) TIMAGE::store_pixel(d, 4, v);
  });
}

// A rectangle that may start before, end after or miss the image.
void random_rect(Rng& rng, MZINTEGER w, MZINTEGER h, MZINTEGER& x1, MZINTEGER& y1, MZINTEGER& x2, MZINTEGER& y2) {
  x1 = pick(rng, -10, w + 2);
  y1 = pick(rng, -10, h + 2);
  x2 = x1 + pick(rng, -1, w + 12);
  y2 = y1 + pick(rng, -1, h + 12);
}

TCOLOUR random_colour(TIMAGE* img, Rng& rng) {
  const uint8_t r = uint8_t(pick(rng, 0, 255)), g = uint8_t(pick(rng, 0, 255)), b = uint8_t(pick(rng, 0, 255));
  return pick(rng, 0, 1) ? img->RGB(r, g, b) : GETRGB888(r, g, b);
}

// ---------------------------------------------------------------- the cases

TEST_P(RowBlends, AlphaTintMatchesThePerPixelForm) {
  Rng rng(1234);
  const PixelFormat* formats[] = {&kTrue32, &kTrue24, &k565, &k332};
  for (int round = 0; round < 600; round++) {
    const PixelFormat& f = *formats[round % 4];
    const MZINTEGER depth = (round / 4) % 3 == 0 ? 1 : (round / 4) % 3 == 1 ? 4 : 8;
    const MZINTEGER w = pick(rng, 1, 70), h = pick(rng, 1, 30);
    Images t = twin_images(f, w, h, rng);
    TALPHAMAP map(pick(rng, 1, 40), pick(rng, 1, 20), depth);
    scramble(static_cast<uint8_t*>(map.MYMEMORY->GETDIRECTPTR()), map.MYTOTALSIZE, rng);
    MZINTEGER x1, y1, x2, y2;
    random_rect(rng, w, h, x1, y1, x2, y2);
    MZINTEGER ax = pick(rng, -12, 90), ay = pick(rng, -12, 50);
    if (round % 17 == 0) ax = INT32_MAX - pick(rng, 0, 30);  // map columns that pass the 32-bit limit
    if (round % 23 == 0) ay = INT32_MAX - pick(rng, 0, 3);
    const TCOLOUR col = random_colour(t.fast.get(), rng);
    t.fast->ALPHA_TINT(x1, y1, x2, y2, &map, ax, ay, col);
    plain_alpha_tint(t.plain.get(), x1, y1, x2, y2, &map, ax, ay, col);
    expect_same(t, std::string(f.name) + " depth " + std::to_string(depth) + " round " + std::to_string(round));
    if (HasFatalFailure()) return;
  }
}

// Glyph-like drawing through 1- and 4-bit maps on 32-bit true colour: a map row
// read from each bit of its first byte, run widths around every path's vector
// and the 4-bit loop's 64-pixel stretch, pixel starts off any vector's
// alignment, and clips that cut the run's start or end inside a map byte.
TEST_P(RowBlends, NarrowMapsMatchThePerPixelFormAtEveryBitOffset) {
  Rng rng(4321);
  const MZINTEGER kMapW = 200, kImageW = 220;
  const int widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 47, 63, 64, 65, 67, 128, 129, 190};
  struct Clip {
    const char* what;
    MZINTEGER cut_left, cut_right;  // pixels of the run left out at each end
  } clips[] = {{"unclipped", 0, 0}, {"start cut", 3, 0}, {"end cut", 0, 5}, {"both cut", 9, 2}};
  for (MZINTEGER depth : {1, 4}) {
    TALPHAMAP map(kMapW, 2, depth);
    auto* bytes = static_cast<uint8_t*>(map.MYMEMORY->GETDIRECTPTR());
    // Every byte value but mostly clear and full bytes, as around glyphs.
    for (int64_t i = 0; i < map.MYTOTALSIZE; i++) bytes[i] = pick(rng, 0, 2) ? uint8_t(pick(rng, 0, 255)) : 0;
    for (int w : widths)
      for (MZINTEGER ax = 0; ax < 8; ax++)
        for (MZINTEGER x = 0; x < 3; x++)
          for (const Clip& c : clips) {
            if (ax + w > kMapW || c.cut_left + c.cut_right >= w) continue;
            Images t = twin_images(kTrue32, kImageW, 2, rng);
            for (TIMAGE* img : {t.fast.get(), t.plain.get()}) {
              img->CLIPREGION(x + c.cut_left, 0, x + w - 1 - c.cut_right, 1);
              img->FOOTPRINTCLEAR();
            }
            const TCOLOUR col = random_colour(t.fast.get(), rng);
            t.fast->ALPHA_TINT(x, 0, x + w - 1, 1, &map, ax, 0, col);
            plain_alpha_tint(t.plain.get(), x, 0, x + w - 1, 1, &map, ax, 0, col);
            expect_same(t, "depth " + std::to_string(depth) + " width " + std::to_string(w) + " map column " +
                               std::to_string(ax) + " x " + std::to_string(x) + " " + c.what);
            if (HasFatalFailure()) return;
          }
  }
}

// Glyphs: 1-bit maps up to 64 wide (beside 65, past the glyph walk) drawn whole or cut by the
// clip at either side and in height, from each map column, onto 32-bit true colour.
TEST_P(RowBlends, GlyphMapsMatchThePerPixelForm) {
  Rng rng(777);
  const MZINTEGER kImageW = 90, kImageH = 8;
  struct Clip {
    const char* what;
    MZINTEGER left, right, top, bottom;  // pixels of the glyph left out at each side
  } clips[] = {{"whole", 0, 0, 0, 0}, {"left cut", 2, 0, 0, 0}, {"right cut", 0, 3, 0, 0},
               {"top and bottom cut", 0, 0, 1, 1}, {"all cut", 1, 1, 1, 1}};
  for (MZINTEGER w : {1, 2, 5, 7, 8, 9, 13, 16, 17, 31, 32, 33, 47, 56, 63, 64, 65}) {
    TALPHAMAP map(w, 5, 1);
    scramble(static_cast<uint8_t*>(map.MYMEMORY->GETDIRECTPTR()), map.MYTOTALSIZE, rng);
    for (MZINTEGER ax : {MZINTEGER(0), MZINTEGER(1), w / 2, w - 1})
      for (const Clip& c : clips) {
        const MZINTEGER gw = w - ax, x = pick(rng, 0, kImageW - gw), y = pick(rng, 0, 2);
        if (c.left + c.right >= gw) continue;
        Images t = twin_images(kTrue32, kImageW, kImageH, rng);
        for (TIMAGE* img : {t.fast.get(), t.plain.get()}) {
          img->CLIPREGION(x + c.left, y + c.top, x + gw - 1 - c.right, y + 4 - c.bottom);
          img->FOOTPRINTCLEAR();
        }
        const TCOLOUR col = random_colour(t.fast.get(), rng);
        t.fast->ALPHA_TINT(x, y, x + gw - 1, y + 4, &map, ax, 0, col);
        plain_alpha_tint(t.plain.get(), x, y, x + gw - 1, y + 4, &map, ax, 0, col);
        expect_same(t, "width " + std::to_string(w) + " map column " + std::to_string(ax) + " " + c.what);
        if (HasFatalFailure()) return;
      }
  }
}

TEST_P(RowBlends, TintMatchesThePerPixelForm) {
  Rng rng(99);
  const PixelFormat* formats[] = {&kTrue32, &kTrue24, &k565, &k555};
  for (int round = 0; round < 400; round++) {
    const PixelFormat& f = *formats[round % 4];
    const MZINTEGER w = pick(rng, 1, 70), h = pick(rng, 1, 30);
    Images t = twin_images(f, w, h, rng);
    MZINTEGER x1, y1, x2, y2;
    random_rect(rng, w, h, x1, y1, x2, y2);
    const uint32_t a = uint32_t(pick(rng, 1, 254));
    const TCOLOUR col = t.fast->RGB(uint8_t(pick(rng, 0, 255)), uint8_t(pick(rng, 0, 255)), uint8_t(pick(rng, 0, 255)));
    t.fast->TINT(x1, y1, x2, y2, col, TALPHAPIXEL(a));
    plain_tint(t.plain.get(), x1, y1, x2, y2, col, a);
    ASSERT_EQ(std::memcmp(t.fast->DIRECTPTR(0, 0), t.plain->DIRECTPTR(0, 0), size_t(t.fast->MYTOTALSIZE)), 0)
        << f.name << " round " << round;
  }
}

TEST_P(RowBlends, TranslucentCopyAndKeyedPasteMatchThePerPixelForms) {
  Rng rng(7);
  const PixelFormat* formats[] = {&kTrue32, &kTrue24, &k565};
  for (int round = 0; round < 600; round++) {
    const PixelFormat& f = *formats[round % 3];
    const bool paste = round % 2 == 1 && &f == &kTrue32;
    const MZINTEGER w = pick(rng, 1, 70), h = pick(rng, 1, 30);
    Images t = twin_images(f, w, h, rng);
    std::unique_ptr<TIMAGE> src(make_image(f, pick(rng, 1, 60), pick(rng, 1, 30)));
    scramble(src->DIRECTPTR(0, 0), src->MYTOTALSIZE, rng);
    // Transparent pixels: black as stored, whatever the top byte says.
    src->TRANSPARENT = src->RGB(0, 0, 0);
    src->SETFLAG(IMAGE_TRANSPARENT, pick(rng, 0, 3) > 0);
    MZINTEGER x1, y1, x2, y2;
    random_rect(rng, src->MYWIDTH, src->MYHEIGHT, x1, y1, x2, y2);
    const MZINTEGER dx = pick(rng, -20, w + 2), dy = pick(rng, -20, h + 2);
    const std::string what = std::string(f.name) + (paste ? " paste" : " translucent") + " round " + std::to_string(round);
    if (paste) {
      src->SETFLAG(IMAGE_TRANSPARENT, true);
      src->PASTE_REGION(t.fast.get(), x1, y1, x2, y2, dx, dy);
      plain_keyed_paste(src.get(), x1, y1, x2, y2, t.plain.get(), dx, dy);
    } else {
      const uint32_t a = uint32_t(pick(rng, 1, 254));
      src->TRANSLUCENT(x1, y1, x2, y2, t.fast.get(), dx, dy, TALPHAPIXEL(a));
      plain_translucent(src.get(), x1, y1, x2, y2, t.plain.get(), dx, dy, a);
    }
    ASSERT_EQ(std::memcmp(t.fast->DIRECTPTR(0, 0), t.plain->DIRECTPTR(0, 0), size_t(t.fast->MYTOTALSIZE)), 0) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, RowBlends, ::testing::ValuesIn(kRowPaths),
                         [](const ::testing::TestParamInfo<RowPath>& info) { return std::string(row_path_name(info.param)); });

}  // namespace
