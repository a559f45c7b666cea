// PCX reader: run-length encoded 1-bit, 16-colour planar, 256-colour and 24-bit PCX files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mz8suite/features/mz8_imgsink.h"
#include "mz8suite/mz8color.h"
#include "mz8suite/mz8mem.h"

class TIMAGE;

// One colour of the header's 16-entry map.
struct TPCX_RGB {
  uint8_t R, G, B;
};

// The 128-byte file header, little-endian in the file.
struct TPCX_HEADER {
  uint8_t MANUFACTURER;
  uint8_t VERSION;
  uint8_t ENCODING;      // 1: run-length, the only one read
  uint8_t BITSPERPIXEL;  // per plane
  int16_t WINDOW[4];     // xmin, ymin, xmax, ymax
  int16_t HDPI, VDPI;
  TPCX_RGB COLORMAP[16];
  uint8_t RESERVED;
  uint8_t NPLANES;
  int16_t BYTESPERLINE;  // of one plane of one scan line
  int16_t PALETTEINFO;   // 0 or 1 colour, 2 grey
  int16_t HSCREENSIZE, YSCREENSIZE;
  uint8_t FILLER[54];
};

// Decodes the PCX file in DATA into SINK. Every failure (encoding, truncation,
// sizes, a scan line too short for the width, a layout that is not drawn: only
// 1 bit, four planes of 1 bit, 8 bits and three planes of 8 bits are) raises
// the library's exception.
void decode_pcx(const uint8_t* data, size_t size, ImageSink& sink);

// TARGET's device colour of a packed 0xRRGGBB value.
TCOLOUR RGBCOLOR32(TIMAGE* TARGET, uint32_t COLOR);

// The file exists and its name ends in .PCX (any case); its contents are not read.
MZBOOLEAN FILEISPCX(const MZFILEPATH& FILEPATH);
void LOADPCXFILE(const MZFILEPATH& FILEPATH, TIMAGE* TARGET);
// LOADPCXFILE when FILEISPCX; returns FILEISPCX.
MZBOOLEAN DETECTLOAD_PCX(const MZFILEPATH& FILEPATH, TIMAGE* TARGET);
// Decodes the file in MEMORY from its stream position into TARGET.
void DECODEPCX(TMEMORY* MEMORY, TIMAGE* TARGET);
