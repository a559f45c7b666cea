// Builders of small BMP, PCX and GIF files for the image-reader tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void le16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void le32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
inline void set16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

inline uint32_t rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// ------------------------------------------------------------------ BMP

struct BmpLayout {
  int bpp = 24;
  int width = 1, height = 1;    // height as stored (negative: top-down)
  std::vector<uint32_t> palette;  // 0xRRGGBB entries, written in full
  std::vector<uint32_t> pixels;   // image rows top to bottom: index or 0xRRGGBB
  uint32_t info_size = 40;
  uint32_t colours_used = 0;
  uint32_t compression = 0;
  std::vector<uint32_t> masks;  // written after the info header (bit fields)
};

// Rows go bottom-up (or top-down for a negative height), padded to 4 bytes.
inline Bytes make_bmp(const BmpLayout& s) {
  int h = s.height < 0 ? -s.height : s.height;
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  le32(b, 0);
  le32(b, 0);
  le32(b, 0);  // pixel offset, set below
  le32(b, s.info_size);
  le32(b, uint32_t(s.width));
  le32(b, uint32_t(s.height));
  le16(b, 1);
  le16(b, uint32_t(s.bpp));
  le32(b, s.compression);
  le32(b, 0);
  le32(b, 0);
  le32(b, 0);
  le32(b, s.colours_used);
  le32(b, 0);
  while (b.size() < 14 + s.info_size) b.push_back(0);
  for (uint32_t m : s.masks) le32(b, m);
  for (uint32_t c : s.palette) {
    b.push_back(uint8_t(c));
    b.push_back(uint8_t(c >> 8));
    b.push_back(uint8_t(c >> 16));
    b.push_back(0);
  }
  set32(b, 10, uint32_t(b.size()));
  for (int r = 0; r < h; ++r) {
    int y = s.height < 0 ? r : h - 1 - r;
    Bytes row;
    uint32_t acc = 0;
    int nbits = 0;
    for (int x = 0; x < s.width; ++x) {
      uint32_t v = s.pixels[size_t(y) * s.width + x];
      if (s.bpp < 8) {
        acc = acc << s.bpp | v;
        nbits += s.bpp;
        if (nbits == 8) {
          row.push_back(uint8_t(acc));
          acc = 0;
          nbits = 0;
        }
      } else if (s.bpp == 8) {
        row.push_back(uint8_t(v));
      } else {
        row.push_back(uint8_t(v));
        row.push_back(uint8_t(v >> 8));
        row.push_back(uint8_t(v >> 16));
        if (s.bpp == 32) row.push_back(0x77);
      }
    }
    if (nbits) row.push_back(uint8_t(acc << (8 - nbits)));
    while (row.size() % 4) row.push_back(0);
    b.insert(b.end(), row.begin(), row.end());
  }
  set32(b, 2, uint32_t(b.size()));
  return b;
}

// ------------------------------------------------------------------ PCX

// Run-length encodes one scan line the usual way: runs of up to 63, and any
// byte of 0xC0 or more as a run of one.
inline void pcx_rle(Bytes& out, const Bytes& line) {
  size_t i = 0;
  while (i < line.size()) {
    size_t n = 1;
    while (i + n < line.size() && line[i + n] == line[i] && n < 63) ++n;
    if (n > 1 || line[i] >= 0xC0) {
      out.push_back(uint8_t(0xC0 | n));
      out.push_back(line[i]);
    } else {
      out.push_back(line[i]);
    }
    i += n;
  }
}

struct PcxLayout {
  int planes = 1, bits = 8;
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  int bytesperline = 0;
  int paletteinfo = 1;
  int encoding = 1;
  std::vector<uint32_t> colormap;  // header's 16 entries
};

inline Bytes pcx_header(const PcxLayout& s) {
  Bytes b(128, 0);
  b[0] = 10;
  b[1] = 5;
  b[2] = uint8_t(s.encoding);
  b[3] = uint8_t(s.bits);
  set16(b, 4, uint32_t(s.xmin));
  set16(b, 6, uint32_t(s.ymin));
  set16(b, 8, uint32_t(s.xmax));
  set16(b, 10, uint32_t(s.ymax));
  for (size_t i = 0; i < s.colormap.size() && i < 16; ++i) {
    b[16 + 3 * i] = uint8_t(s.colormap[i] >> 16);
    b[17 + 3 * i] = uint8_t(s.colormap[i] >> 8);
    b[18 + 3 * i] = uint8_t(s.colormap[i]);
  }
  b[65] = uint8_t(s.planes);
  set16(b, 66, uint32_t(s.bytesperline));
  set16(b, 68, uint32_t(s.paletteinfo));
  return b;
}

// The 256-colour tail: the marker 12 and 768 palette bytes.
inline void pcx_palette_tail(Bytes& b, const std::vector<uint32_t>& pal) {
  b.push_back(12);
  for (int i = 0; i < 256; ++i) {
    uint32_t c = i < int(pal.size()) ? pal[i] : 0;
    b.push_back(uint8_t(c >> 16));
    b.push_back(uint8_t(c >> 8));
    b.push_back(uint8_t(c));
  }
}

// ------------------------------------------------------------------ GIF

// Packs codes of given widths least significant bit first.
class BitPacker {
 public:
  void put(int code, int width) {
    acc_ |= uint64_t(code) << nbits_;
    nbits_ += width;
    while (nbits_ >= 8) {
      bytes_.push_back(uint8_t(acc_));
      acc_ >>= 8;
      nbits_ -= 8;
    }
  }
  Bytes finish() {
    if (nbits_ > 0) bytes_.push_back(uint8_t(acc_));
    acc_ = 0;
    nbits_ = 0;
    return bytes_;
  }

 private:
  Bytes bytes_;
  uint64_t acc_ = 0;
  int nbits_ = 0;
};

inline int bit_length(int v) {
  int n = 0;
  while (v) {
    ++n;
    v >>= 1;
  }
  return n;
}

// A plain LZW encoder as GIF writers make it: a leading clear, codes that grow
// with the table, a clear when the table fills (unless told to keep going
// with a full table), and the end code.
inline Bytes gif_lzw(const std::vector<uint8_t>& pixels, int min_size, bool clear_when_full = true) {
  BitPacker bp;
  const int clear = 1 << min_size, end = clear + 1;
  std::map<std::pair<int, int>, int> dict;
  int next = clear + 2;
  auto width = [&] { return std::min(12, std::max(min_size + 1, bit_length(next - 1))); };
  bp.put(clear, min_size + 1);
  int cur = -1;
  for (uint8_t p : pixels) {
    if (cur < 0) {
      cur = p;
      continue;
    }
    auto it = dict.find({cur, p});
    if (it != dict.end()) {
      cur = it->second;
      continue;
    }
    bp.put(cur, width());
    if (next < 4096) dict[{cur, p}] = next++;
    if (next == 4096 && clear_when_full) {
      bp.put(clear, 12);
      dict.clear();
      next = clear + 2;
    }
    cur = p;
  }
  if (cur >= 0) bp.put(cur, width());
  // The decoder adds one more entry for the last code before the end.
  if (cur >= 0 && next < 4096) ++next;
  bp.put(end, width());
  return bp.finish();
}

// Codes given with explicit widths, for streams no writer makes.
inline Bytes gif_codes(const std::vector<std::pair<int, int>>& codes) {
  BitPacker bp;
  for (auto [c, w] : codes) bp.put(c, w);
  return bp.finish();
}

// Splits data into sub-blocks of at most `chunk` bytes and the zero-length one.
inline void gif_subblocks(Bytes& out, const Bytes& data, size_t chunk = 255) {
  for (size_t i = 0; i < data.size(); i += chunk) {
    size_t n = std::min(chunk, data.size() - i);
    out.push_back(uint8_t(n));
    out.insert(out.end(), data.begin() + i, data.begin() + i + n);
  }
  out.push_back(0);
}

class GifBuilder {
 public:
  GifBuilder(int w, int h, const std::vector<uint32_t>& global = {}) {
    const char* sig = "GIF89a";
    b_.assign(sig, sig + 6);
    le16(b_, uint32_t(w));
    le16(b_, uint32_t(h));
    int exp = table_exponent(global.size());
    b_.push_back(uint8_t(global.empty() ? 0 : 0x80 | exp));
    b_.push_back(0);
    b_.push_back(0);
    table(global, exp);
  }
  GifBuilder& control(bool transparent, int index) {
    b_.push_back(0x21);
    b_.push_back(0xF9);
    b_.push_back(4);
    b_.push_back(transparent ? 1 : 0);
    le16(b_, 0);
    b_.push_back(uint8_t(index));
    b_.push_back(0);
    return *this;
  }
  GifBuilder& comment(const std::string& text) {
    b_.push_back(0x21);
    b_.push_back(0xFE);
    gif_subblocks(b_, Bytes(text.begin(), text.end()));
    return *this;
  }
  // An image: the descriptor, its local table, the code size and the data.
  GifBuilder& image(int x, int y, int w, int h, const Bytes& lzw, int min_size, bool interlaced = false,
                    const std::vector<uint32_t>& local = {}, size_t chunk = 255) {
    image_start = b_.size();
    b_.push_back(0x2C);
    le16(b_, uint32_t(x));
    le16(b_, uint32_t(y));
    le16(b_, uint32_t(w));
    le16(b_, uint32_t(h));
    int exp = table_exponent(local.size());
    b_.push_back(uint8_t((local.empty() ? 0 : 0x80 | exp) | (interlaced ? 0x40 : 0)));
    table(local, exp);
    b_.push_back(uint8_t(min_size));
    data_start = b_.size();
    gif_subblocks(b_, lzw, chunk);
    data_end = b_.size();
    return *this;
  }
  GifBuilder& raw(const Bytes& bytes) {
    b_.insert(b_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Bytes done(bool trailer = true) {
    Bytes out = b_;
    if (trailer) out.push_back(0x3B);
    return out;
  }

  size_t image_start = 0, data_start = 0, data_end = 0;  // of the last image

 private:
  static int table_exponent(size_t n) {
    int e = 0;
    while ((size_t(2) << e) < n) ++e;
    return e;
  }
  void table(const std::vector<uint32_t>& t, int exp) {
    if (t.empty()) return;
    for (int i = 0; i < (2 << exp); ++i) {
      uint32_t c = i < int(t.size()) ? t[i] : 0;
      b_.push_back(uint8_t(c >> 16));
      b_.push_back(uint8_t(c >> 8));
      b_.push_back(uint8_t(c));
    }
  }
  Bytes b_;
};
