// Fuzz target: BMP files of arbitrary bytes loaded into an image as the system loads them; a
// loaded picture of up to 2048 x 2048 pixels written as BMP reads back.
#include "fuzz/fuzz_image_load.h"
#include "mz8suite/features/mz8_bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratch file("picture.bmp");
  std::unique_ptr<TIMAGE> image = fuzz_load_image(file, data, size);
  if (!image) return 0;
  // The writer is checked on pictures up to 2048 x 2048 pixels. A larger one comes from a few
  // bytes (a small frame on a wide declared screen): writing and reading back its hundreds of
  // megabytes would test the writer no further and cost the run its timeout.
  if (int64_t(image->MYWIDTH) * image->MYHEIGHT > int64_t(2048) * 2048) return 0;
  TMEMORY written;
  if (!SAVE_IMAGE_TO_BMP(image.get(), &written)) __builtin_trap();
  TIMAGE back(0, 0, TIMAGE::NoPixelMemory{});
  if (!LOAD_BMP_TO_IMAGE(&written, &back) || back.MYWIDTH != image->MYWIDTH || back.MYHEIGHT != image->MYHEIGHT)
    __builtin_trap();
  return 0;
}
