// The stitch-file preview: header, record decoding and the drawn needle path.
#include "browser/dstpreview.h"

#include <cmath>
#include <string>

#include "browser/breset.h"
#include "browser/browsewnd.h"
#include "browser/filebytes.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qfiles.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qlines.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qpresent.h"
#include "quelso2/qprogress.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

// Turns a stitch file into a picture. LOADDSTPREVIEW reads the 512-byte header for the record
// count and the four extents, sizes the image from them, then takes three bytes at a time:
// classify() sorts the record by its flag bits and dst_decode() gives its displacement. The needle
// position runs on from record to record, so they must be taken in file order. DST_COL is shared
// state, refilled once the image exists because its colours are made by that image.
TCOLOUR DST_COL[16] = {};

namespace {

const UnitState dst_state(browser_units(), DST_COL);

constexpr int HEADER_BYTES = 512;

struct Header {
  int64_t ST = 0, NEGX = 0, POSX = 0, NEGY = 0, POSY = 0;
};

// The header's text lines, each examined at its carriage return.
Header read_header(FileBytes& in) {
  Header h;
  std::string line;
  // All 512 bytes are consumed whatever the lines hold, so that the first stitch record is read
  // from offset 512.
  for (int i = 0; i < HEADER_BYTES; ++i) {
    uint8_t c = in.byte();
    if (c != 13) {
      if (line.size() < 255) line += char(c);
      continue;
    }
    if (line.size() >= 3) {
      const std::string tag = line.substr(0, 3);
      const int64_t v = S2I(MZSTRING(line.substr(3)));
      if (tag == "ST:") h.ST = v;
      else if (tag == "-X:") h.NEGX = v;
      else if (tag == "+X:") h.POSX = v;
      else if (tag == "-Y:") h.NEGY = v;
      else if (tag == "+Y:") h.POSY = v;
    }
    line.clear();
  }
  return h;
}

// One side of the picture, or -1 when the extents are negative or the side too long.
int64_t side(int64_t neg, int64_t pos, int64_t scale) {
  // Each extent is checked before the sum, which keeps the arithmetic small. Extents of 100 and
  // 200 give a side of 301, as the starting point needs a pixel too.
  if (neg < 0 || pos < 0 || neg > DST_MAX_SIDE || pos > DST_MAX_SIDE) return -1;
  int64_t s = (neg + pos) / scale + 1;
  return s > DST_MAX_SIDE ? -1 : s;
}

void fill_colours(TIMAGE* img) {
  const uint8_t rgb[16][3] = {{0, 0, 0},     {0, 150, 0},   {0, 0, 0},     {127, 0, 127},
                              {0, 0, 127},   {255, 0, 255}, {255, 255, 0}, {0, 255, 0},
                              {127, 63, 0},  {63, 127, 0},  {0, 127, 255}, {0, 0, 0},
                              {0, 127, 127}, {160, 0, 0},   {0, 150, 0},   {185, 0, 185}};
  for (int i = 0; i < 16; ++i) DST_COL[i] = img->RGB(rgb[i][0], rgb[i][1], rgb[i][2]);
  // These three entries replace the table's values for the same indexes, so the order matters.
  DST_COL[0] = QBLUE;
  DST_COL[2] = QRED;
  DST_COL[11] = QBLACK;
}

enum class Kind { End, Stitch, Jump, Corrupt, ColourChange, EndMark };

// Looks at the record's third byte, the low eight bits of a: 0x03 is a stitch, 0x83 a jump, 0xC3 a
// colour change, 0xF3 an end mark and 0x43 corrupt. Bits 0 and 1 must both be set, or the record
// ends the path.
Kind classify(MZINTEGER a) {
  if (!BIT_TEST(a, 0) || !BIT_TEST(a, 1)) return Kind::End;
  const bool b6 = BIT_TEST(a, 6), b7 = BIT_TEST(a, 7);
  if (!b6) return b7 ? Kind::Jump : Kind::Stitch;
  if (!b7) return Kind::Corrupt;
  return BIT_TEST(a, 5) ? Kind::EndMark : Kind::ColourChange;
}

}  // namespace

MZINTEGER BIT_TEST(MZINTEGER N, MZINTEGER BIT) {
  if (BIT < 0 || BIT > 31) return 0;
  return MZINTEGER((uint32_t(N) >> BIT) & 1u);
}

// Adds the weights of the set bits. For 0x81, 0x04, 0x03 the result is dx = 1 + 27 = 28 and dy =
// 1; the low two bits of the third byte are flags and weigh 0.
DstMove dst_decode(uint8_t b1, uint8_t b2, uint8_t b3) {
  // Each byte's bits in order 0..7: the x weight then the y weight they add (with their sign).
  struct Weights {
    int x[8], y[8];
  };
  static constexpr Weights byte1 = {{1, -1, 9, -9, 0, 0, 0, 0}, {0, 0, 0, 0, -9, 9, -1, 1}};
  static constexpr Weights byte2 = {{3, -3, 27, -27, 0, 0, 0, 0}, {0, 0, 0, 0, -27, 27, -3, 3}};
  static constexpr Weights byte3 = {{0, 0, 81, -81, 0, 0, 0, 0}, {0, 0, 0, 0, -81, 81, 0, 0}};
  DstMove m{0, 0};
  const uint8_t bytes[3] = {b1, b2, b3};
  const Weights* w[3] = {&byte1, &byte2, &byte3};
  for (int k = 0; k < 3; ++k)
    for (int bit = 0; bit < 8; ++bit)
      if (bytes[k] >> bit & 1) {
        m.dx += w[k]->x[bit];
        m.dy += w[k]->y[bit];
      }
  return m;
}

MZINTEGER LOADDSTPREVIEW(TIMAGE*& TESTIMAGE) {
  MZINTEGER result = 0;
  constexpr int64_t SCALE = 1;
  FileBytes in;
  MZSTRING name;
  if (!join_path(DSTWND.PATH, DSTWND.FILENAME, name) || !in.open(name.view())) {
    result = -1;
  } else {
    CLEARPROGRESS2();
    SETUPPROGRESS2(QVIDEO123 ? QVIDEO123->RGB(255, 0, 0) : QRED, QWHITE, QWHITE, "Loading DST File ...", "");
    const Header h = read_header(in);
    const int64_t w = side(h.NEGX, h.POSX, SCALE), ht = side(h.NEGY, h.POSY, SCALE);
    if (in.failed() || w < 0 || ht < 0 || w * ht > DST_MAX_PIXELS) {
      result = -1;
    } else {
      try {
        TESTIMAGE = new TIMAGE(MZINTEGER(w), MZINTEGER(ht));
        TESTIMAGE->CLS(TESTIMAGE->RGB(220, 220, 220));
        fill_colours(TESTIMAGE);
        int64_t COL = 0;
        // The start lies NEGX from the left edge and POSY from the top, so the path's extremes
        // fall on the image's borders if the header is right.
        double AX = double(h.NEGX), AY = double(h.POSY), AX0 = AX, AY0 = AY, AB = 0, AB0 = 0;
        int64_t COUNT = 0;
        while (COUNT < h.ST) {
          if (TIMETOUPDATEPROGRESS()) DRAWPROGRESS2(double(COUNT) / double(h.ST));
          const uint8_t b1 = in.byte(), b2 = in.byte(), b3 = in.byte();
          const MZINTEGER A = MZINTEGER(b1) << 16 | MZINTEGER(b2) << 8 | b3;
          const Kind k = classify(A);
          // Past the end of the file each byte reads as 26, whose bit 0 is clear, so a cut-off
          // file ends here too and keeps what was drawn.
          if (k == Kind::End) break;
          if (k == Kind::Corrupt) {
            result = 2;
            break;
          }
          if (k == Kind::ColourChange) {
            AB = 0;
            ++COL;
            if (b1 != 0 || b2 != 0) {
              result = 3;
              break;
            }
            continue;
          }
          ++COUNT;
          if (k == Kind::EndMark) continue;
          const DstMove m = dst_decode(b1, b2, b3);
          AX0 = AX;
          AY0 = AY;
          AX += m.dx;
          AY -= m.dy;
          AB0 = AB;
          AB = BIT_TEST(A, 7);
          // A line needs two moves in a row without the jump bit: the first stitch after a jump
          // only sets the point the next line starts from.
          if (AB == 0 && AB0 == 0)
            QLINEAA(TESTIMAGE, std::nearbyint(AX / SCALE), std::nearbyint(AY / SCALE), std::nearbyint(AX0 / SCALE),
                    std::nearbyint(AY0 / SCALE), 2.0 / SCALE, DST_COL[COL % 16]);
        }
        // A read error looks like the end of the file inside the loop, so it has to be asked for
        // here.
        if (in.failed() && result == 0) result = -1;
      } catch (const std::exception&) {
        if (result != 2 && result != 3) result = -1;
      }
    }
    in.close();
  }
  if (DRAWMYHEADP) DRAWMYHEADP();
  return result;
}
