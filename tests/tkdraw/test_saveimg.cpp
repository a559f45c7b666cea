#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mz8suite/features/mz8_bmp.h"
#include "mz8suite/mz8error.h"
#include "quelso2/myjpeg.h"
#include "quelso2/qfiles.h"
#include "quelso2/qsaveimg.h"
#include "tests/support/temp_dir.h"
#include "tests/tkdraw/draw_fixture.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The answer the message windows give, and the texts they were shown.
MZINTEGER g_answer = 999;
std::vector<std::string> g_windows;
MZINTEGER answering_window(MZINTEGER, MZINTEGER, const MZSTRING& a, const MZSTRING& b, const MZSTRING& c,
                           const MZSTRING& d, const MZSTRING& e) {
  g_windows.push_back(a.str() + b.str() + c.str() + d.str() + e.str());
  return g_answer;
}

// Files may grow to no more than LIMIT bytes while it lives: a write beyond
// fails part of the way, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &old_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  struct rlimit old_ {};
  void (*handler_)(int) = nullptr;
};

class Saving : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    ASSERT_TRUE(dir_.ok());
    g_answer = 999;
    g_windows.clear();
    QMESSAGEWND5P = answering_window;
  }
  MZSTRING name(const std::string& relative) const { return MZSTRING(dir_.internal() + relative); }
  fs::path host(const std::string& relative) const { return dir_.path() / relative; }
  static Bytes slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
  }
  // An image whose every pixel differs from its neighbours.
  TIMAGE* pattern(MZINTEGER w, MZINTEGER h) {
    TIMAGE* img = image(w, h);
    for (MZINTEGER y = 0; y < h; ++y)
      for (MZINTEGER x = 0; x < w; ++x) img->PUTPIXEL(x, y, rgb(x * 37 % 256, y * 53 % 256, (x + y) * 11 % 256));
    return img;
  }
  // The largest channel difference between two images of one size.
  static int largest_difference(TIMAGE* a, TIMAGE* b) {
    int worst = 0;
    for (MZINTEGER y = 0; y < a->MYHEIGHT; ++y)
      for (MZINTEGER x = 0; x < a->MYWIDTH; ++x) {
        uint32_t p = a->GETPIXEL(x, y), q = b->GETPIXEL(x, y);
        worst = std::max({worst, std::abs(int(red_of(p) - red_of(q))), std::abs(int(green_of(p) - green_of(q))),
                          std::abs(int(blue_of(p) - blue_of(q)))});
      }
    return worst;
  }
  TIMAGE* read_bmp(const MZSTRING& file) {
    TIMAGE* img = image(1, 1);
    EXPECT_TRUE(LOAD_BMP_TO_IMAGE_FILE(file, img)) << file.str();
    return img;
  }
  size_t save_errors() const {
    size_t n = 0;
    for (const std::string& w : g_windows) n += w.find("/hError Saving File!") == 0;
    return n;
  }
  size_t files_in(const fs::path& p) const { return size_t(std::distance(fs::directory_iterator(p), {})); }

  TempDir dir_;
};

Bytes le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// The 54 header bytes of a 24-bit BMP of w x h.
Bytes bmp_header(uint32_t w, uint32_t h, uint32_t file_size) {
  Bytes b = {'B', 'M'};
  auto add = [&b](const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); };
  add(le32(file_size));
  add({0, 0, 0, 0});
  add(le32(54));
  add(le32(40));
  add(le32(w));
  add(le32(h));
  add({1, 0, 24, 0});
  add(le32(0));
  add(le32(0));
  add(le32(3000));
  add(le32(3000));
  add(le32(0));
  add(le32(0));
  return b;
}

}  // namespace

TEST_F(Saving, BmpFilesAreWrittenByteExactAndReadBack) {
  // 1 x 1 white: the header, then blue, green, red and one padding byte.
  TIMAGE* white = image(1, 1);
  white->PUTPIXEL(0, 0, QWHITE);
  ASSERT_EQ(MYSAVEBMP(name("white.bmp"), white), 0);
  Bytes want = bmp_header(1, 1, 58);
  want.insert(want.end(), {0xFF, 0xFF, 0xFF, 0});
  EXPECT_EQ(slurp(host("white.bmp")), want);

  struct Case {
    MZINTEGER w, h;
    size_t bytes;
  };
  const Case cases[] = {{4, 2, 78}, {3, 1, 66}, {2, 3, 54 + 3 * 8}, {5, 2, 54 + 2 * 16}};
  for (const Case& c : cases) {
    TIMAGE* img = pattern(c.w, c.h);
    const std::string file = "p" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".bmp";
    ASSERT_EQ(MYSAVEBMP(name(file), img), 0);
    Bytes got = slurp(host(file));
    ASSERT_EQ(got.size(), c.bytes) << file;
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 54), bmp_header(uint32_t(c.w), uint32_t(c.h), uint32_t(c.bytes)))
        << file;
    // The first row in the file is the image's bottom row, blue first.
    uint32_t corner = img->GETPIXEL(0, c.h - 1);
    EXPECT_EQ(Bytes(got.begin() + 54, got.begin() + 57),
              Bytes({uint8_t(blue_of(corner)), uint8_t(green_of(corner)), uint8_t(red_of(corner))}))
        << file;
    EXPECT_EQ(largest_difference(read_bmp(name(file)), img), 0) << file;
  }
  EXPECT_TRUE(g_windows.empty());
}

TEST_F(Saving, JpegRoundTripStaysCloseToTheImage) {
  TIMAGE* img = image(48, 32);
  for (MZINTEGER y = 0; y < 32; ++y)
    for (MZINTEGER x = 0; x < 48; ++x) img->PUTPIXEL(x, y, rgb(x * 5, y * 7, 120 + x - y));
  ASSERT_EQ(MYSAVEJPEG(img, name("smooth.jpg"), 95), 0);
  TIMAGE* back = nullptr;
  ASSERT_TRUE(READ_JPEG_FILE(back, name("smooth.jpg")));
  ASSERT_EQ(back->MYWIDTH, 48);
  ASSERT_EQ(back->MYHEIGHT, 32);
  EXPECT_LE(largest_difference(back, img), 12);
  delete back;
  EXPECT_TRUE(g_windows.empty());
}

TEST_F(Saving, TheWholeImageIsSavedWhateverItsClip) {
  TIMAGE* img = pattern(16, 12);
  img->CLIPREGION(4, 3, 9, 7);
  ASSERT_EQ(MYSAVEBMP(name("clipped.bmp"), img), 0);
  ASSERT_EQ(MYSAVEJPEG(img, name("clipped.jpg"), 100), 0);
  MZINTEGER x1, y1, x2, y2;
  img->GETCLIPREGION(x1, y1, x2, y2);
  EXPECT_EQ(std::vector<MZINTEGER>({x1, y1, x2, y2}), std::vector<MZINTEGER>({4, 3, 9, 7}));
  img->CLIPREGION(0, 0, 15, 11);
  EXPECT_EQ(largest_difference(read_bmp(name("clipped.bmp")), img), 0);
  // The JPEG's corner, far outside the clip, keeps its colour instead of turning black.
  TIMAGE* back = nullptr;
  ASSERT_TRUE(READ_JPEG_FILE(back, name("clipped.jpg")));
  uint32_t p = back->GETPIXEL(15, 11), q = img->GETPIXEL(15, 11);
  EXPECT_NEAR(red_of(p) + green_of(p) + blue_of(p), red_of(q) + green_of(q) + blue_of(q), 90);
  EXPECT_GT(red_of(p) + green_of(p) + blue_of(p), 100);
  delete back;
}

TEST_F(Saving, AMissingFolderIsAnnouncedAndMadeLevelByLevel) {
  TIMAGE* img = pattern(3, 3);
  // "/" separates folders at the platform boundary as a backslash does.
  ASSERT_EQ(MYSAVEBMP(MZSTRING(dir_.internal() + "new\\deep/er\\a.bmp"), img), 0);
  EXPECT_TRUE(fs::is_regular_file(host("new/deep/er/a.bmp")));
  ASSERT_EQ(g_windows.size(), 1u);
  EXPECT_EQ(g_windows[0].find("/hFolder Not Found"), 0u);
  // The folder's name shows literally: its "/" doubled.
  EXPECT_NE(g_windows[0].find("deep//er"), std::string::npos) << g_windows[0];
  // An existing folder, and a plain name in the current folder, need no notice.
  g_windows.clear();
  ASSERT_EQ(MYSAVEJPEG(img, MZSTRING(dir_.internal() + "new\\b.jpg"), 80), 0);
  ASSERT_TRUE(platform::set_working_folder(dir_.internal()));
  ASSERT_EQ(MYSAVEBMP("here.bmp", img), 0);
  EXPECT_TRUE(fs::is_regular_file(host("here.bmp")));
  EXPECT_TRUE(g_windows.empty());
}

TEST_F(Saving, AReadOnlyFileIsOverwrittenOnlyWhenTheUserAgrees) {
  TIMAGE* img = pattern(2, 2);
  struct Case {
    const char* file;
    MZINTEGER answer;  // of the read-only question: 1 OK, 2 Cancel, 999 closed
    bool jpeg;
    MZINTEGER result;
  };
  const Case cases[] = {
      {"kept.bmp", 2, false, -1}, {"closed.bmp", 999, false, -1}, {"kept.jpg", 2, true, -1},
      {"over.bmp", 1, false, 0},  {"over.jpg", 1, true, 0},
  };
  for (const Case& c : cases) {
    dir_.write(c.file, "old");
    ASSERT_TRUE(platform::set_read_only(name(c.file).view(), true));
    g_windows.clear();
    g_answer = c.answer;
    MZINTEGER r = c.jpeg ? MYSAVEJPEG(img, name(c.file), 90) : MYSAVEBMP(name(c.file), img);
    EXPECT_EQ(r, c.result) << c.file;
    EXPECT_EQ(slurp(host(c.file)) == Bytes({'o', 'l', 'd'}), c.result != 0) << c.file;
    ASSERT_EQ(g_windows.size(), 1u) << c.file;
    EXPECT_NE(g_windows[0].find("Read-Only"), std::string::npos) << c.file;
  }
}

TEST_F(Saving, AFailedOverwriteKeepsTheOldFileAndShowsOneMessage) {
  TIMAGE* big = pattern(300, 300);  // about 270 000 bytes as BMP, far more than the limit
  dir_.write("keep.bmp", "old picture");
  dir_.write("keep.jpg", "old picture");
  MZINTEGER bmp, jpg;
  {
    FileSizeLimit limit(16 * 1024);
    bmp = MYSAVEBMP(name("keep.bmp"), big);
    jpg = MYSAVEJPEG(big, name("keep.jpg"), 100);
  }
  EXPECT_EQ(bmp, 1);
  EXPECT_EQ(jpg, -1);
  EXPECT_EQ(slurp(host("keep.bmp")), Bytes({'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
  EXPECT_EQ(slurp(host("keep.jpg")), slurp(host("keep.bmp")));
  EXPECT_EQ(save_errors(), 2u);
  EXPECT_EQ(g_windows.size(), 2u);
  // The name shows literally in the message, and no temporary file is left.
  EXPECT_NE(g_windows[0].find(FORMESSAGE(name("keep.bmp")).str()), std::string::npos);
  EXPECT_EQ(files_in(dir_.path()), 2u);

  // The BMP writer itself raises the library's error.
  {
    FileSizeLimit limit(16 * 1024);
    try {
      SAVEMYIMAGE(big, name("raised.bmp"));
      ADD_FAILURE() << "no error raised";
    } catch (const EMZ8EXCEPTION& e) {
      EXPECT_STREQ(e.what(), "error #1 saving BMP file");
    }
  }
  EXPECT_FALSE(fs::exists(host("raised.bmp")));
  EXPECT_EQ(MYSAVEBMP(name("nothing.bmp"), nullptr), 1);
}
