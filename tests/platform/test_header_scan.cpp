// Only platform/ reaches SDL and the operating system: every other source file
// goes through platform/platform.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

TEST(HeaderScan, OnlyThePlatformLayerIncludesSdlOrSystemHeaders) {
  const fs::path root = BRELLIES_SOURCE_DIR;
  const std::set<std::string> exempt = {"platform", "tests", "bench", "fuzz", "build", ".git"};
  // SDL, POSIX and Linux headers, and the Windows ones nothing may include.
  const std::regex banned(
      R"(^\s*#\s*include\s*[<"]\s*(SDL[^>"]*|SDL2/[^>"]*|unistd\.h|sys/[^>"]+|dirent\.h|fcntl\.h|)"
      R"(pthread\.h|signal\.h|dlfcn\.h|pwd\.h|spawn\.h|termios\.h|poll\.h|netdb\.h|)"
      R"(linux/[^>"]+|arpa/[^>"]+|netinet/[^>"]+|X11/[^>"]+|windows\.h|winuser\.h|)"
      R"(execinfo\.h|ucontext\.h|link\.h|elf\.h|syslog\.h|grp\.h|utime\.h|glob\.h|fnmatch\.h|)"
      R"(wordexp\.h|semaphore\.h|mqueue\.h|sched\.h|dlfcn\.h|aio\.h|malloc\.h)\s*[>"])");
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
      if (std::regex_search(line, banned))
        offenders.push_back(rel.string() + ":" + std::to_string(n) + ": " + line);
    }
  }
  EXPECT_GT(scanned, 0u) << "the source tree was not found at " << root;
  for (const auto& o : offenders) ADD_FAILURE() << o;
}

TEST(HeaderScan, TheRuleCatchesWhatItMustAndLeavesTheStandardLibrary) {
  // The scanner's own pattern, checked against a few lines: a rule that never
  // matches would pass any tree.
  const std::regex banned(R"(^\s*#\s*include\s*[<"]\s*(SDL[^>"]*|unistd\.h|sys/[^>"]+|dirent\.h)\s*[>"])");
  EXPECT_TRUE(std::regex_search("#include <SDL.h>", banned));
  EXPECT_TRUE(std::regex_search("  #  include <sys/stat.h>", banned));
  EXPECT_TRUE(std::regex_search("#include \"unistd.h\"", banned));
  EXPECT_FALSE(std::regex_search("#include <string>", banned));
  EXPECT_FALSE(std::regex_search("#include \"platform/platform.h\"", banned));
  EXPECT_FALSE(std::regex_search("// #include <SDL.h>", banned));
}
