#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "gamefiles_fixture.h"
#include "tests/support/cpu_time.h"

#include "brellies/core/bdatapaths.h"
#include "brellies/screens/bfrontscreen.h"

namespace gamefiles {
namespace {

const char* const kFile = "data/Brellies/players/Ann.qpla";

// The bytes of a player file: leading byte, name, password, the two scores as
// four parts each (given as stored), 100 counts and the board position.
Bytes player_bytes(uint8_t lead, const std::string& name, const std::string& password,
                   const std::vector<int32_t>& score_parts, const std::vector<int32_t>& entry_parts,
                   int32_t count_base, int32_t scrn) {
  Bytes b = cat({Bytes{lead}, str_field(name), str_field(password)});
  for (int32_t p : score_parts) b = cat({b, be32(p)});
  for (int32_t p : entry_parts) b = cat({b, be32(p)});
  for (int i = 1; i <= 100; ++i) b = cat({b, be32(count_base + i)});
  return cat({b, be32(scrn)});
}

class Player : public GameFiles {
 protected:
  void SetUp() override {
    GameFiles::SetUp();
    set_player("Ann", "");
    SCORE2 = NEW_ENTRY_LEVEL;  // a player's, as a new game or a load leaves it
  }
  void set_player(const std::string& name, const std::string& password) {
    PLAYERNAME = name;
    PLAYERNAME2 = password;
    PLAYERPATH = MAINDIR + "data\\Brellies\\players\\";
    PLAYERFILENAME = name + ".qpla";
  }
  void expect_empty_player() {
    EXPECT_EQ(PLAYERNAME, "");
    EXPECT_EQ(PLAYERNAME2, "");
    EXPECT_EQ(PLAYERPATH, MAINDIR + "data\\Brellies\\players\\");
    EXPECT_EQ(PLAYERFILENAME, ".qpla");
    EXPECT_EQ(SCORE, 0);
    EXPECT_EQ(SCORE2, 1);
    EXPECT_EQ(SCOREDISPLAY, 0);
    EXPECT_EQ(SCRN, 0);
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(LEVELCOMPLETE[i], 0) << i;
  }
  // FILE as Ann's player file is damaged: told, kept on Continue, the empty player left.
  void expect_damaged(const Bytes& file) {
    messages().clear();
    answers() = {2};
    store(kFile, file);
    set_player("Ann", "");
    EXPECT_EQ(LOADPLAYER(), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("/hError Loading Player/n", 0), 0u) << messages()[0];
    EXPECT_EQ(load(kFile), file);
    expect_empty_player();
  }
  static bool holds(const Bytes& file, const std::string& text) {
    return std::search(file.begin(), file.end(), text.begin(), text.end()) != file.end();
  }
};

// A file is 445 + n + m bytes: the byte 0, the two strings, the scores' parts lowest
// first, the 100 counts and SCRN, each at its offset; it loads back unchanged.
TEST_F(Player, LayoutAndRoundTrip) {
  struct Case {
    int64_t score, entry;
    std::vector<int32_t> score_parts, entry_parts;
  };
  const Case cases[] = {
      {70000, 1, {4464, 1, 0, 0}, {1, 0, 0, 0}},
      {-1, 50, {65535, 65535, 65535, 65535}, {50, 0, 0, 0}},
      {999999999999, 7, {4095, 54437, 232, 0}, {7, 0, 0, 0}},
      {INT64_MIN, INT64_MAX, {0, 0, 0, 32768}, {65535, 65535, 65535, 32767}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    set_player("Ann", "");
    SCORE = c.score;
    SCORE2 = c.entry;
    for (int i = 1; i <= 100; ++i) LEVELCOMPLETE[i] = 1000 + i;
    LEVELCOMPLETE[0] = LEVELCOMPLETE[101] = 77;  // not in the file
    SCRN = -3;
    ASSERT_EQ(SAVEPLAYER(), 0);
    Bytes b = load(kFile);
    ASSERT_EQ(b.size(), 445u + 3);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(int_at(b, 9 + 3 + 4), c.score_parts[1]);
    EXPECT_EQ(int_at(b, 41 + 3), 1001) << "first count";
    EXPECT_EQ(int_at(b, 441 + 3), -3) << "SCRN";
    EXPECT_EQ(b, player_bytes(0, "Ann", "", c.score_parts, c.entry_parts, 1000, -3));

    brellies_reset();
    set_player("", "");
    PLAYERFILENAME = "Ann.qpla";
    ASSERT_EQ(LOADPLAYER(), 0);
    EXPECT_EQ(PLAYERNAME, "Ann");
    EXPECT_EQ(PLAYERNAME2, "");
    EXPECT_EQ(SCORE, c.score);
    EXPECT_EQ(SCORE2, c.entry);
    EXPECT_EQ(LEVELCOMPLETE[1], 1001);
    EXPECT_EQ(LEVELCOMPLETE[100], 1100);
    EXPECT_EQ(LEVELCOMPLETE[0], 0);
    EXPECT_EQ(SCRN, -3);
  }
  EXPECT_TRUE(messages().empty());
}

// Saving rewrites the settings file first; a file named with its whole path and an
// empty folder is written and read where it is.
TEST_F(Player, SaveAlsoSavesSettingsAndTakesWholePaths) {
  ASSERT_FALSE(exists("data/Brellies/acfg.cfg"));
  ASSERT_EQ(SAVEPLAYER(), 0);
  EXPECT_TRUE(exists("data/Brellies/acfg.cfg"));

  PLAYERPATH = "";
  PLAYERFILENAME = internal_dir("data/Brellies/levels").str() + "elsewhere.qpla";
  SCORE = 12;
  ASSERT_EQ(SAVEPLAYER(), 0);
  SCORE = 0;
  ASSERT_EQ(LOADPLAYER(), 0);
  EXPECT_EQ(SCORE, 12);
  EXPECT_EQ(load("data/Brellies/levels/elsewhere.qpla").size(), 448u);
}

// Parts outside 0..65535, as a damaged file may hold, combine with wrap-around.
TEST_F(Player, DamagedScorePartsWrapAround) {
  struct Case {
    std::vector<int32_t> parts;
    int64_t want;
  };
  const Case cases[] = {
      {{-1, 0, 0, 0}, -1},
      {{0, 0, 0, INT32_MAX}, int64_t(uint64_t(0xFFFF) << 48)},
      {{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
       int64_t(uint64_t(int64_t(INT32_MIN)) + (uint64_t(int64_t(INT32_MIN)) << 16) +
               (uint64_t(int64_t(INT32_MIN)) << 32) + (uint64_t(int64_t(INT32_MIN)) << 48))},
      {{65536, 0, 0, 0}, 65536},
  };
  for (const Case& c : cases) {
    store(kFile, player_bytes(0, "Ann", "", c.parts, {1, 0, 0, 0}, 0, 0));
    ASSERT_EQ(LOADPLAYER(), 0);
    EXPECT_EQ(SCORE, c.want);
  }
}

TEST_F(Player, WinCountWrapsAround) {
  struct Case {
    MZINTEGER level, before, after;
  };
  const Case cases[] = {{1, 0, 1}, {50, INT32_MAX, INT32_MIN}, {1000, -1, 0}, {100, 41, 42}};
  for (const Case& c : cases) {
    LEVELCOMPLETE[c.level] = c.before;
    count_level_win(c.level);
    EXPECT_EQ(LEVELCOMPLETE[c.level], c.after);
  }
  count_level_win(-1);
  count_level_win(1001);  // outside the table: nothing
}

// A file that cannot be read whole offers Delete File or Continue and leaves the empty player.
TEST_F(Player, LoadFailures) {
  const Bytes good = player_bytes(9, "Ann", "pw", {5, 0, 0, 0}, {3, 0, 0, 0}, 0, 4);
  Bytes long_name = good, long_password = good;
  long_name[1 + 2] = 1, long_name[1 + 3] = 0;              // name length 256
  long_password[8 + 2] = 1, long_password[8 + 3] = 0;      // password length 256
  struct Case {
    const char* what;
    bool file;
    Bytes bytes;
    MZINTEGER answer;
    bool want_kept;
  };
  const Case cases[] = {
      {"no file", false, {}, 999, false},
      {"empty file", true, {}, 2, true},
      {"name length 256", true, long_name, 2, true},
      {"password length 256", true, long_password, 999, true},
      {"cut after the password", true, Bytes(good.begin(), good.begin() + 14), 2, true},
      {"cut inside the counts", true, Bytes(good.begin(), good.begin() + 200), 1, false},
      {"one byte short", true, Bytes(good.begin(), good.end() - 1), 1, false},
      {"zeros, as a crash can leave a file: no name", true, Bytes(445, 0), 2, true},
      {"a block of zeros", true, Bytes(4096, 0), 999, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages().clear();
    answers() = {c.answer};
    fs::remove(host(kFile));
    if (c.file) store(kFile, c.bytes);
    set_player("Ann", "");
    SCORE = 99;
    LEVELCOMPLETE[7] = 3;
    EXPECT_EQ(LOADPLAYER(), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0],
              "/hError Loading Player/nThere was an error loading the file/nAnn.qpla/b&Delete File/b&Continue");
    EXPECT_EQ(exists(kFile), c.want_kept);
    if (c.want_kept) {
      EXPECT_EQ(load(kFile), c.bytes);
    }
    expect_empty_player();
  }
  store(kFile, good);
  set_player("Ann", "");
  ASSERT_EQ(LOADPLAYER(), 0) << "the same file whole reads, its leading byte ignored";
  EXPECT_EQ(SCRN, 4);
}

// An entry level below a new player's 1 is damage: no campaign level could ever be entered, and
// only a win raises it. The file is kept on Continue; the lowest real entry level reads.
TEST_F(Player, AnEntryLevelBelowANewPlayersIsADamagedFile) {
  struct Case {
    const char* what;
    std::vector<int32_t> entry_parts;
  } cases[] = {{"0", {0, 0, 0, 0}}, {"-1", {65535, 65535, 65535, 65535}}, {"the least 64-bit", {0, 0, 0, 32768}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_damaged(player_bytes(0, "Ann", "", {5, 0, 0, 0}, c.entry_parts, 0, 0));
  }
  messages().clear();
  store(kFile, player_bytes(0, "Ann", "", {5, 0, 0, 0}, {1, 0, 0, 0}, 0, 0));
  set_player("Ann", "");
  ASSERT_EQ(LOADPLAYER(), 0);
  EXPECT_EQ(SCORE2, 1);
  EXPECT_TRUE(messages().empty());
}

// A name that no name field can take is damage, as the game never writes one and the level menu
// has no room for it: empty, longer than the field's 12 characters, or with a key that edits the
// field (NUL, Tab, Enter, Esc). The file is kept on Continue. A name the field's length reads, ÿ
// (255) a letter in it, and so does one with another control character, as older games saved those.
TEST_F(Player, ANameNoNameFieldTakesIsADamagedFile) {
  const std::string names[] = {"", "Annabelle-Lee", std::string(255, 'W'), std::string("A\0n", 3), "An\tn",
                               "An\r\nn", "A\x1b"};
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    expect_damaged(player_bytes(0, name, "", {5, 0, 0, 0}, {1, 0, 0, 0}, 0, 0));
  }
  for (const std::string name : {"Annabelle-Le", "Ann\xff", "\xff", "A\x01n\x7f"}) {
    SCOPED_TRACE(testing::PrintToString(name));
    messages().clear();
    store(kFile, player_bytes(0, name, "", {5, 0, 0, 0}, {1, 0, 0, 0}, 0, 0));
    set_player("Ann", "");
    ASSERT_EQ(LOADPLAYER(), 0);
    EXPECT_EQ(PLAYERNAME, name);
    EXPECT_TRUE(messages().empty());
  }
}

// Every name the save keeps loads back as it was saved, ÿ (255) and the other letters above 127
// among them. A name with a control character (one pasted, as typing gives none), an empty one and
// one longer than the field are refused at the save with words that say why: no file is written and
// the current player keeps its name.
TEST_F(Player, EveryNameTheSaveKeepsLoadsAndTheOthersAreRefusedWithWords) {
  const std::string control =
      "/hGame Name Error/nNames can't contain control characters,/nsuch as tabs or line breaks.";
  struct Case {
    std::string name;
    std::string refusal;  // empty: saved
  };
  const Case cases[] = {
      {"Ann", ""},
      {"Zo\xff", ""},
      {"\xff\xff\xff", ""},
      {"Ren\xe9" "e \xc6sir!", ""},
      {"Annabelle-Le", ""},
      {"ab\tcd", control},
      {"ab\r\ncd", control},
      {"ab\ncd", control},
      {"Esc\x1b", control},
      {"bell\x07", control},
      {"del\x7f", control},
      {std::string("A\0n", 3), control},
      {"", "/hGame Name Error/nYou must enter a name."},
      {"Annabelle-Lee", "/hGame Name Error/nNames can't be longer than 12 characters."},
  };
  const fs::path players = home_ / "data" / "Brellies" / "players";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    fs::remove_all(players);
    fs::create_directories(players);
    messages().clear();
    set_player("Old", "");
    const MZSTRING name(c.name);
    EXPECT_EQ(save_player_as(name, "Game Name Error"), c.refusal.empty());
    if (!c.refusal.empty()) {
      EXPECT_EQ(messages(), std::vector<std::string>{c.refusal});
      EXPECT_TRUE(fs::is_empty(players));
      EXPECT_EQ(PLAYERNAME, "Old");
      EXPECT_EQ(PLAYERFILENAME, "Old.qpla");
      continue;
    }
    EXPECT_TRUE(messages().empty());
    make_empty_player();
    PLAYERFILENAME = player_file(name);
    EXPECT_EQ(LOADPLAYER(), 0);
    EXPECT_EQ(PLAYERNAME, c.name);
    EXPECT_TRUE(messages().empty());
  }
}

// A password field that begins as a hash does ("$argon2") but is no whole hash is damage:
// the file is offered for deletion and kept on Continue, and no save can take the damaged
// text for a password. A field without that beginning is an older clear password, and one
// that no password field can take (longer than its 12 characters, or with a character that
// typing does not put in) is damage too, as is a whole hash that asks more than the check
// runs (16 MiB and 16 passes).
TEST_F(Player, APasswordFieldBegunAsAHashButNoneIsADamagedFile) {
  ASSERT_GE(sodium_init(), 0);
  char out[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(out, "pw", 2, 1, 8192), 0);
  const std::string hash = out;
  std::string flipped = hash, nul = hash, other_kind = hash, nul_in_prefix = hash, upper = hash, no_2 = hash;
  flipped.back() = '!';
  nul[20] = '\0';
  other_kind.replace(0, 10, "$argon2d$");
  nul_in_prefix[3] = '\0';
  upper.replace(0, 9, "$ARGON2ID");
  no_2.replace(0, 9, "$argonid");
  const size_t costs_at = hash.find("m=8,t=1,");
  ASSERT_NE(costs_at, std::string::npos);
  auto with_costs = [&](const std::string& costs) { return std::string(hash).replace(costs_at, 8, costs); };
  struct Case {
    std::string field;
    bool damaged;
  };
  const Case cases[] = {
      {hash, false},
      {"Hello", false},
      {"argon2id$v=1", false},
      {"$2y$10$abcde", false},
      {"$argon", false},
      {"", false},
      {"Twelve chars", false},
      {"S\xe9same!~{}", false},
      {with_costs("m=16384,t=16,"), false},
      {hash + "x", true},
      {hash.substr(0, hash.size() - 1), true},
      {flipped, true},
      {nul, true},
      {other_kind, true},
      {"$argon2id$", true},
      {"$argon2", true},
      {" " + hash, true},
      {upper, true},
      {no_2, true},
      {nul_in_prefix, true},
      {"argon2id$v=19", true},
      {"$2y$10$abcdefghijklmnopqrstuv", true},
      {"Thirteen char", true},
      {std::string("pass\0word", 9), true},
      {"pass\tword", true},
      {"pass\nword", true},
      {"pass\rword", true},
      {"pass\x1bword", true},
      {"pass\bword", true},
      {"pass\xffword", true},
      {with_costs("m=99999999,t=1,"), true},
      {with_costs("m=16385,t=1,"), true},
      {with_costs("m=8,t=17,"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    messages().clear();
    answers() = {2};  // Continue
    const Bytes file = player_bytes(0, "Ann", c.field, {5, 0, 0, 0}, {3, 0, 0, 0}, 0, 4);
    store(kFile, file);
    set_player("", "");
    PLAYERFILENAME = "Ann.qpla";
    if (!c.damaged) {
      EXPECT_EQ(LOADPLAYER(), 0);
      EXPECT_EQ(PLAYERNAME2.str(), c.field);
      EXPECT_EQ(SCRN, 4);
      EXPECT_TRUE(messages().empty());
      continue;
    }
    EXPECT_EQ(LOADPLAYER(), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0],
              "/hError Loading Player/nThere was an error loading the file/nAnn.qpla/b&Delete File/b&Continue");
    expect_empty_player();
    EXPECT_EQ(load(kFile), file);
  }
}

// Delete File on a player that cannot be deleted (a folder, a link that loops back to itself)
// tells so in the window the browser shows for a failed delete, and changes nothing more; a
// deleted file and a missing one add no window.
TEST_F(Player, DeleteFileThatFailsIsTold) {
  const std::string failed =
      "/hError/nCould not delete file/n/nAnn.qpla/n/nMaybe the file is read-only or write-protected.";
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    bool told;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, true},
      {"a link loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, true},
      {"a damaged file", [](const fs::path& p) { std::ofstream(p) << "x"; }, false},
      {"nothing", [](const fs::path&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages().clear();
    answers() = {1};  // Delete File
    const fs::path p = host(kFile);
    fs::remove_all(p);
    c.make(p);
    set_player("Ann", "");
    EXPECT_EQ(LOADPLAYER(), 1);
    ASSERT_EQ(messages().size(), c.told ? 2u : 1u);
    EXPECT_EQ(messages()[0].substr(0, 22), "/hError Loading Player");
    if (c.told) {
      EXPECT_EQ(messages()[1], failed);
      EXPECT_TRUE(fs::exists(fs::symlink_status(p))) << "still there";
      if (!fs::is_symlink(p)) {
        EXPECT_TRUE(fs::exists(p / "inside")) << "the folder as it was";
      }
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(p)));
    }
    expect_empty_player();
  }
}

// The buttons stay in the window whatever the file name's length.
TEST_F(Player, LongFileNameKeepsTheButtons) {
  PLAYERPATH = "";
  PLAYERFILENAME = internal_dir("data").str() + std::string(200, 'n') + ".qpla";
  answers() = {1};
  EXPECT_EQ(LOADPLAYER(), 1);
  ASSERT_EQ(messages().size(), 1u);
  const std::string& m = messages()[0];
  EXPECT_EQ(m.substr(m.size() - 25), "/b&Delete File/b&Continue");
}

TEST_F(Player, SaveFailureKeepsTheOldFile) {
  const Bytes old = player_bytes(0, "Ann", "", {5, 0, 0, 0}, {3, 0, 0, 0}, 0, 4);
  const std::string message = "/hError Saving Player/nThere was an error saving the file/n" + MAINDIR.str() +
                              "data\\Brellies\\players\\Ann.qpla";
  for (const SaveFailure& c : save_failures("data/Brellies/players")) {
    if (left_out(c)) continue;
    SCOPED_TRACE(c.what);
    messages().clear();
    store(kFile, old);
    SCORE = 123456;
    MZINTEGER result = 0;
    c.around([&] { result = SAVEPLAYER(); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(load(kFile), old);
    EXPECT_EQ(entries("data/Brellies/players"), std::vector<std::string>{"Ann.qpla"});
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), message);
  }
}

// A new player's file holds a hash, never the password; the check ignores letter case.
TEST_F(Player, PasswordsAreStoredHashed) {
  set_player("Ann", "S\xe9same1");
  EXPECT_TRUE(player_password_matches("s\xc9same1")) << "clear text after a change";
  ASSERT_EQ(SAVEPLAYER(), 0);
  Bytes b = load(kFile);
  EXPECT_FALSE(holds(b, "S\xe9same1"));
  EXPECT_FALSE(holds(b, "s\xe9same1"));
  size_t m = b.size() - 445 - 3;
  EXPECT_LE(m, 127u);
  EXPECT_EQ(int_at(b, 5 + 3), int32_t(m));
  EXPECT_TRUE(is_password_hash(PLAYERNAME2)) << "memory holds what the file holds";

  brellies_reset();
  set_player("Ann", "");
  ASSERT_EQ(LOADPLAYER(), 0);
  EXPECT_TRUE(is_password_hash(PLAYERNAME2));
  EXPECT_TRUE(player_password_matches("S\xc9SAME1"));
  EXPECT_FALSE(player_password_matches("S\xe9same"));
  EXPECT_FALSE(player_password_matches(""));

  std::string first_hash = PLAYERNAME2.str();
  ASSERT_EQ(SAVEPLAYER(), 0);
  EXPECT_EQ(PLAYERNAME2.str(), first_hash) << "a hash is written as it is";
  EXPECT_EQ(load(kFile), b);
}

// An older file's clear password logs in and is hashed at the next save.
TEST_F(Player, LegacyClearPasswordIsHashedAtTheNextSave) {
  store(kFile, player_bytes(0, "Ann", "Hello", {0, 0, 0, 0}, {1, 0, 0, 0}, 0, 0));
  ASSERT_EQ(LOADPLAYER(), 0);
  EXPECT_EQ(PLAYERNAME2, "Hello");
  EXPECT_FALSE(is_password_hash(PLAYERNAME2));
  EXPECT_TRUE(player_password_matches("hELLO"));
  EXPECT_FALSE(player_password_matches("Hell"));
  ASSERT_EQ(SAVEPLAYER(), 0);
  Bytes b = load(kFile);
  EXPECT_FALSE(holds(b, "Hello"));
  EXPECT_FALSE(holds(b, "hello"));
  ASSERT_EQ(LOADPLAYER(), 0);
  EXPECT_TRUE(is_password_hash(PLAYERNAME2));
  EXPECT_TRUE(player_password_matches("hello"));
}

// New hashes take 7 MiB and 5 passes. A player's hash of 16 MiB and 3 passes still
// logs in; it is kept as it is until a check has passed, and the save after that
// writes a hash with the new costs. A failed check changes nothing.
TEST_F(Player, OlderCostlierHashIsRehashedAfterALogin) {
  set_player("Ann", "Fresh");
  ASSERT_EQ(SAVEPLAYER(), 0);
  EXPECT_EQ(PLAYERNAME2.str().rfind("$argon2id$v=19$m=7168,t=5,p=1$", 0), 0u) << PLAYERNAME2.str();

  ASSERT_GE(sodium_init(), 0);
  char out[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(out, "old pw", 6, 3, size_t(16) << 20), 0);
  const std::string old_hash = out;
  ASSERT_EQ(old_hash.rfind("$argon2id$v=19$m=16384,t=3,p=1$", 0), 0u);
  store(kFile, player_bytes(0, "Ann", old_hash, {0, 0, 0, 0}, {1, 0, 0, 0}, 0, 0));
  ASSERT_EQ(LOADPLAYER(), 0);
  ASSERT_EQ(SAVEPLAYER(), 0);
  EXPECT_EQ(PLAYERNAME2.str(), old_hash) << "without a login there is nothing to hash anew";
  EXPECT_FALSE(player_password_matches("old"));
  EXPECT_EQ(PLAYERNAME2.str(), old_hash);

  EXPECT_TRUE(player_password_matches("OLD PW"));
  EXPECT_TRUE(player_password_matches("old pw")) << "still the same password before the save";
  ASSERT_EQ(SAVEPLAYER(), 0);
  EXPECT_FALSE(holds(load(kFile), "old pw"));
  ASSERT_EQ(LOADPLAYER(), 0);
  EXPECT_NE(PLAYERNAME2.str(), old_hash);
  EXPECT_EQ(PLAYERNAME2.str().rfind("$argon2id$v=19$m=7168,t=5,p=1$", 0), 0u) << PLAYERNAME2.str();
  const std::string new_hash = PLAYERNAME2.str();
  EXPECT_TRUE(player_password_matches("Old Pw"));
  EXPECT_EQ(PLAYERNAME2.str(), new_hash) << "a hash with the current costs stays";
}

// No password: an empty field, written as 0 characters, matched only by an empty text.
TEST_F(Player, EmptyPasswordMeansNone) {
  ASSERT_EQ(SAVEPLAYER(), 0);
  EXPECT_EQ(load(kFile).size(), 448u);
  EXPECT_TRUE(player_password_matches(""));
  EXPECT_FALSE(player_password_matches("x"));
}

// Only a whole, well-formed hash string counts as a hash; anything else is a clear password.
TEST_F(Player, HashesAreRecognisedWhole) {
  ASSERT_GE(sodium_init(), 0);
  char out[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(out, "pw", 2, 1, 8192), 0);
  const std::string hash = out;
  std::string nul = hash;
  nul[20] = '\0';
  struct Case {
    std::string field;
    bool hash;
  };
  const Case cases[] = {
      {hash, true},
      {hash + "x", false},
      {hash + "$", false},
      {hash.substr(0, hash.size() - 1), false},
      {"$argon2id$", false},
      {"$argon2id$v=19$m=16384,t=3,p=1$", false},
      {"$2y$10$abcdefghijklmnopqrstuv", false},
      {"argon2id", false},
      {nul, false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_password_hash(c.field), c.hash) << c.field;
  PLAYERNAME2 = hash;
  EXPECT_TRUE(player_password_matches("PW")) << "a hash with other costs still checks";
  PLAYERNAME2 = hash + "x";
  EXPECT_TRUE(player_password_matches(hash + "X")) << "in memory, clear text as after a change";
}

// A stored hash asking for more memory than the game allows is refused at once.
TEST_F(Player, OversizedHashIsRefused) {
  ASSERT_GE(sodium_init(), 0);
  char out[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(out, "pw", 2, 1, 8192), 0);
  std::string hash = out;
  size_t at = hash.find("m=8,");
  ASSERT_NE(at, std::string::npos);
  for (const char* costs : {"m=4194304,", "m=32768,"}) {
    PLAYERNAME2 = hash.substr(0, at) + costs + hash.substr(at + 4);
    ASSERT_TRUE(is_password_hash(PLAYERNAME2));
    auto start = cpu_time();
    EXPECT_FALSE(player_password_matches("pw"));
    EXPECT_LT(cpu_time() - start, std::chrono::seconds(2)) << "nothing was allocated";
  }
}

}  // namespace
}  // namespace gamefiles
