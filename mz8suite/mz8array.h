// Growable array: a table of pointer-sized entries numbered from 1, fixed or flexible.
#pragma once

#include "mz8suite/mz8mem.h"

// An entry: a pointer (or a small integer cast to one); nil is an empty slot.
using TARRAYENTRY = void*;

constexpr MZINTEGER RECORD_SIZE = sizeof(TARRAYENTRY);  // bytes per entry
constexpr MZINTEGER MINIMUM_SIZE = 256;                 // entries allocated by CLEAR
constexpr MZINTEGER EXPAND_SIZE = 256;                  // entries added per growth step
constexpr MZINTEGER ARRAY_FIXED = 1;     // entries keep their numbers; removing leaves a hole
constexpr MZINTEGER ARRAY_FLEXIBLE = 2;  // no gaps; removing moves later entries down

// The table stores entries only and never frees what they point to.
class TARRAY : public TMZCLASS {
 public:
  explicit TARRAY(MZINTEGER flags);
  ~TARRAY() override;
  MZSTRING MZDESCRIPTION() override;

  void CLEAR();
  TARRAYENTRY READDATA(MZINTEGER idx) const;
  MZBOOLEAN EMPTYRECORD(MZINTEGER idx) const;
  // Stores entry idx (a flexible table moves it down to HIGHINDEX + 1); nothing
  // is stored when idx is 0 or below, or the storage cannot grow.
  void WRITEDATA(MZINTEGER idx, TARRAYENTRY entry);
  void ADD(TARRAYENTRY entry);
  // The highest number holding entry; -1 when none does (or entry is nil).
  MZINTEGER FIND(TARRAYENTRY entry) const;
  void REMOVE(MZINTEGER idx);

  TMEMORY* MEMORY;
  MZINTEGER MYFLAGS;
  MZINTEGER HIGHALLOC = 0;
  MZINTEGER HIGHINDEX = 0;

 private:
  MZBOOLEAN ACCESS(MZINTEGER idx) const { return idx >= 1 && idx <= HIGHINDEX; }
  MZINTEGER EMPTYRECIDX() const;
  TARRAYENTRY slot(MZINTEGER idx) const;
  void set_slot(MZINTEGER idx, TARRAYENTRY entry);
};
