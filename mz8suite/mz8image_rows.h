// Images: the row loops of tint, translucent copy, alpha tint (8-, 4- and 1-bit maps) and keyed paste on 32-bit true colour, per vector width.
#pragma once

#include <cstdint>

// The vector widths the loops come in. Portable runs anywhere; the others are
// x86-64's 16-, 32- and 64-byte vectors, used where the processor has them.
enum class RowPath { portable, sse2, avx2, avx512 };
constexpr RowPath kRowPaths[] = {RowPath::portable, RowPath::sse2, RowPath::avx2, RowPath::avx512};

struct RowLoops {
  // N pixels in place: each channel byte v becomes (v WEIGHT + C) / 256, where
  // CRB holds red's and blue's addends (bits 16.. and 0..15) and CG green's
  // shifted by 8; the fourth byte is kept.
  void (*tint)(uint8_t* p, int64_t n, uint32_t weight, uint32_t crb, uint32_t cg);
  // N pixels: each channel (s A + d (256 - A)) / 256, the fourth byte of D
  // kept; with KEYED, source pixels whose low 24 bits equal KEY are skipped.
  void (*translucent)(uint8_t* d, const uint8_t* s, int64_t n, uint32_t a, bool keyed, uint32_t key);
  // A colour through 8-bit coverage A: 0 keeps the pixel, 255 stores COL, any
  // other stores 0x1000000 | each channel (c a + d (255 - a)) / 256 of R, G, B.
  // Whole vectors only: returns the count done, and in FIRST and LAST the
  // first and last index with a non-zero coverage among them (-1: none).
  int64_t (*alpha_tint8)(uint8_t* p, const uint8_t* a, int64_t n, uint32_t col, uint8_t r, uint8_t g, uint8_t b,
                         int64_t& first, int64_t& last);
  // The same through 1-bit coverage, the bits of map columns X.. of AROW from
  // each byte's top bit: a set bit stores COL, a clear one keeps the pixel.
  int64_t (*alpha_tint1)(uint8_t* p, const uint8_t* arow, int64_t x, int64_t n, uint32_t col, int64_t& first,
                         int64_t& last);
  // The same through 4-bit coverage, map columns X.. of AROW two to a byte
  // (the high nibble first): nibble v mixes as the 8-bit coverage v * 16.
  int64_t (*alpha_tint4)(uint8_t* p, const uint8_t* arow, int64_t x, int64_t n, uint32_t col, uint8_t r, uint8_t g,
                         uint8_t b, int64_t& first, int64_t& last);
  // N pixels copied with their top byte cleared, except those whose low 24
  // bits equal KEY.
  void (*copy_keyed)(uint8_t* d, const uint8_t* s, int64_t n, uint32_t key);
};

const char* row_path_name(RowPath path);
bool row_path_available(RowPath path);
// The widest path the processor has, chosen once.
RowPath best_row_path();
RowPath current_row_path();
// Makes PATH (one that is available) the one the image operations use; tests
// and benchmarks compare the paths with it.
void use_row_path(RowPath path);
const RowLoops& row_loops();
