// Runs a function in a child process and collects how it ended and what it wrote to stderr.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// How long a child may run. Work is bounded on the child's own processor time (RLIMIT_CPU, kept
// across exec), which a busy machine does not stretch; the wall clock only guards against a hang,
// a child that waits for what never comes (a box nobody answers): so many seconds in which its
// process group (the child, what it started and what they waited for) used no processor time. A
// child that waits for a process of its group doing the work is not ended so.
inline constexpr unsigned kHangSeconds = 240;  // below CTest's limit, so the case says why it ended
struct ChildBounds {
  unsigned cpu_seconds = 0;   // 0: no bound; past it SIGXCPU, 5 s later SIGKILL
  unsigned hang_seconds = 0;  // 0: no guard
};

// The code a child ends with when its body throws, after writing the exception's words to stderr.
inline constexpr int kChildThrewCode = 250;
// The code a child ends with when a check of the test's framework failed in its body (EXPECT_EQ,
// ASSERT_TRUE...), after writing each failure to stderr: the child's record of the case is its own,
// so without this its failures would never reach the case.
inline constexpr int kChildCheckFailedCode = 251;

// What a failed check of the test's framework says, with its place.
inline std::string failure_words(const ::testing::TestPartResult& part) {
  return std::string(part.file_name() ? part.file_name() : "?") + ":" + std::to_string(part.line_number()) + ": " +
         part.message();
}

// The first words a child writes to stderr when checks failed in its body.
inline constexpr const char* kChildChecksFailedWords = "the child's body failed ";

// Of a process, from /proc/PID/stat: its process group, and the processor time (user and system)
// it has used, and the children it waited for, in clock ticks.
struct ProcessTicks {
  pid_t group = 0;
  long long own = 0;
  long long children = 0;
};
inline bool read_process_ticks(pid_t pid, ProcessTicks& out) {
  char line[1024];
  const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t n = ::read(fd, line, sizeof line - 1);
  ::close(fd);
  line[n > 0 ? n : 0] = '\0';
  const char* fields = n > 0 ? std::strrchr(line, ')') : nullptr;  // the name may hold anything
  int group = 0;
  long long utime = 0, stime = 0, cutime = 0, cstime = 0;
  // After the name: the state, the parent, the group, then eight fields before the times.
  if (!fields || std::sscanf(fields + 1, " %*c %*d %d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld %lld %lld", &group,
                             &utime, &stime, &cutime, &cstime) != 5)
    return false;
  out = {static_cast<pid_t>(group), utime + stime, cutime + cstime};
  return true;
}

// The processor time the processes of process group GROUP and the children they waited for have
// used, in clock ticks. A process that leaves the group takes its time with it: the sum changes
// either way while the group works.
inline long long group_processor_ticks(pid_t group) {
  DIR* proc = ::opendir("/proc");
  if (!proc) return -1;
  long long sum = 0;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    ProcessTicks p;
    if (pid > 0 && *end == '\0' && read_process_ticks(static_cast<pid_t>(pid), p) && p.group == group)
      sum += p.own + p.children;
  }
  ::closedir(proc);
  return sum;
}
// A start of the game or of a tool that a test runs to its end takes a few seconds of processor
// time, in a sanitizer build too: past a minute it works without end.
inline constexpr ChildBounds kProgramBounds{60, kHangSeconds};

struct ChildResult {
  bool exited = false;  // ended through exit with code
  int code = -1;
  bool signalled = false;  // ended by signal
  int signal = 0;
  std::string err;        // everything written to stderr
  unsigned cpu_bound = 0;  // the bound on its processor time, 0 for none
  unsigned hung_after = 0;  // when the hang guard ended it: the guard's seconds
};

// Runs BODY in a child process in a process group of its own, reading what it writes to stderr
// while it runs; WHILE_RUNNING, when given, is called with the child's id about every TICK until
// it ends. Once the child ends, what it started and left in its group (a box's process
// holding stderr, say) is killed, so the reading ends and nothing is left behind; the hang guard
// kills the whole group too.
inline ChildResult run_in_child(const std::function<void()>& body, const ChildBounds& bounds = {},
                                const std::function<void(pid_t)>& while_running = {},
                                std::chrono::milliseconds tick = std::chrono::milliseconds(50)) {
  ChildResult r;
  r.cpu_bound = bounds.cpu_seconds;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return r;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    ::dup2(fds[1], 2);  // without close-on-exec
    struct rlimit none = {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);  // the crash tests must leave no core files
    if (bounds.cpu_seconds) {
      const struct rlimit cpu = {bounds.cpu_seconds, bounds.cpu_seconds + 5};
      ::setrlimit(RLIMIT_CPU, &cpu);
    }
    // Whatever the body throws ends the child here: caught by the test's framework instead, it
    // would run the program's further cases in the child. The body's checks are caught here too,
    // whatever the case had set up to catch them in the parent, and those of the body's other threads.
    ::testing::TestPartResultArray parts, other_threads;
    try {
      const ::testing::ScopedFakeTestPartResultReporter catching_others(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &other_threads);
      const ::testing::ScopedFakeTestPartResultReporter catching(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &parts);
      body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "the child's body threw: %s\n", e.what());
      std::fflush(stderr);
      ::_exit(kChildThrewCode);
    } catch (...) {
      std::fprintf(stderr, "the child's body threw: unknown exception\n");
      std::fflush(stderr);
      ::_exit(kChildThrewCode);
    }
    std::vector<std::string> failed;
    for (const ::testing::TestPartResultArray* caught : {&parts, &other_threads})
      for (int i = 0; i < caught->size(); ++i)
        if (caught->GetTestPartResult(i).failed()) failed.push_back(failure_words(caught->GetTestPartResult(i)));
    if (!failed.empty()) {
      std::fprintf(stderr, "%s%zu checks:\n", kChildChecksFailedWords, failed.size());
      for (const std::string& words : failed) std::fprintf(stderr, "%s\n", words.c_str());
      std::fflush(stderr);
      ::_exit(kChildCheckFailedCode);
    }
    std::fflush(stderr);
    ::_exit(0);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return r;
  }
  ::setpgid(pid, pid);  // also here, so that the group exists whichever of the two comes first
  bool open = true;
  auto read_some = [&](int wait_ms) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, wait_ms) <= 0) return;
    char buf[4096];
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n > 0)
      r.err.append(buf, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR)
      open = false;
  };
  // The group's processor time is read from all of /proc, a few milliseconds of work: every eighth
  // of the guard, and at least once a second.
  const auto sample = std::min<std::chrono::milliseconds>(std::chrono::seconds(1),
                                                          bounds.hang_seconds * std::chrono::milliseconds(125));
  long long used = -1;
  auto last_used = std::chrono::steady_clock::now(), last_sample = last_used - sample;
  for (;;) {
    // Found ended but not yet waited for, the child keeps its id and with it its group's.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) break;
    if (const auto now = std::chrono::steady_clock::now();
        bounds.hang_seconds && r.hung_after == 0 && now - last_sample >= sample) {
      last_sample = now;
      if (const long long ticks = group_processor_ticks(pid); ticks != used) {
        used = ticks;
        last_used = now;
      } else if (now - last_used >= std::chrono::seconds(bounds.hang_seconds)) {
        r.hung_after = bounds.hang_seconds;
        ::kill(-pid, SIGKILL);
      }
    }
    if (while_running) while_running(pid);
    if (open)
      read_some(static_cast<int>(tick.count()));
    else
      std::this_thread::sleep_for(tick);
  }
  ::kill(-pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The rest of what was written; a process that left the group may still hold the pipe.
  const auto drained = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (open && std::chrono::steady_clock::now() < drained) read_some(100);
  ::close(fds[0]);
  if (WIFEXITED(status)) {
    r.exited = true;
    r.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    r.signalled = true;
    r.signal = WTERMSIG(status);
  }
  // The body's failed checks fail the case, whatever the caller reads of the result.
  if (r.exited && r.code == kChildCheckFailedCode && r.err.find(kChildChecksFailedWords) != std::string::npos)
    ADD_FAILURE() << "checks failed in a child's body:\n" << r.err;
  return r;
}

// How a child ended, in words for a test's report: its exit code (and whether its body threw), or
// the signal that ended it, by number and name, and which bound ended it.
inline std::string how_it_ended(const ChildResult& r) {
  if (r.hung_after)
    return "no processor time used in " + std::to_string(r.hung_after) +
           " s of the wall clock, waiting for what never came: killed with all it started";
  if (r.exited && r.code == kChildThrewCode)
    return "exited with code " + std::to_string(r.code) + ": its body threw (its words are on its stderr)";
  if (r.exited && r.code == kChildCheckFailedCode)
    return "exited with code " + std::to_string(r.code) + ": checks failed in its body (listed on its stderr)";
  if (r.exited) return "exited with code " + std::to_string(r.code);
  if (r.signalled && r.signal == SIGXCPU && r.cpu_bound)
    return "ended by its bound of " + std::to_string(r.cpu_bound) + " s of processor time (signal " +
           std::to_string(r.signal) + ", " + ::strsignal(r.signal) + ")";
  if (r.signalled) return "killed by signal " + std::to_string(r.signal) + " (" + ::strsignal(r.signal) + ")";
  return "not waited for";
}

// Bounds how much more memory the calling process (a child, as a rule) may take for its data: what
// it holds now (VmData of /proc/self/status: the heap and private mappings, a sanitizer's shadow
// too) plus BYTES. A read without end then fails at once instead of filling the machine's memory.
inline bool limit_data_growth(size_t bytes) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return false;
  char line[256];
  unsigned long long held_kib = 0;
  bool found = false;
  while (!found && std::fgets(line, sizeof line, status))
    found = std::sscanf(line, "VmData: %llu kB", &held_kib) == 1;
  std::fclose(status);
  if (!found) return false;
  const rlim_t most = rlim_t(held_kib) * 1024 + bytes;
  const struct rlimit limit = {most, most};
  return ::setrlimit(RLIMIT_DATA, &limit) == 0;
}
