// Frames of replayed play in each of the game's modes on the null backend: CPU time per frame (median and
// 99th percentile, timed from one presented frame to the next), the peak resident memory of the mode's run,
// and the time from start to the first main-menu frame, each beside a memcpy of the whole frame in the same
// run and a cache copy of as many bytes (through a buffer pair in a core's own cache), the frames judged in
// cache copies. Each mode runs in a child process of its own, on its own program folder over the built data
// tree, three times (BENCH_MODES_REPEATS sets how often): each mode's line gives the median of its runs, so
// a run disturbed by the machine's other work does not decide. Each line gives the mode's verdict against
// the aims, the last line the verdict of the modes run (`bench_modes MODE` runs one mode only,
// `bench_modes sdl` the figures on the sdl backend only).
// Then, on the backend a player gets (sdl under an Xvfb of 1920 x 1080), the game's executable started
// from exec: the peak memory of a session taken through the menus by an input script (NEW GAME with a
// password, back, CONTINUE GAME with the password, out) beside the same session without a password, and
// the first main-menu frame timed from its exec, the start-up's busy-wait calibration in it, beside that
// calibration timed in a process of its own; each with its verdict against the aims, the part's verdict
// last.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_game_common.h"
#include "bench/bench_verdicts.h"
#include "bench/bench_xvfb.h"
#include "brellies/files/bconfig.h"
#include "brellies/editor/beditor.h"
#include "brellies/play/bextragames.h"
#include "brellies/program/bflow.h"
#include "brellies/play/bframe.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/menus/blevelmenu.h"
#include "brellies/menus/bmainmenu.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bpickups.h"
#include "brellies/files/bplayer.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/program/bprogram.h"
#include "mz8suite/mz8cpu.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8image_rows.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

#if BENCH_HAVE_X11
#include "bench/x11_first_picture.h"
#endif
#include "tests/replays/script_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 3000;  // timed frames a mode
constexpr int kWarmup = 30;    // frames left out first: the screen's build and first draws

// The peak resident memory (VmHWM) in MB of this process so far, or of the process whose /proc status
// file is STATUS; 0 when it cannot be read (a process that has ended has no memory left to show). Read
// with plain system calls, so that a signal handler may ask too.
double peak_rss_mb(const char* status = "/proc/self/status") {
  char buf[8192];
  const int fd = open(status, O_RDONLY);
  if (fd < 0) return 0;
  const ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return 0;
  buf[n] = 0;
  const char* at = std::strstr(buf, "VmHWM:");
  return at ? std::atof(at + 6) / 1024.0 : 0;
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
  std::printf("mode %s frames=%zu median_ms=%.3f p99_ms=%.3f peak_rss_mb=%.1f memcpy_ms=%.4f cache_copy_ms=%.4f "
              "first_frame_ms=%.1f first_frame_cpu_ms=%.1f\n",
              t.mode, t.frames.size(), percentile(t.frames, 0.5), percentile(t.frames, 0.99), peak_rss_mb(),
              frame_memcpy_ms(), cache_copy_ms(), t.first_ms, t.first_cpu_ms);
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

constexpr const char* kPassword = "pass word";

// A new player with PASSWORD (empty: none), written (a password hashed) and read back.
void new_player(const char* password = kPassword) {
  make_empty_player();
  PLAYERNAME = "Bench";
  PLAYERNAME2 = password;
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
  LEVELMODE = PHASE_RESULTS;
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
       g_timing.after_warmup = [] { new_player(); };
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

// Runs BODY in a child process and reads its standard output whole; in STATUS its wait status.
template <class Body>
std::string child_output(const Body& body, int& status) {
  status = -1;
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    dup2(out[1], STDOUT_FILENO);
    body();
    _exit(1);
  }
  close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  close(out[0]);
  waitpid(pid, &status, 0);
  return text;
}

// Runs RUN in a child on the null backend, after the program's start; its report line, or empty when it
// failed.
std::string run_child(const char* name, void (*run)()) {
  const fs::path home = make_program_folder();
  if (home.empty()) return {};
  int status = 0;
  const std::string text = child_output(
      [&] {
        alarm(300);  // a mode that stops presenting frames ends here
        g_timing.mode = name;
        g_timing.start = wall_ms();
        g_timing.start_cpu = cpu_ms();
        start_program(home);
        run();
      },
      status);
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
ModeFigures median_figures(const std::vector<std::string>& lines) {
  auto of = [&lines](const char* name) {
    std::vector<double> v;
    for (const std::string& l : lines) v.push_back(field(l, name));
    return median(v);
  };
  return ModeFigures{of("median_ms"),     of("p99_ms"),         of("peak_rss_mb"),       of("memcpy_ms"),
                     of("cache_copy_ms"), of("first_frame_ms"), of("first_frame_cpu_ms")};
}

// ---------------------------------------------------------------- on the sdl backend, under Xvfb

// The game's executable started as a player starts it (no variables but its program folder) on the Xvfb
// X, in a child process; with INPUT (not empty) it replays that input script and records the input it
// takes in RECORD, its stderr in ERRORS.
pid_t start_executable(const XServer& x, const fs::path& home, const fs::path& input = {}, const fs::path& record = {},
                       const fs::path& errors = "/dev/null") {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", x.name().c_str(), 1);
    setenv("BRELLIES_HOME", home.c_str(), 1);
    for (const char* v : {"BRELLIES_PLATFORM", "BRELLIES_INPUT", "BRELLIES_RECORD", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"})
      unsetenv(v);
    if (!input.empty()) {
      setenv("BRELLIES_INPUT", input.c_str(), 1);
      setenv("BRELLIES_RECORD", record.c_str(), 1);
    }
    const int null_fd = open("/dev/null", O_WRONLY), err_fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null_fd, STDOUT_FILENO);
    dup2(err_fd < 0 ? null_fd : err_fd, STDERR_FILENO);
    execl(BRELLIES_BINARY_DIR "/brellies", "brellies", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The session a player goes through: NEW GAME with the name and PASSWORD (none when empty), BACK on the
// level menu, CONTINUE GAME with the player picked and the password typed, then out through both menus:
// the program ends by itself. In LAST, the frame of the last key, the EXIT that ends it.
std::string session_script(const std::string& password, int& last) {
  using namespace replays;
  ScriptWriter w;
  w.wait(20).press(at::kNewGame).type("Bench");
  if (!password.empty()) w.key(keys::kTab).type(password);
  w.submit().wait(60);
  w.key(keys::kEsc).wait(40);
  w.press(at::kContinue).click(320, 247).wait(ScriptWriter::kWindowOpens);
  if (!password.empty()) w.enter_text(password);
  w.wait(60);
  w.key(keys::kEsc).wait(40);
  last = w.frame();
  w.key(keys::kEsc).wait(20);
  return w.text();
}

// The last frame of an input recording that took any input; -1 when it took none.
long long last_recorded_frame(const fs::path& recording) {
  std::ifstream in(recording);
  long long last = -1;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("frame ", 0) == 0) last = std::atoll(line.c_str() + 6);
  return last;
}

// The session of session_script(PASSWORD) in the game's executable: its peak resident memory in MB, read
// from /proc until the program ends (the high-water mark only grows, and the program runs on for seconds
// after the password's last hash), or -1 when the session failed: the program did not end by itself with
// status 0 within 60 s, or ended before the script's last key (a step went otherwise), or the player it
// left has no password hash where it was given one, or one where it was not.
double session_peak_mb(const XServer& x, const std::string& password) {
  const fs::path home = make_program_folder();
  if (home.empty()) return -1;
  const fs::path input = home / "session.txt", record = home / "recorded.txt", errors = home / "stderr.txt";
  int last = 0;
  std::ofstream(input) << session_script(password, last);
  const pid_t pid = start_executable(x, home, input, record, errors);
  const std::string status = "/proc/" + std::to_string(pid) + "/status";
  const double give_up = wall_ms() + 60000;
  double peak = 0;
  int wait_status = -1;
  for (;;) {
    peak = std::max(peak, peak_rss_mb(status.c_str()));
    if (waitpid(pid, &wait_status, WNOHANG) == pid) break;
    if (wall_ms() > give_up) {
      kill(pid, SIGKILL);
      waitpid(pid, &wait_status, 0);
      break;
    }
    usleep(5000);
  }
  std::ifstream in(home / "data" / "Brellies" / "players" / "Bench.qpla", std::ios::binary);
  const std::string player((std::istreambuf_iterator<char>(in)), {});
  const bool ended = WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
  const bool hashed = player.find("$argon2") != std::string::npos;
  const long long reached = last_recorded_frame(record);
  const bool done = ended && reached >= last && !player.empty() && hashed == !password.empty();
  if (!done) {
    std::ifstream err(errors);
    std::fprintf(stderr,
                 "the session %s a password failed: exit status %d, input taken up to frame %lld of %d, player file "
                 "of %zu bytes with%s a password hash; its stderr:\n%s",
                 password.empty() ? "without" : "with", WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1,
                 reached, last, player.size(), hashed ? "" : "out",
                 std::string((std::istreambuf_iterator<char>(err)), {}).c_str());
  }
  std::error_code ec;
  fs::remove_all(home, ec);
  return done ? peak : -1;
}

std::vector<double> session_peaks(const XServer& x, const std::string& password, int repeats) {
  std::vector<double> peaks;
  for (int r = 0; r < repeats; ++r) {
    const double peak = session_peak_mb(x, password);
    if (peak < 0) return {};
    peaks.push_back(peak);
  }
  return peaks;
}

#if BENCH_HAVE_X11
// The game's executable started as a player starts it on the Xvfb X: ms from its exec to the first window
// shown with a drawn picture, -1 when none came within 20 s.
double first_frame_from_exec_ms(const XServer& x) {
  const fs::path home = make_program_folder();
  if (home.empty()) return -1;
  const double t0 = wall_ms();
  const pid_t pid = start_executable(x, home);
  const double seen = first_picture_ms(x.name().c_str(), pid, 20000);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  std::error_code ec;
  fs::remove_all(home, ec);
  return seen < 0 ? -1 : seen - t0;
}
#endif

// The start-up's busy-wait calibration (the processor's clock rated, the time-stamp counter measured),
// timed in a new process of this program; ms, -1 when it failed.
double calibration_ms() {
  int status = 0;
  const std::string text = child_output(
      [] { execl("/proc/self/exe", "bench_modes", "--calibration", static_cast<char*>(nullptr)); }, status);
  return text.empty() ? -1 : std::atof(text.c_str());
}

// The sdl part's figures, each line with its verdict against the aims (a session's peak as a mode's, the
// whole first main-menu frame from exec as the null backend's start and the calibration's busy waits,
// which the null backend's clock makes take no time, the calibration timed beside it), and a last line
// with the verdict of the part: missed where a figure failed or was not measured.
void sdl_figures(int repeats, double null_start_ms) {
  XServer x = start_xvfb(1920, 1080);
  if (x.display < 0) {
    std::printf("sdl: Xvfb did not start; the sdl sessions and the start from exec are not measured\n");
    std::printf("sdl aims=missed (not measured)\n");
    return;
  }
  setenv("DISPLAY", x.name().c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_RENDER_DRIVER");
  const std::vector<double> with = session_peaks(x, kPassword, repeats);
  const std::vector<double> without = session_peaks(x, "", repeats);
  bool met = !with.empty() && !without.empty();
  if (!met) {
    std::printf("sdl sessions failed\n");
  } else {
    const bool peaks_met = session_peaks_met(median(with), median(without));
    std::printf("sdl session of the executable (Xvfb 1920 x 1080, %d runs, median): NEW GAME with a password, "
                "back, CONTINUE GAME with it peak_rss_mb=%.1f, the same session without a password "
                "peak_rss_mb=%.1f (+%.1f MB) aims=%s (peak <= %.0f MB)\n",
                repeats, median(with), median(without), median(with) - median(without), peaks_met ? "met" : "missed",
                kAimPeakMb);
    met = peaks_met;
  }
#if BENCH_HAVE_X11
  std::vector<double> starts, calibrations;
  for (int r = 0; r < repeats; ++r) {
    starts.push_back(first_frame_from_exec_ms(x));
    calibrations.push_back(calibration_ms());
  }
  const double start = median(starts), calibration = median(calibrations);
  const bool start_met = start_from_exec_met(start);
  std::printf("sdl start from exec (Xvfb 1920 x 1080, %d runs, median): first main-menu frame %.1f ms, the "
              "calibration in it; beside it the start-up's busy-wait calibration alone %.1f ms (timed in a process "
              "of its own)",
              repeats, start, calibration);
  if (null_start_ms >= 0) std::printf("; from fork on the null backend above %.1f ms", null_start_ms);
  std::printf(" aims=%s (from exec < %.0f ms)\n", start_met ? "met" : "missed", kAimStartFromExecMs);
  met = met && start_met;
#else
  (void)null_start_ms;
  std::printf("sdl start from exec: not measured (built without Xlib)\n");
  met = false;
#endif
  std::printf("sdl aims=%s (session peaks <= %.0f MB, first main-menu frame from exec < %.0f ms)\n",
              met ? "met" : "missed", kAimPeakMb, kAimStartFromExecMs);
  unsetenv("DISPLAY");
  stop_xvfb(x);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc > 1 && std::strcmp(argv[1], "--calibration") == 0) {
    const double t0 = wall_ms();
    CPUINFO();
    mz8timer_startup();
    std::printf("%.1f\n", wall_ms() - t0);
    return 0;
  }
  const bool sdl_only = argc > 1 && std::strcmp(argv[1], "sdl") == 0;
  const char* repeats_text = std::getenv("BENCH_MODES_REPEATS");
  const int repeats = std::max(1, repeats_text ? std::atoi(repeats_text) : 3);
  double worst_median = 0, worst_p99 = 0, peak = 0, start_ms = -1, start_cpu_ms = -1, memcpy_ref = 0, cache_ref = 0;
  int failed = 0, ran = 0;
  bool met = true, main_menu_ran = false;
  for (const Mode& mode : kModes) {
    if (sdl_only || (argc > 1 && std::strcmp(argv[1], mode.name) != 0)) continue;
    ++ran;
    std::vector<std::string> lines;
    for (int r = 0; r < repeats; ++r) {
      const std::string line = run_child(mode.name, mode.run);
      if (line.empty()) break;
      lines.push_back(line);
    }
    if ((int)lines.size() < repeats) {
      std::printf("mode %s failed\n", mode.name);
      ++failed;
      continue;
    }
    const ModeFigures f = median_figures(lines);
    bool mode_met = mode_frames_met(f);
    if (std::strcmp(mode.name, "main_menu") == 0) {
      main_menu_ran = true;
      start_ms = f.first_ms;
      start_cpu_ms = f.first_cpu_ms;
      mode_met = mode_met && main_menu_start_met(start_ms);
    }
    std::printf("mode %s frames=%d runs=%d median_ms=%.3f p99_ms=%.3f peak_rss_mb=%.1f memcpy_ms=%.4f "
                "cache_copy_ms=%.4f median_memcpys=%.1f median_cache_copies=%.1f p99_cache_copies=%.1f "
                "first_frame_ms=%.1f first_frame_cpu_ms=%.1f aims=%s\n",
                mode.name, kFrames, repeats, f.median_ms, f.p99_ms, f.peak_mb, f.memcpy_ms, f.cache_copy_ms,
                in_references(f.median_ms, f.memcpy_ms), in_references(f.median_ms, f.cache_copy_ms),
                in_references(f.p99_ms, f.cache_copy_ms), f.first_ms, f.first_cpu_ms, mode_met ? "met" : "missed");
    met = met && mode_met;
    worst_median = std::max(worst_median, in_references(f.median_ms, f.cache_copy_ms));
    worst_p99 = std::max(worst_p99, in_references(f.p99_ms, f.cache_copy_ms));
    peak = std::max(peak, f.peak_mb);
    memcpy_ref = std::max(memcpy_ref, f.memcpy_ms);
    cache_ref = std::max(cache_ref, f.cache_copy_ms);
  }
  if (sdl_only) {
    sdl_figures(repeats, -1);
    return 0;
  }
  if (ran == 0) {
    std::fprintf(stderr, "no mode named %s\n", argc > 1 ? argv[1] : "");
    return 2;
  }
  met = met && failed == 0;
  const std::string start_aim =
      main_menu_ran ? ", first main-menu frame < " + std::to_string((int)kAimStartMs) + " ms" : "";
  std::printf("modes worst_median_cache_copies=%.1f worst_p99_cache_copies=%.1f peak_rss_mb=%.1f memcpy_ms=%.4f "
              "cache_copy_ms=%.4f start_ms=%.1f start_cpu_ms=%.1f failed=%d row_loops=%s aims=%s (median <= %.0f cache "
              "copies, p99 <= %.0f cache copies, peak <= %.0f MB%s)\n",
              worst_median, worst_p99, peak, memcpy_ref, cache_ref, start_ms, start_cpu_ms, failed,
              row_path_name(current_row_path()), met ? "met" : "missed", kAimMedianCacheCopies, kAimP99CacheCopies,
              kAimPeakMb, start_aim.c_str());
  if (argc == 1) sdl_figures(repeats, start_ms);
  return failed == 0 ? 0 : 1;
}
