// The player's shots: lasers, gun shots and missiles hitting ships, ducks and tiles, and the accuracy counters.
#pragma once

#include <cstddef>
#include <span>

#include "brellies/core/bkindrows.h"
#include "brellies/core/bshipkinds.h"
#include "mz8suite/mz8types.h"

extern MZINTEGER ACCURACYCOUNT;  // shots resolved
extern MZINTEGER ACCURACYNOT;    // shots that hit no target

// The update of shot slot N of kind KIND (63, 119, 130 to 133) in the object pass.
void update_shot(MZINTEGER N, MZINTEGER KIND);

// What a hit on a target of a kind leaves, and whether the target turns into its shot image
// instead of going.
struct TargetRow {
  MZINTEGER first = 0, last = 0;
  ShotHit hit = {};
  bool duck = false;
  bool diving = false;  // the diving ship, whose sideways speed is (BITXV - 10) / 2
};
// No kind lies in two of the ROWS.
constexpr kind_rows::Fault target_fault(std::span<const TargetRow> rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (runs_overlap({rows[i].first, rows[i].last}, {rows[j].first, rows[j].last}))
        return "two target rows over one kind";
  return nullptr;
}
