// The picture fitted into a larger output by nearest neighbour: its place, what each output
// pixel shows, the band of changed rows, the borders, the pointer's mapping both ways, and the
// parts a new picture changes.
#include "platform/sdl/sdl_scale.h"
#include "tests/support/picture_marks.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using platform::sdl::fit_picture;
using platform::sdl::ChangedParts;
using platform::sdl::FitRect;
using platform::sdl::PixelLayout;
using platform::sdl::Scaler;

namespace {

constexpr uint32_t kUnwritten = 0xDEADBEEF;

struct Output {
  int w, h;
  std::vector<uint32_t> px;
  Output(int w_, int h_) : w(w_), h(h_), px((size_t)w_ * h_, kUnwritten) {}
  uint32_t at(int x, int y) const { return px[(size_t)y * w + x]; }
  int pitch() const { return w * 4; }
};

bool operator==(const FitRect& a, const FitRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
std::string str(const FitRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

TEST(SdlScale, ThePictureFillsTheHeightOrTheWidthKeepsItsAspectAndIsCentred) {
  struct Case {
    int pw, ph, ow, oh;
    FitRect want;
  };
  const Case cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},       // a window: one to one
      {640, 480, 1920, 1080, {240, 0, 1440, 1080}},  // the desktops full screen takes
      {640, 480, 2560, 1440, {320, 0, 1920, 1440}},
      {640, 480, 3840, 2160, {480, 0, 2880, 2160}},
      {640, 480, 1280, 1024, {0, 32, 1280, 960}},    // taller than the picture: bars above and below
      {640, 480, 1366, 768, {171, 0, 1024, 768}},    // an odd border: the extra pixel on the right
      {640, 480, 320, 200, {27, 0, 266, 200}},       // smaller than the picture
      {640, 480, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ow) + "x" + std::to_string(c.oh));
    const FitRect got = fit_picture(c.pw, c.ph, c.ow, c.oh);
    EXPECT_TRUE(got == c.want) << str(got);
  }
}

TEST(SdlScale, EachOutputPixelShowsASourcePixelInNearestNeighbourRunsAndTheBordersAreBlack) {
  const int sizes[][2] = {{640, 480}, {1920, 1080}, {2560, 1440}, {3840, 2160}, {1366, 768}, {1280, 1024}, {1001, 777}};
  const std::vector<uint32_t> src = marked_picture(640, 480);
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    Output out(size[0], size[1]);
    Scaler sc;
    sc.set(640, 480, out.w, out.h);
    sc.clear_borders(out.px.data(), out.pitch(), PixelLayout{});
    const FitRect drawn = sc.draw(src.data(), 640 * 4, 0, 479, out.px.data(), out.pitch());
    const FitRect fit = sc.fit();
    EXPECT_TRUE(drawn == fit) << str(drawn);
    std::vector<int> columns, rows;
    for (int x = fit.x; x < fit.x + fit.w; ++x) columns.push_back(column_of(out.at(x, fit.y + fit.h / 2)));
    for (int y = fit.y; y < fit.y + fit.h; ++y) rows.push_back(row_of(out.at(fit.x + fit.w / 2, y)));
    expect_nearest_runs(columns, 640);
    expect_nearest_runs(rows, 480);
    // Every pixel is its row's source row and its column's source column; outside, black.
    int wrong = 0;
    for (int y = 0; y < out.h; ++y)
      for (int x = 0; x < out.w; ++x) {
        const bool inside = x >= fit.x && x < fit.x + fit.w && y >= fit.y && y < fit.y + fit.h;
        const uint32_t want = inside ? mark_of(columns[(size_t)(x - fit.x)], rows[(size_t)(y - fit.y)]) : 0;
        wrong += out.at(x, y) != want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SdlScale, OnlyTheChangedRowsBandIsDrawnAndReturned) {
  struct Case {
    int ow, oh, first, last;
  };
  const Case cases[] = {
      {640, 480, 100, 200}, {2560, 1440, 100, 200}, {1920, 1080, 0, 0}, {3840, 2160, 479, 479}, {3840, 2160, 7, 300},
  };
  const std::vector<uint32_t> before = marked_picture(640, 480), after = marked_picture(640, 480, 0x400000);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ow) + "x" + std::to_string(c.oh) + " rows " + std::to_string(c.first) + "-" +
                 std::to_string(c.last));
    Output out(c.ow, c.oh);
    Scaler sc;
    sc.set(640, 480, out.w, out.h);
    sc.draw(before.data(), 640 * 4, 0, 479, out.px.data(), out.pitch());
    const FitRect band = sc.draw(after.data(), 640 * 4, c.first, c.last, out.px.data(), out.pitch());
    const FitRect fit = sc.fit();
    EXPECT_EQ(band.x, fit.x);
    EXPECT_EQ(band.w, fit.w);
    // The band is exactly the output rows that show the changed source rows.
    int top = -1, bottom = -1;
    for (int y = fit.y; y < fit.y + fit.h; ++y) {
      const uint32_t v = out.at(fit.x, y);
      const bool changed = (v & 0x400000) != 0;
      EXPECT_EQ(changed, row_of(v) >= c.first && row_of(v) <= c.last) << "row " << y;
      if (changed && top < 0) top = y;
      if (changed) bottom = y;
    }
    EXPECT_EQ(band.y, top);
    EXPECT_EQ(band.y + band.h - 1, bottom);
    for (int y = 0; y < out.h; ++y)  // nothing written beside the picture
      for (int x : {0, fit.x - 1, fit.x + fit.w, out.w - 1})
        if (x >= 0 && x < out.w && (x < fit.x || x >= fit.x + fit.w)) {
          EXPECT_EQ(out.at(x, y), kUnwritten);
        }
  }
}

// The layout of an SDL pixel format, as the backend takes it from a window surface.
PixelLayout layout_of(const SDL_PixelFormat& f) {
  return PixelLayout{f.BytesPerPixel, {f.Rshift, f.Gshift, f.Bshift}, {f.Rloss, f.Gloss, f.Bloss}, f.Amask};
}

TEST(SdlScale, AnOutputOfAnotherPixelFormatShowsEachPixelConvertedWhereThePictureOnesWouldStand) {
  struct Case {
    Uint32 format;
    int ow, oh, first, last;  // the band drawn after the whole picture
  };
  const Case cases[] = {
      {SDL_PIXELFORMAT_RGB565, 640, 480, 100, 200},   {SDL_PIXELFORMAT_RGB565, 2560, 1440, 7, 300},
      {SDL_PIXELFORMAT_RGB565, 1920, 1080, 0, 479},   {SDL_PIXELFORMAT_BGR565, 1366, 768, 479, 479},
      {SDL_PIXELFORMAT_RGB555, 1001, 777, 50, 60},    {SDL_PIXELFORMAT_ARGB4444, 1920, 1080, 0, 0},
      {SDL_PIXELFORMAT_RGB24, 1366, 768, 100, 200},   {SDL_PIXELFORMAT_BGR24, 2560, 1440, 0, 10},
      {SDL_PIXELFORMAT_BGR888, 1920, 1080, 200, 300}, {SDL_PIXELFORMAT_ARGB8888, 1280, 1024, 1, 478},
  };
  // Pictures of every colour's every bit, the second apart from the first.
  std::vector<uint32_t> before((size_t)640 * 480), after((size_t)640 * 480);
  for (size_t i = 0; i < before.size(); ++i) {
    before[i] = (uint32_t)(i * 2654435761u) & 0xFFFFFF;
    after[i] = before[i] ^ 0x8421C6;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SDL_GetPixelFormatName(c.format)) + " " + std::to_string(c.ow) + "x" +
                 std::to_string(c.oh) + " rows " + std::to_string(c.first) + "-" + std::to_string(c.last));
    SDL_PixelFormat* format = SDL_AllocFormat(c.format);
    ASSERT_NE(format, nullptr);
    const PixelLayout layout = layout_of(*format);
    const uint32_t used = format->Rmask | format->Gmask | format->Bmask | format->Amask;  // bits a pixel shows
    SDL_FreeFormat(format);
    const FitRect band_rows{0, c.first, 640, c.last - c.first + 1};
    // What it should show: the picture's pixels drawn, each row converted by SDL.
    Output drawn(c.ow, c.oh);
    Scaler sc;
    sc.set(640, 480, drawn.w, drawn.h);
    sc.clear_borders(drawn.px.data(), drawn.pitch(), PixelLayout{});
    sc.draw(before.data(), 640 * 4, 0, 479, drawn.px.data(), drawn.pitch());
    const FitRect want_band = sc.draw(after.data(), 640 * 4, band_rows, drawn.px.data(), drawn.pitch());
    const int pitch = c.ow * layout.bytes + 5;  // rows padded: the pitch is not the width
    std::vector<uint8_t> want((size_t)pitch * c.oh, 0xAB), out = want;
    for (int y = 0; y < c.oh; ++y)
      ASSERT_EQ(SDL_ConvertPixels(c.ow, 1, SDL_PIXELFORMAT_RGB888, &drawn.px[(size_t)y * c.ow], drawn.pitch(), c.format,
                                  &want[(size_t)y * pitch], pitch),
                0);
    sc.clear_borders(out.data(), pitch, layout);
    const FitRect whole = sc.draw_converted(before.data(), 640 * 4, FitRect{0, 0, 640, 480}, out.data(), pitch, layout);
    EXPECT_TRUE(whole == sc.fit()) << str(whole);
    const FitRect band = sc.draw_converted(after.data(), 640 * 4, band_rows, out.data(), pitch, layout);
    EXPECT_TRUE(band == want_band) << str(band);
    int wrong = 0, padding = 0;
    for (int y = 0; y < c.oh; ++y) {
      for (int x = 0; x < c.ow; ++x) {
        uint32_t got = 0, should = 0;
        const size_t at = (size_t)y * pitch + (size_t)x * layout.bytes;
        std::memcpy(&got, &out[at], (size_t)layout.bytes);
        std::memcpy(&should, &want[at], (size_t)layout.bytes);
        wrong += ((got ^ should) & used) != 0;
      }
      for (int i = c.ow * layout.bytes; i < pitch; ++i) padding += out[(size_t)y * pitch + i] != 0xAB;
    }
    EXPECT_EQ(wrong, 0) << "pixels wrong";
    EXPECT_EQ(padding, 0) << "bytes written past a row's pixels";
  }
}

TEST(SdlScale, APointMapsToThePixelDrawnThereAndAPixelToWhereItIsDrawn) {
  const std::vector<uint32_t> src = marked_picture(640, 480);
  const int sizes[][2] = {{640, 480}, {1920, 1080}, {2560, 1440}, {3840, 2160}, {1366, 768}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    Output out(size[0], size[1]);
    Scaler sc;
    sc.set(640, 480, out.w, out.h);
    sc.draw(src.data(), 640 * 4, 0, 479, out.px.data(), out.pitch());
    const FitRect fit = sc.fit();
    int wrong = 0;
    const int y = fit.y + fit.h / 3;
    for (int x = fit.x; x < fit.x + fit.w; ++x) {
      int px = x, py = y;
      sc.to_picture(px, py);
      wrong += mark_of(px, py) != out.at(x, y);
    }
    for (int x = 0; x < 640; ++x) {
      const FitRect o = sc.to_output(x, 240, 1, 1);
      wrong += out.at(o.x, o.y) != mark_of(x, 240);
      wrong += o.w != (int)std::count_if(out.px.begin() + (size_t)o.y * out.w, out.px.begin() + (size_t)(o.y + 1) * out.w,
                                         [&](uint32_t v) { return v == mark_of(x, 240); });
    }
    EXPECT_EQ(wrong, 0);
    // The whole picture covers the fitted rectangle; points beside it lie beside the picture.
    const FitRect all = sc.to_output(0, 0, 640, 480);
    EXPECT_TRUE(all == fit) << str(all);
    int lx = fit.x - 1, ty = fit.y - 1, rx = fit.x + fit.w, by = fit.y + fit.h;
    sc.to_picture(lx, ty);
    sc.to_picture(rx, by);
    EXPECT_LT(lx, 0);
    EXPECT_LT(ty, 0);
    EXPECT_GE(rx, 640);
    EXPECT_GE(by, 480);
  }
}

TEST(SdlScale, ChangedPartsAreTheRunsOfChangedRowsOverTheColumnsTheyChange) {
  constexpr int w = 640, h = 480, stride = w + 3;  // rows padded: the pitch is not the width
  std::vector<uint32_t> px((size_t)stride * h, 7);
  auto set = [&](int x, int y, uint32_t v) { px[(size_t)y * stride + x] = v; };
  auto take = [&](int first = -1, int last = -1, int width = 0) -> std::vector<FitRect> {
    static ChangedParts parts;
    return parts.take(px.data(), width ? width : w, h, stride * 4, first < 0 ? 0 : first, last < 0 ? h - 1 : last);
  };
  auto same = [](const std::vector<FitRect>& got, const std::vector<FitRect>& want) {
    std::string text;
    for (const FitRect& r : got) text += "[" + str(r) + "] ";
    EXPECT_EQ(got.size(), want.size()) << text;
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) EXPECT_TRUE(got[i] == want[i]) << text;
  };
  same(take(), {{0, 0, w, h}});  // the first picture is all new
  same(take(), {});              // the same again changes nothing
  set(10, 5, 1);                 // rows next to one another make one part over all their columns
  set(20, 6, 1);
  set(300, 7, 1);
  set(0, 100, 1);                // a row apart, a part of its own; the corners are parts too
  set(w - 1, h - 1, 1);
  same(take(), {{10, 5, 291, 3}, {0, 100, 1, 1}, {w - 1, h - 1, 1, 1}});
  same(take(), {});
  set(50, 50, 2);                // rows outside first..last are not looked at, and stay to be found
  same(take(100, 200), {});
  set(60, 150, 2);
  same(take(100, 200), {{60, 150, 1, 1}});
  same(take(), {{50, 50, 1, 1}});
  same(take(0, h - 1, w - 8), {{0, 0, w - 8, h}});  // a picture of another size is all new
}

TEST(SdlScale, APartOfRowsNextToOneAnotherCoversEveryColumnAnyOfThemChanges) {
  struct Span {
    int y, x0, x1;  // row y changes columns [x0, x1)
  };
  struct Case {
    const char* name;
    std::vector<Span> rows;
    FitRect want;
  };
  const Case cases[] = {
      {"each lower row further right", {{5, 10, 11}, {6, 20, 21}, {7, 300, 301}}, {10, 5, 291, 3}},
      {"a lower row less far right", {{20, 100, 200}, {21, 120, 131}}, {100, 20, 100, 2}},
      {"a lower row further left and less far right", {{20, 100, 200}, {21, 40, 60}}, {40, 20, 160, 2}},
      {"narrowing to the bottom", {{30, 50, 90}, {31, 55, 85}, {32, 60, 80}, {33, 69, 71}}, {50, 30, 40, 4}},
      {"widening, then narrowing", {{40, 200, 201}, {41, 150, 251}, {42, 200, 201}}, {150, 40, 101, 3}},
      {"a ball", {{60, 8, 12}, {61, 6, 14}, {62, 5, 15}, {63, 5, 15}, {64, 6, 14}, {65, 8, 12}}, {5, 60, 10, 6}},
  };
  constexpr int w = 320, h = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> px((size_t)w * h, 7);
    ChangedParts parts;
    parts.take(px.data(), w, h, w * 4, 0, h - 1);
    for (const Span& r : c.rows)
      for (int x = r.x0; x < r.x1; ++x) px[(size_t)r.y * w + x] = 1;
    const std::vector<FitRect> got = parts.take(px.data(), w, h, w * 4, 0, h - 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0] == c.want) << str(got[0]);
  }
}

}  // namespace
