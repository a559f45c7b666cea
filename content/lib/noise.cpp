// Smooth value noise for the content tools.
#include "content/lib/noise.h"

#include <cmath>
#include <cstdint>

namespace content {

double hash2(int x, int y, unsigned seed) {
  // Unsigned arithmetic wraps modulo 2^32, so negative coordinates and overflowing products hash
  // as repeatably as small ones.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFFFF) / double(0xFFFFFF);
}

double noise(double x, double y, unsigned seed) {
  // A plain cast would round toward zero and fold the cells beside it together; with floor, x =
  // -0.25 gives x0 = -1 and fx = 0.75.
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = x - x0, fy = y - y0;
  auto s = [](double t) { return t * t * (3 - 2 * t); };
  double a = hash2(x0, y0, seed), b = hash2(x0 + 1, y0, seed), c = hash2(x0, y0 + 1, seed), d = hash2(x0 + 1, y0 + 1, seed);
  double top = a + (b - a) * s(fx), bottom = c + (d - c) * s(fx);
  return top + (bottom - top) * s(fy);
}

double fbm(double x, double y, unsigned seed, int octaves) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * noise(x, y, seed + i * 17);
    norm += amp;
    x *= 2.03;
    y *= 2.03;
    amp *= 0.5;
  }
  // Dividing by the summed weights (0.96875 for five octaves) restores the range [0, 1]; octaves
  // must be at least 1.
  return sum / norm;
}

}  // namespace content
