// Growable array: a table of pointer-sized entries numbered from 1, fixed or flexible.
#include "mz8suite/mz8array.h"

#include <cstring>
#include <limits>

namespace {
// Keeps a numbered table of entries in one memory block, with entry idx at byte (idx - 1) *
// RECORD_SIZE. HIGHINDEX is the last entry in use and HIGHALLOC the number the block has room for.
// Reads are checked against HIGHINDEX before the block is touched, while writes grow the block
// first and then raise HIGHINDEX.
struct Registration {
  Registration() { MZ8REGISTER("mz8array", MZ8VERSION(0, 72, 8)); }
} registration;
}  // namespace

TARRAY::TARRAY(MZINTEGER flags) : MEMORY(new TMEMORY), MYFLAGS(flags) { CLEAR(); }

TARRAY::~TARRAY() { delete MEMORY; }

MZSTRING TARRAY::MZDESCRIPTION() { return XSTR(HIGHINDEX) + " used, " + XSTR(HIGHALLOC) + " allocated"; }

void TARRAY::CLEAR() {
  HIGHINDEX = 0;
  // After a failed allocation the room is 0, so the next write tries to grow the block.
  HIGHALLOC = MEMORY->MALLOC(MINIMUM_SIZE * RECORD_SIZE) ? MINIMUM_SIZE : 0;
}

TARRAYENTRY TARRAY::slot(MZINTEGER idx) const {
  TARRAYENTRY e;
  std::memcpy(&e, MEMORY->MYPOINTER + size_t(idx - 1) * RECORD_SIZE, sizeof e);
  return e;
}

void TARRAY::set_slot(MZINTEGER idx, TARRAYENTRY entry) {
  std::memcpy(MEMORY->MYPOINTER + size_t(idx - 1) * RECORD_SIZE, &entry, sizeof entry);
}

TARRAYENTRY TARRAY::READDATA(MZINTEGER idx) const { return ACCESS(idx) ? slot(idx) : nullptr; }

MZBOOLEAN TARRAY::EMPTYRECORD(MZINTEGER idx) const { return !ACCESS(idx) || slot(idx) == nullptr; }

void TARRAY::WRITEDATA(MZINTEGER idx, TARRAYENTRY entry) {
  if ((MYFLAGS & ARRAY_FLEXIBLE) && idx > HIGHINDEX + 1) idx = HIGHINDEX + 1;
  if (idx < 1) return;
  // Writing entry 257 with room for 256 asks for (257 + 255) / 256 * 256 = 512 entries.
  if (idx > HIGHALLOC) {
    // Whole growth steps up to idx; the block's size must fit its 32-bit field.
    int64_t alloc = (int64_t(idx) + EXPAND_SIZE - 1) / EXPAND_SIZE * EXPAND_SIZE;
    if (alloc * RECORD_SIZE > std::numeric_limits<MZINTEGER>::max()) return;
    if (!MEMORY->MALLOCGROW(static_cast<MZINTEGER>(alloc * RECORD_SIZE))) return;
    HIGHALLOC = static_cast<MZINTEGER>(alloc);
  }
  set_slot(idx, entry);
  if (idx > HIGHINDEX) HIGHINDEX = idx;
}

MZINTEGER TARRAY::EMPTYRECIDX() const {
  if (!(MYFLAGS & ARRAY_FLEXIBLE)) return HIGHINDEX + 1;
  // The search ends at HIGHINDEX + 1 at the latest, because EMPTYRECORD is true outside the table.
  MZINTEGER idx = 1;
  while (!EMPTYRECORD(idx)) ++idx;
  return idx;
}

void TARRAY::ADD(TARRAYENTRY entry) { WRITEDATA(EMPTYRECIDX(), entry); }

MZINTEGER TARRAY::FIND(TARRAYENTRY entry) const {
  MZINTEGER found = -1;
  for (MZINTEGER i = 1; i <= HIGHINDEX; ++i)
    if (slot(i) != nullptr && slot(i) == entry) found = i;
  return found;
}

void TARRAY::REMOVE(MZINTEGER idx) {
  if (MYFLAGS == ARRAY_FIXED) {
    // The slot stays as a hole; outside the table nothing is written.
    if (ACCESS(idx)) set_slot(idx, nullptr);
    return;
  }
  // This also turns away numbers outside the table, so HIGHINDEX is at least 1 below.
  if (EMPTYRECORD(idx)) return;
  for (MZINTEGER j = idx; j < HIGHINDEX; ++j) set_slot(j, slot(j + 1));
  set_slot(HIGHINDEX, nullptr);
  --HIGHINDEX;
}
