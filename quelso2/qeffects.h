// Toolkit whole-image effects: tint to a brightness limit, hue painting,
// quarter turns, mirroring, random fills, and text drawn with an outline.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

class TIMAGE;
class TFONT;

// Darkens DST towards black when its brightest channel exceeds HIVAL.
void MYTINT(TIMAGE* DST, MZINTEGER HIVAL);
// Gives every pixel the hue HUE, keeping its saturation and value.
void HUEPAINTSPRITE(TIMAGE* DST, MZINTEGER HUE);
void HUEPAINTSPRITEBOX(TIMAGE* DST, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZINTEGER HUE);
// Replaces the image by a new one turned a quarter clockwise.
void ROTATEIM(TIMAGE*& SRCIM);
void XFLIPIM(TIMAGE* SRCIM);
void YFLIPIM(TIMAGE* SRCIM);
// Random channels below R, G and B in every pixel of the inclusive rectangle.
void BARFUZZ(TIMAGE* DST, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, uint8_t R, uint8_t G,
             uint8_t B);
// Starts BARFUZZ's pseudo-random sequence again from SEED.
void barfuzz_seed(uint32_t seed);

// Text with a one-pixel rim: BLACKTEXT in black, OUTLINETEXT in COL2, both
// around the text in COL; OUTLINETEXT2 the text two pixels thick with a rim.
void BLACKTEXT(TFONT* FONT, TIMAGE* DST, MZINTEGER X, MZINTEGER Y, const MZSTRING& STR, uint32_t COL);
void OUTLINETEXT(TFONT* FONT, TIMAGE* DST, MZINTEGER X, MZINTEGER Y, const MZSTRING& STR, uint32_t COL,
                 uint32_t COL2);
void OUTLINETEXT2(TFONT* FONT, TIMAGE* DST, MZINTEGER X, MZINTEGER Y, const MZSTRING& STR, uint32_t COL,
                  uint32_t COL2);
