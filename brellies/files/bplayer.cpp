// Player files data\Brellies\players\*.qpla: name, password hash, scores and campaign progress.
#include "brellies/files/bplayer.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "brellies/core/bdatapaths.h"
#include "brellies/files/bgamefile.h"
#include "brellies/core/breset.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/myio.h"
#include "quelso2/qedit.h"
#include "quelso2/qfiles.h"

// The program starts with no player: everything empty or zero.
MZSTRING PLAYERPATH, PLAYERFILENAME, PLAYERNAME2;
int64_t SCORE = 0, SCORE2 = 0, SCOREDISPLAY = 0;
MZINTEGER LEVELCOMPLETE[LEVELCOMPLETE_MAX + 1] = {};
MZINTEGER SCRN = 0;

namespace {

const UnitState player_state(brellies_units(), PLAYERPATH, PLAYERFILENAME, PLAYERNAME2, SCORE, SCORE2,
                             SCOREDISPLAY, LEVELCOMPLETE, SCRN);

constexpr int kStoredLevels = 100;

// Password hashing costs of new hashes: argon2id with 7 MiB and 5 passes, a
// setting as strong as 16 MiB with 3 passes that keeps the game's peak memory
// small (the hash takes kHashMemory bytes while it runs).
constexpr unsigned long long kHashPasses = 5;
constexpr size_t kHashMemory = size_t(7) << 20;
// The most a stored hash may ask of a check; a file asking more is refused.
// Hashes made with 16 MiB and 3 passes stay within it.
constexpr unsigned long kMaxCheckKiB = 16ul << 10;
constexpr unsigned long kMaxCheckPasses = 16;

// A 64-bit value as four 16-bit parts, lowest first; read back with wrap-around,
// so a damaged part gives some value, never an overflow.
void write_score(FieldFile& fi, int64_t v) {
  uint64_t u = static_cast<uint64_t>(v);
  for (int i = 0; i < 4; ++i) WRITEINT(fi, static_cast<MZINTEGER>((u >> (16 * i)) & 0xFFFF));
}

int64_t read_score(FieldFile& fi) {
  uint64_t u = 0;
  for (int i = 0; i < 4; ++i) {
    MZINTEGER part;
    READINT(fi, part);
    u += static_cast<uint64_t>(static_cast<int64_t>(part)) << (16 * i);
  }
  return static_cast<int64_t>(u);
}

bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

bool is_b64(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Reads "<key>=<decimal>" at s; false unless it is there.
bool take_number(std::string_view& s, std::string_view key, unsigned long& value) {
  if (s.substr(0, key.size()) != key) return false;
  s.remove_prefix(key.size());
  size_t n = 0;
  value = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9' && n < 10) value = value * 10 + unsigned(s[n++] - '0');
  if (n == 0) return false;
  s.remove_prefix(n);
  return true;
}

bool take_b64(std::string_view& s, size_t count) {
  if (s.size() < count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!is_b64(s[i])) return false;
  s.remove_prefix(count);
  return true;
}

// The costs of a hash string of the form our hashing writes:
// $argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<22 salt chars>$<43 hash chars>
// (or $argon2i$), parsed to its end.
bool parse_hash(std::string_view s, unsigned long& kib, unsigned long& passes) {
  if (s.substr(0, 10) == "$argon2id$") s.remove_prefix(10);
  else if (s.substr(0, 9) == "$argon2i$") s.remove_prefix(9);
  else return false;
  unsigned long version, lanes;
  if (!take_number(s, "v=", version) || !take_number(s, "$m=", kib) || !take_number(s, ",t=", passes) ||
      !take_number(s, ",p=", lanes))
    return false;
  if (s.substr(0, 1) != "$") return false;
  s.remove_prefix(1);
  if (!take_b64(s, 22) || s.substr(0, 1) != "$") return false;
  s.remove_prefix(1);
  return take_b64(s, 43) && s.empty();
}

// The field as the C string the hash routines take, in a buffer of their size.
struct HashText {
  explicit HashText(const MZSTRING& field) {
    std::memset(text, 0, sizeof text);
    std::memcpy(text, field.data(), field.size());
  }
  char text[MZSTRING::kMax + 1];
  static_assert(sizeof(text) >= crypto_pwhash_STRBYTES);
};

// The stored form of a password: empty, or a salted hash of it in lower case.
MZSTRING stored_password(const MZSTRING& password) {
  if (password.empty() || is_password_hash(password)) return password;
  MZSTRING lower = ANSILOWERCASE(password);
  char out[crypto_pwhash_STRBYTES];
  bool ok = sodium_ready() &&
            crypto_pwhash_str(out, lower.data(), lower.size(), kHashPasses, kHashMemory) == 0;
  sodium_memzero(lower.data(), lower.size());
  if (!ok) throw std::runtime_error("password hash failed");
  return MZSTRING(out);
}

// Whether the check runs a hash of ours with the costs it asks; one asking more is
// refused unchecked.
bool check_runs(const MZSTRING& hash) {
  unsigned long kib = 0, passes = 0;
  return parse_hash(hash.view(), kib, passes) && kib <= kMaxCheckKiB && passes <= kMaxCheckPasses;
}

// A password field that no login can pass: a whole hash of ours asking more than the check
// runs; a field that begins as our hashes begin but is no whole hash of ours, a damaged hash,
// never an older clear password (those never begin so); or a clear password that no password
// field can take, as every clear password was typed into one.
bool damaged_password(const MZSTRING& field) {
  if (is_password_hash(field)) return !check_runs(field);
  return field.view().substr(0, 7) == "$argon2" || !edit_can_type(field, PASSWORD_FIELD_LEN);
}

// Whether FILE's folder lists an entry of its name, letter case ignored: whatever it is,
// a folder or a link that leads nowhere included.
bool listed(const MZSTRING& file) {
  std::vector<platform::DirEntry> entries;
  const MZSTRING name = EXTRACTFILENAME(file);
  if (!platform::list_dir(EXTRACTFILEPATH(file).view(), entries)) return false;
  for (const platform::DirEntry& e : entries)
    if (platform::same_folded(e.name, name.view())) return true;
  return false;
}

}  // namespace

NameFault player_name_fault(const MZSTRING& NAME) {
  if (NAME.empty()) return NameFault::Empty;
  if (MZINTEGER(NAME.size()) > NAME_FIELD_LEN) return NameFault::TooLong;
  NameFault fault = NameFault::None;
  for (char c : NAME.view()) {
    const uint8_t code = uint8_t(c);
    if (code >= 32 && code != 127) continue;
    if (!edit_types_char(c)) return NameFault::EditingKey;
    fault = NameFault::Control;
  }
  return fault;
}

bool is_password_hash(const MZSTRING& FIELD) {
  unsigned long kib, passes;
  if (std::strlen(FIELD.c_str()) != FIELD.size() || !parse_hash(FIELD.view(), kib, passes)) return false;
  HashText h(FIELD);
  return sodium_ready() && crypto_pwhash_str_needs_rehash(h.text, kHashPasses, kHashMemory) != -1;
}

bool player_password_matches(const MZSTRING& TYPED) {
  MZSTRING typed = ANSILOWERCASE(TYPED);
  bool match;
  if (is_password_hash(PLAYERNAME2)) {
    HashText h(PLAYERNAME2);
    match = check_runs(PLAYERNAME2) && crypto_pwhash_str_verify(h.text, typed.data(), typed.size()) == 0;
    // A hash with other costs is made anew at the next save: the password is
    // then held as after a change, in clear text until it is written.
    if (match && crypto_pwhash_str_needs_rehash(h.text, kHashPasses, kHashMemory) == 1) PLAYERNAME2 = typed;
  } else {
    match = typed == ANSILOWERCASE(PLAYERNAME2);  // an older clear password
  }
  sodium_memzero(typed.data(), typed.size());
  return match;
}

void count_level_win(MZINTEGER N) {
  if (N < 0 || N > LEVELCOMPLETE_MAX) return;
  LEVELCOMPLETE[N] = static_cast<MZINTEGER>(static_cast<uint32_t>(LEVELCOMPLETE[N]) + 1u);
}

MZINTEGER SAVEPLAYER() {
  SAVECONFIG();  // its own failure is reported by it and does not stop the player's save
  return write_player_file();
}

MZINTEGER write_player_file() {
  CREATEDIR(PLAYERPATH);
  MZSTRING file, password;
  bool ok = join_path(PLAYERPATH, PLAYERFILENAME, file);
  if (ok) {
    try {
      password = stored_password(PLAYERNAME2);
    } catch (const std::exception&) {
      ok = false;  // never written in the clear
    }
  }
  ok = ok && write_game_file(file, [&](FieldFile& fi) {
    fi.write_char(0);
    WRITESTR(fi, PLAYERNAME);
    WRITESTR(fi, password);
    write_score(fi, SCORE);
    write_score(fi, SCORE2);
    for (int i = 1; i <= kStoredLevels; ++i) WRITEINT(fi, LEVELCOMPLETE[i]);
    WRITEINT(fi, SCRN);
  });
  if (!ok) {
    game_message("/hError Saving Player/nThere was an error saving the file/n", PLAYERPATH, PLAYERFILENAME);
    return 1;
  }
  PLAYERNAME2 = password;  // the memory holds what the file holds
  return 0;
}

MZINTEGER LOADPLAYER() {
  MZSTRING file;
  bool ok = join_path(PLAYERPATH, PLAYERFILENAME, file) && FILEEXISTS(file) &&
            read_game_file(file, [](FieldFile& fi) {
              fi.read_char();  // its value does not matter
              READSTR(fi, PLAYERNAME);
              const NameFault fault = player_name_fault(PLAYERNAME);
              if (fault != NameFault::None && fault != NameFault::Control)
                throw std::runtime_error("player without a name a name field takes");
              READSTR(fi, PLAYERNAME2);
              if (damaged_password(PLAYERNAME2)) throw std::runtime_error("damaged password");
              SCORE = read_score(fi);
              SCORE2 = read_score(fi);
              if (SCORE2 < NEW_ENTRY_LEVEL) throw std::runtime_error("entry level below a new player's");
              for (int i = 1; i <= kStoredLevels; ++i) READINT(fi, LEVELCOMPLETE[i]);
              READINT(fi, SCRN);
            });
  if (ok) return 0;
  MZINTEGER answer = game_message("/hError Loading Player/nThere was an error loading the file/n",
                                  PLAYERFILENAME, "/b&Delete File/b&Continue");
  // A delete that leaves the entry there (a folder, a link loop, a read-only folder) is told,
  // as the browser tells it; a file that is not there is not.
  if (answer == 1 && join_path(PLAYERPATH, PLAYERFILENAME, file) && !DELETEFILE(file) && listed(file))
    delete_failed_message(-1, -1, EXTRACTFILENAME(file));
  make_empty_player();  // nothing of the file survives
  return 1;
}

void make_empty_player() {
  PLAYERNAME = MZSTRING();
  PLAYERNAME2 = MZSTRING();
  PLAYERPATH = MAINDIR + players_folder();
  PLAYERFILENAME = player_file(MZSTRING());
  SCORE = 0;
  SCORE2 = NEW_ENTRY_LEVEL;
  SCOREDISPLAY = 0;
  for (int i = 1; i <= kStoredLevels; ++i) LEVELCOMPLETE[i] = 0;
  SCRN = 0;
}
