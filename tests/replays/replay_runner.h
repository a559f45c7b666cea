// Replays a whole game from an input script on the null backend, in this process, and
// records what it leaves: the player file, the levels and settings written, and what the
// run went through on its way (screens, game modes, power-ups, message windows).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/gameprogram/program_fixture.h"

namespace replays {

namespace fs = std::filesystem;

// The player file's fields, read back from its bytes.
struct PlayerFile {
  std::string name, password_field;
  int64_t score = 0, entry_level = 0;
  std::map<int, int> wins;  // campaign level -> wins, levels never won left out
  int board_position = 0;
  std::string bytes_without_password;  // the whole file with the salted field cut out
  // The same player: everything but the salted field, which is new at every save.
  bool operator==(const PlayerFile& o) const {
    return name == o.name && score == o.score && entry_level == o.entry_level && wins == o.wins &&
           board_position == o.board_position && bytes_without_password == o.bytes_without_password &&
           password_field.empty() == o.password_field.empty();
  }
};
// Decodes a player file; nothing when its bytes are not a whole player file.
std::optional<PlayerFile> read_player_file(const std::string& bytes);

// The settings file, read back by the game's own reader.
struct Settings {
  bool present = false;
  int show_debris = 0, score_bonus = 0, black_outline = 0, gravity = 0, ships = 0, sound_on = 0, volume = 0,
      full_screen = 0, times_run = 0;
  std::string player, last_level;
  bool operator==(const Settings&) const = default;
};

// The power-ups, as bits of what a run saw active.
enum PowerUp : unsigned {
  kMultiball = 1, kSizeUp = 2, kHeat = 4, kSafetyLine = 8, kFreeze = 16, kMissiles = 32, kRapidFire = 64,
  kExplosives = 128, kAllPowerUps = 255
};

// What one replay leaves behind.
struct ReplayState {
  int exit_code = -1;
  bool stuck = false;  // the script ran out before the program ended
  long long frames = 0;
  std::map<std::string, PlayerFile> players;    // by file name
  std::map<std::string, std::string> levels;    // custom level files by name, their bytes
  Settings settings;
  std::vector<int> scenes;                      // the screens shown, a repeat left out
  std::vector<int> modes;                       // the game modes played, a repeat left out
  unsigned power_ups = 0;                       // every power-up seen active in play
  int most_balls_in_play = 0;
  std::vector<std::string> windows;             // the headings of the message windows shown
  std::vector<std::string> runtime_errors;
  bool operator==(const ReplayState&) const = default;
};

// A level written into the program folder before the run: tiles by column and row.
struct LevelCell {
  int x, y, tile, pickup = 0;
};
struct LevelToWrite {
  std::string folder;  // below data\Brellies\, e.g. "camp"
  std::string name;    // e.g. "level1.qfx"
  std::vector<LevelCell> cells;
};

// The script written to $BRELLIES_REPLAY_SCRIPTS/NAME.script when that is set, to replay
// it by hand with the game (BRELLIES_INPUT) and look at its frames.
void keep_script(const std::string& name, const std::string& script);
// Whether the password field of the player file holds a salted hash that the game's own
// check accepts for PASSWORD and refuses for another text.
::testing::AssertionResult password_verifies(const PlayerFile& p, const std::string& password);

class Replay : public gameprogram::GameProgram {
 protected:
  // Runs SCRIPT on a fresh program folder holding LEVELS; the state the run left.
  ReplayState replay(const std::string& script, const std::vector<LevelToWrite>& levels = {});
  // Runs SCRIPT on the program folder as the run before left it (the game started again).
  ReplayState run(const std::string& script);

  // Folders between the test's folder and a program folder "Brellies" below them, found as the
  // game finds its folder at its start; empty: the program folder is the test's folder itself.
  fs::path parents_;
  // Whether the null backend hands addresses to the desktop's own opener (found on the PATH).
  bool real_opener_ = false;

  // A fresh program folder over the generated data tree, holding LEVELS.
  void prepare_folder(const std::vector<LevelToWrite>& levels);
  // The program folder's host path.
  fs::path program_path() const;
  // The files a run left in the program folder: the players, the custom levels, the settings.
  ReplayState collect();

 private:
  MZSTRING program_internal() const;
};

}  // namespace replays
