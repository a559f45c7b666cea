// The game program's start-up: campaign tables, the command line, the display font, the program's timers and sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mz8suite/mz8types.h"

class TFONT;
class TTIMER;

// What the command line asked for, the values of PARAMMODE.
enum ParamMode : MZINTEGER {
  PARAM_NONE = 0,    // nothing
  PARAM_LEVEL = 1,   // play MAPPATH
  PARAM_PLAYER = 2,  // load PLAYERFILENAME
};
extern MZINTEGER PARAMMODE;

// The game's sound files by slot (19 is the ducks').
struct GameSound {
  MZINTEGER slot;
  const char* file;  // in sounds_folder()
};
const std::vector<GameSound>& game_sounds();

// The campaign tables: prizes, entry levels and the 50 points units.
void make_campaign_tables();
// Reads the arguments (absolute host or internal paths, or relative to FOLDER,
// the working folder at start): the last .qlev or .qpla (any letter case)
// decides PARAMMODE and MAPPATH or PLAYERFILENAME. An argument whose full path
// is longer than 255 characters is ignored.
void read_command_line(const std::vector<std::string>& ARGS, const std::string& FOLDER);
// Makes the program's 22 timers in their order, restarting the marked ones.
void make_program_timers();
// Loads the game's sounds into their slots.
void load_game_sounds();
// The start-up up to the game flow: hooks, tables, settings, screen, toolkit,
// command line, font, timers, gravity, sounds.
void program_startup(int argc, char** argv);
// The start-up, then the game flow; never returns (the program ends in
// the toolkit's shutdown).
[[noreturn]] void program_main(int argc, char** argv);
