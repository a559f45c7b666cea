// The title pictures: the main menu's backdrop, blended at 30 % under the menu,
// and the logo pasted centred at the top of the main and editor menus.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

#include "content/game_pictures.h"

namespace content {

namespace {

// The logo's background: a colour used nowhere in the logo itself.
const Rgb kKey{255, 0, 255};

void draw_text(Canvas& c, FT_Face face, const std::string& text, int x, int baseline,
               const std::function<Rgb(int, int)>& fill, Rgb rim, int rim_width) {
  // Coverage of the whole string first, so the rim can ring it.
  std::vector<uint8_t> cov(static_cast<size_t>(c.w()) * c.h(), 0);
  int pen = x;
  for (char ch : text) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(static_cast<unsigned char>(ch)), FT_LOAD_RENDER)) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    for (unsigned yy = 0; yy < bm.rows; ++yy)
      for (unsigned xx = 0; xx < bm.width; ++xx) {
        int px = pen + face->glyph->bitmap_left + static_cast<int>(xx);
        int py = baseline - face->glyph->bitmap_top + static_cast<int>(yy);
        if (px >= 0 && py >= 0 && px < c.w() && py < c.h())
          cov[py * c.w() + px] = std::max(cov[py * c.w() + px], bm.buffer[yy * bm.pitch + xx]);
      }
    pen += static_cast<int>(face->glyph->advance.x >> 6) + 2;
  }
  for (int y = 0; y < c.h(); ++y)
    for (int x2 = 0; x2 < c.w(); ++x2) {
      int best = 0;
      for (int dy = -rim_width; dy <= rim_width; ++dy)
        for (int dx = -rim_width; dx <= rim_width; ++dx) {
          int xx = x2 + dx, yy = y + dy;
          if (xx >= 0 && yy >= 0 && xx < c.w() && yy < c.h() && dx * dx + dy * dy <= rim_width * rim_width)
            best = std::max<int>(best, cov[yy * c.w() + xx]);
        }
      if (best >= 128) c.set(x2, y, rim);
    }
  for (int y = 0; y < c.h(); ++y)
    for (int x2 = 0; x2 < c.w(); ++x2)
      if (cov[y * c.w() + x2]) c.blend(x2, y, fill(x2, y), cov[y * c.w() + x2] / 255.0);
}

int text_width(FT_Face face, const std::string& text) {
  int w = 0;
  for (char ch : text)
    if (!FT_Load_Char(face, static_cast<FT_ULong>(static_cast<unsigned char>(ch)), FT_LOAD_DEFAULT))
      w += static_cast<int>(face->glyph->advance.x >> 6) + 2;
  return w;
}

// The logo is drawn on a clear canvas and then keyed: a pixel at least half
// covered keeps its own colour, the rest becomes exactly the key colour, so
// that soft edges never carry a tint of the key into the picture.
Canvas logo(FT_Face face) {
  const int w = 520, h = 150;
  Canvas c(w, h);
  FT_Set_Pixel_Sizes(face, 0, 120);
  std::string text = "BRELLIES";
  int tw = text_width(face, text);
  int x = (w - tw) / 2, base = 112;
  draw_text(c, face, text, x + 5, base + 5, [](int, int) { return Rgb{30, 20, 40}; }, {30, 20, 40}, 4);  // shadow
  draw_text(c, face, text, x, base,
            [](int, int y) {
              double t = std::clamp((y - 15) / 100.0, 0.0, 1.0);
              return t < 0.5 ? mix({255, 250, 200}, {255, 200, 60}, t * 2) : mix({255, 200, 60}, {230, 90, 30}, (t - 0.5) * 2);
            },
            {120, 30, 20}, 3);
  // Two brellies bouncing over the word and a bat under it.
  c.sphere(52, 26, 13, {200, 205, 220});
  c.sphere(468, 40, 10, {200, 205, 220});
  c.bevel(190, 132, 330, 143, {90, 150, 230}, 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Canvas::Px& p = c.at(x, y);
      if (p.a >= 0.5f) {
        p.a = 1;
      } else {
        p = {};
        c.set(x, y, kKey);
      }
    }
  return c;
}

Canvas backdrop() {
  // A wall of glossy blocks in a soft rainbow, with a few balls, for the menu.
  Canvas c(640, 480);
  c.vgradient(0, 0, 639, 479, {40, 30, 80}, {10, 20, 50});
  for (int row = 0; row < 24; ++row)
    for (int col = 0; col < 17; ++col) {
      int x = col * 40 - (row % 2) * 20, y = row * 20;
      Rgb base = hsv(row * 15.0 + col * 4.0, 0.55, 0.85);
      c.rect(x, y, x + 39, y + 19, shade(base, 0.4));
      c.vgradient(x + 1, y + 1, x + 38, y + 18, shade(base, 1.2), shade(base, 0.7));
      c.rect(x + 1, y + 1, x + 38, y + 1, shade(base, 1.5));
    }
  for (int i = 0; i < 7; ++i) c.sphere(80 + i * 80, 240 + 90 * std::sin(i * 1.3), 12, {210, 215, 230});
  return c;
}

}  // namespace

std::vector<Picture> title_pictures(const std::string& title_font) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) throw std::runtime_error("titles: FreeType did not start");
  FT_Face face;
  if (FT_New_Face(lib, title_font.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    throw std::runtime_error("titles: cannot open " + title_font);
  }
  std::vector<Picture> out;
  out.push_back({"data/Brellies/title1.bmq", Picture::Bmp, logo(face)});
  out.push_back({"data/Brellies/brelltitle2.qtg", Picture::Jpeg, backdrop()});
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return out;
}

}  // namespace content
