// Fuzz target of the JPEG reader: any bytes give an image of sane size or a clean failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "quelso2/myjpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TIMAGE* image = nullptr;
  if (read_jpeg_memory(image, data, size)) {
    if (!image || image->MYWIDTH <= 0 || image->MYHEIGHT <= 0 || image->MYWIDTH > JPEG_MAX_SIDE ||
        image->MYHEIGHT > JPEG_MAX_SIDE)
      std::abort();
    image->GETPIXEL(image->MYWIDTH - 1, image->MYHEIGHT - 1);
  } else if (image) {
    std::abort();
  }
  delete image;
  return 0;
}
