// GIFs whose declared screen is far larger than their one small frame: read into a new image
// (4096 x 4096 and 6425 x 6440) beside a buffer of the screen's pixel size allocated and zeroed
// with memset; then made a level background (4096 x 4096, beside a 640 x 480 one), each in a
// process of its own for its peak memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_image_common.h"
#include "brellies/play/bgraphics.h"
#include "brellies/files/blevelfile.h"
#include "mz8suite/features/mz8_gif.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mem.h"
#include "platform/platform.h"

namespace {

// A GIF of a W x H screen with a two-colour table and one 1 x 1 frame at (0, 0) in colour 1:
// 35 bytes whatever the screen.
std::vector<uint8_t> tiny_frame_gif(int w, int h) {
  // The screen and its table; the frame's descriptor, code size 2, the codes clear, 1 and end in
  // one sub-block; the trailer.
  return {'G', 'I', 'F', '8', '9', 'a', uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 0x80, 0, 0,
          0, 0, 0, 255, 0, 0,
          0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
}

void read_beside_memset(int w, int h) {
  const std::vector<uint8_t> file = tiny_frame_gif(w, h);
  const size_t bytes = size_t(w) * size_t(h) * 4;
  const double ref = best_ns(
      [&] {
        // A value the compiler cannot see, so that malloc and memset are not folded into calloc.
        volatile int zero = 0;
        auto* p = static_cast<uint8_t*>(std::malloc(bytes));
        std::memset(p, zero, bytes);
        asm volatile("" : : "r"(p) : "memory");  // the zeroed buffer is used: keep the memset
        bench_sink = p[bytes / 2];
        std::free(p);
      },
      1, 5);
  const double ours = best_ns(
      [&] {
        TMEMORY mem;
        mem.MASSIGN(const_cast<uint8_t*>(file.data()), MZINTEGER(file.size()));
        TIMAGE image(0, 0, TIMAGE::NoPixelMemory{});
        DECODEGIF(&mem, &image, 1);
        bench_sink = unsigned(image.GETPIXEL(0, 0) + image.GETPIXEL(w - 1, h - 1));
      },
      1, 5);
  std::printf("%d x %d screen, 1 x 1 frame, %zu bytes\n", w, h, file.size());
  report("DECODEGIF into a new image", ours, "malloc + memset of it", ref);
}

// Time and peak memory of one LOADBACKGROUND of PATH, in a child process.
void background_in_child(const char* what, const std::string& path) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    BACKGROUNDFILENAME = "b.gif";
    TIMAGE* img = nullptr;
    const double ns = best_ns([&] { LOADBACKGROUND(img, MZSTRING(platform::from_host_path(path))); }, 1, 1);
    std::printf("%-44s %9.1f ms   ", what, ns / 1e6);
    std::fflush(stdout);
    _exit(img && img->MYWIDTH == 640 ? 0 : 1);
  }
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  std::printf("peak %.1f MB%s\n", double(use.ru_maxrss) / 1024.0, status == 0 ? "" : "  (not loaded)");
}

}  // namespace

int main() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench_gif_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (int side : {640, 4096}) {
    const std::vector<uint8_t> f = side == 640 ? tiny_frame_gif(640, 480) : tiny_frame_gif(side, side);
    std::ofstream((dir / (std::to_string(side) + ".gif")).string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
  }
  std::printf("as a level background (LOADBACKGROUND: read, darkened, resampled to 640 x 480)\n");
  background_in_child("640 x 480 screen", (dir / "640.gif").string());
  background_in_child("4096 x 4096 screen", (dir / "4096.gif").string());
  std::filesystem::remove_all(dir);
  // After the children, so that their peaks hold nothing of these.
  read_beside_memset(4096, 4096);
  read_beside_memset(6425, 6440);
  return 0;
}
