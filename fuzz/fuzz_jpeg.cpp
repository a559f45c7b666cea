// Fuzz target: JPEG files of arbitrary bytes read as the toolkit reads them: an image of sane
// size or a clean failure.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_scratch.h"
#include "quelso2/myjpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratch file("picture.jpg");
  if (!file.write(data, size)) return 0;
  TIMAGE* image = reinterpret_cast<TIMAGE*>(1);  // the reader must set it whatever happens
  if (READ_JPEG_FILE(image, file.name())) {
    if (!image || image->MYWIDTH <= 0 || image->MYHEIGHT <= 0 || image->MYWIDTH > JPEG_MAX_SIDE ||
        image->MYHEIGHT > JPEG_MAX_SIDE || int64_t(image->MYWIDTH) * image->MYHEIGHT > JPEG_MAX_PIXELS)
      __builtin_trap();
    image->GETPIXEL(image->MYWIDTH - 1, image->MYHEIGHT - 1);
  } else if (image) {
    __builtin_trap();
  }
  delete image;
  return 0;
}
