// Developer tool: renders the built-in 8 x 16 system font table from DejaVu Sans Mono Bold.
//
// Build and run from the repository root:
//   g++ -std=c++20 -O1 tests/fonts/tools/make_sysfont.cpp $(pkg-config --cflags --libs freetype2) -o /tmp/make_sysfont
//   /tmp/make_sysfont > mz8suite/includes/mz8sysfont.inc
// Letters, digits and symbols come from the font in black and white; the shade,
// box-drawing and block characters are drawn on the cell grid so that they join.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Code page 437 with the glyph forms of the control codes.
const uint16_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0
};

// The glyph being built, one byte per row from the top. It is shared by every drawing helper, and
// they only set bits, so it must be cleared before each new code.
uint8_t cell[16];

// Sets one pixel, with bit 7 as the leftmost column: dot(3, 7) ORs 0x10 into cell[7]. Points
// outside the 8 x 16 cell are dropped, which keeps the array index in range.
void dot(int x, int y) {
  if (x >= 0 && x < 8 && y >= 0 && y < 16) cell[y] |= uint8_t(0x80 >> x);
}

// Box drawing: arms up, down, left, right, each 0 (none), 1 (single) or 2 (double).
struct Box { int code, u, d, l, r; };
// One entry for each code from 0xB3 to 0xDA. Where an entry has both arms of an axis they are of
// the same kind, and draw_box relies on that when it takes one kind per axis.
const Box kBoxes[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0}, {0xB7, 0, 2, 1, 0},
    {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0}, {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0},
    {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1},
    {0xC2, 0, 1, 1, 1}, {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2}, {0xCB, 0, 2, 2, 2},
    {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2}, {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1},
    {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1}, {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2},
    {0xD6, 0, 2, 0, 1}, {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

// Single lines run along column 3 and row 7; double lines along columns 2 and 4
// and rows 6 and 8. Each arm runs from the centre to the cell's edge.
void draw_box(const Box& b) {
  auto vert = [](int kind, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
      if (kind == 1) dot(3, y);
      if (kind == 2) { dot(2, y); dot(4, y); }
    }
  };
  auto horz = [](int kind, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) {
      if (kind == 1) dot(x, 7);
      if (kind == 2) { dot(x, 6); dot(x, 8); }
    }
  };
  // Either arm can speak for the whole line; 0 means that the character has no horizontal line.
  int hv = b.l ? b.l : b.r;  // the kind of the horizontal line at the centre
  int vv = b.u ? b.u : b.d;
  // The rows and columns that the crossing line covers at the centre, 6 to 8 and 2 to 4 when it is
  // double.
  int top = hv == 2 ? 6 : 7, bottom = hv == 2 ? 8 : 7;
  int left = vv == 2 ? 2 : 3, right = vv == 2 ? 4 : 3;
  if (!hv) top = bottom = 7;
  if (!vv) left = right = 3;
  // Each arm runs on to the far side of the crossing line so that corners close. For 0xBC (double
  // up and left) the columns 2 and 4 reach row 8 and the rows 6 and 8 reach column 4; stopping at
  // row 6 would leave row 7 open.
  vert(b.u, 0, b.l || b.r ? bottom : 7);
  vert(b.d, b.l || b.r ? top : 7, 15);
  horz(b.l, 0, b.u || b.d ? right : 3);
  horz(b.r, b.u || b.d ? left : 3, 7);
}

// Draws the character into the cell at one pixel size. Every check comes before the first dot, so
// a false return leaves the cell untouched and the caller can try another size or face.
bool render(FT_Face face, uint32_t cp, int size) {
  FT_UInt gi = FT_Get_Char_Index(face, cp);
  // Index 0 is the face's missing-glyph box, which must not end up in the table.
  if (!gi) return false;
  FT_Set_Pixel_Sizes(face, 0, size);
  if (FT_Load_Glyph(face, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) return false;
  FT_Bitmap& bm = face->glyph->bitmap;
  if (int(bm.width) > 8 || bm.rows > 16) return false;
  int x0 = face->glyph->bitmap_left;
  // The font's own left offset is kept while the bitmap fits, otherwise it is centred: 6 columns
  // at offset 3 would end at 9, so they start at column 1.
  if (x0 + int(bm.width) > 8 || x0 < 0) x0 = (8 - int(bm.width)) / 2;
  // bitmap_top counts rows from the baseline up, so a capital with a top of 9 starts at row 3 and
  // its ninth row is row 11.
  int y0 = 12 - face->glyph->bitmap_top;  // baseline under row 11
  if (y0 < 0) y0 = 0;
  // Moves a deep glyph up instead of cutting it: 4 rows starting at 13 would end at 17, so they
  // start at 12. The height check above keeps the result from going negative.
  if (y0 + int(bm.rows) > 16) y0 = 16 - int(bm.rows);
  // The monochrome bitmap packs eight pixels to a byte, most significant bit first, and its rows
  // are pitch bytes apart.
  for (unsigned y = 0; y < bm.rows; ++y)
    for (unsigned x = 0; x < bm.width; ++x)
      if (bm.buffer[y * bm.pitch + (x >> 3)] & (0x80 >> (x & 7))) dot(x0 + int(x), y0 + int(y));
  return true;
}

}  // namespace

// Builds each of the 256 codes in the cell and prints it as one line of the table. The table goes
// to standard output and messages to standard error, so redirecting the output captures only the
// table.
int main() {
  FT_Library lib;
  FT_Face mono, sans;
  if (FT_Init_FreeType(&lib) ||
      FT_New_Face(lib, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", 0, &mono) ||
      FT_New_Face(lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &sans)) {
    std::fprintf(stderr, "DejaVu fonts not found\n");
    return 1;
  }
  std::printf("// The built-in system font: 256 glyphs of 8 x 16 pixels in code page 437 order,\n"
              "// one byte per row from the top, the most significant bit the leftmost pixel.\n"
              "// Made by tests/fonts/tools/make_sysfont.cpp.\n");
  for (int c = 0; c < 256; ++c) {
    std::memset(cell, 0, sizeof cell);
    bool done = true;
    // Blank codes: the cell stays zero, and done stays true so that no missing glyph is reported.
    if (c == 0x00 || c == 0x20 || c == 0xFF) {
    } else if (c >= 0xB0 && c <= 0xB2) {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          // Three densities that repeat across cell edges. 0xB0 gives rows 0x88, 0, 0xAA, 0 (24 of
          // 128 pixels), 0xB1 a checkerboard of 0xAA and 0x55 (64), and 0xB2 rows 0x55 and 0xFF
          // (96).
          bool on = c == 0xB0 ? (x % 4 == (y % 2) * 2 && y % 2 == 0) || (x % 4 == 2 && y % 4 == 2) || (x % 4 == 0 && y % 4 == 0)
                  : c == 0xB1 ? (x + y) % 2 == 0
                              : !((x % 2 == 0) && (y % 2 == 0));
          if (on) dot(x, y);
        }
    } else if (c >= 0xB3 && c <= 0xDA) {
      for (const Box& b : kBoxes)
        if (b.code == c) draw_box(b);
    } else if (c >= 0xDB && c <= 0xDF) {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          // Full block, then lower, left, right and upper half; the left half is 0xF0 in every
          // row.
          bool on = c == 0xDB || (c == 0xDC && y >= 8) || (c == 0xDD && x < 4) || (c == 0xDE && x >= 4) ||
                    (c == 0xDF && y < 8);
          if (on) dot(x, y);
        }
    } else {
      done = false;
      // The largest size that fits wins, and the second face is tried only when no size of the
      // first one worked.
      for (int size = 13; size >= 8 && !done; --size) done = render(mono, kCp437[c], size);
      for (int size = 13; size >= 6 && !done; --size) done = render(sans, kCp437[c], size);
    }
    // A code without a glyph still prints its 16 zero bytes, so later codes keep their place at 16
    // times the code.
    if (!done) std::fprintf(stderr, "no glyph for 0x%02X (U+%04X)\n", c, kCp437[c]);
    std::printf("    ");
    for (int y = 0; y < 16; ++y) std::printf("0x%02X,%s", cell[y], y == 15 ? "" : " ");
    std::printf("  // 0x%02X\n", c);
  }
  return 0;
}
