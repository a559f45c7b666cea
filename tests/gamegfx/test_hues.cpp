// Hue variants: the painted colour sets on the generated sheet, hue turns of single pixels and the ship colour cycle.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "brellies/files/bconfig.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/rules/bhues.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bobjpass.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"
#include "quelso2/qrandom.h"
#include "quelso2/qcolour.h"
#include "quelso2/qeffects.h"
#include "quelso2/qvideo_globals.h"
#include "tests/gamegfx/gamegfx_fixture.h"

using namespace gamegfx;

namespace {

class Hues : public GameGfx {
 protected:
  // A copy of the sheet sprite K as loaded, before any painting.
  std::unique_ptr<TIMAGE> original(MZINTEGER k) { return std::unique_ptr<TIMAGE>(TIMAGE::DUPLICATE(SPRITEP[k])); }
  std::unique_ptr<TIMAGE> painted(TIMAGE* img, MZINTEGER hue) {
    std::unique_ptr<TIMAGE> copy(TIMAGE::DUPLICATE(img));
    HUEPAINTSPRITE(copy.get(), hue);
    return copy;
  }
  // The hue of pixel (x, y) in whole degrees.
  static double hue_at(TIMAGE* img, MZINTEGER x, MZINTEGER y) {
    uint32_t p = img->GETPIXEL(x, y);
    double h, s, v;
    RGBTOHSV(red_of(p), green_of(p), blue_of(p), h, s, v);
    return h;
  }
  // A pixel of the image that is neither black nor grey.
  static bool coloured_pixel(TIMAGE* img, MZINTEGER& x, MZINTEGER& y) {
    for (y = 0; y < img->MYHEIGHT; ++y)
      for (x = 0; x < img->MYWIDTH; ++x) {
        uint32_t p = img->GETPIXEL(x, y);
        int r = red_of(p), g = green_of(p), b = blue_of(p);
        if (std::max({r, g, b}) - std::min({r, g, b}) > 60) return true;
      }
    return false;
  }
};

}  // namespace

TEST_F(Hues, ColourSetsArePaintedFromTheSheetSprites) {
  use_data_tree();
  ASSERT_EQ(LOADSPRITES(), 0);
  auto block16 = original(16), block25 = original(25), debris4 = original(4), dust66 = original(66);
  RANDOMIZESPRITESCOLOR();
  struct Case {
    MZINTEGER slot;
    TIMAGE* source;
    MZINTEGER hue;
  };
  for (Case c : {Case{16, block16.get(), 30}, Case{25, block25.get(), 30}, Case{1001, block16.get(), 0},
                 Case{1002, block25.get(), 0}, Case{1003, block16.get(), 60}, Case{1012, block25.get(), 300},
                 Case{1013, debris4.get(), 0}, Case{1073, debris4.get(), 300}, Case{1159, dust66.get(), 0},
                 Case{1174, dust66.get(), 300}})
    EXPECT_TRUE(same_pixels(SPRITEP[c.slot], painted(c.source, c.hue).get())) << c.slot;
  MZINTEGER x, y;
  ASSERT_TRUE(coloured_pixel(SPRITEP[1003], x, y));
  EXPECT_NEAR(hue_at(SPRITEP[1003], x, y), 60, 1.5);
  EXPECT_NEAR(hue_at(SPRITEP[16], x, y), 30, 1.5);
  // Ship pairs exist with the ships' sizes, and a second set-up paints the sets the same way.
  for (MZINTEGER i = 0; i < 6; ++i) {
    EXPECT_EQ(SPRITEP[901 + 2 * i]->MYWIDTH, SPRITEP[139]->MYWIDTH);
    EXPECT_EQ(SPRITEP[902 + 2 * i]->MYHEIGHT, SPRITEP[140]->MYHEIGHT);
  }
  auto first1005 = original(1005);
  ASSERT_EQ(LOADSPRITES(), 0);
  RANDOMIZESPRITESCOLOR();
  EXPECT_TRUE(same_pixels(SPRITEP[1005], first1005.get()));
}

TEST_F(Hues, HueTurnsOfSinglePixels) {
  struct Case {
    uint8_t r, g, b;
    MZINTEGER turn;
    double hue_after;  // < 0: the pixel must come back unchanged
  };
  const Case cases[] = {
      {255, 0, 0, 120, 120},       // pure red to pure green
      {0, 0, 0, 77, -1},           // black stays black
      {128, 128, 128, 200, -1},    // grey stays grey
      {255, 42, 0, -30, 340},      // hue 10 turned by -30
      {255, 42, 0, 360, 10},       // a full turn
      {255, 42, 0, -750, 340},     // any number of turns
      {0, 0, 255, 240, 120},
  };
  for (const Case& c : cases) {
    auto img = std::make_unique<TIMAGE>(1, 1);
    img->PUTPIXEL(0, 0, rgb(c.r, c.g, c.b));
    HUEROTATESPRITE(img.get(), c.turn);
    if (c.hue_after < 0) {
      EXPECT_EQ(img->GETPIXEL(0, 0), rgb(c.r, c.g, c.b)) << int(c.r) << " by " << c.turn;
    } else {
      EXPECT_NEAR(hue_at(img.get(), 0, 0), c.hue_after, 1.5) << int(c.r) << "," << int(c.g) << " by " << c.turn;
    }
  }
  auto red = std::make_unique<TIMAGE>(1, 1);
  red->PUTPIXEL(0, 0, rgb(255, 0, 0));
  HUEROTATESPRITE(red.get(), 120);
  EXPECT_EQ(red->GETPIXEL(0, 0), rgb(0, 255, 0));
  HUEROTATESPRITE(nullptr, 10);  // no image: nothing happens
}

TEST_F(Hues, ShipColourCycleTurnsEachPairFromTheShips) {
  std::vector<Rec> recs = plain_records(173);
  recs[138] = Rec{2, 1, {255, 0, 0, 0, 0, 0}};  // ship 139: red and a transparent pixel
  recs[139] = Rec{1, 1, {0, 0, 255}};           // ship 140: blue
  write("data/Brellies/blocks.qsp", make_sheet(recs));
  ASSERT_EQ(LOADSPRITES(), 0);
  RANDOMIZESPRITESCOLOR();
  EXPECT_EQ(SPRITESCOLORA, 3);
  SETSPRITESCOLOR();
  EXPECT_EQ(SPRITESCOLORA, 6);
  // The variants are painted when they are about to be drawn.
  std::unique_ptr<TIMAGE> before(TIMAGE::DUPLICATE(SPRITEP[903]));
  SETSPRITESCOLOR();
  EXPECT_TRUE(same_pixels(SPRITEP[903], before.get())) << "not painted until drawn";
  FREEZEMODE = 1;
  SETSPRITESCOLOR();
  FREEZEMODE = 0;
  SPRITESCOLORA = 3;
  SETSPRITESCOLOR();
  EXPECT_EQ(SPRITESCOLORA, 6);
  refresh_ship_hues(903, 903);
  EXPECT_FALSE(same_pixels(SPRITEP[903], before.get()));
  EXPECT_TRUE(same_pixels(SPRITEP[905], SPRITEP[139])) << "only the slot asked for";
  refresh_ship_hues();
  for (MZINTEGER i = 0; i < 6; ++i) {
    const double turn = std::fmod(60.0 * i + 6, 360.0);
    EXPECT_NEAR(hue_at(SPRITEP[901 + 2 * i], 0, 0), turn, 1.0) << i;
    EXPECT_EQ(SPRITEP[901 + 2 * i]->GETPIXEL(1, 0), QBLACK) << i;
    EXPECT_NEAR(hue_at(SPRITEP[902 + 2 * i], 0, 0), std::fmod(240 + turn, 360.0), 1.0) << i;
  }
}

namespace {

uint64_t frame_hash() {
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < VIDEO123->MYHEIGHT; ++y)
    for (int x = 0; x < VIDEO123->MYWIDTH; ++x) h = (h ^ VIDEO123->GETPIXEL(x, y)) * 1099511628211ull;
  return h;
}

}  // namespace

// A wave of colour-cycling ships over the real sheet, with a freeze, a spell with
// no ship and ships again: every frame is drawn the same whether each variant is
// painted when it is drawn or all twelve are painted after every colour cycle.
TEST_F(Hues, ShipFramesAreTheSameWhenVariantsArePaintedOnlyWhereDrawn) {
  use_data_tree();
  const auto frames = [&](bool all_at_once) {
    brellies_reset();
    EXPECT_EQ(LOADSPRITES(), 0);
    RANDOMIZESPRITESCOLOR();
    if (all_at_once) refresh_ship_hues();
    clear_objects();
    RANDSEED = 31337;
    SHIPSPEED = 100;
    PADDLEX = 300;
    PADDLEY = 440;
    PADDLESIZE = 80;
    std::vector<uint64_t> out;
    size_t shown = 0;
    for (int f = 0; f < 100; ++f) {
      if ((f < 60 && f % 6 == 0) || f == 85) {
        BITN = BITMAX;
        IX = f / 6 % 16;
        IY = 1 + f % 5;
        NEWOBJ(139, 0, 0, 0, 0, 0);
      }
      if (f == 70) clear_objects();
      FREEZEMODE = f >= 30 && f < 45 ? 1 : 0;
      VIDEO123->CLS(QBLACK);
      SETBITS();
      out.push_back(frame_hash());
      shown += BITCOUNT() > 0;
      SETSPRITESCOLOR();
      if (all_at_once) refresh_ship_hues();
    }
    EXPECT_GT(shown, 60u) << "ships were on the screen";
    return out;
  };
  const std::vector<uint64_t> eager = frames(true), on_demand = frames(false);
  ASSERT_EQ(eager.size(), on_demand.size());
  for (size_t f = 0; f < eager.size(); ++f) EXPECT_EQ(eager[f], on_demand[f]) << "frame " << f;
}

namespace {

// The ship colour cycle's turn as it was worked out, pixel by pixel (HUEROTATESPRITE) on a copy of
// the ship.
std::unique_ptr<TIMAGE> turned_pixel_by_pixel(TIMAGE* ship, MZINTEGER hue) {
  std::unique_ptr<TIMAGE> out(TIMAGE::DUPLICATE(ship));
  HUEROTATESPRITE(out.get(), hue);
  return out;
}

// Every variant slot brought to turn FIRST_HUE + 60 i (pair i) and compared with its ship
// turned pixel by pixel.
void expect_variants_turned_as_pixel_by_pixel(MZINTEGER first_hue) {
  SPRITESCOLORA = first_hue - 3;
  FREEZEMODE = 0;
  SETSPRITESCOLOR();
  refresh_ship_hues();
  for (MZINTEGER j = 0; j < 12; ++j) {
    const MZINTEGER hue = first_hue + 60 * (j / 2);
    EXPECT_TRUE(same_pixels(SPRITEP[901 + j], turned_pixel_by_pixel(SPRITEP[139 + j % 2], hue).get()))
        << "slot " << 901 + j << " turned by " << hue;
  }
}

}  // namespace

// The turns are worked out once a whole degree and kept: every degree, asked for the first
// time and again after whole turns (up to the largest the cycle can reach) and at negative
// turns, paints what the pixel-by-pixel turn paints, on the sheet's ships, on ships of colours
// chosen for the edges of the hue's arithmetic, and after a ship's pixel changed.
TEST_F(Hues, KeptShipTurnsPaintWhatThePixelByPixelTurnPaints) {
  const auto every_degree = [] {
    for (MZINTEGER hue = 0; hue < 360; ++hue) expect_variants_turned_as_pixel_by_pixel(hue);
    for (MZINTEGER hue = 0; hue < 360; hue += 7) expect_variants_turned_as_pixel_by_pixel(hue + 360 * 17);
    for (MZINTEGER hue : {INT32_MAX - 300 - 359, INT32_MAX - 300 - 2, 359 + 360 * 5'000'000})
      expect_variants_turned_as_pixel_by_pixel(hue);
    for (MZINTEGER hue : {-1, -59, -360, -361, -100'000})
      expect_variants_turned_as_pixel_by_pixel(hue);
  };
  use_data_tree();
  ASSERT_EQ(LOADSPRITES(), 0);
  RANDOMIZESPRITESCOLOR();
  {
    SCOPED_TRACE("the sheet's ships");
    every_degree();
  }
  // Greys, black and white; the least of a channel; hues on a whole degree (a multiple of 17
  // in the 255ths of 60 degrees) and just beside one; the top of the hue circle.
  std::vector<Rec> recs = plain_records(173);
  recs[138] = Rec{6, 2, {128, 128, 128, 0, 0, 0,    255, 255, 255, 1, 0, 0,     0, 0, 1,    255, 254, 255,
                         255, 17, 0,   255, 16, 0,  255, 18, 0,    0, 255, 238,  1, 1, 2,    255, 0, 1}};
  recs[139] = Rec{3, 2, {255, 0, 255, 3, 2, 1, 200, 100, 50, 0, 0, 0, 90, 91, 92, 254, 255, 0}};
  MAINDIR = MZSTRING(home_.internal());
  write("data/Brellies/blocks.qsp", make_sheet(recs));
  ASSERT_EQ(LOADSPRITES(), 0);
  RANDOMIZESPRITESCOLOR();
  {
    SCOPED_TRACE("ships of odd colours");
    every_degree();
  }
  // A ship's pixel changed in place: turns kept from its old pixels no longer serve.
  SPRITEP[139]->PUTPIXEL(2, 1, rgb(10, 200, 30));
  {
    SCOPED_TRACE("a ship changed in place");
    every_degree();
  }
}

// The kept turns belong to the channel layout they were painted in: after the toolkit's layout
// changes to another of the same pixel size (5-6-5 to 5-5-5), the ships' bytes, which stay as they
// were, turn as the pixel-by-pixel turn reads and writes them in the new layout.
TEST_F(Hues, KeptShipTurnsFollowAChangeOfChannelLayout) {
  delete VIDEO123;
  VIDEO123 = nullptr;
  mz8graph_reset();
  platform::null::set_display_modes({{1024, 768, 32, 60}, {640, 480, 16, 60}});
  ASSERT_EQ(OPENGRAPHICS(640, 480, 16, VIDEO_GAME_FULLSCREEN), MZ_OK);
  VIDEO123 = new TIMAGE(640, 480);
  QVIDEO123 = VIDEO123;
  ASSERT_EQ(VIDEO123->MYDEPTH, 16);
  set_channel_masks_from(VIDEO123);
  ASSERT_EQ(GMASK, 0x07E0u) << "5-6-5";
  use_data_tree();
  ASSERT_EQ(LOADSPRITES(), 0);
  RANDOMIZESPRITESCOLOR();
  const MZINTEGER hues[] = {0, 90, 200};
  for (MZINTEGER hue : hues) expect_variants_turned_as_pixel_by_pixel(hue);
  VIDEO123->MYPALETTE->SETDIRECTCOLOUR(10, 5, 5, 5, 0, 5);
  set_channel_masks_from(VIDEO123);
  ASSERT_EQ(GMASK, 0x03E0u) << "5-5-5";
  SCOPED_TRACE("after the change to 5-5-5");
  for (MZINTEGER hue : hues) expect_variants_turned_as_pixel_by_pixel(hue);
}

namespace {

// The game's rows with a second drifting row: four hues of its own two images, on the first two
// free slots past every row's images, its hue variants past every row's, a legend character and a
// place in the first palette column that no row has.
constexpr ShipKind second_drifter() {
  MZINTEGER kind = 0, variants = KIND_HUE_VARIANTS_FIRST, row = 0;
  char legend = 'a';
  for (const ShipKind& s : kShipKinds) {
    const ship_table::RowSlots r = ship_table::row_slots(s);
    for (size_t i = 0; i < r.images; ++i) kind = std::max(kind, r.runs[i].last + 1);
    variants = std::max(variants, r.variants.last + 1);
    if (s.palette.column == 0) row = std::max<MZINTEGER>(row, s.palette.row + 1);
  }
  while (slot_use(kind) != SlotUse::None || slot_use(kind + 1) != SlotUse::None) ++kind;
  while (std::ranges::any_of(kShipKinds, [legend](const ShipKind& s) { return s.legend == legend; })) ++legend;
  return {.kind = kind, .last = kind + 1, .name = "second drifting ship", .family = ShipFamily::Drifting,
          .legend = legend, .palette = {0, int8_t(row)}, .start = {.hues = 4},
          .images = {.left = kind, .right = kind + 1, .variants = variants}};
}
constexpr ShipKind kSecondDrifter = second_drifter();
constexpr auto kTwoHueRows = [] {
  std::array<ShipKind, std::size(kShipKinds) + 1> t{};
  for (size_t i = 0; i < std::size(kShipKinds); ++i) t[i] = kShipKinds[i];
  t.back() = kSecondDrifter;
  return t;
}();
static_assert(kind_rows::accepted<kind_rows::row_fault<ShipKind>(kTwoHueRows)>::value);
static_assert(kind_rows::accepted<ship_table::slot_fault(kTwoHueRows)>::value);

}  // namespace

// Each row with hues makes its variants from its own images in its own hues, the first row's
// as before: the second row's two images red and blue, four hues a quarter turn apart.
TEST_F(Hues, ASecondHueRowDrawsItsOwnImagesInItsOwnHues) {
  const MZINTEGER k = kSecondDrifter.kind, v = kSecondDrifter.images.variants;
  std::vector<Rec> recs = plain_records(int(k + 1));
  recs[138] = Rec{2, 1, {0, 255, 0, 0, 0, 0}};  // ship 139: green and a transparent pixel
  recs[139] = Rec{1, 1, {0, 255, 255}};         // ship 140: cyan
  recs[size_t(k - 1)] = Rec{3, 2, {}, 255, 0, 0};  // the second row's images: red, 3 x 2
  recs[size_t(k)] = Rec{2, 3, {}, 0, 0, 255};      // and blue, 2 x 3
  write("data/Brellies/blocks.qsp", make_sheet(recs));
  ASSERT_EQ(LOADSPRITES(), 0);
  ShipHues hues(kTwoHueRows);
  hues.copy();
  hues.cycle(10);
  hues.refresh(KIND_HUE_VARIANTS_FIRST, KIND_HUE_VARIANTS_LAST);
  struct Case {
    MZINTEGER slot, source;
    double hue;  // of its pixel (0, 0)
  };
  const Case cases[] = {{901, 139, 130},       {902, 140, 190},       {911, 139, 70},        {912, 140, 130},
                        {v, k, 10},            {v + 1, k + 1, 250},   {v + 2, k, 100},       {v + 3, k + 1, 340},
                        {v + 4, k, 190},       {v + 5, k + 1, 70},    {v + 6, k, 280},       {v + 7, k + 1, 160}};
  for (const Case& c : cases) {
    ASSERT_TRUE(SPRITEP[c.slot]) << c.slot;
    EXPECT_EQ(SPRITEP[c.slot]->MYWIDTH, SPRITEP[c.source]->MYWIDTH) << c.slot;
    EXPECT_EQ(SPRITEP[c.slot]->MYHEIGHT, SPRITEP[c.source]->MYHEIGHT) << c.slot;
    EXPECT_NEAR(hue_at(SPRITEP[c.slot], 0, 0), c.hue, 1.0) << c.slot;
  }
  EXPECT_EQ(SPRITEP[901]->GETPIXEL(1, 0), QBLACK);
}
