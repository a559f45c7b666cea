// Writer and checker of sprite sheets.
#include "content/lib/sheet.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/platform.h"

namespace content {

std::vector<uint8_t> encode_sheet(const std::vector<SheetImage>& images) {
  if (images.size() > 65535) throw std::runtime_error("sheet: too many images");
  std::vector<uint8_t> out = {'Q', 'S', 'P', '1'};
  // The count goes low byte first, as decode_sheet reads it: 300 images are stored as 44, 1.
  out.push_back(static_cast<uint8_t>(images.size() & 0xFF));
  out.push_back(static_cast<uint8_t>(images.size() >> 8));
  for (const SheetImage& im : images) {
    int w = im.canvas.w(), h = im.canvas.h();
    // Each side is stored in one byte, so 256 would come back as 0.
    if (w < 1 || h < 1 || w > 255 || h > 255) throw std::runtime_error("sheet: image side out of range");
    out.push_back(static_cast<uint8_t>(w));
    out.push_back(static_cast<uint8_t>(h));
    out.push_back(static_cast<uint8_t>(im.pos_x & 0xFF));
    out.push_back(static_cast<uint8_t>((im.pos_x >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(im.pos_y & 0xFF));
    out.push_back(static_cast<uint8_t>((im.pos_y >> 8) & 0xFF));
    // decode_sheet expects exactly w * h * 3 bytes here; any other length would shift every record
    // after it.
    std::vector<uint8_t> rgb = im.canvas.sheet_rgb();
    out.insert(out.end(), rgb.begin(), rgb.end());
  }
  return out;
}

bool decode_sheet(const std::vector<uint8_t>& b, std::vector<DecodedImage>& out) {
  out.clear();
  if (b.size() < 6) return false;
  size_t n = b[4] | (b[5] << 8), pos = 6;
  for (size_t i = 0; i < n; ++i) {
    // The six header bytes are checked before they are indexed, and the pixel bytes again below
    // once w and h are known.
    if (pos + 6 > b.size()) return false;
    DecodedImage d;
    d.w = b[pos];
    d.h = b[pos + 1];
    d.pos_x = b[pos + 2] | (b[pos + 3] << 8);
    d.pos_y = b[pos + 4] | (b[pos + 5] << 8);
    pos += 6;
    size_t bytes = static_cast<size_t>(d.w) * d.h * 3;
    if (pos + bytes > b.size()) return false;
    d.rgb.assign(b.begin() + pos, b.begin() + pos + bytes);
    pos += bytes;
    out.push_back(std::move(d));
  }
  // Bytes left over after the last record also count as damage. On a false return OUT may still
  // hold the images decoded so far.
  return pos == b.size();
}

bool read_bytes(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  std::error_code ec;
  // Tested before the stream is opened, because opening a pipe can itself block until something
  // writes to it.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = ec ? ec.message() : "not a file";
    return false;
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  if (size > limit) {
    error = "larger than the " + std::to_string(limit) + " bytes it may hold";
    return false;
  }
  // The size it had when looked at bounds the read: one that grows meanwhile is read as it was.
  std::ifstream in(path, std::ios::binary);
  bytes.resize(size_t(size));
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
  // A file that shrank since its size was taken gives a short read. That sets eof and fail but not
  // bad, so the bytes that were there are kept and the call succeeds.
  bytes.resize(size_t(in.gcount()));
  if (!in.is_open() || in.bad()) {
    error = "cannot be read";
    return false;
  }
  return true;
}

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::path p(path);
  // A bare file name has no parent to create. An error in ec is not looked at; the result is the
  // writer's alone.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  return platform::write_host_file(path, bytes.data(), bytes.size());
}

}  // namespace content
