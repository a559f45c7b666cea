// Sprite hue variants: the six colour sets of blocks, debris and dust, and the colour-cycling ships.
#pragma once

#include "mz8suite/mz8types.h"

class TIMAGE;

// The ship colour cycle's hue offset in degrees.
extern MZINTEGER SPRITESCOLORA;

// Copies the ships into slots 901 to 912, runs the ship colour cycle once and
// paints the sheet's blocks, debris and dust (hue 30) and the six sets (hue 60 k).
void RANDOMIZESPRITESCOLOR();
// Turns the hue of every pixel of DST by HUE degrees (any value).
void HUEROTATESPRITE(TIMAGE* DST, MZINTEGER HUE);
// The ship colour cycle: unless enemies are frozen, SPRITESCOLORA + 3; then
// each pair 901 + 2i, 902 + 2i is to be repainted from ships 139 and 140 and
// turned by 60 i + SPRITESCOLORA. The repainting is left to refresh_ship_hues.
void SETSPRITESCOLOR();
// Brings the variant slots FIRST to LAST (within 901 to 912) to the colours the
// last SETSPRITESCOLOR asked for, repainting only those whose turn has changed
// since their last painting. Whoever draws a variant calls it first.
void refresh_ship_hues(MZINTEGER FIRST = 901, MZINTEGER LAST = 912);
