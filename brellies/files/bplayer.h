// Player files data\Brellies\players\*.qpla: name, password hash, scores and campaign progress.
#pragma once

#include <cstdint>

#include "brellies/files/bconfig.h"  // PLAYERNAME
#include "mz8suite/mz8types.h"

// The player file is PLAYERPATH (a folder with its trailing "\", or empty for a
// file named with its whole path) + PLAYERFILENAME.
extern MZSTRING PLAYERPATH, PLAYERFILENAME;
// The password: after a load the stored field (a hash, an older clear password,
// or empty for none); after a change the clear text, hashed at the next save.
extern MZSTRING PLAYERNAME2;
extern int64_t SCORE;         // the campaign score
extern int64_t SCORE2;        // the attained entry level (1 for a new player)
// A new player's entry level, the least a player has: winning raises it, losing takes it no lower.
constexpr int64_t NEW_ENTRY_LEVEL = 1;
extern int64_t SCOREDISPLAY;  // what the in-game counter shows
// Wins per campaign level; entries 1 to 100 are kept in the file.
constexpr int LEVELCOMPLETE_MAX = 1000;
extern MZINTEGER LEVELCOMPLETE[LEVELCOMPLETE_MAX + 1];
extern MZINTEGER SCRN;  // the campaign board's scroll position
// The characters a password field takes, the menus' and the check's.
constexpr MZINTEGER PASSWORD_FIELD_LEN = 12;
// The characters the name field of a new game and of a change of name takes.
constexpr MZINTEGER NAME_FIELD_LEN = 12;

// What keeps a text from being a player's name. A save refuses each fault. A load refuses all but
// Control: older games saved names with those characters, and their files keep loading.
enum class NameFault {
  None,
  Empty,
  TooLong,     // more than NAME_FIELD_LEN characters
  EditingKey,  // a key that edits a field and is never typed into one: NUL, Backspace, Tab, Enter, Esc
  Control,     // another control character (codes below 32, and 127)
};
// The name's fault, the first of that list's order that it has. Every other character, 255 and the
// letters above 127 included, belongs in a name.
NameFault player_name_fault(const MZSTRING& NAME);

// Writes the current player (after rewriting the configuration); 0 when written,
// 1 after a failure and its message window (the old file is then kept).
MZINTEGER SAVEPLAYER();
// SAVEPLAYER without the configuration: the current player's file alone.
MZINTEGER write_player_file();
// Reads the current player; 0 when read, 1 when reading failed: the user was
// offered to delete the file and the current player is the empty player. A file
// is damaged too when its name has a fault other than NameFault::Control (the game
// writes no such player, and the menus have no room for a longer one), its entry
// level is below NEW_ENTRY_LEVEL (no campaign level could be entered), or its
// password field is one that no login could pass: a hash whose costs are more
// than the check runs, a field that begins as a hash ("$argon2") but is no whole
// one, or a clear password that no password field can take.
MZINTEGER LOADPLAYER();

// One more win of campaign level N (0 to 1000); the count wraps around as a
// 32-bit count does instead of overflowing.
void count_level_win(MZINTEGER N);

// The password check of the menus: whether the typed text is the current
// player's password, letter case ignored. An empty password matches only an
// empty text. A matching hash made with other costs than new hashes is
// replaced by the clear text, so that the next save hashes it anew.
bool player_password_matches(const MZSTRING& TYPED);
// Whether a password field holds a hash of ours (parsed whole), not clear text.
bool is_password_hash(const MZSTRING& FIELD);

// The empty player: no name or password, the default folder, no score, entry level 1.
void make_empty_player();
