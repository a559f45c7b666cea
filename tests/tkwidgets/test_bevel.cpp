// Bevels, frame bars, gradients, the hue swatch, the fade and XOR figures on the back buffer.
#include <cmath>

#include "quelso2/qbevel.h"
#include "tests/tkwidgets/widgets_fixture.h"

namespace {

using Channels = std::vector<int>;

class Drawing : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    VIDEO123->CLS(rgb(100, 100, 100));
  }
  void TearDown() override {
    BPP = 32;
    WidgetTest::TearDown();
  }
  static int scaled(int c, double f) { return int(std::trunc(c * f)); }
  // The bevel factor at t along an edge, computed as the bevel computes it.
  static double factor(double t) { return BUTTONANGLE * t + BUTTONDEPTH; }
  static uint32_t white() { return rgb(255, 255, 255); }
};

}  // namespace

TEST_F(Drawing, BevelFactorsRunAlongEachEdge) {
  // A 5 x 5 frame of one ring at (10, 10): W = H = 4.
  BUTTON(1, 10, 10, 14, 14);
  struct Case {
    int x, y;
    double factor;  // 0: untouched
  };
  const Case cases[] = {
      {11, 10, factor(3 / 4.0)},      // top edge, t = (X2 - x) / W
      {13, 10, factor(1 / 4.0)},
      {14, 10, 0},                    // top-right corner left alone
      {10, 14, 0},                    // bottom-left corner left alone
      {10, 10, factor(1)},            // top-left belongs to the left edge, t = 1
      {10, 13, factor(1 / 4.0)},      // left edge
      {14, 14, 1 / factor(1)},        // bottom-right belongs to the bottom edge, t = 1
      {11, 14, 1 / factor(1 / 4.0)},  // bottom edge, t = (x - X1) / W
      {14, 11, 1 / factor(1 / 4.0)},  // right edge, t = (y - Y1) / H
      {12, 12, 0},                    // inside
  };
  for (const Case& c : cases) {
    const int v = c.factor == 0 ? 100 : scaled(100, c.factor);
    EXPECT_EQ(channels(c.x, c.y), (Channels{v, v, v})) << c.x << "," << c.y;
  }
}

TEST_F(Drawing, TwoByTwoFramesAndEmptyOnes) {
  struct Case {
    MZINTEGER up;
    int top_left, bottom_right;
  };
  const Case cases[] = {{0, scaled(100, factor(1)), scaled(100, 1 / factor(1))},
                        {1, scaled(100, 1 / factor(1)), scaled(100, factor(1))}};
  for (const Case& c : cases) {
    VIDEO123->CLS(rgb(100, 100, 100));
    BUTTON2(c.up, 1, 20, 20, 21, 21);
    EXPECT_EQ(channels(20, 20)[0], c.top_left);
    EXPECT_EQ(channels(21, 21)[0], c.bottom_right);
    EXPECT_EQ(channels(21, 20)[0], 100);
    EXPECT_EQ(channels(20, 21)[0], 100);
  }
  VIDEO123->CLS(rgb(100, 100, 100));
  const auto before = snapshot();
  BUTTON(0, 5, 5, 50, 50);    // no rings
  BUTTON(3, 30, 30, 30, 30);  // 1 x 1: no edge has pixels
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(errors().empty());
}

TEST_F(Drawing, ABevelOutsideTheClipIsReportedOnceAndDrawnInside) {
  BUTTON(1, -2, 5, 20, 20);
  BUTTON(1, -2, 5, 20, 20);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0],
            "function button2/nSCREEN CLIPPING ERROR/ncx1 = 0/ncy1 = 0/ncx2 = 639/ncy2 = 479/n/nx1 = -2/ny1 = 5/nx2 = "
            "20/ny2 = 20");
  EXPECT_FALSE(PIXELCLIP);
  EXPECT_NE(channels(5, 5)[0], 100);
}

TEST_F(Drawing, GradientCornersAndDirections) {
  struct Case {
    MZINTEGER cv, ch;
    int x, y;
    Channels expected;
  };
  // From (0, 0, 255) at the start corner to (255, 0, 0) at the far corner of (10, 10)-(20, 30).
  const Case cases[] = {
      {1, 1, 10, 10, {0, 0, 255}},   {1, 1, 20, 30, {255, 0, 0}},
      {100, 1, 20, 10, {1, 0, 254}},  // nearly vertical: PIR = 10 x 255 div 2010 at the far column of the first row
      {1, 100, 10, 30, {5, 0, 250}},  // nearly horizontal: PIR = 20 x 255 div 1020 down the first column
      {1, 0, 20, 20, {127, 0, 128}},  // vertical only, half way down: PIR = 10 x 255 div 20
  };
  for (const Case& c : cases) {
    BARFADE(nullptr, 10, 10, 20, 30, c.cv, c.ch, 255, 0, 0, 0, 0, 255);
    EXPECT_EQ(channels(c.x, c.y), c.expected) << c.cv << "/" << c.ch << " at " << c.x << "," << c.y;
  }
  EXPECT_EQ(channels(9, 10), (Channels{100, 100, 100}));
  EXPECT_EQ(channels(21, 30), (Channels{100, 100, 100}));
}

TEST_F(Drawing, GradientsWithoutADirectionOrExtentDoNotDivideByZero) {
  struct Case {
    const char* name;
    MZINTEGER x1, y1, x2, y2, cv, ch;
    Channels at_start;  // pixel (x1, y1)
  };
  const Case cases[] = {
      {"one pixel", 50, 50, 50, 50, 1, 1, {0, 0, 255}},
      {"one row, vertical weight only", 50, 50, 60, 50, 1, 0, {0, 0, 255}},
      {"one column, horizontal weight only", 50, 50, 50, 60, 0, 1, {0, 0, 255}},
      {"no weights", 50, 50, 60, 60, 0, 0, {0, 0, 255}},
      {"weights cancelling out", 50, 50, 60, 60, 1, -1, {0, 0, 255}},
  };
  for (const Case& c : cases) {
    VIDEO123->CLS(rgb(100, 100, 100));
    BARFADE(nullptr, c.x1, c.y1, c.x2, c.y2, c.cv, c.ch, 255, 0, 0, 0, 0, 255);
    EXPECT_EQ(channels(c.x1, c.y1), c.at_start) << c.name;
    EXPECT_EQ(channels(c.x2, c.y2), c.at_start) << c.name << ": the second colour, plainly";
    BARFADETINT(nullptr, c.x1, c.y1, c.x2, c.y2, c.cv, c.ch, 1.0, 0, 255, 0, 0, 0, 0);
    EXPECT_EQ(channels(c.x2, c.y2), (Channels{0, 0, 0})) << c.name;
  }
  // Mixed weights whose sum is positive keep every channel inside 0..255.
  BARFADE(nullptr, 0, 0, 10, 10, 3, -1, 255, 255, 255, 0, 0, 0);
  for (int x = 0; x <= 10; ++x)
    for (int v : channels(x, 0)) EXPECT_TRUE(v >= 0 && v <= 255);
  // An inverted rectangle draws nothing.
  VIDEO123->CLS(rgb(100, 100, 100));
  const auto before = snapshot();
  BARFADE(nullptr, 20, 20, 10, 30, 1, 1, 255, 0, 0, 0, 0, 255);
  BARFADE(nullptr, 20, 20, 30, 10, 1, 1, 255, 0, 0, 0, 0, 255);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(errors().empty());
}

TEST_F(Drawing, NoiseBelow24BitsStaysInItsRange) {
  BPP = 16;
  BARFADE(nullptr, 0, 0, 99, 19, 1, 1, 255, 255, 255, 254, 254, 254);
  for (int y = 0; y <= 19; ++y)
    for (int x = 0; x <= 99; ++x)
      for (int v : channels(x, y)) ASSERT_TRUE(v >= 235 && v <= 244) << x << "," << y << ": " << v;
  // The same noise every time.
  const auto first = snapshot();
  BARFADE(nullptr, 0, 0, 99, 19, 1, 1, 255, 255, 255, 254, 254, 254);
  EXPECT_EQ(snapshot(), first);
  BARFADE(nullptr, 0, 0, 99, 19, 1, 1, 255, 255, 255, 255, 255, 255);  // equal colours: a plain fill
  EXPECT_EQ(channels(37, 11), (Channels{255, 255, 255}));
  for (uint8_t v : RANDMAP) EXPECT_LE(v, 7);
}

TEST_F(Drawing, GradientIntoTheScreenImageIsReported) {
  VIDEOLOCK();
  BARFADE(VIDEO(), 0, 0, 3, 3, 1, 1, 1, 2, 3, 4, 5, 6);
  BARFADETINT(VIDEO(), 0, 0, 3, 3, 1, 1, 0.5, 1, 2, 3, 4, 5, 6);
  VIDEOUNLOCK();
  ASSERT_EQ(errors().size(), 2u);
  EXPECT_EQ(errors()[0], "barfade - pass video123 instead of video, or it may freeze!");
}

TEST_F(Drawing, TintedGradientBlendsWithItsOpacity) {
  BARFADETINT(nullptr, 0, 0, 0, 0, 1, 1, 0.5, 200, 200, 200, 200, 200, 200);
  EXPECT_EQ(channels(0, 0), (Channels{150, 150, 150}));
}

TEST_F(Drawing, FrameBarLeavesItsInsideAlone) {
  BOXBAR(VIDEO123, 0, 0, 9, 9, 3, 3, 6, 6, rgb(1, 2, 3));
  EXPECT_EQ(channels(0, 0), (Channels{1, 2, 3}));
  EXPECT_EQ(channels(2, 5), (Channels{1, 2, 3}));
  EXPECT_EQ(channels(7, 5), (Channels{1, 2, 3}));
  EXPECT_EQ(channels(9, 9), (Channels{1, 2, 3}));
  EXPECT_EQ(channels(3, 3), (Channels{100, 100, 100}));
  EXPECT_EQ(channels(6, 6), (Channels{100, 100, 100}));
}

TEST_F(Drawing, SwatchesAndFadesTooSmallDrawNothing) {
  struct Case {
    const char* name;
    void (*draw)();
  };
  const Case cases[] = {
      {"swatch 1 wide", [] { BARRAINBOW(10, 10, 1, 10); }},
      {"swatch 2 high", [] { BARRAINBOW(10, 10, 10, 2); }},
      {"fade of one column", [] { COLFADEH(5, 0, 5, 9, 200, 0, 0); }},
      {"fade of two columns", [] { COLFADEH(5, 0, 6, 9, 200, 0, 0); }},
      {"fade left of zero", [] { COLFADEH(-3, 0, -2, 9, 200, 0, 0); }},
      {"fade reversed", [] { COLFADEH(9, 0, 5, 9, 200, 0, 0); }},
  };
  const auto before = snapshot();
  for (const Case& c : cases) {
    c.draw();
    EXPECT_EQ(snapshot(), before) << c.name;
  }
}

TEST_F(Drawing, SwatchRunsFromWhiteThroughTheHuesToBlack) {
  BARRAINBOW(0, 0, 38, 11);
  EXPECT_EQ(channels(0, 0), (Channels{255, 255, 255}));  // saturation 0 at the top
  EXPECT_EQ(channels(1, 5), (Channels{255, 0, 0}));       // hue 0 at full colour in the middle
  EXPECT_EQ(channels(12, 10), (Channels{0, 0, 0}));       // value 0 at the bottom
}

TEST_F(Drawing, FadeGoesFromBlackThroughTheColourToFullBrightness) {
  COLFADEH(0, 0, 10, 3, 128, 0, 0);
  EXPECT_EQ(channels(0, 2), (Channels{0, 0, 0}));
  EXPECT_EQ(channels(5, 2), (Channels{128, 0, 0}));
  EXPECT_EQ(channels(10, 2), (Channels{255, 0, 0}));
  EXPECT_EQ(channels(10, 4), (Channels{100, 100, 100}));
}

TEST_F(Drawing, XorLinesVisitEachPointOnceAndTwiceRestore) {
  VIDEO123->CLS(rgb(0, 0, 0));
  MYXORLINE(10, 10, 7, 14, white());
  const std::pair<int, int> points[] = {{10, 10}, {9, 11}, {8, 12}, {7, 13}, {7, 14}};
  int lit = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) lit += channels(x, y)[0] != 0;
  EXPECT_EQ(lit, 5);
  for (auto [x, y] : points) EXPECT_EQ(channels(x, y)[0], 255) << x << "," << y;
  MYXORLINE(10, 10, 7, 14, white());
  for (auto [x, y] : points) EXPECT_EQ(channels(x, y)[0], 0);
}

TEST_F(Drawing, XorFiguresDrawnTwiceRestoreTheImage) {
  BARFADE(nullptr, 0, 0, 99, 99, 1, 1, 255, 128, 0, 0, 128, 255);
  const auto before = snapshot();
  struct Case {
    const char* name;
    void (*draw)();
  };
  const Case cases[] = {
      {"line", [] { MYXORLINE(3, 90, 60, 4, rgb(0, 255, 0)); }},
      {"point", [] { MYXORLINE(5, 5, 5, 5, white()); }},
      {"rectangle", [] { RECTANGLEXOR(80, 70, 20, 10, white()); }},
      {"one-column rectangle", [] { RECTANGLEXOR(30, 10, 30, 40, white()); }},
      {"polyline",
       [] {
         SETXLINE(10, 10);
         XLINE(50, 10, white());
         XLINE(50, 50, white());
         XLINE(10, 10, white());
       }},
  };
  for (const Case& c : cases) {
    c.draw();
    c.draw();
    EXPECT_EQ(snapshot(), before) << c.name;
  }
}

TEST_F(Drawing, XorRectangleTouchesEachOutlinePixelOnce) {
  VIDEO123->CLS(rgb(0, 0, 0));
  RECTANGLEXOR(2, 2, 6, 5, white());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 9; ++x) {
      const bool outline = (x >= 2 && x <= 6 && (y == 2 || y == 5)) || (y >= 2 && y <= 5 && (x == 2 || x == 6));
      EXPECT_EQ(channels(x, y)[0], outline ? 255 : 0) << x << "," << y;
    }
  VIDEO123->CLS(rgb(0, 0, 0));
  RECTANGLEXOR(4, 2, 4, 5, white());  // one column: its left and right edges cancel
  EXPECT_EQ(channels(4, 3)[0], 0);
  RECTANGLEXOR(4, 2, 5, 5, white());  // two columns: only the vertical edges
  EXPECT_EQ(channels(4, 2)[0], 255);
  EXPECT_EQ(channels(5, 3)[0], 255);
}

TEST_F(Drawing, PolylineLeavesItsLastVertexUndrawn) {
  VIDEO123->CLS(rgb(0, 0, 0));
  SETXLINE(0, 0);
  XLINE(4, 0, white());
  XLINE(4, 3, white());
  EXPECT_EQ(channels(0, 0)[0], 255);
  EXPECT_EQ(channels(4, 0)[0], 255);  // once, as the end of the second segment
  EXPECT_EQ(channels(4, 1)[0], 255);
  EXPECT_EQ(channels(4, 3)[0], 0);    // the last vertex
  EXPECT_EQ(XLINEX, 4);
  EXPECT_EQ(XLINEY, 3);
}
