// Drawing surface of the content tools.
#include "content/lib/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content {

// Rounds to nearest and saturates: 300 becomes 255 and -4 becomes 0. The clamp has to come before
// the narrowing cast, or out-of-range results of the colour arithmetic would wrap around.
static uint8_t to_byte(double v) {
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// t is not clamped: a value outside 0..1 extrapolates past a or b, and to_byte then saturates each
// channel.
Rgb mix(Rgb a, Rgb b, double t) {
  return {to_byte(a.r + (b.r - a.r) * t), to_byte(a.g + (b.g - a.g) * t), to_byte(a.b + (b.b - a.b) * t)};
}

// The two halves work differently: up to 1 the channels are multiplied, above 1 the excess is the
// share of the way to white. For a channel of 100, f = 0.55 gives 55 and f = 1.45 gives 100 + 155
// * 0.45, rounded to 170. From f = 2 on the result is plain white.
Rgb shade(Rgb c, double f) {
  if (f <= 1) return {to_byte(c.r * f), to_byte(c.g * f), to_byte(c.b * f)};
  return mix(c, Rgb{255, 255, 255}, std::min(1.0, f - 1));
}

Rgb hsv(double h, double s, double v) {
  // The inner fmod keeps the sign of h, so 360 is added and the remainder taken again. A hue of
  // -30 becomes 330, then 5.5: sector 5, halfway through it.
  h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
  int i = static_cast<int>(h);
  double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r, g, b;
  switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
  }
  return {to_byte(r * 255), to_byte(g * 255), to_byte(b * 255)};
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}

// Source-over blending on straight (not premultiplied) colour. The sums are divided by the new
// coverage so that a soft edge drawn on an empty pixel keeps its full colour: white at 0.5 over
// nothing stores 255 with a = 0.5, while over opaque black it stores 127.5 with a = 1. Pixels off
// the canvas are ignored, which lets the shapes and paste run over the edges.
void Canvas::blend(int x, int y, Rgb c, double cover) {
  if (!inside(x, y) || cover <= 0) return;
  cover = std::min(cover, 1.0);
  Px& p = at(x, y);
  float a = static_cast<float>(cover);
  float na = a + p.a * (1 - a);
  if (na <= 0) return;
  p.r = (c.r * a + p.r * p.a * (1 - a)) / na;
  p.g = (c.g * a + p.g * p.a * (1 - a)) / na;
  p.b = (c.b * a + p.b * p.a * (1 - a)) / na;
  p.a = na;
}

// Back to fully transparent, unlike fill, which leaves every pixel opaque.
void Canvas::clear() { std::fill(px_.begin(), px_.end(), Px{}); }

void Canvas::fill(Rgb c) { rect(0, 0, w_ - 1, h_ - 1, c); }

// The loops are clipped to the canvas, and corners given in the wrong order draw nothing.
void Canvas::rect(int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = std::max(0, y0); y <= std::min(h_ - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(w_ - 1, x1); ++x) set(x, y, c);
}

void Canvas::frame(int x0, int y0, int x1, int y1, Rgb c) {
  rect(x0, y0, x1, y0, c);
  rect(x0, y1, x1, y1, c);
  rect(x0, y0, x0, y1, c);
  rect(x1, y0, x1, y1, c);
}

void Canvas::vgradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom) {
  for (int y = y0; y <= y1; ++y) {
    // t comes from the unclipped rows, so a gradient that hangs over the canvas edge is cut off,
    // not squeezed. A single row takes the top colour, which also avoids dividing by zero.
    double t = y1 > y0 ? double(y - y0) / (y1 - y0) : 0;
    rect(x0, y, x1, y, mix(top, bottom, t));
  }
}

void Canvas::bevel(int x0, int y0, int x1, int y1, Rgb face, int depth, bool sunken) {
  rect(x0, y0, x1, y1, face);
  Rgb light = shade(face, 1.45), dark = shade(face, 0.55);
  if (sunken) std::swap(light, dark);
  // One ring per step inwards, each a little closer to the face colour: with depth 3 the edge
  // strengths are 1, 0.917 and 0.833. The dark edges are drawn after the light ones and so own the
  // shared top-right and bottom-left corner pixels.
  for (int i = 0; i < depth; ++i) {
    double f = 1.0 - 0.25 * i / std::max(1, depth);
    rect(x0 + i, y0 + i, x1 - i, y0 + i, mix(face, light, f));
    rect(x0 + i, y0 + i, x0 + i, y1 - i, mix(face, light, f));
    rect(x0 + i, y1 - i, x1 - i, y1 - i, mix(face, dark, f));
    rect(x1 - i, y0 + i, x1 - i, y1 - i, mix(face, dark, f));
  }
}

// The box only limits which pixels are tested, so it must enclose the whole shape or the shape is
// cut off. The colour is asked for once, at the pixel centre, and the sample count becomes the
// coverage: 8 hits of 16 blend at 0.5.
void Canvas::shape(double x0, double y0, double x1, double y1,
                   const std::function<bool(double, double)>& inside_fn,
                   const std::function<Rgb(double, double)>& colour_fn) {
  int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
  int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
  int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1)));
  int iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside_fn(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) ++hits;
      if (hits) blend(x, y, colour_fn(x + 0.5, y + 0.5), hits / 16.0);
    }
}

void Canvas::disc(double cx, double cy, double r, Rgb c) {
  shape(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
        [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
        [=](double, double) { return c; });
}

void Canvas::ring(double cx, double cy, double ro, double ri, Rgb c) {
  shape(cx - ro - 1, cy - ro - 1, cx + ro + 1, cy + ro + 1,
        [=](double x, double y) {
          double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
          return d <= ro * ro && d >= ri * ri;
        },
        [=](double, double) { return c; });
}

void Canvas::line(double x0, double y0, double x1, double y1, double width, Rgb c) {
  double hw = width / 2, dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  shape(std::min(x0, x1) - hw - 1, std::min(y0, y1) - hw - 1, std::max(x0, x1) + hw + 1,
        std::max(y0, y1) + hw + 1,
        [=](double x, double y) {
          // t is the nearest point of the segment, clamped to its ends, which gives the line round
          // caps. A line of zero length keeps t = 0 and comes out as a disc of the line's width.
          double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0;
          double px = x0 + t * dx - x, py = y0 + t * dy - y;
          return px * px + py * py <= hw * hw;
        },
        [=](double, double) { return c; });
}

void Canvas::polygon(const std::vector<std::pair<double, double>>& pts, Rgb c) {
  if (pts.size() < 3) return;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (auto [x, y] : pts) {
    x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x); y1 = std::max(y1, y);
  }
  shape(x0, y0, x1, y1,
        [&](double x, double y) {
          bool in = false;
          for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            auto [xi, yi] = pts[i];
            auto [xj, yj] = pts[j];
            // Even-odd rule: each edge crossed to the right of the sample flips the state, so
            // parts that overlap twice become holes. The first test is true only if yi and yj
            // differ, which keeps the division from meeting zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
          }
          return in;
        },
        [=](double, double) { return c; });
}

void Canvas::sphere(double cx, double cy, double r, Rgb base) {
  double hx = cx - r * 0.35, hy = cy - r * 0.4;
  shape(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
        [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
        [=](double x, double y) {
          // Distance from the highlight, up and left of the centre, in units of 1.6 r. The far rim
          // lies about 1.53 r away, so d reaches about 0.96 there and the shading ends just short
          // of the darkest colour. Both ramps below give the base colour at d = 0.25, so no seam
          // shows.
          double d = std::sqrt((x - hx) * (x - hx) + (y - hy) * (y - hy)) / (r * 1.6);
          d = std::clamp(d, 0.0, 1.0);
          Rgb lit = shade(base, 1.9), dark = shade(base, 0.35);
          return d < 0.25 ? mix(lit, base, d / 0.25) : mix(base, dark, (d - 0.25) / 0.75);
        });
}

void Canvas::pixels(int x, int y, const std::vector<const char*>& rows,
                    const std::function<bool(char, Rgb&)>& key) {
  for (size_t j = 0; j < rows.size(); ++j)
    for (int i = 0; rows[j][i]; ++i) {
      char ch = rows[j][i];
      Rgb c;
      // A character for which key returns false is skipped like '.'. Rows may differ in length, as
      // each ends at its own terminator.
      if (ch != '.' && ch != ' ' && key(ch, c)) set(x + i, y + static_cast<int>(j), c);
    }
}

void Canvas::paste(const Canvas& src, int x, int y) {
  for (int j = 0; j < src.h(); ++j)
    for (int i = 0; i < src.w(); ++i) {
      const Px& p = src.at(i, j);
      // Blending with the source's own coverage keeps its soft edges soft on the new ground.
      if (p.a > 0) blend(x + i, y + j, {to_byte(p.r), to_byte(p.g), to_byte(p.b)}, p.a);
    }
}

std::vector<uint8_t> Canvas::sheet_rgb() const {
  std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 3, 0);
  for (size_t i = 0; i < px_.size(); ++i) {
    const Px& p = px_[i];
    if (p.a < 0.5f) continue;
    uint8_t r = to_byte(p.r), g = to_byte(p.g), b = to_byte(p.b);
    // Only pixels with all three channels under 10 are lifted, and they turn grey: (3, 0, 8)
    // becomes (10, 10, 10), while (0, 0, 12) stays. Otherwise a dark opaque pixel could not be
    // told from the black that stands for empty.
    if (std::max({r, g, b}) < 10) r = g = b = 10;
    out[i * 3] = r;
    out[i * 3 + 1] = g;
    out[i * 3 + 2] = b;
  }
  return out;
}

std::vector<uint8_t> Canvas::flat_rgb(Rgb bg) const {
  std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 3);
  for (size_t i = 0; i < px_.size(); ++i) {
    const Px& p = px_[i];
    out[i * 3] = to_byte(p.r * p.a + bg.r * (1 - p.a));
    out[i * 3 + 1] = to_byte(p.g * p.a + bg.g * (1 - p.a));
    out[i * 3 + 2] = to_byte(p.b * p.a + bg.b * (1 - p.a));
  }
  return out;
}

// The bytes are appended as they are, so rgb must hold w * h * 3 of them, row by row from the top,
// as sheet_rgb and flat_rgb return them.
std::vector<uint8_t> encode_ppm(int w, int h, const std::vector<uint8_t>& rgb) {
  const std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  std::vector<uint8_t> out(head.begin(), head.end());
  out.insert(out.end(), rgb.begin(), rgb.end());
  return out;
}

}  // namespace content
