// Dot sets (two-dimensional value or bit sets with checked access) and undo data sets.
#include "quelso2/dotsets.h"

#include <string>

#include "quelso2/qrandom.h"
#include "quelso2/qvideo_globals.h"

namespace {

// Gives checked access to 32-bit word storage laid out in three ways: one value per dot, one bit
// per dot, or rows of undo entries. The dot and undo accessors work out a word index, test it with
// word_inside against the ALLMEM bytes and, on a miss, pass a text to QRUNTIMEERROR; a getter then
// returns -1 and a setter writes nothing. MODE decides which dot accessors may run: 0 and 3 for
// values, 1 for bits. The undo methods are thin wrappers that go through undo_word, which holds
// their bounds check and message.
void report(const std::string& text) { QRUNTIMEERROR(MZSTRING(text)); }

std::string dec(int64_t v) { return std::to_string(v); }

// Word p (an index of 32-bit words) lies wholly inside the first allmem bytes of storage.
bool word_inside(const MZINTEGER* storage, int64_t p, MZINTEGER allmem) {
  // The end of the word counts, not its start: with allmem = 10, word 1 ends at byte 8 and passes,
  // while word 2 would end at 12 and fails.
  return storage != nullptr && p >= 0 && 4 * p + 4 <= static_cast<int64_t>(allmem);
}

// Prints the offset in bytes (4 * p), so that it can be compared directly with allmem. The
// caller's size_text supplies the label before it, as the wording differs between accessors.
std::string bounds_text(MZINTEGER x, MZINTEGER y, MZINTEGER w, MZINTEGER h, const char* size_text,
                        int64_t p, MZINTEGER allmem) {
  return " out of bounds/n(x,y) = " + dec(x) + "," + dec(y) + ")/n(w,h) = " + dec(w) + "," + dec(h) +
         size_text + dec(4 * p) + "/nallmem = " + dec(allmem);
}

}  // namespace

// ---------------------------------------------------------------- DOTSET, value modes

MZINTEGER DOTSET::GETPIXEL(MZINTEGER X, MZINTEGER Y) {
  if (MODE != 0 && MODE != 3) {
    report("getpixel ->/n" + DESCRIPT.str() + " WRONG MODE DETECTED");
    return -1;
  }
  // Widened before the multiplication, so that a large Y does not wrap in 32 bits and land on a
  // valid index.
  int64_t p = int64_t{Y} * WIDTH + X;
  // X needs its own test, since an index inside the storage may still be the wrong dot: with WIDTH
  // 10, (12,0) would read (2,1). Y is limited by the storage size; HEIGHT only appears in the
  // message.
  if (!word_inside(PIXELS, p, ALLMEM) || X < 0 || X >= WIDTH) {
    report("function: getpixel/n" + DESCRIPT.str() +
           bounds_text(X, Y, WIDTH, HEIGHT, "/np*sizeof(longint) = ", p, ALLMEM));
    // A stored -1 reads the same, so only the report tells a failure from a value.
    return -1;
  }
  return PIXELS[p];
}

void DOTSET::PUTPIXEL(MZINTEGER X, MZINTEGER Y, MZINTEGER COL) {
  if (MODE != 0 && MODE != 3) {
    report("putpixel ->/n" + DESCRIPT.str() + " WRONG MODE DETECTED");
    return;
  }
  int64_t p = int64_t{Y} * WIDTH + X;
  if (!word_inside(PIXELS, p, ALLMEM) || X < 0 || X >= WIDTH) {
    report("putpixel ->/n" + DESCRIPT.str() +
           bounds_text(X, Y, WIDTH, HEIGHT, "/n/np*sizeof(longint) = ", p, ALLMEM));
    return;
  }
  PIXELS[p] = COL;
}

// Draws row by row, so the loop order decides which dot gets which number of the random sequence.
// W and H are not clipped: a dot that PUTPIXEL refuses is reported and has still used up a draw.
void DOTSET::RANDOMIZEN(MZINTEGER W, MZINTEGER H, MZINTEGER N) {
  for (MZINTEGER b = 0; b < H; ++b)
    for (MZINTEGER a = 0; a < W; ++a) {
      PUTPIXEL(a, b, RANDOM(N));
    }
}

// ---------------------------------------------------------------- DOTSET, bit mode

MZINTEGER DOTSET::GETPIXELB(MZINTEGER X, MZINTEGER Y) {
  if (MODE != 1) {
    report("getpixelB ->/n" + DESCRIPT.str() + " WRONG MODE DETECTED");
    return -1;
  }
  // Words per row: the width rounded up to whole words, plus one extra. WIDTH 40 gives 71 / 32 + 1
  // = 3, so dot (37,2) is in word 2 * 3 + 1 = 7, at bit 5. PUTPIXELB must use the same formula.
  int64_t r = (int64_t{WIDTH} + 31) / 32 + 1;
  int64_t p = int64_t{Y} * r + X / 32;
  if (!word_inside(PIXELS, p, ALLMEM)) {
    report("getpixelB ->/n" + DESCRIPT.str() +
           bounds_text(X, Y, WIDTH, HEIGHT, "/n/np*sizeof(longint) = ", p, ALLMEM));
    return -1;
  }
  // Unsigned, so that shifting down a word with bit 31 set brings in zeros.
  uint32_t word = static_cast<uint32_t>(PIXELS[p]);
  return static_cast<MZINTEGER>((word >> (X & 31)) & 1u);
}

void DOTSET::PUTPIXELB(MZINTEGER X, MZINTEGER Y, MZINTEGER COL) {
  // The colour is tested before the mode, so a call wrong in both reports only the colour.
  if (COL != 0 && COL != 1) {
    report("putpixelB ->/n" + DESCRIPT.str() + " COLOR OUT OF RANGE/nwidth = " + dec(WIDTH) +
           "/nheight = " + dec(HEIGHT) + "/nx = " + dec(X) + "/ny = " + dec(Y));
    return;
  }
  if (MODE != 1) {
    report("putpixelB ->/n" + DESCRIPT.str() + " WRONG MODE DETECTED");
    return;
  }
  int64_t r = (int64_t{WIDTH} + 31) / 32 + 1;
  int64_t p = int64_t{Y} * r + X / 32;
  if (!word_inside(PIXELS, p, ALLMEM)) {
    report("putpixelB ->/n" + DESCRIPT.str() +
           bounds_text(X, Y, WIDTH, HEIGHT, "/n/np*sizeof(longint) = ", p, ALLMEM));
    return;
  }
  uint32_t bit = 1u << (X & 31);
  // Clears the dot's bit first, so that 0 and 1 share one path and the other 31 dots of the word
  // are kept.
  uint32_t word = static_cast<uint32_t>(PIXELS[p]) & ~bit;
  if (COL) word |= bit;
  PIXELS[p] = static_cast<MZINTEGER>(word);
}

void DOTSET::SETALLB(MZINTEGER N) {
  // Another N, or absent storage, is ignored without a report, unlike in PUTPIXELB.
  if ((N != 0 && N != 1) || !PIXELS) return;
  int64_t words = ALLMEM > 0 ? ALLMEM / 4 : 0;  // whole words only
  for (int64_t i = 0; i < words; ++i) PIXELS[i] = N;
}

// ---------------------------------------------------------------- UNDODATASET

namespace {

// These numbers are positions in the storage as well as keys for the messages, so changing one
// moves the data. Rows 1 to 7 are passed as plain numbers, and Y lies in the last row, far from X.
enum UndoRow { kRowX = 0, kRowStroke = 8, kRowTapType = 9, kRowY = 10 };

struct UndoTexts {
  const char* put;
  const char* get;
  const char* size;
};

constexpr const char* kSize2 = "/n/np*sizeof(longint) = ";

// The switch takes the named rows and leaves 1 to 7 to the table, whose entry 0 is only a filler
// because kRowX has its own case. A new row above 7 needs a case too, or the default would index
// past the table.
UndoTexts undo_texts(int row, bool tapset) {
  static const UndoTexts values[8] = {
      {nullptr, nullptr, nullptr},
      {"function: putUndo1/nout of bounds/nn = ", "function: getUndo1/nout of bounds/nn = ",
       "/np*sizeof(longint) = "},
      {"putUndo2 ->/nout of bounds/nn = ", "getUndo2 ->/nout of bounds/nn = ", kSize2},
      {"putUndo3 ->/nout of bounds/nn = ", "getUndo3 ->/nout of bounds/nn = ", kSize2},
      {"putUndo4 ->/nout of bounds/nn = ", "getUndo4 ->/nout of bounds/nn = ", kSize2},
      {"putUndo5 ->/nout of bounds/nn = ", "getUndo5 ->/nout of bounds/nn = ", kSize2},
      {"putUndo6 ->/nout of bounds/nn = ", "getUndo6 ->/nout of bounds/nn = ", kSize2},
      {"putUndo7 ->/nout of bounds/nn = ", "getUndo7 ->/nout of bounds/nn = ", kSize2},
  };
  switch (row) {
    case kRowX: return {"putUndoX ->/nout of bounds/nn = ", "getUndoX ->/nout of bounds/nn = ", kSize2};
    case kRowY: return {"putUndoY ->/nout of bounds/nn = ", "getUndoY ->/nout of bounds/nn = ", kSize2};
    case kRowStroke:
      return {"putUndoStroke ->/nout of bounds/nn = ", "getUndoStroke ->/nout of bounds/nn = ", kSize2};
    case kRowTapType:
      return tapset ? UndoTexts{"putUndoTapSet ->/nout of bounds/nn = ",
                                "getUndoTapSet ->/nout of bounds/nn = ", kSize2}
                    : UndoTexts{"putUndoType ->/nout of bounds/nn = ",
                                "getUndoType ->/nout of bounds/nn = ", kSize2};
    default: return values[row];
  }
}

// The word of entry n in a row, or nullptr after reporting an access outside the storage.
MZINTEGER* undo_word(UNDODATASET& u, int row, MZINTEGER n, bool put, bool tapset = false) {
  // Each row holds WIDTH entries: with WIDTH 100, entry 5 of row 9 is word 905, at byte 3620.
  int64_t p = int64_t{row} * u.WIDTH + n;
  // Without the test on n, entry WIDTH of one row would silently be entry 0 of the next.
  if (!word_inside(u.PIXELS, p, u.ALLMEM) || n < 0 || n >= u.WIDTH) {
    UndoTexts t = undo_texts(row, tapset);
    report(std::string(put ? t.put : t.get) + dec(n) + "/n(w,h) = " + dec(u.WIDTH) + "," +
           dec(u.HEIGHT) + t.size + dec(4 * p) + "/nallmem = " + dec(u.ALLMEM));
    return nullptr;
  }
  return &u.PIXELS[p];
}

// A null word has already been reported by undo_word, so the value is simply dropped.
void put_row(UNDODATASET& u, int row, MZINTEGER n, MZINTEGER value) {
  if (MZINTEGER* w = undo_word(u, row, n, true)) *w = value;
}

MZINTEGER get_row(UNDODATASET& u, int row, MZINTEGER n) {
  MZINTEGER* w = undo_word(u, row, n, false);
  return w ? *w : -1;
}

// TAPSET (low half) or TYPE (high half) of word 9.
void put_half(UNDODATASET& u, MZINTEGER n, MZINTEGER value, bool tapset) {
  // A wider value would spill into the other half or lose its top bits, so it is refused before
  // the storage is touched.
  if (value < 0 || value > 65535) {
    report(std::string(tapset ? "putUndoTapSet" : "putUndoType") + " ->/nCOLOR OUT OF RANGE/nwidth = " +
           dec(u.WIDTH) + "/nheight = " + dec(u.HEIGHT) + "/nn = " + dec(n) + "/nvalue = " + dec(value));
    return;
  }
  MZINTEGER* w = undo_word(u, kRowTapType, n, true, tapset);
  if (!w) return;
  uint32_t word = static_cast<uint32_t>(*w);
  uint32_t v = static_cast<uint32_t>(value);
  // Replaces one half and keeps the other: from 0x00020005, TAPSET 7 gives 0x00020007 and TYPE 3
  // gives 0x00030005.
  word = tapset ? (word & 0xFFFF0000u) | v : (word & 0x0000FFFFu) | (v << 16);
  *w = static_cast<MZINTEGER>(word);
}

// The halves are read unsigned, so results run from 0 to 65535 and -1 can only mean a failed
// access.
MZINTEGER get_half(UNDODATASET& u, MZINTEGER n, bool tapset) {
  MZINTEGER* w = undo_word(u, kRowTapType, n, false, tapset);
  if (!w) return -1;
  uint32_t word = static_cast<uint32_t>(*w);
  return static_cast<MZINTEGER>(tapset ? word & 0xFFFFu : word >> 16);
}

}  // namespace

// In these pairs the setter and getter must name the same row, as nothing else ties them together.
void UNDODATASET::PUTUNDOX(MZINTEGER N, MZINTEGER VALUE) { put_row(*this, kRowX, N, VALUE); }
MZINTEGER UNDODATASET::GETUNDOX(MZINTEGER N) { return get_row(*this, kRowX, N); }
void UNDODATASET::PUTUNDOY(MZINTEGER N, MZINTEGER VALUE) { put_row(*this, kRowY, N, VALUE); }
MZINTEGER UNDODATASET::GETUNDOY(MZINTEGER N) { return get_row(*this, kRowY, N); }
void UNDODATASET::PUTUNDO1(MZINTEGER N, MZINTEGER VALUE) { put_row(*this, 1, N, VALUE); }
MZINTEGER UNDODATASET::GETUNDO1(MZINTEGER N) { return get_row(*this, 1, N); }
void UNDODATASET::PUTUNDO2(MZINTEGER N, MZINTEGER VALUE) { put_row(*this, 2, N, VALUE); }
MZINTEGER UNDODATASET::GETUNDO2(MZINTEGER N) { return get_row(*this, 2, N); }
void UNDODATASET::PUTUNDO3(MZINTEGER N, MZINTEGER VALUE) { put_row(*this, 3, N, VALUE); }
MZINTEGER UNDODATASET::GETUNDO3(MZINTEGER N) { return get_row(*this, 3, N); }
void UNDODATASET::PUTUNDO4(MZINTEGER N, MZINTEGER VALUE) { put_row(*this, 4, N, VALUE); }
MZINTEGER UNDODATASET::GETUNDO4(MZINTEGER N) { return get_row(*this, 4, N); }
void UNDODATASET::PUTUNDO5(MZINTEGER N, MZINTEGER VALUE) { put_row(*this, 5, N, VALUE); }
MZINTEGER UNDODATASET::GETUNDO5(MZINTEGER N) { return get_row(*this, 5, N); }
void UNDODATASET::PUTUNDO6(MZINTEGER N, MZINTEGER VALUE) { put_row(*this, 6, N, VALUE); }
MZINTEGER UNDODATASET::GETUNDO6(MZINTEGER N) { return get_row(*this, 6, N); }
void UNDODATASET::PUTUNDO7(MZINTEGER N, MZINTEGER VALUE) { put_row(*this, 7, N, VALUE); }
MZINTEGER UNDODATASET::GETUNDO7(MZINTEGER N) { return get_row(*this, 7, N); }
void UNDODATASET::PUTUNDOSTROKE(MZINTEGER N, MZINTEGER VALUE) { put_row(*this, kRowStroke, N, VALUE); }
MZINTEGER UNDODATASET::GETUNDOSTROKE(MZINTEGER N) { return get_row(*this, kRowStroke, N); }
// TAPSET and TYPE share row 9; the flag selects the half, and also the name used in the message.
void UNDODATASET::PUTUNDOTAPSET(MZINTEGER N, MZINTEGER VALUE) { put_half(*this, N, VALUE, true); }
MZINTEGER UNDODATASET::GETUNDOTAPSET(MZINTEGER N) { return get_half(*this, N, true); }
void UNDODATASET::PUTUNDOTYPE(MZINTEGER N, MZINTEGER VALUE) { put_half(*this, N, VALUE, false); }
MZINTEGER UNDODATASET::GETUNDOTYPE(MZINTEGER N) { return get_half(*this, N, false); }
