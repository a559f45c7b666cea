// Shared set-up of the object-rule tests: a screen and sound on the null backend, the game units reset, a fixed seed, and the sound slots played.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "brellies/bconfig.h"
#include "brellies/bgameglobals.h"
#include "brellies/bobjects.h"
#include "brellies/bplay_standins.h"
#include "brellies/breset.h"
#include "brellies/bscore.h"
#include "mz8suite/mz8timer.h"
#include "quelso2/qrandom.h"
#include "tests/sound/wav_fixture.h"
#include "tests/tkres/tkres_fixture.h"

namespace gameobjects {

// A sound slot played, with its volume in percent.
struct Played {
  MZINTEGER slot, vol;
  bool operator==(const Played&) const = default;
};

class GameObjects : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    open_screen();
    brellies_reset();
    RANDSEED = 12345;
    platform::null::set_time(now_);
    ASSERT_EQ(OPENSOUND(), MZ_OK);
    wavfix::WavLayout s;
    s.samples = wavfix::pcm16(std::vector<int16_t>(200, 8000));
    write("tone.wav", wavfix::build(s));
    // Each slot the rules play gets a sound; one play of each tells its voice.
    for (MZINTEGER slot : {1, 2, 5, 6, 7, 9, 15, 16, DUCKSOUND}) {
      LOADSOUND(slot, MZSTRING(home_.internal()) + "tone.wav");
      PLAYSOUND(slot, 100);
      voices_[platform::null::played_sounds().back().voice] = slot;
    }
    mark_ = platform::null::played_sounds().size();
  }
  void TearDown() override {
    brellies_reset();
    ToolkitTest::TearDown();
  }

  // Moves the virtual clock on.
  void advance(double seconds) {
    now_ += seconds;
    platform::null::set_time(now_);
  }

  // The slots played since the last call (or the set-up). Volumes are not
  // recorded by the backend, so vol is left 0.
  std::vector<MZINTEGER> sounds() {
    std::vector<MZINTEGER> out;
    const auto& played = platform::null::played_sounds();
    for (size_t i = mark_; i < played.size(); ++i) out.push_back(voices_.at(played[i].voice));
    mark_ = played.size();
    return out;
  }

  // Slots holding a live object, and the live slots of a kind.
  static std::vector<MZINTEGER> live_slots() {
    std::vector<MZINTEGER> out;
    for (MZINTEGER n = 0; n <= BITMAX; ++n)
      if (bit_live(n)) out.push_back(n);
    return out;
  }
  static std::vector<MZINTEGER> slots_of(MZINTEGER kind) {
    std::vector<MZINTEGER> out;
    for (MZINTEGER n = 0; n <= BITMAX; ++n)
      if (bit_live(n) && bit_kind(n) == kind) out.push_back(n);
    return out;
  }
  // Fills every slot with a live object of kind 20 and BITTYPE 0.
  static void fill_pool() {
    for (MZINTEGER n = 0; n <= BITMAX; ++n) {
      BITX[n] = 1;
      BITY[n] = 1;
      BITZ[n] = 20;
      BITTYPE[n] = 0;
    }
  }

 private:
  std::map<int, MZINTEGER> voices_;
  size_t mark_ = 0;
  double now_ = 100.0;
};

}  // namespace gameobjects
