// Presents of a full 640 x 480 frame that changed everywhere, through the video layer. First on the sdl backend as the game opens
// its screen (its video flags, the default renderer), windowed and full screen, on desktops of 1920 x 1080,
// 2560 x 1440 and 3840 x 2160, each under an Xvfb of that size (SDL's dummy video driver at its own size
// where Xvfb cannot start): wall and CPU time of a present beside a memcpy of the frame and of a
// desktop-sized frame from the same run. Then the null backend, which copies nothing that a screen reads:
// its figure is the video layer's own work only. Each figure is the median of five rounds; the memcpys and
// the ratios are in CPU time; the frame's fill is timed apart and taken off.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_xvfb.h"
#include "brellies/screens/bscreenmode.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8win32.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"

namespace {

constexpr int kRounds = 5, kW = 640, kH = 480;

double now_s(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct PerCall {
  double wall = 0, cpu = 0;  // seconds
};

// Seconds per call of BODY, wall and CPU: the median of kRounds rounds of REPS calls.
PerCall seconds_per(int reps, const auto& body) {
  std::vector<double> walls, cpus;
  for (int round = 0; round < kRounds; round++) {
    const double w0 = now_s(CLOCK_MONOTONIC), c0 = now_s(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < reps; i++) body(i);
    walls.push_back((now_s(CLOCK_MONOTONIC) - w0) / reps);
    cpus.push_back((now_s(CLOCK_PROCESS_CPUTIME_ID) - c0) / reps);
  }
  return {median(walls), median(cpus)};
}

// Calls for a round of about a third of a second, from the time of a few calls.
int reps_for(const auto& body) {
  const double t0 = now_s(CLOCK_MONOTONIC);
  for (int i = 0; i < 5; i++) body(i);
  const double each = (now_s(CLOCK_MONOTONIC) - t0) / 5;
  return int(std::clamp(0.33 / std::max(each, 1e-7), 10.0, 2000.0));
}

// A memcpy of PIXELS 32-bit pixels, CPU seconds per copy (wall time on a busy machine counts the
// time others ran).
double memcpy_seconds(size_t pixels) {
  std::vector<uint32_t> src(pixels), dst(pixels);
  for (size_t i = 0; i < pixels; i++) src[i] = uint32_t(i * 2654435761u);
  volatile uint32_t sink = 0;
  auto body = [&](int i) {
    src[size_t(i) % pixels] ^= 1;  // keep the copy from being folded away
    std::memcpy(dst.data(), src.data(), pixels * 4);
    sink = sink + dst[size_t(i) * 7919 % pixels];
  };
  const double s = seconds_per(reps_for(body), body).cpu;
  (void)sink;
  return s;
}

// The whole frame filled with a colour of its own for each I, as a new screen changes it everywhere.
void fill_frame(int i) {
  TVIDEO* v = VIDEO();
  VIDEOLOCK();
  v->CLS(v->RGB(uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)));
  VIDEOUNLOCK();
}

// One present of a frame that changed everywhere: the backend compares the frame with the one
// it shows and carries only what differs, so every pixel differs.
void present_changed_frame(int i) {
  fill_frame(i);
  VIDEO()->FORCEREDRAW();
  VIDEOUPDATE();
  for (platform::Event e; platform::poll_event(e);) {
  }
}

// Seconds per present of a changed frame, the fill's own time taken off.
PerCall present_seconds() {
  const PerCall both = seconds_per(reps_for(present_changed_frame), present_changed_frame);
  const PerCall fill = seconds_per(reps_for(fill_frame), fill_frame);
  return {std::max(0.0, both.wall - fill.wall), std::max(0.0, both.cpu - fill.cpu)};
}

// ---------------------------------------------------------------- the sdl backend

// In a process of its own, on the display the environment names: the game's window and full screen.
int sdl_child(const char* desktop_name) {
  setenv("BRELLIES_PLATFORM", "sdl", 1);
  if (!platform::init() || platform::backend() != platform::Backend::Sdl) return 1;
  const platform::DisplayMode d = platform::desktop_mode();
  RESX = kW;
  RESY = kH;
  WINSHELL("bench_present");
  const double frame_copy = memcpy_seconds(size_t(kW) * kH);
  const double desktop_copy = memcpy_seconds(size_t(std::max(1, d.width)) * size_t(std::max(1, d.height)));
  std::printf("sdl, %s %d x %d: memcpy of the 640 x 480 frame %.1f us CPU, of a desktop-sized frame %.1f us CPU\n",
              desktop_name, d.width, d.height, frame_copy * 1e6, desktop_copy * 1e6);
  struct Mode {
    const char* name;
    MZINTEGER flags;
  } modes[] = {{"windowed", GAME_VIDFLAGS | GAME_WINDOWFLAG | VIDEO_NOVSYNC},
               {"full screen", GAME_VIDFLAGS | VIDEO_NOVSYNC}};
  for (const Mode& m : modes) {
    if (OPENGRAPHICS(kW, kH, 32, m.flags) != MZ_OK) {
      std::printf("  %-12s the screen did not open\n", m.name);
      continue;
    }
    for (int i = 0; i < 10; i++) present_changed_frame(i);  // the window mapped, the texture made
    const PerCall p = present_seconds();
    const bool full_screen = !(m.flags & GAME_WINDOWFLAG);
    std::printf("  %-12s present %8.1f us wall, %8.1f us CPU = %6.2f frame memcpys, %5.2f desktop memcpys (CPU)%s\n",
                m.name, p.wall * 1e6, p.cpu * 1e6, p.cpu / frame_copy, p.cpu / desktop_copy,
                platform::window_fullscreen() == full_screen ? "" : "  (the mode was not taken)");
    CLOSEGRAPHICS();
  }
  std::fflush(stdout);
  mz8graph_reset();
  platform::shutdown();
  return 0;
}

// Runs the sdl figures in a child on DISPLAY (nullptr: SDL's dummy video driver); false when it failed.
bool run_sdl_child(const char* display, const char* desktop_name) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (display) {
      setenv("DISPLAY", display, 1);
      unsetenv("SDL_VIDEODRIVER");
    } else {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    unsetenv("SDL_RENDER_DRIVER");
    execl("/proc/self/exe", "bench_present", "--sdl", desktop_name, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---------------------------------------------------------------- the null backend

int null_figures() {
  setenv("BRELLIES_PLATFORM", "null", 1);
  if (!platform::init() || platform::backend() != platform::Backend::Null) return 1;
  platform::null::set_display_modes({{1024, 768, 32, 60}, {640, 480, 32, 60}, {640, 480, 16, 60}});
  RESX = kW;
  RESY = kH;
  WINSHELL("bench");
  const double copy = memcpy_seconds(size_t(kW) * kH);
  struct Mode {
    const char* name;
    MZINTEGER bpp, flags;
  } modes[] = {{"windowed, whole copy", 32, VIDEO_GAME_WINDOWED | VIDEO_NOVSYNC},
               {"windowed, footprint of a full frame", 32, VIDEO_GAME_WINDOWED | VIDEO_NOVSYNC | VIDEO_BUFFER | VIDEO_BUFFER_SMART},
               {"full screen, drawn into the visible surface", 32, VIDEO_GAME_FULLSCREEN | VIDEO_NOVSYNC},
               {"full screen, flipped", 32, VIDEO_GAME_FULLSCREEN | VIDEO_NOVSYNC | VIDEO_BUFFER},
               {"full screen, flipped, copied back", 32, VIDEO_GAME_FULLSCREEN | VIDEO_NOVSYNC | VIDEO_BUFFER | VIDEO_BUFFER_COPY},
               {"full screen, flipped, footprint copied back", 32, VIDEO_GAME_FULLSCREEN | VIDEO_NOVSYNC | VIDEO_OPTIMAL},
               {"full screen 16-bit, drawn into the visible surface", 16, VIDEO_MOUSE | VIDEO_NOVSYNC}};
  std::printf("null backend (its present copies nothing a screen reads: the video layer's own work only); "
              "memcpy of the 640 x 480 x 32 frame: %.1f us CPU\n",
              copy * 1e6);
  for (const Mode& m : modes) {
    if (OPENGRAPHICS(kW, kH, m.bpp, m.flags) != MZ_OK) return 1;
    const double present = present_seconds().cpu;
    std::printf("  %-52s present %.1f us CPU, %.2f x memcpy\n", m.name, present * 1e6, present / copy);
    CLOSEGRAPHICS();
  }
  mz8graph_reset();
  platform::shutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc > 2 && std::strcmp(argv[1], "--sdl") == 0) return sdl_child(argv[2]);
  bool ok = true;
  const int sizes[][2] = {{1920, 1080}, {2560, 1440}, {3840, 2160}};
  for (const auto& size : sizes) {
    XServer x = start_xvfb(size[0], size[1]);
    if (x.display < 0) {
      stop_xvfb(x);
      std::printf("sdl: Xvfb did not start; SDL's dummy video driver instead, at its own desktop size\n");
      ok = run_sdl_child(nullptr, "dummy video driver") && ok;
      break;
    }
    ok = run_sdl_child(x.name().c_str(), ("Xvfb desktop " + x.name()).c_str()) && ok;
    stop_xvfb(x);
  }
  ok = null_figures() == 0 && ok;
  return ok ? 0 : 1;
}
