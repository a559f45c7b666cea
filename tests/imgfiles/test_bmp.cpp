/*
 * Checks decode_bmp and encode_bmp against small files built in memory. A BmpLayout serves twice:
 * make_bmp turns it into bytes, and its pixels, kept top to bottom, are the expected picture. Bad
 * input comes either from editing the layout before it is written or from patching or cutting the
 * finished bytes. The last test goes the other way, comparing the writer's bytes with fixed values
 * and then decoding them again.
 */
#include <gtest/gtest.h>

#include "mz8suite/features/mz8_bmp.h"
#include "tests/imgfiles/fixtures.h"

namespace {

// Blue is 255 - i, so up to 256 entries all differ and a wrong index shows up as a wrong colour.
// The max keeps n = 1 from dividing by zero.
std::vector<uint32_t> gradient_palette(int n) {
  std::vector<uint32_t> p;
  for (int i = 0; i < n; ++i) p.push_back(rgb(i * 255 / std::max(1, n - 1), 17 * i & 255, 255 - i));
  return p;
}

// The modulo keeps each index inside the full palette of 2^bpp entries: at 4 bits, x = 4, y = 2
// gives 30 % 16 = 14.
BmpLayout indexed(int bpp, int w, int h) {
  BmpLayout s;
  s.bpp = bpp;
  s.width = w;
  s.height = h;
  s.palette = gradient_palette(1 << bpp);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.pixels.push_back(uint32_t((x * 3 + y * 5 + x * y) % (1 << bpp)));
  return s;
}

// Red follows x and green follows y, so swapped channels or axes are noticed. rgb() does not mask
// its arguments, so x must stay at 12 or below and y at 8 or below to keep 20x and 30y within a
// byte.
BmpLayout direct(int bpp, int w, int h) {
  BmpLayout s;
  s.bpp = bpp;
  s.width = w;
  s.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.pixels.push_back(rgb(x * 20, y * 30, (x ^ y) * 9));
  return s;
}

// A failed ASSERT leaves only this helper; the calling test runs on.
void expect_decodes(const BmpLayout& s, const Bytes& f) {
  RgbCanvas c;
  std::string err;
  ASSERT_TRUE(decode_bmp(f.data(), f.size(), c, err)) << err;
  int h = s.height < 0 ? -s.height : s.height;
  ASSERT_EQ(c.width(), s.width);
  ASSERT_EQ(c.height(), h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < s.width; ++x) {
      // At 32 bits v has no fourth byte, so the 0x77 filler that make_bmp writes must not reach
      // the canvas.
      uint32_t v = s.pixels[size_t(y) * s.width + x];
      ASSERT_EQ(c.at(x, y), s.bpp <= 8 ? s.palette[v] : v) << s.bpp << "-bit at " << x << "," << y;
    }
}

// Clears err first, so a message seen afterwards comes from this call.
bool fails(const Bytes& f, std::string& err) {
  RgbCanvas c;
  err.clear();
  bool ok = decode_bmp(f.data(), f.size(), c, err);
  EXPECT_EQ(c.resize_count(), ok ? 1 : 0) << "a refused file leaves the target alone";
  return !ok;
}

}  // namespace

TEST(Bmp, DecodesEveryDepthBottomRowFirst) {
  // Odd widths: 1-bit 9 wide reads 2 of its 4 row bytes, 24-bit 5 wide has one
  // padding byte, 4 wide none.
  struct Case { int bpp, w, h; };
  for (Case c : {Case{1, 9, 3}, Case{1, 33, 2}, Case{4, 7, 3}, Case{4, 1, 1}, Case{8, 5, 4}, Case{8, 3, 1},
                 Case{24, 5, 3}, Case{24, 4, 2}, Case{24, 1, 1}, Case{32, 3, 3}}) {
    BmpLayout s = c.bpp <= 8 ? indexed(c.bpp, c.w, c.h) : direct(c.bpp, c.w, c.h);
    expect_decodes(s, make_bmp(s));
    // Only the sign changes: make_bmp then writes the rows in the opposite order, while s.pixels
    // still describes the same picture.
    s.height = -s.height;  // the same picture stored top-down
    expect_decodes(s, make_bmp(s));
  }
  Bytes f = make_bmp(indexed(1, 9, 1));
  // Headers, two 4-byte palette entries, and one row of 2 bytes padded to 4: 66 bytes.
  EXPECT_EQ(f.size(), 54u + 8 + 4);
}

TEST(Bmp, PaletteFollowsTheInfoHeaderWithColoursUsed) {
  // A 108-byte info header and 3 colours used: the palette starts at 122 and
  // the pixel data right after its 3 entries.
  BmpLayout s = indexed(8, 6, 2);
  s.info_size = 108;
  s.colours_used = 3;
  s.palette.resize(3);
  // Indices must stay below the shortened palette, both for a valid file and for the lookup in
  // expect_decodes.
  for (auto& p : s.pixels) p %= 3;
  Bytes f = make_bmp(s);
  EXPECT_EQ(f[10], 14 + 108 + 12);
  expect_decodes(s, f);

  // Colours used beyond the depth is ignored: 2^bpp entries are read.
  BmpLayout t = indexed(4, 3, 2);
  t.colours_used = 300;
  expect_decodes(t, make_bmp(t));
}

TEST(Bmp, ThirtyTwoBitFields) {
  BmpLayout s = direct(32, 4, 2);
  s.compression = 3;
  s.masks = {0xFF0000, 0xFF00, 0xFF};
  expect_decodes(s, make_bmp(s));

  // The same three masks with red and blue exchanged.
  s.masks = {0xFF, 0xFF00, 0xFF0000};
  std::string err;
  EXPECT_TRUE(fails(make_bmp(s), err));
  EXPECT_EQ(err, "bit fields other than 8-8-8 are not supported");
}

TEST(Bmp, RefusedFilesAndTheirMessages) {
  // Each edit starts from a fresh, valid 8-bit 4 x 2 layout and is applied before the bytes are
  // made.
  auto with = [](auto edit) {
    BmpLayout s = indexed(8, 4, 2);
    edit(s);
    return make_bmp(s);
  };
  struct Case {
    const char* what;
    Bytes file;
    // nullptr means the loop checks the refusal but not the text.
    const char* message;  // "" when the file is not a BMP at all
  };
  Bytes short53 = with([](BmpLayout&) {});
  // One byte less than the 14-byte file header plus the 40-byte info header.
  short53.resize(53);
  Bytes notbm = with([](BmpLayout&) {});
  notbm[1] = 'A';
  // The untouched pixels keep values such as 6 and 9, which also lie past the 4 entries.
  Bytes bad_index = with([](BmpLayout& s) { s.colours_used = 4; s.palette.resize(4); s.pixels[5] = 4; });
  // Every other pixel within the 4 colours used: only the boundary refuses the file.
  Bytes at_used = with([](BmpLayout& s) {
    s.colours_used = 4;
    s.palette.resize(4);
    s.pixels.assign(s.pixels.size(), 3);
    s.pixels[5] = 4;
  });
  Bytes past_end = with([](BmpLayout&) {});
  set32(past_end, 10, 0x7FFFFFF0);
  // Takes the file by value, so plain24 stays intact for the next case. In 0xFF18 the low byte is
  // 24, a valid depth, so a reader looking at that byte alone would accept it.
  auto field16 = [](Bytes b, size_t at, uint32_t v) {
    set16(b, at, v);
    return b;
  };
  const Bytes plain24 = make_bmp(direct(24, 2, 2));
  Case cases[] = {
      {"53 bytes", short53, ""},
      {"no BM", notbm, ""},
      {"16-bit", make_bmp(direct(24, 2, 2)), nullptr},
      {"RLE", with([](BmpLayout& s) { s.compression = 1; }), "RLE compression is not supported in unknown version"},
      {"JPEG inside", with([](BmpLayout& s) { s.compression = 4; }), "compression 4 is not supported"},
      {"bit fields at 8 bits", with([](BmpLayout& s) { s.compression = 3; }), "bit fields are not supported at 8 bits"},
      {"core header", with([](BmpLayout& s) { s.info_size = 12; }), "info header of 12 bytes is not supported"},
      {"zero width", with([](BmpLayout& s) { s.width = 0; s.pixels.clear(); }), "image size 0x2 is not supported"},
      {"huge", with([](BmpLayout& s) { s.width = 100000; s.height = 1; s.pixels.assign(100000, 0); }),
       "image size 100000x1 is not supported"},
      {"most negative height", with([](BmpLayout& s) { s.height = -2; }), nullptr},
      {"palette index out of range", bad_index, "palette index out of range"},
      {"palette index equal to colours used", at_used, "palette index out of range"},
      {"pixel data past the end", past_end, "file truncated"},
      {"bit count with a high byte", field16(plain24, 28, 0xFF18), "65304 bitdepth is not supported"},
      {"bit count 0x0108", field16(plain24, 28, 0x0108), "264 bitdepth is not supported"},
      {"no planes", field16(plain24, 26, 0), "0 planes are not supported"},
      {"two planes", field16(plain24, 26, 2), "2 planes are not supported"},
      {"planes with a high byte", field16(plain24, 26, 0x0101), "257 planes are not supported"},
  };
  // These two patches go by position in cases, so inserting or reordering entries means updating
  // the indices here and in the check after the loop. make_bmp cannot produce either file: it
  // writes 3 bytes per pixel at 16 bits, and negating the lowest int overflows.
  set16(cases[2].file, 28, 16);
  set32(cases[9].file, 22, 0x80000000u);
  for (const auto& c : cases) {
    std::string err = "left alone";
    RgbCanvas canvas;
    EXPECT_FALSE(decode_bmp(c.file.data(), c.file.size(), canvas, err)) << c.what;
    EXPECT_EQ(canvas.resize_count(), 0) << c.what;
    if (c.message) {
      // For a file that is not a BMP the decoder must not touch err, so the starting text has to
      // survive.
      EXPECT_EQ(err, *c.message ? c.message : "left alone") << c.what;
    }
  }
  std::string err;
  EXPECT_TRUE(fails(cases[2].file, err));
  EXPECT_EQ(err, "16 bitdepth is not supported");
}

TEST(Bmp, TruncatedAnywhereIsRefused) {
  for (BmpLayout s : {indexed(1, 9, 3), indexed(4, 5, 2), indexed(8, 3, 3), direct(24, 5, 2), direct(32, 2, 2)}) {
    Bytes f = make_bmp(s);
    // The 2 and 3 are right only for the widths used here: 9 pixels at 1 bit and 5 at 4 bits.
    size_t row_bytes = s.bpp == 1 ? 2 : s.bpp == 4 ? 3 : size_t(s.width) * (s.bpp / 8);
    size_t stride = s.bpp == 32 ? row_bytes : (row_bytes + 3) / 4 * 4;
    // For 24-bit 5 x 2, a row is 15 bytes in a stride of 16, so the file has 86 bytes and a cut at
    // 85 still decodes. At 32 bits there is no padding and every cut must fail.
    size_t needed = f.size() - stride + row_bytes;  // the last row's padding is not read
    for (size_t n = 0; n < f.size(); ++n) {
      Bytes cut(f.begin(), f.begin() + n);
      std::string err;
      RgbCanvas c;
      bool ok = decode_bmp(cut.data(), cut.size(), c, err);
      EXPECT_EQ(ok, n >= needed) << s.bpp << "-bit cut at " << n;
      // Below 54 bytes the input does not count as a BMP, and an empty message is allowed.
      if (!ok && n >= 54) {
        EXPECT_FALSE(err.empty());
      }
    }
  }
}

TEST(Bmp, WriterMakesBottomUpTwentyFourBitFile) {
  RgbCanvas img;
  img.resize(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) img.set(x, y, rgb(10 + x, 20 + y, 30 + x + y));
  Bytes f;
  ASSERT_TRUE(encode_bmp(img, f));
  // 54 header bytes and 2 rows of 12.
  ASSERT_EQ(f.size(), 78u);
  const uint8_t head[] = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
  for (size_t i = 0; i < sizeof head; ++i) EXPECT_EQ(f[i], head[i]) << "byte " << i;
  EXPECT_EQ(f[34], 24);  // image size: 2 rows of 9 + 3
  for (size_t i = 38; i < 54; ++i) EXPECT_EQ(f[i], 0);
  // The first row in the file is the bottom row, blue first, then padding.
  const uint8_t row0[] = {31, 21, 10, 32, 21, 11, 33, 21, 12, 0, 0, 0};
  for (size_t i = 0; i < sizeof row0; ++i) EXPECT_EQ(f[54 + i], row0[i]) << "byte " << 54 + i;

  RgbCanvas back;
  std::string err;
  ASSERT_TRUE(decode_bmp(f.data(), f.size(), back, err));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back.at(x, y), img.at(x, y));
}
