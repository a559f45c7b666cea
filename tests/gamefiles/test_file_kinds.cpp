// A font, a sound, a level and a player read where the program folder holds a device, a pipe or a
// folder in place of the file: each reader ends at once as it does for a file it cannot read.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>

#include "brellies/core/bdatapaths.h"
#include "mz8suite/mz8audio.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8fonts.h"
#include "tests/gamefiles/gamefiles_fixture.h"
#include "tests/sound/wav_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/data_tree.h"

namespace gamefiles {
namespace {

// What a reading gave, after this mark on the child's stderr.
constexpr const char* kOutcomeMark = "\noutcome: ";

void put_bytes(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

class FileKinds : public GameFiles {
 protected:
  // What READ gives, run in a child bounded on its processor time: a reading that reads a device
  // that never ends, or waits for a pipe's writer, is ended and fails the test, and nothing read
  // stays here.
  static std::string outcome(const std::function<std::string()>& read) {
    const ChildResult r = run_in_child([&] {
      const std::string seen = read();
      std::fprintf(stderr, "%s%s", kOutcomeMark, seen.c_str());
    }, ChildBounds{5, kHangSeconds});
    const size_t at = r.err.rfind(kOutcomeMark);
    if (!r.exited || at == std::string::npos)
      return "ended by signal " + std::to_string(r.signal) + " without an outcome: " + r.err;
    return r.err.substr(at + std::strlen(kOutcomeMark));
  }
  static std::string shown() {
    std::string s;
    for (const std::string& m : messages()) s += " | " + m;
    return s;
  }
};

TEST_F(FileKinds, ADevicePipeOrFolderReadsAsAFileThatCannotBeRead) {
  fs::create_directories(host("fonts"));
  fs::create_directories(host("data/Brellies/sounds"));
  struct Reader {
    const char* what;
    std::string file;  // below the program folder
    std::function<std::string()> read;
    std::function<void(const fs::path&)> make_good;
    // What the reader is compared with: its file missing (none), or one holding these bytes.
    std::optional<Bytes> unreadable;
  };
  const Reader readers[] = {
      {"the display font", "fonts/Welcome Y2K.qtf",
       [] {
         std::unique_ptr<TFONT> font(LOADFONT(MAINDIR + "fonts\\Welcome Y2K.qtf", 30, 40));
         return std::string(font ? "a font" : "no font");
       },
       [](const fs::path& p) { fs::copy_file(data_tree() + "/fonts/Welcome Y2K.qtf", p); }, std::nullopt},
      {"a game sound", "data/Brellies/sounds/Laser-Public_D-33.wav",
       [] {
         if (!platform::window_open("Files", 640, 480, false, 0, 0) || OPENSOUND() != MZ_OK) return std::string("no engine");
         try {
           LOADSOUND(2, MAINDIR + sounds_folder() + "Laser-Public_D-33.wav");
         } catch (const EMZ8EXCEPTION& e) {
           return "fatal: " + std::string(e.what());
         }
         return std::string(SND[2] ? "a sound" : "no sound");
       },
       [](const fs::path& p) {
         wavfix::WavLayout s;
         s.samples = wavfix::pcm16(std::vector<int16_t>(400, 3000));
         put_bytes(p, wavfix::build(s));
       },
       std::nullopt},
      {"a level", "data/Brellies/levels/mine.qlev",
       [this] {
         messages().clear();
         const bool loaded = load_map(internal_dir("data/Brellies/levels"), "mine.qlev");
         return std::string(loaded ? "loaded" : "not loaded") + shown();
       },
       [](const fs::path& p) { fs::copy_file(data_tree() + "/data/Brellies/camp/level1.qfx", p); },
       // A level that is there but cannot be read gives its message, a missing one none.
       Bytes{0}},
      {"a player", "data/Brellies/players/Ann.qpla",
       [] {
         messages().clear();
         PLAYERPATH = MAINDIR + players_folder();
         PLAYERFILENAME = "Ann.qpla";
         const MZINTEGER result = LOADPLAYER();
         return std::to_string(result) + " " + PLAYERNAME.str() + shown();
       },
       [](const fs::path& p) {
         Bytes b = cat({Bytes{0}, str_field("Ann"), str_field("")});
         for (int i = 0; i < 4; ++i) b = cat({b, be32(0)});  // the score
         b = cat({b, be32(NEW_ENTRY_LEVEL), be32(0), be32(0), be32(0)});
         for (int i = 0; i < 100 + 1; ++i) b = cat({b, be32(0)});  // the counts, the board
         put_bytes(p, b);
       },
       std::nullopt},
  };
  struct Kind {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Kind kinds[] = {
      {"a link to a device that never ends", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a pipe no program writes", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.what);
    const fs::path p = host(r.file);
    r.make_good(p);
    const std::string good = outcome(r.read);
    fs::remove(p);
    if (r.unreadable) put_bytes(p, *r.unreadable);
    const std::string expected = outcome(r.read);
    fs::remove(p);
    ASSERT_NE(good, expected) << "the reader tells a good file from " << (r.unreadable ? "a damaged" : "a missing") << " one";
    for (const Kind& k : kinds) {
      SCOPED_TRACE(k.what);
      k.make(p);
      EXPECT_EQ(outcome(r.read), expected);
      fs::remove(p);
    }
  }
}

}  // namespace
}  // namespace gamefiles
