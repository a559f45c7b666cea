// mz8_wave: finds the wave format and the sample data in a WAV file held in memory.
#include "mz8suite/features/mz8_wave.h"

#include <cstring>

namespace {

constexpr int64_t kScanLimit = 200;

uint32_t get_u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t get_u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

TWAVEFORMATEX get_format(const uint8_t* p) {
  TWAVEFORMATEX f;
  f.WFORMATTAG = get_u16(p);
  f.NCHANNELS = get_u16(p + 2);
  f.NSAMPLESPERSEC = get_u32(p + 4);
  f.NAVGBYTESPERSEC = get_u32(p + 8);
  f.NBLOCKALIGN = get_u16(p + 12);
  f.WBITSPERSAMPLE = get_u16(p + 14);
  f.CBSIZE = get_u16(p + 16);
  return f;
}

}  // namespace

TWAVEINFOBLOCK wave_decode_bytes(const uint8_t* data, size_t size_bytes, int32_t& cursor_out) {
  TWAVEINFOBLOCK info;
  std::memset(&info, 0, sizeof info);
  // Positions are 64-bit so that no file size can make them wrap.
  const int64_t size = static_cast<int64_t>(size_bytes);
  auto holds = [&](int64_t at, int64_t n) { return at >= 0 && at + n <= size; };
  int64_t cursor = 0;
  while (cursor <= kScanLimit && cursor < size) {
    if (!holds(cursor, 4)) {  // a partial identifier at the end is not found
      cursor = size;
      break;
    }
    const uint8_t* id = data + cursor;
    cursor += 4;
    if (std::memcmp(id, WAV_ID_RIFF, 4) == 0) {
      cursor += 4;
    } else if (std::memcmp(id, WAV_ID_FMT, 4) == 0) {
      if (holds(cursor + 4, sizeof(TWAVEFORMATEX))) {
        info.FORMATSTART = static_cast<int32_t>(cursor + 4);
        info.FORMAT = get_format(data + cursor + 4);
      }
      cursor += 16;
    } else if (std::memcmp(id, WAV_ID_DATA, 4) == 0) {
      if (holds(cursor, 4)) {
        // The used samples begin 4 bytes into the chunk and end at its declared
        // end, but never past the end of the block.
        const int64_t start = cursor + 8;
        const int64_t declared = static_cast<int64_t>(get_u32(data + cursor)) - 4;
        const int64_t available = size > start ? size - start : 0;
        int64_t length = declared < 0 ? 0 : declared;
        if (length > available) length = available;
        info.DATASTART = static_cast<int32_t>(start);
        info.DATALENGTH = static_cast<int32_t>(length);
      }
      cursor = size;
    }
  }
  cursor_out = static_cast<int32_t>(cursor > INT32_MAX ? INT32_MAX : cursor);
  return info;
}

TWAVEINFOBLOCK WAVE_DECODE(TMEMORY* MEMORY) {
  const uint8_t* data = static_cast<const uint8_t*>(MEMORY->GETDIRECTPTR());
  const size_t size = data && MEMORY->MYSIZE > 0 ? static_cast<size_t>(MEMORY->MYSIZE) : 0;
  int32_t cursor = 0;
  TWAVEINFOBLOCK info = wave_decode_bytes(data, size, cursor);
  MEMORY->MYSTREAMPOS = cursor;
  return info;
}

void WAVE_SIGNSWITCH(TMEMORY* MEMORY) {
  uint8_t* p = static_cast<uint8_t*>(MEMORY->GETDIRECTPTR());
  if (!p) return;
  for (MZINTEGER i = 0; i < MEMORY->MYSIZE; ++i) p[i] = static_cast<uint8_t>(p[i] - 128);
}
