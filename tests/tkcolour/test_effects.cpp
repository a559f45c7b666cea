/*
 * Checks the picture effects pixel by pixel on tiny images: tint, hue painting, rotation, flips,
 * random fill and outlined text. Most tests build a picture from a list of channels, run one
 * effect and compare the result with a list worked out by hand. The text test instead derives its
 * expected picture from a plain write of the same letter. Images belong to the fixture, so an
 * effect that replaces its image needs the ownership handed over around the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "colour_fixture.h"
#include "mz8suite/mz8fonts.h"
#include "quelso2/qeffects.h"

class Effects : public ColourImages {
 protected:
  // Fills the image row by row from the list, which must hold at least w x h entries. The image
  // stays owned by the fixture.
  TIMAGE* row(const std::vector<Channels>& px, MZINTEGER w, MZINTEGER h) {
    TIMAGE* img = image(w, h);
    for (MZINTEGER i = 0; i < w * h; ++i) {
      const Channels& c = px[size_t(i)];
      img->PUTPIXEL(i % w, i / w, rgb(c[0], c[1], c[2]));
    }
    return img;
  }
};

// The brightest channel of the whole picture decides. In the first picture it is 170, equal to the
// limit, so nothing changes. In the second it is 255, and black at opacity 255 - 170 = 85, a
// third, is laid over every pixel: 100 drops to 66 although it was below the limit.
TEST_F(Effects, TintDarkensOnlyPicturesAboveTheLimit) {
  TIMAGE* dim = row({{170, 10, 0}, {100, 170, 170}}, 2, 1);
  MYTINT(dim, 170);
  EXPECT_EQ(channels(dim, 0, 0), (Channels{170, 10, 0}));
  EXPECT_EQ(channels(dim, 1, 0), (Channels{100, 170, 170}));
  TIMAGE* bright = row({{255, 0, 0}, {100, 100, 100}}, 2, 1);
  MYTINT(bright, 170);  // opacity 85
  EXPECT_EQ(channels(bright, 0, 0), (Channels{169, 0, 0}));
  EXPECT_EQ(channels(bright, 1, 0), (Channels{66, 66, 66}));
  // A narrowed clip rectangle limits what changes.
  TIMAGE* part = row({{255, 255, 255}, {255, 255, 255}}, 2, 1);
  // Only the right pixel is inside the clip. Limit 0 means opacity 255, so that pixel goes almost
  // black while the left one keeps its white.
  part->CLIPREGION(1, 0, 1, 0);
  MYTINT(part, 0);
  part->CLIPREGION(0, 0, 1, 0);
  EXPECT_EQ(channels(part, 0, 0), (Channels{255, 255, 255}));
  EXPECT_LT(channels(part, 1, 0)[0], 5);
}

// Only the hue is replaced. (200, 100, 50) at 120 keeps its largest channel, now green, and its
// smallest comes back as 49 through the rounding of the HSV model. Greys, black and white have
// saturation 0, so a new hue leaves them as they are.
TEST_F(Effects, HuePaintKeepsSaturationAndValue) {
  struct Case { MZINTEGER hue; Channels in, out; };
  const Case cases[] = {
      {120, {200, 100, 50}, {49, 200, 49}}, {240, {200, 100, 50}, {49, 49, 200}},
      {0, {30, 60, 90}, {90, 30, 30}},      {300, {0, 0, 0}, {0, 0, 0}},
      {60, {255, 255, 255}, {255, 255, 255}}, {180, {128, 128, 128}, {128, 128, 128}},
      {-240, {200, 100, 50}, {49, 200, 49}},  // wrapped by the model
  };
  for (const auto& c : cases) {
    TIMAGE* img = row({c.in}, 1, 1);
    HUEPAINTSPRITE(img, c.hue);
    EXPECT_EQ(channels(img, 0, 0), c.out) << c.hue;
  }
  TIMAGE* img = row(std::vector<Channels>(9, {200, 100, 50}), 3, 3);
  // The right corner 5 lies beyond the last column 2, so the box is cut there and exactly two
  // pixels of the middle row change.
  HUEPAINTSPRITEBOX(img, 1, 1, 5, 1, 240);
  for (MZINTEGER y = 0; y < 3; ++y)
    for (MZINTEGER x = 0; x < 3; ++x)
      EXPECT_EQ(channels(img, x, y), ((y == 1 && x >= 1) ? Channels{49, 49, 200} : Channels{200, 100, 50}))
          << x << "," << y;
  EXPECT_TRUE(runtime_error_log().empty());
}

TEST_F(Effects, RotateTurnsAQuarterClockwise) {
  const Channels a{1, 0, 0}, b{2, 0, 0}, c{3, 0, 0}, d{4, 0, 0}, e{5, 0, 0}, f{6, 0, 0};
  TIMAGE* img = row({a, b, c, d, e, f}, 3, 2);
  img->TRANSPARENT = rgb(9, 9, 9);
  img->SETFLAG(IMAGE_TRANSPARENT, true);
  // ROTATEIM deletes the image it is given, so the fixture must drop the pointer first or it would
  // delete it again at the end. The new image is registered after the call.
  forget(img);
  TIMAGE* turned = img;
  ROTATEIM(turned);  // frees the old image
  own(turned);
  ASSERT_EQ(turned->MYWIDTH, 2);
  ASSERT_EQ(turned->MYHEIGHT, 3);
  // The rows a b c and d e f become the columns, the lower row on the left: d a, e b, f c. The new
  // image starts without the transparent colour and its flag.
  const std::vector<Channels> want{d, a, e, b, f, c};
  for (MZINTEGER i = 0; i < 6; ++i) EXPECT_EQ(channels(turned, i % 2, i / 2), want[size_t(i)]) << i;
  EXPECT_EQ(turned->MYIMAGEFLAGS & IMAGE_TRANSPARENT, 0);
  EXPECT_EQ(turned->TRANSPARENT, 0u);
}

// The second flip works on the result of the first, so the final order f e d c b a is the picture
// turned by half. Unlike the rotation, flips leave the transparent colour and flag in place.
TEST_F(Effects, FlipsMirrorInPlaceAndKeepTheImagesSettings) {
  const Channels a{1, 0, 0}, b{2, 0, 0}, c{3, 0, 0}, d{4, 0, 0}, e{5, 0, 0}, f{6, 0, 0};
  TIMAGE* img = row({a, b, c, d, e, f}, 3, 2);
  img->TRANSPARENT = rgb(9, 9, 9);
  img->SETFLAG(IMAGE_TRANSPARENT, true);
  XFLIPIM(img);
  std::vector<Channels> want{c, b, a, f, e, d};
  for (MZINTEGER i = 0; i < 6; ++i) EXPECT_EQ(channels(img, i % 3, i / 3), want[size_t(i)]) << i;
  YFLIPIM(img);
  want = {f, e, d, c, b, a};
  for (MZINTEGER i = 0; i < 6; ++i) EXPECT_EQ(channels(img, i % 3, i / 3), want[size_t(i)]) << i;
  EXPECT_EQ(img->MYIMAGEFLAGS & IMAGE_TRANSPARENT, IMAGE_TRANSPARENT);
  EXPECT_EQ(img->TRANSPARENT, rgb(9, 9, 9));

  // Mirroring across a single pixel has nothing to swap, so both pictures must come out unchanged.
  TIMAGE* column = row({a, b, c}, 1, 3);
  XFLIPIM(column);
  TIMAGE* line = row({a, b, c}, 3, 1);
  YFLIPIM(line);
  for (MZINTEGER i = 0; i < 3; ++i) {
    EXPECT_EQ(channels(column, 0, i), (std::vector<Channels>{a, b, c}[size_t(i)]));
    EXPECT_EQ(channels(line, i, 0), (std::vector<Channels>{a, b, c}[size_t(i)]));
  }
  // With a narrowed clip only the clip changes, from the mirrored pixels of the whole image.
  TIMAGE* clipped = row({a, b, c}, 3, 1);
  // Only the first pixel may change. It receives c from the far end, and the last pixel keeps its
  // own c, so a b c becomes c b c.
  clipped->CLIPREGION(0, 0, 0, 0);
  XFLIPIM(clipped);
  clipped->CLIPREGION(0, 0, 2, 0);
  EXPECT_EQ(channels(clipped, 0, 0), c);
  EXPECT_EQ(channels(clipped, 2, 0), c);
}

// Each channel is a random number below its limit, so 255 gives at most 254 and a limit of 1
// leaves only 0. The 800 pixels supply 2400 samples, enough to expect more than 200 of the 255
// possible values.
TEST_F(Effects, FuzzStaysBelowItsLimitsAndInsideItsRectangle) {
  TIMAGE* img = image(40, 40);
  img->CLS(rgb(255, 255, 255));
  barfuzz_seed(7);
  BARFUZZ(img, 0, 0, 39, 19, 255, 255, 255);
  std::set<int> seen;
  for (MZINTEGER y = 0; y < 20; ++y)
    for (MZINTEGER x = 0; x < 40; ++x)
      for (int v : channels(img, x, y)) {
        EXPECT_LE(v, 254);
        seen.insert(v);
      }
  EXPECT_GT(seen.size(), 200u);  // spread over the range, not one value
  EXPECT_EQ(channels(img, 0, 20), (Channels{255, 255, 255}));

  BARFUZZ(img, 0, 20, 39, 39, 1, 1, 1);  // limits of 1: black
  BARFUZZ(img, 0, 0, 0, 0, 0, 0, 0);     // limits of 0: black too
  for (MZINTEGER y = 20; y < 40; ++y)
    for (MZINTEGER x = 0; x < 40; ++x) ASSERT_EQ(channels(img, x, y), (Channels{0, 0, 0}));
  EXPECT_EQ(channels(img, 0, 0), (Channels{0, 0, 0}));

  // Seeded: the same seed gives the same picture; far-off corners draw nothing.
  TIMAGE* again = image(40, 40);
  again->CLS(rgb(255, 255, 255));
  barfuzz_seed(7);
  // The columns beyond the image must not shift the random picture: row 5 has to match the one
  // drawn earlier from the same seed with corners inside the image.
  BARFUZZ(again, -2000000000, 0, 2000000000, 19, 255, 255, 255);
  for (MZINTEGER x = 1; x < 40; ++x) EXPECT_EQ(again->GETPIXEL(x, 5), img->GETPIXEL(x, 5)) << x;
}

namespace {

// Where a plain write of the text puts ink, shifted by (dx, dy).
std::vector<std::vector<bool>> ink(TFONT* font, TIMAGE* img, MZINTEGER x, MZINTEGER y, const char* text) {
  // Clears the image first, so earlier contents are lost and any pixel that is not black
  // afterwards counts as ink. The result is indexed by row, then column.
  img->CLS(img->RGB(0, 0, 0));
  font->WRITEIMAGE(img, x, y, text, img->RGB(255, 255, 255));
  std::vector<std::vector<bool>> out(size_t(img->MYHEIGHT), std::vector<bool>(size_t(img->MYWIDTH)));
  for (MZINTEGER yy = 0; yy < img->MYHEIGHT; ++yy)
    for (MZINTEGER xx = 0; xx < img->MYWIDTH; ++xx) out[size_t(yy)][size_t(xx)] = img->GETPIXEL(xx, yy) != img->RGB(0, 0, 0);
  return out;
}

// True when INK is set at any offset from LO to HI to the left and above (x, y).
bool near(const std::vector<std::vector<bool>>& in, MZINTEGER x, MZINTEGER y, int lo, int hi) {
  // A pixel is covered when some copy of the text, moved by (dx, dy), has ink there. Offsets -1 to
  // 1 stand for nine copies, 0 to 0 for the text alone; negative ones look to the right and below.
  for (int dx = lo; dx <= hi; ++dx)
    for (int dy = lo; dy <= hi; ++dy) {
      MZINTEGER sx = x - dx, sy = y - dy;
      // The bounds come before the lookups, since offsets near the border leave the picture and a
      // negative index would wrap when made unsigned.
      if (sy >= 0 && sx >= 0 && sy < MZINTEGER(in.size()) && sx < MZINTEGER(in[0].size()) && in[size_t(sy)][size_t(sx)])
        return true;
    }
  return false;
}

}  // namespace

TEST_F(Effects, OutlinedTextHasARimOnEverySide) {
  // The caller owns the font, so the pointer frees it when the test ends, also after a failed
  // assertion.
  std::unique_ptr<TFONT> owned(TFONT_BITMAP::SYSTEMFONT());
  TFONT* font = owned.get();
  ASSERT_NE(font, nullptr);
  TIMAGE* img = image(40, 40);
  const auto glyph = ink(font, img, 10, 10, "A");
  size_t inked = 0;
  for (const auto& r : glyph) inked += size_t(std::count(r.begin(), r.end(), true));
  // Without this check a letter with no ink would pass, since no rim would be expected either.
  ASSERT_GT(inked, 10u);

  const uint32_t white = rgb(255, 255, 255), red = rgb(255, 0, 0), blue = rgb(0, 0, 255), black = rgb(0, 0, 0);
  struct Case { const char* what; int rim_lo, rim_hi, ink_lo, ink_hi; uint32_t rim; };
  // OUTLINETEXT2 writes its text at offsets 0 and 1 both ways, four copies, so its rim has to
  // reach from -1 to 2.
  const Case cases[] = {{"black", -1, 1, 0, 0, black}, {"outline", -1, 1, 0, 0, blue}, {"outline2", -1, 2, 0, 1, blue}};
  for (const auto& c : cases) {
    img->CLS(white);
    std::string what = c.what;
    if (what == "black") BLACKTEXT(font, img, 10, 10, "A", red);
    if (what == "outline") OUTLINETEXT(font, img, 10, 10, "A", red, blue);
    if (what == "outline2") OUTLINETEXT2(font, img, 10, 10, "A", red, blue);
    for (MZINTEGER y = 0; y < 40; ++y)
      for (MZINTEGER x = 0; x < 40; ++x) {
        // Text is tested before the rim, because the text lies on top where both cover a pixel.
        uint32_t want = near(glyph, x, y, c.ink_lo, c.ink_hi) ? red : near(glyph, x, y, c.rim_lo, c.rim_hi) ? c.rim : white;
        ASSERT_EQ(img->GETPIXEL(x, y), want) << c.what << " at " << x << "," << y;
      }
  }
}
