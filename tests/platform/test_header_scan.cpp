// Only platform/ reaches SDL and the operating system: every other source file
// goes through platform/platform.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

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

TEST(HeaderScan, OnlyThePlatformLayerIncludesSdlOrSystemHeaders) {
  const fs::path root = BRELLIES_SOURCE_DIR;
  const std::set<std::string> exempt = {"platform", "tests", "bench", "fuzz", ".git"};
  std::vector<std::string> offenders;
  size_t scanned = 0;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path rel = fs::relative(it->path(), root);
    if (it->is_directory()) {
      std::string top = rel.begin()->string();
      if (exempt.count(top) || top.rfind("build", 0) == 0) it.disable_recursion_pending();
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
      auto h = included(line);
      if (h && banned(*h)) offenders.push_back(rel.string() + ":" + std::to_string(n) + ": " + line);
    }
  }
  EXPECT_GT(scanned, 0u) << "the source tree was not found at " << root;
  for (const auto& o : offenders) ADD_FAILURE() << o;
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
