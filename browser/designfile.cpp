// The design family's files: head, shape body, design and clipbit body.
#include "browser/designfile.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "browser/breset.h"
#include "browser/designdraw.h"
#include "browser/filebytes.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfill.h"
#include "quelso2/qrecover.h"
#include "quelso2/quelso2.h"

MZINTEGER TAPVERSIONINDEX = 0;

namespace {

const UnitState design_state(browser_units(), TAPVERSIONINDEX);

// A check that ends the read with its code.
struct DesignError {
  MZINTEGER code;
};
[[noreturn]] void fail(MZINTEGER code) { throw DesignError{code}; }

constexpr int MAXCOLS = 8000;

// A text line's characters that count, and the most a head's two lines take in a file: what a
// writer stores there, each line of those characters and a CR LF. A line that has not ended by then
// is damage, not a longer head.
constexpr size_t LINE_CHARS = 255;
constexpr int64_t HEAD_LINES_MOST = 2 * (int64_t(LINE_CHARS) + 2);

// The field encodings over the byte reader.
struct Fields {
  FileBytes& in;

  uint8_t byte() { return in.byte(); }
  int32_t integer() { return in.int32_be(); }
  void bytes(int n) {
    for (int i = 0; i < n; ++i) in.byte();
  }
  void integers(int n) {
    for (int i = 0; i < n; ++i) in.int32_be();
  }
  std::string chars(int32_t n, int32_t max) {
    if (n < 0 || n > max) fail(4);
    std::string s;
    for (int32_t i = 0; i < n; ++i) s += char(in.byte());
    return s;
  }
  std::string str() { return chars(integer(), 255); }
  double real() { return S2R(MZSTRING(chars(integer(), 255))); }
  void logfont() {
    integers(5);
    bytes(8);
    chars(integer(), 32);
  }
  // Characters up to CR, LF or CR LF, or to the end of the file; the first LINE_CHARS count. A
  // line still open at the file offset UPTO fails.
  MZSTRING line(int64_t UPTO) {
    std::string s;
    for (;;) {
      if (in.position() >= UPTO) fail(4);
      uint8_t c = in.byte();
      if (in.past_end() || c == 10) break;
      if (c == 13) {
        if (in.remaining() > 0) {
          uint8_t n = in.byte();
          if (n != 10) in.unread();
        }
        break;
      }
      if (s.size() < LINE_CHARS) s += char(c);
    }
    return MZSTRING(s);
  }
  // Passes over D bytes of a skip block; the end of the file inside it fails.
  void skip_block(int32_t D) {
    if (D > 0 && !in.skip(D)) fail(4);
  }
  void end_inside_loop(MZINTEGER code) {
    if (in.past_end()) fail(code);
  }
};

// The shape body after the head, drawn into IMAGE.
void read_shape(Fields& f, TIMAGE*& IMAGE, MZINTEGER& TW, MZINTEGER& TH) {
  const int64_t width = f.in.word_be(), height = f.in.word_be();
  TW = MZINTEGER(width);
  TH = MZINTEGER(height);
  const int32_t count = f.integer();
  if (width == 0 || height == 0) fail(4);
  const double SCALE = double(width) / double(height);
  int64_t w = 100, h = 100;
  if (SCALE >= 1) h = int64_t(std::nearbyint(100 / SCALE));
  else w = int64_t(std::nearbyint(100 * SCALE));
  IMAGE = new TIMAGE(MZINTEGER(std::max<int64_t>(w, 1)), MZINTEGER(std::max<int64_t>(h, 1)));
  MYCLS(IMAGE, IMAGE->RGB(230, 230, 230));
  const int64_t W = IMAGE->MYWIDTH, H = IMAGE->MYHEIGHT;
  auto px = [&](int32_t X) { return W * X / width / 100; };
  auto py = [&](int32_t Y) { return H * Y / height / 100; };
  for (int32_t i = 0; i < count; ++i) {
    const int32_t flags = f.integer();
    if ((flags & 0x1FFC000) == 0x80000) {
      const int32_t X = f.integer(), Y = f.integer();
      f.integer();
      f.end_inside_loop(129);
      const int64_t x = px(X), y = py(Y);
      if (x >= 0 && y >= 0 && x < W && y < H) MYFILL(IMAGE, MZINTEGER(x), MZINTEGER(y), QBLUE);
    } else {
      const int32_t X2 = f.integer(), Y2 = f.integer(), X1 = f.integer(), Y1 = f.integer();
      f.integer();
      f.end_inside_loop(129);
      int64_t a = px(X1), b = py(Y1), c = px(X2), d = py(Y2);
      if (std::min({a, b, c, d}) < 0 || std::max(a, c) >= W || std::max(b, d) >= H) {
        // An end outside the picture: only the part inside is walked.
        double ra = double(a), rb = double(b), rc = double(c), rd = double(d);
        if (!clip_segment(ra, rb, rc, rd, 0, 0, double(W - 1), double(H - 1))) continue;
        a = int64_t(std::nearbyint(ra)), b = int64_t(std::nearbyint(rb));
        c = int64_t(std::nearbyint(rc)), d = int64_t(std::nearbyint(rd));
      }
      IMAGE->LINE(MZINTEGER(a), MZINTEGER(b), MZINTEGER(c), MZINTEGER(d), QRED);
    }
  }
  std::string trailer;
  for (int i = 0; i < 3; ++i) trailer += char(f.byte());
  if (trailer != SHAPE_TRAILER) fail(129);
}


// Codes of a layer's colour codes, per colour: an RGB code in palette mode, an index in
// real-colour mode, a code above 2.
constexpr MZINTEGER COLOUR_CODE_ERRORS[4][3] = {{104, 105, 114}, {106, 107, 113}, {108, 109, 112}, {110, 111, 111}};

// The body of a design, image design or clipbit after the head.
class BodyReader {
 public:
  BodyReader(Fields& f, bool design, TIMAGE*& image) : f_(f), design_(design), image_(image) {}

  void read(MZINTEGER& TW, MZINTEGER& TH) {
    const uint8_t mode = f_.byte();
    if (mode != 10 && mode != 11) fail(101);
    real_colour_ = mode == 11;
    if (design_) f_.real();
    if (!real_colour_) design_ ? palette_blocks() : clipbit_tags();
    if (design_) {
      f_.integers(2);
      f_.str();
      f_.str();
    }
    cloth_ = rgb3();
    // Entries the file never fills show the cloth.
    for (int i = 0; i <= MAXCOLS; ++i)
      if (i == 0 || i > thiscotn_) cols_[size_t(i)] = cloth_;
    if (design_) {
      f_.integers(24);
      scaleratio_ = f_.real();
      f_.logfont();
      f_.str();
      f_.logfont();
      f_.str();
      f_.integers(2);
    }
    TW = f_.in.word_be();
    TH = f_.in.word_be();
    if (TW == 0 || TH == 0) fail(51);
    if (design_) {
      f_.bytes(3 + 256 + 3);
      f_.str();
      f_.str();
    }
    DesignSizes sizes;
    if (!design_sizes(TW, TH, scaleratio_, sizes)) fail(4);
    image_ = new TIMAGE(MZINTEGER(sizes.w), MZINTEGER(sizes.h));
    grid(TW, TH);
    enlarge_picture(image_, sizes.F);
    objects(TW, TH, sizes.F);
    stretch_picture(image_, sizes.stretched_h);
  }

 private:
  TCOLOUR rgb3() {
    const uint8_t r = f_.byte(), g = f_.byte(), b = f_.byte();
    return rgb(r, g, b);
  }
  TCOLOUR rgb(uint8_t r, uint8_t g, uint8_t b) const {
    return DEFAULTIMAGE ? DEFAULTIMAGE->RGB(r, g, b) : TCOLOUR(0x1000000u | uint32_t(r) << 16 | g << 8 | b);
  }

  // Skip blocks up to the colour table.
  void palette_blocks() {
    for (;;) {
      const uint8_t tag = f_.byte();
      if (tag == 0xFE) break;
      if (tag != 0xFF) fail(117);
      f_.byte();
      if (f_.byte() > 1) fail(116);
      f_.skip_block(f_.integer());
    }
    const uint16_t n = f_.in.word_le();
    if (n >= MAXCOLS) fail(141);
    thiscotn_ = n;
    for (int i = 1; i <= n; ++i) {
      f_.str();
      const uint8_t r = f_.byte(), g = f_.byte(), b = f_.byte(), K = f_.byte();
      f_.byte();
      if (K > 2) fail(102);
      f_.bytes(4 + 2);
      if (K == 1) f_.real();
      f_.end_inside_loop(4);
      cols_[size_t(i)] = rgb(r, g, b);
    }
  }

  // A clipbit's tags up to 0xFE; the end of the file before it is a tag error.
  void clipbit_tags() {
    for (;;) {
      const uint8_t tag = f_.byte();
      if (f_.in.past_end()) fail(117);
      if (tag == 0xFE) return;
      if (tag != 0xFF) continue;
      f_.bytes(2);
      f_.skip_block(f_.integer());
    }
  }

  void grid(MZINTEGER TW, MZINTEGER TH) {
    const int layers = design_ ? 2 : 1;
    for (MZINTEGER B = 0; B < TH; ++B)
      for (MZINTEGER A = 0; A < TW; ++A) {
        CellColours c;
        for (int l = 0; l < layers; ++l) c = layer();
        draw_cell(image_, A, B, c, cloth_);
      }
  }

  CellColours layer() {
    CellColours c;
    c.TYPEIT = f_.byte();
    if (c.TYPEIT > 7) fail(103);
    f_.byte();
    const int t = c.TYPEIT;
    const int n = 1 + (t == 1 || t == 2 || t >= 5 ? 1 : 0) + (t == 5 ? 2 : 0);
    TCOLOUR* it[4] = {&c.IT2, &c.IT3, &c.IT4, &c.IT5};
    if (!design_) {
      for (int j = 0; j < n; ++j) {
        const uint8_t F = f_.byte();
        const TCOLOUR col = rgb3();
        *it[j] = F == 0 ? cloth_ : col;
      }
    } else {
      uint32_t index[4] = {0, 0, 0, 0};
      for (int j = 0; j < n; ++j) {
        const uint8_t S = f_.byte();
        if (S > 2) fail(COLOUR_CODE_ERRORS[j][2]);
        if (S == 1) {
          if (!real_colour_) fail(COLOUR_CODE_ERRORS[j][0]);
          *it[j] = rgb3();
        } else if (S == 2) {
          if (real_colour_) fail(COLOUR_CODE_ERRORS[j][1]);
          index[j] = f_.in.word_le();
        } else {
          *it[j] = cloth_;
        }
      }
      f_.end_inside_loop(4);
      if (!real_colour_) {
        for (uint32_t i : index)
          if (i > uint32_t(thiscotn_)) fail(13);
        for (int j = 0; j < 4; ++j) *it[j] = cols_[index[j]];
      }
    }
    f_.end_inside_loop(4);
    return c;
  }

  void objects(MZINTEGER TW, MZINTEGER TH, MZINTEGER F) {
    const int32_t count = f_.integer();
    for (int32_t i = 0; i < count; ++i) {
      DesignObject o;
      o.LW = f_.integer();
      if (f_.byte() > 1) fail(118);
      o.X1 = f_.integer();
      o.Y1 = f_.integer();
      o.X2 = f_.integer();
      o.Y2 = f_.integer();
      const bool special = (o.LW & 0x1F38000) != 0;
      if (special) extras(o.LW);
      TCOLOUR colorit;
      if (!design_) {
        f_.byte();
        colorit = rgb3();
      } else if (!real_colour_ && !special) {
        const uint16_t i1 = f_.in.word_be(), i2 = f_.in.word_be();
        f_.end_inside_loop(4);
        if (i1 > MAXCOLS || i2 > MAXCOLS) fail(12);
        colorit = cols_[i1];
      } else {
        colorit = rgb3();
        f_.bytes(3);
      }
      f_.end_inside_loop(4);
      if (o.X1 < 0 || o.Y1 < 0 || int64_t(o.X1) > 100 * int64_t(TW) || int64_t(o.Y1) > 100 * int64_t(TH)) fail(14);
      draw_object(image_, o, F, colorit);
    }
  }

  void extras(int32_t LW) {
    if (f_.byte() == 1) {
      f_.str();
      f_.integer();
    }
    if (f_.byte() == 1) f_.logfont();
    if ((LW & 0x1FFC000) != 0x1000000) return;
    const int64_t DAA = f_.integer(), DBB = f_.integer();
    if (DAA <= 0 || DBB <= 0) return;
    // DBB rows of DAA integers: more than the file holds is the end of the file inside the rows.
    if (DAA > f_.in.remaining() / 4 / DBB) fail(4);
    f_.in.skip(DAA * DBB * 4);
  }

  Fields& f_;
  bool design_;
  TIMAGE*& image_;
  bool real_colour_ = false;
  std::vector<TCOLOUR> cols_ = std::vector<TCOLOUR>(MAXCOLS + 1, 0);
  int thiscotn_ = 0;
  TCOLOUR cloth_ = 0;
  double scaleratio_ = 1.0;
};

}  // namespace

DesignKind design_kind(const MZSTRING& TYPEKEY) {
  if (TYPEKEY == "qmvdesign") return DesignKind::Design;
  if (TYPEKEY == "^") return DesignKind::ImageDesign;
  if (TYPEKEY == "shape") return DesignKind::Shape;
  if (TYPEKEY == "clipbit") return DesignKind::Clipbit;
  return DesignKind::None;
}

const char* design_extension(DesignKind KIND) {
  switch (KIND) {
    case DesignKind::Design: return ".QMVD";
    case DesignKind::ImageDesign: return ".QMVI";
    case DesignKind::Shape: return ".QMVS";
    case DesignKind::Clipbit: return ".QMVC";
    default: return "";
  }
}

MZINTEGER read_design_file(const MZSTRING& FNAME, const MZSTRING& TYPEKEY, const MZSTRING& FILENAME, TIMAGE*& IMAGE,
                           MZINTEGER& TW, MZINTEGER& TH, DesignHead& HEAD) {
  HEAD = DesignHead{};
  HEAD.VERSIONINDEX = TAPVERSIONINDEX;
  MZINTEGER result = 0;
  FileBytes in;
  if (!in.open(FNAME.view())) return 4;
  const DesignKind kind = design_kind(TYPEKEY);
  const std::string ext = design_extension(kind);
  Fields f{in};
  try {
    if (kind == DesignKind::None || ANSIUPPERCASE(RIGHTSTR(FILENAME, MZINTEGER(ext.size()))) != ext) fail(5);
    HEAD.TITLETEXT = f.line(HEAD_LINES_MOST);
    HEAD.VERSIONTEXT = f.line(HEAD_LINES_MOST);
    const int32_t version = f.integer();
    // A head cut short has no version number: the file is damaged, not newer.
    if (in.past_end()) fail(4);
    HEAD.VERSIONINDEX = version;
    if (kind == DesignKind::Shape) {
      read_shape(f, IMAGE, TW, TH);
    } else {
      BodyReader body(f, kind != DesignKind::Clipbit, IMAGE);
      body.read(TW, TH);
    }
    if (in.failed()) fail(4);
  } catch (const DesignError& e) {
    result = e.code;
  } catch (const std::exception&) {
    result = 4;
  }
  in.close();
  if (result != 0) {
    delete IMAGE;
    IMAGE = nullptr;
  }
  return result;
}

MZINTEGER design_version_check(MZINTEGER RESULT, const DesignHead& HEAD) {
  if (RESULT > 0 && HEAD.TITLETEXT == PROGRAMNAME + DESIGN_MARKER && HEAD.VERSIONINDEX > TAPVERSIONINDEX) return -1;
  return RESULT;
}
