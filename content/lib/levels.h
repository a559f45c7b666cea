// The level source: blocks of ASCII grids, one per level, with the legend that
// maps characters to tile, pickup and ship kinds; and the checks every level
// must pass to be playable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

constexpr int kLevelColumns = 16, kLevelRows = 15;

struct Level {
  int campaign = 0;        // campaign number 1 to 50, 0 for a custom level
  std::string name;        // a custom level's file name without ".qlev"
  std::string background;  // under data/Brellies: "builtin/aurora.qtg", "images/sea.jpg"
  int line = 0;            // where the block starts in the source
  // The four layers, [column][row].
  int32_t tile[kLevelColumns][kLevelRows] = {};
  int32_t pickup[kLevelColumns][kLevelRows] = {};
  int32_t hidden[kLevelColumns][kLevelRows] = {};
  int32_t ship[kLevelColumns][kLevelRows] = {};

  // "level7.qfx" or "<name>.qlev".
  std::string file_name() const;
  // The background's file name and its folder as the level file stores it
  // ("data\Brellies\builtin\"); both empty without a background.
  std::string background_name() const;
  std::string background_folder() const;
};

// The level source's text from the file at HOST_PATH, read as read_bytes does within
// kMaxLevelSourceBytes. False with the reason in ERROR.
constexpr uint64_t kMaxLevelSourceBytes = uint64_t(16) << 20;
bool read_level_source(const std::string& host_path, std::string& text, std::string& error);

// Reads the level source. False with "line N: ..." in ERROR on the first fault.
bool parse_levels(const std::string& text, std::vector<Level>& out, std::string& error);

// The kinds the legend offers, and what the characters of each grid mean
// (0 for a character the grid does not know, -1 for '.').
int tile_of(char c);
int pickup_of(char c);
int ship_of(char c);

// Counted tiles: what must be broken for the level to be won.
bool breakable_tile(int32_t kind);
bool traffic_light(int32_t kind);
bool brown_switch(int32_t kind);

// Everything wrong with a level: values the game does not know, nothing to do,
// lights or switches that cannot be brought to one state, charges without a
// detonator, tiles the ball can never reach (walled off by solid blocks,
// hazards or locks whose key cannot be had), pickups and ships under tiles that
// never break, more than two Instant Death pickups. Empty when it is playable.
std::vector<std::string> check_level(const Level& level);

}  // namespace content
