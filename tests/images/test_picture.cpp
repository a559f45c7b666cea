// Draws every primitive, paste and blend into one picture and writes it as a BMP
// file to be looked at (build/images_picture.bmp).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "image_fixture.h"

namespace {

// A minimal 24-bit bottom-up BMP of IMG's pixels.
std::vector<uint8_t> bmp_of(TIMAGE* img) {
  const int w = img->MYWIDTH, h = img->MYHEIGHT, row = (w * 3 + 3) / 4 * 4;
  const uint32_t size = 54 + uint32_t(row * h);
  std::vector<uint8_t> out(size, 0);
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; i++) out[size_t(at + i)] = uint8_t(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  out[26] = 1;
  out[28] = 24;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t r, g, b;
      img->MYPALETTE->COLOURRGB(img->GETPIXEL(x, y), r, g, b);
      uint8_t* p = out.data() + 54 + (h - 1 - y) * row + x * 3;
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  return out;
}

void draw_picture(TIMAGE* img) {
  const MZINTEGER w = img->MYWIDTH, h = img->MYHEIGHT;
  img->FILL_STARBURST(0, 0, w - 1, h - 1, w / 2, h / 3, img->RGB(250, 240, 200), img->RGB(20, 30, 80));
  // Bevelled panels, a plain box and bars.
  img->BAR(10, 10, 110, 60, img->RGB(150, 150, 160));
  img->BEVEL(10, 10, 110, 60, img->RGB(255, 255, 255), img->RGB(60, 60, 70));
  img->BEVEL(20, 20, 100, 50, img->RGB(60, 60, 70), img->RGB(255, 255, 255));
  img->BOX(120, 10, 200, 60, img->RGB(255, 220, 0));
  img->BAR(125, 15, 195, 55, img->RGB(200, 40, 40));
  // A fan of lines and a few circles.
  for (int i = 0; i <= 10; i++) img->LINE(220, 60, 220 + i * 9, 10, img->RGB(uint8_t(25 * i), 255, 100));
  for (int r = 4; r <= 24; r += 5) img->CIRCLE(60, 110, r, img->RGB(255, uint8_t(r * 10), 0));
  img->HLINE(10, 140, 110, img->RGB(0, 255, 0));
  img->VLINE(110, 80, 140, img->RGB(0, 255, 0));
  // An XOR guide.
  img->XORBAR(130, 70, 200, 100, img->RGB(255, 255, 255));
  // A tinted strip and a translucent copy of a panel.
  img->TINT(0, h - 40, w - 1, h - 1, img->RGB(0, 0, 0), 160);
  img->TRANSLUCENT(10, 10, 110, 60, img, 210, 80, 128);
  // Text-like coverage through alpha maps: a checker of 1-bit glyph cells and an
  // 8-bit ramp.
  TALPHAMAP glyphs(8, 8, 1);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++)
      if ((x == 1 || x == 6 || y == 1 || y == 6) && x > 0 && x < 7 && y > 0 && y < 7) glyphs.PUTPIXEL(x, y, 255);
  img->ALPHA_TINT(10, h - 34, 170, h - 27, &glyphs, img->RGB(255, 255, 0));
  TALPHAMAP ramp(64, 1, 8);
  for (int x = 0; x < 64; x++) ramp.PUTPIXEL(x, 0, uint8_t(x * 4));
  img->ALPHA_TINT(10, h - 20, 137, h - 12, &ramp, img->RGB(0, 255, 255));
  // A scaled and a tiled sprite with a transparent background.
  std::unique_ptr<TIMAGE> sprite(new TIMAGE(8, 8));
  sprite->CLS(sprite->RGB(0, 0, 0));
  sprite->BAR(2, 0, 5, 7, sprite->RGB(255, 0, 255));
  sprite->BAR(0, 2, 7, 5, sprite->RGB(255, 0, 255));
  sprite->TRANSPARENT = sprite->RGB(0, 0, 0);
  sprite->SETFLAG(IMAGE_TRANSPARENT, true);
  sprite->PASTE_SCALE(img, 150, 120, 197, 167);
  sprite->PASTE_AREA(img, 210, 150, 310, 185, 3, 3);
}

TEST(Picture, EveryOperationDrawsIntoOnePicture) {
  reset_images();
  for (const PixelFormat& f : {kTrue32, k565}) {
    std::unique_ptr<TIMAGE> img(make_image(f, 320, 240));
    draw_picture(img.get());
    std::vector<uint8_t> bmp = bmp_of(img.get());
    std::string name = std::string(BRELLIES_BINARY_DIR) + "/images_picture_" + std::to_string(f.depth) + ".bmp";
    FILE* out = std::fopen(name.c_str(), "wb");
    ASSERT_NE(out, nullptr) << name;
    EXPECT_EQ(std::fwrite(bmp.data(), 1, bmp.size(), out), bmp.size());
    std::fclose(out);
    // A few pixels that the picture must show.
    EXPECT_EQ(img->GETPIXEL(10, 10), img->RGB(255, 255, 255)) << f.name;  // bevel corner
    EXPECT_EQ(img->GETPIXEL(150, 30), img->RGB(200, 40, 40)) << f.name;
    // The scaled sprite's corner is transparent: the backdrop shows through.
    EXPECT_NE(img->GETPIXEL(150, 120), img->RGB(255, 0, 255)) << f.name;
    EXPECT_NE(img->GETPIXEL(150, 120), img->RGB(0, 0, 0)) << f.name;
    EXPECT_EQ(img->GETPIXEL(170, 140), img->RGB(255, 0, 255)) << f.name;
  }
}

}  // namespace
