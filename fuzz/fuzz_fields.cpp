// Fuzz target of the binary field readers: any file gives values or a clean failure.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/platform.h"
#include "quelso2/myio.h"

namespace {

const std::string& scratch_path() {
  static std::string path = [] {
    char tmpl[] = "/tmp/brellies_fuzz_fields_XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    return std::string(tmpl);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(scratch_path().c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  FieldFile fi;
  unsigned kind = size ? data[0] : 0;
  try {
    fi.open_read(platform::from_host_path(scratch_path()));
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
