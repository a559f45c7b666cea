// Judges the ten built-in level backgrounds as a player sees them behind the
// tiles: calm (no fine lines or busy patterns), dark enough for the steel ball
// and the bright tiles to stand out, and each one its own picture rather than
// another's layout in other colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mz8suite/mz8image.h"
#include "platform/platform.h"
#include "quelso2/myjpeg.h"

namespace {

const char* const kBackgrounds[] = {"dusk", "aurora", "circuit", "waves", "dunes",
                                    "forest", "marble", "tiles", "violet", "ember"};

struct Look {
  std::string name;
  double edges = 0;          // share of pixels on a sharp edge
  double mean = 0, p99 = 0;  // luminance
  std::vector<double> layout;  // block luminance less each row's mean, scaled to unit length
};

Look look_at(const std::string& name) {
  Look l;
  l.name = name;
  TIMAGE* im = nullptr;
  std::string path = std::string(BRELLIES_BINARY_DIR) + "/data/Brellies/builtin/" + name + ".qtg";
  EXPECT_TRUE(READ_JPEG_FILE(im, MZFILEPATH(platform::from_host_path(path)))) << path;
  if (!im) return l;
  const int w = im->MYWIDTH, h = im->MYHEIGHT;
  std::vector<double> lum(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = im->GETPIXEL(x, y) & 0xFFFFFF;
      lum[static_cast<size_t>(y) * w + x] = 0.299 * (p >> 16 & 255) + 0.587 * (p >> 8 & 255) + 0.114 * (p & 255);
    }
  delete im;
  int sharp = 0;
  for (int y = 0; y + 1 < h; ++y)
    for (int x = 0; x + 1 < w; ++x) {
      double v = lum[static_cast<size_t>(y) * w + x];
      double g = std::max(std::fabs(lum[static_cast<size_t>(y) * w + x + 1] - v),
                          std::fabs(lum[static_cast<size_t>(y + 1) * w + x] - v));
      sharp += g > 20;
    }
  l.edges = sharp / double((w - 1) * (h - 1));
  std::vector<double> sorted = lum;
  std::sort(sorted.begin(), sorted.end());
  for (double v : lum) l.mean += v;
  l.mean /= lum.size();
  l.p99 = sorted[sorted.size() * 99 / 100];
  // 16 x 16 blocks.
  for (int by = 0; by + 16 <= h; by += 16)
    for (int bx = 0; bx + 16 <= w; bx += 16) {
      double s = 0;
      for (int y = by; y < by + 16; ++y)
        for (int x = bx; x < bx + 16; ++x) s += lum[static_cast<size_t>(y) * w + x];
      l.layout.push_back(s / 256);
    }
  // Each row of blocks less its own mean: what is left is the picture's
  // shapes, not the light falling from top to bottom that many backdrops share.
  const int cols = w / 16, rows = static_cast<int>(l.layout.size()) / cols;
  for (int r = 0; r < rows; ++r) {
    double m = 0;
    for (int k = 0; k < cols; ++k) m += l.layout[r * cols + k];
    m /= cols;
    for (int k = 0; k < cols; ++k) l.layout[r * cols + k] -= m;
  }
  double n = 0;
  for (double v : l.layout) n += v * v;
  n = std::sqrt(n);
  for (double& v : l.layout) v = n > 0 ? v / n : 0;
  return l;
}

double likeness(const Look& a, const Look& b) {
  double c = 0;
  for (size_t i = 0; i < a.layout.size() && i < b.layout.size(); ++i) c += a.layout[i] * b.layout[i];
  return c;
}

}  // namespace

TEST(Backgrounds, EachIsCalmAndDarkEnoughForTheTilesAndBallsToStandOut) {
  for (const char* name : kBackgrounds) {
    Look l = look_at(name);
    // Fine lines, scribbles and small checks make many sharp edges.
    EXPECT_LE(l.edges, 0.006) << name << " is busy";
    // The steel ball is about 195 bright: the backdrop stays well below it.
    EXPECT_LE(l.mean, 110) << name;
    EXPECT_LE(l.p99, 150) << name;
  }
}

TEST(Backgrounds, NoTwoShareOneLayout) {
  std::vector<Look> looks;
  for (const char* name : kBackgrounds) looks.push_back(look_at(name));
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j) {
      double c = likeness(looks[i], looks[j]);
      // The same layout in other colours correlates near 1.
      EXPECT_LT(c, 0.7) << looks[i].name << " and " << looks[j].name << " share a layout";
    }
}
