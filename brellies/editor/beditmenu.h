// The level-editor menu: a new level named, a level chosen to edit or to copy, the levels folder
// opened, and the way into the level editor (also straight back after a test level).
#pragma once

#include "mz8suite/mz8types.h"

// The editor is to be opened at the end of this pass.
extern MZBOOLEAN STARTEDITOR;

// The menu's modal loop. Returns when the user goes back, on a close request (left pending), or
// when a test level was started in the editor (TESTLEVEL then not 0).
void LEVELEDITOR();
// Asks for a new level's name until it is usable or the user cancels; on success MAPPATH and
// MAPFILENAME name the new file and STARTEDITOR is set.
void CREATENEWLEVELNAME();
// The menu's screen: backdrop, frame, title picture, heading and buttons.
void build_level_editor_menu();
