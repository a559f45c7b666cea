// A child run by the tests ends with all it started: a process it leaves holding its stderr (as a
// message box's process does) is ended with it, work without end is ended by its bound on processor
// time, a wait without end by the hang guard, and a body that throws with the exception's words,
// each saying which. A virtual X server ends with the program that started it, however that ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/cpu_time.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"

namespace {

// Whether process PID still runs: it is gone, or dead and not yet waited for by its new parent.
bool runs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

// Starts a process that holds stderr and waits for ever, and writes its id to stderr.
pid_t leave_a_waiting_process() {
  const pid_t left = ::fork();
  if (left == 0) {
    for (;;) ::pause();
  }
  std::fprintf(stderr, "left %d\n", static_cast<int>(left));
  std::fflush(stderr);
  return left;
}

// Whether process PID has ended within a minute: a killed process ends once the system next runs it.
bool ends(pid_t pid) {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (runs(pid) && std::chrono::steady_clock::now() < guard) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !runs(pid);
}

pid_t left_id(const std::string& err) {
  int id = 0;
  return std::sscanf(err.c_str(), "left %d", &id) == 1 ? id : 0;
}

// A guard against a hang, and work on the processor past it: the guard counts the seconds without
// any, not the child's whole run. The work comes in short bursts with waits between for longer than
// the guard on the clock: each wait long enough that the guard's samples (a second apart) see it
// idle, and far shorter than the guard, so that a process starved of the processor (at nice 19
// beside busy loops it gets a few milliseconds a second) still shows some work within each guard.
constexpr unsigned kGuard = 10;
void work_on_and_off_past_the_guard() {
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(kGuard + 1)) {
    const auto burst_end = cpu_time() + std::chrono::milliseconds(50);
    for (volatile unsigned long n = 0; cpu_time() < burst_end;) n = n + 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  }
}

struct EndCase {
  const char* what;
  void (*body)();
  ChildBounds bounds;
  bool exits;         // else killed
  const char* ended;  // how how_it_ended starts
};

const EndCase kEndCases[] = {
    {"ends, leaving a process on its stderr", [] { leave_a_waiting_process(); }, {}, true, "exited with code 0"},
    {"works without end",
     [] {
       leave_a_waiting_process();
       volatile unsigned long n = 0;
       for (;;) n = n + 1;
     },
     {1, 0}, false, "ended by its bound of 1 s of processor time"},
    {"waits without end",
     [] {
       leave_a_waiting_process();
       for (;;) ::pause();
     },
     {0, 1}, false, "no processor time used in 1 s of the wall clock"},
    {"works on and off for longer than its guard, each wait shorter than it",
     [] {
       leave_a_waiting_process();
       work_on_and_off_past_the_guard();
     },
     {0, kGuard}, true, "exited with code 0"},
    {"waits for a process it started, which works on and off for longer than its guard",
     [] {
       leave_a_waiting_process();
       const pid_t worker = ::fork();
       if (worker == 0) {
         work_on_and_off_past_the_guard();
         std::_Exit(0);
       }
       ::waitpid(worker, nullptr, 0);
     },
     {0, kGuard}, true, "exited with code 0"},
};

TEST(ChildEnd, TheChildEndsWithAllItStartedAndSaysWhatEndedIt) {
  for (const EndCase& c : kEndCases) {
    SCOPED_TRACE(c.what);
    const ChildResult r = run_in_child(c.body, c.bounds);
    EXPECT_EQ(r.exited, c.exits) << how_it_ended(r);
    EXPECT_EQ(how_it_ended(r).rfind(c.ended, 0), 0u) << how_it_ended(r);
    const pid_t left = left_id(r.err);
    ASSERT_GT(left, 0) << r.err;
    EXPECT_TRUE(ends(left)) << "process " << left << " was left running";
    if (runs(left)) ::kill(left, SIGKILL);
  }
}

struct ThrowCase {
  const char* what;
  void (*body)();
  const char* words;  // on the child's stderr
};

const ThrowCase kThrowCases[] = {
    {"a standard exception", [] { throw std::runtime_error("no level file"); }, "no level file"},
    {"anything else", [] { throw 42; }, "unknown exception"},
};

// The code of a child that came back from run_in_child with its body's exception.
constexpr int kCameBackCode = 99;

// A body that throws ends its child with the exception's words and a code of its own; the child
// does not come back to run the rest of the case, or the program's further cases.
TEST(ChildEnd, ABodyThatThrowsEndsTheChildWithItsWordsAndACodeOfItsOwn) {
  const pid_t parent = ::getpid();
  for (const ThrowCase& c : kThrowCases) {
    SCOPED_TRACE(c.what);
    ChildResult r;
    try {
      r = run_in_child(c.body);
    } catch (...) {
      if (::getpid() != parent) std::_Exit(kCameBackCode);
      throw;
    }
    EXPECT_TRUE(r.exited) << how_it_ended(r);
    EXPECT_EQ(r.code, kChildThrewCode) << how_it_ended(r) << "\n" << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
  }
}

// A test program killed from outside (a job runner's limit, say) runs no destructor: its virtual
// X server ends with it all the same, and leaves no screen file in the folder it was given.
TEST(VirtualDisplayEnd, AProgramKilledFromOutsideLeavesNoServerAndNoScreenFile) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  TempDir fb;
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t program = ::fork();
  if (program == 0) {
    const VirtualDisplay x(64, 64, fb.path().string());
    const pid_t server = x.server();
    if (::write(fds[1], &server, sizeof server) != static_cast<ssize_t>(sizeof server)) std::_Exit(1);
    for (;;) ::pause();
  }
  ::close(fds[1]);
  ASSERT_GT(program, 0);
  pid_t server = 0;
  const bool told = ::read(fds[0], &server, sizeof server) == static_cast<ssize_t>(sizeof server);
  ::close(fds[0]);
  ::kill(program, SIGKILL);
  ::waitpid(program, nullptr, 0);
  ASSERT_TRUE(told) << "the program started no server";
  ASSERT_GT(server, 0) << "no server started";
  EXPECT_TRUE(ends(server)) << "the server " << server << " outlived its program";
  if (runs(server)) ::kill(server, SIGKILL);
  EXPECT_TRUE(std::filesystem::is_empty(fb.path())) << "something was left in " << fb.path();
}

}  // namespace
