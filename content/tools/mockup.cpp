// Developer tool: composes screens from the generated data tree, as a PPM, to
// judge the content together: a play screen (a background, a grid of tiles,
// paddle, balls, pickups, ships and the score in glyphs), the shooting
// gallery with its ducks, the results texts, the editor's help rows and the
// explosion frames enlarged.
// Usage: mockup <program folder> <out.ppm> [play|gallery|results|help|explosion] [background file]
#include <cstdio>
#include <string>

#include "brellies/core/bkinds.h"
#include "content/lib/sheet.h"
#include "mz8suite/mz8image.h"
#include "platform/platform.h"
#include "quelso2/myjpeg.h"

using namespace content;

namespace {

const int W = 640, H = 480;

// The sheet's images; none when it cannot be read or is damaged.
std::vector<DecodedImage> load(const std::string& path) {
  std::vector<uint8_t> b;
  std::string error;
  std::vector<DecodedImage> out;
  if (read_bytes(path, kMaxSheetBytes, b, error)) decode_sheet(b, out);
  return out;
}

struct Screen {
  std::vector<uint8_t> px = std::vector<uint8_t>(W * H * 3, 0);
  std::vector<DecodedImage> sprites, glyphs;

  void background(const std::string& path) {
    TIMAGE* bg = nullptr;
    if (!READ_JPEG_FILE(bg, MZFILEPATH(platform::from_host_path(path)))) return;
    for (int y = 0; y < H && y < bg->MYHEIGHT; ++y)
      for (int x = 0; x < W && x < bg->MYWIDTH; ++x) {
        uint32_t p = bg->GETPIXEL(x, y);
        px[(y * W + x) * 3] = static_cast<uint8_t>(p >> 16);
        px[(y * W + x) * 3 + 1] = static_cast<uint8_t>(p >> 8);
        px[(y * W + x) * 3 + 2] = static_cast<uint8_t>(p);
      }
    delete bg;
  }
  // Pastes with black transparent, enlarged by an integer scale.
  void paste(const DecodedImage& d, int x0, int y0, int scale = 1) {
    for (int y = 0; y < d.h * scale; ++y)
      for (int x = 0; x < d.w * scale; ++x) {
        const uint8_t* p = &d.rgb[((y / scale) * d.w + x / scale) * 3];
        if (!p[0] && !p[1] && !p[2]) continue;
        int X = x0 + x, Y = y0 + y;
        if (X < 0 || Y < 0 || X >= W || Y >= H) continue;
        std::copy(p, p + 3, &px[(Y * W + X) * 3]);
      }
  }
  void sprite(int k, int x, int y) {
    if (k >= 1 && k <= static_cast<int>(sprites.size())) paste(sprites[k - 1], x, y);
  }
  // The glyph writer's rules: letters and digits advance by their width
  // (halved in the small set), space and comma by 10 (5), others not at all.
  void text(int set, int x, int y, const std::string& s) {
    int pen = x;
    for (char ch : s) {
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      int g = ch >= 'A' && ch <= 'Z' ? ch - 64 : ch >= '1' && ch <= '9' ? ch - 48 + 26 : ch == '0' ? 36 : 0;
      if (g) {
        const DecodedImage& d = glyphs[g - 1];
        if (set == 1) {
          paste(d, pen, y);
          pen += d.w;
        } else {  // 2 x 2 average, dark pixels dropped as the loader does
          DecodedImage h{d.w / 2, d.h / 2, 0, 0, {}};
          for (int yy = 0; yy < h.h; ++yy)
            for (int xx = 0; xx < h.w; ++xx) {
              uint8_t c[3];
              for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                  for (int dx = 0; dx < 2; ++dx) sum += d.rgb[((yy * 2 + dy) * d.w + xx * 2 + dx) * 3 + k];
                c[k] = static_cast<uint8_t>(sum / 4);
              }
              if (std::max({c[0], c[1], c[2]}) < 127) c[0] = c[1] = c[2] = 0;
              h.rgb.insert(h.rgb.end(), c, c + 3);
            }
          paste(h, pen, y);
          pen += h.w;
        }
      } else if (ch == ' ' || ch == ',') {
        pen += set == 1 ? 10 : 5;
      }
    }
  }
  void darken(double f) {
    for (auto& v : px) v = static_cast<uint8_t>(v * f);
  }
};

void play(Screen& s) {
  const int rows[8][16] = {
      {18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18},
      {19, 16, 16, 17, 17, 20, 20, 103, 103, 20, 20, 17, 17, 16, 16, 19},
      {30, 25, 25, 21, 21, 26, 26, 107, 107, 26, 26, 21, 21, 25, 25, 31},
      {0, 104, 105, 106, 0, 22, 23, 24, 22, 23, 24, 0, 106, 105, 104, 0},
      {27, 114, 114, 0, 28, 115, 115, 0, 0, 29, 116, 116, 0, 108, 109, 110},
      {0, 0, 111, 112, 113, 0, 174, 175, 176, 0, 111, 112, 113, 0, 0, 0},
      {17, 16, 20, 25, 21, 26, 103, 17, 16, 20, 25, 21, 26, 103, 17, 16},
      {117, 118, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 0}};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 16; ++c) s.sprite(rows[r][c], c * 40, 40 + r * 20);
  s.sprite(KIND_SHIP, 100, 230);
  s.sprite(KIND_HUNTER, 300, 250);
  s.sprite(KIND_SHIPS3_FIRST + 2, 480, 220);
  s.sprite(KIND_SHIPS2_FIRST, 560, 260);
  for (int k = KIND_PICKUP_FIRST; k <= KIND_PICKUP_LAST; k += 3)
    s.sprite(k, 60 + (k - KIND_PICKUP_FIRST) * 40, 300 + (k % 2) * 20);
  s.sprite(KIND_RED_KEY, 520, 320);
  s.sprite(KIND_EXPLOSION + 5, 380, 150);
  s.sprite(KIND_PADDLE_WIDE, 260, 420);
  s.sprite(KIND_BALL, 314, 408);  // held on the paddle's top: y = paddle y - 12
  s.sprite(KIND_BALL_HOT, 200, 360);
  s.sprite(KIND_BALL_EXPLOSIVE, 420, 300);
  for (int i = 1; i <= 3; ++i) s.sprite(KIND_BALL, 490 + 15 * i, 465);
  s.text(1, 10, 452, "12,345");
  s.text(2, 490, 355, "RAPID FIRE 42");
  s.text(2, 490, 385, "SIZE UP 17");
  s.text(2, 50, 355, "2 RED KEYS");
}

void gallery(Screen& s) {
  // Three rows: 1 and 3 fly left (a row-1 duck, shot as the first shot image), 2 flies right
  // (its own duck, shot as the second).
  for (int i = 0; i < 4; ++i) {
    s.sprite(i == 2 ? KIND_DUCK_SHOT : KIND_DUCK_ROW1, 80 + i * 150, 107);
    s.sprite(i == 1 ? KIND_DUCK_SHOT_LAST : KIND_DUCK_ROW2, 20 + i * 150, 234);
    s.sprite(i == 3 ? KIND_DUCK_SHOT : KIND_DUCK_ROW1, 130 + i * 140, 361);
  }
  s.sprite(KIND_POINTS, 300, 180);
  s.sprite(KIND_FREEZE_ENEMIES, 520, 300);
  s.sprite(KIND_GUN_SHOT, 247, 157);
  s.sprite(GUNSIGHTKIND, 238, 146);
  s.sprite(KIND_EXPLOSION + 5, 420, 90);
  for (int i = 1; i <= 4; ++i) s.sprite(KIND_SPARE_LIFE, 490 + 15 * i, 465);
  s.text(1, 10, 452, "3,450");
}

void results(Screen& s) {
  s.darken(0.8);
  s.text(1, 40, 40, "Moderate Medium Enemy Invasion Shooting Range");
  s.text(1, 40, 80, "you clocked the level");
  s.text(1, 40, 160, "total score");
  s.text(1, 40, 200, "999,999,999,999");
  s.text(1, 40, 260, "laser accuracy");
  s.text(1, 40, 300, "100 percent");
  s.text(1, 100, 350, "press any button to continue");
  s.text(1, 320, 130, "got 10 shots out of 10");
  s.text(1, 280, 170, "3,008,000,000 score bonus");
}

void help(Screen& s) {
  const char* rows[3][2] = {{"left mouse button", "add item"}, {"right mouse button", "remove item"},
                            {"h", "hide or show pickup"}};
  for (int i = 0; i < 3; ++i) {
    s.text(1, 40, 90 + 40 * i, rows[i][0]);
    s.text(1, 320, 90 + 40 * i, rows[i][1]);
  }
  const char* keys[3][2] = {{"mouse movement", "move paddle"}, {"left mouse button", "shoot laser gun"},
                            {"x", "self destruct brelly"}};
  for (int i = 0; i < 3; ++i) {
    s.text(1, 40, 260 + 40 * i, keys[i][0]);
    s.text(1, 320, 260 + 40 * i, keys[i][1]);
  }
  for (int x : {320}) for (int y = 80; y < 400; ++y) s.px[(y * W + x) * 3] = 255;  // the second column's start
}

void explosion(Screen& s) {
  // Frames KIND_EXPLOSION + 1 to KIND_EXPLOSION_LAST (the ones shown), enlarged three times in two rows.
  for (int f = 0; f < 11; ++f)
    s.paste(s.sprites[KIND_EXPLOSION + 1 + f - 1], 10 + (f % 6) * 105, 40 + (f / 6) * 200, 2);
  for (int f = 0; f < 11; ++f) s.sprite(KIND_EXPLOSION + 1 + f, 40 + f * 52, 420);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <program folder> <out.ppm> [play|gallery|results|help|explosion] [background]\n", argv[0]);
    return 2;
  }
  std::string root = argv[1], scene = argc > 3 ? argv[3] : "play";
  Screen s;
  s.sprites = load(root + "/data/Brellies/blocks.qsp");
  s.glyphs = load(root + "/data/Brellies/abc.qsp");
  if (s.sprites.size() < 205 || s.glyphs.size() < 36) {
    std::fprintf(stderr, "mockup: no sheets under %s\n", root.c_str());
    return 1;
  }
  std::string bg = argc > 4 ? argv[4] : scene == "gallery" ? "builtin/shoot1.qtg" : "builtin/aurora.qtg";
  s.background(root + "/data/Brellies/" + bg);
  if (scene == "gallery") gallery(s);
  else if (scene == "results") results(s);
  else if (scene == "help") help(s);
  else if (scene == "explosion") explosion(s);
  else play(s);
  if (!write_bytes(argv[2], encode_ppm(W, H, s.px))) {
    std::fprintf(stderr, "mockup: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
