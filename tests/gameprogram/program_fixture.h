// The game program on the null backend: a program folder over the generated data tree, the units reset, program ends caught.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brellies/program/bprogram.h"
#include "brellies/core/breset.h"
#include "brellies/screens/bscreenmode.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qglobals.h"
#include "quelso2/quelso2.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/frame_grab.h"
#include "tests/support/null_backend.h"
#include "tests/support/temp_dir.h"
#include "tests/support/toolkit_start.h"

namespace gameprogram {

namespace fs = std::filesystem;

// The program end the toolkit asked for, caught.
struct ProgramEnded {
  int code;
};

inline void reset_all_units() {
  brellies_reset();
  quelso2_reset();
  mz8suite_reset();
}

using ::FrameGrab;  // tests/support/frame_grab.h

class GameProgram : public NullClockTest {
 protected:
  void SetUp() override {
    NullClockTest::SetUp();
    ASSERT_TRUE(home_.ok());
    reset_all_units();
    platform::null::set_display_modes({{1024, 768, 32, 60}, {640, 480, 32, 60}});
    platform::set_exit_hook([](int code) { throw ProgramEnded{code}; });
    MAINDIR = MZSTRING(home_.internal());
    QMESSAGEWND5P = [](MZINTEGER, MZINTEGER, const MZSTRING& a, const MZSTRING& b, const MZSTRING& c,
                       const MZSTRING& d, const MZSTRING& e) -> MZINTEGER {
      message_window_log().push_back(a.str() + b.str() + c.str() + d.str() + e.str());
      return 999;
    };
  }
  void TearDown() override {
    reset_all_units();
    platform::set_exit_hook(nullptr);
    platform::set_working_folder(platform::from_host_path(fs::temp_directory_path().string()));
    NullClockTest::TearDown();
  }

  // The generated data tree under the program folder (the test's folder, or the folder BELOW in
  // it): shared files linked, the game's own folder real, so settings are written here only.
  void link_data_tree(const std::string& below = "") {
    const fs::path built(BRELLIES_BINARY_DIR);
    const fs::path home = below.empty() ? home_.path() : home_.path() / below;
    fs::create_directories(home / "data" / "Brellies" / "levels");
    fs::create_directories(home / "data" / "Brellies" / "players");
    fs::create_symlink(built / "fonts", home / "fonts");
    fs::create_symlink(built / "data" / "quelso.qsp", home / "data" / "quelso.qsp");
    fs::create_symlink(built / "data" / "sounds", home / "data" / "sounds");
    for (const char* name : {"blocks.qsp", "abc.qsp", "sounds", "images", "builtin"})
      fs::create_symlink(built / "data" / "Brellies" / name, home / "data" / "Brellies" / name);
    MAINDIR = MZSTRING(home_.internal() + (below.empty() ? "" : below + "\\"));
  }

  // The toolkit started in a window on the linked data tree, as the start-up leaves it.
  void start_toolkit() {
    link_data_tree();
    start_toolkit_shell(MAINDIR);
    FULLSCREEN = 0;
    ASSERT_TRUE(open_game_screen());
    INITQUELSO();
  }

  // Runs the program with ARGS after the script SCRIPT; the exit code.
  int run_program(const std::vector<std::string>& args, const std::string& script) {
    std::string error;
    EXPECT_TRUE(platform::null::load_script_text(script, &error)) << error;
    std::vector<std::string> owned = {"brellies"};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    try {
      program_main(int(argv.size()), argv.data());
    } catch (const ProgramEnded& e) {
      return e.code;
    }
    ADD_FAILURE() << "the program returned without ending";
    return -1;
  }
  // A level file at REL: a row of coloured blocks in row 2 and the sea behind.
  void write_level(const std::string& rel) const {
    std::string b(1, '\0');
    auto be32 = [&b](int32_t v) {
      for (int shift = 24; shift >= 0; shift -= 8) b.push_back(char(uint32_t(v) >> shift));
    };
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x) {
        be32(y == 2 ? 1001 + x % 12 : 0);
        be32(0);
        be32(0);
        be32(0);
      }
    for (std::string s : {std::string("sea.jpg"), std::string("\\data\\Brellies\\images\\")}) {
      be32(int32_t(s.size()));
      b += s;
    }
    home_.write(rel, b);
  }

  // The full-screen field of the settings file (after the seven settings and
  // two empty names); -1 without a file.
  int stored_fullscreen() const {
    std::ifstream in(host("data/Brellies/acfg.cfg"), std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 40) return -1;
    return int(uint8_t(b[36])) << 24 | int(uint8_t(b[37])) << 16 | int(uint8_t(b[38])) << 8 | int(uint8_t(b[39]));
  }

  // The virtual clock taken up where the reads of a start-up left it.
  void sync_clock() { now_ = platform::seconds(); }

  fs::path host(const std::string& rel) const { return home_.path() / rel; }

  TempDir home_;
};

}  // namespace gameprogram
