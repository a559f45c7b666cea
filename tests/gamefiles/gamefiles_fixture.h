// Shared set-up of the game-file tests: a program folder of its own, reset game units, byte builders and forced write failures.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "brellies/files/bconfig.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/files/blevelfile.h"
#include "brellies/files/bplayer.h"
#include "brellies/core/breset.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qglobals.h"
#include "quelso2/qreset.h"
#include "quelso2/qsound.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/null_backend.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"

namespace gamefiles {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Field bytes as the files hold them.
inline Bytes be32(int64_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  return {uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
}
inline Bytes str_field(const std::string& s) {
  Bytes b = be32(static_cast<int64_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
  return b;
}
inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
inline int32_t int_at(const Bytes& b, size_t offset) {
  return static_cast<int32_t>(uint32_t(b.at(offset)) << 24 | uint32_t(b.at(offset + 1)) << 16 |
                              uint32_t(b.at(offset + 2)) << 8 | uint32_t(b.at(offset + 3)));
}

// A program folder with the game's data folders, the game units reset, the
// desktop at 1024 x 768 and message windows answered from a queue (999 when empty).
class GameFiles : public NullBackendTest {
 protected:
  void SetUp() override {
    NullBackendTest::SetUp();
    platform::null::set_display_modes({{1024, 768, 32, 60}, {640, 480, 32, 60}});
    ASSERT_TRUE(temp_.ok());
    home_ = temp_.path();
    // Readable by others: the read-only folder check may run as another user.
    fs::permissions(home_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (const char* d : {"players", "levels", "camp", "images", "builtin"})
      fs::create_directories(home_ / "data" / "Brellies" / d);
    reset_units();
    answers().clear();
    QMESSAGEWND5P = [](MZINTEGER, MZINTEGER, const MZSTRING& a, const MZSTRING& b, const MZSTRING& c,
                       const MZSTRING& d, const MZSTRING& e) -> MZINTEGER {
      message_window_log().push_back(a.str() + b.str() + c.str() + d.str() + e.str());
      if (answers().empty()) return 999;
      MZINTEGER answer = answers().front();
      answers().pop_front();
      return answer;
    };
  }
  void TearDown() override {
    quelso2_reset();
    mz8suite_reset();
    brellies_reset();
    NullBackendTest::TearDown();
  }

  // Every unit back to its start, the program folder the fixture's.
  void reset_units() {
    quelso2_reset();
    mz8suite_reset();
    MAINDIR = MZSTRING(platform::from_host_path(home_.string()) + "\\");
    brellies_reset();
  }
  static std::deque<MZINTEGER>& answers() {
    static std::deque<MZINTEGER> q;
    return q;
  }
  static std::vector<std::string>& messages() { return message_window_log(); }

  // Host paths of files under the program folder ("data/Brellies/acfg.cfg").
  fs::path host(const std::string& rel) const { return home_ / rel; }
  MZSTRING internal_dir(const std::string& rel) const {
    return MZSTRING(platform::from_host_path((home_ / rel).string()) + "\\");
  }
  Bytes load(const std::string& rel) const {
    std::ifstream in(host(rel), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void store(const std::string& rel, const Bytes& b) const {
    std::ofstream out(host(rel), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  bool exists(const std::string& rel) const { return fs::exists(host(rel)); }

  // Runs fn with the folder rel read-only. Root ignores folder permissions, so
  // then fn runs with the file-system identity of an unprivileged user, which it must get.
  void in_read_only_folder(const std::string& rel, const std::function<void()>& fn) {
    const bool root = running_as_root();
    if (root) {
      ASSERT_EQ(why_no_ordinary_file_identity(), "");
    }
    fs::permissions(host(rel), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    if (root) setfsuid(kOrdinaryUser);
    fn();
    if (root) setfsuid(0);
    fs::permissions(host(rel), fs::perms::owner_all, fs::perm_options::add);
  }

  // Runs fn with files limited to a few bytes, so every save's write fails
  // (root included); the size-limit signal is ignored meanwhile.
  static void with_write_failure(const std::function<void()>& fn) {
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 8;
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    fn();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);
  }

  // The ways a save into folder rel is made to fail: each runs the save it is given. NOT_HERE says
  // why a way cannot be tried here ("" where it can): a root that cannot take an ordinary user's
  // file-system identity writes into a read-only folder.
  struct SaveFailure {
    const char* what;
    std::function<void(const std::function<void()>&)> around;
    std::string not_here;
  };
  std::vector<SaveFailure> save_failures(const std::string& rel) {
    return {{"read-only folder", [this, rel](const std::function<void()>& fn) { in_read_only_folder(rel, fn); },
             running_as_root() ? why_no_ordinary_file_identity() : ""},
            {"write fails", [](const std::function<void()>& fn) { with_write_failure(fn); }, ""}};
  }
  // Whether way C cannot be tried here: the case is then reported skipped, saying why, and its
  // other ways are still tried.
  static bool left_out(const SaveFailure& c) {
    if (c.not_here.empty()) return false;
    skip_way(c);
    return true;
  }
  static void skip_way(const SaveFailure& c) { GTEST_SKIP() << c.what << ": not tried, " << c.not_here; }

  // Names of the entries of a folder (to see that no temporary file is left).
  std::vector<std::string> entries(const std::string& rel) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(host(rel))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir temp_;
  fs::path home_;
};

}  // namespace gamefiles
