// The normal build's programs carry Debian's usual hardening, as readelf shows it: position-
// independent executables, relocations read-only after all of them are bound at the start, a
// stack protector, and in the game the C library's checked calls. The sanitizer build has its own
// flags and is not checked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace hardening {

// What a command writes to its standard output.
std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

bool has(const std::string& text, const char* pattern) { return std::regex_search(text, std::regex(pattern)); }

TEST(Hardening, TheGameTheToolsAndTheTestsAreBuiltHardened) {
#ifndef BRELLIES_HARDENED
  GTEST_SKIP() << "a sanitizer or fuzz build: not hardened";
#endif
  if (::access("/usr/bin/readelf", X_OK) != 0) GTEST_SKIP() << "no readelf";
  struct Case {
    std::string program;
    bool checked_calls;  // the game's own calls are enough to be sure of some
  };
  const std::string bin = BRELLIES_BINARY_DIR;
  const Case cases[] = {
      {bin + "/brellies", true},
      {bin + "/browse_host", false},
      {bin + "/content/make_campaign", false},
      {std::filesystem::read_symlink("/proc/self/exe").string(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ASSERT_TRUE(std::filesystem::exists(c.program));
    const std::string readelf = "readelf -W ";
    const std::string header = output_of(readelf + "-h '" + c.program + "'");
    const std::string dynamic = output_of(readelf + "-d '" + c.program + "'");
    const std::string segments = output_of(readelf + "-l '" + c.program + "'");
    const std::string symbols = output_of(readelf + "--dyn-syms '" + c.program + "'");
    EXPECT_TRUE(has(header, R"(Type:\s+DYN)") && has(dynamic, R"(FLAGS_1.*\bPIE\b)"))
        << "not position-independent:\n" << header << dynamic;
    EXPECT_TRUE(has(dynamic, R"(\bBIND_NOW\b)")) << "relocations bound lazily:\n" << dynamic;
    EXPECT_TRUE(has(segments, R"(\bGNU_RELRO\b)")) << "no read-only relocations:\n" << segments;
    EXPECT_TRUE(has(symbols, R"(\b__stack_chk_fail\b)")) << "no stack protector";
    // The C library's checked calls (__memcpy_chk, __fprintf_chk...), beside the stack protector's.
    if (c.checked_calls) {
      EXPECT_TRUE(has(symbols, R"(\b__(?!stack_)\w+_chk\b)")) << "no checked C library call";
    }
  }
}

}  // namespace hardening
