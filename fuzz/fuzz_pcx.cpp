// Fuzz target: PCX files of arbitrary bytes loaded into an image as the system loads them.
#include "fuzz/fuzz_image_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratch file("picture.pcx");
  fuzz_load_image(file, data, size);
  return 0;
}
