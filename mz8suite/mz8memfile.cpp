// Memory blocks, file side: loading a whole file into a block and saving a block atomically.
#include <limits>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8mem.h"
#include "platform/platform.h"

MZBOOLEAN TMEMORY::FILELOAD(const MZFILEPATH& filename, long long limit) {
  RESET();
  platform::File file;
  if (!file.open(filename.view(), platform::File::Read)) FATAL(filename);
  long long size = file.size();
  if (size < 0) FATAL(filename);
  // A block holds at most what its signed 32-bit size can say.
  if (size > std::numeric_limits<MZINTEGER>::max() || size > limit) return false;
  if (!MALLOC(static_cast<MZINTEGER>(size))) return false;
  long long got = 0;
  while (got < size) {
    long long n = file.read(MYPOINTER + got, static_cast<size_t>(size - got));
    if (n <= 0) {
      RESET();  // a read error, or the file shrank under us
      FATAL(filename);
    }
    got += n;
  }
  MYSTREAMPOS = 0;
  return true;
}

void TMEMORY::FILESAVE(const MZFILEPATH& filename) { FILESAVE(filename, 0, MYSIZE); }

void TMEMORY::FILESAVE(const MZFILEPATH& filename, MZINTEGER offset, MZINTEGER amount) {
  if (amount < 0) amount = 0;
  if (amount > 0) check_range(offset, amount, "Save");
  const MZUINT8* from = amount > 0 ? MYPOINTER + offset : nullptr;
  if (!platform::write_file_atomic(filename.view(), from, static_cast<size_t>(amount))) FATAL(filename);
}
