// The display driver on its own: modes and surfaces, the palette, pixel formats, fills and its errors.
#include <string>

#include "tests/video/video_fixture.h"

namespace {

// Exercises the display driver below the video layer, through the single object that DXDRAW hands
// out. OPENMODE and OPENWINDOWED make the surfaces, and the tests then read the driver's fields to
// see which surface is drawn on, how its pixels are laid out and what is left after closing or
// failing. The fixture fetches the driver once in SetUp. A test that changes the platform's modes
// or finalises the driver has to fetch it again.
class Driver : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    dd = DXDRAW();
  }
  TDIRECTDRAW* dd = nullptr;
};

TEST_F(Driver, EightBitModesCarryThe332Palette) {
  dd->OPENMODE(640, 480, 8, false);
  ASSERT_NE(dd->HPALETTE, nullptr);
  struct Entry {
    int index;
    // The index holds three bits of red, three of green and two of blue. 0x24 is 001 001 00, the
    // first step of red and green, and gives 36 and 37: the two ramps are not the same.
    uint8_t r, g, b;
  } entries[] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {0xE0, 255, 0, 0}, {0x1C, 0, 255, 0},
                 {0x03, 0, 0, 255}, {0x24, 36, 37, 0}};
  for (const Entry& e : entries) {
    const TDDPALETTEENTRY& p = dd->HPALETTE->ENTRIES[e.index];
    EXPECT_EQ(p.RED, e.r) << e.index;
    EXPECT_EQ(p.GREEN, e.g) << e.index;
    EXPECT_EQ(p.BLUE, e.b) << e.index;
  }
  const int greens[8] = {0, 37, 74, 111, 148, 181, 222, 255};
  // Green sits in bits 2 to 4, so shifting the step by two leaves red and blue at zero. Step 3 is
  // entry 12, with a green of 111.
  for (int g = 0; g < 8; g++) EXPECT_EQ(dd->HPALETTE->ENTRIES[g << 2].GREEN, greens[g]) << g;
  // A mode deeper than 8 bits has no palette, so the one from the mode before must be gone.
  dd->OPENMODE(640, 480, 16, true);
  EXPECT_EQ(dd->HPALETTE, nullptr);
}

TEST_F(Driver, ColourInfoDescribesEachDepth) {
  // The pitch is the width times the bytes per pixel, 640 * 2 = 1280 at 16 bits. Each colour has a
  // position and a size in bits: 16-bit red is 5 bits from bit 11, above 6 of green and 5 of blue.
  struct Case {
    MZINTEGER bpp;
    MZINTEGER pitch;
    uint8_t rp, rs, gp, gs, bp, bs;
  } cases[] = {{32, 2560, 16, 8, 8, 8, 0, 8},
               {24, 1920, 16, 8, 8, 8, 0, 8},
               {16, 1280, 11, 5, 5, 6, 0, 5},
               {8, 640, 5, 3, 2, 3, 0, 2}};
  for (const Case& c : cases) {
    dd->OPENMODE(640, 480, c.bpp, true);
    MZINTEGER bpl = -1, bpp = -1;
    // No case expects 99, so an output that the call leaves alone is noticed.
    uint8_t rp = 99, rs = 99, gp = 99, gs = 99, bp = 99, bs = 99;
    dd->COLOURINFO(bpl, bpp, rp, rs, gp, gs, bp, bs);
    EXPECT_EQ(bpp, c.bpp);
    EXPECT_EQ(bpl, c.pitch) << c.bpp;
    EXPECT_EQ(rp, c.rp);
    EXPECT_EQ(rs, c.rs);
    EXPECT_EQ(gp, c.gp);
    EXPECT_EQ(gs, c.gs);
    EXPECT_EQ(bp, c.bp);
    EXPECT_EQ(bs, c.bs) << c.bpp;
  }
}

TEST_F(Driver, FullScreenSurfacesFollowTheBufferingAndASecondOpenReplacesTheFirst) {
  // The last argument asks for buffering. With it, drawing goes to a back surface attached to the
  // primary one; without it, straight to the primary.
  dd->OPENMODE(640, 480, 32, true);
  EXPECT_TRUE(dd->MODEFULLSCREEN);
  ASSERT_NE(dd->HBACKSURFACE, nullptr);
  EXPECT_EQ(dd->HDRAWSURFACE, dd->HBACKSURFACE);
  EXPECT_EQ(dd->HPRIMARYSURFACE->ATTACHED, dd->HBACKSURFACE);
  dd->OPENMODE(800, 600, 16, false);
  EXPECT_EQ(dd->HBACKSURFACE, nullptr);
  EXPECT_EQ(dd->HDRAWSURFACE, dd->HPRIMARYSURFACE);
  EXPECT_EQ(dd->HPRIMARYSURFACE->WIDTH, 800);
  EXPECT_EQ(dd->MODEBPP, 16);
  EXPECT_TRUE(platform::window_fullscreen());
}

TEST_F(Driver, WindowedDrawsIntoADesktopSizedClearedSurface) {
  use_modes({{1920, 1080, 32, 60}});
  // The driver is fetched again after the change of modes, so that the test does not go on with
  // the earlier pointer.
  dd = DXDRAW();
  dd->OPENWINDOWED(640, 480);
  EXPECT_FALSE(dd->MODEFULLSCREEN);
  EXPECT_TRUE(dd->MODEBUFFER);
  EXPECT_EQ(dd->MODEBPP, 32);
  ASSERT_NE(dd->HBACKSURFACE, nullptr);
  // The surface takes the desktop's size and not the 640 x 480 asked for.
  EXPECT_EQ(dd->HBACKSURFACE->WIDTH, 1920);
  EXPECT_EQ(dd->HBACKSURFACE->HEIGHT, 1080);
  EXPECT_EQ(dd->HDRAWSURFACE, dd->HBACKSURFACE);
  EXPECT_NE(dd->HCLIPPER, nullptr);
  // Gathered into one flag, since a check for each byte of a 1920 x 1080 surface would be millions
  // of checks.
  bool all_zero = true;
  for (uint8_t b : dd->HBACKSURFACE->PIXELS) all_zero = all_zero && b == 0;
  EXPECT_TRUE(all_zero);
  EXPECT_FALSE(platform::window_fullscreen());
  dd->CLOSEMODE();
  EXPECT_EQ(dd->HPRIMARYSURFACE, nullptr);
  EXPECT_EQ(dd->HBACKSURFACE, nullptr);
  EXPECT_EQ(dd->HCLIPPER, nullptr);
  EXPECT_FALSE(dd->BGRAPHICMODE);
}

TEST_F(Driver, FillsClipToTheSurfaceAndKeepTheLockState) {
  dd->OPENMODE(64, 32, 32, false);
  dd->FX_BAR(10, 0, 5, 5, 0xFFFFFF);  // inverted: nothing, lock state untouched
  EXPECT_FALSE(dd->BSURFACELOCKED);
  dd->LOCK();
  ASSERT_TRUE(dd->BSURFACELOCKED);
  // The corners are inclusive: after clipping, the bottom of 1 fills rows 0 and 1. With 64 pixels
  // a row, index 63 + 64 is the last pixel filled and 2 * 64 the first one left alone.
  dd->FX_BAR(-10, -10, 1000, 1, 0x123456);
  EXPECT_TRUE(dd->BSURFACELOCKED) << "relocked after the fill";
  ASSERT_NE(dd->DDRAWSURFACEPTR, nullptr);
  // The pointer is read after the fill, which unlocks and locks the surface again, and it is good
  // only until UNLOCK.
  const auto* px = static_cast<const uint32_t*>(dd->DDRAWSURFACEPTR);
  EXPECT_EQ(px[0], 0x123456u);
  EXPECT_EQ(px[63 + 64], 0x123456u);
  EXPECT_EQ(px[2 * 64], 0u);
  dd->UNLOCK();
  EXPECT_EQ(dd->DDRAWSURFACEPTR, nullptr);
}

TEST_F(Driver, FailuresCarryTheirTextAndResultCode) {
  try {
    dd->OPENMODE(640, 480, 15, false);
    FAIL() << "no error";
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_EQ(e.MZERRORCODE, DDERR_INVALIDMODE);
    const std::string msg = e.what();
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text. The size check after it asks for some description behind the dash, whatever its
    // wording.
    EXPECT_EQ(msg.rfind("SetDisplayMode(640x480x15) Failed\nCode: $88760078 - ", 0), 0u) << msg;
    EXPECT_GT(msg.size(), std::string("SetDisplayMode(640x480x15) Failed\nCode: $88760078 - ").size());
  }
  // A failed open must not leave the driver believing that a mode is set.
  EXPECT_FALSE(dd->BGRAPHICMODE);
  EXPECT_MZ_ERROR(dd->OPENWINDOWED(0, 480), DDERR_OUTOFMEMORY);
  // Through the video layer a driver failure keeps its code and leaves no screen.
  EXPECT_MZ_ERROR(OPENGRAPHICS(0, 480, 32, kGameWindowed), DDERR_OUTOFMEMORY);
  EXPECT_FALSE(VIDEOACTIVE());
  EXPECT_EQ(DEFAULTIMAGE, nullptr);
}

TEST_F(Driver, OffScreenSurfacesAreMadeInTheDisplaysFormat) {
  dd->OPENMODE(320, 200, 16, false);
  TDDSURFACE* s = dd->CREATESURFACE(33, 7);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->BPP, 16);
  // A row of 33 pixels at 2 bytes takes 66 bytes, and rows are padded to a multiple of 4, so the
  // pitch is at least 68.
  EXPECT_EQ(s->PITCH % 4, 0);
  EXPECT_GE(s->PITCH, 66);
  // The caller owns an off-screen surface and deletes it.
  delete s;
  // A size that cannot be made gives null here, while a failed mode throws.
  EXPECT_EQ(dd->CREATESURFACE(0, 7), nullptr);
  EXPECT_EQ(dd->CREATESURFACE(100000, 7), nullptr);
}

TEST_F(Driver, FinalisingReleasesEverythingAndForgetsTheSingleton) {
  dd->OPENMODE(640, 480, 32, true);
  EXPECT_TRUE(DXDRAWOPEN());
  DXDRAWFINALISE();
  EXPECT_FALSE(DXDRAWOPEN());
  // The old pointer in dd is not used past this point. DXDRAW makes a new driver, initialised but
  // with no mode open.
  TDIRECTDRAW* fresh = DXDRAW();
  EXPECT_TRUE(fresh->BINITIALISED);
  EXPECT_FALSE(fresh->BGRAPHICMODE);
}

}  // namespace
