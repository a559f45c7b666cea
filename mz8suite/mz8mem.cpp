// Memory blocks: owned or borrowed bytes with typed access, a stream cursor and file load and save.
#include "mz8suite/mz8mem.h"

#include <cstdlib>
#include <utility>

#include "mz8suite/convert.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8state.h"

// Manages one run of bytes per TMEMORY object, where MYMEMTYPE decides whether RESET frees the
// pointer or merely drops it. MEMSETUP sets pointer, size, type and cursor together, so
// allocating, borrowing and resetting go through it and start the cursor at 0. Allocation releases
// the old contents first, while MALLOCGROW normally fills a second block and swaps it in. The copy
// methods check their ranges before moving bytes, and STREAMREAD is COPYTOVAR plus an advancing
// cursor.
MZBOOLEAN MZ8MEM_OUTOFMEMORYERROR = false;

namespace {
struct Registration {
  Registration() { MZ8REGISTER("mz8mem", MZ8VERSION(0, 73, 0)); }
} registration;
const UnitState mem_state(mz8suite_units(), MZ8MEM_OUTOFMEMORYERROR);
}  // namespace

TMEMORY::TMEMORY() { MEMSETUP(0, nullptr, 0, MEM_NONE); }

TMEMORY::~TMEMORY() { RESET(); }

void TMEMORY::MEMSETUP(MZUINT16 selector, MZUINT8* point, MZINTEGER amount, MZINTEGER mtype) {
  MYSELECTOR = selector;
  MYPOINTER = point;
  MYSIZE = amount;
  MYMEMTYPE = mtype;
  MYSTREAMPOS = 0;
}

void TMEMORY::RESET() {
  switch (MYMEMTYPE) {
    case MEM_ALLOCATED:
      std::free(MYPOINTER);
      break;
    case MEM_NONE:
    case MEM_ASSIGNED:
      break;
    default: {
      // Saved now because MEMSETUP overwrites MYMEMTYPE before the message is built.
      MZINTEGER bad = MYMEMTYPE;
      // Forget the unknown memory first, so the destructor does not raise again.
      MEMSETUP(0, nullptr, 0, MEM_NONE);
      FATAL("Unknown memtype value (Value is " + XSTR(bad) + ")");
    }
  }
  MEMSETUP(0, nullptr, 0, MEM_NONE);
}

MZBOOLEAN TMEMORY::MALLOC(MZINTEGER amount) { return allocate(amount, false); }

MZBOOLEAN TMEMORY::MALLOCZEROED(MZINTEGER amount) { return allocate(amount, true); }

MZBOOLEAN TMEMORY::allocate(MZINTEGER amount, bool zeroed) {
  // The old block goes before the new one is requested, so a failed allocation leaves the object
  // empty with its cursor at 0.
  RESET();
  // A request for 0 bytes gives an owned block of size 0.
  const size_t bytes = amount > 0 ? static_cast<size_t>(amount) : 1;
  void* p = amount < 0 ? nullptr : zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
  if (!p) {
    if (MZ8MEM_OUTOFMEMORYERROR)
      FATALCODE("Memory Allocation Size: " + XSTR(amount), MZERROR_MEM_ALLOCFAILED);
    return false;
  }
  MEMSETUP(MEM_DATASELECTOR, static_cast<MZUINT8*>(p), amount, MEM_ALLOCATED);
  return true;
}

MZBOOLEAN TMEMORY::MALLOCGROW(MZINTEGER newsize) {
  if (newsize == MYSIZE) return true;
  if (newsize <= 0 || MYMEMTYPE != MEM_ALLOCATED) return false;
  if (MYSIZE == 0) return MALLOC(newsize);
  // The new block is had before the old one goes: a failure keeps the contents.
  TMEMORY fresh;
  if (!fresh.MALLOC(newsize)) return false;
  // Growing from 10 to 16 bytes copies 10 and leaves the last 6 uninitialised; shrinking from 16
  // to 10 copies just the first 10.
  SMEMCOPYD(MYSELECTOR, MYPOINTER, fresh.MYSELECTOR, fresh.MYPOINTER, newsize < MYSIZE ? newsize : MYSIZE);
  // The swap brings in the cursor of fresh, which is 0, so the old position is saved here and put
  // back afterwards.
  MZINTEGER cursor = MYSTREAMPOS;
  MSWAPCONTENT(&fresh);
  MYSTREAMPOS = cursor;
  return true;  // fresh frees the old block
}

void TMEMORY::MASSIGN(void* from, MZINTEGER amount) {
  // Frees an owned block first, so the given pointer must not lie inside it.
  RESET();
  MEMSETUP(MEM_DATASELECTOR, static_cast<MZUINT8*>(from), amount, MEM_ASSIGNED);
}

void TMEMORY::MASSIGN(MZUINT16 fromsel, void* from, MZINTEGER amount) {
  // Owned memory would be lost once the pointer is replaced: free it.
  if (MYMEMTYPE == MEM_ALLOCATED) RESET();
  MEMSETUP(fromsel, static_cast<MZUINT8*>(from), amount, MEM_ASSIGNED);
}

void TMEMORY::MALLOCDOS(MZINTEGER) {
  RESET();
  FATAL("DOS Memory allocation only supported under Go32v2");
}

void TMEMORY::MASSIGNDOS(MZUINT16, MZUINT16, MZINTEGER) { FATAL("DOS memory access only supported under Go32v2"); }

// Ownership travels with the pointer because MYMEMTYPE is swapped too, so each allocation still
// has one owner; the bytes themselves do not move.
void TMEMORY::MSWAPCONTENT(TMEMORY* dest) {
  if (!dest || dest == this) return;
  std::swap(MYSELECTOR, dest->MYSELECTOR);
  std::swap(MYPOINTER, dest->MYPOINTER);
  std::swap(MYSIZE, dest->MYSIZE);
  std::swap(MYMEMTYPE, dest->MYMEMTYPE);
  std::swap(MYSTREAMPOS, dest->MYSTREAMPOS);
  std::swap(MYDOSSEL, dest->MYDOSSEL);
  std::swap(MYDOSSEG, dest->MYDOSSEG);
}

MZSTRING TMEMORY::MZDESCRIPTION() {
  switch (MYMEMTYPE) {
    case MEM_NONE: return "No current memory";
    case MEM_ALLOCATED: return XSTR(MYSIZE) + " byte block";
    case MEM_ASSIGNED: return "Assigned " + XSTR(MYSIZE) + " bytes";
    case MEM_DOSALLOC: return XSTR(MYSIZE) + " bytes DOS memory";
    default: return "Illegal memtype (" + XSTR(MYMEMTYPE) + ")";
  }
}

void TMEMORY::check_range(MZINTEGER offset, MZINTEGER amount, const char* what) const {
  // The sum is taken in 64 bits so that a large offset plus amount cannot wrap round and pass.
  // With size 10 and offset 8, amount 2 passes and amount 3 raises.
  if (offset < 0 || int64_t(offset) + amount > MYSIZE)
    FATAL(MZSTRING(what) + " outside the memory block (offset " + XSTR(offset) + ", amount " + XSTR(amount) +
          ", size " + XSTR(MYSIZE) + ")");
}

void TMEMORY::MEMCOPY(MZINTEGER offset, MZINTEGER amount, TMEMORY* dest, MZINTEGER doffset) {
  if (amount <= 0 || !dest) return;
  check_range(offset, amount, "Copy");
  dest->check_range(doffset, amount, "Copy");
  SMEMCOPYD(MYSELECTOR, MYPOINTER + offset, dest->MYSELECTOR, dest->MYPOINTER + doffset, amount);
}

void TMEMORY::COPYFROMVAR(MZINTEGER offset, MZINTEGER amount, const void* data) {
  if (amount <= 0) return;
  check_range(offset, amount, "Copy");
  SMEMCOPYD(0, data, MYSELECTOR, MYPOINTER + offset, amount);
}

void TMEMORY::COPYTOVAR(void* data, MZINTEGER offset, MZINTEGER amount) {
  if (amount <= 0) return;
  check_range(offset, amount, "Copy");
  SMEMCOPYD(MYSELECTOR, MYPOINTER + offset, 0, data, amount);
}

void TMEMORY::STREAMREAD(void* data, MZINTEGER amount) {
  // Checked here ahead of COPYTOVAR so that the error says Read; a raise leaves the cursor where
  // it was.
  if (amount > 0) check_range(MYSTREAMPOS, amount, "Read");
  COPYTOVAR(data, MYSTREAMPOS, amount);
  MYSTREAMPOS += amount;
}
