// Alpha maps: packing at each depth, wrap-around, empty and borrowed maps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "image_fixture.h"
#include "mz8suite/mz8alpha.h"

namespace {

// Checks how TALPHAMAP packs coverage values at 1, 4 and 8 bits per pixel, and what its reads,
// writes and fills do at the edges. Most tests write with PUTPIXEL or a fill and read back with
// GETPIXEL, so they see the precision a depth keeps; the packing tests lay a map over the caller's
// bytes with ASSIGNMAP to see the storage itself. The tests share no state, as each builds its own
// maps.
TEST(AlphaMap, PitchAndSizeByDepth) {
  struct Case {
    MZINTEGER width, depth, pitch;
  };
  // Rows round up to whole bytes: 9 pixels take 9 bits at depth 1, hence 2 bytes, and 36 bits at
  // depth 4, hence 5.
  const Case cases[] = {{9, 1, 2}, {9, 4, 5}, {9, 8, 9}, {8, 1, 1}, {1, 4, 1}, {16, 4, 8}, {0, 8, 0}};
  for (const auto& c : cases) {
    TALPHAMAP map(c.width, 3, c.depth);
    EXPECT_EQ(map.MYPITCH, c.pitch) << c.width << " at depth " << c.depth;
    EXPECT_EQ(map.MYTOTALSIZE, c.pitch * 3);
  }
}

TEST(AlphaMap, NewMapsReadZeroEverywhere) {
  for (MZINTEGER depth : {1, 4, 8}) {
    // A width of 13 leaves the last byte of a row partly used at depths 1 and 4.
    TALPHAMAP map(13, 7, depth);
    for (MZINTEGER y = 0; y < 7; y++)
      for (MZINTEGER x = 0; x < 13; x++) ASSERT_EQ(map.GETPIXEL(x, y), 0) << depth;
  }
}

TEST(AlphaMap, StoredValuesByDepth) {
  struct Case {
    MZINTEGER depth;
    TALPHAPIXEL written, read;
  };
  // Depth 4 keeps the high four bits, so 0xAB reads 0xA0 and 0x0F is lost; depth 1 turns 128 and
  // above into 255 and the rest into 0.
  const Case cases[] = {{8, 0xAB, 0xAB}, {4, 0xAB, 0xA0}, {4, 0x0F, 0x00}, {1, 128, 255}, {1, 127, 0}, {1, 255, 255}};
  for (const auto& c : cases) {
    for (MZINTEGER x : {0, 1, 6, 7}) {
      TALPHAMAP map(8, 2, c.depth);
      map.PUTPIXEL(x, 1, c.written);
      EXPECT_EQ(map.GETPIXEL(x, 1), c.read) << "depth " << c.depth << " x " << x;
      // The neighbours in the same byte are untouched.
      for (MZINTEGER o = 0; o < 8; o++)
        if (o != x) {
          EXPECT_EQ(map.GETPIXEL(o, 1), 0) << "depth " << c.depth << " x " << x << " other " << o;
        }
    }
  }
}

TEST(AlphaMap, PackingOrderInTheBytes) {
  uint8_t bytes[2] = {0, 0};
  std::unique_ptr<TALPHAMAP> one(TALPHAMAP::ASSIGNMAP(16, 1, 1, bytes));
  one->PUTPIXEL(0, 0, 255);
  // Pixel 9 is the second pixel of byte 1, so it sets the second bit from the top, 0x40.
  one->PUTPIXEL(9, 0, 255);
  EXPECT_EQ(bytes[0], 0x80);  // pixel 0 is the top bit
  EXPECT_EQ(bytes[1], 0x40);
  uint8_t nibbles[1] = {0};
  std::unique_ptr<TALPHAMAP> four(TALPHAMAP::ASSIGNMAP(2, 1, 4, nibbles));
  four->PUTPIXEL(0, 0, 0xC3);
  four->PUTPIXEL(1, 0, 0x5A);
  EXPECT_EQ(nibbles[0], 0xC5);  // even pixel high nibble, odd pixel low nibble
  EXPECT_EQ(four->GETPIXEL(1, 0), 0x50);
}

TEST(AlphaMap, ReadsAndWritesWrapAndNegativeCoordinatesAreTransparent) {
  for (MZINTEGER depth : {1, 4, 8}) {
    SCOPED_TRACE(depth);
    TALPHAMAP map(10, 10, depth);
    map.PUTPIXEL(2, 3, 255);
    const TALPHAPIXEL full = depth == 4 ? 0xF0 : 255;
    EXPECT_EQ(map.GETPIXEL(2, 3), full);
    EXPECT_EQ(map.GETPIXEL(12, 3), full);
    EXPECT_EQ(map.GETPIXEL(22, 13), full);
    // Wrapped, -8 would land on the set pixel at 2; negative coordinates must read 0 instead.
    EXPECT_EQ(map.GETPIXEL(-8, 3), 0);
    EXPECT_EQ(map.GETPIXEL(2, -7), 0);
    map.PUTPIXEL(10, 10, 255);
    EXPECT_EQ(map.GETPIXEL(0, 0), full);
    // If these writes were clamped to the edge, they would clear the pixel just set at (0, 0).
    map.PUTPIXEL(-1, 0, 0);
    map.PUTPIXEL(0, -1, 0);
    EXPECT_EQ(map.GETPIXEL(0, 0), full);
    EXPECT_EQ(map.GETPIXEL(9, 9), 0);
  }
}

TEST(AlphaMap, MapsWithoutPixelsReadZeroAndIgnoreWrites) {
  for (MZINTEGER depth : {1, 4, 8}) {
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
      TALPHAMAP map(w, h, depth);
      map.PUTPIXEL(3, 3, 255);
      map.CLS(255);
      map.NEGATIVE(0, 0, 4, 4);
      EXPECT_EQ(map.GETPIXEL(3, 3), 0);
      EXPECT_EQ(map.GETPIXEL(0, 0), 0);
    }
    // A null pointer leaves a map without pixels even though its size is not zero.
    std::unique_ptr<TALPHAMAP> borrowed(TALPHAMAP::ASSIGNMAP(4, 4, depth, nullptr));
    borrowed->PUTPIXEL(1, 1, 255);
    EXPECT_EQ(borrowed->GETPIXEL(1, 1), 0);
  }
}

TEST(AlphaMap, BorrowedBytesAreUsedInPlaceAndNotFreed) {
  std::vector<uint8_t> glyph = {0, 10, 20, 30, 40, 50};
  {
    // The map goes away before the bytes are read again; the vector owns them, so the map must not
    // free them. Pixel (2, 1) is byte 1 * 3 + 2 = 5.
    std::unique_ptr<TALPHAMAP> map(TALPHAMAP::ASSIGNMAP(3, 2, 8, glyph.data()));
    EXPECT_EQ(map->GETPIXEL(2, 1), 50);
    map->PUTPIXEL(0, 0, 99);
  }
  EXPECT_EQ(glyph[0], 99);
  EXPECT_EQ(glyph[1], 10);
}

TEST(AlphaMap, FillsAndNegative) {
  TALPHAMAP four(6, 4, 4);
  // Both corners belong to the bar: columns 1 to 4 and rows 1 to 2.
  four.BAR(1, 1, 4, 2, 0x40);
  EXPECT_EQ(four.GETPIXEL(1, 1), 0x40);
  EXPECT_EQ(four.GETPIXEL(4, 2), 0x40);
  EXPECT_EQ(four.GETPIXEL(0, 1), 0);
  EXPECT_EQ(four.GETPIXEL(5, 2), 0);
  four.BAR(3, 3, 2, 3, 0xF0);  // inverted: nothing
  EXPECT_EQ(four.GETPIXEL(3, 3), 0);
  four.NEGATIVE(0, 0, 5, 3);
  EXPECT_EQ(four.GETPIXEL(1, 1), 0xB0);  // 255 - 0x40 = 0xBF, kept at 16 levels
  EXPECT_EQ(four.GETPIXEL(0, 0), 0xF0);

  TALPHAMAP one(9, 2, 1);
  // 200 sets the bits of pixels 2 to 8, across a byte boundary; the negative then leaves only
  // pixels 0 and 1 set.
  one.HLINE(2, 1, 8, 200);
  one.NEGATIVE(0, 1, 8, 1);
  for (MZINTEGER x = 0; x < 9; x++) EXPECT_EQ(one.GETPIXEL(x, 1), x < 2 ? 255 : 0) << x;
  one.CLS(255);
  EXPECT_EQ(one.GETPIXEL(8, 0), 255);
}

TEST(AlphaMap, BadDepthsAndSizesAreFatal) {
  try {
    TALPHAMAP map(4, 4, 2);
    FAIL() << "depth 2 accepted";
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_STREQ(e.what(), "Illegal alpha map pitch 2");
    EXPECT_EQ(e.MZERRORCODE, MZERROR_UNKNOWN);
  }
  EXPECT_MZ_ERROR(TALPHAMAP(-1, 4, 8), MZERROR_MEM_ALLOCFAILED);
  // 70000 * 70000 is 4,900,000,000; cut to 32 bits it would be 605,032,704 and could pass for a
  // valid size.
  EXPECT_MZ_ERROR(TALPHAMAP(70000, 70000, 8), MZERROR_MEM_ALLOCFAILED);
}

}  // namespace
