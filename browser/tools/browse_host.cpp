// A small host for the toolkit's browse window, which no screen of the game opens: it starts the
// toolkit on a window and opens IMAGEWND in load mode, then in save mode with a picture to save,
// and prints what each returned.
//   browse_host [TYPEKEY [FOLDER]]      the type key defaults to "*" (images)
#include <cstdio>
#include <string>

#include "browser/browsewnd.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qerrwnd.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qrecover.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

namespace {

void report(const char* mode) {
  std::printf("%s: RESULT1 %d, PATH %s, FILENAME %s, EXTC %d, JPGCOMPRESSION %d\n", mode, IMAGEWND.RESULT1,
              IMAGEWND.PATH.c_str(), IMAGEWND.FILENAME.c_str(), IMAGEWND.EXTC, IMAGEWND.JPGCOMPRESSION);
}

}  // namespace

int main(int argc, char** argv) {
  return mz8_run_guarded([argc, argv] {
    if (!platform::init()) {
      std::fprintf(stderr, "browse_host: the platform did not start\n");
      return 1;
    }
    reg_startup();
    // The toolkit's defaults and timers (its windows and menus time their animations).
    QUELSO2_INIT();
    platform::set_arguments(argc, argv);
    const std::vector<std::string>& args = platform::arguments();
    const MZSTRING key = args.size() > 0 ? MZSTRING(args[0]) : MZSTRING("*");
    const MZSTRING folder = args.size() > 1 ? MZSTRING(args[1]) : MZSTRING(platform::working_folder());
    PROGRAMNAME = "Browse";
    WINSHELL(PROGRAMNAME);
    if (OPENGRAPHICS(640, 480, 32, VIDEO_GAME_WINDOWED) != MZ_OK) {
      std::fprintf(stderr, "browse_host: the screen cannot be opened\n");
      return 1;
    }
    // Closing the window is a request the browse window answers, as in the game.
    DONT_CLOSE = true;
    INITQUELSO();
    install_toolkit_windows();
    MESSAGEFONT = 95;
    MYCLS(VIDEO123, DESKTOPCOLOR);

    IMAGEWND.INIT(key, folder, "");
    IMAGEWND.DOMODAL("load");
    report("load");
    delete IMAGEWND.IMAGE1;
    IMAGEWND.IMAGE1 = nullptr;

    // Save mode previews the caller's picture in its second pane.
    TIMAGE picture(200, 150);
    BARFADE(&picture, 0, 0, 199, 149, 1, 1, 60, 120, 220, 250, 200, 90);
    IMAGEWND.INIT(key, IMAGEWND.PATH, "picture");
    IMAGEWND.IMAGE2 = &picture;
    IMAGEWND.DOMODAL("save");
    IMAGEWND.IMAGE2 = nullptr;
    report("save");
    std::fflush(stdout);
    EXITQUELSO();  // the toolkit's orderly end closes the screen and sound and ends the process
  });
}
