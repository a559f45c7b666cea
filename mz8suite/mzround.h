// Rounding helpers: round halves to the even neighbour or up, truncate toward zero.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace mzround_detail {
// Converts an integral double to T, saturating at T's range; NaN gives 0.
template <class T>
inline T saturate(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}
}  // namespace mzround_detail

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline double round_half_even(double x) { return std::nearbyint(x); }
inline int32_t round_to_int(double x) { return mzround_detail::saturate<int32_t>(std::nearbyint(x)); }
inline int64_t round_to_int64(double x) { return mzround_detail::saturate<int64_t>(std::nearbyint(x)); }

// Nearest integer, halves up (2.5 -> 3, -2.5 -> -2).
inline int32_t round_half_up_to_int(double x) { return mzround_detail::saturate<int32_t>(std::floor(x + 0.5)); }

// Integer part, toward zero (-2.7 -> -2).
inline int32_t trunc_to_int(double x) { return mzround_detail::saturate<int32_t>(std::trunc(x)); }
inline int64_t trunc_to_int64(double x) { return mzround_detail::saturate<int64_t>(std::trunc(x)); }
