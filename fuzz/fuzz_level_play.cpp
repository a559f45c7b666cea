// Fuzz target: level files played and drawn in the editor, after the game's start: the level
// is set up and played for a few frames, then opened in the editor, which is left with Esc.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "brellies/editor/beditor.h"
#include "brellies/program/bflow.h"
#include "brellies/play/bframe.h"
#include "brellies/core/bgameglobals.h"
#include "fuzz/fuzz_program.h"
#include "fuzz/fuzz_scratch.h"
#include "platform/null/null_controls.h"

namespace {

// Events at frames from now: Esc pressed and released, and a close request as a last resort.
std::string leave_script() {
  const long long now = platform::null::frame_count();
  auto at = [&](long long n) { return "frame " + std::to_string(now + n) + "\n"; };
  return at(3) + "KeyDown vk=27 scan=0x01 ch=27\n" + at(5) + "KeyUp vk=27 scan=0x01\n" + at(40) + "Close\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratch file("fuzz.qlev");
  if (size > 1 << 16) return 0;
  fuzz_start_program();
  if (!file.write(data, size)) return 0;
  const std::string& name = file.name();
  const size_t cut = name.rfind('\\') + 1;
  fuzz_run([&] {
    MAPPATH = MZSTRING(name.substr(0, cut));
    MAPFILENAME = MZSTRING(name.substr(cut));
    MAPFILENAME2 = MZSTRING();
    start_level();
    reload_playfield();
    for (int f = 0; f < 20; ++f)
      if (game_frame() != FrameOutcome::Next) break;
  });
  fuzz_run([&] {
    MAPPATH = MZSTRING(name.substr(0, cut));
    MAPFILENAME = MZSTRING(name.substr(cut));
    platform::null::load_script_text(leave_script());
    ENTEREDITMODE(1);
  });
  platform::null::load_script_text("");
  return 0;
}
