// The game's screen-mode hooks: the video flags, the switch between window and full screen, and the re-open in the game's mode.
#pragma once

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8types.h"

constexpr MZINTEGER GAME_VIDFLAGS = VIDEO_GAME_FULLSCREEN;
constexpr MZINTEGER GAME_WINDOWFLAG = VIDEO_DIRECTX_WINDOW;  // a window, not full screen

// What opens the screen (OPENGRAPHICS; a test gives one that refuses a mode).
using ScreenOpener = MZRESULT (*)(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER BPP, MZINTEGER FLAGS);
extern ScreenOpener SCREENOPENER;

// RESX, RESY, BPP := 640, 480, 32; VIDFLAGS for FULLSCREEN.
void SETVIDFLAGS();
// N 1 switches between window and full screen, 0 re-opens the current mode. A
// mode that cannot be opened is given up: the previous one is opened again.
// True when the asked mode is open.
bool TOGGLEFULLSCREEN(MZINTEGER N);
// The F4 hook: switch, save the settings, ask every loop to rebuild.
void TOGGLEFULLSCREENPROC();
// The toolkit's re-open hook: the current mode again and the game's graphics.
void SETSCREENMODE2();
// Opens the screen at start-up: the configured mode, a window when full screen
// is refused; false when neither opens.
bool open_game_screen();
