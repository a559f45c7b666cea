// One-colour traffic lights and brown switches blasted in one frame: each one's own heat response, one explosion each, the sweep's sound once.
#include <map>
#include <utility>
#include <vector>

#include "brellies/program/bflow.h"
#include "brellies/play/bframe.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/files/blevelfile.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bobjects.h"
#include "brellies/program/bprogram.h"
#include "quelso2/qsound.h"
#include "tests/gameprogram/program_fixture.h"

using namespace gameprogram;

namespace {

class Lights : public GameProgram {
 protected:
  void SetUp() override {
    GameProgram::SetUp();
    start_toolkit();
    make_program_timers();
    load_game_sounds();
    SOUNDOPTION = 1;
    // One play of each slot tells its voice.
    for (const GameSound& s : game_sounds()) {
      PLAYSOUND(s.slot, 100);
      voices_[platform::null::played_sounds().back().voice] = s.slot;
    }
    GAMELEVELMODE = MODE_CUSTOM_LEVEL;
    MAPPATH = MAINDIR + "data\\Brellies\\levels\\";
    MAPFILENAME = "none.qlev";
    start_level();
    reload_playfield();
    sync_clock();
  }
  // The slots played since the last call.
  std::vector<MZINTEGER> sounds() {
    std::vector<MZINTEGER> out;
    const auto& played = platform::null::played_sounds();
    for (size_t i = mark_; i < played.size(); ++i) out.push_back(voices_.count(played[i].voice) ? voices_[played[i].voice] : -1);
    mark_ = played.size();
    return out;
  }
  static std::vector<std::pair<MZINTEGER, MZINTEGER>> live_of(MZINTEGER kind) {
    std::vector<std::pair<MZINTEGER, MZINTEGER>> out;
    for (MZINTEGER n = 0; n <= BITMAX; ++n)
      if (bit_live(n) && bit_kind(n) == kind) out.emplace_back(MZINTEGER(BITX[n]), MZINTEGER(BITY[n]));
    return out;
  }
  std::map<int, MZINTEGER> voices_;
  size_t mark_ = 0;
};

}  // namespace

TEST_F(Lights, OneColourVanishesInOneFrame) {
  struct Case {
    const char* what;
    MZINTEGER kinds[3];  // at (2, 4), (5, 4), (9, 6)
    bool blasted;
  };
  const Case cases[] = {{"all red", {22, 22, 22}, true},
                        {"all blue", {24, 24, 24}, true},
                        {"mixed", {22, 23, 22}, false},
                        {"switches all one", {112, 112, 112}, true},
                        {"switches mixed", {111, 113, 113}, false}};
  const MZINTEGER cells[3][2] = {{2, 4}, {5, 4}, {9, 6}};
  for (const Case& c : cases) {
    clear_objects();
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 15; ++y) SPOT[x][y] = SPOT2[x][y] = SPOT3[x][y] = SPOT4[x][y] = 0;
    SPOT[0][0] = 1001;  // the level goes on
    for (int i = 0; i < 3; ++i) SPOT[cells[i][0]][cells[i][1]] = c.kinds[i];
    SPOT2[5][4] = 87;  // a hidden pickup under the middle one
    SPOT3[5][4] = 1;
    COUNTLEFT();  // the previous frame's recount
    sounds();
    sweep_lights_and_switches();  // the frame's step
    int left = 0;
    for (int i = 0; i < 3; ++i) left += SPOT[cells[i][0]][cells[i][1]] != 0;
    EXPECT_EQ(left, c.blasted ? 0 : 3) << c.what;
    EXPECT_EQ(SPOT[0][0], 1001) << c.what;
    if (!c.blasted) {
      EXPECT_TRUE(live_of(73).empty()) << c.what;
      continue;
    }
    const std::vector<std::pair<MZINTEGER, MZINTEGER>> blasts = {{75, 65}, {195, 65}, {355, 105}};
    EXPECT_EQ(live_of(73), blasts) << c.what << ": one explosion over each, in grid order";
    EXPECT_EQ(live_of(87), (std::vector<std::pair<MZINTEGER, MZINTEGER>>{{200, 80}}))
        << c.what << ": the emptied cell lets its pickup fall";
    const std::vector<MZINTEGER> played = sounds();
    const bool lights = c.kinds[0] <= 24;
    // Each one's heat response (removed with a hit), then the sweep's explosion once.
    EXPECT_EQ(played, (std::vector<MZINTEGER>{12, 12, 12, 1})) << c.what;
    if (lights) {
      EXPECT_EQ(LC1, 0) << c.what << ": recounted in the same frame";
    }
  }
}
