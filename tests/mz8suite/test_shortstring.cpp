/*
 * Tests the short string type, which holds at most 255 characters and counts positions from 1 in
 * its editing methods. Longer content is cut silently at the end, whichever operation produced it.
 * Out-of-range positions are clamped or ignored depending on the method, so each method has its
 * own table. The last test follows the same cut into a raised exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8types.h"

TEST(ShortString, CutsAt255Everywhere) {
  std::string long_text(300, 'a');
  struct Case { const char* what; MZSTRING s; };
  MZSTRING appended("x");
  appended += long_text;
  Case cases[] = {
      {"construct", MZSTRING(long_text)},
      {"append", appended},
      {"concatenate", MZSTRING(std::string(200, 'b')) + std::string(100, 'c')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.s.size(), 255u) << c.what;
    // With 255 characters in use, index 255 must still hold the terminator for C callers.
    EXPECT_EQ(c.s.c_str()[255], '\0') << c.what;
  }
  EXPECT_EQ(appended[0], 'x');
}

TEST(ShortString, ComparesBytewise) {
  EXPECT_TRUE(MZSTRING("ABC") < MZSTRING("abc"));
  EXPECT_TRUE(MZSTRING("ab") < MZSTRING("abc"));
  // Bytes above 127 must survive unchanged, whether or not char is signed.
  EXPECT_EQ(MZSTRING("\xE9t\xE9"), "\xE9t\xE9");
  EXPECT_EQ(MZSTRING("abc").at1(1), 'a');
  EXPECT_EQ(MZSTRING("abc").at1(4), 0);
}

TEST(ShortString, OneBasedEditing) {
  // A start of 0 is treated as 1, and a count past the end is cut: from 5, nine characters give
  // "ef".
  struct Copy { int pos, count; const char* want; } copies[] = {
      {2, 3, "bcd"}, {0, 2, "ab"}, {5, 9, "ef"}, {7, 1, ""}, {3, 0, ""}, {3, -1, ""},
  };
  for (const auto& c : copies) EXPECT_EQ(MZSTRING("abcdef").substr1(c.pos, c.count), c.want) << c.pos;

  // Unlike copying, erasing at position 0 does nothing at all.
  struct Erase { int pos, count; const char* want; } erases[] = {
      {2, 2, "adef"}, {5, 99, "abcd"}, {1, 6, ""}, {0, 2, "abcdef"}, {7, 1, "abcdef"}, {2, 0, "abcdef"},
  };
  for (const auto& c : erases) {
    MZSTRING s("abcdef");
    s.erase1(c.pos, c.count);
    EXPECT_EQ(s, c.want) << c.pos << "," << c.count;
  }

  // Positions below 1 insert at the front, and those past the end append.
  struct Insert { int pos; const char* want; } inserts[] = {
      {1, "XYabc"}, {0, "XYabc"}, {3, "abXYc"}, {4, "abcXY"}, {50, "abcXY"},
  };
  for (const auto& c : inserts) {
    MZSTRING s("abc");
    s.insert1("XY", c.pos);
    EXPECT_EQ(s, c.want) << c.pos;
  }
  // The string is already full. Two characters at the front push out the last two, the z and one
  // a, so index 254 holds an a.
  MZSTRING full(std::string(254, 'a') + "z");
  full.insert1("XY", 1);  // the end is cut off at 255
  EXPECT_EQ(full.size(), 255u);
  EXPECT_EQ(full.substr1(1, 3), "XYa");
  EXPECT_EQ(full[254], 'a');

  EXPECT_EQ(MZSTRING("a.b.c").pos("."), 2u);
  EXPECT_EQ(MZSTRING("abc").pos("x"), 0u);
  // An empty search text is found at position 1, while 0 means not found.
  EXPECT_EQ(MZSTRING("abc").pos(""), 1u);
}

TEST(Fatal, ThrowsWithCodeAndCutMessage) {
  try {
    FATALCODE(MZSTRING(std::string(400, 'm')), MZERROR_MEM_ALLOCFAILED);
    // Reached only if nothing was thrown.
    FAIL();
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_EQ(e.MZERRORCODE, MZERROR_MEM_ALLOCFAILED);
    EXPECT_EQ(std::string(e.what()).size(), 255u);
  }
  EXPECT_THROW(FATAL("M"), EMZ8EXCEPTION);
}
