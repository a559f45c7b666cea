/*
 * Checks line drawing against red values worked out from geometry, and against other drawings that
 * must match. In the coverage tables a pixel's centre lies half a pixel in from its corner, and
 * coverage is the width plus 0.5 minus the distance from that centre to the line, held between 0
 * and 1, so the width acts as a radius. Images come from the shared fixture, which starts them
 * black and frees them. The runtime error log is shared too, so it is cleared before each call
 * whose reports are counted.
 */
#include <cmath>

#include "quelso2/qlines.h"
#include "tests/tkdraw/draw_fixture.h"

namespace {

using Lines = DrawTest;

// Coverage of a white line over black, as the blend truncates it.
int blended(double z) { return int(z * 255); }
// Coverage as a shape line rounds it (halves to even).
int rounded(double z) { return int(std::nearbyint(z * 255)); }

// The centre of pixel (9, 9) is (9.5, 9.5), which is 0.5 across and 1 up from the end point (10,
// 10.5). The distance is the root of 1.25, about 1.118, so coverage is 1.5 - 1.118 = 0.382.
const double kCap = 1.5 - std::sqrt(1.25);  // an end-cap corner one row off a width-1 line

// One drawing and the red value it should leave at each pixel; want takes whole pixel positions,
// while the end points are fractional.
struct LineCase {
  const char* name;
  double x1, y1, x2, y2, width;
  std::function<int(int, int)> want;
};

}  // namespace

TEST_F(Lines, AntiAliasedCoverageTables) {
  const LineCase cases[] = {
      {"horizontal, width 1", 10, 10.5, 20, 10.5, 1,
       [](int x, int y) {
         // Columns 9 and 20 lie beyond the end points, but their centres are only 0.5 away, so the
         // round caps still cover them fully on the middle row.
         if (x < 9 || x > 20) return 0;
         if (y == 10) return 255;
         // Truncation matters here: 0.5 * 255 = 127.5 becomes 127, where a shape line rounds the
         // same coverage to 128.
         if (y == 9 || y == 11) return (x == 9 || x == 20) ? blended(kCap) : blended(0.5);
         return 0;
       }},
      {"horizontal, thin pen drawn fainter", 10, 10.5, 20, 10.5, 0.25,
       [](int x, int y) {
         if (y != 10 || x < 9 || x > 20) return 0;
         // The usual sum would give 0.25 + 0.5 = 0.75 in the middle, but the expected peak is 0.5,
         // twice the width. At the caps the distance of 0.5 already brings it down to 0.25.
         return (x == 9 || x == 20) ? blended(0.25) : blended(0.5);
       }},
      {"disc from equal end points", 5.5, 5.5, 5.5, 5.5, 2,
       [](int x, int y) {
         // Both the pixel centres and the disc centre carry the same half, so it cancels out and
         // leaves x - 5.
         double d = std::hypot(x - 5.0, y - 5.0);
         if (d < 1.5) return 255;
         if (d < 2.5) return blended(2.5 - d);
         return 0;
       }},
      {"vertical, width 1", 10.5, 4, 10.5, 14, 1,
       [](int x, int y) {
         if (y < 3 || y > 14) return 0;
         if (x == 10) return 255;
         if (x == 9 || x == 11) return (y == 3 || y == 14) ? blended(kCap) : blended(0.5);
         return 0;
       }},
      {"width 0 draws nothing", 3, 3, 20, 15, 0, [](int, int) { return 0; }},
  };
  for (const auto& c : cases) {
    TIMAGE* img = image(30, 20);
    QLINEAA(img, c.x1, c.y1, c.x2, c.y2, c.width, rgb(255, 255, 255));
    EXPECT_EQ(differences(reds(img), expect_map(30, 20, c.want), 30), "") << c.name;
  }
  EXPECT_TRUE(runtime_error_log().empty());
}

TEST_F(Lines, DiagonalLineIsSymmetricAndContinuous) {
  // A 45-degree line through pixel centres: mirrored about the other diagonal
  // it looks the same, and each row of it is one run.
  TIMAGE* img = image(24, 24);
  QLINEAA(img, 4.5, 4.5, 18.5, 18.5, 1.5, rgb(255, 255, 255));
  std::vector<int> m = reds(img);
  for (int y = 0; y < 24; ++y) {
    int runs = 0;
    for (int x = 0; x < 24; ++x) {
      // Swapping x and y mirrors the picture about the line itself.
      EXPECT_EQ(m[y * 24 + x], m[x * 24 + y]) << x << "," << y;
      // A run starts at a lit pixel whose left neighbour is dark. Testing x == 0 first keeps the
      // look to the left from reaching into the row above.
      if (m[y * 24 + x] && (x == 0 || !m[y * 24 + x - 1])) ++runs;
    }
    EXPECT_LE(runs, 1) << "row " << y;
  }
  EXPECT_EQ(m[11 * 24 + 11], 255);
  EXPECT_EQ(m[4 * 24 + 20], 0);
}

TEST_F(Lines, ClipRectangleCutsTheLineSilently) {
  TIMAGE* img = image(30, 20);
  img->CLIPREGION(5, 5, 14, 14);
  // Both end points lie far outside the image, yet no error may be logged. The clip bounds are
  // inclusive, so columns 5 and 14 are still painted.
  QLINEAA(img, -40, 10.5, 80, 10.5, 2, rgb(255, 255, 255));
  std::vector<int> m = reds(img);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      if (x < 5 || x > 14 || y < 5 || y > 14) {
        EXPECT_EQ(m[y * 30 + x], 0) << x << "," << y;
      }
  EXPECT_EQ(m[10 * 30 + 5], 255);
  EXPECT_EQ(m[10 * 30 + 14], 255);
  EXPECT_TRUE(runtime_error_log().empty());
  EXPECT_TRUE(PIXELCLIP);
}

TEST_F(Lines, TaperedLineEqualsPlainLineWithMovedEnds) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2, width;       // the tapered line
    double px1, py1, px2, py2;          // the plain line it must equal
  };
  // Each end moves inward by the width, so 10 to 20 becomes 11 to 19. A length of 1.5 is less than
  // the 2 that both ends would take, and leaves a disc at the midpoint, 10.75.
  const Case cases[] = {
      {"ends pulled in by the radius", 10, 10.5, 20, 10.5, 1, 11, 10.5, 19, 10.5},
      {"ends pulled in, drawn upward", 6.5, 16, 6.5, 4, 1, 6.5, 15, 6.5, 5},
      {"shorter than the pen: a disc", 10, 10, 11.5, 10, 1, 10.75, 10, 10.75, 10},
      {"one point, thin pen: short vertical", 8.5, 8.5, 8.5, 8.5, 0.25, 8.5, 8.25, 8.5, 8.75},
      {"one point, wide pen: a disc", 8.5, 8.5, 8.5, 8.5, 0.5, 8.5, 8.5, 8.5, 8.5},
  };
  for (const auto& c : cases) {
    TIMAGE* a = image(30, 20);
    TIMAGE* b = image(30, 20);
    TAPLINEAA(a, c.x1, c.y1, c.x2, c.y2, c.width, rgb(200, 40, 90));
    QLINEAA(b, c.px1, c.py1, c.px2, c.py2, c.width, rgb(200, 40, 90));
    EXPECT_EQ(differences(reds(a), reds(b), 30), "") << c.name;
    // Two blank pictures would also be equal, so the tapered one must differ from an empty image.
    EXPECT_NE(reds(a), reds(image(30, 20))) << c.name << " drew nothing";
  }
}

TEST_F(Lines, NegativeWidthReportsOncePerCallAndDrawsNothing) {
  struct Case {
    const char* text;
    std::function<void(TIMAGE*)> draw;
  };
  // The tapered line is expected to report under qLineAA's text, and only once.
  const Case cases[] = {
      {"qLineAA/ne<0", [](TIMAGE* i) { QLINEAA(i, 2, 2, 20, 12, -1, QWHITE); }},
      {"qLineAA/ne<0", [](TIMAGE* i) { TAPLINEAA(i, 2, 2, 20, 12, -1, QWHITE); }},
      {"myShapeLine/ne<0", [](TIMAGE* i) { MYSHAPELINE(i, 2, 2, 20, 12, -1, 0, 9); }},
  };
  for (const auto& c : cases) {
    runtime_error_log().clear();
    TIMAGE* img = image(30, 20);
    c.draw(img);
    ASSERT_EQ(runtime_error_log().size(), 1u) << c.text;
    EXPECT_EQ(runtime_error_log()[0], c.text);
    EXPECT_EQ(reds(img), reds(image(30, 20))) << c.text;
  }
}

TEST_F(Lines, ShapeLineCoverageTables) {
  const LineCase cases[] = {
      {"plain pen", 10, 10.5, 20, 10.5, 1,
       [](int x, int y) {
         if (x < 9 || x > 20) return 0;
         if (y == 10) return 255;
         if (y == 9 || y == 11) return (x == 9 || x == 20) ? rounded(kCap) : rounded(0.5);
         return 0;
       }},
      {"disc", 5.5, 5.5, 5.5, 5.5, 2,
       [](int x, int y) {
         double d = std::hypot(x - 5.0, y - 5.0);
         if (d < 1.5) return 255;
         if (d < 2.5) return rounded(2.5 - d);
         return 0;
       }},
  };
  for (const auto& c : cases) {
    TIMAGE* img = image(30, 20);
    MYSHAPELINE(img, c.x1, c.y1, c.x2, c.y2, c.width, 0, 0);
    EXPECT_EQ(differences(reds(img), expect_map(30, 20, c.want), 30), "") << c.name;
  }
}

TEST_F(Lines, ShapeLineThreadProfile) {
  TIMAGE* img = image(30, 20);
  // The last argument is 9 here and 0 in the coverage tables. The rows beside the line drop from
  // 128 to 64, and the caps on the middle row from 255 to 221.
  MYSHAPELINE(img, 10, 10.5, 20, 10.5, 1, 0, 9);
  auto at = [&](int x, int y) { return red_of(img->GETPIXEL(x, y)); };
  for (int x = 10; x <= 19; ++x) {
    EXPECT_EQ(at(x, 10), 255) << x;
    EXPECT_EQ(at(x, 9), 64) << x;
    EXPECT_EQ(at(x, 11), 64) << x;
  }
  for (int x : {9, 20}) {
    EXPECT_EQ(at(x, 10), 221) << x;
    EXPECT_EQ(at(x, 9), 38) << x;
    EXPECT_EQ(at(x, 11), 38) << x;
  }
  EXPECT_EQ(at(15, 8), 0);
}

TEST_F(Lines, ShapeLinesKeepTheBrightestCoverage) {
  TIMAGE* once = image(30, 30);
  MYSHAPELINE(once, 4, 12.5, 26, 12.5, 1.5, 0, 0);
  TIMAGE* twice = image(30, 30);
  MYSHAPELINE(twice, 4, 12.5, 26, 12.5, 1.5, 0, 0);
  MYSHAPELINE(twice, 4, 12.5, 26, 12.5, 1.5, 0, 0);
  // Adding coverage would brighten partly covered pixels on the second pass. Pixel (2, 12) has its
  // centre 1.5 from the end point, so its coverage is 2 - 1.5 = 0.5, and it must stay at 128.
  EXPECT_EQ(reds(twice), reds(once));

  TIMAGE* other = image(30, 30);
  MYSHAPELINE(other, 3.2, 3.7, 25.1, 24.9, 0.7, 0, 0);
  TIMAGE* both = image(30, 30);
  MYSHAPELINE(both, 3.2, 3.7, 25.1, 24.9, 0.7, 0, 0);
  MYSHAPELINE(both, 4, 12.5, 26, 12.5, 1.5, 0, 0);
  std::vector<int> a = reds(once), b = reds(other), m = reds(both);
  for (size_t i = 0; i < m.size(); ++i) EXPECT_EQ(m[i], std::max(a[i], b[i])) << i;

  // Brighter pixels are never darkened.
  TIMAGE* grey = image(30, 30);
  grey->CLS(rgb(200, 200, 200));
  MYSHAPELINE(grey, 4, 12.5, 26, 12.5, 1.5, 0, 0);
  std::vector<int> g = reds(grey);
  // Over grey 200 the 128 at (2, 12) must leave 200 in place, while the 225 at (3, 11) replaces
  // it.
  for (size_t i = 0; i < g.size(); ++i) EXPECT_EQ(g[i], std::max(a[i], 200)) << i;
}
