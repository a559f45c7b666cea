// GIF reader: one frame of a GIF87a/GIF89a file, with its colour table, interlacing and transparency.
#include "mz8suite/features/mz8_gif.h"

#include <memory>
#include <string>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8image.h"

namespace {

constexpr int TABLEN = 4095;
constexpr int ILSTART[4] = {0, 4, 2, 1};
constexpr int ILSTEP[4] = {8, 8, 4, 2};

[[noreturn]] void gif_truncated() { FATAL("GIF file truncated"); }

// Bounds-checked cursor over the file: every read past the end is an error.
struct GifStream {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;

  bool at_end() const { return pos >= size; }
  uint8_t u8() {
    if (pos >= size) gif_truncated();
    return data[pos++];
  }
  uint16_t u16() {
    uint16_t lo = u8();
    return uint16_t(lo | u8() << 8);
  }
  void skip(size_t n) {
    if (n > size - pos) gif_truncated();
    pos += n;
  }
};

// A colour table: count 0 means the frame has none, and every index is black.
struct GifPalette {
  uint8_t rgb[256][3] = {};
  int count = 0;
};

struct ImageDesc {
  int x, y, xd, yd;
  uint8_t flags;
};

void read_table(GifStream& s, GifPalette& pal, int exponent) {
  pal = GifPalette();
  pal.count = 2 << exponent;
  for (int i = 0; i < pal.count; ++i)
    for (int c = 0; c < 3; ++c) pal.rgb[i][c] = s.u8();
}

// DUMPDATA: skips data sub-blocks up to and including the zero-length one, or to
// the end of the file.
void dump_data(GifStream& s) {
  while (!s.at_end()) {
    uint8_t n = s.u8();
    if (n == 0) return;
    s.skip(n);
  }
}

// DECODELZW and its string table.
class LzwFrame {
 public:
  LzwFrame(GifStream& s, ImageSink& sink, const GifPalette& pal, const ImageDesc& d)
      : s_(s), sink_(sink), pal_(pal), d_(d) {}

  void decode() {
    bool interlaced = d_.flags & 0x40;
    if (interlaced) {
      pass_ = 1;
      row_ = 0;
      step_ = 8;
    } else {
      pass_ = 4;
      row_ = 0;
      step_ = 1;
    }
    interlaced_ = interlaced;
    int m = s_.u8();
    if (m < 1 || m > 8) FATAL("Invalid GIF code size [" + std::to_string(m) + "]");
    if (d_.xd == 0 || d_.yd == 0) {  // an empty frame: nothing to draw
      dump_data(s_);
      return;
    }
    prefix_ = std::make_unique<int16_t[]>(TABLEN + 1);
    suffix_ = std::make_unique<uint8_t[]>(TABLEN + 1);
    min_size_ = m;
    clear_table();
    for (int i = 0; i < clear_; ++i) {
      prefix_[i] = -1;
      suffix_[i] = uint8_t(i);
    }

    bool has_old = false;
    int old = 0;
    int code = next_code();
    while (code >= 0 && code != end_ && pass_ < 5) {
      if (code == clear_) {
        clear_table();
        do code = next_code();
        while (code == clear_);
        // The first code after a clear must be a single character.
        if (code < 0 || code >= clear_) break;
        write_str(code);
        old = code;
        has_old = true;
      } else if (code < next_) {
        // Without a previous code (a stream without a leading clear) only a
        // single character can start the string.
        if (!has_old && code >= clear_) break;
        write_str(code);
        if (has_old) add(old, first_char(code));
        old = code;
        has_old = true;
      } else if (code == next_ && has_old) {
        add(old, first_char(old));
        write_str(next_ - 1);
        old = code;
      } else {
        break;  // above the next free code, or NEXT without a previous code
      }
      code = next_code();
    }
    if (!ended_) {
      s_.skip(block_left_);
      dump_data(s_);
    }
  }

 private:
  void clear_table() {
    clear_ = 1 << min_size_;
    end_ = clear_ + 1;
    next_ = clear_ + 2;
    code_size_ = min_size_ + 1;
    mask_ = (1 << code_size_) - 1;
  }

  // GETNEXTCODE: -1 when the zero-length sub-block ends the data.
  int next_code() {
    while (bits_ < code_size_) {
      if (block_left_ == 0) {
        uint8_t n = s_.u8();
        if (n == 0) {
          ended_ = true;
          return -1;
        }
        block_left_ = n;
      }
      buffer_ |= uint32_t(s_.u8()) << bits_;
      bits_ += 8;
      --block_left_;
    }
    int code = int(buffer_ & uint32_t(mask_));
    buffer_ >>= code_size_;
    bits_ -= code_size_;
    return code;
  }

  // ADDSTR2TAB: the code size follows the bits needed to write NEXT, up to 12.
  void add(int prefix, uint8_t suffix) {
    if (next_ > TABLEN) return;
    prefix_[next_] = int16_t(prefix);
    suffix_[next_] = suffix;
    ++next_;
    if (next_ <= TABLEN && next_ >= (1 << code_size_) && code_size_ < 12) {
      ++code_size_;
      mask_ = (1 << code_size_) - 1;
    }
  }

  uint8_t first_char(int code) const {
    while (prefix_[code] >= 0) code = prefix_[code];
    return suffix_[code];
  }

  void write_str(int code) {
    uint8_t stack[TABLEN + 1];
    int n = 0;
    // Prefixes always point at lower entries, so the chain ends within the table.
    while (code >= 0 && n <= TABLEN) {
      stack[n++] = suffix_[code];
      code = prefix_[code];
    }
    while (n > 0) put(stack[--n]);
  }

  void put(uint8_t index) {
    if (interlaced_) {
      while (row_ >= d_.yd && pass_ < 5) {
        ++pass_;
        if (pass_ < 5) {
          row_ = ILSTART[pass_ - 1];
          step_ = ILSTEP[pass_ - 1];
        }
      }
    }
    if (pass_ >= 5) return;  // the frame is complete; further pixels are dropped
    if (pal_.count > 0) {
      if (index >= pal_.count) FATAL("GIF colour index out of range [" + std::to_string(index) + "]");
      sink_.put_rgb(d_.x + x_, d_.y + row_, pal_.rgb[index][0], pal_.rgb[index][1], pal_.rgb[index][2]);
    } else {
      sink_.put_rgb(d_.x + x_, d_.y + row_, 0, 0, 0);
    }
    if (++x_ >= d_.xd) {
      x_ = 0;
      row_ += step_;
      if (!interlaced_ && row_ >= d_.yd) pass_ = 5;
    }
  }

  GifStream& s_;
  ImageSink& sink_;
  const GifPalette& pal_;
  const ImageDesc& d_;
  std::unique_ptr<int16_t[]> prefix_;
  std::unique_ptr<uint8_t[]> suffix_;
  int min_size_ = 0, clear_ = 0, end_ = 0, next_ = 0, code_size_ = 0, mask_ = 0;
  uint32_t buffer_ = 0;
  int bits_ = 0;
  int block_left_ = 0;
  bool ended_ = false;
  bool interlaced_ = false;
  int pass_ = 0, row_ = 0, step_ = 0, x_ = 0;
};

}  // namespace

void decode_gif(const uint8_t* data, size_t size, ImageSink& sink, MZINTEGER framenum) {
  GifStream s{data, size};
  if (size < 3 || data[0] != 'G' || data[1] != 'I' || data[2] != 'F') {
    std::string sig(reinterpret_cast<const char*>(data), size < 6 ? size : 6);
    FATAL("Invalid GIF signature [gifsig: '" + sig + "']");
  }
  s.skip(6);
  int width = s.u16();
  int height = s.u16();
  uint8_t flags = s.u8();
  s.skip(2);  // background and aspect
  if (!image_size_ok(width, height))
    FATAL("GIF image size is invalid [" + std::to_string(width) + "x" + std::to_string(height) + "]");
  sink.resize(width, height);

  GifPalette global;
  if (flags & 0x80) {
    read_table(s, global, flags & 7);
    for (int i = 0; i < global.count; ++i)
      sink.write_colour(i, global.rgb[i][0], global.rgb[i][1], global.rgb[i][2]);
  }

  bool decoded = false;
  int pending_key = -1;  // transparency of the next frame, from its graphic control
  bool has_key = false;
  uint8_t key_rgb[3] = {};
  GifPalette local;
  while (!s.at_end()) {
    uint8_t b = s.u8();
    if (b == 0x3B) break;
    if (b == 0x21) {
      uint8_t label = s.u8();
      if (label == 0xF9) {
        uint8_t n = s.u8();
        size_t start = s.pos;
        s.skip(n);
        if (n >= 4) pending_key = (data[start] & 1) ? data[start + 3] : -1;
      }
      dump_data(s);
    } else if (b == 0x2C) {
      --framenum;
      if (decoded) break;
      ImageDesc d;
      d.x = s.u16();
      d.y = s.u16();
      d.xd = s.u16();
      d.yd = s.u16();
      d.flags = s.u8();
      const GifPalette* pal = &global;
      if (d.flags & 0x80) {
        read_table(s, local, d.flags & 7);
        pal = &local;
      }
      int key = pending_key;
      pending_key = -1;  // a graphic control applies to the one frame after it
      if (framenum < 1) {
        LzwFrame(s, sink, *pal, d).decode();
        decoded = true;
        // The key is an entry of the table that decodes the frame; none without one.
        if (key >= 0 && key < pal->count) {
          has_key = true;
          for (int c = 0; c < 3; ++c) key_rgb[c] = pal->rgb[key][c];
        }
      } else {
        s.u8();
        dump_data(s);
      }
    }
  }
  if (has_key) sink.set_transparent(key_rgb[0], key_rgb[1], key_rgb[2]);
}

MZBOOLEAN FILEISGIF(const MZFILEPATH& FILEPATH) {
  std::vector<uint8_t> head;
  if (!read_file_start(FILEPATH, 3, head)) FATAL("File not found or unreadable: " + FILEPATH);
  return head.size() == 3 && head[0] == 'G' && head[1] == 'I' && head[2] == 'F';
}

void LOADGIFFILE(const MZFILEPATH& FILEPATH, TIMAGE* TARGET) {
  std::vector<uint8_t> file;
  if (!read_whole_file(FILEPATH, file)) FATAL("File not found or unreadable: " + FILEPATH);
  TMEMORY mem;
  if (!file.empty()) mem.MASSIGN(file.data(), MZINTEGER(file.size()));
  DECODEGIF(&mem, TARGET, 1);
}

MZBOOLEAN DETECTLOAD_GIF(const MZFILEPATH& FILEPATH, TIMAGE* TARGET) {
  if (!FILEISGIF(FILEPATH)) return false;
  LOADGIFFILE(FILEPATH, TARGET);
  return true;
}

void DECODEGIF(TMEMORY* MEMORY, TIMAGE* TARGET, MZINTEGER FRAMENUM) {
  if (!MEMORY || !TARGET) FATALCODE("GIF decoder without memory or target", MZERROR_TARGET_UNASSIGNED);
  MEMORY->STREAMSEEK(0);
  TImageSink sink(TARGET);
  static const uint8_t kNothing = 0;
  const uint8_t* base = MEMORY->MYPOINTER ? MEMORY->MYPOINTER : &kNothing;
  decode_gif(base, MEMORY->MYPOINTER ? size_t(MEMORY->MYSIZE) : 0, sink, FRAMENUM);
}
