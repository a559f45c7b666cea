// A virtual X server (Xvfb) of a given size and depth on a display number it finds free, for one
// test's life, optionally with its screen kept as a file to read back what it shows.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

// The server's core fonts (the fonts of the X protocol, which SDL's message boxes draw with): the
// system's, as on every desktop where they are installed (Debian's xfonts-base), or only the few
// built into the server, with which no box can be shown. BRELLIES_TEST_CORE_FONTS=0 starts every
// server with the built-in ones, to try the tests as on a machine without the package.
enum class CoreFonts { kSystem, kBuiltIn };

class VirtualDisplay {
 public:
  // No server where Xvfb is not installed (display() empty). With a folder, the server keeps
  // its screen there as an XWD image (Xvfb -fbdir), which screen() and area() read. The server
  // ends with the thread that made it (its death signal), and its screen file is removed from the
  // folder as soon as it is open here. Before that, while the server starts, a watcher outside
  // this program's tree of processes removes the file once the server has ended, whatever ended it
  // (a SIGKILL of the server, or of the program and the server together, as CTest's timeout gives):
  // a test program ended from outside, which runs no destructor, leaves neither behind, whenever it
  // ends. The constructor and the destructor return once the file is gone. Depth 24 has
  // 32-bit pixels; depth 30 has 32-bit ones of 10 bits a colour; depth 16 has 16-bit ones (5, 6
  // and 5 bits of red, green and blue). VISUAL_CLASS, where not -1, is the class of the default
  // visual as X numbers them (Xvfb -cc): depth 8 has a palette (PseudoColor, 3) unless it is 4,
  // TrueColor, with 3, 3 and 2 bits of red, green and blue.
  explicit VirtualDisplay(int width = 1024, int height = 768, std::string fbdir = "", int depth = 24,
                          CoreFonts fonts = CoreFonts::kSystem, int visual_class = -1)
      : fbdir_(std::move(fbdir)) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    const char* system_fonts = getenv("BRELLIES_TEST_CORE_FONTS");
    if (system_fonts && std::strcmp(system_fonts, "0") == 0) fonts = CoreFonts::kBuiltIn;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    const std::string class_arg = std::to_string(visual_class);
    // The server takes a free display number itself and writes it to the pipe once it takes
    // connections (-displayfd): no number is guessed, and no wait depends on the machine's speed.
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    // The watcher holds the write end of this pipe, and only it: the end of the pipe is its end.
    int watched[2] = {-1, -1};
    if (!fbdir_.empty() && pipe2(watched, O_CLOEXEC) != 0) {
      close(ready[0]);
      close(ready[1]);
      return;
    }
    watcher_ = watched[0];
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // The server's end, kept across exec: asked to end, it removes its screen file itself. A
      // parent that ended before it was set is seen as a new parent. In a group of its own, a kill
      // of this program's whole group (a job runner's, say) reaches it through this signal too.
      if (setpgid(0, 0) != 0 || prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
      // Where no watcher can be had (a kernel without pidfds), the server starts all the same.
      if (!fbdir_.empty()) start_watcher(fbdir_.c_str(), watched[1]);
      const int fd = dup(ready[1]);  // without close-on-exec, for the server
      const std::string fd_arg = std::to_string(fd);
      const char* argv[16] = {"Xvfb", "-displayfd", fd_arg.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp"};
      int argc = 8;
      if (!fbdir_.empty()) {
        argv[argc++] = "-fbdir";
        argv[argc++] = fbdir_.c_str();
      }
      if (fonts == CoreFonts::kBuiltIn) {
        argv[argc++] = "-fp";
        argv[argc++] = "built-ins";
      }
      if (visual_class != -1) {
        argv[argc++] = "-cc";
        argv[argc++] = class_arg.c_str();
      }
      execv("/usr/bin/Xvfb", const_cast<char* const*>(argv));  // the rest of argv is null
      _exit(127);
    }
    close(ready[1]);
    if (watched[1] >= 0) close(watched[1]);
    std::string number;
    char c;
    for (ssize_t n; (n = read(ready[0], &c, 1)) != 0;) {  // the end of the pipe: the server ended
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 || c == '\n') break;
      number += c;
    }
    close(ready[0]);
    if (pid_ > 0 && !number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
      display_ = ":" + number;
      // The server made its screen file before it took connections, and keeps it mapped: what it
      // draws is read through this descriptor, and the name goes at once.
      if (!fbdir_.empty()) {
        const std::string screen_file = fbdir_ + "/Xvfb_screen0";
        screen_fd_ = ::open(screen_file.c_str(), O_RDONLY | O_CLOEXEC);
        ::unlink(screen_file.c_str());
      }
      return;
    }
    end_server();
  }
  ~VirtualDisplay() {
    if (screen_fd_ >= 0) ::close(screen_fd_);
    end_server();
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& display() const { return display_; }
  pid_t server() const { return pid_; }  // 0 without a server

  // The processor time the server has used (user and system; 0 without a server): a test bounds
  // a wait for what the server draws on it, which a loaded machine does not stretch as it does
  // the clock.
  std::chrono::nanoseconds cpu_time() const {
    ProcessTicks server;
    if (pid_ <= 0 || !read_process_ticks(pid_, server)) return {};
    const long long ticks_a_second = ::sysconf(_SC_CLK_TCK);
    return std::chrono::nanoseconds(server.own * 1000000000ll / ticks_a_second);
  }

  // What the screen shows, as 0x00RRGGBB pixels a row after another (empty when unread); a
  // channel of fewer than 8 bits stands in the top bits of its byte, the others clear, and one of
  // more gives its top 8 bits. An area holds the pixels of a rectangle of it, at(x, y) in the
  // screen's own places.
  struct Screen {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    int left = 0, top = 0;
    uint32_t at(int x, int y) const {
      return pixels[(size_t)(y - top) * (size_t)width + (size_t)(x - left)];
    }
  };
  Screen screen() const { return area(0, 0, INT_MAX, INT_MAX); }

  // The rectangle of w x h pixels from (left, top), cut to the screen: only its rows' bytes are
  // read, so a look at a few pixels of a large screen costs a few pixels.
  Screen area(int left, int top, int w, int h) const {
    Screen out;
    const int fd = screen_fd_;
    if (fd < 0) return out;
    // The XWD header: 25 big-endian 32-bit fields, then the name and the colour table.
    unsigned char head[100];
    if (::pread(fd, head, sizeof head, 0) != (ssize_t)sizeof head) return out;
    auto field = [&](size_t i) -> uint32_t {
      const unsigned char* p = head + 4 * i;
      return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
    };
    const uint32_t header = field(0), width = field(4), height = field(5), byte_order = field(7);
    const uint32_t bits = field(11), pitch = field(12), colours = field(19);
    const uint32_t masks[3] = {field(14), field(15), field(16)};  // red, green, blue
    const off_t start = (off_t)header + (off_t)colours * 12;
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = (int)std::min<int64_t>((int64_t)x0 + std::max(w, 0), width);
    const int y1 = (int)std::min<int64_t>((int64_t)y0 + std::max(h, 0), height);
    if ((bits != 32 && bits != 16) || x1 <= x0 || y1 <= y0) return out;
    const size_t size = bits / 8, n = (size_t)(x1 - x0);
    out.left = x0;
    out.top = y0;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.pixels.resize(n * (size_t)out.height);
    const bool bytes = masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
    std::vector<unsigned char> in_row(n * size);
    for (int y = y0; y < y1; ++y) {
      const off_t at = start + (off_t)y * pitch + (off_t)x0 * (off_t)size;
      if (::pread(fd, in_row.data(), in_row.size(), at) != (ssize_t)in_row.size()) {
        out = Screen{};
        break;
      }
      uint32_t* row = &out.pixels[(size_t)(y - y0) * n];
      if (bits == 32 && bytes) {
        std::memcpy(row, in_row.data(), n * 4);
        for (size_t x = 0; x < n; ++x) row[x] = (byte_order == 0 ? row[x] : __builtin_bswap32(row[x])) & 0xFFFFFF;
        continue;
      }
      for (size_t x = 0; x < n; ++x) {
        const unsigned char* p = in_row.data() + size * x;
        uint32_t v = 0;
        for (size_t i = 0; i < size; ++i) v |= (uint32_t)p[byte_order == 0 ? i : size - 1 - i] << (8 * i);
        uint32_t rgb = 0;
        for (const uint32_t mask : masks) {
          const uint32_t c = mask ? (v & mask) >> __builtin_ctz(mask) : 0;
          const int bits_of = mask ? __builtin_popcount(mask) : 8;
          rgb = rgb << 8 | (bits_of <= 8 ? c << (8 - bits_of) : c >> (bits_of - 8));
        }
        row[x] = rgb;
      }
    }
    return out;
  }

 private:
  // In the server's process, before its exec: starts the watcher, which waits for the server's end
  // (on a pidfd of it), then removes the screen file from FOLDER and ends, holding WATCHED, the
  // pipe's write end, till then. Started through a process that ends at once, it is no descendant
  // of the test program, which CTest's kill of a test's tree of processes would reach as well; it
  // has a session of its own and none of the program's descriptors (its output pipes, on which
  // CTest and run_in_child wait). It is up before the server starts, so no file comes before it.
  static void start_watcher(const char* folder, int watched) {
    const int server = (int)syscall(SYS_pidfd_open, getpid(), 0);  // glibc 2.36 declares it for C only
    const int dir = open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (server < 0 || dir < 0) return;  // both close on exec
    const pid_t middle = fork();
    if (middle == 0) {
      // Its own descriptors on 3, 4 and 5 (moved above them first), /dev/null on 0, 1 and 2.
      const int keep[3] = {fcntl(server, F_DUPFD, 6), fcntl(dir, F_DUPFD, 6), fcntl(watched, F_DUPFD, 6)};
      const int null = open("/dev/null", O_RDWR);
      bool ok = setsid() >= 0 && null >= 0;
      for (int fd = 0; fd < 3; ++fd) ok = ok && dup2(null, fd) == fd;
      for (int i = 0; i < 3; ++i) ok = ok && keep[i] >= 0 && dup2(keep[i], 3 + i) == 3 + i;
      if (!ok || close_range(6, ~0u, 0) != 0) _exit(1);
      const pid_t watcher = fork();
      if (watcher != 0) _exit(watcher > 0 ? 0 : 1);
      pollfd ended{3, POLLIN, 0};
      while (poll(&ended, 1, -1) < 0 && errno == EINTR) {
      }
      unlinkat(4, "Xvfb_screen0", 0);
      close(4);  // before the pipe's end, so that nothing holds the folder once the pipe ends
      _exit(0);
    }
    close(server);
    close(dir);
    if (middle > 0) waitpid(middle, nullptr, 0);
  }
  // Ends the server, then waits for its watcher's end: its screen file is gone then.
  void end_server() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
    if (watcher_ < 0) return;
    for (char c; read(watcher_, &c, 1) < 0 && errno == EINTR;) {
    }
    close(watcher_);
    watcher_ = -1;
  }

  pid_t pid_ = 0;
  std::string display_;
  std::string fbdir_;
  int screen_fd_ = -1;  // the server's screen file, its name removed
  int watcher_ = -1;    // the read end of the pipe the watcher holds, with a folder
};
