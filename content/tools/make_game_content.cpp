// Builds the game's content under data/Brellies: the sprite sheet, the glyph
// sheet and the sounds. Usage: make_game_content <program folder> <bold font>
#include <cstdio>
#include <string>

#include "content/game_content.h"
#include "content/lib/sheet.h"

using namespace content;

// Returns 2 for wrong usage and 1 when building or writing fails.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <program folder> <bold font>\n", argv[0]);
    return 2;
  }
  std::string root = std::string(argv[1]) + "/data/Brellies/";
  try {
    std::vector<SheetImage> sprites;
    // The slot is not passed on, so an image's place in the sheet follows the order of this list.
    for (auto& [slot, canvas] : game_sprites()) sprites.push_back({canvas});
    std::vector<SheetImage> glyphs;
    for (auto& g : game_glyphs(argv[2])) glyphs.push_back({g});
    // The glyph sheet is written only if the sprite sheet was.
    bool ok = write_bytes(root + "blocks.qsp", encode_sheet(sprites)) &&
              write_bytes(root + "abc.qsp", encode_sheet(glyphs));
    // Once a write has failed, ok stays false and the remaining sounds are neither rendered nor
    // written.
    for (auto& [name, recipe] : game_sounds())
      ok = ok && write_bytes(root + "sounds/" + name, encode_wav(render(recipe), recipe.rate));
    if (!ok) {
      std::fprintf(stderr, "make_game_content: cannot write under %s\n", root.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_game_content: %s\n", e.what());
    return 1;
  }
  return 0;
}
