// The level editor's commands: the File and Options menus, save, reload, test level, back, the
// background lists, Clear All, the layer visibility and help.
#pragma once

#include "mz8suite/mz8types.h"

void MENU_FILE();
void MENU_OPTIONS();
// Back: leaves at once when nothing is unsaved, else asks whether to save first.
void MYEXIT();
void MENUITEMSAVECHANGES();
void MENUITEMRELOAD();
// Writes the grid to the test file and leaves the editor for the test; a failed write keeps
// the editor open on the edited file.
void MENUITEMTESTLEVEL();
void MENUITEMHELP();

// The descriptions of the two menus as they stand now (the entry mode and the hidden layers).
MZSTRING file_menu_markup();
MZSTRING options_menu_markup();
// The Options menu's commands by result (1 to 4, 501 to 505).
void run_options_item(MZINTEGER ITEM);
// The background list of Options item 1 (built-in) or 2 (the user's pictures); a chosen row
// becomes the level's background.
void choose_background(MZINTEGER ITEM);
