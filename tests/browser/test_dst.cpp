/*
 * Feeds DST embroidery files built in memory to LOADDSTPREVIEW and checks the result code, the
 * size of the picture and single pixels. The fixture's load writes the bytes, names the file in
 * the global DSTWND record, calls the loader and takes ownership of the picture, so each load
 * replaces the picture before it. dst_decode is tested alone as well, one bit at a time, because
 * the pixel tests depend on its moves. The remaining tests vary one thing each: the header tags,
 * the record kinds or a missing file.
 */
#include "browser/dstpreview.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qprogress.h"
#include "tests/browser/browser_fixture.h"

namespace {

class DstPreview : public BrowserTest {
 protected:
  // Writes the file and loads it through DSTWND.
  MZINTEGER load(const Bytes& bytes, const std::string& name = "d.dst") {
    write(name, bytes);
    // The loader takes no file name; it reads the path and name from DSTWND, so both must be set
    // before the call.
    DSTWND.PATH = MZSTRING(home_.internal());
    DSTWND.FILENAME = MZSTRING(name);
    TIMAGE* img = nullptr;
    const MZINTEGER e = LOADDSTPREVIEW(img);
    // When nothing was allocated img is still null, so a picture from an earlier load cannot pass
    // for this one's.
    image.reset(img);
    return e;
  }
  // A grey pixel is untouched; anything else was drawn.
  bool drawn(MZINTEGER x, MZINTEGER y) const { return rgb_at(image.get(), x, y) != std::array<int, 3>{220, 220, 220}; }

  std::unique_ptr<TIMAGE> image;
  // The extents give a picture of 100 + 100 + 1 = 201 by 50 + 50 + 1 = 101 with the needle
  // starting at (100, 50). The count of 20 is above the longest record list used with it (17), so
  // the count cuts off no record.
  const std::vector<std::string> box = {"LA:box", "ST:      20", "+X:  100", "-X:  100", "+Y:   50", "-Y:   50"};
};

}  // namespace

// One row for each of the 24 bits. The weights are 1, 3, 9, 27 and 81 in either direction, and a
// positive dy goes up the picture, towards smaller y. Bits 0, 1, 6 and 7 of the third byte carry
// no movement.
TEST_F(DstPreview, DecodeTableCoversEveryStitchBit) {
  struct Case {
    int byte, bit, dx, dy;
  } cases[] = {
      {0, 0, 1, 0},  {0, 1, -1, 0},  {0, 2, 9, 0},   {0, 3, -9, 0},  {0, 4, 0, -9},  {0, 5, 0, 9},
      {0, 6, 0, -1}, {0, 7, 0, 1},   {1, 0, 3, 0},   {1, 1, -3, 0},  {1, 2, 27, 0},  {1, 3, -27, 0},
      {1, 4, 0, -27}, {1, 5, 0, 27}, {1, 6, 0, -3},  {1, 7, 0, 3},   {2, 2, 81, 0},  {2, 3, -81, 0},
      {2, 4, 0, -81}, {2, 5, 0, 81}, {2, 0, 0, 0},   {2, 1, 0, 0},   {2, 6, 0, 0},   {2, 7, 0, 0},
  };
  for (const auto& c : cases) {
    uint8_t b[3] = {0, 0, 0};
    b[c.byte] = uint8_t(1 << c.bit);
    const DstMove m = dst_decode(b[0], b[1], b[2]);
    EXPECT_EQ(m.dx, c.dx) << "byte " << c.byte + 1 << " bit " << c.bit;
    EXPECT_EQ(m.dy, c.dy) << "byte " << c.byte + 1 << " bit " << c.bit;
  }
  // All positive weights at once: 1 + 9 from the first byte, 3 + 27 from the second and 81 from
  // the third make 121, the longest move one record can hold. The 0x03 must add nothing.
  const DstMove most = dst_decode(0x85 | 0x20, 0x85 | 0x20, 0x24 | 0x03);
  EXPECT_EQ(most.dx, 121);
  EXPECT_EQ(most.dy, 121);
  // Bit 31 makes the value negative; the answer must still be 1 and not -1 from a shift that
  // copies the sign.
  for (int bit = 0; bit < 32; ++bit) EXPECT_EQ(BIT_TEST(MZINTEGER(1u << bit), bit), 1) << bit;
  EXPECT_EQ(BIT_TEST(0x7FFFFFFE, 0), 0);
}

TEST_F(DstPreview, HeaderGivesTheImageAndItsStartPoint) {
  ASSERT_EQ(load(dst_file(box, {{0x01, 0x00, 0x03}, {0x00, 0x80, 0x03}})), 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->MYWIDTH, 201);
  EXPECT_EQ(image->MYHEIGHT, 101);
  // From (100, 50) to (101, 50), then up to (101, 47).
  EXPECT_TRUE(drawn(100, 50));
  // The second record sets bit 7 of byte 2, so dy is +3 and y falls from 50 to 47; this pixel lies
  // on that stroke.
  EXPECT_TRUE(drawn(101, 48));
  EXPECT_FALSE(drawn(110, 50));
  EXPECT_FALSE(drawn(101, 40));
  EXPECT_FALSE(drawn(0, 0));
}

TEST_F(DstPreview, AsymmetricExtentsStartAtTheLeftAndTopExtents) {
  // The needle starts -X from the left edge and +Y from the top; real designs are never centred.
  // The path: 9 right, then 9 down, so it is an L whose corner is 9 right of the start.
  struct Case {
    int pos_x, neg_x, pos_y, neg_y;
    // Width is pos_x + neg_x + 1 and height pos_y + neg_y + 1; the start is (neg_x, pos_y). The
    // first row gives 30 + 10 + 1 = 41 and 40 + 15 + 1 = 56, starting at (10, 40).
    int w, h, sx, sy;
  } cases[] = {
      {30, 10, 40, 15, 41, 56, 10, 40},  // more up than down, more right than left
      {20, 2, 1, 30, 23, 32, 2, 1},      // almost all below the start
      {12, 0, 0, 25, 13, 26, 0, 0},      // starts in the top left corner
      {9, 40, 33, 0, 50, 34, 40, 33},    // starts on the bottom edge, far from the left
  };
  for (const auto& c : cases) {
    const std::string what = "+X " + std::to_string(c.pos_x) + " -X " + std::to_string(c.neg_x) + " +Y " +
                             std::to_string(c.pos_y) + " -Y " + std::to_string(c.neg_y);
    const std::vector<std::string> lines = {"ST: 2", "+X: " + std::to_string(c.pos_x), "-X: " + std::to_string(c.neg_x),
                                            "+Y: " + std::to_string(c.pos_y), "-Y: " + std::to_string(c.neg_y)};
    // In the last row 33 + 9 = 42 is outside a height of 34, so that stitch goes up to y 24. The
    // other rows have room below.
    const int down = c.sy + 9 < c.h ? 0x10 : 0x20;  // 9 down, or 9 up where down leaves the picture
    const int cy = down == 0x10 ? c.sy + 9 : c.sy - 9;
    ASSERT_EQ(load(dst_file(lines, {{0x04, 0x00, 0x03}, {uint8_t(down), 0x00, 0x03}})), 0) << what;
    ASSERT_NE(image, nullptr) << what;
    EXPECT_EQ(image->MYWIDTH, c.w) << what;
    EXPECT_EQ(image->MYHEIGHT, c.h) << what;
    EXPECT_TRUE(drawn(c.sx + 4, c.sy)) << what << ": the first stitch";
    EXPECT_TRUE(drawn(c.sx + 9, (c.sy + cy) / 2)) << what << ": the second stitch";
    // Nothing else in the picture is drawn: every marked pixel lies on the L, within its pen width.
    int stray = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        // The pen is allowed two pixels on each side of the path. A start point with its axes
        // swapped or mirrored would put pixels outside these two boxes.
        const bool near_first = y >= c.sy - 2 && y <= c.sy + 2 && x >= c.sx - 2 && x <= c.sx + 11;
        const bool near_second =
            x >= c.sx + 7 && x <= c.sx + 11 && y >= std::min(c.sy, cy) - 2 && y <= std::max(c.sy, cy) + 2;
        if (drawn(x, y) && !near_first && !near_second) ++stray;
      }
    EXPECT_EQ(stray, 0) << what;
  }
}

// No row has an ST tag, so only the size is at stake. In the third row the digits 1 and 2 join to
// 12 across the blank, an empty -X counts as 0 and the x before 4 is skipped, which gives 13 by 5.
TEST_F(DstPreview, HeaderCases) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    MZINTEGER result, w, h;
  } cases[] = {
      {"a tag given twice takes its last value", {"+X: 5", "+X: 7"}, 0, 8, 1},
      {"no record count: an empty grey image", {"+X:  3", "-Y:  2"}, 0, 4, 3},
      {"spaces and junk are passed over", {"+X:  1 2", "-X:", "+Y:x4"}, 0, 13, 5},
      {"negative extent", {"+X: -5"}, -1, 0, 0},
      {"extent beyond the side cap", {"-Y: 20000"}, -1, 0, 0},
      {"extents whose sum overflows", {"+X: 2147483647", "-X: 2147483647"}, -1, 0, 0},
      {"extents far beyond 32 bits", {"+X: 99999999999999999999"}, -1, 0, 0},
      {"too many pixels", {"+X: 9000", "+Y: 9000"}, -1, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(load(dst_file(c.lines, {{0x01, 0x00, 0x03}})), c.result) << c.what;
    if (c.result == 0) {
      ASSERT_NE(image, nullptr) << c.what;
      EXPECT_EQ(image->MYWIDTH, c.w) << c.what;
      EXPECT_EQ(image->MYHEIGHT, c.h) << c.what;
    } else {
      EXPECT_EQ(image, nullptr) << c.what << ": nothing is allocated";
    }
  }
}

// Lines are divided at the carriage return alone, so each later line starts with the line feed and
// its tag is not recognised. Both extents stay 0, hence a picture of one pixel.
TEST_F(DstPreview, CrLfHeaderFindsOnlyItsFirstTag) {
  Bytes b;
  for (std::string l : {"ST: 5", "+X: 40", "+Y: 40"}) {
    b.insert(b.end(), l.begin(), l.end());
    b.push_back(13);
    b.push_back(10);
  }
  // A DST header is 512 bytes long. Nothing follows it here, and a count of 5 without records is
  // still no error.
  b.resize(512, ' ');
  ASSERT_EQ(load(b), 0);
  EXPECT_EQ(image->MYWIDTH, 1);  // "\n+X:" is no tag
  EXPECT_EQ(image->MYHEIGHT, 1);
}

TEST_F(DstPreview, JumpsAndTheStitchAfterThemDrawNothing) {
  // From (100, 50): a stitch 9 right, a jump 9 right, a stitch 9 right (not drawn), a stitch 9 right.
  ASSERT_EQ(load(dst_file(box, {{0x04, 0, 0x03}, {0x04, 0, 0x83}, {0x04, 0, 0x03}, {0x04, 0, 0x03}})), 0);
  // The four moves cover x 100 to 109, 109 to 118, 118 to 127 and 127 to 136; each check looks
  // near the middle of one.
  EXPECT_TRUE(drawn(104, 50));
  EXPECT_FALSE(drawn(113, 50));
  EXPECT_FALSE(drawn(122, 50));
  EXPECT_TRUE(drawn(131, 50));
}

TEST_F(DstPreview, ColourChangesCycleThroughSixteenColours) {
  std::vector<std::array<uint8_t, 3>> recs;
  // Sixteen changes lead back to the first colour, blue. The stitch that follows is drawn although
  // 0xC3 contains the jump bit, so a colour change does not suppress the next stitch as a jump
  // does.
  for (int i = 0; i < 16; ++i) recs.push_back({0, 0, 0xC3});
  recs.push_back({0x04, 0, 0x03});  // 9 right in the seventeenth colour
  ASSERT_EQ(load(dst_file(box, recs)), 0);
  EXPECT_EQ(rgb_at(image.get(), 104, 50), (std::array<int, 3>{0, 0, 255}));
  ASSERT_EQ(load(dst_file(box, {{0, 0, 0xC3}, {0x04, 0, 0x03}})), 0);
  EXPECT_EQ(rgb_at(image.get(), 104, 50), (std::array<int, 3>{0, 150, 0}));
}

// A colour change must not move. In the end-of-data row the second record would give 2 if it were
// read, so the 0 shows that reading stopped at the record before it.
TEST_F(DstPreview, ResultsOfTheRecordKinds) {
  struct Case {
    const char* what;
    std::vector<std::array<uint8_t, 3>> recs;
    MZINTEGER result;
  } cases[] = {
      {"colour change that moves", {{0x01, 0x00, 0xC3}}, 3},
      {"colour change with byte 2 set", {{0x00, 0x10, 0xC3}}, 3},
      {"colour bit without jump bit", {{0x00, 0x00, 0x43}}, 2},
      {"end mark then the end of the file", {{0x00, 0x00, 0xF3}}, 0},
      {"end of data", {{0x01, 0x00, 0x00}, {0x00, 0x00, 0x43}}, 0},
      {"file shorter than its count", {{0x01, 0x00, 0x03}}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(load(dst_file(box, c.recs)), c.result) << c.what;
    EXPECT_NE(image, nullptr) << c.what << ": the image is left to the caller";
  }
}

TEST_F(DstPreview, MissingFileFailsBeforeTheProgressDisplay) {
  DSTWND.PATH = MZSTRING(home_.internal());
  DSTWND.FILENAME = "missing.dst";
  TIMAGE* img = nullptr;
  EXPECT_EQ(LOADDSTPREVIEW(img), -1);
  EXPECT_EQ(img, nullptr);
  // The progress text is set only once the file has been opened, so this check must come before
  // any successful load in the test.
  EXPECT_EQ(PROGRESS2_S1, "");
  // An empty record names no file at all.
  DSTWND = TBROWSEWND{};
  EXPECT_EQ(LOADDSTPREVIEW(img), -1);
  ASSERT_EQ(load(dst_file(box, {})), 0);
  EXPECT_EQ(PROGRESS2_S1, "Loading DST File ...");
}
