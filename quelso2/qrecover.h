// Screen recovery and upkeep: the display test and re-open, the back buffers refitted to the
// screen, the two screen hooks of the embedding program, minimise, clear, halt and desktop mode.
#pragma once

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"

class TIMAGE;

// Hooks the embedding program fills: the full-screen toggle (F4) and the re-open in the
// current mode. None: F4 does nothing and the re-open uses OPENGRAPHICS alone.
using QScreenHook = void (*)();
extern QScreenHook TOGGLEFULLSCREENP;
extern QScreenHook SETSCREENMODE2P;

// True when SETRESWIN found the desktop mode too small or too shallow.
extern MZBOOLEAN RESUNAVAILABLE;

// Failed display tests before the re-open; failed re-opens before the program ends.
constexpr int DISPLAY_TEST_TRIES = 31;
constexpr int REOPEN_TRIES = 50;
constexpr int RECOVERY_PAUSE_MS = 100;
extern const char* const REOPEN_FAILED_TEXT;

void REOPENGRAPHICS();
void REINITVIDEO123();
void MYMINIMIZE();
void MYCLS(TIMAGE* DEST, TCOLOUR COL);
[[noreturn]] void MYHALT();
[[noreturn]] void MYHALT(MZINTEGER CODE);  // the same end with that exit code
void SETRESWIN();
