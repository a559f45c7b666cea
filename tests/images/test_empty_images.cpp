// Images with a side of 0: legal, without pixel memory, and every operation on them does nothing.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "image_fixture.h"

namespace {

using EmptyImages = ImageTest;

// Every byte of an image's pixels, for before/after comparisons.
std::vector<uint8_t> bytes_of(TIMAGE* img) {
  // An image without pixel memory returns null here and yields an empty vector. Otherwise the
  // whole MYTOTALSIZE is copied, including any pad bytes after the rows.
  const uint8_t* p = img->pixels();
  return p ? std::vector<uint8_t>(p, p + img->MYTOTALSIZE) : std::vector<uint8_t>();
}

// Each pair holds the inclusive ends of the changed run in a row, and X1 > X2 means that the row
// has no change.
std::vector<std::pair<int, int>> footprint_of(TIMAGE* img) {
  std::vector<std::pair<int, int>> out;
  for (MZINTEGER y = 0; y < img->footprint_count(); y++)
    out.emplace_back(img->footprint_rows()[y].X1, img->footprint_rows()[y].X2);
  return out;
}

struct Sides {
  MZINTEGER w, h;
};
// A zero in either side alone matters as much as both: 0 x 7 still has a height and 7 x 0 still
// has a width, so code that looks at one side would miss a case.
const Sides kEmptySides[] = {{0, 0}, {0, 7}, {7, 0}};

TEST_F(EmptyImages, CreationAndResizeGiveAnImageWithoutPixels) {
  for (const Sides s : kEmptySides) {
    SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
    std::unique_ptr<TIMAGE> made(CREATEIMAGE(s.w, s.h));
    // This image starts with real pixels and a footprint table, so the resize has to drop both,
    // unlike the image created empty.
    std::unique_ptr<TIMAGE> resized(new TIMAGE(9, 9));
    resized->SETFLAG(IMAGE_FOOTPRINT, true);
    resized->RESIZE(s.w, s.h);
    for (TIMAGE* img : {made.get(), resized.get()}) {
      EXPECT_EQ(img->MYWIDTH, s.w);
      EXPECT_EQ(img->MYHEIGHT, s.h);
      EXPECT_EQ(img->MYTOTALSIZE, 0);
      EXPECT_EQ(img->pixels(), nullptr);
      EXPECT_EQ(img->MZDESCRIPTION(), std::to_string(s.w) + "x" + std::to_string(s.h) + "x32");
      // The clip holds no pixel.
      EXPECT_TRUE(img->CLIPX1 > img->CLIPX2 || img->CLIPY1 > img->CLIPY2);
    }
    // A footprint of an image without pixels records no change.
    EXPECT_TRUE(footprint_of(resized.get()).empty());
    // Back to a real size, the image works again.
    resized->RESIZE(3, 2);
    resized->PUTPIXEL(2, 1, 0x01ABCDEF);
    EXPECT_EQ(resized->GETPIXEL(2, 1), 0x01ABCDEFu);
    // The footprint flag outlives the empty size, so the resize to 3 x 2 makes a table of two rows
    // again.
    EXPECT_EQ(footprint_of(resized.get()).size(), 2u);
  }
  // An empty region preserved is an empty image, as is a region crossed further.
  std::unique_ptr<TIMAGE> full(new TIMAGE(10, 10));
  // A side is last - first + 1, held at 0 from below: 4 - 5 + 1 = 0 and 2 - 8 + 1 = -5 becomes 0.
  // From INT_MAX to INT_MIN, 32-bit arithmetic would wrap to 2, so the corners have to be compared
  // or widened first.
  struct Region {
    MZINTEGER x1, y1, x2, y2, w, h;
  } regions[] = {{5, 5, 4, 9, 0, 5}, {0, 3, 9, 2, 10, 0}, {8, 8, 2, 1, 0, 0}, {INT_MAX, 0, INT_MIN, 0, 0, 1}};
  for (const Region& r : regions) {
    std::unique_ptr<TIMAGE> kept(full->PRESERVE(r.x1, r.y1, r.x2, r.y2));
    EXPECT_EQ(kept->MYWIDTH, r.w) << r.x1 << "," << r.y1 << "-" << r.x2 << "," << r.y2;
    EXPECT_EQ(kept->MYHEIGHT, r.h);
  }
}

TEST_F(EmptyImages, NegativeAndOversizedSidesStillRaise) {
  // A side of 0 does not excuse the other one: 0 x 16385 needs no memory, yet it is refused
  // because each side is checked by itself.
  const Sides cases[] = {{-1, 0}, {0, -1}, {-1, -1}, {0, 16385}, {16385, 0}, {INT_MIN, 0}};
  for (const Sides s : cases) {
    SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
    EXPECT_MZ_ERROR(TIMAGE img(s.w, s.h), MZERROR_MEM_ALLOCFAILED);
    std::unique_ptr<TIMAGE> img(new TIMAGE(0, 0));
    EXPECT_MZ_ERROR(img->RESIZE(s.w, s.h), MZERROR_MEM_ALLOCFAILED);
    EXPECT_EQ(img->MYWIDTH, 0);
  }
  std::unique_ptr<TIMAGE> full(new TIMAGE(4, 4));
  // Columns 0 to 16384 make a width of 16385, one above the limit. The delete frees the result if
  // the call returns instead of raising.
  EXPECT_MZ_ERROR(delete full->PRESERVE(0, 0, 16384, 0), MZERROR_MEM_ALLOCFAILED);
}

// One operation that involves the empty image E and an ordinary image N.
struct Operation {
  const char* name;
  std::function<void(TIMAGE* E, TIMAGE* N, TALPHAMAP* map)> run;
};

const Operation kOperations[] = {
    {"lock", [](TIMAGE* E, TIMAGE*, TALPHAMAP*) { E->LOCK(); E->LOCKASM(); E->UNLOCKASM(); E->UNLOCK(); E->UNLOCK(); }},
    {"pixels", [](TIMAGE* E, TIMAGE*, TALPHAMAP*) {
       E->PUTPIXEL(0, 0, 0x01FFFFFF);
       // Reading a pixel that does not exist gives device black, kind byte included, and not a
       // plain 0.
       EXPECT_EQ(E->GETPIXEL(0, 0), 0x1000000u);
       E->XORPIXEL(0, 0, 0x01FFFFFF);
     }},
    {"primitives", [](TIMAGE* E, TIMAGE*, TALPHAMAP*) {
       E->CLS(CWHITE);
       // The shapes start outside the image and reach across its origin, so neither corner alone
       // shows that there is nothing to draw.
       E->BAR(-5, -5, 5, 5, CWHITE);
       E->HLINE(-1, 0, 10, CWHITE);
       E->VLINE(0, -1, 10, CWHITE);
       E->LINE(-3, -3, 9, 9, CWHITE);
       E->BOX(0, 0, 3, 3, CWHITE);
       E->CIRCLE(0, 0, 4, CWHITE);
       E->XORBAR(0, 0, 3, 3, CWHITE);
       E->XORBAR2(0, 0, 3, 3, CWHITE);
       E->FILL_STARBURST(0, 0, 5, 5, 2, 2, CWHITE, CBLACK);
     }},
    {"paste from", [](TIMAGE* E, TIMAGE* N, TALPHAMAP*) {
       E->PASTE(N, 0, 0);
       E->PASTE(N, -3, 5);
       E->PASTE_REGION(N, 0, 0, 3, 3, 1, 1);
       E->SETFLAG(IMAGE_TRANSPARENT, true);
       E->PASTE(N, 2, 2);
     }},
    {"paste onto", [](TIMAGE* E, TIMAGE* N, TALPHAMAP*) {
       N->PASTE(E, 0, 0);
       N->PASTE(E, -2, -2);
       N->PASTE_REGION(E, 1, 1, 4, 4, 0, 0);
       N->SETFLAG(IMAGE_TRANSPARENT, true);
       N->PASTE(E, 0, 0);
       // The flag goes back off because the caller compares the flags of N before and after the
       // operation.
       N->SETFLAG(IMAGE_TRANSPARENT, false);
     }},
    {"tile", [](TIMAGE* E, TIMAGE* N, TALPHAMAP*) {
       E->PASTE_AREA(N, 0, 0, 15, 11, 3, 4);
       // Here the tile itself is empty. Stepping by its side, or taking a remainder by it, would
       // loop without end or divide by zero.
       N->PASTE_AREA(E, 0, 0, 15, 11);
     }},
    {"scale", [](TIMAGE* E, TIMAGE* N, TALPHAMAP*) {
       E->PASTE_SCALE(N, 0, 0, 15, 11);
       E->PASTE_SCALE(N, 3, 3, 3, 3);
       N->PASTE_SCALE(E, 0, 0, 5, 5);
       // The source rectangle 0, 0, 0, 0 names one pixel, not none, and E does not have that
       // pixel.
       N->PASTE_SCALE(2, 2, 5, 5, E, 0, 0, 0, 0);
     }},
    {"preserve", [](TIMAGE* E, TIMAGE*, TALPHAMAP*) {
       // A region of an empty image: an image of the region's size, nothing copied into it.
       std::unique_ptr<TIMAGE> kept(E->PRESERVE(0, 0, 2, 1));
       EXPECT_EQ(kept->MYWIDTH, 3);
       EXPECT_EQ(kept->GETPIXEL(2, 1), 0x1000000u);
       // With a side of 0 the last corner is -1, so the region runs from 0 to -1 and comes out
       // empty again.
       std::unique_ptr<TIMAGE> whole(E->PRESERVE(0, 0, E->MYWIDTH - 1, E->MYHEIGHT - 1));
       EXPECT_EQ(whole->MYTOTALSIZE, 0);
     }},
    {"duplicate", [](TIMAGE* E, TIMAGE*, TALPHAMAP*) {
       E->SETFLAG(IMAGE_FOOTPRINT | IMAGE_TRANSPARENT, true);
       std::unique_ptr<TIMAGE> copy(TIMAGE::DUPLICATE(E));
       EXPECT_EQ(copy->MYWIDTH, E->MYWIDTH);
       EXPECT_EQ(copy->MYHEIGHT, E->MYHEIGHT);
       EXPECT_EQ(copy->pixels(), nullptr);
       EXPECT_TRUE(footprint_of(copy.get()).empty());
     }},
    {"tint", [](TIMAGE* E, TIMAGE*, TALPHAMAP*) {
       // The values 0 and 255 are the ends of the mix, where a colour can be taken unweighted, so
       // they are tried along with values between them.
       for (TALPHAPIXEL a : {0, 1, 128, 255}) E->TINT(0, 0, 9, 9, CWHITE, a);
     }},
    {"translucent", [](TIMAGE* E, TIMAGE* N, TALPHAMAP*) {
       for (TALPHAPIXEL a : {0, 100, 255}) {
         E->TRANSLUCENT(0, 0, 9, 9, N, 0, 0, a);
         N->TRANSLUCENT(0, 0, 9, 9, E, 0, 0, a);
       }
     }},
    {"alpha map", [](TIMAGE* E, TIMAGE* N, TALPHAMAP* map) {
       // The region is 10 x 10 but the map is 4 x 4, so the map's size limits the work as well as
       // the image's.
       E->ALPHA_TINT(0, 0, 9, 9, map, CWHITE);
       E->ALPHA_TEXTURE(0, 0, 9, 9, map, 0, 0, N, 0, 0);
       N->ALPHA_TEXTURE(0, 0, 9, 9, map, 0, 0, E, 1, 1);  // an empty texture has nothing to give
     }},
    {"footprint", [](TIMAGE* E, TIMAGE* N, TALPHAMAP*) {
       E->SETFLAG(IMAGE_FOOTPRINT, true);
       E->PUTPIXEL(0, 0, CWHITE);
       E->BAR(0, 0, 5, 5, CWHITE);
       E->FOOTPRINTPASTE(N, 0, 0);
       // This holds for 0 x 7 too: the image has seven rows in height, but its table has none.
       EXPECT_TRUE(footprint_of(E).empty());
       E->SETFLAG(IMAGE_FOOTPRINT, false);
     }},
    {"conversions", [](TIMAGE* E, TIMAGE*, TALPHAMAP*) {
       std::unique_ptr<TALPHAMAP> bright(E->CONVERT_ALPHA(0, 0, E->MYWIDTH - 1, E->MYHEIGHT - 1, 8));
       EXPECT_EQ(bright->MYWIDTH, E->MYWIDTH);
       E->CONVERT_DEPTH();
     }},
};

// An ordinary image in one format beside an empty one in another: the same-format copies and
// the converting ones both meet the empty side.
struct Pairing {
  const char* name;
  const PixelFormat& full;
  const PixelFormat& empty;
};
const Pairing kPairings[] = {{"same format", kTrue32, kTrue32}, {"converting", kTrue32, k565}, {"16-bit", k565, k565}};

TEST_F(EmptyImages, EveryOperationDoesNothingAndRaisesNothing) {
  std::unique_ptr<TALPHAMAP> map(new TALPHAMAP(4, 4, 8));
  // The 16 map pixels run from 0 to 240 in steps of 16, so both zero and partial alpha values are
  // met.
  for (MZINTEGER i = 0; i < 16; i++) map->PUTPIXEL(i % 4, i / 4, TALPHAPIXEL(i * 16));
  for (const Pairing& p : kPairings)
    for (const Sides s : kEmptySides)
      for (const Operation& op : kOperations) {
        SCOPED_TRACE(testing::Message() << p.name << ", " << s.w << " x " << s.h << ", " << op.name);
        // Both images are made anew for each operation, so flags, clips or marks left by one
        // cannot hide or cause a failure in the next.
        std::unique_ptr<TIMAGE> full(make_image(p.full, 16, 12));
        // The pattern gives neighbours different values, such as 0, 977 and 1954 along row 0, so a
        // stray copy shows up. The largest value is 16096, which fits the 16-bit format.
        for (MZINTEGER y = 0; y < 12; y++)
          for (MZINTEGER x = 0; x < 16; x++) set_raw_pixel(full.get(), x, y, uint32_t(x * 977 + y * 131) & 0xFFFF);
        full->SETFLAG(IMAGE_FOOTPRINT, true);
        // Turning the footprint on marks each row as changed, so the marks have to be cleared
        // before the operation runs.
        full->FOOTPRINTCLEAR();
        std::unique_ptr<TIMAGE> empty(make_image(p.empty, s.w, s.h));
        const std::vector<uint8_t> before = bytes_of(full.get());
        const MZINTEGER flags = full->MYIMAGEFLAGS;
        EXPECT_NO_THROW(op.run(empty.get(), full.get(), map.get()));
        EXPECT_EQ(bytes_of(full.get()), before) << "the ordinary image changed";
        EXPECT_EQ(full->MYIMAGEFLAGS, flags);
        // A cleared row holds (16, 0) in this image. Any recorded change would bring X1 down to X2
        // or below.
        for (auto r : footprint_of(full.get())) EXPECT_GT(r.first, r.second) << "a change was recorded";
        EXPECT_EQ(empty->MYWIDTH, s.w);
        EXPECT_EQ(empty->MYHEIGHT, s.h);
        EXPECT_EQ(empty->pixels(), nullptr);
        // Every lock taken inside an operation must be given back. The lock operation also unlocks
        // once too often, which must stop at 0.
        EXPECT_EQ(empty->MYLOCKCOUNT, 0);
      }
}

}  // namespace
