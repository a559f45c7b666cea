// The font record of the system's fonts: height, width, angles, weight, style bytes, face name.
#pragma once

#include <cstdint>

// 60 bytes in the system's layout: five 32-bit integers, eight bytes, a 32-byte face name
// (zero-terminated when shorter).
struct LOGFONT {
  int32_t LFHEIGHT = 0;
  int32_t LFWIDTH = 0;
  int32_t LFESCAPEMENT = 0;
  int32_t LFORIENTATION = 0;
  int32_t LFWEIGHT = 0;
  uint8_t LFITALIC = 0;
  uint8_t LFUNDERLINE = 0;
  uint8_t LFSTRIKEOUT = 0;
  uint8_t LFCHARSET = 0;
  uint8_t LFOUTPRECISION = 0;
  uint8_t LFCLIPPRECISION = 0;
  uint8_t LFQUALITY = 0;
  uint8_t LFPITCHANDFAMILY = 0;
  char LFFACENAME[32] = {};
};
static_assert(sizeof(LOGFONT) == 60, "LOGFONT keeps the system's 60-byte layout");

using PLOGFONT = LOGFONT*;
