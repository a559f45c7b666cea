// The game's start-up on the null backend, as the benchmarks and tools use it.
#include "content/lib/game_session.h"

#include <cstdlib>
#include <filesystem>

#include "brellies/program/bprogram.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/quelso2.h"

namespace content {

bool start_game_headless(const std::string& folder, unsigned seed) {
  const std::string root = std::filesystem::absolute(folder).lexically_normal().string();
  setenv("BRELLIES_PLATFORM", "null", 1);
  setenv("BRELLIES_HOME", root.c_str(), 1);
  setenv("BRELLIES_SEED", std::to_string(seed).c_str(), 1);
  if (!platform::init()) return false;
  reg_startup();
  MAINDIR = MZSTRING(platform::from_host_path(root) + "\\");
  static std::string arg0 = "brellies";
  static char* argv[] = {arg0.data(), nullptr};
  program_startup(1, argv);
  return true;
}

void end_game_headless() {
  EXITQUELSO();
}

}  // namespace content
