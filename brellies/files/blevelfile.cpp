// Level files (*.qlev, the campaign's level<N>.qfx, test.qfx): the four layers of the level grid and the background.
#include "brellies/files/blevelfile.h"

#include <string_view>
#include <vector>

#include "brellies/core/bdatapaths.h"
#include "brellies/files/bgamefile.h"
#include "brellies/core/bmodes.h"
#include "brellies/core/breset.h"
#include "brellies/core/bgameglobals.h"
#include "mz8suite/mz8os.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/myio.h"
#include "quelso2/qfiles.h"

TLEVELLAYER SPOT, SPOT2, SPOT3, SPOT4;
MZSTRING BACKGROUNDFILENAME, BACKGROUNDPATH;

namespace {

const UnitState levelfile_state(brellies_units(), SPOT, SPOT2, SPOT3, SPOT4, BACKGROUNDFILENAME,
                                BACKGROUNDPATH);

constexpr int kColumns = 16, kRows = 15;
// A failed load clears this many rows of the play area's columns.
constexpr int kClearedRows = 21;

TLEVELLAYER* const kLayers[4] = {&SPOT, &SPOT2, &SPOT3, &SPOT4};

void default_background() {
  if (GAMELEVELMODE == MODE_DUCK_SHOOTING_RANGE) {
    BACKGROUNDFILENAME = "shoot1.qtg";
    BACKGROUNDPATH = MAINDIR + builtin_folder();
  } else {
    BACKGROUNDFILENAME = "sea.jpg";
    BACKGROUNDPATH = MAINDIR + images_folder();
  }
}

void clear_failed_load() {
  for (TLEVELLAYER* layer : kLayers)
    for (int x = 0; x < kColumns; ++x)
      for (int y = 0; y < kClearedRows; ++y) (*layer)[x][y] = 0;
  default_background();
}

// A name of a file in the background folder itself.
bool plain_name(const MZSTRING& name) {
  std::string_view s = name.view();
  return !s.empty() && s.find_first_of("\\/") == std::string_view::npos &&
         s.find("..") == std::string_view::npos;
}

// Whether folder's last components are those of data_folder, with either
// separator and in any letter case.
bool ends_in_folder(const MZSTRING& folder, std::string_view data_folder) {
  std::string_view s = folder.view();
  if (s.size() < data_folder.size()) return false;
  size_t start = s.size() - data_folder.size();
  if (start > 0 && s[start - 1] != '\\' && s[start - 1] != '/' && s[start - 1] != ':') return false;
  for (size_t i = 0; i < data_folder.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(s[start + i]);
    if (c == '/') c = '\\';
    if (platform::fold_case(c) != platform::fold_case(static_cast<uint8_t>(data_folder[i]))) return false;
  }
  return true;
}

// The background as stored: a folder of the game's own two image folders is
// taken under the current MAINDIR (files travel between machines); anything
// else names a file the level has no business opening, and gets the default.
void take_background(const MZSTRING& name, const MZSTRING& folder) {
  if (name.empty() && folder.empty()) {
    BACKGROUNDFILENAME = BACKGROUNDPATH = MZSTRING();
    return;
  }
  if (plain_name(name)) {
    for (std::string_view own : {builtin_folder(), images_folder()})
      if (ends_in_folder(folder, own)) {
        BACKGROUNDFILENAME = name;
        BACKGROUNDPATH = MAINDIR + own;
        return;
      }
  }
  default_background();
}

// FNAME without its extension, as the error message names a level.
MZSTRING level_name(const MZSTRING& fname) {
  return LEFTSTR(fname, MZINTEGER(fname.size() - EXTRACTFILEEXT(fname).size()));
}

}  // namespace

bool load_map(const MZSTRING& PATH, const MZSTRING& FNAME) {
  MZSTRING file;
  bool fits = join_path(PATH, FNAME, file);
  if (fits && !FILEEXISTS(file)) {
    clear_failed_load();  // a level not made yet: no message
    return false;
  }
  MZSTRING name, folder;
  bool ok = fits && read_game_file(file, [&](FieldFile& fi) {
    fi.read_char();  // its value does not matter
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x)
        for (TLEVELLAYER* layer : kLayers) READINT(fi, (*layer)[x][y]);
    READSTR(fi, name);
    READSTR(fi, folder);
  });
  if (!ok) {
    clear_failed_load();  // nothing read before the failure is kept
    game_message("/hError Loading Map/nThere was an error loading ", level_name(FNAME));
    return false;
  }
  take_background(name, folder);
  return true;
}

void LOADMAP(const MZSTRING& PATH, const MZSTRING& FNAME) { load_map(PATH, FNAME); }

MZINTEGER SAVEMAP() {
  MZSTRING file;
  bool ok = join_path(MAPPATH, MAPFILENAME, file) && write_game_file(file, [](FieldFile& fi) {
              fi.write_char(0);
              for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < kColumns; ++x)
                  for (TLEVELLAYER* layer : kLayers) WRITEINT(fi, (*layer)[x][y]);
              WRITESTR(fi, BACKGROUNDFILENAME);
              WRITESTR(fi, BACKGROUNDPATH);
            });
  if (ok) return 0;
  game_message("/hError Saving Map/nThere was an error saving the file/n", MAPPATH, MAPFILENAME);
  return 1;
}

void LOADSAVEALL() {
  struct LevelFolder {
    std::string_view folder, mask;
  };
  for (const LevelFolder& lf : {LevelFolder{campaign_folder(), "*.qfx"},
                                LevelFolder{levels_folder(), "*.qlev"}}) {
    MZSTRING dir = MAINDIR + lf.folder;
    for (const std::string& name : os_list_names(dir.view(), lf.mask, false)) {
      MAPPATH = dir;
      MAPFILENAME = name;
      if (load_map(MAPPATH, MAPFILENAME)) SAVEMAP();  // a file that fails to load is kept as it is
    }
  }
}
