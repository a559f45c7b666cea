// Shared helpers of the image tests: images in any pixel format, raw pixel access.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8state.h"
#include "tests/support/mz_error.h"

// A pixel format as the video layer would describe a screen surface.
struct PixelFormat {
  const char* name;
  MZINTEGER depth;
  MZINTEGER roff, rbits, goff, gbits, boff, bbits;
  bool packed;  // the 3-3-2 format with its palette
};

inline const PixelFormat kTrue32{"32-bit 8-8-8", 32, 16, 8, 8, 8, 0, 8, false};
inline const PixelFormat kTrue24{"24-bit 8-8-8", 24, 16, 8, 8, 8, 0, 8, false};
inline const PixelFormat k565{"16-bit 5-6-5", 16, 11, 5, 5, 6, 0, 5, false};
inline const PixelFormat k555{"16-bit 5-5-5", 16, 10, 5, 5, 5, 0, 5, false};
inline const PixelFormat k332{"8-bit 3-3-2", 8, 5, 3, 2, 3, 0, 2, true};
inline const PixelFormat kAllFormats[] = {kTrue32, kTrue24, k565, k555, k332};

inline void set_format(TPALETTE* p, const PixelFormat& f) {
  if (f.packed)
    p->SETPACKEDPIXEL();
  else
    p->SETDIRECTCOLOUR(f.roff, f.rbits, f.goff, f.gbits, f.boff, f.bbits);
}

// A screen-like image of format F without pixels, to serve as DEFAULTIMAGE.
inline TIMAGE* make_format_prototype(const PixelFormat& f) {
  auto* proto = new TIMAGE(1, 1, TIMAGE::NoPixelMemory{});
  proto->INITFIELDS(1, 1, f.depth);
  set_format(proto->MYPALETTE, f);
  return proto;
}

// A new W x H image in format F, made the way every image is made: while an
// image of that format is the default image.
inline TIMAGE* make_image(const PixelFormat& f, MZINTEGER w, MZINTEGER h) {
  TIMAGE* saved = DEFAULTIMAGE;
  TIMAGE* proto = make_format_prototype(f);
  DEFAULTIMAGE = proto;
  TIMAGE* image = nullptr;
  try {
    image = new TIMAGE(w, h);
  } catch (...) {
    DEFAULTIMAGE = saved;
    delete proto;
    throw;
  }
  DEFAULTIMAGE = saved;
  delete proto;
  return image;
}

// The stored value of pixel (x, y), all its bytes, bypassing the clip.
inline uint32_t raw_pixel(TIMAGE* img, MZINTEGER x, MZINTEGER y) {
  return TIMAGE::load_pixel(img->DIRECTPTR(x, y), img->MYPIXELSIZE);
}
inline void set_raw_pixel(TIMAGE* img, MZINTEGER x, MZINTEGER y, uint32_t v) {
  TIMAGE::store_pixel(img->DIRECTPTR(x, y), img->MYPIXELSIZE, v);
}

// Every test starts and ends with no default image.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { mz8suite_reset(); }
  void TearDown() override { mz8suite_reset(); }
};
