// Copies: paste clipping, transparency, conversion, tiling, scaling and preserve.
#include <gtest/gtest.h>

#include <memory>

#include "image_fixture.h"

namespace {

using Paste = ImageTest;

// A source whose every pixel names its position: RGB(x * 8, y * 8, 77).
TIMAGE* numbered(const PixelFormat& f, MZINTEGER w, MZINTEGER h) {
  // Neighbouring pixels must differ for a misplaced copy to show. Steps of 8 also survive 5-6-5,
  // which drops the low 3 bits of red and blue. The uint8_t casts wrap at 32, where x = 32 would
  // repeat x = 0, so keep both sides at 32 or less.
  TIMAGE* img = make_image(f, w, h);
  for (MZINTEGER y = 0; y < h; y++)
    for (MZINTEGER x = 0; x < w; x++) img->PUTPIXEL(x, y, img->RGB(uint8_t(x * 8), uint8_t(y * 8), 77));
  return img;
}

// Both corners are inclusive: {0, 0, 6, 5} is 7 by 6 pixels. A rectangle with x2 < x1 contains
// nothing.
struct Rect {
  int x1, y1, x2, y2;
  bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Checks that TARGET shows SRC's pixel (x - dx, y - dy) inside DEST_RECT and
// the background colour everywhere else.
// With OUTSIDE, the pixels outside DEST_RECT are those of OUTSIDE.
void expect_copied(TIMAGE* src, TIMAGE* target, Rect dest_rect, int dx, int dy, TCOLOUR background,
                   TIMAGE* outside = nullptr) {
  for (MZINTEGER y = 0; y < target->MYHEIGHT; y++)
    for (MZINTEGER x = 0; x < target->MYWIDTH; x++) {
      // SRC is read only for points inside DEST_RECT, so callers must pass a rectangle whose
      // points, moved back by (dx, dy), lie within SRC.
      TCOLOUR want = dest_rect.contains(x, y) ? src->GETPIXEL(x - dx, y - dy)
                     : outside                ? outside->GETPIXEL(x, y)
                                              : background;
      ASSERT_EQ(target->GETPIXEL(x, y), want) << x << "," << y;
    }
}

TEST_F(Paste, ClippingCases) {
  struct Case {
    const char* what;
    int clip[4];
    int dx, dy;
    Rect dest;  // x2 < x1: nothing copied
  };
  // Each destination is the 10 by 10 source moved by (dx, dy) and cut by the clip. At (-3, -4),
  // source columns 3 to 9 land on 0 to 6 and rows 4 to 9 on 0 to 5. At (15, 15) the source covers
  // 15 to 24, of which a clip of 20 to 29 leaves 20 to 24.
  const Case cases[] = {
      {"top left outside", {0, 0, 99, 99}, -3, -4, {0, 0, 6, 5}},
      {"bottom right edge", {0, 0, 99, 99}, 95, 95, {95, 95, 99, 99}},
      {"right of the image", {0, 0, 99, 99}, 100, 0, {0, 0, -1, -1}},
      {"above the image", {0, 0, 99, 99}, 0, -10, {0, 0, -1, -1}},
      {"narrowed clip", {20, 20, 29, 29}, 15, 15, {20, 20, 24, 24}},
      {"inside the narrowed clip", {20, 20, 29, 29}, 21, 22, {21, 22, 29, 29}},
      {"far away", {0, 0, 99, 99}, -2000000000, 2000000000, {0, 0, -1, -1}},
  };
  for (const PixelFormat& f : {kTrue32, k565}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << f.name << ": " << c.what);
      std::unique_ptr<TIMAGE> src(numbered(f, 10, 10)), target(make_image(f, 100, 100));
      const TCOLOUR bg = target->RGB(1, 1, 1) | 0;
      target->CLS(bg);
      // CLS fills only inside the clip, so the background has to go down before the clip is
      // narrowed.
      target->CLIPREGION(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
      src->PASTE(target.get(), c.dx, c.dy);
      target->CLIPREGION(0, 0, 99, 99);
      // The background is read back from (0, 99) to have it in the form GETPIXEL returns. No
      // case's destination covers that corner, and a new case must not either.
      expect_copied(src.get(), target.get(), c.dest, c.dx, c.dy, target->GETPIXEL(0, 99));
    }
  }
}

TEST_F(Paste, RegionsAreCutAtTheSourceEdges) {
  std::unique_ptr<TIMAGE> src(numbered(kTrue32, 10, 10)), target(new TIMAGE(30, 30));
  // The first region is inverted (x from 5 to 4) and the second starts at column 12 of a source 10
  // wide. Both copy nothing, so (0, 0) still reads 0x1000000, GETPIXEL's value for a stored 0.
  src->PASTE_REGION(target.get(), 5, 5, 4, 9, 0, 0);
  src->PASTE_REGION(target.get(), 12, 0, 20, 5, 0, 0);
  EXPECT_EQ(target->GETPIXEL(0, 0), 0x1000000u);
  // Past the right edge and above the top: cut at the edges, moved with them.
  src->PASTE_REGION(target.get(), 7, -2, 15, 3, 10, 10);
  // The region 7..15 by -2..3 is cut to 7..9 by 0..3. The two rows lost at the top push the
  // destination down from 10 to 12, while the cut on the right moves nothing. The shifts are 10 -
  // 7 = 3 and 10 - (-2) = 12.
  expect_copied(src.get(), target.get(), {10, 12, 12, 15}, 3, 12, 0x1000000u);
}

TEST_F(Paste, OpaquePasteCopiesEveryByte) {
  std::unique_ptr<TIMAGE> src(new TIMAGE(5, 5)), target(new TIMAGE(5, 5));
  src->PUTPIXEL(1, 1, CWHITE);  // stored with its type byte
  src->PASTE(target.get(), 0, 0);
  // Without transparency or conversion the stored value moves over whole, type byte 02 included. A
  // copy through GETPIXEL would deliver 01 in its place.
  EXPECT_EQ(raw_pixel(target.get(), 1, 1), 0x02FFFFFFu);
  EXPECT_EQ(std::memcmp(src->pixels(), target->pixels(), size_t(src->MYTOTALSIZE)), 0);
}

TEST_F(Paste, SameFormatTransparencySkipsTheKey) {
  for (const auto& f : kAllFormats) {
    SCOPED_TRACE(f.name);
    // A sprite whose background was drawn with RGB(0, 0, 0).
    std::unique_ptr<TIMAGE> sprite(make_image(f, 9, 5)), target(make_image(f, 12, 7));
    const TCOLOUR black = sprite->RGB(0, 0, 0), red = sprite->RGB(255, 0, 0);
    sprite->CLS(black);
    sprite->BAR(2, 1, 6, 3, red);
    sprite->PUTPIXEL(8, 4, red);
    sprite->TRANSPARENT = black;
    sprite->SETFLAG(IMAGE_TRANSPARENT, true);
    const TCOLOUR bg = target->RGB(0, 255, 255);
    target->CLS(bg);
    // (3, 3) receives sprite pixel (2, 1), the first red one of the bar. The odd top byte planted
    // here shows whether a keyed paste replaces the whole stored value or just its colour bits.
    if (f.depth == 32) set_raw_pixel(target.get(), 3, 3, 0xAA000000u | (bg & 0xFFFFFF));
    sprite->PASTE(target.get(), 1, 2);
    for (MZINTEGER y = 0; y < 7; y++)
      for (MZINTEGER x = 0; x < 12; x++) {
        // The bar at 2..6 by 1..3 moves by (1, 2) to 3..7 by 3..5, and the single pixel (8, 4) to
        // (9, 6).
        bool is_red = (x >= 3 && x <= 7 && y >= 3 && y <= 5) || (x == 9 && y == 6);
        ASSERT_EQ(target->GETPIXEL(x, y), is_red ? red : bg) << x << "," << y;
      }
    if (f.depth == 32) {
      EXPECT_EQ(raw_pixel(target.get(), 3, 3), red & 0xFFFFFF);  // top byte cleared
      EXPECT_EQ(raw_pixel(target.get(), 0, 0), bg);              // untouched
    }
  }
}

TEST_F(Paste, TransparencyAcrossAConversion) {
  std::unique_ptr<TIMAGE> sprite(new TIMAGE(4, 1));
  sprite->PUTPIXEL(0, 0, sprite->RGB(255, 128, 0));
  sprite->PUTPIXEL(1, 0, sprite->RGB(0, 0, 0));
  sprite->PUTPIXEL(2, 0, sprite->RGB(255, 255, 255));
  sprite->PUTPIXEL(3, 0, sprite->RGB(7, 3, 7));  // black in 5-6-5, yet not the key
  sprite->TRANSPARENT = sprite->RGB(0, 0, 0);
  sprite->SETFLAG(IMAGE_TRANSPARENT, true);
  std::unique_ptr<TIMAGE> target(make_image(k565, 4, 1));
  target->CLS(0x01001234);
  target->SETFLAG(IMAGE_FOOTPRINT, true);
  target->FOOTPRINTCLEAR();
  sprite->PASTE(target.get(), 0, 0);
  // 5-6-5 keeps the top bits: 255 becomes 31 and 128 becomes 32, so the value is 31 << 11 | 32 <<
  // 5 = 0xFC00.
  EXPECT_EQ(raw_pixel(target.get(), 0, 0), 0xFC00u);
  EXPECT_EQ(raw_pixel(target.get(), 1, 0), 0x1234u);
  EXPECT_EQ(raw_pixel(target.get(), 2, 0), 0xFFFFu);
  // RGB(7, 3, 7) loses all its bits in 5-6-5 and ends as 0, like the key would. It is drawn all
  // the same, so the key has to be compared before the conversion.
  EXPECT_EQ(raw_pixel(target.get(), 3, 0), 0x0000u);
  EXPECT_EQ(target->footprint_rows()[0].X1, 0);
  EXPECT_EQ(target->footprint_rows()[0].X2, 3);
  // And back from 5-6-5 into true colour.
  std::unique_ptr<TIMAGE> back(new TIMAGE(4, 1));
  target->PASTE(back.get(), 0, 0);
  // Red comes back as 31 * 8 = 248, not 255: the lost low bits are filled with zeros.
  EXPECT_EQ(back->GETPIXEL(0, 0), back->RGB(248, 128, 0));
}

TEST_F(Paste, ThirtyTwoAndTwentyFourBitImagesConvertDespiteEqualSignatures) {
  std::unique_ptr<TIMAGE> src(numbered(kTrue32, 6, 3)), deep(make_image(kTrue24, 6, 3));
  // The test depends on this equality. Matching signatures alone must not select a raw copy,
  // because the pixels take 4 bytes in one image and 3 in the other.
  ASSERT_EQ(src->MYPALETTE->SIGNATURE, deep->MYPALETTE->SIGNATURE);
  src->PASTE(deep.get(), 0, 0);
  expect_copied(src.get(), deep.get(), {0, 0, 5, 2}, 0, 0, 0);
  std::unique_ptr<TIMAGE> again(new TIMAGE(6, 3));
  deep->PASTE(again.get(), 0, 0);
  expect_copied(src.get(), again.get(), {0, 0, 5, 2}, 0, 0, 0);
}

TEST_F(Paste, OverlappingPasteWithinOneImage) {
  for (bool transparent : {false, true}) {
    // Moving down or right overwrites unread source pixels if the copy runs from the top left, and
    // moving up or left does so from the bottom right. The pairs with dy = 0 test the order within
    // a row.
    for (auto [dx, dy] : {std::pair{2, 3}, std::pair{-2, -3}, std::pair{3, 0}, std::pair{-3, 0}}) {
      SCOPED_TRACE(testing::Message() << transparent << " " << dx << "," << dy);
      // IMG is both source and target, so REF keeps the original pixels to compare with.
      std::unique_ptr<TIMAGE> img(numbered(kTrue32, 12, 12)), ref(numbered(kTrue32, 12, 12));
      img->TRANSPARENT = img->RGB(200, 200, 200);  // no pixel has it
      img->SETFLAG(IMAGE_TRANSPARENT, transparent);
      img->PASTE_REGION(img.get(), 3, 3, 8, 8, 3 + dx, 3 + dy);
      expect_copied(ref.get(), img.get(), {3 + dx, 3 + dy, 8 + dx, 8 + dy}, dx, dy, 0, ref.get());
    }
  }
}

TEST_F(Paste, ScaledPastes) {
  std::unique_ptr<TIMAGE> two(numbered(kTrue32, 2, 2)), four(numbered(kTrue32, 4, 4));
  std::unique_ptr<TIMAGE> target(new TIMAGE(8, 8));
  two->PASTE_SCALE(target.get(), 0, 0, 3, 3);
  for (MZINTEGER y = 0; y < 4; y++)
    for (MZINTEGER x = 0; x < 4; x++) ASSERT_EQ(target->GETPIXEL(x, y), two->GETPIXEL(x / 2, y / 2));
  EXPECT_EQ(target->GETPIXEL(4, 0), 0x1000000u);

  target->CLS(0);
  // Shrinking picks pixels and does not average: target step i reads source 2 * i, so columns 0
  // and 2 appear and 1 and 3 are dropped.
  four->PASTE_SCALE(target.get(), 1, 1, 2, 2);
  EXPECT_EQ(target->GETPIXEL(1, 1), four->GETPIXEL(0, 0));
  EXPECT_EQ(target->GETPIXEL(2, 1), four->GETPIXEL(2, 0));
  EXPECT_EQ(target->GETPIXEL(1, 2), four->GETPIXEL(0, 2));
  EXPECT_EQ(target->GETPIXEL(2, 2), four->GETPIXEL(2, 2));

  target->CLS(0);
  four->PASTE_SCALE(1, 2, 3, 3, target.get(), 5, 5, 5, 5);
  EXPECT_EQ(target->GETPIXEL(5, 5), four->GETPIXEL(1, 2));

  // Clipped on the left and top: the visible part keeps its source columns.
  target->CLS(0);
  target->CLIPREGION(2, 1, 7, 7);
  two->PASTE_SCALE(target.get(), 0, 0, 3, 3);
  target->CLIPREGION(0, 0, 7, 7);
  EXPECT_EQ(target->GETPIXEL(1, 1), 0x1000000u);
  // Target column 2 still maps to source column 2 * 2 / 4 = 1. If the scaling started afresh at
  // the clip's edge, source column 0 would appear here.
  EXPECT_EQ(target->GETPIXEL(2, 1), two->GETPIXEL(1, 0));
  EXPECT_EQ(target->GETPIXEL(3, 3), two->GETPIXEL(1, 1));

  // A region reaching outside the source reads only the source's pixels.
  target->CLS(0);
  four->PASTE_SCALE(-5, -5, 100, 100, target.get(), 0, 0, 7, 7);
  EXPECT_EQ(target->GETPIXEL(7, 7), four->GETPIXEL(3, 3));

  // Transparency, and a converting scale into 5-6-5.
  four->TRANSPARENT = four->GETPIXEL(0, 0);
  four->SETFLAG(IMAGE_TRANSPARENT, true);
  std::unique_ptr<TIMAGE> p565(make_image(k565, 8, 8));
  p565->CLS(0x01000001);
  four->PASTE_SCALE(p565.get(), 0, 0, 7, 7);
  // At a scale of 2, target pixels (0, 0) to (1, 1) all come from the key pixel and keep the
  // background. (2, 0) is the first to read source (1, 0).
  EXPECT_EQ(p565->GETPIXEL(0, 0), 0x01000001u);
  EXPECT_EQ(p565->GETPIXEL(1, 1), 0x01000001u);
  EXPECT_EQ(p565->GETPIXEL(2, 0), p565->RGB(8, 0, 77));
  EXPECT_EQ(p565->GETPIXEL(7, 7), p565->RGB(24, 24, 77));
}

TEST_F(Paste, AreaPastesTileFromTheOffsets) {
  std::unique_ptr<TIMAGE> tile(numbered(kTrue32, 3, 3)), target(new TIMAGE(10, 10));
  target->CLS(target->RGB(9, 9, 9));
  tile->PASTE_AREA(target.get(), 0, 0, 7, 7);
  for (MZINTEGER y = 0; y < 10; y++)
    for (MZINTEGER x = 0; x < 10; x++) {
      TCOLOUR want = x <= 7 && y <= 7 ? tile->GETPIXEL(x % 3, y % 3) : target->RGB(9, 9, 9);
      ASSERT_EQ(target->GETPIXEL(x, y), want) << x << "," << y;
    }
  target->CLS(0);
  tile->PASTE_AREA(target.get(), 0, 0, 7, 7, 1, 0);
  // With an x offset of 1 the tile's column 0 sits at target column 1, so column 0 shows (0 - 1)
  // mod 3 = 2.
  EXPECT_EQ(target->GETPIXEL(0, 0), tile->GETPIXEL(2, 0));
  EXPECT_EQ(target->GETPIXEL(1, 0), tile->GETPIXEL(0, 0));
  // Negative offsets and a rectangle starting off the image.
  target->CLS(0);
  // The offsets are target coordinates, not distances from the rectangle's corner: column x shows
  // (x + 1) % 3 although the rectangle starts at -4. The + 30 below keeps the row's remainder from
  // being negative.
  tile->PASTE_AREA(target.get(), -4, 2, 4, 4, -1, 5);
  for (MZINTEGER y = 2; y <= 4; y++)
    for (MZINTEGER x = 0; x <= 4; x++)
      ASSERT_EQ(target->GETPIXEL(x, y), tile->GETPIXEL((x + 1) % 3, (y - 5 + 30) % 3)) << x << "," << y;
  EXPECT_EQ(target->GETPIXEL(5, 2), 0x1000000u);
}

TEST_F(Paste, PreserveIsDeterministicUnderTransparency) {
  std::unique_ptr<TIMAGE> src(numbered(kTrue32, 10, 10));
  src->TRANSPARENT = src->GETPIXEL(4, 4);
  src->SETFLAG(IMAGE_TRANSPARENT, true);
  std::unique_ptr<TIMAGE> kept(src->PRESERVE(3, 3, 6, 5));
  EXPECT_EQ(kept->MYWIDTH, 4);
  EXPECT_EQ(kept->MYHEIGHT, 3);
  EXPECT_EQ(kept->GETPIXEL(0, 0), src->GETPIXEL(3, 3));
  EXPECT_EQ(kept->GETPIXEL(1, 1), 0x1000000u);  // the transparent pixel: zero, not leftovers
  EXPECT_EQ(raw_pixel(kept.get(), 1, 1), 0u);
  EXPECT_EQ(kept->GETPIXEL(3, 2), src->GETPIXEL(6, 5));
  // An empty region gives an empty image; one wider than the cap is refused.
  std::unique_ptr<TIMAGE> empty(src->PRESERVE(5, 5, 4, 4));
  EXPECT_EQ(empty->MYTOTALSIZE, 0);
  // The width is INT_MAX - INT_MIN + 1 = 4294967296, which is 0 when cut to 32 bits. It must be
  // refused and not pass for an empty region.
  EXPECT_MZ_ERROR(src->PRESERVE(INT_MIN, 0, INT_MAX, 0), MZERROR_MEM_ALLOCFAILED);
}

TEST_F(Paste, PasteMarksTheDestinationFootprint) {
  std::unique_ptr<TIMAGE> src(new TIMAGE(4, 3)), target(new TIMAGE(20, 10));
  target->SETFLAG(IMAGE_FOOTPRINT, true);
  target->FOOTPRINTCLEAR();
  src->PASTE(target.get(), 18, 8);
  EXPECT_EQ(target->footprint_rows()[8].X1, 18);
  EXPECT_EQ(target->footprint_rows()[8].X2, 19);
  EXPECT_EQ(target->footprint_rows()[9].X2, 19);
  // An unmarked row has X1 equal to the image width, here 20, one past the last column.
  EXPECT_EQ(target->footprint_rows()[7].X1, 20);
}

TEST_F(Paste, MissingTargetsAreFatal) {
  std::unique_ptr<TIMAGE> src(new TIMAGE(4, 3));
  EXPECT_MZ_ERROR(src->PASTE(nullptr, 0, 0), MZERROR_TARGET_UNASSIGNED);
  EXPECT_MZ_ERROR(src->PASTE_SCALE(nullptr, 0, 0, 1, 1), MZERROR_TARGET_UNASSIGNED);
  EXPECT_MZ_ERROR(src->PASTE_AREA(nullptr, 0, 0, 1, 1), MZERROR_TARGET_UNASSIGNED);
}

}  // namespace
