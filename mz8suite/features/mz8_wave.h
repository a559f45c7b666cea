// mz8_wave: finds the wave format and the sample data in a WAV file held in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mz8suite/mz8mem.h"

#pragma pack(push, 1)
// The wave format record, 18 bytes little-endian, as the file stores it.
struct TWAVEFORMATEX {
  uint16_t WFORMATTAG;
  uint16_t NCHANNELS;
  uint32_t NSAMPLESPERSEC;
  uint32_t NAVGBYTESPERSEC;
  uint16_t NBLOCKALIGN;
  uint16_t WBITSPERSAMPLE;
  uint16_t CBSIZE;
};

// What the decoder found; fields it did not find stay 0.
struct TWAVEINFOBLOCK {
  int32_t DATASTART;
  int32_t DATALENGTH;
  int32_t FORMATSTART;
  TWAVEFORMATEX FORMAT;
};
#pragma pack(pop)
static_assert(sizeof(TWAVEFORMATEX) == 18);
static_assert(sizeof(TWAVEINFOBLOCK) == 30);

constexpr char WAV_ID_RIFF[5] = "RIFF";
constexpr char WAV_ID_FMT[5] = "fmt ";
constexpr char WAV_ID_DATA[5] = "data";

// Walks the RIFF chunks for the format and the first data chunk; a file the
// walk cannot follow (no "RIFF"/"WAVE" header, a format chunk under 16 bytes, no
// data chunk) is scanned instead: identifiers at multiples of 4 in the first
// 200 bytes. Either way the used samples start 4 bytes into the data chunk and
// end at its declared end, clamped to the block (DATALENGTH 0 or more). The
// block's stream cursor is left where the search stopped (at its size when a
// data chunk was found).
TWAVEINFOBLOCK WAVE_DECODE(TMEMORY* MEMORY);
// Flips every byte between unsigned and signed 8-bit form.
void WAVE_SIGNSWITCH(TMEMORY* MEMORY);

// The decoder on plain bytes; cursor receives where it stopped.
TWAVEINFOBLOCK wave_decode_bytes(const uint8_t* data, size_t size, int32_t& cursor);
// What keeps a decoded file from playing as far as the decoder sees, or "".
MZSTRING wave_problem(const TWAVEINFOBLOCK& INFO);
