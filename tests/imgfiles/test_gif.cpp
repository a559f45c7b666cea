#include <gtest/gtest.h>

#include "mz8suite/features/mz8_gif.h"
#include "mz8suite/mz8error.h"
#include "tests/imgfiles/fixtures.h"

namespace {

const std::vector<uint32_t> kFour = {rgb(0, 0, 0), rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)};

RgbCanvas decode(const Bytes& b, int frame = 1) {
  RgbCanvas c;
  decode_gif(b.data(), b.size(), c, frame);
  return c;
}

std::vector<uint8_t> ramp(int w, int h, int colours) {
  std::vector<uint8_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(uint8_t((x * 7 + y * 3 + x * y) % colours));
  return px;
}

void expect_pixels(const RgbCanvas& c, int x0, int y0, int w, int h, const std::vector<uint8_t>& idx,
                   const std::vector<uint32_t>& pal) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(c.at(x0 + x, y0 + y), pal[idx[size_t(y) * w + x]]) << x << "," << y;
}

}  // namespace

TEST(Gif, DecodesFrameWithGlobalTable) {
  auto px = ramp(7, 5, 4);
  Bytes f = GifBuilder(7, 5, kFour).image(0, 0, 7, 5, gif_lzw(px, 2), 2).done();
  RgbCanvas c = decode(f);
  ASSERT_EQ(c.width(), 7);
  ASSERT_EQ(c.height(), 5);
  expect_pixels(c, 0, 0, 7, 5, px, kFour);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c.palette(i), kFour[i]);
  EXPECT_FALSE(c.transparent());
}

TEST(Gif, CodeSizeGrowsToTwelveBitsAndPastAFullTable) {
  // 256 colours of noise fill the 4096-entry table several times over.
  std::vector<uint32_t> pal;
  for (int i = 0; i < 256; ++i) pal.push_back(rgb(i, 255 - i, i / 2));
  std::vector<uint8_t> px;
  uint32_t seed = 12345;
  for (int i = 0; i < 120 * 100; ++i) {
    seed = seed * 1103515245u + 12345u;
    px.push_back(uint8_t((seed >> 16) % ((i / 3000) % 2 ? 256 : 5)));
  }
  for (bool clear_when_full : {true, false}) {
    Bytes f = GifBuilder(120, 100, pal).image(0, 0, 120, 100, gif_lzw(px, 8, clear_when_full), 8).done();
    RgbCanvas c = decode(f);
    expect_pixels(c, 0, 0, 120, 100, px, pal);
  }
  // Minimum code size 2: codes start 3 bits wide and are 4 bits once entry 7
  // has been added (NEXT = 8). Clear, then 0 1 2 3 (adding 6 and 7), then 4-bit
  // codes: 6 (the string 0 1), 3, end.
  Bytes lzw = gif_codes({{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {6, 4}, {3, 4}, {5, 4}});
  Bytes f = GifBuilder(7, 1, kFour).image(0, 0, 7, 1, lzw, 2).done();
  expect_pixels(decode(f), 0, 0, 7, 1, {0, 1, 2, 3, 0, 1, 3}, kFour);
}

TEST(Gif, InterlacedRowsArriveInPassOrder) {
  // File row k holds colour k (of an 8-entry table): the image rows take them
  // in the order 0, 4, 2, 6, 1, 3, 5, 7.
  std::vector<uint32_t> pal;
  for (int i = 0; i < 8; ++i) pal.push_back(rgb(i * 30, 0, 0));
  std::vector<uint8_t> px;
  for (int k = 0; k < 8; ++k)
    for (int x = 0; x < 3; ++x) px.push_back(uint8_t(k));
  Bytes f = GifBuilder(3, 8, pal).image(0, 0, 3, 8, gif_lzw(px, 3), 3, true).done();
  RgbCanvas c = decode(f);
  const int order[8] = {0, 4, 2, 6, 1, 3, 5, 7};
  for (int k = 0; k < 8; ++k)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(c.at(x, order[k]), pal[k]) << "file row " << k;
  // Heights that end a pass early (1 to 3 rows) still place every row once.
  for (int h = 1; h <= 5; ++h) {
    std::vector<uint8_t> rows;
    for (int k = 0; k < h; ++k) rows.push_back(uint8_t(k));
    RgbCanvas d = decode(GifBuilder(1, h, pal).image(0, 0, 1, h, gif_lzw(rows, 3), 3, true).done());
    std::vector<int> seen;
    for (int pass = 0, starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2}; pass < 4; ++pass)
      for (int y = starts[pass]; y < h; y += steps[pass]) seen.push_back(y);
    for (int k = 0; k < h; ++k) EXPECT_EQ(d.at(0, seen[k]), pal[k]) << "h " << h;
  }
}

TEST(Gif, TransparentKeyComesFromTheTableThatDecodesTheFrame) {
  auto px = ramp(4, 4, 4);
  const std::vector<uint32_t> local = {rgb(9, 9, 9), rgb(8, 8, 8), rgb(7, 7, 7), rgb(6, 6, 6)};
  struct Case {
    const char* what;
    Bytes file;
    std::optional<uint32_t> key;
  };
  Case cases[] = {
      {"flag clear", GifBuilder(4, 4, kFour).control(false, 3).image(0, 0, 4, 4, gif_lzw(px, 2), 2).done(),
       std::nullopt},
      {"global entry 3", GifBuilder(4, 4, kFour).control(true, 3).image(0, 0, 4, 4, gif_lzw(px, 2), 2).done(),
       kFour[3]},
      {"local table", GifBuilder(4, 4, kFour).control(true, 3).image(0, 0, 4, 4, gif_lzw(px, 2), 2, false, local).done(),
       local[3]},
      {"only local", GifBuilder(4, 4).control(true, 2).image(0, 0, 4, 4, gif_lzw(px, 2), 2, false, local).done(),
       local[2]},
      {"no table at all", GifBuilder(4, 4).control(true, 2).image(0, 0, 4, 4, gif_lzw(px, 2), 2).done(), std::nullopt},
      {"control after the frame belongs to the next",
       GifBuilder(4, 4, kFour).image(0, 0, 4, 4, gif_lzw(px, 2), 2).control(true, 1).image(0, 0, 4, 4, gif_lzw(px, 2), 2).done(),
       std::nullopt},
  };
  for (const auto& c : cases) {
    RgbCanvas d = decode(c.file);
    EXPECT_EQ(d.transparent(), c.key) << c.what;
  }
  // A local table decodes the frame and leaves the target's palette as the global one.
  RgbCanvas d = decode(cases[2].file);
  expect_pixels(d, 0, 0, 4, 4, px, local);
  EXPECT_EQ(d.palette(1), kFour[1]);
}

TEST(Gif, FramesAndOffsets) {
  auto a = ramp(10, 10, 4);
  std::vector<uint8_t> b(6 * 2, 3);
  GifBuilder g(20, 20, kFour);
  g.comment("two frames").image(5, 5, 10, 10, gif_lzw(a, 2), 2);
  g.control(true, 0).image(1, 1, 6, 2, gif_lzw(b, 2), 2);
  Bytes f = g.done();

  // Frame 1 fills exactly (5, 5) to (14, 14); the second descriptor ends reading.
  RgbCanvas c = decode(f, 1);
  ASSERT_EQ(c.width(), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      bool inside = x >= 5 && x <= 14 && y >= 5 && y <= 14;
      if (inside)
        ASSERT_EQ(c.at(x, y), kFour[a[size_t(y - 5) * 10 + (x - 5)]]);
      else
        ASSERT_EQ(c.at(x, y), RgbCanvas::kUnwritten) << x << "," << y;
    }
  EXPECT_FALSE(c.transparent());

  // Frame 2 is decoded after skipping frame 1, with its own control.
  RgbCanvas d = decode(f, 2);
  EXPECT_EQ(d.at(1, 1), kFour[3]);
  EXPECT_EQ(d.at(6, 2), kFour[3]);
  EXPECT_EQ(d.at(7, 1), RgbCanvas::kUnwritten);
  EXPECT_EQ(d.at(5, 5), RgbCanvas::kUnwritten);
  EXPECT_EQ(d.transparent(), kFour[0]);

  // A missing frame is an error, raised before the screen is made.
  RgbCanvas e;
  EXPECT_THROW(decode_gif(f.data(), f.size(), e, 3), EMZ8EXCEPTION);
  EXPECT_EQ(e.resize_count(), 0);

  // A frame partly off the screen is clipped.
  RgbCanvas o = decode(GifBuilder(4, 4, kFour).image(2, 3, 4, 2, gif_lzw(std::vector<uint8_t>(8, 1), 2), 2).done());
  EXPECT_EQ(o.at(3, 3), kFour[1]);
  EXPECT_EQ(o.at(1, 3), RgbCanvas::kUnwritten);
}

TEST(Gif, OddLzwStreams) {
  // Each stream on a 4 x 1 frame with min code size 2 (clear 4, end 5).
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> codes;
    std::vector<uint32_t> expect;  // four pixels, kUnwritten where none was drawn
  };
  const uint32_t U = RgbCanvas::kUnwritten;
  Case cases[] = {
      {"run of clears is one clear", {{4, 3}, {4, 3}, {4, 3}, {1, 3}, {2, 3}, {5, 3}}, {kFour[1], kFour[2], U, U}},
      {"clear then end is an empty frame", {{4, 3}, {5, 3}}, {U, U, U, U}},
      {"no leading clear", {{1, 3}, {2, 3}, {6, 3}, {5, 3}}, {kFour[1], kFour[2], kFour[1], kFour[2]}},
      {"KwKwK code", {{4, 3}, {3, 3}, {6, 3}, {5, 3}}, {kFour[3], kFour[3], kFour[3], U}},
      {"code above next ends the frame", {{4, 3}, {2, 3}, {7, 3}, {1, 3}, {5, 3}}, {kFour[2], U, U, U}},
      {"first code after clear not a character", {{4, 3}, {6, 3}, {1, 3}, {5, 3}}, {U, U, U, U}},
      {"end code first after clear", {{4, 3}, {4, 3}, {5, 3}, {1, 3}}, {U, U, U, U}},
      {"next code without a previous one", {{6, 3}, {1, 3}, {5, 3}}, {U, U, U, U}},
      {"clear code as first of a stream without clear", {{7, 3}, {1, 3}}, {U, U, U, U}},
      {"pixels past the frame are dropped", {{4, 3}, {3, 3}, {6, 3}, {7, 3}, {5, 4}}, {kFour[3], kFour[3], kFour[3], kFour[3]}},
  };
  for (const auto& c : cases) {
    GifBuilder g(4, 1, kFour);
    g.image(0, 0, 4, 1, gif_codes(c.codes), 2);
    // What follows the frame must still be found after an early end.
    g.control(true, 2);
    RgbCanvas d = decode(g.done());
    for (int x = 0; x < 4; ++x) EXPECT_EQ(d.at(x, 0), c.expect[x]) << c.what << " x=" << x;
  }
}

TEST(Gif, SignatureVersionLettersAreNotRead) {
  auto px = ramp(2, 2, 4);
  Bytes f = GifBuilder(2, 2, kFour).image(0, 0, 2, 2, gif_lzw(px, 2), 2).done();
  f[3] = 'x';
  f[4] = '!';
  f[5] = 0;
  expect_pixels(decode(f), 0, 0, 2, 2, px, kFour);
  // The message shows printable bytes as they stand and every other byte in hex.
  const struct {
    Bytes head;
    const char* shown;
  } sigs[] = {
      {{'J', 'I', 'F', '8', '9', 'a'}, "JIF89a"},
      {{'G', 'I', 0x00, 0x0A, 0xFF, '\\'}, "GI\\x00\\x0A\\xFF\\x5C"},
      {{'G', 'X'}, "GX"},
      {{}, ""},
  };
  for (const auto& c : sigs) {
    Bytes g = c.head;
    if (g.size() == 6) g.insert(g.end(), f.begin() + 6, f.end());
    try {
      decode(g);
      ADD_FAILURE() << c.shown;
    } catch (const EMZ8EXCEPTION& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Invalid GIF signature [gifsig: '") + c.shown + "']");
      EXPECT_EQ(e.MZERRORCODE, MZERROR_UNKNOWN);
    }
  }
}

TEST(Gif, FileWithoutTheFrameAskedForFailsBeforeMakingThePicture) {
  // A screen of 9224 x 2048 with a 4-entry table, zero padding and the trailer:
  // once a fuzzer's slowest input, since the screen was made before any frame.
  const Bytes padded_screen = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x08, 0x24, 0x00, 0x08, 0x00, 0x81,
                               0x4C, 0x00, 0x00, 0x00, 0x46, 0x2A, 0xAB, 0x76, 0x05, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3B};
  Bytes twenty = GifBuilder(16384, 4096).comment("no frame").done();
  Bytes one_frame = GifBuilder(4, 1, kFour).image(0, 0, 4, 1, gif_lzw({0, 1, 2, 3}, 2), 2).done();
  const struct {
    const char* name;
    Bytes file;
    int frame;
    const char* text;
  } cases[] = {
      {"screen and trailer only", GifBuilder(16384, 4096).done(), 1, "GIF file has no frame 1"},
      {"screen, comment, no trailer", twenty, 1, "GIF file has no frame 1"},
      {"padded screen", padded_screen, 1, "GIF file has no frame 1"},
      {"second frame of one", one_frame, 2, "GIF file has no frame 2"},
  };
  for (const auto& c : cases) {
    RgbCanvas canvas;
    try {
      decode_gif(c.file.data(), c.file.size(), canvas, c.frame);
      ADD_FAILURE() << c.name;
    } catch (const EMZ8EXCEPTION& e) {
      EXPECT_EQ(std::string(e.what()), c.text) << c.name;
    }
    EXPECT_EQ(canvas.resize_count(), 0) << c.name;
  }
}

TEST(Gif, BadFilesRaiseTheReadersError) {
  auto px = ramp(9, 6, 4);
  GifBuilder good(9, 6, kFour);
  good.control(true, 1).image(0, 0, 9, 6, gif_lzw(px, 2), 2, true, {}, 7);
  Bytes f = good.done();
  const size_t data_start = good.data_start, data_end = good.data_end;

  // Truncated anywhere: the reader's error or a clean stop, never more; cut
  // inside the frame's codes it is always the error (only the closing
  // zero-length block may be missing, as at the end of any block).
  for (size_t n = 0; n < f.size(); ++n) {
    Bytes cut(f.begin(), f.begin() + n);
    RgbCanvas c;
    bool threw = false;
    try {
      decode_gif(cut.data(), cut.size(), c, 1);
    } catch (const EMZ8EXCEPTION&) {
      threw = true;
    }
    if (n >= data_start && n + 1 < data_end) {
      EXPECT_TRUE(threw) << "cut at " << n << " data " << data_start << ".." << data_end;
    }
  }

  std::vector<Bytes> bad;
  bad.push_back(GifBuilder(0, 5, kFour).done());
  bad.push_back(GifBuilder(5, 0, kFour).done());
  bad.push_back(GifBuilder(65535, 65535, kFour).done());
  // Index 3, and index 2 (the table's size), from a 2-entry local table.
  for (uint8_t past : {3, 2})
    bad.push_back(GifBuilder(4, 1, kFour)
                      .image(0, 0, 4, 1, gif_lzw({0, 1, past, 1}, 2), 2, false, {rgb(1, 1, 1), rgb(2, 2, 2)})
                      .done());
  // Code sizes that GIF does not have.
  bad.push_back(GifBuilder(4, 1, kFour).image(0, 0, 4, 1, gif_codes({{1, 1}}), 0).done());
  bad.push_back(GifBuilder(4, 1, kFour).image(0, 0, 4, 1, gif_codes({{1, 10}}), 9).done());
  // A sub-block that claims more bytes than the file has.
  Bytes longblock = GifBuilder(4, 1, kFour).done(false);
  longblock.insert(longblock.end(), {0x21, 0xFE, 200, 'a', 'b'});
  bad.push_back(longblock);
  for (size_t i = 0; i < bad.size(); ++i) {
    RgbCanvas c;
    EXPECT_THROW(decode_gif(bad[i].data(), bad[i].size(), c, 1), EMZ8EXCEPTION) << "case " << i;
  }
}
