// A virtual X server (Xvfb) of a given size and depth on a display number it finds free, for one
// test's life, optionally with its screen kept as a file to read back what it shows.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The server's core fonts (the fonts of the X protocol, which SDL's message boxes draw with): the
// system's, as on every desktop where they are installed (Debian's xfonts-base), or only the few
// built into the server, with which no box can be shown. BRELLIES_TEST_CORE_FONTS=0 starts every
// server with the built-in ones, to try the tests as on a machine without the package.
enum class CoreFonts { kSystem, kBuiltIn };

class VirtualDisplay {
 public:
  // No server where Xvfb is not installed (display() empty). With a folder, the server keeps
  // its screen there as an XWD image (Xvfb -fbdir), which screen() reads. Depth 24 has 32-bit
  // pixels; depth 30 has 32-bit ones of 10 bits a colour; depth 16 has 16-bit ones (5, 6 and 5
  // bits of red, green and blue).
  explicit VirtualDisplay(int width = 1024, int height = 768, std::string fbdir = "", int depth = 24,
                          CoreFonts fonts = CoreFonts::kSystem)
      : fbdir_(std::move(fbdir)) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    const char* system_fonts = getenv("BRELLIES_TEST_CORE_FONTS");
    if (system_fonts && std::strcmp(system_fonts, "0") == 0) fonts = CoreFonts::kBuiltIn;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    // The server takes a free display number itself and writes it to the pipe once it takes
    // connections (-displayfd): no number is guessed, and no wait depends on the machine's speed.
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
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
      execv("/usr/bin/Xvfb", const_cast<char* const*>(argv));  // the rest of argv is null
      _exit(127);
    }
    close(ready[1]);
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
      return;
    }
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& display() const { return display_; }

  // What the screen shows, as 0x00RRGGBB pixels a row after another (empty when unread); a
  // channel of fewer than 8 bits stands in the top bits of its byte, the others clear, and one of
  // more gives its top 8 bits.
  struct Screen {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[(size_t)y * (size_t)width + (size_t)x]; }
  };
  Screen screen() const {
    Screen out;
    // Read whole in one call: a 3840 x 2160 screen is 33 MB, too much to take a character at a time.
    std::ifstream in(fbdir_ + "/Xvfb_screen0", std::ios::binary | std::ios::ate);
    std::vector<unsigned char> file(in ? (size_t)std::max<std::streamoff>(in.tellg(), 0) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(file.data()), (std::streamsize)file.size());
    file.resize((size_t)std::max<std::streamsize>(in.gcount(), 0));
    // The XWD header: 25 big-endian 32-bit fields, then the name and the colour table.
    auto field = [&](size_t i) -> uint32_t {
      if (file.size() < 4 * i + 4) return 0;
      const unsigned char* p = file.data() + 4 * i;
      return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
    };
    const uint32_t header = field(0), width = field(4), height = field(5), byte_order = field(7);
    const uint32_t bits = field(11), pitch = field(12), colours = field(19);
    const uint32_t masks[3] = {field(14), field(15), field(16)};  // red, green, blue
    const size_t start = (size_t)header + (size_t)colours * 12;
    if ((bits != 32 && bits != 16) || width == 0 || file.size() < start + (size_t)pitch * height) return out;
    out.width = (int)width;
    out.height = (int)height;
    out.pixels.resize((size_t)width * height);
    const bool bytes = masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
    for (size_t y = 0; y < height; ++y) {
      uint32_t* row = &out.pixels[y * width];
      const unsigned char* in_row = file.data() + start + y * pitch;
      if (bits == 32 && bytes) {
        std::memcpy(row, in_row, (size_t)width * 4);
        for (size_t x = 0; x < width; ++x)
          row[x] = (byte_order == 0 ? row[x] : __builtin_bswap32(row[x])) & 0xFFFFFF;
        continue;
      }
      for (size_t x = 0; x < width; ++x) {
        const size_t size = bits / 8;
        const unsigned char* p = in_row + size * x;
        uint32_t v = 0;
        for (size_t i = 0; i < size; ++i) v |= (uint32_t)p[byte_order == 0 ? i : size - 1 - i] << (8 * i);
        uint32_t rgb = 0;
        for (const uint32_t mask : masks) {
          const uint32_t c = mask ? (v & mask) >> __builtin_ctz(mask) : 0;
          const int n = mask ? __builtin_popcount(mask) : 8;
          rgb = rgb << 8 | (n <= 8 ? c << (8 - n) : c >> (n - 8));
        }
        row[x] = rgb;
      }
    }
    return out;
  }

 private:
  pid_t pid_ = 0;
  std::string display_;
  std::string fbdir_;
};
