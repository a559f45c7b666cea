// Number and text conversion: number texts for messages and files, and their tolerant parsing back.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

MZSTRING I2S(int64_t si);
// Thousands separated by commas: 1234567 gives "1,234,567".
MZSTRING COMMAINT(int64_t a);
// Commas in the integer part of a number text; the fraction follows ". ".
MZSTRING COMMAREAL(const MZSTRING& s);
MZSTRING I2BITSTR(int64_t si);
MZSTRING BOOL2S(MZBOOLEAN b);
// Fixed notation with signifdigits decimals, right-aligned to totalwidth.
void REALTOSTR(double thereal, uint8_t totalwidth, uint8_t signifdigits, MZSTRING& thestring);
// The shortest fixed-point text of a real (at most 13 decimals).
MZSTRING MYR2S(double sr);
// MYR2S cut after n decimals.
MZSTRING MYR2S2(double sr, MZINTEGER n);

// Tolerant parses: a character the parse cannot use is deleted and the parse
// tried again, so "1,234" reads as 1234 and a text without digits as 0.
int64_t S2I(const MZSTRING& s);
double S2R(const MZSTRING& s);
