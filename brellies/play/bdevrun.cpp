// Developer variables for scripted runs: the ball-following paddle and the status file.
#include "brellies/play/bdevrun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "brellies/core/bgameglobals.h"
#include "brellies/core/bmodes.h"
#include "brellies/playstate/bplaystate.h"
#include "platform/platform.h"

namespace {

const char* variable(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// BRELLIES_STATUS made whole from the folder the program was started in; empty when unset.
std::string status_path;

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
  if (GAMETIMERMODE == GAMETIMER_GAME_OVER) return "game-over";
  if (GAMETIMERMODE == GAMETIMER_FINAL) return "level-end";
  if (LEVELMODE < PHASE_PLAY) return "blast";
  return LEVELMODE == PHASE_PLAY ? "play" : "round";
}

// False when the line could not be written.
bool write_status(const char* path, long long frame) {
  const std::string line = "frame=" + std::to_string(frame) + " mode=" + std::to_string(GAMELEVELMODE) +
                           " level=" + std::to_string(LEVEL) + " phase=" + phase() + "\n";
  // Written aside and renamed, so that a reader never sees half a line, and never through a link
  // planted at the name; a device or a pipe there is written as it stands.
  return platform::write_host_file(path, line.data(), line.size());
}

// Whether BRELLIES_FOLLOW_BALL is 1; 0 or unset is off, and any other value is said once and off.
bool follow_asked() {
  const char* v = variable("BRELLIES_FOLLOW_BALL");
  if (!v || std::string_view(v) == "0") return false;
  if (std::string_view(v) == "1") return true;
  std::fprintf(stderr, "BRELLIES_FOLLOW_BALL=%s: not 0 or 1; the paddle follows the pointer\n", v);
  return false;
}

}  // namespace

void developer_run_start() {
  const char* v = variable("BRELLIES_STATUS");
  std::error_code ec;
  status_path = v ? std::filesystem::absolute(v, ec).string() : std::string();
  if (v && ec) status_path = v;
}

void developer_play_step() {
  static const bool follow = follow_asked();
  static long long frames = 0;
  static double next_write = 0;
  static bool failing = false;  // said once until a line is written again
  if (follow) follow_ball();
  if (status_path.empty()) return;
  const char* const status = status_path.c_str();
  ++frames;
  const double now = platform::seconds();
  if (now < next_write) return;
  next_write = now + 0.5;
  const bool written = write_status(status, frames);
  if (!written && !failing) std::fprintf(stderr, "cannot write the status file %s\n", status);
  failing = !written;
}
