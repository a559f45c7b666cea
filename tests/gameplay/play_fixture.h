// Play on the null backend: the toolkit started on the generated data tree, a small level set up, the toolkit's message windows answered by a scripted responder.
#pragma once

#include <string>

#include "brellies/program/bflow.h"
#include "brellies/play/blaunch.h"
#include "brellies/play/bframe.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/files/blevelfile.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/screens/bhelppages.h"
#include "brellies/program/bprogram.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qerrwnd.h"
#include "tests/gameprogram/program_fixture.h"
#include "tests/support/message_responder.h"

namespace gameplay {

class Play : public gameprogram::GameProgram {
 protected:
  void SetUp() override {
    GameProgram::SetUp();
    start_toolkit();
    make_program_timers();
    load_game_sounds();
    install_toolkit_windows();
    help_page_hook = SHOWHELP;  // as the start-up hands it in
    responder.plug();
    sync_clock();
  }

  // A custom level in MODE (a row of blocks in row 2 unless EMPTY) set up and
  // drawn as the flow does it, its first frame run, and the paddle's first second over.
  void start(MZINTEGER mode = MODE_CUSTOM_LEVEL, bool empty = false) {
    if (!empty) write_level("data/Brellies/levels/play.qlev");
    MAPPATH = MAINDIR + "data\\Brellies\\levels\\";
    MAPFILENAME = empty ? "none.qlev" : "play.qlev";
    GAMELEVELMODE = mode;
    LEVEL = 0;
    BALLS = 5;
    start_level();
    reload_playfield();
    advance(2.0);  // past the second after start-up in which no ball is thrown
    sync_clock();
  }

  // Frames until PRED holds (at most LIMIT); the outcome of the last one.
  template <class Pred>
  FrameOutcome frames_until(Pred pred, int limit = 600) {
    FrameOutcome o = FrameOutcome::Next;
    for (int i = 0; i < limit && !pred() && o == FrameOutcome::Next; ++i) o = game_frame();
    return o;
  }
  FrameOutcome frames(int n) {
    FrameOutcome o = FrameOutcome::Next;
    for (int i = 0; i < n && o == FrameOutcome::Next; ++i) o = game_frame();
    return o;
  }
  // The virtual clock moved on from where the program's reads have taken it.
  void advance(double seconds) {
    sync_clock();
    GameProgram::advance(seconds);
  }

  // A key going down in the frame latched last, as the step after the toolkit's frame sees it.
  static void key_went_down() { QKEYPRESSED = true; }

  // Events for the frame presented OFFSET frames from now.
  static void script_in(int offset, const std::string& events) {
    const long long f = platform::null::frame_count() + offset;
    EXPECT_TRUE(platform::null::load_script_text("frame " + std::to_string(f) + "\n" + events));
  }

  static void clear_grid() {
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 15; ++y) SPOT[x][y] = SPOT2[x][y] = SPOT3[x][y] = SPOT4[x][y] = 0;
  }

  MessageResponder responder;
};

}  // namespace gameplay
