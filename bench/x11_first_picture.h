// The first picture a program shows on an X display, seen from outside (Xlib kept out of the game's names).
#pragma once

#include <sys/types.h>

// Watches DISPLAY until a window on it shows a pixel that is not black on a row across its middle or a
// column down it; the CLOCK_MONOTONIC time in ms when it did, -1 when none did before TIMEOUT_MS or before
// the process PID ended.
double first_picture_ms(const char* display, pid_t pid, double timeout_ms);
