// The level editor: its state, the modal editing screen, the cell drawing, the painting and the grid shifts.
#pragma once

#include "mz8suite/mz8types.h"

class TSTRLIST;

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
// All four layers moved one cell by the shift button's event (10 left, 11 right, 12 up, 13 down).
void shift_grid(MZINTEGER EVENT);
