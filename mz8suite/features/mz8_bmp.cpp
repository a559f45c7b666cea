// BMP reader and writer: uncompressed 1-, 4-, 8-, 24- and 32-bit BMP files in, 24-bit BMP files out.
#include "mz8suite/features/mz8_bmp.h"

#include <new>

#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"

namespace {

constexpr size_t kFileHeader = 14;
// The 14-byte file header plus a 40-byte info header: the fixed fields decode_bmp reads lie below
// this offset, and encode_bmp starts its pixels here.
constexpr size_t kHeaderSize = 54;
// The largest file the reader can use under the side limits in force: 32-bit pixels are the most
// bytes a pixel takes, and the megabyte beside them holds the headers, the palette, bit fields and a
// colour profile. A larger file is one that cannot be read.
size_t bmp_file_limit() { return image_file_limit(4); }

// Assembled byte by byte, low byte first, so neither the host's byte order nor the pointer's
// alignment matters: 18 00 reads as 24.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

// The size test is also what lets decode_bmp read its header fields without further checks. A file
// of 54 bytes or more that starts with "BM" passes; whether it can be decoded is settled later.
bool identify_bmp(const uint8_t* data, size_t size) {
  return data && size >= kHeaderSize && data[0] == 'B' && data[1] == 'M';
}

// Works in two stages: every check on header, palette, file length and indices comes first, then
// the sink is resized and filled. On a failure after the signature test, error says why; data
// without the signature returns false and leaves error as it was.
bool decode_bmp(const uint8_t* data, size_t size, ImageSink& sink, std::string& error) {
  if (!identify_bmp(data, size)) return false;
  uint32_t offset = u32(data + 10);
  uint32_t info_size = u32(data + 14);
  int32_t width = int32_t(u32(data + 18));
  int32_t raw_height = int32_t(u32(data + 22));
  int planes = u16(data + 26);
  int bpp = u16(data + 28);  // all 16 bits: 0xFF18 is no 24-bit file
  uint32_t compression = u32(data + 30);
  uint32_t colours_used = u32(data + 46);

  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
    error = std::to_string(bpp) + " bitdepth is not supported";
    return false;
  }
  if (planes != 1) {
    error = std::to_string(planes) + " planes are not supported";
    return false;
  }
  if (compression == 1 || compression == 2) {
    error = "RLE compression is not supported in " + VERSIONINFO.str();
    return false;
  }
  if (compression == 3) {
    // Bit fields: only 32-bit pixels with the plain 8-8-8 masks are taken.
    if (bpp != 32) {
      error = "bit fields are not supported at " + std::to_string(bpp) + " bits";
      return false;
    }
    // The three masks take bytes 54 to 65, beyond what identify_bmp has vouched for, so the file
    // must hold at least 66 bytes.
    if (size < kHeaderSize + 12) {
      error = "file truncated";
      return false;
    }
    if (u32(data + 54) != 0xFF0000 || u32(data + 58) != 0xFF00 ||
        u32(data + 62) != 0xFF) {
      error = "bit fields other than 8-8-8 are not supported";
      return false;
    }
  } else if (compression != 0) {
    error = "compression " + std::to_string(compression) + " is not supported";
    return false;
  }
  // The fields above were read at the offsets of a 40-byte info header. A longer header is
  // accepted, and its length moves the start of the palette.
  if (info_size < 40) {
    error = "info header of " + std::to_string(info_size) + " bytes is not supported";
    return false;
  }
  // A negative height is a top-down file.
  int64_t height = raw_height < 0 ? -int64_t(raw_height) : int64_t(raw_height);
  // The height was widened to 64 bits before its sign was dropped, because -2147483648 has no
  // positive 32-bit counterpart. The message keeps the signed height from the file.
  if (!image_size_ok(width, height)) {
    error = "image size " + std::to_string(width) + "x" + std::to_string(raw_height) + " is not supported";
    return false;
  }
  bool top_down = raw_height < 0;

  // The palette follows the info header, with "colours used" entries when that
  // is set and within the depth.
  uint8_t pal[256][3] = {};
  int entries = 0;
  if (bpp <= 8) {
    entries = 1 << bpp;
    // At 4 bits, a count of 10 gives 10 entries, while 0 or 300 leaves the full 16.
    if (colours_used > 0 && colours_used <= uint32_t(entries)) entries = int(colours_used);
    uint64_t pal_start = kFileHeader + uint64_t(info_size);
    if (pal_start + 4 * uint64_t(entries) > size) {
      error = "file truncated";
      return false;
    }
    // Entries are stored as blue, green, red and a fourth byte that is ignored; pal holds them as
    // red, green, blue.
    for (int i = 0; i < entries; ++i) {
      const uint8_t* p = data + pal_start + 4 * i;
      pal[i][0] = p[2];
      pal[i][1] = p[1];
      pal[i][2] = p[0];
    }
  }

  int64_t w = width;
  // row_bytes is what the pixels need, stride the distance between rows, rounded up to a multiple
  // of 4. A 24-bit row 5 pixels wide has 15 bytes and a stride of 16; a 1-bit row 10 wide has 2
  // and 4.
  int64_t row_bytes = 0, stride = 0;
  switch (bpp) {
    case 1: row_bytes = (w + 7) / 8; stride = ((w + 31) / 32) * 4; break;
    case 4: row_bytes = (w + 1) / 2; stride = ((w + 7) / 8) * 4; break;
    case 8: row_bytes = w; stride = w + (4 - w % 4) % 4; break;
    case 24: row_bytes = 3 * w; stride = 3 * w + (4 - (3 * w) % 4) % 4; break;
    default: row_bytes = 4 * w; stride = 4 * w; break;
  }
  // Every row's pixels must be in the file; the last row's padding need not be.
  if (uint64_t(offset) + uint64_t(height - 1) * uint64_t(stride) + uint64_t(row_bytes) > size) {
    error = "file truncated";
    return false;
  }
  // Maps a picture row, counted from the top, to its place in the file: in a bottom-up file of 480
  // rows, row 0 is file row 479.
  auto row_ptr = [&](int64_t y) {
    int64_t file_row = top_down ? y : height - 1 - y;
    return data + offset + file_row * stride;
  };
  // The leftmost pixel sits in the highest bits: at 1 bit, x = 0 is bit 7 of the first byte; at 4
  // bits, even x takes the upper half.
  auto index_at = [&](const uint8_t* row, int64_t x) -> int {
    switch (bpp) {
      case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
      case 4: return (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4;
      default: return row[x];
    }
  };
  if (bpp <= 8) {
    // Check every index before the target is touched.
    for (int64_t y = 0; y < height; ++y) {
      const uint8_t* row = row_ptr(y);
      for (int64_t x = 0; x < w; ++x)
        if (index_at(row, x) >= entries) {
          error = "palette index out of range";
          return false;
        }
    }
  }

  // Nothing below returns false, so a refused file leaves the sink unresized and unwritten.
  sink.resize(int(w), int(height));
  for (int i = 0; i < entries; ++i) sink.write_colour(i, pal[i][0], pal[i][1], pal[i][2]);
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* row = row_ptr(y);
    if (bpp <= 8) {
      for (int64_t x = 0; x < w; ++x) {
        const uint8_t* c = pal[index_at(row, x)];
        sink.put_rgb(int(x), int(y), c[0], c[1], c[2]);
      }
    } else {
      // Pixels are stored blue first. At 32 bits the step skips the fourth byte, which is not used
      // as transparency.
      int step = bpp / 8;
      for (int64_t x = 0; x < w; ++x) {
        const uint8_t* p = row + x * step;
        sink.put_rgb(int(x), int(y), p[2], p[1], p[0]);
      }
    }
  }
  return true;
}

// Returns false for a negative size, a file too large for a signed 32-bit length, or a failed
// allocation. Rows are written bottom-up, with blue first in each pixel.
bool encode_bmp(const ImageSource& source, std::vector<uint8_t>& out) {
  int64_t w = source.width(), h = source.height();
  if (w < 0 || h < 0) return false;
  // A width of 5 gives 15 pixel bytes and 1 of padding; with 2 rows, image_size is 32 and the file
  // 86 bytes.
  int64_t padding = (4 - (3 * w) % 4) % 4;
  int64_t image_size = h * padding + h * w * 3;
  if (kHeaderSize + image_size > 0x7FFFFFFF) return false;
  try {
    // The zero fill matters: the header fields not set below, compression and colours used among
    // them, must read 0, and so must the row padding that the loop skips.
    out.assign(size_t(kHeaderSize + image_size), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  uint8_t* p = out.data();
  p[0] = 'B';
  p[1] = 'M';
  put32(p + 2, uint32_t(kHeaderSize + image_size));
  put32(p + 10, kHeaderSize);
  put32(p + 14, 40);
  put32(p + 18, uint32_t(w));
  put32(p + 22, uint32_t(h));
  put16(p + 26, 1);
  put16(p + 28, 24);
  put32(p + 34, uint32_t(image_size));
  uint8_t* q = p + kHeaderSize;
  for (int64_t y = h - 1; y >= 0; --y) {
    for (int64_t x = 0; x < w; ++x) {
      uint8_t r, g, b;
      source.get_rgb(int(x), int(y), r, g, b);
      *q++ = b;
      *q++ = g;
      *q++ = r;
    }
    q += padding;
  }
  return true;
}

MZBOOLEAN IDENTIFY_BMP(TMEMORY* MEMORY) {
  return MEMORY && MEMORY->MYPOINTER && MEMORY->MYSIZE > 0 && identify_bmp(MEMORY->MYPOINTER, size_t(MEMORY->MYSIZE));
}

// Reads just the header's length from the file; a shorter file fails the size test in
// identify_bmp.
MZBOOLEAN IDENTIFY_BMP_FILE(const MZFILEPATH& FILENAME) {
  std::vector<uint8_t> head;
  return read_file_start(FILENAME, kHeaderSize, head) && identify_bmp(head.data(), head.size());
}

MZBOOLEAN LOAD_BMP_TO_IMAGE(TMEMORY* MEMORY, TIMAGE* IMAGE) {
  if (!IDENTIFY_BMP(MEMORY) || !IMAGE) return false;
  TImageSink sink(IMAGE);
  std::string error;
  if (decode_bmp(MEMORY->MYPOINTER, size_t(MEMORY->MYSIZE), sink, error)) return true;
  // The reason is passed on through this shared buffer, which is changed only when the decoder
  // gave one.
  if (!error.empty()) JPEG_MY_ERROR_BUFFER = error;
  return false;
}

MZBOOLEAN LOAD_BMP_TO_IMAGE_FILE(const MZFILEPATH& FILENAME, TIMAGE* IMAGE) {
  std::vector<uint8_t> file;
  // The limit refuses an oversized file here, before it is copied into a TMEMORY; an empty file is
  // refused too.
  if (!read_whole_file(FILENAME, file, bmp_file_limit()) || file.empty()) return false;
  TMEMORY mem;
  mem.MASSIGN(file.data(), MZINTEGER(file.size()));
  return LOAD_BMP_TO_IMAGE(&mem, IMAGE);
}

MZBOOLEAN SAVE_IMAGE_TO_BMP(TIMAGE* IMAGE, TMEMORY* MEMORY) {
  if (!IMAGE || !MEMORY) return false;
  std::vector<uint8_t> out;
  if (!encode_bmp(TImageSource(IMAGE), out)) return false;
  // encode_bmp has kept the size within 0x7FFFFFFF. MEMORY is not touched until the encoding has
  // succeeded.
  if (!MEMORY->MALLOC(MZINTEGER(out.size()))) return false;
  MEMORY->COPYFROMVAR(0, MZINTEGER(out.size()), out.data());
  return true;
}

// The whole file is built in memory first, so a failed encoding never reaches the file at
// FILENAME.
MZBOOLEAN SAVE_IMAGE_TO_BMP_FILE(TIMAGE* IMAGE, const MZFILEPATH& FILENAME) {
  if (!IMAGE) return false;
  std::vector<uint8_t> out;
  if (!encode_bmp(TImageSource(IMAGE), out)) return false;
  return platform::write_file_atomic(FILENAME.view(), out.data(), out.size());
}
