// Blending: tint, translucent copy, alpha tint and alpha texture, against values
// worked out from the blend formulas.
#include <gtest/gtest.h>

#include <memory>

#include "image_fixture.h"

namespace {

using Blend = ImageTest;

// Each case tints the middle pixel of a three-pixel row, so a write that spills to either side
// shows up as a neighbour that is no longer zero. The colour gets the weight opacity + 1 and the
// old pixel 255 - opacity, which add up to 256 and so match the shift by 8.
TEST_F(Blend, TintOfSinglePixelsByHand) {
  struct Case {
    const PixelFormat& format;
    uint32_t pixel;  // stored value before
    TCOLOUR col;
    TALPHAPIXEL opacity;
    uint32_t after;
  };
  const Case cases[] = {
      // (0 * 127 + 255 * 129) >> 8 = 128; the top byte stays.
      {kTrue32, 0x5A000000, CWHITE, 128, 0x5A808080},
      // (255 * 127) >> 8 = 126
      {kTrue32, 0x00FFFFFF, CBLACK, 128, 0x007E7E7E},
      // (16 * 191 + 255 * 65) >> 8 = 76, (32 * 191) >> 8 = 23, (48 * 191) >> 8 = 35
      {kTrue32, 0x00102030, 0x01FF0000, 64, 0x004C1723},
      // red (31 * 254) >> 8 = 30, green (63 * 254) >> 8 = 62, blue 30
      {k565, 0xFFFF, CBLACK, 1, 0xF7DE},
      {k555, 0x7FFF, CBLACK, 1, 0x7BDE},
      {k555, 0x8000, CWHITE, 255, 0x7FFF},  // 255: a plain fill
      {kTrue24, 0xFFFFFF, CBLACK, 128, 0x7E7E7E},
      {k332, 0xFF, CBLACK, 128, 0x6D},  // red 7 -> 3, green 7 -> 3, blue 3 -> 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format.name << " " << std::hex << c.pixel << " " << c.col);
    std::unique_ptr<TIMAGE> img(make_image(c.format, 3, 1));
    // Written raw, so that bits outside the colour channels can be set too, such as the top byte
    // 0x5A or bit 15 in the 5-5-5 format.
    set_raw_pixel(img.get(), 1, 0, c.pixel);
    img->TINT(1, 0, 1, 0, c.col, c.opacity);
    EXPECT_EQ(raw_pixel(img.get(), 1, 0), c.after);
    EXPECT_EQ(raw_pixel(img.get(), 0, 0), 0u);
    EXPECT_EQ(raw_pixel(img.get(), 2, 0), 0u);
  }
}

// (dst * (255 - a) + col * (a + 1)) >> 8 on each channel.
uint8_t tinted(uint8_t dst, uint8_t col, unsigned a) { return uint8_t((dst * (255 - a) + col * (a + 1)) >> 8); }

TEST_F(Blend, TintOverRectanglesOfEveryShape) {
  // Widths that leave remainders in the four-pixel steps, a narrowed clip, and
  // rows that do not fill the pitch.
  for (auto [x1, x2] : {std::pair{0, 36}, std::pair{3, 8}, std::pair{5, 5}, std::pair{-4, 40}}) {
    SCOPED_TRACE(testing::Message() << x1 << ".." << x2);
    std::unique_ptr<TIMAGE> img(new TIMAGE(37, 6));
    // The top byte differs from pixel to pixel, so a tint that overwrote or mixed it would be
    // noticed.
    for (MZINTEGER y = 0; y < 6; y++)
      for (MZINTEGER x = 0; x < 37; x++) 
        set_raw_pixel(img.get(), x, y, (uint32_t(x * 7 + y) << 24) | (uint32_t(x * 1234567 + y * 98765) & 0xFFFFFF));
    std::unique_ptr<TIMAGE> before(TIMAGE::DUPLICATE(img.get()));
    img->CLIPREGION(0, 1, 36, 4);
    // The rectangle asks for rows 0 to 5, but the clip lets only 1 to 4 through. The widths tinted
    // are 37, 6 and 1 pixels, and 37 again once -4 to 40 is cut to the image.
    img->TINT(x1, 0, x2, 5, img->RGB(250, 40, 130), 77);
    for (MZINTEGER y = 0; y < 6; y++)
      for (MZINTEGER x = 0; x < 37; x++) {
        uint32_t b = raw_pixel(before.get(), x, y), a = raw_pixel(img.get(), x, y);
        if (y < 1 || y > 4 || x < x1 || x > x2) {
          ASSERT_EQ(a, b) << x << "," << y;
          continue;
        }
        // The expected value is built channel by channel from the copy taken before the tint, with
        // the old top byte put back unchanged.
        uint32_t want = (b & 0xFF000000u) | uint32_t(tinted(uint8_t(b >> 16), 250, 77)) << 16 |
                        uint32_t(tinted(uint8_t(b >> 8), 40, 77)) << 8 | tinted(uint8_t(b), 130, 77);
        ASSERT_EQ(a, want) << x << "," << y;
      }
  }
}

TEST_F(Blend, TintEndsAndFootprint) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(10, 4));
  img->CLS(img->RGB(10, 20, 30));
  img->SETFLAG(IMAGE_FOOTPRINT, true);
  img->FOOTPRINTCLEAR();
  // Opacity 0 must leave both the pixels and the footprint alone, although the formula would still
  // give the colour a weight of 1.
  img->TINT(0, 0, 9, 3, CWHITE, 0);
  EXPECT_EQ(img->GETPIXEL(5, 2), img->RGB(10, 20, 30));
  // A left edge equal to the width, 10, is how an unmarked row reads.
  EXPECT_EQ(img->footprint_rows()[2].X1, 10);  // nothing marked
  img->TINT(2, 1, 4, 1, CWHITE, 255);
  std::unique_ptr<TIMAGE> bar(new TIMAGE(10, 4));
  bar->CLS(bar->RGB(10, 20, 30));
  bar->BAR(2, 1, 4, 1, CWHITE);
  // Comparing the whole buffer shows that opacity 255 stores the same bytes as BAR, including
  // those outside the colour channels.
  EXPECT_EQ(std::memcmp(img->pixels(), bar->pixels(), size_t(img->MYTOTALSIZE)), 0);
  // The footprint records the clipped area: x from -3 becomes 0, and rows 2 to 9 become 2 and 3.
  img->TINT(-3, 2, 6, 9, CBLACK, 100);
  EXPECT_EQ(img->footprint_rows()[2].X1, 0);
  EXPECT_EQ(img->footprint_rows()[3].X2, 6);
}

TEST_F(Blend, TranslucentCopy) {
  for (const PixelFormat& f : {kTrue32, k565, kTrue24}) {
    SCOPED_TRACE(f.name);
    std::unique_ptr<TIMAGE> src(make_image(f, 7, 3)), dst(make_image(f, 9, 5));
    src->CLS(src->RGB(255, 255, 255));
    // The key colour sits at source (2, 1), which the copy to (1, 1) would place at (3, 2).
    src->PUTPIXEL(2, 1, src->RGB(0, 0, 0));
    src->TRANSPARENT = src->RGB(0, 0, 0);
    src->SETFLAG(IMAGE_TRANSPARENT, true);
    dst->CLS(dst->RGB(0, 0, 0));
    src->TRANSLUCENT(0, 0, 6, 2, dst.get(), 1, 1, 128);
    // (255 * 128) >> 8 = 127 per channel, taken in the format's own bits.
    uint32_t r = dst->MYPALETTE->REDFIELD.MASK, g = dst->MYPALETTE->GREENFIELD.MASK, b = dst->MYPALETTE->BLUEFIELD.MASK;
    // Scaling the mask and masking again drops the fraction within each field: red in 5-6-5 goes
    // from 0xF800 to 0x7C00 and then 0x7800, which is 15 of 31.
    uint32_t half = (((r * 128) >> 8) & r) | (((g * 128) >> 8) & g) | (((b * 128) >> 8) & b);
    // The mask leaves out the top byte of 32-bit pixels, which the blend does not touch.
    EXPECT_EQ(raw_pixel(dst.get(), 1, 1) & 0xFFFFFF, half);
    EXPECT_EQ(raw_pixel(dst.get(), 7, 3) & 0xFFFFFF, half);
    EXPECT_EQ(dst->GETPIXEL(3, 2), dst->RGB(0, 0, 0));  // transparent source pixel
    EXPECT_EQ(dst->GETPIXEL(0, 0), dst->RGB(0, 0, 0));
    EXPECT_EQ(dst->GETPIXEL(8, 4), dst->RGB(0, 0, 0));
  }
  {
    std::unique_ptr<TIMAGE> src(new TIMAGE(2, 1)), dst(new TIMAGE(2, 1));
    set_raw_pixel(src.get(), 0, 0, 0x00FFFFFF);
    set_raw_pixel(dst.get(), 0, 0, 0x77000000);
    src->TRANSLUCENT(0, 0, 1, 0, dst.get(), 0, 0, 128);
    EXPECT_EQ(raw_pixel(dst.get(), 0, 0), 0x777F7F7Fu);  // the destination's top byte stays
    src->TRANSLUCENT(0, 0, 1, 0, dst.get(), 0, 0, 0);
    EXPECT_EQ(raw_pixel(dst.get(), 0, 0), 0x777F7F7Fu);
    // Opacity 255 is a plain copy, so here the source's top byte, 0x00, does replace 0x77.
    src->TRANSLUCENT(0, 0, 1, 0, dst.get(), 0, 0, 255);
    EXPECT_EQ(raw_pixel(dst.get(), 0, 0), 0x00FFFFFFu);
  }
}

TEST_F(Blend, TranslucentCopyClipsAndConvertsBetweenFormats) {
  std::unique_ptr<TIMAGE> src(new TIMAGE(40, 3)), dst(make_image(k565, 20, 3));
  src->CLS(src->RGB(255, 255, 255));
  dst->CLS(dst->RGB(0, 0, 0));
  // Source column 5 lands on column 0 and column 24 on 19; source rows 0 and 1 land on rows 1 and
  // 2, and the third falls outside.
  src->TRANSLUCENT(0, 0, 39, 2, dst.get(), -5, 1, 128);
  EXPECT_EQ(dst->GETPIXEL(0, 0), dst->RGB(0, 0, 0));
  EXPECT_EQ(dst->GETPIXEL(19, 2), dst->RGB(127, 127, 127));
  // Long rows in true colour: every pixel, including the last of each row.
  // The top bytes of both images play no part, and the destination's stay.
  std::unique_ptr<TIMAGE> wide(new TIMAGE(37, 2));
  wide->CLS(wide->RGB(0, 100, 200));
  for (MZINTEGER x = 0; x < 37; x++) {
    // Row 1 keeps the same colour as row 0, 0x64 being 100 and 0xC8 being 200, but gets a
    // different top byte in each pixel.
    set_raw_pixel(wide.get(), x, 1, uint32_t(x) << 24 | 0x0064C8);
    set_raw_pixel(src.get(), x, 1, 0xEE000000u | 0xFFFFFF);
  }
  src->TRANSLUCENT(0, 0, 39, 2, wide.get(), 0, 0, 64);
  for (MZINTEGER x = 0; x < 37; x++) {
    // The copy weighs the source by the opacity and the destination by 256 minus it, unlike the
    // tint, which adds 1 to the opacity. With 64 the channels come to 63, 138 and 213.
    const uint32_t want = ((255 * 64) >> 8) << 16 | ((255 * 64 + 100 * 192) >> 8) << 8 | ((255 * 64 + 200 * 192) >> 8);
    ASSERT_EQ(raw_pixel(wide.get(), x, 1), uint32_t(x) << 24 | want) << x;
    ASSERT_EQ(raw_pixel(wide.get(), x, 0), 0x01000000u | want) << x;  // filled with a type-1 colour
  }
  // Keyed in the wide rows too: every second source pixel is the key.
  src->TRANSPARENT = src->RGB(1, 2, 3);
  src->SETFLAG(IMAGE_TRANSPARENT, true);
  // Alternating keyed and plain pixels make any step that handles several pixels at once decide
  // for each one separately.
  for (MZINTEGER x = 0; x < 40; x += 2) src->PUTPIXEL(x, 0, src->RGB(1, 2, 3));
  wide->CLS(wide->RGB(0, 0, 0));
  src->TRANSLUCENT(0, 0, 39, 0, wide.get(), 0, 0, 128);
  // Odd columns hold white over black, (255 * 128) >> 8 = 127; even ones are the key and stay
  // black.
  for (MZINTEGER x = 0; x < 37; x++)
    ASSERT_EQ(wide->GETPIXEL(x, 0), x % 2 ? wide->RGB(127, 127, 127) : wide->RGB(0, 0, 0)) << x;
}

TEST_F(Blend, AlphaTintThroughMapsOfDepthOneAndEight) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(8, 4));
  const TCOLOUR bg = img->RGB(0, 0, 0), ink = img->RGB(200, 100, 0);
  img->CLS(bg);
  TALPHAMAP bits(3, 2, 1);
  bits.PUTPIXEL(1, 0, 255);
  bits.PUTPIXEL(0, 1, 255);
  // A rectangle wider and taller than the map repeats it.
  img->ALPHA_TINT(1, 0, 7, 3, &bits, ink);
  for (MZINTEGER y = 0; y < 4; y++)
    for (MZINTEGER x = 0; x < 8; x++) {
      // GETPIXEL wraps past the map's edge, so it supplies the repeated pattern: image (5, 2) asks
      // for map (4, 2), which is (1, 0) and set. Column 0 lies left of the rectangle.
      bool set = x >= 1 && bits.GETPIXEL(x - 1, y) > 0;
      ASSERT_EQ(img->GETPIXEL(x, y), set ? ink : bg) << x << "," << y;
    }

  img->CLS(img->RGB(100, 100, 100));
  TALPHAMAP cover(2, 1, 8);
  cover.PUTPIXEL(0, 0, 0);
  cover.PUTPIXEL(1, 0, 128);
  // The map is two pixels wide, so columns 0 and 2 get coverage 0, and columns 1 and 3 get 128.
  // Here the weights are the coverage and 255 minus it, without the tint's extra 1.
  img->ALPHA_TINT(0, 0, 3, 0, &cover, 0, 0, ink);
  EXPECT_EQ(img->GETPIXEL(0, 0), img->RGB(100, 100, 100));  // coverage 0 keeps the pixel
  // (200 * 128 + 100 * 127) >> 8 = 149, (100 * 128 + 100 * 127) >> 8 = 99, (100 * 127) >> 8 = 49
  EXPECT_EQ(img->GETPIXEL(1, 0), img->RGB(149, 99, 49));
  EXPECT_EQ(img->GETPIXEL(3, 0), img->RGB(149, 99, 49));
  // The map offset picks the map pixel (X - X1 + AX1, Y - Y1 + AY1).
  img->CLS(bg);
  cover.PUTPIXEL(0, 0, 255);
  cover.PUTPIXEL(1, 0, 0);
  // Offset 1 picks map pixel 1, whose coverage is 0; offset 2 below wraps round to pixel 0.
  img->ALPHA_TINT(4, 2, 4, 2, &cover, 1, 0, ink);
  EXPECT_EQ(img->GETPIXEL(4, 2), bg);
  img->ALPHA_TINT(4, 2, 4, 2, &cover, 2, 0, ink);
  // Full coverage must store the ink itself, since the formula would give (200 * 255) >> 8 = 199
  // for red.
  EXPECT_EQ(img->GETPIXEL(4, 2), ink);
  // Clipped by the image.
  img->ALPHA_TINT(-100, -100, 100, 100, &bits, ink);
  // A count of zero shows that the alpha tints, including the heavily clipped one, gave back each
  // lock they took.
  EXPECT_EQ(img->MYLOCKCOUNT, 0);
}

TEST_F(Blend, AlphaTextureTilesInDestinationSpace) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(10, 8)), tex(new TIMAGE(2, 2));
  const TCOLOUR t[4] = {tex->RGB(255, 0, 0), tex->RGB(0, 255, 0), tex->RGB(0, 0, 255), tex->RGB(255, 255, 0)};
  for (int i = 0; i < 4; i++) tex->PUTPIXEL(i % 2, i / 2, t[i]);
  TALPHAMAP full(1, 1, 1);
  full.PUTPIXEL(0, 0, 255);
  // A one-pixel map that is set covers the whole rectangle by repeating, so only the choice of
  // texture pixel is tested.
  img->ALPHA_TEXTURE(3, 5, 8, 7, &full, 0, 0, tex.get(), 0, 0);
  // The texture pixel comes from the image coordinates, not from the rectangle's corner: (3, 5)
  // takes texture (1, 1), yellow, where counting from the corner would give red.
  for (MZINTEGER y = 5; y <= 7; y++)
    for (MZINTEGER x = 3; x <= 8; x++) ASSERT_EQ(img->GETPIXEL(x, y), t[(y % 2) * 2 + x % 2]) << x << "," << y;
  // A pixel outside the rectangle still holds 0 and is read back as a colour with 1 in its top
  // byte.
  EXPECT_EQ(img->GETPIXEL(2, 5), 0x1000000u);
  // Texture offsets shift the pattern; a depth-8 map blends it.
  img->CLS(img->RGB(0, 0, 0));
  TALPHAMAP half(1, 1, 8);
  half.PUTPIXEL(0, 0, 128);
  // The offset is added before wrapping, so image (1, 1) takes texture (2, 1), which is (0, 1).
  // Half coverage over black then gives (255 * 128) >> 8 = 127.
  img->ALPHA_TEXTURE(0, 0, 3, 1, &half, 0, 0, tex.get(), 1, 0);
  EXPECT_EQ(img->GETPIXEL(0, 0), img->RGB(0, 127, 0));  // texture (1, 0)
  EXPECT_EQ(img->GETPIXEL(1, 1), img->RGB(0, 0, 127));  // texture (0, 1)
  // A null texture must raise the error for a missing image instead of being read.
  EXPECT_MZ_ERROR(img->ALPHA_TEXTURE(0, 0, 1, 1, &half, 0, 0, nullptr, 0, 0), MZERROR_TARGET_UNASSIGNED);
}

}  // namespace
