// Shared set-up of the window-shell tests: resetting the libraries and
// starting the sdl backend under SDL's dummy drivers.
#pragma once

#include <cstdlib>

#include "mz8suite/mz8state.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"
#include "quelso2/qreset.h"

// Every toolkit and media-library unit back to its start values.
inline void reset_shell_units() {
  quelso2_reset();
  mz8suite_reset();
}

// A 640 x 480 x 32 shell named title, its window not made yet.
inline void prepare_shell(const char* title) {
  reset_shell_units();
  RESX = 640;
  RESY = 480;
  BPP = 32;
  WINSHELL(title);
}

// Restarts the platform on the sdl backend with the dummy drivers (child processes only).
inline bool start_sdl_dummy_backend() {
  platform::shutdown();
  ::setenv("BRELLIES_PLATFORM", "sdl", 1);
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  return platform::init() && platform::backend() == platform::Backend::Sdl;
}
