// The game's content: sprite sheet, glyph sheet, sounds and pictures.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/lib/canvas.h"
#include "content/lib/wavsynth.h"

namespace content {

// Sprites by slot (1 .. last; every slot up to the last is present).
std::map<int, Canvas> game_sprites();
// Glyphs 1-26 A-Z, 27-35 digits 1-9, 36 digit 0, rendered from a bold font.
std::vector<Canvas> game_glyphs(const std::string& font_path);
// The game's sounds: file name (under data/Brellies/sounds/) and recipe.
std::vector<std::pair<std::string, Recipe>> game_sounds();

}  // namespace content
