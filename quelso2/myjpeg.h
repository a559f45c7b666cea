// JPEG pictures read into images in the screen's format and images written as JPEG, over libjpeg.
//
// The codec's errors unwind inside this unit (setjmp/longjmp); no exception crosses libjpeg and
// every failure ends in a false result. Greyscale, YCbCr and RGB files are decoded as RGB, Adobe
// CMYK and YCCK files are converted; the picture's size is capped before any pixel memory is
// taken, a progressive file may have at most JPEG_MAX_SCANS scans, and a file that ends early is
// refused. A written file replaces an existing one atomically.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mz8suite/features/mz8_imgsink.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8types.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qvideo_globals.h"

struct jpeg_common_struct;

// The writer splits pixels by the back buffer's channel masks and shifts (RMASK ... BCSHIFT,
// quelso2/qvideo_globals.h); the codec's last message goes to JPEG_MY_ERROR_BUFFER
// (mz8suite/mz8win32.h).

// Limits on what the reader accepts: the image readers' sides and area (a 6000 x 4000 photo is
// taken; image_size_ok, so an ImageSideLimit applies too), at most JPEG_MAX_SCANS scans, files
// of at most JPEG_MAX_FILE_BYTES.
constexpr MZINTEGER JPEG_MAX_SIDE = MZINTEGER(kMaxImageSide);
constexpr int64_t JPEG_MAX_PIXELS = kMaxImagePixels;
constexpr int JPEG_MAX_SCANS = 100;
constexpr int64_t JPEG_MAX_FILE_BYTES = 64 << 20;

// DST := a new image of the file's picture in the screen's pixel format; nil and false on any
// failure.
MZBOOLEAN READ_JPEG_FILE(TIMAGE*& DST, const MZFILEPATH& FILENAME);
// Writes SRC as a baseline JPEG of quality 0 to 100 (pixels split by the channel masks); false
// on failure, an existing file then untouched.
MZBOOLEAN WRITE_JPEG_FILE(TIMAGE* SRC, const MZFILEPATH& FILENAME, MZINTEGER QUALITY);
// The codec's fatal-error exit: records the message, then unwinds to the call in this unit.
void MY_ERROR_EXIT(jpeg_common_struct* CINFO);

// READ_JPEG_FILE over bytes already in memory.
MZBOOLEAN read_jpeg_memory(TIMAGE*& DST, const uint8_t* data, size_t size);
