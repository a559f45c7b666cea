// The stitch-file preview: a Tajima DST file's needle path drawn into a new image.
#pragma once

#include <cstdint>

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"

class TIMAGE;

// Thread colours of the preview, refilled in the screen's format by every load.
extern TCOLOUR DST_COL[16];

// Largest side and pixel count of a preview image; larger headers are refused (-1).
constexpr int64_t DST_MAX_SIDE = 16384;
constexpr int64_t DST_MAX_PIXELS = 16777216;

// Bit BIT (0 to 31) of N as 0 or 1.
MZINTEGER BIT_TEST(MZINTEGER N, MZINTEGER BIT);

// The displacement of one stitch record (x to the right, y upwards, in file units).
struct DstMove {
  MZINTEGER dx, dy;
};
DstMove dst_decode(uint8_t b1, uint8_t b2, uint8_t b3);

// Reads the file named by DSTWND's PATH and FILENAME and draws its path into a new image left in
// TESTIMAGE (an image already there is not freed; the new one is left there after a failure too).
// 0 read; 2 a colour-change bit without the jump bit; 3 a colour change that moves; -1 anything
// else (no file, an unreadable file, a header whose extents are negative or too large).
MZINTEGER LOADDSTPREVIEW(TIMAGE*& TESTIMAGE);
