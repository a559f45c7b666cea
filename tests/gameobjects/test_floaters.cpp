// Floating texts (formatted, centred inside the screen, 49 frames) and explosions (images 74 to 84, drifting, leaving at the bottom).
#include <algorithm>

#include "brellies/core/bpickupkinds.h"
#include "mz8suite/mz8fonts.h"
#include "quelso2/qfonts.h"
#include "tests/gameobjects/gameobjects_fixture.h"

namespace gameobjects {
namespace {

class Floaters : public GameObjects {
 protected:
  void SetUp() override {
    GameObjects::SetUp();
    const MZSTRING home = MAINDIR;
    MAINDIR = data_tree_internal();
    LOADFONTS();
    MAINDIR = home;
    ASSERT_NE(F1, nullptr);
    for (MZINTEGER k = KIND_EXPLOSION + 1; k <= KIND_EXPLOSION_LAST; ++k) put_sprite(k, 20, 20);
  }
  // The leftmost and rightmost columns holding a non-black pixel.
  static std::pair<int, int> drawn_columns() {
    int lo = 640, hi = -1;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (VIDEO123->GETPIXEL(x, y) != QBLACK) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return {lo, hi};
  }
};

// The code below the lowest a pickup row gives: names no pickup, whichever kinds the table gains.
int64_t free_code() {
  MZINTEGER lowest = 0;
  for (const PickupKind& p : kPickupKinds) lowest = std::min(lowest, p.code);
  return lowest - 1;
}

TEST_F(Floaters, TextsShowPointsWithCommasOrTheirName) {
  struct Case {
    int64_t b;
    const char* text;
  };
  const Case cases[] = {{0, "0"},          {5000, "5,000"},     {999999999999, "999,999,999,999"},
                        {-1, "Heat"},      {-2, "Multiball"},   {-3, "Size Up"},
                        {-4, "Instant Death"}, {-5, "Safety"},  {-6, "Freeze Enemies"},
                        {-7, "Missiles"},  {-8, "Rapid Fire"},  {-9, "Extra Brelly"},
                        {-10, "Explosives"}, {-11, "Red Key"},  {-12, "Green Key"},
                        {-13, "Blue Key"}, {free_code(), ""},    {-1000, ""}};
  for (const Case& c : cases) EXPECT_EQ(floating_text(c.b).str(), c.text) << c.b;
}

TEST_F(Floaters, ATextIsCentredAndPushedBackInsideTheScreen) {
  struct Case {
    int64_t b;
    double x;
  };
  const Case cases[] = {{5000, 5}, {5000, 635}, {5000, 320}, {-6, 320}};
  for (const Case& c : cases) {
    const MZINTEGER w = F1->TEXTWIDTH(floating_text(c.b));
    clear_objects();
    clear_screen();
    place(0, KIND_FLOATING_TEXT, c.x, 200, 0, -0.5);
    BITB[0] = c.b;
    SETBITS();
    const auto [lo, hi] = drawn_columns();
    ASSERT_LE(lo, hi) << c.b << " " << c.x;
    const int left = std::min(std::max(int(c.x) - w / 2, 0), 640 - w);
    EXPECT_GE(lo, left) << c.x;
    EXPECT_LT(hi, left + w) << c.x;
    if (c.x == 5) {
      EXPECT_LE(lo, 2);  // starts at 0 (its first column may be blank)
    }
    if (c.x == 635) {
      EXPECT_GE(hi, 636);  // ends at 640
    }
  }
  // Points in white, names in their warm colour.
  clear_screen();
  place(0, KIND_FLOATING_TEXT, 320, 200, 0, -0.5);
  BITB[0] = -1;
  SETBITS();
  bool warm = false;
  for (int y = 190; y < 230; ++y)
    for (int x = 280; x < 360; ++x) warm = warm || VIDEO123->GETPIXEL(x, y) == VIDEO123->RGB(250, 200, 150);
  EXPECT_TRUE(warm);
}

TEST_F(Floaters, ATextLivesFortyNineFramesRisingHalfAPixelEach) {
  NEWOBJ(KIND_FLOATING_TEXT, 300, 478, 0, 0, 0);  // begins in the removal zone's edge, rises out of it
  const MZINTEGER n = BITN;
  int drawn = 0;
  for (int f = 0; f < 60 && bit_live(n); ++f) {
    clear_screen();
    SETBITS();
    if (bit_live(n)) ++drawn;
  }
  EXPECT_EQ(drawn, 49);
  EXPECT_EQ(BITY[n], 478 - 50 * 0.5);
  // One below 480 after its move is removed at once.
  place(1, KIND_FLOATING_TEXT, 300, 480.4, 0, -0.5);
  SETBITS();
  EXPECT_TRUE(bit_live(1));
  place(1, KIND_FLOATING_TEXT, 300, 480.6, 0, -0.5);
  SETBITS();
  EXPECT_FALSE(bit_live(1));
}

TEST_F(Floaters, AnExplosionShowsImages74To84AndDrifts) {
  NEWOBJ(KIND_EXPLOSION, 300, 200, 0, -1, 0);
  const MZINTEGER n = BITN;
  std::vector<MZINTEGER> shown;
  for (int f = 0; f < 20 && bit_live(n); ++f) {
    SETBITS();
    if (bit_live(n)) shown.push_back(bit_kind(n));
  }
  EXPECT_EQ(shown, (std::vector<MZINTEGER>{74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84}));
  EXPECT_EQ(BITY[n], 200 - 12);  // drawn rising 11 pixels, moved a twelfth time when removed
  // Falling at 5 from y 470: gone once its top reaches 480, images unfinished.
  NEWOBJ(KIND_EXPLOSION, 300, 470, 0, 5, 0);
  const MZINTEGER m = BITN;
  SETBITS();
  EXPECT_TRUE(bit_live(m));
  SETBITS();
  EXPECT_FALSE(bit_live(m));
}

}  // namespace
}  // namespace gameobjects
