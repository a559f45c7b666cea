// Toolkit colour models: packed colours (0x08RRGGBB) and device colours of the
// back buffer, mixing, HSV, intensity, CIE L*u*v*, and anti-aliased pixels.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

class TIMAGE;

// Packed colour of three channels 0..255.
constexpr MZINTEGER packed_rgb(MZINTEGER r, MZINTEGER g, MZINTEGER b) {
  return MZINTEGER(0x08000000u | (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255));
}

// The back buffer's device colour of three channels (RGB of VIDEO123; built
// from the channel masks while no back buffer exists).
uint32_t video_rgb(MZINTEGER r, MZINTEGER g, MZINTEGER b);

// Sets the channel masks and shifts from an image's pixel format (the
// toolkit's start-up does this for the back buffer).
void set_channel_masks_from(TIMAGE* image);

MZINTEGER REALTOVIDEO(MZINTEGER R);  // a reported top byte other than 8 still converts
MZINTEGER VIDEO123TOREAL(MZINTEGER V);
MZINTEGER MIXCOLOR(MZINTEGER C1, MZINTEGER C2, MZINTEGER PERC);
MZINTEGER REALHSV(double H, double S, double V);
void RGBTOHSV(MZINTEGER R0, MZINTEGER G0, MZINTEGER B0, double& H, double& S, double& V);
void INTENSITYCHANGE(MZINTEGER& R0, MZINTEGER& G0, MZINTEGER& B0, MZINTEGER I);
void INTENSITYCHANGER(double& R0, double& G0, double& B0, double I);
void RGBTOLUV(double R, double G, double B, double& L, double& U, double& V);
void LUVTORGB(double L, double U, double V, double& R, double& G, double& B);

// Anti-aliased pixels: a colour laid over a pixel with coverage Z (0..1), and
// a pixel of QVIDEO123 brightened or darkened by the factor Z.
uint32_t ZCOLOR(uint32_t SRCC, uint32_t C, double Z);
void ZPIXELDST(TIMAGE* DST, MZINTEGER X, MZINTEGER Y, uint32_t C, double Z);
void XPIXEL(MZINTEGER X, MZINTEGER Y, double Z);
