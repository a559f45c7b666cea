// The present step: the pointer drawn and taken off again, the one-shot tint, the caller's
// picture and clip kept, the re-layout hand-shake and the redraw throttles.
#include <stdexcept>
#include <string>
#include <vector>

#include "mz8suite/mz8timer.h"
#include "tests/tkframe/frame_fixture.h"

namespace {

// Puts a small pointer picture over a pattern, sets the globals that VIDEOMYUPDATE reads and
// compares the presented frame with the back buffer. The pointer and tint belong to the frame
// alone, so the buffer and the caller's clip have to come back unchanged, even when the present
// ends in an exception. Later tests follow a re-layout request from SETWREBOOT, which keeps it in
// WREBOOT while another request is pending, to CHECKWREBOOT, which moves it to QREBOOT. The last
// ones check that redraws wait longer after a slow present.
class Present : public ToolkitFrame {
 protected:
  void SetUp() override {
    ToolkitFrame::SetUp();
    // A 4 x 3 pointer: black is see-through, the rest shows in three colours.
    pointer = new TIMAGE(4, 3);
    pointer->CLS(QBLACK);
    pointer->PUTPIXEL(0, 0, QRED);
    pointer->PUTPIXEL(3, 0, QBLUE);
    pointer->PUTPIXEL(3, 2, QYELLOW);
    pointer->TRANSPARENT = QBLACK;
    pointer->SETFLAG(IMAGE_TRANSPARENT, true);
    started_pointer = MPTIMAGE;
    MPTIMAGE = pointer;
    // The picture's top left corner lands one pixel left of and above the pointed place, so
    // pointing at 0, 0 puts its first row and column off the screen.
    CUR_DX = -1;
    CUR_DY = -1;
    draw_pattern();
  }
  void TearDown() override {
    // MPTIMAGE has to let go of the test picture before the delete, and has to hold the start-up's
    // own before the base class resets the toolkit.
    MPTIMAGE = started_pointer;
    delete pointer;
    ToolkitFrame::TearDown();
  }
  static uint32_t back_pixel(int x, int y) { return VIDEO123->GETPIXEL(x, y) & 0xFFFFFF; }
  TIMAGE* pointer = nullptr;
  TIMAGE* started_pointer = nullptr;  // the start-up's own, put back for the reset to free
};

struct PointerPlace {
  const char* name;
  MZINTEGER x, y;
};

class PointerAtEdges : public Present, public ::testing::WithParamInterface<PointerPlace> {};

TEST_P(PointerAtEdges, PointerShowsWherePointedAndLeavesTheCallersPictureAndClip) {
  const PointerPlace p = GetParam();
  // The middle case points at 320, 240, outside this clip, and the pointer must still show. The
  // present therefore has to widen the clip for its own drawing and put this one back.
  VIDEO123->CLIPREGION(100, 50, 300, 200);
  const auto before = snapshot();
  QMX = p.x;
  QMY = p.y;
  const long long n = frames();
  VIDEOMYUPDATE();
  EXPECT_EQ(frames(), n + 1);
  // The drawn pixels at (QMX + CUR_DX, QMY + CUR_DY) and on; the see-through ones show the picture.
  const int x0 = p.x - 1, y0 = p.y - 1;
  auto expect_at = [&](int dx, int dy, uint32_t want) {
    const int x = x0 + dx, y = y0 + dy;
    // Pointer pixels off the screen are not checked. For top_left only the yellow one is, at 2, 1;
    // for past_right none is, which leaves the buffer and the clip to be checked.
    if (x < 0 || y < 0 || x > 639 || y > 479) return;
    EXPECT_EQ(frame_pixel(x, y), want) << "at " << x << "," << y;
  };
  expect_at(0, 0, 0xFF0000);
  expect_at(3, 0, 0x0000FF);
  expect_at(3, 2, 0xFFFF00);
  // The pointer is black at its pixel 1, 1, so the pattern must show through there.
  if (x0 + 1 >= 0 && x0 + 1 <= 639 && y0 + 1 >= 0 && y0 + 1 <= 479) {
    EXPECT_EQ(frame_pixel(x0 + 1, y0 + 1), pattern_pixel(x0 + 1, y0 + 1));
  }
  EXPECT_TRUE(snapshot() == before) << "the back buffer is what the caller drew";
  MZINTEGER x1, y1, x2, y2;
  VIDEO123->GETCLIPREGION(x1, y1, x2, y2);
  EXPECT_EQ(x1, 100);
  EXPECT_EQ(y1, 50);
  EXPECT_EQ(x2, 300);
  EXPECT_EQ(y2, 200);
}

INSTANTIATE_TEST_SUITE_P(Edges, PointerAtEdges,
                         ::testing::Values(PointerPlace{"middle", 320, 240}, PointerPlace{"top_left", 0, 0},
                                           PointerPlace{"top_right", 639, 0}, PointerPlace{"bottom_left", 0, 479},
                                           PointerPlace{"bottom_right", 639, 479},
                                           PointerPlace{"past_right", 641, 100}, PointerPlace{"off_client", 100000, 100000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Present, TintShowsForOneFrameOnlyAndNeverInTheBackBuffer) {
  QMX = QMY = 100000;
  const auto before = snapshot();
  // The pattern here is 1400, 1000 and 400 modulo 256, that is red 120, green 232 and blue 144,
  // which is far from the tint's pure red.
  const uint32_t plain = back_pixel(200, 200);
  TINTCOLOR = QRED;
  // At 255 the tint replaces the picture completely, so the pixel must be exactly red.
  TINTVAL = 255;
  VIDEOMYUPDATE();
  EXPECT_EQ(TINTVAL, 0);
  EXPECT_EQ(frame_pixel(200, 200), 0xFF0000u);
  EXPECT_TRUE(snapshot() == before);
  // TINTCOLOR is still red, but the present has set the amount to 0, so the plain picture returns.
  VIDEOMYUPDATE();
  EXPECT_EQ(frame_pixel(200, 200), plain);

  // About half strength must give a mix, equal neither to the picture nor to the tint.
  TINTVAL = 128;
  VIDEOMYUPDATE();
  const uint32_t half = frame_pixel(200, 200);
  EXPECT_NE(half, plain);
  EXPECT_NE(half, 0xFF0000u);
  EXPECT_EQ(TINTVAL, 0);
}

TEST_F(Present, APresentEndedByAThrowLeavesTheCallersClip) {
  QMX = QMY = 100000;
  // With no pointer picture, the clip is what this test watches through the throw.
  MPTIMAGE = nullptr;
  VIDEO123->CLIPREGION(100, 50, 300, 200);
  const QRuntimeErrorProc report = QRUNTIMEERRORP;
  // An amount above 255 is reported through this hook, so its exception leaves from the middle of
  // the present.
  QRUNTIMEERRORP = [](const MZSTRING&) { throw std::runtime_error("the report failed"); };
  TINTVAL = 300;  // reported while the clip is the whole buffer's
  EXPECT_THROW(VIDEOMYUPDATE(), std::runtime_error);
  // The normal report is put back before anything else can call it, and the amount is cleared by
  // hand because a present that throws need not get that far.
  QRUNTIMEERRORP = report;
  TINTVAL = 0;
  MZINTEGER x1, y1, x2, y2;
  VIDEO123->GETCLIPREGION(x1, y1, x2, y2);
  EXPECT_EQ(std::vector<MZINTEGER>({x1, y1, x2, y2}), std::vector<MZINTEGER>({100, 50, 300, 200}));
}

TEST_F(Present, APresentEndedByAThrowTakesThePointerOffTheBackBuffer) {
  // The pointer stays in place here, in the middle of the screen, so the present has pixels to put
  // back when the exception passes through.
  QMX = 320;
  QMY = 240;
  const auto before = snapshot();
  const QRuntimeErrorProc report = QRUNTIMEERRORP;
  QRUNTIMEERRORP = [](const MZSTRING&) { throw std::runtime_error("the report failed"); };
  TINTVAL = 300;  // reported once the pointer is in the back buffer
  EXPECT_THROW(VIDEOMYUPDATE(), std::runtime_error);
  QRUNTIMEERRORP = report;
  TINTVAL = 0;
  // The pixels kept from under the pointer are back, and freed (the sanitizer build sees a leak).
  EXPECT_TRUE(snapshot() == before) << "the pointer stayed in the back buffer";
}

TEST_F(Present, NoTintLeavesANegativeAmountAlone) {
  QMX = QMY = 100000;
  const uint32_t plain = back_pixel(10, 10);
  TINTCOLOR = QRED;
  TINTVAL = -5;
  VIDEOMYUPDATE();
  // A present sets a positive amount back to 0, but one below zero counts as no tint and is not
  // written to.
  EXPECT_EQ(TINTVAL, -5);
  EXPECT_EQ(frame_pixel(10, 10), plain);
}

TEST_F(Present, TintAboveTheRangeIsReportedAndClampedWithoutARecovery) {
  QMX = QMY = 100000;
  const MZINTEGER count = VIDEO123BUGCOUNTER;
  TINTCOLOR = QBLUE;
  TINTVAL = 300;
  VIDEOMYUPDATE();
  // Must hold before the first entry is read on the next line.
  ASSERT_EQ(runtime_error_log().size(), 1u);
  EXPECT_NE(runtime_error_log()[0].find("300"), std::string::npos) << runtime_error_log()[0];
  // 300 is cut to 255, so the pixel is pure blue.
  EXPECT_EQ(frame_pixel(5, 5), 0x0000FFu) << "shown at the strongest tint";
  EXPECT_EQ(TINTVAL, 0);
  EXPECT_EQ(VIDEO123BUGCOUNTER, count + 1) << "an ordinary present";
  EXPECT_EQ(QREBOOT, 0);
}

TEST_F(Present, CountsPresentsAndTimesThem) {
  QMX = QMY = 100000;
  VIDEO123BUGCOUNTER = 10;
  platform::sleep_ms(40);
  VIDEOMYUPDATE();
  EXPECT_EQ(VIDEO123BUGCOUNTER, 11);
  // This covers the time since the previous present and so includes the 40 ms pause, while
  // VIDEOMYUPDATEDELAY below is the duration of the present alone.
  EXPECT_GE(RETRACETIME, 0.039);
  EXPECT_LT(RETRACETIME, 0.06);
  EXPECT_GE(VIDEOMYUPDATEDELAY, 0.0);
  EXPECT_LT(VIDEOMYUPDATEDELAY, 0.01);
  EXPECT_LT(LASTVIDEO123UPDATETIME->GETELAPSED(), 0.01);
}

TEST_F(Present, ADepthDifferenceIsNoticed) {
  QMX = QMY = 100000;
  TIMAGE* real = VIDEO123;
  TIMAGE* shallow = new TIMAGE(640, 480);
  shallow->INITFIELDS(640, 480, 16);
  VIDEO123 = shallow;
  VIDEOMYUPDATE();
  // The real buffer goes back before the other is deleted, because the reset at the end of the
  // test works on VIDEO123.
  VIDEO123 = real;
  delete shallow;
  EXPECT_EQ(DEPTHREBOOT, 1);
}

TEST_F(Present, TheCounterLimitWaitsWhileAButtonIsHeld) {
  QMX = QMY = 100000;
  QMB = 1;
  // At this count the display test is due, but a held button puts it off until
  // PRESENT_TEST_COUNT_HELD, where it runs in spite of the button. A display test sets the counter
  // to 0 and asks for a re-layout.
  VIDEO123BUGCOUNTER = PRESENT_TEST_COUNT;
  VIDEOMYUPDATE();
  EXPECT_EQ(VIDEO123BUGCOUNTER, PRESENT_TEST_COUNT + 1) << "held: still ordinary";
  EXPECT_EQ(QREBOOT, 0);
  VIDEO123BUGCOUNTER = PRESENT_TEST_COUNT_HELD;
  VIDEOMYUPDATE();
  EXPECT_EQ(VIDEO123BUGCOUNTER, 0) << "the display test ran";
  EXPECT_EQ(QREBOOT, -1);
  // Cleared so that the -1 checked at the end can only come from the third present, which reaches
  // the lower limit with no button held.
  QREBOOT = 0;
  QMB = 0;
  VIDEO123BUGCOUNTER = PRESENT_TEST_COUNT;
  VIDEOMYUPDATE();
  EXPECT_EQ(VIDEO123BUGCOUNTER, 0);
  EXPECT_EQ(QREBOOT, -1);
}

TEST_F(Present, MinimisedWindowShowsNothingButTheCounterMoves) {
  QMX = QMY = 100000;
  // A present to a minimised window adds no frame, but it still counts towards the next display
  // test.
  platform::window_minimize();
  const long long n = frames();
  const MZINTEGER count = VIDEO123BUGCOUNTER;
  VIDEOMYUPDATE();
  EXPECT_EQ(frames(), n);
  EXPECT_EQ(VIDEO123BUGCOUNTER, count + 1);
  platform::window_restore();
}

// ------------------------------------------------------------ re-layout hand-shake

struct Pending {
  const char* name;
  // The request already waiting in QREBOOT; each one differs from 0, which means none, and from
  // -1, the re-layout itself.
  MZINTEGER code;
};

class ReLayoutWaits : public ToolkitFrame, public ::testing::WithParamInterface<Pending> {};

TEST_P(ReLayoutWaits, UntilTheOtherRequestIsConsumed) {
  QREBOOT = GetParam().code;
  WREBOOT = 0;
  // The waiting code is not overwritten; the -2 in WREBOOT remembers that a re-layout is still
  // owed.
  SETWREBOOT();
  EXPECT_EQ(QREBOOT, GetParam().code);
  EXPECT_EQ(WREBOOT, -2);
  // As long as the other request is in QREBOOT, this check changes nothing, so it can be called
  // repeatedly.
  CHECKWREBOOT();
  EXPECT_EQ(QREBOOT, GetParam().code);
  QREBOOT = 0;  // the loop consumed its request
  CHECKWREBOOT();
  EXPECT_EQ(QREBOOT, -1);
  EXPECT_EQ(WREBOOT, 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, ReLayoutWaits,
                         ::testing::Values(Pending{"close", -2}, Pending{"back", 1}, Pending{"minimise", 2},
                                           Pending{"help", 3}, Pending{"mode_changed", -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolkitFrame, ReLayoutIsPostedAtOnceWhenNothingIsPending) {
  QREBOOT = 0;
  SETWREBOOT();
  EXPECT_EQ(QREBOOT, -1);
  EXPECT_EQ(WREBOOT, 0);
  // Takes the posted request away, so that a second one from the check below would show up.
  QREBOOT = 0;
  CHECKWREBOOT();
  EXPECT_EQ(QREBOOT, 0) << "nothing requested";
}

// ------------------------------------------------------------ throttles

struct Throttle {
  const char* name;
  double delay;     // the last present's duration
  double before;    // elapsed that is not yet late
  double after;     // elapsed that is
};

class Throttles : public ToolkitFrame, public ::testing::WithParamInterface<Throttle> {};

TEST_P(Throttles, ProgressRedrawsWaitForTheLimit) {
  VIDEOMYUPDATEDELAY = GetParam().delay;
  PROGRESSTIMER->RESTART();
  platform::sleep_ms(int(GetParam().before * 1000));
  EXPECT_FALSE(TIMETOUPDATEPROGRESS());
  // Sleeps only for the difference, about 10 ms in the first case. The question answered with no
  // must therefore leave the timer running, or the limit would not be reached.
  platform::sleep_ms(int((GetParam().after - GetParam().before) * 1000));
  EXPECT_TRUE(TIMETOUPDATEPROGRESS());
  // Straight after a restart the elapsed time is close to zero, which is too soon for a redraw
  // whatever the last present took.
  LASTVIDEO123UPDATETIME->RESTART();
  EXPECT_FALSE(TIMETOUPDATEVIDEO123());
}

// The two times enclose the limit, which grows with the last present: 45 to 55 ms when it took no
// time, 70 to 80 ms after 10 ms, and 290 to 310 ms after 100 ms.
INSTANTIATE_TEST_SUITE_P(Limits, Throttles,
                         ::testing::Values(Throttle{"instant_present", 0.0, 0.045, 0.055},
                                           Throttle{"short_present", 0.01, 0.07, 0.08},
                                           Throttle{"long_present", 0.1, 0.29, 0.31}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
