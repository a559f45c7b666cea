// Developer tool: composes a play screen from the generated data tree (a
// background, a grid of tiles, paddle, balls, pickups, ships and the score in
// glyphs), as a PPM, to judge the content together.
// Usage: mockup <program folder> <out.ppm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "content/lib/sheet.h"
#include "mz8suite/mz8image.h"
#include "platform/platform.h"
#include "quelso2/myjpeg.h"

using namespace content;

static std::vector<DecodedImage> load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<DecodedImage> out;
  decode_sheet(b, out);
  return out;
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::string root = argv[1];
  const int W = 640, H = 480;
  std::vector<uint8_t> px(W * H * 3);
  TIMAGE* bg = nullptr;
  if (READ_JPEG_FILE(bg, MZFILEPATH(platform::from_host_path(root + "/data/Brellies/builtin/aurora.qtg")))) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        uint32_t p = bg->GETPIXEL(x, y);
        px[(y * W + x) * 3] = p >> 16;
        px[(y * W + x) * 3 + 1] = p >> 8;
        px[(y * W + x) * 3 + 2] = p;
      }
    delete bg;
  }
  auto sprites = load(root + "/data/Brellies/blocks.qsp");
  auto glyphs = load(root + "/data/Brellies/abc.qsp");
  auto paste = [&](const DecodedImage& d, int x0, int y0) {
    for (int y = 0; y < d.h; ++y)
      for (int x = 0; x < d.w; ++x) {
        const uint8_t* p = &d.rgb[(y * d.w + x) * 3];
        if (!p[0] && !p[1] && !p[2]) continue;
        int X = x0 + x, Y = y0 + y;
        if (X < 0 || Y < 0 || X >= W || Y >= H) continue;
        std::copy(p, p + 3, &px[(Y * W + X) * 3]);
      }
  };
  auto sprite = [&](int k, int x, int y) { if (k >= 1 && k <= static_cast<int>(sprites.size())) paste(sprites[k - 1], x, y); };
  // A level: rows of coloured and special tiles.
  const int rows[8][16] = {
      {18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18},
      {19, 16, 16, 17, 17, 20, 20, 103, 103, 20, 20, 17, 17, 16, 16, 19},
      {30, 25, 25, 21, 21, 26, 26, 107, 107, 26, 26, 21, 21, 25, 25, 31},
      {0, 104, 105, 106, 0, 22, 23, 24, 22, 23, 24, 0, 106, 105, 104, 0},
      {27, 114, 114, 0, 28, 115, 115, 0, 0, 29, 116, 116, 0, 108, 109, 110},
      {0, 0, 111, 112, 113, 0, 174, 175, 176, 0, 111, 112, 113, 0, 0, 0},
      {17, 16, 20, 25, 21, 26, 103, 17, 16, 20, 25, 21, 26, 103, 17, 16},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 16; ++c) sprite(rows[r][c], c * 40, 40 + r * 20);
  sprite(57, 100, 230);
  sprite(141, 300, 250);
  sprite(154, 480, 220);
  sprite(139, 560, 260);
  for (int k = 85; k <= 97; k += 3) sprite(k, 60 + (k - 85) * 40, 300 + (k % 2) * 20);
  sprite(190, 520, 320);
  sprite(78, 380, 150);
  sprite(102, 280, 420);
  sprite(2, 314, 404);
  sprite(1, 200, 360);
  sprite(3, 420, 300);
  for (int i = 1; i <= 3; ++i) sprite(2, 490 + 15 * i, 465);
  // The score in glyphs at (10, 452).
  std::string score = "12,345";
  int pen = 10;
  for (char ch : score) {
    int g = ch >= '1' && ch <= '9' ? ch - '0' + 26 : ch == '0' ? 36 : 0;
    if (g) {
      paste(glyphs[g - 1], pen, 452);
      pen += glyphs[g - 1].w;
    } else {
      pen += 10;
    }
  }
  std::ofstream o(argv[2], std::ios::binary);
  o << "P6\n" << W << " " << H << "\n255\n";
  o.write(reinterpret_cast<const char*>(px.data()), static_cast<std::streamsize>(px.size()));
  return 0;
}
