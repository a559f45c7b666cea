// Builds the campaign from the level source: checks every level, writes the 50
// campaign files and the custom levels with the game's level writer, reads
// each back with the game's loader and draws each campaign level's thumbnail
// with the game's playfield drawing, shrunk by the toolkit's area-averaging
// scaler and written by the JPEG writer.
// Usage: make_campaign <program folder> <level source>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "brellies/core/bdatapaths.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/files/blevelfile.h"
#include "content/lib/game_session.h"
#include "content/lib/levels.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/myjpeg.h"
#include "quelso2/qscale.h"

using namespace content;

namespace {

constexpr int kThumbW = 96, kThumbH = 72;
constexpr unsigned kSeed = 1337;

// Ends the process at once with status 1. _Exit runs no destructors or atexit handlers and need
// not flush stdio buffers, hence the explicit flush. Files written before the failure stay on
// disk.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "make_campaign: %s\n", what.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

bool host_file_exists(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return bool(f);
}

// Creates each parent before its child by cutting the path before every backslash and at its end:
// "a\b" makes "a", then "a\b". Starting at 1 keeps the empty prefix out.
void make_folder(const std::string& internal) {
  for (size_t i = 1; i <= internal.size(); ++i)
    if (i == internal.size() || internal[i] == '\\') platform::make_dir(internal.substr(0, i));
}

// Copies a level into the game's global grid and background names, replacing the level that was
// there. This must run before SAVEMAP, which takes no arguments.
void put_in_grid(const Level& l) {
  for (int x = 0; x < kLevelColumns; ++x)
    for (int y = 0; y < kLevelRows; ++y) {
      SPOT[x][y] = l.tile[x][y];
      SPOT2[x][y] = l.pickup[x][y];
      SPOT3[x][y] = l.hidden[x][y];
      SPOT4[x][y] = l.ship[x][y];
    }
  BACKGROUNDFILENAME = MZSTRING(l.background_name());
  BACKGROUNDPATH = MZSTRING(l.background_folder());
}

// Compares all four layers cell by cell and stops at the first difference. The background is not
// covered here; main compares its name separately.
bool grid_matches(const Level& l) {
  for (int x = 0; x < kLevelColumns; ++x)
    for (int y = 0; y < kLevelRows; ++y)
      if (SPOT[x][y] != l.tile[x][y] || SPOT2[x][y] != l.pickup[x][y] || SPOT3[x][y] != l.hidden[x][y] ||
          SPOT4[x][y] != l.ship[x][y])
        return false;
  return true;
}

// Takes no level: it draws from the game's global state, so the wanted level must already be
// loaded. The picture is shrunk to 96 by 72 before it is written.
void write_thumbnail(const std::string& file) {
  SCENE = SCENE_LEVEL;
  LOADGRAPHICS();
  VID->PASTE(VIDEO123_1, 0, 0);
  REFRESHVIEW();
  TIMAGE thumb(kThumbW, kThumbH);
  QSCALEIMAGE(VIDEO123_2, &thumb);
  if (!WRITE_JPEG_FILE(&thumb, MZFILEPATH(file), 90)) fail("cannot write " + file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <program folder> <level source>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  std::string text, error;
  if (!read_level_source(argv[2], text, error)) fail(std::string("cannot read ") + argv[2] + ": " + error);
  std::vector<Level> levels;
  if (!parse_levels(text, levels, error)) fail(std::string(argv[2]) + ": " + error);

  // Every level checked before anything is written.
  std::set<int> numbers;
  // Problems are counted rather than ending the run at once, so one run lists them for every
  // level.
  int custom = 0, problems = 0;
  for (const Level& l : levels) {
    // A campaign number of 0 marks a custom level. The set keeps a repeated number once, so 50
    // campaign levels with 7 used twice give 49 and are refused below.
    if (l.campaign) numbers.insert(l.campaign);
    else ++custom;
    for (const std::string& p : check_level(l)) {
      std::fprintf(stderr, "%s:%d: %s: %s\n", argv[2], l.line, l.file_name().c_str(), p.c_str());
      ++problems;
    }
    if (l.background.empty()) {
      std::fprintf(stderr, "%s:%d: %s has no background\n", argv[2], l.line, l.file_name().c_str());
      ++problems;
    } else if (!host_file_exists(root + "/data/Brellies/" + l.background)) {
      std::fprintf(stderr, "%s:%d: background %s is not in the data tree\n", argv[2], l.line, l.background.c_str());
      ++problems;
    }
  }
  if (numbers.size() != 50) fail("the campaign needs levels 1 to 50, the source has " + std::to_string(numbers.size()));
  if (custom < 3) fail("the random-levels mode needs at least three custom levels");
  if (problems) fail(std::to_string(problems) + " problems in the levels");

  // MAINDIR is read only after this start, since nothing in this tool sets it.
  if (!start_game_headless(root, kSeed)) fail("the platform does not start");
  const std::string camp = MAINDIR.str() + campaign_folder();
  const std::string custom_folder = MAINDIR.str() + levels_folder();
  const std::string thumbs = MAINDIR.str() + thumbnails_folder();
  // The folder names end in a separator, as file names are appended to them directly; the last
  // character is dropped before the folders are made.
  for (const std::string& f : {camp, custom_folder, thumbs}) make_folder(f.substr(0, f.size() - 1));
  for (const Level& l : levels) {
    MAPPATH = MZSTRING(l.campaign ? camp : custom_folder);
    MAPFILENAME = MZSTRING(l.file_name());
    put_in_grid(l);
    if (SAVEMAP() != 0) fail("cannot write " + l.file_name());
    // Read back as the game reads it: whole, with the background found.
    if (!load_map(MAPPATH, MAPFILENAME) || !grid_matches(l)) fail(l.file_name() + " does not read back");
    // put_in_grid set this same name before the save, so a difference here comes from saving or
    // loading.
    if (BACKGROUNDFILENAME.view() != l.background_name())
      fail(l.file_name() + ": its background does not resolve");
    // Drawn last, so the thumbnail shows the level as read back from its file. Custom levels get
    // none.
    if (l.campaign) write_thumbnail(thumbs + thumbnail_file(l.campaign).str());
  }
  std::printf("make_campaign: %d campaign levels, %d custom levels, %d thumbnails\n", int(numbers.size()), custom,
              int(numbers.size()));
  std::fflush(stdout);
  end_game_headless();
}
