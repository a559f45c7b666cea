// A child run by the tests ends with all it started: a process it leaves holding its stderr (as a
// message box's process does) is ended with it, work without end is ended by its bound on processor
// time, and a wait without end by the hang guard, each saying which.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/child_process.h"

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

}  // namespace
