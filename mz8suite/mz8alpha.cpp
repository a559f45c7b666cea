// Alpha maps: rectangles of coverage values stored at 1, 4 or 8 bits per pixel.
#include "mz8suite/mz8alpha.h"

#include <cstdint>
#include <cstring>

#include "mz8suite/mz8error.h"

namespace {

// Stores a rectangle of coverage values packed at 1, 4 or 8 bits per pixel, either in memory the
// map allocates and zeroes or over a buffer the caller passes in. Construction fixes the size,
// depth and row pitch, on which all later addressing rests. Pixel access goes through locate,
// which wraps coordinates and finds the byte; the line, bar, clear and negative operations are
// loops over PUTPIXEL.
struct Register {
  Register() { MZ8REGISTER("mz8alpha", MZ8VERSION(0, 72, 3)); }
} register_unit;

const uint8_t XTABLE[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

}  // namespace

TALPHAMAP::TALPHAMAP(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER ZDEPTH) {
  MYMEMORY = new TMEMORY();
  try {
    INITFIELDS(XSIZE, YSIZE, ZDEPTH);
    INITMEMORY();
  } catch (...) {
    // A constructor that throws never gets its destructor run, so the memory object must be freed
    // here.
    delete MYMEMORY;
    throw;
  }
}

TALPHAMAP::TALPHAMAP(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER ZDEPTH, void* PTR, Borrowed) {
  MYMEMORY = new TMEMORY();
  try {
    INITFIELDS(XSIZE, YSIZE, ZDEPTH);
  } catch (...) {
    delete MYMEMORY;
    throw;
  }
  // The caller's bytes are kept as they are, with no clearing; they must already follow this map's
  // pitch and bit order.
  if (PTR && MYTOTALSIZE > 0) MYMEMORY->MASSIGN(PTR, MYTOTALSIZE);
}

TALPHAMAP* TALPHAMAP::ASSIGNMAP(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER ZDEPTH, void* PTR) {
  return new TALPHAMAP(XSIZE, YSIZE, ZDEPTH, PTR, Borrowed{});
}

TALPHAMAP::~TALPHAMAP() { delete MYMEMORY; }

void TALPHAMAP::INITFIELDS(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER ZDEPTH) {
  if (ZDEPTH != 1 && ZDEPTH != 4 && ZDEPTH != 8) FATAL("Illegal alpha map pitch " + std::to_string(ZDEPTH));
  // Sizes are checked in 64 bits so that a bad size is refused, never wrapped.
  if (XSIZE < 0 || YSIZE < 0) FATALCODE("Alpha map size", MZERROR_MEM_ALLOCFAILED);
  // Rows are padded to whole bytes: a width of 10 takes 2 bytes at depth 1, 5 at depth 4 and 10 at
  // depth 8.
  int64_t pitch = ZDEPTH == 1 ? (int64_t(XSIZE) + 7) / 8 : ZDEPTH == 4 ? (int64_t(XSIZE) + 1) / 2 : XSIZE;
  int64_t total = pitch * YSIZE;
  if (total > INT32_MAX) FATALCODE("Alpha map size", MZERROR_MEM_ALLOCFAILED);
  MYWIDTH = XSIZE;
  MYHEIGHT = YSIZE;
  MYDEPTH = ZDEPTH;
  MYPITCH = MZINTEGER(pitch);
  MYTOTALSIZE = MZINTEGER(total);
}

void TALPHAMAP::INITMEMORY() {
  if (MYTOTALSIZE <= 0) {
    MYMEMORY->RESET();
    return;
  }
  if (!MYMEMORY->MALLOC(MYTOTALSIZE))
    FATALCODE("Memory Allocation Size: " + std::to_string(MYTOTALSIZE), MZERROR_MEM_ALLOCFAILED);
  std::memset(MYMEMORY->GETDIRECTPTR(), 0, size_t(MYTOTALSIZE));
}

// X and Y are references because callers pick the bit or nibble from the wrapped value: at width
// 10 and depth 1, X = 13 becomes 3, giving byte 0 and mask 0x10. Negative coordinates are refused,
// not wrapped.
uint8_t* TALPHAMAP::locate(MZINTEGER& X, MZINTEGER& Y) const {
  if (X < 0 || Y < 0 || MYWIDTH <= 0 || MYHEIGHT <= 0) return nullptr;
  auto* base = static_cast<uint8_t*>(MYMEMORY->GETDIRECTPTR());
  if (!base) return nullptr;
  if (X >= MYWIDTH) X %= MYWIDTH;
  if (Y >= MYHEIGHT) Y %= MYHEIGHT;
  // In 64 bits: X * depth may not fit in 32 for very wide maps.
  return base + int64_t(X) * MYDEPTH / 8 + int64_t(MYPITCH) * Y;
}

uint8_t TALPHAMAP::MEMMASK(MZINTEGER X, MZINTEGER /*Y*/) const {
  switch (MYDEPTH) {
    case 1: return XTABLE[X & 7];
    case 4: return (X & 1) ? 0x0F : 0xF0;
    default: return 0xFF;
  }
}

TALPHAPIXEL TALPHAMAP::GETPIXEL(MZINTEGER X, MZINTEGER Y) const {
  const uint8_t* p = locate(X, Y);
  if (!p) return 0;
  switch (MYDEPTH) {
    case 8: return *p;
    // The nibble returns in the high half, so 255 written at this depth reads back as 240.
    case 4: return (X & 1) ? uint8_t((*p & 0x0F) << 4) : uint8_t(*p & 0xF0);
    default: return (*p & XTABLE[X & 7]) ? 255 : 0;
  }
}

void TALPHAMAP::PUTPIXEL(MZINTEGER X, MZINTEGER Y, TALPHAPIXEL PIX) {
  uint8_t* p = locate(X, Y);
  if (!p) return;
  uint8_t bits;
  switch (MYDEPTH) {
    case 8: bits = PIX; break;
    case 4: bits = (X & 1) ? uint8_t(PIX >> 4) : uint8_t(PIX & 0xF0); break;
    default: bits = PIX > 127 ? XTABLE[X & 7] : 0; break;
  }
  *p = uint8_t((*p & ~MEMMASK(X, Y)) | bits);
}

void TALPHAMAP::HLINE(MZINTEGER X1, MZINTEGER Y, MZINTEGER X2, TALPHAPIXEL PIX) {
  // The 64-bit counter lets the loop end even when X2 is the largest 32-bit value.
  for (int64_t x = X1; x <= X2; x++) PUTPIXEL(MZINTEGER(x), Y, PIX);
}

void TALPHAMAP::BAR(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TALPHAPIXEL PIX) {
  for (int64_t y = Y1; y <= Y2; y++) HLINE(X1, MZINTEGER(y), X2, PIX);
}

void TALPHAMAP::CLS(TALPHAPIXEL PIX) { BAR(0, 0, MYWIDTH - 1, MYHEIGHT - 1, PIX); }

void TALPHAMAP::NEGATIVE(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) {
  for (int64_t y = Y1; y <= Y2; y++)
    for (int64_t x = X1; x <= X2; x++)
      PUTPIXEL(MZINTEGER(x), MZINTEGER(y), uint8_t(255 - GETPIXEL(MZINTEGER(x), MZINTEGER(y))));
}
