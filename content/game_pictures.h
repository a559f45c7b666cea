// The game's pictures, drawn by code, with the file each is written to.
#pragma once

#include <string>
#include <vector>

#include "content/lib/canvas.h"

namespace content {

struct Picture {
  std::string path;  // under the program folder, "/" separated
  enum Format { Jpeg, Bmp } format;
  Canvas canvas;
  bool capped = false;  // every channel must stay at 170 or below once coded
};

// Backgrounds and the extra games' scenes.
std::vector<Picture> game_pictures();
// The main menu's backdrop and the title logo (its top-left pixel's colour is
// the logo's transparent colour). title_font: a bold display font.
std::vector<Picture> title_pictures(const std::string& title_font);

}  // namespace content
