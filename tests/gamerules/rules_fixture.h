// Shared set-up of the game-rule tests: the toolkit started headless on the null backend's 640 x 480 screen with its virtual clock, the game units reset and a fixed random seed.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "brellies/rules/bblocks.h"
#include "brellies/files/bconfig.h"
#include "brellies/files/blevelfile.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/objects/bobjects.h"
#include "brellies/play/bsweep.h"
#include "brellies/rules/btiles.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "quelso2/qrandom.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/data_tree.h"
#include "tests/support/null_backend.h"
#include "tests/support/toolkit_start.h"

namespace gamerules {

// A sound the rules played: slot and volume.
using Sound = std::pair<MZINTEGER, MZINTEGER>;
inline std::vector<Sound>& sounds() {
  static std::vector<Sound> played;
  return played;
}

// What the pool holds: dust particles, debris pieces and the kinds of the other objects.
struct Made {
  int dust = 0, debris = 0;
  std::vector<MZINTEGER> objects;
};
inline Made made() {
  Made m;
  for (MZINTEGER n = 0; n <= BITMAX; ++n) {
    if (!bit_live(n)) continue;
    if (BITTYPE[n] == 1)
      ++m.dust;
    else if (BITTYPE[n] == 2)
      ++m.debris;
    else
      m.objects.push_back(bit_kind(n));
  }
  return m;
}
// The kind of the first live object of the given type (0 object, 1 dust, 2 debris); -1 when none.
inline MZINTEGER first_kind(MZINTEGER type) {
  for (MZINTEGER n = 0; n <= BITMAX; ++n)
    if (bit_live(n) && BITTYPE[n] == type) return bit_kind(n);
  return -1;
}

// Clears the play area and the cells around it in all four layers.
inline void clear_grid() {
  for (int x = TLEVELLAYER::MINX; x <= TLEVELLAYER::MAXX; ++x)
    for (int y = TLEVELLAYER::MINY; y <= TLEVELLAYER::MAXY; ++y) SPOT[x][y] = SPOT2[x][y] = SPOT3[x][y] = SPOT4[x][y] = 0;
}

// The program end that a missing or damaged sheet asks for, caught.
struct ProgramEnd {
  int code;
};

class Rules : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_null_backend());
    platform::null::reset();
    platform::set_exit_hook([](int code) { throw ProgramEnd{code}; });
    quelso2_reset();
    mz8suite_reset();
    brellies_reset();
    // The toolkit loads its fonts, sounds and images from the generated data tree.
    ASSERT_TRUE(open_toolkit_window(data_tree_internal()));
    INITQUELSO();
    platform::null::set_time(100.0);
    RANDSEED = 12345;
    sounds().clear();
    rule_sound_hook = [](MZINTEGER slot, MZINTEGER vol) { sounds().push_back({slot, vol}); };
    clear_objects();
    clear_grid();
    make_rule_timers();
    quiet();
  }
  // Long enough since every rule timer's last restart.
  static void quiet() { advance(1.0); }
  void TearDown() override {
    clear_grid();
    brellies_reset();
    quelso2_reset();
    mz8suite_reset();
    platform::null::reset();
    platform::set_exit_hook(nullptr);
  }
  // Moves the virtual clock on from where it is.
  static void advance(double seconds) { platform::null::set_time(platform::seconds() + seconds); }
};

}  // namespace gamerules
