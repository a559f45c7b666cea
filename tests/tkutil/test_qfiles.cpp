/*
 * Checks the helpers that split, cut, case-map and join names, and those that find, make and
 * remove files and folders. The text tests are plain tables without set-up. The others run on a
 * small real tree under /tmp: calls name it in the toolkit's backslash form, while results are
 * checked on the host's own path. The read-only tests put a scripted answer in place of the
 * message window and read back the attributes the helpers leave in MYATTRIBUTES.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "quelso2/qfiles.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/null_backend.h"

namespace fs = std::filesystem;

// Backslash, slash and colon all end the path, which keeps its delimiter. The extension runs from
// the last dot of the name alone, so "dir.d\file" has none, while ".profile" is all extension.
TEST(NameSplitting, TakesNamesApartAtTheLastDelimiter) {
  struct Case { const char* in; const char* path; const char* name; const char* ext; const char* only; };
  const Case cases[] = {
      {"C:\\dir\\file.txt", "C:\\dir\\", "file.txt", ".txt", "file"},
      {"archive.tar.gz", "", "archive.tar.gz", ".gz", "archive.tar"},
      {"dir.d\\file", "dir.d\\", "file", "", "file"},
      {".profile", "", ".profile", ".profile", ""},
      {"name.", "", "name.", ".", "name"},
      {"C:name.bmp", "C:", "name.bmp", ".bmp", "name"},
      {"a/b.c", "a/", "b.c", ".c", "b"},
      {"folder\\", "folder\\", "", "", ""},
      {"x:", "x:", "", "", ""},
      {"plain", "", "plain", "", "plain"},
      {"", "", "", "", ""},
  };
  // In every row path and name together give back the input, and the bare name and extension give
  // back the name.
  for (const auto& c : cases) {
    EXPECT_EQ(EXTRACTFILEPATH(c.in), c.path) << c.in;
    EXPECT_EQ(EXTRACTFILENAME(c.in), c.name) << c.in;
    EXPECT_EQ(EXTRACTFILEEXT(c.in), c.ext) << c.in;
    EXPECT_EQ(EXTRACTFILENAMEONLY(c.in), c.only) << c.in;
  }
}

TEST(TextCuts, LeftAndRightCountFromTheirEnds) {
  struct Case { const char* s; MZINTEGER n; const char* left; const char* right; };
  // A count past the length gives the whole text, and zero or a negative count gives nothing: 9 of
  // "hello" is "hello", -3 is empty.
  const Case cases[] = {
      {"hello", 2, "he", "lo"},   {"hello", 5, "hello", "hello"}, {"hello", 9, "hello", "hello"},
      {"hello", 0, "", ""},       {"hello", -3, "", ""},          {"", 4, "", ""},
      {"ab", 4, "ab", "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LEFTSTR(c.s, c.n), c.left) << c.s << " " << c.n;
    EXPECT_EQ(RIGHTSTR(c.s, c.n), c.right) << c.s << " " << c.n;
  }
  // The longest text a string holds. A count cut to one byte would turn 1000 into 232 and lose 23
  // characters.
  MZSTRING full(std::string(255, 'x'));
  EXPECT_EQ(RIGHTSTR(full, 1000).size(), 255u);
}

TEST(CaseTables, EveryCodeMapsByTheFixedTables) {
  // The expected tables start with every code mapping to itself, so only the letters set below
  // change.
  uint8_t upper[256], lower[256];
  for (int c = 0; c < 256; ++c) upper[c] = lower[c] = uint8_t(c);
  for (int c = 'a'; c <= 'z'; ++c) upper[c] = uint8_t(c - 32);
  // Capitals lie 32 below their small letters here too. 0xF7 is left out because it is the
  // division sign, and 32 below it is the multiplication sign 0xD7.
  for (int c = 0xE0; c <= 0xFE; ++c)
    if (c != 0xF7) upper[c] = uint8_t(c - 32);
  // Subtracting 32 would give 0xDF, the sharp s, so this letter loses its accent and becomes a
  // plain Y.
  upper[0xFF] = 'Y';
  for (int c = 'A'; c <= 'Z'; ++c) lower[c] = uint8_t(c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) lower[c] = uint8_t(c + 32);

  std::string all;
  // Code c lands at index c - 1. Code 0 is left for a separate check, since all 256 codes would
  // not fit in one string.
  for (int c = 1; c < 256; ++c) all += char(c);  // 255 codes: 1..255 in one text
  MZSTRING up = ANSIUPPERCASE(all), low = ANSILOWERCASE(all);
  ASSERT_EQ(up.size(), 255u);
  for (int c = 1; c < 256; ++c) {
    EXPECT_EQ(uint8_t(up[size_t(c - 1)]), upper[c]) << std::hex << c;
    EXPECT_EQ(uint8_t(low[size_t(c - 1)]), lower[c]) << std::hex << c;
  }
  // Code 0 inside a text.
  EXPECT_EQ(ANSIUPPERCASE(std::string("\0a", 2)), std::string("\0A", 2));
  EXPECT_EQ(ANSILOWERCASE(std::string("\0A", 2)), std::string("\0a", 2));
  // The exceptions the tables keep: sharp s, division and multiplication signs.
  EXPECT_EQ(ANSIUPPERCASE("\xDF\xF7\xFF"), "\xDF\xF7Y");
  EXPECT_EQ(ANSILOWERCASE("\xD7\xDE"), "\xD7\xFE");
}

TEST(SmallTexts, PluralAndDistance) {
  EXPECT_EQ(PLURILIZE(1), "");
  // Only exactly 1 is singular; zero and negative numbers take the "s".
  for (MZINTEGER n : {0, 2, -1, 100}) EXPECT_EQ(PLURILIZE(n), "s") << n;
  // A distance equal to the limit is not further apart. The three values are exact in binary, so
  // rounding cannot blur the comparison.
  EXPECT_FALSE(FURTHERAPART(1.0, 1.5, 0.5));
  EXPECT_TRUE(FURTHERAPART(1.0, 1.5001, 0.5));
  // The first value is the larger one, so the distance has to be taken without its sign: 4 is more
  // than 3.9.
  EXPECT_TRUE(FURTHERAPART(2.0, -2.0, 3.9));
}

// A temporary folder tree with mixed-case names:
//   Data\Levels\A.txt, Data\Levels\a_2.txt, Data\Empty\, ReadMe.TXT
class FileTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_null_backend());
    quelso2_reset();
    // mkdtemp writes the folder's final name over the X's, so this must be a writable array and
    // not a pointer to the literal.
    char tmpl[] = "/tmp/tkutil_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    host_ = tmpl;
    fs::create_directories(host_ / "Data" / "Levels");
    fs::create_directories(host_ / "Data" / "Empty");
    write(host_ / "Data" / "Levels" / "A.txt");
    write(host_ / "Data" / "Levels" / "a_2.txt");
    write(host_ / "ReadMe.TXT");
    // Ends in a backslash, so in() can append a relative name directly.
    root_ = platform::from_host_path(host_.string()) + "\\";
    old_cwd_ = fs::current_path();
  }
  void TearDown() override {
    // A test may have moved the process into the tree, so it goes back to the old folder before
    // the tree is removed.
    fs::current_path(old_cwd_);
    // With an error code these calls do not throw, so clean-up also gets through when a test has
    // already removed something.
    std::error_code ec;
    fs::permissions(host_ / "ReadMe.TXT", fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(host_, ec);
  }
  static void write(const fs::path& p) { std::ofstream(p) << "x"; }
  MZSTRING in(const std::string& rel) const { return MZSTRING(root_ + rel); }

  fs::path host_, old_cwd_;
  std::string root_;
};

TEST_F(FileTree, ExistenceCountsFilesFoldersAndWildcards) {
  struct Case { const char* rel; bool exists; };
  // Case is ignored in exact names and patterns alike. Wildcards work in the last part only:
  // "Data\*\A.txt" finds nothing, although Levels holds that file.
  const Case cases[] = {
      {"Data\\Levels\\A.txt", true},   {"data\\levels\\a.TXT", true},  {"Data\\Empty", true},
      {"Data\\Levels\\*.txt", true},   {"Data\\Levels\\*.TXT", true},  {"Data\\Levels\\?_2.txt", true},
      {"Data\\Levels\\*.bmp", false},  {"Data\\*\\A.txt", false},      {"Data\\Levels\\B.txt", false},
      {"Nothing\\A.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FILEEXISTS(in(c.rel)), c.exists) << c.rel;
  EXPECT_FALSE(FILEEXISTS(""));
}

TEST_F(FileTree, LongNameIsTheStoredName) {
  // The result is the name as stored on disk, without its folder and whatever case was asked for.
  // A pattern yields the name it matches, and no match yields an empty text.
  EXPECT_EQ(GETLONGFILENAME(in("data\\levels\\a.txt")), "A.txt");
  EXPECT_EQ(GETLONGFILENAME(in("Data\\Levels\\A.txt")), "A.txt");
  EXPECT_EQ(GETLONGFILENAME(in("readme.txt")), "ReadMe.TXT");
  EXPECT_EQ(GETLONGFILENAME(in("Data\\Levels\\*_2*")), "a_2.txt");
  EXPECT_EQ(GETLONGFILENAME(in("Data\\Levels\\none.txt")), "");
  EXPECT_EQ(GETLONGFILENAME(""), "");
}

TEST_F(FileTree, UniqueNamesSkipTakenOnesAndRefuseCutPaths) {
  MZSTRING dir = in("Data\\Levels\\");
  // The plain name is tried first and the numbers start at 2: a.txt and a_2.txt are taken, which
  // leaves a_3.txt.
  EXPECT_EQ(GETUNIQUEFILENAME(dir, "a", ".txt"), "a_3.txt");  // A.txt counts as a.txt
  EXPECT_EQ(GETUNIQUEFILENAME(dir, "b", ".txt"), "b.txt");
  EXPECT_EQ(GETUNIQUEFILENAME(dir, "A", ""), "A");
  // A folder name that leaves no room for the whole name gives no name at all.
  MZSTRING deep(std::string(250, 'q') + "\\");
  EXPECT_EQ(GETUNIQUEFILENAME(deep, "abcdef", ".txt"), "");
}

TEST(JoinPath, JoinsWhatFitsInOneStringAndLeavesThePathOtherwise) {
  // The limit is 255 characters in total: 200 + 55 joins and 200 + 56 does not.
  struct Case {
    size_t dir, name;
    bool joins;
  } cases[] = {{0, 0, true}, {0, 255, true}, {255, 0, true}, {200, 55, true},
               {200, 56, false}, {1, 255, false}, {255, 1, false}, {255, 255, false}};
  for (const Case& c : cases) {
    const MZSTRING dir(std::string(c.dir, 'd')), name(std::string(c.name, 'n'));
    // A known text beforehand shows that a refused join leaves the caller's path untouched.
    MZSTRING path("before");
    EXPECT_EQ(join_path(dir, name, path), c.joins) << c.dir << " + " << c.name;
    EXPECT_EQ(path.str(), c.joins ? std::string(c.dir, 'd') + std::string(c.name, 'n') : "before")
        << c.dir << " + " << c.name;
  }
}

TEST_F(FileTree, FoldersAreMadeAndRemovedOneLevelAtATime) {
  EXPECT_TRUE(CREATEDIR(in("New")));
  EXPECT_TRUE(fs::is_directory(host_ / "New"));
  // A missing parent is not made along the way, unlike with QCREATEDIRECTORY.
  EXPECT_FALSE(CREATEDIR(in("Missing\\Child")));
  EXPECT_FALSE(CREATEDIR(""));
  EXPECT_FALSE(REMOVEDIR(in("Data\\Levels")));  // not empty
  EXPECT_TRUE(fs::exists(host_ / "Data" / "Levels" / "A.txt"));
  EXPECT_TRUE(REMOVEDIR(in("Data\\Empty")));
  EXPECT_FALSE(fs::exists(host_ / "Data" / "Empty"));
  EXPECT_FALSE(REMOVEDIR(in("ReadMe.TXT")));  // a file is no folder
  EXPECT_TRUE(fs::exists(host_ / "ReadMe.TXT"));
}

TEST_F(FileTree, DeleteRemovesFilesOnly) {
  EXPECT_FALSE(DELETEFILE(in("Data\\Levels\\missing.txt")));
  EXPECT_FALSE(DELETEFILE(in("Data\\Empty")));
  EXPECT_TRUE(fs::is_directory(host_ / "Data" / "Empty"));
  EXPECT_TRUE(DELETEFILE(in("data\\levels\\a.txt")));
  EXPECT_FALSE(fs::exists(host_ / "Data" / "Levels" / "A.txt"));
}

TEST_F(FileTree, CurrentFolderResolvesRelativeNames) {
  // Everything after this depends on the move, so a failure ends the test here. TearDown moves the
  // process back.
  ASSERT_TRUE(SETCURRENTDIR(in("Data")));
  EXPECT_TRUE(FILEEXISTS("Levels\\A.txt"));
  EXPECT_TRUE(FILEEXISTS("Levels\\*.txt"));
  EXPECT_FALSE(SETCURRENTDIR(in("Nothing")));
}

// Takes the write permission from ReadMe.TXT and replaces the message window with a function that
// logs the question and returns answer_.
class ReadOnlyFile : public FileTree {
 protected:
  void SetUp() override {
    FileTree::SetUp();
    name_ = in("ReadMe.TXT");
    fs::permissions(host_ / "ReadMe.TXT", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Makes sure the platform sees the file as read-only; otherwise the tests below would pass or
    // fail for the wrong reason.
    ASSERT_TRUE(platform::file_info(name_.view()).read_only);
  }
  // Static, because the hook is a plain function without an object to read the answer from.
  static MZINTEGER answer_;
  static MZINTEGER answering(MZINTEGER WX, MZINTEGER WY, const MZSTRING& WS, const MZSTRING& WS1,
                             const MZSTRING& WS2, const MZSTRING& WS3, const MZSTRING& WS4) {
    EXPECT_EQ(WX, -3);
    EXPECT_EQ(WY, -1);
    // The bars keep the five pieces apart, so a test can check which piece holds which text.
    message_window_log().push_back(WS.str() + "|" + WS1.str() + "|" + WS2.str() + "|" + WS3.str() + "|" + WS4.str());
    return answer_;
  }
  bool read_only() const { return platform::file_info(name_.view()).read_only; }
  MZSTRING name_;
};
MZINTEGER ReadOnlyFile::answer_ = 1;

TEST_F(ReadOnlyFile, QuestionOkClearsTheBitAndLetsTheCallerGoOn) {
  QMESSAGEWND5P = answering;
  // 1 is the OK button. CHECKFORREADONLY returns true when the caller must stop, so false here
  // means the file may now be overwritten.
  answer_ = 1;
  EXPECT_FALSE(CHECKFORREADONLY(name_, "File", "overwrite"));
  EXPECT_FALSE(read_only());
  EXPECT_EQ(MYATTRIBUTES & FILE_ATTR_READONLY, 0);
  ASSERT_EQ(message_window_log().size(), 1u);
  EXPECT_EQ(message_window_log()[0], "/hError. Read-Only File|/nThe file:/n/n|" + name_.str() +
                                         "|/n/nIs marked read-only. Would you still like to overwrite it.|"
                                         "/b&OK/b&Cancel#\x1b");
}

TEST_F(ReadOnlyFile, CancelOrCloseKeepsTheFile) {
  QMESSAGEWND5P = answering;
  // 2 is the Cancel button and 999 the window closed without a choice; both must count as a
  // refusal.
  for (MZINTEGER a : {2, 999}) {
    answer_ = a;
    EXPECT_TRUE(CHECKFORREADONLY(name_, "File", "overwrite")) << a;
    EXPECT_TRUE(read_only()) << a;
    EXPECT_EQ(MYATTRIBUTES & FILE_ATTR_READONLY, FILE_ATTR_READONLY);
  }
}

TEST_F(ReadOnlyFile, WritableOrMissingFilesAreNotAsked) {
  QMESSAGEWND5P = answering;
  EXPECT_FALSE(CHECKFORREADONLY(in("Data\\Levels\\A.txt"), "File", "overwrite"));
  EXPECT_EQ(MYATTRIBUTES, FILE_ATTR_ARCHIVE);
  EXPECT_FALSE(CHECKFORREADONLY(in("none.txt"), "File", "overwrite"));
  // -1 marks a file without attributes. It has every bit set, so a test of the read-only bit alone
  // would take a missing file for a read-only one.
  EXPECT_EQ(MYATTRIBUTES, -1);
  EXPECT_TRUE(message_window_log().empty());
}

TEST_F(ReadOnlyFile, MakeNotReadOnlyKeepsOtherFilesAlone) {
  EXPECT_TRUE(MAKENOTREADONLY(in("Data\\Levels\\A.txt")));
  EXPECT_EQ(MYATTRIBUTES, FILE_ATTR_ARCHIVE);
  // A missing file counts as success, since there is no bit to clear.
  EXPECT_TRUE(MAKENOTREADONLY(in("none.txt")));
  EXPECT_EQ(MYATTRIBUTES, -1);
  EXPECT_TRUE(MAKENOTREADONLY(name_));
  EXPECT_FALSE(read_only());
  // The attributes are those after the change, without the read-only bit.
  EXPECT_EQ(MYATTRIBUTES, FILE_ATTR_ARCHIVE);
}

// An immutable file keeps its read-only bit even for the superuser: the
// failure must be reported, not passed off as success.
TEST_F(ReadOnlyFile, BitThatCannotBeClearedIsReported) {
  std::string host = (host_ / "ReadMe.TXT").string();
  // The descriptor stays open to the end, because the same one is needed to take the immutable
  // flag off again.
  int fd = ::open(host.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  // The flags are read first and written back with one bit added, so the file's other flags
  // survive. The comma sets the bit just before the second call, which runs only if the read
  // worked.
  bool immutable = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                   (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  // Setting the flag takes privileges and a file system that supports it, so the test also tries a
  // chmod: if that succeeds the bit would not stick, and the case is skipped.
  if (!immutable || ::chmod(host.c_str(), 0644) == 0) {
    if (immutable) {
      // The flag has to go before the skip as well, or TearDown could not delete the file.
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
    GTEST_SKIP() << "no way to make a read-only bit stick here";
  }
  QMESSAGEWND5P = answering;
  answer_ = 1;
  // Both results are kept and checked only after the flag is off, so no failed check can leave an
  // immutable file behind.
  bool cleared = MAKENOTREADONLY(name_);
  bool stop = CHECKFORREADONLY(name_, "File", "overwrite");
  flags &= ~FS_IMMUTABLE_FL;
  ioctl(fd, FS_IOC_SETFLAGS, &flags);
  ::close(fd);
  EXPECT_FALSE(cleared);
  EXPECT_TRUE(stop);
  // The question comes first and the failure notice second, so MAKENOTREADONLY on its own reports
  // only through its result.
  ASSERT_EQ(message_window_log().size(), 2u);
  EXPECT_NE(message_window_log()[1].find("could not be removed"), std::string::npos);
}
