// A recorded game of random levels replayed headless twice: both runs end in the same state.
#include <cstdint>
#include <filesystem>
#include <string>

#include "brellies/play/bbonustext.h"
#include "brellies/play/blaunch.h"
#include "brellies/core/bmodes.h"
#include "brellies/files/bplayer.h"
#include "brellies/rules/bscore.h"
#include "brellies/play/bsweep.h"
#include "quelso2/qrandom.h"
#include "tests/gameplay/play_fixture.h"

using namespace gameplay;

namespace {

class Replay : public Play {
 protected:
  // Level NAME: solid tiles hiding pickups in rows 3 and 5, and COUNTED blocks in row 12.
  void level(const std::string& name, int counted, int pickup) const {
    std::string b(1, '\0');
    auto be32 = [&b](int32_t v) {
      for (int shift = 24; shift >= 0; shift -= 8) b.push_back(char(uint32_t(v) >> shift));
    };
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool solid = (y == 3 || y == 5) && x % 2 == 0;
        be32(solid ? 18 : (y == 12 && x < counted ? 1001 + x : 0));
        be32(solid && x % 4 == 0 ? pickup : 0);
        be32(solid ? 1 : 0);
        be32(0);
      }
    for (std::string s : {std::string("sea.jpg"), std::string("\\data\\Brellies\\images\\")}) {
      be32(int32_t(s.size()));
      b += s;
    }
    home_.write("data/Brellies/levels/" + name, b);
  }

  // The recorded input: the paddle swept to and fro, jerked up now and then, Enter
  // every second (to pass the results), and Esc near the end.
  static std::string recording(int frames) {
    std::string s;
    for (int f = 1; f <= frames; ++f) {
      const int x = 20 + (f * 7) % 170;  // inside the hoop round's box too
      const int y = f % 20 < 3 ? 440 - 40 * (f % 20) : 440;
      s += "frame " + std::to_string(f) + "\nMouseMove x=" + std::to_string(x) + " y=" + std::to_string(y) + "\n";
      if (f % 30 == 0) s += "KeyDown vk=13 scan=0x1C ch=13\nChar ch=13\nKeyUp vk=13 scan=0x1C\n";
      if (f == frames - 100 || f == frames - 50 || f == frames - 5) s += "KeyDown vk=27 scan=0x01 ch=27\nChar ch=27\nKeyUp vk=27 scan=0x01\n";
    }
    return s;
  }

  struct EndState {
    int64_t quickscore;
    MZINTEGER balls, levelmode, levels_started;
    uint32_t seed;
    uint64_t picture;
    long long frames;
    bool operator==(const EndState&) const = default;
  };

  EndState play_once() {
    gameprogram::reset_all_units();
    platform::null::reset();
    platform::null::set_time(100.0);
    MAINDIR = MZSTRING(home_.internal());
    std::filesystem::remove(host("data/Brellies/acfg.cfg"));
    std::string arg0 = "brellies";
    char* argv[] = {arg0.data(), nullptr};
    program_startup(1, argv);
    responder.plug();
    for (int i = 0; i < 4; ++i) responder.answer(999);  // a closed window ends the game
    RANDSEED = 777;
    EXPECT_TRUE(platform::null::load_script_text(recording(3000)));
    GAMELEVELMODE = MODE_RANDOM_LEVELS;
    BALLS = 1;  // two throws in each hoop round
    MZINTEGER levels = 0;
    // The flow's way through random levels, until the program ends.
    try {
      start_level();
      levels = 1;
      reload_playfield();
      for (int f = 0; f < 6000 && IQUIT != 1; ++f) {
        switch (game_frame()) {
          case FrameOutcome::NextLevel:
            start_level();
            ++levels;
            reload_playfield();
            break;
          case FrameOutcome::Redraw:
          case FrameOutcome::Reload: reload_playfield(); break;
          default: break;
        }
      }
    } catch (const gameprogram::ProgramEnded&) {
    }
    uint64_t hash = 1469598103934665603ull;
    for (MZINTEGER y = 0; y < VIDEO123->MYHEIGHT; y += 3)
      for (MZINTEGER x = 0; x < VIDEO123->MYWIDTH; x += 3) hash = (hash ^ VIDEO123->GETPIXEL(x, y)) * 1099511628211ull;
    return {QUICKSCORE, BALLS, LEVELMODE, levels, RANDSEED, hash, platform::null::frame_count()};
  }
};

}  // namespace

TEST_F(Replay, ARecordedGameOfSeveralLevelsEndsTheSameTwice) {
  level("a.qlev", 0, 85);
  level("b.qlev", 0, 97);
  level("c.qlev", 3, 85);
  const EndState first = play_once();
  EXPECT_GE(first.levels_started, 3) << "several levels played";
  EXPECT_GT(first.quickscore, 0);
  const EndState second = play_once();
  EXPECT_TRUE(first == second) << "score " << first.quickscore << " / " << second.quickscore << ", levels "
                               << first.levels_started << " / " << second.levels_started << ", frames "
                               << first.frames << " / " << second.frames;
}
