/*
 * Checks the area-averaging scaler, its dot-set form and the block blur on images small enough to
 * work out by hand. A test builds a source from a list of colours, scales it into an image of
 * another size and compares the pixels it reads back. Refused calls show up in
 * runtime_error_log(), which keeps its entries between calls, so a test that provokes several
 * reports clears it in between. Colours are packed by rgb(), so a test that wants another pixel
 * format calls use_format() before it makes images or colours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour_fixture.h"
#include "quelso2/dotsets.h"
#include "quelso2/qscale.h"

class Scale : public ColourImages {
 protected:
  // A W x H image whose pixels come row by row from the list.
  TIMAGE* picture(MZINTEGER w, MZINTEGER h, const std::vector<Channels>& px) {
    TIMAGE* img = image(w, h);
    for (MZINTEGER y = 0; y < h; ++y)
      for (MZINTEGER x = 0; x < w; ++x) {
        // The index is not checked, so px has to hold at least w * h colours: in a 4 x 2 picture,
        // pixel (1, 1) takes entry 5.
        const Channels& c = px[size_t(y * w + x)];
        img->PUTPIXEL(x, y, rgb(c[0], c[1], c[2]));
      }
    return img;
  }
};

TEST_F(Scale, AreaAveragesOnSmallKnownImages) {
  struct Case {
    const char* what;
    MZINTEGER sw, sh;
    std::vector<Channels> src;
    MZINTEGER dw, dh;
    std::vector<Channels> want;
  };
  // A destination pixel is the mean of the source area it covers, weighted by overlap. In the 3 x
  // 3 case each one covers 1.5 x 1.5 source pixels, so the top left is (90 + 180 / 2 + 36 / 2 +
  // 225 / 4) / 2.25 = 254.25 / 2.25 = 113. In the last case 1.5, 2.5 and 3.5 become 2, 2 and 4.
  const Case cases[] = {
      {"black and white into one: 127.5 rounds to 128", 2, 1, {{0, 0, 0}, {255, 255, 255}}, 1, 1, {{128, 128, 128}}},
      {"one pixel into 3 x 3", 1, 1, {{10, 200, 30}}, 3, 3, std::vector<Channels>(9, {10, 200, 30})},
      {"red, black, blue into two", 3, 1, {{255, 0, 0}, {0, 0, 0}, {0, 0, 255}}, 2, 1, {{170, 0, 0}, {0, 0, 170}}},
      {"3 x 3 into 2 x 2, weights 1, .5, .5, .25 over 2.25", 3, 3,
       {{90, 0, 0}, {180, 0, 0}, {0, 0, 0}, {36, 0, 0}, {225, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       2, 2, {{113, 0, 0}, {65, 0, 0}, {33, 0, 0}, {25, 0, 0}}},
      {"two into three: a blended seam", 2, 1, {{0, 0, 0}, {90, 90, 90}}, 3, 1, {{0, 0, 0}, {45, 45, 45}, {90, 90, 90}}},
      {"half-way sums round to even", 2, 1, {{1, 2, 3}, {2, 3, 4}}, 1, 1, {{2, 2, 4}}},
  };
  for (const auto& c : cases) {
    TIMAGE* src = picture(c.sw, c.sh, c.src);
    TIMAGE* dst = image(c.dw, c.dh);
    QSCALEIMAGE(src, dst);
    for (MZINTEGER y = 0; y < c.dh; ++y)
      for (MZINTEGER x = 0; x < c.dw; ++x)
        EXPECT_EQ(channels(dst, x, y), c.want[size_t(y * c.dw + x)]) << c.what << " at " << x << "," << y;
  }
  EXPECT_TRUE(runtime_error_log().empty());
}

TEST_F(Scale, DegenerateRectanglesAreReportedAndDrawNothing) {
  TIMAGE* src = picture(4, 4, std::vector<Channels>(16, {255, 255, 255}));
  TIMAGE* dst = image(2, 2);
  struct Case { double x, y, xx, yy; const char* text; };
  // Corners are limited to the source before the width is tested: in the last row -5 and -1 both
  // become 0, so the zero-width report is given. In the third row neither side is zero, but -2 x 4
  // is a negative area.
  const Case cases[] = {
      {1, 0, 1, 4, "function: qScaleImagePart #1/n( xx-x=0 )/nx = 1/ny = 0/nxx = 1/nyy = 4"},
      {0, 2.5, 4, 2.5, "function: qScaleImagePart #2/n( yy-y=0 )/nx = 0/ny = 2/nxx = 4/nyy = 2"},
      {3, 0, 1, 4, "function: qScaleImagePart #3/npixelArea<=0/nx = 3/ny = 0/nxx = 1/nyy = 4"},
      {-5, 0, -1, 4, "function: qScaleImagePart #1/n( xx-x=0 )/nx = 0/ny = 0/nxx = 0/nyy = 4"},
  };
  for (const auto& c : cases) {
    runtime_error_log().clear();
    QSCALEIMAGEPART(src, c.x, c.y, c.xx, c.yy, dst);
    ASSERT_EQ(runtime_error_log().size(), 1u) << c.text;
    EXPECT_EQ(runtime_error_log()[0], c.text);
    // The source is all white, so any drawing would show as a change from black.
    EXPECT_EQ(channels(dst, 0, 0), (Channels{0, 0, 0})) << c.text;
  }
}

TEST_F(Scale, CoordinatesBeyondTheSourceAreLimitedWithoutAReport) {
  std::vector<Channels> px;
  for (int i = 0; i < 100; ++i) px.push_back({i, 2 * i, 255 - i});
  TIMAGE* src = picture(100, 1, px);
  TIMAGE* whole = image(7, 1);
  TIMAGE* wide = image(7, 1);
  QSCALEIMAGE(src, whole);
  // Limited to x 0 to 100 and y 0 to 1 this is the whole source, so the result has to equal
  // QSCALEIMAGE's.
  QSCALEIMAGEPART(src, -10, -3, 5000, 9, wide);
  EXPECT_TRUE(runtime_error_log().empty());
  for (MZINTEGER x = 0; x < 7; ++x) EXPECT_EQ(wide->GETPIXEL(x, 0), whole->GETPIXEL(x, 0)) << x;
  // Without this, two images left blank would pass the comparison.
  EXPECT_NE(whole->GETPIXEL(0, 0), whole->GETPIXEL(6, 0));
}

TEST_F(Scale, TransparentSourceLetsTheDestinationShowThrough) {
  const Channels key{255, 0, 255}, blue{0, 0, 255}, green{0, 255, 0};
  TIMAGE* src = picture(4, 2, {key, key, blue, blue, key, key, blue, blue});
  src->TRANSPARENT = rgb(255, 0, 255);
  src->SETFLAG(IMAGE_TRANSPARENT, true);
  TIMAGE* dst = image(4, 2);
  dst->CLS(rgb(0, 255, 0));
  QSCALEIMAGE(src, dst);
  for (MZINTEGER y = 0; y < 2; ++y)
    for (MZINTEGER x = 0; x < 4; ++x) EXPECT_EQ(channels(dst, x, y), x < 2 ? green : blue) << x << "," << y;
  // Shrunk 4 : 1 each destination pixel is half key, half blue: half green shows.
  TIMAGE* small = image(1, 1);
  small->CLS(rgb(0, 255, 0));
  QSCALEIMAGE(src, small);
  // Four of the eight source pixels are key, so green and blue each get 255 / 2 = 127.5, rounded
  // to 128, and the key's own red adds nothing.
  EXPECT_EQ(channels(small, 0, 0), (Channels{0, 128, 128}));
  EXPECT_EQ(src->MYIMAGEFLAGS & IMAGE_TRANSPARENT, IMAGE_TRANSPARENT);  // source untouched
}

TEST_F(Scale, ClipRectanglesOfBothImagesAreKept) {
  TIMAGE* src = picture(2, 1, {{200, 200, 200}, {100, 100, 100}});
  src->CLIPREGION(0, 0, 0, 0);  // the second pixel reads as 0
  TIMAGE* dst = image(3, 1);
  dst->CLS(rgb(9, 9, 9));
  // Clip corners are inclusive: columns 0 and 1 may be written, column 2 may not.
  dst->CLIPREGION(0, 0, 1, 0);
  QSCALEIMAGEPART(src, 0, 0, 2, 1, dst);
  EXPECT_EQ(channels(dst, 0, 0), (Channels{200, 200, 200}));
  // This pixel covers source x from 2/3 to 4/3; with the source clip ignored it would be 150.
  EXPECT_EQ(channels(dst, 1, 0), (Channels{100, 100, 100}));  // half 200, half 0
  dst->CLIPREGION(0, 0, 2, 0);
  EXPECT_EQ(channels(dst, 2, 0), (Channels{9, 9, 9}));
}

TEST_F(Scale, SixteenBitImagesUseTheirOwnChannels) {
  use_format(k565);
  TIMAGE* src = picture(2, 1, {{248, 0, 0}, {0, 0, 248}});
  TIMAGE* dst = image(1, 1);
  QSCALEIMAGE(src, dst);
  EXPECT_EQ(dst->GETPIXEL(0, 0), rgb(124, 0, 124));
}

TEST_F(Scale, DotSetPartFillsTheInclusiveRectangle) {
  std::vector<MZINTEGER> cells(6);
  DOTSET ds;
  ds.PIXELS = cells.data();
  ds.WIDTH = 3;
  ds.HEIGHT = 2;
  ds.ALLMEM = 24;
  ds.MODE = 0;
  const uint32_t red = rgb(240, 0, 0), blue = rgb(0, 0, 240);
  for (MZINTEGER x = 0; x < 3; ++x) {
    ds.PUTPIXEL(x, 0, MZINTEGER(red));
    ds.PUTPIXEL(x, 1, MZINTEGER(blue));
  }
  TIMAGE* dst = image(6, 6);
  dst->CLS(rgb(1, 1, 1));
  // The source corner (3, 2) is exclusive, the destination corner (3, 4) inclusive. Two source
  // rows become four, so rows 1 and 2 are red and rows 3 and 4 blue, with no blended row between.
  QSCALEDOTSETPART(&ds, 0, 0, 3, 2, dst, 1, 1, 3, 4);  // 3 x 4 pixels
  EXPECT_EQ(channels(dst, 1, 1), (Channels{240, 0, 0}));
  EXPECT_EQ(channels(dst, 3, 2), (Channels{240, 0, 0}));
  EXPECT_EQ(channels(dst, 2, 3), (Channels{0, 0, 240}));
  EXPECT_EQ(channels(dst, 3, 4), (Channels{0, 0, 240}));
  for (auto [x, y] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 5}}) EXPECT_EQ(channels(dst, x, y), (Channels{1, 1, 1}));
  EXPECT_TRUE(runtime_error_log().empty());

  QSCALEDOTSETPART(&ds, 2, 0, 2, 2, dst, 0, 0, 1, 1);
  ASSERT_EQ(runtime_error_log().size(), 1u);
  EXPECT_EQ(runtime_error_log()[0], "function: qScaleImagePart #1/n( xx-x=0 )/nx = 2/ny = 0/nxx = 2/nyy = 2");
  runtime_error_log().clear();
  QSCALEDOTSETPART(&ds, 0, 0, 3, 2, dst, 4, 4, 3, 3);  // an inverted destination: nothing
  EXPECT_EQ(channels(dst, 3, 3), (Channels{0, 0, 240}));
}

TEST_F(Scale, BlurMakesBlocksOfTheNearestPixels) {
  // The side is what is left of the length after taking off the percentage, rounded half to even
  // but at least 1: 100 percent of 10 leaves 0 and gives 1.
  EXPECT_EQ(blur_side(10, 50), 5);
  EXPECT_EQ(blur_side(10, 100), 1);
  EXPECT_EQ(blur_side(3, 50), 2);  // 1.5 to the even 2
  EXPECT_EQ(blur_side(5, 50), 2);  // 2.5 to the even 2
  std::vector<Channels> px;
  for (int i = 0; i < 16; ++i) px.push_back({i * 10, 0, 0});
  TIMAGE* src = picture(4, 4, px);
  // Values outside 0 to 100 act like the nearest end: -20 copies, 150 gives a single block.
  for (double perc : {0.0, 50.0, 100.0, 150.0, -20.0}) {
    TIMAGE* dst = image(4, 4);
    QBLURIMAGEREGIONS(0, 0, 3, 3, src, perc, 0, 0, 3, 3, dst);
    for (MZINTEGER y = 0; y < 4; ++y)
      for (MZINTEGER x = 0; x < 4; ++x) {
        uint32_t p = dst->GETPIXEL(x, y);
        if (perc <= 0) {
          EXPECT_EQ(p, src->GETPIXEL(x, y)) << perc;
        } else if (perc == 50) {
          // Blocks are 2 x 2 here, and clearing the low bit leads to a block's top left pixel: (3,
          // 2) is compared with (2, 2).
          EXPECT_EQ(p, dst->GETPIXEL(x & ~1, y & ~1)) << x << "," << y;
        } else {
          EXPECT_EQ(p, dst->GETPIXEL(0, 0)) << perc;
        }
      }
  }
}

// Straight row reads and the general per-pixel reads must give the same
// picture: a key colour that never occurs takes the general path.
TEST_F(Scale, EveryReadingPathGivesTheSameResult) {
  for (const Format& f : {k888, k565}) {
    use_format(f);
    TIMAGE* src = image(37, 23);
    unsigned seed = 12345;
    for (MZINTEGER y = 0; y < 23; ++y)
      for (MZINTEGER x = 0; x < 37; ++x) {
        seed = seed * 1103515245u + 12345u;
        src->PUTPIXEL(x, y, rgb(int(seed >> 24) & 127, int(seed >> 16) & 255, int(seed >> 8) & 255));
      }
    // One size shrinks both ways, one enlarges both ways, and 3 x 23 shrinks the width while the
    // height, 22.2 into 23, grows slightly.
    for (auto [w, h] : {std::pair{10, 7}, {50, 31}, {3, 23}}) {
      TIMAGE* plain = image(w, h);
      TIMAGE* keyed = image(w, h);
      QSCALEIMAGEPART(src, 1.3, 0.7, 36.2, 22.9, plain);
      src->TRANSPARENT = rgb(255, 255, 255);  // red stays below 128 above: never stored
      src->SETFLAG(IMAGE_TRANSPARENT, true);
      QSCALEIMAGEPART(src, 1.3, 0.7, 36.2, 22.9, keyed);
      // The flag has to go off again, or the next size's plain scaling would be keyed as well.
      src->SETFLAG(IMAGE_TRANSPARENT, false);
      for (MZINTEGER y = 0; y < h; ++y)
        for (MZINTEGER x = 0; x < w; ++x)
          ASSERT_EQ(plain->GETPIXEL(x, y), keyed->GETPIXEL(x, y)) << f.name << " " << w << "x" << h << " " << x << "," << y;
    }
  }
}
