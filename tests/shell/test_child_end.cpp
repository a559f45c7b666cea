// A child run by the tests ends with all it started: a process it leaves holding its stderr (as a
// message box's process does) is ended with it, work without end is ended by its bound on processor
// time, a wait without end by the hang guard, and a body that throws with the exception's words,
// each saying which. A virtual X server ends with the program that started it, however that ends.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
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
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/cpu_time.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"

namespace {

// A process's line in its folder PROC of /proc (its stat file) in two: its id and name, the name in
// parentheses (it may hold anything), and the fields after them, from its state on. Both are empty
// where the process is gone.
struct StatLine {
  std::string id_and_name, fields;
};
StatLine stat_line(const std::filesystem::path& proc) {
  std::string line;
  std::getline(std::ifstream(proc / "stat"), line);
  const size_t paren = line.rfind(')');
  if (paren == std::string::npos) return {};
  return {line.substr(0, paren + 1), line.substr(paren + 1)};
}

std::filesystem::path proc_of(pid_t pid) { return "/proc/" + std::to_string(pid); }

// Whether process PID still runs: it is gone, or dead and not yet waited for by its new parent.
bool runs(pid_t pid) {
  const std::string fields = stat_line(proc_of(pid)).fields;
  return fields.size() > 1 && fields[1] != 'Z';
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

// Where process PID stands, for a wait's failure: its name and state, the kernel routine it waits
// in, and the processor time it has used.
std::string where_it_stands(pid_t pid) {
  const StatLine stat = stat_line(proc_of(pid));
  if (stat.fields.size() < 2) return "process " + std::to_string(pid) + ", gone";
  std::string wchan;
  std::getline(std::ifstream(proc_of(pid) / "wchan"), wchan);
  ProcessTicks ticks;
  read_process_ticks(pid, ticks);
  return "process " + stat.id_and_name + ", state " + stat.fields[1] + ", waiting in " +
         (wchan.empty() || wchan == "0" ? "?" : wchan) + ", " + std::to_string(ticks.own) + " ticks of processor time";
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
// went with it, and run_in_child adds a failure with them to the case, whatever its caller reads of
// the result. A child whose checks all pass ends as before, and so does one that ends with that code
// by itself (a program it started, say).
TEST(ChildEnd, AFailedCheckInTheBodyEndsTheChildWithItsWordsAndFailsTheCase) {
  struct CheckCase {
    const char* what;
    void (*body)();
    int code;
    const char* words;  // on the child's stderr, and in the failure added to the case (none when null)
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
      {"a failed check in another thread of the body",
       [] { std::thread([] { ADD_FAILURE() << "from a thread"; }).join(); }, kChildCheckFailedCode, "from a thread"},
      {"checks that pass", [] { EXPECT_EQ(2, 2); }, 0, nullptr},
      {"the same code, by itself", [] { std::_Exit(kChildCheckFailedCode); }, kChildCheckFailedCode, nullptr},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::TestPartResultArray added;
    ChildResult r;
    {
      const ::testing::ScopedFakeTestPartResultReporter catching(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &added);
      r = run_in_child(c.body);
    }
    EXPECT_TRUE(r.exited) << how_it_ended(r);
    EXPECT_EQ(r.code, c.code) << how_it_ended(r) << "\n" << r.err;
    if (!c.words) {
      EXPECT_EQ(added.size(), 0) << (added.size() ? added.GetTestPartResult(0).message() : "");
      continue;
    }
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
    ASSERT_EQ(added.size(), 1) << "no failure added to the case";
    EXPECT_TRUE(added.GetTestPartResult(0).nonfatally_failed());
    EXPECT_NE(std::string(added.GetTestPartResult(0).message()).find(c.words), std::string::npos)
        << added.GetTestPartResult(0).message();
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

// A program through the script that ignores the signal of its bound (in many threads: its
// processor time is theirs together) is killed by the hard bound the script sets 5 s past it, with
// the processor time that took: never left to work on to a bound of the caller's (here this case's
// own, 30 s and its own 5 more).
TEST(CpuBound, ABusyProgramThatIgnoresItsBoundThroughTheTestsScriptIsKilled5sPastIt) {
  const ChildResult r = run_in_child(
      [] {
        const pid_t script = ::fork();
        if (script == 0) {
          ::setenv("BRELLIES_TEST_CPU_SECONDS", "1", 1);
          ::execl("/bin/sh", "sh", BRELLIES_BINARY_DIR "/tests/cpu_bound.sh", BRELLIES_BINARY_DIR "/tests/busy_threads",
                  static_cast<char*>(nullptr));
          std::_Exit(127);
        }
        int status = 0;
        struct rusage used = {};
        if (::wait4(script, &status, 0, &used) != script) std::_Exit(3);
        const double seconds = double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                               double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
        std::fprintf(stderr, "code %d after %.1f s\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds);
      },
      {30, kHangSeconds});
  ASSERT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
  int code = 0;
  double seconds = 0;
  const size_t told = r.err.rfind("code ");  // after the script's shell's own word of the kill
  ASSERT_TRUE(told != std::string::npos && std::sscanf(r.err.c_str() + told, "code %d after %lf s", &code, &seconds) == 2)
      << r.err;
  EXPECT_EQ(code, 128 + SIGKILL) << r.err;
  EXPECT_GE(seconds, 5.5) << r.err;
  EXPECT_LT(seconds, 15.0) << r.err;
}

// The processes, by id, for whose folder in /proc WHICH holds.
std::vector<pid_t> processes_where(const std::function<bool(const std::filesystem::path&)>& which) {
  std::vector<pid_t> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") == std::string::npos && which(entry.path()))
      out.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return out;
}

// The processes whose parent is PID.
std::vector<pid_t> children_of(pid_t pid) {
  return processes_where([pid](const std::filesystem::path& proc) {
    int parent = 0;
    return std::sscanf(stat_line(proc).fields.c_str(), " %*c %d", &parent) == 1 && parent == pid;
  });
}

// The processes that hold FOLDER open: a server's watcher holds its screen's folder until it ends.
std::vector<pid_t> holders_of(const std::filesystem::path& folder) {
  return processes_where([&folder](const std::filesystem::path& proc) {
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator(proc / "fd", ec)) {
      std::error_code link_ec;
      if (std::filesystem::read_symlink(fd.path(), link_ec) == folder) return true;
    }
    return false;
  });
}

// Once its program was killed (or the server itself): the server SERVER ends, so does its watcher,
// and nothing is left in its screen's FOLDER.
void expect_no_server_and_no_file(pid_t server, const std::filesystem::path& folder) {
  ASSERT_GT(server, 0) << "no server started";
  EXPECT_TRUE(ends(server)) << "the server " << server << " outlived its program";
  if (runs(server)) ::kill(server, SIGKILL);
  for (const pid_t holder : holders_of(folder)) {
    EXPECT_TRUE(ends(holder)) << "process " << holder << ", holding " << folder << ", outlived the server";
    if (runs(holder)) ::kill(holder, SIGKILL);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "something was left in " << folder;
}

// A display made with a folder leaves no file in it while it lives, and its screen still reads: the
// name goes as soon as the program has the file open. A second display in the folder after the
// first starts as well.
TEST(VirtualDisplayEnd, ADisplayLeavesNoScreenFileInItsFolderWhileItLives) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  TempDir fb;
  for (const char* display : {"the first display", "a second one after it"}) {
    SCOPED_TRACE(display);
    const VirtualDisplay x(64, 48, fb.path().string());
    ASSERT_FALSE(x.display().empty()) << "no server started";
    EXPECT_TRUE(std::filesystem::is_empty(fb.path())) << "the screen file was left in " << fb.path();
    const VirtualDisplay::Screen screen = x.screen();
    EXPECT_EQ(screen.width, 64);
    EXPECT_EQ(screen.height, 48);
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
  expect_no_server_and_no_file(server, fb.path());
}

// Kills process PID and all it started, as CTest ends a test at its timeout: each process is stopped,
// then its children are killed so, then it.
void kill_tree(pid_t pid) {
  ::kill(pid, SIGSTOP);
  for (const pid_t child : children_of(pid)) kill_tree(child);
  ::kill(pid, SIGKILL);
}

// How a case ends a program, PROGRAM, while its server, SERVER, starts.
struct StartEnd {
  const char* what;
  void (*end)(pid_t program, pid_t server);
  bool program_lives;  // only the server is ended: the program's constructor returns
};

const StartEnd kStartEnds[] = {
    {"the program killed", [](pid_t program, pid_t) { ::kill(program, SIGKILL); }, false},
    {"its process group killed", [](pid_t program, pid_t) { ::kill(-program, SIGKILL); }, false},
    {"the program and its server killed together, as CTest ends a test", [](pid_t program, pid_t) { kill_tree(program); },
     false},
    {"the server killed alone", [](pid_t, pid_t server) { ::kill(server, SIGKILL); }, true},
};

// A virtual X server ended while it starts, once it has made its screen file and before the program
// has it open, takes the file with it and leaves no process, whether its program is killed (alone,
// with its process group, or with the server as CTest kills a test) or the server alone, which a
// SIGKILL gives no time to remove its file: the program's constructor then returns with the file
// gone.
TEST(VirtualDisplayEnd, AServerEndedWhileItStartsLeavesNoScreenFile) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  for (const StartEnd& c : kStartEnds) {
    SCOPED_TRACE(c.what);
    TempDir fb;
    const std::filesystem::path screen = fb.path() / "Xvfb_screen0";
    int returned[2];  // the program writes to it once its constructor has returned
    ASSERT_EQ(::pipe2(returned, O_CLOEXEC), 0);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t program = ::fork();
    if (program == 0) {
      ::setpgid(0, 0);
      const VirtualDisplay x(1920, 1080, fb.path().string());
      if (::write(returned[1], "r", 1) != 1) std::_Exit(1);
      for (;;) ::pause();
    }
    ::close(returned[1]);
    ASSERT_GT(program, 0);
    ::setpgid(program, program);
    // The program is stopped from its server's first moment to the end the case gives it, so that it
    // cannot open the file before; the file comes within the server's first moments of processor
    // time, however long a loaded machine takes to give it them.
    pid_t server = 0;
    on_processor_time_of(program, [&] {
      const std::vector<pid_t> children = children_of(program);
      server = children.empty() ? 0 : children.front();
      return server != 0;
    });
    ::kill(program, SIGSTOP);
    const bool made = server && on_processor_time_of(server, [&] { return std::filesystem::exists(screen); },
                                                      std::chrono::microseconds(100));
    // Where the wait ended, should it have failed: in the program before its server, or in the server.
    const std::string stood = where_it_stands(server ? server : program);
    if (made) c.end(program, server);
    if (made && c.program_lives) {
      ::kill(program, SIGCONT);
      pollfd told{returned[0], POLLIN, 0};
      const bool came = on_processor_time_of(program, [&] { return ::poll(&told, 1, 0) == 1; });
      EXPECT_TRUE(came) << "the program's constructor did not return";
      EXPECT_TRUE(std::filesystem::is_empty(fb.path())) << "the constructor returned with its screen file left";
    }
    ::kill(program, SIGKILL);
    ::close(returned[0]);
    ::waitpid(program, nullptr, 0);
    ASSERT_TRUE(server) << "the program started no server: " << stood;
    ASSERT_TRUE(made) << "the server made no screen file: " << stood;
    expect_no_server_and_no_file(server, fb.path());
  }
}

}  // namespace
