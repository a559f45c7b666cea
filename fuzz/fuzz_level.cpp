// Fuzz target of the level file reader: any file gives its level or the empty level.
#include <cstddef>
#include <cstdint>

#include "brellies/files/blevelfile.h"
#include "fuzz_gamefiles_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_gamefiles::store("data/Brellies/levels/fuzz.qlev", data, size);
  LOADMAP(MAINDIR + "data\\Brellies\\levels\\", "fuzz.qlev");
  return 0;
}
