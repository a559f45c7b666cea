// Typed codes that drop a pickup: the record of the last eight typed characters and the codes matched against it.
#include "brellies/rules/bcheats.h"

#include "brellies/objects/bobjects.h"
#include "brellies/core/breset.h"

uint8_t KEYSTORE[KEYSTORESIZE + 1] = {};

namespace {
const UnitState cheats_state(brellies_units(), KEYSTORE);

constexpr MZINTEGER kDropX = 300, kDropY = 0;
}  // namespace

bool CHEATSTATE(const MZSTRING& STR) {
  if (STR.size() < size_t(KEYSTORESIZE)) return false;
  for (int i = 1; i <= KEYSTORESIZE; ++i) {
    const uint8_t c = uint8_t(STR.at1(size_t(i)));
    if (c != ' ' && c != KEYSTORE[KEYSTORESIZE + 1 - i]) return false;
  }
  KEYSTORE[1] = ' ';
  return true;
}

void CHECKCHEATS() {
  for (const CheatCode& c : CHEATCODES)
    if (CHEATSTATE(c.code)) NEWOBJ(c.kind, kDropX, kDropY, 0.0, 0.0, 0);
}
