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

// Scans the first 200 bytes of the block in steps of 4 for the identifiers and
// leaves the block's stream cursor where the scan stopped. DATALENGTH is clamped
// to the bytes the block holds from DATASTART on (0 or more).
TWAVEINFOBLOCK WAVE_DECODE(TMEMORY* MEMORY);
// Flips every byte between unsigned and signed 8-bit form.
void WAVE_SIGNSWITCH(TMEMORY* MEMORY);

// The scan on plain bytes; cursor receives where it stopped.
TWAVEINFOBLOCK wave_decode_bytes(const uint8_t* data, size_t size, int32_t& cursor);
