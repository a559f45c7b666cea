// Images saved as JPEG or 24-bit BMP files, with the save-error message window.
#pragma once

#include "mz8suite/mz8types.h"

class TIMAGE;

// Saving makes the target's folder when it is missing (after a notice) and asks
// before overwriting a read-only file. Every file is written atomically: a
// failed save leaves an older file as it was. The whole image is saved,
// whatever its clip rectangle.

// SRC as a baseline JPEG of quality COMPRESSION. 0 when written; -1 when the
// user kept a read-only file or the write failed (after the message window).
MZINTEGER MYSAVEJPEG(TIMAGE* SRC, const MZSTRING& FILENAME, MZINTEGER COMPRESSION);
// SRC as an uncompressed 24-bit BMP. 0 when written; -1 when the user kept a
// read-only file; 1 when the write failed (after the message window).
MZINTEGER MYSAVEBMP(const MZSTRING& FILENAME, TIMAGE* SRC);
// Writes the BMP file; raises FATAL "error #1 saving BMP file" on failure.
void SAVEMYIMAGE(TIMAGE* SRC, const MZSTRING& FILENAME);
// The message window of a failed save; the names show literally.
void FILESAVEMESSAGE(const MZSTRING& PATHNAME, const MZSTRING& FILENAME);
