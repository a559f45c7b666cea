// Fuzz target: design, image design, shape and clipbit files of arbitrary bytes (the first byte
// chooses the kind) read by the design preview after the game's start: a known result, and a
// picture only on success, within the caps.
#include <memory>

#include "browser/designdraw.h"
#include "browser/designfile.h"
#include "fuzz/fuzz_program.h"
#include "fuzz/fuzz_scratch.h"
#include "mz8suite/mz8image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratch files[4] = {FuzzScratch("d.qmvd"), FuzzScratch("d.qmvi"), FuzzScratch("d.qmvs"),
                                       FuzzScratch("d.qmvc")};
  static const char* const keys[4] = {"qmvdesign", "^", "shape", "clipbit"};
  static const char* const names[4] = {"d.qmvd", "d.qmvi", "d.qmvs", "d.qmvc"};
  if (size == 0) return 0;
  fuzz_start_program();
  const int kind = data[0] % 4;
  if (!files[kind].write(data + 1, size - 1)) return 0;
  TIMAGE* raw = nullptr;
  MZINTEGER tw = 0, th = 0;
  DesignHead head;
  const MZINTEGER result = read_design_file(MZSTRING(files[kind].name()), keys[kind], names[kind], raw, tw, th, head);
  std::unique_ptr<TIMAGE> image(raw);
  if (result < 0 || (result == 0) != (image != nullptr)) __builtin_trap();
  if (image) {
    if (int64_t(image->MYWIDTH) * image->MYHEIGHT > DESIGN_MAX_PIXELS) __builtin_trap();
    image->GETPIXEL(image->MYWIDTH - 1, image->MYHEIGHT - 1);
  }
  design_version_check(result, head);
  return 0;
}
