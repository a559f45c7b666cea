// The campaign as the build leaves it in the data tree: every level file loads
// through the game's loader, passes the checks and finds its background; the
// thumbnails are there, of the board's size, and differ; the campaign holds
// every tile kind of the legend; the autopilot's report shows every level cleared; every
// folder and file of the game's data paths is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "brellies/core/bdatapaths.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/files/blevelfile.h"
#include "brellies/program/bprogram.h"
#include "brellies/core/breset.h"
#include "content/lib/levels.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8os.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/reg.h"
#include "quelso2/myjpeg.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfolders.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/data_tree.h"
#include "tests/support/null_backend.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class CampaignData : public NullBackendTest {
 protected:
  void SetUp() override {
    NullBackendTest::SetUp();
    quelso2_reset();
    mz8suite_reset();
    brellies_reset();
    MAINDIR = data_tree_internal();
    message_window_log().clear();
    QMESSAGEWND5P = [](MZINTEGER, MZINTEGER, const MZSTRING& a, const MZSTRING& b, const MZSTRING& c,
                       const MZSTRING& d, const MZSTRING& e) -> MZINTEGER {
      message_window_log().push_back(a.str() + b.str() + c.str() + d.str() + e.str());
      return 999;
    };
  }
  void TearDown() override {
    brellies_reset();
    quelso2_reset();
    mz8suite_reset();
    NullBackendTest::TearDown();
  }

  // The grid as loaded, in the checks' own form.
  static content::Level loaded_level() {
    content::Level l;
    for (int x = 0; x < content::kLevelColumns; ++x)
      for (int y = 0; y < content::kLevelRows; ++y) {
        l.tile[x][y] = SPOT[x][y];
        l.pickup[x][y] = SPOT2[x][y];
        l.hidden[x][y] = SPOT3[x][y];
        l.ship[x][y] = SPOT4[x][y];
      }
    return l;
  }
};

struct LevelFile {
  std::string folder, name;
};

std::vector<LevelFile> all_level_files() {
  std::vector<LevelFile> files;
  for (int n = 1; n <= 50; ++n) files.push_back({"data\\Brellies\\camp\\", "level" + std::to_string(n) + ".qfx"});
  const fs::path custom = fs::path(data_tree()) / "data" / "Brellies" / "levels";
  std::set<std::string> names;
  if (fs::is_directory(custom))
    for (const auto& e : fs::directory_iterator(custom))
      if (e.path().extension() == ".qlev") names.insert(e.path().filename().string());
  for (const std::string& n : names) files.push_back({"data\\Brellies\\levels\\", n});
  return files;
}

}  // namespace

// The game's data paths name what the build writes: the folders it reads, its sheets and
// pictures, the first and last campaign level with their thumbnails, and each sound it loads.
TEST_F(CampaignData, TheTreeHoldsEveryPathTheGameReads) {
  for (const char* folder :
       {game_data_folder(), levels_folder(), campaign_folder(), thumbnails_folder(), builtin_folder(), images_folder(),
        sounds_folder()})
    EXPECT_TRUE(DIREXISTS(MAINDIR + folder)) << folder;
  for (const char* file : {sprite_sheet_file(), glyph_sheet_file(), title_logo_file(), title_backdrop_file()})
    EXPECT_TRUE(FILEEXISTS(MAINDIR + file)) << file;
  for (MZINTEGER n : {1, 50}) {
    EXPECT_TRUE(FILEEXISTS(MAINDIR + campaign_folder() + campaign_level_file(n))) << n;
    EXPECT_TRUE(FILEEXISTS(MAINDIR + thumbnails_folder() + thumbnail_file(n))) << n;
  }
  for (const GameSound& s : game_sounds()) EXPECT_TRUE(FILEEXISTS(MAINDIR + sounds_folder() + s.file)) << s.file;
}

// Every tile kind the level source's legend offers is in some campaign level.
TEST_F(CampaignData, TheCampaignHoldsEveryTileKind) {
  std::set<int> missing;
  for (int c = 33; c < 127; ++c)
    if (content::tile_of(char(c)) > 0) missing.insert(content::tile_of(char(c)));
  ASSERT_GE(missing.size(), 40u);
  for (int n = 1; n <= 50; ++n) {
    ASSERT_TRUE(load_map(MAINDIR + MZSTRING("data\\Brellies\\camp\\"), MZSTRING("level" + std::to_string(n) + ".qfx")));
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x) missing.erase(int(SPOT[x][y]));
  }
  for (int k : missing) ADD_FAILURE() << "tile kind " << k << " is in no campaign level";
}

TEST_F(CampaignData, EveryLevelLoadsPassesTheChecksAndFindsItsBackground) {
  const std::vector<LevelFile> files = all_level_files();
  ASSERT_GE(files.size(), 53u) << "the 50 campaign levels and at least three custom levels";
  std::set<std::string> grids, backgrounds;
  for (const LevelFile& f : files) {
    SCOPED_TRACE(f.name);
    EXPECT_TRUE(load_map(MAINDIR + MZSTRING(f.folder), MZSTRING(f.name)));
    EXPECT_TRUE(message_window_log().empty()) << message_window_log().front();
    message_window_log().clear();
    for (const std::string& p : content::check_level(loaded_level())) ADD_FAILURE() << p;
    // The background lies under this program folder, whatever folder the build had.
    EXPECT_EQ(BACKGROUNDPATH.view().substr(0, MAINDIR.size()), MAINDIR.view());
    EXPECT_TRUE(FILEEXISTS(BACKGROUNDPATH + BACKGROUNDFILENAME)) << BACKGROUNDPATH.str() << BACKGROUNDFILENAME.str();
    backgrounds.insert(BACKGROUNDFILENAME.str());
    std::string grid;
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x) grid += std::to_string(SPOT[x][y]) + ",";
    grids.insert(grid);
  }
  EXPECT_EQ(grids.size(), files.size()) << "no two levels alike";
  EXPECT_GE(backgrounds.size(), 8u) << "the levels use the backgrounds there are";
}

// Two thumbnails of different boards differ by more than this in some cell (by 180 or more
// today); writing one picture again as JPEG changes no cell by half as much (by 43 today).
constexpr double kCellDifference = 120;

// The largest difference between two thumbnails over the board's cells (6 x 3 pixels each at
// the thumbnail's scale): the mean of |dr| + |dg| + |db| over the cell's pixels.
double largest_cell_difference(TIMAGE& a, TIMAGE& b) {
  double largest = 0;
  for (int cy = 0; cy < 72 / 3; ++cy)
    for (int cx = 0; cx < 96 / 6; ++cx) {
      double sum = 0;
      for (int y = cy * 3; y < cy * 3 + 3; ++y)
        for (int x = cx * 6; x < cx * 6 + 6; ++x) {
          const uint32_t p = a.GETPIXEL(x, y), q = b.GETPIXEL(x, y);
          for (int shift : {16, 8, 0}) sum += std::abs(int(p >> shift & 255) - int(q >> shift & 255));
        }
      largest = std::max(largest, sum / 18);
    }
  return largest;
}

TEST_F(CampaignData, ThumbnailsFitTheBoardAndDiffer) {
  std::vector<std::vector<double>> means;
  std::vector<std::unique_ptr<TIMAGE>> thumbs;
  for (int n = 1; n <= 50; ++n) {
    SCOPED_TRACE(n);
    TIMAGE* im = nullptr;
    ASSERT_TRUE(READ_JPEG_FILE(im, MZFILEPATH(MAINDIR + MZSTRING("data\\Brellies\\thumbs\\lev" + std::to_string(n) + ".jpg"))));
    thumbs.emplace_back(im);
    // Beside the cell's texts 105 pixels in and within its 78-pixel height.
    EXPECT_EQ(im->MYWIDTH, 96);
    EXPECT_EQ(im->MYHEIGHT, 72);
    // The grid's upper part (the blocks) against the lower part (only the background).
    std::vector<double> m(6, 0.0);
    double lo = 255, hi = 0;
    for (int y = 0; y < im->MYHEIGHT; ++y)
      for (int x = 0; x < im->MYWIDTH; ++x) {
        const uint32_t p = im->GETPIXEL(x, y);
        const double lum = ((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / 3.0;
        lo = std::min(lo, lum);
        hi = std::max(hi, lum);
        m[(y < 45 ? 0 : 3) + (x * 3 / 96)] += lum;
      }
    EXPECT_GT(hi - lo, 60) << "a picture, not a plain field";
    means.push_back(m);
  }
  for (size_t a = 0; a < means.size(); ++a)
    for (size_t b = a + 1; b < means.size(); ++b) {
      double d = 0;
      for (size_t i = 0; i < 6; ++i) d += std::fabs(means[a][i] - means[b][i]);
      EXPECT_GT(d, 0.0) << "thumbnails " << a + 1 << " and " << b + 1 << " are the same picture";
      // No two levels are alike, so some cell of the board shows something else: a difference
      // well above what the JPEG coding of one picture leaves (measured below).
      EXPECT_GT(largest_cell_difference(*thumbs[a], *thumbs[b]), kCellDifference)
          << "thumbnails " << a + 1 << " and " << b + 1 << " show the same board";
    }
  // What coding alone leaves: a thumbnail written once more at the quality the build uses.
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  double coding = 0;
  for (size_t a = 0; a < thumbs.size(); ++a) {
    const std::string again = dir.internal() + "again.jpg";
    ASSERT_TRUE(WRITE_JPEG_FILE(thumbs[a].get(), MZFILEPATH(MZSTRING(again)), 90));
    TIMAGE* im = nullptr;
    ASSERT_TRUE(READ_JPEG_FILE(im, MZFILEPATH(MZSTRING(again))));
    std::unique_ptr<TIMAGE> owned(im);
    coding = std::max(coding, largest_cell_difference(*thumbs[a], *owned));
  }
  EXPECT_LT(coding, kCellDifference / 2);
}

// The build runs the autopilot over every level (content/autopilot.txt): each
// is cleared within the six minutes a level may take, and the last line says so.
TEST(CampaignAutopilot, EveryLevelIsClearedWithinSixMinutes) {
#ifdef BRELLIES_NO_AUTOPILOT
  GTEST_SKIP() << "this build leaves out the autopilot's run (BRELLIES_AUTOPILOT=OFF)";
#endif
  std::ifstream in(fs::path(data_tree()) / "content" / "autopilot.txt");
  ASSERT_TRUE(in) << "no autopilot report: build the target autopilot_report";
  std::string line, last;
  int levels = 0;
  while (std::getline(in, line)) {
    last = line;
    if (line.rfind("autopilot ", 0) != 0) continue;
    ++levels;
    const size_t at = line.find(" cleared in ");
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_EQ(line.find("% cleared"), std::string::npos) << line;
    EXPECT_LE(std::stoi(line.substr(at + 12)), 360) << line;
  }
  EXPECT_GE(levels, 54);
  const std::string all = std::to_string(levels) + " of " + std::to_string(levels);
  EXPECT_EQ(last.rfind("autopilot: " + all + " levels cleared within 360 s each, 100.0% of all their tiles", 0), 0u)
      << last;
}
