/*
 * Compares the string and maths helpers of mz8suite with fixed expected results, so the edge cases
 * listed here serve as their contract. Tables of inputs and wanted values drive the string tests,
 * while the maths tests mix tables with direct calls. A loop checks the rows with EXPECT macros,
 * which record a failure and go on, so one bad row does not hide the rows after it. The tests
 * share no variables and need no order among themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "mz8suite/mz8maths.h"
#include "mz8suite/mz8strng.h"

namespace {

TEST(Strings, CuttingAndTaking) {
  // The helpers run while this table is being built, before the first comparison. Positions count
  // from 1 and a segment includes both ends: 2 to 4 of "abcdef" is "bcd". The lowest 32-bit
  // integer is spelled -2147483647 - 1 because 2147483648 does not fit an int before the minus is
  // applied.
  struct Case { const char* what; MZSTRING got; const char* want; } cases[] = {
      {"left", LEFTSTR("abcdef", 2), "ab"},
      {"left all", LEFTSTR("ab", 9), "ab"},
      {"left none", LEFTSTR("ab", -1), ""},
      {"right", RIGHTSTR("photo.bmp", 3), "bmp"},
      {"right all", RIGHTSTR("ab", 4), "ab"},
      {"right zero", RIGHTSTR("ab", 0), ""},
      {"mid", FROMMIDSTR("abcdef", 3), "cdef"},
      {"mid beyond", FROMMIDSTR("abc", 4), ""},
      {"mid before start", FROMMIDSTR("abc", 0), "abc"},
      {"segment", SEGMENTSTR("abcdef", 2, 4), "bcd"},
      {"segment inverted", SEGMENTSTR("abcdef", 4, 2), ""},
      {"segment wide", SEGMENTSTR("abcdef", -2147483647 - 1, 2147483647), "abcdef"},
      {"fixed pad", FIXEDLENSTR("ab", 4), "ab  "},
      {"fixed cut", FIXEDLENSTR("abcdef", 3), "abc"},
      {"extract", EXTRACTSTR("key=\"value\" rest", '"'), "value"},
      {"extract two bounds", EXTRACTSTR("f(a,b)", '(', ')'), "a,b"},
      {"extract to end", EXTRACTSTR("f(a,b", '(', ')'), "a,b"},
      {"extract missing", EXTRACTSTR("abc", '('), ""},
      {"stop", STOPSTR("name.ext;1", ".;"), "name"},
      {"stop none", STOPSTR("name", ".;"), "name"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(Strings, PaddingTrimmingAndCase) {
  // An odd spare blank goes to the right: "ab" centred in 5 has one before and two after. The
  // number given to REPEATSTR is the length of the result, not a count of copies, so "ab" with 5
  // ends in half a copy.
  struct Case { const char* what; MZSTRING got; const char* want; } cases[] = {
      {"centre", CENTRESTR("ab", 5), " ab  "},
      {"centre even", CENTRESTR("ab", 4), " ab "},
      {"centre shorter", CENTRESTR("abcdef", 3), "abcdef"},
      {"pad", PADSTR("7", '0', 3), "700"},
      {"pad longer", PADSTR("1234", '0', 3), "1234"},
      {"pad spaces", PADSPACESTR("a", 3), "a  "},
      {"repeat", REPEATSTR("ab", 5), "ababa"},
      {"repeat empty", REPEATSTR("", 5), ""},
      {"repeat none", REPEATSTR("ab", -3), ""},
      {"ltrim", LTRIMSTR("  a b  "), "a b  "},
      {"trim", TRIMSTR("  a b  "), "a b"},
      {"trim blanks", TRIMSTR("    "), ""},
      {"trim empty", TRIMSTR(""), ""},
      {"strip", STRIPSPACES(" a b c "), "abc"},
      {"remove", REMOVESTR("1,234,567", ','), "1234567"},
      {"lower", LCASESTR("AbC-Z\xC9"), "abc-z\xC9"},  // only A to Z change
      {"bool", BOOLSTR(true), "TRUE"},
      {"bool texts", BOOLSTR(false, "on", "off"), "off"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // A request for 1000 characters must stop at 255, even when the text to centre is empty.
  EXPECT_EQ(CENTRESTR("", 1000).size(), 255u);
  EXPECT_EQ(REPEATSTR("xyz", 1000).size(), 255u);
}

TEST(Strings, Searching) {
  // Position 0 means not found, so an empty search text, found at 1 even in an empty string, stays
  // distinct from a miss.
  struct Case { const char* str; const char* find; MZINTEGER pos; } cases[] = {
      {"abcabc", "bc", 2}, {"abc", "x", 0}, {"abc", "", 1}, {"ab", "abc", 0}, {"", "", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(INSTR(c.str, c.find), c.pos) << c.str << " / " << c.find;
  // The searched text is the five characters a\b\c, with backslashes at 2 and 4. An occurrence
  // below 1 or past the last match gives 0.
  struct Count { MZINTEGER occurance, pos; } counts[] = {{0, 0}, {1, 2}, {2, 4}, {3, 0}, {-1, 0}};
  for (const auto& c : counts) EXPECT_EQ(INSTRCOUNT("a\\b\\c", '\\', c.occurance), c.pos) << c.occurance;
}

TEST(Strings, NumberTexts) {
  // This value lies below the 32-bit range, so narrowing it on the way would change the text.
  EXPECT_EQ(XSTR64(-9000000000LL), "-9000000000");
  EXPECT_EQ(XSTRFLOAT(3.14159f), "3.14");
  EXPECT_EQ(XSTRFLOAT(0.0f), "0.00");
  EXPECT_EQ(XSTRFLOAT(-12.5f), "-12.50");
  // The length is a minimum and the sign counts towards it. Zeros go in front of the finished
  // text: "-7" needs one more character for 3, giving "0-7".
  struct Zero { int64_t v; MZINTEGER len; const char* want; } zeros[] = {
      {7, 3, "007"}, {-7, 3, "0-7"}, {1234, 2, "1234"}, {5, 0, "5"},
  };
  for (const auto& c : zeros) EXPECT_EQ(XSTRZEROEXTEND(c.v, c.len), c.want) << c.v;
  // "1G" works out as 1 * 16 - 1 = 15, and "G" alone as -1, which is 0xFFFFFFFF when unsigned.
  struct Hex { const char* text; uint32_t v; } hexes[] = {
      {"", 0}, {"FF", 255}, {"1A2B", 0x1A2B}, {"FFFFFFFF", 0xFFFFFFFF}, {"100000000", 0},  // wraps
      {"G", 0xFFFFFFFF}, {"1G", 15},  // a stray character counts as -1 in its place
  };
  for (const auto& c : hexes) EXPECT_EQ(XUNHEX(c.text), c.v) << c.text;
}

TEST(Strings, UnitString) {
  // Tenths are cut, not rounded: 1310720 is 1.25 * 1024 * 1024 and gives "1.2M". Past G the number
  // after e+ is the power of 1024, so 5 * 1024^4 reads "5e+4^k". Negative values are not scaled.
  struct Case { int64_t v; const char* want; } cases[] = {
      {0, "0"}, {1023, "1023"}, {1024, "1K"}, {1536, "1.5K"}, {1310720, "1.2M"},
      {1047552, "1023K"},            // four digits: the decimal is left off
      {2047, "1.9K"},                // 1023 / 102.4 truncates to 9
      {3LL << 30, "3G"}, {5LL << 40, "5e+4^k"}, {-2048, "-2048"},
      {INT64_MAX, "7.9e+6^k"},
  };
  for (const auto& c : cases) EXPECT_EQ(UNITSTRING(c.v), c.want) << c.v;
}

TEST(Strings, EditString) {
  // The ext flag decides what a code means: 83 deletes the last character when extended and is a
  // plain 'S' otherwise. '\xE9' is negative where char is signed, so a signed "below 32" test for
  // control codes would wrongly drop it.
  struct Case { const char* start; char ch; bool ext; const char* want; } cases[] = {
      {"ab", 'c', false, "abc"}, {"ab", 8, false, "a"}, {"", 8, false, ""}, {"ab", 9, false, "ab"},
      {"ab", 13, false, "ab"}, {"ab", 27, false, "ab"}, {"ab", 83, true, "a"}, {"", 83, true, ""},
      {"ab", 75, true, "ab"}, {"ab", 83, false, "abS"}, {"ab", '\xE9', false, "ab\xE9"},
  };
  for (const auto& c : cases) {
    // EDITSTRING changes its argument in place, so each row starts from a new string.
    MZSTRING s = c.start;
    EDITSTRING(s, c.ch, c.ext);
    EXPECT_EQ(s, c.want) << c.start << " + " << int(c.ch) << (c.ext ? " ext" : "");
  }
  MZSTRING full(std::string(255, 'x'));
  EDITSTRING(full, 'y', false);
  EXPECT_EQ(full.size(), 255u);
  // The size alone would not show a last character overwritten by the 'y'.
  EXPECT_EQ(full[254], 'x');
}

TEST(Maths, ChoicesAndClamping) {
  // With crossed bounds, 5 limited to at most 0 and then raised to at least 10 ends at 10; the
  // opposite order would give 0.
  struct Range { MZINTEGER lo, v, hi, want; } ranges[] = {
      {0, 5, 10, 5}, {0, -5, 10, 0}, {0, 50, 10, 10}, {10, 5, 0, 10},  // crossed bounds: minimum wins
  };
  for (const auto& c : ranges) EXPECT_EQ(XRANGE(c.lo, c.v, c.hi), c.want) << c.v;
  EXPECT_EQ(XLARGER(3, -4), 3);
  EXPECT_EQ(XSMALLER(3, -4), -4);
  EXPECT_EQ(XSELECT(true, 1, 2), 1);
  EXPECT_EQ(XSELECT(false, 1, 2), 2);
  EXPECT_EQ(XSIGN(-9), -1);
  EXPECT_EQ(XSIGN(0), 0);
  EXPECT_EQ(XSIGN(2147483647), 1);
  EXPECT_EQ(FLARGER(1.5f, 2.5f), 2.5f);
  // A negative pair tells comparing values from comparing magnitudes.
  EXPECT_EQ(FLARGER(-1.0f, -2.0f), -1.0f);
  MZINTEGER a = 9, b = 2;
  XASCEND(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 9);
  // The pair is already in order, so this call must leave it alone; the unconditional swap below
  // then starts from 2 and 9.
  XASCEND(a, b);
  EXPECT_EQ(a, 2);
  XSWAPVAR(a, b);
  EXPECT_EQ(a, 9);
  EXPECT_EQ(b, 2);
}

TEST(Maths, RegionsAndDistances) {
  EXPECT_TRUE(POINTINREGION(0, 0, 0, 0, 10, 5));
  // The far corner belongs to the region, so both upper bounds are inclusive.
  EXPECT_TRUE(POINTINREGION(10, 5, 0, 0, 10, 5));
  EXPECT_FALSE(POINTINREGION(11, 5, 0, 0, 10, 5));
  EXPECT_FALSE(POINTINREGION(5, -1, 0, 0, 10, 5));
  EXPECT_FALSE(POINTINREGION(5, 5, 10, 10, 0, 0));  // inverted region holds nothing
  EXPECT_FLOAT_EQ(POINT_DISTANCE(0, 0, 3, 4), 5.0f);
  EXPECT_FLOAT_EQ(POINT_DISTANCE(3, 4, 0, 0), 5.0f);
  EXPECT_FLOAT_EQ(POINT_DISTANCE(1, 1, 1, 1), 0.0f);
  // Far-apart points: the squares exceed 32 bits but the distance stays right.
  EXPECT_FLOAT_EQ(POINT_DISTANCE(-100000, 0, 100000, 0), 200000.0f);
}

TEST(Maths, BitScans) {
  // Bits count from 0, and last is one past the highest set bit. For an unbroken mask, last -
  // first is therefore its width: 0xF800 gives 16 - 11 = 5. Zero has no set bit and gives -1 for
  // both.
  struct Case { uint32_t n; MZINTEGER first, last; } cases[] = {
      {0, -1, -1}, {1, 0, 1}, {0x80000000u, 31, 32}, {0xF800, 11, 16}, {0x07E0, 5, 11},
      {0x001F, 0, 5}, {0xFF0000, 16, 24}, {0xFFFFFFFFu, 0, 32},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FIRSTSETBIT(c.n), c.first) << std::hex << c.n;
    EXPECT_EQ(LASTSETBIT(c.n), c.last) << std::hex << c.n;
  }
}

}  // namespace
