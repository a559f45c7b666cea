// The game's screen images: level backgrounds, graphics set-up and the static playfield redraw.
#pragma once

#include "mz8suite/mz8types.h"

class TIMAGE;

extern TIMAGE* VID;          // the current backdrop (level picture or a gradient)
extern TIMAGE* VIDEO123_1;   // the clean backdrop of the playfield, screen-sized
extern TIMAGE* VIDEO123_2;   // the static playfield: backdrop, tiles, visible pickups
extern TIMAGE* RBACK;        // one 40 x 20 scratch cell
extern TIMAGE* HEALTHSPRITE; // the 100 x 16 frame of the health bar
// Which backdrop LOADGRAPHICS builds, SCENE: the level picture for play and the level editor,
// a gradient for the others.
constexpr MZINTEGER SCENE_LEVEL = 1;
constexpr MZINTEGER SCENE_EDITOR_HELP = 2;
constexpr MZINTEGER SCENE_EDITOR = 3;
constexpr MZINTEGER SCENE_RULES_HELP = 4;
constexpr MZINTEGER SCENE_MENUS_HELP = 5;
constexpr MZINTEGER SCENE_KEYS_HELP = 6;
constexpr MZINTEGER SCENE_LEVEL_MENU = 7;
constexpr MZINTEGER SCENE_MAIN_MENU = 8;
constexpr MZINTEGER SCENE_EDITOR_MENU = 9;
extern MZINTEGER SCENE;

// Rebuilds the screen images, the sprite table with its hue variants and the glyph sets.
void LOADGRAPHICS();
// DST := the picture at LOCATION, darkened above 170 (not "space.jpg") and
// resampled to 640 x 480; a plain (150, 160, 170) image when it does not load.
// Only a regular file is opened.
void LOADBACKGROUND(TIMAGE*& DST, const MZSTRING& LOCATION);
// Redraws VIDEO123_2 from VIDEO123_1 and the level grid: the outlines of the tiles (BLACKOUTLINE
// on), then each cell's tile and visible pickup in grid order, later cells over earlier ones.
void REFRESHVIEW();

// A rectangle of VIDEO123_2, both corners included; empty when x2 < x1 or y2 < y1.
struct PlayfieldArea {
  MZINTEGER x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};
// The smallest rectangle holding both.
PlayfieldArea united(const PlayfieldArea& A, const PlayfieldArea& B);
// What cell (X, Y) draws in VIDEO123_2 as the grid holds it now: its tile's outline (BLACKOUTLINE
// on), its tile's sprite and its visible pickup's sprite, which may be larger than the cell.
PlayfieldArea cell_area(MZINTEGER X, MZINTEGER Y);
// Redraws AREA of VIDEO123_2 as REFRESHVIEW draws it there; every pixel outside it stays. A cell
// redraw passes the areas its cell drew before and after the change.
void redraw_area(const PlayfieldArea& AREA);

// Whether a pickup kind names a sprite that can be drawn (1 to 2000, a slot holding an image).
bool drawable_pickup(MZINTEGER KIND);
// Frees the images made here (the shutdown and the tests).
void free_graphics();
