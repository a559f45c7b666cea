// Folder utilities of the toolkit: whether a folder can be entered, and making a file's folder
// level by level after telling the user.
#pragma once

#include "mz8suite/mz8types.h"

// True when S names a folder that can be entered; the current folder is the same afterwards.
MZBOOLEAN DIREXISTS(const MZSTRING& S);
// Nothing when S exists; otherwise a message window names S, then S is created with every
// missing folder above it, outermost first. Single failures are not reported.
void QCREATEDIRECTORY(const MZSTRING& S);
