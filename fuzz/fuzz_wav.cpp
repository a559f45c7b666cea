// Fuzz target: WAV files of arbitrary bytes loaded as the sound layer loads them (on the
// headless backend's audio device): what the decoder reports lies inside the file, and a
// sound loads or fails with the library's exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/fuzz_scratch.h"
#include "mz8suite/features/mz8_wave.h"
#include "mz8suite/mz8audio.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8mem.h"
#include "platform/platform.h"

namespace {

bool open_engine() {
  setenv("BRELLIES_PLATFORM", "null", 1);
  return platform::init() && platform::window_open("Fuzz", 64, 64, false, 0, 0) && OPENSOUND() == MZ_OK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool engine = open_engine();
  static const FuzzScratch file("sound.wav");
  if (size > 1 << 20) return 0;
  std::vector<uint8_t> copy(data, data + size);
  TMEMORY mem;
  if (!copy.empty()) mem.MASSIGN(copy.data(), static_cast<MZINTEGER>(copy.size()));
  TWAVEINFOBLOCK info = WAVE_DECODE(&mem);
  if (info.DATALENGTH < 0) __builtin_trap();
  if (info.DATALENGTH > 0 && static_cast<size_t>(info.DATASTART) + info.DATALENGTH > size) __builtin_trap();
  if (info.FORMATSTART > 0 && static_cast<size_t>(info.FORMATSTART) + 16 > size) __builtin_trap();
  if (!engine || !file.write(data, size)) return 0;
  try {
    std::unique_ptr<TSOUND> sound(TSOUND::LOADWAVE(file.name()));
    sound->PLAY(0);
  } catch (const EMZ8EXCEPTION&) {
  }
  return 0;
}
