// The main of every test program: makes it run headless when started directly, as under CTest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/null/null_controls.h"

int main(int argc, char** argv) {
  // The null backend and SDL's dummy drivers, unless the caller chose otherwise;
  // a test that needs another backend sets its own choice in a child process.
  ::setenv("BRELLIES_PLATFORM", "null", 0);
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::null::read_frames(true);  // tests look at what was presented
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
