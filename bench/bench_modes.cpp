// Frames of replayed play in each of the game's modes on the null backend: CPU time per frame (median and
// 99th percentile, timed from one presented frame to the next), the peak resident memory of the mode's run,
// and the time from start to the first main-menu frame, each beside a memcpy of the whole frame in the same
// run. Each mode runs in a child process of its own, on its own program folder over the built data tree,
// three times (BENCH_MODES_REPEATS sets how often): each mode's line gives the median of its runs, so a
// run disturbed by the machine's other work does not decide. Each line gives the mode's verdict against
// the aims, the last line the verdict of the modes run (`bench_modes MODE` runs one mode only).
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_game_common.h"
#include "brellies/bconfig.h"
#include "brellies/beditor.h"
#include "brellies/bextragames.h"
#include "brellies/bflow.h"
#include "brellies/bframe.h"
#include "brellies/bgameglobals.h"
#include "brellies/blevelmenu.h"
#include "brellies/bmainmenu.h"
#include "brellies/bmodes.h"
#include "brellies/bpickups.h"
#include "brellies/bplayer.h"
#include "brellies/bplaystate.h"
#include "brellies/bprogram.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 3000;  // timed frames a mode
constexpr int kWarmup = 30;    // frames left out first: the screen's build and first draws

// Aims for the whole game: the median and 99th percentile of each mode's frames, its peak memory, and
// the first main-menu frame from the start.
constexpr double kAimMedianMs = 0.25, kAimP99Ms = 0.5, kAimPeakMb = 40, kAimStartMs = 300;

// The peak resident memory of this process so far (VmHWM), in MB.
double peak_rss_mb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// ---------------------------------------------------------------- scripts

std::string move(int x, int y, int buttons = 0) {
  return "MouseMove x=" + std::to_string(x) + " y=" + std::to_string(y) +
         (buttons ? " buttons=" + std::to_string(buttons) : "") + "\n";
}

// The paddle swept from side to side, jerked up now and then to throw a held ball, a click now
// and then to shoot.
std::string play_script(int frames) {
  std::string s;
  for (int f = 1; f <= frames; ++f) {
    const int x = 40 + (f * 7) % 560, y = f % 90 == 10 ? 340 : 440;
    s += "frame " + std::to_string(f) + "\n" + move(x, y);
    if (f % 45 == 20)
      s += "MouseDown x=" + std::to_string(x) + " y=" + std::to_string(y) + " button=1 buttons=1\n";
    if (f % 45 == 22) s += "MouseUp x=" + std::to_string(x) + " y=" + std::to_string(y) + " button=1\n";
  }
  return s;
}

// The pointer wandering over the whole screen, over buttons and off them, without a click.
std::string wander_script(int frames) {
  std::string s;
  for (int f = 1; f <= frames; ++f)
    s += "frame " + std::to_string(f) + "\n" + move(10 + (f * 13) % 620, 10 + (f * 7) % 460);
  return s;
}

// ---------------------------------------------------------------- the timed run of a child

struct Timing {
  const char* mode = "";
  double start = 0;     // wall clock at the child's start
  double start_cpu = 0;  // CPU clock then
  double last = 0;      // CPU clock at the latest present
  double first_ms = -1; // wall time from start to the first observed frame
  double first_cpu_ms = -1;  // and the CPU time spent by then (the same on a busy machine)
  int seen = 0;
  std::vector<double> frames;
  void (*after_warmup)() = nullptr;  // done once, between the warm-up and the timed frames
};
Timing g_timing;

[[noreturn]] void report_and_end() {
  const Timing& t = g_timing;
  // BENCH_MODES_SHOTS=DIR keeps each mode's last frame, to see what was played.
  if (const char* dir = std::getenv("BENCH_MODES_SHOTS"))
    platform::null::write_last_frame_bmp(std::string(dir) + "/" + t.mode + ".bmp");
  std::printf("mode %s frames=%zu median_ms=%.3f p99_ms=%.3f peak_rss_mb=%.1f memcpy_ms=%.4f first_frame_ms=%.1f "
              "first_frame_cpu_ms=%.1f\n",
              t.mode, t.frames.size(), percentile(t.frames, 0.5), percentile(t.frames, 0.99), peak_rss_mb(),
              frame_memcpy_ms(), t.first_ms, t.first_cpu_ms);
  std::fflush(stdout);
  _exit(0);  // the mode's loop never ends by itself
}

void on_present() {
  Timing& t = g_timing;
  const double now = cpu_ms();
  if (t.seen == 0) {
    t.first_ms = wall_ms() - t.start;
    t.first_cpu_ms = now - t.start_cpu;
  }
  if (t.seen > kWarmup) t.frames.push_back(now - t.last);
  if (t.seen == kWarmup && t.after_warmup) {
    t.after_warmup();
    t.last = cpu_ms();
    ++t.seen;
    return;
  }
  t.last = now;
  if (++t.seen > kWarmup + kFrames) report_and_end();
}

// Starts timing at the next presented frame, with the mode's input from then on.
void time_frames(const std::string& script) {
  // Script frames count from the start of the run: those already presented are skipped over.
  const long long done = platform::null::frame_count();
  std::string shifted, error;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);)
    shifted += line.rfind("frame ", 0) == 0 ? "frame " + std::to_string(done + std::atoll(line.c_str() + 6)) + "\n"
                                            : line + "\n";
  if (!platform::null::load_script_text(shifted, &error)) {
    std::fprintf(stderr, "script: %s\n", error.c_str());
    _exit(1);
  }
  g_timing.last = cpu_ms();
  platform::null::set_present_observer(on_present);
}

// ---------------------------------------------------------------- the program folder

// A program folder of its own: the built data linked in, the players, levels and settings real.
fs::path make_program_folder() {
  std::string pattern = (fs::temp_directory_path() / "bench-modes-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  const fs::path home = pattern, built = BRELLIES_BINARY_DIR;
  fs::create_directories(home / "data" / "Brellies" / "levels");
  fs::create_directories(home / "data" / "Brellies" / "players");
  fs::create_symlink(built / "fonts", home / "fonts");
  for (const auto& e : fs::directory_iterator(built / "data"))
    if (e.path().filename() != "Brellies") fs::create_symlink(e.path(), home / "data" / e.path().filename());
  for (const auto& e : fs::directory_iterator(built / "data" / "Brellies")) {
    const std::string name = e.path().filename().string();
    if (e.is_directory() && name != "levels" && name != "players")
      fs::create_symlink(e.path(), home / "data" / "Brellies" / name);
    else if (e.path().extension() == ".qsp")
      fs::create_symlink(e.path(), home / "data" / "Brellies" / name);
  }
  std::ofstream(home / "data" / "Brellies" / "levels" / "bench.qlev", std::ios::binary) << bench_level_bytes();
  return home;
}

void start_program(const fs::path& home) {
  setenv("BRELLIES_PLATFORM", "null", 1);
  setenv("BRELLIES_HOME", home.c_str(), 1);
  if (!platform::init()) _exit(1);
  if (std::getenv("BENCH_MODES_SHOTS")) platform::null::read_frames(true);
  reg_startup();
  MAINDIR = MZSTRING(platform::from_host_path(home.string()) + "\\");
  std::string arg0 = "brellies";
  char* argv[] = {arg0.data(), nullptr};
  program_startup(1, argv);
  // Message windows (game over, results, the quit question) answer their first button at once.
  QMESSAGEWND5P = [](MZINTEGER, MZINTEGER, const MZSTRING&, const MZSTRING&, const MZSTRING&, const MZSTRING&,
                     const MZSTRING&) -> MZINTEGER { return 1; };
}

// A new player with a password, written (the password hashed) and read back.
void new_player() {
  make_empty_player();
  PLAYERNAME = "Bench";
  PLAYERNAME2 = "pass word";
  PLAYERPATH = MAINDIR + "data\\Brellies\\players\\";
  PLAYERFILENAME = "Bench.qpla";
  if (SAVEPLAYER() != 0 || LOADPLAYER() != 0) {
    std::fprintf(stderr, "the player could not be written and read\n");
    _exit(1);
  }
}

// ---------------------------------------------------------------- the modes

// What a play mode sets before each start of its level.
using LevelSetup = void (*)();

[[noreturn]] void play(LevelSetup setup) {
  setup();
  start_level();
  reload_playfield();
  time_frames(play_script(kWarmup + kFrames + 10));
  for (;;) {
    const FrameOutcome outcome = game_frame();
    if (outcome != FrameOutcome::Next || IQUIT == 1) {  // the level is over: play it again
      IQUIT = 0;
      setup();
      start_level();
      reload_playfield();
    }
  }
}

void campaign_level() {
  GAMELEVELMODE = MODE_CAMPAIGN;
  LEVEL = 1;
  BALLS = 5;
  MAPPATH = MAINDIR + "data\\Brellies\\camp\\";
  MAPFILENAME = "level1.qfx";
}

void hoop_round() {
  GAMELEVELMODE = MODE_SHOOT_THE_HOOP;
  BALLS = 1000000000;
  MAPPATH = "-";
  MAPFILENAME = "-";
  LEVELMODE = 6;
  FORCEBONUSROUND = 1;
}

template <MZINTEGER kMode>
void extra_game() {
  GAMELEVELMODE = kMode;
  BALLS = 5;
  SHIPGAMESPEED = 3;
  SHIPDIFFICULTY = 2;
  GAMELEFT = GAMELEFTSTART;
  MAPPATH = "-";
  MAPFILENAME = "-";
}

struct Mode {
  const char* name;
  void (*run)();
};

const Mode kModes[] = {
    {"main_menu",
     [] {
       time_frames(wander_script(kWarmup + kFrames + 10));
       for (;;) SHOWMAINMENU();
     }},
    {"password_player",  // the menus loaded first, then a player made with a password: its peak memory
     [] {
       g_timing.after_warmup = new_player;
       time_frames(wander_script(kWarmup + kFrames + 10));
       for (;;) SHOWMAINMENU();
     }},
    {"level_menu",
     [] {
       new_player();
       time_frames(wander_script(kWarmup + kFrames + 10));
       for (;;) SHOWMENU();
     }},
    {"campaign_level",
     [] {
       new_player();
       play(campaign_level);
     }},
    {"hoop_round", [] { play(hoop_round); }},
    {"enemy_invasion", [] { play(extra_game<MODE_ENEMY_INVASION>); }},
    {"target_range", [] { play(extra_game<MODE_TARGET_INVASION>); }},
    {"duck_range", [] { play(extra_game<MODE_DUCK_SHOOTING_RANGE>); }},
    {"level_editor",
     [] {
       MAPPATH = MAINDIR + "data\\Brellies\\levels\\";
       MAPFILENAME = "bench.qlev";
       time_frames(wander_script(kWarmup + kFrames + 10));
       for (;;) ENTEREDITMODE(1);
     }},
};

// Runs one mode in a child; its report line, or empty when it failed.
std::string run_child(const Mode& mode) {
  const fs::path home = make_program_folder();
  int out[2];
  if (home.empty() || pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    dup2(out[1], STDOUT_FILENO);
    alarm(300);  // a mode that stops presenting frames ends here
    g_timing.mode = mode.name;
    g_timing.start = wall_ms();
    g_timing.start_cpu = cpu_ms();
    start_program(home);
    mode.run();
    _exit(1);
  }
  close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::error_code ec;
  fs::remove_all(home, ec);
  const size_t at = text.rfind("mode ");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return {};
  return text.substr(at, text.find('\n', at) - at);
}

double field(const std::string& line, const char* name) {
  const size_t at = line.find(std::string(" ") + name + "=");
  return at == std::string::npos ? -1 : std::atof(line.c_str() + at + std::strlen(name) + 2);
}

double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

// A mode's figures: the median of each over its runs.
struct Figures {
  double median_ms = 0, p99_ms = 0, peak_mb = 0, memcpy_ms = 0, first_ms = -1, first_cpu_ms = -1;
};

Figures median_figures(const std::vector<std::string>& lines) {
  auto of = [&lines](const char* name) {
    std::vector<double> v;
    for (const std::string& l : lines) v.push_back(field(l, name));
    return median(v);
  };
  return Figures{of("median_ms"),     of("p99_ms"),         of("peak_rss_mb"),
                 of("memcpy_ms"),     of("first_frame_ms"), of("first_frame_cpu_ms")};
}

bool frames_met(const Figures& f) {
  return f.median_ms <= kAimMedianMs && f.p99_ms <= kAimP99Ms && f.peak_mb <= kAimPeakMb;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const char* repeats_text = std::getenv("BENCH_MODES_REPEATS");
  const int repeats = std::max(1, repeats_text ? std::atoi(repeats_text) : 3);
  double worst_median = 0, worst_p99 = 0, peak = 0, start_ms = -1, start_cpu_ms = -1, memcpy_ref = 0;
  int failed = 0, ran = 0;
  bool met = true, main_menu_ran = false;
  for (const Mode& mode : kModes) {
    if (argc > 1 && std::strcmp(argv[1], mode.name) != 0) continue;
    ++ran;
    std::vector<std::string> lines;
    for (int r = 0; r < repeats; ++r) {
      const std::string line = run_child(mode);
      if (line.empty()) break;
      lines.push_back(line);
    }
    if ((int)lines.size() < repeats) {
      std::printf("mode %s failed\n", mode.name);
      ++failed;
      continue;
    }
    const Figures f = median_figures(lines);
    bool mode_met = frames_met(f);
    if (std::strcmp(mode.name, "main_menu") == 0) {
      main_menu_ran = true;
      start_ms = f.first_ms;
      start_cpu_ms = f.first_cpu_ms;
      mode_met = mode_met && start_ms >= 0 && start_ms < kAimStartMs;
    }
    std::printf("mode %s frames=%d runs=%d median_ms=%.3f p99_ms=%.3f peak_rss_mb=%.1f memcpy_ms=%.4f "
                "first_frame_ms=%.1f first_frame_cpu_ms=%.1f aims=%s\n",
                mode.name, kFrames, repeats, f.median_ms, f.p99_ms, f.peak_mb, f.memcpy_ms, f.first_ms,
                f.first_cpu_ms, mode_met ? "met" : "missed");
    met = met && mode_met;
    worst_median = std::max(worst_median, f.median_ms);
    worst_p99 = std::max(worst_p99, f.p99_ms);
    peak = std::max(peak, f.peak_mb);
    memcpy_ref = std::max(memcpy_ref, f.memcpy_ms);
  }
  if (ran == 0) {
    std::fprintf(stderr, "no mode named %s\n", argc > 1 ? argv[1] : "");
    return 2;
  }
  met = met && failed == 0;
  const std::string start_aim =
      main_menu_ran ? ", first main-menu frame < " + std::to_string((int)kAimStartMs) + " ms" : "";
  std::printf("modes worst_median_ms=%.3f worst_p99_ms=%.3f peak_rss_mb=%.1f memcpy_ms=%.4f start_ms=%.1f "
              "start_cpu_ms=%.1f failed=%d aims=%s (median <= %.2f ms, p99 <= %.2f ms, peak <= %.0f MB%s)\n",
              worst_median, worst_p99, peak, memcpy_ref, start_ms, start_cpu_ms, failed, met ? "met" : "missed",
              kAimMedianMs, kAimP99Ms, kAimPeakMb, start_aim.c_str());
  return failed == 0 ? 0 : 1;
}
