// Toolkit colour models: packed colours (0x08RRGGBB) and device colours of the
// back buffer, mixing, HSV, intensity, CIE L*u*v*, and anti-aliased pixels.
#include "quelso2/qcolour.h"

#include <algorithm>
#include <cmath>

#include "mz8suite/convert.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mzround.h"
#include "quelso2/qvideo_globals.h"

namespace {

// D65 reference white.
constexpr double kXn = 95.047, kYn = 100.0, kZn = 108.883;
// RGBTOLUV subtracts kUn and kVn and LUVTORGB adds them back. They must stay a matching pair, or a
// round trip would shift every colour.
constexpr double kUn = 4 * kXn / (kXn + 15 * kYn + 3 * kZn);
constexpr double kVn = 9 * kYn / (kXn + 15 * kYn + 3 * kZn);

MZINTEGER channel_byte(double c) { return std::clamp(round_to_int(c), 0, 255); }

}  // namespace

uint32_t video_rgb(MZINTEGER r, MZINTEGER g, MZINTEGER b) {
  // The back buffer; before it exists the drawing target, which shares its
  // format, or the default image, which has the screen's format.
  if (TIMAGE* f = VIDEO123 ? VIDEO123 : QVIDEO123 ? QVIDEO123 : DEFAULTIMAGE)
    if (f->MYPALETTE) return f->RGB(uint8_t(r), uint8_t(g), uint8_t(b));
  // Red and green are shifted left but blue is shifted right, and each mask then cuts its channel
  // to the bits the format keeps.
  uint32_t p = ((uint32_t(r & 255) << RCSHIFT) & RMASK) | ((uint32_t(g & 255) << GCSHIFT) & GMASK) |
               ((uint32_t(b & 255) >> BCSHIFT) & BMASK);
  // The top byte 1 marks a device colour. VIDEO123TOREAL reports values below 1 << 24 and values
  // whose top byte is 8.
  return 0x01000000u | p;
}

MZINTEGER REALTOVIDEO(MZINTEGER R) {
  if (((uint32_t(R) >> 24) & 255) != 8) QRUNTIMEERROR("function: realToVideo/n( hi(hi(r)) <> 8 )");
  return MZINTEGER(video_rgb((R >> 16) & 255, (R >> 8) & 255, R & 255));
}

MZINTEGER VIDEO123TOREAL(MZINTEGER V) {
  // The comparison is signed, so a top byte of 128 or more is reported here too. The next test
  // catches a colour that is already packed. Both only report, and the conversion goes on.
  if (V < (1 << 24)) QRUNTIMEERROR("function: video123ToReal/n( v < 256*256*256 )");
  if (((uint32_t(V) >> 24) & 255) == 8) QRUNTIMEERROR("function: video123ToReal/n( hi(hi(v)) = 8 )");
  uint32_t p = uint32_t(V);
  return packed_rgb(red_of(p), green_of(p), blue_of(p));
}

// PERC is the weight of C2: 0 gives C1 and 100 gives C2. It must lie in 0..100, because nothing
// clamps it and packed_rgb keeps just the low eight bits of a channel.
MZINTEGER MIXCOLOR(MZINTEGER C1, MZINTEGER C2, MZINTEGER PERC) {
  auto mix = [&](int shift) {
    MZINTEGER c1 = (C1 >> shift) & 255, c2 = (C2 >> shift) & 255;
    // The two terms are truncated separately, so a mix can come out one lower: 255 with 255 at 50
    // gives 127 + 127 = 254.
    return c2 * PERC / 100 + (100 - PERC) * c1 / 100;
  };
  return packed_rgb(mix(16), mix(8), mix(0));
}

MZINTEGER REALHSV(double H, double S, double V) {
  // A remainder wraps any hue in one step; a hue that is not a number, or is
  // infinite, has no angle and counts as 0.
  if (!std::isfinite(H)) H = 0;
  // The remainder keeps the sign of H, so -30 stays -30 here and becomes 330 on the next line.
  H = std::fmod(H, 360.0);
  if (H < 0) H += 360.0;
  // A tiny negative hue plus 360 can round to exactly 360, which is brought back to 0 here.
  if (H >= 360.0) H -= 360.0;
  double r, g, b;
  // In each sector of 60 degrees one channel is full, one is empty and the third ramps. H = 90
  // gives r = 255 * 30 / 60 = 127.5, g = 255, b = 0.
  if (H < 60) {
    r = 255; g = 255 * H / 60; b = 0;
  } else if (H < 120) {
    r = 255 * (120 - H) / 60; g = 255; b = 0;
  } else if (H < 180) {
    r = 0; g = 255; b = 255 * (H - 120) / 60;
  } else if (H < 240) {
    r = 0; g = 255 * (240 - H) / 60; b = 255;
  } else if (H < 300) {
    r = 255 * (H - 240) / 60; g = 0; b = 255;
  } else {
    r = 255; g = 0; b = 255 * (360 - H) / 60;
  }
  S = std::isnan(S) ? 0 : std::clamp(S, 0.0, 100.0);
  V = std::isnan(V) ? 0 : std::clamp(V, 0.0, 100.0);
  auto shade = [&](double c) {
    // S mixes the pure hue with white, then V scales the result towards black. Pure red at S = 50
    // and V = 100 gives 127.5 + 127.5 = 255 for red and 127.5 for the other two.
    c = S * c / 100 + 2.55 * (100 - S);
    return V * c / 100;
  };
  return packed_rgb(channel_byte(shade(r)), channel_byte(shade(g)), channel_byte(shade(b)));
}

// Undoes REALHSV in stages: scaling the largest channel to 255 takes out V, stretching the
// smallest down to 0 takes out S, and the pure hue left over gives H. For (100, 50, 50) the stages
// are (255, 127, 127) and (255, 0, 0), so H = 0, S is about 50.2 and V about 39.2.
void RGBTOHSV(MZINTEGER R0, MZINTEGER G0, MZINTEGER B0, double& H, double& S, double& V) {
  MZINTEGER m = std::max({R0, G0, B0});
  MZINTEGER r = R0, g = G0, b = B0;
  if (m >= 1) {
    r = R0 * 255 / m;
    g = G0 * 255 / m;
    b = B0 * 255 / m;
  }
  MZINTEGER w = std::max({255 - r, 255 - g, 255 - b});
  MZINTEGER r2 = r, g2 = g, b2 = b;
  if (w >= 1) {
    r2 = 255 - (255 - r) * 255 / w;
    g2 = 255 - (255 - g) * 255 / w;
    b2 = 255 - (255 - b) * 255 / w;
  }
  // Greys, black included, have no hue. They must leave here because the stretched channels would
  // not show one full and one empty channel.
  if (r == g && g == b) {
    H = 0;
    S = 0;
    V = R0 / 2.55;
    return;
  }
  // The tests for exactly 255 and 0 rely on the stretching above. Pure red matches this first
  // branch and gives 0, so H stays below 360.
  if (r2 == 255 && b2 == 0)
    H = 60.0 * g2 / 255;
  else if (g2 == 255 && b2 == 0)
    H = 60 + 60.0 * (255 - r2) / 255;
  else if (r2 == 0 && g2 == 255)
    H = 120 + 60.0 * b2 / 255;
  else if (r2 == 0 && b2 == 255)
    H = 180 + 60.0 * (255 - g2) / 255;
  else if (g2 == 0 && b2 == 255)
    H = 240 + 60.0 * r2 / 255;
  else
    H = 300 + 60.0 * (255 - b2) / 255;
  MZINTEGER mx = std::max({r, g, b}), mn = std::min({r, g, b});
  S = mx < 1 ? 0.0 : (mx - mn) * 100.0 / mx;
  // V comes from the original channels, since the scaled ones have lost the brightness.
  V = std::max({R0 / 2.55, G0 / 2.55, B0 / 2.55});
}

void INTENSITYCHANGE(MZINTEGER& R0, MZINTEGER& G0, MZINTEGER& B0, MZINTEGER I) {
  MZINTEGER m = std::max({R0, G0, B0});
  if (m == 0) return;
  MZINTEGER r = R0 * 255 / m, g = G0 * 255 / m, b = B0 * 255 / m;
  MZINTEGER sum = r + g + b;
  if (I > 765) {
    QRUNTIMEERROR("intensityChange/ni > 765");
    I = 765;
  } else if (I < 0) {
    QRUNTIMEERROR("intensityChange/ni < 0");
    I = 0;
  }
  if (I == 765) {
    r = g = b = 255;
  } else if (sum < I) {
    // Each channel's distance to 255 shrinks by the same ratio. Here sum < I <= 765, so the
    // divisor is positive. With sum 382 and I = 600, a channel of 127 becomes 255 - 165 * 128 /
    // 383 = 200.
    auto raise = [&](MZINTEGER c) { return 255 - (765 - I) * (255 - c) / (765 - sum); };
    r = raise(r);
    g = raise(g);
    b = raise(b);
  } else {
    r = r * I / sum;
    g = g * I / sum;
    b = b * I / sum;
  }
  R0 = r;
  G0 = g;
  B0 = b;
}

void INTENSITYCHANGER(double& R0, double& G0, double& B0, double I) {
  double m = std::max({R0, G0, B0});
  if (!(m > 0)) return;
  double r = 255 * R0 / m, g = 255 * G0 / m, b = 255 * B0 / m;
  double sum = r + g + b;
  I = std::clamp(I, 0.0, 765.0);
  if (I <= sum) {
    r = I * r / sum;
    g = I * g / sum;
    b = I * b / sum;
  } else if (I == 765) {
    r = g = b = 255;
  } else {
    r = r + (255 - r) * (I - sum) / (765 - sum);
    g = g + (255 - g) * (I - sum) / (765 - sum);
    b = b + (255 - b) * (I - sum) / (765 - sum);
  }
  R0 = std::min(r, 255.0);
  G0 = std::min(g, 255.0);
  B0 = std::min(b, 255.0);
}

void RGBTOLUV(double R, double G, double B, double& L, double& U, double& V) {
  auto linear = [](double c) {
    c = c / 255;
    c = c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
    return 100 * c;
  };
  double r = linear(R), g = linear(G), b = linear(B);
  double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
  double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
  // The sum is 0 for black, which would make the divisions below undefined; L is then about 0, so
  // U and V vanish too.
  double d = x + 15 * y + 3 * z;
  double u1 = d == 0 ? 0 : 4 * x / d;
  double v1 = d == 0 ? 0 : 9 * y / d;
  double yy = y / 100;
  double f = yy > 0.008856 ? std::cbrt(yy) : 7.787 * yy + 16.0 / 116;
  L = 116 * f - 16;
  U = 13 * L * (u1 - kUn);
  V = 13 * L * (v1 - kVn);
}

void LUVTORGB(double L, double U, double V, double& R, double& G, double& B) {
  R = G = B = 0;
  // Black, and a chromaticity with v' = 0, have no defined colour in these
  // formulas (they divide by 13 L and by 3 v'): both give black.
  if (L == 0 || !std::isfinite(L)) return;
  double f = (L + 16) / 116;
  double y;
  if (f <= 0)
    y = (f - 16.0 / 116) / 7.787;
  else
    y = f * f * f > 0.008856 ? f * f * f : (f - 16.0 / 116) / 7.787;
  double u1 = U / (13 * L) + kUn;
  double v1 = V / (13 * L) + kVn;
  if (v1 == 0 || !std::isfinite(u1) || !std::isfinite(v1)) return;
  double yc = 100 * y;
  // The divisor reduces to -4 * v1, so the test for v1 == 0 above also protects this division.
  double xc = -9 * yc * u1 / ((u1 - 4) * v1 - u1 * v1);
  double zc = (9 * yc - 15 * v1 * yc - v1 * xc) / (3 * v1);
  double x = xc / 100, yy = yc / 100, z = zc / 100;
  double rgb[3] = {3.2406 * x - 1.5372 * yy - 0.4986 * z, -0.9689 * x + 1.8758 * yy + 0.0415 * z,
                   0.0557 * x - 0.2040 * yy + 1.0570 * z};
  // Luv values can describe colours that RGB cannot show, so each channel is clamped to 0..255
  // after the gamma step.
  for (double& c : rgb) {
    c = c > 0.0031308 ? 1.055 * std::pow(c, 1 / 2.4) - 0.055 : 12.92 * c;
    c = 255 * c;
    if (!std::isfinite(c)) c = 0;
    c = std::max(std::min(c, 255.0), 0.0);
  }
  R = rgb[0];
  G = rgb[1];
  B = rgb[2];
}

// ---------------------------------------------------------------- anti-aliased pixels

namespace {

std::string clip_text(TIMAGE* img) {
  MZINTEGER x1, y1, x2, y2;
  img->GETCLIPREGION(x1, y1, x2, y2);
  return "(" + I2S(x1).str() + "," + I2S(y1).str() + "," + I2S(x2).str() + "," + I2S(y2).str() + ")";
}

bool outside_clip(TIMAGE* img, MZINTEGER x, MZINTEGER y) {
  return x < img->CLIPX1 || y < img->CLIPY1 || x > img->CLIPX2 || y > img->CLIPY2;
}

// Z * channel of C + channel of P * (1 - Z), truncated, per channel.
uint32_t blend(uint32_t p, uint32_t c, double z) {
  auto mix = [z](MZINTEGER cc, MZINTEGER pc) { return std::clamp(trunc_to_int(z * cc + pc * (1 - z)), 0, 255); };
  return video_rgb(mix(red_of(c), red_of(p)), mix(green_of(c), green_of(p)), mix(blue_of(c), blue_of(p)));
}

}  // namespace

// The masks are read off the device values of pure red, green and blue. An image without MYPALETTE
// leaves the current masks as they are.
void set_channel_masks_from(TIMAGE* image) {
  if (!image || !image->MYPALETTE) return;
  set_channel_masks(image->RGB(255, 0, 0), image->RGB(0, 255, 0), image->RGB(0, 0, 255));
}

uint32_t ZCOLOR(uint32_t SRCC, uint32_t C, double Z) {
  if (Z > 1) {
    QRUNTIMEERROR("zColor/nz>1");
    Z = 1;
  } else if (!(Z >= 0)) {
    QRUNTIMEERROR("zColor/nz<0");
    Z = 0;
  }
  // The two ends return their colour untouched, avoiding the split into channels and the
  // truncation in blend.
  if (Z == 0) return SRCC;
  if (Z == 1) return C;
  return blend(SRCC, C, Z);
}

// Unlike in ZCOLOR, a Z out of range on either side, or one that is not a number, is reported and
// drawn as full coverage.
void ZPIXELDST(TIMAGE* DST, MZINTEGER X, MZINTEGER Y, uint32_t C, double Z) {
  if (!(Z >= 0 && Z <= 1)) {
    QRUNTIMEERROR(MZSTRING("zPixelDst/nz = ") + MYR2S(Z) + "/nx = " + I2S(X) + "/ny = " + I2S(Y));
    Z = 1;
  }
  if (!DST) return;
  if (outside_clip(DST, X, Y)) {
    // PIXELCLIP allows one report: the first pixel outside clears it, and later ones are dropped
    // silently until it is set again.
    if (!PIXELCLIP) return;
    QRUNTIMEERROR(MZSTRING("function: zPixelDst/noutside dst clipping region (cx1,cy1,cx2,cy2) = ") +
                  clip_text(DST) + "/n(x,y) = (" + I2S(X) + "," + I2S(Y));
    PIXELCLIP = false;
    return;
  }
  if (Z == 1) {
    DST->PUTPIXEL(X, Y, C);
    return;
  }
  if (Z == 0) return;
  DST->PUTPIXEL(X, Y, blend(DST->GETPIXEL(X, Y), C, Z));
}

void XPIXEL(MZINTEGER X, MZINTEGER Y, double Z) {
  if (!(Z >= 0)) {
    QRUNTIMEERROR("Procedure: xPixel/nz<0");
    Z = 0;
  }
  TIMAGE* img = QVIDEO123;
  if (!img) return;
  // This second rectangle drops pixels silently, before the test that may report them.
  if (PIXELCLIP2 && (X < PIXELCLIP2X || Y < PIXELCLIP2Y || X > PIXELCLIP2X2 || Y > PIXELCLIP2Y2)) return;
  if (outside_clip(img, X, Y)) {
    if (!PIXELCLIP) return;
    QRUNTIMEERROR(MZSTRING("function: xPixel/noutside qvideo123 clipping region (cx1,cy1,cx2,cy2) = ") +
                  clip_text(img) + "/n(x,y) = (" + I2S(X) + "," + I2S(Y));
    // Besides clearing PIXELCLIP, this opens the clip region to the whole image. The offending
    // pixel itself is still not drawn.
    img->CLIPREGION(0, 0, img->MYWIDTH - 1, img->MYHEIGHT - 1);
    PIXELCLIP = false;
    return;
  }
  uint32_t p = img->GETPIXEL(X, Y);
  // 64 bits: a large factor must not wrap the channels or their sums.
  int64_t c[3] = {trunc_to_int64(Z * red_of(p)), trunc_to_int64(Z * green_of(p)), trunc_to_int64(Z * blue_of(p))};
  // A pixel (200, 100, 0) with Z = 2 gives (400, 200, 0) and an excess of 145. Scaling to a
  // maximum of 255 gives (255, 127, 0), sum 382; sharing out 382 + 145 = 527 and capping gives
  // (255, 175, 0).
  if (c[0] > 255 || c[1] > 255 || c[2] > 255) {
    // Spread the overflow over the other channels so that the hue survives.
    int64_t excess = 0;
    for (int64_t v : c)
      if (v > 255) excess += v - 255;
    int64_t m = std::max({c[0], c[1], c[2]});
    for (int64_t& v : c) v = v * 255 / m;
    int64_t s = c[0] + c[1] + c[2];
    for (int64_t& v : c) v = (s + excess) * v / s;
    for (int64_t& v : c) v = std::min<int64_t>(v, 255);
  }
  img->PUTPIXEL(X, Y, video_rgb(MZINTEGER(c[0]), MZINTEGER(c[1]), MZINTEGER(c[2])));
}
