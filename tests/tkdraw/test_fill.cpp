#include <unistd.h>

#include <cstdio>
#include <string>

#include "quelso2/qfill.h"
#include "quelso2/qlines.h"
#include "quelso2/quelso2.h"
#include "tests/support/child_process.h"
#include "tests/tkdraw/draw_fixture.h"

namespace {

using Fills = DrawTest;

// Paints the picture: '#' white, '.' black, one character a pixel.
TIMAGE* paint(TIMAGE* img, const std::vector<std::string>& rows, uint32_t white) {
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      if (rows[y][x] == '#') img->PUTPIXEL(MZINTEGER(x), MZINTEGER(y), white);
  return img;
}

}  // namespace

TEST_F(Fills, FillStaysInsideItsFourConnectedRegion) {
  const std::vector<std::string> pic = {
      "..##....",
      "..##....",
      "####....",
      "....####",
      "....#...",
      "....#...",
  };
  TIMAGE* img = paint(image(8, 6), pic, QWHITE);
  MYFILL(img, 0, 0, rgb(255, 0, 0));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      bool filled = x < 2 && y < 2;
      MZINTEGER r = red_of(img->GETPIXEL(x, y)), g = green_of(img->GETPIXEL(x, y));
      if (filled) {
        EXPECT_TRUE(r == 255 && g == 0) << x << "," << y;
      } else {
        EXPECT_EQ(g, pic[size_t(y)][size_t(x)] == '#' ? 255 : 0) << x << "," << y;
        EXPECT_EQ(r, g) << x << "," << y;
      }
    }
  EXPECT_EQ(FILLPOINTCOUNT2, 0);
}

TEST_F(Fills, FillOfItsOwnColourOrOutsideTheClipChangesNothing) {
  struct Case {
    const char* name;
    MZINTEGER x, y;
    uint32_t colour;
  };
  TIMAGE* ref = image(10, 10);
  const Case cases[] = {
      {"own colour", 4, 4, rgb(0, 0, 0)},
      {"seed left of the clip", 1, 4, rgb(9, 9, 9)},
      {"seed outside the image", 40, -3, rgb(9, 9, 9)},
  };
  for (const auto& c : cases) {
    TIMAGE* img = image(10, 10);
    img->CLIPREGION(2, 2, 7, 7);
    MYFILL(img, c.x, c.y, c.colour);
    EXPECT_EQ(reds(img), reds(ref)) << c.name;
  }
  // Inside the clip the fill stops at its edge.
  TIMAGE* img = image(10, 10);
  img->CLIPREGION(2, 2, 7, 7);
  MYFILL(img, 4, 4, rgb(9, 9, 9));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(red_of(img->GETPIXEL(x, y)), (x >= 2 && x <= 7 && y >= 2 && y <= 7) ? 9 : 0) << x << "," << y;
}

TEST_F(Fills, FillEndsWhateverColourItIsGiven) {
  // A colour stored as the one it replaces (0, before the named colours are set, reads
  // back as black) once re-added pixels for ever; the fill runs in a child with an alarm.
  struct Case {
    const char* name;
    bool white;  // the picture: all white, or all black
    uint32_t colour;
    const char* after;  // each pixel after the fill, one digit a pixel: 1 for green 255, else 0
  } cases[] = {
      {"0 on black", false, 0, "000000"},
      {"black with other high bits on black", false, 0x7000000, "000000"},
      {"0 on white fills black", true, 0, "000000"},
      {"red on white", true, 0xFF0000, "000000"},
      {"white on white", true, 0xFFFFFF, "111111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIMAGE* img = image(3, 2);
    if (c.white) img->CLS(QWHITE);
    ChildResult r = run_in_child([&] {
      MYFILL(img, 0, 0, c.colour);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) std::fputc(green_of(img->GETPIXEL(x, y)) == 255 ? '1' : '0', stderr);
    }, ChildBounds{10, kHangSeconds});
    ASSERT_TRUE(r.exited && r.code == 0) << "signal " << r.signal;
    EXPECT_EQ(r.err, c.after);
  }
}

TEST_F(Fills, OverflowShowsItsMessageOncePerRun) {
  // The message shows once a run, so the run is a fresh process.
  ChildResult r = run_in_child([this] {
    INIT2COMPLETE = true;  // the release-error window shows only once the toolkit has started
    TIMAGE* img = image(4100, 4100);
    MYFILL(img, 2050, 2050, rgb(1, 1, 1));
    size_t shown = message_window_log().size();
    bool text = shown == 1 && message_window_log()[0].find(FILL_OVERFLOW_TEXT) != std::string::npos;
    MYFILL(img, 2050, 2050, rgb(2, 2, 2));
    MYSHAPEFILL(image(4100, 4100), 2050, 2050, 0);
    size_t later = message_window_log().size();
    std::fprintf(stderr, "shown=%zu text=%d later=%zu\n", shown, int(text), later);
    std::_Exit(shown == 1 && text && later == 1 && FILLMEMORYMESSAGESHOWN ? 0 : 1);
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(Fills, ShapeFillClimbsTheInnerEdgeAndStopsAtTheOutline) {
  TIMAGE* img = image(40, 40);
  const double pts[5][2] = {{8, 8}, {31, 8}, {31, 31}, {8, 31}, {8, 8}};
  for (int i = 0; i < 4; ++i) MYSHAPELINE(img, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], 1.5, 0, 0);
  std::vector<int> before = reds(img);
  MYSHAPEFILL(img, 20, 20, 0);
  std::vector<int> after = reds(img);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      size_t i = size_t(y * 40 + x);
      bool inside = x >= 8 && x <= 30 && y >= 8 && y <= 30;
      if (inside) {
        EXPECT_EQ(after[i], 255) << x << "," << y;
      } else {
        EXPECT_EQ(after[i], before[i]) << x << "," << y;  // the outer edge keeps its greys
      }
    }
  EXPECT_GT(before[size_t(20 * 40 + 6)], 0);
  EXPECT_LT(before[size_t(20 * 40 + 6)], 255);

  // Seeded on white, nothing is painted.
  TIMAGE* white = image(10, 10);
  white->PUTPIXEL(5, 5, QWHITE);
  MYSHAPEFILL(white, 5, 5, 0);
  EXPECT_EQ(red_of(white->GETPIXEL(4, 5)), 0);
}

TEST_F(Fills, LowestPixelFindsTheDarkestOfItsWindow) {
  TIMAGE* img = image(30, 30);
  img->CLS(rgb(200, 200, 200));
  img->PUTPIXEL(10, 21, rgb(50, 50, 50));
  img->PUTPIXEL(12, 21, rgb(10, 10, 10));  // outside the window
  double x = 10.3, y = 20.7;
  GETLOWESTPIXEL(img, x, y, 0);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 21);

  TIMAGE* flat = image(30, 30);
  x = 10.3, y = 20.7;
  GETLOWESTPIXEL(flat, x, y, 0);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 20);

  // Two equally dark: the leftmost column wins over the topmost row.
  img->PUTPIXEL(9, 22, rgb(50, 50, 50));
  x = 10.3, y = 20.7;
  GETLOWESTPIXEL(img, x, y, 2);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 22);

  // No pixel of the window inside the clip: the point stays.
  img->CLIPREGION(0, 0, 3, 3);
  x = 10.3, y = 20.7;
  GETLOWESTPIXEL(img, x, y, 0);
  EXPECT_EQ(x, 10.3);
  EXPECT_EQ(y, 20.7);
}
