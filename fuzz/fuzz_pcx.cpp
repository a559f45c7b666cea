// Fuzz target: the PCX reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "mz8suite/features/mz8_pcx.h"
#include "mz8suite/mz8error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RgbCanvas canvas;
  try {
    decode_pcx(data, size, canvas);
  } catch (const EMZ8EXCEPTION&) {
  }
  return 0;
}
