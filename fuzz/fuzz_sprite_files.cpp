// Fuzz target: sprite sheets read from files by the loaders the game uses, after its start: the
// first byte chooses the sheet (the blocks, the glyphs, the toolkit's images). A sheet is taken
// whole and its images drawn, or the program ends in order; the data tree's sheet is read back
// after each input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "brellies/files/bsprites.h"
#include "fuzz/fuzz_program.h"
#include "fuzz/fuzz_scratch.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qsprites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratch marker("folder");  // a program folder of the process's own
  static const std::string folder = marker.folder_with({"/data", "/data/Brellies"});
  if (size == 0 || size > 1 << 20) return 0;
  fuzz_start_program();
  static const char* const kSheets[3] = {"/data/Brellies/blocks.qsp", "/data/Brellies/abc.qsp", "/data/quelso.qsp"};
  const int kind = data[0] % 3;
  if (!fuzz_write_file(folder + kSheets[kind], data + 1, size - 1)) return 0;
  const MZSTRING saved = MAINDIR;
  MAINDIR = MZSTRING(platform::from_host_path(folder) + "\\");
  fuzz_run([&] {
    if (kind == 0) {
      SPRITEFILENAME = "data\\Brellies\\blocks.qsp";
      LOADSPRITES();
      for (MZINTEGER i = 1; i <= SPRITEN; ++i)
        if (SPRITEP[i]) SPRITEP[i]->PASTE(VIDEO123, 20, 20);
    } else if (kind == 1) {
      LOADQFONT(GLYPHFILENAME);
      QFXTEXT(VIDEO123, 1, 20, 20, "LEVEL 12", 0);
    } else {
      LOADIMAGES();
      for (MZINTEGER i = 1; i <= QIMAGEN; ++i)
        if (QIMAGE[i]) QIMAGE[i]->PASTE(VIDEO123, 20, 20);
    }
  });
  // The data tree's own sheet again, as a program that went on would have it.
  MAINDIR = saved;
  fuzz_run([&] {
    if (kind == 0) LOADSPRITES();
    else if (kind == 1) LOADQFONT(GLYPHFILENAME);
    else LOADIMAGES();
  });
  return 0;
}
