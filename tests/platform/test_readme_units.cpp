// Each folder README's table of units stays true: every source file below the folder has its row
// (a subfolder with a table of its own keeps its files), every row names files that exist, and a
// row says what the unit's opening comment says: all of it, its first sentences, or its start
// cut short with " …". A pair's .cpp that repeats its header's opening says what the header says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string kTableHead = "| unit |";
const std::string kEllipsis = " \xE2\x80\xA6";  // a row cut short ends in " …"

std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool has_units_table(const fs::path& folder) {
  const fs::path readme = folder / "README.md";
  if (!fs::is_regular_file(readme)) return false;
  std::istringstream in(read_text(readme));
  for (std::string line; std::getline(in, line);)
    if (line.rfind(kTableHead, 0) == 0) return true;
  return false;
}

// The rows of a README's table of units: file (relative to the folder) -> what it holds. A row
// "`x.h/.cpp`" names both files. Rows that are not of the form "| `name` | text |" are put in bad.
std::map<std::string, std::string> units_table(const fs::path& folder, std::vector<std::string>& bad) {
  std::map<std::string, std::string> rows;
  std::istringstream in(read_text(folder / "README.md"));
  bool in_table = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(kTableHead, 0) == 0) {
      in_table = true;
      continue;
    }
    if (!in_table) continue;
    if (line.empty() || line[0] != '|') {
      in_table = false;
      continue;
    }
    if (line.rfind("| ---", 0) == 0) continue;
    const size_t name_end = line.find("` | ");
    if (line.rfind("| `", 0) != 0 || name_end == std::string::npos || line.size() < name_end + 6 ||
        line.compare(line.size() - 2, 2, " |") != 0) {
      bad.push_back(line);
      continue;
    }
    const std::string name = line.substr(3, name_end - 3);
    const std::string text = line.substr(name_end + 4, line.size() - 2 - (name_end + 4));
    const std::string pair = ".h/.cpp";
    if (name.size() > pair.size() && name.compare(name.size() - pair.size(), pair.size(), pair) == 0) {
      const std::string stem = name.substr(0, name.size() - pair.size());
      rows[stem + ".h"] = text;
      rows[stem + ".cpp"] = text;
    } else {
      rows[name] = text;
    }
  }
  return rows;
}

// The first comment lines of a source file joined by spaces, up to a line that is not a comment
// or an empty comment line.
std::string opening_comment(const fs::path& p) {
  std::istringstream in(read_text(p));
  std::string joined;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("//", 0) != 0) break;
    size_t i = line.find_first_not_of(' ', 2);
    if (i == std::string::npos) break;
    if (!joined.empty()) joined += ' ';
    joined += line.substr(i);
  }
  return joined;
}

// Whether a pair's .cpp opening has drifted from its header's: it repeats the header's first
// kCopyWords words or more, so it is a copy, yet it is neither the header's opening nor a start of it
// ending where the header has a stop, comma, colon or semicolon (a shorter summary). Openings in
// words of their own are the .cpp's to keep.
constexpr size_t kCopyWords = 10;
bool drifted(const std::string& header, const std::string& body) {
  std::istringstream h(header), b(body);
  size_t same = 0;
  for (std::string hw, bw; h >> hw && b >> bw && hw == bw;) ++same;
  if (same < kCopyWords) return false;
  const std::string start = !body.empty() && body.back() == '.' ? body.substr(0, body.size() - 1) : body;
  if (header.rfind(start, 0) != 0) return true;
  return header.size() != start.size() && std::string(".,;:").find(header[start.size()]) == std::string::npos;
}

bool is_source(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

// The source files below folder that its table maps: those of subfolders with a table of their
// own are theirs.
std::vector<std::string> mapped_units(const fs::path& folder) {
  std::vector<std::string> units;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory()) {
      if (has_units_table(it->path())) it.disable_recursion_pending();
      continue;
    }
    if (is_source(it->path())) units.push_back(fs::relative(it->path(), folder).generic_string());
  }
  return units;
}

// What is wrong with the table of units of folder, one line a fault.
std::vector<std::string> table_faults(const fs::path& folder) {
  std::vector<std::string> faults;
  std::vector<std::string> bad;
  const auto rows = units_table(folder, bad);
  for (const std::string& line : bad) faults.push_back("a row not of the form | `unit` | text |: " + line);
  for (const std::string& unit : mapped_units(folder))
    if (!rows.count(unit)) faults.push_back(unit + ": no row");
  for (const auto& [unit, text] : rows) {
    const fs::path file = folder / unit;
    if (!fs::is_regular_file(file)) {
      faults.push_back(unit + ": a row, but no such file");
      continue;
    }
    // A pair's row is its header's opening comment; its .cpp may say it in words of its own.
    if (file.extension() == ".cpp" && rows.count(fs::path(unit).replace_extension(".h").generic_string())) {
      const std::string header = opening_comment(fs::path(file).replace_extension(".h"));
      const std::string body = opening_comment(file);
      if (drifted(header, body))
        faults.push_back(unit + ": the file opens with \"" + body + "\", its header with \"" + header + "\"");
      continue;
    }
    const std::string opening = opening_comment(file);
    const bool cut = text.size() > kEllipsis.size() &&
                     text.compare(text.size() - kEllipsis.size(), kEllipsis.size(), kEllipsis) == 0;
    const std::string said = cut ? text.substr(0, text.size() - kEllipsis.size()) : text;
    // The row is the comment, its first sentences (ending in a full stop), or a start cut short.
    const bool starts = opening.rfind(said, 0) == 0;
    const bool same = cut ? starts && opening.size() > said.size()
                          : opening == said || (starts && !said.empty() && said.back() == '.' && opening[said.size()] == ' ');
    if (!same) faults.push_back(unit + ": the row says \"" + text + "\", the file opens with \"" + opening + "\"");
  }
  return faults;
}

void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(ReadmeUnits, EveryFolderTableNamesItsUnitsByTheirOpeningComment) {
  const fs::path root = BRELLIES_SOURCE_DIR;
  std::vector<fs::path> folders;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_directory()) continue;
    const std::string top = fs::relative(it->path(), root).begin()->string();
    if (top == ".git" || top.rfind("build", 0) == 0) {
      it.disable_recursion_pending();
      continue;
    }
    if (has_units_table(it->path())) folders.push_back(it->path());
  }
  // The layers and the tool folders each keep one, at the top or in their group folders.
  for (const char* top : {"platform", "mz8suite", "quelso2", "browser", "brellies", "content", "bench", "fuzz"}) {
    bool found = false;
    for (const fs::path& f : folders) found = found || fs::relative(f, root).begin()->string() == top;
    EXPECT_TRUE(found) << top << "/ has no README with a table of units";
  }
  for (const fs::path& f : folders) {
    const auto faults = table_faults(f);
    EXPECT_TRUE(faults.empty()) << fs::relative(f, root).generic_string() << "/README.md:\n" << joined(faults);
  }
}

// The check itself on a small folder: a pair row, a row cut short, a subfolder with its own table.
TEST(ReadmeUnits, TheCheckFindsEachKindOfFault) {
  TempDir dir;
  const fs::path f = dir.path();
  const std::string table = "## Units\n\n| unit | what it holds |\n| --- | --- |\n";
  write(f / "a.h", "// Alpha: the first unit.\n#pragma once\n");
  write(f / "a.cpp", "// Alpha's body, said otherwise.\n");
  write(f / "b.cpp", "// Beta: a long opening\n// comment on two lines.\n//\n// Not this paragraph.\n");
  write(f / "sub/README.md", table + "| `c.cpp` | Gamma. |\n");
  write(f / "sub/c.cpp", "// Gamma.\n");
  const std::string good = table + "| `a.h/.cpp` | Alpha: the first unit. |\n" +
                           "| `b.cpp` | Beta: a long opening \xE2\x80\xA6 |\n\nAfter the table.\n| `x.cpp` | not a row |\n";
  write(f / "README.md", good);
  EXPECT_EQ(joined(table_faults(f)), "");

  write(f / "README.md", table + "| `a.h/.cpp` | Alpha: the first unit. |\n" +
                             "| `b.cpp` | Beta: a long opening comment on two lines. |\n");
  EXPECT_EQ(joined(table_faults(f)), "") << "the whole comment, joined";
  write(f / "b.cpp", "// Beta: a long opening\n// comment on two lines. It says more\n// here.\n");
  EXPECT_EQ(joined(table_faults(f)), "") << "the first sentence";
  write(f / "b.cpp", "// Beta: a long opening\n// comment on two lines.\n//\n// Not this paragraph.\n");

  struct Case {
    const char* name;
    std::string readme;
    std::string fault;
  } cases[] = {
      {"a unit without a row", table + "| `a.h/.cpp` | Alpha: the first unit. |\n", "b.cpp: no row\n"},
      {"a row of no file",
       good + "\n" + table + "| `gone.cpp` | Gone. |\n",
       "gone.cpp: a row, but no such file\n"},
      {"a row that is not the opening",
       table + "| `a.h/.cpp` | Alpha: the second unit. |\n| `b.cpp` | Beta: a long opening \xE2\x80\xA6 |\n",
       "a.h: the row says \"Alpha: the second unit.\", the file opens with \"Alpha: the first unit.\"\n"},
      {"a row cut short that is not a start of the opening",
       table + "| `a.h/.cpp` | Alpha: the first unit. |\n| `b.cpp` | Beta: a short \xE2\x80\xA6 |\n",
       "b.cpp: the row says \"Beta: a short \xE2\x80\xA6\", the file opens with \"Beta: a long opening comment on "
       "two lines.\"\n"},
      {"a row that stops inside a sentence",
       table + "| `a.h/.cpp` | Alpha: the first |\n| `b.cpp` | Beta: a long opening \xE2\x80\xA6 |\n",
       "a.h: the row says \"Alpha: the first\", the file opens with \"Alpha: the first unit.\"\n"},
      {"a row only the second paragraph matches",
       table + "| `a.h/.cpp` | Alpha: the first unit. |\n| `b.cpp` | Not this paragraph. |\n",
       "b.cpp: the row says \"Not this paragraph.\", the file opens with \"Beta: a long opening comment on two "
       "lines.\"\n"},
      {"a malformed row",
       table + "| `a.h/.cpp` | Alpha: the first unit. |\n| b.cpp | Beta. |\n",
       "a row not of the form | `unit` | text |: | b.cpp | Beta. |\nb.cpp: no row\n"},
  };
  for (const Case& c : cases) {
    write(f / "README.md", c.readme);
    EXPECT_EQ(joined(table_faults(f)), c.fault) << c.name;
  }

  // A pair's .cpp in words of its own, or its header's opening, all or in part, is kept; a copy that
  // says otherwise has drifted.
  write(f / "README.md", table + "| `a.h/.cpp` | Alpha: the first unit. |\n| `b.cpp` | Beta: a long opening \xE2\x80\xA6 |\n" +
                             "| `d.h/.cpp` | Delta: the first, the second, the third and the fourth part, with a tail. |\n");
  write(f / "d.h", "// Delta: the first, the second, the third and the fourth part, with a tail.\n#pragma once\n");
  const std::string d = "Delta: the first, the second, the third and the fourth part";
  struct Body {
    std::string opening;
    bool kept;
  } bodies[] = {
      {"Delta's body.", true},
      {"Delta: the first, the second and more.", true},
      {d + ", with a tail.", true},
      {d + ".", true},
      {d + ", with a tail. And the body besides.", false},
      {d + ", and a fifth.", false},
      {"Delta: the first, the second, the third and the fourth piece.", false},
      {d.substr(0, d.size() - 2) + ".", false},
  };
  for (const Body& b : bodies) {
    write(f / "d.cpp", "// " + b.opening + "\n");
    EXPECT_EQ(joined(table_faults(f)),
              b.kept ? "" : "d.cpp: the file opens with \"" + b.opening + "\", its header with \"" + d + ", with a tail.\"\n")
        << b.opening;
  }
  fs::remove(f / "d.h");
  fs::remove(f / "d.cpp");

  // The subfolder's own table is checked on its own.
  write(f / "README.md", good);
  write(f / "sub/README.md", table);
  EXPECT_EQ(joined(table_faults(f)), "");
  EXPECT_EQ(joined(table_faults(f / "sub")), "c.cpp: no row\n");
}

}  // namespace
