// Images: the row loops of tint, translucent copy, alpha tint (8-, 4- and 1-bit maps) and keyed paste on 32-bit true colour, per vector width.
#include "mz8suite/mz8image_rows.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

using V4U = uint32_t __attribute__((vector_size(16)));

constexpr uint32_t kRB = 0xFF00FFu, kG = 0xFF00u;

// ---------------------------------------------------------------- vectors of B bytes

// The same arithmetic with one 16-bit lane per channel byte: every weighted
// sum stays below 65536, and a pixel's fourth byte is kept by weight 256 and
// no addend, so the results are those of the portable 32-bit forms below. The
// bodies are written once and compiled for each width inside functions that
// enable its instructions.
template <int B>
struct Wide {
  static constexpr int P = B / 4;  // pixels per vector
  typedef uint8_t u8 __attribute__((vector_size(B)));
  typedef uint32_t u32 __attribute__((vector_size(B)));
  typedef uint16_t u16 __attribute__((vector_size(2 * B)));
  typedef uint64_t u64 __attribute__((vector_size(2 * B)));  // four 16-bit lanes a pixel, as one value
  typedef uint16_t h16 __attribute__((vector_size(B)));      // two lanes a pixel
};

// Four 16-bit lanes L0..L3 repeated across a widened vector.
constexpr uint64_t lanes(uint64_t l0, uint64_t l1, uint64_t l2, uint64_t l3) {
  return l0 | l1 << 16 | l2 << 32 | l3 << 48;
}

template <int B>
[[gnu::always_inline]] inline int64_t tint_wide(uint8_t* p, int64_t n, uint32_t weight, uint32_t crb, uint32_t cg) {
  using W = Wide<B>;
  const auto w = (typename W::u16)(typename W::u64{} + lanes(weight, weight, weight, 256));
  const auto c = (typename W::u16)(typename W::u64{} + lanes(crb & 0xFFFF, cg >> 8, crb >> 16, 0));
  int64_t i = 0;
  for (; i + W::P <= n; i += W::P) {
    typename W::u8 v;
    std::memcpy(&v, p + i * 4, B);
    const typename W::u16 x = (__builtin_convertvector(v, typename W::u16) * w + c) >> 8;
    v = __builtin_convertvector(x, typename W::u8);
    std::memcpy(p + i * 4, &v, B);
  }
  return i;
}

template <int B, bool KEYED>
[[gnu::always_inline]] inline int64_t translucent_wide(uint8_t* d, const uint8_t* s, int64_t n, uint32_t a,
                                                       uint32_t key) {
  using W = Wide<B>;
  const auto ws = (typename W::u16)(typename W::u64{} + lanes(a, a, a, 0));
  const auto wd = (typename W::u16)(typename W::u64{} + lanes(256 - a, 256 - a, 256 - a, 256));
  const typename W::u32 low = typename W::u32{} + 0xFFFFFFu, keys = typename W::u32{} + key;
  int64_t i = 0;
  for (; i + W::P <= n; i += W::P) {
    typename W::u8 sv, dv;
    std::memcpy(&sv, s + i * 4, B);
    std::memcpy(&dv, d + i * 4, B);
    const typename W::u16 x =
        (__builtin_convertvector(sv, typename W::u16) * ws + __builtin_convertvector(dv, typename W::u16) * wd) >> 8;
    auto out = (typename W::u32)__builtin_convertvector(x, typename W::u8);
    if constexpr (KEYED) {
      const auto skip = (typename W::u32)(((typename W::u32)sv & low) == keys);
      out = ((typename W::u32)dv & skip) | (out & ~skip);
    }
    std::memcpy(d + i * 4, &out, B);
  }
  return i;
}

template <int B>
[[gnu::always_inline]] inline int64_t copy_keyed_wide(uint8_t* d, const uint8_t* s, int64_t n, uint32_t key) {
  using W = Wide<B>;
  const typename W::u32 low = typename W::u32{} + 0xFFFFFFu, keys = typename W::u32{} + key;
  int64_t i = 0;
  for (; i + W::P <= n; i += W::P) {
    typename W::u32 sv, dv;
    std::memcpy(&sv, s + i * 4, B);
    std::memcpy(&dv, d + i * 4, B);
    sv &= low;
    const auto skip = (typename W::u32)(sv == keys);
    dv = (dv & skip) | (sv & ~skip);
    std::memcpy(d + i * 4, &dv, B);
  }
  return i;
}

// R (1 to 16) bits of a 1-bit map row from column X, in the top bits of a
// 32-bit word; only the bytes they lie in are read.
[[gnu::always_inline]] inline uint32_t map_bits(const uint8_t* arow, int64_t x, int r) {
  const uint8_t* q = arow + (x >> 3);
  const int bit = int(x & 7);
  uint32_t w = uint32_t(q[0]) << 24;
  if (bit + r > 8) w |= uint32_t(q[1]) << 16;
  if (bit + r > 16) w |= uint32_t(q[2]) << 8;
  return (w << bit) & (~0u << (32 - r));
}

// Each pixel's lane selects its bit: the vector's first pixel the word's top bit.
template <int B>
[[gnu::always_inline]] inline int64_t alpha_tint1_wide(uint8_t* p, const uint8_t* arow, int64_t x, int64_t n,
                                                       uint32_t col, int64_t& first, int64_t& last) {
  using W = Wide<B>;
  typename W::u32 sel;
  for (int j = 0; j < W::P; j++) sel[j] = 0x80000000u >> j;
  const typename W::u32 colv = typename W::u32{} + col;
  first = last = -1;
  int64_t k = 0;
  for (; k + W::P <= n; k += W::P) {
    const uint32_t bits = map_bits(arow, x + k, W::P);
    if (!bits) continue;
    if (first < 0) first = k + __builtin_clz(bits);
    last = k + 31 - __builtin_ctz(bits);
    typename W::u32 dv;
    std::memcpy(&dv, p + k * 4, B);
    const auto set = (typename W::u32)(((typename W::u32{} + bits) & sel) != 0u);
    dv = (colv & set) | (dv & ~set);
    std::memcpy(p + k * 4, &dv, B);
  }
  return k;
}

// ---------------------------------------------------------------- portable

// Red and blue share one 32-bit multiplication (their sums cannot carry into
// each other), green takes another; bits outside the channels are kept.
void tint_portable(uint8_t* p, int64_t n, uint32_t weight, uint32_t crb, uint32_t cg) {
  int64_t i = 0;
  const V4U rb = {kRB, kRB, kRB, kRB}, g = {kG, kG, kG, kG};
  const V4U other = ~(rb | g);
  const V4U w = {weight, weight, weight, weight};
  const V4U vcrb = {crb, crb, crb, crb}, vcg = {cg, cg, cg, cg};
  for (; i + 4 <= n; i += 4) {
    V4U v;
    std::memcpy(&v, p + i * 4, 16);
    V4U out = ((((v & rb) * w + vcrb) >> 8) & rb) | ((((v & g) * w + vcg) >> 8) & g) | (v & other);
    std::memcpy(p + i * 4, &out, 16);
  }
  for (; i < n; i++) {
    uint32_t v;
    std::memcpy(&v, p + i * 4, 4);
    v = ((((v & kRB) * weight + crb) >> 8) & kRB) | ((((v & kG) * weight + cg) >> 8) & kG) | (v & ~(kRB | kG));
    std::memcpy(p + i * 4, &v, 4);
  }
}

void translucent_portable(uint8_t* d, const uint8_t* s, int64_t n, uint32_t a, bool keyed, uint32_t key) {
  const uint32_t na = 256 - a;
  int64_t i = 0;
  const V4U rb = {kRB, kRB, kRB, kRB}, g = {kG, kG, kG, kG};
  const V4U all = rb | g;
  const V4U va = {a, a, a, a}, vna = {na, na, na, na};
  const V4U keys = {key, key, key, key};
  for (; i + 4 <= n; i += 4) {
    V4U sv, dv;
    std::memcpy(&sv, s + i * 4, 16);
    std::memcpy(&dv, d + i * 4, 16);
    sv &= all;
    V4U out = ((((sv & rb) * va + (dv & rb) * vna) >> 8) & rb) | ((((sv & g) * va + (dv & g) * vna) >> 8) & g) |
              (dv & ~all);
    if (keyed) {
      V4U skip = (V4U)(sv == keys);
      out = (dv & skip) | (out & ~skip);
    }
    std::memcpy(d + i * 4, &out, 16);
  }
  for (; i < n; i++) {
    uint32_t sv, dv;
    std::memcpy(&sv, s + i * 4, 4);
    std::memcpy(&dv, d + i * 4, 4);
    sv &= kRB | kG;
    if (keyed && sv == key) continue;
    dv = ((((sv & kRB) * a + (dv & kRB) * na) >> 8) & kRB) | ((((sv & kG) * a + (dv & kG) * na) >> 8) & kG) |
         (dv & ~(kRB | kG));
    std::memcpy(d + i * 4, &dv, 4);
  }
}

// No vector form: the caller's pixel loop does every pixel.
int64_t alpha_tint8_portable(uint8_t*, const uint8_t*, int64_t, uint32_t, uint8_t, uint8_t, uint8_t, int64_t& first,
                             int64_t& last) {
  first = last = -1;
  return 0;
}

int64_t alpha_tint1_portable(uint8_t* p, const uint8_t* arow, int64_t x, int64_t n, uint32_t col, int64_t& first,
                             int64_t& last) {
  return alpha_tint1_wide<16>(p, arow, x, n, col, first, last);
}

int64_t alpha_tint4_portable(uint8_t*, const uint8_t*, int64_t, int64_t, uint32_t, uint8_t, uint8_t, uint8_t,
                             int64_t& first, int64_t& last) {
  first = last = -1;
  return 0;
}

void copy_keyed_portable(uint8_t* d, const uint8_t* s, int64_t n, uint32_t key) {
  for (int64_t i = copy_keyed_wide<16>(d, s, n, key); i < n; i++) {
    uint32_t v;
    std::memcpy(&v, s + i * 4, 4);
    v &= 0xFFFFFFu;
    if (v != key) std::memcpy(d + i * 4, &v, 4);
  }
}

const RowLoops kPortableLoops = {tint_portable,        translucent_portable, alpha_tint8_portable,
                                 alpha_tint1_portable, alpha_tint4_portable, copy_keyed_portable};

#if defined(__x86_64__)
// ---------------------------------------------------------------- x86-64 paths

// The coverage bytes of a vector's pixels, one in each 32-bit lane: a single
// widening instruction, which the compiler does not make of a generic
// conversion. Inlined into the loops of the path that enables it.
inline void coverage(const uint8_t* a, Wide<16>::u32& out) {
  uint32_t a4;
  std::memcpy(&a4, a, 4);
  const __m128i zero = _mm_setzero_si128();
  out = (Wide<16>::u32)_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(a4)), zero), zero);
}
__attribute__((target("avx2"))) inline void coverage(const uint8_t* a, Wide<32>::u32& out) {
  out = (Wide<32>::u32)_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)));
}
__attribute__((target("avx2,avx512f,avx512bw"))) inline void coverage(const uint8_t* a, Wide<64>::u32& out) {
  out = (Wide<64>::u32)_mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
}

// Two 16-bit lanes a pixel: blue and red (the lanes' low bytes) mixed in one
// pass, green and the fourth byte (their high bytes) in another, the fourth
// byte's result dropped; every sum stays below 65536.
template <int B>
[[gnu::always_inline]] inline int64_t alpha_tint8_wide(uint8_t* p, const uint8_t* a, int64_t n, uint32_t col,
                                                       uint8_t r, uint8_t g, uint8_t b) {
  using W = Wide<B>;
  using h16 = typename W::h16;
  const h16 crb = (h16)(typename W::u32{} + (b | uint32_t(r) << 16)), cg = (h16)(typename W::u32{} + g);
  const h16 ff = h16{} + uint16_t(255);
  const typename W::u32 colv = typename W::u32{} + col, green = typename W::u32{} + 0xFF00u,
                        tag = typename W::u32{} + 0x1000000u;
  int64_t k = 0;
  for (; k + W::P <= n; k += W::P) {
    uint64_t bytes[2] = {0, 0};  // a clear vector leaves its pixels
    std::memcpy(bytes, a + k, W::P);
    if ((bytes[0] | bytes[1]) == 0) continue;
    typename W::u32 dv, a32;
    std::memcpy(&dv, p + k * 4, B);
    coverage(a + k, a32);
    const h16 w = (h16)(a32 | a32 << 16), nw = ff - w;
    const h16 d16 = (h16)dv;
    const h16 rb = ((d16 & ff) * nw + crb * w) >> 8;
    const h16 gx = (d16 >> 8) * nw + cg * w;
    const auto mixed = (typename W::u32)rb | ((typename W::u32)gx & green) | tag;
    const auto opaque = (typename W::u32)(a32 == 255u), clear = (typename W::u32)(a32 == 0u);
    auto out = (colv & opaque) | (mixed & ~opaque);
    out = (dv & clear) | (out & ~clear);
    std::memcpy(p + k * 4, &out, B);
  }
  return k;
}

// The first and last index of a non-zero byte of A[0..N), -1 when all are 0;
// eight bytes at a time, in x86-64's little-endian order.
void nonzero_span(const uint8_t* a, int64_t n, int64_t& first, int64_t& last) {
  first = last = -1;
  int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t v;
    std::memcpy(&v, a + i, 8);
    if (v) {
      first = i + (__builtin_ctzll(v) >> 3);
      break;
    }
  }
  if (first < 0) {
    for (; i < n; i++)
      if (a[i]) {
        first = i;
        break;
      }
    if (first < 0) return;
  }
  int64_t j = n;
  for (; j - 8 >= first; j -= 8) {
    uint64_t v;
    std::memcpy(&v, a + j - 8, 8);
    if (v) {
      last = j - 1 - (__builtin_clzll(v) >> 3);
      return;
    }
  }
  while (!a[j - 1]) j--;
  last = j - 1;
}

// The bits of a byte in the other order: map bits run from each byte's top
// bit, lane masks from bit 0.
constexpr auto kReversed = [] {
  struct {
    uint8_t v[256];
  } t{};
  for (int i = 0; i < 256; i++)
    for (int b = 0; b < 8; b++)
      if (i & (1 << b)) t.v[i] |= uint8_t(0x80 >> b);
  return t;
}();

// COL stored to the lanes of P's vector whose bits are set in LANES (bit 0
// the first pixel); the others are neither read nor written.
__attribute__((target("avx2"))) inline void store_lanes(Wide<32>, uint8_t* p, uint32_t lanes, uint32_t col) {
  const __m256i bit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  const __m256i m = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(int(lanes)), bit), bit);
  _mm256_maskstore_epi32(reinterpret_cast<int*>(p), m, _mm256_set1_epi32(int(col)));
}
__attribute__((target("avx2,avx512f,avx512bw"))) inline void store_lanes(Wide<64>, uint8_t* p, uint32_t lanes,
                                                                          uint32_t col) {
  _mm512_mask_storeu_epi32(p, __mmask16(lanes), _mm512_set1_epi32(int(col)));
}

// The whole run through masked stores, its last vector a partial one: glyphs
// are mostly narrower than a vector.
template <int B>
[[gnu::always_inline]] inline int64_t alpha_tint1_masked(uint8_t* p, const uint8_t* arow, int64_t x, int64_t n,
                                                         uint32_t col, int64_t& first, int64_t& last) {
  constexpr int P = Wide<B>::P;
  first = last = -1;
  for (int64_t k = 0; k < n; k += P) {
    const uint32_t bits = map_bits(arow, x + k, int(std::min<int64_t>(P, n - k)));
    if (!bits) continue;
    if (first < 0) first = k + __builtin_clz(bits);
    last = k + 31 - __builtin_ctz(bits);
    store_lanes(Wide<B>{}, p + k * 4, kReversed.v[bits >> 24] | uint32_t(kReversed.v[(bits >> 16) & 255]) << 8, col);
  }
  return n;
}

// 4-bit coverage widened to 8 bits a stretch of whole vectors at a time, then
// the 8-bit loop: a nibble's coverage is never 255, so every set one mixes.
template <int B>
[[gnu::always_inline]] inline int64_t alpha_tint4_wide(uint8_t* p, const uint8_t* arow, int64_t x, int64_t n,
                                                       uint32_t col, uint8_t r, uint8_t g, uint8_t b, int64_t& first,
                                                       int64_t& last) {
  constexpr int64_t kStretch = 64, P = Wide<B>::P;
  uint8_t cov[kStretch];
  first = last = -1;
  int64_t k = 0;
  while (n - k >= P) {
    const int64_t m = std::min(kStretch, (n - k) / P * P);
    const uint8_t* q = arow + ((x + k) >> 1);
    int64_t j = 0;
    if ((x + k) & 1) cov[j++] = uint8_t(*q++ << 4);
    for (; j + 2 <= m; j += 2, q++) {
      cov[j] = *q & 0xF0;
      cov[j + 1] = uint8_t(*q << 4);
    }
    if (j < m) cov[j] = *q & 0xF0;
    alpha_tint8_wide<B>(p + k * 4, cov, m, col, r, g, b);
    int64_t f, l;
    nonzero_span(cov, m, f, l);
    if (f >= 0) {
      if (first < 0) first = k + f;
      last = k + l;
    }
    k += m;
  }
  return k;
}

// A path's loops: the vectors of B bytes, then the portable loops for the
// pixels left over; everything inlined into functions that enable the width.
#define MZ8_ROW_LOOPS(NAME, B, TARGET)                                                                              \
  TARGET void tint_##NAME(uint8_t* p, int64_t n, uint32_t weight, uint32_t crb, uint32_t cg) {                      \
    const int64_t k = tint_wide<B>(p, n, weight, crb, cg);                                                          \
    tint_portable(p + k * 4, n - k, weight, crb, cg);                                                               \
  }                                                                                                                 \
  TARGET void translucent_##NAME(uint8_t* d, const uint8_t* s, int64_t n, uint32_t a, bool keyed, uint32_t key) {   \
    const int64_t k = keyed ? translucent_wide<B, true>(d, s, n, a, key) : translucent_wide<B, false>(d, s, n, a, key); \
    translucent_portable(d + k * 4, s + k * 4, n - k, a, keyed, key);                                               \
  }                                                                                                                 \
  TARGET int64_t alpha_tint8_##NAME(uint8_t* p, const uint8_t* a, int64_t n, uint32_t col, uint8_t r, uint8_t g,    \
                                    uint8_t b, int64_t& first, int64_t& last) {                                     \
    const int64_t k = alpha_tint8_wide<B>(p, a, n, col, r, g, b);                                                   \
    nonzero_span(a, k, first, last);                                                                                \
    return k;                                                                                                       \
  }                                                                                                                 \
  TARGET int64_t alpha_tint1_##NAME(uint8_t* p, const uint8_t* arow, int64_t x, int64_t n, uint32_t col,            \
                                    int64_t& first, int64_t& last) {                                                \
    if constexpr (B == 16)                                                                                          \
      return alpha_tint1_wide<B>(p, arow, x, n, col, first, last);                                                  \
    else                                                                                                            \
      return alpha_tint1_masked<B>(p, arow, x, n, col, first, last);                                                \
  }                                                                                                                 \
  TARGET int64_t alpha_tint4_##NAME(uint8_t* p, const uint8_t* arow, int64_t x, int64_t n, uint32_t col, uint8_t r, \
                                    uint8_t g, uint8_t b, int64_t& first, int64_t& last) {                          \
    return alpha_tint4_wide<B>(p, arow, x, n, col, r, g, b, first, last);                                           \
  }                                                                                                                 \
  TARGET void copy_keyed_##NAME(uint8_t* d, const uint8_t* s, int64_t n, uint32_t key) {                            \
    const int64_t k = copy_keyed_wide<B>(d, s, n, key);                                                             \
    copy_keyed_portable(d + k * 4, s + k * 4, n - k, key);                                                          \
  }                                                                                                                 \
  const RowLoops k_##NAME##_loops = {tint_##NAME,        translucent_##NAME, alpha_tint8_##NAME,                   \
                                     alpha_tint1_##NAME, alpha_tint4_##NAME, copy_keyed_##NAME};

MZ8_ROW_LOOPS(sse2, 16, __attribute__((flatten)))
MZ8_ROW_LOOPS(avx2, 32, __attribute__((target("avx2"), flatten)))
MZ8_ROW_LOOPS(avx512, 64, __attribute__((target("avx2,avx512f,avx512bw"), flatten)))
#undef MZ8_ROW_LOOPS
#endif

const RowLoops* loops_of(RowPath path) {
  switch (path) {
#if defined(__x86_64__)
    case RowPath::sse2: return &k_sse2_loops;
    case RowPath::avx2: return &k_avx2_loops;
    case RowPath::avx512: return &k_avx512_loops;
#endif
    default: return &kPortableLoops;
  }
}

// The loops in use; null until the first use picks the best.
std::atomic<const RowLoops*> active{nullptr};

}  // namespace

const char* row_path_name(RowPath path) {
  switch (path) {
    case RowPath::sse2: return "sse2";
    case RowPath::avx2: return "avx2";
    case RowPath::avx512: return "avx512";
    default: return "portable";
  }
}

bool row_path_available(RowPath path) {
#if defined(__x86_64__)
  __builtin_cpu_init();  // may run before the constructors that would do it
  switch (path) {
    case RowPath::portable:
    case RowPath::sse2: return true;
    case RowPath::avx2: return __builtin_cpu_supports("avx2");
    case RowPath::avx512:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  }
  return false;
#else
  return path == RowPath::portable;
#endif
}

RowPath best_row_path() {
  static const RowPath best = [] {
    for (RowPath p : {RowPath::avx512, RowPath::avx2, RowPath::sse2})
      if (row_path_available(p)) return p;
    return RowPath::portable;
  }();
  return best;
}

RowPath current_row_path() {
  const RowLoops* now = &row_loops();
  for (RowPath p : kRowPaths)
    if (loops_of(p) == now) return p;
  return RowPath::portable;
}

void use_row_path(RowPath path) {
  active.store(loops_of(row_path_available(path) ? path : best_row_path()), std::memory_order_relaxed);
}

const RowLoops& row_loops() {
  const RowLoops* now = active.load(std::memory_order_relaxed);
  if (!now) {
    now = loops_of(best_row_path());
    active.store(now, std::memory_order_relaxed);
  }
  return *now;
}
