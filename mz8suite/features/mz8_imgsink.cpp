// Pixel sink and source shared by the image readers and the BMP writer.
#include "mz8suite/features/mz8_imgsink.h"

#include <algorithm>

#include "mz8suite/mz8image.h"
#include "platform/platform.h"

namespace {
// The longest side accepted at the moment. ImageSideLimit lowers and restores it, and the size
// checks and file limits below all follow it.
int64_t g_side_limit = kMaxImageSide;
}  // namespace

// The sides are tested before the area, so the product is at most 16384 * 16384 and cannot
// overflow.
bool image_size_ok(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= g_side_limit && height <= g_side_limit &&
         width * height <= kMaxImagePixels;
}

// At the default side of 16384 the area cap of 2^26 wins; below 8192 the squared side does, so
// 1000 gives 1000000.
int64_t image_pixels_limit() { return std::min(g_side_limit * g_side_limit, kMaxImagePixels); }

size_t image_file_limit(size_t bytes_per_pixel) {
  constexpr size_t kBesidePixels = size_t(1) << 20;
  return kBesidePixels + bytes_per_pixel * size_t(image_pixels_limit());
}

// Taking the smaller value means a nested limit can only tighten: 500 inside 300 stays 300. Each
// destructor puts back the value it found, so limits must end in reverse order.
ImageSideLimit::ImageSideLimit(int64_t side) : before_(g_side_limit) { g_side_limit = std::min(side, before_); }
ImageSideLimit::~ImageSideLimit() { g_side_limit = before_; }

void RgbCanvas::resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(size_t(width_) * size_t(height_), kUnwritten);
  // Filled only once, so palette entries survive a later resize, while the pixels are always
  // reset.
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
  // at() checks no bounds, so x and y must lie inside the picture. An unwritten pixel comes out
  // black, as its top byte is dropped.
  uint32_t v = at(x, y);
  r = uint8_t(v >> 16);
  g = uint8_t(v >> 8);
  b = uint8_t(v);
}

void TImageSink::resize(int width, int height) { image_->RESIZE(width, height); }

void TImageSink::write_colour(int index, uint8_t r, uint8_t g, uint8_t b) {
  image_->MYPALETTE->WRITECOLOUR(index, image_->RGB(r, g, b));
}

void TImageSink::put_rgb(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  image_->PUTPIXEL(x, y, image_->RGB(r, g, b));
}

void TImageSink::set_transparent(uint8_t r, uint8_t g, uint8_t b) {
  image_->SETFLAG(IMAGE_TRANSPARENT, true);
  image_->TRANSPARENT = image_->RGB(r, g, b);
}

int TImageSource::width() const { return image_->MYWIDTH; }
int TImageSource::height() const { return image_->MYHEIGHT; }

void TImageSource::get_rgb(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const {
  image_->MYPALETTE->COLOURRGB(image_->GETPIXEL(x, y), r, g, b);
}

bool read_whole_file(const MZFILEPATH& filename, std::vector<uint8_t>& out, size_t limit) {
  out.clear();
  return platform::read_file(filename.view(), out, limit);
}

bool read_file_start(const MZFILEPATH& filename, size_t count, std::vector<uint8_t>& out) {
  out.assign(count, 0);
  platform::File f;
  if (!f.open(filename.view(), platform::File::Read)) return false;
  long long n = f.read(out.data(), count);
  if (n < 0) return false;
  // Trims the zero-filled buffer to what was read: a 2-byte file asked for 3 leaves 2, which
  // FILEISGIF rejects by size.
  out.resize(size_t(n));
  return true;
}
