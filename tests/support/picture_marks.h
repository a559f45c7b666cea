// Pictures whose pixels name their own place, and the check that a line of a scaled copy shows
// its source by nearest neighbour: for the tests of the present in a window and full screen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

// A pixel that names its place: a flag bit marks the picture (and which one), then its row
// (bits 11-19) and its column (bits 0-10).
constexpr uint32_t kPictureMark = 0x800000;
inline uint32_t mark_of(int x, int y, uint32_t flag = kPictureMark) { return flag | (uint32_t)y << 11 | (uint32_t)x; }
inline int column_of(uint32_t v) { return (int)(v & 0x7FF); }
inline int row_of(uint32_t v) { return (int)(v >> 11 & 0x1FF); }

inline std::vector<uint32_t> marked_picture(int w, int h, uint32_t flag = kPictureMark) {
  std::vector<uint32_t> px((size_t)w * (size_t)h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[(size_t)y * (size_t)w + (size_t)x] = mark_of(x, y, flag);
  return px;
}

// Along one line of a copy at least as large as its source of src pixels, the source indices
// shown: each source pixel appears, in order, over floor(scale) or ceil(scale) output pixels.
inline void expect_nearest_runs(const std::vector<int>& shown, int src) {
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), 0);
  EXPECT_EQ(shown.back(), src - 1);
  const double scale = (double)shown.size() / src;
  int run = 1;
  for (size_t i = 1; i <= shown.size(); ++i) {
    if (i < shown.size() && shown[i] == shown[i - 1]) {
      ++run;
      continue;
    }
    EXPECT_GE(run, (int)std::floor(scale)) << "source " << shown[i - 1];
    EXPECT_LE(run, (int)std::ceil(scale)) << "source " << shown[i - 1];
    if (i < shown.size()) {
      EXPECT_EQ(shown[i], shown[i - 1] + 1) << "at output " << i;
      run = 1;
    }
  }
}
