// The game flow: main menu, level menu, a level's set-up and its frames, and the routing after a level.
#pragma once

#include "mz8suite/mz8types.h"


// The places the flow continues from.
enum class FlowEntry { MainMenu, LevelMenu, NextLevel, Redraw, Reload };

// Per-level state back to a level's start, the level set up and the pointer
// placed (steps of the next-level entry).
void start_level();
// The playfield rebuilt from the grid for the playfield's scene (the reload entry).
void reload_playfield();
// Whether the hoop's back belongs in the static playfield now.
bool hoop_round_showing();
// Runs the flow from ENTRY until the program ends; a test may stop it by
// letting a frame end the program.
[[noreturn]] void run_game_flow(FlowEntry ENTRY = FlowEntry::MainMenu);
