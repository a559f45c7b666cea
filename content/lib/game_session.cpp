// The game's start-up on the null backend, as the benchmarks and tools use it.
#include "content/lib/game_session.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "brellies/program/bprogram.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/quelso2.h"

extern char** environ;

namespace content {

namespace {

// The game's developer variables (an input script, a recording, captures, a status file, the
// ball-following paddle, a backend, a seed, a program folder) are for the game a developer
// starts, never for a tool: a build started from a developer's shell runs its tools as it would
// anywhere else.
void forget_developer_variables() {
  std::vector<std::string> names;
  for (char** entry = environ; entry && *entry; ++entry)
    if (std::strncmp(*entry, "BRELLIES_", 9) == 0)
      if (const char* equals = std::strchr(*entry, '=')) names.emplace_back(*entry, size_t(equals - *entry));
  for (const std::string& name : names) unsetenv(name.c_str());
}

}  // namespace

bool start_game_headless(const std::string& folder, unsigned seed) {
  const std::string root = std::filesystem::absolute(folder).lexically_normal().string();
  forget_developer_variables();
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
