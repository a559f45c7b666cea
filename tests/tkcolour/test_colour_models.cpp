/*
 * Checks the colour arithmetic that works on plain numbers, without an image. Tables of inputs and
 * expected results drive the HSV and Luv conversions, the mixing, the intensity change and the
 * translation between packed and device colours. Round trips then feed the output of one
 * conversion into its inverse and bound the drift. Device colours depend on the global channel
 * masks, and bad input is recorded in the global runtime error log, so the fixture resets that
 * state around each test and some tests clear the log between steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "quelso2/qcolour.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"

namespace {

// These three read a packed colour with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7;
// the mask drops whatever the top byte holds.
MZINTEGER red(MZINTEGER c) { return (c >> 16) & 255; }
MZINTEGER green(MZINTEGER c) { return (c >> 8) & 255; }
MZINTEGER blue(MZINTEGER c) { return c & 255; }

class ColourModels : public ::testing::Test {
 protected:
  // Several tests expect an empty error log without clearing it first, so they rely on this reset.
  void SetUp() override { quelso2_reset(); }
  void TearDown() override { quelso2_reset(); }
};

}  // namespace

// Hue is in degrees, saturation and value in percent. For (200, 100, 50) the spread is 150, so the
// hue is 60 x (100 - 50) / 150 = 20. The saturation is 192 on a 0 to 255 scale, where an exact 75
// percent would be 191.25. For (255, 0, 128) the hue lies between magenta at 300 and red at 360,
// 127/255 of the way.
TEST_F(ColourModels, RgbToHsvWorkedValues) {
  struct Case { MZINTEGER r, g, b; double h, s, v; };
  const Case cases[] = {
      {200, 100, 50, 20, 19200.0 / 255, 200 / 2.55},
      {0, 0, 0, 0, 0, 0},
      {128, 128, 128, 0, 0, 128 / 2.55},
      {255, 255, 255, 0, 0, 100},
      {255, 0, 128, 300 + 60.0 * 127 / 255, 100, 100},
      {0, 255, 0, 120, 100, 100},
      {0, 0, 255, 240, 100, 100},
      {255, 255, 0, 60, 100, 100},
  };
  for (const auto& c : cases) {
    double h, s, v;
    RGBTOHSV(c.r, c.g, c.b, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-9) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(s, c.s, 1e-9) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(v, c.v, 1e-9) << c.r << "," << c.g << "," << c.b;
  }
}

// The first row returns blue as 49 and not 50, because saturation 192/255 leaves 200 x 63/255 =
// 49.4. Saturation is limited to 0 to 100: 150 acts as 100 and -20 as 0, which gives white. Value
// 40 becomes 40 x 2.55 = 102.
TEST_F(ColourModels, RealHsvWorkedValuesAndWrap) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case { double h, s, v; MZINTEGER want; };
  const Case cases[] = {
      {20, 19200.0 / 255, 200 / 2.55, packed_rgb(200, 100, 49)},
      {123, 0, 0, packed_rgb(0, 0, 0)},
      {-60, 100, 100, packed_rgb(255, 0, 255)},
      {420, 100, 100, packed_rgb(255, 255, 0)},
      {240, 150, 40, packed_rgb(0, 0, 102)},
      {0, -20, 100, packed_rgb(255, 255, 255)},
      {360, 100, 100, packed_rgb(255, 0, 0)},
      {-720, 100, 100, packed_rgb(255, 0, 0)},
      {3600000000060.0, 100, 100, packed_rgb(255, 255, 0)},  // many turns, one step
      {-1e-300, 100, 100, packed_rgb(255, 0, 0)},            // wraps to 360, which is 0
      {inf, 100, 100, packed_rgb(255, 0, 0)},                // no angle: hue 0
      {-inf, 100, 100, packed_rgb(255, 0, 0)},
      {std::nan(""), 100, 100, packed_rgb(255, 0, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(REALHSV(c.h, c.s, c.v), c.want) << c.h << " " << c.s << " " << c.v;
}

TEST_F(ColourModels, RealHsvWrapMatchesRepeatedTurns) {
  // The remainder gives what adding or subtracting whole turns gives.
  for (double h = -1500.0; h <= 1500.0; h += 7.3) {
    // The reference hue is built the slow way, one turn per pass; the range starts and ends more
    // than four turns from zero, so both directions need several passes.
    double w = h;
    while (w < 0 || w >= 360) w += w < 0 ? 360 : -360;
    EXPECT_EQ(REALHSV(h, 80, 90), REALHSV(w, 80, 90)) << h;
  }
}

// One step of drift is allowed since both directions round, as with 50 coming back as 49. The
// asserts stop at the first bad colour instead of reporting thousands.
TEST_F(ColourModels, HsvRoundTripWithinOnePerChannel) {
  for (MZINTEGER r = 0; r < 256; r += 5)
    for (MZINTEGER g = 0; g < 256; g += 3)
      for (MZINTEGER b = 0; b < 256; b += 7) {
        double h, s, v;
        RGBTOHSV(r, g, b, h, s, v);
        ASSERT_GE(h, 0);
        ASSERT_LT(h, 360);
        MZINTEGER c = REALHSV(h, s, v);
        ASSERT_LE(std::abs(red(c) - r), 1) << r << "," << g << "," << b;
        ASSERT_LE(std::abs(green(c) - g), 1) << r << "," << g << "," << b;
        ASSERT_LE(std::abs(blue(c) - b), 1) << r << "," << g << "," << b;
        if (r == g && g == b) {
          ASSERT_EQ(s, 0);  // greys keep saturation 0
        }
      }
}

// The percentage is the weight of the second colour. At 25, white over black gives 255 x 75 / 100
// = 191.25, stored as 191. The two products are cut to whole numbers before they are added, so
// mixing a colour with itself can darken it, as the last row shows.
TEST_F(ColourModels, MixTruncatesEachProduct) {
  struct Case { MZINTEGER c1, c2, perc, want; };
  const Case cases[] = {
      {packed_rgb(255, 0, 0), packed_rgb(0, 0, 255), 50, packed_rgb(127, 0, 127)},
      {packed_rgb(255, 255, 255), packed_rgb(0, 0, 0), 25, packed_rgb(191, 191, 191)},
      {packed_rgb(10, 20, 30), packed_rgb(200, 100, 50), 0, packed_rgb(10, 20, 30)},
      {packed_rgb(10, 20, 30), packed_rgb(200, 100, 50), 100, packed_rgb(200, 100, 50)},
      {packed_rgb(1, 1, 1), packed_rgb(1, 1, 1), 50, packed_rgb(0, 0, 0)},  // 0 + 0 after truncation
  };
  for (const auto& c : cases) EXPECT_EQ(MIXCOLOR(c.c1, c.c2, c.perc), c.want) << c.perc;
}

// The last argument is the wanted sum of the three channels, at most 3 x 255 = 765. (100, 50, 0)
// to 255 scales by 1.7, so red becomes 170. Red at 510 is already full, so the missing 255 is
// split over the other two, 127.5 each, rounded to 128. Black has no hue to scale and stays black
// without a report, even at 900.
TEST_F(ColourModels, IntensityChangeKeepsTheHue) {
  struct Case { MZINTEGER r, g, b, i, wr, wg, wb; size_t reports; };
  const Case cases[] = {
      {255, 0, 0, 510, 255, 128, 128, 0}, {100, 50, 0, 255, 170, 84, 0, 0},
      {0, 0, 0, 400, 0, 0, 0, 0},         {0, 0, 0, 900, 0, 0, 0, 0},
      {255, 0, 0, 800, 255, 255, 255, 1}, {255, 0, 0, -5, 0, 0, 0, 1},
      {10, 10, 10, 765, 255, 255, 255, 0},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so that the count below belongs to this row's call alone.
    runtime_error_log().clear();
    MZINTEGER r = c.r, g = c.g, b = c.b;
    INTENSITYCHANGE(r, g, b, c.i);
    EXPECT_EQ(r, c.wr) << c.r << "," << c.g << "," << c.b << " I=" << c.i;
    EXPECT_EQ(g, c.wg) << c.r << "," << c.g << "," << c.b << " I=" << c.i;
    EXPECT_EQ(b, c.wb) << c.r << "," << c.g << "," << c.b << " I=" << c.i;
    EXPECT_EQ(runtime_error_log().size(), c.reports) << c.i;
  }
  // The last row of the table left the log empty, so the text read here comes from this call.
  MZINTEGER r = 255, g = 0, b = 0;
  INTENSITYCHANGE(r, g, b, 800);
  ASSERT_FALSE(runtime_error_log().empty());
  EXPECT_EQ(runtime_error_log().back(), "intensityChange/ni > 765");
}

// The real version keeps the halves that the whole-number one rounds: 510 - 255 = 255, shared as
// 127.5 and 127.5. Its out-of-range sum is limited silently, which the empty log at the end
// confirms.
TEST_F(ColourModels, IntensityChangeOnReals) {
  double r = 255, g = 0, b = 0;
  INTENSITYCHANGER(r, g, b, 510);
  EXPECT_DOUBLE_EQ(r, 255);
  EXPECT_DOUBLE_EQ(g, 127.5);
  EXPECT_DOUBLE_EQ(b, 127.5);
  r = 100, g = 50, b = 0;
  INTENSITYCHANGER(r, g, b, 2000);  // limited to 765 without a report
  EXPECT_DOUBLE_EQ(r + g + b, 765);
  r = g = b = 0;
  INTENSITYCHANGER(r, g, b, 300);
  EXPECT_EQ(r + g + b, 0);
  EXPECT_TRUE(runtime_error_log().empty());
}

TEST_F(ColourModels, LuvWorkedValuesAndRoundTrip) {
  double l, u, v;
  RGBTOLUV(255, 255, 255, l, u, v);
  EXPECT_NEAR(l, 100, 0.01);
  EXPECT_NEAR(u, 0, 0.02);
  EXPECT_NEAR(v, 0, 0.02);
  RGBTOLUV(255, 0, 0, l, u, v);
  EXPECT_NEAR(l, 53.23, 0.01);
  EXPECT_NEAR(u, 175.05, 0.01);
  EXPECT_NEAR(v, 37.75, 0.01);
  double r, g, b;
  // Takes the Luv values of pure red left by the call above, so this is the way back for the same
  // colour.
  LUVTORGB(l, u, v, r, g, b);
  EXPECT_NEAR(r, 255, 0.1);
  EXPECT_NEAR(g, 0, 0.1);
  EXPECT_NEAR(b, 0, 0.1);
  RGBTOLUV(0, 0, 0, l, u, v);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(u, 0);
  EXPECT_EQ(v, 0);
  // Blue falls as red rises, which gives 16 x 6 = 96 colours without a third loop.
  for (int c = 0; c < 256; c += 17)
    for (int d = 0; d < 256; d += 51) {
      RGBTOLUV(c, d, 255 - c, l, u, v);
      LUVTORGB(l, u, v, r, g, b);
      EXPECT_NEAR(r, c, 0.1) << c << "," << d;
      EXPECT_NEAR(g, d, 0.1) << c << "," << d;
      EXPECT_NEAR(b, 255 - c, 0.1) << c << "," << d;
    }
}

TEST_F(ColourModels, LuvToRgbGivesBlackWhereTheFormulasDivideByZero) {
  struct Case { double l, u, v; };
  const double inf = std::numeric_limits<double>::infinity();
  // The white point's v', 9Y / (X + 15Y + 3Z) with X = 95.047, Y = 100 and Z = 108.883, about
  // 0.4683.
  const double vn = 9 * 100.0 / (95.047 + 1500 + 3 * 108.883);
  // L = 0; and v' = 0, which V = -13 L v'n gives; and inputs with no number.
  const Case cases[] = {{0, 0, 0}, {0, 50, -20}, {50, 0, -13 * 50 * vn},
                        {inf, 0, 0}, {std::nan(""), 1, 1}, {20, inf, 0}};
  for (const auto& c : cases) {
    // Start values that no correct result has, so a zero afterwards proves that the call wrote it.
    double r = -1, g = -1, b = -1;
    LUVTORGB(c.l, c.u, c.v, r, g, b);
    EXPECT_EQ(r, 0) << c.l << " " << c.u << " " << c.v;
    EXPECT_EQ(g, 0) << c.l << " " << c.u << " " << c.v;
    EXPECT_EQ(b, 0) << c.l << " " << c.u << " " << c.v;
  }
}

// The back buffer's format decides the device colour; both directions on a
// 32-bit and a 5-6-5 format.
TEST_F(ColourModels, PackedAndDeviceColoursOnTwoFormats) {
  // On 5-6-5, (200, 100, 49) keeps 25, 25 and 6 after losing 3, 2 and 3 low bits, which pack to
  // 0xCB26. The way back multiplies by 8, 4 and 8 and gives (200, 100, 48). (7, 3, 7) lies wholly
  // in the lost bits and turns black.
  struct Format { const char* name; uint32_t rm, gm, bm; };
  const Format formats[] = {{"8-8-8", 0xFF0000, 0x00FF00, 0x0000FF}, {"5-6-5", 0xF800, 0x07E0, 0x001F}};
  struct Case { MZINTEGER r, g, b; uint32_t dev888, dev565; MZINTEGER back565; };
  const Case cases[] = {
      {255, 0, 0, 0xFF0000, 0xF800, packed_rgb(248, 0, 0)},
      {0, 255, 0, 0x00FF00, 0x07E0, packed_rgb(0, 252, 0)},
      {0, 0, 255, 0x0000FF, 0x001F, packed_rgb(0, 0, 248)},
      {200, 100, 49, 0xC86431, 0xCB26, packed_rgb(200, 100, 48)},
      {7, 3, 7, 0x070307, 0x0000, packed_rgb(0, 0, 0)},
  };
  for (const auto& f : formats) {
    set_channel_masks(f.rm, f.gm, f.bm);
    bool is565 = f.rm == 0xF800;
    for (const auto& c : cases) {
      MZINTEGER dev = REALTOVIDEO(packed_rgb(c.r, c.g, c.b));
      // A device colour carries 1 in its top byte on both formats, above the format's own bits.
      EXPECT_EQ(uint32_t(dev), 0x01000000u | (is565 ? c.dev565 : c.dev888)) << f.name << " " << c.r;
      EXPECT_EQ(VIDEO123TOREAL(dev), is565 ? c.back565 : packed_rgb(c.r, c.g, c.b)) << f.name << " " << c.r;
    }
  }
  EXPECT_TRUE(runtime_error_log().empty());
}

// No masks are set here, so the 8-8-8 layout left by the reset applies. A wrong top byte costs a
// report but the lower three bytes are converted as usual.
TEST_F(ColourModels, WrongTopBytesAreReportedAndStillConvert) {
  EXPECT_EQ(uint32_t(REALTOVIDEO(0x00FF0000)), 0x01FF0000u);
  ASSERT_EQ(runtime_error_log().size(), 1u);
  EXPECT_EQ(runtime_error_log()[0], "function: realToVideo/n( hi(hi(r)) <> 8 )");
  REALTOVIDEO(0x09000000);
  EXPECT_EQ(runtime_error_log().size(), 2u);

  runtime_error_log().clear();
  EXPECT_EQ(VIDEO123TOREAL(0x00123456), packed_rgb(0x12, 0x34, 0x56));
  // As a signed 32-bit number this value is negative, so it gets the same report as the one with
  // an empty top byte.
  EXPECT_EQ(VIDEO123TOREAL(MZINTEGER(0x81123456)), packed_rgb(0x12, 0x34, 0x56));
  EXPECT_EQ(VIDEO123TOREAL(0x08123456), packed_rgb(0x12, 0x34, 0x56));
  ASSERT_EQ(runtime_error_log().size(), 3u);
  EXPECT_EQ(runtime_error_log()[0], "function: video123ToReal/n( v < 256*256*256 )");
  EXPECT_EQ(runtime_error_log()[1], "function: video123ToReal/n( v < 256*256*256 )");
  EXPECT_EQ(runtime_error_log()[2], "function: video123ToReal/n( hi(hi(v)) = 8 )");

  // Reports reach whatever window is plugged into the hook.
  static int seen = 0;
  // A static counter can be changed by a lambda that captures nothing.
  QRUNTIMEERRORP = [](const MZSTRING&) { ++seen; };
  REALTOVIDEO(0);
  EXPECT_EQ(seen, 1);
}
