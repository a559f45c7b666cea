// Keys typed into the key record as play records them, for the tests of the typed codes.
#pragma once

#include <cstdint>
#include <string>

#include "brellies/rules/bcheats.h"

namespace gameextras {

// Types TEXT: each character pushes the others a place older.
inline void type_keys(const std::string& text) {
  for (char c : text) {
    for (int i = KEYSTORESIZE; i >= 2; --i) KEYSTORE[i] = KEYSTORE[i - 1];
    KEYSTORE[1] = uint8_t(c);
  }
}

}  // namespace gameextras
