// Drawing primitives: fills, lines, outlines, circles, XOR guides and the starburst.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "image_fixture.h"

namespace {

using Primitives = ImageTest;
using Points = std::set<std::pair<int, int>>;

// The pixels of IMG that are not 0.
Points drawn(TIMAGE* img) {
  // Stored values are read because GETPIXEL returns 0x1000000 for an empty pixel. A pixel drawn in
  // a colour stored as 0 is not found, so tests draw in other colours on an image that starts at
  // 0.
  Points out;
  for (MZINTEGER y = 0; y < img->MYHEIGHT; y++)
    for (MZINTEGER x = 0; x < img->MYWIDTH; x++)
      if (raw_pixel(img, x, y) != 0) out.insert({x, y});
  return out;
}

TEST_F(Primitives, BarMatchesPutPixelInEveryFormat) {
  for (const auto& f : kAllFormats) {
    SCOPED_TRACE(f.name);
    std::unique_ptr<TIMAGE> bar(make_image(f, 37, 9)), ref(make_image(f, 37, 9));
    const TCOLOUR col = bar->RGB(200, 100, 50);
    // Columns 3 to 35 give an odd start and an odd length of 33. The colour comes from RGB, for
    // which BAR and PUTPIXEL store equal bytes; with CWHITE the top bytes would differ in true
    // colour.
    bar->BAR(3, 2, 35, 7, col);
    for (MZINTEGER y = 2; y <= 7; y++)
      for (MZINTEGER x = 3; x <= 35; x++) ref->PUTPIXEL(x, y, col);
    ASSERT_EQ(std::memcmp(bar->pixels(), ref->pixels(), size_t(bar->MYTOTALSIZE)), 0);
    // Odd starts and lengths for the 16-bit pairs.
    bar->BAR(0, 0, 0, 0, col);
    bar->BAR(1, 8, 2, 8, col);
    ref->PUTPIXEL(0, 0, col);
    ref->PUTPIXEL(1, 8, col);
    ref->PUTPIXEL(2, 8, col);
    ASSERT_EQ(std::memcmp(bar->pixels(), ref->pixels(), size_t(bar->MYTOTALSIZE)), 0);
  }
}

TEST_F(Primitives, BarClipsAndNeverReorders) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(20, 20));
  const TCOLOUR c = img->RGB(1, 2, 3);
  img->BAR(-10, -10, 5, 5, c);
  Points square;
  for (int y = 0; y <= 5; y++)
    for (int x = 0; x <= 5; x++) square.insert({x, y});
  EXPECT_EQ(drawn(img.get()), square);
  img->CLS(0);
  // Corners are not swapped into order: x from 5 to 4 and y from 9 to 5 both draw nothing. The
  // third bar is well-ordered but lies right of the image.
  img->BAR(5, 5, 4, 9, c);
  img->BAR(5, 9, 9, 5, c);
  img->BAR(30, 0, 40, 5, c);
  EXPECT_TRUE(drawn(img.get()).empty());
  img->CLIPREGION(10, 10, 12, 11);
  // CLS obeys the clip too, so it fills just 3 by 2 pixels here.
  img->CLS(c);
  img->CLIPREGION(0, 0, 19, 19);
  EXPECT_EQ(drawn(img.get()), (Points{{10, 10}, {11, 10}, {12, 10}, {10, 11}, {11, 11}, {12, 11}}));
}

TEST_F(Primitives, FillsConvertColoursButPixelsDoNot) {
  std::unique_ptr<TIMAGE> tc(new TIMAGE(4, 1));
  tc->BAR(0, 0, 0, 0, CWHITE);
  tc->PUTPIXEL(1, 0, CWHITE);
  tc->HLINE(2, 0, 2, 0x04000004);  // VGA red
  // BAR and HLINE first convert the colour to the image's own form, which leaves the top byte 0.
  // PUTPIXEL stores the value with its type byte 02. GETPIXEL hides the difference by returning
  // type 01 for both, so only the raw values tell them apart.
  EXPECT_EQ(raw_pixel(tc.get(), 0, 0), 0x00FFFFFFu);
  EXPECT_EQ(raw_pixel(tc.get(), 1, 0), 0x02FFFFFFu);
  EXPECT_EQ(raw_pixel(tc.get(), 2, 0), 0x00A00000u);
  EXPECT_EQ(tc->GETPIXEL(0, 0), 0x01FFFFFFu);
  EXPECT_EQ(tc->GETPIXEL(1, 0), 0x01FFFFFFu);
  std::unique_ptr<TIMAGE> p565(make_image(k565, 2, 1));
  p565->BAR(0, 0, 0, 0, CWHITE);
  p565->PUTPIXEL(1, 0, CWHITE);
  // A 16-bit pixel has no room for a type byte, so both ways store the same value.
  EXPECT_EQ(raw_pixel(p565.get(), 0, 0), 0xFFFFu);
  EXPECT_EQ(raw_pixel(p565.get(), 1, 0), 0xFFFFu);
}

TEST_F(Primitives, FillsMarkTheClippedRectangle) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(30, 10));
  img->SETFLAG(IMAGE_FOOTPRINT, true);
  img->FOOTPRINTCLEAR();
  img->BAR(-5, 2, 7, 3, CWHITE);
  img->HLINE(20, 5, 100, CWHITE);
  auto row = [&](int y) { return std::make_pair(img->footprint_rows()[y].X1, img->footprint_rows()[y].X2); };
  EXPECT_EQ(row(2), std::make_pair(0, 7));
  EXPECT_EQ(row(3), std::make_pair(0, 7));
  // A row without marks holds (width, 0), an X1 greater than X2, which no drawn span can have.
  EXPECT_EQ(row(4), std::make_pair(30, 0));
  EXPECT_EQ(row(5), std::make_pair(20, 29));
}

TEST_F(Primitives, LinesPlotTheErrorTermWalk) {
  struct Case {
    int x1, y1, x2, y2;
    Points points;
  };
  // The longer axis advances one pixel per step, and the other is rounded to the nearest pixel,
  // with exact halves staying behind. From (0, 0) to (5, 2), y runs 0, 0.4, 0.8, 1.2, 1.6, 2 and
  // gives 0, 0, 1, 1, 2, 2. From (6, 0) to (0, 3) it rises by 0.5 per step, giving 0, 0, 1, 1, 2,
  // 2, 3.
  const Case cases[] = {
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {0, 0, 0, 0, {{0, 0}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {1, 0, 1, 4, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {6, 0, 0, 3, {{6, 0}, {5, 0}, {4, 1}, {3, 1}, {2, 2}, {1, 2}, {0, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    std::unique_ptr<TIMAGE> img(new TIMAGE(8, 8));
    img->LINE(c.x1, c.y1, c.x2, c.y2, 0x01FFFFFF);
    EXPECT_EQ(drawn(img.get()), c.points);
  }
  // Clipped per pixel: a line through the image from far outside.
  std::unique_ptr<TIMAGE> img(new TIMAGE(8, 8));
  img->LINE(-100, 3, 100, 3, 0x01FFFFFF);
  EXPECT_EQ(drawn(img.get()).size(), 8u);
}

TEST_F(Primitives, BoxAndBevelCorners) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(6, 6));
  img->BOX(0, 0, 0, 0, 0x01FFFFFF);
  EXPECT_EQ(drawn(img.get()), (Points{{0, 0}}));
  img->CLS(0);
  img->BOX(0, 0, 1, 1, 0x01FFFFFF);
  EXPECT_EQ(drawn(img.get()), (Points{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  img->CLS(0);
  const TCOLOUR light = img->RGB(250, 250, 250), dark = img->RGB(50, 50, 50);
  img->BEVEL(0, 0, 4, 4, light, dark);
  // Two corners belong to both a light and a dark edge. The top edge wins at (4, 0) and the bottom
  // edge at (0, 4), so the order in which the edges are drawn matters.
  EXPECT_EQ(img->GETPIXEL(4, 0), light);
  EXPECT_EQ(img->GETPIXEL(0, 4), dark);
  EXPECT_EQ(img->GETPIXEL(0, 2), light);
  EXPECT_EQ(img->GETPIXEL(4, 2), dark);
  EXPECT_EQ(img->GETPIXEL(2, 2), 0x1000000u);
  // A 5 by 5 outline has 25 - 9 = 16 pixels; the inside is not filled.
  EXPECT_EQ(drawn(img.get()).size(), 16u);
  img->CLS(0);
  img->BOX(3, 3, 2, 2, light);  // inverted: nothing of it is drawn
  EXPECT_TRUE(drawn(img.get()).empty());
}

TEST_F(Primitives, CircleDots) {
  struct Case {
    int radius;
    size_t pixels;
  };
  // Radius 1 gives 8 pixels, not 4, because the diagonal points at 0.707 round to 1. The tolerance
  // of 0.7072 below is just above the square root of 0.5, the longest such rounding error.
  for (Case c : {Case{0, 1}, Case{1, 8}, Case{2, 16}}) {
    std::unique_ptr<TIMAGE> img(new TIMAGE(11, 11));
    img->CIRCLE(5, 5, c.radius, 0x01FFFFFF);
    Points p = drawn(img.get());
    EXPECT_EQ(p.size(), c.pixels) << c.radius;
    // Each dot is the circle's point rounded in x and y: off by at most 0.5 each.
    for (auto [x, y] : p) EXPECT_LE(std::abs(std::hypot(x - 5, y - 5) - c.radius), 0.7072) << c.radius;
  }
  std::unique_ptr<TIMAGE> img(new TIMAGE(5, 5));
  img->CIRCLE(2, 2, -1, 0x01FFFFFF);
  EXPECT_TRUE(drawn(img.get()).empty());
  img->CIRCLE(2, 2, 1, 0x01FFFFFF);
  EXPECT_EQ(img->GETPIXEL(2, 3), 0x01FFFFFFu);  // angle 0 is straight down
  EXPECT_EQ(img->GETPIXEL(2, 2), 0x1000000u);
}

TEST_F(Primitives, XorTwiceRestoresTheImage) {
  for (const auto& f : kAllFormats) {
    SCOPED_TRACE(f.name);
    std::unique_ptr<TIMAGE> img(make_image(f, 13, 7));
    for (MZINTEGER y = 0; y < 7; y++)
      for (MZINTEGER x = 0; x < 13; x++) img->PUTPIXEL(x, y, img->RGB(uint8_t(x * 19), uint8_t(y * 37), uint8_t(x * y)));
    std::vector<uint8_t> before(img->pixels(), img->pixels() + img->MYTOTALSIZE);
    std::vector<TCOLOUR> read_before;
    for (MZINTEGER y = 0; y < 7; y++)
      for (MZINTEGER x = 0; x < 13; x++) read_before.push_back(img->GETPIXEL(x, y));
    img->XORBAR2(2, 1, 11, 5, CYELLOW);
    img->XORBAR2(2, 1, 11, 5, CYELLOW);
    // XORBAR2 must restore every stored byte. XORBAR is held to less further down: only the
    // colours read through GETPIXEL have to come back.
    EXPECT_EQ(std::vector<uint8_t>(img->pixels(), img->pixels() + img->MYTOTALSIZE), before);
    img->XORBAR(-3, 1, 11, 50, CCYAN);
    // The values were collected row by row at 13 per row, so index 13 is pixel (0, 1), the first
    // one inside the clipped bar.
    EXPECT_NE(img->GETPIXEL(0, 1), read_before[13]);
    img->XORBAR(-3, 1, 11, 50, CCYAN);
    std::vector<TCOLOUR> read_after;
    for (MZINTEGER y = 0; y < 7; y++)
      for (MZINTEGER x = 0; x < 13; x++) read_after.push_back(img->GETPIXEL(x, y));
    EXPECT_EQ(read_after, read_before);
  }
  // Both forms change the same pixels the same way.
  std::unique_ptr<TIMAGE> a(new TIMAGE(9, 9)), b(new TIMAGE(9, 9));
  a->XORBAR(1, 2, 7, 8, CORANGE);
  b->XORBAR2(1, 2, 7, 8, CORANGE);
  for (MZINTEGER y = 0; y < 9; y++)
    for (MZINTEGER x = 0; x < 9; x++) ASSERT_EQ(a->GETPIXEL(x, y), b->GETPIXEL(x, y));
  // XOR with a stored 0 leaves the colour itself, so this is CORANGE in true colour.
  EXPECT_EQ(a->GETPIXEL(1, 2), 0x01DDAA33u);
}

TEST_F(Primitives, StarburstRunsFromStarColourToBackColour) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(21, 11));
  const TCOLOUR star = img->RGB(255, 255, 255), back = img->RGB(0, 0, 100);
  // With the star point in one corner, the opposite corner (20, 10) is the farthest pixel and
  // takes the pure back colour.
  img->FILL_STARBURST(0, 0, 20, 10, 0, 0, star, back);
  EXPECT_EQ(img->GETPIXEL(0, 0), star);
  EXPECT_EQ(img->GETPIXEL(20, 10), back);
  // Halfway along the diagonal: A = round(256 / D * D / 2) = 128.
  TCOLOUR mid = img->MYPALETTE->MIXCOLOURS(back, star, 128);
  EXPECT_EQ(img->GETPIXEL(10, 5), mid);
  // Brightness falls with the distance from the star point.
  for (MZINTEGER x = 1; x <= 20; x++)
    EXPECT_LE(img->MYPALETTE->COLOURBRIGHTNESS(img->GETPIXEL(x, 0)),
              img->MYPALETTE->COLOURBRIGHTNESS(img->GETPIXEL(x - 1, 0)));
  // A rectangle that is only the star point.
  img->FILL_STARBURST(3, 3, 3, 3, 3, 3, img->RGB(9, 9, 9), back);
  // The greatest distance D is 0 here, so a scale of 256 / D has no usable value. The single pixel
  // must still get the star colour.
  EXPECT_EQ(img->GETPIXEL(3, 3), img->RGB(9, 9, 9));
}

}  // namespace
