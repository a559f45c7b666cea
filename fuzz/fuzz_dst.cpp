// Fuzz target: stitch files of arbitrary bytes read by the DST preview after the game's start: a
// result of 0, 2, 3 or -1 and an image within the caps, never anything else.
#include <memory>

#include "browser/dstpreview.h"
#include "fuzz/fuzz_program.h"
#include "fuzz/fuzz_scratch.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qbrowsewnd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratch file("design.dst");
  fuzz_start_program();
  if (!file.write(data, size)) return 0;
  const std::string& name = file.name();
  const size_t cut = name.rfind('\\') + 1;
  DSTWND.PATH = MZSTRING(name.substr(0, cut));
  DSTWND.FILENAME = MZSTRING(name.substr(cut));
  TIMAGE* raw = nullptr;
  const MZINTEGER result = LOADDSTPREVIEW(raw);
  std::unique_ptr<TIMAGE> image(raw);
  if (result != 0 && result != 2 && result != 3 && result != -1) __builtin_trap();
  if (image) {
    if (int64_t(image->MYWIDTH) * image->MYHEIGHT > DST_MAX_PIXELS) __builtin_trap();
    image->GETPIXEL(image->MYWIDTH - 1, image->MYHEIGHT - 1);
  }
  return 0;
}
