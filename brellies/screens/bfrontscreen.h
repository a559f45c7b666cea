// What the front end's screens share: the request codes read after each toolkit step.
#pragma once

#include <functional>

#include "mz8suite/mz8types.h"

// What a screen does about the pending request after its step.
enum class ScreenRequest {
  None,     // nothing pending, or handled here (a minimise)
  Rebuild,  // a re-layout after a screen change: cleared, the screen is to be rebuilt
  Leave,    // a close, a destroyed window or a desktop change: still pending, the screen ends
  Help,     // a help request: cleared
};
// Reads QREBOOT: REQUEST_REDRAW clears it (Rebuild), a request that leaves the screen
// (leave_request_pending) stays (Leave), REQUEST_MINIMISE clears it and minimises the window,
// REQUEST_HELP clears it (Help); other values are left alone.
ScreenRequest take_screen_request();
// A screen in a widget level of its own, one above the current: BUILD, then LOOP when it built;
// then the level's widgets removed, QEVENT cleared, the level left and the header cleared. The
// widgets, QEVENT and the level go however the screen ends (a throw too).
void run_in_own_level(const std::function<bool()>& BUILD, const std::function<void()>& LOOP);
// The screens' large button at the bottom right (EXIT, BACK), pressed by Esc too: caption font
// 14 in (80, 30, 30); the button style is as it was afterwards.
void esc_corner_button(MZINTEGER EVENT, const char* CAPTION);
// The Ok (Enter) and Cancel (Esc) buttons of the name and password windows, as markup.
MZSTRING ok_cancel_buttons();
// Names the current player NAME (PLAYERNAME, PLAYERPATH, PLAYERFILENAME) and writes its file,
// unless the name has a fault (player_name_fault; the message headed HEADING), is changed by the
// file-name check, names an existing player file, or the save fails, each with its message. True
// when written, and then the settings are written too; a refused name or a failed save leaves the
// current player's name, folder and file as they were, and the settings unwritten.
bool save_player_as(const MZSTRING& NAME, const char* HEADING);
