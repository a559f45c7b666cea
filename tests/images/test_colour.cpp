// Colours and palettes: device values in every format, signatures, resolution of
// the colour kinds, mixing.
#include <gtest/gtest.h>

#include <memory>

#include "image_fixture.h"
#include "mz8suite/mz8color.h"

namespace {

// A palette of format F (palettes are not copyable objects).
std::unique_ptr<TPALETTE> palette_of(const PixelFormat& f) {
  // A default palette has no format yet, so set_format must run before the palette is used for
  // conversions.
  auto p = std::make_unique<TPALETTE>();
  set_format(p.get(), f);
  return p;
}

TEST(Colour, RgbAndBackAndSignatureInEveryFormat) {
  struct Case {
    const PixelFormat& format;
    // The top byte 0x01 marks a device value and the low bits hold the pixel. On 5-6-5, 255 keeps
    // 31 and 128 keeps 32, so (31 << 11) + (32 << 5) gives 0xFC00.
    TCOLOUR rgb_255_128_0;
    // Channels cut to fewer bits come back shifted up with zeros below: 31 << 3 is 248 on 5-6-5,
    // and 7 << 5 is 224 on 3-3-2.
    uint8_t r, g, b;  // COLOURRGB of that device value
    uint32_t signature;
  };
  const Case cases[] = {
      {kTrue32, 0x01FF8000, 255, 128, 0, 0x20802108},
      {kTrue24, 0x01FF8000, 255, 128, 0, 0x20802108},
      {k565, 0x0100FC00, 248, 128, 0, 0x965014C5},
      {k555, 0x01007E00, 248, 128, 0, 0x945014A5},
      {k332, 0x010000F0, 224, 128, 0, 0x4A200C62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format.name);
    auto p_holder = palette_of(c.format);
    TPALETTE& p = *p_holder;
    EXPECT_EQ(p.SIGNATURE, c.signature);
    TCOLOUR dev = p.RGB(255, 128, 0);
    EXPECT_EQ(dev, c.rgb_255_128_0);
    uint8_t r, g, b;
    p.COLOURRGB(dev, r, g, b);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(p.TRUECOLOUR(dev), GETRGB888(c.r, c.g, c.b));
    // White survives every format as full channels shifted back.
    EXPECT_EQ(p.BITMAPCOLOUR(CWHITE) | 0x1000000u, p.RGB(255, 255, 255));
  }
}

TEST(Colour, SignatureIgnoresEntriesAndDepthButNotPositions) {
  TPALETTE fresh;
  EXPECT_EQ(fresh.SIGNATURE, 0u);
  // The member stays 0 until a format is set, while the function applied to the same unset fields
  // gives a non-zero value, so the two must not be mixed.
  EXPECT_EQ(COLSIGNATURE(fresh.REDFIELD, fresh.GREENFIELD, fresh.BLUEFIELD), 0x40000000u);
  auto a_holder = palette_of(kTrue32), b_holder = palette_of(kTrue32);
  TPALETTE& a = *a_holder;
  TPALETTE& b = *b_holder;
  b.WRITECOLOUR(7, CRED);
  b.PHYSWRITE = PHYSWRITE_VGA;
  EXPECT_EQ(a.SIGNATURE, b.SIGNATURE);
  TPALETTE bgr;
  // The arguments are position and width for red, green and blue in turn. The widths match those
  // of kTrue32, so swapping the places of red and blue is enough to change the signature.
  bgr.SETDIRECTCOLOUR(0, 8, 8, 8, 16, 8);
  EXPECT_NE(a.SIGNATURE, bgr.SIGNATURE);
}

TEST(Colour, FieldValueFillsLowBitsWithZeros) {
  auto p_holder = palette_of(k565);
    TPALETTE& p = *p_holder;
  // Five bits of 31 give 31 << 3 = 248, and six bits of 63 give 63 << 2 = 252. The top bits are
  // not repeated below, so full channels stay under 255.
  EXPECT_EQ(GETFIELDVALUE(0xF800, p.REDFIELD), 248);
  EXPECT_EQ(GETFIELDVALUE(0x07E0, p.GREENFIELD), 252);
  EXPECT_EQ(GETFIELDVALUE(0x001F, p.BLUEFIELD), 248);
  TMASKFIELD none;
  EXPECT_EQ(GETFIELDVALUE(0xFFFFFF, none), 0);
}

TEST(Colour, BitmapColourResolvesEveryKind) {
  auto tc_holder = palette_of(kTrue32);
    TPALETTE& tc = *tc_holder;
  auto p565_holder = palette_of(k565);
    TPALETTE& p565 = *p565_holder;
  auto packed_holder = palette_of(k332);
    TPALETTE& packed = *packed_holder;
  struct Case {
    const char* what;
    const TPALETTE& p;
    // The top byte selects the kind: 0x00 is a palette index, 0x01 a device value, 0x02 RGB and
    // 0x04 a VGA number. VGA 0xF1 is cut to 1 and resolves like VGA 1.
    TCOLOUR in;
    // The expected result is the bare pixel, without the kind byte that RGB() and READCOLOUR() put
    // on top.
    uint32_t device;
  };
  const Case cases[] = {
      {"white on 5-6-5", p565, CWHITE, 0xFFFF},
      {"VGA 3 on true colour", tc, 0x04000003, 0x00A0A0},
      {"VGA 13 is pure magenta", tc, 0x0400000D, 0xFF00FF},
      {"VGA uses the low four bits", tc, 0x040000F1, 0x0000A0},
      {"device colour keeps its payload", tc, 0x01123456, 0x123456},
      {"rgb on true colour", tc, CORANGE, 0xDDAA33},
      {"palette entry of 3-3-2 is its index", packed, 0x00000042, 0x42},
      {"unknown type keeps its payload", tc, 0x07ABCDEF, 0xABCDEF},
  };
  for (const auto& c : cases) EXPECT_EQ(c.p.BITMAPCOLOUR(c.in), c.device) << c.what;
}

TEST(Colour, PackedPixelPaletteMapsEveryEntryToItself) {
  TPALETTE p;
  p.SETPHYSICALVGA();
  EXPECT_EQ(p.PHYSWRITE, PHYSWRITE_VGA);
  // The three bits are repeated down the byte: 100 becomes 10010010, or 0x92, and 111 becomes 255.
  EXPECT_EQ(PROPAGATE_3BITS(7), 255);
  EXPECT_EQ(PROPAGATE_3BITS(4), 0x92);
  for (int i = 0; i < 256; i++) ASSERT_EQ(p.READCOLOUR(i), 0x1000000u + i) << i;
  uint8_t r, g, b;
  // The kind byte 0 sends the value through the palette first, and entry 3 is device value 3. Its
  // two blue bits then give 3 << 6 = 192.
  p.COLOURRGB(0x00000003, r, g, b);  // palette index 3: blue 3
  EXPECT_EQ(b, 192);
}

TEST(Colour, WriteColourStoresDeviceColours) {
  auto p_holder = palette_of(k565);
    TPALETTE& p = *p_holder;
  p.WRITECOLOUR(1, CWHITE);
  p.WRITECOLOUR(2, 0x04000004);  // VGA red 0xA00000
  p.WRITECOLOUR(3, 0x01001234);
  // Entry 1 must already be written, because this colour is resolved through it.
  p.WRITECOLOUR(4, 0x00000001);  // the entry of index 1
  EXPECT_EQ(p.READCOLOUR(1), 0x0100FFFFu);
  EXPECT_EQ(p.READCOLOUR(2), p.RGB(0xA0, 0, 0));
  EXPECT_EQ(p.READCOLOUR(3), 0x01001234u);
  EXPECT_EQ(p.READCOLOUR(4), 0x0100FFFFu);
}

TEST(Colour, MimicCopiesFormatAndEntriesButNotHardwareSwitch) {
  TPALETTE src;
  src.SETPHYSICALVGA();
  TPALETTE copy;
  copy.SETMIMIC(&src);
  EXPECT_EQ(copy.SIGNATURE, src.SIGNATURE);
  // SETPHYSICALVGA turned the switch on in the source, so a plain copy of all members would fail
  // here.
  EXPECT_EQ(copy.PHYSWRITE, PHYSWRITE_NONE);
  for (int i = 0; i < 256; i++) ASSERT_EQ(copy.COLOURDATA[i], src.COLOURDATA[i]);
}

TEST(Colour, MixingDifferenceBrightnessAndXor) {
  auto p_holder = palette_of(kTrue32);
    TPALETTE& p = *p_holder;
  // Each channel is weighted and then shifted down by 8: 255 * 128 >> 8 = 127, or 0x7F.
  EXPECT_EQ(p.MIXCOLOURS(CWHITE, CBLACK, 128), 0x017F7F7Fu);
  EXPECT_EQ(p.MIXCOLOURS(CWHITE, CBLACK, 1), 0x01000000u);  // 255 >> 8
  EXPECT_EQ(p.MIXCOLOURS(CWHITE, CBLACK, 254), 0x01FDFDFDu);
  // The ends return the colours untouched, whatever their kind.
  EXPECT_EQ(p.MIXCOLOURS(CRED, 0x04000001, 0), 0x04000001u);
  // The weighting alone would give 255 * 255 >> 8 = 254, so a weight of 255 has to be a case of
  // its own to return the first colour exactly.
  EXPECT_EQ(p.MIXCOLOURS(CRED, 0x04000001, 255), CRED);
  auto p565_holder = palette_of(k565);
    TPALETTE& p565 = *p565_holder;
  EXPECT_EQ(p565.MIXCOLOURS(CWHITE, CBLACK, 128), p565.RGB(127, 127, 127));

  EXPECT_EQ(p.DIFFERENTIAL(CBLACK, CWHITE), 765);
  EXPECT_EQ(p.DIFFERENTIAL(CORANGE, CORANGE), 0);
  // The difference is the sum of the channel distances: 3 + 2 + 0 = 5. Black against white gives
  // the largest sum, 3 * 255 = 765.
  EXPECT_EQ(p.DIFFERENTIAL(p.RGB(10, 20, 30), GETRGB888(13, 18, 30)), 5);

  EXPECT_EQ(p.COLOURBRIGHTNESS(CRED), 85);
  EXPECT_EQ(p.COLOURBRIGHTNESS(CWHITE), 255);
  EXPECT_EQ(p.TRUECOLOUR(0x04000006), 0x02A05000u);

  // The channels are combined one by one: FF ^ 0F = F0, FF ^ F0 = 0F and FF ^ 00 = FF. The kind
  // byte is not part of it, so equal colours give device black and not 0.
  EXPECT_EQ(p.XORCOLOUR(CWHITE, p.RGB(0x0F, 0xF0, 0x00)), 0x01F00FFFu);
  EXPECT_EQ(p.XORCOLOUR(p.RGB(1, 2, 3), p.RGB(1, 2, 3)), 0x01000000u);
}

TEST(Colour, OversizedChannelDescriptionsStayInsideTheTables) {
  TPALETTE p;
  // Red asks for position 40 and 12 bits, which is beyond a 32-bit value and an 8-bit channel.
  // Green and blue are ordinary, so green must still come back whole.
  p.SETDIRECTCOLOUR(40, 12, 8, 8, 0, 8);
  EXPECT_LE(p.REDFIELD.BITS, 8);
  EXPECT_LE(p.REDFIELD.ROLL, 31);
  uint8_t r, g, b;
  p.COLOURRGB(p.RGB(255, 255, 255), r, g, b);
  EXPECT_EQ(g, 255);
}

}  // namespace
