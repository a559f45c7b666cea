// LOADIMAGE of fuzz bytes held as a file: an image within the readers' caps or the library's
// exception, never anything else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_scratch.h"
#include "mz8suite/features/mz8_imgsink.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8imgload.h"

// The loaded image, or nil when the loader raised.
inline std::unique_ptr<TIMAGE> fuzz_load_image(const FuzzScratch& file, const uint8_t* data, size_t size) {
  if (!file.write(data, size)) return nullptr;
  std::unique_ptr<TIMAGE> image;
  try {
    image.reset(LOADIMAGE(file.name()));
  } catch (const EMZ8EXCEPTION&) {
    return nullptr;
  }
  if (!image || !image_size_ok(image->MYWIDTH, image->MYHEIGHT)) __builtin_trap();
  // Every pixel of the picture is there to read.
  image->GETPIXEL(0, 0);
  image->GETPIXEL(image->MYWIDTH - 1, image->MYHEIGHT - 1);
  return image;
}
