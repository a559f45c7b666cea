// Developer tool: writes every game picture as a PPM into a folder, to look at.
// Usage: preview_pictures <out folder> <title font>
#include <cstdio>
#include <string>

#include "content/game_pictures.h"
#include "content/lib/sheet.h"

using namespace content;

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  auto all = game_pictures();
  for (auto& p : title_pictures(argv[2])) all.push_back(std::move(p));
  for (const Picture& p : all) {
    const std::string file = std::string(argv[1]) + "/" + p.path.substr(p.path.rfind('/') + 1) + ".ppm";
    if (!write_bytes(file, encode_ppm(p.canvas.w(), p.canvas.h(), p.canvas.flat_rgb()))) {
      std::fprintf(stderr, "preview_pictures: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
