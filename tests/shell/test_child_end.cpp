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
#include <functional>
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

// Whether DONE comes to hold, looked at every PAUSE, while process PID works towards it: the wait
// ends once PID has ended or has used 10 s more of processor time, however long a loaded machine
// takes to give it them; the clock only guards, for 5 minutes, against a process that never runs
// (a paused one).
bool on_processor_time_of(pid_t pid, const std::function<bool()>& done,
                          std::chrono::microseconds pause = std::chrono::milliseconds(10)) {
  ProcessTicks at_start, now;
  read_process_ticks(pid, at_start);
  const long long most = 10 * ::sysconf(_SC_CLK_TCK);
  const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (!done() && std::chrono::steady_clock::now() < guard) {
    if (!runs(pid) || !read_process_ticks(pid, now) || now.own - at_start.own > most) break;
    std::this_thread::sleep_for(pause);
  }
  return done();
}

// Whether process PID ends: a killed process ends once the system next runs it, one asked to end
// within its first moments of processor time.
bool ends(pid_t pid) {
  return on_processor_time_of(pid, [pid] { return !runs(pid); });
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

// A check of the test's framework that fails in a child's body fails the case: the child ends with a
// code of its own and each failure's words on its stderr, where its record of the case, its own,
// went with it. A child whose checks all pass ends as before.
TEST(ChildEnd, AFailedCheckInTheBodyEndsTheChildWithItsWordsAndACodeOfItsOwn) {
  struct CheckCase {
    const char* what;
    void (*body)();
    int code;
    const char* words;  // on the child's stderr
  };
  const CheckCase cases[] = {
      {"a failed EXPECT", [] { EXPECT_EQ(1, 2) << "one is not two"; }, kChildCheckFailedCode, "one is not two"},
      {"a failed ASSERT, which returns from the body", [] { ASSERT_TRUE(false) << "asserted"; },
       kChildCheckFailedCode, "asserted"},
      {"two failed checks",
       [] {
         EXPECT_TRUE(false) << "first";
         EXPECT_TRUE(false) << "second";
       },
       kChildCheckFailedCode, "failed 2 checks"},
      {"checks that pass", [] { EXPECT_EQ(2, 2); }, 0, ""},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildResult r = run_in_child(c.body);
    EXPECT_TRUE(r.exited) << how_it_ended(r);
    EXPECT_EQ(r.code, c.code) << how_it_ended(r) << "\n" << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
  }
}

// Every test program runs through the script the build writes (tests/CMakeLists.txt), which bounds it
// on its processor time: a busy loop through it with a bound of 1 s runs under that bound, is ended
// by it, and the script says so. (Without the script's bound the loop would run to this case's own.)
TEST(CpuBound, ABusyLoopThroughTheTestsScriptEndsAtItsBoundSayingSo) {
  const ChildResult r = run_in_child(
      [] {
        ::setenv("BRELLIES_TEST_CPU_SECONDS", "1", 1);
        ::execl("/bin/sh", "sh", BRELLIES_BINARY_DIR "/tests/cpu_bound.sh", "/bin/sh", "-c",
                "ulimit -S -t >&2; while :; do :; done", static_cast<char*>(nullptr));
        std::_Exit(127);
      },
      {30, kHangSeconds});
  EXPECT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
  EXPECT_EQ(r.code, 128 + SIGXCPU) << how_it_ended(r) << "\n" << r.err;
  // The bound the loop ran under, first; the script's words, last.
  EXPECT_EQ(r.err.rfind("1\n", 0), 0u) << r.err;
  const std::string words = "sh: ended by its bound of 1 s of processor time\n";
  EXPECT_TRUE(r.err.size() >= words.size() && r.err.compare(r.err.size() - words.size(), words.size(), words) == 0)
      << r.err;
}

// Once its program was killed: the server SERVER ends, and leaves nothing in its screen's FOLDER.
void expect_no_server_and_no_file(pid_t server, const std::filesystem::path& folder) {
  ASSERT_GT(server, 0) << "no server started";
  EXPECT_TRUE(ends(server)) << "the server " << server << " outlived its program";
  if (runs(server)) ::kill(server, SIGKILL);
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "something was left in " << folder;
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
  expect_no_server_and_no_file(server, fb.path());
}

// The first process found whose parent is PID (0 for none).
pid_t child_of(pid_t pid) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const size_t paren = line.rfind(')');
    int parent = 0;
    if (paren != std::string::npos && std::sscanf(line.c_str() + paren + 1, " %*c %d", &parent) == 1 && parent == pid)
      return static_cast<pid_t>(std::stoi(name));
  }
  return 0;
}

// A test program killed while one of its virtual X servers starts, once the server has made its
// screen file and before the program has it open: the server ends, and takes the file with it,
// whether the kill is the program's alone or its whole process group's.
TEST(VirtualDisplayEnd, AProgramKilledWhileItsServerStartsLeavesNoScreenFile) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  for (const bool whole_group : {false, true}) {
    SCOPED_TRACE(whole_group ? "its process group killed" : "the program killed");
    TempDir fb;
    const std::filesystem::path screen = fb.path() / "Xvfb_screen0";
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t program = ::fork();
    if (program == 0) {
      ::setpgid(0, 0);
      const VirtualDisplay x(1920, 1080, fb.path().string());
      for (;;) ::pause();
    }
    ASSERT_GT(program, 0);
    ::setpgid(program, program);
    // The file comes within the server's first moments of processor time, however long a loaded
    // machine takes to give it them; the clock only guards against a server that never runs.
    pid_t server = 0;
    ProcessTicks used;
    const long long most = 10 * ::sysconf(_SC_CLK_TCK);
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!std::filesystem::exists(screen) && std::chrono::steady_clock::now() < guard) {
      if (!server) server = child_of(program);
      if (server && read_process_ticks(server, used) && used.own > most) break;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (!server) server = child_of(program);
    const bool made = std::filesystem::exists(screen);
    ::kill(whole_group ? -program : program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    ASSERT_TRUE(made) << "the server made no screen file";
    expect_no_server_and_no_file(server, fb.path());
  }
}

}  // namespace
