// Image file loading: the loader that asks the PCX, GIF and BMP readers in turn, and whole-image conversions.
#include "mz8suite/mz8imgload.h"

#include <memory>

#include "mz8suite/features/mz8_bmp.h"
#include "mz8suite/features/mz8_gif.h"
#include "mz8suite/features/mz8_pcx.h"
#include "mz8suite/mz8error.h"
#include "platform/platform.h"

TIMAGE* TIMAGE::LOADIMAGE(const MZFILEPATH& FILENAME) {
  // A half-made image is destroyed on every failure; the exception passes on.
  std::unique_ptr<TIMAGE> image(new TIMAGE(0, 0, TIMAGE::NoPixelMemory{}));
  platform::FileInfo info = platform::file_info(FILENAME.view());
  if (!info.exists) FATALCODE(FILENAME, MZERROR_FILE_NOT_FOUND);
  if (info.size <= 2) FATAL("file too small");
  TIMAGE* target = image.get();
  if (DETECTLOAD_PCX(FILENAME, target) || DETECTLOAD_GIF(FILENAME, target) ||
      (IDENTIFY_BMP_FILE(FILENAME) && LOAD_BMP_TO_IMAGE_FILE(FILENAME, target)))
    return image.release();
  FATALCODE(FILENAME, MZERROR_FILE_UNSUPPORTED);
}

TIMAGE* LOADIMAGE(const MZFILEPATH& FILEPATH) { return TIMAGE::LOADIMAGE(FILEPATH); }

TIMAGE* TIMAGE::LOADMEMIMAGE(TMEMORY* MEM) {
  std::unique_ptr<TIMAGE> image(new TIMAGE(0, 0, TIMAGE::NoPixelMemory{}));
  DECODEGIF(MEM, image.get(), 1);
  return image.release();
}

void TIMAGE::SAVEIMAGE(const MZFILEPATH& FILENAME) { SAVE_IMAGE_TO_BMP_FILE(this, FILENAME); }

TALPHAMAP* TIMAGE::CONVERT_ALPHA(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZINTEGER ZDEPTH) {
  MZINTEGER w = X2 - X1 + 1, h = Y2 - Y1 + 1;
  auto* map = new TALPHAMAP(w > 0 ? w : 0, h > 0 ? h : 0, ZDEPTH);
  for (MZINTEGER y = Y1; y <= Y2; ++y)
    for (MZINTEGER x = X1; x <= X2; ++x) map->PUTPIXEL(x - X1, y - Y1, MYPALETTE->COLOURBRIGHTNESS(GETPIXEL(x, y)));
  return map;
}

TALPHAMAP* LOADALPHA(const MZFILEPATH& FILEPATH) {
  std::unique_ptr<TIMAGE> image(LOADIMAGE(FILEPATH));
  return image->CONVERT_ALPHA(0, 0, image->MYWIDTH - 1, image->MYHEIGHT - 1, 8);
}

void TIMAGE::CONVERT_DEPTH() {
  // Without a default image new images are 32-bit true colour.
  MZINTEGER depth = DEFAULTIMAGE ? DEFAULTIMAGE->MYDEPTH : DEFAULT_DEPTH;
  if (MYDEPTH == depth) return;
  // The copy takes every pixel, those of the transparent colour too, and the
  // transparent colour itself moves to the new format.
  MZINTEGER flags = MYIMAGEFLAGS;
  uint8_t r, g, b;
  MYPALETTE->COLOURRGB(TRANSPARENT, r, g, b);
  SETFLAG(IMAGE_TRANSPARENT, false);
  std::unique_ptr<TIMAGE> copy(PRESERVE(0, 0, MYWIDTH - 1, MYHEIGHT - 1));
  RESIZE(MYWIDTH, MYHEIGHT);
  copy->PASTE(this, 0, 0);
  SETFLAG(flags & IMAGE_TRANSPARENT, true);
  TRANSPARENT = RGB(r, g, b);
}
