// Button caption markup: reading shortcut keys, underline, tooltip and icons out of a caption,
// escaping a plain text for it, stripping it, and text with one underlined character.
#pragma once

#include "mz8suite/mz8types.h"

class TFONT;
struct TBUTTON;

// Reads the markup S into B's TXT, HELPTIP, ULINE and keys, pasting the icons it names centred on
// B's rectangle (which must be set). Keys beyond four are reported with B's EVENT and dropped.
void read_caption(TBUTTON& B, const MZSTRING& S);
// Adds a shortcut to B's first free slot; reports and drops it when all are taken.
void add_button_key(TBUTTON& B, uint8_t CODE, uint8_t KIND);

MZSTRING FORBUTTON(const MZSTRING& STR);
MZSTRING BUTTONTEXT(const MZSTRING& STR);
// S with F at (X, Y) into QVIDEO123 in colour C, its Z-th character underlined.
void UNDERLINE(TFONT* F, MZINTEGER X, MZINTEGER Y, MZINTEGER Z, const MZSTRING& S, uint32_t C);
