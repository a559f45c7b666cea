/*
 * Pins down the conversions between numbers and text in both directions. The first group formats
 * integers, reals, bits and booleans; the second parses text leniently, dropping characters that
 * do not fit instead of failing. Results are short strings, so long output is cut at 255
 * characters. The expected values are exact texts and exact doubles, which makes a change in
 * rounding or trimming visible at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "mz8suite/convert.h"
#include "mz8suite/mz8error.h"

namespace {

// Commas are counted from the right and the sign is no digit: -123 gets none, -100000 becomes
// -100,000. INT64_MIN is listed because its positive counterpart does not fit in int64_t, so
// simply negating it would overflow.
TEST(NumberTexts, IntegersAndSeparators) {
  struct Case { int64_t v; const char* plain; const char* commas; } cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {-123, "-123", "-123"},
      {-1000, "-1000", "-1,000"},
      {1234, "1234", "1,234"},
      {100000, "100000", "100,000"},
      {-100000, "-100000", "-100,000"},
      {1234567, "1234567", "1,234,567"},
      {INT64_MIN, "-9223372036854775808", "-9,223,372,036,854,775,808"},
      {INT64_MAX, "9223372036854775807", "9,223,372,036,854,775,807"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(I2S(c.v), c.plain);
    EXPECT_EQ(COMMAINT(c.v), c.commas) << c.plain;
  }
}

TEST(NumberTexts, CommaRealBitsAndBooleans) {
  // The input is text, not a number. A blank follows the last dot, and earlier dots stay as they
  // are: "1.2.3" becomes "1.2. 3".
  struct Case { const char* in; const char* out; } reals[] = {
      {"1234.56", "1,234. 56"}, {"-1234567", "-1,234,567"}, {"123.4", "123. 4"},
      {"-100.5", "-100. 5"}, {"", ""}, {"1.2.3", "1.2. 3"},
  };
  for (const auto& c : reals) EXPECT_EQ(COMMAREAL(c.in), c.out) << c.in;
  EXPECT_EQ(I2BITSTR(0), "0");
  EXPECT_EQ(I2BITSTR(10), "1010");
  // Negative values show their 64-bit two's complement pattern, hence 64 ones for -1.
  EXPECT_EQ(I2BITSTR(-1), MZSTRING(std::string(64, '1')));
  EXPECT_EQ(BOOL2S(true), "TRUE");
  EXPECT_EQ(BOOL2S(false), "FALSE");
}

TEST(NumberTexts, RealToStrAlignsAndRounds) {
  // The width is a minimum that pads on the left and does not cut: 1.0 with 13 digits takes 15
  // characters although the width is 13. 0.125 is exact in binary, so it is a true half and goes
  // to the even 0.12.
  struct Case { double v; int width, digits; const char* out; } cases[] = {
      {3.14159, 8, 2, "    3.14"},
      {-2.5, 0, 0, "-2"},  // the exact half goes to the even neighbour
      {0.125, 1, 2, "0.12"},
      {1.0, 13, 13, "1.0000000000000"},
      {std::numeric_limits<double>::infinity(), 6, 2, "  +Inf"},
  };
  for (const auto& c : cases) {
    MZSTRING s;
    REALTOSTR(c.v, uint8_t(c.width), uint8_t(c.digits), s);
    EXPECT_EQ(s, c.out) << c.v;
  }
  MZSTRING huge;
  REALTOSTR(1e300, 0, 13, huge);
  // 301 digits, a dot and 13 decimals would make 315 characters; the short string keeps 255.
  EXPECT_EQ(huge.size(), 255u);
}

TEST(NumberTexts, ShortestRealText) {
  // At most 13 decimals are written, then trailing zeros and a bare dot are dropped. 1e-13 still
  // shows its last digit, while 1e-14 rounds to plain 0.
  struct Case { double v; const char* out; } cases[] = {
      {0, "0"}, {1.5, "1.5"}, {2.5, "2.5"}, {-2.25, "-2.25"}, {100, "100"}, {0.1, "0.1"},
      {-0.125, "-0.125"}, {1000000, "1000000"}, {10.0, "10"}, {1e-13, "0.0000000000001"},
      {1.0 / 3, "0.3333333333333"}, {1e-14, "0"},
      {std::numeric_limits<double>::infinity(), "+Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(MYR2S(c.v), c.out) << c.v;

  // Here the number limits the characters kept after the dot. With 0 the dot itself remains
  // ("1."), and a text without a dot, such as "100", is left alone.
  struct Cut { double v; int n; const char* out; } cuts[] = {
      {1.2345, 2, "1.23"}, {1.2345, 0, "1."}, {1.5, 3, "1.5"}, {100, 2, "100"}, {-0.125, 1, "-0.1"},
  };
  for (const auto& c : cuts) EXPECT_EQ(MYR2S2(c.v, c.n), c.out) << c.v << " " << c.n;
}

TEST(TolerantParse, Integers) {
  // Characters that do not fit are removed and the rest is read on, so "12a4" is 124. Digits that
  // overflow go the same way: of twenty nines, eighteen remain, since nineteen would exceed
  // INT64_MAX. The prefixes $, % and & select base 16, 2 and 8, and sixteen hex digits fill all 64
  // bits, so $FFFFFFFFFFFFFFFF is -1.
  struct Case { const char* text; int64_t value; } cases[] = {
      {"", 0}, {"42", 42}, {"  42", 42}, {"\t-7", -7}, {"+8", 8}, {"1,234", 1234}, {"12a4", 124},
      {"abc", 0}, {"$1F", 31}, {"$1f", 31}, {"-$10", -16}, {"%101", 5}, {"&17", 15}, {"$00FF", 255},
      {"99999999999999999999", 999999999999999999}, {"-9223372036854775808", INT64_MIN},
      {"9223372036854775807", INT64_MAX}, {"$FFFFFFFFFFFFFFFF", -1}, {"1 2", 12}, {"12-", 12},
      // Texts that reduce to nothing usable end at once with the value so far.
      {"-", 0}, {"+", 0}, {"$", 0}, {"%", 0}, {"&", 0}, {"   ", 0}, {"\t", 0}, {"-$", 0},
      {"$g", 0}, {"x-", 0}, {"$-", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(S2I(c.text), c.value) << '"' << c.text << '"';
}

TEST(TolerantParse, Reals) {
  // A second dot is dropped and its digits join the fraction, so "1.2.3" is 1.23. An exponent
  // without digits is ignored ("1e" is 1), and a leading e counts as a stray character ("e5" is
  // 5).
  struct Case { const char* text; double value; } cases[] = {
      {"", 0}, {"3.5x", 3.5}, {"1.5e2", 150}, {"  -2.25", -2.25}, {"+.5", 0.5}, {"5.", 5},
      {"1,000.25", 1000.25}, {"1e-3", 0.001}, {"2E+2", 200}, {"1.2.3", 1.23}, {"e5", 5},
      {"-", 0}, {"+", 0}, {".", 0}, {"-.", 0}, {"   ", 0}, {"$", 0}, {"1e", 1}, {"1e+", 1},
      {"-2.5E-", -2.5}, {"abc", 0}, {"1e-999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(S2R(c.text), c.value) << '"' << c.text << '"';
  // Too large a real turns into infinity with its sign, while 1e-999 above falls to 0.
  EXPECT_TRUE(std::isinf(S2R("1e999")));
  EXPECT_LT(S2R("-1e999"), 0);
}

TEST(TolerantParse, LongJunkEndsWithoutTheAttemptLimit) {
  // At most one parse per character: 255 stray characters cost 256 parses.
  EXPECT_EQ(S2I(MZSTRING(std::string(255, '-'))), 0);
  // 254 strays and the 7 make exactly 255 characters. One more x would push the digit off the end
  // of the short string.
  EXPECT_EQ(S2R(MZSTRING(std::string(254, 'x') + "7")), 7);
}

}  // namespace
