/*
 * Tests design drawing, pen widening and the XOR circle by reading back the pixels of small
 * images. Designs become linked records held by the fixture and go to MYSHAPE, whose result is
 * compared with directly drawn lines or probed at chosen pixels; widening starts from single lit
 * pixels whose stamps are measured as offsets. Options travel through globals such as DRAWWIDTH,
 * SHAPEFULL and VIDEO123, so they must be set before the call they affect. Failures surface in the
 * runtime error log, which the error tests clear before each case.
 */
#include <cmath>
#include <string>
#include <vector>

#include "mz8suite/mz8graph.h"
#include "quelso2/qfill.h"
#include "quelso2/qlines.h"
#include "quelso2/qshapes.h"
#include "tests/tkdraw/draw_fixture.h"

namespace {

class Shapes : public DrawTest {
 protected:
  // The circle test points VIDEO123 at one of its own images, so the global is cleared before the
  // base teardown runs.
  void TearDown() override {
    VIDEO123 = nullptr;
    DrawTest::TearDown();
  }
  // A design list of records (x1, y1, x2, y2) in fiftieths, linked in order.
  PLINEREC design(const std::vector<std::vector<MZINTEGER>>& ends) {
    // Assigning fresh records drops the links of the previous design. The vector does not grow
    // inside the loop, so the NEXT pointers hold, but the next call to design() invalidates the
    // list returned here.
    records_.assign(ends.size(), LINEREC{});
    for (size_t i = 0; i < ends.size(); ++i) {
      records_[i].ENDX = ends[i][0];
      records_[i].ENDY = ends[i][1];
      records_[i].ENDX2 = ends[i][2];
      records_[i].ENDY2 = ends[i][3];
      if (i + 1 < ends.size()) records_[i].NEXT = &records_[i + 1];
    }
    return records_.data();
  }
  // The lit pixels of an image as offsets from (cx, cy), with their grey.
  struct Lit {
    MZINTEGER dx, dy;
    int grey;
  };
  // Reads green alone, which is enough because the images passed in hold greys. Pixels with green
  // 0 are left out, so the size of the result is the number of lit pixels.
  static std::vector<Lit> lit(TIMAGE* img, MZINTEGER cx, MZINTEGER cy) {
    std::vector<Lit> v;
    for (MZINTEGER y = 0; y < img->MYHEIGHT; ++y)
      for (MZINTEGER x = 0; x < img->MYWIDTH; ++x)
        if (int g = int(green_of(img->GETPIXEL(x, y)))) v.push_back({x - cx, y - cy, g});
    return v;
  }
  size_t runtime_errors(const std::string& text) const {
    size_t n = 0;
    for (const std::string& e : runtime_error_log()) n += e.find(text) != std::string::npos;
    return n;
  }

 private:
  // Owns the records that design() hands out; the tests pass the pointer on and do not free it.
  std::vector<LINEREC> records_;
};

}  // namespace

TEST_F(Shapes, DesignIsLaidOutInsideTheMarginOfEachMode) {
  // 100 x 100 with DRAWWIDTH 0: 97 pixels wide, from design unit 1 to LPW - 1.
  const MZINTEGER lpw = 20, lph = 20;
  // In fiftieths, 50 is unit 1, 950 is unit 19 and 500 is unit 10, so the two lines form a cross
  // spanning the whole drawable range.
  PLINEREC lp = design({{50, 500, (lpw - 1) * 50, 500}, {500, 50, 500, (lph - 1) * 50}});
  struct Case {
    MZINTEGER aa;
    std::function<void(TIMAGE*)> expected;
  };
  const Case cases[] = {
      {0,
       [](TIMAGE* img) {
         // Unit 10 lies 9 of the 18 units from the left: 9 * 97 / 18 = 48.5, plus the 1.5 margin
         // gives 50.0. The far end is 1.5 + 97 = 98.5.
         const double mid = 9 * 97.0 / 18 + 1.5;
         MYSHAPELINE(img, 1.5, mid, 98.5, mid, 0, 0, 0);
         MYSHAPELINE(img, mid, 1.5, mid, 98.5, 0, 0, 0);
       }},
      // Plain lines: margin 1, coordinates rounded halves to even (49.5 to 50).
      {1,
       [this](TIMAGE* img) {
         img->LINE(1, 50, 98, 50, rgb(255, 255, 255));
         img->LINE(50, 1, 50, 98, rgb(255, 255, 255));
       }},
  };
  for (const Case& c : cases) {
    TIMAGE* got = image(100, 100);
    TIMAGE* want = image(100, 100);
    MYSHAPE(got, lp, lpw, lph, c.aa, rgb(255, 255, 255), 0);
    c.expected(want);
    EXPECT_EQ(differences(reds(got), reds(want), 100), "") << "AA " << c.aa;
  }
  EXPECT_TRUE(runtime_error_log().empty());
}

TEST_F(Shapes, PointRecordsFillOnlyWhenShapesAreFull) {
  // A closed square of lines and a seed inside it.
  const MZINTEGER lpw = 12, lph = 12;
  // By the same mapping, 57 pixels cover 10 units here, so with AA 0 the sides at units 2 and 10
  // land near 7.2 and 52.8. Probes (25, 25) and (15, 30) are therefore inside, (2, 2) and (55, 30)
  // outside.
  std::vector<std::vector<MZINTEGER>> ends = {
      {100, 100, 500, 100}, {500, 100, 500, 500}, {500, 500, 100, 500}, {100, 500, 100, 100}, {300, 300, 300, 300}};
  for (MZINTEGER aa : {0, 1, 2}) {
    AAWIDTH = 1500;
    TIMAGE* hollow = image(60, 60);
    MYSHAPE(hollow, design(ends), lpw, lph, aa, QWHITE, 0);
    SHAPEFULL = 1;
    TIMAGE* full = image(60, 60);
    MYSHAPE(full, design(ends), lpw, lph, aa, QWHITE, 0);
    // Reset at once, because the next pass draws its hollow image with the same global.
    SHAPEFULL = 0;
    // The seed maps near (25, 25); inside the outline everything turns white.
    EXPECT_EQ(red_of(hollow->GETPIXEL(25, 25)), 0) << "AA " << aa;
    EXPECT_EQ(red_of(full->GETPIXEL(25, 25)), 255) << "AA " << aa;
    EXPECT_EQ(red_of(full->GETPIXEL(15, 30)), 255) << "AA " << aa;
    EXPECT_EQ(red_of(full->GETPIXEL(2, 2)), 0) << "AA " << aa;
    EXPECT_EQ(red_of(full->GETPIXEL(55, 30)), 0) << "AA " << aa;
  }
  // Points alone draw nothing unless filled; negative AA never draws.
  TIMAGE* img = image(60, 60);
  // SHAPEFULL is 0 here, so the lone point must leave no mark. The next call draws into the same
  // image with filling on, and one comparison with a blank image covers both.
  MYSHAPE(img, design({{300, 300, 300, 300}}), lpw, lph, 0, QWHITE, 0);
  SHAPEFULL = 1;
  MYSHAPE(img, design(ends), lpw, lph, -1, QWHITE, 0);
  EXPECT_EQ(differences(reds(img), reds(image(60, 60)), 60), "");
}

TEST_F(Shapes, BadSizesAndUnsupportedWidthsAreReportedOncePerCall) {
  // Three records, so a report made per record would show up as three log entries. Their right
  // ends are at unit 8: inside a design of 10, beyond one of 5.
  const std::vector<std::vector<MZINTEGER>> ends = {{100, 100, 400, 100}, {100, 200, 400, 200}, {100, 300, 400, 300}};
  struct Case {
    const char* name;
    MZINTEGER lpw, lph, drawwidth;
    const char* report;  // nullptr: nothing reported
    bool draws;
  };
  const Case cases[] = {
      {"zero width returns silently", 0, 10, 0, nullptr, false},
      {"zero height returns silently", 10, 0, 0, nullptr, false},
      {"width 1", 1, 10, 0, "lpW and lpH must be greater than 2", false},
      {"height 2", 10, 2, 0, "lpW and lpH must be greater than 2", false},
      {"negative width", -4, 10, 0, "lpW and lpH must be greater than 2", false},
      {"every record beyond the design", 5, 5, 0, "lpW or lpH has been exceeded", true},
      {"anti-aliased lines wider than 4", 10, 10, 5, "drawwidth unsupported", false},
  };
  AAWIDTH = 1000;
  for (const Case& c : cases) {
    runtime_error_log().clear();
    DRAWWIDTH = c.drawwidth;
    TIMAGE* img = image(40, 40);
    MYSHAPE(img, design(ends), c.lpw, c.lph, 0, QWHITE, 0);
    // Restored before the checks so that the width of one case does not reach the next.
    DRAWWIDTH = 0;
    if (c.report) {
      EXPECT_EQ(runtime_error_log().size(), 1u) << c.name;
      EXPECT_EQ(runtime_errors(c.report), 1u) << c.name;
    } else {
      EXPECT_TRUE(runtime_error_log().empty()) << c.name;
    }
    bool drawn = false;
    for (int v : reds(img)) drawn |= v != 0;
    EXPECT_EQ(drawn, c.draws) << c.name;
  }
}

TEST_F(Shapes, HardExpansionStampsThePenOfEachWidth) {
  struct Case {
    MZINTEGER width;
    size_t pixels;
    MZINTEGER left, right, top, bottom;  // the stamp's extent around the lit pixel
  };
  // Widths 1 to 4 are symmetric, and from 2 on they are squares with trimmed corners: width 2 is 5
  // x 5 less 4 pixels, 21. Widths 5 to 7 are full squares of 4, 8 and 12 pixels a side that reach
  // one pixel further left and up than right and down.
  const Case cases[] = {
      {1, 5, -1, 1, -1, 1},   {2, 21, -2, 2, -2, 2},  {3, 37, -3, 3, -3, 3},    {4, 57, -4, 4, -4, 4},
      {5, 16, -2, 1, -2, 1},  {6, 64, -4, 3, -4, 3},  {7, 144, -6, 5, -6, 5},
  };
  for (const Case& c : cases) {
    DRAWWIDTH = c.width;
    TIMAGE* img = image(21, 21);
    img->PUTPIXEL(10, 10, QWHITE);
    EXPANDDRAWWIDTH(img, 0);
    std::vector<Lit> px = lit(img, 10, 10);
    EXPECT_EQ(px.size(), c.pixels) << "width " << c.width;
    // The starting extents are inverted, so an image with nothing lit cannot match a case.
    MZINTEGER l = 99, r = -99, t = 99, b = -99;
    for (const Lit& p : px) {
      EXPECT_EQ(p.grey, 255);
      l = std::min(l, p.dx), r = std::max(r, p.dx), t = std::min(t, p.dy), b = std::max(b, p.dy);
    }
    EXPECT_EQ(std::vector<MZINTEGER>({l, r, t, b}), std::vector<MZINTEGER>({c.left, c.right, c.top, c.bottom}))
        << "width " << c.width;
  }
  // Width 1 is the plus, and a stamp never feeds further stamps.
  DRAWWIDTH = 1;
  TIMAGE* img = image(9, 9);
  img->PUTPIXEL(4, 4, QWHITE);
  EXPANDDRAWWIDTH(img, 0);
  // If freshly stamped pixels were stamped again in the same pass, the plus would spread beyond
  // these five pixels.
  auto at = [](int x, int y) { return (x == 4 && y >= 3 && y <= 5) || (y == 4 && x >= 3 && x <= 5) ? 255 : 0; };
  EXPECT_EQ(differences(reds(img), expect_map(9, 9, at), 9), "");
  // Stamps past the image's edge are dropped.
  TIMAGE* corner = image(3, 3);
  corner->PUTPIXEL(0, 0, QWHITE);
  DRAWWIDTH = 7;
  EXPANDDRAWWIDTH(corner, 0);
  // The width 7 stamp reaches from -6 to 5 and so covers all 9 pixels of the 3 x 3 image.
  EXPECT_EQ(lit(corner, 0, 0).size(), 9u);
  EXPECT_TRUE(runtime_error_log().empty());
}

TEST_F(Shapes, SoftExpansionFallsOffWithDistanceAndOnlyBrightens) {
  DRAWWIDTH = 2;
  TIMAGE* img = image(9, 9);
  img->PUTPIXEL(4, 4, QWHITE);
  EXPANDDRAWWIDTH(img, 1);
  struct Expect {
    MZINTEGER dx, dy;
    int grey;
  };
  // The greys follow 255 * (1 - d / 2.5), rounded, with d the straight distance: d = 1 gives 153,
  // d = 2 gives 51, the diagonal 1.414 gives 111 and 2.236 gives 27. At d = 3 the value would be
  // negative, and 0 is expected.
  const Expect want[] = {{0, 0, 255}, {1, 0, 153},   {0, -1, 153}, {-2, 0, 51}, {0, 2, 51},
                         {1, 1, 111}, {-1, -1, 111}, {2, 1, 27},   {-1, 2, 27}, {3, 0, 0}};
  for (const Expect& e : want)
    EXPECT_EQ(red_of(img->GETPIXEL(4 + e.dx, 4 + e.dy)), e.grey) << e.dx << "," << e.dy;
  // Neighbouring stamps keep the brighter grey instead of adding up or darkening.
  TIMAGE* pair = image(9, 9);
  pair->PUTPIXEL(4, 4, QWHITE);
  pair->PUTPIXEL(5, 4, QWHITE);
  EXPANDDRAWWIDTH(pair, 1);
  EXPECT_EQ(red_of(pair->GETPIXEL(4, 4)), 255);
  EXPECT_EQ(red_of(pair->GETPIXEL(5, 4)), 255);
  // This pixel is 1 away from one lit pixel and 2 from the other, so it is offered 153 and 51. The
  // brighter one stays; a sum would give 204.
  EXPECT_EQ(red_of(pair->GETPIXEL(6, 4)), 153);
  EXPECT_EQ(red_of(pair->GETPIXEL(3, 4)), 153);
  // The square pens are pyramids: full at the lit pixel and its upper-left neighbours.
  DRAWWIDTH = 5;
  TIMAGE* sq = image(9, 9);
  sq->PUTPIXEL(4, 4, QWHITE);
  EXPANDDRAWWIDTH(sq, 1);
  EXPECT_EQ(red_of(sq->GETPIXEL(3, 3)), 255);
  EXPECT_EQ(red_of(sq->GETPIXEL(4, 4)), 255);
  EXPECT_EQ(red_of(sq->GETPIXEL(5, 3)), 5);  // 1 - 1 / 1.02
  // One step out on both axes gives the same 5 as one step on a single axis, so the fall-off
  // follows the larger of the two offsets, not the straight distance.
  EXPECT_EQ(red_of(sq->GETPIXEL(2, 2)), 5);
  EXPECT_TRUE(runtime_error_log().empty());
}

TEST_F(Shapes, ExpansionOfNoOrAnUnsupportedWidthChangesNothing) {
  // Width 0 means no widening and is silent, while 8 and -1 are logged. The eight lit pixels show
  // that the report comes once per call, not once per pixel.
  for (MZINTEGER width : {0, 8, -1}) {
    runtime_error_log().clear();
    DRAWWIDTH = width;
    TIMAGE* img = image(12, 12);
    for (MZINTEGER i = 2; i < 10; ++i) img->PUTPIXEL(i, i, QWHITE);
    std::vector<int> before = reds(img);
    EXPANDDRAWWIDTH(img, 0);
    EXPECT_EQ(reds(img), before) << "width " << width;
    EXPECT_EQ(runtime_error_log().size(), width == 0 ? 0u : 1u) << "width " << width;
  }
}

TEST_F(Shapes, XorCircleRunsThroughItsFourPointsAndTwiceRestores) {
  TIMAGE* screen = image(60, 60);
  for (MZINTEGER y = 0; y < 60; ++y)
    for (MZINTEGER x = 0; x < 60; ++x) screen->PUTPIXEL(x, y, rgb(x * 4, y * 4, 77));
  VIDEO123 = screen;
  const std::vector<int> before = reds(screen);
  const uint32_t value = rgb(255, 255, 255);
  // XOR with 255 turns a red of v into 255 - v. Reds are x * 4, at most 236, so they fit a byte,
  // and a pixel toggled twice within one call would show its old value.
  CIRCLEXOR(30, 30, 10, MZINTEGER(value));
  for (auto [x, y] : std::vector<std::pair<int, int>>{{30, 40}, {40, 30}, {30, 20}, {20, 30}})
    EXPECT_EQ(red_of(screen->GETPIXEL(x, y)), 255 - x * 4) << x << "," << y;
  // Every changed pixel lies on the ring.
  std::vector<int> once = reds(screen);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      if (once[size_t(y * 60 + x)] != before[size_t(y * 60 + x)]) {
        double d = std::hypot(x - 30, y - 30);
        EXPECT_NEAR(d, 10, 1.5) << x << "," << y;  // chords, cut toward zero
      }
  CIRCLEXOR(30, 30, 10, MZINTEGER(value));
  EXPECT_EQ(differences(reds(screen), before, 60), "");
  // Clipped at the screen's edge, twice still restores.
  CIRCLEXOR(2, 57, 6.4, MZINTEGER(value));
  // The circle reaches x = -4.4 and y = 63.4, past the left and bottom edges. Both calls must drop
  // the same pixels, or the second would not undo the first.
  CIRCLEXOR(2, 57, 6.4, MZINTEGER(value));
  EXPECT_EQ(differences(reds(screen), before, 60), "");
}
