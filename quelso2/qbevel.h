// Drawing below the widgets: bevelled frames, frame bars, gradient bars, the hue swatch, the
// brightness fade and XOR lines and rectangles.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

class TIMAGE;

// Bevel brightness: f(t) = BUTTONANGLE x t + BUTTONDEPTH along an edge, t from 0 to 1.
extern double BUTTONDEPTH;
extern double BUTTONANGLE;
// Pen of the XOR polyline.
extern MZINTEGER XLINEX, XLINEY;

// A frame of S rings on QVIDEO123 that multiplies the pixels under it: UP 0 raised, 1 sunken.
void BUTTON2(MZINTEGER UP, MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2);
void BUTTON(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2);
void UNBUTTON(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2);
void BUTTONWH(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER W, MZINTEGER H);
void UNBUTTONWH(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER W, MZINTEGER H);

// (X, Y)-(X2, Y2) less the inner rectangle (X3, Y3)-(X4, Y4), in device colour COL.
void BOXBAR(TIMAGE* DST, MZINTEGER X, MZINTEGER Y, MZINTEGER X2, MZINTEGER Y2, MZINTEGER X3, MZINTEGER Y3,
            MZINTEGER X4, MZINTEGER Y4, uint32_t COL);
// A gradient from the second colour at (RX1, RY1) to the first at (RX2, RY2); CV and CH weigh
// the vertical and horizontal directions. DEST nil draws into VIDEO123.
void BARFADE(TIMAGE* DEST, MZINTEGER RX1, MZINTEGER RY1, MZINTEGER RX2, MZINTEGER RY2, MZINTEGER CV, MZINTEGER CH,
             MZINTEGER R1, MZINTEGER G1, MZINTEGER B1, MZINTEGER R2, MZINTEGER G2, MZINTEGER B2);
// The same gradient laid over the pixels with opacity Z.
void BARFADETINT(TIMAGE* DEST, MZINTEGER RX1, MZINTEGER RY1, MZINTEGER RX2, MZINTEGER RY2, MZINTEGER CV,
                 MZINTEGER CH, double Z, MZINTEGER R1, MZINTEGER G1, MZINTEGER B1, MZINTEGER R2, MZINTEGER G2,
                 MZINTEGER B2);
// A CW x CH hue swatch on VIDEO123; narrower than 2 or lower than 3 draws nothing.
void BARRAINBOW(MZINTEGER WX, MZINTEGER WY, MZINTEGER CW, MZINTEGER CH);
// Black up to the colour and on to full brightness over the columns X..XX, rows Y..YY of
// VIDEO123; a fade too narrow for both halves draws nothing.
void COLFADEH(MZINTEGER X, MZINTEGER Y, MZINTEGER XX, MZINTEGER YY, MZINTEGER R, MZINTEGER G, MZINTEGER B);

// XOR figures on VIDEO123; drawing one twice restores the image. The gradients' noise below
// 24 bits per pixel is RANDMAP (quelso2.h).
void MYXORLINE(MZINTEGER IX0, MZINTEGER IY0, MZINTEGER IX, MZINTEGER IY, uint32_t COL);
void RECTANGLEXOR(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, uint32_t C);
void SETXLINE(MZINTEGER X, MZINTEGER Y);
void XLINE(MZINTEGER X, MZINTEGER Y, uint32_t C);

