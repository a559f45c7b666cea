// Fuzz target of the settings file reader: any file gives settings or the defaults.
#include <cstddef>
#include <cstdint>

#include "brellies/files/bconfig.h"
#include "fuzz_gamefiles_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_gamefiles::store("data/Brellies/acfg.cfg", data, size);
  LOADCONFIG();
  return 0;
}
