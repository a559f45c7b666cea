// Fuzz target: help-page scripts of arbitrary bytes shown by the help window after the game's
// start: the first byte chooses the topic; the window draws the page (its pictures from the
// data tree) and is closed by a close request.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_program.h"
#include "fuzz/fuzz_scratch.h"
#include "platform/null/null_controls.h"
#include "quelso2/qhelpwnd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratch marker("folder");  // a program folder of the process's own
  static const std::string folder = [] {
    const std::string f = marker.folder_with({"/data", "/data/Parvelle", "/data/Parvelle/js"});
    // The pages' pictures are the data tree's own.
    if (::symlink(BRELLIES_BINARY_DIR "/data/Parvelle/js/images", (f + "/data/Parvelle/js/images").c_str()) != 0)
      std::perror("symlink");
    return f;
  }();
  if (size == 0 || size > 1 << 16) return 0;
  fuzz_start_program();
  const MZSTRING topic(HELP_TOPICS[data[0] % HELP_TOPIC_COUNT]);
  const std::string path = folder + "/data/Parvelle/js/" + help_script_name(topic).str();
  if (!fuzz_write_file(path, data + 1, size - 1)) return 0;
  const MZSTRING saved = MAINDIR;
  MAINDIR = MZSTRING(platform::from_host_path(folder) + "\\");
  fuzz_run([&] {
    HELPTIPSTR[1] = topic;
    HELPTIPSTR[2] = (data[0] & 0x80) ? "Normal" : "";
    platform::null::load_script_text("frame " + std::to_string(platform::null::frame_count() + 3) + "\nClose\n");
    HELPTIP();
  });
  platform::null::load_script_text("");
  MAINDIR = saved;
  return 0;
}
