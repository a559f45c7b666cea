// The replay runner: a fresh program folder, the script, the real message windows answered by
// the script's input, a watch on every presented frame, and the files the run left.
#include "tests/replays/replay_runner.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "brellies/files/bconfig.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/files/blevelfile.h"
#include "brellies/objects/bpickups.h"
#include "brellies/files/bplayer.h"
#include "brellies/playstate/bplaystate.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qerrwnd.h"
#include "quelso2/qpresent.h"
#include "quelso2/qsound.h"
#include "quelso2/qupdate.h"
#include "tests/support/message_responder.h"

namespace replays {

namespace {

// Frames a run may go on after its script's last frame before it counts as stuck.
constexpr long long kGrace = 900;

// A file that cannot be opened reads as an empty string, which read_player_file() then refuses.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The watch on every present: what the run goes through, the events the script sends, and
// a close when the script has run out.
struct Watch {
  ReplayState* state = nullptr;
  // A multimap, so two events written for one frame are both kept and go out in the order of the
  // script.
  std::multimap<long long, int> events;  // frame -> level-menu event
  long long last_frame = 0;
  bool closing = false;
};
// One watch for the whole process: the present hook takes no arguments, so on_present() finds the
// current run here.
Watch& watch() {
  static Watch w;
  return w;
}

// Compares with the last entry only: 1, 1, 7, 1 is kept as 1, 7, 1, so a return to an earlier
// screen still shows.
template <typename T>
void push_changed(std::vector<T>& v, T value) {
  if (v.empty() || v.back() != value) v.push_back(value);
}

// Samples the game's globals at each present while run() has a state set; what starts and ends
// between two presents goes unseen.
void on_present() {
  Watch& w = watch();
  if (!w.state) return;
  ReplayState& s = *w.state;
  const long long frame = platform::null::frame_count();
  s.frames = frame;
  if (frame == 0) return;  // the start-up's first frame shows no screen yet
  push_changed(s.scenes, int(SCENE));
  if (SCENE == 1) {
    push_changed(s.modes, int(GAMELEVELMODE));
    // The bits are only ever added, so a power-up that has ended by the close of the run still
    // counts as seen.
    const std::pair<bool, PowerUp> flags[] = {
        {MULTIMODE == 1, kMultiball},   {PADDLESIZE == 120, kSizeUp},  {FLAMEMODE == 1, kHeat},
        {SAFETYMODE == 1, kSafetyLine}, {FREEZEMODE == 1, kFreeze},    {MISSILEMODE == 1, kMissiles},
        {RAPIDMODE == 1, kRapidFire},   {EXPLOSIVEMODE == 1, kExplosives}};
    for (const auto& [on, bit] : flags)
      if (on) s.power_ups |= bit;
    int balls = 0;
    // BALLMAX is the last index, not a count, hence the <=. A slot at x = -99 or further left, or
    // at y = 480 or lower, is not in play.
    for (MZINTEGER b = 0; b <= BALLMAX; ++b) balls += BALLX[b] > -99 && BALLY[b] < 480;
    s.most_balls_in_play = std::max(s.most_balls_in_play, balls);
  }
  // A level-menu event waits for the level menu.
  if (!w.events.empty() && frame >= w.events.begin()->first && SCENE == 7) {
    // At most one event goes out per present, since QEVENT holds a single value. An event due at
    // frame 50 is sent at frame 80 if the level menu first shows then, and a second one waits for
    // a later present.
    QEVENT = w.events.begin()->second;
    w.events.erase(w.events.begin());
  }
  // With a last script frame of 100, frame 1001 is the first to count as stuck and the Close is
  // scripted for frame 1002; from frame 1901 on QREBOOT is set as well. The closing flag keeps the
  // Close from being loaded again at every present.
  if (!w.closing && frame > w.last_frame + kGrace) {
    w.closing = true;
    s.stuck = true;
    platform::null::load_script_text("frame " + std::to_string(frame + 1) + "\nClose\n");
  }
  // A screen that a close does not end is asked to end the program in every frame.
  if (w.closing && frame > w.last_frame + 2 * kGrace) QREBOOT = 1;
}

// The script's frames: its last one, and the events it sends ("#! event N" lines).
void read_directives(const std::string& script, Watch& w) {
  // An event belongs to the nearest "frame" line above it, or to frame 0 when there is none.
  // "frame 5", "#! event 3", "frame 40" gives event 3 at frame 5 and a last frame of 40.
  std::istringstream in(script);
  std::string line;
  long long frame = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, second;
    words >> first;
    if (first == "frame") words >> frame;
    else if (first == "#!" && (words >> second) && second == "event") {
      int event = 0;
      if (words >> event) w.events.emplace(frame, event);
    }
  }
  w.last_frame = frame;
}

// The text between "/h" and the next slash: "/hSaved/nDone" gives "Saved". Without "/h" it is the
// text before the first slash; without a closing slash, substr runs to the end.
std::string heading_of(const std::string& markup) {
  const size_t h = markup.find("/h");
  if (h == std::string::npos) return markup.substr(0, markup.find('/'));
  return markup.substr(h + 2, markup.find('/', h + 2) - (h + 2));
}

}  // namespace

// Walks the bytes with one offset that each reader below moves on, so the calls must keep the
// file's order. The fixed parts take 445 bytes, and the name and the password field add their
// lengths.
std::optional<PlayerFile> read_player_file(const std::string& b) {
  size_t at = 1;
  auto be32 = [&](uint32_t& v) {
    if (at + 4 > b.size()) return false;
    // Each byte goes through uint8_t first; a plain char of 0xFF could widen to -1 and set the
    // higher bits too.
    v = uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
        uint32_t(uint8_t(b[at + 3]));
    at += 4;
    return true;
  };
  auto text = [&](std::string& s) {
    uint32_t n;
    // The length is compared with what is left instead of being added to the offset, so a huge
    // length cannot wrap round. Zero is valid and gives an empty text.
    if (!be32(n) || n > b.size() - at) return false;
    s = b.substr(at, n);
    at += n;
    return true;
  };
  auto score = [&](int64_t& v) {
    uint64_t u = 0;
    for (int i = 0; i < 4; ++i) {
      uint32_t part;
      if (!be32(part)) return false;
      // Four signed 32-bit words, lowest first, each weighing 65536 times the one before: 1, 2, 0,
      // 0 is 131073, and -1, 1, 0, 0 is 65535. The sum is unsigned so that negative words wrap
      // without signed overflow.
      u += uint64_t(int64_t(int32_t(part))) << (16 * i);
    }
    v = int64_t(u);
    return true;
  };
  PlayerFile p;
  if (b.empty() || !text(p.name)) return std::nullopt;
  // Taken before the length word, so the cut below removes the field's length along with its text.
  const size_t password_at = at;
  if (!text(p.password_field)) return std::nullopt;
  p.bytes_without_password = b.substr(0, password_at) + b.substr(at);
  if (!score(p.score) || !score(p.entry_level)) return std::nullopt;
  for (int level = 1; level <= 100; ++level) {
    uint32_t wins;
    if (!be32(wins)) return std::nullopt;
    // All 100 words are read to keep the offset right, but only levels with wins enter the map.
    if (wins) p.wins[level] = int(int32_t(wins));
  }
  uint32_t board;
  // Bytes left over after the last field refuse the file just as missing ones do.
  if (!be32(board) || at != b.size()) return std::nullopt;
  p.board_position = int(int32_t(board));
  return p;
}

::testing::AssertionResult password_verifies(const PlayerFile& p, const std::string& password) {
  // The check is handed only the typed password, so the stored field goes into this global first;
  // it is not put back afterwards.
  PLAYERNAME2 = MZSTRING(p.password_field);
  if (!is_password_hash(PLAYERNAME2))
    return ::testing::AssertionFailure() << "the password field is no salted hash: " << p.password_field;
  // PASSWORD must not be empty, as an empty text is found in every string and would fail here.
  if (p.password_field.find(password) != std::string::npos)
    return ::testing::AssertionFailure() << "the password is in the clear";
  if (!player_password_matches(MZSTRING(password)))
    return ::testing::AssertionFailure() << "the game's check refuses \"" << password << "\"";
  if (player_password_matches(MZSTRING(password + "x")))
    return ::testing::AssertionFailure() << "the game's check accepts another password";
  return ::testing::AssertionSuccess();
}

void keep_script(const std::string& name, const std::string& script) {
  const char* dir = std::getenv("BRELLIES_REPLAY_SCRIPTS");
  // Unset and empty both mean that nothing is kept; otherwise a script of the same name is
  // overwritten.
  if (!dir || !*dir) return;
  fs::create_directories(dir);
  std::ofstream(fs::path(dir) / (name + ".script")) << script;
}

fs::path Replay::program_path() const { return parents_.empty() ? home_.path() : home_.path() / parents_ / "Brellies"; }

MZSTRING Replay::program_internal() const {
  if (parents_.empty()) return MZSTRING(home_.internal());
  // As the game takes it at its start.
  ::setenv("BRELLIES_HOME", program_path().c_str(), 1);
  const MZSTRING folder(platform::program_folder());
  ::unsetenv("BRELLIES_HOME");
  return folder;
}

void Replay::prepare_folder(const std::vector<LevelToWrite>& levels) {
  std::error_code ec;
  // Empties the test's whole folder, not just the program folder, so scripts and captures of
  // earlier runs go too. Links are removed without touching the built files they point to.
  for (const fs::directory_entry& e : fs::directory_iterator(home_.path())) fs::remove_all(e.path(), ec);
  const fs::path built(BRELLIES_BINARY_DIR), home = program_path();
  fs::create_directories(home);
  // Everything the game only reads is linked; the folders it writes are real.
  fs::create_symlink(built / "fonts", home / "fonts");
  fs::create_directories(home / "data" / "Brellies");
  for (const fs::directory_entry& e : fs::directory_iterator(built / "data"))
    if (e.path().filename() != "Brellies") fs::create_symlink(e.path(), home / "data" / e.path().filename());
  // Left unlinked so that a run cannot write into the build tree. The three folders are made empty
  // below and acfg.cfg stays absent, so whatever collect() finds came from LEVELS or from the run.
  const std::vector<std::string> written = {"levels", "players", "camp", "acfg.cfg"};
  for (const fs::directory_entry& e : fs::directory_iterator(built / "data" / "Brellies")) {
    const std::string name = e.path().filename().string();
    if (std::find(written.begin(), written.end(), name) == written.end())
      fs::create_symlink(e.path(), home / "data" / "Brellies" / name);
  }
  for (const char* folder : {"levels", "players", "camp"}) fs::create_directories(home / "data" / "Brellies" / folder);
  MAINDIR = program_internal();
  for (const LevelToWrite& level : levels) {
    // Clears all four layers, or the cells of the level written before would show up in this one.
    SPOT = SPOT2 = SPOT3 = SPOT4 = TLEVELLAYER();
    for (const LevelCell& c : level.cells) {
      SPOT[c.x][c.y] = c.tile;
      SPOT2[c.x][c.y] = c.pickup;
    }
    BACKGROUNDFILENAME = "sea.jpg";
    BACKGROUNDPATH = MAINDIR + "data\\Brellies\\images\\";
    MAPPATH = MAINDIR + "data\\Brellies\\" + level.folder + "\\";
    MAPFILENAME = MZSTRING(level.name);
    // SAVEMAP() takes no arguments and works from the globals set above. A failed assertion leaves
    // only this function; replay() still goes on to run the script.
    ASSERT_EQ(SAVEMAP(), 0) << level.name;
  }
}

// The reset comes before the folder is prepared because the levels are written through the game's
// own globals.
ReplayState Replay::replay(const std::string& script, const std::vector<LevelToWrite>& levels) {
  gameprogram::reset_all_units();
  prepare_folder(levels);
  return run(script);
}

ReplayState Replay::run(const std::string& script) {
  ReplayState state;
  platform::null::reset();
  platform::null::set_display_modes({{1024, 768, 32, 60}, {640, 480, 32, 60}});
  platform::null::set_real_opener(real_opener_);
  now_ = 100.0;
  platform::null::set_time(now_);
  gameprogram::reset_all_units();  // the level writing, or the run before, leaves nothing behind
  MAINDIR = program_internal();
  install_toolkit_windows();
  ::setenv("BRELLIES_SEED", "20261215", 1);  // every run draws the same random numbers
  MessageResponder responder;  // records each window's text; the script's input answers it
  responder.plug();
  Watch& w = watch();
  // A fresh watch drops the unsent events and the closing flag of the run before.
  w = Watch();
  w.state = &state;
  read_directives(script, w);
  present_fault_hook = on_present;
  state.exit_code = run_program({}, script);
  // The hook and the pointer are cleared before returning, because the state they lead to is a
  // local of this function.
  present_fault_hook = nullptr;
  w.state = nullptr;
  for (const std::string& t : MessageResponder::texts()) state.windows.push_back(heading_of(t));
  state.runtime_errors = runtime_error_log();
  // Only the three file parts are copied over; the rest of this second state holds defaults that
  // would wipe out what the watch recorded.
  const ReplayState files = collect();
  state.players = files.players;
  state.levels = files.levels;
  state.settings = files.settings;
  return state;
}

ReplayState Replay::collect() {
  ReplayState s;
  const fs::path game = program_path() / "data" / "Brellies";
  for (const fs::directory_entry& e : fs::directory_iterator(game / "players")) {
    const std::optional<PlayerFile> p = read_player_file(read_bytes(e.path()));
    // A damaged file fails the test but does not stop the collecting; it is just left out of the
    // players.
    EXPECT_TRUE(p) << e.path() << " is no whole player file";
    if (p) s.players[e.path().filename().string()] = *p;
  }
  for (const fs::directory_entry& e : fs::directory_iterator(game / "levels"))
    s.levels[e.path().filename().string()] = read_bytes(e.path());
  s.settings.present = fs::exists(game / "acfg.cfg");
  if (!s.settings.present) return s;
  // Without this reset, values still in the globals from the run could pass for values read from
  // the file.
  gameprogram::reset_all_units();
  MAINDIR = program_internal();
  LOADCONFIG();
  // Filled by position, so the order must match the members of Settings; two swapped ints would
  // still compile.
  s.settings = {true,           int(SHOWDEBRI),  int(SHOWSCOREBONUS),    int(BLACKOUTLINE),
                int(GRAVITYSWITCH), int(SHIPMODE), int(SOUNDOPTION),    int(SNDN),
                int(FULLSCREEN),    int(TIMESRUN), PLAYERNAME.str(),    LASTMAPFILENAME.str()};
  return s;
}

}  // namespace replays
