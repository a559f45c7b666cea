// Shared by the game-file fuzz targets: the game started, then a program folder of their own with
// the game's data folders.
#pragma once

#include <string>

#include "fuzz/fuzz_program.h"
#include "fuzz/fuzz_scratch.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qvideo_globals.h"

namespace fuzz_gamefiles {

// Makes the folder once, points MAINDIR at it and returns its host path.
inline const std::string& program_folder() {
  static const FuzzScratch marker("folder");  // removed with its folder at exit
  static const std::string home =
      marker.folder_with({"/data", "/data/Brellies", "/data/Brellies/players", "/data/Brellies/levels"});
  MAINDIR = MZSTRING(platform::from_host_path(home) + "\\");
  return home;
}

// Starts the game once, then writes the input as the file at host path rel under the program
// folder.
inline void store(const std::string& rel, const uint8_t* data, size_t size) {
  fuzz_start_program();
  fuzz_write_file(program_folder() + "/" + rel, data, size);
  message_window_log().clear();
}

}  // namespace fuzz_gamefiles
