// The game's glyph sheet: condensed capitals and digits with a bright gradient
// and a warm rim, rendered through FreeType from a condensed display font. Every visible pixel is bright (its
// brightest channel at least 127) because darker pixels turn transparent. The
// glyphs are narrow enough for the game's longest lines (a 40-letter results
// title from x 40, two-column help rows) to fit the 640-pixel screen.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

#include "content/game_content.h"

namespace content {

std::vector<Canvas> game_glyphs(const std::string& font_path) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) throw std::runtime_error("glyphs: FreeType did not start");
  FT_Face face;
  if (FT_New_Face(lib, font_path.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    throw std::runtime_error("glyphs: cannot open " + font_path);
  }
  // Cell height, top margin and the height of a capital.
  const int kHeight = 24, kTop = 2, kCap = 19;
  // Pick the pixel size whose capital H is kCap pixels tall.
  int px = 20;
  for (int size = 10; size < 60; ++size) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    FT_Load_Char(face, 'H', FT_LOAD_RENDER);
    if (static_cast<int>(face->glyph->bitmap.rows) >= kCap) {
      px = size;
      break;
    }
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
  FT_Load_Char(face, 'H', FT_LOAD_RENDER);
  int cap_top = face->glyph->bitmap_top;  // rows above the baseline
  std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
  std::vector<Canvas> out;
  for (char ch : chars) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER)) throw std::runtime_error("glyphs: no glyph");
    const FT_Bitmap& bm = face->glyph->bitmap;
    // A gap column, the rim, the letter, the rim.
    int w = static_cast<int>(bm.width) + 3;
    Canvas c(std::max(w, 8), kHeight);
    int ox = (c.w() - w) / 2 + 2, oy = kTop + (cap_top - face->glyph->bitmap_top);
    auto cover = [&](int x, int y) -> int {
      int bx = x - ox, by = y - oy;
      if (bx < 0 || by < 0 || bx >= static_cast<int>(bm.width) || by >= static_cast<int>(bm.rows)) return 0;
      return bm.buffer[by * bm.pitch + bx];
    };
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < c.w(); ++x) {
        if (cover(x, y) >= 110) {
          double t = std::clamp((y - kTop) / double(kCap), 0.0, 1.0);
          Rgb top{255, 255, 210}, mid{255, 215, 70}, bot{255, 130, 30};
          c.set(x, y, t < 0.5 ? mix(top, mid, t * 2) : mix(mid, bot, (t - 0.5) * 2));
        } else {
          bool rim = false;
          for (int dy = -1; dy <= 1 && !rim; ++dy)
            for (int dx = -1; dx <= 1 && !rim; ++dx) rim = cover(x + dx, y + dy) >= 110;
          if (rim) c.set(x, y, {200, 70, 20});
        }
      }
    out.push_back(c);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return out;
}

}  // namespace content
