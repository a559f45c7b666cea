// The game's own start for the targets that drive its screens: the null backend, the desktop
// mode, the toolkit's windows and the game's start-up over the build folder's data tree, once a
// process and again after an input that ended the program. What would end it (an unreadable
// sheet, a fatal error) is thrown as FuzzProgramEnded for the target to catch; message windows
// take their first button at once.
#pragma once

#include <stdlib.h>

#include <string>

#include "brellies/program/bprogram.h"
#include "brellies/core/breset.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "quelso2/qerrwnd.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"

struct FuzzProgramEnded {
  int code;
};

// The build folder in the system's internal form, with its trailing "\".
inline MZSTRING fuzz_build_folder() { return MZSTRING(platform::from_host_path(BRELLIES_BINARY_DIR) + "\\"); }

// Set when an input ended the program: the next start makes it again, as a new process would.
inline bool& fuzz_program_ended() {
  static bool ended = false;
  return ended;
}

inline void fuzz_start_program() {
  static const bool platform_ready = [] {
    ::setenv("BRELLIES_PLATFORM", "null", 1);
    ::setenv("BRELLIES_HOME", BRELLIES_BINARY_DIR, 1);
    if (!platform::init()) __builtin_trap();
    platform::set_exit_hook([](int code) { throw FuzzProgramEnded{code}; });
    return true;
  }();
  (void)platform_ready;
  static bool running = false;
  if (running && fuzz_program_ended()) {
    // The ended program closed its screen: every unit back to its first state.
    brellies_reset();
    quelso2_reset();
    mz8suite_reset();
    platform::null::reset();
    running = false;
  }
  fuzz_program_ended() = false;
  if (!running) {
    reg_startup();
    MAINDIR = fuzz_build_folder();
    install_toolkit_windows();
    std::string arg0 = "brellies";
    char* argv[] = {arg0.data(), nullptr};
    // The start moves to the program folder; libFuzzer keeps writing its corpus and artefacts
    // relative to the folder it was started in.
    const std::string started_in = platform::working_folder();
    program_startup(1, argv);
    platform::set_working_folder(started_in);
    MESSAGERESPONDERP = [](const MZSTRING&) -> MZINTEGER { return 1; };
    running = true;
  }
  message_window_log().clear();
}

// Runs BODY; an ending of the program or the library's exception ends it early.
// The game's screens may change the working folder: it is put back for libFuzzer's corpus.
template <class Body>
void fuzz_run(Body body) {
  const std::string started_in = platform::working_folder();
  try {
    body();
  } catch (const FuzzProgramEnded&) {
    fuzz_program_ended() = true;
  } catch (const EMZ8EXCEPTION&) {
  }
  platform::set_working_folder(started_in);
}
