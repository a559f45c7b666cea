// Pixel sink and source shared by the image readers and the BMP writer.
#include "mz8suite/features/mz8_imgsink.h"

#include <algorithm>

bool image_size_ok(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

void RgbCanvas::resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(size_t(width_) * size_t(height_), kUnwritten);
  if (!palette_init_) {
    std::fill(std::begin(palette_), std::end(palette_), kUnwritten);
    palette_init_ = true;
  }
  ++resize_count_;
}

void RgbCanvas::write_colour(int index, uint8_t r, uint8_t g, uint8_t b) {
  if (!palette_init_) {
    std::fill(std::begin(palette_), std::end(palette_), kUnwritten);
    palette_init_ = true;
  }
  if (index >= 0 && index < 256) palette_[index] = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

void RgbCanvas::put_rgb(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[size_t(y) * width_ + x] = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

void RgbCanvas::set_transparent(uint8_t r, uint8_t g, uint8_t b) {
  transparent_ = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

void RgbCanvas::get_rgb(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const {
  uint32_t v = at(x, y);
  r = uint8_t(v >> 16);
  g = uint8_t(v >> 8);
  b = uint8_t(v);
}
