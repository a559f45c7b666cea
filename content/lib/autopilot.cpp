// The scripted player: each frame it sets the pointer where the paddle should
// be and runs one frame of the game's own loop.
#include "content/lib/autopilot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <random>
#include <vector>

#include "brellies/program/bflow.h"
#include "brellies/play/bframe.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/core/bkinds.h"
#include "brellies/files/blevelfile.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/btilekinds.h"
#include "brellies/rules/btiles.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8win32.h"

namespace content {

namespace {

constexpr double kFps = 30.0;

int to_do() { return int(LEFT + LC1 + LC2); }

bool live(int b) { return BALLX[b] > -99; }

// A ball's place and speed.
struct Flight {
  double x, y, xv, yv;
};

// A cell the pilot wants to hit: blocks to break, lights, switches, detonators,
// cracked solid blocks, and locks it holds a key for.
bool wanted(MZINTEGER k) {
  if (tile_to_break(k)) return true;
  if ((k >= TILE_TRAFFIC_LIGHT1 && k <= TILE_TRAFFIC_LIGHT3) || (k >= TILE_BROWN_SWITCH1 && k <= TILE_BROWN_SWITCH3) ||
      (k >= TILE_DETONATOR1 && k <= TILE_DETONATOR3) || k == TILE_SOLID_DAMAGED1 || k == TILE_SOLID_DAMAGED2)
    return true;
  return (k == TILE_RED_LOCK && REDKEY > 0) || (k == TILE_GREEN_LOCK && GREENKEY > 0) ||
         (k == TILE_BLUE_LOCK && BLUEKEY > 0);
}

// One frame of flight as the game moves a ball: gravity, then the step swept in
// whole pixels against the tiles (four probes), then the walls and the ceiling.
// Returns the cell struck (x + 16 * y) or -1.
int fly_frame(Flight& f) {
  f.yv += GRAVITY;
  const int x0 = int(f.x), y0 = int(f.y);
  const double nx = f.x + f.xv, ny = f.y + f.yv;
  const int dx = int(nx) - x0, dy = int(ny) - y0;
  const int n = std::max({std::abs(dx), std::abs(dy), 1});
  f.x = nx, f.y = ny;
  static constexpr int kProbe[4][2] = {{5, 0}, {5, 11}, {0, 5}, {11, 5}};
  int hit = -1;
  for (int i = 1; i <= n && hit < 0; ++i) {
    const int bx = x0 + dx * i / n, by = y0 + dy * i / n;
    for (int p = 0; p < 4; ++p) {
      const int cx = (bx + kProbe[p][0]) / 40, cy = (by + kProbe[p][1]) / 20;
      if (cx < 0 || cy < 0 || cx > 15 || cy > 14 || SPOT[cx][cy] == 0) continue;
      hit = cx + 16 * cy;
      switch (p) {
        case 0: f.yv = std::fabs(f.yv) / TILESTICK, f.xv /= TILESTICK, f.x = bx, f.y = cy * 20 + 20; break;
        case 1: f.yv = -std::fabs(f.yv) / TILESTICK, f.xv /= TILESTICK, f.x = bx, f.y = cy * 20 - 12; break;
        case 2: f.xv = std::fabs(f.xv) / TILESTICK, f.yv /= TILESTICK, f.x = cx * 40 + 40, f.y = by; break;
        default: f.xv = -std::fabs(f.xv) / TILESTICK, f.yv /= TILESTICK, f.x = cx * 40 - 12, f.y = by; break;
      }
      break;
    }
  }
  if (f.x > 627) f.xv = -std::fabs(f.xv), f.x = 627;
  if (f.x < 0) f.xv = std::fabs(f.xv), f.x = 0;
  if (f.y < 0) f.yv = std::fabs(f.yv / TILESTICK), f.y = 0;
  return hit;
}

// The first wanted cell a ball leaving the paddle this way strikes, after at
// most two bounces off other tiles, before it comes back down; or -1.
int first_wanted(Flight f) {
  for (int t = 0, bounces = 0; t < 240; ++t) {
    const int hit = fly_frame(f);
    if (hit >= 0) {
      if (wanted(SPOT[hit % 16][hit / 16])) return hit;
      if (++bounces > 2) return -1;
    }
    if (f.yv > 0 && f.y > 430) return -1;
  }
  return -1;
}

class Pilot {
 public:
  explicit Pilot(unsigned seed) : rng_(seed) {}

  // Where the pointer goes this frame.
  void steer(int& px, int& py) {
    const int b = next_ball();
    if (b < 0) {
      swing_ = -1;
      px = x_, py = y_ = kRest;
      return;
    }
    if (swing_ >= 0) {
      // The swing: fixed steps up and sideways, so the paddle's motion at the
      // hit is exactly what was planned; it ends once the ball goes up.
      if (BALLYV[b] < 0 || b != ball_ || swing_ > 6) {
        swing_ = -1;
      } else {
        ++swing_;
        x_ += dx_;
        y_ = std::max(kTop, y_ - up_);
        px = x_, py = y_;
        return;
      }
    }
    y_ = std::min(kRest, y_ + 25);  // back down, clear of the ball going up
    Meet m = BALLYV[b] > 0.3 ? meet(b, up_) : Meet{};
    if (fetch_key(m.ok ? m.frames : 1e9)) {
      px = x_, py = y_;
      return;
    }
    if (!m.ok) {
      // Going up, or a tile on its way down: under the ball.
      planned_ = false;
      x_ = int(BALLX[b]) + 6;
      px = x_, py = y_;
      return;
    }
    if (!planned_ || ball_ != b || std::abs(m.x - meet_x_) > 12) {
      plan(b);
      planned_ = true;
      ball_ = b;
      m = meet(b, up_);
      meet_x_ = m.x;
      if (!m.ok) return steer(px, py);
    }
    // Ready where the swing starts, moving already by its sideways step, so
    // that the paddle's last frames before the hit all move alike.
    x_ = int(m.x) + 6 + offset_ - dx_ * (m.frames - 1);
    if (m.start == 0) {
      swing_ = 1;
      y_ = kRest - up_;
    }
    px = x_, py = y_;
  }

 private:
  static constexpr int kRest = 458, kTop = 322, kSwing = 3;

  // Where and when the ball meets the paddle if the paddle rises UP a frame
  // from rest for the last kSwing frames: the frames from now to the meeting
  // (1 = the next frame), the frame the swing starts (0 = this one), and the
  // ball's place and speed there.
  struct Meet {
    bool ok = false;
    int frames = 0, start = 0;
    double x = 0, y = 0, xv = 0, yv = 0;
  };
  static Meet meet(int b, int up) {
    Flight f{BALLX[b], BALLY[b], BALLXV[b], BALLYV[b]};
    const int top = std::max(kTop, kRest - up * kSwing);
    for (int t = 1; t < 300; ++t) {
      if (fly_frame(f) >= 0) return {};
      if (f.y + 11 > top) {
        Meet m;
        m.ok = true;
        m.frames = t;
        m.start = std::max(0, t - kSwing);
        m.x = f.x, m.y = f.y, m.xv = f.xv, m.yv = f.yv;
        return m;
      }
    }
    return {};
  }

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
      if (!((kind >= KIND_RED_KEY && kind <= KIND_BLUE_KEY) || kind == KIND_EXTRA_LIFE)) continue;
      const double tk = (kRest - 14 - BITY[i]) / 2.0;
      if (tk >= -4 && tk < 8 && t_ball > tk + 3) {
        x_ = int(BITX[i]) + 20;
        return true;
      }
    }
    return false;
  }

  // The next hit: for each rise of the paddle and sideways step, the ball's
  // way from the paddle (it leaves with the paddle's motion, half its step a
  // frame, added to what the bounce leaves of its own speed) is followed to
  // the first cell it strikes. A cell reached in that way is chosen at random
  // (each cell alike, so the last ones are sought as much as the many), and the
  // motion that reaches it with the most room around it is taken.
  void plan(int b) {
    struct Try {
      int up, dx, cell;
    };
    std::vector<Try> tries;
    std::vector<int> cells;
    for (int up = 0; up <= 34; up += 2) {
      const Meet m = meet(b, up);
      if (!m.ok) continue;
      const int at_meet = int(m.x) + 6;
      for (int dx = -30; dx <= 30; dx += 2) {
        const int first = at_meet - dx * kSwing;
        if (first < 0 || first > 639 || at_meet < 0 || at_meet > 639) continue;
        const double top = std::max(kTop, kRest - up * kSwing);
        Flight f{m.x, top - 12, m.xv / 3 + dx / 2.0, (m.yv > 0 ? -m.yv / BALLSTICK : 0) - up / 2.0};
        const int cell = first_wanted(f);
        tries.push_back({up, dx, cell});
        if (cell >= 0 && std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
      }
    }
    offset_ = std::uniform_int_distribution<int>(-10, 10)(rng_);
    if (cells.empty()) {
      // Nothing in reach: a random throw, which may open a way.
      up_ = std::uniform_int_distribution<int>(4, 30)(rng_) & ~1;
      dx_ = std::uniform_int_distribution<int>(-12, 12)(rng_) * 2;
      return;
    }
    const int cell = cells[std::uniform_int_distribution<size_t>(0, cells.size() - 1)(rng_)];
    auto hits = [&](int up, int dx) {
      for (const Try& t : tries)
        if (t.up == up && t.dx == dx) return t.cell == cell;
      return false;
    };
    int best = -1;
    for (const Try& t : tries) {
      if (t.cell != cell) continue;
      int room = 0;
      for (int d = 2; d <= 6 && hits(t.up, t.dx - d) && hits(t.up, t.dx + d); d += 2) ++room;
      for (int d = 2; d <= 4 && hits(t.up - d, t.dx) && hits(t.up + d, t.dx); d += 2) ++room;
      if (room > best) best = room, up_ = t.up, dx_ = t.dx;
    }
  }

  std::mt19937 rng_;
  int x_ = 320, y_ = kRest, up_ = 0, dx_ = 0, offset_ = 0, ball_ = -1, swing_ = -1;
  bool planned_ = false;
  double meet_x_ = 0;
};

void point(int x, int y) {
  x = std::clamp(x, 0, 639);
  if (TMOUSE* mouse = MOUSE()) mouse->SETPOSITION(x, y);
  QMX = QMX0 = x;
  QMY = QMY0 = y;
}

}  // namespace

int AutopilotResult::seconds() const { return int(std::lround(frames / kFps)); }

std::string AutopilotResult::summary() const {
  const int seconds = this->seconds();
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
  GAMELEVELMODE = MODE_CAMPAIGN;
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
    // A ball lost in play costs one of the balls in hand (an extra ball of a
    // Multiball costs none); the balls taken away when the level is cleared
    // cost nothing either.
    if (BALLS < 9) ++r.balls_lost;
  }
  r.left = to_do();
  r.cleared = r.left == 0;
  return r;
}

}  // namespace content
