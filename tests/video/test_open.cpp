// Opening and closing the screen: sizes, depths, the default image, the depth fallback and its errors.
#include <string>

#include "tests/video/video_fixture.h"

namespace {

// Counts the nodes on TERMINATIONLIST by walking its next pointers, so an empty list gives 0. A
// test can compare two counts to see whether opening and closing a screen left an entry
// registered.
size_t termination_entries() {
  size_t n = 0;
  for (TTERMINATIONNODE* p = TERMINATIONLIST; p; p = p->next) {
    n++;
    // A node linked to itself ends the walk just as a null next does. It has been counted by then,
    // and without this test the loop would never leave it.
    if (p->next == p) break;
  }
  return n;
}

// One way to open the screen: name becomes the test's suffix, flags go to OPENGRAPHICS as they
// are, and fullscreen is the window state the platform should report afterwards.
struct OpenCase {
  const char* name;
  MZINTEGER flags;
  bool fullscreen;
};

class OpenModes : public VideoTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenModes, GivesA640x480TrueColourScreenThatIsTheDefaultImageUntilClosed) {
  const OpenCase& c = GetParam();
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, c.flags), MZ_OK);
  ASSERT_TRUE(VIDEOACTIVE());
  TVIDEO* v = VIDEO();
  EXPECT_EQ(v->MYWIDTH, 640);
  EXPECT_EQ(v->MYHEIGHT, 480);
  EXPECT_EQ(v->MYDEPTH, 32);
  EXPECT_EQ(v->MYPIXELSIZE, 4);
  EXPECT_EQ(v->DISPLAYTYPE, DISPLAYTYPE_DIRECTDRAW);
  // Opening marks the image as the screen but leaves no lock on it, so drawing code has to take
  // its own.
  EXPECT_TRUE(v->MYIMAGEFLAGS & IMAGE_ISVIDEO);
  EXPECT_FALSE(v->MYIMAGEFLAGS & IMAGE_LOCKED);
  EXPECT_EQ(DEFAULTIMAGE, v);
  EXPECT_EQ(RESX2, 640);
  EXPECT_EQ(RESY2, 480);
  EXPECT_EQ(platform::window_fullscreen(), c.fullscreen);
  // Windowed displays always present from a buffer.
  EXPECT_EQ((v->DISPLAYFLAGS & VIDEO_BUFFER) != 0, !c.fullscreen || (c.flags & VIDEO_BUFFER) != 0);

  // The game's flags ask for the cursor: it holds the blank 1 x 1 image.
  ASSERT_NE(v->CURSOR, nullptr);
  EXPECT_EQ(v->CURSOR->CANVAS, v);
  ASSERT_NE(MPT2IMAGE, nullptr);
  EXPECT_EQ(v->CURSOR->IMAGE, MPT2IMAGE);
  EXPECT_EQ(MPT2IMAGE->MYWIDTH, 1);
  EXPECT_TRUE(MPT2IMAGE->MYIMAGEFLAGS & IMAGE_TRANSPARENT);
  EXPECT_EQ(MPT2IMAGE->TRANSPARENT, v->RGB(0, 0, 0));

  // The mouse is bound to the screen and centred.
  EXPECT_EQ(MOUSE()->GETMOUSEX(), 320);
  EXPECT_EQ(MOUSE()->GETMOUSEY(), 240);

  // From here on the checks read globals and not v, because the screen v pointed to has been
  // closed.
  EXPECT_EQ(CLOSEGRAPHICS(), MZ_OK);
  EXPECT_FALSE(VIDEOACTIVE());
  EXPECT_EQ(DEFAULTIMAGE, nullptr);
  EXPECT_EQ(MPT2IMAGE, nullptr) << "the cursor's image went with the screen";
  EXPECT_FALSE(DXDRAWOPEN()) << "each display ends with its driver";
}

INSTANTIATE_TEST_SUITE_P(Video, OpenModes,
                         ::testing::Values(OpenCase{"windowed", kGameWindowed, false},
                                           OpenCase{"fullscreen", kGameFullScreen, true},
                                           OpenCase{"fullscreen_buffered", kGameFullScreen | VIDEO_BUFFER, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTest, VideoBeforeAnyScreenIsNotOpenError) {
  EXPECT_FALSE(VIDEOACTIVE());
  EXPECT_MZ_ERROR(VIDEO(), MZERROR_GRAPH_NOTOPEN);
  // The unit procedures that take the screen do nothing without one.
  EXPECT_EQ(CLOSEGRAPHICS(), MZ_OK);
  VIDEOLOCK();
  VIDEOUPDATE();
  VIDEOUNLOCK();
  FORCE_VIDEOLOCK();
  // With no screen to supply a pixel format, VIDEORGB packs its colour as GETRGB888 does.
  EXPECT_EQ(VIDEORGB(1, 2, 3), GETRGB888(1, 2, 3));
  // The fixture resets the null backend before the test, so a count of 0 means VIDEOUPDATE
  // presented nothing.
  EXPECT_EQ(platform::null::frame_count(), 0);
}

TEST_F(VideoTest, ImagesMadeAfterCloseAreTrueColourAgain) {
  // The desktop is 32-bit and 640x480 is listed at 16 bits, so the screen's depth differs from the
  // depth images have without a screen. With equal depths the two checks below could not tell the
  // cases apart.
  use_modes({{1024, 768, 32, 60}, {640, 480, 16, 60}});
  ASSERT_EQ(OPENGRAPHICS(640, 480, 16, 0x3000), MZ_OK);
  TIMAGE* during = new TIMAGE(4, 4);
  EXPECT_EQ(during->MYDEPTH, 16);
  delete during;
  CLOSEGRAPHICS();
  TIMAGE* after = new TIMAGE(4, 4);
  EXPECT_EQ(after->MYDEPTH, 32);
  delete after;
}

TEST_F(VideoTest, OpeningAgainClosesTheFirstScreen) {
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameWindowed), MZ_OK);
  TVIDEO* first = VIDEO();
  (void)first;
  // No CLOSEGRAPHICS comes in between: the second open has to take over from the first, and the
  // window flag must not carry over into the new screen's DISPLAYFLAGS.
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameFullScreen), MZ_OK);
  EXPECT_TRUE(platform::window_fullscreen());
  EXPECT_EQ(DEFAULTIMAGE, VIDEO());
  EXPECT_EQ(VIDEO()->DISPLAYFLAGS & VIDEO_DIRECTX_WINDOW, 0);
}

TEST_F(VideoTest, RepeatedOpenAndCloseKeepsNothingBehind) {
  // The baseline is taken at i == 2, after one windowed round (i = 0) and one full-screen round (i
  // = 1) have made whatever lives on. The remaining 198 rounds must leave the count where it was,
  // so even one leaked entry per open would show.
  size_t before = 0;
  for (int i = 0; i < 200; i++) {
    // The singletons made on first use (mode list, mouse, keyboard) stay registered.
    if (i == 2) before = termination_entries();
    // Odd rounds run full screen and even ones windowed, so each open also switches mode from the
    // round before.
    const MZINTEGER flags = (i % 2) ? kGameFullScreen : kGameWindowed;
    ASSERT_EQ(OPENGRAPHICS(640, 480, 32, flags), MZ_OK) << i;
    VIDEOLOCK();
    VIDEO()->BAR(10, 10, 20, 20, VIDEO()->RGB(255, 255, 255));
    VIDEOUPDATE();
    VIDEOUNLOCK();
    ASSERT_EQ(CLOSEGRAPHICS(), MZ_OK);
  }
  EXPECT_EQ(termination_entries(), before);
  EXPECT_EQ(DEFAULTIMAGE, nullptr);
  EXPECT_FALSE(DXDRAWOPEN());
}

TEST_F(VideoTest, FreeingTheScreenOrTheListDirectlyLeavesNothingDangling) {
  // As the termination list does at program end: the objects are freed
  // without CLOSEGRAPHICS.
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameFullScreen), MZ_OK);
  TVIDEO* v = VIDEO();
  // MZ8STOPTERMINATE has to come before the delete; the other way round it would be handed a freed
  // pointer. The mode list below follows the same order.
  MZ8STOPTERMINATE(v);
  delete v;
  EXPECT_FALSE(VIDEOACTIVE());
  EXPECT_EQ(DEFAULTIMAGE, nullptr);
  TVIDEOMODELIST* list = VIDEOMODELIST();
  MZ8STOPTERMINATE(list);
  delete list;
  // VIDEOMODELIST makes a new list when the old one has been freed, so the deleted pointer is not
  // handed out again. This test scripts no modes, so the 4 comes from the display the fixture
  // leaves in place.
  EXPECT_EQ(VIDEOMODELIST()->MODECOUNT(), 4) << "a fresh list after the old one was freed";
  EXPECT_EQ(OPENGRAPHICS(640, 480, 32, kGameFullScreen), MZ_OK);
}

// ------------------------------------------------------------ mode choice

struct DepthCase {
  const char* name;
  std::vector<platform::DisplayMode> modes;
  MZINTEGER bpp, flags;
  // A value other than MZ_OK also means that no screen and no default image may be left, and depth
  // is then not looked at.
  MZRESULT result;
  MZINTEGER depth;  // of the opened screen, when one opens
};

class DepthChoice : public VideoTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthChoice, PicksAsTheListAllows) {
  const DepthCase& c = GetParam();
  use_modes(c.modes);
  EXPECT_EQ(OPENGRAPHICS(640, 480, c.bpp, c.flags), c.result);
  if (c.result == MZ_OK) {
    // This must be an ASSERT: without a screen the VIDEO() calls below would raise an error
    // instead of giving a plain failure.
    ASSERT_TRUE(VIDEOACTIVE());
    EXPECT_EQ(VIDEO()->MYDEPTH, c.depth);
    EXPECT_EQ(VIDEO()->MYWIDTH, 640);
    // A frame in that depth still reaches the platform as a 32-bit picture.
    VIDEOLOCK();
    // White is full scale in each channel, so it comes back as 0xFFFFFF from 8, 16, 24 and 32 bits
    // alike. A colour in between could be rounded in the shallow depths and would need its own
    // expected value for each.
    VIDEO()->BAR(0, 0, 3, 3, VIDEO()->RGB(255, 255, 255));
    VIDEOUNLOCK();
    VIDEOUPDATE();
    EXPECT_EQ(frame_pixel(2, 2), 0xFFFFFFu);
  } else {
    EXPECT_FALSE(VIDEOACTIVE());
    EXPECT_EQ(DEFAULTIMAGE, nullptr);
  }
}

// 640x480 is listed at 16 and 24 bits, and the one 32-bit mode has another size. A request for
// 640x480x32 therefore gives 24 where the flags allow another depth, and is refused where they do
// not.
const std::vector<platform::DisplayMode> kNo32 = {{1024, 768, 16, 60}, {640, 480, 16, 60}, {640, 480, 24, 60},
                                                  {800, 600, 32, 60}};
// The first entry makes the desktop 32-bit, which is what depth 0 resolves to. 640x480x32 is
// listed twice, so the choice must also cope with a duplicate.
const std::vector<platform::DisplayMode> kMixed = {{1024, 768, 32, 60}, {640, 480, 16, 60}, {640, 480, 32, 60},
                                                   {640, 480, 8, 60}, {640, 480, 32, 60}};

// The last case opens 640x480x32 although the list holds nothing but 1024x768x16. With kNo32 the
// same request and flags are refused, because there the size is listed, but at other depths.
INSTANTIATE_TEST_SUITE_P(
    Video, DepthChoice,
    ::testing::Values(DepthCase{"fallback_takes_deepest", kNo32, 32, kGameFullScreen, MZ_OK, 24},
                      DepthCase{"no_fallback_refuses", kNo32, 32, 0x3000, MZERROR_GRAPH_UNSUPPORTED, 0},
                      DepthCase{"exact_depth", kNo32, 16, 0x3000, MZ_OK, 16},
                      DepthCase{"desktop_depth", kMixed, 0, 0x3000, MZ_OK, 32},
                      DepthCase{"eight_bit", kMixed, 8, 0x3000, MZ_OK, 8},
                      DepthCase{"game_size_always_there", {{1024, 768, 16, 60}}, 32, 0x3000, MZ_OK, 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTest, ASizeThatIsNotListedIsRefused) {
  use_modes({{1024, 768, 32, 60}});
  // These flags allow another depth, as the fallback case above shows, but they do not allow
  // another size.
  EXPECT_EQ(OPENGRAPHICS(800, 600, 32, kGameFullScreen), MZERROR_GRAPH_UNSUPPORTED);
  EXPECT_FALSE(VIDEOACTIVE());
}

TEST_F(VideoTest, HaltOnErrorRaisesTheModeAsText) {
  use_modes(kNo32);
  try {
    // Without the halt flag this refusal is a return value, as in the no_fallback_refuses case.
    // With it the same code arrives as an exception, whose text names the mode that was asked for
    // and not one from the list.
    OPENGRAPHICS(640, 480, 32, 0x3000 | VIDEO_HALT_ON_ERROR);
    FAIL() << "no error";
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_EQ(e.MZERRORCODE, MZERROR_GRAPH_UNSUPPORTED);
    EXPECT_STREQ(e.what(), "640x480x32");
  }
  EXPECT_FALSE(VIDEOACTIVE());
}

TEST_F(VideoTest, WindowedDepthDifferingWithoutAllowIsAnErrorAndNoScreen) {
  try {
    // The desktop is 32-bit and VIDEO_DEPTH_ALLOW is left out, so asking for 16 raises an error
    // even though VIDEO_HALT_ON_ERROR is not set.
    OPENGRAPHICS(640, 480, 16, VIDEO_DIRECTX_WINDOW | VIDEO_MOUSE);
    FAIL() << "no error";
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_EQ(std::string(e.what()), "bpp<>video.depth\nbpp = 16\nvideo.depth = 32");
  }
  EXPECT_FALSE(VIDEOACTIVE());
  EXPECT_EQ(DEFAULTIMAGE, nullptr);
  // With the allowance the window opens at the desktop's depth.
  ASSERT_EQ(OPENGRAPHICS(640, 480, 16, VIDEO_DIRECTX_WINDOW | VIDEO_DEPTH_ALLOW), MZ_OK);
  EXPECT_EQ(VIDEO()->MYDEPTH, 32);
}

TEST_F(VideoTest, WindowedAtTheDesktopsDepthOpensOnEveryHighColourDesktop) {
  // The window's surfaces are 32-bit whatever the desktop shows, so depth 0
  // (the desktop's) opens without the depth allowance on each of them.
  for (int desktop : {16, 24, 32}) {
    use_modes({{1280, 1024, desktop, 60}, {640, 480, desktop, 60}});
    // The allowance is taken out so that a depth mismatch would raise the error of the test above
    // and not be quietly accepted.
    const MZINTEGER strict = kGameWindowed & ~VIDEO_DEPTH_ALLOW;
    for (MZINTEGER flags : {strict, strict | VIDEO_BUFFER | VIDEO_BUFFER_SMART, MZINTEGER(VIDEO_DIRECTX_WINDOW)}) {
      SCOPED_TRACE(testing::Message() << desktop << "-bit desktop, flags " << std::hex << flags);
      ASSERT_EQ(OPENGRAPHICS(640, 480, 0, flags), MZ_OK);
      EXPECT_EQ(VIDEO()->MYDEPTH, 32);
      VIDEOLOCK();
      // The channels are small on purpose: in 5-6-5 the values 1, 2 and 3 would all drop to 0, so
      // reading back 0x010203 shows that no 16-bit surface lies on the way, even on the 16-bit
      // desktop.
      VIDEO()->PUTPIXEL(10, 10, VIDEO()->RGB(1, 2, 3));
      VIDEOUNLOCK();
      VIDEOUPDATE();
      EXPECT_EQ(frame_pixel(10, 10), 0x010203u);
      CLOSEGRAPHICS();
    }
    // Full screen, depth 0 still means the desktop's depth.
    ASSERT_EQ(OPENGRAPHICS(640, 480, 0, 0x3000), MZ_OK);
    EXPECT_EQ(VIDEO()->MYDEPTH, desktop);
    CLOSEGRAPHICS();
  }
}

TEST_F(VideoTest, WindowedOnAPaletteDesktopIsRefused) {
  use_modes({{1024, 768, 8, 60}, {640, 480, 16, 60}});
  // A window needs a desktop of more than 8 bits. The refusal comes as a raised error and leaves
  // neither a screen nor a default image.
  EXPECT_MZ_ERROR(OPENGRAPHICS(640, 480, 0, kGameWindowed), MZERROR_GRAPH_NOT8BITWINDOW);
  EXPECT_FALSE(VIDEOACTIVE());
  EXPECT_EQ(DEFAULTIMAGE, nullptr);
  // Full screen, depth 0 on such a desktop asks for 16 bits.
  ASSERT_EQ(OPENGRAPHICS(640, 480, 0, 0x3000), MZ_OK);
  EXPECT_EQ(VIDEO()->MYDEPTH, 16);
}

TEST_F(VideoTest, AWindowLargerThanTheDesktopStillDrawsInsideItsSurface) {
  use_modes({{320, 200, 32, 60}});
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameWindowed), MZ_OK);
  TDIRECTDRAW* dd = DXDRAW();
  // The desktop is 320x200, so surfaces of the desktop's size would end long before row 479. They
  // must cover the larger of the two sizes for the drawing below to stay in memory.
  EXPECT_GE(dd->MODEWIDTH, 640);
  EXPECT_GE(dd->MODEHEIGHT, 480);
  VIDEOLOCK();
  VIDEO()->BAR(0, 0, 639, 479, VIDEO()->RGB(0, 0, 255));
  VIDEO()->PUTPIXEL(639, 479, VIDEO()->RGB(255, 0, 0));
  VIDEOUNLOCK();
  VIDEOUPDATE();
  EXPECT_EQ(frame_pixel(639, 479), 0xFF0000u);
  EXPECT_EQ(frame_pixel(0, 0), 0x0000FFu);
}

TEST_F(VideoTest, FlagAdjustmentsDropWhatTheBufferingDoesNotSupport) {
  struct Case {
    // kept_mask selects the DISPLAYFLAGS bits a case is about and expected is their value after
    // opening; other bits may change freely.
    MZINTEGER flags, kept_mask, expected;
  } cases[] = {
      // Smart without a buffer is dropped, full screen and windowed alike.
      {VIDEO_BUFFER_SMART, VIDEO_BUFFER_SMART, 0},
      {VIDEO_BUFFER_SMART | VIDEO_DIRECTX_WINDOW, VIDEO_BUFFER_SMART, 0},
      // Smart wins over copy.
      {VIDEO_BUFFER | VIDEO_BUFFER_SMART | VIDEO_BUFFER_COPY, VIDEO_BUFFER_SMART | VIDEO_BUFFER_COPY,
       VIDEO_BUFFER_SMART},
      {VIDEO_BUFFER | VIDEO_BUFFER_COPY, VIDEO_BUFFER_COPY, VIDEO_BUFFER_COPY},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(OPENGRAPHICS(640, 480, 32, c.flags), MZ_OK);
    EXPECT_EQ(VIDEO()->DISPLAYFLAGS & c.kept_mask, c.expected) << std::hex << c.flags;
    // The image has a footprint exactly when the smart flag survived, so a dropped flag must not
    // leave one behind.
    EXPECT_EQ((VIDEO()->MYIMAGEFLAGS & IMAGE_FOOTPRINT) != 0, (c.expected & VIDEO_BUFFER_SMART) != 0);
    CLOSEGRAPHICS();
  }
}

}  // namespace
