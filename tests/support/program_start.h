// The project's executables started as a user starts them, headless, on a program folder that
// they find at their start by BRELLIES_HOME or as the folder they were started from.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"

// Folder names of a Russian and of a Japanese desktop, which have no Windows-1252 spelling, and a
// name holding the program's own separator '\', with the stand-in each has on a program folder's
// path.
struct ForeignFolder {
  const char* name;
  const char* stand_in;
  const char* script;  // for a case's name
};
inline constexpr ForeignFolder kForeignFolders[] = {
    {"\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0438", "________", "Cyrillic"},
    {"\u30c0\u30a6\u30f3\u30ed\u30fc\u30c9", "______", "Japanese"},
    {"Games\\Old", "Games_Old", "Backslash"},
};

// How a started program finds its program folder.
enum class FolderBy {
  kHome,       // BRELLIES_HOME names it; the executable stays in the build folder
  kOwnFolder,  // the executable is put in it and started from there, without BRELLIES_HOME
};

inline const char* describe(FolderBy by) { return by == FolderBy::kHome ? "by BRELLIES_HOME" : "as its own folder"; }
inline void PrintTo(FolderBy by, std::ostream* os) { *os << describe(by); }
inline void PrintTo(const ForeignFolder& f, std::ostream* os) { *os << f.script << " " << f.name; }

struct ProgramStart {
  std::filesystem::path exe;  // the built executable
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;  // set for the run
  ChildBounds bounds = kProgramBounds;
};

// Runs START's executable on the null backend on program folder FOLDER, found as BY says; no
// frame is captured or recorded. What it writes to stdout comes with its stderr in the result.
inline ChildResult start_program(const ProgramStart& start, const std::filesystem::path& folder, FolderBy by) {
  std::filesystem::path exe = start.exe;
  if (by == FolderBy::kOwnFolder) {
    // A link names the executable where it was started from; across file systems, a copy.
    exe = folder / start.exe.filename();
    std::error_code ec;
    std::filesystem::remove(exe, ec);
    std::filesystem::create_hard_link(start.exe, exe, ec);
    if (ec) std::filesystem::copy_file(start.exe, exe, ec);
    if (ec) return ChildResult{};
  }
  return run_in_child([&] {
    ::dup2(2, 1);
    for (const char* name : {"BRELLIES_HOME", "BRELLIES_CAPTURE", "BRELLIES_CAPTURE_EVERY", "BRELLIES_CAPTURE_LIMIT",
                             "BRELLIES_RECORD", "BRELLIES_SEED"})
      ::unsetenv(name);
    ::setenv("BRELLIES_PLATFORM", "null", 1);
    if (by == FolderBy::kHome) ::setenv("BRELLIES_HOME", folder.c_str(), 1);
    for (const auto& [name, value] : start.env) ::setenv(name.c_str(), value.c_str(), 1);
    const std::string name = exe.filename().string();
    std::vector<char*> argv{const_cast<char*>(name.c_str())};
    for (const std::string& a : start.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    std::_Exit(127);
  }, start.bounds);
}
