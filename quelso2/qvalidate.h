// Edit-value checks: file names, paths and numbers typed by the user, cleaned and explained.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

struct TEDIT;
using PEDIT = TEDIT*;

// The noun the file-name messages use for what is being named.
extern MZSTRING FILENAMENAME;

// True when a refused character or trailing full stops were removed (the user was told).
MZBOOLEAN CHECKFILENAME(MZSTRING& S);
// 0 unchanged, 1 a refused character was removed (the user was told), 2 only cleaned up.
MZINTEGER CHECKPATH(MZSTRING& S);

// Checks of an edit field's text; 1 when the text was corrected (the user was told), 0
// otherwise and for nil.
MZINTEGER CHECKEDITFILENAME(PEDIT P);
MZINTEGER CHECKEDITPATH(PEDIT P);
MZINTEGER CHECKEDITUPPERINT(PEDIT P, int64_t I, const MZSTRING& S2);
MZINTEGER CHECKEDITUPPERREAL(PEDIT P, double I, const MZSTRING& S2);
MZINTEGER CHECKEDITLOWERINT(PEDIT P, MZINTEGER I, const MZSTRING& S2);
MZINTEGER CHECKEDITLOWERREAL(PEDIT P, double I, const MZSTRING& S2);
MZINTEGER CHECKEDITPOSITIVEINT(PEDIT P);
MZINTEGER CHECKEDITPOSITIVEREAL(PEDIT P);
MZINTEGER CHECKEDITNUMBER(PEDIT P);
