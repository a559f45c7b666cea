// The progress box: the bar's done part and rest at the fractions that matter, the part-task
// mapping, out-of-range fractions, the saved screen that the header bar puts back, the header's
// buttons that a progress display leaves alone, and the box drawn whole under a caller's clip.
#include <array>
#include <functional>
#include <memory>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8win32.h"
#include "platform/null/null_controls.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qedit.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qprogress.h"
#include "tests/tkaids/aids_fixture.h"

namespace {

class Progress : public AidsTest {
 protected:
  void SetUp() override {
    AidsTest::SetUp();
    green = VIDEO123->RGB(100, 200, 0);
  }
  // Column x of the bar, in the middle row, where no text line reaches with empty texts.
  static std::vector<int> bar(int x) { return rgb_of(PROGRESSIMAGE, x, 10); }
  TCOLOUR green = 0;
};

const std::vector<int> kBlack{0, 0, 0}, kGreen{100, 200, 0};

}  // namespace

TEST_F(Progress, DonePartAndRestAtTheFirstAndLastColumns) {
  struct Case {
    double r;
    int done_until;  // the done part covers columns 1 .. done_until - 2 inside its bevel
  };
  const Case cases[] = {{0, 0}, {0.5, 130}, {1, 260}};
  SETUPPROGRESS2(green, QWHITE, QWHITE, "", "");
  for (const Case& c : cases) {
    const long long before = frames();
    DRAWPROGRESS2(c.r);
    EXPECT_EQ(frames(), before + 1) << c.r << ": every redraw presents";
    EXPECT_EQ(bar(1), c.done_until > 0 ? kGreen : kBlack) << c.r;
    EXPECT_EQ(bar(258), c.r == 1 ? kGreen : kBlack) << c.r;
    if (c.done_until > 0 && c.done_until < 260) {
      EXPECT_EQ(bar(c.done_until - 2), kGreen) << c.r;
      EXPECT_EQ(bar(c.done_until), kBlack) << c.r;
    }
    // The bar is copied into the box at (20, 60) of it.
    EXPECT_EQ(channels(PROGRESSX + 21, PROGRESSY + 70), bar(1)) << c.r;
    EXPECT_EQ(channels(PROGRESSX + 20 + 258, PROGRESSY + 70), bar(258)) << c.r;
  }
  EXPECT_EQ(PROGRESS2_R, 1);
  EXPECT_EQ(channels(PROGRESSX + 10, PROGRESSY + 90), std::vector<int>({230, 230, 220}));  // the box's fill
  EXPECT_TRUE(errors().empty());
}

TEST_F(Progress, PartsOneColumnWideAreNotDrawn) {
  SETUPPROGRESS2(green, QWHITE, QWHITE, "", "");
  const TCOLOUR mark = PROGRESSIMAGE->RGB(1, 2, 3);
  for (double r : {1.0 / 260, 259.0 / 260}) {
    PROGRESSIMAGE->CLS(mark);
    DRAWPROGRESS2(r);
    // The one column of the part that is too narrow keeps what the image held.
    EXPECT_EQ(bar(r < 0.5 ? 0 : 259), std::vector<int>({1, 2, 3})) << r;
    EXPECT_EQ(bar(r < 0.5 ? 2 : 257), r < 0.5 ? kBlack : kGreen) << r;
  }
}

TEST_F(Progress, PartTaskMappingAndTheTwoTextLines) {
  JOINTPROGRESSSTART = 50;
  JOINTPROGRESSSIZE = 50;
  SETUPPROGRESS2(green, QWHITE, QWHITE, "", "");
  DRAWPROGRESS2(0.5);  // 75 %: 195 columns done
  EXPECT_EQ(bar(193), kGreen);
  EXPECT_EQ(bar(195), kBlack);
  // One line is written at y 2, two at -2 and 8: the second line reaches lower rows.
  auto lowest_text_row = [&](const char* s2) {
    JOINTPROGRESSSTART = 0;
    JOINTPROGRESSSIZE = 100;
    SETUPPROGRESS2(green, QWHITE, QWHITE, "Loading", s2);
    DRAWPROGRESS2(0);
    int lowest = -1;
    for (int y = 0; y < 20; ++y)
      for (int x = 5; x < 100; ++x)
        if (bar(x) != kBlack && rgb_of(PROGRESSIMAGE, x, y) == std::vector<int>({170, 170, 170})) lowest = y;
    return lowest;
  };
  const int one = lowest_text_row(""), two = lowest_text_row("second line");
  EXPECT_GT(one, 0);
  EXPECT_GT(two, one);
}

TEST_F(Progress, FractionsOutOfRangeAreReportedAndDrawNothing) {
  SETUPPROGRESS2(green, QWHITE, QWHITE, "", "");
  const auto screen = snapshot();
  for (int i = 0; i < 3; ++i) responder.answer(1);  // each report's window: go on
  DRAWPROGRESS2(1.5);
  DRAWPROGRESS2(-0.25);
  JOINTPROGRESSSTART = 50;
  DRAWPROGRESS2(0.9);  // 50 % + 90 % of 100 %
  ASSERT_EQ(errors().size(), 3u);
  EXPECT_EQ(errors()[0].rfind("drawProgress/nr = 1.5", 0), 0u) << errors()[0];
  EXPECT_EQ(errors()[1].rfind("drawProgress/nr = -0.25", 0), 0u) << errors()[1];
  EXPECT_EQ(errors()[2].rfind("drawProgress/ntest 2/nr = 1.4", 0), 0u) << errors()[2];
  EXPECT_EQ(snapshot(), screen);
}

TEST_F(Progress, SavedScreenIsPutBackByTheHeaderAndHeaderButtonsStay) {
  FULLSCREEN = 1;
  DRAWBACK();
  ASSERT_NE(HELPBUTTON, nullptr);
  draw_pattern();
  const auto screen = snapshot();
  CLEARPROGRESS2();
  SETUPPROGRESS2(green, QWHITE, QWHITE, "Scaling ...", "");
  ASSERT_NE(PROGRESSIMAGE2, nullptr);
  DRAWPROGRESS2(0.3);
  CLEARPROGRESS2();
  EXPECT_NE(snapshot(), screen);
  // The progress display made and removed no widget: the header's buttons still answer.
  EXPECT_TRUE(header_button_exists(HEAD_BACK));
  EXPECT_TRUE(header_button_exists(HEAD_HELP));
  EXPECT_NE(HELPBUTTON, nullptr);
  FULLSCREEN = 0;  // caption only: the strip would paint over the pattern
  DRAWHEAD("Next screen", nullptr);
  EXPECT_EQ(PROGRESSIMAGE2, nullptr);
  EXPECT_EQ(snapshot(), screen);
}

// The box stands in the middle of the screen whatever part of it the caller has clipped to (a
// preview pane, an edit field): it is drawn whole, with no clipping error, and the caller's clip
// comes back, also when a Fatal answered to an error inside the box ends the drawing.
TEST_F(Progress, TheBoxIsDrawnWholeUnderACallersClipAndGivesTheClipBack) {
  const std::array<MZINTEGER, 4> pane{21, 96, 317, 399};
  const auto clip = [] {
    std::array<MZINTEGER, 4> c;
    VIDEO123->GETCLIPREGION(c[0], c[1], c[2], c[3]);
    return c;
  };
  // An image whose scaled-down copy takes long enough for the throttle to open the text object's
  // box and then to draw it: a clock read a pixel, at most 0.3 s between the two.
  std::unique_ptr<TIMAGE> text(new TIMAGE(1000, 1000));
  text->CLS(text->RGB(9, 9, 9));
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* title;
  } cases[] = {
      {"a redraw of a caller's box",
       [&] {
         SETUPPROGRESS2(green, QWHITE, QWHITE, "Loading DST File ...", "");
         DRAWPROGRESS2(0.5);
       },
       "Loading DST File ..."},
      {"the text object's box of a scaled-down copy",
       [&] {
         DRAWPR1 = 0;
         delete CREATESCALEDDOWN(text.get(), 1);
       },
       "Rendering Text Object ..."},
  };
  responder.when_empty(1);  // a clipping error's window: go on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VIDEO123->CLS(QBLACK);
    errors().clear();
    PIXELCLIP = true;
    VIDEO123->CLIPREGION(pane[0], pane[1], pane[2], pane[3]);
    c.run();
    EXPECT_EQ(PROGRESS2_S1, c.title);
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(clip(), pane);
    // The box's fill right of the pane and its lower right bevel corner are drawn.
    VIDEO123->CLIPREGION(0, 0, VIDEO123->MYWIDTH - 1, VIDEO123->MYHEIGHT - 1);
    EXPECT_EQ(channels(PROGRESSX + PROGRESSW - 10, PROGRESSY + 50), std::vector<int>({230, 230, 220}));
    EXPECT_NE(channels(PROGRESSX + PROGRESSW - 1, PROGRESSY + PROGRESSH - 1), std::vector<int>({0, 0, 0}));
  }

  // A box that does not fit the screen is reported; Fatal ends the drawing and the clip is the caller's.
  VIDEO123->CLIPREGION(pane[0], pane[1], pane[2], pane[3]);
  PROGRESSX = -1;
  responder.answer(2);
  EXPECT_THROW(DRAWPROGRESS2(0.5), EMZ8EXCEPTION);
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_EQ(clip(), pane);
}

TEST_F(Progress, SwitchedOffDoesNothing) {
  QDRAWPROGRESS2 = false;
  const auto screen = snapshot();
  SETUPPROGRESS2(green, QWHITE, QWHITE, "x", "");
  DRAWPROGRESS2(0.5);
  EXPECT_EQ(PROGRESSIMAGE2, nullptr);
  EXPECT_EQ(PROGRESS2_S1, "");
  EXPECT_EQ(snapshot(), screen);
}

TEST_F(Progress, TextRenderingBoxOpensRed) {
  SETUPPR1();
  EXPECT_EQ(DRAWPR1, 1);
  EXPECT_EQ(PROGRESS2_S1, "Rendering Text Object ...");
  DRAWPROGRESS2(1);
  EXPECT_EQ(bar(1), std::vector<int>({255, 0, 0}));
}
