// Presenting frames: drawn pixels reach the platform, the footprint decides what is copied, locks survive.
#include <vector>

#include "tests/video/video_fixture.h"

namespace {

struct PresentCase {
  const char* name;
  MZINTEGER flags;
};

class PresentModes : public VideoTest, public ::testing::WithParamInterface<PresentCase> {};

TEST_P(PresentModes, PixelsDrawnIntoTheScreenAppearInThePresentedFrame) {
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, GetParam().flags), MZ_OK);
  TVIDEO* v = VIDEO();
  // Taken after opening, so a frame shown by the open itself would not be counted as the present
  // under test.
  const long long frames = platform::null::frame_count();
  VIDEOLOCK();
  v->CLS(v->RGB(0, 0, 128));                          // hardware fill of the whole screen
  // BAR includes its far corner: column 199 is yellow and column 200 still shows the blue fill.
  // The checks below read one pixel on each side of that edge.
  v->BAR(100, 50, 199, 59, v->RGB(255, 255, 0));      // hardware fill of a rectangle
  v->PUTPIXEL(639, 479, v->RGB(255, 0, 0));           // the last pixel, through the lock
  v->LINE(0, 479, 9, 470, v->RGB(0, 255, 0));
  TIMAGE* tile = new TIMAGE(8, 8);                    // a same-format paste
  tile->CLS(tile->RGB(1, 2, 3));
  // The 8 x 8 tile covers 300 to 307 both ways, so (307, 307) has its colour and (308, 308) does
  // not. PASTE copies the pixels at once, which is why the tile can be deleted before the present.
  tile->PASTE(v, 300, 300);
  delete tile;
  // The present runs while the lock is still held, so it has to cope with a mapped surface.
  VIDEOUPDATE();
  VIDEOUNLOCK();
  EXPECT_EQ(platform::null::frame_count(), frames + 1);
  int w = 0, h = 0;
  frame_size(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(frame_pixel(0, 0), 0x000080u);
  EXPECT_EQ(frame_pixel(100, 50), 0xFFFF00u);
  EXPECT_EQ(frame_pixel(199, 59), 0xFFFF00u);
  EXPECT_EQ(frame_pixel(200, 59), 0x000080u);
  EXPECT_EQ(frame_pixel(639, 479), 0xFF0000u);
  EXPECT_EQ(frame_pixel(9, 470), 0x00FF00u);
  EXPECT_EQ(frame_pixel(307, 307), 0x010203u);
  EXPECT_EQ(frame_pixel(308, 308), 0x000080u);
}

// One expected picture serves all the modes: flags may change the way pixels travel to the
// platform, but not which ones arrive.
INSTANTIATE_TEST_SUITE_P(Video, PresentModes,
                         ::testing::Values(PresentCase{"windowed", kGameWindowed},
                                           PresentCase{"fullscreen", kGameFullScreen},
                                           PresentCase{"fullscreen_buffered", kGameFullScreen | VIDEO_BUFFER},
                                           PresentCase{"fullscreen_copy", kGameFullScreen | VIDEO_BUFFER | VIDEO_BUFFER_COPY},
                                           PresentCase{"fullscreen_smart", kGameFullScreen | VIDEO_OPTIMAL},
                                           PresentCase{"windowed_smart", kGameWindowed | VIDEO_OPTIMAL},
                                           PresentCase{"novsync", kGameWindowed | VIDEO_NOVSYNC}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTest, LockCountsSurviveThePresentAndTheLastUnlockUnmaps) {
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameWindowed), MZ_OK);
  TVIDEO* v = VIDEO();
  EXPECT_EQ(v->pixels(), nullptr) << "unlocked: nothing mapped";
  EXPECT_FALSE(v->GETDISPLAYLOCK());
  v->LOCK();
  v->LOCK();
  EXPECT_NE(v->pixels(), nullptr);
  EXPECT_TRUE(v->GETDISPLAYLOCK());
  // The present must give back both locks it found. The checks after it ask for the same count and
  // for some mapping, not for the same address, so they do not promise that an old pixel pointer
  // stays valid.
  VIDEOUPDATE();
  EXPECT_EQ(v->MYLOCKCOUNT, 2);
  EXPECT_TRUE(v->MYIMAGEFLAGS & IMAGE_LOCKED);
  EXPECT_NE(v->pixels(), nullptr);
  v->UNLOCK();
  EXPECT_NE(v->pixels(), nullptr);
  v->UNLOCK();
  EXPECT_EQ(v->pixels(), nullptr);
  EXPECT_FALSE(v->MYIMAGEFLAGS & IMAGE_LOCKED);
  // One unlock too many keeps the count at 0.
  v->UNLOCK();
  // If the count fell to -1, the next LOCK would bring it to 0 and its caller would hold a lock
  // that does not count as one.
  EXPECT_EQ(v->MYLOCKCOUNT, 0);
  // Drawing through PUTPIXEL without a lock goes nowhere rather than astray.
  v->PUTPIXEL(5, 5, v->RGB(255, 255, 255));
  VIDEOUPDATE();
  EXPECT_EQ(frame_pixel(5, 5), 0u);
  // Uncounted locks map and unmap whatever the count.
  FORCE_VIDEOLOCK();
  EXPECT_NE(v->pixels(), nullptr);
  // FORCE_VIDEOLOCK maps the surface but leaves the count at 0, so MYLOCKCOUNT alone does not tell
  // whether pixels() is usable.
  EXPECT_EQ(v->MYLOCKCOUNT, 0);
  FORCE_VIDEOUNLOCK();
  EXPECT_EQ(v->pixels(), nullptr);
}

TEST_F(VideoTest, KeepLockedHoldsTheMappingAfterTheLastUnlock) {
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameWindowed | VIDEO_KEEP_LOCKED), MZ_OK);
  TVIDEO* v = VIDEO();
  v->LOCK();
  v->UNLOCK();
  EXPECT_EQ(v->MYLOCKCOUNT, 0);
  EXPECT_NE(v->pixels(), nullptr);
  // No lock is counted here, yet the pixel arrives because the mapping is still there. In the test
  // above the same call without a mapping drew nothing.
  v->PUTPIXEL(1, 1, v->RGB(9, 9, 9));
  VIDEOUPDATE();
  EXPECT_EQ(frame_pixel(1, 1), 0x090909u);
  // The present drops the mapping and renews it for counted locks. With a count of 0 it stays
  // down, so VIDEO_KEEP_LOCKED holds the mapping until the next present and no longer.
  EXPECT_EQ(v->pixels(), nullptr) << "no lock was held across the present";
}

TEST_F(VideoTest, FillsWhileLockedKeepTheMappingValid) {
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameFullScreen), MZ_OK);
  TVIDEO* v = VIDEO();
  VIDEOLOCK();
  // The region includes both corners, so 10 and 19 turn white while 9 and 20 stay black.
  v->CLIPREGION(10, 10, 19, 19);
  v->BAR(0, 0, 639, 479, v->RGB(255, 255, 255));  // clipped to the clip region
  v->BAR(30, 30, 20, 40, v->RGB(255, 0, 0));      // inverted: nothing
  // The fills happen while the screen is locked, and the caller's mapping has to be there again
  // afterwards, or the PUTPIXEL below would go nowhere.
  EXPECT_NE(v->pixels(), nullptr);
  v->PUTPIXEL(15, 15, v->RGB(0, 0, 255));
  VIDEOUNLOCK();
  VIDEOUPDATE();
  EXPECT_EQ(frame_pixel(9, 9), 0u);
  EXPECT_EQ(frame_pixel(10, 10), 0xFFFFFFu);
  EXPECT_EQ(frame_pixel(19, 19), 0xFFFFFFu);
  EXPECT_EQ(frame_pixel(20, 20), 0u);
  EXPECT_EQ(frame_pixel(15, 15), 0x0000FFu);
  EXPECT_EQ(frame_pixel(25, 35), 0u);
}

// ------------------------------------------------------------ the footprint

// A windowed screen with the footprint: only the recorded spans are copied.
class SmartWindow : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameWindowed | VIDEO_BUFFER | VIDEO_BUFFER_SMART), MZ_OK);
    v = VIDEO();
    ASSERT_TRUE(v->MYIMAGEFLAGS & IMAGE_FOOTPRINT);
    VIDEOUPDATE();  // the whole screen starts dirty; this frame clears it
    // Recording starts after the first present, so the copy of the whole dirty screen stays out of
    // the log and the tests can count blits from zero.
    ddraw_record_blits(true);
  }
  void TearDown() override {
    // The recording switch lives outside this object, so it is turned off here or it would carry
    // on into later tests.
    ddraw_record_blits(false);
    VideoTest::TearDown();
  }
  // Writes a pixel into the surface without telling the footprint.
  void sneak_pixel(int x, int y, uint32_t value) {
    VIDEOLOCK();
    // Storing through DIRECTPTR skips the toolkit's drawing calls, and those are what record into
    // the footprint. The 4 is the pixel size of the 32-bit screen opened in SetUp.
    TIMAGE::store_pixel(v->DIRECTPTR(x, y), 4, value);
    VIDEOUNLOCK();
  }
  // Draws a pixel as the toolkit does, through the lock; the footprint records it.
  void draw_pixel(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    VIDEOLOCK();
    v->PUTPIXEL(x, y, v->RGB(r, g, b));
    VIDEOUNLOCK();
  }
  // Set in SetUp once the screen is open. The video layer owns the screen, so the tests use this
  // pointer and do not delete it.
  TVIDEO* v = nullptr;
};

TEST_F(SmartWindow, OnlyRecordedSpansAreCopiedToTheWindow) {
  sneak_pixel(50, 100, 0xABCDEF);
  draw_pixel(60, 200, 0x12, 0x34, 0x56);
  VIDEOUPDATE();
  EXPECT_EQ(frame_pixel(60, 200), 0x123456u);
  EXPECT_EQ(frame_pixel(50, 100), 0u) << "a change the footprint does not record is not copied";
  ASSERT_EQ(ddraw_blit_log().size(), 1u);
  const DdrawBlit b = ddraw_blit_log()[0];
  EXPECT_TRUE(b.to_window);
  // Blit edges leave out their far side, so the single pixel (60, 200) is logged as 60 to 61 by
  // 200 to 201.
  EXPECT_EQ(b.x1, 60);
  EXPECT_EQ(b.y1, 200);
  EXPECT_EQ(b.x2, 61);
  EXPECT_EQ(b.y2, 201);
  // The footprint was cleared: the next frame copies nothing; a forced
  // redraw copies everything, the hidden pixel included.
  ddraw_clear_blit_log();
  VIDEOUPDATE();
  EXPECT_TRUE(ddraw_blit_log().empty());
  // Marks the whole screen for copying. The present then makes one blit of 640 x 480, and the
  // sneaked pixel comes along with it.
  VIDEOFORCE();
  VIDEOUPDATE();
  ASSERT_EQ(ddraw_blit_log().size(), 1u);
  EXPECT_EQ(ddraw_blit_log()[0].x2, 640);
  EXPECT_EQ(ddraw_blit_log()[0].y2, 480);
  EXPECT_EQ(frame_pixel(50, 100), 0xABCDEFu);
}

TEST_F(SmartWindow, RowsWithTheSameSpanMergeIntoOneCopy) {
  struct Case {
    const char* name;
    std::vector<TFOOTPRINTROW> rows;  // rows 0.. of the footprint; the rest clean
    // Footprint ends are inclusive and blit ends exclusive, so the row {1, 3} becomes a blit from
    // 1 to 4. The log holds spans as they were recorded: {-50, 5000} is expected as -50 to 5001,
    // with no clipping at that point.
    std::vector<DdrawBlit> blits;
  } cases[] = {
      {"one rectangle", {}, {}},
      {"alternating spans", {{1, 3}, {2, 4}, {1, 3}}, {{true, 1, 0, 4, 1}, {true, 2, 1, 5, 2}, {true, 1, 2, 4, 3}}},
      {"clean gap splits", {{7, 8}, {9, 8}, {7, 8}}, {{true, 7, 0, 9, 1}, {true, 7, 2, 9, 3}}},
      {"spans beyond the image are clipped", {{-50, 5000}}, {{true, -50, 0, 5001, 1}}},
  };
  // A clean row has its start beyond its end, here {640, 0}, and {9, 8} in the gap case is clean
  // for the same reason. This case is filled in at run time because it needs the screen's width.
  cases[0].rows.assign(20, TFOOTPRINTROW{v->MYWIDTH, 0});
  // Ten equal rows must become one copy: {5, 99} on rows 10 to 19 gives 5 to 100 by 10 to 20.
  // Equal rows that do not touch are not joined, as rows 0 and 2 of the alternating case show.
  for (int y = 10; y < 20; y++) cases[0].rows[size_t(y)] = {5, 99};
  cases[0].blits = {{true, 5, 10, 100, 20}};
  for (const Case& c : cases) {
    // Cleaning first matters because a case sets just its first rows; leftovers from the case
    // before would add blits.
    v->FOOTPRINTCLEAR();
    TFOOTPRINTROW* rows = v->footprint_rows();
    for (size_t y = 0; y < c.rows.size(); y++) rows[y] = c.rows[y];
    ddraw_clear_blit_log();
    VIDEOUPDATE();
    const auto& log = ddraw_blit_log();
    // This has to be an ASSERT, since the loop below indexes c.blits by the log's length.
    ASSERT_EQ(log.size(), c.blits.size()) << c.name;
    for (size_t i = 0; i < log.size(); i++) {
      EXPECT_EQ(log[i].x1, c.blits[i].x1) << c.name << " " << i;
      EXPECT_EQ(log[i].y1, c.blits[i].y1) << c.name << " " << i;
      EXPECT_EQ(log[i].x2, c.blits[i].x2) << c.name << " " << i;
      EXPECT_EQ(log[i].y2, c.blits[i].y2) << c.name << " " << i;
    }
  }
}

TEST_F(SmartWindow, TheWindowKeepsWhatAPresentLeavesOut) {
  VIDEOLOCK();
  v->BAR(0, 10, 639, 10, v->RGB(0, 0, 200));
  VIDEOUNLOCK();
  VIDEOUPDATE();
  EXPECT_EQ(frame_pixel(5, 10), 0x0000C8u);
  // Row 10 changes unseen by the footprint; row 300 changes and is recorded.
  sneak_pixel(5, 10, 0x777777);
  draw_pixel(7, 300, 0, 90, 0);
  VIDEOUPDATE();
  EXPECT_EQ(frame_pixel(7, 300), 0x005A00u);
  EXPECT_EQ(frame_pixel(5, 10), 0x0000C8u) << "the shown row stays as it was shown";
  EXPECT_EQ(frame_pixel(6, 10), 0x0000C8u);
  // Nothing changed: a frame is still shown, and it is the same picture.
  const long long frames = platform::null::frame_count();
  // With a clean footprint no span is copied to the window, but a frame still goes to the
  // platform, so the frame count rises by one.
  VIDEOUPDATE();
  EXPECT_EQ(platform::null::frame_count(), frames + 1);
  EXPECT_EQ(frame_pixel(7, 300), 0x005A00u);
  EXPECT_EQ(frame_pixel(6, 10), 0x0000C8u);
}

TEST_F(VideoTest, ShallowScreensArePresentedInTheirExactColours) {
  struct Case {
    MZINTEGER depth;
    uint32_t stored;  // the raw pixel in the screen's format
    // For 16 bits, 0x8410 holds 16, 32 and 16 in its channels; repeating the top bits makes them
    // 0x84, 0x82 and 0x84. The 8-bit values come from a palette and do not follow that rule: 0x24
    // holds 1 in both red and green, yet shows as 0x24 and 0x25.
    uint32_t shown;   // as the platform gets it
  } cases[] = {
      // 5-6-5: each channel widened by repeating its top bits.
      {16, 0x0000, 0x000000}, {16, 0xFFFF, 0xFFFFFF}, {16, 0xF800, 0xFF0000}, {16, 0x07E0, 0x00FF00},
      {16, 0x001F, 0x0000FF}, {16, 0x0821, 0x080408}, {16, 0x8410, 0x848284}, {16, 0x7BEF, 0x7B7D7B},
      {16, 0x0020, 0x000400}, {16, 0x0100, 0x002000}, {16, 0x0400, 0x008200}, {16, 0x00E0, 0x001C00},
      // 8-8-8 in three bytes.
      {24, 0x123456, 0x123456}, {24, 0xFF0001, 0xFF0001},
      // 3-3-2 through the palette.
      {8, 0x00, 0x000000}, {8, 0xFF, 0xFFFFFF}, {8, 0x24, 0x242500}, {8, 0xE3, 0xFF00FF}, {8, 0x1C, 0x00FF00},
  };
  use_modes({{640, 480, 32, 60}, {640, 480, 24, 60}, {640, 480, 16, 60}, {640, 480, 8, 60}});
  for (MZINTEGER buffered : {0, VIDEO_BUFFER}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.depth << "-bit, stored " << std::hex << c.stored << ", buffered "
                                      << buffered);
      ASSERT_EQ(OPENGRAPHICS(640, 480, c.depth, 0x3000 | buffered), MZ_OK);
      TVIDEO* v = VIDEO();
      // The raw values below are written at this depth's pixel size, so with another depth the
      // remaining checks would mean nothing.
      ASSERT_EQ(v->MYDEPTH, c.depth);
      VIDEOLOCK();
      // Steps of 213 give x = 0, 213, 426 and 639, which takes in both ends of the last row. In
      // three-byte pixels x = 213 starts at byte 639 of the row, so an odd offset is covered as
      // well.
      for (MZINTEGER x = 0; x < 640; x += 213) TIMAGE::store_pixel(v->DIRECTPTR(x, 479), v->MYPIXELSIZE, c.stored);
      VIDEOUNLOCK();
      VIDEOUPDATE();
      for (MZINTEGER x = 0; x < 640; x += 213) EXPECT_EQ(frame_pixel(x, 479), c.shown) << x;
      // The neighbour of the first stored pixel stays black, so a store of 1, 2 or 3 bytes did not
      // spill into it.
      EXPECT_EQ(frame_pixel(1, 479), 0u);
      CLOSEGRAPHICS();
    }
  }
}

TEST_F(VideoTest, FlippingKeepsTheBackBufferLevelOnlyWhenAskedTo) {
  struct Case {
    const char* name;
    MZINTEGER flags;
    // False in the flip case: the page with the pixel is shown first, drawing moves on to the
    // other page, which is still black, and the second present shows that one. Copying back brings
    // the new page level, so the pixel stays.
    bool second_frame_shows_pixel;
  } cases[] = {
      // Without a copy back the back buffer holds the frame before last.
      {"flip only", VIDEO_BUFFER, false},
      {"copy back", VIDEO_BUFFER | VIDEO_BUFFER_COPY, true},
      {"footprint copy back", VIDEO_BUFFER | VIDEO_BUFFER_SMART, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(OPENGRAPHICS(640, 480, 32, c.flags), MZ_OK);
    VIDEOUPDATE();  // both pages black
    VIDEOLOCK();
    VIDEO()->PUTPIXEL(3, 4, VIDEO()->RGB(200, 100, 50));
    VIDEOUNLOCK();
    VIDEOUPDATE();
    EXPECT_EQ(frame_pixel(3, 4), 0xC86432u) << c.name;
    VIDEOUPDATE();  // nothing drawn: the other page is shown
    // Compares two truth values, so a pixel that shows up where it should not fails the test just
    // as a missing one does.
    EXPECT_EQ(frame_pixel(3, 4) == 0xC86432u, c.second_frame_shows_pixel) << c.name;
    CLOSEGRAPHICS();
  }
}

TEST_F(VideoTest, WaitingForTheRetraceFollowsTheNoVsyncFlag) {
  for (MZINTEGER extra : {0, VIDEO_NOVSYNC}) {
    for (MZINTEGER base : {kGameWindowed, kGameFullScreen, kGameFullScreen | VIDEO_BUFFER}) {
      ASSERT_EQ(OPENGRAPHICS(640, 480, 32, base | extra), MZ_OK);
      const double before = platform::seconds();
      // The first wait may be short, as it can start anywhere between two retraces, so six
      // presents are sure of just five full periods: 5/60 s, about 0.083 s. The limit without
      // waiting is 0.05 s, so no time can satisfy both branches.
      for (int i = 0; i < 6; i++) VIDEOUPDATE();
      const double spent = platform::seconds() - before;
      if (extra)
        EXPECT_LT(spent, 0.05) << std::hex << base;
      else
        EXPECT_GT(spent, 5 / 60.0) << std::hex << base;
      CLOSEGRAPHICS();
    }
  }
}

// ------------------------------------------------------------ lost surfaces

TEST_F(VideoTest, LostSurfacesAreRestoredAndTheNextFrameIsWhole) {
  for (MZINTEGER flags : {kGameWindowed, kGameFullScreen, kGameFullScreen | VIDEO_BUFFER}) {
    ASSERT_EQ(OPENGRAPHICS(640, 480, 32, flags), MZ_OK);
    ddraw_lose_surfaces();
    // The frame after the loss: whatever it shows, the one after is right.
    for (int frame = 0; frame < 2; frame++) {
      VIDEOLOCK();
      // Each round paints the whole picture again, so the second frame depends on nothing drawn
      // before the loss.
      VIDEO()->CLS(VIDEO()->RGB(0, 0, 0));
      VIDEO()->PUTPIXEL(7, 7, VIDEO()->RGB(0, 255, 255));
      VIDEOUNLOCK();
      VIDEOUPDATE();
    }
    EXPECT_EQ(frame_pixel(7, 7), 0x00FFFFu) << std::hex << flags;
    CLOSEGRAPHICS();
  }
}

TEST_F(VideoTest, ALostSurfaceInTheFootprintCopyIsRaised) {
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameWindowed | VIDEO_BUFFER | VIDEO_BUFFER_SMART), MZ_OK);
  ddraw_lose_surfaces();
  // The modes in the test above recover from a loss, but here the error reaches the caller. No
  // frame has been presented yet, so the whole screen is still dirty and the present does have
  // something to copy.
  EXPECT_MZ_ERROR(VIDEOUPDATE(), DDERR_SURFACELOST);
  // Drawing into a lost surface maps nothing.
  VIDEOLOCK();
  // Holding a lock does not promise memory to write to: on a lost surface pixels() stays null
  // until the surface is restored.
  EXPECT_EQ(VIDEO()->pixels(), nullptr);
  VIDEOUNLOCK();
}

// ------------------------------------------------------------ callbacks

TEST_F(VideoTest, AWindowClosedDuringThePresentClosesGraphicsSafely) {
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameWindowed), MZ_OK);
  EXPECT_EQ(WINSHELL_ONCLOSE, CLOSEGRAPHICSDXSTUB);
  std::string error;
  ASSERT_TRUE(platform::null::load_script_text("frame 0\nClose\n", &error)) << error;
  // The lock is held on purpose, so the close request arrives in the middle of a present on a
  // locked screen.
  VIDEOLOCK();
  VIDEO()->PUTPIXEL(1, 1, VIDEO()->RGB(255, 255, 255));
  VIDEOUPDATE();  // its pump delivers the close request
  EXPECT_FALSE(VIDEOACTIVE());
  EXPECT_FALSE(DXDRAWOPEN()) << "no new driver was made after the close";
  EXPECT_EQ(DEFAULTIMAGE, nullptr);
  // This pairs with the lock taken above, but the screen it belonged to is gone by now, so the
  // call has to do nothing.
  VIDEOUNLOCK();
}

TEST_F(VideoTest, AnAlertClosesGraphicsFirst) {
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameFullScreen), MZ_OK);
  // Opening installs the hooks and closing clears them. A hook left in place after the alert would
  // let its caller reach a screen that no longer exists.
  EXPECT_EQ(HOOK_MZ8GRAPH_UPDATE, VIDEOUPDATE);
  WINSHELL_ALERTBOX("Brellies", "Something happened", nullptr);
  EXPECT_FALSE(VIDEOACTIVE());
  EXPECT_EQ(HOOK_MZ8GRAPH_UNLOCK, nullptr);
}

}  // namespace
