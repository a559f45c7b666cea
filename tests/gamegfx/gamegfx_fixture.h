// Game graphics on an open 640 x 480 screen: sheets built byte by byte, the generated data tree, and the game units reset.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brellies/core/breset.h"
#include "brellies/files/bsprites.h"
#include "mz8suite/mz8image.h"
#include "tests/tkres/tkres_fixture.h"

namespace gamegfx {

// One sheet record: its size and its pixels (a solid colour when RGB is empty).
struct Rec {
  int w, h;
  std::vector<uint8_t> rgb = {};
  uint8_t r = 90, g = 120, b = 150;
};

// The sheet bytes of RECS under the count COUNT (the number of records when negative).
inline Bytes make_sheet(const std::vector<Rec>& recs, int count = -1) {
  if (count < 0) count = int(recs.size());
  Bytes out = {'T', 'E', 'S', 'T', uint8_t(count), uint8_t(count >> 8)};
  for (const Rec& r : recs) {
    out.insert(out.end(), {uint8_t(r.w), uint8_t(r.h), 0, 0, 0, 0});
    if (!r.rgb.empty()) {
      out.insert(out.end(), r.rgb.begin(), r.rgb.end());
      continue;
    }
    for (int i = 0; i < r.w * r.h; ++i) out.insert(out.end(), {r.r, r.g, r.b});
  }
  return out;
}

// N records of 4 x 3 pixels, record i coloured (i mod 200 + 20, 100, 60).
inline std::vector<Rec> plain_records(int n) {
  std::vector<Rec> recs;
  for (int i = 1; i <= n; ++i) recs.push_back(Rec{4, 3, {}, uint8_t(i % 200 + 20), 100, 60});
  return recs;
}

// Whether two images hold the same size and pixels.
inline bool same_pixels(TIMAGE* a, TIMAGE* b) {
  if (!a || !b || a->MYWIDTH != b->MYWIDTH || a->MYHEIGHT != b->MYHEIGHT) return false;
  for (int y = 0; y < a->MYHEIGHT; ++y)
    for (int x = 0; x < a->MYWIDTH; ++x)
      if (a->GETPIXEL(x, y) != b->GETPIXEL(x, y)) return false;
  return true;
}

class GameGfx : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    brellies_reset();
    open_screen();
    message_window_log().clear();
  }
  void TearDown() override {
    brellies_reset();
    ToolkitTest::TearDown();
  }
  // The generated data tree as the program folder.
  void use_data_tree() { MAINDIR = data_tree_internal(); }
  TCOLOUR rgb(uint8_t r, uint8_t g, uint8_t b) const { return VIDEO123->RGB(r, g, b); }
};

}  // namespace gamegfx
