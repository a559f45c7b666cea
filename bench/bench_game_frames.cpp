// Frames of a replayed level on the null backend: CPU time per frame (median and 99th percentile), peak
// resident memory and the time from start to the first frame of play, beside a memcpy of the frame.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "brellies/bflow.h"
#include "brellies/bframe.h"
#include "brellies/bprogram.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"

namespace {

double cpu_ms() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double wall_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A level full of blocks and pickups, the sea behind it.
void write_level(const std::string& path) {
  std::string b(1, '\0');
  auto be32 = [&b](int32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(char(uint32_t(v) >> shift));
  };
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 16; ++x) {
      be32(y < 9 ? (y % 3 == 2 ? 103 + x : 1001 + (x + y) % 12) : 0);
      be32(y == 4 && x % 3 == 0 ? 85 + x % 13 : 0);
      be32(0);
      be32(0);
    }
  for (std::string s : {std::string("sea.jpg"), std::string("\\data\\Brellies\\images\\")}) {
    be32(int32_t(s.size()));
    b += s;
  }
  std::ofstream(path, std::ios::binary) << b;
}

// The paddle swept from side to side, jerked up now and then to throw the ball.
std::string replay_script(int frames) {
  std::string s;
  for (int f = 1; f <= frames; ++f) {
    const int x = 40 + (f * 7) % 560;
    const int y = f % 90 == 10 ? 340 : 440;
    s += "frame " + std::to_string(f) + "\nMouseMove x=" + std::to_string(x) + " y=" + std::to_string(y) + "\n";
  }
  return s;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main() {
  setenv("BRELLIES_PLATFORM", "null", 1);
  setenv("BRELLIES_HOME", BRELLIES_BINARY_DIR, 1);
  const int kFrames = 3000;
  const std::string level = (std::filesystem::temp_directory_path() / "bench_game_frames.qlev").string();
  write_level(level);
  std::string arg0 = "brellies", arg1 = level;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};

  const double start0 = wall_ms();
  if (!platform::init()) return 1;
  reg_startup();
  MAINDIR = MZSTRING(platform::from_host_path(BRELLIES_BINARY_DIR) + "\\");
  program_startup(2, argv);
  start_level();
  reload_playfield();
  platform::null::load_script_text(replay_script(kFrames + 10));
  game_frame();
  const double start_ms = wall_ms() - start0;

  // Message windows (game over, the quit question) answer their first button at once.
  QMESSAGEWND5P = [](MZINTEGER, MZINTEGER, const MZSTRING&, const MZSTRING&, const MZSTRING&, const MZSTRING&,
                     const MZSTRING&) -> MZINTEGER { return 1; };
  std::vector<double> per_frame;
  per_frame.reserve(kFrames);
  for (int f = 0; f < kFrames; ++f) {
    const double c0 = cpu_ms();
    const FrameOutcome outcome = game_frame();
    per_frame.push_back(cpu_ms() - c0);
    if (outcome != FrameOutcome::Next || IQUIT == 1) {  // the level is over: play it again
      IQUIT = 0;
      start_level();
      reload_playfield();
    }
  }

  // The same frame copied whole, in the same run.
  const size_t bytes = size_t(VIDEO123->MYPITCH) * size_t(VIDEO123->MYHEIGHT);
  std::vector<uint8_t> copy(bytes);
  std::vector<double> copies;
  for (int i = 0; i < 200; ++i) {
    const double c0 = wall_ms();
    std::memcpy(copy.data(), VIDEO123->pixels(), bytes);
    copies.push_back(wall_ms() - c0);
  }
  volatile uint8_t keep = copy[bytes / 2];
  (void)keep;

  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  const double median = percentile(per_frame, 0.5), p99 = percentile(per_frame, 0.99);
  const double memcpy_ms = percentile(copies, 0.5);
  std::printf("frames played %d, median frame %.1f memcpys\n", kFrames, memcpy_ms > 0 ? median / memcpy_ms : 0.0);
  std::printf("frames median_ms=%.3f p99_ms=%.3f peak_rss_mb=%.1f memcpy_ms=%.4f start_ms=%.1f\n", median, p99,
              ru.ru_maxrss / 1024.0, memcpy_ms, start_ms);
  std::fflush(stdout);
  std::filesystem::remove(level);
  EXITQUELSO();  // the game's own orderly end
}
