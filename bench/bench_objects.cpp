// The object pass at scale on the null backend: 20, 200 and 2,001 live objects of each kind
// (floating texts, shots among ships, pickups, ships, dust, and a mix with six balls), each crowd
// timed in whole frames of play and in its object pass alone, beside a memcpy of the frame and a
// cache copy of as many bytes timed just before it, the frames judged in cache copies against the
// aims (200 texts at most 28 a frame, a full pool of texts at most 240, a full pool of any other kind
// at most 400), on the row loops it names.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_game_common.h"
#include "bench/bench_verdicts.h"
#include "brellies/program/bflow.h"
#include "brellies/play/bframe.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bobjpass.h"
#include "brellies/playstate/bplaystate.h"
#include "mz8suite/mz8image_rows.h"
#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "quelso2/qrandom.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/object_slots.h"

namespace {

// The pool and the balls as they were set up, put back before every timed pass
// so that each pass sees the same crowd.
struct Snapshot {
  std::vector<double> d;
  std::vector<int64_t> b;
  std::vector<MZINTEGER> i;
  std::vector<double> balls;
  std::vector<MZINTEGER> held;

  void take() {
    d.clear();
    for (const double* a : {BITX, BITY, BITXV, BITYV, BITZ, BITZV, BITA, BITAV}) d.insert(d.end(), a, a + BITMAX + 1);
    b.assign(BITB, BITB + BITMAX + 1);
    i.assign(BITTYPE, BITTYPE + BITMAX + 1);
    i.insert(i.end(), BITTIMER, BITTIMER + BITMAX + 1);
    i.push_back(BITN);
    balls.clear();
    for (const double* a : {BALLX, BALLY, BALLXV, BALLYV}) balls.insert(balls.end(), a, a + BALLSLOTS);
    held.assign(BALLHELD, BALLHELD + BALLSLOTS);
  }
  void put_back() const {
    size_t k = 0;
    for (double* a : {BITX, BITY, BITXV, BITYV, BITZ, BITZV, BITA, BITAV}) {
      std::memcpy(a, d.data() + k, sizeof(double) * (BITMAX + 1));
      k += BITMAX + 1;
    }
    std::memcpy(BITB, b.data(), sizeof(int64_t) * (BITMAX + 1));
    std::memcpy(BITTYPE, i.data(), sizeof(MZINTEGER) * (BITMAX + 1));
    std::memcpy(BITTIMER, i.data() + BITMAX + 1, sizeof(MZINTEGER) * (BITMAX + 1));
    BITN = i.back();
    k = 0;
    for (double* a : {BALLX, BALLY, BALLXV, BALLYV}) {
      std::memcpy(a, balls.data() + k, sizeof(double) * BALLSLOTS);
      k += BALLSLOTS;
    }
    std::memcpy(BALLHELD, held.data(), sizeof(MZINTEGER) * BALLSLOTS);
  }
};

// One live object of the crowd KIND in slot N (of COUNT).
void crowd_member(const std::string& kind, MZINTEGER n, MZINTEGER count) {
  const double x = 10 + RANDOM(600), y = 200 + RANDOM(200);
  if (kind == "texts") {
    place_object(n, 70, x, y, 0, -0.5);
    BITB[n] = 10 * (1 + n % 500);
    BITZV[n] = n % 40;
  } else if (kind == "shots") {
    // Lasers rising through a field of drifting ships, one ship to every ten shots.
    if (n % 10 == 0) {
      place_object(n, 139, x, 30 + RANDOM(60), 0.5, 0.02);
      BITA[n] = 100;
    } else {
      place_object(n, 63, x, y, 0, -25);
    }
  } else if (kind == "pickups") {
    place_object(n, 85 + n % 13, x, 150 + RANDOM(200), 0, 2);
  } else if (kind == "ships") {
    static const double ships[] = {139, 141, 152, 57};
    place_object(n, ships[n % 4], x, 20 + RANDOM(250), 0.5, 0.02);
    BITA[n] = 100;
    BITAV[n] = n % 6;
    BITZV[n] = 0.01;
  } else if (kind == "dust") {
    place_object(n, 64 + n % 3, x, y, RANDOM(5) - 2, RANDOM(5) - 2);
    BITTYPE[n] = 1;
    BITTIMER[n] = 40;
  } else {  // the mix: every kind in turn
    static const char* const kinds[] = {"texts", "shots", "pickups", "ships", "dust"};
    crowd_member(kinds[n % 5], n, count);
  }
}

struct Figure {
  std::string kind;
  int count;
  double pass_ms, frame_ms, frame_p99_ms;  // medians, and the frames' 99th percentile
  double memcpy_ms, cache_ms;               // the references, timed just before the crowd's frames
};

}  // namespace

int main() {
  setenv("BRELLIES_PLATFORM", "null", 1);
  setenv("BRELLIES_HOME", BRELLIES_BINARY_DIR, 1);
  const std::string level = (std::filesystem::temp_directory_path() / "bench_objects.qlev").string();
  std::ofstream(level, std::ios::binary) << bench_level_bytes();
  if (!bench_start_level(level)) return 1;
  std::string script;
  for (int f = 1; f <= 1500; ++f) script += "frame " + std::to_string(f) + "\nMouseMove x=320 y=440\n";
  platform::null::load_script_text(script);
  game_frame();
  QMESSAGEWND5P = [](MZINTEGER, MZINTEGER, const MZSTRING&, const MZSTRING&, const MZSTRING&, const MZSTRING&,
                     const MZSTRING&) -> MZINTEGER { return 1; };

  std::vector<Figure> figures;
  const int kPasses = 60;
  for (const char* kind : {"texts", "shots", "pickups", "ships", "dust", "mix with six balls"}) {
    const bool six_balls = std::string(kind) == "mix with six balls";
    for (int count : {20, 200, BITMAX + 1}) {
      clear_objects();
      RANDSEED = 99;
      BITN = BITMAX;
      for (MZINTEGER n = 0; n < count; ++n) crowd_member(kind, n, count);
      if (six_balls)
        for (int b = 0; b <= BALLMAX; ++b) {
          BALLX[b] = 100 + 80 * b;
          BALLY[b] = 250 + 10 * b;
          BALLXV[b] = b % 2 ? 3 : -3;
          BALLYV[b] = -4;
          BALLHELD[b] = 0;
        }
      Snapshot start;
      start.take();
      // The references beside each crowd: a core that another program shares slows both alike.
      const double memcpy_ms = frame_memcpy_ms(), cache_ms = cache_copy_ms();
      std::vector<double> passes, frames;
      for (int pass = 0; pass < kPasses; ++pass) {
        start.put_back();
        RANDSEED = 99 + pass;
        const double c0 = cpu_ms();
        SETBITS();
        passes.push_back(cpu_ms() - c0);
      }
      for (int frame = 0; frame < kPasses; ++frame) {
        start.put_back();
        RANDSEED = 99 + frame;
        const double c0 = cpu_ms();
        const bool on = game_frame() == FrameOutcome::Next && IQUIT != 1;
        frames.push_back(cpu_ms() - c0);
        if (!on) {
          IQUIT = 0;
          start_level();
          reload_playfield();
        }
      }
      figures.push_back({kind, count, percentile(passes, 0.5), percentile(frames, 0.5), percentile(frames, 0.99),
                         memcpy_ms, cache_ms});
    }
  }

  std::vector<double> memcpys, caches;
  for (const Figure& f : figures) {
    memcpys.push_back(f.memcpy_ms);
    caches.push_back(f.cache_ms);
  }
  std::printf("cpu ms per whole frame of play and per object pass alone, beside a memcpy of the frame (median "
              "%.4f ms) and a cache copy (median %.4f ms: the frame's bytes through a buffer pair in the core's own "
              "cache) timed before each crowd, the aims in cache copies; %s row loops\n",
              percentile(memcpys, 0.5), percentile(caches, 0.5), row_path_name(current_row_path()));
  bool all_met = true;
  for (const Figure& f : figures) {
    const double aim = objects_frame_aim(f.kind, f.count);
    const bool met = objects_frame_met(f.kind, f.count, f.frame_ms, f.cache_ms);
    all_met = all_met && met;
    std::printf("%-20s %5d live  frame median %7.3f ms  p99 %7.3f ms  = %6.1f memcpys %6.1f cache copies   pass %7.3f "
                "ms",
                f.kind.c_str(), f.count, f.frame_ms, f.frame_p99_ms, in_references(f.frame_ms, f.memcpy_ms),
                in_references(f.frame_ms, f.cache_ms), f.pass_ms);
    if (aim > 0) std::printf("  aim <= %.0f cache copies a frame: %s", aim, met ? "met" : "MISSED");
    std::printf("\n");
  }
  std::printf("verdict: %s\n", all_met ? "every aim met" : "an aim missed");
  std::fflush(stdout);
  std::filesystem::remove(level);
  EXITQUELSO();
}
