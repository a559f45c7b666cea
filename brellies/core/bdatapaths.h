// The data tree's paths: each folder and file under data\Brellies\ that the game reads or writes, relative to MAINDIR.
#pragma once

#include "mz8suite/mz8types.h"

// Paths keep the program's own form: "\" separates and a folder ends in "\". Callers put
// MAINDIR in front; the content tools write the tree under the same names.

// Folders.
constexpr const char* game_data_folder() { return "data\\Brellies\\"; }  // the files below, the test level
constexpr const char* levels_folder() { return "data\\Brellies\\levels\\"; }      // custom levels, <name>.qlev
constexpr const char* campaign_folder() { return "data\\Brellies\\camp\\"; }      // campaign levels
constexpr const char* thumbnails_folder() { return "data\\Brellies\\thumbs\\"; }  // the campaign board's pictures
constexpr const char* players_folder() { return "data\\Brellies\\players\\"; }
constexpr const char* builtin_folder() { return "data\\Brellies\\builtin\\"; }  // the game's own backgrounds
constexpr const char* images_folder() { return "data\\Brellies\\images\\"; }    // the user's backgrounds
constexpr const char* sounds_folder() { return "data\\Brellies\\sounds\\"; }

// Files in game_data_folder().
constexpr const char* sprite_sheet_file() { return "data\\Brellies\\blocks.qsp"; }
constexpr const char* glyph_sheet_file() { return "data\\Brellies\\abc.qsp"; }
constexpr const char* title_logo_file() { return "data\\Brellies\\title1.bmq"; }        // the menus' title
constexpr const char* title_backdrop_file() { return "data\\Brellies\\brelltitle2.qtg"; }  // the main menu's
constexpr const char* settings_file() { return "data\\Brellies\\acfg.cfg"; }
constexpr const char* test_level_file() { return "test.qfx"; }  // the name alone: the level the editor tests

// File names inside their folders.
MZSTRING campaign_level_file(MZINTEGER N);   // level<N>.qfx in campaign_folder()
MZSTRING thumbnail_file(MZINTEGER N);        // lev<N>.jpg in thumbnails_folder()
MZSTRING player_file(const MZSTRING& NAME);  // <NAME>.qpla in players_folder()
