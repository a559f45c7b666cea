// Loads every generated picture through the library's own readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/lib/sheet.h"

#include "mz8suite/features/mz8_bmp.h"
#include "mz8suite/mz8image.h"
#include "platform/platform.h"
#include "quelso2/myjpeg.h"
#include "tests/support/program_start.h"
#include "tests/support/temp_dir.h"

namespace {

std::string data_path(const std::string& rel) {
  return platform::from_host_path(std::string(BRELLIES_BINARY_DIR) + "/data/Brellies/" + rel);
}

int brightest(TIMAGE* im) {
  int m = 0;
  for (int y = 0; y < im->MYHEIGHT; y += 3)
    for (int x = 0; x < im->MYWIDTH; x += 3) {
      uint32_t p = im->GETPIXEL(x, y) & 0xFFFFFF;
      m = std::max({m, int(p >> 16) & 255, int(p >> 8) & 255, int(p) & 255});
    }
  return m;
}

}  // namespace

TEST(GamePictures, BackgroundsLoadAt640x480AndStayUnderTheDarkeningLimit) {
  struct Case { const char* file; bool capped; };
  const Case cases[] = {{"images/sea.jpg", true},       {"images/space.jpg", false},  {"builtin/shoot1.qtg", true},
                        {"builtin/dusk.qtg", true},     {"builtin/aurora.qtg", true}, {"builtin/circuit.qtg", true},
                        {"builtin/waves.qtg", true},    {"builtin/dunes.qtg", true},  {"builtin/forest.qtg", true},
                        {"builtin/marble.qtg", true},   {"builtin/tiles.qtg", true},  {"builtin/violet.qtg", true},
                        {"builtin/ember.qtg", true},    {"brelltitle2.qtg", false}};
  for (const Case& c : cases) {
    TIMAGE* im = nullptr;
    ASSERT_TRUE(READ_JPEG_FILE(im, MZFILEPATH(data_path(c.file)))) << c.file;
    EXPECT_EQ(im->MYWIDTH, 640) << c.file;
    EXPECT_EQ(im->MYHEIGHT, 480) << c.file;
    if (c.capped) {
      EXPECT_LE(brightest(im), 170) << c.file;
    }
    delete im;
  }
}

TEST(GamePictures, TitleLogoLoadsAsBmpWithAKeyColourCorner) {
  TIMAGE im(1, 1);
  ASSERT_TRUE(LOAD_BMP_TO_IMAGE_FILE(MZFILEPATH(data_path("title1.bmq")), &im));
  EXPECT_LE(im.MYWIDTH, 640);
  EXPECT_LE(im.MYHEIGHT, 170);  // the menus' first buttons start at y 180
  uint32_t key = im.GETPIXEL(0, 0) & 0xFFFFFF;
  int keyed = 0;
  for (int x = 0; x < im.MYWIDTH; ++x) keyed += (im.GETPIXEL(x, 0) & 0xFFFFFF) == key;
  EXPECT_GT(keyed, im.MYWIDTH / 2);
  int drawn = 0;
  for (int y = 0; y < im.MYHEIGHT; ++y)
    for (int x = 0; x < im.MYWIDTH; ++x) drawn += (im.GETPIXEL(x, y) & 0xFFFFFF) != key;
  EXPECT_GT(drawn * 5, im.MYWIDTH * im.MYHEIGHT);  // the word fills a good part of it
}

TEST(GamePictures, TitleLogoEdgesAreLogoColoursOrExactlyTheKey) {
  // The menus paste the logo with its corner colour as the key: an edge pixel
  // mixed with the key would show as a fringe of the key's colour.
  TIMAGE im(1, 1);
  ASSERT_TRUE(LOAD_BMP_TO_IMAGE_FILE(MZFILEPATH(data_path("title1.bmq")), &im));
  const uint32_t key = im.GETPIXEL(0, 0) & 0xFFFFFF;
  const int kr = key >> 16 & 255, kg = key >> 8 & 255, kb = key & 255;
  auto px = [&](int x, int y) { return im.GETPIXEL(x, y) & 0xFFFFFF; };
  int edge = 0, tinted = 0;
  for (int y = 0; y < im.MYHEIGHT; ++y)
    for (int x = 0; x < im.MYWIDTH; ++x) {
      uint32_t p = px(x, y);
      if (p == key) continue;
      bool on_edge = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        int nx = x + dx, ny = y + dy;
        on_edge = on_edge || (nx >= 0 && ny >= 0 && nx < im.MYWIDTH && ny < im.MYHEIGHT && px(nx, ny) == key);
      }
      if (!on_edge) continue;
      ++edge;
      // Part of the way from a logo colour to the key: each channel moved
      // towards the key's, the whole far off any colour the logo uses.
      int r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
      bool towards_key = std::abs(r - kr) + std::abs(g - kg) + std::abs(b - kb) < 200;
      bool magenta_cast = r >= g + 40 && b >= g + 40;
      if (towards_key || magenta_cast) {
        if (tinted < 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") = " << r << "," << g << "," << b << " carries the key's tint";
        ++tinted;
      }
    }
  EXPECT_GT(edge, 100);
  EXPECT_EQ(tinted, 0);
}

TEST(GamePictures, GalleryRailsRunAlongTheBottomOfEachRowOfDucks) {
  // The ducks fly with their tops at y 107, 234 and 361; their image's height
  // comes from the sprite sheet.
  std::ifstream f(std::string(BRELLIES_BINARY_DIR) + "/data/Brellies/blocks.qsp", std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  std::vector<content::DecodedImage> sprites;
  ASSERT_TRUE(content::decode_sheet(bytes, sprites));
  ASSERT_GE(sprites.size(), 124u);
  const int duck_h = sprites[121 - 1].h;
  TIMAGE* im = nullptr;
  ASSERT_TRUE(READ_JPEG_FILE(im, MZFILEPATH(data_path("builtin/shoot1.qtg"))));
  // A rail row: wood-coloured (red well above blue, above green) right across.
  auto rail_row = [&](int y) {
    int wood = 0;
    for (int x = 0; x < im->MYWIDTH; ++x) {
      uint32_t p = im->GETPIXEL(x, y) & 0xFFFFFF;
      int r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
      wood += r >= b + 40 && r >= g + 15;
    }
    return wood * 10 >= im->MYWIDTH * 9;
  };
  for (int top : {107, 234, 361}) {
    int below = top + duck_h;  // the first row under the ducks' box
    int rail = -1;
    for (int y = top + duck_h / 2; y <= below + 12 && rail < 0; ++y)
      if (rail_row(y)) rail = y;
    EXPECT_GE(rail, below - 3) << "no rail under the ducks at y " << top;
    EXPECT_LE(rail, below + 1) << "the rail under the ducks at y " << top << " starts at " << rail;
  }
  delete im;
}

// The tool that draws the pictures starts from a program folder below a folder whose name has no
// Windows-1252 spelling, by BRELLIES_HOME or as its own folder, and draws into that folder what
// it draws into the build's data tree.
TEST(GamePictures, TheDrawingToolStartsFromAProgramFolderBelowAFolderOfAnyName) {
  namespace fs = std::filesystem;
  const fs::path built(BRELLIES_BINARY_DIR);
  auto bytes = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const ForeignFolder& above : kForeignFolders)
    for (FolderBy by : {FolderBy::kHome, FolderBy::kOwnFolder}) {
      SCOPED_TRACE(std::string(above.name) + ", " + describe(by));
      TempDir dir;
      ASSERT_TRUE(dir.ok());
      const fs::path folder = dir.path() / above.name / "Brellies";
      fs::create_directories(folder);
      // The title font is the one the build copies into the data tree's fonts.
      const ProgramStart tool{built / "content" / "make_game_pictures",
                              {folder.string(), (built / "fonts" / "big_noodle_titling.qtf").string()},
                              {}};
      const ChildResult r = start_program(tool, folder, by);
      ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
      EXPECT_EQ(r.code, 0) << r.err;
      int drawn = 0;
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder / "data")) {
        if (!e.is_regular_file()) continue;
        ++drawn;
        const fs::path rel = fs::relative(e.path(), folder);
        EXPECT_EQ(bytes(e.path()), bytes(built / rel)) << rel;
      }
      EXPECT_TRUE(fs::is_regular_file(folder / "data" / "Brellies" / "images" / "sea.jpg"));
      EXPECT_TRUE(fs::is_regular_file(folder / "data" / "Brellies" / "title1.bmq"));
      EXPECT_GT(drawn, 2);
    }
}
