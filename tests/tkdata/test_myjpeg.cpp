/*
 * Checks the reading and writing of JPEG pictures by passing encoded bytes through real files in a
 * temporary folder. The reader tests encode a picture from a function of x, y and channel, hand
 * the bytes to read(), which stores and loads them, and compare pixels within a tolerance because
 * JPEG is lossy. The writer tests start from a TIMAGE and inspect or reload the file it produces.
 * The loaded image and the global error text are shared state, so the image has to be nil or
 * deletable after a read, and the text has to be cleared before a message can be credited to a new
 * call.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/platform.h"
#include "quelso2/myjpeg.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/jpeg_fixture.h"

namespace {

using jpegfix::Bytes;
using jpegfix::encode;
using jpegfix::Fixture;

struct Rgb { int r, g, b; };

// Unpacks red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, and masks away anything
// higher: 0x00DC1E28 gives 220, 30, 40.
Rgb pixel(TIMAGE* img, int x, int y) {
  uint32_t p = static_cast<uint32_t>(img->GETPIXEL(x, y));
  return {static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255), static_cast<int>(p & 255)};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tol) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                       << "," << want.g << "," << want.b << ") within " << tol;
}

// Four flat quadrants of 16 x 16: red, green, blue, white; a block size the codec keeps flat.
const Rgb kQuadrants[4] = {{220, 30, 40}, {20, 200, 60}, {30, 50, 210}, {250, 250, 250}};
// The two comparisons form an index from 0 to 3, row first: in a 32 x 32 picture (20, 5) gives 0 *
// 2 + 1, the green one, and (5, 20) gives 1 * 2 + 0, the blue one.
Rgb quadrant(int x, int y, int w, int h) { return kQuadrants[(y >= h / 2) * 2 + (x >= w / 2)]; }

// Owns the folder and the image last read. Both TearDown and the next read() delete that image, so
// a failed read has to leave it nil.
class Jpeg : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so the template has to be a writable
    // array.
    char tmpl[] = "/tmp/brellies_jpeg_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    JPEG_MY_ERROR_BUFFER = "";
  }
  void TearDown() override {
    delete image;
    std::filesystem::remove_all(dir_);
  }
  std::string host(const std::string& name) const { return dir_ + "/" + name; }
  MZFILEPATH internal(const std::string& name) const { return platform::from_host_path(host(name)); }
  void store(const std::string& name, const Bytes& b) const {
    // The stream closes when the function returns, so the bytes are written out before the reader
    // opens the file. An older file of the same name is truncated.
    std::ofstream out(host(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  // A file that can't be opened gives an empty result, so tests that index the bytes assert the
  // size first.
  Bytes load(const std::string& name) const {
    std::ifstream in(host(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Reads bytes through the file reader.
  bool read(const Bytes& b) {
    store("in.jpg", b);
    // The previous picture is freed before its pointer is overwritten, so one test can read many
    // files.
    delete image;
    // Starting from nil, a failure that never touched the pointer would look the same as one that
    // cleared it; a non-null marker tells them apart.
    image = reinterpret_cast<TIMAGE*>(1);  // must be set to nil whatever happens
    return READ_JPEG_FILE(image, internal("in.jpg"));
  }

  std::string dir_;
  TIMAGE* image = nullptr;
};

TEST_F(Jpeg, WrittenAndReadBackWithinTolerance) {
  TIMAGE src(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      Rgb c = quadrant(x, y, 32, 32);
      src.PUTPIXEL(x, y, src.RGB(static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)));
    }
  ASSERT_TRUE(WRITE_JPEG_FILE(&src, internal("out.jpg"), 95));
  Bytes b = load("out.jpg");
  ASSERT_GT(b.size(), 4u);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xD8);
  ASSERT_TRUE(READ_JPEG_FILE(image, internal("out.jpg")));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->MYWIDTH, 32);
  EXPECT_EQ(image->MYHEIGHT, 32);
  // Samples fall at 2, 6, 10, 14, 18 and so on, which keeps them off columns and rows 15 and 16,
  // where smoothed chroma may mix two quadrants.
  for (int y = 2; y < 32; y += 4)
    for (int x = 2; x < 32; x += 4) EXPECT_TRUE(near(pixel(image, x, y), quadrant(x, y, 32, 32), 12)) << x << "," << y;
}

TEST_F(Jpeg, SmallColourPicture) {
  const Rgb px[2][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}}};
  Fixture f;
  f.width = 3;
  f.height = 2;
  f.quality = 100;
  // Neighbouring pixels differ completely in colour here, so chroma shared between them would
  // blend red with green.
  f.full_chroma = true;
  ASSERT_TRUE(read(encode(f, [&](int x, int y, int k) {
    const Rgb& c = px[y][x];
    return static_cast<uint8_t>(k == 0 ? c.r : k == 1 ? c.g : c.b);
  })));
  ASSERT_EQ(image->MYWIDTH, 3);
  ASSERT_EQ(image->MYHEIGHT, 2);
  // The tolerance is wide because the whole picture fits in one 8 x 8 block, where sharp changes
  // between saturated colours suffer most from rounding.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(near(pixel(image, x, y), px[y][x], 40)) << x << "," << y;
}

// Greyscale, Adobe CMYK and YCCK files come out as the RGB colours they stand for.
TEST_F(Jpeg, GreyscaleCmykAndYcck) {
  Fixture grey;
  grey.width = 32;
  grey.height = 8;
  grey.components = 1;
  grey.in_space = JCS_GRAYSCALE;
  // The ramp ends at 31 * 8 = 248, so it never wraps round a byte.
  ASSERT_TRUE(read(encode(grey, [](int x, int, int) { return static_cast<uint8_t>(x * 8); })));
  ASSERT_EQ(image->MYWIDTH, 32);
  for (int x = 0; x < 32; x += 3) EXPECT_TRUE(near(pixel(image, x, 4), {x * 8, x * 8, x * 8}, 4)) << x;

  // Adobe's CMYK stores 255 - ink: red is C 255, M 0, Y 0, K 255.
  auto inverted_cmyk = [](int x, int y, int k) {
    Rgb c = quadrant(x, y, 32, 32);
    // With K stored as 255, meaning no black ink, the other three channels equal the RGB values:
    // the red quadrant is stored as 220, 30, 40, 255 and should come back as 220, 30, 40.
    int v = k == 0 ? c.r : k == 1 ? c.g : k == 2 ? c.b : 255;
    return static_cast<uint8_t>(v);
  };
  // The input stays CMYK in both rounds; only the colour space inside the file changes, so both
  // must decode to the same quadrants.
  for (J_COLOR_SPACE space : {JCS_CMYK, JCS_YCCK}) {
    Fixture f;
    f.width = f.height = 32;
    f.components = 4;
    f.in_space = JCS_CMYK;
    f.jpeg_space = space;
    f.full_chroma = true;
    ASSERT_TRUE(read(encode(f, inverted_cmyk))) << space << ": " << JPEG_MY_ERROR_BUFFER.c_str();
    ASSERT_EQ(image->MYWIDTH, 32);
    for (int y = 4; y < 32; y += 8)
      for (int x = 4; x < 32; x += 8)
        EXPECT_TRUE(near(pixel(image, x, y), quadrant(x, y, 32, 32), 10)) << space << " " << x << "," << y;
  }
}

TEST_F(Jpeg, ProgressiveFilesAndTheirScanCount) {
  auto gradient = [](int x, int y, int k) { return static_cast<uint8_t>(k == 0 ? x * 4 : k == 1 ? y * 4 : 128); };
  Fixture f;
  f.width = 64;
  f.height = 48;
  f.progressive = true;
  ASSERT_TRUE(read(encode(f, gradient)));
  ASSERT_EQ(image->MYWIDTH, 64);
  ASSERT_EQ(image->MYHEIGHT, 48);
  // Column 40 gives 40 * 4 = 160 and row 20 gives 20 * 4 = 80, with blue constant at 128.
  EXPECT_TRUE(near(pixel(image, 40, 20), {160, 80, 128}, 8));

  // Scripts of one DC scan and one scan per AC coefficient band (64 scans), and the same with a
  // refinement scan for every band (127 scans).
  Fixture many;
  many.width = many.height = 16;
  many.components = 1;
  many.in_space = JCS_GRAYSCALE;
  // Ss and Se bound the coefficient band, while Ah and Al are the previous and current bit
  // positions of successive approximation. An Al of 1 holds back the lowest bit, and a later scan
  // with Ah 1 and Al 0 supplies it.
  auto scan = [](int ss, int se, int ah, int al) {
    jpeg_scan_info s{};
    s.comps_in_scan = 1;
    s.component_index[0] = 0;
    s.Ss = ss;
    s.Se = se;
    s.Ah = ah;
    s.Al = al;
    return s;
  };
  many.scans.push_back(scan(0, 0, 0, 0));
  for (int k = 1; k < 64; ++k) many.scans.push_back(scan(k, k, 0, 0));
  auto grey = [](int x, int y, int) { return static_cast<uint8_t>((x * 16 + y * 3) & 255); };
  EXPECT_TRUE(read(encode(many, grey))) << JPEG_MY_ERROR_BUFFER.c_str();

  // Keeps only the DC scan. The 63 first passes must precede their 63 refinements, giving 1 + 63 +
  // 63 = 127; the reader's limit therefore has to lie from 64 to 126.
  many.scans.resize(1);
  for (int k = 1; k < 64; ++k) many.scans.push_back(scan(k, k, 0, 1));
  for (int k = 1; k < 64; ++k) many.scans.push_back(scan(k, k, 1, 0));
  ASSERT_EQ(many.scans.size(), 127u);
  EXPECT_FALSE(read(encode(many, grey)));
  EXPECT_EQ(image, nullptr);
  EXPECT_NE(std::strstr(JPEG_MY_ERROR_BUFFER.c_str(), "too many scans"), nullptr) << JPEG_MY_ERROR_BUFFER.c_str();
}

// The picture's size is refused from the header, before any pixel memory is taken.
TEST_F(Jpeg, OversizedHeadersAreRefused) {
  Fixture f;
  f.width = f.height = 8;
  Bytes good = encode(f, [](int, int, int) { return uint8_t{100}; });
  size_t sof = 0;
  // Looks for the baseline frame header, starting after the two-byte start marker. The bound keeps
  // the size bytes up to i + 8 in range, and 0 can mean "not found" because the search begins at
  // 2.
  for (size_t i = 2; i + 9 < good.size(); ++i)
    if (good[i] == 0xFF && good[i + 1] == 0xC0) {
      sof = i;
      break;
    }
  ASSERT_NE(sof, 0u);
  // Sides above 65500 are refused by the codec itself, the others by the image caps (16384 a
  // side, 2^26 pixels). Headers within the caps get as far as the pixel data, which this file
  // holds for 8 x 8 only.
  enum Outcome { Loads, TooLarge, CodecRefuses, DataShort };
  // Two cases lie just over the area cap of 67108864 pixels: 8193 * 8192 is 67117056 and 16384 *
  // 4097 is 67125248, though no side exceeds 16384. A 6000 x 4000 header has 24000000 pixels and
  // passes both caps.
  struct Case { int w, h; Outcome out; } cases[] = {
      {8, 8, Loads},           {60000, 60000, CodecRefuses}, {65535, 2, CodecRefuses},
      {16385, 1, TooLarge},    {1, 16385, TooLarge},         {8193, 8192, TooLarge},
      {16384, 4097, TooLarge}, {6000, 4000, DataShort},      {16384, 8, DataShort},
  };
  for (auto c : cases) {
    Bytes b = good;
    // Height comes before width in the frame header, each with its high byte first: a width of
    // 16385 is stored as 64, 1.
    b[sof + 5] = static_cast<uint8_t>(c.h >> 8);
    b[sof + 6] = static_cast<uint8_t>(c.h);
    b[sof + 7] = static_cast<uint8_t>(c.w >> 8);
    b[sof + 8] = static_cast<uint8_t>(c.w);
    // Without this, the "too large" text of one case would still be there when a DataShort case
    // checks that it is absent.
    JPEG_MY_ERROR_BUFFER = "";
    EXPECT_EQ(read(b), c.out == Loads) << c.w << "x" << c.h;
    if (c.out != Loads) {
      EXPECT_EQ(image, nullptr);
    }
    const bool too_large = std::strstr(JPEG_MY_ERROR_BUFFER.c_str(), "too large") != nullptr;
    // The text is checked only where the image caps decide; a refusal by the codec carries the
    // codec's own wording.
    if (c.out == TooLarge || c.out == DataShort) {
      EXPECT_EQ(too_large, c.out == TooLarge) << c.w << "x" << c.h << ": " << JPEG_MY_ERROR_BUFFER.c_str();
    }
  }
}

TEST_F(Jpeg, BrokenFilesFailCleanly) {
  Fixture f;
  f.width = 64;
  f.height = 64;
  Bytes good = encode(f, [](int x, int y, int k) { return static_cast<uint8_t>(x * 3 + y * 5 + k * 40); });
  // The picture data stopped short of the declared size, then the file's proper end marker.
  auto cut_then_end = [&](size_t n) {
    Bytes b(good.begin(), good.begin() + static_cast<long>(n));
    b.push_back(0xFF);
    b.push_back(0xD9);
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty file", {}},
      {"not a JPEG", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"start marker only", {0xFF, 0xD8}},
      {"cut after the header", Bytes(good.begin(), good.begin() + 400)},
      {"cut half-way", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
      {"cut before the end marker", Bytes(good.begin(), good.end() - 40)},
      {"cut half-way, then the end marker", cut_then_end(good.size() / 2)},
      {"cut before the last bytes, then the end marker", cut_then_end(good.size() - 40)},
  };
  // libjpeg's stock file source only warns when data runs out and supplies an end marker itself,
  // so the reader has to turn a shortened picture into a failure.
  for (const Case& c : cases) {
    JPEG_MY_ERROR_BUFFER = "";
    EXPECT_FALSE(read(c.bytes)) << c.what;
    EXPECT_EQ(image, nullptr) << c.what;
    if (!c.bytes.empty()) {
      EXPECT_FALSE(JPEG_MY_ERROR_BUFFER.empty()) << c.what;
    }
  }
  // Damaged entropy data may decode with the codec's repairs, but never out of bounds.
  for (size_t at = good.size() / 3; at + 8 < good.size(); at += good.size() / 7) {
    Bytes b = good;
    for (size_t k = 0; k < 8; ++k) b[at + k] ^= 0x5A;
    // Either result is accepted, but it must agree with the image: full size on success, nil on
    // failure.
    if (read(b)) {
      EXPECT_EQ(image->MYWIDTH, 64);
      EXPECT_EQ(image->MYHEIGHT, 64);
    } else {
      EXPECT_EQ(image, nullptr);
    }
  }
  delete image;
  // These calls bypass read(), so the marker is set by hand, after the last picture has been
  // deleted.
  image = reinterpret_cast<TIMAGE*>(1);
  EXPECT_FALSE(READ_JPEG_FILE(image, internal("missing.jpg")));
  EXPECT_EQ(image, nullptr);
  image = reinterpret_cast<TIMAGE*>(1);
  EXPECT_FALSE(READ_JPEG_FILE(image, platform::from_host_path(dir_)));  // a folder
  EXPECT_EQ(image, nullptr);
}

TEST_F(Jpeg, WritingFailuresLeaveNothingBehind) {
  TIMAGE src(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) src.PUTPIXEL(x, y, src.RGB(10, 20, 30));
  EXPECT_FALSE(WRITE_JPEG_FILE(&src, internal("no_such_folder\\x.jpg"), 75));
  EXPECT_FALSE(std::filesystem::exists(host("no_such_folder")));

  store("keep.jpg", {1, 2, 3});
  // The failure must come before the destination is touched, so the three old bytes survive.
  EXPECT_FALSE(WRITE_JPEG_FILE(nullptr, internal("keep.jpg"), 75));
  EXPECT_EQ(load("keep.jpg"), (Bytes{1, 2, 3}));
  ASSERT_TRUE(WRITE_JPEG_FILE(&src, internal("keep.jpg"), 75));
  Bytes b = load("keep.jpg");
  ASSERT_GT(b.size(), 100u);
  EXPECT_EQ(b[0], 0xFF);
  size_t entries = 0;
  // Each comparison adds 0 or 1, so this counts every entry except keep.jpg, including anything
  // the first failed write might have left.
  for (auto& e : std::filesystem::directory_iterator(dir_)) entries += e.path().filename() != "keep.jpg";
  EXPECT_EQ(entries, 0u) << "no temporary file left behind";
}

// The writer splits pixels by the screen format's masks: with 5-6-5 channels, red and blue
// arrive as multiples of 8 and green as multiples of 4.
TEST_F(Jpeg, WriterSplitsPixelsByTheScreenFormat) {
  TIMAGE src(16, 16);
  // 0xFFFF fills all three masks, giving 31 * 8 = 248, 63 * 4 = 252 and 248. 0x0821 holds 1 in
  // each channel, giving 8, 4, 8. The bit at 0x01000000 lies outside the masks and must not affect
  // the colour.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) src.PUTPIXEL(x, y, 0x01000000u | (x < 8 ? 0xFFFFu : 0x0821u));
  set_channel_masks(0xF800, 0x07E0, 0x001F);
  bool written = WRITE_JPEG_FILE(&src, internal("565.jpg"), 100);
  // The reset precedes the assertions because a failed ASSERT leaves the test at once, and the
  // global masks would carry over into later tests.
  quelso2_reset();
  ASSERT_TRUE(written);
  ASSERT_TRUE(READ_JPEG_FILE(image, internal("565.jpg")));
  EXPECT_TRUE(near(pixel(image, 3, 8), {248, 252, 248}, 3));
  EXPECT_TRUE(near(pixel(image, 12, 8), {8, 4, 8}, 3));
}

}  // namespace
