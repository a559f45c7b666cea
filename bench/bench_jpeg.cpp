// Decoding a 640 x 480 and a 6000 x 4000 JPEG into a new image, beside libjpeg decoding the same
// bytes into a newly allocated buffer of the same pixel size (4-byte pixels).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "bench_image_common.h"
#include "quelso2/myjpeg.h"
#include "tests/support/jpeg_fixture.h"

namespace {

// A photo-like picture: smooth gradients with fine texture, 4:2:0 at quality 90.
std::vector<uint8_t> make_jpeg(int w, int h) {
  jpegfix::Fixture f;
  f.width = w;
  f.height = h;
  f.quality = 90;
  return jpegfix::encode(f, [w, h](int x, int y, int k) {
    uint32_t n = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 27;  // 0..31 of texture
    int v = k == 0 ? x * 255 / w + int(n) : k == 1 ? y * 255 / h + int(n / 2) : (x + y) * 127 / (w + h) + 64 + int(n);
    return uint8_t(v & 255);
  });
}

// The codec alone: header, decode to 4-byte pixels row by row into a fresh buffer.
void libjpeg_decode(const std::vector<uint8_t>& file) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&d);
  const size_t pitch = size_t(d.output_width) * 4;
  auto* pixels = static_cast<uint8_t*>(std::malloc(pitch * d.output_height));
  while (d.output_scanline < d.output_height) {
    JSAMPROW rows[1] = {pixels + pitch * d.output_scanline};
    jpeg_read_scanlines(&d, rows, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  bench_sink = pixels[pitch * d.output_height / 2];
  std::free(pixels);
}

void run(int w, int h, int reps, int rounds) {
  const std::vector<uint8_t> file = make_jpeg(w, h);
  double ref = best_ns([&] { libjpeg_decode(file); }, reps, rounds);
  double ours = best_ns(
      [&] {
        TIMAGE* image = nullptr;
        if (!read_jpeg_memory(image, file.data(), file.size())) std::abort();
        bench_sink = image->pixels()[0];
        delete image;
      },
      reps, rounds);
  std::printf("%d x %d JPEG of %zu bytes\n", w, h, file.size());
  report("read_jpeg_memory into a new image", ours, "libjpeg to a new buffer", ref);
}

}  // namespace

int main() {
  run(640, 480, 20, 7);
  run(6000, 4000, 1, 5);
  return 0;
}
