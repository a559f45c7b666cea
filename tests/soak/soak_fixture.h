// Random play on the null backend: seeded mouse, key and window input delivered frame by frame
// into a screen of the game until a frame budget runs out; afterwards every error window met is
// examined, what the desktop was asked to open is checked and the data files are read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "tests/gameprogram/program_fixture.h"

namespace soak {

namespace fs = std::filesystem;

// The frames each soak runs: BRELLIES_SOAK_FRAMES, else a short run when BRELLIES_CI is set, else
// BRELLIES_SOAK_DEFAULT_FRAMES (which CTest sets, for a run that fits its bound on processor time),
// else the long one. The variables are read as decimal or 0x-hexadecimal numbers; a text that is
// none (junk after it, a sign, out of range) throws, failing the test with its name and text.
constexpr long long kLongRun = 100000, kCiRun = 500;
long long frame_budget();
// The seed: BRELLIES_SOAK_SEED, else fixed per test under BRELLIES_CI (so a CI run can be
// repeated), else a fresh one.
uint64_t soak_seed(const std::string& test_name);

// How often each kind of input comes, per frame.
struct Profile {
  double move = 0.35;     // a pointer move (with the buttons held)
  double jerk = 0.05;     // of the moves: a fast sweep across the screen
  double press = 0.06;    // a mouse button pressed (released a few frames later)
  double wheel = 0.01;
  double key = 0.05;      // a key of the key table
  double typing = 0.03;   // a printable character typed (letters, digits, signs, high bytes)
  double window = 0.002;  // a window event (focus, minimise, move, expose, display change)
  double close = 0.0002;  // a close request
  // The area the pointer goes to (client coordinates, inclusive); a few moves leave it.
  int x0 = 0, y0 = 0, x1 = 639, y1 = 479;
};

// Seeded input, delivered at each frame presented.
class RandomInput {
 public:
  RandomInput(uint64_t seed, const Profile& profile) : rng_(seed), p_(profile) {}
  void set_profile(const Profile& profile) { p_ = profile; }
  // Delivers the events of frame N: the releases due, then new input.
  void frame(long long n);
  // Releases every held key and button now (before a new screen starts).
  void release_all(long long n);
  // Delivers every planned event now: a minimised window presents no frames, so its restore
  // comes while the program waits for it.
  void flush();

 private:
  struct Due {
    long long frame;
    platform::Event event;
  };
  bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  void frame_due(long long n);
  void generate(long long n);
  void deliver(const platform::Event& e);
  void later(long long frame, const platform::Event& e) { due_.push_back({frame, e}); }
  void move(long long n);
  void press(long long n);
  void key(long long n);
  void type(long long n);
  void window(long long n);

  std::mt19937_64 rng_;
  Profile p_;
  int x_ = 320, y_ = 240, buttons_ = 0;
  std::vector<Due> due_;
  std::set<int> keys_held_;
};

// Frames a screen has to end in once the budget is spent.
constexpr long long kLeaveFrames = 3000;

// One error window met: where it came from and its text.
struct ErrorWindow {
  std::string kind;  // "runtime error", "release error", "message box"
  std::string text;
};

class Soak : public gameprogram::GameProgram {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Copies the generated data tree (data\ whole, so nothing the game writes reaches the build
  // folder; fonts\ linked) under the program folder, with one stored player.
  void make_program_folder();
  // A player file NAME.qpla with the password PASSWORD and entry level ENTRY; the settings
  // name it the last player.
  void store_player(const std::string& name, const std::string& password, int64_t entry);

  // Runs rounds until the budget is spent: each round resets the units and calls ROUND, which
  // runs one start of the program (program_main, or program_startup and a screen loop that
  // returns once leaving()); once the budget is spent the screen gets close requests and Esc
  // until the program ends or ROUND returns. A round that ends early is followed by another,
  // with the data files checked after each. FRAMES limits the rounds' total (default: the budget).
  void soak(const Profile& profile, const std::function<void()>& round, long long frames = -1);
  // The program's start-up with ARGS as its command line, the error hooks in place.
  void startup(const std::vector<std::string>& args = {});
  // program_main with ARGS.
  void run_program_main(const std::vector<std::string>& args = {});
  // The round's budget is spent: a screen loop of ROUND returns when it sees this.
  bool leaving() const { return platform::null::frame_count() >= round_left_; }
  // The seed and how to replay it, for failure messages.
  std::string replay() const;

  // The error windows met so far; those not allowed fail the test at the end.
  std::vector<ErrorWindow> errors;
  // Extra targets the desktop opener may be asked to open in this test.
  std::set<std::string> allowed_targets;
  // Every target asked of the opener, over all rounds.
  std::vector<std::string> opened;
  long long frames_run = 0;
  int rounds = 0;
  int program_ends = 0;

 private:
  void check_data_files();
  void collect_round_records();
  void examine();

  uint64_t seed_ = 0;
  long long budget_ = 0, round_left_ = 0;
  std::unique_ptr<RandomInput> input_;
};

}  // namespace soak
