// Frames of a replayed level on the null backend: CPU time per frame (median and 99th percentile), peak
// resident memory and the time from start to the first frame of play, beside a memcpy of the frame and a
// cache copy of its bytes.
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

#include "bench/bench_game_common.h"
#include "bench/bench_verdicts.h"
#include "brellies/program/bflow.h"
#include "brellies/play/bframe.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

namespace {

void write_level(const std::string& path) { std::ofstream(path, std::ios::binary) << bench_level_bytes(); }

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

}  // namespace

int main() {
  setenv("BRELLIES_PLATFORM", "null", 1);
  setenv("BRELLIES_HOME", BRELLIES_BINARY_DIR, 1);
  const int kFrames = 3000;
  const std::string level = (std::filesystem::temp_directory_path() / "bench_game_frames.qlev").string();
  write_level(level);

  const double start0 = wall_ms();
  if (!bench_start_level(level)) return 1;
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

  // The same frame copied whole, and its bytes through the core's own cache, in the same run.
  const double memcpy_ms = frame_memcpy_ms(), cache_ms = cache_copy_ms();

  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  const double median = percentile(per_frame, 0.5), p99 = percentile(per_frame, 0.99);
  std::printf("frames played %d, median frame %.1f memcpys, %.1f cache copies\n", kFrames,
              in_references(median, memcpy_ms), in_references(median, cache_ms));
  std::printf("frames median_ms=%.3f p99_ms=%.3f peak_rss_mb=%.1f memcpy_ms=%.4f cache_copy_ms=%.4f start_ms=%.1f\n",
              median, p99, ru.ru_maxrss / 1024.0, memcpy_ms, cache_ms, start_ms);
  std::fflush(stdout);
  std::filesystem::remove(level);
  EXITQUELSO();  // the game's own orderly end
}
