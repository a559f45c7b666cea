// Only platform/ reaches SDL and the operating system: every other source file
// goes through platform/platform.h; and each layer includes only the layers below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The header an #include line names, if it is one.
std::optional<std::string> included(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return std::nullopt;
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return std::nullopt;
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || (line[i] != '<' && line[i] != '"')) return std::nullopt;
  char close = line[i] == '<' ? '>' : '"';
  size_t end = line.find(close, i + 1);
  if (end == std::string::npos) return std::nullopt;
  std::string name = line.substr(i + 1, end - i - 1);
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  return name;
}

// SDL, POSIX and Linux headers, and the Windows ones nothing may include.
bool banned(const std::string& header) {
  static const char* kPrefixes[] = {"SDL", "sys/", "linux/", "arpa/", "netinet/", "net/", "X11/",
                                    "asm/", "bits/"};
  static const std::set<std::string> kNames = {
      "unistd.h", "dirent.h",  "fcntl.h",   "pthread.h", "signal.h",  "dlfcn.h",   "pwd.h",
      "grp.h",    "spawn.h",   "termios.h", "poll.h",    "netdb.h",   "execinfo.h", "ucontext.h",
      "link.h",   "elf.h",     "syslog.h",  "utime.h",   "glob.h",    "fnmatch.h", "wordexp.h",
      "semaphore.h", "mqueue.h", "sched.h", "aio.h",     "malloc.h",  "windows.h", "winuser.h",
      "shlobj.h", "mmsystem.h", "ddraw.h",  "dsound.h",  "alloca.h",  "libgen.h",  "strings.h"};
  for (const char* p : kPrefixes)
    if (header.rfind(p, 0) == 0) return true;
  return kNames.count(header) > 0;
}

// Every #include of every source file under root, outside .git and build
// folders and the top folders in skip: f(top folder, "file:line: text", header).
// Returns the number of files read.
size_t for_each_include(
    const fs::path& root, const std::set<std::string>& skip,
    const std::function<void(const std::string&, const std::string&, const std::string&)>& f) {
  size_t scanned = 0;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path rel = fs::relative(it->path(), root);
    const std::string top = rel.begin()->string();
    if (it->is_directory()) {
      if (skip.count(top) || top == ".git" || top.rfind("build", 0) == 0) it.disable_recursion_pending();
      continue;
    }
    std::string ext = it->path().extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc" && ext != ".inc") continue;
    ++scanned;
    std::ifstream in(it->path());
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      if (auto h = included(line)) f(top, rel.string() + ":" + std::to_string(n) + ": " + line, *h);
    }
  }
  return scanned;
}

TEST(HeaderScan, OnlyThePlatformLayerIncludesSdlOrSystemHeaders) {
  const fs::path root = BRELLIES_SOURCE_DIR;
  std::vector<std::string> offenders;
  const size_t scanned = for_each_include(root, {"platform", "tests", "bench", "fuzz"},
                                          [&](const std::string&, const std::string& where,
                                              const std::string& header) {
                                            if (banned(header)) offenders.push_back(where);
                                          });
  EXPECT_GT(scanned, 0u) << "the source tree was not found at " << root;
  for (const auto& o : offenders) ADD_FAILURE() << o;
}

// The layers, lowest first: each folder includes only its own and those before it.
// The test, benchmark, fuzz and content trees stand above them all and may include
// anything; a layer never includes them.
const std::vector<std::string> kLayers = {"platform", "mz8suite", "quelso2", "browser", "brellies"};
const std::set<std::string> kAboveAll = {"tests", "bench", "fuzz", "content"};

int layer_of(const std::string& folder) {
  for (size_t i = 0; i < kLayers.size(); ++i)
    if (kLayers[i] == folder) return static_cast<int>(i);
  return -1;
}

// The includes under root that reach up: a layer naming a later layer or one of
// the trees above all.
std::vector<std::string> upward_includes(const fs::path& root) {
  std::vector<std::string> found;
  for_each_include(root, kAboveAll, [&](const std::string& top, const std::string& where,
                                        const std::string& header) {
    const int from = layer_of(top);
    if (from < 0) return;  // not a layer (scripts, the root)
    const size_t slash = header.find('/');
    if (slash == std::string::npos) return;  // the standard library, or a file beside it
    const std::string folder = header.substr(0, slash);
    const int to = layer_of(folder);
    if (to > from || kAboveAll.count(folder)) found.push_back(where);
  });
  return found;
}

TEST(HeaderScan, EachLayerIncludesOnlyTheLayersBeforeIt) {
  for (const auto& o : upward_includes(BRELLIES_SOURCE_DIR)) ADD_FAILURE() << o;
}

TEST(HeaderScan, TheLayerRuleFindsUpwardIncludesInATree) {
  // A small tree: each file holds one include line; the rule must name exactly
  // the upward ones.
  struct File { const char* path; const char* line; bool upward; };
  const File files[] = {
      {"mz8suite/mz8win32.cpp", "#include \"quelso2/qglobals.h\"", true},
      {"platform/files.cpp", "#include \"mz8suite/mz8types.h\"", true},
      {"browser/view.h", "  #  include \"brellies/game.h\"", true},
      {"quelso2/sub/deep.cpp", "#include <browser/view.h>", true},
      {"mz8suite/helper.cpp", "#include \"tests/support/null_backend.h\"", true},
      {"brellies/main.cpp", "#include \"content/recipes.h\"", true},
      {"quelso2/qshell.cpp", "#include \"mz8suite/mz8win32.h\"", false},
      {"quelso2/qfiles.cpp", "#include \"platform/platform.h\"", false},
      {"quelso2/qreset.cpp", "#include \"quelso2/qreset.h\"", false},
      {"brellies/play.cpp", "#include \"browser/view.h\"", false},
      {"platform/sdl/keys.cpp", "#include \"sdl_keys.h\"", false},
      {"mz8suite/mz8image.cpp", "#include <vector>", false},
      {"mz8suite/note.h", "// #include \"quelso2/qglobals.h\"", false},
      {"tests/shell/test.cpp", "#include \"brellies/game.h\"", false},
      {"content/build.cpp", "#include \"brellies/game.h\"", false},
      {"bench/b.cpp", "#include \"quelso2/qshell.h\"", false},
      {"fuzz/f.cpp", "#include \"tests/support/temp_dir.h\"", false},
  };
  TempDir tree;
  ASSERT_TRUE(tree.ok());
  std::vector<std::string> want;
  for (const File& f : files) {
    tree.write(f.path, std::string(f.line) + "\n");
    if (f.upward) want.push_back(std::string(f.path) + ":1: " + f.line);
  }
  std::vector<std::string> got = upward_includes(tree.path());
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

// The game's group folders under brellies/, by rank: a folder includes its own rank and those
// below it. The play state lies under the rules and the objects, which share a rank (a hit makes
// objects, and objects hit tiles); play/ stands on them; main/ (the executable) above them all.
const std::vector<std::pair<std::string, int>> kGameGroups = {
    {"core", 0},    {"files", 1},  {"playstate", 2}, {"rules", 3},   {"objects", 3}, {"play", 4},
    {"screens", 5}, {"editor", 6}, {"menus", 7},     {"program", 8}, {"main", 9}};

int game_group_rank(const std::string& path) {  // path: "brellies/<group>/...", else -1
  if (path.rfind("brellies/", 0) != 0) return -1;
  const size_t slash = path.find('/', 9);
  if (slash == std::string::npos) return -1;
  const std::string group = path.substr(9, slash - 9);
  for (const auto& [name, rank] : kGameGroups)
    if (name == group) return rank;
  return -1;
}

// The game's includes under root that break the group order: a unit outside the group
// folders, or one naming a game header of a higher rank (or outside the groups).
std::vector<std::string> game_group_breaks(const fs::path& root) {
  std::vector<std::string> found;
  for_each_include(root, kAboveAll, [&](const std::string& top, const std::string& where,
                                        const std::string& header) {
    if (top != "brellies") return;
    const std::string file = where.substr(0, where.find(':'));
    const int from = game_group_rank(file);
    if (header.rfind("brellies/", 0) != 0) {
      if (from < 0) found.push_back(where);
      return;
    }
    const int to = game_group_rank(header);
    if (from < 0 || to < 0 || to > from) found.push_back(where);
  });
  return found;
}

TEST(HeaderScan, TheGameGroupsIncludeOnlyTheirOwnRankAndThoseBelow) {
  for (const auto& o : game_group_breaks(BRELLIES_SOURCE_DIR)) ADD_FAILURE() << o;
}

TEST(HeaderScan, TheGroupRuleFindsBreaksInATree) {
  struct File { const char* path; const char* line; bool breaks; };
  const File files[] = {
      {"brellies/core/a.cpp", "#include \"brellies/files/b.h\"", true},
      {"brellies/rules/c.cpp", "#include \"brellies/screens/d.h\"", true},
      {"brellies/play/e.cpp", "#include \"brellies/screens/d.h\"", true},
      {"brellies/loose.cpp", "#include \"brellies/core/a.h\"", true},
      {"brellies/menus/f.cpp", "#include \"brellies/loose.h\"", true},
      {"brellies/screens/g.cpp", "#include \"brellies/attic/h.h\"", true},
      {"brellies/play/blaunch.cpp", "#include \"brellies/screens/bhelppages.h\"", true},
      {"brellies/rules/i.cpp", "#include \"brellies/objects/j.h\"", false},
      {"brellies/objects/j.cpp", "#include \"brellies/rules/i.h\"", false},
      {"brellies/objects/j2.cpp", "#include \"brellies/play/k.h\"", true},
      {"brellies/rules/i2.cpp", "#include \"brellies/play/k.h\"", true},
      {"brellies/playstate/p.cpp", "#include \"brellies/rules/i.h\"", true},
      {"brellies/playstate/p2.cpp", "#include \"brellies/files/b.h\"", false},
      {"brellies/play/k.cpp", "#include \"brellies/rules/i.h\"", false},
      {"brellies/rules/i3.cpp", "#include \"brellies/playstate/p.h\"", false},
      {"brellies/program/l.cpp", "#include \"brellies/core/a.h\"", false},
      {"brellies/main/m.cpp", "#include \"brellies/program/l.h\"", false},
      {"brellies/core/n.cpp", "#include \"quelso2/qglobals.h\"", false},
      {"brellies/core/o.cpp", "#include <vector>", false},
      {"tests/game/t.cpp", "#include \"brellies/loose.h\"", false},
  };
  TempDir tree;
  ASSERT_TRUE(tree.ok());
  std::vector<std::string> want;
  for (const File& f : files) {
    tree.write(f.path, std::string(f.line) + "\n");
    if (f.breaks) want.push_back(std::string(f.path) + ":1: " + f.line);
  }
  std::vector<std::string> got = game_group_breaks(tree.path());
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

TEST(HeaderScan, TheRuleCatchesWhatItMustAndLeavesTheStandardLibrary) {
  // A rule that never matches would pass any tree.
  struct Case { const char* line; bool bad; };
  const Case cases[] = {
      {"#include <SDL.h>", true},           {"#include <SDL2/SDL_video.h>", true},
      {"  #  include <sys/stat.h>", true},  {"#include \"unistd.h\"", true},
      {"#include <dirent.h> // listing", true}, {"#include <windows.h>", true},
      {"#include <string>", false},         {"#include <cstdio>", false},
      {"#include \"platform/platform.h\"", false}, {"// #include <SDL.h>", false},
      {"#define X <unistd.h>", false},
  };
  for (const Case& c : cases) {
    auto h = included(c.line);
    EXPECT_EQ(h && banned(*h), c.bad) << c.line;
  }
}

}  // namespace
