// Error codes, the library's exception and the fatal-error routines.
#include "mz8suite/mz8error.h"

void FATAL(const MZSTRING& message) { throw EMZ8EXCEPTION(message, MZERROR_UNKNOWN); }

void FATALCODE(const MZSTRING& message, MZRESULT code) { throw EMZ8EXCEPTION(message, code); }
