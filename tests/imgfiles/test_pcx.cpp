#include <gtest/gtest.h>

#include "mz8suite/features/mz8_pcx.h"
#include "mz8suite/mz8error.h"
#include "tests/imgfiles/fixtures.h"

namespace {

RgbCanvas decode(const Bytes& b) {
  RgbCanvas c;
  decode_pcx(b.data(), b.size(), c);
  return c;
}

std::vector<uint32_t> palette256() {
  std::vector<uint32_t> p;
  for (int i = 0; i < 256; ++i) p.push_back(rgb(i, (i * 3) & 255, 255 - i));
  return p;
}

// An 8-bit file with runs (long ones, and bytes of 0xC0 and more) and the tail.
Bytes make8(int w, int h, std::vector<uint8_t>& px, bool tail = true) {
  PcxLayout s;
  s.xmin = 3;
  s.ymin = 7;
  s.xmax = 3 + w - 1;
  s.ymax = 7 + h - 1;
  s.bytesperline = w + (w & 1);
  Bytes b = pcx_header(s);
  px.clear();
  for (int y = 0; y < h; ++y) {
    Bytes line;
    for (int x = 0; x < s.bytesperline; ++x) line.push_back(uint8_t(x < w / 2 ? 0xC0 + y : x * 5 + y));
    pcx_rle(b, line);
    px.insert(px.end(), line.begin(), line.begin() + w);
  }
  if (tail) pcx_palette_tail(b, palette256());
  return b;
}

}  // namespace

TEST(Pcx, EightBitWithRunsAndPaletteTail) {
  std::vector<uint8_t> px;
  Bytes f = make8(150, 4, px);
  RgbCanvas c = decode(f);
  ASSERT_EQ(c.width(), 150);
  ASSERT_EQ(c.height(), 4);
  auto pal = palette256();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 150; ++x) ASSERT_EQ(c.at(x, y), pal[px[size_t(y) * 150 + x]]) << x << "," << y;
  for (int i = 0; i < 256; ++i) EXPECT_EQ(c.palette(i), pal[i]);

  // Without the marker the file gives no palette: every entry is black.
  f[f.size() - 769] = 11;
  RgbCanvas d = decode(f);
  EXPECT_EQ(d.palette(200), 0u);
  EXPECT_EQ(d.at(0, 0), 0u);
}

TEST(Pcx, TwentyFourBitPlanesWithOddWidth) {
  PcxLayout s;
  s.planes = 3;
  s.xmax = 4;  // 5 wide
  s.ymax = 1;
  s.bytesperline = 6;
  Bytes b = pcx_header(s);
  for (int y = 0; y < 2; ++y) {
    Bytes line;
    for (int p = 0; p < 3; ++p)
      for (int x = 0; x < 6; ++x) line.push_back(uint8_t(x == 5 ? 0xEE : 40 * p + 10 * x + y));
    pcx_rle(b, line);
  }
  RgbCanvas c = decode(b);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(c.at(x, y), rgb(10 * x + y, 40 + 10 * x + y, 80 + 10 * x + y));
}

TEST(Pcx, MonoAndSixteenColourPlanes) {
  // 1 bit, 10 wide: 0xFF 0xC0 is ten white pixels, 0x00 0x00 ten black ones.
  PcxLayout s;
  s.bits = 1;
  s.xmax = 9;
  s.ymax = 1;
  s.bytesperline = 2;
  Bytes b = pcx_header(s);
  pcx_rle(b, {0xFF, 0xC0});
  pcx_rle(b, {0x00, 0x00});
  RgbCanvas c = decode(b);
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(c.at(x, 0), rgb(255, 255, 255));
    EXPECT_EQ(c.at(x, 1), 0u);
  }

  // Four planes of one bit: pixel x takes bit p of its index from plane p.
  std::vector<uint32_t> cmap;
  for (int i = 0; i < 16; ++i) cmap.push_back(rgb(i * 16, 255 - i * 16, i));
  PcxLayout q;
  q.planes = 4;
  q.bits = 1;
  q.xmax = 11;
  q.ymax = 0;
  q.bytesperline = 2;
  q.colormap = cmap;
  Bytes f = pcx_header(q);
  Bytes line(8, 0);
  for (int x = 0; x < 12; ++x)
    for (int p = 0; p < 4; ++p)
      if ((x >> p) & 1) line[p * 2 + x / 8] |= uint8_t(0x80 >> (x % 8));
  pcx_rle(f, line);
  RgbCanvas d = decode(f);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(d.at(x, 0), cmap[x]) << x;

  // The grey ramp replaces the colour map for a palette info of 2.
  f[68] = 2;
  RgbCanvas g = decode(f);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(g.at(x, 0), rgb(x, x, x));
}

TEST(Pcx, RunsCrossLineEndsAndCarry) {
  // A run of 0xC1 0xC0 is one byte of 0xC0; a run of 60 on a 3-byte line
  // carries its excess into the next 19 lines and the last line ends it.
  PcxLayout s;
  s.xmax = 2;
  s.ymax = 20;
  s.bytesperline = 3;
  s.paletteinfo = 2;
  Bytes b = pcx_header(s);
  b.insert(b.end(), {0xC1, 0xC0, 0x05, 0x06});  // row 0: C0 05 06
  b.insert(b.end(), {0xFC, 0x21});              // 60 bytes: rows 1 to 20
  RgbCanvas c = decode(b);
  EXPECT_EQ(c.at(0, 0), rgb(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(c.at(2, 0), rgb(6, 6, 6));
  for (int y = 1; y <= 20; ++y)
    for (int x = 0; x < 3; ++x) ASSERT_EQ(c.at(x, y), rgb(0x21, 0x21, 0x21)) << y;
  // The excess of a long run at the last line is dropped, nothing more is read.
  Bytes last = pcx_header(s);
  for (int i = 0; i < 20; ++i) last.insert(last.end(), {0xC3, 0x10});
  last.insert(last.end(), {0xFF, 0x44});
  RgbCanvas d = decode(last);
  EXPECT_EQ(d.at(2, 20), rgb(0x44, 0x44, 0x44));
}

TEST(Pcx, UnknownEncodingMessage) {
  PcxLayout s;
  s.encoding = 3;
  Bytes b = pcx_header(s);
  b.resize(200, 0);
  try {
    decode(b);
    FAIL();
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_STREQ(e.what(), "Unknown PCX encoding. [encoding: 3]");
    EXPECT_EQ(e.MZERRORCODE, MZERROR_UNKNOWN);
  }
}

TEST(Pcx, BadFilesRaiseTheReadersError) {
  std::vector<uint8_t> px;
  Bytes f = make8(37, 5, px);
  const size_t data_end = f.size() - 769;
  for (size_t n = 0; n < f.size(); ++n) {
    Bytes cut(f.begin(), f.begin() + n);
    RgbCanvas c;
    bool threw = false;
    try {
      decode_pcx(cut.data(), cut.size(), c);
    } catch (const EMZ8EXCEPTION&) {
      threw = true;
    }
    // Cut inside the header or the rows it is always the error; cut in the
    // palette tail the rows are whole and only the marker is lost.
    if (n < data_end) {
      EXPECT_TRUE(threw) << "cut at " << n;
    } else {
      EXPECT_FALSE(threw) << "cut at " << n;
    }
  }

  auto header = [](auto edit) {
    PcxLayout s;
    s.xmax = 3;
    s.ymax = 3;
    s.bytesperline = 4;
    edit(s);
    Bytes b = pcx_header(s);
    b.resize(b.size() + 64, 0x01);
    return b;
  };
  std::vector<std::pair<const char*, Bytes>> bad = {
      {"zero width", header([](PcxLayout& s) { s.xmax = -1; })},
      {"negative height", header([](PcxLayout& s) { s.ymin = 10; s.ymax = 2; })},
      {"huge", header([](PcxLayout& s) { s.xmin = -32768; s.xmax = 32767; s.ymin = -32768; s.ymax = 32767; s.bytesperline = 32767; })},
      {"bytes per line below the width", header([](PcxLayout& s) { s.bytesperline = 3; })},
      {"zero bytes per line", header([](PcxLayout& s) { s.bytesperline = 0; })},
      {"negative bytes per line", header([](PcxLayout& s) { s.bytesperline = -4; })},
      {"no planes", header([](PcxLayout& s) { s.planes = 0; })},
      {"24-bit planes too short", header([](PcxLayout& s) { s.planes = 3; s.bytesperline = 2; })},
      {"rows longer than the data", header([](PcxLayout& s) { s.ymax = 999; })},
      {"cut right after a run's count", {}},
  };
  // One row of 4 whose data is a run's count alone: the palette tail's marker
  // follows it, in the buffer but not in the data.
  PcxLayout one_run;
  one_run.xmax = 3;
  one_run.bytesperline = 4;
  Bytes& count_only = bad.back().second;
  count_only = pcx_header(one_run);
  count_only.push_back(0xC4);
  pcx_palette_tail(count_only, palette256());
  for (auto& [what, b] : bad) {
    RgbCanvas c;
    EXPECT_THROW(decode_pcx(b.data(), b.size(), c), EMZ8EXCEPTION) << what;
  }
}

TEST(Pcx, LayoutsThatAreNotDrawnAreRefusedBeforeThePictureIsMade) {
  // Headers of the largest picture with rows the file cannot hold: the layout
  // is refused first, with its planes and bits, before any size is taken.
  const struct {
    int planes, bits;
    const char* text;
  } cases[] = {
      {1, 2, "PCX layout is not supported [planes: 1, bits per pixel: 2]"},
      {1, 4, "PCX layout is not supported [planes: 1, bits per pixel: 4]"},
      {2, 1, "PCX layout is not supported [planes: 2, bits per pixel: 1]"},
      {3, 1, "PCX layout is not supported [planes: 3, bits per pixel: 1]"},
      {4, 4, "PCX layout is not supported [planes: 4, bits per pixel: 4]"},
      {1, 24, "PCX layout is not supported [planes: 1, bits per pixel: 24]"},
  };
  for (const auto& c : cases) {
    PcxLayout s;
    s.planes = c.planes;
    s.bits = c.bits;
    s.xmax = 8191;
    s.ymax = 8191;
    s.bytesperline = 8192;
    Bytes b = pcx_header(s);
    b.resize(260, 0xFF);
    RgbCanvas canvas;
    try {
      decode_pcx(b.data(), b.size(), canvas);
      ADD_FAILURE() << c.text;
    } catch (const EMZ8EXCEPTION& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
    EXPECT_EQ(canvas.width(), 1) << c.text;  // only the first 1 x 1 resize happened
  }
}
