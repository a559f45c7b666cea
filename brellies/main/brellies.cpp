// The game's executable: the start-up, then the game flow until the program ends.
#include <cstdio>

#include "brellies/program/bprogram.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qerrwnd.h"

int main(int argc, char** argv) {
  return mz8_run_guarded([argc, argv] {
    if (!platform::init()) {
      std::fprintf(stderr, "brellies: the platform did not start\n");
      return 1;
    }
    reg_startup();  // the desktop mode, now that the display is known
    // Questions and programming errors go to the toolkit's own message windows.
    install_toolkit_windows();
    program_main(argc, argv);
  });
}
