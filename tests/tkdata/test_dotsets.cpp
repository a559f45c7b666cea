/*
 * Checks the bounds, mode and colour rules of dot sets and of the undo table, which uses the same
 * kind of storage. The fixture lends a vector to the set under test and leaves guard words behind
 * the bytes that ALLMEM admits, so a write outside shows up as a changed word. Calls that go out
 * of bounds do not throw: a read gives -1, a write is dropped, and both add a text to the shared
 * error log, which the tests count or compare word for word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quelso2/dotsets.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"

namespace {

constexpr MZINTEGER kGuard = 0x5A5A5A5A;

// A set over storage with guard words after the addressable bytes, and captured reports.
class DotSets : public ::testing::Test {
 protected:
  void SetUp() override { quelso2_reset(); }
  void TearDown() override { quelso2_reset(); }

  void make(DOTSET& d, MZINTEGER w, MZINTEGER h, MZINTEGER mode, MZINTEGER allmem, const char* name) {
    // ALLMEM is rounded up to whole words and four guards are added. For 10 bytes that is 3 + 4 =
    // 7 words, of which only the first 2 are zeroed; the word that ALLMEM cuts through keeps the
    // guard value.
    storage.assign(static_cast<size_t>(allmem + 3) / 4 + 4, kGuard);
    for (size_t i = 0; i < static_cast<size_t>(allmem) / 4; ++i) storage[i] = 0;
    // assign may move the storage, so the pointer is taken after it, and a set from an earlier
    // make must not be used any more.
    d.PIXELS = storage.data();
    d.WIDTH = w;
    d.HEIGHT = h;
    d.MODE = mode;
    d.ALLMEM = allmem;
    d.DESCRIPT = name;
  }
  // The words past the addressable bytes were never written.
  void expect_guards_intact(MZINTEGER allmem) {
    for (size_t i = static_cast<size_t>(allmem) / 4; i < storage.size(); ++i)
      EXPECT_EQ(storage[i], kGuard) << "word " << i;
  }

  std::vector<MZINTEGER> storage;
  std::vector<std::string>& reports = runtime_error_log();  // what QRUNTIMEERROR was given
};

TEST_F(DotSets, ValueModeBounds) {
  DOTSET d;
  make(d, 10, 5, 0, 200, "dots");
  for (MZINTEGER i = 0; i < 50; ++i) storage[i] = 1000 + i;
  EXPECT_EQ(d.GETPIXEL(9, 4), 1049);
  EXPECT_EQ(d.GETPIXEL(0, 0), 1000);
  EXPECT_TRUE(reports.empty());
  // (10, 0) and (-1, 1) would land on words 10 and 9, inside the memory, so X itself has to be
  // checked against the row. (0, 5) gives word 50, which starts at byte 200, just where ALLMEM
  // ends.
  struct Case { MZINTEGER x, y; } outside[] = {{10, 0}, {0, 5}, {-1, 1}, {0, -1}, {9, 1000}};
  for (auto c : outside) {
    reports.clear();
    EXPECT_EQ(d.GETPIXEL(c.x, c.y), -1) << c.x << "," << c.y;
    d.PUTPIXEL(c.x, c.y, 7);
    EXPECT_EQ(reports.size(), 2u) << c.x << "," << c.y;
  }
  expect_guards_intact(200);
  for (MZINTEGER i = 0; i < 50; ++i) EXPECT_EQ(storage[i], 1000 + i);
}

TEST_F(DotSets, ReportTexts) {
  DOTSET d;
  // The value calls accept mode 3 here, but refuse mode 1, and the bit calls refuse mode 0. The /n
  // in the texts is a slash and a letter, not a line break, and the openings differ from call to
  // call.
  make(d, 10, 5, 3, 200, "editDots");
  d.GETPIXEL(10, 0);
  d.PUTPIXEL(0, 5, 1);
  d.MODE = 1;
  d.GETPIXEL(0, 0);
  d.PUTPIXEL(0, 0, 0);
  d.MODE = 0;
  d.GETPIXELB(0, 0);
  d.PUTPIXELB(3, 4, 2);
  std::vector<std::string> expected = {
      "function: getpixel/neditDots out of bounds/n(x,y) = 10,0)/n(w,h) = 10,5/np*sizeof(longint) = 40/nallmem = 200",
      "putpixel ->/neditDots out of bounds/n(x,y) = 0,5)/n(w,h) = 10,5/n/np*sizeof(longint) = 200/nallmem = 200",
      "getpixel ->/neditDots WRONG MODE DETECTED",
      "putpixel ->/neditDots WRONG MODE DETECTED",
      "getpixelB ->/neditDots WRONG MODE DETECTED",
      "putpixelB ->/neditDots COLOR OUT OF RANGE/nwidth = 10/nheight = 5/nx = 3/ny = 4",
  };
  EXPECT_EQ(reports, expected);
}

// P and 4 x P are computed in 64 bits: indexes that wrap in 32 bits stay out of bounds.
TEST_F(DotSets, IndexArithmeticDoesNotWrap) {
  DOTSET d;
  make(d, 0x40000000, 2, 0, 64, "big");
  EXPECT_EQ(d.GETPIXEL(0, 1), -1);  // 4 x 2^30 is 0 in 32 bits
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("p*sizeof(longint) = 4294967296/n"), std::string::npos) << reports[0];
  d.WIDTH = 65536;
  d.PUTPIXEL(0, 65536, 9);  // Y x WIDTH is 2^32, 0 in 32 bits
  d.MODE = 1;
  d.WIDTH = 0x7FFFFFF0;
  d.PUTPIXELB(0, 2, 1);  // (WIDTH + 31) would overflow in 32 bits
  EXPECT_EQ(d.GETPIXELB(0, 2), -1);
  EXPECT_EQ(reports.size(), 4u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(storage[i], 0) << "word " << i;
  expect_guards_intact(64);
}

// A word is addressed only when all its four bytes lie inside ALLMEM.
TEST_F(DotSets, PartialLastWordIsOutside) {
  DOTSET d;
  make(d, 4, 4, 0, 10, "odd");
  d.PUTPIXEL(1, 0, 5);
  EXPECT_EQ(d.GETPIXEL(1, 0), 5);
  // Word 2 would take bytes 8 to 11, but ALLMEM ends after byte 9.
  d.PUTPIXEL(2, 0, 5);
  EXPECT_EQ(d.GETPIXEL(2, 0), -1);
  d.SETALLB(1);
  EXPECT_EQ(storage[0], 1);
  EXPECT_EQ(storage[1], 1);
  expect_guards_intact(10);
}

TEST_F(DotSets, BitModePacking) {
  DOTSET d;
  make(d, 32, 3, 1, 6 * 4, "bits");  // 32 wide: two words per row
  // Row 1 starts at word 2, and X = 33 is one word and one bit further: word 3, value 1 << 1 = 2.
  d.PUTPIXELB(33, 1, 1);
  EXPECT_EQ(storage[3], 2);  // bit 1 of word 3
  EXPECT_EQ(d.GETPIXELB(33, 1), 1);
  d.PUTPIXELB(5, 0, 1);
  d.PUTPIXELB(6, 0, 1);
  d.PUTPIXELB(5, 0, 0);
  EXPECT_EQ(d.GETPIXELB(5, 0), 0);
  EXPECT_EQ(d.GETPIXELB(6, 0), 1);
  EXPECT_EQ(storage[0], 1 << 6);
  d.PUTPIXELB(31, 2, 1);  // the top bit, handled unsigned
  EXPECT_EQ(static_cast<uint32_t>(storage[4]), 0x80000000u);
  EXPECT_EQ(d.GETPIXELB(31, 2), 1);
  EXPECT_EQ(d.GETPIXELB(30, 2), 0);
  EXPECT_TRUE(reports.empty());
  // Y is bounded by ALLMEM only; X is not compared with WIDTH.
  EXPECT_EQ(d.GETPIXELB(0, 3), -1);
  d.PUTPIXELB(64, 2, 1);  // word 6: outside
  EXPECT_EQ(reports.size(), 2u);
  // The first report came from the read of (0, 3). For this write row 2 starts at word 4 and X =
  // 64 adds two, giving word 6, byte 24.
  EXPECT_EQ(reports[1],
            "putpixelB ->/nbits out of bounds/n(x,y) = 64,2)/n(w,h) = 32,3/n/np*sizeof(longint) = 24/nallmem = 24");
  expect_guards_intact(24);
}

TEST_F(DotSets, BadColourIsRefusedBeforeTheMode) {
  DOTSET d;
  make(d, 8, 8, 0, 64, "m");
  // Colour and mode are both wrong here, and the single report shows that the colour is tested
  // first.
  d.PUTPIXELB(1, 1, 2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(" COLOR OUT OF RANGE"), std::string::npos);
  d.MODE = 1;
  d.PUTPIXELB(1, 1, -1);
  EXPECT_EQ(reports.size(), 2u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(storage[i], 0);
}

TEST_F(DotSets, FillAndRandomFill) {
  DOTSET d;
  make(d, 4, 4, 0, 64, "fill");
  // The value 2 changes nothing and adds no report, as the empty log further down confirms.
  d.SETALLB(2);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(storage[i], 0);
  d.SETALLB(1);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(storage[i], 1);
  d.RANDOMIZEN(4, 4, 3);
  bool varied = false;
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_GE(storage[i], 0);
    EXPECT_LT(storage[i], 3);
    varied |= storage[i] != storage[0];
  }
  EXPECT_TRUE(varied);
  EXPECT_TRUE(reports.empty());
  // Column 4 would be word 4, still inside the memory, but it is not below WIDTH.
  d.RANDOMIZEN(5, 1, 3);  // the fifth column is outside
  EXPECT_EQ(reports.size(), 1u);
  expect_guards_intact(64);
}

class UndoSets : public DotSets {
 protected:
  void make_undo(UNDODATASET& u, MZINTEGER w) {
    storage.assign(static_cast<size_t>(11 * w) + 4, kGuard);
    u.PIXELS = storage.data();
    u.WIDTH = w;
    u.HEIGHT = 11;
    u.ALLMEM = 11 * w * 4;
  }
};

TEST_F(UndoSets, RoundTripOfEveryRow) {
  UNDODATASET u;
  make_undo(u, 6);
  using Put = void (UNDODATASET::*)(MZINTEGER, MZINTEGER);
  using Get = MZINTEGER (UNDODATASET::*)(MZINTEGER);
  // Row 9 is left out because it packs the tap set and the type into one word; those two are
  // checked separately below.
  struct Row { Put put; Get get; int row; } rows[] = {
      {&UNDODATASET::PUTUNDOX, &UNDODATASET::GETUNDOX, 0},
      {&UNDODATASET::PUTUNDO1, &UNDODATASET::GETUNDO1, 1},
      {&UNDODATASET::PUTUNDO2, &UNDODATASET::GETUNDO2, 2},
      {&UNDODATASET::PUTUNDO3, &UNDODATASET::GETUNDO3, 3},
      {&UNDODATASET::PUTUNDO4, &UNDODATASET::GETUNDO4, 4},
      {&UNDODATASET::PUTUNDO5, &UNDODATASET::GETUNDO5, 5},
      {&UNDODATASET::PUTUNDO6, &UNDODATASET::GETUNDO6, 6},
      {&UNDODATASET::PUTUNDO7, &UNDODATASET::GETUNDO7, 7},
      {&UNDODATASET::PUTUNDOSTROKE, &UNDODATASET::GETUNDOSTROKE, 8},
      {&UNDODATASET::PUTUNDOY, &UNDODATASET::GETUNDOY, 10},
  };
  // Everything is written before anything is read, so a method using the wrong row is caught. The
  // values differ for each row and entry: -1 to -36 in row 0, 9999 to 9964 in row 10.
  for (const Row& r : rows)
    for (MZINTEGER n = 0; n < 6; ++n) (u.*r.put)(n, r.row * 1000 - n * 7 - 1);
  for (MZINTEGER n = 0; n < 6; ++n) {
    u.PUTUNDOTAPSET(n, 65535 - n);
    u.PUTUNDOTYPE(n, n * 11);
  }
  for (const Row& r : rows)
    for (MZINTEGER n = 0; n < 6; ++n) {
      EXPECT_EQ((u.*r.get)(n), r.row * 1000 - n * 7 - 1) << r.row << " " << n;
      EXPECT_EQ(storage[static_cast<size_t>(r.row * 6 + n)], r.row * 1000 - n * 7 - 1);
    }
  for (MZINTEGER n = 0; n < 6; ++n) {
    EXPECT_EQ(u.GETUNDOTAPSET(n), 65535 - n);
    EXPECT_EQ(u.GETUNDOTYPE(n), n * 11);
  }
  EXPECT_TRUE(reports.empty());
  expect_guards_intact(u.ALLMEM);
}

TEST_F(UndoSets, TapSetAndTypeShareAWord) {
  UNDODATASET u;
  make_undo(u, 5);
  // make_undo leaves the guard pattern in the entries, and a put below changes only its own half
  // of a word.
  for (size_t i = 0; i < storage.size() - 4; ++i) storage[i] = 0;
  u.PUTUNDOTAPSET(3, 70000);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "putUndoTapSet ->/nCOLOR OUT OF RANGE/nwidth = 5/nheight = 11/nn = 3/nvalue = 70000");
  u.PUTUNDOTYPE(3, -1);
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_EQ(storage[9 * 5 + 3], 0);
  u.PUTUNDOTAPSET(3, 7);
  u.PUTUNDOTYPE(3, 9);
  EXPECT_EQ(storage[9 * 5 + 3], 9 * 65536 + 7);
  u.PUTUNDOTYPE(3, 65535);  // the top half as unsigned
  // Taken as signed, the top half would read as -1, which is also the out-of-bounds result.
  EXPECT_EQ(u.GETUNDOTYPE(3), 65535);
  EXPECT_EQ(u.GETUNDOTAPSET(3), 7);
}

TEST_F(UndoSets, EntriesOutsideTheRowsAreReported) {
  UNDODATASET u;
  make_undo(u, 4);
  // Entry 4 in a row of 4 would be the first entry of the next row, still inside the storage, so n
  // has to be checked against WIDTH.
  for (MZINTEGER n : {-1, 4, 100}) {
    reports.clear();
    u.PUTUNDOX(n, 1);
    EXPECT_EQ(u.GETUNDOY(n), -1);
    u.PUTUNDOTAPSET(n, 1);
    EXPECT_EQ(u.GETUNDOTYPE(n), -1);
    EXPECT_EQ(reports.size(), 4u) << n;
  }
  reports.clear();
  u.PUTUNDO1(4, 0);
  u.GETUNDO2(4);
  u.ALLMEM = 4 * 4;  // only row 0 addressable
  u.GETUNDOSTROKE(0);
  std::vector<std::string> expected = {
      "function: putUndo1/nout of bounds/nn = 4/n(w,h) = 4,11/np*sizeof(longint) = 32/nallmem = 176",
      "getUndo2 ->/nout of bounds/nn = 4/n(w,h) = 4,11/n/np*sizeof(longint) = 48/nallmem = 176",
      "getUndoStroke ->/nout of bounds/nn = 0/n(w,h) = 4,11/n/np*sizeof(longint) = 128/nallmem = 16",
  };
  EXPECT_EQ(reports, expected);
  // 176 is the size before ALLMEM was lowered, 11 rows of 4 words.
  expect_guards_intact(176);
}

}  // namespace
