// The toolkit's start-up as the game runs it, for fixtures that need a started toolkit.
#pragma once

#include <gtest/gtest.h>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "quelso2/quelso2.h"

// The flags the game opens with in a window.
constexpr MZINTEGER kWindowedFlags = VIDEO_GAME_WINDOWED;

// The toolkit's units started and the shell made with FOLDER as the program folder; a close
// only records a request. The screen is not open yet.
inline void start_toolkit_shell(MZSTRING folder) {
  MAINDIR = folder;
  QUELSO2_INIT();
  WINSHELL("Brellies");
  DONT_CLOSE = true;
}

// start_toolkit_shell, then the 640 x 480 x 32 screen opened in a window. INITQUELSO is left to
// the caller, which may look at the screen before it.
inline ::testing::AssertionResult open_toolkit_window(MZSTRING folder) {
  RESX = 640;
  RESY = 480;
  BPP = 32;
  start_toolkit_shell(folder);
  if (OPENGRAPHICS(640, 480, 32, kWindowedFlags) != MZ_OK)
    return ::testing::AssertionFailure() << "the screen did not open";
  return ::testing::AssertionSuccess();
}
