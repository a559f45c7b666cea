// Memory blocks: owned or borrowed bytes with typed access, a stream cursor and file load and save.
#pragma once

#include <cstring>
#include <limits>

#include "mz8suite/mz8suite.h"

constexpr MZINTEGER MEM_NONE = 0;
constexpr MZINTEGER MEM_ALLOCATED = 1;
constexpr MZINTEGER MEM_ASSIGNED = 2;
constexpr MZINTEGER MEM_DOSALLOC = 3;

// When true a failed allocation raises MZERROR_MEM_ALLOCFAILED instead of
// returning false.
extern MZBOOLEAN MZ8MEM_OUTOFMEMORYERROR;

// The selector that blocks carry along; memory is flat, so it means nothing
// beyond being passed on.
constexpr MZUINT16 MEM_DATASELECTOR = 0x2B;

// Raw memory routines (little-endian values). The selector is carried for the
// callers' sake and ignored.
inline MZUINT8 SMEMGETB(MZUINT16, const void* handle) { return *static_cast<const MZUINT8*>(handle); }
inline MZUINT16 SMEMGETW(MZUINT16, const void* handle) {
  const auto* p = static_cast<const MZUINT8*>(handle);
  return static_cast<MZUINT16>(p[0] | p[1] << 8);
}
inline MZUINT32 SMEMGETL(MZUINT16, const void* handle) {
  const auto* p = static_cast<const MZUINT8*>(handle);
  return MZUINT32(p[0]) | MZUINT32(p[1]) << 8 | MZUINT32(p[2]) << 16 | MZUINT32(p[3]) << 24;
}
inline void SMEMSETB(MZUINT16, void* handle, MZUINT8 value) { *static_cast<MZUINT8*>(handle) = value; }
inline void SMEMSETW(MZUINT16, void* handle, MZUINT16 value) {
  auto* p = static_cast<MZUINT8*>(handle);
  p[0] = static_cast<MZUINT8>(value);
  p[1] = static_cast<MZUINT8>(value >> 8);
}
inline void SMEMSETL(MZUINT16, void* handle, MZUINT32 value) {
  auto* p = static_cast<MZUINT8*>(handle);
  p[0] = static_cast<MZUINT8>(value);
  p[1] = static_cast<MZUINT8>(value >> 8);
  p[2] = static_cast<MZUINT8>(value >> 16);
  p[3] = static_cast<MZUINT8>(value >> 24);
}
// amount bytes of value.
inline void SMEMFILLB(MZUINT16, void* handle, MZINTEGER amount, MZUINT8 value) {
  if (amount > 0) std::memset(handle, value, static_cast<size_t>(amount));
}
// amount div 2 16-bit values (amount is a byte count).
inline void SMEMFILLW(MZUINT16 sel, void* handle, MZINTEGER amount, MZUINT16 value) {
  auto* p = static_cast<MZUINT8*>(handle);
  for (MZINTEGER i = 0; i < amount / 2; ++i) SMEMSETW(sel, p + 2 * i, value);
}
// amount div 4 32-bit values (amount is a byte count).
inline void SMEMFILLD(MZUINT16 sel, void* handle, MZINTEGER amount, MZUINT32 value) {
  auto* p = static_cast<MZUINT8*>(handle);
  for (MZINTEGER i = 0; i < amount / 4; ++i) SMEMSETL(sel, p + 4 * i, value);
}
// count writes, each step bytes after the previous one (a column of pixels).
inline void SMEMFILLSKIPB(MZUINT16 sel, void* handle, MZINTEGER count, MZINTEGER step, MZUINT8 value) {
  auto* p = static_cast<MZUINT8*>(handle);
  for (MZINTEGER i = 0; i < count; ++i, p += step) SMEMSETB(sel, p, value);
}
inline void SMEMFILLSKIPW(MZUINT16 sel, void* handle, MZINTEGER count, MZINTEGER step, MZUINT16 value) {
  auto* p = static_cast<MZUINT8*>(handle);
  for (MZINTEGER i = 0; i < count; ++i, p += step) SMEMSETW(sel, p, value);
}
inline void SMEMFILLSKIPD(MZUINT16 sel, void* handle, MZINTEGER count, MZINTEGER step, MZUINT32 value) {
  auto* p = static_cast<MZUINT8*>(handle);
  for (MZINTEGER i = 0; i < count; ++i, p += step) SMEMSETL(sel, p, value);
}
// Copies amount bytes; overlapping ranges are copied as if through a buffer.
inline void SMEMCOPYD(MZUINT16, const void* soff, MZUINT16, void* doff, MZINTEGER amount) {
  if (amount > 0) std::memmove(doff, soff, static_cast<size_t>(amount));
}
inline void RAPIDMEMCOPY(MZUINT16 ssel, const void* soff, MZUINT16 dsel, void* doff, MZINTEGER amount) {
  SMEMCOPYD(ssel, soff, dsel, doff, amount);
}

// A run of bytes that the block owns (and frees) or borrows (and never frees).
// Typed access and fills are not checked against the size, for speed; block
// copies and stream reads are, and raise on a range outside the block.
class TMEMORY : public TMZCLASS {
 public:
  TMEMORY();
  ~TMEMORY() override;
  MZSTRING MZDESCRIPTION() override;

  void RESET();
  MZBOOLEAN MALLOC(MZINTEGER amount);
  // MALLOC of zero bytes. A large block comes as fresh pages the system has zeroed, so its
  // pages cost nothing until they are written (a picture's wide empty screen).
  MZBOOLEAN MALLOCZEROED(MZINTEGER amount);
  // Resizes an owned block keeping its leading bytes and the stream cursor.
  MZBOOLEAN MALLOCGROW(MZINTEGER newsize);
  void MASSIGN(void* from, MZINTEGER amount);
  void MASSIGN(MZUINT16 fromsel, void* from, MZINTEGER amount);
  void MALLOCDOS(MZINTEGER amount);
  void MASSIGNDOS(MZUINT16 seg, MZUINT16 ofs, MZINTEGER amount);
  void MSWAPCONTENT(TMEMORY* dest);

  MZUINT8 MEMGETB(MZINTEGER offset) const { return SMEMGETB(MYSELECTOR, MYPOINTER + offset); }
  MZUINT16 MEMGETW(MZINTEGER offset) const { return SMEMGETW(MYSELECTOR, MYPOINTER + offset); }
  MZUINT32 MEMGETD(MZINTEGER offset) const { return SMEMGETL(MYSELECTOR, MYPOINTER + offset); }
  void MEMSETB(MZINTEGER offset, MZUINT8 value) { SMEMSETB(MYSELECTOR, MYPOINTER + offset, value); }
  void MEMSETW(MZINTEGER offset, MZUINT16 value) { SMEMSETW(MYSELECTOR, MYPOINTER + offset, value); }
  void MEMSETD(MZINTEGER offset, MZUINT32 value) { SMEMSETL(MYSELECTOR, MYPOINTER + offset, value); }
  void MEMFILLB(MZINTEGER offset, MZINTEGER amount, MZUINT8 value) {
    SMEMFILLB(MYSELECTOR, MYPOINTER + offset, amount, value);
  }
  void MEMFILLW(MZINTEGER offset, MZINTEGER amount, MZUINT16 value) {
    SMEMFILLW(MYSELECTOR, MYPOINTER + offset, amount, value);
  }
  void MEMFILLD(MZINTEGER offset, MZINTEGER amount, MZUINT32 value) {
    SMEMFILLD(MYSELECTOR, MYPOINTER + offset, amount, value);
  }
  void MEMCOPY(MZINTEGER offset, MZINTEGER amount, TMEMORY* dest, MZINTEGER doffset);
  void COPYFROMVAR(MZINTEGER offset, MZINTEGER amount, const void* data);
  void COPYTOVAR(void* data, MZINTEGER offset, MZINTEGER amount);
  MZUINT8* GETDIRECTPTR() const { return MYPOINTER; }
  MZUINT8* GETSTREAMPTR() const { return MYPOINTER + MYSTREAMPOS; }

  void STREAMREAD(void* data, MZINTEGER amount);
  void STREAMSEEK(MZINTEGER offset) { MYSTREAMPOS = offset; }
  void STREAMSKIP(MZINTEGER amount) { MYSTREAMPOS += amount; }

  // Reads a whole file; a missing or unreadable file raises with its name. False
  // (and empty) when the file holds more than LIMIT bytes (at most what a block can
  // hold) or the memory cannot be had; such a file is not read.
  MZBOOLEAN FILELOAD(const MZFILEPATH& filename, long long limit = std::numeric_limits<MZINTEGER>::max());
  // Saves the block, or a range of it, atomically; a failure raises with the name.
  void FILESAVE(const MZFILEPATH& filename);
  void FILESAVE(const MZFILEPATH& filename, MZINTEGER offset, MZINTEGER amount);

  MZUINT16 MYSELECTOR = 0;
  MZUINT8* MYPOINTER = nullptr;
  MZINTEGER MYMEMTYPE = MEM_NONE;
  MZINTEGER MYSIZE = 0;
  MZUINT16 MYDOSSEL = 0;
  MZUINT16 MYDOSSEG = 0;
  MZINTEGER MYSTREAMPOS = 0;

 private:
  void MEMSETUP(MZUINT16 selector, MZUINT8* point, MZINTEGER amount, MZINTEGER mtype);
  MZBOOLEAN allocate(MZINTEGER amount, bool zeroed);
  // Raises unless offset .. offset + amount - 1 lies inside the block.
  void check_range(MZINTEGER offset, MZINTEGER amount, const char* what) const;
};
