// Text in the system's fonts: a fixture string measured and drawn against a stored raster,
// texts without ink, centring, clipping, dot sets, the font records' sizes and styles, and the
// anti-aliased writer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mz8suite/mz8image.h"
#include "mz8suite/mz8state.h"
#include "quelso2/dotsets.h"
#include "quelso2/qgditext.h"
#include "quelso2/qreset.h"
#include "quelso2/qsysfont.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/null_backend.h"

namespace {

// The low 24 bits are white, and rows() looks at those bits alone. Bit 24 is set in the ink and in
// the background of blank() alike, so it cannot tell them apart.
constexpr uint32_t kInk = 0x1FFFFFF;

LOGFONT record(int32_t height, const char* face = "DejaVu Sans") {
  LOGFONT lf;
  lf.LFHEIGHT = height;
  lf.LFWEIGHT = 400;
  std::strncpy(lf.LFFACENAME, face, sizeof lf.LFFACENAME - 1);
  return lf;
}

class GdiText : public NullBackendTest {
 protected:
  void SetUp() override {
    NullBackendTest::SetUp();
    quelso2_reset();
    mz8suite_reset();
    // Tests here compare the exact number or text of the logged errors, so each has to start from
    // an empty log.
    runtime_error_log().clear();
  }
  void TearDown() override {
    quelso2_reset();
    mz8suite_reset();
    NullBackendTest::TearDown();
  }
  // The clearing colour has zero in its low 24 bits, which rows() shows as '.'. The caller owns
  // the image; the writers get only the raw pointer.
  static std::unique_ptr<TIMAGE> blank(int w, int h) {
    auto img = std::make_unique<TIMAGE>(w, h);
    img->CLS(0x1000000);
    return img;
  }
  // The image as rows of '#' (ink) and '.'.
  static std::vector<std::string> rows(TIMAGE& img) {
    std::vector<std::string> out;
    for (int y = 0; y < img.MYHEIGHT; ++y) {
      std::string r;
      // Any colour other than black counts as ink, so a faintly covered pixel of the anti-aliased
      // writer is a '#' just like a full one.
      for (int x = 0; x < img.MYWIDTH; ++x) r += (img.GETPIXEL(x, y) & 0xFFFFFF) != 0 ? '#' : '.';
      out.push_back(r);
    }
    return out;
  }
  static int ink(TIMAGE& img) {
    int n = 0;
    for (const std::string& r : rows(img))
      for (char c : r) n += c == '#';
    return n;
  }
  static std::vector<std::string>& errors() { return runtime_error_log(); }
};

}  // namespace

TEST_F(GdiText, TheFixtureStringMeasuresAndDrawsAsStored) {
  const uintptr_t f = CreateFontIndirect(record(-11));
  MZINTEGER w = 0, h = 0;
  GETTEXTSIZE(w, h, f, "Hi!");
  EXPECT_EQ(w, 14);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(MYTEXTWIDTH(f, "Hi!"), w);
  EXPECT_EQ(MYTEXTHEIGHT(f, "Hi!"), h);
  // Two columns wider than the text, which is drawn from x = 1: 14 + 2 gives the 16 columns of the
  // reference. The H starts in column 2, one column from the position and one from the glyph's own
  // left margin.
  auto img = blank(w + 2, h);
  WRITEMYIMAGE(f, img.get(), 1, 0, "Hi!", kInk);
  // Thirteen rows for the cell height of 13, with ink in rows 2 to 9. The gap in row 3 separates
  // the dot of the "i" from its stem, and the one in row 8 does the same for the "!".
  const std::vector<std::string> reference = {
      "................",  //
      "................",  //
      "..#....#..#..#..",  //
      "..#....#.....#..",  //
      "..#....#..#..#..",  //
      "..######..#..#..",  //
      "..#....#..#..#..",  //
      "..#....#..#..#..",  //
      "..#....#..#.....",  //
      "..#....#..#..#..",  //
      "................",  //
      "................",  //
      "................",  //
  };
  EXPECT_EQ(rows(*img), reference);
  EXPECT_TRUE(errors().empty());
}

TEST_F(GdiText, TextsWithoutInkDrawNothingAndANulEndsTheText) {
  const uintptr_t f = CreateFontIndirect(record(-14));
  // The length 2 is needed: built from the bare literal, the string would stop at the NUL and
  // equal the empty case. The spaces differ from the other two texts in being text that simply has
  // no ink.
  for (const std::string& text : {std::string(), std::string("\0A", 2), std::string("   ")}) {
    auto img = blank(60, 30);
    WRITEMYIMAGE(f, img.get(), 2, 2, MZSTRING(text), kInk);
    WRITEMYIMAGECENTER(f, img.get(), 0, 0, 60, 30, MZSTRING(text), kInk);
    EXPECT_EQ(ink(*img), 0) << text.size() << " bytes";
  }
  // Measuring stops at the NUL as drawing does, so a text that starts with one has no width, and
  // "A\0B" is as wide as "A".
  EXPECT_EQ(MYTEXTWIDTH(f, MZSTRING(std::string("\0A", 2))), 0);
  EXPECT_EQ(MYTEXTWIDTH(f, MZSTRING(std::string("A\0B", 3))), MYTEXTWIDTH(f, "A"));
  auto cut = blank(60, 30), plain = blank(60, 30);
  WRITEMYIMAGE(f, cut.get(), 2, 2, MZSTRING(std::string("A\0B", 3)), kInk);
  WRITEMYIMAGE(f, plain.get(), 2, 2, "A", kInk);
  EXPECT_EQ(rows(*cut), rows(*plain));
  EXPECT_TRUE(errors().empty());
}

TEST_F(GdiText, CentringTruncatesTowardZeroAndTheImageEdgeCuts) {
  const uintptr_t f = CreateFontIndirect(record(-14));
  // The boxes below are built from the measured size, so the spare room is exact whatever the font
  // gives.
  const MZINTEGER tw = MYTEXTWIDTH(f, "Wave"), th = MYTEXTHEIGHT(f, "Wave");
  struct Case {
    MZINTEGER spare_x, spare_y, shift_x, shift_y;
  };
  // Half the spare room is the shift, cut toward zero: -5 gives -2 and -3 gives -1, where rounding
  // down would give -3 and -2. A box smaller than the text therefore moves it left or up, beyond
  // the box.
  for (const Case c : {Case{-5, 0, -2, 0}, Case{7, 4, 3, 2}, Case{0, -3, 0, -1}}) {
    auto centred = blank(80, 40), placed = blank(80, 40);
    WRITEMYIMAGECENTER(f, centred.get(), 20, 10, 20 + tw + c.spare_x, 10 + th + c.spare_y, "Wave", kInk);
    WRITEMYIMAGE(f, placed.get(), 20 + c.shift_x, 10 + c.shift_y, "Wave", kInk);
    EXPECT_EQ(rows(*centred), rows(*placed)) << c.spare_x << "," << c.spare_y;
  }
  // Across the left and top edges: what lies inside is the whole text's part there.
  auto whole = blank(80, 40), edge = blank(80, 40);
  WRITEMYIMAGE(f, whole.get(), 0, 0, "Wave", kInk);
  WRITEMYIMAGE(f, edge.get(), -4, -3, "Wave", kInk);
  const std::vector<std::string> a = rows(*whole), b = rows(*edge);
  // Pixel (x, y) of the shifted image is pixel (x + 4, y + 3) of the whole one. That leaves 80 - 4
  // = 76 columns and 40 - 3 = 37 rows to compare.
  for (int y = 0; y + 3 < 40; ++y) EXPECT_EQ(b[y].substr(0, 76), a[y + 3].substr(4)) << y;
  EXPECT_TRUE(errors().empty());
}

TEST_F(GdiText, DotSetsGetTheTextAndOneTooSmallIsReportedOncePerCall) {
  const uintptr_t f = CreateFontIndirect(record(-14));
  MZINTEGER w = 0, h = 0;
  // Measured with three trailing spaces but drawn without them, which leaves spare columns to the
  // right of the text.
  GETTEXTSIZE(w, h, f, "Dots   ");
  std::vector<MZINTEGER> store(size_t(w + 3) * size_t(h + 2), 0);
  DOTSET dots;
  dots.PIXELS = store.data();
  dots.WIDTH = w + 3;
  dots.HEIGHT = h + 2;
  // ALLMEM counts bytes at four to a dot; the 2 x 2 set further down gives 16 for its four dots.
  dots.ALLMEM = MZINTEGER(store.size() * 4);
  WRITEMYIMAGETODOTS(f, &dots, 3, 2, "Dots", 7);
  auto img = blank(w + 3, h + 2);
  // The image writer at the same position supplies the expected shape. Dots lie row by row, at y *
  // WIDTH + x, and take the given value 7 where there is ink; the others keep their 0.
  WRITEMYIMAGE(f, img.get(), 3, 2, "Dots", kInk);
  const std::vector<std::string> expect = rows(*img);
  for (int y = 0; y < dots.HEIGHT; ++y)
    for (int x = 0; x < dots.WIDTH; ++x)
      ASSERT_EQ(store[size_t(y * dots.WIDTH + x)], expect[y][x] == '#' ? 7 : 0) << x << "," << y;
  EXPECT_TRUE(errors().empty());

  std::vector<MZINTEGER> small(4, 0);
  DOTSET tiny;
  tiny.PIXELS = small.data();
  tiny.WIDTH = tiny.HEIGHT = 2;
  tiny.ALLMEM = 16;
  // Four dots cannot hold the word. The second call adds a second error, so the report is not
  // limited to the first failure.
  WRITEMYIMAGETODOTS(f, &tiny, 0, 0, "Dots", 7);
  EXPECT_EQ(errors().size(), 1u);
  WRITEMYIMAGETODOTS(f, &tiny, 0, 0, "Dots", 7);
  EXPECT_EQ(errors().size(), 2u);
}

TEST_F(GdiText, FontRecordsSetSizeAndStyle) {
  auto height = [](const LOGFONT& lf) { return MYTEXTHEIGHT(CreateFontIndirect(lf), "Ag"); };
  auto width = [](const LOGFONT& lf) { return MYTEXTWIDTH(CreateFontIndirect(lf), "Brellies"); };
  // A height above 0 is the cell, below 0 the character, which the cell exceeds.
  for (int32_t cell : {12, 20, 33}) EXPECT_NEAR(height(record(cell)), cell, 1) << cell;
  EXPECT_GT(height(record(-20)), 20);
  EXPECT_EQ(height(LOGFONT{}), 16) << "the default cell";
  // All three start from the same record and change one field each, so a difference in width can
  // come only from that field.
  LOGFONT narrow = record(-16), wide = record(-16), bold = record(-16);
  narrow.LFWIDTH = 4;
  wide.LFWIDTH = 12;
  bold.LFWEIGHT = 700;
  EXPECT_LT(width(narrow), width(record(-16)));
  EXPECT_GT(width(wide), width(record(-16)));
  EXPECT_GT(width(bold), width(record(-16)));
  // An unknown face is replaced by an installed one.
  EXPECT_GT(width(record(-16, "No Such Face Anywhere")), 0);

  // The underline is a full row of ink under the text; without it that row is not full.
  LOGFONT under = record(-16);
  under.LFUNDERLINE = 1;
  // The image is exactly as large as the measured text, so a row without a single '.' is inked
  // from edge to edge. Letters leave gaps between them, which is why the plain font has no such
  // row.
  auto full_rows = [this](const LOGFONT& lf) {
    const uintptr_t f = CreateFontIndirect(lf);
    const MZINTEGER w = MYTEXTWIDTH(f, "mmm"), h = MYTEXTHEIGHT(f, "mmm");
    auto img = blank(w, h);
    WRITEMYIMAGE(f, img.get(), 0, 0, "mmm", kInk);
    int n = 0;
    for (const std::string& r : rows(*img)) n += r.find('.') == std::string::npos;
    return n;
  };
  EXPECT_EQ(full_rows(record(-16)), 0);
  EXPECT_GE(full_rows(under), 1);
}

TEST_F(GdiText, TheAntiAliasedWriterReducesByItsFactor) {
  const uintptr_t f = CreateFontIndirect(record(-14)), big = CreateFontIndirect(record(-28));
  // Factor 1: every raster pixel at full coverage, as the plain writer.
  auto aa = blank(60, 30), plain = blank(60, 30);
  WRITEMYAAIMAGE(f, aa.get(), 2, 2, 1, "Ox", kInk);
  WRITEMYIMAGE(f, plain.get(), 2, 2, "Ox", kInk);
  EXPECT_EQ(rows(*aa), rows(*plain));
  // Factor 2 of a font twice the size: ink within the reduced cell only, some of it partial.
  const MZINTEGER w = MYTEXTWIDTH(big, "Ox   "), h = MYTEXTHEIGHT(big, "Ox");
  auto half = blank(60, 40);
  WRITEMYAAIMAGE(big, half.get(), 0, 0, 2, "Ox", kInk);
  const std::vector<std::string> r = rows(*half);
  bool partial = false;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      if (r[y][x] != '#') continue;
      // Halving rounds up: a width of 31 would reduce to 16 columns, 0 to 15.
      EXPECT_LT(x, (w + 1) / 2);
      EXPECT_LT(y, (h + 1) / 2);
      // Stays true once a pixel is found that is neither background nor full white, which is the
      // sign that coverage was averaged and not just sampled.
      partial = partial || (half->GETPIXEL(x, y) & 0xFFFFFF) != 0xFFFFFF;
    }
  EXPECT_TRUE(partial);
  EXPECT_GT(ink(*half), 0);
}

TEST_F(GdiText, ARasterTooLargeToMakeIsReported) {
  // Two hundred wide letters at a character height of 1000 pixels ask for a raster that cannot be
  // made. The writer must then log one error and leave the target image as it was.
  const uintptr_t f = CreateFontIndirect(record(-1000));
  auto img = blank(10, 10);
  WRITEMYIMAGE(f, img.get(), 0, 0, MZSTRING(std::string(200, 'W')), kInk);
  EXPECT_EQ(errors(), (std::vector<std::string>{"writeMyImage - BMPHandle = 0"}));
  EXPECT_EQ(ink(*img), 0);
}
