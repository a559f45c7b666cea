// Fuzz target of the binary field readers: any file gives values or a clean failure.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "platform/platform.h"
#include "quelso2/myio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratch file("fields.dat");
  if (!file.write(data, size)) return 0;
  FieldFile fi;
  // The first byte picks the starting reader and is still read as file data. Modulo 8, the step
  // kind * 5 + 3 runs 0, 3, 2, 5, 4, 7, 6, 1 and repeats, so eight rounds without an exception
  // reach every reader, and unsigned wrap-around does not disturb the cycle.
  unsigned kind = size ? data[0] : 0;
  try {
    fi.open_read(file.name());
    for (int i = 0; i < 10000; ++i, kind = kind * 5 + 3) {
      MZINTEGER v;
      uint16_t w;
      double r;
      MZSTRING s;
      LOGFONT lf;
      switch (kind % 8) {
        case 0: READINT(fi, v); break;
        case 1: READINT2(fi, v); break;
        case 2: READWORD(fi, w); break;
        case 3: READWORD2(fi, w); break;
        case 4: READSTR(fi, s); break;
        case 5: READSTR(fi, s, 12); break;
        case 6: READREAL(fi, r); break;
        case 7: READLOGFONT(fi, &lf); break;
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
