// Fuzz target: GIF files of arbitrary bytes loaded into an image as the system loads them
// (frame 1), and their second frame decoded into an image from memory.
#include <vector>

#include "fuzz/fuzz_image_load.h"
#include "mz8suite/features/mz8_gif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratch file("picture.gif");
  fuzz_load_image(file, data, size);
  std::vector<uint8_t> copy(data, data + size);
  TMEMORY mem;
  if (!copy.empty()) mem.MASSIGN(copy.data(), MZINTEGER(copy.size()));
  TIMAGE image(0, 0, TIMAGE::NoPixelMemory{});
  try {
    DECODEGIF(&mem, &image, 2);
    if (!image_size_ok(image.MYWIDTH, image.MYHEIGHT)) __builtin_trap();
  } catch (const EMZ8EXCEPTION&) {
  }
  return 0;
}
