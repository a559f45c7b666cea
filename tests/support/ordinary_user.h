// Rows whose results hang on the user's rights (what a file's mode lets its owner do), run as the
// user running the tests and, where that is root (as CI runs them, where every permission check
// passes), again as an ordinary user: what an owner who is not root may do is tried either way.
#pragma once

#include <grp.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

// The ordinary user a process that runs as root becomes: nobody, of the group nogroup.
inline constexpr uid_t kOrdinaryUser = 65534;
inline constexpr gid_t kOrdinaryGroup = 65534;

inline bool running_as_root() { return ::geteuid() == 0; }

// Gives up root for good: no other groups, then the ordinary user's group and user as the real,
// effective and saved ids. False where any of it fails.
inline bool give_up_root() {
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kOrdinaryGroup, kOrdinaryGroup, kOrdinaryGroup) == 0 &&
         ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0 && ::geteuid() == kOrdinaryUser &&
         ::getegid() == kOrdinaryGroup;
}

// ROWS run in FOLDER, the current folder, as the user running the tests; then, where that is root,
// in a child that gave up root, in a folder of its own that the ordinary user owns, the child's
// current folder. ROWS is given the folder it runs in; its checks fail the case from either run
// (run_in_child brings the child's back), each under a trace that names the user.
inline void for_each_user(const std::filesystem::path& folder,
                          const std::function<void(const std::filesystem::path&)>& rows) {
  {
    SCOPED_TRACE(running_as_root() ? "as root" : "as the user running the tests, not root");
    rows(folder);
  }
  if (!running_as_root()) return;
  SCOPED_TRACE("as an ordinary user (root given up)");
  const TempDir own;
  ASSERT_EQ(::chown(own.path().c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
  const ChildResult r = run_in_child(
      [&] {
        if (!give_up_root()) {
          std::fprintf(stderr, "cannot become an ordinary user\n");
          std::_Exit(3);
        }
        std::filesystem::current_path(own.path());
        rows(own.path());
      },
      kProgramBounds);
  EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
}
