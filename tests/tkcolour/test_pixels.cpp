/*
 * Checks the single-pixel operations: blending by coverage, brightening, the two clips and the
 * trip of a packed colour through a real pixel format. ZPIXELDST draws on the image it is given,
 * whereas XPIXEL changes the global target QVIDEO123, which a test must set first. Both share the
 * flag PIXELCLIP, which the first point outside the clip turns off together with its one report.
 * The 16-bit tests repeat the work where channels lose their low bits.
 */
#include <gtest/gtest.h>

#include <string>

#include "colour_fixture.h"

class Pixels : public ColourImages {};

TEST_F(Pixels, CoverageBlendsTruncating) {
  struct Case { Channels under, colour; double z; Channels want; };
  const Case cases[] = {
      {{0, 0, 0}, {255, 255, 255}, 0.5, {127, 127, 127}},
      {{100, 200, 50}, {0, 0, 0}, 0.25, {75, 150, 37}},
      {{10, 20, 30}, {200, 100, 0}, 1, {200, 100, 0}},
      {{10, 20, 30}, {200, 100, 0}, 0, {10, 20, 30}},
      {{0, 0, 0}, {255, 0, 0}, 0.999, {254, 0, 0}},
  };
  TIMAGE* img = image(4, 4);
  for (const auto& c : cases) {
    img->PUTPIXEL(1, 1, rgb(c.under[0], c.under[1], c.under[2]));
    ZPIXELDST(img, 1, 1, rgb(c.colour[0], c.colour[1], c.colour[2]), c.z);
    EXPECT_EQ(channels(img, 1, 1), c.want) << c.z;
    // ZCOLOR computes the same blend without an image, so the two must agree to the bit.
    uint32_t mixed = ZCOLOR(rgb(c.under[0], c.under[1], c.under[2]), rgb(c.colour[0], c.colour[1], c.colour[2]), c.z);
    EXPECT_EQ(mixed, img->GETPIXEL(1, 1)) << c.z;
  }
  EXPECT_TRUE(runtime_error_log().empty());
}

TEST_F(Pixels, FullCoverageWritesTheColourExactly) {
  TIMAGE* img = image(2, 1);
  // A value no RGB call makes: the exact bits must arrive unchanged.
  ZPIXELDST(img, 0, 0, 0x01ABCDEF, 1);
  EXPECT_EQ(img->GETPIXEL(0, 0), 0x01ABCDEFu);
}

// The two functions treat bad coverage differently. ZPIXELDST draws the full colour for -0.2 as
// well as for 1.5, while ZCOLOR goes to the nearer end: above 1 the second colour, below 0 the
// first.
TEST_F(Pixels, CoverageOutOfRangeIsReportedAndDrawsFull) {
  struct Case { double z; const char* text; };
  const Case cases[] = {{-0.2, "zPixelDst/nz = -0.2/nx = 3/ny = 2"}, {1.5, "zPixelDst/nz = 1.5/nx = 3/ny = 2"}};
  TIMAGE* img = image(5, 5);
  for (const auto& c : cases) {
    runtime_error_log().clear();
    img->CLS(rgb(0, 0, 0));
    ZPIXELDST(img, 3, 2, rgb(10, 20, 30), c.z);
    EXPECT_EQ(channels(img, 3, 2), (Channels{10, 20, 30})) << c.z;
    ASSERT_EQ(runtime_error_log().size(), 1u) << c.z;
    EXPECT_EQ(runtime_error_log()[0], c.text);
  }
  runtime_error_log().clear();
  EXPECT_EQ(ZCOLOR(rgb(1, 2, 3), rgb(4, 5, 6), 1.5), rgb(4, 5, 6));
  EXPECT_EQ(ZCOLOR(rgb(1, 2, 3), rgb(4, 5, 6), -1), rgb(1, 2, 3));
  EXPECT_EQ(runtime_error_log(), (std::vector<std::string>{"zColor/nz>1", "zColor/nz<0"}));
}

TEST_F(Pixels, OutsideTheClipIsReportedOnce) {
  TIMAGE* img = image(10, 10);
  img->CLIPREGION(2, 2, 7, 7);
  // Column 8 is just past the clip's last column 7. This call reports and switches PIXELCLIP off,
  // so the next point outside, (1, 1), is skipped without a second entry.
  ZPIXELDST(img, 8, 3, rgb(255, 0, 0), 1);
  ZPIXELDST(img, 1, 1, rgb(255, 0, 0), 0.5);
  ASSERT_EQ(runtime_error_log().size(), 1u);
  EXPECT_EQ(runtime_error_log()[0],
            "function: zPixelDst/noutside dst clipping region (cx1,cy1,cx2,cy2) = (2,2,7,7)/n(x,y) = (8,3");
  EXPECT_FALSE(PIXELCLIP);
  for (MZINTEGER x = 0; x < 10; ++x) EXPECT_EQ(channels(img, x, 3), (Channels{0, 0, 0})) << x;
  ZPIXELDST(img, 20, 20, rgb(255, 0, 0), 0.5);
  EXPECT_EQ(runtime_error_log().size(), 1u);  // still off: skipped silently
}

// Doubling (200, 100, 50) would give 400, 200, 100. Red stops at 255, and the others end at 168
// and 83, still close to two to one, instead of being cut channel by channel. Black stays black at
// any of these factors, and a factor of 1 changes nothing.
TEST_F(Pixels, BrightenSpreadsTheOverflowAndKeepsTheHue) {
  struct Case { Channels p; double z; Channels want; };
  const Case cases[] = {
      {{200, 100, 50}, 2, {255, 168, 83}}, {{250, 10, 10}, 1.2, {255, 11, 11}},
      {{100, 100, 100}, 0.5, {50, 50, 50}}, {{255, 255, 255}, 1.5, {255, 255, 255}},
      {{0, 0, 0}, 3, {0, 0, 0}},           {{10, 20, 30}, 1, {10, 20, 30}},
      {{40, 80, 120}, 1e12, {255, 255, 255}},  // a huge factor saturates, no wrap
  };
  QVIDEO123 = image(3, 3);
  for (const auto& c : cases) {
    QVIDEO123->PUTPIXEL(1, 1, rgb(c.p[0], c.p[1], c.p[2]));
    XPIXEL(1, 1, c.z);
    EXPECT_EQ(channels(QVIDEO123, 1, 1), c.want) << c.p[0] << "," << c.p[1] << "," << c.p[2] << " z=" << c.z;
  }
  // The spread keeps the order and roughly the ratios of the channels.
  QVIDEO123->PUTPIXEL(0, 0, rgb(240, 120, 60));
  XPIXEL(0, 0, 1.5);
  Channels c = channels(QVIDEO123, 0, 0);
  EXPECT_EQ(c[0], 255);
  EXPECT_GT(c[1], c[2]);
  // Whole-number channels cannot hold the ratio 120 : 60 exactly, hence the tolerance.
  EXPECT_NEAR(double(c[1]) / c[2], 2.0, 0.05);
  EXPECT_TRUE(runtime_error_log().empty());

  XPIXEL(1, 1, -1);  // reported, and taken as 0
  EXPECT_EQ(channels(QVIDEO123, 1, 1), (Channels{0, 0, 0}));
  EXPECT_EQ(runtime_error_log(), std::vector<std::string>{"Procedure: xPixel/nz<0"});
}

// Besides reporting, XPIXEL widens the target's clip from (1, 1, 4, 4) to the whole 8 x 6 image,
// corners (0, 0) to (7, 5). The later point at column -1 is outside even that, yet adds no report
// because PIXELCLIP is off by then.
TEST_F(Pixels, BrightenOutsideTheClipReportsOnceAndRestoresTheClip) {
  QVIDEO123 = image(8, 6);
  QVIDEO123->CLIPREGION(1, 1, 4, 4);
  XPIXEL(6, 2, 2);
  ASSERT_EQ(runtime_error_log().size(), 1u);
  EXPECT_EQ(runtime_error_log()[0],
            "function: xPixel/noutside qvideo123 clipping region (cx1,cy1,cx2,cy2) = (1,1,4,4)/n(x,y) = (6,2");
  MZINTEGER x1, y1, x2, y2;
  QVIDEO123->GETCLIPREGION(x1, y1, x2, y2);
  EXPECT_EQ((std::vector<MZINTEGER>{x1, y1, x2, y2}), (std::vector<MZINTEGER>{0, 0, 7, 5}));
  EXPECT_FALSE(PIXELCLIP);
  XPIXEL(-1, 0, 2);
  EXPECT_EQ(runtime_error_log().size(), 1u);
}

TEST_F(Pixels, SecondClipSkipsSilently) {
  QVIDEO123 = image(8, 8);
  QVIDEO123->CLS(rgb(100, 100, 100));
  PIXELCLIP2 = true;
  // The corners are inclusive: (2, 2) is drawn and doubled to 200, while (1, 2) is left at 100.
  PIXELCLIP2X = 2, PIXELCLIP2Y = 2, PIXELCLIP2X2 = 3, PIXELCLIP2Y2 = 3;
  XPIXEL(1, 2, 2);
  XPIXEL(2, 2, 2);
  XPIXEL(20, 20, 2);  // outside both: the second clip decides first
  EXPECT_EQ(channels(QVIDEO123, 1, 2), (Channels{100, 100, 100}));
  EXPECT_EQ(channels(QVIDEO123, 2, 2), (Channels{200, 200, 200}));
  EXPECT_TRUE(runtime_error_log().empty());
  // Still on, because the point at (20, 20) was dropped by the second clip before the first could
  // report it.
  EXPECT_TRUE(PIXELCLIP);
}

TEST_F(Pixels, SixteenBitTargetBlendsOnItsOwnChannels) {
  // This frees every image made so far and clears QVIDEO123, so the picture has to be made after
  // it.
  use_format(k565);
  TIMAGE* img = image(2, 2);
  ASSERT_EQ(img->MYPIXELSIZE, 2);
  img->CLS(rgb(0, 0, 0));
  ZPIXELDST(img, 0, 0, rgb(255, 255, 255), 0.5);
  // White is (248, 252, 248) in 5-6-5; half of it, stored again in 5-6-5.
  EXPECT_EQ(img->GETPIXEL(0, 0), rgb(124, 126, 124));
  // Half of white, (124, 126, 124), loses 3, 2 and 3 low bits when stored, which leaves (120, 124,
  // 120).
  EXPECT_EQ(channels(img, 0, 0), (Channels{120, 124, 120}));
  QVIDEO123 = img;
  img->PUTPIXEL(1, 1, rgb(200, 100, 48));
  XPIXEL(1, 1, 0.5);
  // Halving gives (100, 50, 24), and storing rounds down to multiples of 8, 4 and 8: (96, 48, 24).
  EXPECT_EQ(channels(img, 1, 1), (Channels{96, 48, 24}));
}

// Packed colours through a real back-buffer format, 32-bit and 5-6-5: the
// device colour is the image's own, and taking it apart loses only the bits
// the format has no room for.
TEST_F(Pixels, PackedColoursThroughTheDrawingTargetsFormat) {
  for (const Format& f : {k888, k565}) {
    use_format(f);
    QVIDEO123 = image(1, 1);
    const bool narrow = f.depth == 16;
    for (int r = 0; r < 256; r += 15)
      for (int g = 0; g < 256; g += 17)
        for (int b = 0; b < 256; b += 51) {
          MZINTEGER dev = REALTOVIDEO(packed_rgb(r, g, b));
          // Compares the whole value, top byte included, with what the image itself makes of the
          // same channels.
          ASSERT_EQ(uint32_t(dev), QVIDEO123->RGB(uint8_t(r), uint8_t(g), uint8_t(b))) << f.name;
          QVIDEO123->PUTPIXEL(0, 0, uint32_t(dev));
          MZINTEGER back = VIDEO123TOREAL(MZINTEGER(QVIDEO123->GETPIXEL(0, 0)));
          // The masks clear the bits that 5-6-5 cannot store: red 15 comes back as 8, green 17 as
          // 16 and blue 51 as 48.
          MZINTEGER want = narrow ? packed_rgb(r & 0xF8, g & 0xFC, b & 0xF8) : packed_rgb(r, g, b);
          ASSERT_EQ(back, want) << f.name << " " << r << "," << g << "," << b;
        }
  }
  EXPECT_TRUE(runtime_error_log().empty());
}
