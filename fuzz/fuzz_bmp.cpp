// Fuzz target: the BMP reader on arbitrary bytes, and a written file read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mz8suite/features/mz8_bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RgbCanvas canvas;
  std::string error;
  if (decode_bmp(data, size, canvas, error)) {
    std::vector<uint8_t> out;
    if (encode_bmp(canvas, out)) {
      RgbCanvas back;
      if (!decode_bmp(out.data(), out.size(), back, error)) __builtin_trap();
    }
  }
  return 0;
}
