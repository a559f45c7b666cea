// Fuzz target: sprite sheets (.qsp) of arbitrary bytes through the sheet decoder: a sheet it
// takes is exactly its images, each of width x height RGB bytes, and nothing else.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/lib/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::vector<content::DecodedImage> images;
  if (!content::decode_sheet(bytes, images)) return 0;
  size_t total = 6;
  for (const auto& d : images) {
    if (d.w < 0 || d.w > 255 || d.h < 0 || d.h > 255 || d.rgb.size() != size_t(d.w) * size_t(d.h) * 3)
      __builtin_trap();
    total += 6 + d.rgb.size();
  }
  if (total != size || images.size() != size_t(data[4] | data[5] << 8)) __builtin_trap();
  return 0;
}
