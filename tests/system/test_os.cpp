/*
 * Checks the system layer: memory figures, system texts, wildcard matching, file search, the
 * current folder and message boxes. The rounding and matching tests call pure functions with
 * tables, while the others run on the null platform. The file tests build a small real folder for
 * each test and reach it through paths in the internal form with backslashes, so each lookup also
 * passes through the translation to host paths. Existence, size and first-entry lookups are tried
 * with the same kinds of name: exact, differing in case, and patterns.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "mz8suite/mz8os.h"
#include "tests/support/null_backend.h"
#include "quelso2/qos.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

TEST(OsMemory, RoundsUpToWholeMebibytesWithout32BitWrap) {
  struct Case { uint64_t bytes; int64_t expect; };
  // The result is the next multiple of 1048576: 536870913 is one byte past 512 MiB and becomes 513
  // * 1048576 = 537919488. Rounding up UINT64_MAX would leave the range of int64_t, so the largest
  // value is returned.
  const Case cases[] = {
      {0, 0},
      {1, 1048576},
      {536870912, 536870912},        // exactly 512 MiB
      {536870913, 537919488},        // one byte more: the next MiB
      {2147483648ull, 2147483648ll},  // 2 GiB: past any 32-bit figure
      {17179869183ull, 17179869184ll},
      {UINT64_MAX, INT64_MAX},       // saturates
  };
  for (const Case& c : cases) EXPECT_EQ(os_round_up_to_mib(c.bytes), c.expect) << c.bytes;
}

class OsTest : public NullClockTest {};

TEST_F(OsTest, TotalMemoryIsTheWholeMachine) {
  const uint64_t total = platform::memory_info().total;
  EXPECT_EQ(OS_TOTALMEMORY(), os_round_up_to_mib(total));
  EXPECT_GE(OS_TOTALMEMORY(), static_cast<int64_t>(total));
  EXPECT_EQ(OS_TOTALMEMORY() % 1048576, 0);
}

TEST_F(OsTest, SystemNameAndFixedTexts) {
  TOSINFO info;
  OS_DETECT(info);
  EXPECT_EQ(info.OSTYPE, OSTYPE_LINUX);
  EXPECT_EQ(info.OSFLAGS, OSFLAG_NONE);
  EXPECT_EQ(info.OSVERSION & 0xFF, 0u);
  const std::string name = OS_SYSTEMNAME().str();
  EXPECT_EQ(name, "Linux v" + MZ8VERSIONSTR(info.OSVERSION).str());
  EXPECT_FALSE(OS_ISDOS());
  EXPECT_FALSE(OS_ISWINDOWSNT());
  EXPECT_EQ(OS_TARGETTEXT(), "Windows GUI");
  EXPECT_TRUE(OS_HASSOURCELINES());
  // "yyyy/mm/dd @ hh:mm:ss"
  const std::string stamp = OS_BUILDSTAMP().str();
  const std::string shape = "9999/99/99 @ 99:99:99";
  // An ASSERT, because the loop below indexes the stamp by the length of the shape. In the shape a
  // 9 accepts any digit and each other character must match itself.
  ASSERT_EQ(stamp.size(), shape.size()) << stamp;
  for (size_t i = 0; i < shape.size(); ++i)
    EXPECT_TRUE(shape[i] == '9' ? std::isdigit(static_cast<unsigned char>(stamp[i])) != 0 : stamp[i] == shape[i])
        << stamp;
}

TEST(OsWildcards, MatchLikeADirectorySearch) {
  struct Case { const char* pattern; const char* name; bool match; };
  // As in DOS, "*.*" also matches a name without a dot. Case folding can't be done by adding 0x20
  // to a byte: 0x8A and 0x9A are a pair 0x10 apart, 0x9F pairs with 0xFF, and 0xD7 and 0xF7 are
  // the multiplication and division signs, which must stay different.
  const Case cases[] = {
      {"*", "anything.txt", true},   {"*.*", "noext", true},     {"*.*", "a.b", true},
      {"*.txt", "A.TXT", true},      {"*.txt", "a.txt.bak", false}, {"a?c", "abc", true},
      {"a?c", "ac", false},          {"a*z", "abcz", true},      {"a*z", "abcza", false},
      {"*a*b*", "xxaxxbxx", true},   {"", "a", false},           {"lvl??.qlev", "LVL07.QLEV", true},
      {"*", "", true},               {"*b*", "aaBcc", true},     {"x*y*z", "xaaybbz", true},
      {"x*y*z", "xaayzb", false},    {"a**b", "ab", true},       {"?", "", false},
      // Accented letters fold as file names do; "?" takes one Windows-1252 byte.
      {"\xE9*", "\xC9t\xE9", true},   {"*\x9A.txt", "\x8A.TXT", true},
      {"\xFF?", "\x9F" "a", true},        {"\xFF", "y", false},     {"\xDF", "ss", false},
      {"?t?", "\xC9t\xE9", true},      {"\xD7", "\xF7", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(os_wildcard_match(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
  EXPECT_TRUE(os_has_wildcards("\\a\\b*.txt"));
  EXPECT_FALSE(os_has_wildcards("\\a*\\b.txt"));  // only the last part counts
}

class OsFiles : public OsTest {
 protected:
  void SetUp() override {
    OsTest::SetUp();
    // TempDir leaves its path empty when it can't make the folder. The paths below would then be
    // relative and put the files in the working folder, so setup stops here and the test body is
    // not run.
    ASSERT_FALSE(dir_.host().empty());
    fs::create_directory(fs::path(dir_.host()) / "sub");
    std::ofstream(fs::path(dir_.host()) / "empty.dat").close();
    std::ofstream(fs::path(dir_.host()) / "level.qlev") << "0123456789";
    // A sparse file beyond 4 GiB: its size must survive in full.
    std::ofstream(fs::path(dir_.host()) / "huge.bin").close();
    fs::resize_file(fs::path(dir_.host()) / "huge.bin", kHuge);
  }
  std::string at(const std::string& name) const { return dir_.internal() + name; }
  // 5368709120 bytes; cut to 32 bits this would read 1073741824, a wrong size that still looks
  // plausible.
  static constexpr uint64_t kHuge = 5ull << 30;
  TempDir dir_;
};

TEST_F(OsFiles, ExistenceOfFilesFoldersAndPatterns) {
  struct Case { std::string name; bool exists; };
  const Case cases[] = {
      {at("level.qlev"), true},
      {at("empty.dat"), true},
      {at("sub"), true},
      {dir_.internal().substr(0, dir_.internal().size() - 1), true},  // the folder itself
      {"", false},
      {at("missing.qlev"), false},
      {at("*.qlev"), true},
      {at("LEVEL.QLEV"), true},
      {at("*.bmp"), false},
      {at("lev?l.*"), true},
      {at("s*\\x"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(DIR_FILEEXISTS(c.name), c.exists) << c.name;
}

TEST_F(OsFiles, TheOneFolderSearchFindsExactThenFoldedThenPatternInListedOrder) {
  const fs::path host(dir_.host());
  std::ofstream(host / "Mixed.TXT").close();
  std::ofstream(host / "mixed.txt") << "xy";
  std::ofstream(host / "\xC3\x89t\xC3\xA9.dat").close();  // UTF-8 on disk
  struct Case { std::string name; bool found; const char* entry; };
  // Two files differ only in case, which tells the steps of the search apart: each exact spelling
  // finds its own file, while "MIXED.txt" fits neither exactly and takes the one listed first.
  // Names are UTF-8 on disk but are asked for and returned in Windows-1252, so the bytes C3 89
  // come back as C9.
  const Case cases[] = {
      {at("mixed.txt"), true, "mixed.txt"},          // the exact spelling wins
      {at("Mixed.TXT"), true, "Mixed.TXT"},
      {at("MIXED.txt"), true, "Mixed.TXT"},          // else the first equal but for case
      {at("\xE9T\xC9.DAT"), true, "\xC9t\xE9.dat"},  // accented capitals fold too
      {at("mi?ed.*"), true, "Mixed.TXT"},            // a pattern: the first in listed order
      {at("*.DAT"), true, "empty.dat"},
      {at("\xC9*"), true, "\xC9t\xE9.dat"},
      {at("nothing*"), false, ""},
      {at("s?b\\level.qlev"), false, ""},            // wildcards only in the last part
      {"", false, ""},
  };
  for (const Case& c : cases) {
    // A new entry for each row, so that a miss is seen to leave the name empty and can't show the
    // previous find.
    platform::DirEntry e;
    EXPECT_EQ(os_find_first_entry(c.name, e), c.found) << c.name;
    EXPECT_EQ(e.name, c.entry) << c.name;
  }
  platform::DirEntry e;
  ASSERT_TRUE(os_find_first_entry(at("mixed.txt"), e));
  // The two bytes "xy" prove that this is mixed.txt, as Mixed.TXT is empty.
  EXPECT_EQ(e.size, 2u);
  ASSERT_TRUE(os_find_first_entry(at("SUB"), e));
  EXPECT_TRUE(e.is_dir);
}

TEST_F(OsFiles, HugeFileSizes) {
  struct Case { std::string name; int64_t size; };
  // A pattern gives the size of the file it finds. Zero is ambiguous: an empty file, a missing
  // one, a folder and an empty name all give it.
  const Case cases[] = {
      {at("huge.bin"), static_cast<int64_t>(kHuge)},
      {at("level.qlev"), 10},
      {at("*.qlev"), 10},
      {at("empty.dat"), 0},
      {at("missing"), 0},
      {at("sub"), 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GETHUGEFILESIZE(c.name), c.size) << c.name;
}

TEST_F(OsFiles, CurrentFolderRoundTrip) {
  // The current folder belongs to the whole process, so it is saved here and put back at the end,
  // before the temporary folder is removed. Otherwise later tests would run in a deleted folder.
  const MZSTRING old = DIR_CURRENTDIR();
  ASSERT_TRUE(DIR_CHANGEDIR(dir_.internal()));
  EXPECT_EQ(DIR_CURRENTDIR(), dir_.internal().substr(0, dir_.internal().size() - 1));
  EXPECT_TRUE(DIR_FILEEXISTS("*.qlev"));  // a bare pattern searches the current folder
  EXPECT_FALSE(DIR_CHANGEDIR(at("missing")));
  EXPECT_TRUE(DIR_CHANGEDIR(old));
}

TEST_F(OsTest, MessageBoxMapsFlagsAndReturnsTheAnswer) {
  platform::null::queue_answer(platform::ANSWER_NO);
  // The answers are the Windows button numbers: 7 is No and 1 is OK. The queued answer serves this
  // call, so the second box below falls back to its default.
  EXPECT_EQ(QWINMESSAGEBOX(0, "Overwrite the file?", "Save", MB_YESNO | MB_ICONQUESTION), 7);
  const auto& shown = platform::null::shown_messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Save");
  EXPECT_EQ(shown[0].text, "Overwrite the file?");
  EXPECT_EQ(QWINMESSAGEBOX(0, "Done", "Info", MB_OK), 1);  // the default answer
}

TEST_F(OsTest, ProgramHomeEndsInASeparator) {
  const std::string home = DIR_APPHOME().str();
  ASSERT_FALSE(home.empty());
  EXPECT_EQ(home.back(), '\\');
  EXPECT_FALSE(EXECUTE_APP("\\bin\\true", ""));
}
