// The picture fitted into a larger window by nearest neighbour: its place, the row and column
// maps, the row loops that draw the changed parts through them, and the finding of those parts.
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

// A picture of pic_w x pic_h drawn into an output of out_w x out_h 32-bit pixels. Each output
// pixel of the fitted rectangle shows the source pixel nearest its centre; the maps are made
// once for a pair of sizes.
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
  // Sets the output outside the fitted rectangle to black.
  void clear_borders(uint32_t* out, int out_pitch) const;

  // The picture point an output point shows; points beside the picture go on at its scale.
  void to_picture(int& x, int& y) const;
  // The output rectangle that shows a picture rectangle (at least one pixel).
  FitRect to_output(int x, int y, int w, int h) const;

 private:
  int pic_w_ = 0, pic_h_ = 0, out_w_ = 0, out_h_ = 0;
  FitRect fit_;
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
