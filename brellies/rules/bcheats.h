// Typed codes that drop a pickup: the record of the last eight typed characters and the codes matched against it.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

// The last eight typed characters, slot 1 the newest and slot 8 the eighth
// newest (slot 0 unused). Zero bytes at start; nothing clears it, so a code
// may be begun in one level and finished in the next.
constexpr int KEYSTORESIZE = 8;
extern uint8_t KEYSTORE[KEYSTORESIZE + 1];

// One code and the pickup kind it drops.
struct CheatCode {
  const char* code;  // 8 characters, oldest key first; a space matches any key
  MZINTEGER kind;
};
// The codes in the order they are tested.
constexpr CheatCode CHEATCODES[] = {{"zoqup si", 87}, {"zoqup fr", 91}, {"zoqup ra", 93}, {"zoqup 11", 85},
                                    {"zoqup 22", 97}, {"zoqup ex", 96}, {"zoqup li", 94}, {"zoqup mi", 92},
                                    {"zoqup sa", 90}, {"zoqup he", 88}, {"zoqup mu", 86}};

// Whether the first eight characters of STR match the record, oldest first,
// byte for byte (a space in STR matches anything). A match writes a space into
// KEYSTORE[1], so the same keys match only once. A text shorter than eight
// characters never matches.
bool CHEATSTATE(const MZSTRING& STR);
// Tests every code in order; each match drops its pickup at (300, 0).
void CHECKCHEATS();
