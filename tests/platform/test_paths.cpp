// The path boundary and the file and folder calls, on a scratch folder.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/null/null_controls.h"
#include "tests/support/child_process.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/shell_units.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// The paths are what these cases are about: any size of file is read.
constexpr size_t kAnySize = SIZE_MAX;

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.ok());
    root = scratch.path();  // resolved, as getcwd reports it
    old_cwd = fs::current_path();
    fs::current_path(root);
  }
  void TearDown() override { fs::current_path(old_cwd); }
  void put(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << text;
  }
  std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The internal form of the scratch folder, with a trailing backslash.
  std::string internal_root() { return from_host_path(root.string()) + "\\"; }
  TempDir scratch;
  fs::path root, old_cwd;
};

TEST_F(Scratch, InternalPathsFindTheFileOnDiskWhateverTheCase) {
  put("data/quelso.qsp", "sheet");
  put("data/Brellies/Levels/one.qlev", "level");
  struct Case { const char* internal; const char* content; };
  const Case cases[] = {
      {"data\\QUELSO.QSP", "sheet"},
      {"data\\quelso.qsp", "sheet"},
      {"DATA\\Quelso.Qsp", "sheet"},
      {"data\\brellies\\LEVELS\\ONE.QLEV", "level"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_file(c.internal, bytes, kAnySize)) << c.internal;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content) << c.internal;
    // The same file reached through the absolute, drive-lettered form.
    std::string abs = "C:" + internal_root() + c.internal;
    ASSERT_TRUE(read_file(abs, bytes, kAnySize)) << abs;
  }
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(read_file("data\\missing.qsp", bytes, kAnySize));
}

TEST(PathBoundary, ConvertsBothWays) {
  struct Case { const char* internal; const char* host; };
  const Case cases[] = {
      {"\\home\\x\\", "/home/x/"},
      {"\\", "/"},
      {"C:\\home\\x", "/home/x"},
      {"c:\\", "/"},
  };
  for (const Case& c : cases) {
    auto host = to_host_path(c.internal);
    ASSERT_TRUE(host) << c.internal;
    EXPECT_EQ(*host, c.host) << c.internal;
  }
  EXPECT_EQ(from_host_path("/home/x/"), "\\home\\x\\");
  EXPECT_EQ(from_host_path("/"), "\\");
  // A character with no Windows-1252 byte becomes '?'.
  EXPECT_EQ(from_host_path("/tmp/\xe2\x82\xac\xe4\xb8\x80"), "\\tmp\\\x80?");
}

TEST(CaseFold, OneWindows1252FoldForTheWholeSystem) {
  struct Case { uint8_t in, folded; const char* what; };
  const Case cases[] = {
      {'A', 'a', "ASCII capital"},        {'z', 'z', "ASCII small"},
      {'@', '@', "before A"},             {'[', '[', "after Z"},
      {0xC0, 0xE0, "A grave"},            {0xC9, 0xE9, "E acute"},
      {0xDE, 0xFE, "thorn"},              {0xD7, 0xD7, "multiplication sign"},
      {0xF7, 0xF7, "division sign"},      {0xDF, 0xDF, "sharp s has no capital"},
      {0xFF, 0xFF, "y diaeresis"},        {0x9F, 0xFF, "Y diaeresis pairs with y diaeresis"},
      {0x8A, 0x9A, "S caron"},            {0x8C, 0x9C, "ligature OE"},
      {0x8E, 0x9E, "Z caron"},            {0x9A, 0x9A, "s caron"},
      {0xB5, 0xB5, "micro sign"},         {0x80, 0x80, "euro sign"},
  };
  for (const Case& c : cases) EXPECT_EQ(fold_case(c.in), c.folded) << c.what;
  EXPECT_TRUE(same_folded("\x8A\xC9T\x9F", "\x9A\xE9t\xFF"));
  EXPECT_FALSE(same_folded("\xFF", "y"));    // y diaeresis is no plain y
  EXPECT_FALSE(same_folded("\xDF", "ss"));   // no folding to two letters
  EXPECT_FALSE(same_folded("ab", "abc"));
  EXPECT_LT(compare_folded("abc", "ABD"), 0);
  EXPECT_LT(compare_folded("AB", "abc"), 0);  // a prefix first
  EXPECT_EQ(compare_folded("\xC9t\xE9", "\xE9T\xC9"), 0);
}

TEST(PathBoundary, RefusesNulAndOverlongNamesRatherThanCutting) {
  std::string with_nul("data\\a\0b.txt", 12);
  EXPECT_FALSE(to_host_path(with_nul));
  std::string longest(255, 'a');
  EXPECT_TRUE(to_host_path(longest));
  std::string too_long(256, 'a');
  EXPECT_FALSE(to_host_path(too_long));
  EXPECT_FALSE(to_host_path(""));
  std::vector<uint8_t> out;
  EXPECT_FALSE(read_file(with_nul, out, kAnySize));
  EXPECT_FALSE(write_file_atomic(too_long, "x", 1));
  File f;
  EXPECT_FALSE(f.open(with_nul, File::Write));
}

// A whole-file read takes the most its reader can use: a file of that size is read, a larger one
// is not read at all, however large.
TEST_F(Scratch, AWholeFileReadTakesAtMostItsLimit) {
  put("ten.bin", "0123456789");
  put("huge.bin", "font");
  fs::resize_file(root / "huge.bin", uintmax_t(1) << 33);  // sparse: nothing is written
  struct Case {
    const char* name;
    size_t limit;
    bool read;
  } cases[] = {{"ten.bin", 10, true}, {"ten.bin", 9, false}, {"ten.bin", 0, false}, {"huge.bin", size_t(1) << 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.limit));
    std::vector<uint8_t> bytes{1};
    EXPECT_EQ(read_file(c.name, bytes, c.limit), c.read);
    EXPECT_EQ(bytes.size(), c.read ? 10u : 0u);
  }
}

// A name with no Windows-1252 spelling is listed with '?' for each such character (and marked as
// not the entry's exact name); opened by that spelling it is found when no other name is listed
// so, and never by a wildcard match. Acting on it by its exact spelling reaches nothing.
TEST_F(Scratch, NamesWithoutAWindows1252SpellingAreListedWithAStandInAndOpen) {
  put("\u65e5\u672c.txt", "japan");
  put("\u0423\u0440\u043e\u0432.qlev", "level");
  put("ab.txt", "plain");
  put("\u0416\u0416.dat", "one");
  put("\u042f\u042f.dat", "two");
  std::vector<DirEntry> list;
  ASSERT_TRUE(list_dir(".", list));
  std::vector<std::pair<std::string, bool>> names;
  for (const DirEntry& e : list) names.push_back({e.name, e.exact});
  EXPECT_EQ(names, (std::vector<std::pair<std::string, bool>>{
                       {"??.dat", false}, {"??.dat", false}, {"??.txt", false}, {"????.qlev", false}, {"ab.txt", true}}));
  struct Case {
    const char* internal;
    const char* content;  // "" not found
  } cases[] = {{"??.txt", "japan"}, {"????.QLEV", "level"}, {"??.dat", ""}, {"a?.txt", ""}, {"ab.txt", "plain"}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(read_file(c.internal, bytes, kAnySize), *c.content != 0) << c.internal;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content) << c.internal;
  }
  EXPECT_FALSE(remove_file("??.txt", Spelling::Exact));
  EXPECT_TRUE(fs::exists(root / "\u65e5\u672c.txt"));
}

// A program folder below folders whose names have no Windows-1252 spelling: each such name has a
// stand-in of '_' for each such character, which the boundary takes back to the host name, so that
// the folder is reached, listed, entered and shown as any folder is, by either spelling.
TEST_F(Scratch, TheProgramFolderPathKeepsItsHostNames) {
  const fs::path host = root / "\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0438" / "\u30b2\u30fc\u30e0 2";
  fs::create_directories(host / "data");
  put("\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0438/notes.txt", "n");
  setenv("BRELLIES_HOME", host.c_str(), 1);
  const std::string pf = program_folder();
  unsetenv("BRELLIES_HOME");
  const std::string above = internal_root() + "________\\";
  EXPECT_EQ(pf, above + "___ 2\\");
  EXPECT_EQ(from_host_path(host.string()), above + "___ 2");
  EXPECT_EQ(from_host_path((host / "data" / "x.qpla").string()), pf + "data\\x.qpla");
  EXPECT_EQ(to_host_path(pf + "data\\x.qpla"), (host / "data" / "x.qpla").string());
  EXPECT_EQ(to_host_path(pf + "DATA\\", Spelling::Exact), (host / "DATA").string() + "/") << "exact: as spelled";
  EXPECT_EQ(to_host_path(internal_root() + "________\\___ 2\\DATA\\"), (host / "data").string() + "/");

  ASSERT_TRUE(write_file_atomic(pf + "data\\x.qpla", "player", 6));
  EXPECT_EQ(slurp(host / "data" / "x.qpla"), "player");
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(read_file(above + "notes.txt", bytes, kAnySize)) << "the folder above, by its stand-in";
  ASSERT_TRUE(set_working_folder(pf));
  EXPECT_EQ(working_folder(), pf);
  EXPECT_EQ(disk_spelling(pf + "DATA\\X.QPLA"), pf + "data\\x.qpla");
  std::vector<DirEntry> list;
  ASSERT_TRUE(list_dir(internal_root(), list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "________");
  EXPECT_TRUE(list[0].exact);
  ASSERT_TRUE(list_dir(above, list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "___ 2");
  EXPECT_TRUE(list[0].exact);
  EXPECT_TRUE(remove_file(pf + "data\\x.qpla", Spelling::Exact));
  EXPECT_FALSE(fs::exists(host / "data" / "x.qpla"));
  ASSERT_TRUE(set_working_folder(internal_root()));
}

// A stand-in holding letters is matched as any name is, in whatever letter case it is typed; an
// exact spelling takes it only as kept.
TEST_F(Scratch, AProgramFolderStandInMatchesInAnyLetterCase) {
  const fs::path host = root / "\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0438 Games" / "Brellies";
  put("\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0438 Games/Brellies/data/x.qpla", "player");
  setenv("BRELLIES_HOME", host.c_str(), 1);
  const std::string pf = program_folder();
  unsetenv("BRELLIES_HOME");
  EXPECT_EQ(pf, internal_root() + "________ Games\\Brellies\\");
  struct Case {
    const char* typed;  // below the scratch folder
    Spelling spelling;
    bool found;
  } cases[] = {
      {"________ Games\\Brellies\\data\\x.qpla", Spelling::Exact, true},
      {"________ GAMES\\Brellies\\data\\x.qpla", Spelling::AnyCase, true},
      {"________ games\\BRELLIES\\DATA\\X.QPLA", Spelling::AnyCase, true},
      {"________ gAmEs\\brellies\\data\\x.qpla", Spelling::AnyCase, true},
      {"________ GAMES\\Brellies\\data\\x.qpla", Spelling::Exact, false},
      {"________ Gamez\\Brellies\\data\\x.qpla", Spelling::AnyCase, false},
      {"_______ Games\\Brellies\\data\\x.qpla", Spelling::AnyCase, false},
  };
  for (const Case& c : cases) {
    const std::string typed = internal_root() + c.typed;
    const FileInfo info = file_info(typed, c.spelling);
    EXPECT_EQ(info.exists, c.found) << c.typed;
    if (c.found) {
      EXPECT_EQ(to_host_path(typed, c.spelling), (host / "data" / "x.qpla").string()) << c.typed;
    }
  }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(read_file(internal_root() + "________ GAMES\\brellies\\data\\x.qpla", bytes, kAnySize));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "player");
  EXPECT_EQ(disk_spelling(internal_root() + "________ GAMES\\BRELLIES\\"), pf);
}

TEST_F(Scratch, Windows1252NamesAreUtf8OnDiskAndComeBack) {
  std::string name = "caf\xe9.txt";  // e-acute in Windows-1252
  ASSERT_TRUE(write_file_atomic(name, "x", 1));
  EXPECT_TRUE(fs::exists(root / "caf\xc3\xa9.txt"));
  std::vector<DirEntry> list;
  ASSERT_TRUE(list_dir(".", list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, name);
  // Upper-case E-acute (0xC9) finds the lower-case file.
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(read_file("CAF\xc9.TXT", bytes, kAnySize));
}

// The read-only mark of a link is the link's own: clearing it succeeds and setting it fails, and
// the file it leads to keeps its mode either way.
TEST_F(Scratch, TheReadOnlyMarkOfALinkNeverReachesItsTarget) {
  struct Case {
    bool read_only;
    fs::perms target_mode;
    bool result;
  };
  const Case cases[] = {
      {false, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, true},
      {true, fs::perms::owner_read | fs::perms::owner_write, false},
  };
  for_each_user(root, [&](const UserFolders& f) {
    const fs::path& dir = f.own;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.read_only ? "set" : "cleared");
      fs::remove(dir / "link.dat");
      fs::remove(dir / "target.dat");
      std::ofstream(dir / "target.dat") << "target";
      fs::permissions(dir / "target.dat", c.target_mode);
      fs::create_symlink(dir / "target.dat", dir / "link.dat");
      EXPECT_EQ(set_read_only("link.dat", c.read_only), c.result);
      EXPECT_EQ(fs::status(dir / "target.dat").permissions(), c.target_mode);
      EXPECT_TRUE(fs::is_symlink(dir / "link.dat"));
    }
  });
}

namespace {

// The two ways the mark's mode is changed: through /proc, and, where /proc cannot be reached, by
// opening the entry again.
struct DescriptorWay {
  const char* what;
  const char* folder;
  bool reopens;  // the entry opened again by its name for the change
};
const DescriptorWay kDescriptorWays[] = {{"through /proc", "/proc/self/fd/", false},
                                         {"without /proc", "/nonexistent-descriptor-folder/", true}};

// Permission bits as "0644", and those of an entry.
std::string octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
  return text;
}
std::string mode_of(const fs::path& p) {
  struct stat st = {};
  return ::lstat(p.c_str(), &st) == 0 ? octal(st.st_mode) : "missing";
}

// Takes one way while it lives.
class DescriptorFolder {
 public:
  explicit DescriptorFolder(const char* folder) { set_descriptor_folder(folder); }
  ~DescriptorFolder() { set_descriptor_folder("/proc/self/fd/"); }
  DescriptorFolder(const DescriptorFolder&) = delete;
  DescriptorFolder& operator=(const DescriptorFolder&) = delete;
};

}  // namespace

// The mark is one bit for everyone: set, it takes the write bits of the owner, the group and the
// others; cleared, it gives the owner's back and no one else's. The other bits stay. Without /proc
// the entry is opened again for the change, for reading or else for writing: a file its owner may
// do neither with keeps its mark unless the owner is root, as for the change of any other mode.
TEST_F(Scratch, TheReadOnlyMarkTakesEveryWriteBitAndGivesTheOwnersBack) {
  struct Case {
    bool folder, read_only;
    mode_t before, after;
    bool opened_by_root_only;  // without /proc: the owner may neither read nor write it
  };
  const Case cases[] = {
      {false, true, 0666, 0444, false},  {false, true, 0620, 0400, false}, {false, true, 0775, 0555, false},
      {false, true, 0444, 0444, false},  {false, true, 0200, 0000, false}, {false, false, 0444, 0644, false},
      {false, false, 0440, 0640, false}, {false, false, 0404, 0604, false}, {false, false, 0000, 0200, true},
      {false, false, 0664, 0664, false}, {true, true, 0777, 0555, false},   {true, false, 0555, 0755, false},
  };
  for_each_user(root, [&](const UserFolders& f) {
    for (const DescriptorWay& way : kDescriptorWays) {
      DescriptorFolder taken(way.folder);
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(way.what) + ": " + (c.folder ? "folder " : "file ") + octal(c.before) +
                     (c.read_only ? " set" : " cleared"));
        const fs::path entry = f.own / "entry";
        fs::remove_all(entry);
        if (c.folder)
          fs::create_directory(entry);
        else
          std::ofstream(entry) << "x";
        ASSERT_EQ(::chmod(entry.c_str(), c.before), 0);
        const bool refused = way.reopens && c.opened_by_root_only && !running_as_root();
        EXPECT_EQ(set_read_only("entry", c.read_only), !refused);
        EXPECT_EQ(mode_of(entry), octal(refused ? c.before : c.after));
        EXPECT_EQ(file_info("entry").read_only, refused ? !c.read_only : c.read_only);
      }
    }
  });
}

// A file with another name (a hard link, such as one to a file outside the program folder) shares
// its mode with it: the mark of neither name changes unless it already is as asked.
TEST_F(Scratch, TheReadOnlyMarkOfAHardLinkLeavesBothNamesAsTheyWere) {
  struct Case {
    bool read_only;
    mode_t mode;
    bool result;
  };
  const Case cases[] = {{false, 0444, false}, {true, 0644, false}, {true, 0666, false}, {true, 0444, true}};
  for_each_user(root, [&](const UserFolders& f) {
    const fs::path other = f.outside / "system.conf", link = f.own / "first time.txt";
    for (const DescriptorWay& way : kDescriptorWays) {
      DescriptorFolder taken(way.folder);
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(way.what) + ": " + octal(c.mode) + (c.read_only ? " set" : " cleared"));
        fs::remove(link);
        fs::remove(other);
        std::ofstream(other) << "keep";
        ASSERT_EQ(::chmod(other.c_str(), c.mode), 0);
        fs::create_hard_link(other, link);
        EXPECT_EQ(set_read_only("first time.txt", c.read_only), c.result);
        for (const fs::path& name : {other, link}) EXPECT_EQ(mode_of(name), octal(c.mode)) << name;
      }
    }
  });
}

namespace {

// Sets one of the mark's hooks while it lives: SET is set_mark_look_hook (between its look and its
// change) or set_mark_reopen_hook (without /proc, between its count of names and its reopen).
template <void (*SET)(std::function<void()>)>
class MarkHook {
 public:
  explicit MarkHook(std::function<void()> hook) { SET(std::move(hook)); }
  ~MarkHook() { SET(nullptr); }
  MarkHook(const MarkHook&) = delete;
  MarkHook& operator=(const MarkHook&) = delete;
};
using MarkLookHook = MarkHook<set_mark_look_hook>;
using MarkReopenHook = MarkHook<set_mark_reopen_hook>;

}  // namespace

// Another program changes what stands at the name while the mark looks at it (the browser's Save
// over a read-only file, its mark cleared first): a hard link to an outside file taken away, the
// file looked at swapped for another, a folder on the way swapped for a link to the outside file's
// folder. The mark is refused, and no file changes its mode: not the outside one, not the one looked
// at, not the one put in its place.
TEST_F(Scratch, TheReadOnlyMarkOfANameSwappedWhileItLooksIsRefusedAndChangesNoFile) {
  for_each_user(root, [&](const UserFolders& f) {
    const fs::path other = f.outside / "first time.txt", folder = f.own / "docs", name = folder / "first time.txt",
                   aside = f.own / "aside", replacement = f.own / "new.txt";
    struct Case {
      const char* what;
      bool planted;  // the name is a hard link to the outside file, else a file of its own
      bool read_only;
      mode_t mode;  // of every file, the one put in the name's place too
      std::function<void()> swap;
    };
    const auto replace = [&] { fs::rename(replacement, name); };
    const Case cases[] = {
        {"an outside file's link removed", true, false, 0444, [&] { fs::remove(name); }},
        {"an outside file's link removed, set", true, true, 0644, [&] { fs::remove(name); }},
        {"an outside file's link replaced by another file", true, false, 0444, replace},
        {"the file replaced by another file", false, false, 0444, replace},
        {"the file moved aside for another file", false, false, 0444,
         [&] {
           fs::rename(name, aside);
           replace();
         }},
        {"an outside file's folder linked in place of the folder", true, false, 0444,
         [&] {
           fs::rename(folder, aside);
           fs::remove(aside / "first time.txt");
           fs::create_directory_symlink(f.outside, folder);  // a relative target counts from own
         }},
    };
    for (const DescriptorWay& way : kDescriptorWays) {
      DescriptorFolder taken(way.folder);
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(way.what) + ": " + c.what);
        fs::remove_all(folder);
        fs::remove_all(aside);
        fs::remove(replacement);
        fs::remove(other);
        fs::create_directory(folder);
        for (const fs::path& file : {c.planted ? other : name, replacement}) {
          std::ofstream(file) << "keep";
          ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        }
        if (c.planted) fs::create_hard_link(other, name);
        bool looked = false;
        MarkLookHook swapping([&] {
          looked = true;
          c.swap();
        });
        EXPECT_FALSE(set_read_only("docs\\first time.txt", c.read_only));
        EXPECT_TRUE(looked);
        for (const fs::path& file : {other, name, aside}) {
          struct stat st = {};
          if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            EXPECT_EQ(mode_of(file), octal(c.mode)) << file;
          }
        }
      }
    }
  });
}

// Without /proc, a file given a second name (a hard link from outside) between the mark's count of
// its names and its reopen for the change shares its mode with that name from then on: the mark is
// refused, and neither name changes its mode.
TEST_F(Scratch, WithoutProcAFileGivenASecondNameBeforeItsReopenKeepsItsMark) {
  const TempDir outside;
  const fs::path name = root / "entry", other = outside.path() / "entry";
  DescriptorFolder taken(kDescriptorWays[1].folder);
  for (const bool read_only : {true, false}) {
    SCOPED_TRACE(read_only ? "set" : "cleared");
    const mode_t mode = read_only ? 0644 : 0444;
    fs::remove(name);
    fs::remove(other);
    put("entry", "keep");
    ASSERT_EQ(::chmod(name.c_str(), mode), 0);
    bool linked = false;
    MarkReopenHook second_name([&] { linked = ::link(name.c_str(), other.c_str()) == 0; });
    EXPECT_FALSE(set_read_only("entry", read_only));
    EXPECT_TRUE(linked);
    EXPECT_EQ(mode_of(name), octal(mode));
    EXPECT_EQ(mode_of(other), octal(mode));
  }
}

// Without /proc, a file its owner may write but not read is marked through a descriptor opened for
// writing; once it may be neither read nor written, clearing the mark fails and it stays as it
// is. The calls run in a child as an ordinary user (root may open any file).
TEST_F(Scratch, WithoutProcAFileItsOwnerMayNotReadIsMarkedThroughAWriteDescriptor) {
  fs::create_directory(root / "open");
  ASSERT_EQ(::chmod(root.c_str(), 0711), 0);
  ASSERT_EQ(::chmod((root / "open").c_str(), 0777), 0);
  if (const std::string why = running_as_root() ? why_no_ordinary_user() : ""; !why.empty()) GTEST_SKIP() << why;
  const ChildResult r = run_in_child([] {
    if (running_as_root() && !give_up_root()) std::_Exit(3);
    const int fd = ::open("open/entry", O_WRONLY | O_CREAT | O_EXCL, 0200);
    if (fd < 0) std::_Exit(4);
    ::close(fd);
    ::chmod("open/entry", 0200);  // whatever the umask
    set_descriptor_folder("/nonexistent-descriptor-folder/");
    const bool set = set_read_only("open\\entry", true);
    std::fprintf(stderr, "set %d %s", int(set), mode_of("open/entry").c_str());
    const bool cleared = set_read_only("open\\entry", false);
    std::fprintf(stderr, ", cleared %d %s", int(cleared), mode_of("open/entry").c_str());
  });
  ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
  ASSERT_NE(r.code, 3) << "could not become an ordinary user";
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "set 1 0000, cleared 0 0000");
}

TEST_F(Scratch, AtomicWriteReplacesOrLeavesTheOldFileUntouched) {
  put("save.dat", "old contents");
  ASSERT_TRUE(write_file_atomic("save.dat", "new", 3));
  EXPECT_EQ(slurp(root / "save.dat"), "new");

  // Failures: a read-only file, a folder in the way, a missing folder.
  put("locked.dat", "keep me");
  ASSERT_TRUE(set_read_only("locked.dat", true));
  EXPECT_TRUE(file_info("locked.dat").read_only);
  EXPECT_FALSE(write_file_atomic("locked.dat", "lost", 4));
  EXPECT_EQ(slurp(root / "locked.dat"), "keep me");
  ASSERT_TRUE(set_read_only("locked.dat", false));
  EXPECT_FALSE(file_info("locked.dat").read_only);

  put("busy/inside.txt", "x");
  EXPECT_FALSE(write_file_atomic("busy", "lost", 4));
  EXPECT_TRUE(fs::is_directory(root / "busy"));
  EXPECT_FALSE(write_file_atomic("nowhere\\file.dat", "x", 1));

  // No temporary file is left behind by any of it.
  for (const auto& e : fs::directory_iterator(root))
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST_F(Scratch, AtomicWriteFailingMidwayLeavesOldFileAndNoTemporary) {
  // A folder the program may not write into: the temporary cannot be made.
  put("ro/save.dat", "old");
  fs::permissions(root / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  // The write runs in a child process; root writes into read-only folders, so
  // there the child first becomes an unprivileged user that owns the folders.
  if (const std::string why = running_as_root() ? why_no_ordinary_user() : ""; !why.empty()) GTEST_SKIP() << why;
  ChildResult r = run_in_child([&] {
    if (running_as_root()) {
      for (const fs::path& p : {root, root / "ro", root / "ro/save.dat"})
        if (::chown(p.c_str(), kOrdinaryUser, kOrdinaryGroup) != 0) std::_Exit(4);
      if (!give_up_root()) std::_Exit(3);
    }
    std::_Exit(write_file_atomic("ro\\save.dat", "new", 3) ? 1 : 0);
  });
  fs::permissions(root / "ro", fs::perms::owner_all);
  ASSERT_TRUE(r.exited) << r.err;
  if (r.code == 4) GTEST_SKIP() << "root cannot give user " << kOrdinaryUser << " its folders here";
  ASSERT_NE(r.code, 3) << "could not become an unprivileged user";
  EXPECT_EQ(r.code, 0) << "the write into a read-only folder was reported as done";
  EXPECT_EQ(slurp(root / "ro/save.dat"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "ro"), {}), 1);
}

TEST_F(Scratch, AtomicWriteCutShortByAFullDiskLeavesOldFileAndNoTemporary) {
  // A file-size limit makes the write fail part of the way, as a full disk would.
  put("save.dat", "old");
  std::vector<char> big(1 << 20, 'n');
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool ok = write_file_atomic("save.dat", big.data(), big.size());
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(slurp(root / "save.dat"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(root), {}), 1);
}

// The program's start ignores the file-size signal: past `ulimit -f` the save fails like a full
// disk, the old file stays whole and the process goes on to report it.
TEST_F(Scratch, AFileSizeLimitFailsTheSaveInsteadOfEndingTheProcess) {
  put("save.dat", "old");
  ChildResult r = run_in_child([] {
    signal(SIGXFSZ, SIG_DFL);
    crash_install_signal_handlers(CrashSignalReport{}, "");
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
    limit.rlim_cur = 4096;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
    std::vector<char> big(1 << 16, 'n');
    std::_Exit(write_file_atomic("save.dat", big.data(), big.size()) ? 1 : 0);
  });
  EXPECT_TRUE(r.exited) << "ended by signal " << r.signal;
  EXPECT_EQ(r.code, 0) << "the cut write was reported as done";
  EXPECT_EQ(slurp(root / "save.dat"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(root), {}), 1);
}

// Temporary files a save left when its process died before the rename go at the file's next
// save; nothing else that looks like them does.
TEST_F(Scratch, ASaveRemovesOnlyItsOwnLeftoverTemporaries) {
  put("save.dat", "old");
  const std::vector<std::string> leftovers = {".save.dat.a1B2c3", ".save.dat.ZZZZZZ"};
  const std::vector<std::string> others = {
      ".save.dat.abc",      // too short for the writer's six letters
      ".save.dat.a1B2c3x",  // too long
      ".save.dat.ab-c!d",   // not the writer's letters
      ".other.dat.a1B2c3",  // another file's
      "save.dat.a1B2c3",    // not hidden
      ".save.data.a1B2c3",  // another name that starts the same
      "sub/.save.dat.a1B2c3",  // beside another file of that name
  };
  for (const std::string& n : leftovers) put(n, "half");
  for (const std::string& n : others) put(n, "keep");
  fs::create_directory(root / ".save.dat.q1w2e3");  // a folder, not a temporary file
  ASSERT_TRUE(write_file_atomic("save.dat", "new", 3));
  EXPECT_EQ(slurp(root / "save.dat"), "new");
  for (const std::string& n : leftovers) EXPECT_FALSE(fs::exists(root / n)) << n;
  for (const std::string& n : others) EXPECT_EQ(slurp(root / n), "keep") << n;
  EXPECT_TRUE(fs::is_directory(root / ".save.dat.q1w2e3"));
}

// A temporary that a save holds locked belongs to a save still running (here a lock held by the
// test stands for another copy of the program): neither a save's sweep nor the start's removes it,
// and once its lock is gone it is a stale one like the others.
TEST_F(Scratch, AHeldTemporaryOutlivesEverySweepAndGoesOnceFree) {
  put(".save.dat.a1B2c3", "half");
  put(".save.dat.h3Ld00", "writing");
  put(".Ann.qpla.q1w2e3", "half");
  put(".Ann.QPLA.r4t5y6", "half");
  put(".Ann.qlev.q1w2e3", "level");
  const int fd = ::open((root / ".save.dat.h3Ld00").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  ASSERT_TRUE(write_file_atomic("save.dat", "new", 3));
  EXPECT_FALSE(fs::exists(root / ".save.dat.a1B2c3"));
  EXPECT_EQ(slurp(root / ".save.dat.h3Ld00"), "writing");
  remove_stale_temporaries(internal_root(), ".dat");
  EXPECT_EQ(slurp(root / ".save.dat.h3Ld00"), "writing");
  remove_stale_temporaries(internal_root(), ".qpla");  // the ending in any letter case
  EXPECT_FALSE(fs::exists(root / ".Ann.qpla.q1w2e3"));
  EXPECT_FALSE(fs::exists(root / ".Ann.QPLA.r4t5y6"));
  EXPECT_EQ(slurp(root / ".Ann.qlev.q1w2e3"), "level");
  ::close(fd);
  remove_stale_temporaries(internal_root(), ".dat");
  EXPECT_FALSE(fs::exists(root / ".save.dat.h3Ld00"));
  EXPECT_EQ(slurp(root / "save.dat"), "new");
}

// Two programs saving the same file over and over, each save sweeping the other's leftovers and
// one of them sweeping between its saves: no save loses its temporary to the other's sweep.
TEST_F(Scratch, TwoProgramsSavingTheSameFileNeverTakeEachOthersTemporary) {
  const std::string mine(200000, 'p'), theirs(200000, 'c');
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int failed = 0;
    for (int i = 0; i < 150; ++i) failed += !write_file_atomic("shared.dat", theirs.data(), theirs.size());
    ::_exit(failed > 0 ? 1 : 0);
  }
  int failed = 0, status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    failed += !write_file_atomic("shared.dat", mine.data(), mine.size());
    remove_stale_temporaries(internal_root(), "shared.dat");
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a save of the other program failed";
  EXPECT_EQ(failed, 0);
  const std::string last = slurp(root / "shared.dat");
  EXPECT_TRUE(last == mine || last == theirs);
  for (const auto& e : fs::directory_iterator(root))
    EXPECT_EQ(e.path().filename().string().rfind(".shared.dat.", 0), std::string::npos) << e.path();
}

// An exact spelling reaches only the entry spelled so, in every part: with "pics\photo.bmp"
// gone, "Pics\PHOTO.BMP" is never removed, renamed or changed in its place, whether the name or
// a folder on the way was spelled in other letter case.
TEST_F(Scratch, AnExactSpellingNeverReachesAnotherEntry) {
  const auto setup = [&] {
    fs::remove_all(root / "Pics");
    put("Pics/PHOTO.BMP", "other");
    fs::create_directory(root / "Pics/ALBUM");
  };
  struct Case {
    const char* what;
    std::function<bool(const std::string&, Spelling)> op;
    const char* exact;  // the spelling on disk
  } cases[] = {
      {"remove_file", [](const std::string& p, Spelling s) { return remove_file(p, s); }, "Pics\\PHOTO.BMP"},
      {"remove_dir", [](const std::string& p, Spelling s) { return remove_dir(p, s); }, "Pics\\ALBUM\\"},
      {"rename_path", [](const std::string& p, Spelling s) { return rename_path(p, "Pics\\new.bmp", s); },
       "Pics\\PHOTO.BMP"},
      {"set_read_only", [](const std::string& p, Spelling s) { return set_read_only(p, true, s); },
       "Pics\\PHOTO.BMP"},
      {"file_info", [](const std::string& p, Spelling s) { return file_info(p, s).exists; }, "Pics\\ALBUM"},
  };
  for (const Case& c : cases) {
    const std::string on_disk = c.exact, folder = on_disk.substr(0, 5), name = on_disk.substr(5);
    std::string lower_name = name;
    for (char& ch : lower_name) ch = char(std::tolower(uint8_t(ch)));
    for (const std::string& other : {"PICS\\" + name, folder + lower_name, "pics\\" + lower_name}) {
      const std::string what = std::string(c.what) + " " + other;
      setup();
      EXPECT_FALSE(c.op(other, Spelling::Exact)) << what;
      EXPECT_EQ(slurp(root / "Pics/PHOTO.BMP"), "other") << what;
      EXPECT_EQ(fs::status(root / "Pics/PHOTO.BMP").permissions() & fs::perms::owner_write, fs::perms::owner_write)
          << what;
      EXPECT_TRUE(fs::is_directory(root / "Pics/ALBUM")) << what;
      EXPECT_FALSE(fs::exists(root / "Pics/new.bmp")) << what;
      // Names a user typed still find the entry whatever the case.
      EXPECT_TRUE(c.op(other, Spelling::AnyCase)) << what;
    }
    setup();
    EXPECT_TRUE(c.op(on_disk, Spelling::Exact)) << c.what;
  }
}

// The disk's own spelling of a typed path: every part found by case, a missing part as written.
TEST_F(Scratch, DiskSpellingFollowsTheDisk) {
  put("Pics/Album/a.bmp", "x");
  const std::string r = internal_root();
  EXPECT_EQ(disk_spelling(r + "pics\\ALBUM\\A.BMP"), r + "Pics\\Album\\a.bmp");
  EXPECT_EQ(disk_spelling(r + "PICS\\album\\"), r + "Pics\\Album\\");
  EXPECT_EQ(disk_spelling(r + "pics\\gone\\A.BMP"), r + "Pics\\gone\\A.BMP");
  EXPECT_EQ(disk_spelling("pics\\album"), "Pics\\Album");  // from the working folder
}

TEST_F(Scratch, FoldersListCreateRenameRemove) {
  ASSERT_TRUE(make_dir("Levels"));
  EXPECT_FALSE(make_dir("levels"));  // already there, whatever the case
  put("Levels/b.qlev", "12345");
  put("Levels/A.qlev", "1");
  std::vector<DirEntry> list;
  ASSERT_TRUE(list_dir("LEVELS", list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "A.qlev");
  EXPECT_EQ(list[1].name, "b.qlev");
  EXPECT_EQ(list[1].size, 5u);
  EXPECT_FALSE(list[1].is_dir);

  FileInfo fi = file_info("levels\\B.QLEV");
  EXPECT_TRUE(fi.exists);
  EXPECT_EQ(fi.size, 5u);
  EXPECT_TRUE(file_info("levels").is_dir);
  EXPECT_FALSE(file_exists("levels\\c.qlev"));

  // Renaming never replaces another file; a change of case is allowed.
  EXPECT_FALSE(rename_path("levels\\a.qlev", "levels\\b.qlev"));
  EXPECT_TRUE(rename_path("levels\\a.qlev", "levels\\a.QLEV"));
  EXPECT_TRUE(fs::exists(root / "Levels/a.QLEV"));
  EXPECT_TRUE(rename_path("levels\\a.QLEV", "levels\\c.qlev"));
  EXPECT_TRUE(fs::exists(root / "Levels/c.qlev"));

  EXPECT_FALSE(remove_dir("levels"));  // not empty
  EXPECT_FALSE(remove_file("levels"));  // a folder is not a file
  EXPECT_TRUE(remove_file("levels\\c.qlev"));
  EXPECT_TRUE(remove_file("levels\\b.qlev"));
  EXPECT_TRUE(remove_dir("levels"));
  EXPECT_FALSE(list_dir("levels", list));
  EXPECT_GT(free_space("."), 0);
  EXPECT_GT(free_space("not\\yet\\there.dat"), 0);  // the volume of the folder above
  EXPECT_GT(free_space("\\"), 0);
}

// The free space is the disk's on the sdl backend (for a path not there yet, that of the nearest
// folder above it), and the null backend's fixed figure whatever the disk holds.
TEST_F(Scratch, FreeSpaceIsTheDisksOnTheSdlBackendAndFixedOnTheNullBackend) {
  for (const char* path : {".", "not\\yet\\there.dat", "\\"}) EXPECT_EQ(free_space(path), null::kFreeSpace) << path;
  const ChildResult r = run_in_child(
      [&] {
        if (!start_sdl_dummy_backend()) std::_Exit(2);
        // Other programs write meanwhile: within 64 MiB of what the disk said a moment before.
        const auto disks = [](const char* path, const fs::path& host) {
          const long long disk = static_cast<long long>(fs::space(host).available);
          const long long said = free_space(path);
          if (std::llabs(said - disk) < (64LL << 20)) return true;
          std::fprintf(stderr, "%s: %lld bytes free, the disk says %lld\n", path, said, disk);
          return false;
        };
        const bool all = disks(".", root) & disks("not\\yet\\there.dat", root) & disks("\\", "/");
        std::_Exit(all ? 0 : 3);
      },
      kProgramBounds);
  EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
}

TEST_F(Scratch, FileReadsWritesSeeksAndAppends) {
  File f;
  ASSERT_TRUE(f.open("bytes.bin", File::Write));
  EXPECT_EQ(f.write("abcdef", 6), 6);
  EXPECT_TRUE(f.seek(2));
  char buf[8] = {};
  EXPECT_EQ(f.read(buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "cde");
  EXPECT_EQ(f.tell(), 5);
  EXPECT_EQ(f.read(buf, 8), 1);  // a short read at the end
  EXPECT_EQ(f.read(buf, 8), 0);
  EXPECT_TRUE(f.flush());
  File moved = std::move(f);
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(moved.size(), 6);
  moved.close();
  ASSERT_TRUE(moved.open("BYTES.BIN", File::Append));
  EXPECT_EQ(moved.write("g", 1), 1);
  moved.close();
  EXPECT_EQ(slurp(root / "bytes.bin"), "abcdefg");
  EXPECT_FALSE(moved.open("nothere.bin", File::Read));
  EXPECT_FALSE(moved.open(".", File::Read));  // folders are not files
  EXPECT_EQ(moved.read(buf, 1), -1);
}

// A pipe, a device or a folder is no file: every open of one is refused at once and a whole-file read
// of one fails (a pipe's open waits for a writer; a device may never end, its read filling the memory).
// Each case runs in a child that an alarm ends, so that an open or a read that waits fails at once.
TEST_F(Scratch, OnlyRegularFilesAreOpened) {
  ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", root / "zeros");
  fs::create_directory(root / "folder");
  put("file", "bytes");
  struct Case {
    const char* path;
    const char* seen;
  };
  const Case cases[] = {
      {"pipe", "not read, refused, refused, refused, refused"},
      {"zeros", "not read, refused, refused, refused, refused"},
      {"\\dev\\zero", "not read, refused, refused, refused, refused"},
      {"folder", "not read, refused, refused, refused, refused"},
      {"file", "read 5, opened, opened, opened, opened"},
  };
  for (const Case& c : cases) {
    const ChildResult r = run_in_child([&] {
      std::vector<uint8_t> bytes;
      std::string seen = read_file(c.path, bytes, kAnySize) ? "read " + std::to_string(bytes.size()) : "not read";
      // Write last: it empties the file.
      for (File::Mode mode : {File::Read, File::ReadWrite, File::Append, File::Write}) {
        File f;
        seen += f.open(c.path, mode) ? ", opened" : ", refused";
      }
      std::fprintf(stderr, "%s", seen.c_str());
    }, ChildBounds{5, kHangSeconds});
    EXPECT_TRUE(r.exited) << c.path << " ended by signal " << r.signal;
    EXPECT_EQ(r.err, c.seen) << c.path;
  }
}

TEST_F(Scratch, ProgramWorkingAndSpecialFolders) {
  setenv("BRELLIES_HOME", root.c_str(), 1);
  EXPECT_EQ(program_folder(), internal_root());
  unsetenv("BRELLIES_HOME");
  std::string exe = program_folder();
  EXPECT_EQ(exe.back(), '\\');
  EXPECT_EQ(exe, from_host_path(fs::canonical(fs::path(BRELLIES_BINARY_DIR) / "tests").string()) + "\\");

  EXPECT_EQ(working_folder(), internal_root());
  ASSERT_TRUE(make_dir("sub"));
  ASSERT_TRUE(set_working_folder("SUB"));
  EXPECT_EQ(working_folder(), internal_root() + "sub\\");
  ASSERT_TRUE(set_working_folder(internal_root()));

  // XDG folders: from user-dirs.dirs, $HOME otherwise.
  std::string old_home = getenv("HOME") ? getenv("HOME") : "";
  const char* old_config = getenv("XDG_CONFIG_HOME");
  std::string saved_config = old_config ? old_config : "";
  setenv("HOME", root.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(special_folder(SpecialFolder::Desktop), internal_root());
  EXPECT_EQ(special_folder(SpecialFolder::Home), internal_root());
  put(".config/user-dirs.dirs",
      "# comment\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  EXPECT_EQ(special_folder(SpecialFolder::Desktop), internal_root() + "Bureau\\");
  EXPECT_EQ(special_folder(SpecialFolder::Documents), "\\srv\\docs\\");
  EXPECT_EQ(special_folder(SpecialFolder::Pictures), internal_root());
  auto vols = volumes();
  ASSERT_GE(vols.size(), 2u);
  EXPECT_EQ(vols[0], "\\");
  EXPECT_EQ(vols[1], internal_root());
  setenv("HOME", old_home.c_str(), 1);
  if (old_config) setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
}

// A user-dirs file that is no file, or one far larger than any list of folders, names no folder:
// the special folders are $HOME at once (a pipe's open waits for a writer; /dev/zero, or a huge
// file of zeros, is one line without end that fills the memory; /dev/urandom never ends). Each
// case runs in a child that an alarm ends and whose memory is bounded, so that a wait or a runaway
// read fails at once; a read that takes far more memory than a list of folders needs is reported.
TEST_F(Scratch, UserDirsFileThatIsNoListNamesNoFolder) {
  fs::create_directories(root / "cfg");
  ASSERT_EQ(::mkfifo((root / "cfg" / "pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", root / "cfg" / "zeros");
  fs::create_symlink("/dev/urandom", root / "cfg" / "random");
  fs::create_symlink("loop", root / "cfg" / "loop");
  fs::create_directories(root / "cfg" / "folder");
  put("cfg/huge", "XDG_PICTURES_DIR=\"$HOME/Pictures");  // no line end, then 4 GiB of zeros
  fs::resize_file(root / "cfg" / "huge", uint64_t(4) << 30);
  for (const char* name : {"pipe", "zeros", "random", "loop", "folder", "huge"}) {
    const ChildResult r = run_in_child([&] {
      if (!limit_data_growth(size_t(256) << 20)) std::_Exit(3);
      ::setenv("HOME", root.c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
      fs::rename(root / "cfg" / name, root / "cfg" / "user-dirs.dirs");
      struct rusage before = {}, after = {};
      ::getrusage(RUSAGE_SELF, &before);
      std::string seen;
      for (SpecialFolder f : {SpecialFolder::Desktop, SpecialFolder::Documents, SpecialFolder::Pictures})
        seen += special_folder(f) == internal_root() ? "home " : "other ";
      ::getrusage(RUSAGE_SELF, &after);
      const long grown_mib = (after.ru_maxrss - before.ru_maxrss) >> 10;  // ru_maxrss is in KiB
      if (grown_mib > 64) seen += "after taking " + std::to_string(grown_mib) + " MiB";
      fs::rename(root / "cfg" / "user-dirs.dirs", root / "cfg" / name);
      std::fprintf(stderr, "%s", seen.c_str());
    }, ChildBounds{5, kHangSeconds});
    EXPECT_TRUE(r.exited) << name << ": " << how_it_ended(r);
    EXPECT_EQ(r.err, "home home home ") << name;
  }
}

TEST_F(Scratch, ArgumentsBecomeInternalPathsButSwitchesStay) {
  put("my level.qlev", "x");
  std::string path = (root / "my level.qlev").string();
  std::string word = "caf\xc3\xa9";
  char* argv[] = {(char*)"brellies", (char*)"/fullscreen", path.data(), word.data(), nullptr};
  set_arguments(4, argv);
  ASSERT_EQ(arguments().size(), 3u);
  EXPECT_EQ(arguments()[0], "/fullscreen");
  EXPECT_EQ(arguments()[1], internal_root() + "my level.qlev");
  EXPECT_EQ(arguments()[2], "caf\xe9");
}

}  // namespace
