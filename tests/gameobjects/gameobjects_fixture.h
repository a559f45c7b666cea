// Shared set-up of the object-rule tests: a screen and sound on the null backend, the game units reset, a fixed seed, and the sound slots played.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "brellies/files/bconfig.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/core/bkinds.h"
#include "brellies/objects/bobjects.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/rules/btiles.h"
#include "brellies/objects/bducks.h"
#include "tests/support/object_slots.h"
#include "brellies/objects/bfloaters.h"
#include "brellies/files/blevelfile.h"
#include "brellies/objects/bobjpass.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/rules/bscore.h"
#include "brellies/objects/bships.h"
#include "brellies/objects/bshots.h"
#include "brellies/files/bsprites.h"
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
    for (MZINTEGER slot = 1; slot <= 21; ++slot) {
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

  // Sprite KIND as a W x H block of one colour, its opaque box the whole image
  // unless given; black stays transparent as in the loaded table.
  static void put_sprite(MZINTEGER kind, int w, int h, int x1 = 0, int y1 = 0, int x2 = -1, int y2 = -1,
                         TCOLOUR colour = 0) {
    delete SPRITEP[kind];
    TIMAGE* img = new TIMAGE(w, h);
    img->TRANSPARENT = QBLACK;
    img->SETFLAG(IMAGE_TRANSPARENT, true);
    if (w > 0 && h > 0) img->CLS(colour ? colour : img->RGB(200, 100 + kind % 100, 50));
    SPRITEP[kind] = img;
    SPRITEW[kind] = uint8_t(w);
    SPRITEH[kind] = uint8_t(h);
    SPRITEX1[kind] = x1;
    SPRITEY1[kind] = y1;
    SPRITEX2[kind] = x2 < 0 ? w - 1 : x2;
    SPRITEY2[kind] = y2 < 0 ? h - 1 : y2;
  }
  // Every sprite of the given kinds at one size.
  static void put_sprites(MZINTEGER first, MZINTEGER last, int w, int h) {
    for (MZINTEGER k = first; k <= last; ++k) put_sprite(k, w, h);
  }
  // One live object of KIND in slot N at (X, Y), every other field cleared.
  static void place(MZINTEGER n, double kind, double x, double y, double xv = 0, double yv = 0) {
    place_object(n, kind, x, y, xv, yv);
  }
  // Whether VIDEO123 shows anything but black inside the rectangle.
  static bool drawn_at(int x1, int y1, int x2, int y2) {
    for (int y = std::max(y1, 0); y <= std::min(y2, 479); ++y)
      for (int x = std::max(x1, 0); x <= std::min(x2, 639); ++x)
        if (VIDEO123->GETPIXEL(x, y) != QBLACK) return true;
    return false;
  }
  static void clear_screen() { VIDEO123->CLS(QBLACK); }

  // Seeds the generator so that the next draws RANDOM(n) give the listed values, in order.
  static void script_draws(const std::vector<std::pair<MZINTEGER, MZINTEGER>>& draws) {
    for (uint32_t seed = 1; seed != 0; ++seed) {
      RANDSEED = seed;
      bool ok = true;
      for (auto [n, v] : draws) ok = ok && RANDOM(n) == v;
      if (ok) {
        RANDSEED = seed;
        return;
      }
    }
    ADD_FAILURE() << "no seed gives the draws";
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
