// Small JPEG files encoded by libjpeg for the JPEG reader's tests and benchmark.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace jpegfix {

using Bytes = std::vector<uint8_t>;

// How a fixture is encoded by libjpeg.
struct Fixture {
  int width = 16, height = 16;
  int components = 3;
  J_COLOR_SPACE in_space = JCS_RGB;
  J_COLOR_SPACE jpeg_space = JCS_UNKNOWN;  // the codec's default for in_space when unknown
  bool progressive = false;
  bool full_chroma = false;  // no subsampling
  int quality = 95;
  std::vector<jpeg_scan_info> scans;  // a scan script of its own when not empty
};

// Encodes a picture whose samples come from sample(x, y, component).
inline Bytes encode(const Fixture& f, const std::function<uint8_t(int, int, int)>& sample) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(f.width);
  c.image_height = static_cast<JDIMENSION>(f.height);
  c.input_components = f.components;
  c.in_color_space = f.in_space;
  jpeg_set_defaults(&c);
  if (f.jpeg_space != JCS_UNKNOWN) jpeg_set_colorspace(&c, f.jpeg_space);
  jpeg_set_quality(&c, f.quality, TRUE);
  if (f.full_chroma)
    for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  if (f.progressive) jpeg_simple_progression(&c);
  if (!f.scans.empty()) {
    c.scan_info = f.scans.data();
    c.num_scans = static_cast<int>(f.scans.size());
  }
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(f.width * f.components));
  while (c.next_scanline < c.image_height) {
    int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < f.width; ++x)
      for (int k = 0; k < f.components; ++k) row[static_cast<size_t>(x * f.components + k)] = sample(x, y, k);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes b(out, out + size);
  std::free(out);
  return b;
}

}  // namespace jpegfix
