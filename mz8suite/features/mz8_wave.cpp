// mz8_wave: finds the wave format and the sample data in a WAV file held in memory.
#include "mz8suite/features/mz8_wave.h"

#include <algorithm>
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

// The used stretch of a data chunk whose payload starts at PAYLOAD: from 4 bytes
// into it to its declared end, but never past the end of the block.
void set_data(TWAVEINFOBLOCK& info, const uint8_t* data, int64_t size, int64_t payload) {
  const int64_t start = payload + 4;
  const int64_t declared = static_cast<int64_t>(get_u32(data + payload - 4)) - 4;
  const int64_t available = size > start ? size - start : 0;
  int64_t length = declared < 0 ? 0 : declared;
  if (length > available) length = available;
  info.DATASTART = static_cast<int32_t>(start);
  info.DATALENGTH = static_cast<int32_t>(length);
}

// The fixed scan: identifiers at multiples of 4 in the first 200 bytes.
TWAVEINFOBLOCK scan(const uint8_t* data, int64_t size, int64_t& cursor) {
  TWAVEINFOBLOCK info;
  std::memset(&info, 0, sizeof info);
  auto holds = [&](int64_t at, int64_t n) { return at >= 0 && at + n <= size; };
  cursor = 0;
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
      if (holds(cursor, 4)) set_data(info, data, size, cursor + 4);
      cursor = size;
    }
  }
  return info;
}

// The RIFF walk: "RIFF", its size and "WAVE", then chunks of an identifier, a
// size and the payload with a pad byte after an odd size. True when a format
// chunk of at least 16 bytes and a data chunk were found. The RIFF size is not
// trusted: the walk goes on to the end of the block.
bool walk(const uint8_t* data, int64_t size, TWAVEINFOBLOCK& info) {
  std::memset(&info, 0, sizeof info);
  if (size < 12 || std::memcmp(data, WAV_ID_RIFF, 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  bool have_format = false, have_data = false;
  int64_t at = 12;
  while (at + 8 <= size && !(have_format && have_data)) {
    const uint8_t* id = data + at;
    const int64_t length = get_u32(data + at + 4);
    const int64_t payload = at + 8;
    if (!have_format && std::memcmp(id, WAV_ID_FMT, 4) == 0) {
      if (length < 16 || payload + 16 > size) return false;
      // The record as the file holds it: its 18 bytes where the block has them
      // (with a 16-byte chunk the last two are the next chunk's), else CBSIZE 0.
      uint8_t record[sizeof(TWAVEFORMATEX)] = {};
      std::memcpy(record, data + payload, static_cast<size_t>(std::min<int64_t>(size - payload, sizeof record)));
      info.FORMATSTART = static_cast<int32_t>(payload);
      info.FORMAT = get_format(record);
      have_format = true;
    } else if (!have_data && std::memcmp(id, WAV_ID_DATA, 4) == 0) {
      set_data(info, data, size, payload);
      have_data = true;
    }
    at = payload + length + (length & 1);
  }
  return have_format && have_data;
}

}  // namespace

TWAVEINFOBLOCK wave_decode_bytes(const uint8_t* data, size_t size_bytes, int32_t& cursor_out) {
  // Positions are 64-bit so that no file size can make them wrap.
  const int64_t size = static_cast<int64_t>(size_bytes);
  TWAVEINFOBLOCK info;
  int64_t cursor = size;
  if (!data || !walk(data, size, info)) {
    // Files the walk cannot follow keep the fixed scan, so that every file it
    // found still plays.
    if (data) {
      info = scan(data, size, cursor);
    } else {
      std::memset(&info, 0, sizeof info);
      cursor = 0;
    }
  }
  cursor_out = static_cast<int32_t>(cursor > INT32_MAX ? INT32_MAX : cursor);
  return info;
}

MZSTRING wave_problem(const TWAVEINFOBLOCK& INFO) {
  if (INFO.FORMATSTART == 0) return "The file has no wave format chunk";
  if (INFO.DATASTART == 0) return "The file has no data chunk";
  if (INFO.DATALENGTH <= 0) return "The data chunk holds no samples";
  return "";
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
