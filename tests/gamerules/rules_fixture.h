// Shared set-up of the game-rule tests: the toolkit started headless on the null backend's 640 x 480 screen with its virtual clock, the game units reset and a fixed random seed.
#pragma once

#include <gtest/gtest.h>

#include "brellies/bconfig.h"
#include "brellies/bgameglobals.h"
#include "brellies/bplaystate.h"
#include "brellies/breset.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/mz8win32.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "quelso2/qrandom.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/null_backend.h"

namespace gamerules {

class Rules : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_null_backend());
    platform::null::reset();
    quelso2_reset();
    mz8suite_reset();
    brellies_reset();
    QUELSO2_INIT();
    RESX = 640;
    RESY = 480;
    BPP = 32;
    WINSHELL("Brellies");
    DONT_CLOSE = true;
    ASSERT_EQ(OPENGRAPHICS(640, 480, 32, 0x50003000), MZ_OK);
    INITQUELSO();
    platform::null::set_time(100.0);
    RANDSEED = 12345;
  }
  void TearDown() override {
    brellies_reset();
    quelso2_reset();
    mz8suite_reset();
    platform::null::reset();
  }
  // Moves the virtual clock on from where it is.
  static void advance(double seconds) { platform::null::set_time(platform::seconds() + seconds); }
};

}  // namespace gamerules
