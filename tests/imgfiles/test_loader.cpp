#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include <unistd.h>

#include "mz8suite/features/mz8_bmp.h"
#include "mz8suite/features/mz8_gif.h"
#include "mz8suite/features/mz8_imgsink.h"
#include "mz8suite/features/mz8_pcx.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8imgload.h"
#include "mz8suite/mz8state.h"
#include "platform/platform.h"
#include "tests/imgfiles/fixtures.h"

namespace fs = std::filesystem;

namespace {

const std::vector<uint32_t> kFour = {rgb(0, 0, 0), rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)};

class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("brellies_loader_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    mz8suite_reset();
  }
  void TearDown() override {
    mz8suite_reset();
    fs::remove_all(dir_);
  }
  // Writes the file and gives its name in the system's internal form.
  MZFILEPATH put(const std::string& name, const Bytes& data) {
    std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    return name_of(name);
  }
  MZFILEPATH name_of(const std::string& name) { return platform::from_host_path((dir_ / name).string()); }

  static uint32_t rgb_at(TIMAGE* img, int x, int y) {
    uint8_t r, g, b;
    img->MYPALETTE->COLOURRGB(img->GETPIXEL(x, y), r, g, b);
    return rgb(r, g, b);
  }
  static void expect_error(const MZFILEPATH& name, MZRESULT code, const std::string& text) {
    try {
      std::unique_ptr<TIMAGE> img(LOADIMAGE(name));
      ADD_FAILURE() << "loaded " << name.str();
    } catch (const EMZ8EXCEPTION& e) {
      EXPECT_EQ(e.MZERRORCODE, code) << name.str() << ": " << e.what();
      EXPECT_EQ(std::string(e.what()), text) << name.str();
    }
  }

  fs::path dir_;
};

Bytes small_bmp() {
  BmpLayout s;
  s.bpp = 8;
  s.width = 3;
  s.height = 2;
  s.palette = kFour;
  s.colours_used = 4;
  s.pixels = {0, 1, 2, 3, 2, 1};
  return make_bmp(s);
}

Bytes small_gif(bool transparent) {
  GifBuilder g(3, 2, kFour);
  if (transparent) g.control(true, 2);
  return g.image(0, 0, 3, 2, gif_lzw({0, 1, 2, 3, 2, 1}, 2), 2).done();
}

Bytes small_pcx() {
  PcxLayout s;
  s.xmax = 2;
  s.ymax = 1;
  s.bytesperline = 4;
  Bytes b = pcx_header(s);
  pcx_rle(b, {0, 1, 2, 0});
  pcx_rle(b, {3, 2, 1, 0});
  pcx_palette_tail(b, kFour);
  return b;
}

// The peak resident memory of this process in kB since the last reset_peak_kb.
long peak_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
bool reset_peak_kb() { return bool(std::ofstream("/proc/self/clear_refs") << "5" << std::flush); }

// The reader's error for the file: its code and text ("" when it loads).
std::pair<MZRESULT, std::string> reader_error(void (*load)(const MZFILEPATH&, TIMAGE*), const MZFILEPATH& name) {
  TIMAGE img(0, 0, TIMAGE::NoPixelMemory{});
  try {
    load(name, &img);
  } catch (const EMZ8EXCEPTION& e) {
    return {e.MZERRORCODE, e.what()};
  }
  return {0, ""};
}

}  // namespace

TEST_F(Loader, EachReaderLoadsIntoATrueColourImage) {
  struct Case {
    const char* name;
    Bytes data;
  };
  Case cases[] = {{"a.BMP", small_bmp()}, {"b.bmq", small_bmp()}, {"c.gif", small_gif(false)},
                  {"d.dat", small_gif(false)}, {"e.Pcx", small_pcx()}, {"f.pcx", small_pcx()}};
  for (auto& c : cases) {
    std::unique_ptr<TIMAGE> img(LOADIMAGE(put(c.name, c.data)));
    ASSERT_EQ(img->MYWIDTH, 3) << c.name;
    ASSERT_EQ(img->MYHEIGHT, 2) << c.name;
    EXPECT_EQ(img->MYDEPTH, 32) << c.name;
    const uint32_t want[6] = {kFour[0], kFour[1], kFour[2], kFour[3], kFour[2], kFour[1]};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rgb_at(img.get(), i % 3, i / 3), want[i]) << c.name << " pixel " << i;
    EXPECT_FALSE(img->MYIMAGEFLAGS & IMAGE_TRANSPARENT) << c.name;
  }
  std::unique_ptr<TIMAGE> t(LOADIMAGE(put("t.gif", small_gif(true))));
  EXPECT_TRUE(t->MYIMAGEFLAGS & IMAGE_TRANSPARENT);
  EXPECT_EQ(t->TRANSPARENT, t->RGB(0, 255, 0));
}

TEST_F(Loader, FailuresAndTheirCodes) {
  MZFILEPATH missing = name_of("nothing.bmp");
  expect_error(missing, MZERROR_FILE_NOT_FOUND, missing.str());
  expect_error(put("two.bmp", {'B', 'M'}), MZERROR_UNKNOWN, "file too small");
  MZFILEPATH three = put("three.bmp", {'B', 'M', 0});
  expect_error(three, MZERROR_FILE_UNSUPPORTED, three.str());
  // A PCX file under another name is recognised by no reader.
  MZFILEPATH pcx_as_dat = put("pcx.dat", small_pcx());
  expect_error(pcx_as_dat, MZERROR_FILE_UNSUPPORTED, pcx_as_dat.str());
  // A name ending in .pcx always goes to the PCX reader, whatever it holds.
  BmpLayout big;
  big.width = 10;
  big.height = 4;
  big.pixels.assign(40, rgb(1, 2, 3));
  Bytes bmp = make_bmp(big);  // 182 bytes, which the PCX reader takes as the encoding
  expect_error(put("picture.pcx", bmp), MZERROR_UNKNOWN, "Unknown PCX encoding. [encoding: 182]");
  // A BMP the reader refuses is unsupported; the reason stays in the error text.
  Bytes sixteen = small_bmp();
  set16(sixteen, 28, 16);
  MZFILEPATH s16 = put("sixteen.bmp", sixteen);
  expect_error(s16, MZERROR_FILE_UNSUPPORTED, s16.str());
  EXPECT_EQ(JPEG_MY_ERROR_BUFFER, "16 bitdepth is not supported");
  // The GIF reader's own failures pass on unchanged.
  Bytes cut = small_gif(false);
  cut.erase(cut.end() - 6, cut.end());  // not resize(size() - 6): the sanitizer build warns of a wrap there
  expect_error(put("cut.gif", cut), MZERROR_UNKNOWN, "GIF file truncated");
}

TEST_F(Loader, AScreenLargerThanItsFrameIsBlackAroundIt) {
  // Colour 0 of the table is not black: the screen around the frame is the resize's zero, not a
  // table colour; an image that held a picture before keeps none of it.
  const std::vector<uint32_t> table = {rgb(9, 8, 7), rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)};
  const std::vector<uint8_t> frame = {1, 2, 3, 0, 3, 2};
  struct Case {
    int w, h, x, y;
  };
  const Case cases[] = {{40, 30, 10, 20}, {40, 30, 37, 28}, {4096, 4096, 2000, 4094}, {6425, 6440, 6422, 0}};
  for (const Case& c : cases) {
    Bytes gif = GifBuilder(c.w, c.h, table).image(c.x, c.y, 3, 2, gif_lzw(frame, 2), 2).done();
    TMEMORY mem;
    mem.MASSIGN(gif.data(), MZINTEGER(gif.size()));
    TIMAGE img(c.w, c.h);
    if (c.w <= 100) img.CLS(img.RGB(255, 255, 255));
    DECODEGIF(&mem, &img, 1);
    ASSERT_EQ(img.MYWIDTH, c.w);
    ASSERT_EQ(img.MYHEIGHT, c.h);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(rgb_at(&img, c.x + i % 3, c.y + i / 3), table[frame[size_t(i)]]) << c.w << " pixel " << i;
    // Small screens pixel by pixel; large ones at the corners and on the ring around the frame.
    std::vector<std::pair<int, int>> around = {{0, 0}, {c.w - 1, 0}, {0, c.h - 1}, {c.w - 1, c.h - 1}};
    if (c.w <= 100)
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) around.push_back({x, y});
    for (int x = c.x - 1; x <= c.x + 3; ++x) around.insert(around.end(), {{x, c.y - 1}, {x, c.y + 2}});
    around.insert(around.end(), {{c.x - 1, c.y}, {c.x - 1, c.y + 1}, {c.x + 3, c.y}, {c.x + 3, c.y + 1}});
    for (auto [x, y] : around) {
      const bool in_frame = x >= c.x && x < c.x + 3 && y >= c.y && y < c.y + 2;
      if (x < 0 || y < 0 || x >= c.w || y >= c.h || in_frame) continue;
      ASSERT_EQ(rgb_at(&img, x, y), rgb(0, 0, 0)) << c.w << " at " << x << "," << y;
    }
  }
}

TEST_F(Loader, MemoryImageSaveAndAlpha) {
  Bytes gif = small_gif(false);
  TMEMORY mem;
  mem.MASSIGN(gif.data(), MZINTEGER(gif.size()));
  std::unique_ptr<TIMAGE> img(TIMAGE::LOADMEMIMAGE(&mem));
  ASSERT_EQ(img->MYWIDTH, 3);
  EXPECT_EQ(rgb_at(img.get(), 1, 0), kFour[1]);

  // Saved as a 24-bit BMP and read back: the same colours.
  img->PUTPIXEL(2, 1, img->RGB(12, 34, 56));
  MZFILEPATH out = name_of("saved.bmp");
  img->SAVEIMAGE(out);
  EXPECT_EQ(fs::file_size(dir_ / "saved.bmp"), 78u);
  std::unique_ptr<TIMAGE> back(LOADIMAGE(out));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(rgb_at(back.get(), x, y), rgb_at(img.get(), x, y));

  // Brightness: white 255, pure red 85.
  std::unique_ptr<TIMAGE> w(new TIMAGE(4, 3));
  w->BAR(0, 0, 3, 2, w->RGB(255, 255, 255));
  w->PUTPIXEL(3, 2, w->RGB(255, 0, 0));
  std::unique_ptr<TALPHAMAP> map(w->CONVERT_ALPHA(1, 1, 3, 2, 8));
  EXPECT_EQ(map->MYWIDTH, 3);
  EXPECT_EQ(map->MYHEIGHT, 2);
  EXPECT_EQ(map->GETPIXEL(0, 0), 255);
  EXPECT_EQ(map->GETPIXEL(2, 1), 85);
  std::unique_ptr<TALPHAMAP> loaded(LOADALPHA(out));
  EXPECT_EQ(loaded->GETPIXEL(2, 1), (12 + 34 + 56) / 3);
}

TEST_F(Loader, ImagesTakeTheScreensFormatAndConvertToIt) {
  // Made before any screen: 32-bit; with a 5-6-5 screen, loaded images are 16-bit.
  std::unique_ptr<TIMAGE> before(LOADIMAGE(put("a.gif", small_gif(true))));
  EXPECT_EQ(before->MYDEPTH, 32);
  std::unique_ptr<TIMAGE> screen(new TIMAGE(1, 1, TIMAGE::NoPixelMemory{}));
  screen->INITFIELDS(1, 1, 16);
  screen->MYPALETTE->SETDIRECTCOLOUR(11, 5, 5, 6, 0, 5);
  DEFAULTIMAGE = screen.get();
  for (const char* name : {"b.gif", "c.bmp", "d.pcx"}) {
    Bytes data = name[2] == 'g' ? small_gif(true) : name[2] == 'b' ? small_bmp() : small_pcx();
    std::unique_ptr<TIMAGE> img(LOADIMAGE(put(name, data)));
    EXPECT_EQ(img->MYDEPTH, 16) << name;
    EXPECT_EQ(img->MYPALETTE->SIGNATURE, screen->MYPALETTE->SIGNATURE) << name;
    EXPECT_EQ(rgb_at(img.get(), 1, 0), rgb(248, 0, 0)) << name;
    EXPECT_EQ(rgb_at(img.get(), 0, 1), rgb(0, 0, 248)) << name;
  }
  std::unique_ptr<TIMAGE> g(LOADIMAGE(name_of("b.gif")));
  EXPECT_EQ(g->TRANSPARENT, g->RGB(0, 255, 0));

  // The 32-bit image made before becomes 16-bit, same size and picture: the
  // pixels of its transparent colour too, and the colour moves with them.
  before->CONVERT_DEPTH();
  EXPECT_EQ(before->MYDEPTH, 16);
  EXPECT_TRUE(before->MYIMAGEFLAGS & IMAGE_TRANSPARENT);
  EXPECT_EQ(before->TRANSPARENT, before->RGB(0, 255, 0));
  ASSERT_EQ(before->MYWIDTH, 3);
  ASSERT_EQ(before->MYHEIGHT, 2);
  EXPECT_EQ(rgb_at(before.get(), 1, 0), rgb(248, 0, 0));
  EXPECT_EQ(rgb_at(before.get(), 2, 0), rgb(0, 252, 0));
  // Equal depths: nothing happens, even with other channel positions.
  screen->MYPALETTE->SETDIRECTCOLOUR(10, 5, 5, 5, 0, 5);
  uint32_t sig = before->MYPALETTE->SIGNATURE;
  before->CONVERT_DEPTH();
  EXPECT_EQ(before->MYPALETTE->SIGNATURE, sig);
  DEFAULTIMAGE = nullptr;
}

// A PCX or GIF file grown to 1 GiB (the real file, then a hole that reads as zeros) is one its reader
// cannot read: the error of a missing file, raised before any of it is read into memory.
TEST_F(Loader, AHugePcxOrGifIsAFileThatCannotBeRead) {
  struct Case {
    const char* name;
    Bytes data;
    void (*load)(const MZFILEPATH&, TIMAGE*);
  } cases[] = {{"huge.pcx", small_pcx(), LOADPCXFILE}, {"huge.gif", small_gif(false), LOADGIFFILE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MZFILEPATH name = name_of(c.name);
    const auto missing = reader_error(c.load, name);
    ASSERT_NE(missing.second, "");
    put(c.name, c.data);
    ASSERT_EQ(reader_error(c.load, name), std::make_pair(MZRESULT(0), std::string()));
    fs::resize_file(dir_ / c.name, uintmax_t(1) << 30);  // sparse: nothing is written
    ASSERT_TRUE(reset_peak_kb());
    const long before = peak_kb();
    EXPECT_EQ(reader_error(c.load, name), missing);
    EXPECT_LT(peak_kb(), before + 64 * 1024) << "the peak before was " << before << " kB";
  }
}

// The largest picture the side limits allow, at its format's worst encoding, is no file too large:
// under a side of 2048, a 24-bit PCX of every byte a run of one (24 MiB: 6 bytes a pixel) and a GIF
// of noise with the table left full (1.4 bytes a pixel, more than a megabyte and a byte a pixel).
TEST_F(Loader, TheLargestPictureAllowedAtItsWorstEncodingLoads) {
  constexpr int kSide = 2048;
  ImageSideLimit limit(kSide);
  PcxLayout layout;
  layout.planes = 3;
  layout.xmax = kSide - 2;  // an odd width, each plane's line padded by a byte
  layout.ymax = kSide - 1;
  layout.bytesperline = kSide;
  Bytes pcx = pcx_header(layout);
  pcx.reserve(pcx.size() + 6 * size_t(kSide) * kSide);
  auto row_byte = [](size_t i) { return uint8_t(0xC0 | (i % 61)); };
  for (size_t i = 0; i < 3 * size_t(kSide) * kSide; ++i) pcx.insert(pcx.end(), {0xC1, row_byte(i)});
  const size_t last = (kSide - 1) * size_t(3 * kSide) + kSide - 2;  // in the bottom line's first plane
  std::vector<uint8_t> noise(size_t(kSide) * kSide);
  std::mt19937 random(7);
  for (uint8_t& p : noise) p = uint8_t(random());
  std::vector<uint32_t> grey(256);
  for (int i = 0; i < 256; ++i) grey[size_t(i)] = rgb(i, i, i);
  Bytes gif = GifBuilder(kSide, kSide, grey).image(0, 0, kSide, kSide, gif_lzw(noise, 8, false), 8).done();
  struct Case {
    const char* name;
    const Bytes& data;
    int width;
    uint32_t last;  // the bottom right pixel
  } cases[] = {{"worst.pcx", pcx, kSide - 1, rgb(row_byte(last), row_byte(last + kSide), row_byte(last + 2 * kSide))},
               {"worst.gif", gif, kSide, grey[noise.back()]}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.data.size()) + " bytes");
    std::unique_ptr<TIMAGE> img(LOADIMAGE(put(c.name, c.data)));
    ASSERT_EQ(img->MYWIDTH, c.width);
    ASSERT_EQ(img->MYHEIGHT, kSide);
    EXPECT_EQ(rgb_at(img.get(), c.width - 1, kSide - 1), c.last);
  }
}
