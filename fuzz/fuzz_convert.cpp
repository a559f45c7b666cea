// Typed and read number texts through the tolerant parsers: they must end at
// once with a number, never at the attempt limit.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mz8suite/convert.h"
#include "mz8suite/mz8error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MZSTRING text(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    S2I(text);
    S2R(text);
  } catch (const EMZ8EXCEPTION&) {
    __builtin_trap();
  }
  COMMAREAL(text);
  return 0;
}
