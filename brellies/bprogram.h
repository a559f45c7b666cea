// The game program's start-up: campaign tables, the command line, the display font, the program's timers and sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mz8suite/mz8types.h"

class TFONT;
class TTIMER;

constexpr MZINTEGER CAMPAIGNMAX = 200, CAMPAIGNLEVELS = 50;
// Entry level won by clearing campaign level i, and the entry level it needs.
extern int64_t WINPRIZE[CAMPAIGNMAX + 1], ENTRYFEE[CAMPAIGNMAX + 1];

// What the command line asked for: 0 nothing, 1 play MAPPATH, 2 load PLAYERFILENAME.
extern MZINTEGER PARAMMODE;
extern TFONT* FONT1;              // the display font (nil when it cannot be loaded)
extern double BUTTONDELAY;        // seconds results screens wait before a click counts
extern MZINTEGER INVINCIBLETIME;  // seconds a restored paddle stays invincible
extern MZINTEGER LASTLISTLOCATION;
extern MZINTEGER TESTLEVEL;       // 1 while the editor's test level is played

// The program's own stopwatches (the rules' ones are made with them).
extern TTIMER* CBT;
extern TTIMER* GAMETIMER;
extern TTIMER* SHIPTIMER;
extern TTIMER* BEATTIMER;
extern TTIMER* INVINCIBLEPADDLETIMER;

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
