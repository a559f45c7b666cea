// The level editor: its state, the modal editing screen, the cell drawing, the painting and the grid shifts.
#pragma once

#include "mz8suite/mz8types.h"

class TSTRLIST;

// The editor screen's events: Back, the grid shifts, the layer ticks and the menu buttons (the
// kind boxes' events are in bpalette.h).
constexpr MZINTEGER EDITOR_BACK = 1;
constexpr MZINTEGER EDITOR_SHIFT_LEFT = 10, EDITOR_SHIFT_RIGHT = 11, EDITOR_SHIFT_UP = 12, EDITOR_SHIFT_DOWN = 13;
constexpr MZINTEGER EDITOR_EDIT_OBSTACLES = 551, EDITOR_EDIT_PICKUPS = 552, EDITOR_EDIT_SHIPS = 553;
constexpr MZINTEGER EDITOR_FILE = 1001, EDITOR_OPTIONS = 1002, EDITOR_HELP = 1003;

// Which layers a click edits (0 or 1 each) and the kind a left click paints in each.
extern MZINTEGER EDITOBSTACLES, EDITPICKUPS, EDITSHIPS;
extern MZINTEGER BLOCK, BLOCK2, BLOCK3;
// Layers neither drawn nor edited: [1] obstacles, [2] pickups, [4] ships ([3] unused). A view
// setting that outlives one editor run.
extern MZBOOLEAN HIDELAYER[5];
// The grid or background differs from the saved file; that flag kept across a test level; the
// level is a fresh copy (set by the level-editor menu, taken at entry).
extern MZBOOLEAN UPDATEBOOL, UPDATEBOOL0, UPDATEBOOL2;
// The edited file's name and folder while MAPFILENAME and MAPPATH name the test file.
extern MZSTRING MAPFILENAMES, MAPPATHS;
// The cursor box's colour channels, cycling.
extern MZINTEGER RC, GC, BC;

// State of one editor run, shared with its commands: the entry mode (1 custom, 3 campaign), leave
// after this pass, rebuild the screen after this pass, and the open background list with its count.
extern MZINTEGER EDITMODEN;
extern MZBOOLEAN EQUIT, REFRESHBOOL;
extern TSTRLIST* STRLIST;
extern MZINTEGER AA;

// Edits MAPPATH + MAPFILENAME (loading MAPPATH2 + MAPFILENAME2 instead when that is set) until
// the user leaves or starts a test level. N = 1 a custom level, 3 a campaign level (no test).
void ENTEREDITMODE(MZINTEGER N);
// Redraws cell (IX, IY) into VIDEO123_2: backdrop, obstacle, ship, pickup with its "Hide" label.
void REFRESH();
// The three layer ticks on VIDEO123.
void SHOWEDITWHICH();
// Appends the entries of PATH matching S to STRLIST (AA counts them); the level's current
// background presets LISTBOXLOCATION.
void FIND(const MZSTRING& PATH, const MZSTRING& S);

// The requests every editor screen answers alike: 2 minimises the window, 3 (help) clears
// USINGWINRES; both are consumed. Others are left to the caller.
void take_window_request();

// Parts of one pass, for the loop and the tests.
// The editor's whole screen: backdrop, grid, panel and its buttons, the title.
void build_editor_screen();
// The cell under the pointer painted, cleared or its pickup hidden, as the mouse and typed key say.
void edit_cell();
// All four layers moved one cell by a shift button's event (EDITOR_SHIFT_LEFT to EDITOR_SHIFT_DOWN).
void shift_grid(MZINTEGER EVENT);
