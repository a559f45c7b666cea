// Fuzz target: font files of arbitrary bytes opened, measured and drawn in a colour and from a
// texture, in both modes, at several sizes up to 48 pixels per em.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_scratch.h"
#include "mz8suite/features/mz8_ttf.h"
#include "mz8suite/mz8image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratch file("font.ttf");
  if (!file.write(data, size)) return 0;
  std::unique_ptr<TFONT_TRUETYPE> font(TFONT_TRUETYPE::LOAD_TTF(file.name(), 12, 12));
  if (!font) return 0;
  static TIMAGE* target = new TIMAGE(96, 64);
  static TIMAGE* texture = [] {
    auto* t = new TIMAGE(3, 2);
    t->BAR(0, 0, 2, 1, t->RGB(200, 120, 40));
    return t;
  }();
  const MZSTRING text("Ag\x99 \xDB~\x90\x8F\xA5");
  for (int points : {9, 12, 24, 36}) {
    font->SETFONTSIZE(points, points);
    for (bool aa : {false, true}) {
      font->SETFONTFLAGS(FONT_ANTIALIAS, aa);
      font->TEXTWIDTH(text);
      font->TEXTHEIGHT(text);
      font->WRITEIMAGE(target, -3, 2, text, target->RGB(255, 255, 255));
      font->WRITETEXTURE(target, 5, 40, text, texture, 1, 1);
    }
  }
  return 0;
}
