// Developer variables for scripted runs: the ball-following paddle and the status file.
#include "brellies/play/bdevrun.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "brellies/core/bgameglobals.h"
#include "brellies/core/bmodes.h"
#include "brellies/playstate/bplaystate.h"
#include "platform/platform.h"

namespace {

const char* variable(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// The free ball that reaches the paddle's height first: the lowest of those coming down,
// else the lowest of all.
int next_ball() {
  int best = -1;
  for (int b = 0; b <= BALLMAX; ++b) {
    if (BALLX[b] <= -99 || BALLHELD[b] == 1) continue;
    const bool down = BALLYV[b] > 0;
    if (best < 0) {
      best = b;
      continue;
    }
    const bool best_down = BALLYV[best] > 0;
    if ((down && !best_down) || (down == best_down && BALLY[b] > BALLY[best])) best = b;
  }
  return best;
}

void follow_ball() {
  if (GAMELEVELMODE >= MODE_ENEMY_INVASION) return;
  const int b = next_ball();
  if (b < 0) return;
  MZINTEGER x = MZINTEGER(BALLX[b]) + 5;
  if (x < MXB1) x = MXB1;
  if (x > MXB2) x = MXB2;
  PADDLEX = x - PADDLESIZE / 2;
}

const char* phase() {
  if (GAMETIMERMODE == 1) return "game-over";
  if (GAMETIMERMODE == 2) return "level-end";
  if (LEVELMODE < 0) return "blast";
  return LEVELMODE == 0 ? "play" : "round";
}

void write_status(const char* path, long long frame) {
  const std::string line = "frame=" + std::to_string(frame) + " mode=" + std::to_string(GAMELEVELMODE) +
                           " level=" + std::to_string(LEVEL) + " phase=" + phase() + "\n";
  // Written aside and renamed, so that a reader never sees half a line.
  const std::string aside = std::string(path) + ".new";
  if (std::FILE* f = std::fopen(aside.c_str(), "w")) {
    const bool ok = std::fputs(line.c_str(), f) >= 0;
    if (std::fclose(f) == 0 && ok) std::rename(aside.c_str(), path);
  }
}

}  // namespace

void developer_play_step() {
  static const bool follow = variable("BRELLIES_FOLLOW_BALL") != nullptr;
  static const char* const status = variable("BRELLIES_STATUS");
  static long long frames = 0;
  static double next_write = 0;
  if (follow) follow_ball();
  if (!status) return;
  ++frames;
  const double now = platform::seconds();
  if (now < next_write) return;
  next_write = now + 0.5;
  write_status(status, frames);
}
