// The file browser's window object in the least form the toolkit's start-up needs:
// its fields and the operation that prepares them.
#pragma once

#include "mz8suite/mz8types.h"

class TIMAGE;

struct TBROWSEWND {
  MZSTRING EXT;      // the extension pattern shown
  MZSTRING PATH;     // the folder shown
  MZSTRING FILENAME;
  MZINTEGER JPGCOMPRESSION = 0;  // JPEG quality in percent
  MZINTEGER BROWSETYPE = 0;
  MZINTEGER X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // the window box, corners included
  MZINTEGER RESULT = 0;                      // 0: no result
  TIMAGE* PREVIEW = nullptr;                 // not owned; none until a preview is shown
  TIMAGE* PREVIEW2 = nullptr;

  // Extension, path and file name from the arguments, JPEG quality 75, browse type 0,
  // box (10, 30) to (509, 429), no result and no preview images.
  void INIT(const MZSTRING& EXT_, const MZSTRING& P, const MZSTRING& F);
};

// The toolkit's browse window.
extern TBROWSEWND IMAGEWND;
