// Writer of sprite sheets (.qsp): a 4-byte tag, the 16-bit count (low byte
// first), then per image W, H, two 16-bit position values and W x H RGB bytes.
#pragma once

#include <string>
#include <vector>

#include "content/lib/canvas.h"

namespace content {

struct SheetImage {
  Canvas canvas;
  int pos_x = 0, pos_y = 0;  // the two 16-bit fields of the record
};

// Encodes the sheet; images must be 1..255 on each side and at most 65535 of them.
std::vector<uint8_t> encode_sheet(const std::vector<SheetImage>& images);
// Decodes a sheet by the same rules (for the content check); false when damaged.
struct DecodedImage { int w = 0, h = 0, pos_x = 0, pos_y = 0; std::vector<uint8_t> rgb; };
bool decode_sheet(const std::vector<uint8_t>& bytes, std::vector<DecodedImage>& out);

// The most a sheet can hold: 65535 records of 255 x 255 pixels after the tag and the count.
constexpr uint64_t kMaxSheetBytes = 6 + uint64_t(65535) * (6 + 255 * 255 * 3);

// Reads the file at a host path whole: only a regular file of at most LIMIT bytes (a pipe, a device
// or a folder is refused at once, as one that never ends would fill the memory); false with the
// reason in ERROR.
bool read_bytes(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes, std::string& error);
// Writes bytes to a host path, creating parent folders, through the platform's atomic writer: whole
// beside the name and renamed over it, never through a link there; false on failure.
bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace content
