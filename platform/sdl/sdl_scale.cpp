// Nearest-neighbour fitting of the picture into the window: the fitted rectangle, the maps made
// once for a pair of sizes, and the row loops that draw through them.
#include "platform/sdl/sdl_scale.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::sdl {

// Aspect ratios are compared by cross-multiplying in 64 bits, so no fraction is rounded and large
// sizes do not overflow. A 320x200 picture in 1920x1080 gives 345600 against 384000: it takes the
// full height, its width is 320 * 1080 / 200 = 1728, and x becomes 96.
FitRect fit_picture(int pic_w, int pic_h, int out_w, int out_h) {
  if (pic_w <= 0 || pic_h <= 0 || out_w <= 0 || out_h <= 0) return FitRect{};
  FitRect r;
  if ((int64_t)pic_w * out_h > (int64_t)pic_h * out_w) {  // wider than the output: bars above and below
    r.w = out_w;
    // The lower bound keeps a very flat picture visible: 1000x1 in 100x100 would divide to 0 rows.
    r.h = std::clamp((int)((int64_t)pic_h * out_w / pic_w), 1, out_h);
  } else {
    r.h = out_h;
    r.w = std::clamp((int)((int64_t)pic_w * out_h / pic_h), 1, out_w);
  }
  r.x = (out_w - r.w) / 2;
  r.y = (out_h - r.h) / 2;
  return r;
}

namespace {

template <int Bytes>
void convert_to(const uint32_t* row, int n, uint8_t* out, const PixelLayout& l) {
  for (int x = 0; x < n; ++x, out += Bytes) {
    const uint32_t v = row[x];
    // Each channel drops its low bits, then moves into place; the alpha bits are set in every
    // pixel. With losses 3, 2, 3 and shifts 11, 5, 0, 0xFF8040 becomes 0xF800 | 0x400 | 8 =
    // 0xFC08.
    const uint32_t p = (v >> 16 & 0xFF) >> l.loss[0] << l.shift[0] | (v >> 8 & 0xFF) >> l.loss[1] << l.shift[1] |
                       (v & 0xFF) >> l.loss[2] << l.shift[2] | l.alpha;
    if constexpr (Bytes == 2) {
      const auto q = (uint16_t)p;
      std::memcpy(out, &q, 2);
    } else if constexpr (Bytes == 3) {
      // The three low-order bytes of p are the pixel; on a big-endian machine they start one byte
      // in.
      std::memcpy(out, reinterpret_cast<const uint8_t*>(&p) + (std::endian::native == std::endian::little ? 0 : 1), 3);
    } else {
      std::memcpy(out, &p, 4);
    }
  }
}

}  // namespace

void convert_row(const uint32_t* row, int n, void* out, const PixelLayout& layout) {
  auto* o = static_cast<uint8_t*>(out);
  switch (layout.bytes) {
    case 2: convert_to<2>(row, n, o, layout); break;
    case 3: convert_to<3>(row, n, o, layout); break;
    default: convert_to<4>(row, n, o, layout);
  }
}

namespace {

// The source index nearest the centre of each of n outputs over a source of size src, and the
// first output of each source index (with n at the end).
void make_map(int src, int n, std::vector<int>& map, std::vector<int>& start) {
  map.resize((size_t)n);
  // Output i has its centre at (2i + 1) / 2n of the source. For 3 pixels over 8 outputs the map is
  // 0 0 0 1 1 2 2 2 and the starts are 0 3 5 8.
  for (int i = 0; i < n; ++i) map[(size_t)i] = (int)(((int64_t)2 * i + 1) * src / (2 * (int64_t)n));
  start.assign((size_t)src + 1, n);
  // Running backwards leaves the lowest output of each source index as the last one written.
  for (int i = n - 1; i >= 0; --i) start[(size_t)map[(size_t)i]] = i;
  // When shrinking, a source index no output shows takes the start of the next one, so its range
  // is empty: 4 pixels over 2 outputs map to 1 3, with starts 0 0 1 1 2.
  for (int x = src - 1; x >= 0; --x) start[(size_t)x] = std::min(start[(size_t)x], start[(size_t)x + 1]);
}

// Each source pixel written k times.
template <int K>
void repeat_row(const uint32_t* src, int n, uint32_t* out) {
  for (int x = 0; x < n; ++x, out += K)
    for (int t = 0; t < K; ++t) out[t] = src[x];
}

}  // namespace

void Scaler::set(int pic_w, int pic_h, int out_w, int out_h) {
  if (holds(pic_w, pic_h, out_w, out_h)) return;
  pic_w_ = pic_w;
  pic_h_ = pic_h;
  out_w_ = out_w;
  out_h_ = out_h;
  fit_ = fit_picture(pic_w, pic_h, out_w, out_h);
  // A negative size would turn into a huge one in make_map's cast to size_t, hence the floor of 0.
  make_map(std::max(pic_w, 0), fit_.w, col_, col_start_);
  make_map(std::max(pic_h, 0), fit_.h, row_, row_start_);
}

// Clips the part to the picture, finds the output range it covers through the start maps and has
// write_row fill each distinct row. Returns the output rectangle drawn, or an empty one.
template <class WriteRow>
FitRect Scaler::each_row(const uint32_t* src, int src_pitch, const FitRect& part, void* out, int out_pitch,
                         int bytes_per_pixel, WriteRow write_row) const {
  const int x0 = std::max(part.x, 0), x1 = std::min(part.x + part.w, pic_w_);  // source columns [x0, x1)
  const int y0 = std::max(part.y, 0), y1 = std::min(part.y + part.h, pic_h_);
  if (fit_.w <= 0 || x0 >= x1 || y0 >= y1) return FitRect{};
  // Neighbouring parts share the start entry at their common edge, so their output ranges meet
  // without a gap or an overlap.
  const int left = col_start_[(size_t)x0], right = col_start_[(size_t)x1];
  const int top = row_start_[(size_t)y0], end = row_start_[(size_t)y1];
  // In a shrunk picture a small part may have no output pixel at all.
  if (left >= right || top >= end) return FitRect{};
  auto* base = static_cast<uint8_t*>(out) + (size_t)(fit_.x + left) * (size_t)bytes_per_pixel;
  const uint8_t* above = nullptr;  // the output row drawn last, for the rows that repeat it
  for (int j = top; j < end; ++j) {
    uint8_t* d = base + (size_t)(fit_.y + j) * (size_t)out_pitch;
    // Enlarged rows repeat, so a copy replaces scaling and converting them again. The test of
    // above comes first: it keeps row 0 from looking at the map entry before it.
    if (above && row_[(size_t)j] == row_[(size_t)j - 1])
      std::memcpy(d, above, (size_t)(right - left) * (size_t)bytes_per_pixel);
    else
      write_row(reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(src) +
                                                  (size_t)row_[(size_t)j] * (size_t)src_pitch),
                x0, x1, d);
    above = d;
  }
  return FitRect{fit_.x + left, fit_.y + top, right - left, end - top};
}

void Scaler::scale_row(const uint32_t* s, int x0, int x1, uint32_t* d) const {
  const int n = x1 - x0, left = col_start_[(size_t)x0];
  s += x0;
  // At an exact multiple the map gives every pixel the same number of columns, so 320 to 960 takes
  // case 3. Shrinking, uneven and larger factors go through the start map. The division needs a
  // picture width above 0, which each_row's empty check ensures.
  switch (fit_.w % pic_w_ == 0 ? fit_.w / pic_w_ : 0) {  // a whole number of output columns a pixel, or 0
    case 1: std::memcpy(d, s, (size_t)n * 4); break;
    case 2: repeat_row<2>(s, n, d); break;
    case 3: repeat_row<3>(s, n, d); break;
    case 4: repeat_row<4>(s, n, d); break;
    default: {
      uint32_t* o = d;
      for (int x = 0; x < n; ++x) {
        const uint32_t v = s[x];
        // d already stands at output column left, so the ends are taken relative to it. A pixel
        // with an empty range writes nothing.
        for (uint32_t* e = d + (col_start_[(size_t)(x0 + x) + 1] - left); o < e;) *o++ = v;
      }
    }
  }
}

FitRect Scaler::draw(const uint32_t* src, int src_pitch, const FitRect& part, uint32_t* out, int out_pitch) const {
  return each_row(src, src_pitch, part, out, out_pitch, 4, [&](const uint32_t* s, int x0, int x1, uint8_t* d) {
    scale_row(s, x0, x1, reinterpret_cast<uint32_t*>(d));
  });
}

FitRect Scaler::draw_converted(const uint32_t* src, int src_pitch, const FitRect& part, void* out, int out_pitch,
                               const PixelLayout& layout) {
  // The scratch row is as wide as the whole fitted picture, enough for any clipped part; writing
  // it is why this method, unlike draw, is not const.
  line_.resize((size_t)std::max(fit_.w, 0));
  return each_row(src, src_pitch, part, out, out_pitch, layout.bytes,
                  [&](const uint32_t* s, int x0, int x1, uint8_t* d) {
                    scale_row(s, x0, x1, line_.data());
                    convert_row(line_.data(), col_start_[(size_t)x1] - col_start_[(size_t)x0], d, layout);
                  });
}

void Scaler::clear_borders(void* out, int out_pitch, const PixelLayout& layout) const {
  const uint32_t black_rgb = 0;
  uint8_t black[4];
  convert_row(&black_rgb, 1, black, layout);
  const size_t bytes = (size_t)layout.bytes;
  // Black may have alpha bits set, and then its bytes are not all zero and memset cannot write it.
  const bool zero = std::all_of(black, black + bytes, [](uint8_t b) { return b == 0; });
  auto fill = [&](uint8_t* p, int n) {
    if (zero) {
      std::memset(p, 0, (size_t)n * bytes);
      return;
    }
    for (int i = 0; i < n; ++i, p += bytes) std::memcpy(p, black, bytes);
  };
  auto* base = static_cast<uint8_t*>(out);
  for (int y = 0; y < out_h_; ++y) {
    uint8_t* row = base + (size_t)y * (size_t)out_pitch;
    if (y < fit_.y || y >= fit_.y + fit_.h) {
      fill(row, out_w_);
    } else {
      fill(row, fit_.x);
      fill(row + (size_t)(fit_.x + fit_.w) * bytes, out_w_ - fit_.x - fit_.w);
    }
  }
}

namespace {

// The source index an output one shows: through the map inside the picture, at the picture's
// scale beside it.
int to_source(int o, int origin, int n, int src, const std::vector<int>& map) {
  const int i = o - origin;
  if (i >= 0 && i < n) return map[(size_t)i];
  const int64_t num = (int64_t)i * src;
  // Rounds down for negative positions too. With 320 pixels over 640 columns, the column just left
  // of the picture gives -1; plain division would give 0, a column inside it.
  return (int)(num >= 0 ? num / n : -((-num + n - 1) / n));
}

// The first output index that shows a source one (beside the picture: at its scale).
int to_output_index(int x, int origin, int n, int src, const std::vector<int>& start) {
  // src itself is included because the start map has an end entry, which places a rectangle's far
  // edge.
  if (x >= 0 && x <= src) return origin + start[(size_t)x];
  return origin + (int)((int64_t)x * n / src);
}

}  // namespace

// Points in the bars come out below 0 or past the picture's last pixel, since nothing is clamped
// here. Without a fitted picture the point stays as it is.
void Scaler::to_picture(int& x, int& y) const {
  if (fit_.w <= 0 || fit_.h <= 0) return;
  x = to_source(x, fit_.x, fit_.w, pic_w_, col_);
  y = to_source(y, fit_.y, fit_.h, pic_h_, row_);
}

FitRect Scaler::to_output(int x, int y, int w, int h) const {
  if (fit_.w <= 0 || fit_.h <= 0) return FitRect{x, y, std::max(1, w), std::max(1, h)};
  const int x0 = to_output_index(x, fit_.x, fit_.w, pic_w_, col_start_);
  const int y0 = to_output_index(y, fit_.y, fit_.h, pic_h_, row_start_);
  // Both edges are mapped, not the width scaled, so the size agrees with the columns drawn; the
  // result is at least 1x1 even where the pixels have no output.
  const int x1 = to_output_index(x + w, fit_.x, fit_.w, pic_w_, col_start_);
  const int y1 = to_output_index(y + h, fit_.y, fit_.h, pic_h_, row_start_);
  return FitRect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// Compares rows first to last, both included, with the held copy and brings that copy up to date.
// A change outside those rows stays unreported until a later call covers it. The returned list is
// reused by the next call.
const std::vector<FitRect>& ChangedParts::take(const uint32_t* px, int w, int h, int pitch, int first, int last) {
  parts_.clear();
  if (w <= 0 || h <= 0) return parts_;
  if (w != w_ || h != h_) {  // all new
    w_ = w;
    h_ = h;
    held_.resize((size_t)w * (size_t)h);
    // After a size change the held copy has nothing to compare with, so the whole picture is taken
    // whatever rows the caller named.
    first = 0;
    last = h - 1;
    for (int y = 0; y < h; ++y)
      std::memcpy(&held_[(size_t)y * (size_t)w], reinterpret_cast<const uint8_t*>(px) + (size_t)y * (size_t)pitch,
                  (size_t)w * 4);
    parts_.push_back(FitRect{0, 0, w, h});
    return parts_;
  }
  first = std::max(first, 0);
  last = std::min(last, h - 1);
  bool open = false;  // the last part runs on to the row above
  for (int y = first; y <= last; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(px) + (size_t)y * (size_t)pitch);
    uint32_t* held = &held_[(size_t)y * (size_t)w];
    if (std::memcmp(row, held, (size_t)w * 4) == 0) {
      open = false;
      continue;
    }
    // The scans below need no bounds check: memcmp has just found a difference in this row, and
    // they stop at it.
    int x0 = 0, x1 = w;  // the columns [x0, x1) that changed
    while (row[x0] == held[x0]) ++x0;
    while (row[x1 - 1] == held[x1 - 1]) --x1;
    std::memcpy(held + x0, row + x0, (size_t)(x1 - x0) * 4);
    if (open) {
      FitRect& p = parts_.back();
      // Taken before p.x moves, as it depends on the old left edge. Columns [10, 20) joined by [5,
      // 12) in the next row become x 5, width 15, height 2.
      const int right = std::max(p.x + p.w, x1);
      p.x = std::min(p.x, x0);
      p.w = right - p.x;
      ++p.h;
    } else {
      parts_.push_back(FitRect{x0, y, x1 - x0, 1});
      open = true;
    }
  }
  return parts_;
}

}  // namespace platform::sdl
