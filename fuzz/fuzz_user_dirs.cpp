// Fuzz target: the desktop's user-dirs file of arbitrary bytes: each special folder it names is
// an absolute folder in the system's form, never anything else.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratch file("user-dirs.dirs");
  static const bool pointed = [] {
    const std::string host = platform::to_host_path(file.name()).value_or("");
    ::setenv("XDG_CONFIG_HOME", host.substr(0, host.rfind('/')).c_str(), 1);
    return true;
  }();
  (void)pointed;
  if (!file.write(data, size)) return 0;
  for (platform::SpecialFolder f : {platform::SpecialFolder::Desktop, platform::SpecialFolder::Documents,
                                    platform::SpecialFolder::Pictures}) {
    const std::string folder = platform::special_folder(f);
    if (folder.size() < 1 || folder.front() != '\\' || folder.back() != '\\') __builtin_trap();
  }
  return 0;
}
