// JPEG pictures read into images in the screen's format and images written as JPEG, over libjpeg.
//
// Layout of the glue: every call into libjpeg happens in a phase function that arms setjmp and
// holds only plain data (pointers and a struct passed by pointer), so the codec's error exit can
// unwind to it with longjmp. Images are made and freed, files read and written, outside those
// phases, in ordinary C++ code.
#include "quelso2/myjpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/platform.h"

namespace {

constexpr long kMaxCodecMemory = 256L << 20;
constexpr size_t kMaxOutputBytes = 256u << 20;

struct ErrorMgr {
  jpeg_error_mgr pub;
  void (*std_emit)(j_common_ptr, int);
  jmp_buf jump;
};

ErrorMgr* errors_of(j_common_ptr cinfo) { return reinterpret_cast<ErrorMgr*>(cinfo->err); }

// Unwinds to the armed phase with a message of our own.
[[noreturn]] void fail(j_common_ptr cinfo, const char* text) {
  JPEG_MY_ERROR_BUFFER = text;
  longjmp(errors_of(cinfo)->jump, 1);
}

void output_message(j_common_ptr cinfo) {
  char buf[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, buf);
  buf[JMSG_LENGTH_MAX - 1] = 0;
  JPEG_MY_ERROR_BUFFER = buf;
}

// Warnings and traces as the codec has them, except that picture data ending early is an
// error: at the end of the file, or at a marker (the end marker after data cut short) the codec
// would fill the rest with grey.
void emit_message(j_common_ptr cinfo, int level) {
  if (level < 0 && (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER))
    (*cinfo->err->error_exit)(cinfo);
  errors_of(cinfo)->std_emit(cinfo, level);
}

void setup_errors(ErrorMgr* e) {
  jpeg_std_error(&e->pub);
  e->pub.error_exit = MY_ERROR_EXIT;
  e->std_emit = e->pub.emit_message;
  e->pub.emit_message = emit_message;
  e->pub.output_message = output_message;
  e->pub.trace_level = 3;
}

// Refuses a progressive file with too many scans while the codec takes it in.
void progress_monitor(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > JPEG_MAX_SCANS) fail(cinfo, "read_JPEG_file: too many scans");
}

uint8_t mul255(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// ---------------------------------------------------------------- reading

struct Decoder {
  jpeg_decompress_struct cinfo;
  ErrorMgr err;
  jpeg_progress_mgr progress;
  bool created;
  bool cmyk;      // four components out: CMYK (YCCK converted by the codec)
  bool inverted;  // Adobe's convention: 255 is no ink
  TIMAGE* image;
};

// Reads the header, checks the picture's size and starts decoding (a progressive file is taken
// in whole here).
bool decode_start(Decoder* d, const uint8_t* data, size_t size) {
  if (setjmp(d->err.jump)) return false;
  jpeg_create_decompress(&d->cinfo);
  d->created = true;
  d->cinfo.mem->max_memory_to_use = kMaxCodecMemory;
  d->progress.progress_monitor = progress_monitor;
  d->cinfo.progress = &d->progress;
  jpeg_mem_src(&d->cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&d->cinfo, TRUE);

  jpeg_decompress_struct& c = d->cinfo;
  if (!image_size_ok(c.image_width, c.image_height))
    fail(reinterpret_cast<j_common_ptr>(&c), "read_JPEG_file: picture too large");
  switch (c.jpeg_color_space) {
    case JCS_CMYK:
    case JCS_YCCK:
      c.out_color_space = JCS_CMYK;
      d->cmyk = true;
      d->inverted = c.saw_Adobe_marker;
      break;
    default:
      c.out_color_space = JCS_RGB;  // greyscale and YCbCr are converted by the codec
      break;
  }
  jpeg_start_decompress(&c);
  if (c.output_width == 0) fail(reinterpret_cast<j_common_ptr>(&c), "read_JPEG_file: cinfo.output_width=0");
  if (c.output_height == 0) fail(reinterpret_cast<j_common_ptr>(&c), "read_JPEG_file: cinfo.output_height=0");
  if (c.output_components != (d->cmyk ? 4 : 3))
    fail(reinterpret_cast<j_common_ptr>(&c), "read_JPEG_file: unsupported colour components");
  return true;
}

// How decoded red, green and blue become the image's pixels, worked out once per picture.
struct PixelPacker {
  TIMAGE* image;
  bool direct;  // 8-bit channels in 4-byte pixels: shifted into place
  uint8_t rroll, groll, broll;

  explicit PixelPacker(TIMAGE* img) : image(img) {
    const TPALETTE& p = *img->MYPALETTE;
    direct = img->MYPIXELSIZE == 4 && p.REDFIELD.BITS == 8 && p.GREENFIELD.BITS == 8 && p.BLUEFIELD.BITS == 8 &&
             p.REDFIELD.ROLL <= 24 && p.GREENFIELD.ROLL <= 24 && p.BLUEFIELD.ROLL <= 24;
    rroll = p.REDFIELD.ROLL;
    groll = p.GREENFIELD.ROLL;
    broll = p.BLUEFIELD.ROLL;
  }
  // The value the image's own PUTPIXEL of its RGB colour stores.
  uint32_t pack(unsigned r, unsigned g, unsigned b) const {
    if (direct) return (r << rroll | g << groll | b << broll) | 0x1000000u;
    return image->RGB(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
  }
};

// One decoded row of samples into the image's row Y, whole: the image is fresh, unclipped
// and of the picture's size.
void convert_row(const Decoder* d, const PixelPacker& packer, const JSAMPLE* s, MZINTEGER y) {
  TIMAGE* img = d->image;
  uint8_t* out = img->pixels();
  if (!out) return;
  out += static_cast<size_t>(y) * static_cast<size_t>(img->MYPITCH);
  const JDIMENSION w = d->cinfo.output_width;
  const MZINTEGER size = img->MYPIXELSIZE;
  if (!d->cmyk && packer.direct) {
    uint32_t* px = reinterpret_cast<uint32_t*>(out);
    for (JDIMENSION x = 0; x < w; ++x, s += 3) {
      uint32_t v = packer.pack(s[0], s[1], s[2]);
      std::memcpy(px + x, &v, 4);
    }
    return;
  }
  for (JDIMENSION x = 0; x < w; ++x) {
    unsigned r, g, b;
    if (!d->cmyk) {
      r = s[3 * x];
      g = s[3 * x + 1];
      b = s[3 * x + 2];
    } else {
      unsigned cy = s[4 * x], ma = s[4 * x + 1], ye = s[4 * x + 2], k = s[4 * x + 3];
      if (!d->inverted) cy = 255 - cy, ma = 255 - ma, ye = 255 - ye, k = 255 - k;
      r = mul255(cy, k);
      g = mul255(ma, k);
      b = mul255(ye, k);
    }
    TIMAGE::store_pixel(out + static_cast<size_t>(x) * static_cast<size_t>(size), size, packer.pack(r, g, b));
  }
}

// Decodes row after row into d->image.
bool decode_rows(Decoder* d) {
  if (setjmp(d->err.jump)) return false;
  jpeg_decompress_struct& c = d->cinfo;
  JDIMENSION stride = c.output_width * static_cast<JDIMENSION>(c.output_components);
  JSAMPARRAY row = (*c.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE, stride, 1);
  const PixelPacker packer(d->image);
  while (c.output_scanline < c.output_height) {
    jpeg_read_scanlines(&c, row, 1);
    convert_row(d, packer, row[0], static_cast<MZINTEGER>(c.output_scanline) - 1);
  }
  jpeg_finish_decompress(&c);
  return true;
}

// ---------------------------------------------------------------- writing

// A growing output buffer under our control (freed by the caller with free()).
struct MemDest {
  jpeg_destination_mgr pub;
  unsigned char* buf;
  size_t cap;
  size_t size;
};

void dest_init(j_compress_ptr cinfo) {
  auto* m = reinterpret_cast<MemDest*>(cinfo->dest);
  m->cap = 64 * 1024;
  m->buf = static_cast<unsigned char*>(std::malloc(m->cap));
  if (!m->buf) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
  m->pub.next_output_byte = m->buf;
  m->pub.free_in_buffer = m->cap;
}

boolean dest_empty(j_compress_ptr cinfo) {
  auto* m = reinterpret_cast<MemDest*>(cinfo->dest);
  size_t cap = m->cap * 2;
  auto* grown = cap <= kMaxOutputBytes ? static_cast<unsigned char*>(std::realloc(m->buf, cap)) : nullptr;
  if (!grown) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 11);
  m->buf = grown;
  m->pub.next_output_byte = grown + m->cap;
  m->pub.free_in_buffer = cap - m->cap;
  m->cap = cap;
  return TRUE;
}

void dest_term(j_compress_ptr cinfo) {
  auto* m = reinterpret_cast<MemDest*>(cinfo->dest);
  m->size = m->cap - m->pub.free_in_buffer;
}

struct Encoder {
  jpeg_compress_struct cinfo;
  ErrorMgr err;
  MemDest dest;
  bool created;
  TIMAGE* src;
  int quality;
};

bool encode(Encoder* e) {
  if (setjmp(e->err.jump)) return false;
  jpeg_create_compress(&e->cinfo);
  e->created = true;
  e->dest.pub.init_destination = dest_init;
  e->dest.pub.empty_output_buffer = dest_empty;
  e->dest.pub.term_destination = dest_term;
  e->cinfo.dest = &e->dest.pub;

  jpeg_compress_struct& c = e->cinfo;
  c.image_width = static_cast<JDIMENSION>(e->src->MYWIDTH);
  c.image_height = static_cast<JDIMENSION>(e->src->MYHEIGHT);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, e->quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  JSAMPARRAY row = (*c.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE, c.image_width * 3, 1);
  while (c.next_scanline < c.image_height) {
    MZINTEGER y = static_cast<MZINTEGER>(c.next_scanline);
    for (JDIMENSION x = 0; x < c.image_width; ++x) {
      uint32_t p = e->src->GETPIXEL(static_cast<MZINTEGER>(x), y);
      row[0][3 * x] = static_cast<JSAMPLE>(red_of(p));
      row[0][3 * x + 1] = static_cast<JSAMPLE>(green_of(p));
      row[0][3 * x + 2] = static_cast<JSAMPLE>(blue_of(p));
    }
    jpeg_write_scanlines(&c, row, 1);
  }
  jpeg_finish_compress(&c);
  return true;
}

}  // namespace

void MY_ERROR_EXIT(jpeg_common_struct* CINFO) {
  (*CINFO->err->output_message)(CINFO);
  longjmp(errors_of(CINFO)->jump, 1);
}

MZBOOLEAN read_jpeg_memory(TIMAGE*& DST, const uint8_t* data, size_t size) {
  DST = nullptr;
  if (!data || size == 0) {
    JPEG_MY_ERROR_BUFFER = "read_JPEG_file: empty file";
    return false;
  }
  Decoder d;
  std::memset(static_cast<void*>(&d), 0, sizeof d);
  d.cinfo.err = &d.err.pub;
  setup_errors(&d.err);
  bool ok = decode_start(&d, data, size);
  if (ok) {
    try {
      d.image = new TIMAGE(static_cast<MZINTEGER>(d.cinfo.output_width),
                           static_cast<MZINTEGER>(d.cinfo.output_height));
    } catch (...) {
      JPEG_MY_ERROR_BUFFER = "read_JPEG_file: out of memory";
      d.image = nullptr;
      ok = false;
    }
  }
  if (ok) ok = decode_rows(&d);
  if (d.created) jpeg_destroy_decompress(&d.cinfo);
  if (!ok) {
    delete d.image;
    return false;
  }
  DST = d.image;
  return true;
}

MZBOOLEAN READ_JPEG_FILE(TIMAGE*& DST, const MZFILEPATH& FILENAME) {
  DST = nullptr;
  platform::FileInfo info = platform::file_info(FILENAME.view());
  if (!info.exists || info.is_dir) return false;
  if (info.size > static_cast<uint64_t>(JPEG_MAX_FILE_BYTES)) {
    JPEG_MY_ERROR_BUFFER = "read_JPEG_file: file too large";
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!platform::read_file(FILENAME.view(), bytes, static_cast<size_t>(JPEG_MAX_FILE_BYTES))) return false;
  return read_jpeg_memory(DST, bytes.data(), bytes.size());
}

MZBOOLEAN WRITE_JPEG_FILE(TIMAGE* SRC, const MZFILEPATH& FILENAME, MZINTEGER QUALITY) {
  if (!SRC || SRC->MYWIDTH <= 0 || SRC->MYHEIGHT <= 0) return false;
  Encoder e;
  std::memset(static_cast<void*>(&e), 0, sizeof e);
  e.cinfo.err = &e.err.pub;
  setup_errors(&e.err);
  e.src = SRC;
  e.quality = QUALITY < 0 ? 0 : QUALITY > 100 ? 100 : QUALITY;
  bool ok = encode(&e);
  if (e.created) jpeg_destroy_compress(&e.cinfo);
  if (ok) ok = platform::write_file_atomic(FILENAME.view(), e.dest.buf, e.dest.size);
  std::free(e.dest.buf);
  return ok;
}
