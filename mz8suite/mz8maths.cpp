// Small maths routines of the media library: choices, clamping, bit scans and distances.
#include "mz8suite/mz8maths.h"

#include <bit>
#include <cmath>

#include "mz8suite/mz8suite.h"

namespace {
struct Registration {
  Registration() { MZ8REGISTER("mz8maths", MZ8VERSION(0, 72, 8)); }
} registration;
}  // namespace

MZBOOLEAN POINTINREGION(MZINTEGER x, MZINTEGER y, MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2) {
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

void XASCEND(MZINTEGER& small, MZINTEGER& large) {
  if (small > large) XSWAPVAR(small, large);
}

void XSWAPVAR(MZINTEGER& x, MZINTEGER& y) {
  MZINTEGER t = x;
  x = y;
  y = t;
}

MZINTEGER XRANGE(MZINTEGER minimum, MZINTEGER value, MZINTEGER maximum) {
  if (value > maximum) value = maximum;
  if (value < minimum) value = minimum;
  return value;
}

MZINTEGER FIRSTSETBIT(uint32_t n) { return n ? std::countr_zero(n) : -1; }

MZINTEGER LASTSETBIT(uint32_t n) { return n ? 32 - std::countl_zero(n) : -1; }

float POINT_DISTANCE(MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2) {
  // Squares in doubles: exact for every sum a 32-bit integer holds, and
  // far-apart points cannot overflow into a negative sum.
  double dx = double(x2) - double(x1), dy = double(y2) - double(y1);
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
