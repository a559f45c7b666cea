// Drawing surface of the content tools: RGBA pixels with soft-edged shapes,
// gradients and bevels, from which sheets, pictures and icons are made.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace content {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};
Rgb mix(Rgb a, Rgb b, double t);   // a at t = 0, b at t = 1
Rgb shade(Rgb c, double f);        // f < 1 darker, f > 1 lighter (towards white)
Rgb hsv(double h_deg, double s, double v);

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h);
  int w() const { return w_; }
  int h() const { return h_; }

  // Straight colour with coverage a (0 transparent .. 1 opaque).
  struct Px { float r = 0, g = 0, b = 0, a = 0; };
  Px& at(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
  const Px& at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

  // Blends a colour over a pixel with the given coverage.
  void blend(int x, int y, Rgb c, double cover);
  void set(int x, int y, Rgb c) { blend(x, y, c, 1.0); }
  void clear();
  void fill(Rgb c);

  // Filled shapes; rectangles take inclusive corners.
  void rect(int x0, int y0, int x1, int y1, Rgb c);
  void frame(int x0, int y0, int x1, int y1, Rgb c);
  void vgradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom);
  // A raised (or sunken) bevelled box: light top-left, dark bottom-right edges.
  void bevel(int x0, int y0, int x1, int y1, Rgb face, int depth, bool sunken = false);

  // Soft-edged shapes in continuous coordinates (pixel centres at +0.5).
  // inside(x, y) returns true where the shape is; coverage from 4 x 4 samples.
  void shape(double x0, double y0, double x1, double y1,
             const std::function<bool(double, double)>& inside_fn,
             const std::function<Rgb(double, double)>& colour_fn);
  void disc(double cx, double cy, double r, Rgb c);
  void ring(double cx, double cy, double r_out, double r_in, Rgb c);
  void line(double x0, double y0, double x1, double y1, double width, Rgb c);
  void polygon(const std::vector<std::pair<double, double>>& pts, Rgb c);
  // A ball: radial shading from a highlight.
  void sphere(double cx, double cy, double r, Rgb base);

  // Hard-edged pixel art: rows of characters, each mapped to a colour by key;
  // '.' and ' ' leave pixels untouched.
  void pixels(int x, int y, const std::vector<const char*>& rows,
              const std::function<bool(char, Rgb&)>& key);

  void paste(const Canvas& src, int x, int y);

  // Sheet form: opaque pixels (coverage >= 0.5) keep their colour, made no
  // darker than (10, 10, 10) so they stay visible; the rest is black.
  std::vector<uint8_t> sheet_rgb() const;
  // Picture form: composed over a background colour.
  std::vector<uint8_t> flat_rgb(Rgb background = {}) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<Px> px_;
};

// A binary PPM picture of W x H pixels of RGB bytes, for the developer tools' previews.
std::vector<uint8_t> encode_ppm(int w, int h, const std::vector<uint8_t>& rgb);

}  // namespace content
