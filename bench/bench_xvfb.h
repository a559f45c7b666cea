// An Xvfb of a given desktop size for the benchmarks of the sdl backend, started and stopped by its process id.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

struct XServer {
  pid_t pid = -1;
  int display = -1;  // -1: it did not start
  std::string name() const { return ":" + std::to_string(display); }
};

// Starts Xvfb with one screen of W x H x 24 on a display it picks; returns once it accepts clients.
inline XServer start_xvfb(int w, int h) {
  XServer x;
  int fds[2];
  if (pipe(fds) != 0) return x;
  const std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24", fd = std::to_string(fds[1]);
  x.pid = fork();
  if (x.pid == 0) {
    close(fds[0]);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  // Xvfb writes its display number once it accepts clients; a failed start closes the pipe.
  std::string text;
  char c;
  while (text.find('\n') == std::string::npos && read(fds[0], &c, 1) == 1) text += c;
  close(fds[0]);
  if (x.pid > 0 && !text.empty()) x.display = std::atoi(text.c_str());
  return x;
}

inline void stop_xvfb(XServer& x) {
  if (x.pid <= 0) return;
  kill(x.pid, SIGTERM);
  waitpid(x.pid, nullptr, 0);
  x.pid = -1;
  x.display = -1;
}
