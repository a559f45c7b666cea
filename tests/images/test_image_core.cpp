// Image core: new images and their format, size limits, clip, locks, pixels and footprint.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "image_fixture.h"

namespace {

using ImageCore = ImageTest;

TEST_F(ImageCore, NewImageWithoutScreenIsTrueColourAndZeroed) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(640, 480));
  EXPECT_EQ(img->MYDEPTH, 32);
  EXPECT_EQ(img->MYPIXELSIZE, 4);
  EXPECT_EQ(img->MYPIXELSHIFT, 2);
  // The pitch is the bytes of one row, 640 * 4 = 2560, and the total size is 2560 * 480 = 1228800.
  EXPECT_EQ(img->MYPITCH, 2560);
  EXPECT_EQ(img->MYTOTALSIZE, 1228800);
  EXPECT_EQ(img->CLIPX1, 0);
  EXPECT_EQ(img->CLIPY1, 0);
  EXPECT_EQ(img->CLIPX2, 639);
  EXPECT_EQ(img->CLIPY2, 479);
  EXPECT_EQ(img->MZDESCRIPTION(), "640x480x32");
  EXPECT_EQ(img->MYIMAGEFLAGS, 0);
  EXPECT_EQ(img->TRANSPARENT, 0u);
  EXPECT_EQ(img->FOOTPRINTMEM, nullptr);
  EXPECT_EQ(img->MYPALETTE->SIGNATURE, 0x20802108u);
  const uint8_t* p = img->pixels();
  ASSERT_NE(p, nullptr);
  for (MZINTEGER i = 0; i < img->MYTOTALSIZE; i++) ASSERT_EQ(p[i], 0) << i;
}

TEST_F(ImageCore, NewImagesTakeTheDefaultImagesFormat) {
  struct Case {
    const PixelFormat& format;
    MZINTEGER size, shift;
  };
  // The shift is the base-2 logarithm of the pixel size, rounded down. For 3 bytes it is 1, so
  // shifting x cannot give the offset of a 24-bit pixel.
  const Case cases[] = {{k565, 2, 1}, {k555, 2, 1}, {k332, 1, 0}, {kTrue24, 3, 1}, {kTrue32, 4, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format.name);
    std::unique_ptr<TIMAGE> screen(make_format_prototype(c.format));
    // DEFAULTIMAGE is a shared plain pointer and does not own the image. It must be cleared before
    // the unique_ptr frees the screen at the end of the round.
    DEFAULTIMAGE = screen.get();
    std::unique_ptr<TIMAGE> img(new TIMAGE(100, 10));
    EXPECT_EQ(img->MYDEPTH, c.format.depth);
    EXPECT_EQ(img->MYPIXELSIZE, c.size);
    EXPECT_EQ(img->MYPIXELSHIFT, c.shift);
    EXPECT_EQ(img->MYPITCH, 100 * c.size);
    EXPECT_EQ(img->MYPALETTE->SIGNATURE, screen->MYPALETTE->SIGNATURE);
    // One entry stands for the table: equal signatures do not prove equal entries, since the
    // signature ignores them.
    EXPECT_EQ(img->MYPALETTE->COLOURDATA[200], screen->MYPALETTE->COLOURDATA[200]);
    // The image keeps its format after the screen goes away.
    DEFAULTIMAGE = nullptr;
    EXPECT_EQ(img->MYDEPTH, c.format.depth);
  }
}

TEST_F(ImageCore, BadSizesRaiseTheAllocationErrorAndMakeNothing) {
  struct Case {
    MZINTEGER w, h;
  };
  // The sides have to be checked one by one, not by their product: -65536 * -65536 is 2 to the
  // power 32, which is positive and wraps to 0 in 32 bits.
  const Case cases[] = {{-1, 5},    {5, -7},    {-1, 0},            {16385, 1},
                        {1, 16385}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {-65536, -65536}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    EXPECT_MZ_ERROR(TIMAGE img(c.w, c.h), MZERROR_MEM_ALLOCFAILED);
    EXPECT_MZ_ERROR(CREATEIMAGE(c.w, c.h), MZERROR_MEM_ALLOCFAILED);
    std::unique_ptr<TIMAGE> img(new TIMAGE(4, 4));
    // The fill gives the image something to lose, so the checks after the refused resize can tell
    // the old pixels from new zeroed ones.
    img->BAR(0, 0, 3, 3, img->RGB(1, 2, 3));
    EXPECT_MZ_ERROR(img->RESIZE(c.w, c.h), MZERROR_MEM_ALLOCFAILED);
    // A refused resize leaves the image as it was.
    EXPECT_EQ(img->MYWIDTH, 4);
    EXPECT_EQ(img->GETPIXEL(3, 3), img->RGB(1, 2, 3));
  }
  // The largest side is accepted.
  std::unique_ptr<TIMAGE> strip(new TIMAGE(16384, 1));
  EXPECT_EQ(strip->MYTOTALSIZE, 65536);
}

TEST_F(ImageCore, LayoutsWhoseRowsLeaveTheMemoryAreRefused) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(10, 10));
  // Ten pixels of 4 bytes need 40 bytes a row, so a pitch of 39 is one short. A negative pitch is
  // refused even when its size would do.
  EXPECT_MZ_ERROR(img->INITFIELDS(10, 10, 32, 39), MZERROR_MEM_ALLOCFAILED);
  EXPECT_MZ_ERROR(img->INITFIELDS(10, 10, 32, -40), MZERROR_MEM_ALLOCFAILED);
  // 70000 rows of 70000 bytes are 4,900,000,000 bytes, more than a 32-bit size can hold. The
  // height is above the limit of 16384 as well.
  EXPECT_MZ_ERROR(img->INITFIELDS(1, 70000, 32, 70000), MZERROR_MEM_ALLOCFAILED);
  // A surface pitch wider than the rows is what a screen has.
  img->INITFIELDS(10, 10, 32, 48);
  EXPECT_EQ(img->MYTOTALSIZE, 480);
  // INITFIELDS sets the layout and INITMEMORY makes the pixels for it, so this call must come
  // between the new layout and the drawing.
  img->INITMEMORY();
  img->BAR(0, 0, 9, 9, 0x01FFFFFF);
  // Row 9 starts at 9 * 48 = 432, not at 360, so drawing and reading both have to go by the pitch
  // and not by the width.
  EXPECT_EQ(raw_pixel(img.get(), 9, 9), 0x01FFFFFFu);
  EXPECT_EQ(img->pixels()[40], 0);  // the pad bytes after row 0
}

TEST_F(ImageCore, AnImageWithoutPixelMemoryNeverWrites) {
  // Unlike an empty image, this one has real sides, so coordinates such as (3, 3) lie inside it.
  // Drawing code has to look at the pixel pointer too, not just at the clip.
  std::unique_ptr<TIMAGE> img(new TIMAGE(50, 40, TIMAGE::NoPixelMemory{}));
  EXPECT_EQ(img->pixels(), nullptr);
  img->PUTPIXEL(3, 3, 0x01FFFFFF);
  img->BAR(0, 0, 49, 39, CWHITE);
  img->CLS(CWHITE);
  img->HLINE(0, 5, 49, CWHITE);
  img->XORBAR2(0, 0, 49, 39, CWHITE);
  img->TINT(0, 0, 49, 39, CWHITE, 100);
  EXPECT_EQ(img->GETPIXEL(3, 3), 0x1000000u);
  std::unique_ptr<TIMAGE> src(new TIMAGE(10, 10));
  // The image without pixels is used as a source here and as a destination in the next call. The
  // source side must leave src at its zeroed pixels.
  src->PASTE(img.get(), 0, 0);
  img->PASTE(src.get(), 0, 0);
  EXPECT_EQ(src->GETPIXEL(0, 0), 0x1000000u);
}

TEST_F(ImageCore, ResizeGivesZeroedPixelsInTheDefaultFormat) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(8, 8));
  img->CLS(img->RGB(9, 9, 9));
  // This small clip must not outlive the resize. The checks below expect the clip to cover the new
  // 20 x 5 image.
  img->CLIPREGION(2, 2, 3, 3);
  std::unique_ptr<TIMAGE> screen(make_format_prototype(k565));
  DEFAULTIMAGE = screen.get();
  // The format is taken from DEFAULTIMAGE at the time of the call, so a 32-bit image becomes a
  // 16-bit one with a pitch of 20 * 2 = 40.
  img->RESIZE(20, 5);
  EXPECT_EQ(img->MYDEPTH, 16);
  EXPECT_EQ(img->MYPITCH, 40);
  EXPECT_EQ(img->MYPALETTE->SIGNATURE, screen->MYPALETTE->SIGNATURE);
  EXPECT_EQ(img->CLIPX2, 19);
  EXPECT_EQ(img->CLIPY2, 4);
  EXPECT_EQ(img->GETPIXEL(19, 4), 0x1000000u);
  // Without a default image the default format is true colour again.
  DEFAULTIMAGE = nullptr;
  img->RESIZE(3, 3);
  EXPECT_EQ(img->MYDEPTH, 32);
  EXPECT_EQ(img->MYPALETTE->SIGNATURE, 0x20802108u);
}

// The corners come back in the order x1, y1, x2, y2, and both ends belong to the clip.
std::vector<MZINTEGER> clip_of(const TIMAGE& img) {
  MZINTEGER x1, y1, x2, y2;
  img.GETCLIPREGION(x1, y1, x2, y2);
  return {x1, y1, x2, y2};
}

// A clip scope sets its clip and puts the kept one back however it is left; the whole-image
// scope is one of it; a scope left early leaves a later clip alone.
TEST_F(ImageCore, ClipScopePutsTheKeptClipBackHoweverItIsLeft) {
  TIMAGE img(20, 10);
  using Clip = std::vector<MZINTEGER>;
  // Both ways out are tried. When the body throws, the scope is destroyed while the stack unwinds,
  // before the handler runs, so the clip is back by the check after the try block.
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "throws" : "returns");
    img.CLIPREGION(2, 3, 15, 8);
    try {
      const ClipScope scope(&img, 5, 4, 9, 6);
      EXPECT_EQ(clip_of(img), Clip({5, 4, 9, 6}));
      // The scope remembers the clip it found, not the one it set. That is what it puts back at
      // its end.
      EXPECT_EQ(std::vector<MZINTEGER>({scope.kept().x1, scope.kept().y1, scope.kept().x2, scope.kept().y2}),
                Clip({2, 3, 15, 8}));
      if (throws) throw std::runtime_error("the drawing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(clip_of(img), Clip({2, 3, 15, 8}));
    try {
      const WholeClipScope whole(&img);
      EXPECT_EQ(clip_of(img), Clip({0, 0, 19, 9}));
      if (throws) throw std::runtime_error("the drawing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(clip_of(img), Clip({2, 3, 15, 8}));
  }
  {
    ClipScope scope(&img, 5, 4, 9, 6);
    // Leaving puts the kept clip back at once and ends the scope's duty. Without the second part
    // its destructor would overwrite the clip set below.
    scope.leave();
    EXPECT_EQ(clip_of(img), Clip({2, 3, 15, 8}));
    img.CLIPREGION(1, 1, 2, 2);
  }
  EXPECT_EQ(clip_of(img), Clip({1, 1, 2, 2}));
}

// A scope that follows a variable puts the clip back on the image the variable names at its end
// (a back buffer made anew meanwhile), on none when it names none, and not at all when told so.
TEST_F(ImageCore, ClipScopeFollowingAVariableGoesBackOnTheImageItNamesThen) {
  using Clip = std::vector<MZINTEGER>;
  // The test owns this image through a plain pointer and deletes it inside the first scope, while
  // the scope is still alive.
  auto* first = new TIMAGE(20, 10);
  first->CLIPREGION(2, 3, 15, 8);
  TIMAGE second(30, 20);
  TIMAGE* back = first;
  {
    // The scope follows the variable back, not the image it names now, so the variable must
    // outlive the scope.
    ClipScope scope = ClipScope::following(back);
    scope.set(0, 0, 5, 5);
    EXPECT_EQ(clip_of(*first), Clip({0, 0, 5, 5}));
    delete first;
    // The variable must name a living image, or none, before the scope ends. Left on the deleted
    // one, the scope would write into freed memory.
    back = &second;
  }
  // The clip kept from the first image lands on the second, which never had it before.
  EXPECT_EQ(clip_of(second), Clip({2, 3, 15, 8}));
  {
    ClipScope scope = ClipScope::following(back);
    scope.set(1, 1, 4, 4);
    // After this the scope puts nothing back, so the clip set through it stays on the image.
    scope.forget();
  }
  EXPECT_EQ(clip_of(second), Clip({1, 1, 4, 4}));
  {
    ClipScope scope = ClipScope::following(back);
    back = nullptr;
  }
  // The variable was cleared inside the scope before, so it must name an image again for the next
  // scope to have a clip to keep.
  back = &second;
  {
    ClipScope scope = ClipScope::following(back);
    back = nullptr;
    scope.set(0, 0, 1, 1);  // nothing to set it on
  }
  EXPECT_EQ(clip_of(second), Clip({1, 1, 4, 4}));
}

TEST_F(ImageCore, ClipRegionIsLimitedToTheImageAndNeverReordered) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(640, 480));
  img->CLIPREGION(-5, -5, 2000, 2000);
  MZINTEGER x1, y1, x2, y2;
  img->GETCLIPREGION(x1, y1, x2, y2);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 639);
  EXPECT_EQ(y2, 479);
  // A crossed clip lets nothing through. If the corners were put in order it would become 5 to 10,
  // and the loop over 0 to 19 would paint those pixels.
  img->CLIPREGION(10, 10, 5, 5);
  for (MZINTEGER y = 0; y < 20; y++)
    for (MZINTEGER x = 0; x < 20; x++) img->PUTPIXEL(x, y, 0x01FFFFFF);
  img->CLIPREGION(0, 0, 639, 479);
  // The raw memory is read here, so a pixel hidden by a clip could not pass for an unpainted one.
  for (MZINTEGER y = 0; y < 20; y++)
    for (MZINTEGER x = 0; x < 20; x++) ASSERT_EQ(raw_pixel(img.get(), x, y), 0u);

  img->CLIPREGION(100, 50, 200, 60);
  MZINTEGER a = 90, b = 40, c = 300, d = 55;
  // The corners are passed by reference and cut to the clip in place: 90 becomes 100, 40 becomes
  // 50 and 300 becomes 200, while 55 already lies inside.
  img->VARCLIPREGION(a, b, c, d);
  EXPECT_EQ(a, 100);
  EXPECT_EQ(b, 50);
  EXPECT_EQ(c, 200);
  EXPECT_EQ(d, 55);
}

TEST_F(ImageCore, PixelsAreStoredUnconvertedAndReadAsDeviceColours) {
  struct Case {
    const PixelFormat& format;
    // Writing stores the low bytes as they are: on 5-5-5, 0x01ABCDEF leaves 0xCDEF. Reading puts
    // the kind byte 0x01 on top, even where 32-bit memory holds 0x00 or 0x02 there.
    uint32_t put, stored, read;
  };
  const Case cases[] = {
      {kTrue32, 0x01FF8000, 0x01FF8000, 0x01FF8000},
      {kTrue32, 0x00FF8000, 0x00FF8000, 0x01FF8000},
      {kTrue32, CWHITE, 0x02FFFFFF, 0x01FFFFFF},
      {kTrue24, 0x02123456, 0x123456, 0x01123456},
      {k565, CWHITE, 0xFFFF, 0x0100FFFF},
      {k565, 0x0100FC00, 0xFC00, 0x0100FC00},
      {k555, 0x01ABCDEF, 0xCDEF, 0x0100CDEF},
      {k332, 0x010000E8, 0xE8, 0x010000E8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format.name << " " << std::hex << c.put);
    std::unique_ptr<TIMAGE> img(make_image(c.format, 5, 3));
    // This is the last pixel of the 5 x 3 image, so writing more bytes than the format has would
    // run past the end of the row.
    img->PUTPIXEL(4, 2, c.put);
    EXPECT_EQ(raw_pixel(img.get(), 4, 2), c.stored);
    EXPECT_EQ(img->GETPIXEL(4, 2), c.read);
    // The neighbour in memory is untouched.
    EXPECT_EQ(raw_pixel(img.get(), 3, 2), 0u);
    EXPECT_EQ(img->GETPIXEL(5, 2), 0x1000000u);
    EXPECT_EQ(img->GETPIXEL(-1, 0), 0x1000000u);
    // The pixel still exists but is now outside the clip. Reading obeys the clip as drawing does,
    // so callers get device black.
    img->CLIPREGION(0, 0, 3, 1);
    EXPECT_EQ(img->GETPIXEL(4, 2), 0x1000000u);
  }
}

TEST_F(ImageCore, LocksNestAndNeverGoBelowZero) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(4, 4));
  // An unlock without a lock is ignored. A count of -1 would make the next lock look like none.
  img->UNLOCK();
  EXPECT_EQ(img->MYLOCKCOUNT, 0);
  img->LOCK();
  img->LOCKASM();
  EXPECT_EQ(img->MYLOCKCOUNT, 2);
  // Each of these calls has to leave the count as it found it, whether or not it locks the image
  // itself.
  img->GETPIXEL(1, 1);
  img->BAR(0, 0, 3, 3, CWHITE);
  img->TINT(0, 0, 3, 3, CBLACK, 50);
  EXPECT_EQ(img->MYLOCKCOUNT, 2);
  img->UNLOCKASM();
  EXPECT_EQ(img->MYLOCKCOUNT, 1);
  // Making the memory anew drops a lock still held, so the count starts again from 0.
  img->INITMEMORY();
  EXPECT_EQ(img->MYLOCKCOUNT, 0);
}

// The footprint rows as (X1, X2) pairs.
std::vector<std::pair<int, int>> rows_of(TIMAGE* img) {
  std::vector<std::pair<int, int>> out;
  for (MZINTEGER y = 0; y < img->footprint_count(); y++)
    out.emplace_back(img->footprint_rows()[y].X1, img->footprint_rows()[y].X2);
  return out;
}

TEST_F(ImageCore, FootprintTableLifecycle) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(640, 480));
  img->SETFLAG(IMAGE_FOOTPRINT, true);
  ASSERT_NE(img->FOOTPRINTMEM, nullptr);
  ASSERT_EQ(img->footprint_count(), 480);
  // A new table marks each row as changed over its full width, so the first footprint paste copies
  // the whole image.
  for (auto r : rows_of(img.get())) ASSERT_EQ(r, std::make_pair(0, 639));
  img->FOOTPRINTCLEAR();
  img->FOOTPRINT(10, 5, 20, 6);
  img->SETFLAG(IMAGE_FOOTPRINT, true);  // again: the marks stay
  auto rows = rows_of(img.get());
  // A cleared row is (width, 0). The first mark then needs no special case, since the smaller X1
  // and the larger X2 are simply those of the mark.
  EXPECT_EQ(rows[4], std::make_pair(640, 0));
  EXPECT_EQ(rows[5], std::make_pair(10, 20));
  EXPECT_EQ(rows[6], std::make_pair(10, 20));
  EXPECT_EQ(rows[7], std::make_pair(640, 0));
  // A row keeps a single run, widened to cover both marks: 10 to 20 and 15 to 30 become 10 to 30.
  img->FOOTPRINT(15, 6, 30, 6);
  EXPECT_EQ(rows_of(img.get())[6], std::make_pair(10, 30));
  img->SETFLAG(IMAGE_TRANSPARENT, true);
  EXPECT_EQ(img->MYIMAGEFLAGS, IMAGE_FOOTPRINT | IMAGE_TRANSPARENT);
  img->SETFLAG(IMAGE_FOOTPRINT, false);
  EXPECT_EQ(img->FOOTPRINTMEM, nullptr);
  EXPECT_EQ(img->MYIMAGEFLAGS, IMAGE_TRANSPARENT);
}

TEST_F(ImageCore, PutPixelWidensItsRowOnlyInsideTheClip) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(50, 10));
  img->SETFLAG(IMAGE_FOOTPRINT, true);
  img->FOOTPRINTCLEAR();
  img->CLIPREGION(10, 0, 40, 9);
  // Column 5 is left of the clip, so nothing is drawn and the row must stay unmarked as (50, 0).
  img->PUTPIXEL(5, 3, 0x01FFFFFF);
  EXPECT_EQ(rows_of(img.get())[3], std::make_pair(50, 0));
  img->PUTPIXEL(12, 3, 0x01FFFFFF);
  EXPECT_EQ(rows_of(img.get())[3], std::make_pair(12, 12));
  img->PUTPIXEL(30, 3, 0x01FFFFFF);
  // Column 20 already lies between 12 and 30, so this pixel leaves the run as it is.
  img->PUTPIXEL(20, 3, 0x01FFFFFF);
  EXPECT_EQ(rows_of(img.get())[3], std::make_pair(12, 30));
}

TEST_F(ImageCore, ResizeKeepsTheFootprintTableMatchingTheHeight) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(20, 10));
  img->SETFLAG(IMAGE_FOOTPRINT, true);
  // The table has one row for each image row. Keeping the old ten rows would put the mark for row
  // 299 past its end.
  img->RESIZE(30, 300);
  ASSERT_EQ(img->footprint_count(), 300);
  EXPECT_EQ(rows_of(img.get())[299], std::make_pair(0, 29));
  img->FOOTPRINTCLEAR();
  img->PUTPIXEL(29, 299, 0x01FFFFFF);
  EXPECT_EQ(rows_of(img.get())[299], std::make_pair(29, 29));
}

TEST_F(ImageCore, FootprintPasteCopiesOnlyChangedRuns) {
  std::unique_ptr<TIMAGE> img(new TIMAGE(20, 4));
  std::unique_ptr<TIMAGE> dest(new TIMAGE(30, 10));
  img->CLS(img->RGB(200, 0, 0));
  img->SETFLAG(IMAGE_FOOTPRINT, true);
  // Without this, the marks set when the flag was turned on would make the paste copy the red fill
  // too.
  img->FOOTPRINTCLEAR();
  img->HLINE(3, 1, 6, img->RGB(0, 200, 0));
  img->FOOTPRINTPASTE(dest.get(), 5, 2);
  for (MZINTEGER y = 0; y < 10; y++)
    for (MZINTEGER x = 0; x < 30; x++) {
      // The changed run is x 3 to 6 in row 1. Pasted at (5, 2), it lands on x 8 to 11 in row 3.
      bool copied = y == 3 && x >= 8 && x <= 11;
      ASSERT_EQ(dest->GETPIXEL(x, y), copied ? img->RGB(0, 200, 0) : 0x1000000u) << x << "," << y;
    }
  // The paste also clears the marks, so a second paste without drawing in between has nothing to
  // copy.
  EXPECT_EQ(rows_of(img.get())[1], std::make_pair(20, 0));
}

TEST_F(ImageCore, DuplicateConvertsIntoTheDefaultFormatAndKeepsFlags) {
  std::unique_ptr<TIMAGE> src(new TIMAGE(6, 4));
  for (MZINTEGER y = 0; y < 4; y++)
    for (MZINTEGER x = 0; x < 6; x++) src->PUTPIXEL(x, y, src->RGB(uint8_t(x * 40), uint8_t(y * 60), 255));
  src->TRANSPARENT = src->RGB(0, 0, 255);  // pixel (0, 0): must still be copied
  src->SETFLAG(IMAGE_TRANSPARENT, true);
  std::unique_ptr<TIMAGE> screen(make_format_prototype(k565));
  DEFAULTIMAGE = screen.get();
  std::unique_ptr<TIMAGE> dup(TIMAGE::DUPLICATE(src.get()));
  EXPECT_EQ(dup->MYDEPTH, 16);
  EXPECT_EQ(dup->MYIMAGEFLAGS, IMAGE_TRANSPARENT);
  // The transparent colour is carried over as it stands and is not converted, although the copy
  // has 16-bit pixels.
  EXPECT_EQ(dup->TRANSPARENT, src->TRANSPARENT);
  // The copy must include transparent pixels, so the source's flag must not take effect, yet the
  // source has to end with its flags as before.
  EXPECT_EQ(src->MYIMAGEFLAGS, IMAGE_TRANSPARENT);
  for (MZINTEGER y = 0; y < 4; y++)
    for (MZINTEGER x = 0; x < 6; x++)
      ASSERT_EQ(dup->GETPIXEL(x, y), dup->RGB(uint8_t(x * 40), uint8_t(y * 60), 255)) << x << "," << y;

  // Same format: an exact copy, footprint table included.
  DEFAULTIMAGE = nullptr;
  src->SETFLAG(IMAGE_FOOTPRINT, true);
  std::unique_ptr<TIMAGE> same(TIMAGE::DUPLICATE(src.get()));
  EXPECT_EQ(same->footprint_count(), 4);
  // Comparing MYTOTALSIZE bytes in one go relies on both images having the same format and pitch.
  EXPECT_EQ(std::memcmp(same->pixels(), src->pixels(), size_t(src->MYTOTALSIZE)), 0);
  EXPECT_MZ_ERROR(TIMAGE::DUPLICATE(nullptr), MZERROR_SELF_UNASSIGNED);

  // A copy of the screen image is a plain image: not locked, not the screen.
  src->MYIMAGEFLAGS |= IMAGE_LOCKED | IMAGE_ISVIDEO;
  std::unique_ptr<TIMAGE> shot(TIMAGE::DUPLICATE(src.get()));
  EXPECT_EQ(shot->MYIMAGEFLAGS, IMAGE_TRANSPARENT | IMAGE_FOOTPRINT);
  EXPECT_EQ(src->MYIMAGEFLAGS, IMAGE_TRANSPARENT | IMAGE_FOOTPRINT | IMAGE_LOCKED | IMAGE_ISVIDEO);
}

TEST_F(ImageCore, ColourHelpersUseTheImagesFormat) {
  std::unique_ptr<TIMAGE> img(make_image(k565, 2, 2));
  EXPECT_EQ(img->RGB(255, 128, 0), 0x0100FC00u);
  EXPECT_EQ(img->RGBBITMAP(CWHITE), 0xFFFFu);
  // RGBBITMAP gives the bare pixel to store in memory, while RGBDIRECT gives the same pixel with
  // the device kind byte on top.
  EXPECT_EQ(img->RGBDIRECT(CWHITE), 0x0100FFFFu);
  // Two pixels of 2 bytes make a pitch of 4, so (1, 1) lies at 1 * 4 + 1 * 2 = 6.
  EXPECT_EQ(img->MEMOFFSET(1, 1), 6);
  EXPECT_EQ(img->DIRECTPTR(1, 1), img->pixels() + 6);
}

}  // namespace
