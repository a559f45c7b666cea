// The level source reader and the playability checks.
#include "content/lib/levels.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>

#include "brellies/core/bdatapaths.h"
#include "brellies/core/bkinds.h"
#include "brellies/core/bpickupkinds.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/core/btilekinds.h"
#include "content/lib/sheet.h"

namespace content {

namespace {

// The kind a table's legend character names: -1 for '.', 0 for a character no row has.
template <class Row, size_t N>
int lookup(const Row (&rows)[N], char c) {
  if (c == '.') return -1;
  // A row whose legend is 0 has no character and cannot be named in a level source. The first
  // matching row wins.
  for (const Row& r : rows)
    if (r.legend != 0 && r.legend == c) return int(r.kind);
  return 0;
}

bool in(int32_t k, int32_t lo, int32_t hi) { return k >= lo && k <= hi; }

// 0 is an empty cell, which has no row in the table but is legal.
bool legal_pickup(int32_t k) { return k == 0 || pickup_row(k) != nullptr; }
bool legal_ship(int32_t k) { return k == 0 || ship_row(k) != nullptr; }

bool detonator(int32_t k) { return in(k, TILE_DETONATOR1, TILE_DETONATOR3); }
bool charge(int32_t k) { return in(k, TILE_CHARGE1, TILE_CHARGE3); }
bool lock(int32_t k) { return in(k, TILE_RED_LOCK, TILE_BLUE_LOCK); }
bool bomb(int32_t k) { return k == TILE_BOMB; }
// Broken by the first hit of a ball that reaches it.
bool opens_when_hit(int32_t k) {
  // An empty cell counts as open, so the search in Reach flows through gaps as well as through
  // broken tiles.
  return k == 0 || breakable_tile(k) || detonator(k) || bomb(k) || k == TILE_SOLID_DAMAGED1 || k == TILE_SOLID_DAMAGED2;
}
// What a bomb's three rounds of heat clear beside it (charges and locks stay).
bool cleared_by_bomb(int32_t k) {
  return opens_when_hit(k) || k == TILE_SOLID || k == TILE_HAZARD || traffic_light(k) || brown_switch(k);
}

std::string cell(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// Which cells a ball coming up from below the grid can ever empty, as a
// fixed point: cells opened by hits, bombs, detonators, aligned lights and
// switches and locks whose keys came out of opened cells.
class Reach {
 public:
  // Keeps a reference only: the level must outlive this object and stay unchanged during run.
  explicit Reach(const Level& l) : l_(l) {}

  // Every cell of the bottom row is touched first, then the four neighbours of each opened cell. A
  // cell enters the work list only when it opens, and it opens once, so the loop ends.
  void run() {
    for (int x = 0; x < kLevelColumns; ++x) touch(x, kLevelRows - 1);
    while (!work_.empty()) {
      auto [x, y] = work_.back();
      work_.pop_back();
      touch(x - 1, y);
      touch(x + 1, y);
      touch(x, y - 1);
      touch(x, y + 1);
    }
  }
  bool open(int x, int y) const { return open_[x][y]; }
  int keys(int colour) const { return keys_[colour]; }
  // Touched means the ball can get at the cell, whether or not it gives way. A cell cleared by a
  // bomb or a detonator can be open without ever having been touched.
  bool touched(int x, int y) const { return touched_[x][y]; }

 private:
  int32_t kind(int x, int y) const { return l_.tile[x][y]; }
  static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kLevelColumns && y < kLevelRows; }

  void touch(int x, int y) {
    if (!inside(x, y) || open_[x][y]) return;
    // Set before the kind is looked at, because the family test below must count this cell too.
    // Solid, hazard and charge tiles get no further than this mark.
    touched_[x][y] = true;
    const int32_t k = kind(x, y);
    if (opens_when_hit(k)) {
      make_open(x, y);
    } else if (traffic_light(k) || brown_switch(k)) {
      // A family goes all at once when every member can be hit.
      auto same = traffic_light(k) ? traffic_light : brown_switch;
      // Members already opened from elsewhere, by a bomb for instance, do not hold the family
      // back.
      bool all = true;
      for (int i = 0; i < kLevelColumns; ++i)
        for (int j = 0; j < kLevelRows; ++j)
          if (same(kind(i, j)) && !touched_[i][j] && !open_[i][j]) all = false;
      if (all)
        for (int i = 0; i < kLevelColumns; ++i)
          for (int j = 0; j < kLevelRows; ++j)
            if (same(kind(i, j))) make_open(i, j);
    } else if (lock(k)) {
      // The key may have been found before the ball got to this lock, so held keys are tried again
      // now.
      spend_keys();
    }
  }

  void make_open(int x, int y) {
    if (!inside(x, y) || open_[x][y]) return;
    // Marked before any side effect: bombs that lie side by side call make_open on each other, and
    // this mark is what stops the recursion.
    open_[x][y] = true;
    work_.push_back({x, y});
    const int32_t k = kind(x, y);
    // Keys and locks share a colour index: pickup 190 + c opens lock 174 + c. So pickup 191 counts
    // in keys_[1] and serves lock 175. The hidden flag makes no difference here.
    if (in(l_.pickup[x][y], 190, 192)) {
      ++keys_[l_.pickup[x][y] - 190];
      spend_keys();
    }
    // A detonator opens the charges of its own number anywhere on the grid, touched or not: kind
    // 28 sets off kind 115.
    if (detonator(k))
      for (int i = 0; i < kLevelColumns; ++i)
        for (int j = 0; j < kLevelRows; ++j)
          if (kind(i, j) == k - 27 + 114) make_open(i, j);
    if (bomb(k)) {
      // Side neighbours only, no diagonals. A bomb among them opens as well, so chains run on
      // through the recursion.
      const int n[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (const auto& d : n)
        if (inside(x + d[0], y + d[1]) && cleared_by_bomb(kind(x + d[0], y + d[1]))) make_open(x + d[0], y + d[1]);
    }
  }

  // A held key opens the first touched group of its colour (the game spends
  // it on whichever lock of that colour the ball meets).
  void spend_keys() {
    // Locks are scanned column by column, top to bottom, and the scan of a colour stops as soon as
    // no unspent key of it is left.
    for (int c = 0; c < 3; ++c)
      for (int x = 0; x < kLevelColumns && used_[c] < keys_[c]; ++x)
        for (int y = 0; y < kLevelRows && used_[c] < keys_[c]; ++y)
          if (kind(x, y) == 174 + c && touched_[x][y] && !open_[x][y]) {
            // Counted as spent before the group opens: a lock in it may release another key, which
            // calls spend_keys again from inside, and that call must not spend this key twice.
            ++used_[c];
            open_group(x, y, 174 + c);
          }
  }
  // Flood fill over side-by-side locks of one colour, so a single key also opens the locks behind
  // the touched one. The mark set by make_open ends the recursion.
  void open_group(int x, int y, int32_t k) {
    if (!inside(x, y) || open_[x][y] || kind(x, y) != k) return;
    make_open(x, y);
    open_group(x + 1, y, k);
    open_group(x - 1, y, k);
    open_group(x, y + 1, k);
    open_group(x, y - 1, k);
  }

  const Level& l_;
  // Indexed column first, like the grids of Level.
  bool open_[kLevelColumns][kLevelRows] = {};
  bool touched_[kLevelColumns][kLevelRows] = {};
  // Keys found and keys spent for each colour; used_ never exceeds keys_.
  int keys_[3] = {}, used_[3] = {};
  // Opened cells whose neighbours have not been touched yet.
  std::vector<std::pair<int, int>> work_;
};

// Taking off '\r' as well lets sources with Windows line ends read the same. A blank line gives an
// empty string.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

// The three lookups share one signature so that parse_levels can hold the one for the current grid
// in a pointer: -1 is an empty cell, 0 an unknown character, anything else the kind.
int tile_of(char c) { return lookup(kTileKinds, c); }
int pickup_of(char c) { return lookup(kPickupKinds, c); }
int ship_of(char c) { return lookup(kShipKinds, c); }

bool breakable_tile(int32_t k) { return tile_to_break(k); }
bool traffic_light(int32_t k) { return in(k, TILE_TRAFFIC_LIGHT1, TILE_TRAFFIC_LIGHT3); }
bool brown_switch(int32_t k) { return in(k, TILE_BROWN_SWITCH1, TILE_BROWN_SWITCH3); }

// A campaign number other than 0 decides the name; only custom levels use their own.
std::string Level::file_name() const {
  return campaign ? campaign_level_file(campaign).str() : name + ".qlev";
}

// Without a slash rfind gives npos, npos + 1 wraps to 0, and the whole string is returned.
std::string Level::background_name() const { return background.substr(background.rfind('/') + 1); }

// The other half of the split: "space/stars" gives the data folder followed by "space\", and
// background_name gives "stars". Without a slash the result is empty.
std::string Level::background_folder() const {
  size_t slash = background.rfind('/');
  if (slash == std::string::npos) return std::string();
  return game_data_folder() + background.substr(0, slash) + "\\";
}

bool read_level_source(const std::string& host_path, std::string& text, std::string& error) {
  std::vector<uint8_t> bytes;
  const bool read = read_bytes(host_path, kMaxLevelSourceBytes, bytes, error);
  // text is replaced even when the read fails, so callers must go by the return value.
  text.assign(bytes.begin(), bytes.end());
  return read;
}

// Reads line by line, with the state in cur (the level being filled), grid and meaning (the grid
// being filled and its legend) and row. Levels are appended to out, which is not cleared, and
// after a failure out still holds what was read so far, the unfinished level included. Duplicates
// are looked for within this text only.
bool parse_levels(const std::string& text, std::vector<Level>& out, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  // Points into out, whose elements may move when it grows. That holds up because a level is added
  // only while cur is null, and grid is reset on each keyword line before that.
  Level* cur = nullptr;
  int32_t (*grid)[kLevelRows] = nullptr;
  int (*meaning)(char) = nullptr;
  int row = 0;
  std::set<int> numbers;
  std::set<std::string> names;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(n) + ": " + what;
    return false;
  };
  while (std::getline(in, raw)) {
    ++n;
    const std::string line = trim(raw);
    if (line.empty() || line[0] == ';') continue;
    std::istringstream words(line);
    std::string word, arg;
    words >> word >> arg;
    // Grid names and "end" must be the whole line, while the other three are known by their first
    // word. A line such as "tiles x" is therefore taken for a grid row and fails the width check.
    const bool keyword = line == "tiles" || line == "pickups" || line == "hidden" || line == "ships" ||
                         line == "end" || word == "background" || word == "level" || word == "custom";
    if (!keyword) {
      if (!grid) return fail("a grid row outside a grid: \"" + line + "\"");
      if (line.size() != kLevelColumns) return fail("a grid row must be 16 characters wide");
      // Fewer rows are accepted; the cells of the rows left out are simply not written.
      if (row >= kLevelRows) return fail("a grid has at most 15 rows");
      for (int x = 0; x < kLevelColumns; ++x) {
        int k = meaning(line[x]);
        if (k == 0) return fail(std::string("'") + line[x] + "' means nothing in this grid");
        // The legend's -1 for '.' is stored as 0, the empty cell. An unknown character has already
        // failed above, so the two cannot be confused.
        grid[x][row] = k < 0 ? 0 : k;
      }
      ++row;
      continue;
    }
    // Any keyword ends the current grid, so rows after "background", for instance, need a new grid
    // line first.
    grid = nullptr;
    if (word == "level" || word == "custom") {
      if (cur) return fail("the level before has no \"end\"");
      out.emplace_back();
      cur = &out.back();
      cur->line = n;
      if (word == "level") {
        char* endp = nullptr;
        long v = std::strtol(arg.c_str(), &endp, 10);
        // *endp catches trailing characters as in "12a", and a number too large for strtol comes
        // back as an extreme value that the range test refuses.
        if (arg.empty() || *endp || v < 1 || v > 50) return fail("a campaign level is numbered 1 to 50");
        if (!numbers.insert(int(v)).second) return fail("level " + arg + " is there twice");
        cur->campaign = int(v);
      } else {
        // The name becomes a file name in file_name, so separators and dots are kept out of it.
        if (arg.empty() || arg.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") != std::string::npos)
          return fail("a custom level needs a name of lower-case letters, digits, '_' and '-'");
        if (!names.insert(arg).second) return fail("custom level " + arg + " is there twice");
        cur->name = arg;
      }
      continue;
    }
    if (!cur) return fail("\"" + line + "\" outside a level");
    if (word == "end") {
      cur = nullptr;
      continue;
    }
    if (word == "background") {
      // The slash is required because background_folder and background_name split there; ".." is
      // refused so that the path names no parent folder.
      if (arg.find('/') == std::string::npos || arg.find("..") != std::string::npos)
        return fail("a background is a folder under data/Brellies and a file name");
      cur->background = arg;
      continue;
    }
    // Only the four grid keywords get here. Naming a grid again in the same level starts over at
    // its top row and overwrites it.
    row = 0;
    if (line == "tiles") grid = cur->tile, meaning = tile_of;
    else if (line == "pickups") grid = cur->pickup, meaning = pickup_of;
    else if (line == "ships") grid = cur->ship, meaning = ship_of;
    else grid = cur->hidden, meaning = [](char c) { return c == '.' ? -1 : c == 'h' ? 1 : 0; };
  }
  if (cur) {
    // Reports the line after the last one, where the "end" was expected.
    ++n;
    return fail("the last level has no \"end\"");
  }
  return true;
}

// Works in two stages: rules that need only the cells and their counts, then the reachability
// search. An empty result means the level passed both.
std::vector<std::string> check_level(const Level& l) {
  std::vector<std::string> problems;
  auto say = [&](const std::string& s) {
    // The cap shortens the list but never hides a failure, since the first problem is always
    // recorded.
    if (problems.size() < 12) problems.push_back(s);
  };
  int counted = 0, lights = 0, switches = 0, deaths = 0;
  std::set<int32_t> light_states, switch_states, charges, detonators;
  for (int x = 0; x < kLevelColumns; ++x)
    for (int y = 0; y < kLevelRows; ++y) {
      const int32_t t = l.tile[x][y], p = l.pickup[x][y], h = l.hidden[x][y], s = l.ship[x][y];
      if (!named_tile(t)) say("tile " + std::to_string(t) + " at " + cell(x, y) + " is no tile kind");
      if (!legal_pickup(p)) say("pickup " + std::to_string(p) + " at " + cell(x, y) + " is no pickup kind");
      if (h != 0 && h != 1) say("hidden flag " + std::to_string(h) + " at " + cell(x, y) + " is neither 0 nor 1");
      if (h == 1 && p == 0) say("a hidden flag at " + cell(x, y) + " hides no pickup");
      if (!legal_ship(s)) say("ship " + std::to_string(s) + " at " + cell(x, y) + " is no ship kind");
      // Pickups and ships come out when their tile goes, so one on an empty cell has nothing to
      // release it. Reach would count that cell as open and not notice.
      if ((p || s) && t == 0) say("a pickup or ship at " + cell(x, y) + " lies under no tile");
      counted += breakable_tile(t);
      if (traffic_light(t)) ++lights, light_states.insert(t);
      if (brown_switch(t)) ++switches, switch_states.insert(t);
      if (charge(t)) charges.insert(t);
      if (detonator(t)) detonators.insert(t);
      deaths += p == KIND_INSTANT_DEATH;
    }
  if (counted + lights + switches == 0) say("nothing to break: no blocks, lights or switches");
  // A family goes when all its members show the same state, so it needs at least two different
  // states at the start. A single light fails this test too.
  if (lights && light_states.size() < 2) say("the traffic lights all start alike and vanish at once");
  if (switches && switch_states.size() < 2) say("the brown switches all start alike and vanish at once");
  // The same pairing as in Reach, checked both ways: charge 115 needs detonator 28, and detonator
  // 28 needs a charge 115.
  for (int32_t c : charges)
    if (!detonators.count(c - 114 + 27)) say("charges " + std::to_string(c) + " have no detonator");
  for (int32_t d : detonators)
    if (!charges.count(d - 27 + 114)) say("detonator " + std::to_string(d) + " has no charges");
  if (deaths > 2) say(std::to_string(deaths) + " Instant Death pickups (two at most)");
  // The search relies on legal kinds and paired charges, so it runs only on a level that passed
  // everything above.
  if (!problems.empty()) return problems;

  Reach reach(l);
  reach.run();
  const char* colours[3] = {"red", "green", "blue"};
  bool walled = false;
  for (int y = 0; y < kLevelRows; ++y)
    for (int x = 0; x < kLevelColumns; ++x) {
      const int32_t t = l.tile[x][y];
      // Cells that stay shut are a problem only if they hold something to break or to release;
      // plain solid tiles may stay.
      if (reach.open(x, y)) continue;
      if (breakable_tile(t) || traffic_light(t) || brown_switch(t)) {
        say("tile " + std::to_string(t) + " at " + cell(x, y) + " can never be reached");
        walled = true;
      } else if (l.pickup[x][y] || l.ship[x][y]) {
        say("the pickup or ship at " + cell(x, y) + " is never released");
      }
    }
  // Locks open by themselves once nothing is left to break: a lock without its
  // key matters only when it walls tiles off.
  std::set<int32_t> keyless;
  for (int y = 0; walled && y < kLevelRows; ++y)
    for (int x = 0; x < kLevelColumns; ++x) {
      const int32_t t = l.tile[x][y];
      // Only touched locks are named, the ones the ball can get at, not those buried behind them.
      // The insert comes last in the test so that a colour is used up only by a lock that is
      // reported, once per colour.
      if (lock(t) && !reach.open(x, y) && reach.touched(x, y) && keyless.insert(t).second)
        say(std::string("the ") + colours[t - 174] + " locks wall tiles off and no " + colours[t - 174] +
            " key is left for the one at " + cell(x, y));
    }
  return problems;
}

}  // namespace content
