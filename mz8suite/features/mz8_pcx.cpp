// PCX reader: run-length encoded 1-bit, 16-colour planar, 256-colour and 24-bit PCX files.
#include "mz8suite/features/mz8_pcx.h"

#include <cstring>
#include <string>
#include <vector>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8image.h"
#include "platform/platform.h"

namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kLongestRun = 63;

// The largest file the reader can use under the side limits in force. The widest rows are 24-bit
// ones, three planes of a byte a pixel, and the worst encoding spends two file bytes on each row
// byte (every byte a run of one): 6 bytes a pixel. The megabyte beside them holds the 128-byte
// header, the 769-byte palette tail and the padding of each plane's line to an even length (or a
// few bytes more: 3 planes of 16384 rows with 3 bytes each, encoded, are 288 KiB). A larger file
// is one that cannot be read.
size_t pcx_file_limit() { return image_file_limit(6); }

[[noreturn]] void pcx_truncated() { FATAL("PCX file truncated"); }

int16_t s16(const uint8_t* p) { return int16_t(p[0] | p[1] << 8); }

enum class Kind { Mono, Planar16, Indexed, Rgb, Undrawn };

TPCX_HEADER read_header(const uint8_t* h) {
  TPCX_HEADER r;
  r.MANUFACTURER = h[0];
  r.VERSION = h[1];
  r.ENCODING = h[2];
  r.BITSPERPIXEL = h[3];
  for (int i = 0; i < 4; ++i) r.WINDOW[i] = s16(h + 4 + 2 * i);
  r.HDPI = s16(h + 12);
  r.VDPI = s16(h + 14);
  for (int i = 0; i < 16; ++i) r.COLORMAP[i] = TPCX_RGB{h[16 + 3 * i], h[17 + 3 * i], h[18 + 3 * i]};
  r.RESERVED = h[64];
  r.NPLANES = h[65];
  r.BYTESPERLINE = s16(h + 66);
  r.PALETTEINFO = s16(h + 68);
  r.HSCREENSIZE = s16(h + 70);
  r.YSCREENSIZE = s16(h + 72);
  std::memcpy(r.FILLER, h + 74, sizeof r.FILLER);
  return r;
}

}  // namespace

void decode_pcx(const uint8_t* data, size_t size, ImageSink& sink) {
  if (size < kHeaderSize) pcx_truncated();
  const TPCX_HEADER h = read_header(data);
  const uint8_t encoding = h.ENCODING;
  const uint8_t bits = h.BITSPERPIXEL;
  const int xmin = h.WINDOW[0], ymin = h.WINDOW[1], xmax = h.WINDOW[2], ymax = h.WINDOW[3];
  const uint8_t nplanes = h.NPLANES;
  const int bytesperline = h.BYTESPERLINE;
  const int paletteinfo = h.PALETTEINFO;
  const uint8_t depth = uint8_t(nplanes * bits);

  sink.resize(1, 1);

  // The local palette; entries that no source sets stay black.
  TPCX_RGB pal[256] = {};
  size_t data_end = size;
  if ((paletteinfo == 0 || paletteinfo == 1) && depth == 4) {
    for (int i = 0; i < 16; ++i) pal[i] = h.COLORMAP[i];
  } else if ((paletteinfo == 0 || paletteinfo == 1) && depth == 8) {
    // The marker 12 stands 769 bytes before the end, after the pixel data.
    if (size >= kHeaderSize + 769 && data[size - 769] == 12) {
      const uint8_t* p = data + size - 768;
      for (int i = 0; i < 256; ++i) pal[i] = TPCX_RGB{p[3 * i], p[3 * i + 1], p[3 * i + 2]};
      data_end = size - 769;
    }
  } else if (paletteinfo == 2) {
    for (int i = 0; i < 256; ++i) pal[i] = TPCX_RGB{uint8_t(i), uint8_t(i), uint8_t(i)};
  }

  if (encoding != 1) FATAL("Unknown PCX encoding. [encoding: " + std::to_string(encoding) + "]");

  int64_t width = int64_t(xmax) - xmin + 1;
  int64_t height = int64_t(ymax) - ymin + 1;
  if (!image_size_ok(width, height))
    FATAL("PCX image size is invalid [" + std::to_string(width) + "x" + std::to_string(height) + "]");
  if (bytesperline <= 0 || nplanes == 0)
    FATAL("PCX scan line is invalid [bytes per line: " + std::to_string(bytesperline) +
          ", planes: " + std::to_string(nplanes) + "]");

  Kind kind = Kind::Undrawn;
  int64_t need = 0;  // bytes of one plane that the width needs
  if (depth == 1) {
    kind = Kind::Mono;
    need = (width + 7) / 8;
  } else if (depth == 4 && nplanes == 4) {
    kind = Kind::Planar16;
    need = (width + 7) / 8;
  } else if (depth == 8) {
    kind = Kind::Indexed;
    need = width;
  } else if (depth == 24 && nplanes == 3) {
    kind = Kind::Rgb;
    need = width;
  }
  // A layout no branch draws would come out as an empty picture: refuse it
  // before anything is allocated.
  if (kind == Kind::Undrawn)
    FATAL("PCX layout is not supported [planes: " + std::to_string(nplanes) +
          ", bits per pixel: " + std::to_string(bits) + "]");
  int64_t scan = int64_t(nplanes) * bytesperline;
  int64_t plane_bytes = kind == Kind::Indexed ? scan : bytesperline;
  if (plane_bytes < need)
    FATAL("PCX scan line too short [bytes per line: " + std::to_string(bytesperline) + "]");

  // A run makes at most 63 bytes for two file bytes: refuse a header whose rows
  // cannot be in the file before allocating for them.
  int64_t total = scan * height;
  int64_t least = 2 * (total / int64_t(kLongestRun)) + (total % int64_t(kLongestRun) ? 1 : 0);
  if (int64_t(data_end - kHeaderSize) < least) pcx_truncated();

  sink.resize(int(width), int(height));
  for (int i = 0; i < 256; ++i) sink.write_colour(i, pal[i].R, pal[i].G, pal[i].B);

  // The last run of a line may go up to 62 bytes past it: the excess is carried
  // into the next line.
  std::vector<uint8_t> buf(size_t(scan) + kLongestRun);
  size_t have = 0;
  size_t pos = kHeaderSize;
  for (int y = 0; y < height; ++y) {
    while (have < size_t(scan)) {
      if (pos >= data_end) pcx_truncated();
      uint8_t b = data[pos++];
      if ((b & 0xC0) == 0xC0) {
        if (pos >= data_end) pcx_truncated();
        uint8_t v = data[pos++];
        size_t n = b & 0x3F;
        std::memset(buf.data() + have, v, n);
        have += n;
      } else {
        buf[have++] = b;
      }
    }
    const uint8_t* line = buf.data();
    switch (kind) {
      case Kind::Mono:
        for (int x = 0; x < width; ++x) {
          uint8_t v = (line[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
          sink.put_rgb(x, y, v, v, v);
        }
        break;
      case Kind::Planar16:
        for (int x = 0; x < width; ++x) {
          int idx = 0;
          for (int p = 0; p < 4; ++p)
            idx |= ((line[p * bytesperline + (x >> 3)] >> (7 - (x & 7))) & 1) << p;
          sink.put_rgb(x, y, pal[idx].R, pal[idx].G, pal[idx].B);
        }
        break;
      case Kind::Indexed:
        for (int x = 0; x < width; ++x) {
          const TPCX_RGB& c = pal[line[x]];
          sink.put_rgb(x, y, c.R, c.G, c.B);
        }
        break;
      case Kind::Rgb:
        for (int x = 0; x < width; ++x)
          sink.put_rgb(x, y, line[x], line[bytesperline + x], line[2 * bytesperline + x]);
        break;
      case Kind::Undrawn:
        break;  // refused above
    }
    std::memmove(buf.data(), buf.data() + scan, have - size_t(scan));
    have -= size_t(scan);
  }
}

TCOLOUR RGBCOLOR32(TIMAGE* TARGET, uint32_t COLOR) {
  return TARGET->RGB(uint8_t(COLOR >> 16), uint8_t(COLOR >> 8), uint8_t(COLOR));
}

MZBOOLEAN FILEISPCX(const MZFILEPATH& FILEPATH) {
  size_t n = FILEPATH.length();
  if (n < 4) return false;
  const char* ext = FILEPATH.c_str() + n - 4;
  bool named = ext[0] == '.' && (ext[1] | 0x20) == 'p' && (ext[2] | 0x20) == 'c' && (ext[3] | 0x20) == 'x';
  return named && platform::file_exists(FILEPATH.view());
}

void LOADPCXFILE(const MZFILEPATH& FILEPATH, TIMAGE* TARGET) {
  std::vector<uint8_t> file;
  if (!read_whole_file(FILEPATH, file, pcx_file_limit())) FATAL(FILEPATH);
  TMEMORY mem;
  if (!file.empty()) mem.MASSIGN(file.data(), MZINTEGER(file.size()));
  DECODEPCX(&mem, TARGET);
}

MZBOOLEAN DETECTLOAD_PCX(const MZFILEPATH& FILEPATH, TIMAGE* TARGET) {
  if (!FILEISPCX(FILEPATH)) return false;
  LOADPCXFILE(FILEPATH, TARGET);
  return true;
}

void DECODEPCX(TMEMORY* MEMORY, TIMAGE* TARGET) {
  if (!MEMORY || !TARGET) FATALCODE("PCX decoder without memory or target", MZERROR_TARGET_UNASSIGNED);
  MZINTEGER start = MEMORY->MYSTREAMPOS;
  if (start < 0 || start > MEMORY->MYSIZE) pcx_truncated();
  TImageSink sink(TARGET);
  const uint8_t* base = MEMORY->MYPOINTER ? MEMORY->MYPOINTER + start : nullptr;
  decode_pcx(base, base ? size_t(MEMORY->MYSIZE - start) : 0, sink);
}
