// Fuzz target: pictures as the game uses them, after its start: the first byte chooses the use
// (a level's background, a title picture, a campaign thumbnail, the logo) and the file's
// extension; every use ends with a picture of its own size or none, and draws it on the screen.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "brellies/play/bgraphics.h"
#include "brellies/files/blevelfile.h"
#include "fuzz/fuzz_program.h"
#include "fuzz/fuzz_scratch.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qimgload.h"
#include "quelso2/quelso2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratch files[6] = {FuzzScratch("p.gif"), FuzzScratch("p.bmp"), FuzzScratch("p.pcx"),
                                       FuzzScratch("p.jpg"), FuzzScratch("p.bmq"), FuzzScratch("p.qtg")};
  if (size == 0) return 0;
  fuzz_start_program();
  const int use = data[0] & 3;
  const int ext = (data[0] >> 2) % 6;
  const FuzzScratch& file = files[ext];
  if (!file.write(data + 1, size - 1)) return 0;
  const MZSTRING name(file.name());
  fuzz_run([&] {
    if (use == 0) {
      BACKGROUNDFILENAME = MZSTRING(name.str().substr(name.str().rfind('\\') + 1));
      TIMAGE* backdrop = nullptr;
      LOADBACKGROUND(backdrop, name);
      std::unique_ptr<TIMAGE> owned(backdrop);
      if (!backdrop || backdrop->MYWIDTH != 640 || backdrop->MYHEIGHT != 480) __builtin_trap();
      backdrop->PASTE(VIDEO123, 0, 0);
    } else if (use == 1) {
      TIMAGE* title = nullptr;
      LOADMYSCREENIMAGE(title, name);
      std::unique_ptr<TIMAGE> owned(title);
      if (title && (title->MYWIDTH > VIDEO123->MYWIDTH || title->MYHEIGHT > VIDEO123->MYHEIGHT)) __builtin_trap();
      if (title) title->PASTE(VIDEO123, (VIDEO123->MYWIDTH - title->MYWIDTH) / 2, (VIDEO123->MYHEIGHT - title->MYHEIGHT) / 2);
    } else {
      std::unique_ptr<TIMAGE> pic(load_screen_picture(name));
      if (!pic) return;
      if (pic->MYWIDTH > SCREEN_PICTURE_MAX_SIDE || pic->MYHEIGHT > SCREEN_PICTURE_MAX_SIDE) __builtin_trap();
      if (use == 2) {  // a thumbnail: greyed for a level not attained, pasted into its cell
        pic->TINT(0, 0, pic->MYWIDTH - 1, pic->MYHEIGHT - 1, DESKTOPCOLOR, 100);
        pic->PASTE(VIDEO123, 203, 148);
      } else {  // the logo: its top-left pixel is its transparent colour
        pic->TRANSPARENT = pic->GETPIXEL(0, 0);
        pic->SETFLAG(IMAGE_TRANSPARENT, true);
        pic->PASTE(VIDEO123, (VIDEO123->MYWIDTH - pic->MYWIDTH) / 2, 8);
      }
    }
  });
  return 0;
}
