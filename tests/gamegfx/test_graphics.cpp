// Backgrounds, graphics set-up and the playfield redraw, and a frame of the generated content.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "brellies/files/bconfig.h"
#include "brellies/play/bgraphics.h"
#include "brellies/files/blevelfile.h"
#include "mz8suite/features/mz8_bmp.h"
#include "quelso2/myjpeg.h"
#include "quelso2/qvideo_globals.h"
#include "tests/gamegfx/gamegfx_fixture.h"
#include "tests/imgfiles/fixtures.h"

using namespace gamegfx;

namespace {

class Graphics : public GameGfx {
 protected:
  // A picture file of one colour under the program folder.
  void picture(const std::string& rel, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::filesystem::create_directories(std::filesystem::path(host(rel)).parent_path());
    auto img = std::make_unique<TIMAGE>(w, h);
    img->CLS(rgb(r, g, b));
    const MZSTRING path = MAINDIR + MZSTRING(rel);
    MZSTRING internal = path;
    for (size_t i = 0; i < internal.size(); ++i)
      if (internal[i] == '/') internal[i] = '\\';
    if (rel.ends_with(".jpg"))
      ASSERT_TRUE(WRITE_JPEG_FILE(img.get(), internal, 100));
    else
      ASSERT_TRUE(SAVE_IMAGE_TO_BMP_FILE(img.get(), internal));
  }
  // Sheets of plain records under the program folder: 173 sprites and 36 glyphs.
  void plain_sheets() {
    write("data/Brellies/blocks.qsp", make_sheet(plain_records(173)));
    write("data/Brellies/abc.qsp", make_sheet(plain_records(36)));
  }
  static int channel_gap(uint32_t a, uint32_t b) {
    return std::max({std::abs(red_of(a) - red_of(b)), std::abs(green_of(a) - green_of(b)),
                     std::abs(blue_of(a) - blue_of(b))});
  }
  // Expects the whole of IMG to be 640 x 480 near one colour (its corners and centre).
  void expect_backdrop(TIMAGE* img, uint8_t r, uint8_t g, uint8_t b, int tolerance, const std::string& what) {
    ASSERT_NE(img, nullptr) << what;
    EXPECT_EQ(img->MYWIDTH, 640) << what;
    EXPECT_EQ(img->MYHEIGHT, 480) << what;
    for (auto [x, y] : {std::pair{0, 0}, {639, 479}, {320, 240}, {639, 0}})
      EXPECT_LE(channel_gap(img->GETPIXEL(x, y), rgb(r, g, b)), tolerance) << what << " at " << x << "," << y;
  }
};

}  // namespace

TEST_F(Graphics, BackgroundsLoadResampledAndDarkened) {
  picture("pics/small.bmp", 320, 240, 100, 50, 25);
  picture("pics/bright.bmp", 640, 480, 255, 128, 0);
  picture("pics/dim.bmp", 640, 480, 170, 170, 170);
  picture("pics/space.jpg", 640, 480, 255, 255, 255);
  picture("pics/white.jpg", 640, 480, 255, 255, 255);
  std::filesystem::create_directories(host("pics/folder.bmp"));
  ASSERT_EQ(::mkfifo(host("pics/pipe.bmp").c_str(), 0600), 0);
  // 35 bytes: an 8192 x 8192 logical screen around one 1 x 1 frame.
  write("pics/huge.gif", GifBuilder(8192, 8192, {rgb(0, 0, 0), rgb(255, 0, 0)})
                             .image(0, 0, 1, 1, gif_lzw({1}, 2), 2)
                             .done());
  // The largest screen taken: 4096 x 4096 of black around one red pixel.
  write("pics/large.gif", GifBuilder(4096, 4096, {rgb(0, 0, 0), rgb(255, 0, 0)})
                              .image(0, 0, 1, 1, gif_lzw({1}, 2), 2)
                              .done());
  struct Case {
    const char* file;
    uint8_t r, g, b;
    int tolerance;
  };
  const Case cases[] = {
      {"missing.jpg", 150, 160, 170, 0},  // the plain backdrop
      {"folder.bmp", 150, 160, 170, 0},
      {"pipe.bmp", 150, 160, 170, 0},     // never opened: it would block
      {"huge.gif", 150, 160, 170, 0},     // refused from its header
      {"large.gif", 0, 0, 0, 4},          // within the limit: resampled, its one red pixel averaged in
      {"small.bmp", 100, 50, 25, 0},      // resampled to the screen's size
      {"bright.bmp", 170, 85, 0, 1},      // brightest 255: towards black with opacity 85
      {"dim.bmp", 170, 170, 170, 0},      // brightest 170: as it is
      {"space.jpg", 255, 255, 255, 0},    // never darkened
      {"white.jpg", 170, 170, 170, 1},
  };
  for (const Case& c : cases) {
    BACKGROUNDFILENAME = c.file;
    TIMAGE* img = new TIMAGE(3, 3);  // replaced
    LOADBACKGROUND(img, MAINDIR + "pics\\" + c.file);
    expect_backdrop(img, c.r, c.g, c.b, c.tolerance, c.file);
    delete img;
  }
}

TEST_F(Graphics, SetUpBuildsTheBackdropOfEachScene) {
  plain_sheets();
  struct Case {
    MZINTEGER scene;
    uint8_t top_left[3], bottom_right[3];
  };
  const Case cases[] = {{2, {124, 164, 172}, {116, 144, 172}}, {5, {124, 164, 172}, {116, 144, 172}},
                        {7, {225, 224, 240}, {212, 195, 179}}, {8, {255, 254, 255}, {222, 215, 189}},
                        {9, {205, 204, 220}, {172, 165, 139}}};
  for (const Case& c : cases) {
    SCENE = c.scene;
    LOADGRAPHICS();
    ASSERT_NE(VID, nullptr);
    EXPECT_EQ(VID->GETPIXEL(0, 0), rgb(c.top_left[0], c.top_left[1], c.top_left[2])) << c.scene;
    EXPECT_LE(channel_gap(VID->GETPIXEL(639, 479), rgb(c.bottom_right[0], c.bottom_right[1], c.bottom_right[2])), 1)
        << c.scene;
  }
  SCENE = 2;
  LOADGRAPHICS();
  std::unique_ptr<TIMAGE> help(TIMAGE::DUPLICATE(VID));
  SCENE = 5;
  LOADGRAPHICS();
  EXPECT_TRUE(same_pixels(VID, help.get()));

  SCENE = 1;
  BACKGROUNDPATH = MAINDIR;
  BACKGROUNDFILENAME = "none.jpg";
  LOADGRAPHICS();
  expect_backdrop(VID, 150, 160, 170, 0, "level without its picture");
  for (TIMAGE* img : {VIDEO123_1, VIDEO123_2}) {
    EXPECT_EQ(img->MYWIDTH, VIDEO123->MYWIDTH);
    EXPECT_EQ(img->MYHEIGHT, VIDEO123->MYHEIGHT);
  }
  EXPECT_EQ(RBACK->MYWIDTH, 40);
  EXPECT_EQ(RBACK->MYHEIGHT, 20);
  // The health frame: lit at the top, shaded at the bottom, its inside transparent.
  ASSERT_EQ(HEALTHSPRITE->MYWIDTH, 100);
  ASSERT_EQ(HEALTHSPRITE->MYHEIGHT, 16);
  EXPECT_TRUE(HEALTHSPRITE->MYIMAGEFLAGS & IMAGE_TRANSPARENT);
  EXPECT_EQ(HEALTHSPRITE->GETPIXEL(50, 8), QBLACK);
  EXPECT_GT(red_of(HEALTHSPRITE->GETPIXEL(50, 0)), 170);
  EXPECT_LT(red_of(HEALTHSPRITE->GETPIXEL(50, 15)), 170);
  EXPECT_LT(red_of(HEALTHSPRITE->GETPIXEL(50, 2)), 170);  // the sunken inner rings
  EXPECT_EQ(QVIDEO123, VIDEO123);  // the drawing target given back
}

TEST_F(Graphics, RedrawDrawsTilesAndVisiblePickupsOnly) {
  plain_sheets();
  SCENE = 2;
  LOADGRAPHICS();
  const TCOLOUR ground = rgb(5, 6, 7);
  VIDEO123_1->CLS(ground);
  auto at = [](int x, int y) { return VIDEO123_2->GETPIXEL(x, y); };
  SPOT[2][3] = 16;       // a block
  SPOT2[0][0] = 85;      // a visible pickup alone
  SPOT2[5][5] = 86;      // hidden
  SPOT3[5][5] = 1;
  SPOT[6][6] = 32;       // not a drawable tile
  SPOT2[7][7] = -5;      // out of range or empty: nothing
  SPOT2[8][7] = 2001;
  SPOT2[9][7] = 5000;
  SPOT2[10][7] = 1500;
  SPOT[11][8] = 1005;    // a coloured block over which its pickup lies
  SPOT2[11][8] = 87;
  SPOT[15][14] = 189;    // the last cell
  BLACKOUTLINE = 0;
  REFRESHVIEW();
  EXPECT_EQ(at(80, 60), SPRITEP[16]->GETPIXEL(0, 0));
  EXPECT_EQ(at(0, 0), SPRITEP[85]->GETPIXEL(0, 0));
  EXPECT_EQ(at(200, 100), ground);
  EXPECT_EQ(at(240, 120), ground);
  for (int x : {280, 320, 360, 400}) EXPECT_EQ(at(x, 140), ground) << x;
  EXPECT_EQ(at(440, 160), SPRITEP[87]->GETPIXEL(0, 0));
  EXPECT_EQ(at(600, 280), SPRITEP[189] ? SPRITEP[189]->GETPIXEL(0, 0) : ground);
  EXPECT_EQ(at(120, 60), ground);  // no outline without the setting

  BLACKOUTLINE = 1;
  REFRESHVIEW();
  EXPECT_EQ(at(120, 65), QBLACK);  // the outline one pixel right of the block's cell
  EXPECT_EQ(at(79, 59), QBLACK);
  EXPECT_EQ(at(80, 60), SPRITEP[16]->GETPIXEL(0, 0));  // tiles over outlines
  EXPECT_EQ(at(100, 70), ground);                       // inside the cell, past the small sprite
  EXPECT_EQ(at(39, 5), ground);                         // the pickup alone has no outline

  // The redraw starts from the clean backdrop every time.
  SPOT[2][3] = 0;
  REFRESHVIEW();
  EXPECT_EQ(at(80, 60), ground);
}

TEST_F(Graphics, FrameOfTheGeneratedContent) {
  use_data_tree();
  SCENE = 1;
  BACKGROUNDPATH = MAINDIR + "data\\Brellies\\images\\";
  BACKGROUNDFILENAME = "sea.jpg";
  // Rows of every block colour, hard and solid tiles, and a few pickups.
  for (int x = 0; x < 16; ++x) {
    SPOT[x][1] = 1001 + x % 12;
    SPOT[x][2] = 16 + x;
    SPOT[x][4] = 103 + x;
    SPOT[x][5] = 174 + x;
    if (x % 3 == 0) SPOT2[x][7] = 85 + x / 3;
  }
  BLACKOUTLINE = 1;
  LOADGRAPHICS();
  VID->PASTE(VIDEO123_1, 0, 0);
  REFRESHVIEW();
  const TCOLOUR sea = VIDEO123_1->GETPIXEL(20, 200);
  EXPECT_NE(VIDEO123_2->GETPIXEL(20, 30), VIDEO123_1->GETPIXEL(20, 30));
  EXPECT_EQ(VIDEO123_2->GETPIXEL(20, 200), sea);
  if (const char* out = std::getenv("BRELLIES_GAMEGFX_FRAME"))
    SAVE_IMAGE_TO_BMP_FILE(VIDEO123_2, MZSTRING(platform::from_host_path(out)));
}
