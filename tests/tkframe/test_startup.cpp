// Toolkit start-up, re-initialisation and shutdown on the null backend.
#include <filesystem>
#include <fstream>

#include "mz8suite/mz8timer.h"
#include "mz8suite/reg.h"
#include "quelso2/dotsets.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qrandom.h"
#include "quelso2/qsound.h"
#include "quelso2/qstrlist.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/tkframe/frame_fixture.h"

namespace {

// The table keeps the address of a toolkit colour variable, not its value, because the table is
// constant while start-up and reset change the variable. A test therefore reads the colour as it
// stands at that moment.
struct NamedColour {
  const char* name;
  const TCOLOUR* value;
  uint8_t r, g, b;
};

// Channels are given as red, green, blue. Rows with unequal red and blue, such as QRED and QBLUE,
// catch a swapped channel order, which the grey rows would let through.
const NamedColour kColours[] = {
    {"QBLACK", &QBLACK, 0, 0, 0},
    {"QWHITE", &QWHITE, 255, 255, 255},
    {"QRED", &QRED, 255, 0, 0},
    {"QBLUE", &QBLUE, 0, 0, 255},
    {"QYELLOW", &QYELLOW, 255, 255, 0},
    {"DESKTOPCOLOR", &DESKTOPCOLOR, 230, 230, 220},
    {"MESSAGETEXTCOLOR", &MESSAGETEXTCOLOR, 0, 0, 0},
    {"QCOLOR", &QCOLOR, 0, 0, 0},
    {"WINDOWBORDERDARKCOLOUR", &WINDOWBORDERDARKCOLOUR, 110, 110, 110},
    {"MENUBORDERDARKCOLOUR", &MENUBORDERDARKCOLOUR, 150, 150, 150},
    {"OKCOLOR", &OKCOLOR, 230, 255, 220},
    {"CANCELCOLOR", &CANCELCOLOR, 255, 230, 220},
    {"CLOSECOLOR", &CLOSECOLOR, 245, 230, 200},
    {"QMENUTEXTCOLOR", &QMENUTEXTCOLOR, 50, 50, 50},
    {"QMENUTEXTCOLORDISABLED", &QMENUTEXTCOLORDISABLED, 130, 130, 130},
    {"SCROLLCOLOR1", &SCROLLCOLOR1, 235, 235, 225},
    {"SCROLLCOLOR2", &SCROLLCOLOR2, 200, 200, 225},
    {"INACTIVETINTCOLOR", &INACTIVETINTCOLOR, 100, 150, 200},
};

// The toolkit has been started before the body runs, so the body only reads what that left.
// Pointers are checked with ASSERT before their fields are read, since a null one would otherwise
// crash the test program.
TEST_F(ToolkitFrame, StartUpMakesScreenSizedBuffersAndPresentsOnce) {
  EXPECT_TRUE(INIT2COMPLETE);
  ASSERT_NE(VIDEO123, nullptr);
  ASSERT_NE(VIDEO1234, nullptr);
  EXPECT_EQ(VIDEO123->MYWIDTH, 640);
  EXPECT_EQ(VIDEO123->MYHEIGHT, 480);
  EXPECT_EQ(VIDEO1234->MYWIDTH, 640);
  EXPECT_EQ(VIDEO1234->MYHEIGHT, 480);
  EXPECT_EQ(VIDEO123->MYDEPTH, VIDEO()->MYDEPTH);
  EXPECT_EQ(QVIDEO123, VIDEO123);
  EXPECT_EQ(BPP, 32);
  ASSERT_NE(_BACK1, nullptr);
  EXPECT_EQ(_BACK1->MYWIDTH, 640);
  EXPECT_EQ(_BACK1->MYHEIGHT, 480);
  EXPECT_FALSE(_BACK1USED);
  // The start-up ends with one frame, and so one present.
  EXPECT_EQ(frames(), frames_before_start + 1);
  EXPECT_EQ(VIDEO123BUGCOUNTER, 1);
  // A centred progress box.
  ASSERT_NE(PROGRESSIMAGE, nullptr);
  EXPECT_EQ(PROGRESSIMAGE->MYWIDTH, 640);
  EXPECT_EQ(PROGRESSIMAGE->MYHEIGHT, 20);
  // The 300 by 100 box is centred on the 640 by 480 screen: (640 - 300) / 2 = 170 and (480 - 100)
  // / 2 = 190.
  EXPECT_EQ(PROGRESSX, 170);
  EXPECT_EQ(PROGRESSY, 190);
  EXPECT_EQ(PROGRESSW, 300);
  EXPECT_EQ(PROGRESSH, 100);
  EXPECT_NE(TTFONTCURRENT, 0u);
  EXPECT_TRUE(runtime_error_log().empty());
}

TEST_F(ToolkitFrame, NamedColoursAndMasksDescribeTheBackBuffer) {
  for (const NamedColour& c : kColours) {
    // Packing the expected channels with the buffer's own RGB checks the format; unpacking the
    // variable afterwards also catches a wrong channel order that both sides share.
    EXPECT_EQ(*c.value, VIDEO123->RGB(c.r, c.g, c.b)) << c.name;
    EXPECT_EQ(red_of(*c.value), c.r) << c.name;
    EXPECT_EQ(green_of(*c.value), c.g) << c.name;
    EXPECT_EQ(blue_of(*c.value), c.b) << c.name;
  }
  EXPECT_EQ(QGWHITE, 255u);
  // Masks and shifts have to describe one layout: 0xFF shifted left by 16 is 0xFF0000, the red
  // mask, and green and blue follow with 8 and 0.
  EXPECT_EQ(RMASK, 0xFF0000u);
  EXPECT_EQ(GMASK, 0x00FF00u);
  EXPECT_EQ(BMASK, 0x0000FFu);
  EXPECT_EQ(RCSHIFT, 16);
  EXPECT_EQ(GCSHIFT, 8);
  EXPECT_EQ(BCSHIFT, 0);
}

TEST_F(ToolkitFrame, ModuleInitialisationGivesTimersObjectsAndAFixedDitherMap) {
  for (TTIMER* t : {LASTVIDEO123UPDATETIME, SCROLLTIMER, DROPDOWNTIMER, PROGRESSTIMER, BUTTONTIMER, TTIPTIMERTIME,
                    CURCOUNTTIME, BROWSERTIMER, KEYTIMER, MARKERCOLORTIMER}) {
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->MYSTARTED);
  }
  ASSERT_NE(EDITDOTS, nullptr);
  ASSERT_NE(PATHSTRLIST, nullptr);
  EXPECT_EQ(PATHSTRLIST->STRN, 0);
  EXPECT_EQ(IMAGEWND.EXTENSION.str(), "*");
  EXPECT_EQ(IMAGEWND.JPGCOMPRESSION, 80);
  EXPECT_EQ(IMAGEWND.BROWSETYPE, 0);
  EXPECT_EQ(IMAGEWND.X, 10);
  EXPECT_EQ(IMAGEWND.Y, 30);
  // XX and YY are inclusive corners: 10 + 500 - 1 = 509 and 30 + 400 - 1 = 429.
  EXPECT_EQ(IMAGEWND.XX, 509);
  EXPECT_EQ(IMAGEWND.YY, 429);
  EXPECT_EQ(IMAGEWND.W, 500);
  EXPECT_EQ(IMAGEWND.H, 400);
  EXPECT_EQ(XORRECTX1, FRAME_OFF);
  EXPECT_EQ(HMIRRORX1, OVERLAY_OFF);
  EXPECT_EQ(FULLSCREEN, 1);
  EXPECT_EQ(USEMYHEAD, 1);

  // A copy is needed because QUELSO2_INIT below runs over the same RANDMAP; comparing the array
  // with itself would prove nothing.
  std::vector<uint8_t> first(RANDMAP, RANDMAP + RANDMAP_SIZE);
  bool varied = false;
  for (uint8_t v : first) {
    EXPECT_LT(v, 8);
    varied |= v != first[0];
  }
  EXPECT_TRUE(varied);
  // The program seeds its generator later; a new run draws the same map.
  RANDOMIZE();
  (void)RANDOM(1000);
  RANDSEED = 0;  // as at the start of a run
  QUELSO2_INIT();
  EXPECT_EQ(std::vector<uint8_t>(RANDMAP, RANDMAP + RANDMAP_SIZE), first);
}

// BRELLIES_SEED is read as the input scripts' numbers are, decimal or 0x hexadecimal, to the
// generator's whole range: a leading zero is no octal, the top seed is not cut.
TEST_F(ToolkitFrame, AFixedSeedIsReadInDecimalOrHexadecimal) {
  const struct {
    const char* text;
    uint32_t seed;
  } cases[] = {{"0", 0u}, {"20261215", 20261215u}, {"010", 10u}, {"0x10", 16u}, {"4294967295", 4294967295u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ::setenv("BRELLIES_SEED", c.text, 1);
    // No case expects 1, so a RANDOMIZE that left the seed untouched would fail throughout, the
    // case for "0" included.
    RANDSEED = 1;
    RANDOMIZE();
    EXPECT_EQ(RANDSEED, c.seed);
  }
  ::unsetenv("BRELLIES_SEED");
}

TEST_F(ToolkitFrame, TheToolkitsResetLeavesNothingOfARunBehind) {
  // Dirties variables of several kinds, for example TINTVAL with 40 where the reset must give 0,
  // so that one the reset skipped would show.
  TINTVAL = 40;
  PROCESSDONTUPDATEVIDEO123 = true;
  XORRECTX1 = 5;
  MARKERCOLORRR = 99;
  TOGGLEFULLSCREENP = [] {};
  QUELSOPROCESS();
  quelso2_reset();
  mz8suite_reset();
  EXPECT_FALSE(INIT2COMPLETE);
  EXPECT_EQ(VIDEO123, nullptr);
  EXPECT_EQ(VIDEO1234, nullptr);
  EXPECT_EQ(_BACK1, nullptr);
  EXPECT_EQ(LASTVIDEO123UPDATETIME, nullptr);
  EXPECT_EQ(MARKERCOLORTIMER, nullptr);
  EXPECT_EQ(TINTVAL, 0);
  EXPECT_EQ(VIDEO123BUGCOUNTER, 0);
  EXPECT_FALSE(PROCESSDONTUPDATEVIDEO123);
  EXPECT_EQ(XORRECTX1, FRAME_OFF);
  EXPECT_EQ(MARKERCOLORRR, 0.0);
  EXPECT_EQ(TOGGLEFULLSCREENP, nullptr);
  EXPECT_EQ(QBLACK, 0u);
}

TEST_F(ToolkitFrame, ASecondStartUpIsReportedAndGoesOn) {
  INITQUELSO();
  std::string log;
  for (const std::string& line : runtime_error_log()) log += line + "\n";
  // The start-up goes on: the click is loaded again over the one the slot holds.
  ASSERT_EQ(runtime_error_log().size(), 2u) << log;
  // The flag is reported before the sound, in the order the start-up meets them. The "/n" is a
  // slash and a letter in the text, not a line break.
  EXPECT_EQ(runtime_error_log()[0], "InitQuelso/ninit2complete = TRUE");
  EXPECT_EQ(runtime_error_log()[1], "loadSound/nsnd[-1]<>NIL");
  EXPECT_NE(SND[-1], nullptr);
  EXPECT_TRUE(INIT2COMPLETE);
}

TEST_F(ToolkitFrame, ReinitialisationAtTheSameModeKeepsTheBuffersAndTheirPixels) {
  // The addresses show that the same objects survive. An equal address could also come from a
  // buffer freed and made again in the same place, so the pixels are compared too.
  TIMAGE* back = VIDEO123;
  TIMAGE* saved = _BACK1;
  draw_pattern();
  const auto before = snapshot();
  DONTCREATEWINDOW = true;
  CLOSEGRAPHICS();
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kWindowedFlags), MZ_OK);
  DONTCREATEWINDOW = false;
  REINITQUELSO();
  EXPECT_TRUE(INIT2COMPLETE);
  EXPECT_EQ(VIDEO123, back);
  EXPECT_EQ(_BACK1, saved);
  EXPECT_EQ(QVIDEO123, VIDEO123);
  EXPECT_TRUE(snapshot() == before);
  EXPECT_NE(QIMAGE[1], nullptr) << "the built-in images stay at the same depth";
}

TEST_F(ToolkitFrame, ReinitialisationAtANewSizeRemakesTheBuffersGrey90) {
  DONTCREATEWINDOW = true;
  CLOSEGRAPHICS();
  RESX = 800;
  RESY = 600;
  ASSERT_EQ(OPENGRAPHICS(800, 600, 32, kWindowedFlags), MZ_OK);
  DONTCREATEWINDOW = false;
  REINITQUELSO();
  ASSERT_EQ(VIDEO123->MYWIDTH, 800);
  EXPECT_EQ(VIDEO123->MYHEIGHT, 600);
  EXPECT_EQ(VIDEO1234->MYWIDTH, 800);
  EXPECT_EQ(VIDEO1234->MYHEIGHT, 600);
  EXPECT_EQ(QVIDEO123, VIDEO123);
  EXPECT_EQ(VIDEO123->GETPIXEL(0, 0) & 0xFFFFFF, VIDEO123->RGB(90, 90, 90) & 0xFFFFFF);
  // This corner lies outside the old 640 by 480 area, so it shows that the fill covers the new
  // size.
  EXPECT_EQ(VIDEO123->GETPIXEL(799, 599) & 0xFFFFFF, VIDEO123->RGB(90, 90, 90) & 0xFFFFFF);
  EXPECT_EQ(_BACK1->MYWIDTH, 800);
  EXPECT_EQ(_BACK1->MYHEIGHT, 600);
  EXPECT_EQ(PROGRESSX, 250);
  EXPECT_EQ(PROGRESSY, 250);
  EXPECT_EQ(frame_pixel(799, 599), 0x5A5A5Au) << "the re-initialisation ends with a frame";
}

TEST_F(ToolkitFrame, MyClsFillsOnlyTheClipRectangle) {
  VIDEO123->CLS(QBLACK);
  // Both corners belong to the region: x 10 to 30 and y 20 to 40. So (30, 40) turns red while (31,
  // 40) and (10, 41) stay black.
  VIDEO123->CLIPREGION(10, 20, 30, 40);
  MYCLS(VIDEO123, QRED);
  VIDEO123->CLIPREGION(0, 0, 639, 479);
  EXPECT_EQ(VIDEO123->GETPIXEL(10, 20), QRED);
  EXPECT_EQ(VIDEO123->GETPIXEL(30, 40), QRED);
  EXPECT_EQ(VIDEO123->GETPIXEL(9, 20), QBLACK);
  EXPECT_EQ(VIDEO123->GETPIXEL(31, 40), QBLACK);
  EXPECT_EQ(VIDEO123->GETPIXEL(10, 41), QBLACK);
}

// ------------------------------------------------------------ the end of the program

class ToolkitEnd : public ToolkitFrame {
 protected:
  void SetUp() override {
    ToolkitFrame::SetUp();
    MAINDIR = MZSTRING(dir.internal());
    std::filesystem::create_directories(std::filesystem::path(dir.host()) / "error");
    std::ofstream(stop_file()) << "x";
    // Without a marker to begin with, the later checks that it is gone would pass even if nothing
    // had removed it.
    ASSERT_TRUE(std::filesystem::exists(stop_file()));
  }
  std::string stop_file() const { return (std::filesystem::path(dir.host()) / "error" / "stop.f").string(); }
  TempDir dir;
};

TEST_F(ToolkitEnd, MyHaltRemovesTheStopMarkerAndExitsWithZero) {
  // MYHALT ends its process, so it runs in a child and the parent judges the exit code and the
  // folder. Code 99 would mean that it returned.
  ChildResult r = run_in_child([] {
    MYHALT();
    std::_Exit(99);  // not reached
  });
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(stop_file()));
}

TEST_F(ToolkitEnd, MyHaltWithoutAStopMarkerStillExitsWithZero) {
  std::filesystem::remove(stop_file());
  ChildResult r = run_in_child([] { MYHALT(); });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(ToolkitEnd, ShutdownPresentsClosesTheScreenAndHalts) {
  ChildResult r = run_in_child([] {
    const long long before = platform::null::frame_count();
    // Any value but 0 will do: the hook below demands that the shutdown has cleared it.
    QREBOOT = 3;
    // The process's end is caught to look at what the shutdown left.
    platform::set_exit_hook([before](int code) {
      // Its present, and the frame of the wait for the mouse buttons.
      const bool presented = platform::null::frame_count() == before + 2;
      // The child can report only through its exit code: 0 when every condition holds, otherwise
      // 40 plus the code the shutdown gave. A plain exit with a failed condition thus arrives as
      // 40.
      std::_Exit(code == 0 && presented && !VIDEOACTIVE() && QREBOOT == 0 ? 0 : 40 + code);
    });
    EXITQUELSO();
  });
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(stop_file()));
}

TEST_F(ToolkitEnd, ShutdownWaitsForTheMouseButtonToBeReleased) {
  script("frame 0\nMouseDown x=5 y=5 button=1 buttons=1\nframe 4\nMouseUp x=5 y=5 button=1\n");
  QUELSOPROCESS();
  // The frame above must have latched the press; with no button held, the shutdown would have
  // nothing to wait for and the test would prove nothing.
  ASSERT_NE(QMB, 0);
  ChildResult r = run_in_child([] {
    platform::set_exit_hook([](int code) {
      // Frames ran until the release arrived in frame 4, then one more latched it.
      std::_Exit(code == 0 && QMB == 0 && platform::null::frame_count() >= 5 ? 0 : 40 + code);
    });
    EXITQUELSO();
  });
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(ToolkitEnd, ShutdownWithoutAScreenSkipsThePresentAndStillEnds) {
  // Closed before the child is run, so the shutdown finds no screen and the frame count has to
  // stay as it was.
  CLOSEGRAPHICS();
  ChildResult r = run_in_child([] {
    const long long before = platform::null::frame_count();
    platform::set_exit_hook([before](int code) {
      std::_Exit(code == 0 && platform::null::frame_count() == before ? 0 : 40 + code);
    });
    EXITQUELSO();
  });
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(stop_file()));
}

}  // namespace
