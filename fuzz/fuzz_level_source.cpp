// Fuzz target: the level source of arbitrary text: parsed levels have known names and grids of
// the legend's kinds, and every one can be checked; a fault names its line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/lib/levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<content::Level> levels;
  std::string error;
  if (!content::parse_levels(text, levels, error)) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  for (const content::Level& l : levels) {
    if (l.campaign < 0 || l.campaign > 50 || l.file_name().empty()) __builtin_trap();
    (void)l.background_name();
    (void)l.background_folder();
    (void)content::check_level(l);
  }
  return 0;
}
