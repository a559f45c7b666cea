/*
 * Writes and reads level files through SAVEMAP, LOADMAP, load_map and LOADSAVEALL and checks the
 * bytes on disk against bytes built independently in the test. The game side works on globals: the
 * four SPOT layers, the background's name and folder, and MAPPATH with MAPFILENAME, so each test
 * sets these before a call and inspects them after it. Grid cells get values that identify their
 * place, while cells outside the play area get a filler that shows whether a load touched them.
 * Failures are judged by three things together: the result, the state left in the globals or on
 * disk, and the messages the fixture logged.
 */
#include "gamefiles_fixture.h"
#include "brellies/core/bmodes.h"

namespace gamefiles {
namespace {

// A distinct value for every cell and layer, negative and large ones included.
int32_t cell_value(int x, int y, int layer) {
  // The digits spell layer, row and column, so a swapped index shows in the failure: column 3, row
  // 2, layer 2 gives 300000 + 200 + 3 = 300203, negated because 3 + 2 is a multiple of 5. No cell
  // is 0, so a cleared cell cannot pass for a loaded one.
  int32_t v = (layer + 1) * 100000 + y * 100 + x;
  return (x + y) % 5 == 0 ? -v : v;
}

// Maps 0 to 3 to the layers in the order the file stores them. It returns a reference, so the same
// helper serves for filling and for comparing.
TLEVELLAYER& layer_of(int i) {
  TLEVELLAYER* layers[4] = {&SPOT, &SPOT2, &SPOT3, &SPOT4};
  return *layers[i];
}

// Builds the expected file without the game's writer, so a mistake shared by SAVEMAP and LOADMAP
// still shows up.
Bytes level_bytes(uint8_t lead, const std::string& name, const std::string& folder) {
  Bytes b{lead};
  // The nesting is the file order: row outermost, then column, then layer. That makes 15 x 16 x 4
  // fields of 4 bytes, 3840 in all, after the leading byte.
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 16; ++x)
      for (int l = 0; l < 4; ++l) b = cat({b, be32(cell_value(x, y, l))});
  return cat({b, str_field(name), str_field(folder)});
}

class LevelFile : public GameFiles {
 protected:
  // Fills just the 16 by 15 cells that a file holds; the margins keep whatever fill_everything put
  // there, so call that one first.
  void fill_grid() {
    for (int l = 0; l < 4; ++l)
      for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 15; ++y) layer_of(l)[x][y] = cell_value(x, y, l);
  }
  // Values in every cell of the whole grid, the margins included.
  void fill_everything(int32_t v) {
    // The layers take indices from -3, so this covers columns -3 to 18 and rows -3 to 21, a border
    // on every side of the play area.
    for (int l = 0; l < 4; ++l)
      for (int x = -3; x <= 18; ++x)
        for (int y = -3; y <= 21; ++y) layer_of(l)[x][y] = v;
  }
  // The assertion stops at the first wrong cell and leaves only this helper; the calling test
  // carries on with its other checks.
  void expect_grid() {
    for (int l = 0; l < 4; ++l)
      for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 15; ++y) ASSERT_EQ(layer_of(l)[x][y], cell_value(x, y, l)) << l << " " << x << " " << y;
  }
  // A failed or missing load: rows 0 to 20 of columns 0 to 15 cleared, the rest untouched.
  void expect_cleared(int32_t rest) {
    for (int l = 0; l < 4; ++l)
      for (int x = -3; x <= 18; ++x)
        for (int y = -3; y <= 21; ++y) {
          // Clearing reaches row 20, further than the rows 0 to 14 that a successful load writes.
          // REST must be a nonzero filler, or cleared and untouched cells look alike.
          bool cleared = x >= 0 && x <= 15 && y >= 0 && y <= 20;
          ASSERT_EQ(layer_of(l)[x][y], cleared ? 0 : rest) << l << " " << x << " " << y;
        }
  }
  // Sets the globals that SAVEMAP takes its target from. FOLDER is relative with forward slashes;
  // internal_dir turns it into the game's form, ending in a backslash.
  void set_map(const std::string& folder, const std::string& name) {
    MAPPATH = internal_dir(folder);
    MAPFILENAME = name;
  }
  // Built from MAINDIR at each call, since the program folder differs from run to run.
  MZSTRING images() const { return MAINDIR + "data\\Brellies\\images\\"; }
  MZSTRING builtin() const { return MAINDIR + "data\\Brellies\\builtin\\"; }
};

// A file is 3849 + n + m bytes with cell (x, y) at 1 + (16 y + x) x 16, its four
// layers in order, then the background's name and folder.
TEST_F(LevelFile, LayoutAndRoundTrip) {
  struct Case {
    std::string name, folder_under_maindir;
  };
  // The two named folders lie under the current program folder, so the load has nothing to rebase
  // and must give back exactly the saved text.
  const Case cases[] = {{"", ""}, {"sea.jpg", "data\\Brellies\\images\\"}, {"x.qtg", "data\\Brellies\\builtin\\"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folder = c.folder_under_maindir.empty() ? "" : MAINDIR.str() + c.folder_under_maindir;
    // The filler goes in before the grid: a margin cell written by mistake would put a 5 into the
    // file and break the byte comparison.
    fill_everything(5);
    fill_grid();
    BACKGROUNDFILENAME = c.name;
    BACKGROUNDPATH = folder;
    set_map("data/Brellies/levels", "mine.qlev");
    ASSERT_EQ(SAVEMAP(), 0);
    Bytes b = load("data/Brellies/levels/mine.qlev");
    ASSERT_EQ(b.size(), 3849 + c.name.size() + folder.size());
    EXPECT_EQ(b[0], 0);
    // Worked offset: cell 16 x 2 + 3 = 35 starts at 1 + 35 x 16 = 561, and the third layer lies 8
    // bytes further, at 569.
    EXPECT_EQ(int_at(b, 569), cell_value(3, 2, 2)) << "SPOT3 of column 3, row 2";
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x)
        for (int l = 0; l < 4; ++l) ASSERT_EQ(int_at(b, 1 + (16 * y + x) * 16 + 4 * l), cell_value(x, y, l));
    // The name's length field follows the grid directly, at 1 + 3840.
    EXPECT_EQ(int_at(b, 3841), int32_t(c.name.size()));
    EXPECT_EQ(b, level_bytes(0, c.name, folder));

    // A different filler and an old background replace everything just saved, so what is checked
    // next can only come from the load. For the case without names, this also proves that empty
    // fields overwrite the old values.
    fill_everything(9);
    BACKGROUNDFILENAME = BACKGROUNDPATH = "old";
    LOADMAP(MAPPATH, MAPFILENAME);
    expect_grid();
    EXPECT_EQ(SPOT[0][15], 9) << "rows below the play area keep their values";
    EXPECT_EQ(SPOT4[15][20], 9);
    EXPECT_EQ(SPOT2[-1][0], 9);
    EXPECT_EQ(BACKGROUNDFILENAME, c.name);
    EXPECT_EQ(BACKGROUNDPATH, folder);
  }
  EXPECT_TRUE(messages().empty());
}

// The leading byte is ignored and written as 0; load and save reproduce the rest byte for byte.
TEST_F(LevelFile, LoadThenSaveReproducesTheFile) {
  // The folder already lies under MAINDIR; one from elsewhere would be rewritten on loading and
  // the saved bytes would differ.
  Bytes stored = level_bytes(7, "sea.jpg", MAINDIR.str() + "data\\Brellies\\images\\");
  store("data/Brellies/camp/level12.qfx", stored);
  set_map("data/Brellies/camp", "level12.qfx");
  ASSERT_TRUE(load_map(MAPPATH, MAPFILENAME));
  ASSERT_EQ(SAVEMAP(), 0);
  stored[0] = 0;
  EXPECT_EQ(load("data/Brellies/camp/level12.qfx"), stored);
}

// A stored background folder is taken under the current program folder only when
// it is one of the game's two image folders; anything else gets the default.
TEST_F(LevelFile, BackgroundFolders) {
  struct Case {
    const char* what;
    std::string name, folder;
    MZINTEGER mode;
    std::string want_name;
    int want_folder;  // 0 empty, 1 images, 2 builtin
  };
  // The folder matches in either separator and any letter case, but only as whole components with
  // a separator at the end. The name must be a bare file name. Name and folder stand or fall
  // together: if either is refused, both become the default, while both empty means no picture and
  // stays so.
  const Case cases[] = {
      {"built elsewhere", "x.jpg", "C:\\Games\\Brellies\\data\\Brellies\\builtin\\", MODE_CAMPAIGN, "x.jpg", 2},
      {"slashes and case", "x.jpg", "/home/someone/DATA/brellies/Images/", MODE_CAMPAIGN, "x.jpg", 1},
      {"relative", "y.bmq", "data\\Brellies\\images\\", MODE_CUSTOM_LEVEL, "y.bmq", 1},
      {"mixed separators", "y.bmq", "D:\\old/data\\Brellies/builtin\\", MODE_CAMPAIGN, "y.bmq", 2},
      {"other folder", "passwd", "\\etc\\", MODE_CAMPAIGN, "sea.jpg", 1},
      {"other folder, duck range", "passwd", "\\etc\\", MODE_DUCK_SHOOTING_RANGE, "shoot1.qtg", 2},
      {"not a whole component", "x.jpg", "C:\\mydata\\Brellies\\images\\", MODE_CAMPAIGN, "sea.jpg", 1},
      {"no trailing separator", "x.jpg", "C:\\data\\Brellies\\images", MODE_CAMPAIGN, "sea.jpg", 1},
      {"name climbs out", "..\\..\\x.jpg", "data\\Brellies\\images\\", MODE_CAMPAIGN, "sea.jpg", 1},
      {"name with dots", "a..jpg", "data\\Brellies\\images\\", MODE_CAMPAIGN, "sea.jpg", 1},
      {"name with a folder", "sub\\x.jpg", "data\\Brellies\\images\\", MODE_CAMPAIGN, "sea.jpg", 1},
      {"name with a slash", "sub/x.jpg", "data\\Brellies\\images\\", MODE_CAMPAIGN, "sea.jpg", 1},
      {"name without folder", "x.jpg", "", MODE_CAMPAIGN, "sea.jpg", 1},
      {"folder without name", "", "data\\Brellies\\images\\", MODE_CAMPAIGN, "sea.jpg", 1},
      {"plain backdrop", "", "", MODE_DUCK_SHOOTING_RANGE, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The mode has to be set before the load because it picks the default: the same refused
    // "\etc\" gives sea.jpg in a campaign and shoot1.qtg in the duck range.
    GAMELEVELMODE = c.mode;
    store("data/Brellies/levels/bg.qlev", level_bytes(0, c.name, c.folder));
    LOADMAP(internal_dir("data/Brellies/levels"), "bg.qlev");
    // A refused background does not fail the load; the cells still arrive.
    expect_grid();
    EXPECT_EQ(BACKGROUNDFILENAME, c.want_name);
    EXPECT_EQ(BACKGROUNDPATH, c.want_folder == 0 ? MZSTRING() : c.want_folder == 1 ? images() : builtin());
  }
  EXPECT_TRUE(messages().empty());
}

// A missing file gives the empty level silently; one that cannot be read whole
// gives it with a message naming the level without its extension.
TEST_F(LevelFile, LoadFailures) {
  const Bytes good = level_bytes(0, "sea.jpg", "data\\Brellies\\images\\");
  Bytes long_name = good;
  // The length is stored high byte first, so bytes 0, 0, 1, 0 read as 1 x 256 + 0 = 256, one more
  // than the 255 characters a name may have.
  long_name[3841 + 2] = 1, long_name[3841 + 3] = 0;  // name length 256
  struct Case {
    const char* what;
    std::string folder, file;
    bool present;
    Bytes bytes;
    MZINTEGER mode;
    std::string message;  // empty: none
  };
  // The fixture joins the window's text parts without separators, so the expected message is one
  // string ending in the level's name.
  const std::string error = "/hError Loading Map/nThere was an error loading ";
  // The cuts fall at different stages: 1000 bytes end within the grid, 3841 just after it, and the
  // last one a single byte before the end. Cells read before the failure must not survive.
  // "a.b.qlev" loses only its last extension, and "levels" is the folder the fixture made, so
  // nothing is stored for it.
  const Case cases[] = {
      {"missing", "data/Brellies/levels", "gone.qlev", false, {}, MODE_CAMPAIGN, ""},
      {"missing, duck range", "data/Brellies/levels", "gone.qlev", false, {}, MODE_DUCK_SHOOTING_RANGE, ""},
      {"cut after the grid", "data/Brellies/camp", "level12.qfx", true, Bytes(good.begin(), good.begin() + 3841),
       MODE_CAMPAIGN, error + "level12"},
      {"cut inside the grid", "data/Brellies/levels", "mine.qlev", true, Bytes(good.begin(), good.begin() + 1000),
       MODE_ENEMY_INVASION, error + "mine"},
      {"cut in the folder", "data/Brellies/levels", "mine.qlev", true, Bytes(good.begin(), good.end() - 1),
       MODE_DUCK_SHOOTING_RANGE, error + "mine"},
      {"only the leading byte", "data/Brellies/levels", "a.b.qlev", true, Bytes{0}, MODE_CAMPAIGN, error + "a.b"},
      {"name length 256", "data/Brellies/levels", "mine.qlev", true, long_name, MODE_CAMPAIGN, error + "mine"},
      {"a folder of that name", "data/Brellies", "levels", false, {}, MODE_CAMPAIGN, error + "levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages().clear();
    GAMELEVELMODE = c.mode;
    if (c.present) store(c.folder + "/" + c.file, c.bytes);
    fill_everything(4);
    BACKGROUNDFILENAME = BACKGROUNDPATH = "old";
    EXPECT_FALSE(load_map(internal_dir(c.folder), c.file));
    expect_cleared(4);
    EXPECT_EQ(BACKGROUNDFILENAME, c.mode == MODE_DUCK_SHOOTING_RANGE ? "shoot1.qtg" : "sea.jpg");
    EXPECT_EQ(BACKGROUNDPATH, c.mode == MODE_DUCK_SHOOTING_RANGE ? builtin() : images());
    if (c.message.empty())
      EXPECT_TRUE(messages().empty());
    else
      EXPECT_EQ(messages(), std::vector<std::string>{c.message});
  }
}

// The extra games name the level "-" in a folder "-": the empty level, no message.
TEST_F(LevelFile, ExtraGamesPlayTheEmptyLevel) {
  for (MZINTEGER mode : {MODE_SHOOT_THE_HOOP, MODE_ENEMY_INVASION, MODE_TARGET_INVASION, MODE_DUCK_SHOOTING_RANGE}) {
    SCOPED_TRACE(mode);
    GAMELEVELMODE = mode;
    MAPPATH = MAPFILENAME = "-";
    fill_everything(3);
    LOADMAP(MAPPATH, MAPFILENAME);
    expect_cleared(3);
    EXPECT_EQ(BACKGROUNDFILENAME, mode == MODE_DUCK_SHOOTING_RANGE ? "shoot1.qtg" : "sea.jpg");
    EXPECT_EQ(BACKGROUNDPATH, mode == MODE_DUCK_SHOOTING_RANGE ? builtin() : images());
    EXPECT_EQ(MAPPATH, "-") << "the load leaves the level's name alone";
  }
  EXPECT_TRUE(messages().empty());
}

// The old file is stored while the folder is still writable, and the grid then differs from it, so
// a partial or completed write would show. The listing proves that no temporary file remains.
TEST_F(LevelFile, SaveFailureKeepsTheOldFile) {
  const Bytes old = level_bytes(0, "", "");
  for (const SaveFailure& c : save_failures("data/Brellies/levels")) {
    if (left_out(c)) continue;
    SCOPED_TRACE(c.what);
    messages().clear();
    store("data/Brellies/levels/mine.qlev", old);
    fill_everything(1);
    set_map("data/Brellies/levels", "mine.qlev");
    // Starts as success, so a way of failing that never reached the save cannot pass.
    MZINTEGER result = 0;
    c.around([&] { result = SAVEMAP(); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(load("data/Brellies/levels/mine.qlev"), old);
    EXPECT_EQ(entries("data/Brellies/levels"), std::vector<std::string>{"mine.qlev"});
    EXPECT_EQ(messages(), std::vector<std::string>{"/hError Saving Map/nThere was an error saving the file/n" +
                                                   MAPPATH.str() + "mine.qlev"});
  }
  set_map("data/Brellies/nowhere", "x.qlev");
  EXPECT_EQ(SAVEMAP(), 1) << "a folder that does not exist";
}

// Every campaign and custom level file is rewritten; one that fails to load is left
// as it is, and files of other kinds are not touched.
TEST_F(LevelFile, LoadSaveAll) {
  Bytes first = level_bytes(7, "sea.jpg", "C:\\build\\data\\Brellies\\images\\");
  // Cut within the grid, so loading fails; saving after that would replace the file with an empty
  // level.
  Bytes broken = Bytes(first.begin(), first.begin() + 2000);
  Bytes custom = level_bytes(3, "", "");
  store("data/Brellies/camp/level1.qfx", first);
  store("data/Brellies/camp/level2.qfx", broken);
  store("data/Brellies/camp/notes.txt", {1, 2, 3});
  // The upper-case extension must be recognised too, while a folder named like a level must be
  // passed over: loading it would add a second message.
  store("data/Brellies/levels/Mine.QLEV", custom);
  fs::create_directories(host("data/Brellies/levels/folder.qlev"));
  LOADSAVEALL();

  Bytes want_first = level_bytes(0, "sea.jpg", MAINDIR.str() + "data\\Brellies\\images\\");
  EXPECT_EQ(load("data/Brellies/camp/level1.qfx"), want_first);
  EXPECT_EQ(load("data/Brellies/camp/level2.qfx"), broken);
  EXPECT_EQ(load("data/Brellies/camp/notes.txt"), (Bytes{1, 2, 3}));
  custom[0] = 0;
  EXPECT_EQ(load("data/Brellies/levels/Mine.QLEV"), custom);
  EXPECT_EQ(messages(), std::vector<std::string>{"/hError Loading Map/nThere was an error loading level2"});
  // The custom levels come after the campaign's, so the last one handled stays as the current
  // level, with its grid loaded.
  EXPECT_EQ(MAPPATH, MAINDIR + "data\\Brellies\\levels\\");
  EXPECT_EQ(MAPFILENAME, "Mine.QLEV");
  expect_grid();
}

TEST_F(LevelFile, LoadSaveAllWithoutLevelsDoesNothing) {
  fs::remove_all(host("data/Brellies/levels"));
  MAPPATH = "keep\\";
  MAPFILENAME = "this.qlev";
  // A nonzero filler, because even an attempted load of a missing level would clear the cells to
  // 0.
  fill_everything(6);
  LOADSAVEALL();
  EXPECT_EQ(MAPPATH, "keep\\");
  EXPECT_EQ(MAPFILENAME, "this.qlev");
  EXPECT_EQ(SPOT[4][4], 6);
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(entries("data/Brellies/camp").empty());
}

}  // namespace
}  // namespace gamefiles
