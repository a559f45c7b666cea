// Fuzz target for the sprite-sheet reader: any bytes give records that lie inside them, or the
// library's exception, never a read outside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "mz8suite/mz8error.h"
#include "quelso2/qsprites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  SheetReader reader(data, size);
  try {
    const MZINTEGER n = reader.read_count();
    size_t used = 6;
    SheetSprite s;
    for (MZINTEGER i = 0; i < n && i <= MAXSPN; ++i) {
      reader.read_sprite(s);
      used += 6 + s.RGB.size();
      if (s.W < 1 || s.W > 255 || s.H < 1 || s.H > 255 || used > size) abort();
      if (s.RGB.size() != size_t(s.W) * size_t(s.H) * 3) abort();
    }
  } catch (const EMZ8EXCEPTION&) {
  }
  return 0;
}
