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

// The largest file the reader can use under the side limits in force. An LZW code is at most 12
// bits and gives at least one pixel, so even an encoder that clears the table before every code
// spends at most 3 bytes a pixel, with a length byte for every 255; 4 bytes a pixel leave room for
// other frames beside it, and the megabyte beside the pixels holds the colour tables and extension
// blocks. A larger file is one that cannot be read.
size_t gif_file_limit() { return image_file_limit(4); }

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

// The logical screen descriptor.
struct TGIF_DESCRIPTOR {
  uint16_t WIDTH, HEIGHT;
  uint8_t FLAGS, BACKGROUND, MAP;
};

// The head of an extension block: its label.
struct TGIF_EXTENSION {
  uint8_t FUNCTIONCODE;
};

// The graphic control extension's record.
struct TGIF_GRAPHICCTRL {
  uint8_t FLAGS;
  uint16_t DELAYTIME;
  uint8_t TRANSCOLOR;
};

// One frame's image descriptor.
struct TGIF_IMAGEDESC {
  uint16_t X, Y, XD, YD;
  uint8_t FLAGS;
};

// A colour table: COUNT 0 means the frame has none, and every index is black.
struct TGIF_PALETTE {
  uint8_t RGB[256][3] = {};
  int COUNT = 0;
};

// An LZW string: the entry of the string without its last character (nil for a
// single character) and that last character.
struct TSTR;
using PSTR = TSTR*;
struct TSTR {
  PSTR PREFIX;
  uint8_t SUFFIX;
};
// The string table of one frame, entries 0 to TABLEN.
struct TSTRTAB {
  TSTR ENTRY[TABLEN + 1];
};

void read_table(GifStream& s, TGIF_PALETTE& pal, int exponent) {
  pal = TGIF_PALETTE();
  pal.COUNT = 2 << exponent;
  for (int i = 0; i < pal.COUNT; ++i)
    for (int c = 0; c < 3; ++c) pal.RGB[i][c] = s.u8();
}

// Skips data sub-blocks up to and including the zero-length one, or to the end
// of the file.
void DUMPDATA(GifStream& s) {
  while (!s.at_end()) {
    uint8_t n = s.u8();
    if (n == 0) return;
    s.skip(n);
  }
}

// The state of one frame's LZW decoding: the string table, the bit reader and
// where the next pixel goes.
class TLzwDecoder {
 public:
  TLzwDecoder(GifStream& s, ImageSink& sink, const TGIF_PALETTE& pal, const TGIF_IMAGEDESC& d)
      : s_(s), sink_(sink), pal_(pal), d_(d) {}

  void run();

 private:
  void INITSTRINGTABLE();
  void CLEARSTRINGTABLE();
  void DONESTRINGTABLE() { table_.reset(); }
  int GETNEXTCODE();
  void ADDSTR2TAB(PSTR PREFIX, uint8_t SUFFIX);
  PSTR CODE2STR(int CODE) const { return &table_->ENTRY[CODE]; }
  void WRITESTR(PSTR S);
  static uint8_t FIRSTCHAR(PSTR S) {
    while (S->PREFIX) S = S->PREFIX;
    return S->SUFFIX;
  }
  void put(uint8_t index);

  GifStream& s_;
  ImageSink& sink_;
  const TGIF_PALETTE& pal_;
  const TGIF_IMAGEDESC& d_;
  std::unique_ptr<TSTRTAB> table_;
  int min_size_ = 0, clear_ = 0, end_ = 0, next_ = 0, code_size_ = 0, mask_ = 0;
  uint32_t buffer_ = 0;
  int bits_ = 0;
  int block_left_ = 0;
  bool ended_ = false;
  bool interlaced_ = false;
  int pass_ = 0, row_ = 0, step_ = 0, x_ = 0;
};

void TLzwDecoder::INITSTRINGTABLE() {
  table_ = std::make_unique<TSTRTAB>();
  for (int i = 0; i < (1 << min_size_); ++i) table_->ENTRY[i] = TSTR{nullptr, uint8_t(i)};
  CLEARSTRINGTABLE();
}

void TLzwDecoder::CLEARSTRINGTABLE() {
  clear_ = 1 << min_size_;
  end_ = clear_ + 1;
  next_ = clear_ + 2;
  code_size_ = min_size_ + 1;
  mask_ = (1 << code_size_) - 1;
  for (int i = clear_; i <= TABLEN; ++i) table_->ENTRY[i] = TSTR{nullptr, 0};
}

// -1 when the zero-length sub-block ends the data.
int TLzwDecoder::GETNEXTCODE() {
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

// The code size follows the bits needed to write NEXT, up to 12; a full table
// takes nothing more.
void TLzwDecoder::ADDSTR2TAB(PSTR PREFIX, uint8_t SUFFIX) {
  if (next_ > TABLEN) return;
  table_->ENTRY[next_] = TSTR{PREFIX, SUFFIX};
  ++next_;
  if (next_ <= TABLEN && next_ >= (1 << code_size_) && code_size_ < 12) {
    ++code_size_;
    mask_ = (1 << code_size_) - 1;
  }
}

void TLzwDecoder::WRITESTR(PSTR S) {
  uint8_t stack[TABLEN + 1];
  int n = 0;
  // Prefixes always point at lower entries, so the chain ends within the table.
  while (S && n <= TABLEN) {
    stack[n++] = S->SUFFIX;
    S = S->PREFIX;
  }
  while (n > 0) put(stack[--n]);
}

void TLzwDecoder::put(uint8_t index) {
  if (interlaced_) {
    while (row_ >= d_.YD && pass_ < 5) {
      ++pass_;
      if (pass_ < 5) {
        row_ = ILSTART[pass_ - 1];
        step_ = ILSTEP[pass_ - 1];
      }
    }
  }
  if (pass_ >= 5) return;  // the frame is complete; further pixels are dropped
  if (pal_.COUNT > 0) {
    if (index >= pal_.COUNT) FATAL("GIF colour index out of range [" + std::to_string(index) + "]");
    sink_.put_rgb(d_.X + x_, d_.Y + row_, pal_.RGB[index][0], pal_.RGB[index][1], pal_.RGB[index][2]);
  } else {
    sink_.put_rgb(d_.X + x_, d_.Y + row_, 0, 0, 0);
  }
  if (++x_ >= d_.XD) {
    x_ = 0;
    row_ += step_;
    if (!interlaced_ && row_ >= d_.YD) pass_ = 5;
  }
}

void TLzwDecoder::run() {
  interlaced_ = d_.FLAGS & 0x40;
  pass_ = interlaced_ ? 1 : 4;
  row_ = 0;
  step_ = interlaced_ ? 8 : 1;
  int m = s_.u8();
  if (m < 1 || m > 8) FATAL("Invalid GIF code size [" + std::to_string(m) + "]");
  if (d_.XD == 0 || d_.YD == 0) {  // an empty frame: nothing to draw
    DUMPDATA(s_);
    return;
  }
  min_size_ = m;
  INITSTRINGTABLE();

  bool has_old = false;
  int old = 0;
  int code = GETNEXTCODE();
  while (code >= 0 && code != end_ && pass_ < 5) {
    if (code == clear_) {
      CLEARSTRINGTABLE();
      do code = GETNEXTCODE();
      while (code == clear_);
      // The first code after a clear must be a single character.
      if (code < 0 || code >= clear_) break;
      WRITESTR(CODE2STR(code));
      old = code;
      has_old = true;
    } else if (code < next_) {
      // Without a previous code (a stream without a leading clear) only a
      // single character can start the string.
      if (!has_old && code >= clear_) break;
      WRITESTR(CODE2STR(code));
      if (has_old) ADDSTR2TAB(CODE2STR(old), FIRSTCHAR(CODE2STR(code)));
      old = code;
      has_old = true;
    } else if (code == next_ && has_old) {
      ADDSTR2TAB(CODE2STR(old), FIRSTCHAR(CODE2STR(old)));
      WRITESTR(CODE2STR(next_ - 1));
      old = code;
    } else {
      break;  // above the next free code, or NEXT without a previous code
    }
    code = GETNEXTCODE();
  }
  DONESTRINGTABLE();
  if (!ended_) {
    s_.skip(size_t(block_left_));
    DUMPDATA(s_);
  }
}

// Decodes one frame's data with the given palette and descriptor.
void DECODELZW(GifStream& s, ImageSink& sink, const TGIF_PALETTE& pal, const TGIF_IMAGEDESC& d) {
  TLzwDecoder(s, sink, pal, d).run();
}

// The signature as a message shows it: printable ASCII as it stands, every
// other byte (and the backslash) as \xHH.
std::string shown_signature(const uint8_t* data, size_t size) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < size && i < 6; ++i) {
    uint8_t c = data[i];
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += char(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

void decode_gif(const uint8_t* data, size_t size, ImageSink& sink, MZINTEGER framenum) {
  GifStream s{data, size};
  if (size < 3 || data[0] != 'G' || data[1] != 'I' || data[2] != 'F')
    FATAL("Invalid GIF signature [gifsig: '" + shown_signature(data, size) + "']");
  const MZINTEGER asked = framenum;
  s.skip(6);
  // Braced lists read their fields in order.
  const TGIF_DESCRIPTOR screen{s.u16(), s.u16(), s.u8(), s.u8(), s.u8()};
  if (!image_size_ok(screen.WIDTH, screen.HEIGHT))
    FATAL("GIF image size is invalid [" + std::to_string(screen.WIDTH) + "x" + std::to_string(screen.HEIGHT) +
          "]");

  TGIF_PALETTE global;
  if (screen.FLAGS & 0x80) read_table(s, global, screen.FLAGS & 7);

  bool decoded = false;
  int pending_key = -1;  // transparency of the next frame, from its graphic control
  bool has_key = false;
  uint8_t key_rgb[3] = {};
  TGIF_PALETTE local;
  while (!s.at_end()) {
    uint8_t b = s.u8();
    if (b == 0x3B) break;
    if (b == 0x21) {
      TGIF_EXTENSION ext{s.u8()};
      if (ext.FUNCTIONCODE == 0xF9) {
        uint8_t n = s.u8();
        size_t start = s.pos;
        s.skip(n);
        if (n >= 4) {
          TGIF_GRAPHICCTRL ctrl{data[start], uint16_t(data[start + 1] | data[start + 2] << 8), data[start + 3]};
          pending_key = (ctrl.FLAGS & 1) ? ctrl.TRANSCOLOR : -1;
        }
      }
      DUMPDATA(s);
    } else if (b == 0x2C) {
      --framenum;
      if (decoded) break;
      const TGIF_IMAGEDESC d{s.u16(), s.u16(), s.u16(), s.u16(), s.u8()};
      const TGIF_PALETTE* pal = &global;
      if (d.FLAGS & 0x80) {
        read_table(s, local, d.FLAGS & 7);
        pal = &local;
      }
      int key = pending_key;
      pending_key = -1;  // a graphic control applies to the one frame after it
      if (framenum < 1) {
        // The picture is made only now that its frame is found: a file without
        // it costs nothing.
        sink.resize(screen.WIDTH, screen.HEIGHT);
        for (int i = 0; i < global.COUNT; ++i)
          sink.write_colour(i, global.RGB[i][0], global.RGB[i][1], global.RGB[i][2]);
        DECODELZW(s, sink, *pal, d);
        decoded = true;
        // The key is an entry of the table that decodes the frame; none without one.
        if (key >= 0 && key < pal->COUNT) {
          has_key = true;
          for (int c = 0; c < 3; ++c) key_rgb[c] = pal->RGB[key][c];
        }
      } else {
        s.u8();
        DUMPDATA(s);
      }
    }
  }
  if (!decoded) FATAL("GIF file has no frame " + std::to_string(asked));
  if (has_key) sink.set_transparent(key_rgb[0], key_rgb[1], key_rgb[2]);
}
MZBOOLEAN FILEISGIF(const MZFILEPATH& FILEPATH) {
  std::vector<uint8_t> head;
  if (!read_file_start(FILEPATH, 3, head)) FATAL("File not found or unreadable: " + FILEPATH);
  return head.size() == 3 && head[0] == 'G' && head[1] == 'I' && head[2] == 'F';
}

void LOADGIFFILE(const MZFILEPATH& FILEPATH, TIMAGE* TARGET) {
  std::vector<uint8_t> file;
  if (!read_whole_file(FILEPATH, file, gif_file_limit())) FATAL("File not found or unreadable: " + FILEPATH);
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
