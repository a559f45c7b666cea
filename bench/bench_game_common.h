// Helpers shared by the benchmarks of the game's frames: clocks, percentiles, the whole-frame memcpy
// reference and its cache-resident peer, and a level full of blocks.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_references.h"
#include "brellies/program/bflow.h"
#include "brellies/program/bprogram.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qvideo_globals.h"

inline double cpu_ms() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

inline double wall_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// The median CPU time in ms of 200 runs of BODY.
template <class Body>
double median_cpu_ms(Body&& body) {
  std::vector<double> times;
  for (int i = 0; i < 200; ++i) {
    const double c0 = cpu_ms();
    body();
    times.push_back(cpu_ms() - c0);
  }
  return percentile(times, 0.5);
}

inline size_t frame_bytes() { return size_t(VIDEO123->MYPITCH) * size_t(VIDEO123->MYHEIGHT); }

// The median time of copying the whole back buffer VIDEO123 with memcpy, the plain reference: in
// CPU time, as the frames it stands beside, so that the machine's other work does not stretch it.
inline double frame_memcpy_ms() {
  const size_t bytes = frame_bytes();
  std::vector<uint8_t> copy(bytes);
  const double ms = median_cpu_ms([&] { std::memcpy(copy.data(), VIDEO123->pixels(), bytes); });
  volatile uint8_t keep = copy[bytes / 2];
  (void)keep;
  return ms;
}

// The median time of copying as many bytes as the back buffer holds through a buffer pair that stays
// in a core's own cache (CacheCopy), in CPU time as the frames.
inline double cache_copy_ms() {
  CacheCopy copy(frame_bytes());
  const double ms = median_cpu_ms(copy);
  volatile uint8_t keep = copy.last();
  (void)keep;
  return ms;
}

// The game started on the null backend over the build folder's data tree, as its main starts it
// with LEVEL on the command line, and that level set up for play; false when no screen opened.
inline bool bench_start_level(const std::string& level) {
  std::string arg0 = "brellies", arg1 = level;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  if (!platform::init()) return false;
  reg_startup();
  MAINDIR = MZSTRING(platform::from_host_path(BRELLIES_BINARY_DIR) + "\\");
  program_startup(2, argv);
  start_level();
  reload_playfield();
  return true;
}

// The bytes of a level file full of blocks and pickups, the sea behind it.
inline std::string bench_level_bytes() {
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
  return b;
}
