// Boxed text and info buttons: a line of text with small images clipped into a rectangle, the
// colour-information button and the font-name drop-down field.
#pragma once

#include "mz8suite/mz8types.h"

class TFONT;

// One line of text inside the rectangle (X, Y) W x H, clipped to it, after the toolkit image
// QIMAGE[JM] and the menu image SP2P[JO] when those exist (0: none); JN shows nothing. The
// text is black, 5 pixels in from the left edge or 4 past the last image. DISPLAYINSIDE writes
// with the font of slot 100, DISPLAYINSIDE2 with FONT.
void DISPLAYINSIDE(MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, const MZSTRING& STR, MZINTEGER JM,
                   MZINTEGER JN, MZINTEGER JO);
void DISPLAYINSIDE2(TFONT* FONT, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, const MZSTRING& STR,
                    MZINTEGER JM, MZINTEGER JN, MZINTEGER JO);
// A push button of EVENT with the caption markup KEYS: a grey gradient, a swatch of the packed
// colour COL on the left third and TEXT beside it, in place of an older button of EVENT.
void DRAWREALCOLORINFO(MZINTEGER EVENT, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, MZINTEGER COL,
                       const MZSTRING& TEXT, const MZSTRING& KEYS);
// The font drop-down field: TTNAME clipped before the arrow box at the right end, and the
// button of event FONT_NAME_EVENT (caption markup STR, fires at once) in place of an older one.
constexpr MZINTEGER FONT_NAME_EVENT = 805;
void DRAWFONTNAME(const MZSTRING& TTNAME, const MZSTRING& STR, MZINTEGER X, MZINTEGER Y, MZINTEGER W,
                  MZINTEGER H);
