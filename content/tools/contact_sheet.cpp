// Developer tool: renders every image of a .qsp sheet enlarged on a grid with
// its index, as a PPM picture, for looking at content.
// Usage: contact_sheet <sheet.qsp> <out.ppm> [scale] [columns] [first index] [clip]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/lib/sheet.h"
#include "content/lib/tool_args.h"

using namespace content;

static const char* kDigits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                  "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                  "111101111101111", "111101111001111"};

// The optional arguments: each a decimal number within its bounds, else the run is refused (a
// column count of 0 divided by zero, a negative first index had no digit to draw, a negative
// count made a picture of negative size).
struct NumberArg {
  const char* what;
  int fallback, least, most;
};
constexpr NumberArg kScale{"scale", 3, 1, 64}, kColumns{"column count", 16, 1, 1024}, kFirst{"first index", 1, 0, 1000000},
    kClip{"clip", 0, 0, 65536};

bool number_arg(int argc, char** argv, int index, const NumberArg& a, int& out) {
  out = a.fallback;
  if (index >= argc) return true;
  if (whole_number(argv[index], a.least, a.most, out)) return true;
  std::fprintf(stderr, "%s: the %s %s is not a number from %d to %d\n", argv[0], a.what, argv[index], a.least, a.most);
  return false;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s sheet.qsp out.ppm [scale] [columns] [first] [clip]\n", argv[0]);
    return 2;
  }
  int scale, cols, first, clip;  // clip: cap on a cell's picture size, 0 none
  if (!number_arg(argc, argv, 3, kScale, scale) || !number_arg(argc, argv, 4, kColumns, cols) ||
      !number_arg(argc, argv, 5, kFirst, first) || !number_arg(argc, argv, 6, kClip, clip))
    return 2;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!read_bytes(argv[1], kMaxSheetBytes, bytes, error)) {
    std::fprintf(stderr, "contact_sheet: cannot read %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::vector<DecodedImage> ims;
  if (!decode_sheet(bytes, ims)) {
    std::fprintf(stderr, "%s: not a sheet\n", argv[1]);
    return 1;
  }
  int cell_w = 0, cell_h = 0;
  for (auto& d : ims) {
    cell_w = std::max(cell_w, d.w * scale);
    cell_h = std::max(cell_h, d.h * scale);
  }
  if (clip > 0) {
    cell_w = std::min(cell_w, clip);
    cell_h = std::min(cell_h, clip);
  }
  cell_w = std::max(cell_w, 24) + 8;
  cell_h += 16;
  int rows = (static_cast<int>(ims.size()) + cols - 1) / cols;
  int W = cols * cell_w, H = rows * cell_h;
  std::vector<uint8_t> px(static_cast<size_t>(W) * H * 3, 0);
  auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    size_t i = (static_cast<size_t>(y) * W + x) * 3;
    px[i] = r; px[i + 1] = g; px[i + 2] = b;
  };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      bool check = ((x / 6) + (y / 6)) % 2;
      put(x, y, check ? 70 : 90, check ? 70 : 90, check ? 80 : 100);
    }
  for (size_t n = 0; n < ims.size(); ++n) {
    int cx = static_cast<int>(n % cols) * cell_w, cy = static_cast<int>(n / cols) * cell_h;
    const DecodedImage& d = ims[n];
    for (int y = 0; y < d.h; ++y)
      for (int x = 0; x < d.w; ++x) {
        const uint8_t* p = &d.rgb[(static_cast<size_t>(y) * d.w + x) * 3];
        if (!p[0] && !p[1] && !p[2]) continue;  // transparent
        if (clip > 0 && (x * scale >= clip || y * scale >= clip)) continue;
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) put(cx + 4 + x * scale + sx, cy + 12 + y * scale + sy, p[0], p[1], p[2]);
      }
    std::string label = std::to_string(first + static_cast<int>(n));
    for (size_t k = 0; k < label.size(); ++k)
      for (int j = 0; j < 15; ++j)
        if (kDigits[label[k] - '0'][j] == '1')
          for (int s = 0; s < 2; ++s) {
            put(cx + 4 + static_cast<int>(k) * 8 + (j % 3) * 2 + s, cy + 1 + (j / 3) * 2, 255, 255, 120);
            put(cx + 4 + static_cast<int>(k) * 8 + (j % 3) * 2 + s, cy + 2 + (j / 3) * 2, 255, 255, 120);
          }
  }
  if (!write_bytes(argv[2], encode_ppm(W, H, px))) {
    std::fprintf(stderr, "contact_sheet: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
