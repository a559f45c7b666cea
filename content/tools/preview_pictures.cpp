// Developer tool: writes every game picture as a PPM into a folder, to look at.
// Usage: preview_pictures <out folder> <title font>
#include <cstdio>
#include <fstream>
#include <string>

#include "content/game_pictures.h"

using namespace content;

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  auto all = game_pictures();
  for (auto& p : title_pictures(argv[2])) all.push_back(std::move(p));
  for (const Picture& p : all) {
    std::string name = p.path.substr(p.path.rfind('/') + 1) + ".ppm";
    std::ofstream o(std::string(argv[1]) + "/" + name, std::ios::binary);
    auto rgb = p.canvas.flat_rgb();
    o << "P6\n" << p.canvas.w() << " " << p.canvas.h() << "\n255\n";
    o.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  }
  return 0;
}
