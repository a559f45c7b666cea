/*
 * Tests the title screen as a pair of DISPLAYTITLESCREEN calls: with 0 as second argument it
 * reveals the picture, with 1 it waits out the remaining time and fades to black. The fixture
 * writes a known BMP into a temporary folder and points MAINDIR there. Results are judged by
 * elapsed time, frame counts, and pixels of both the back buffer and the presented frame. The
 * second call depends on what the first left behind, such as its start time or a click, so the
 * order matters.
 */
#include <string>
#include <vector>

#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfonts.h"
#include "quelso2/qsaveimg.h"
#include "quelso2/qtitle.h"
#include "tests/support/temp_dir.h"
#include "tests/tkframe/frame_fixture.h"

namespace {

// Half sizes are cut to whole numbers: (301 - 1) / 2 = 150 and (200 - 1) / 2 = 99, which puts the
// top left corner at (169, 140).
constexpr MZINTEGER kPicW = 301, kPicH = 200;
// Where a 301 x 200 picture is centred on the 640 x 480 back buffer.
constexpr MZINTEGER kPicX = 319 - 150, kPicY = 239 - 99;

class TitleScreen : public ToolkitFrame {
 protected:
  void SetUp() override {
    ToolkitFrame::SetUp();
    ASSERT_TRUE(home_.ok());
    saved_maindir_ = MAINDIR;
    // MAINDIR is global, so the old value is kept and put back in TearDown.
    MAINDIR = MZSTRING(home_.internal());
    message_window_log().clear();
    // The picture: bright, with every pixel telling its place.
    TIMAGE* pic = new TIMAGE(kPicW, kPicH);
    // Red stays within 100 to 249 and green within 80 to 229, so no picture pixel can be mistaken
    // for the black surround.
    for (MZINTEGER y = 0; y < kPicH; ++y)
      for (MZINTEGER x = 0; x < kPicW; ++x) pic->PUTPIXEL(x, y, pic->RGB(uint8_t(100 + x % 150), uint8_t(80 + y % 150), 200));
    SAVEMYIMAGE(pic, MZSTRING(home_.internal() + "title.bmp"));
    delete pic;
  }
  void TearDown() override {
    MAINDIR = saved_maindir_;
    ToolkitFrame::TearDown();
  }
  // Repeats the formula used in SetUp, packed as red, green, blue: (0, 10) gives 100, 90, 200.
  static uint32_t picture_pixel(MZINTEGER x, MZINTEGER y) {
    return uint32_t(100 + x % 150) << 16 | uint32_t(80 + y % 150) << 8 | 200;
  }
  static uint32_t back_pixel(int x, int y) { return VIDEO123->GETPIXEL(x, y) & 0xFFFFFF; }
  // Samples every 7th row and 5th column and stops at the first mismatch, so a wrong picture
  // yields one failure instead of thousands.
  static bool picture_shown_sharp() {
    for (MZINTEGER y = 0; y < kPicH; y += 7)
      for (MZINTEGER x = 0; x < kPicW; x += 5)
        if (back_pixel(kPicX + x, kPicY + y) != picture_pixel(x, y)) {
          ADD_FAILURE() << x << "," << y << " " << std::hex << back_pixel(kPicX + x, kPicY + y) << " want "
                        << picture_pixel(x, y);
          return false;
        }
    return true;
  }
  // Checks the presented frame as well, since a black back buffer that was not shown would leave
  // the picture visible.
  static bool all_black() {
    for (int y = 0; y < 480; y += 3)
      for (int x = 0; x < 640; x += 3)
        if (back_pixel(x, y) != 0 || frame_pixel(x, y) != 0) return false;
    return true;
  }

  TempDir home_;
  MZSTRING saved_maindir_;
};

}  // namespace

TEST_F(TitleScreen, RevealTakesItsSecondThenShowsThePictureCentredWithTheNotice) {
  const long long start_frames = frames();
  const double start = platform::seconds();
  DISPLAYTITLESCREEN(3, 0, "title.bmp");
  const double took = platform::seconds() - start;
  EXPECT_GE(took, 1.0);
  EXPECT_LT(took, 1.2);
  EXPECT_GE(frames() - start_frames, 55);
  EXPECT_TRUE(picture_shown_sharp());
  // Centred by the integer rule: the odd width puts the left edge at 169.
  EXPECT_EQ(back_pixel(kPicX - 1, kPicY + 10), 0u);
  EXPECT_EQ(back_pixel(kPicX, kPicY + 10), picture_pixel(0, 10));
  EXPECT_EQ(back_pixel(kPicX + kPicW, kPicY + 10), 0u);
  // The notice box in the bottom-right corner, presented.
  EXPECT_EQ(back_pixel(640 - 160, 480 - 20), 0x50'82'96u);
  EXPECT_EQ(frame_pixel(639, 479), 0x50'82'96u);
  // Column 479 is still black, so the box begins exactly at 480.
  EXPECT_EQ(back_pixel(640 - 161, 479), 0u);
  EXPECT_EQ(QMPT, -1);  // the pointer stays hidden
  EXPECT_TRUE(message_window_log().empty());
}

TEST_F(TitleScreen, ClosingWaitCountsTheLoadingTimeAndTheFadeEndsBlack) {
  DISPLAYTITLESCREEN(3, 0, "title.bmp");
  // Of the 3 seconds, the reveal used 1 and this pause uses another, leaving 1 for the closing
  // call to wait.
  platform::sleep_ms(1000);  // loading
  const double start = platform::seconds();
  // The picture darkens frame by frame: watch one of its pixels.
  platform::null::keep_frames(true);
  DISPLAYTITLESCREEN(3, 1, "title.bmp");
  const double took = platform::seconds() - start;
  // About 1 s left of the 3 (the reveal's second and the loading counted), then 1.6 s of fade.
  EXPECT_NEAR(took, 1.0 + 1.6, 0.15);
  EXPECT_TRUE(all_black());
  EXPECT_EQ(QMPT, 99);
  std::vector<int> greens;
  // Picks pixel (50, 50) of the picture from each 640-wide frame; its green starts at 80 + 50 =
  // 130.
  for (const std::vector<uint32_t>& f : platform::null::kept_frames())
    greens.push_back(int((f[size_t(kPicY + 50) * 640 + size_t(kPicX + 50)] >> 8) & 255));
  platform::null::keep_frames(false);
  ASSERT_GT(greens.size(), 60u);
  EXPECT_EQ(greens.front(), 80 + 50);
  // Equal neighbours are allowed, because the picture stands still during the wait before the
  // fade.
  for (size_t i = 1; i < greens.size(); ++i) EXPECT_LE(greens[i], greens[i - 1]) << "frame " << i;
  EXPECT_EQ(greens.back(), 0);
}

TEST_F(TitleScreen, AClickDuringTheRevealShowsThePictureAtOnceAndSkipsTheClosingWait) {
  script(
      "frame 5\n"
      "MouseDown x=100 y=100 button=1 buttons=1\n"
      "MouseUp x=100 y=100 button=1\n");
  const long long start_frames = frames();
  DISPLAYTITLESCREEN(3, 0, "title.bmp");
  // An undisturbed reveal takes at least 55 frames, so staying under 15 shows that the click on
  // frame 5 cut it short.
  EXPECT_LT(frames() - start_frames, 15);
  EXPECT_TRUE(picture_shown_sharp());
  // Nothing cleared the click: the closing call neither waits nor fades.
  const double start = platform::seconds();
  DISPLAYTITLESCREEN(3, 1, "title.bmp");
  EXPECT_LT(platform::seconds() - start, 0.1);
  EXPECT_TRUE(all_black());
}

TEST_F(TitleScreen, AMissingPictureIsReportedOnceAndDrawsNothing) {
  // A colour other than black, so that clearing the screen would also change the snapshot.
  VIDEO123->CLS(VIDEO123->RGB(1, 2, 3));
  const std::vector<uint8_t> before = snapshot();
  // A "/" in the name shows literally in the message.
  DISPLAYTITLESCREEN(3, 0, "no/title.bmp");
  DISPLAYTITLESCREEN(3, 1, "no/title.bmp");
  // One entry after both calls: the closing call must stay silent about the same missing picture.
  ASSERT_EQ(message_window_log().size(), 1u);
  const std::string& text = message_window_log()[0];
  EXPECT_EQ(text.find("/hError/nThere was an error while loading the title screen/n "), 0u) << text;
  EXPECT_NE(text.find("no//title.bmp/nPlease re-install the software."), std::string::npos) << text;
  EXPECT_NE(text.find(FORMESSAGE(MAINDIR).str()), std::string::npos) << text;
  EXPECT_EQ(snapshot(), before);
  // Still -1 after the closing call, whereas a normal closing sets 99.
  EXPECT_EQ(QMPT, -1);
}

TEST_F(TitleScreen, AScreenRequestEndsTheRevealAndTheFade) {
  QREBOOT = -1;
  const double start = platform::seconds();
  DISPLAYTITLESCREEN(3, 0, "title.bmp");
  DISPLAYTITLESCREEN(3, 1, "title.bmp");
  // Both calls together must finish in 0.2 s, although the reveal alone normally takes a full
  // second.
  EXPECT_LT(platform::seconds() - start, 0.2);
}
