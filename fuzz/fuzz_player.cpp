// Fuzz target of the player file reader: any file gives a player or the empty player.
#include <cstddef>
#include <cstdint>

#include "brellies/files/bplayer.h"
#include "fuzz_gamefiles_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_gamefiles::store("data/Brellies/players/fuzz.qpla", data, size);
  PLAYERPATH = MAINDIR + "data\\Brellies\\players\\";
  PLAYERFILENAME = "fuzz.qpla";
  if (LOADPLAYER() == 0) player_password_matches("fuzz");
  return 0;
}
