// Dot sets (two-dimensional value or bit sets with checked access) and undo data sets.
//
// Every access is tested against the storage and a bad one is reported as a programming error
// through QRUNTIMEERROR (the user may continue); it then has no effect, and a read returns -1.
// Index arithmetic is done in 64 bits, and a 32-bit word is addressed only when it lies wholly
// inside the first ALLMEM bytes, so the storage is never touched outside them.
#pragma once

#include <cstdint>

#include "mz8suite/mz8suite.h"
#include "mz8suite/mz8types.h"

class DOTSET : public TMZCLASS {
 public:
  MZINTEGER* PIXELS = nullptr;  // the storage, allocated by the owner
  MZINTEGER WIDTH = 0;          // dots per row
  MZINTEGER HEIGHT = 0;         // rows
  MZINTEGER ALLMEM = 0;         // bytes of storage that may be addressed
  MZINTEGER MODE = 0;           // 0 or 3: one 32-bit value per dot; 1: one bit per dot
  MZSTRING DESCRIPT;            // the set's name, shown in error texts

  // Value modes: dot (X, Y) is entry Y * WIDTH + X.
  MZINTEGER GETPIXEL(MZINTEGER X, MZINTEGER Y);
  void PUTPIXEL(MZINTEGER X, MZINTEGER Y, MZINTEGER COL);
  // Every dot of the W x H area at the origin := a pseudo-random value 0 to N - 1.
  void RANDOMIZEN(MZINTEGER W, MZINTEGER H, MZINTEGER N);
  // Bit mode: rows of (WIDTH + 31) div 32 + 1 words; dot (X, Y) is bit (X and 31) of word
  // Y * R + X div 32.
  MZINTEGER GETPIXELB(MZINTEGER X, MZINTEGER Y);
  void PUTPIXELB(MZINTEGER X, MZINTEGER Y, MZINTEGER COL);
  // N = 0 or 1: every whole word of the storage := N; other N do nothing.
  void SETALLB(MZINTEGER N);
};

// Rows of WIDTH 32-bit words: 0 X, 1 to 7 values 1 to 7, 8 STROKE, 9 TAPSET (low 16 bits) and
// TYPE (high 16 bits), 10 Y; entry N of a row is word row * WIDTH + N.
class UNDODATASET : public TMZCLASS {
 public:
  MZINTEGER* PIXELS = nullptr;
  MZINTEGER WIDTH = 0;
  MZINTEGER HEIGHT = 0;
  MZINTEGER ALLMEM = 0;

  void PUTUNDOX(MZINTEGER N, MZINTEGER VALUE);
  MZINTEGER GETUNDOX(MZINTEGER N);
  void PUTUNDOY(MZINTEGER N, MZINTEGER VALUE);
  MZINTEGER GETUNDOY(MZINTEGER N);
  void PUTUNDO1(MZINTEGER N, MZINTEGER VALUE);
  MZINTEGER GETUNDO1(MZINTEGER N);
  void PUTUNDO2(MZINTEGER N, MZINTEGER VALUE);
  MZINTEGER GETUNDO2(MZINTEGER N);
  void PUTUNDO3(MZINTEGER N, MZINTEGER VALUE);
  MZINTEGER GETUNDO3(MZINTEGER N);
  void PUTUNDO4(MZINTEGER N, MZINTEGER VALUE);
  MZINTEGER GETUNDO4(MZINTEGER N);
  void PUTUNDO5(MZINTEGER N, MZINTEGER VALUE);
  MZINTEGER GETUNDO5(MZINTEGER N);
  void PUTUNDO6(MZINTEGER N, MZINTEGER VALUE);
  MZINTEGER GETUNDO6(MZINTEGER N);
  void PUTUNDO7(MZINTEGER N, MZINTEGER VALUE);
  MZINTEGER GETUNDO7(MZINTEGER N);
  void PUTUNDOSTROKE(MZINTEGER N, MZINTEGER VALUE);
  MZINTEGER GETUNDOSTROKE(MZINTEGER N);
  // 0 to 65535 each, sharing word 9 * WIDTH + N.
  void PUTUNDOTAPSET(MZINTEGER N, MZINTEGER VALUE);
  MZINTEGER GETUNDOTAPSET(MZINTEGER N);
  void PUTUNDOTYPE(MZINTEGER N, MZINTEGER VALUE);
  MZINTEGER GETUNDOTYPE(MZINTEGER N);
};

class UNDODATAQUEUE : public TMZCLASS {
 public:
  MZINTEGER STROKE = 0;
};
