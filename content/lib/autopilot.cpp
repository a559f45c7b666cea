// The scripted player: each frame it sets the pointer where the paddle should
// be and runs one frame of the game's own loop.
#include "content/lib/autopilot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <random>
#include <vector>

#include "brellies/bflow.h"
#include "brellies/bframe.h"
#include "brellies/bgameglobals.h"
#include "brellies/blevelfile.h"
#include "brellies/blevelsetup.h"
#include "brellies/bobjects.h"
#include "brellies/bpickups.h"
#include "brellies/bplaystate.h"
#include "brellies/btiles.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8win32.h"

namespace content {

namespace {

constexpr double kFps = 30.0;

int to_do() { return int(LEFT + LC1 + LC2); }

bool live(int b) { return BALLX[b] > -99; }

// Where a ball at X moving XV per frame is after T frames, between the walls.
double fly(double x, double xv, double t) {
  const double span = 627.0;
  double p = std::fmod(x + xv * t, 2 * span);
  if (p < 0) p += 2 * span;
  return p > span ? 2 * span - p : p;
}

class Pilot {
 public:
  explicit Pilot(unsigned seed) : rng_(seed) {}

  // Where the pointer goes this frame.
  void steer(int& px, int& py) {
    int b = next_ball();
    if (b < 0) {
      px = int(x_), py = int(y_ = kRest);
      return;
    }
    const double vin = BALLYV[b];
    const double gap = kRest - (BALLY[b] + 12);  // from the ball's bottom to the resting paddle's top
    if (swing_ && (vin < 0 || ++swing_frames_ > 8)) swing_ = false;
    if (!swing_) {
      y_ = std::min(double(kRest), y_ + 25);  // back down, clear of the ball going up
      if (fetch_key(vin > 0.3 ? gap / vin : 1e9)) {
        px = int(x_), py = int(y_);
        return;
      }
      if (vin > 0.3) {
        plan(b);
        // The swing starts three frames before the paddle meets the ball.
        if (gap <= 3 * (vin + up_) + 1) {
          swing_ = true;
          swing_frames_ = 0;
        }
      }
    }
    if (swing_) {
      y_ = std::max(double(kTop), y_ - up_);
      const double meet = std::max(0.0, (y_ - (BALLY[b] + 12)) / std::max(1.0, vin + up_));
      x_ = impact_ + offset_ - v_ * meet;
    } else {
      // Follow the ball, ready under where it will come down.
      const double t = vin > 0.3 ? gap / vin : 1e9;
      x_ = t < 90 ? fly(BALLX[b], BALLXV[b], t) + 6 : BALLX[b] + 6;
    }
    px = int(x_);
    py = int(y_);
  }

 private:
  static constexpr int kRest = 458, kTop = 322;

  // The live ball that comes down next.
  static int next_ball() {
    int b = -1;
    double best = 1e18;
    for (int i = 0; i <= BALLMAX; ++i) {
      if (!live(i) || BALLHELD[i] == 1) continue;
      const double key = BALLYV[i] > 0.3 ? (kRest - BALLY[i]) / BALLYV[i] : 1e6 + (kRest - BALLY[i]);
      if (key < best) best = key, b = i;
    }
    return b;
  }

  // A falling key (or an extra ball) is caught when it reaches the paddle
  // before the ball does.
  bool fetch_key(double t_ball) {
    for (int i = 0; i <= BITMAX; ++i) {
      if (BITX[i] <= -99) continue;
      const int kind = int(BITZ[i]);
      if (!((kind >= 190 && kind <= 192) || kind == 94)) continue;
      const double tk = (kRest - 14 - BITY[i]) / 2.0;
      if (tk >= -4 && tk < 8 && t_ball > tk + 3) {
        x_ = BITX[i] + 20;
        return true;
      }
    }
    return false;
  }

  // The next bounce: a random cell still to break, reached by swinging the
  // paddle up (the bounce adds the paddle's movement, half of it a frame, to
  // what is left of the ball's speed) and sideways.
  void plan(int b) {
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x) {
        const MZINTEGER k = SPOT[x][y];
        if ((k >= 16 && k <= 26 && k != 18 && k != 19) || (k >= 103 && k <= 113) || (k >= 1001 && k <= 1012) ||
            (k >= 27 && k <= 29) || (k >= 174 && k <= 176 && (REDKEY + GREENKEY + BLUEKEY) > 0))
          cells.push_back({x, y});
      }
    const double vin = BALLYV[b];
    double tx = std::uniform_real_distribution<double>(20, 620)(rng_), ty = 10;
    if (!cells.empty() && std::uniform_int_distribution<int>(0, 4)(rng_) != 0) {
      auto [cx, cy] = cells[std::uniform_int_distribution<size_t>(0, cells.size() - 1)(rng_)];
      tx = cx * 40 + 20;
      ty = cy * 20 + 20;
    }
    const double meet_y = kRest - 2 * up_ - 12;
    const double rise = std::max(40.0, meet_y - ty + 40 + std::uniform_real_distribution<double>(0, 160)(rng_));
    const double v0 = GRAVITY > 0 ? std::sqrt(2 * GRAVITY * rise) : 9.0;
    up_ = std::clamp(2 * (v0 - vin / BALLSTICK), 0.0, 40.0);
    const double frames = GRAVITY > 0 ? v0 / GRAVITY : rise / v0;  // to the top of the flight
    const double meet_t = std::max(0.0, (kRest - (BALLY[b] + 12)) / (vin + up_));
    impact_ = fly(BALLX[b], BALLXV[b], meet_t) + 6;
    offset_ = std::uniform_real_distribution<double>(-20, 20)(rng_);
    const double want = std::clamp((tx - impact_) / std::max(8.0, frames), -9.0, 9.0);
    v_ = std::clamp(2 * (want - BALLXV[b] / 3), -30.0, 30.0);
  }

  std::mt19937 rng_;
  double x_ = 320, y_ = kRest, impact_ = 320, offset_ = 0, v_ = 0, up_ = 0;
  bool swing_ = false;
  int swing_frames_ = 0;
};

void point(int x, int y) {
  x = std::clamp(x, 0, 639);
  if (TMOUSE* mouse = MOUSE()) mouse->SETPOSITION(x, y);
  QMX = QMX0 = x;
  QMY = QMY0 = y;
}

}  // namespace

std::string AutopilotResult::summary() const {
  const int seconds = int(std::lround(frames / kFps));
  std::string s = cleared ? "cleared in " + std::to_string(seconds) + " s"
                          : std::to_string(int(cleared_share() * 100)) + "% cleared in " + std::to_string(seconds) +
                                " s, " + std::to_string(left) + " of " + std::to_string(to_do) + " left";
  s += ", " + std::to_string(balls_lost) + " balls lost";
  if (keys_caught) s += ", " + std::to_string(keys_caught) + " keys caught";
  return s;
}

AutopilotResult autopilot_play(const std::string& path, const std::string& file, int level, int max_frames,
                               unsigned seed) {
  AutopilotResult r;
  GAMELEVELMODE = 0;
  LEVEL = level;
  MAPPATH = MZSTRING(path);
  MAPFILENAME = MZSTRING(file);
  MAPFILENAME2 = MZSTRING();
  FORCEBONUSROUND = 0;
  BALLS = 9;
  start_level();
  reload_playfield();
  COUNTLEFT();
  r.to_do = to_do();
  Pilot pilot(seed);
  IQUIT = 0;
  for (r.frames = 0; r.frames < max_frames && to_do() > 0 && IQUIT == 0; ++r.frames) {
    // The ball on the paddle is thrown straight away, a little to one side: once
    // a frame has put it there (before the level's first frame it has no place yet).
    for (int b = 0; b <= BALLMAX; ++b)
      if (r.frames > 0 && live(b) && BALLHELD[b] == 1) {
        BALLHELD[b] = 0;
        BALLYV[b] = -12.0;
        BALLXV[b] = (r.frames / 7 % 2 ? 2.5 : -2.5) + (r.frames % 5) * 0.3;
      }
    bool flying = false;
    for (int b = 0; b <= BALLMAX; ++b) flying = flying || (live(b) && BALLHELD[b] == 0);
    INVINCIBLEPADDLE = 1;
    BALLS = 9;
    int px = 320, py = 458;
    pilot.steer(px, py);
    point(px, py);
    const int keys = int(REDKEY + GREENKEY + BLUEKEY);
    game_frame();
    if (std::getenv("AUTOPILOT_TRACE") && r.frames < std::atoi(std::getenv("AUTOPILOT_TRACE")))
      std::fprintf(stderr, "%d ball %.1f,%.1f v %.2f,%.2f held %d paddle %d,%d left %d\n", r.frames, BALLX[0], BALLY[0],
                   BALLXV[0], BALLYV[0], int(BALLHELD[0]), int(PADDLEX), int(PADDLEY), to_do());
    const int keys_now = int(REDKEY + GREENKEY + BLUEKEY);
    if (keys_now > keys) r.keys_caught += keys_now - keys;
    bool still = false;
    for (int b = 0; b <= BALLMAX; ++b) still = still || (live(b) && BALLHELD[b] == 0);
    if (flying && !still) ++r.balls_lost;
  }
  r.left = to_do();
  r.cleared = r.left == 0;
  return r;
}

}  // namespace content
