// Pixel sink and source shared by the image readers and the BMP writer, with the side limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "mz8suite/mz8types.h"

class TIMAGE;

// Largest picture a reader accepts: each side, and the whole area. Readers refuse
// bigger headers before they allocate anything.
constexpr int64_t kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(1) << 26;

// The most pixels a picture may hold under the innermost ImageSideLimit.
int64_t image_pixels_limit();

// The largest file a reader can use under the side limits in force: 1 MiB for what the file holds
// beside its pixels (headers, palettes, extension blocks) and BYTES_PER_PIXEL, the most its format
// spends on a pixel, for each pixel of the largest picture allowed.
size_t image_file_limit(size_t bytes_per_pixel);

// True when both sides are 1 .. kMaxImageSide (or the side of the innermost ImageSideLimit)
// and the area is within kMaxImagePixels.
bool image_size_ok(int64_t width, int64_t height);

// While one is alive the readers take no side longer than SIDE (never more than
// kMaxImageSide): a picture meant for a small screen is refused from its header.
class ImageSideLimit {
 public:
  explicit ImageSideLimit(int64_t side);
  ~ImageSideLimit();
  ImageSideLimit(const ImageSideLimit&) = delete;
  ImageSideLimit& operator=(const ImageSideLimit&) = delete;

 private:
  int64_t before_;
};

// Where a reader puts what it decodes. The readers call resize first, then set
// palette entries and pixels; put_rgb drops points outside the picture.
class ImageSink {
 public:
  virtual ~ImageSink() = default;
  virtual void resize(int width, int height) = 0;
  virtual void write_colour(int index, uint8_t r, uint8_t g, uint8_t b) = 0;
  virtual void put_rgb(int x, int y, uint8_t r, uint8_t g, uint8_t b) = 0;
  virtual void set_transparent(uint8_t r, uint8_t g, uint8_t b) = 0;
};

// What the BMP writer reads a picture from.
class ImageSource {
 public:
  virtual ~ImageSource() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void get_rgb(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const = 0;
};

// A plain 0xRRGGBB picture in memory: a sink for readers and a source for the
// writer. Pixels no reader wrote read as kUnwritten.
class RgbCanvas : public ImageSink, public ImageSource {
 public:
  static constexpr uint32_t kUnwritten = 0xFF000000u;

  void resize(int width, int height) override;
  void write_colour(int index, uint8_t r, uint8_t g, uint8_t b) override;
  void put_rgb(int x, int y, uint8_t r, uint8_t g, uint8_t b) override;
  void set_transparent(uint8_t r, uint8_t g, uint8_t b) override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  void get_rgb(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const override;

  uint32_t at(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
  void set(int x, int y, uint32_t rgb) { pixels_[size_t(y) * width_ + x] = rgb; }
  // Palette entries as written (kUnwritten where none was).
  uint32_t palette(int index) const { return palette_[index]; }
  std::optional<uint32_t> transparent() const { return transparent_; }
  int resize_count() const { return resize_count_; }

 private:
  int width_ = 0, height_ = 0;
  int resize_count_ = 0;
  std::vector<uint32_t> pixels_;
  uint32_t palette_[256] = {};
  std::optional<uint32_t> transparent_;
  bool palette_init_ = false;
};

// A library image as the target of a reader: RESIZE, palette entries and pixels
// in the image's own device colours, the transparent colour with its flag.
class TImageSink : public ImageSink {
 public:
  explicit TImageSink(TIMAGE* image) : image_(image) {}
  void resize(int width, int height) override;
  void write_colour(int index, uint8_t r, uint8_t g, uint8_t b) override;
  void put_rgb(int x, int y, uint8_t r, uint8_t g, uint8_t b) override;
  void set_transparent(uint8_t r, uint8_t g, uint8_t b) override;

 private:
  TIMAGE* image_;
};

// A library image as the writer's source: each pixel's red, green and blue
// through the image's palette.
class TImageSource : public ImageSource {
 public:
  explicit TImageSource(TIMAGE* image) : image_(image) {}
  int width() const override;
  int height() const override;
  void get_rgb(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const override;

 private:
  TIMAGE* image_;
};

// The whole file, through the platform layer; false when it cannot be read or holds more than LIMIT
// bytes (the most its reader can use).
bool read_whole_file(const MZFILEPATH& filename, std::vector<uint8_t>& out, size_t limit);
// The first bytes of a file (fewer when it is shorter); false when it cannot be opened.
bool read_file_start(const MZFILEPATH& filename, size_t count, std::vector<uint8_t>& out);
