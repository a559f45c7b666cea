// Opening files and web addresses: xdg-open gets exactly one argument, through
// an argument vector, and only http and https addresses pass.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/time.h>
#include <thread>

#include "tests/support/gate.h"
#include "tests/support/null_backend.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class Opener : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_null_backend());
    null::reset();
    ASSERT_TRUE(scratch.ok());
    dir = scratch.path();
    log = dir / "argv.txt";
    done = dir / "argv.done";
    // A stand-in opener first on PATH: writes its argument count and each
    // argument in brackets, then marks the list done; fails for addresses
    // holding "fail".
    std::ofstream(dir / "xdg-open") << "#!/bin/sh\n"
                                    << "printf '%s\\n' \"$#\" > '" << log.string() << "'\n"
                                    << "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '"
                                    << log.string() << "'; done\n"
                                    << ": > '" << done.string() << "'\n"
                                    << "case \"$1\" in *fail*) exit 3;; esac\nexit 0\n";
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    old_path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);
    old_cwd = fs::current_path();
    fs::current_path(dir);
    null::set_real_opener(true);
  }
  void TearDown() override {
    null::set_real_opener(false);
    setenv("PATH", old_path.c_str(), 1);
    fs::current_path(old_cwd);
    null::reset();
  }
  // The list the opener wrote, once it is done: an opener that outlasted the hand-off (on a
  // loaded machine) counts as started and may still be writing.
  std::string argv_log() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(done) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    fs::remove(done);
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  TempDir scratch;
  fs::path dir, log, done, old_cwd;
  std::string old_path;
};

TEST_F(Opener, WebAddressesReachTheOpenerAsOneArgument) {
  const char* cases[] = {
      "http://example.com/",
      "https://example.com/a b c",
      "HTTPS://example.com/?q='x';rm -rf \"$HOME\"",
      "http://example.com/$(touch pwned)`id`&x|y>z",
  };
  for (const char* url : cases) {
    fs::remove(log);
    EXPECT_TRUE(open_with_desktop(url)) << url;
    EXPECT_EQ(argv_log(), "1\n[" + std::string(url) + "]\n") << url;
  }
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists(dir / "z"));
  // Windows-1252 text in an address goes out as UTF-8.
  fs::remove(log);
  EXPECT_TRUE(open_with_desktop("https://example.com/caf\xe9"));
  EXPECT_EQ(argv_log(), "1\n[https://example.com/caf\xc3\xa9]\n");
}

TEST_F(Opener, OtherSchemesAndBadTargetsAreRefusedWithoutRunningIt) {
  const char* cases[] = {
      "ftp://example.com/", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c",
      "http:example.com",   "http://",            "https://example.com/\nsecond",
      "data\\missing.txt",  "",
  };
  for (const char* target : cases) {
    EXPECT_FALSE(open_with_desktop(target)) << target;
    EXPECT_FALSE(fs::exists(log)) << target;
  }
  EXPECT_FALSE(open_with_desktop(std::string_view("http://a\0b", 10)));
  EXPECT_FALSE(fs::exists(log));
}

TEST_F(Opener, InternalPathsGoOutAsAbsoluteHostPaths) {
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "-read me.txt") << "x";
  EXPECT_TRUE(open_with_desktop("DATA\\-READ ME.TXT"));
  // Absolute, so an opener never takes a leading '-' for an option.
  EXPECT_EQ(argv_log(), "1\n[" + (dir / "data" / "-read me.txt").string() + "]\n");
  fs::remove(log);
  std::string folder = from_host_path(dir.string()) + "\\data\\";
  EXPECT_TRUE(open_with_desktop(folder));
  EXPECT_EQ(argv_log(), "1\n[" + (dir / "data").string() + "/]\n");
}

TEST_F(Opener, AFailingOpenerIsReportedAsFailure) {
  EXPECT_FALSE(open_with_desktop("https://example.com/fail"));
  EXPECT_TRUE(fs::exists(log));
  setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(open_with_desktop("https://example.com/"));
}

volatile sig_atomic_t g_alarms = 0;
void count_alarm(int) { g_alarms = g_alarms + 1; }

// An opener still running when the hand-off stops waiting counts as started, and its failure
// is told once it ends. The hand-off waits its 5 s on the clock: signals that cut each of its
// sleeps short (an interval timer every millisecond) do not end it early.
TEST_F(Opener, ALingeringOpenerHoldsTheHandOffToItsDeadlineAndItsLateFailureIsTold) {
  while (take_late_open_failure()) {
  }  // an earlier test's
  Gate gate(dir / "release");
  std::ofstream(dir / "xdg-open") << "#!/bin/sh\n" << gate.wait_line() << "exit 4\n";
  struct sigaction on_alarm {}, before {};
  on_alarm.sa_handler = count_alarm;
  sigemptyset(&on_alarm.sa_mask);
  ASSERT_EQ(::sigaction(SIGALRM, &on_alarm, &before), 0);
  const itimerval every_ms{{0, 1000}, {0, 1000}}, stop{};
  g_alarms = 0;
  ASSERT_EQ(::setitimer(ITIMER_REAL, &every_ms, nullptr), 0);
  const auto t0 = std::chrono::steady_clock::now();
  const bool started = open_with_desktop("https://example.com/");
  const auto held = std::chrono::steady_clock::now() - t0;
  ::setitimer(ITIMER_REAL, &stop, nullptr);
  ::sigaction(SIGALRM, &before, nullptr);
  EXPECT_GT(g_alarms, 0) << "the sleeps were cut short";
  EXPECT_TRUE(started) << "still running at the deadline: started";
  EXPECT_GE(held, std::chrono::seconds(5));

  gate.open();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!late_open_failure_pending() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(take_late_open_failure()) << "its failure is told once it ended";
  EXPECT_FALSE(take_late_open_failure()) << "once";
}

TEST_F(Opener, TheNullBackendRecordsWhatItWouldOpen) {
  null::set_real_opener(false);
  EXPECT_TRUE(open_with_desktop("https://example.com/x y"));
  EXPECT_FALSE(open_with_desktop("ftp://example.com/"));
  ASSERT_EQ(null::opened_targets().size(), 1u);
  EXPECT_EQ(null::opened_targets()[0], "https://example.com/x y");
  EXPECT_FALSE(fs::exists(log));
}

}  // namespace
