// Alpha maps: rectangles of coverage values stored at 1, 4 or 8 bits per pixel.
#pragma once

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8mem.h"
#include "mz8suite/mz8suite.h"

// Values are read and written on the 0 to 255 scale whatever the stored depth.
// Coordinates past the right and bottom edges wrap; negative ones read 0 and
// are not written. A map without pixels reads 0 everywhere and ignores writes.
class TALPHAMAP : public TMZCLASS {
 public:
  TMEMORY* MYMEMORY = nullptr;
  MZINTEGER MYWIDTH = 0;
  MZINTEGER MYHEIGHT = 0;
  MZINTEGER MYDEPTH = 0;
  MZINTEGER MYPITCH = 0;
  MZINTEGER MYTOTALSIZE = 0;

  // A map of its own zeroed bytes.
  TALPHAMAP(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER ZDEPTH);
  // A map over bytes that belong to someone else (neither cleared nor freed).
  static TALPHAMAP* ASSIGNMAP(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER ZDEPTH, void* PTR);
  ~TALPHAMAP() override;

  TALPHAPIXEL GETPIXEL(MZINTEGER X, MZINTEGER Y) const;
  void PUTPIXEL(MZINTEGER X, MZINTEGER Y, TALPHAPIXEL PIX);
  void HLINE(MZINTEGER X1, MZINTEGER Y, MZINTEGER X2, TALPHAPIXEL PIX);
  void BAR(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TALPHAPIXEL PIX);
  void CLS(TALPHAPIXEL PIX);
  void NEGATIVE(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2);

  uint8_t MEMMASK(MZINTEGER X, MZINTEGER Y) const;
  MZINTEGER MEMOFFSET(MZINTEGER X, MZINTEGER Y) const { return X * MYDEPTH / 8 + MYPITCH * Y; }

 private:
  struct Borrowed {};
  TALPHAMAP(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER ZDEPTH, void* PTR, Borrowed);
  void INITFIELDS(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER ZDEPTH);
  void INITMEMORY();
  // The byte of (X, Y) after wrapping, or null when there is none to touch.
  uint8_t* locate(MZINTEGER& X, MZINTEGER& Y) const;
};
