// Text in the system's fonts (handles from CreateFontIndirect) written into images and dot
// sets, plain, centred or anti-aliased, and measured.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

class TIMAGE;
class DOTSET;

// The writer: every pixel of STR's raster (up to a NUL; nothing for an empty text) stored as
// COL at (X, Y) plus its place. N 0: into DEST; 1: into DEST centred in (X, Y)-(X2, Y2);
// 10: into the dot set DOTS, with the text-rendering progress. Other N behave as 0.
void WRITEMYIMAGE2(uintptr_t WINFONT, DOTSET* DOTS, TIMAGE* DEST, MZINTEGER X, MZINTEGER Y, MZINTEGER X2,
                   MZINTEGER Y2, const MZSTRING& STR, uint32_t COL, MZINTEGER N);
void WRITEMYIMAGE(uintptr_t WINFONT, TIMAGE* DEST, MZINTEGER X, MZINTEGER Y, const MZSTRING& STR, uint32_t COL);
void WRITEMYIMAGECENTER(uintptr_t WINFONT, TIMAGE* DEST, MZINTEGER X, MZINTEGER Y, MZINTEGER X2, MZINTEGER Y2,
                        const MZSTRING& STR, uint32_t COL);
void WRITEMYIMAGETODOTS(uintptr_t WINFONT, DOTSET* DEST, MZINTEGER X, MZINTEGER Y, const MZSTRING& STR,
                        uint32_t COL);
// The anti-aliased writer: a font Z times the wanted size reduced by Z each way, blended into
// DEST by coverage (mode 10: every covered dot of DOTS gets COL).
void WRITEMYAAIMAGE2(uintptr_t WINFONT, DOTSET* DOTS, TIMAGE* DEST, MZINTEGER X, MZINTEGER Y, MZINTEGER X2,
                     MZINTEGER Y2, MZINTEGER Z, const MZSTRING& STR, uint32_t COL, MZINTEGER N);
void WRITEMYAAIMAGE(uintptr_t WINFONT, TIMAGE* DEST, MZINTEGER X, MZINTEGER Y, MZINTEGER Z, const MZSTRING& STR,
                    uint32_t COL);

// Advance width and cell height of STR (up to a NUL) in the font.
void GETTEXTSIZE(MZINTEGER& W, MZINTEGER& H, uintptr_t WINFONT, const MZSTRING& STR);
MZINTEGER MYTEXTWIDTH(uintptr_t WINFONT, const MZSTRING& STR);
MZINTEGER MYTEXTHEIGHT(uintptr_t WINFONT, const MZSTRING& STR);

// The largest working raster, in pixels; a larger one cannot be made and is reported.
constexpr int64_t GDI_MAX_RASTER = int64_t(1) << 26;
