// A scratch file of the fuzz process: a unique name in a folder of its own, removed at exit,
// and by a watcher process when the fuzz process ends without its exit (a timeout or a crash).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/platform.h"

// Writes the bytes as the file at HOST_PATH; false when it could not be written.
inline bool fuzz_write_file(const std::string& host_path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(host_path.c_str(), "wb");
  if (!f) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

class FuzzScratch {
 public:
  // NAME is the file's name inside the process's own temporary folder (its extension is what
  // some readers look at).
  explicit FuzzScratch(const std::string& name) {
    std::string folder = (std::filesystem::temp_directory_path() / "brellies-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data())) {
      folder_ = folder;
      host_ = folder + "/" + name;
      internal_ = platform::from_host_path(host_);
      watch();
    }
  }
  ~FuzzScratch() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    if (watch_fd_ >= 0) {
      close(watch_fd_);
      waitpid(watcher_, nullptr, 0);
    }
  }
  FuzzScratch(const FuzzScratch&) = delete;
  FuzzScratch& operator=(const FuzzScratch&) = delete;

  // Writes the bytes as the file; false when it could not be written.
  bool write(const uint8_t* data, size_t size) const { return !host_.empty() && fuzz_write_file(host_, data, size); }
  // The file's name in the system's internal form.
  const std::string& name() const { return internal_; }

  // The process's own folder (host form) with SUBFOLDERS made inside it, in order: a program
  // folder of its own for targets that write the game's files; "/tmp" when none was made.
  std::string folder_with(std::initializer_list<const char*> subfolders) const {
    if (folder_.empty()) return "/tmp";
    for (const char* d : subfolders) platform::make_dir(platform::from_host_path(folder_ + d));
    return folder_;
  }

 private:
  // libFuzzer ends a run at its timeout with _Exit, which runs no destructor. A child process
  // holds the read end of a pipe whose write end only this process has: when this process
  // ends, however it ends, the read sees the end of the pipe and the child removes the folder.
  // The child only reads and then runs rm (no allocation after the fork of a threaded process),
  // and it ignores the signals that stop the fuzzer's process group, so that it outlives it.
  void watch() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
      for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, SIG_IGN);
      // Every other descriptor goes, the write ends of other scratch folders' pipes among them.
      for (int fd = 3; fd < 1024; ++fd)
        if (fd != fds[0]) close(fd);
      char c;
      while (read(fds[0], &c, 1) < 0 && errno == EINTR) {
      }
      execl("/bin/rm", "rm", "-rf", "--", folder_.c_str(), static_cast<char*>(nullptr));
      _exit(0);
    }
    close(fds[0]);
    if (pid < 0) {
      close(fds[1]);
      return;
    }
    watch_fd_ = fds[1];
    watcher_ = pid;
  }

  std::string folder_, host_, internal_;
  int watch_fd_ = -1;
  pid_t watcher_ = -1;
};
