// The level editor's commands: the File and Options menus, save, reload, test level, back, the
// background lists, Clear All, the layer visibility and help.
#pragma once

#include "mz8suite/mz8types.h"
#include "quelso2/qmenu.h"

// The File menu's item codes (QMENU1 answers menu_code_answer(code)).
constexpr MZINTEGER FILE_RELOAD = 252, FILE_SAVE = 253, FILE_TEST_LEVEL = 254, FILE_BACK = 255;
// The Options menu's answers: items 1 to 4, then the items of the Layers sub-menu.
constexpr MZINTEGER OPTION_BUILTIN_BACKGROUND = 1, OPTION_BACKGROUND_FILE = 2, OPTION_BROWSE_BACKGROUNDS = 3,
                    OPTION_CLEAR_ALL = 4, OPTION_LAYERS = 5;
constexpr MZINTEGER OPTION_HIDE_SHIPS = submenu_answer(OPTION_LAYERS, 1),
                    OPTION_HIDE_PICKUPS = submenu_answer(OPTION_LAYERS, 2),
                    OPTION_HIDE_OBSTACLES = submenu_answer(OPTION_LAYERS, 3),
                    OPTION_SHOW_ALL = submenu_answer(OPTION_LAYERS, 4), OPTION_HIDE_ALL = submenu_answer(OPTION_LAYERS, 5);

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
// The Options menu's commands by answer (OPTION_...).
void run_options_item(MZINTEGER ITEM);
// The background list of OPTION_BUILTIN_BACKGROUND or OPTION_BACKGROUND_FILE (the user's
// pictures); a chosen row becomes the level's background.
void choose_background(MZINTEGER ITEM);
