// Images: creation, format, clip rectangle, locking, pixels, footprint and drawing primitives.
#include "mz8suite/mz8image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8maths.h"
#include "mz8suite/mz8state.h"

// Format donor for new and resized images: INITBASIC and RESIZE take depth and palette from it, or
// DEFAULT_DEPTH and true colour when it is null. It is a borrowed pointer, so the image it names
// must clear it before going away, as the TVIDEO destructor does.
TIMAGE* DEFAULTIMAGE = nullptr;

namespace {
const UnitState images_state(mz8suite_units(), DEFAULTIMAGE);
}  // namespace

void reset_images() { images_state.restore(); }

namespace {

struct Register {
  Register() { MZ8REGISTER("mz8image", MZ8VERSION(0, 73, 0)); }
} register_unit;

// Refuses negative sides and sides above the cap (a size that overflows). A side
// of 0 is an empty image: no pixel memory, and every operation on it does nothing.
void check_sides(int64_t xsize, int64_t ysize) {
  // The sides arrive widened to 64 bits and are tested before the caller computes or allocates
  // anything from them.
  if (xsize < 0 || ysize < 0 || xsize > IMAGE_MAX_SIDE || ysize > IMAGE_MAX_SIDE)
    FATALCODE("Image size " + std::to_string(xsize) + "x" + std::to_string(ysize), MZERROR_MEM_ALLOCFAILED);
}

// Fills COUNT 32-bit values from P.
void fill32(uint8_t* p, int64_t count, uint32_t value) {
  // wmemset writes 32-bit units only where wchar_t has 4 bytes, and needs an aligned address.
  // Otherwise the memcpy loop below does the work, at any alignment.
  if constexpr (sizeof(wchar_t) == 4) {
    if ((reinterpret_cast<uintptr_t>(p) & 3) == 0) {
      std::wmemset(reinterpret_cast<wchar_t*>(p), wchar_t(value), size_t(count));
      return;
    }
  }
  for (int64_t i = 0; i < count; i++) std::memcpy(p + i * 4, &value, 4);
}

void fill16(uint8_t* p, int64_t count, uint16_t value) {
  // Without this, a count of 0 at an address off a 4-byte boundary would still write one pixel
  // below.
  if (count <= 0) return;
  // One leading pixel brings P to a 4-byte boundary so that fill32 can take its fast path. With 6
  // pixels at an address ending in 2: one here, two pairs, then the fifth remaining pixel at
  // offset 8.
  if (reinterpret_cast<uintptr_t>(p) & 2) {
    std::memcpy(p, &value, 2);
    p += 2;
    count--;
  }
  // The multiplication puts the value in both halves, 0x1234 becoming 0x12341234, so byte order
  // does not matter.
  fill32(p, count / 2, uint32_t(value) * 0x10001u);
  if (count & 1) std::memcpy(p + (count - 1) * 2, &value, 2);
}

// Fills COUNT pixels of SIZE bytes from P with VALUE.
void fill_pixels(uint8_t* p, int64_t count, MZINTEGER size, uint32_t value) {
  switch (size) {
    case 4: fill32(p, count, value); break;
    case 3:
      for (int64_t i = 0; i < count; i++) TIMAGE::store_pixel(p + i * 3, 3, value);
      break;
    case 2: fill16(p, count, uint16_t(value)); break;
    default: std::memset(p, uint8_t(value), size_t(count)); break;
  }
}

// Fills a rectangle of W x H pixels whose first pixel is at P.
void fill_rect(uint8_t* p, int64_t pitch, int64_t w, int64_t h, MZINTEGER size, uint32_t value) {
  // Rows without padding form one run: 100 pixels of 4 bytes with a pitch of 400 need a single
  // fill. With a larger pitch each row is filled alone and the padding bytes stay untouched.
  if (pitch == w * size) {
    fill_pixels(p, w * h, size, value);
    return;
  }
  for (int64_t y = 0; y < h; y++) fill_pixels(p + y * pitch, w, size, value);
}

int sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

// ---------------------------------------------------------------- creation

TIMAGE::TIMAGE(MZINTEGER XSIZE, MZINTEGER YSIZE) {
  check_sides(XSIZE, YSIZE);
  INITBASIC(XSIZE, YSIZE);
  // The destructor does not run for an object whose constructor throws, so what INITBASIC
  // allocated is freed here. FOOTPRINTMEM is still null at this point.
  try {
    INITMEMORY();
  } catch (...) {
    delete MEMORY;
    delete MYPALETTE;
    throw;
  }
}

// For the screen image: MEMORY exists but holds no pixels until a lock maps the display surface
// into it.
TIMAGE::TIMAGE(MZINTEGER XSIZE, MZINTEGER YSIZE, NoPixelMemory) { INITBASIC(XSIZE, YSIZE); }

TIMAGE* CREATEIMAGE(MZINTEGER WIDTH, MZINTEGER HEIGHT) { return new TIMAGE(WIDTH, HEIGHT); }

// The copy is made in the default image's format, which need not be that of SOURCE. Passing the
// flags through SETFLAG also gives the copy its own footprint table when SOURCE has one.
TIMAGE* TIMAGE::DUPLICATE(TIMAGE* SOURCE) {
  if (!SOURCE) FATALCODE("timage.duplicate", MZERROR_SELF_UNASSIGNED);
  auto* image = new TIMAGE(SOURCE->MYWIDTH, SOURCE->MYHEIGHT);
  // The screen's own bits describe its surface, which the copy does not have.
  image->SETFLAG(SOURCE->MYIMAGEFLAGS & ~(IMAGE_LOCKED | IMAGE_ISVIDEO), true);
  image->TRANSPARENT = SOURCE->TRANSPARENT;
  MZINTEGER flags = SOURCE->MYIMAGEFLAGS;
  // With transparency on, the paste would skip pixels of the transparent colour, leaving them zero
  // in the copy. The saved flags are put back afterwards.
  SOURCE->SETFLAG(IMAGE_TRANSPARENT, false);
  SOURCE->PASTE(image, 0, 0);
  SOURCE->MYIMAGEFLAGS = flags;
  return image;
}

TIMAGE::~TIMAGE() {
  delete MEMORY;
  delete MYPALETTE;
  delete FOOTPRINTMEM;
}

MZSTRING TIMAGE::MZDESCRIPTION() {
  return std::to_string(MYWIDTH) + "x" + std::to_string(MYHEIGHT) + "x" + std::to_string(MYDEPTH);
}

void TIMAGE::INITBASIC(MZINTEGER XSIZE, MZINTEGER YSIZE) {
  MEMORY = new TMEMORY();
  MYPALETTE = new TPALETTE();
  FOOTPRINTMEM = nullptr;
  // Must be cleared before INITFIELDS, which reads the flags to decide whether a footprint table
  // has to be rebuilt.
  MYIMAGEFLAGS = 0;
  MYLOCKCOUNT = 0;
  TRANSPARENT = 0;
  MZINTEGER depth;
  if (DEFAULTIMAGE) {
    depth = DEFAULTIMAGE->MYDEPTH;
    MYPALETTE->SETMIMIC(DEFAULTIMAGE->MYPALETTE);
  } else {
    depth = DEFAULT_DEPTH;
    MYPALETTE->SETTRUECOLOUR();
  }
  INITFIELDS(XSIZE, YSIZE, depth);
}

// Sets the layout only and leaves the pixel memory alone, so the caller must follow with
// INITMEMORY, or map a surface as the screen does. The checks come before the first assignment, so
// a refused layout changes no field.
void TIMAGE::INITFIELDS(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER BITS, MZINTEGER LPITCH) {
  // A row must fit in the pitch and the whole in 32 bits, or pixel addresses
  // would leave the memory.
  int64_t total = int64_t(LPITCH) * YSIZE;
  // Bits are rounded up to whole bytes: 15 bits take 2 bytes, and 640 pixels of 24 bits need a
  // pitch of at least 1920.
  bool rows_fit = XSIZE <= 0 || YSIZE <= 0 || int64_t(LPITCH) >= int64_t(XSIZE) * ((BITS + 7) / 8);
  if (total > INT32_MAX || total < INT32_MIN || !rows_fit || BITS < 0)
    FATALCODE("Image layout " + std::to_string(XSIZE) + "x" + std::to_string(YSIZE) + "x" + std::to_string(BITS) +
                  " pitch " + std::to_string(LPITCH),
              MZERROR_MEM_ALLOCFAILED);
  MYWIDTH = XSIZE;
  MYHEIGHT = YSIZE;
  MYDEPTH = BITS;
  MYPITCH = LPITCH;
  MYPIXELSIZE = (BITS + 7) / 8;
  // Pixel sizes 1, 2, 3 and 4 give 0, 1, 1 and 2. For 3 bytes the shift does not stand for the
  // size, so such addresses need the multiplication.
  MYPIXELSHIFT = (MYPIXELSIZE * 8) / 16;
  MYTOTALSIZE = MZINTEGER(total);
  // Any earlier clip is lost. It must follow the new width and height, which CLIPREGION clamps to;
  // a side of 0 gives a right or bottom edge of -1, an empty clip.
  CLIPREGION(0, 0, XSIZE - 1, YSIZE - 1);
  // A footprint table must always have a record for every row.
  if ((MYIMAGEFLAGS & IMAGE_FOOTPRINT) && footprint_count() != MYHEIGHT) make_footprint_table();
}

void TIMAGE::INITMEMORY() {
  MYLOCKCOUNT = 0;
  if (MYTOTALSIZE <= 0 || MYWIDTH <= 0 || MYHEIGHT <= 0) {
    MEMORY->RESET();
    return;
  }
  // Zeroed by the allocator: a large picture's pages cost nothing until they are drawn on.
  if (!MEMORY->MALLOCZEROED(MYTOTALSIZE))
    FATALCODE("Memory Allocation Size: " + std::to_string(MYTOTALSIZE), MZERROR_MEM_ALLOCFAILED);
}

// The old picture is not kept: the pixels start again from zero. INITFIELDS has to run first
// because INITMEMORY allocates MYTOTALSIZE bytes.
void TIMAGE::RESIZE(MZINTEGER XSIZE, MZINTEGER YSIZE) {
  check_sides(XSIZE, YSIZE);
  INITFIELDS(XSIZE, YSIZE, DEFAULTIMAGE ? DEFAULTIMAGE->MYDEPTH : DEFAULT_DEPTH);
  INITMEMORY();
  // The new size is in the default format: the default image's, or true colour.
  if (DEFAULTIMAGE)
    MYPALETTE->SETMIMIC(DEFAULTIMAGE->MYPALETTE);
  else
    MYPALETTE->SETTRUECOLOUR();
}

// ---------------------------------------------------------------- clip and lock

void TIMAGE::CLIPREGION(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) {
  // A region wholly outside the image ends up inverted, which the drawing methods treat as empty:
  // columns 120 to 150 on a width of 100 become 120 to 99.
  CLIPX1 = std::max(X1, 0);
  CLIPY1 = std::max(Y1, 0);
  CLIPX2 = std::min(X2, MYWIDTH - 1);
  CLIPY2 = std::min(Y2, MYHEIGHT - 1);
}

void TIMAGE::VARCLIPREGION(MZINTEGER& X1, MZINTEGER& Y1, MZINTEGER& X2, MZINTEGER& Y2) const {
  // The result may be inverted when nothing is left, so callers must test X1 > X2 and Y1 > Y2
  // before using it.
  X1 = std::max(X1, CLIPX1);
  X2 = std::min(X2, CLIPX2);
  Y1 = std::max(Y1, CLIPY1);
  Y2 = std::min(Y2, CLIPY2);
}

// An ordinary image only counts; the screen overrides this pair to map and release its surface.
void TIMAGE::LOCK() { MYLOCKCOUNT++; }

void TIMAGE::UNLOCK() {
  if (MYLOCKCOUNT > 0) MYLOCKCOUNT--;
}

TCOLOUR TIMAGE::GETPIXEL(MZINTEGER X, MZINTEGER Y) {
  uint32_t v = 0;
  // Locking comes before pixels() because a screen has pixel memory only while locked.
  LOCKASM();
  if (X >= CLIPX1 && X <= CLIPX2 && Y >= CLIPY1 && Y <= CLIPY2) {
    if (const uint8_t* base = pixels()) v = load_pixel(base + MEMOFFSET(X, Y), MYPIXELSIZE);
  }
  UNLOCKASM();
  // Bit 24 marks a colour already in bitmap format, so that drawing methods skip the conversion: a
  // stored 0xF800 returns as 0x100F800. Points outside the clip, even inside the image, return
  // 0x1000000.
  return (v & 0xFFFFFFu) | 0x1000000u;
}

// ---------------------------------------------------------------- flags and footprint

void TIMAGE::make_footprint_table() {
  if (!FOOTPRINTMEM) FOOTPRINTMEM = new TMEMORY();
  // An empty image has no pixel that could change: its table has no records
  // (a cleared record of width 0 would read as a changed column 0).
  if (MYHEIGHT <= 0 || MYWIDTH <= 0) {
    FOOTPRINTMEM->RESET();
    return;
  }
  if (!FOOTPRINTMEM->MALLOC(MYHEIGHT * MZINTEGER(sizeof(TFOOTPRINTROW))))
    FATALCODE("Memory Allocation Size: " + std::to_string(MYHEIGHT * sizeof(TFOOTPRINTROW)),
              MZERROR_MEM_ALLOCFAILED);
  // The fresh records must be emptied before FOOTPRINT takes minimum and maximum with them. Then
  // the whole image is marked, so the first FOOTPRINTPASTE copies all of it. Both calls do nothing
  // unless IMAGE_FOOTPRINT is already set.
  FOOTPRINTCLEAR();
  FOOTPRINT(0, 0, MYWIDTH - 1, MYHEIGHT - 1);
}

void TIMAGE::SETFLAG(MZINTEGER FLAG, MZBOOLEAN VALUE) {
  if (VALUE)
    MYIMAGEFLAGS |= FLAG;
  else
    MYIMAGEFLAGS &= ~FLAG;
  // Runs on every flag change, to keep table and flag in step. A table with the right number of
  // rows is kept, so changing another flag does not lose the recorded changes.
  if (MYIMAGEFLAGS & IMAGE_FOOTPRINT) {
    if (!FOOTPRINTMEM || footprint_count() != MYHEIGHT) make_footprint_table();
  } else if (FOOTPRINTMEM) {
    delete FOOTPRINTMEM;
    FOOTPRINTMEM = nullptr;
  }
}

void TIMAGE::FOOTPRINT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) {
  if (!(MYIMAGEFLAGS & IMAGE_FOOTPRINT)) return;
  TFOOTPRINTROW* rows = footprint_rows();
  if (!rows) return;
  MZINTEGER last = std::min(Y2, footprint_count() - 1);
  for (MZINTEGER y = std::max(Y1, 0); y <= last; y++) {
    // Each row holds a single span that only widens: marking columns 10 to 20 and then 50 to 60
    // records 10 to 60. Columns are not clamped here; FOOTPRINTPASTE does that.
    rows[y].X1 = std::min(rows[y].X1, X1);
    rows[y].X2 = std::max(rows[y].X2, X2);
  }
}

void TIMAGE::FOOTPRINTCLEAR() {
  if (!(MYIMAGEFLAGS & IMAGE_FOOTPRINT)) return;
  TFOOTPRINTROW* rows = footprint_rows();
  MZINTEGER n = footprint_count();
  // An inverted span means unchanged, and the first mark replaces both ends: at width 100, 100 to
  // 0 becomes 30 to 40 after marking those columns.
  for (MZINTEGER y = 0; rows && y < n; y++) rows[y] = {MYWIDTH, 0};
}

void TIMAGE::FOOTPRINTPASTE(TIMAGE* DEST, MZINTEGER DX, MZINTEGER DY) {
  if (!(MYIMAGEFLAGS & IMAGE_FOOTPRINT)) return;
  TFOOTPRINTROW* rows = footprint_rows();
  MZINTEGER n = footprint_count();
  for (MZINTEGER y = 0; rows && y < n; y++) {
    MZINTEGER x1 = std::max(0, rows[y].X1), x2 = std::min(MYWIDTH - 1, rows[y].X2);
    if (x1 <= x2) COPYREGION(x1, y, x2, y, DEST, DX + x1, DY + y);
  }
  // The changes are used up, so the next paste copies only what was drawn after this one.
  FOOTPRINTCLEAR();
}

// ---------------------------------------------------------------- drawing primitives

void TIMAGE::BAR(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL) { BAR2(X1, Y1, X2, Y2, COL); }

// Corners are inclusive, and swapped corners draw nothing. The screen overrides BAR with a driver
// fill, while this method writes the locked pixels itself.
void TIMAGE::BAR2(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL) {
  X1 = std::max(X1, CLIPX1);
  X2 = std::min(X2, CLIPX2);
  if (X1 > X2) return;
  Y1 = std::max(Y1, CLIPY1);
  Y2 = std::min(Y2, CLIPY2);
  if (Y1 > Y2) return;
  if (!(COL & 0x1000000u)) COL = RGBBITMAP(COL);
  LOCKASM();
  if (uint8_t* base = pixels())
    fill_rect(base + MEMOFFSET(X1, Y1), MYPITCH, int64_t(X2) - X1 + 1, int64_t(Y2) - Y1 + 1, MYPIXELSIZE, COL);
  UNLOCKASM();
  FOOTPRINT(X1, Y1, X2, Y2);
}

// Only the clip rectangle is filled here, not the whole image.
void TIMAGE::CLS(TCOLOUR COL) { BAR(CLIPX1, CLIPY1, CLIPX2, CLIPY2, COL); }

void TIMAGE::HLINE(MZINTEGER X1, MZINTEGER Y, MZINTEGER X2, TCOLOUR COL) {
  LOCKASM();
  if (Y >= CLIPY1 && Y <= CLIPY2) {
    X1 = std::max(X1, CLIPX1);
    X2 = std::min(X2, CLIPX2);
    if (X1 <= X2) {
      if (!(COL & 0x1000000u)) COL = RGBBITMAP(COL);
      if (uint8_t* base = pixels()) fill_pixels(base + MEMOFFSET(X1, Y), int64_t(X2) - X1 + 1, MYPIXELSIZE, COL);
      FOOTPRINT(X1, Y, X2, Y);
    }
  }
  UNLOCKASM();
}

void TIMAGE::VLINE(MZINTEGER X, MZINTEGER Y1, MZINTEGER Y2, TCOLOUR COL) {
  // The outer lock keeps a screen's surface mapped for the whole loop, since its UNLOCK releases
  // only when the count falls to 0.
  LOCK();
  // Rows outside the clip would be dropped by PUTPIXEL anyway.
  MZINTEGER last = std::min(Y2, CLIPY2);
  for (MZINTEGER y = std::max(Y1, CLIPY1); y <= last; y++) PUTPIXEL(X, y, COL);
  UNLOCK();
}

void TIMAGE::LINE(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL) {
  // Differences are taken in 64 bits because those of far apart 32-bit coordinates could overflow.
  int64_t sx = sign(int64_t(X2) - X1), sy = sign(int64_t(Y2) - Y1);
  int64_t dx = std::abs(int64_t(X2) - X1), dy = std::abs(int64_t(Y2) - Y1);
  int64_t x = X1, y = Y1;
  PUTPIXEL(MZINTEGER(x), MZINTEGER(y), COL);
  if (dx > dy) {
    // The error starts at minus half the long side, which centres the steps. From (0,0) to (4,2)
    // it starts at -2 and the line visits (1,0), (2,1), (3,1) and (4,2).
    int64_t e = -(dx / 2);
    while (x != X2) {
      e += dy;
      x += sx;
      if (e > 0) {
        y += sy;
        e -= dx;
      }
      PUTPIXEL(MZINTEGER(x), MZINTEGER(y), COL);
    }
  } else {
    // Steep lines, exact diagonals and single points come here; for a point the loop does not run.
    int64_t e = -(dy / 2);
    while (y != Y2) {
      e += dx;
      y += sy;
      if (e > 0) {
        x += sx;
        e -= dy;
      }
      PUTPIXEL(MZINTEGER(x), MZINTEGER(y), COL);
    }
  }
}

void TIMAGE::BEVEL(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL1, TCOLOUR COL2) {
  HLINE(X1, Y1, X2, COL1);
  HLINE(X1, Y2, X2, COL2);
  // The side lines leave out the corner rows, so the top corners keep COL1 and the bottom ones
  // COL2.
  VLINE(X1, Y1 + 1, Y2 - 1, COL1);
  VLINE(X2, Y1 + 1, Y2 - 1, COL2);
}

void TIMAGE::CIRCLE(MZINTEGER X, MZINTEGER Y, MZINTEGER RADIUS, TCOLOUR COL) {
  if (RADIUS < 0) return;
  if (RADIUS == 0) {
    PUTPIXEL(X, Y, COL);
    return;
  }
  int64_t n = int64_t(RADIUS) * CIRCMULT * 2;
  // Each step moves about 0.31 pixel along the arc (pi / 10) whatever the radius, so no gaps
  // appear and many pixels are written repeatedly. The last angle is CIRCMULT * pi / 5, so a full
  // turn needs a CIRCMULT of at least 10.
  long double step = 3.14159265358979323846264338327950288L / ((long double)RADIUS * 10);
  for (int64_t i = 0; i <= n; i++) {
    float a = float((long double)i * step);
    long double px = std::nearbyint((long double)RADIUS * std::sin((long double)a));
    long double py = std::nearbyint((long double)RADIUS * std::cos((long double)a));
    PUTPIXEL(MZINTEGER(X + (int64_t)px), MZINTEGER(Y + (int64_t)py), COL);
  }
}

void TIMAGE::XORPIXEL(MZINTEGER X, MZINTEGER Y, TCOLOUR COL) {
  PUTPIXEL(X, Y, MYPALETTE->XORCOLOUR(GETPIXEL(X, Y), COL));
}

void TIMAGE::XORBAR(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL) {
  // Pixels outside the clip change nothing, so only the clipped part is walked.
  X1 = std::max(X1, CLIPX1);
  X2 = std::min(X2, CLIPX2);
  Y1 = std::max(Y1, CLIPY1);
  Y2 = std::min(Y2, CLIPY2);
  for (MZINTEGER x = X1; x <= X2; x++)
    for (MZINTEGER y = Y1; y <= Y2; y++) XORPIXEL(x, y, COL);
}

// Flips the raw pixel bits, where XORBAR goes through the palette for each pixel. Drawing the same
// bar twice restores the picture.
void TIMAGE::XORBAR2(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL) {
  X1 = std::max(X1, CLIPX1);
  X2 = std::min(X2, CLIPX2);
  if (X1 > X2) return;
  Y1 = std::max(Y1, CLIPY1);
  Y2 = std::min(Y2, CLIPY2);
  if (Y1 > Y2) return;
  if (!(COL & 0x1000000u)) COL = RGBBITMAP(COL);
  uint32_t mask = MYPIXELSIZE >= 4 ? 0xFFFFFFFFu : MYPIXELSIZE == 3 ? 0xFFFFFFu : MYPIXELSIZE == 2 ? 0xFFFFu : 0xFFu;
  // No bit of COL reaches a pixel of this size, so nothing would change and no footprint is
  // recorded.
  if ((COL & mask) == 0) return;
  LOCKASM();
  if (uint8_t* base = pixels()) {
    for (MZINTEGER y = Y1; y <= Y2; y++) {
      uint8_t* p = base + MEMOFFSET(X1, y);
      for (MZINTEGER x = X1; x <= X2; x++, p += MYPIXELSIZE)
        store_pixel(p, MYPIXELSIZE, load_pixel(p, MYPIXELSIZE) ^ COL);
    }
  }
  UNLOCKASM();
  FOOTPRINT(X1, Y1, X2, Y2);
}

void TIMAGE::FILL_STARBURST(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZINTEGER STARX,
                            MZINTEGER STARY, TCOLOUR STARCOL, TCOLOUR BACKCOL) {
  // The farthest point of a rectangle is a corner, so this distance scales to 256. The unclipped
  // corners are used, so a clip hides part of the shading without altering it.
  float d = std::max(std::max(POINT_DISTANCE(STARX, STARY, X1, Y1), POINT_DISTANCE(STARX, STARY, X2, Y1)),
                     std::max(POINT_DISTANCE(STARX, STARY, X1, Y2), POINT_DISTANCE(STARX, STARY, X2, Y2)));
  // A rectangle that is only the star point has no distances to scale.
  float f = d > 0 ? 256.0f / d : 0.0f;
  MZINTEGER cx1 = std::max(X1, CLIPX1), cx2 = std::min(X2, CLIPX2);
  MZINTEGER cy1 = std::max(Y1, CLIPY1), cy2 = std::min(Y2, CLIPY2);
  for (MZINTEGER y = cy1; y <= cy2; y++)
    for (MZINTEGER x = cx1; x <= cx2; x++) {
      float a = std::nearbyint(f * POINT_DISTANCE(x, y, STARX, STARY));
      // With the star at (0,0) and the far corner at (30,40), d is 50 and f 5.12: distance 25
      // gives 128, and the corner's 256 is cut to 255.
      TALPHAPIXEL alpha = TALPHAPIXEL(std::min(a, 255.0f));
      PUTPIXEL(x, y, MYPALETTE->MIXCOLOURS(BACKCOL, STARCOL, alpha));
    }
}
