// The game's executable on a desktop below 15 bits a pixel (a virtual X server of 8 bits, a
// palette): the start ends with a report that says the desktop's colour depth is too low and what
// the game needs.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "mz8suite/mz8crash.h"
#include "tests/gameprogram/program_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/virtual_display.h"

using namespace gameprogram;

namespace {

class DesktopDepth : public GameProgram {};

TEST_F(DesktopDepth, APaletteDesktopEndsTheStartSayingWhatTheGameNeeds) {
  VirtualDisplay x(1024, 768, "", 8);
  if (x.display().empty()) GTEST_SKIP() << "Xvfb did not start at a depth of 8 bits";
  link_data_tree();
  const std::string game = std::string(BRELLIES_BINARY_DIR) + "/brellies";
  const ChildResult r = run_in_child([&] {
    ::setenv("BRELLIES_HOME", home_.path().c_str(), 1);
    ::setenv("BRELLIES_PLATFORM", "sdl", 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("DISPLAY", x.display().c_str(), 1);
    ::unsetenv("SDL_RENDER_DRIVER");
    ::unsetenv("BRELLIES_INPUT");
    // The start ends at its report with the X driver's D-Bus connection still held: in a sanitizer
    // build the leak check at exit would replace the report's code with its own.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = std::string(asan ? asan : "") + ":detect_leaks=0";
    ::setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
    ::alarm(60);  // a report box that nobody answers ends the run
    ::execl(game.c_str(), "brellies", static_cast<char*>(nullptr));
    std::_Exit(127);
  });
  ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
  EXPECT_EQ(r.code, int(EXITCODE_CRASH)) << r.err;
  EXPECT_NE(r.err.find("Brellies - ERROR OCCURED"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("colour depth is too low"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("15 bits per pixel or more"), std::string::npos) << r.err;
}

}  // namespace
