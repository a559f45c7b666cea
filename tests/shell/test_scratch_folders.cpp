// The tests' scratch folders: a temporary folder's end never reaches outside it through a link, and
// rows run for each user run as root and as the ordinary user and only that, in folders that user
// reaches whatever the mode of the system's temporary folder, their failed checks failing the case.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

mode_t mode_of(const fs::path& p) {
  struct stat st = {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A temporary folder that holds links to folders outside it, one of them read-only, as the program
// fixtures link the build's fonts, a link to a read-only file outside, a link to nothing and a
// pipe: its end removes all it holds and leaves what is outside and its files as they were.
TEST(TempDirEnd, ALinkToAFolderOutsideLeavesThatFolderAsItWas) {
  const TempDir outside;
  const fs::path shared = outside.path() / "fonts", open = outside.path() / "sounds",
                 file = outside.path() / "acfg.cfg";
  fs::create_directories(shared / "inner");
  fs::create_directory(open);
  std::ofstream(shared / "inner" / "font.ttf") << "glyphs";
  std::ofstream(file) << "settings";
  ASSERT_EQ(::chmod((shared / "inner").c_str(), 0555), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(open.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  fs::path gone;
  {
    const TempDir dir;
    gone = dir.path();
    fs::create_directory_symlink(shared, dir.path() / "fonts");
    fs::create_directory(dir.path() / "data");
    fs::create_directory_symlink(open, dir.path() / "data" / "sounds");
    fs::create_symlink(file, dir.path() / "data" / "acfg.cfg");
    fs::create_symlink(outside.path() / "nothing", dir.path() / "data" / "nothing");
    ASSERT_EQ(::mkfifo((dir.path() / "data" / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "locked");
    ASSERT_EQ(::chmod((dir.path() / "locked").c_str(), 0500), 0);  // its own: opened to be removed
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(gone))) << gone << " was left";
  EXPECT_EQ(mode_of(shared), 0555u);
  EXPECT_EQ(mode_of(shared / "inner"), 0555u);
  EXPECT_EQ(mode_of(open), 0700u);
  EXPECT_EQ(mode_of(file), 0444u);
  EXPECT_FALSE(fs::exists(outside.path() / "nothing"));
  std::ifstream font(shared / "inner" / "font.ttf");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(font), {}), "glyphs");
  ::chmod(shared.c_str(), 0755);
  ::chmod((shared / "inner").c_str(), 0755);
}

// Sets TMPDIR while it lives (unset with none), and gives the old value back.
class TmpdirScope {
 public:
  explicit TmpdirScope(const char* value) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    if (value)
      ::setenv("TMPDIR", value, 1);
    else
      ::unsetenv("TMPDIR");
  }
  ~TmpdirScope() {
    if (old_)
      ::setenv("TMPDIR", old_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }
  TmpdirScope(const TmpdirScope&) = delete;
  TmpdirScope& operator=(const TmpdirScope&) = delete;

 private:
  std::optional<std::string> old_;
};

// Enters FOLDER while it lives.
class CurrentFolder {
 public:
  explicit CurrentFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
  ~CurrentFolder() { fs::current_path(old_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  fs::path old_;
};

// What each run of the rows saw, a line each: its user, and whether it made a file in its folder by
// a name relative to the current folder, one in its outside folder, and a hard link from one to the
// other.
std::vector<std::string> runs_of_rows(const fs::path& folder) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {"no pipe"};
  for_each_user(folder, [&](const UserFolders& f) {
    std::ofstream("here.txt") << "x";
    std::ofstream(f.outside / "outside.txt") << "y";
    std::error_code ec;
    fs::create_hard_link(f.outside / "outside.txt", f.own / "linked.txt", ec);
    const std::string line = std::to_string(::geteuid()) + (fs::exists(f.own / "here.txt") ? " made here" : " -") +
                             (fs::exists(f.outside / "outside.txt") ? ", outside" : ", -") +
                             (ec ? ", " + ec.message() : ", linked") + "\n";
    EXPECT_EQ(::write(fds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    fs::remove(f.own / "here.txt");
    fs::remove(f.own / "linked.txt");
  });
  ::close(fds[1]);
  std::string all;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) all.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(all.substr(at, end - at));
  return lines;
}

// The rows run once as the user running the tests and, where that is root, once more as the
// ordinary user, each in folders it can work in, under a system temporary folder of any mode: one
// of 0700 (as mktemp -d makes), of 0755 that only root may write, or the system's own.
// Where root cannot become that user or give it its folders, the case is skipped, saying why, and
// only root's run is seen.
TEST(ForEachUser, RunsTheRowsAsEachUserInFoldersItReaches) {
  const std::string mine = std::to_string(::geteuid()) + " made here, outside, linked",
                    ordinary = std::to_string(kOrdinaryUser) + " made here, outside, linked";
  const TempDir bases;
  for (const mode_t mode : {0700, 0755, 0}) {
    char name[64];
    std::snprintf(name, sizeof name, mode ? "a temporary folder of mode %04o" : "the system's temporary folder",
                  unsigned(mode));
    SCOPED_TRACE(name);
    const fs::path base = bases.path() / std::to_string(mode);
    if (mode) {
      fs::create_directory(base);
      ASSERT_EQ(::chmod(base.c_str(), mode), 0);
    }
    const TmpdirScope tmpdir(mode ? base.c_str() : nullptr);
    const TempDir folder;
    const CurrentFolder entered(folder.path());
    const std::vector<std::string> seen = runs_of_rows(folder.path());
    if (running_as_root() && !IsSkipped()) {
      EXPECT_EQ(seen, (std::vector<std::string>{mine, ordinary}));
    } else {
      EXPECT_EQ(seen, std::vector<std::string>{mine});
    }
  }
}

// What goes wrong in the ordinary user's run alone fails the case, under the trace of that run: a
// failed check, an exception.
TEST(ForEachUser, AFaultInTheOrdinaryUsersRunFailsTheCase) {
  if (!running_as_root()) GTEST_SKIP() << "the rows run as this user only";
  if (const std::string why = why_no_ordinary_user(); !why.empty()) GTEST_SKIP() << why;
  struct Case {
    const char* what;
    void (*row)();  // at fault where it runs as anyone but root
    const char* words;
  };
  const Case cases[] = {
      {"a failed check", [] { EXPECT_EQ(::geteuid(), 0u) << "not root here"; }, "not root here"},
      {"an exception",
       [] {
         if (::geteuid() != 0) throw std::runtime_error("thrown as another user");
       },
       "thrown as another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir folder;
    const CurrentFolder entered(folder.path());
    ::testing::TestPartResultArray added;
    {
      const ::testing::ScopedFakeTestPartResultReporter catching(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &added);
      for_each_user(folder.path(), [&](const UserFolders&) { c.row(); });
    }
    if (added.size() == 1 && added.GetTestPartResult(0).skipped())
      GTEST_SKIP() << added.GetTestPartResult(0).message();  // the ordinary user's run could not be had
    ASSERT_GE(added.size(), 1) << "the ordinary user's fault was lost";
    std::string all;
    for (int i = 0; i < added.size(); ++i) all += std::string(added.GetTestPartResult(i).message()) + "\n";
    EXPECT_NE(all.find(c.words), std::string::npos) << all;
    EXPECT_NE(all.find("as an ordinary user (root given up)"), std::string::npos) << all;
  }
}

}  // namespace
