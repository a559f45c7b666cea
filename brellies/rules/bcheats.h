// Typed codes that drop a pickup: the record of the last eight typed characters and the codes matched against it.
#pragma once

#include <cstdint>

#include "brellies/core/bkinds.h"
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
constexpr CheatCode CHEATCODES[] = {
    {"zoqup si", KIND_SIZE_UP},    {"zoqup fr", KIND_FREEZE_ENEMIES}, {"zoqup ra", KIND_RAPID_FIRE},
    {"zoqup 11", KIND_POINTS},     {"zoqup 22", KIND_BIG_POINTS},     {"zoqup ex", KIND_EXPLOSIVES},
    {"zoqup li", KIND_EXTRA_LIFE}, {"zoqup mi", KIND_MISSILES},       {"zoqup sa", KIND_SAFETY},
    {"zoqup he", KIND_HEAT},       {"zoqup mu", KIND_MULTIBALL}};

// Whether the first eight characters of STR match the record, oldest first,
// byte for byte (a space in STR matches anything). A match writes a space into
// KEYSTORE[1], so the same keys match only once. A text shorter than eight
// characters never matches.
bool CHEATSTATE(const MZSTRING& STR);
// Tests every code in order; each match drops its pickup at (300, 0).
void CHECKCHEATS();
