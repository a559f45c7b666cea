// Text routines of the media library on strings of at most 255 characters; positions count from 1.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

MZSTRING BOOLSTR(MZBOOLEAN value, const MZSTRING& if_true, const MZSTRING& if_false);
MZSTRING BOOLSTR(MZBOOLEAN value);  // "TRUE" or "FALSE"
// Padded with spaces to len, alternately at the end and the start, end first.
MZSTRING CENTRESTR(const MZSTRING& str, MZINTEGER len);
// The characters after the first startbound up to the next endbound (or the end).
MZSTRING EXTRACTSTR(const MZSTRING& str, char startbound, char endbound);
MZSTRING EXTRACTSTR(const MZSTRING& str, char bounds);
MZSTRING FROMMIDSTR(const MZSTRING& str, MZINTEGER start);
MZSTRING FIXEDLENSTR(const MZSTRING& str, MZINTEGER len);
// Position of the first occurrence of find, 0 when none; an empty find is at 1.
MZINTEGER INSTR(const MZSTRING& str, const MZSTRING& find);
// Position of the occurance-th find character, 0 when there are fewer.
MZINTEGER INSTRCOUNT(const MZSTRING& str, char find, MZINTEGER occurance);
char LCASE(char ch);
MZSTRING LCASESTR(const MZSTRING& str);
MZSTRING LEFTSTR(const MZSTRING& str, MZINTEGER len);
MZSTRING RIGHTSTR(const MZSTRING& str, MZINTEGER len);
MZSTRING SEGMENTSTR(const MZSTRING& str, MZINTEGER first, MZINTEGER last);
MZSTRING LTRIMSTR(const MZSTRING& str);
MZSTRING TRIMSTR(const MZSTRING& str);
MZSTRING STRIPSPACES(const MZSTRING& str);
MZSTRING REMOVESTR(const MZSTRING& str, char removechar);
MZSTRING PADSTR(const MZSTRING& str, char ch, MZINTEGER len);
MZSTRING PADSPACESTR(const MZSTRING& str, MZINTEGER len);
// len characters taken from str over and over.
MZSTRING REPEATSTR(const MZSTRING& str, MZINTEGER len);
// The characters before the first one that occurs in stop.
MZSTRING STOPSTR(const MZSTRING& str, const MZSTRING& stop);
MZSTRING XSTR64(int64_t value);
// Fixed notation with two decimals, at least 2 characters wide.
MZSTRING XSTRFLOAT(float x);
// Zeros put in front (of a minus sign too) up to minlen characters.
MZSTRING XSTRZEROEXTEND(int64_t value, MZINTEGER minlen);
// Value of an upper-case hexadecimal text; any other character counts as -1.
uint32_t XUNHEX(const MZSTRING& str);
// Size text with binary units: 1536 gives "1.5K", 1310720 gives "1.2M".
MZSTRING UNITSTRING(int64_t value);
// One editing step of a text field: backspace (or the extended delete key SC_DELETE)
// removes the last character, tab, return and escape do nothing, any other
// character is appended.
void EDITSTRING(MZSTRING& str, char ch, MZBOOLEAN ext);
