// Pictures loaded by extension: the reader chosen by each name, the error codes, attributes
// left alone, and the fitted sizes.
#include <sys/stat.h>

#include <memory>

#include "quelso2/myjpeg.h"
#include "tests/imgfiles/fixtures.h"
#include "tests/tkres/tkres_fixture.h"

namespace {

// Each picture file is built in memory by one of the static makers or jpeg(), put into the test's
// home folder with write(), and handed to the loaders by its toolkit name.
class PictureFiles : public ToolkitTest {
 protected:
  // The screen must be open before a picture is loaded, because the tests compare the results with
  // VIDEO123's format and fit them to the back buffer.
  void SetUp() override {
    ToolkitTest::SetUp();
    open_screen();
  }
  // A 24-bit BMP of W x H in a colour ramp.
  static Bytes bmp(int w, int h) {
    BmpLayout s;
    s.width = w;
    s.height = h;
    // Red holds the column and green the row, both modulo 256, so a pixel tells which source
    // position it came from. The scaling test relies on this: the last pixel of a 50 x 25 ramp is
    // (49, 24, 100).
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s.pixels.push_back(rgb(x & 255, y & 255, 100));
    return make_bmp(s);
  }
  static Bytes gif() {
    // A 2 x 2 checkerboard of palette entries 0 and 1. The code size is 2 although one bit per
    // pixel would do, since GIF allows no smaller one.
    std::vector<uint8_t> px = {0, 1, 1, 0};
    return GifBuilder(2, 2, {rgb(0, 0, 0), rgb(255, 0, 0)}).image(0, 0, 2, 2, gif_lzw(px, 2), 2).done();
  }
  static Bytes pcx(int w = 4, int h = 2) {
    PcxLayout s;
    // PCX stores the last column and row, not the size, hence the -1. A line takes an even number
    // of bytes: a width of 5 gives (5 + 1) & ~1 = 6, a width of 4 stays 4.
    s.xmax = w - 1;
    s.ymax = h - 1;
    s.bytesperline = (w + 1) & ~1;
    Bytes b = pcx_header(s);
    Bytes line(size_t(s.bytesperline), 0);
    for (size_t i = 0; i < line.size(); ++i) line[i] = uint8_t(1 + i % 4);
    for (int y = 0; y < h; ++y) pcx_rle(b, line);
    std::vector<uint32_t> pal;
    for (int i = 0; i < 256; ++i) pal.push_back(rgb(i, i, i));
    pcx_palette_tail(b, pal);
    return b;
  }
  // Unlike the other makers this one needs the disk: the toolkit's own writer produces made.jpg in
  // the home folder and the raw bytes are read back. The next call overwrites that file. EXPECT is
  // used because an ASSERT cannot return from a function with a result.
  Bytes jpeg(int w = 8, int h = 6) {
    TIMAGE img(w, h);
    img.CLS(img.RGB(40, 120, 200));
    const std::string name = home_.internal() + "made.jpg";
    EXPECT_TRUE(WRITE_JPEG_FILE(&img, name.c_str(), 90));
    std::ifstream f(host("made.jpg"), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // The toolkit's spelling of a path in the home folder. System calls such as stat and chmod take
  // host() instead.
  MZSTRING name(const std::string& file) const { return MZSTRING(home_.internal() + file); }
};

}  // namespace

TEST_F(PictureFiles, TheExtensionChoosesTheReaderAndTheErrorCode) {
  struct Case {
    const char* file;
    Bytes bytes;
    MZINTEGER code;
    int width;  // of the loaded picture; 0: none
  };
  const Bytes j = jpeg();
  Bytes garbage(100, 0x5A);
  // The extension counts without regard to case, and .bmq is read as a BMP. A wrong extension is
  // not always an error: BMP bytes named .gif load, while GIF bytes named .jpg give code 2 and PCX
  // bytes named .bmp give 3. An unknown or absent extension gives 1 even though the bytes are a
  // good BMP. The empty file yields no picture, yet code 0.
  const Case cases[] = {
      {"photo.Jpeg", j, 0, 8},        {"photo.jpg", j, 0, 8},       {"photo.QTG", j, 0, 8},
      {"photo.jpe", j, 0, 8},         {"photo.JFIF", j, 0, 8},      {"photo.jif", j, 0, 8},
      {"photo.bmq", bmp(3, 2), 0, 3}, {"photo.BMP", bmp(5, 1), 0, 5}, {"bmp.gif", bmp(4, 4), 0, 4},
      {"real.gif", gif(), 0, 2},      {"real.pcx", pcx(), 0, 4},    {"gif.jpg", gif(), 2, 0},
      {"pcx.bmp", pcx(), 3, 0},       {"garbage.bmp", garbage, 3, 0}, {"bad.jpeg", garbage, 2, 0},
      {"photo.png", bmp(2, 2), 1, 0}, {"noextension", bmp(2, 2), 1, 0}, {"trailing.", bmp(2, 2), 1, 0},
      {"empty.bmp", {}, 0, 0},
  };
  for (const Case& c : cases) {
    write(c.file, c.bytes);
    // 99 is none of the expected codes, so a loader that forgot to set the code would fail the
    // comparison, even where 0 is expected.
    MYLOADIMAGEERROR = 99;
    TIMAGE* img = MYLOADIMAGE(name(c.file));
    EXPECT_EQ(MYLOADIMAGEERROR, c.code) << c.file;
    if (c.width) {
      ASSERT_NE(img, nullptr) << c.file;
      EXPECT_EQ(img->MYWIDTH, c.width) << c.file;
      EXPECT_TRUE(img->same_format(VIDEO123)) << c.file;
    } else {
      EXPECT_EQ(img, nullptr) << c.file;
    }
    delete img;
  }
  // A missing file also gives code 0, so callers have to test the pointer and cannot take 0 to
  // mean that a picture was loaded.
  MYLOADIMAGEERROR = 99;
  EXPECT_EQ(MYLOADIMAGE(name("missing.bmp")), nullptr);
  EXPECT_EQ(MYLOADIMAGEERROR, 0);
}

TEST_F(PictureFiles, ReadingChangesNoAttributeOfTheFile) {
  struct Case {
    const char* file;
    Bytes bytes;
  };
  // One file that loads, one refused for its extension and one with a JPEG name but no JPEG
  // inside, so the early ways out are covered as well as the full read.
  const Case cases[] = {{"ro.bmp", bmp(2, 2)}, {"ro.png", bmp(2, 2)}, {"ro.jpg", Bytes(40, 1)}};
  for (const Case& c : cases) {
    write(c.file, c.bytes);
    ASSERT_EQ(::chmod(host(c.file).c_str(), 0444), 0);
    // The snapshot has to follow the chmod, which itself moves the change time.
    struct stat before {};
    ASSERT_EQ(::stat(host(c.file).c_str(), &before), 0);
    MYATTRIBUTES = 0;
    delete MYLOADIMAGE(name(c.file));
    struct stat after {};
    ASSERT_EQ(::stat(host(c.file).c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << c.file;
    // The mode alone would not show a loader that makes the file writable and then puts the bit
    // back. Each such chmod moves the change time, so that is compared too, down to the
    // nanoseconds.
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec) << c.file;
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec) << c.file;
    EXPECT_EQ(MYATTRIBUTES, FILE_ATTR_ARCHIVE) << c.file;  // the attributes without the read-only bit
    EXPECT_EQ(file_attributes(name(c.file)), FILE_ATTR_ARCHIVE | FILE_ATTR_READONLY) << c.file;
  }
  // The loop throws the loaded pictures away unchecked; this shows that a read-only file does
  // load.
  TIMAGE* img = MYLOADIMAGE(name("ro.bmp"));
  EXPECT_NE(img, nullptr);
  delete img;
}

TEST_F(PictureFiles, ScreenPicturesShrinkToFitTheBackBuffer) {
  struct Case {
    int w, h, fitted_w, fitted_h;
  };
  // The smaller of 640/w and 480/h is the scale, and it never exceeds 1. For 800 x 1200 these are
  // 0.8 and 0.4, so 0.4 gives 320 x 480. The 30 x 20 picture is not enlarged. 2000 x 1 scales by
  // 0.32, which would leave no row, so the height is held at 1.
  const Case cases[] = {{1280, 480, 640, 240}, {800, 1200, 320, 480}, {640, 480, 640, 480}, {30, 20, 30, 20},
                        {2000, 1, 640, 1}};
  for (const Case& c : cases) {
    write("pic.bmp", bmp(c.w, c.h));
    // A non-null marker that is never followed: the loader has to overwrite it, with null on
    // failure as the missing file below shows.
    TIMAGE* img = reinterpret_cast<TIMAGE*>(1);
    LOADMYSCREENIMAGE(img, name("pic.bmp"));
    ASSERT_NE(img, nullptr) << c.w << "x" << c.h;
    EXPECT_EQ(img->MYWIDTH, c.fitted_w) << c.w << "x" << c.h;
    EXPECT_EQ(img->MYHEIGHT, c.fitted_h) << c.w << "x" << c.h;
    delete img;
  }
  TIMAGE* img = reinterpret_cast<TIMAGE*>(1);
  LOADMYSCREENIMAGE(img, name("none.bmp"));
  EXPECT_EQ(img, nullptr);
}

TEST_F(PictureFiles, ScreenPicturesRefuseASideBeyond4096FromTheHeader) {
  // A 35-byte GIF: an 8192 x 8192 logical screen around one 1 x 1 frame.
  const Bytes huge = GifBuilder(8192, 8192, {rgb(0, 0, 0), rgb(255, 0, 0)})
                         .image(0, 0, 1, 1, gif_lzw({1}, 2), 2)
                         .done();
  // The size proves how little data claims 8192 x 8192 pixels: 13 bytes of header, 6 of palette,
  // 10 of frame descriptor, 1 for the code size, 4 for the data block with its length and end, and
  // 1 trailer.
  ASSERT_EQ(huge.size(), 35u);
  const Bytes wide_gif = GifBuilder(4097, 1, {rgb(0, 0, 0), rgb(255, 0, 0)})
                             .image(0, 0, 1, 1, gif_lzw({1}, 2), 2)
                             .done();
  struct Case {
    const char* file;
    Bytes bytes;
    MZINTEGER code;  // of the screen picture: that of an unreadable file of its kind
    int width;       // loaded by the browser's loader (0: not tried, too big to be cheap)
  };
  // The limit is tried on both sides and in both directions: 4097 is refused and 4096 accepted.
  // The accepted pictures keep their full width, so load_screen_picture checks the size but does
  // not shrink.
  const Case cases[] = {
      {"huge.gif", huge, MYLOAD_LIBRARY, 0},     {"wide.gif", wide_gif, MYLOAD_LIBRARY, 4097},
      {"wide.bmp", bmp(4097, 1), MYLOAD_LIBRARY, 4097}, {"tall.bmq", bmp(1, 4097), MYLOAD_LIBRARY, 1},
      {"tall.pcx", pcx(2, 4097), MYLOAD_LIBRARY, 2},    {"wide.jpg", jpeg(4097, 8), MYLOAD_JPEG, 4097},
      {"edge.bmp", bmp(4096, 2), MYLOAD_OK, 4096},      {"edge.jpg", jpeg(8, 4096), MYLOAD_OK, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write(c.file, c.bytes);
    MYLOADIMAGEERROR = 99;
    std::unique_ptr<TIMAGE> screen(load_screen_picture(name(c.file)));
    EXPECT_EQ(MYLOADIMAGEERROR, c.code);
    EXPECT_EQ(screen != nullptr, c.code == MYLOAD_OK);
    if (screen) {
      EXPECT_EQ(screen->MYWIDTH, c.width);
    }
    // The same file through the loader that also fits to the screen: a refusal must reach its
    // caller as a null pointer, not as the marker.
    TIMAGE* title = reinterpret_cast<TIMAGE*>(1);
    LOADMYSCREENIMAGE(title, name(c.file));
    EXPECT_EQ(title != nullptr, c.code == MYLOAD_OK);
    delete title;
    if (!c.width) continue;
    // The browser's previews keep the reader's own limits.
    std::unique_ptr<TIMAGE> preview(MYLOADIMAGE(name(c.file)));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->MYWIDTH, c.width);
  }
}

TEST_F(PictureFiles, BoxPicturesTakeTheLargestSizeThatFits) {
  struct Case {
    int w, h, box_w, box_h, fitted_w, fitted_h;
  };
  // Unlike the screen pictures these are also enlarged. 10 x 10 in a 30 x 20 box could grow by 3
  // or by 2; the smaller factor gives 20 x 20. 200 x 1 scales by 0.5 and still keeps one row.
  const Case cases[] = {{50, 25, 100, 100, 100, 50}, {400, 100, 100, 100, 100, 25}, {10, 10, 30, 20, 20, 20},
                        {200, 1, 100, 100, 100, 1}};
  for (const Case& c : cases) {
    write("pic.bmp", bmp(c.w, c.h));
    TIMAGE* img = nullptr;
    LOADMYSCREENIMAGE2(img, name("pic.bmp"), c.box_w, c.box_h);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->MYWIDTH, c.fitted_w) << c.w << "x" << c.h;
    EXPECT_EQ(img->MYHEIGHT, c.fitted_h) << c.w << "x" << c.h;
    delete img;
  }
  // The picture is scaled, not cropped: the last source column lands in the last column.
  write("pic.bmp", bmp(50, 25));
  TIMAGE* img = nullptr;
  LOADMYSCREENIMAGE2(img, name("pic.bmp"), 100, 100);
  ASSERT_NE(img, nullptr);
  // Column 99 of 100 maps back to 99 * 50 / 100 = 49 and row 49 of 50 to 49 * 25 / 50 = 24, which
  // the ramp shows as red and green.
  EXPECT_EQ(img->GETPIXEL(99, 49), VIDEO123->RGB(49, 24, 100));
  delete img;
  // No photo.png was written in this test. The pointer still holds the address just freed, so the
  // null must come from the loader.
  LOADMYSCREENIMAGE2(img, name("photo.png"), 100, 100);
  EXPECT_EQ(img, nullptr);
}
