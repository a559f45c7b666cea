// The extra games' rules on the null backend: sounds and sprites of the object tests, a game set up in a mode, and seeds that give chosen random draws.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "brellies/play/bextragames.h"
#include "brellies/core/bmodes.h"
#include "tests/gameextras/typed_keys.h"
#include "tests/gameobjects/gameobjects_fixture.h"

namespace gameextras {

// A live object of the pool: its kind and place.
struct Made {
  MZINTEGER kind;
  double x, y;
  bool operator==(const Made&) const = default;
};

class Extras : public gameobjects::GameObjects {
 protected:
  void SetUp() override {
    GameObjects::SetUp();
    put_sprites(KIND_SHIPS2_FIRST, KIND_SHIPS2_LAST, 20, 16);
    put_sprites(KIND_SHIPS3_FIRST, KIND_SHIPS3_LAST, 24, 24);
    put_sprite(KIND_SHIP, 30, 20);
    put_sprites(KIND_DUCK_ROW1, KIND_DUCK_SHOT_LAST, 30, 26);
    put_sprites(KIND_PICKUP_FIRST, KIND_PICKUP_LAST, 14, 14);
    start(MODE_ENEMY_INVASION, 5, 1);
  }
  // An extra game of MODE just set up, as the level menu and the flow leave it.
  static void start(MZINTEGER mode, MZINTEGER speed, MZINTEGER difficulty) {
    clear_objects();
    GAMELEVELMODE = mode;
    SHIPGAMESPEED = speed;
    SHIPDIFFICULTY = difficulty;
    GAMELEFT = GAMELEFTSTART;
    SHIPSPEED = 100;
    FREEZEMODE = RAPIDMODE = 0;
    GAMESHIPMODE = 0;
    start_extra_game();
  }
  // Moves the virtual clock on from where the set-up's reads left it.
  static void advance(double seconds) { platform::null::set_time(platform::seconds() + seconds); }
  // Seeds the generator so that the next draws RANDOM(n) give the listed
  // values: the first draw's outcomes are a range of generator states, which
  // are searched for one that gives the rest.
  static bool seed_draws(const std::vector<std::pair<MZINTEGER, MZINTEGER>>& draws) {
    const auto [n, v] = draws.front();
    const uint64_t lo = (uint64_t(v) << 32) / uint64_t(n) + ((uint64_t(v) << 32) % uint64_t(n) != 0);
    const uint64_t hi = (uint64_t(v + 1) << 32) / uint64_t(n) + ((uint64_t(v + 1) << 32) % uint64_t(n) != 0);
    uint32_t inverse = 134775813u;  // of the generator's multiplier, by Newton's steps
    for (int i = 0; i < 5; ++i) inverse *= 2u - 134775813u * inverse;
    for (uint64_t s = lo; s < hi; ++s) {
      RANDSEED = uint32_t(s);
      bool ok = true;
      for (size_t i = 1; i < draws.size() && ok; ++i) ok = RANDOM(draws[i].first) == draws[i].second;
      if (ok) {
        RANDSEED = (uint32_t(s) - 1u) * inverse;
        return true;
      }
    }
    return false;
  }
  // The live objects of the pool, by slot.
  static std::vector<Made> made() {
    std::vector<Made> out;
    for (MZINTEGER n : live_slots()) out.push_back({bit_kind(n), BITX[n], BITY[n]});
    return out;
  }
};

}  // namespace gameextras
