// A toolkit on the null backend with an open 640 x 480 screen and a back buffer, the program
// folder in a temporary folder, and program ends caught.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mz8suite/mz8audio.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8keybd.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "quelso2/qcolour.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfonts.h"
#include "quelso2/qimgload.h"
#include "quelso2/qpointer.h"
#include "quelso2/qsound.h"
#include "quelso2/qsprites.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/data_tree.h"
#include "tests/support/null_backend.h"
#include "tests/support/shell_units.h"
#include "tests/support/temp_dir.h"

using Bytes = std::vector<uint8_t>;

// The program end the toolkit asked for, caught.
struct ProgramEnded {
  int code;
};


inline void reset_toolkit_units() {
  CLOSESOUND();
  reset_shell_units();
}

class ToolkitTest : public NullBackendTest {
 protected:
  void SetUp() override {
    NullBackendTest::SetUp();
    saved_maindir_ = MAINDIR;
    reset_toolkit_units();
    platform::set_exit_hook([](int code) { throw ProgramEnded{code}; });
    MAINDIR = MZSTRING(home_.internal());
  }
  void TearDown() override {
    delete VIDEO123;
    VIDEO123 = nullptr;
    reset_toolkit_units();
    platform::set_exit_hook(nullptr);
    NullBackendTest::TearDown();
    MAINDIR = saved_maindir_;
    platform::set_working_folder(platform::from_host_path(std::filesystem::temp_directory_path().string()));
  }

  // The screen open in a window, the back buffer made and the toolkit's black set, as the
  // toolkit's start-up leaves them.
  void open_screen() {
    const MZSTRING folder = MAINDIR;  // the shell's reset puts the program folder back
    prepare_shell("Brellies");
    MAINDIR = folder;
    ASSERT_EQ(OPENGRAPHICS(640, 480, 32, VIDEO_GAME_WINDOWED), MZ_OK);
    VIDEO123 = new TIMAGE(640, 480);
    QVIDEO123 = VIDEO123;
    set_channel_masks_from(VIDEO123);
    QBLACK = VIDEO123->RGB(0, 0, 0);
  }

  // The orderly end closes the screen: open it again for the next case.
  void reopen_screen() {
    if (VIDEOACTIVE()) return;
    ASSERT_EQ(OPENGRAPHICS(640, 480, 32, VIDEO_GAME_WINDOWED), MZ_OK);
  }

  std::string host(const std::string& relative) const { return home_.host() + "/" + relative; }
  void write(const std::string& relative, const Bytes& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(host(relative)).parent_path());
    std::ofstream(host(relative), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         std::streamsize(bytes.size()));
  }

  TempDir home_;

 private:
  MZSTRING saved_maindir_;
};

// Expects STATEMENT to end the program through the toolkit's orderly end, with 2, the exit code a
// script sees for a start refused (a sheet the game cannot go on without).
#define EXPECT_PROGRAM_ENDS_REFUSED(statement)                     \
  do {                                                             \
    int code_ = -1;                                                \
    try {                                                          \
      statement;                                                   \
    } catch (const ProgramEnded& e) {                              \
      code_ = e.code;                                              \
    }                                                              \
    EXPECT_EQ(code_, 2) << #statement;                             \
  } while (0)
