// Sorted name trees: file and folder names with their numbers, read back by position.
//
// Names sort case-insensitively for a to z only (other bytes by value), a prefix before the
// longer name, and equal names in their order of insertion. Positions count from 1, all folder
// names first, then the file names. The trees are kept balanced, so sorted input (as folder
// listings arrive) neither degenerates them nor costs recursion; lookups by position take
// logarithmic time.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

struct TNAME;
using PNAME = TNAME*;

struct TNAME {
  MZSTRING NAME;        // as inserted, letter case kept
  MZINTEGER N = 0;      // the caller's number
  PNAME LEFT = nullptr;   // names that sort before this one
  PNAME RIGHT = nullptr;  // names that sort after it, or compare equal
  int height = 1;         // of this subtree, for balancing
  MZINTEGER count = 1;    // nodes in this subtree, for lookup by position
};

extern PNAME PFILELIST;  // file names; nil when empty
extern PNAME PPATHLIST;  // folder names; nil when empty
extern MZINTEGER GETCOUNT;  // positions passed by the current walk
extern MZINTEGER GETREF;    // the position the walk looks for
extern MZSTRING SETSTR;     // the text that ASET writes

void INSERTNAME(const MZSTRING& S, MZINTEGER N);
void INSERTPATH(const MZSTRING& S, MZINTEGER N);
// Inserts into the tree whose root variable is P.
void INSERTNAME2(const MZSTRING& S, MZINTEGER N, PNAME& P);
// Inserts the 19-digit key of 10^18 - I (larger I sort first) into the file tree and returns
// it; I is taken within 0 to 10^18.
MZSTRING INSERTNO(int64_t I, MZINTEGER N);

void CLEARNAMES();
void CLEARNAMES2(PNAME& P);

// The N-th name, folders first; empty beyond both trees.
MZSTRING AGET(MZINTEGER N);
// The number of the N-th name; 0 beyond both trees.
MZINTEGER AGETN(MZINTEGER N);
// Renames the N-th node to S in place (it is not moved); "end" when done, empty beyond both.
MZSTRING ASET(MZINTEGER N, const MZSTRING& S);

// The walks behind them: the node at position GETREF, counting on from GETCOUNT, within the
// subtree P; on a miss GETCOUNT has passed every node of P.
MZSTRING GET2(PNAME P);
MZINTEGER GETN2(PNAME P);
MZSTRING SET2(PNAME P);

// Order of a new name T against a stored name M: true when T goes to M's left.
bool name_goes_left(const MZSTRING& T, const MZSTRING& M);
