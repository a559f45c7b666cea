// The picture fitted into a larger window by nearest neighbour: its place, the row and column
// maps, the row loops that draw the changed parts through them (into the picture's 32-bit pixels
// or converted into another layout, such as a 16-bit desktop's), and the finding of those parts.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::sdl {

struct FitRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The picture's place in an output: as large as fits with its aspect kept (it fills the
// output's height or its width), centred.
FitRect fit_picture(int pic_w, int pic_h, int out_w, int out_h);

// An output pixel of red, green and blue in 2 to 4 bytes (a value in the machine's byte
// order): each channel's place and the low bits of its 8 it drops (red, green, blue), and the
// bits of an alpha channel, all set.
struct PixelLayout {
  int bytes = 4;
  int shift[3] = {16, 8, 0};
  int loss[3] = {0, 0, 0};
  uint32_t alpha = 0;
};

// Writes n of the picture's pixels (0x00RRGGBB) in a layout.
void convert_row(const uint32_t* row, int n, void* out, const PixelLayout& layout);

// A picture of pic_w x pic_h drawn into an output of out_w x out_h pixels, 32-bit as the
// picture's or of another format. Each output pixel of the fitted rectangle shows the source
// pixel nearest its centre; the maps are made once for a pair of sizes.
class Scaler {
 public:
  // Makes the maps for these sizes (nothing to do when they are the ones held).
  void set(int pic_w, int pic_h, int out_w, int out_h);
  bool holds(int pic_w, int pic_h, int out_w, int out_h) const {
    return pic_w == pic_w_ && pic_h == pic_h_ && out_w == out_w_ && out_h == out_h_;
  }
  const FitRect& fit() const { return fit_; }

  // Draws a rectangle of the source into the output; returns the output rectangle it covers
  // (empty when it covers no output pixel).
  FitRect draw(const uint32_t* src, int src_pitch, const FitRect& part, uint32_t* out, int out_pitch) const;
  // The same for whole rows first..last (inclusive).
  FitRect draw(const uint32_t* src, int src_pitch, int first, int last, uint32_t* out, int out_pitch) const {
    return draw(src, src_pitch, FitRect{0, first, pic_w_, last - first + 1}, out, out_pitch);
  }
  // The same into an output of pixels in another layout: each output row that shows a new source
  // row is drawn into a row of the picture's pixels and converted into the output; the rows that
  // repeat it are copied from the one above.
  FitRect draw_converted(const uint32_t* src, int src_pitch, const FitRect& part, void* out, int out_pitch,
                         const PixelLayout& layout);
  // Sets the output outside the fitted rectangle to black, in the output's layout (given always:
  // the picture's own pixels are PixelLayout{}).
  void clear_borders(void* out, int out_pitch, const PixelLayout& layout) const;

  // The picture point an output point shows; points beside the picture go on at its scale.
  void to_picture(int& x, int& y) const;
  // The output rectangle that shows a picture rectangle (at least one pixel).
  FitRect to_output(int x, int y, int w, int h) const;

 private:
  // The output rows a source part covers, each written by write_row(source row, x0, x1, output)
  // unless it repeats the row above, which is then copied.
  template <class WriteRow>
  FitRect each_row(const uint32_t* src, int src_pitch, const FitRect& part, void* out, int out_pitch,
                   int bytes_per_pixel, WriteRow write_row) const;
  // The output columns of source columns [x0, x1) of one source row.
  void scale_row(const uint32_t* s, int x0, int x1, uint32_t* out) const;

  int pic_w_ = 0, pic_h_ = 0, out_w_ = 0, out_h_ = 0;
  FitRect fit_;
  std::vector<uint32_t> line_;  // an output row of the picture's pixels, before its conversion
  std::vector<int> col_, row_;              // the source column and row of each output one
  std::vector<int> col_start_, row_start_;  // the first output column and row of each source one, and the end
};

// The picture as last shown, to find what a new one changes.
class ChangedParts {
 public:
  // Forgets the picture: the next one is all new.
  void reset() { w_ = h_ = 0; }
  // Takes rows first..last of a new picture (the others are unchanged); returns the runs of
  // rows that differ from the picture held, each as one rectangle over the columns its rows
  // change, top to bottom. A picture of another size is all new.
  const std::vector<FitRect>& take(const uint32_t* px, int w, int h, int pitch, int first, int last);

 private:
  int w_ = 0, h_ = 0;
  std::vector<uint32_t> held_;
  std::vector<FitRect> parts_;
};

}  // namespace platform::sdl
