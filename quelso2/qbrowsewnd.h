// The file browser's window record, the toolkit's two instances of it and the operation that
// prepares one; the dialog itself lives in browser/.
#pragma once

#include "mz8suite/mz8types.h"

class TIMAGE;

struct TBROWSEWND {
  MZSTRING EXTENSION;  // the type key: "*", "qmvdesign", "^", "shape", "dst", "$", "clipbit", "#" or a filter list
  MZSTRING FILENAME;   // without the folder
  MZSTRING PATH;       // the folder, returned with a trailing backslash
  MZINTEGER JPGCOMPRESSION = 0;  // JPEG quality in percent
  MZINTEGER BROWSETYPE = 0;      // 1 adds the fonts folder to the path menu
  MZINTEGER X = 0, Y = 0;        // the window's top-left corner
  MZINTEGER XX = 0, YY = 0;      // the default window's bottom-right corner; not read by the dialog
  MZINTEGER W = 0, H = 0;        // the window's size
  MZINTEGER RESULT1 = 0;         // 0 a file was accepted, 1 cancelled
  MZINTEGER EXTC = 0;            // the selected filter entry, from 1
  TIMAGE* IMAGE1 = nullptr;      // the preview of pane 1; the loaded image handed to the caller
  TIMAGE* IMAGE2 = nullptr;      // save mode: the caller's image, never freed by the dialog

  // Type key, folder and file name from the arguments (copied first, so the record's own fields
  // may be passed), JPEG quality 75, browse type 0, window (10, 30) 500 x 400, no result and no
  // images. EXTC is left as it is.
  void INIT(const MZSTRING& EXT, const MZSTRING& P, const MZSTRING& F);
  // Runs the dialog in MODE "load" or "save" until the user accepts or cancels; the outcome is
  // in RESULT1, PATH, FILENAME, EXTC and JPGCOMPRESSION. Built in browser/ (browsewnd.cpp).
  MZINTEGER DOMODAL(const MZSTRING& MODE);
};

// The toolkit's browse window.
extern TBROWSEWND IMAGEWND;
// The record naming the file that the DST preview reads; nothing initialises it.
extern TBROWSEWND DSTWND;
