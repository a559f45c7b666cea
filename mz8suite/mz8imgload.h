// Image file loading: the loader that asks the PCX, GIF and BMP readers in turn, and whole-image conversions.
#pragma once

#include "mz8suite/mz8image.h"

// TIMAGE::LOADIMAGE(FILEPATH): the new image, owned by the caller.
TIMAGE* LOADIMAGE(const MZFILEPATH& FILEPATH);
// The file's brightness as an 8-bit alpha map, owned by the caller.
TALPHAMAP* LOADALPHA(const MZFILEPATH& FILEPATH);
