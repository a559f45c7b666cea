// Runs a function in a child process and collects how it ended and what it wrote to stderr.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

struct ChildResult {
  bool exited = false;  // ended through exit with code
  int code = -1;
  bool signalled = false;  // ended by signal
  int signal = 0;
  std::string err;  // everything written to stderr
};

inline ChildResult run_in_child(const std::function<void()>& body) {
  ChildResult r;
  int fds[2];
  if (::pipe(fds) != 0) return r;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], 2);
    ::close(fds[1]);
    struct rlimit none = {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);  // the crash tests must leave no core files
    body();
    std::fflush(stderr);
    ::_exit(0);
  }
  ::close(fds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) r.err.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) {
    r.exited = true;
    r.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    r.signalled = true;
    r.signal = WTERMSIG(status);
  }
  return r;
}

// How a child ended, in words for a test's report: its exit code, or the signal that ended it,
// by number and name.
inline std::string how_it_ended(const ChildResult& r) {
  if (r.exited) return "exited with code " + std::to_string(r.code);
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
