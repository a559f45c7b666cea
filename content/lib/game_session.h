// The game started headless over a program folder, for the content tools that
// draw or play levels through the game's own code.
#pragma once

#include <string>

namespace content {

// Starts the null backend, the toolkit and the game's start-up with FOLDER (a host
// folder holding the data tree) as MAINDIR and the random generator seeded
// from SEED. False when the platform cannot start.
bool start_game_headless(const std::string& folder, unsigned seed);
// Ends it the way the game does.
[[noreturn]] void end_game_headless();

}  // namespace content
