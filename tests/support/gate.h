// A gate that a child process (a stand-in program started by the code under test) waits at
// until the test opens it, so that the child's next step comes at the moment the test means
// and not after a guessed time. The gate is a named pipe: the stand-in waits with
// `read word < PATH`, which blocks without using the processor. The test holds the pipe's
// writing end from the start (close-on-exec, so no child holds it), so a word written before
// the stand-in reads it waits in the pipe, and the gate's end (the test's or its process's)
// lets every stand-in still waiting go on, so none is left behind.
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class Gate {
 public:
  explicit Gate(std::filesystem::path path) : path_(std::move(path)) {
    std::filesystem::remove(path_);
    if (::mkfifo(path_.c_str(), 0600) != 0)
      throw std::runtime_error("cannot make the pipe " + path_.string() + ": " + std::strerror(errno));
    // Opening for reading and writing does not wait for a reader.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("cannot open the pipe " + path_.string() + ": " + std::strerror(errno));
  }
  ~Gate() {
    ::close(fd_);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

  // The shell line that waits at the gate.
  std::string wait_line() const { return "read word < '" + path_.string() + "'\n"; }
  // Lets one waiting stand-in (or the next to come) go on; a second open lets a second.
  void open() {
    opened_ = true;
    if (::write(fd_, "\n", 1) != 1) throw std::runtime_error("cannot write to the pipe " + path_.string());
  }
  bool opened() const { return opened_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool opened_ = false;
};
