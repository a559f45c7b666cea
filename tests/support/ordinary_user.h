// Rows whose results hang on the user's rights (what a file's mode lets its owner do), run as the
// user running the tests and, where that is root (as CI runs them, where every permission check
// passes), again as an ordinary user: what an owner who is not root may do is tried either way.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/fsuid.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

// The ordinary user a process that runs as root becomes: nobody, of the group nogroup.
inline constexpr uid_t kOrdinaryUser = 65534;
inline constexpr gid_t kOrdinaryGroup = 65534;
static_assert(kOrdinaryUser != 0 && kOrdinaryGroup != 0, "the ordinary user is not root");

inline bool running_as_root() { return ::geteuid() == 0; }

// Gives up root for good: no other groups, then the ordinary user's group and user as the real,
// effective and saved ids. False where any of it fails.
inline bool give_up_root() {
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kOrdinaryGroup, kOrdinaryGroup, kOrdinaryGroup) == 0 &&
         ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0 && ::geteuid() == kOrdinaryUser &&
         ::getegid() == kOrdinaryGroup;
}

// Whether this process runs as the ordinary user and nothing else: each of its user and group ids
// is the ordinary user's, it has no other group, and root cannot be taken back.
inline bool runs_as_ordinary_user_only() {
  uid_t ruid, euid, suid;
  gid_t rgid, egid, sgid;
  return ::getresuid(&ruid, &euid, &suid) == 0 && ::getresgid(&rgid, &egid, &sgid) == 0 && ruid == kOrdinaryUser &&
         euid == kOrdinaryUser && suid == kOrdinaryUser && rgid == kOrdinaryGroup && egid == kOrdinaryGroup &&
         sgid == kOrdinaryGroup && ::getgroups(0, nullptr) == 0 && ::setresuid(0, 0, 0) != 0;
}

// Why root here cannot become the ordinary user, "" where it can: a root without the rights to
// change its user or groups, or one in a user namespace that maps no other user. Tried in a child.
inline std::string why_no_ordinary_user() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::string("no pipe to try it: ") + std::strerror(errno);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int error = give_up_root() ? 0 : (errno ? errno : EPERM);
    if (::write(fds[1], &error, sizeof error) != sizeof error) ::_exit(1);
    ::_exit(0);
  }
  ::close(fds[1]);
  int error = -1;
  const bool told = pid > 0 && ::read(fds[0], &error, sizeof error) == sizeof error;
  ::close(fds[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  if (!told) return "the child that tried it said nothing";
  return error == 0 ? "" : std::string("root cannot become user ") + std::to_string(kOrdinaryUser) + " here (" +
                               std::strerror(error) + ")";
}

// Why this thread cannot take the ordinary user's file-system identity (setfsuid), "" where it can:
// setfsuid says nothing of a failure, so the identity it left is read back.
inline std::string why_no_ordinary_file_identity() {
  const uid_t before = static_cast<uid_t>(::setfsuid(kOrdinaryUser));
  const uid_t taken = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
  ::setfsuid(before);
  return taken == kOrdinaryUser ? ""
                                : "root cannot take the file-system identity of user " +
                                      std::to_string(kOrdinaryUser) + " here";
}

// Where a run of the rows works: OWN, its folder (the current folder, as the run's user may reach
// it), and OUTSIDE, a folder of its user's beside it, on the same file system, standing for one
// outside the program's (its files linked from OWN, say).
struct UserFolders {
  std::filesystem::path own, outside;
};

// ROWS run in FOLDER, the current folder, as the user running the tests; then, where that is root,
// in a child that gave up root. The ordinary user's folders are made and opened here, and the child
// enters its own through that descriptor and reaches both by relative paths: the folders above them
// (a temporary folder of mode 0700, say) may be closed to that user. ROWS' checks fail the case from
// either run (run_in_child brings the child's back), each under a trace that names the user. Where
// root cannot become the ordinary user, the root run's rows still run and the case is reported
// skipped, saying why; so it is where root cannot give that user its folders.
inline void for_each_user(const std::filesystem::path& folder, const std::function<void(const UserFolders&)>& rows) {
  {
    SCOPED_TRACE(running_as_root() ? "as root" : "as the user running the tests, not root");
    const TempDir outside;
    rows({folder, outside.path()});
  }
  if (!running_as_root()) return;
  if (const std::string why = why_no_ordinary_user(); !why.empty()) GTEST_SKIP() << "not run as an ordinary user: " << why;
  SCOPED_TRACE("as an ordinary user (root given up)");
  const TempDir place;
  const std::filesystem::path own = place.path() / "own", outside = place.path() / "outside";
  std::filesystem::create_directory(own);
  std::filesystem::create_directory(outside);
  // Opened before it is given away, and the folders inside first: once one is the ordinary user's,
  // a root without the right to pass any folder may not reach into it.
  const int own_fd = ::open(own.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(own_fd, 0) << own << ": " << std::strerror(errno);
  for (const std::filesystem::path& p : {own, outside, place.path()})
    if (::chown(p.c_str(), kOrdinaryUser, kOrdinaryGroup) != 0) {
      const int error = errno;
      ::close(own_fd);
      GTEST_SKIP() << "not run as an ordinary user: root cannot give it a folder here (" << std::strerror(error) << ")";
    }
  const ChildResult r = run_in_child(
      [&] {
        if (!give_up_root() || !runs_as_ordinary_user_only()) {
          std::fprintf(stderr, "cannot become an ordinary user and only that\n");
          std::_Exit(3);
        }
        if (::fchdir(own_fd) != 0) {
          std::fprintf(stderr, "cannot enter the ordinary user's folder: %s\n", std::strerror(errno));
          std::_Exit(3);
        }
        rows({".", "../outside"});
      },
      kProgramBounds);
  ::close(own_fd);
  EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
}
