// Fuzz target for the WAV reader: any bytes decode without reading outside
// them, and what is reported lies inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mz8suite/features/mz8_wave.h"
#include "mz8suite/mz8mem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  std::vector<uint8_t> copy(data, data + size);
  TMEMORY mem;
  mem.MASSIGN(copy.data(), static_cast<MZINTEGER>(copy.size()));
  TWAVEINFOBLOCK info = WAVE_DECODE(&mem);
  if (info.DATALENGTH < 0) abort();
  if (info.DATALENGTH > 0 && static_cast<size_t>(info.DATASTART) + info.DATALENGTH > size) abort();
  if (info.FORMATSTART > 0 && static_cast<size_t>(info.FORMATSTART) + sizeof(TWAVEFORMATEX) > size) abort();
  // The copy the sound layer makes of the samples.
  if (info.DATALENGTH > 0) {
    std::vector<uint8_t> samples(copy.begin() + info.DATASTART,
                                 copy.begin() + info.DATASTART + info.DATALENGTH);
    volatile uint8_t sink = samples.back();
    (void)sink;
  }
  return 0;
}
