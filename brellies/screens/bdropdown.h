// Lists and menus unrolling from the button that opens them, and the names such lists show.
#pragma once

#include <string_view>
#include <vector>

#include "mz8suite/mz8types.h"

class TSTRLIST;

// Copies the rectangle of the current instance's button of event N into the toolkit's
// drop-down globals (pressed look with bevel Z, least width of the next list or menu);
// nothing when no such button exists.
void SETBUTTONDROPDOWNA(MZINTEGER N, MZINTEGER Z);

// The entries of FOLDER (internal form, trailing "\") whose names match MASK (one "*.ext"),
// less their last 5 characters, sorted by name ignoring case; folders so named count too.
std::vector<MZSTRING> listed_names(const MZSTRING& FOLDER, std::string_view MASK);
// Fills LIST with the custom level names, sorted, and highlights the last one chosen
// (LISTBOXLOCATION); the number of names.
MZINTEGER FINDLEVELS(TSTRLIST& LIST);
