// Typed codes: each code drops its pickup once at the top of the screen; near-misses, capitals and short texts do not.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "brellies/rules/bcheats.h"
#include "tests/gameextras/extras_fixture.h"

namespace {

using Cheats = gameextras::Extras;
using gameextras::type_keys;
using gameextras::Made;

TEST_F(Cheats, EachCodeDropsItsPickupOnceAtTheTop) {
  const struct {
    const char* code;
    MZINTEGER kind;
  } cases[] = {{"zoqup si", 87}, {"zoqup fr", 91}, {"zoqup ra", 93}, {"zoqup 11", 85}, {"zoqup 22", 97}, {"zoqup ex", 96},
               {"zoqup li", 94}, {"zoqup mi", 92}, {"zoqup sa", 90}, {"zoqup he", 88}, {"zoqup mu", 86}};
  for (const auto& c : cases) {
    clear_objects();
    type_keys(c.code);
    CHECKCHEATS();
    EXPECT_EQ(made(), (std::vector<Made>{{c.kind, 300, 0}})) << c.code;
    EXPECT_EQ(KEYSTORE[1], ' ') << "the match is used up";
    clear_objects();
    CHECKCHEATS();
    EXPECT_TRUE(made().empty()) << c.code << ": the same keys match once";
    type_keys(c.code);  // typed again, dropped again
    CHECKCHEATS();
    EXPECT_EQ(made().size(), 1u) << c.code;
  }
}

TEST_F(Cheats, NearMissesDropNothing) {
  const struct {
    std::string typed;
    MZINTEGER kind;  // 0: nothing drops
  } cases[] = {
      {"zoqupxsi", 87},    // the sixth place takes any key
      {"zoqup fr", 91},    // a space there too
      {"zoqup\x01mi", 92},
      {"qzoqup li", 94},   // nine keys whose last eight are a code
      {"ZOQUP SI", 0},     // capitals
      {"Zoqup si", 0},
      {"zoqip si", 0},     // one wrong key outside the sixth place
      {"zoqup sj", 0},
      {"xoqup si", 0},
      {"zoqup s", 0},      // seven keys after a cleared record: the oldest place is empty
      {"zoqup sii", 0},    // one key too many at the end
  };
  for (const auto& c : cases) {
    std::fill(std::begin(KEYSTORE), std::end(KEYSTORE), uint8_t{0});
    clear_objects();
    type_keys(c.typed);
    CHECKCHEATS();
    const std::vector<Made> d = made();
    if (c.kind == 0) {
      EXPECT_TRUE(d.empty()) << c.typed;
    } else {
      EXPECT_EQ(d, (std::vector<Made>{{c.kind, 300, 0}})) << c.typed;
    }
  }
}

TEST_F(Cheats, TheMatcherComparesOldestFirstAndNeedsEightCharacters) {
  type_keys("abcdefgh");
  EXPECT_FALSE(CHEATSTATE("hgfedcba"));
  EXPECT_FALSE(CHEATSTATE("abcdefg")) << "a text shorter than a code";
  EXPECT_FALSE(CHEATSTATE(""));
  EXPECT_EQ(KEYSTORE[1], 'h') << "no match leaves the record alone";
  EXPECT_TRUE(CHEATSTATE("abcdefghij")) << "only the first eight characters count";
  EXPECT_EQ(KEYSTORE[1], ' ');
  EXPECT_EQ(KEYSTORE[8], 'a');
  type_keys("h");  // the record now holds "bcdefg h": spaces in a text match anything
  EXPECT_TRUE(CHEATSTATE("        "));
  EXPECT_TRUE(CHEATSTATE("bcdefg  ")) << "a match leaves a space, which a space matches";
}

}  // namespace
