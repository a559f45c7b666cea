// Fuzz target: font files of arbitrary bytes opened, measured and drawn in both modes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

#include "mz8suite/features/mz8_ttf.h"
#include "mz8suite/mz8image.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string host = "/tmp/fuzz_ttf_" + std::to_string(::getpid()) + ".ttf";
  static const MZFILEPATH name = platform::from_host_path(host);
  FILE* f = std::fopen(host.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::unique_ptr<TFONT_TRUETYPE> font(TFONT_TRUETYPE::LOAD_TTF(name, 12, 12));
  if (!font) return 0;
  static TIMAGE* target = new TIMAGE(64, 32);
  const MZSTRING text("Ag\x99 \xDB~");
  for (bool aa : {false, true}) {
    font->SETFONTFLAGS(FONT_ANTIALIAS, aa);
    font->TEXTWIDTH(text);
    font->TEXTHEIGHT(text);
    font->WRITEIMAGE(target, -3, 2, text, target->RGB(255, 255, 255));
  }
  return 0;
}
