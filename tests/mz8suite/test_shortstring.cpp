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
    EXPECT_EQ(c.s.c_str()[255], '\0') << c.what;
  }
  EXPECT_EQ(appended[0], 'x');
}

TEST(ShortString, ComparesBytewise) {
  EXPECT_TRUE(MZSTRING("ABC") < MZSTRING("abc"));
  EXPECT_TRUE(MZSTRING("ab") < MZSTRING("abc"));
  EXPECT_EQ(MZSTRING("\xE9t\xE9"), "\xE9t\xE9");
  EXPECT_EQ(MZSTRING("abc").at1(1), 'a');
  EXPECT_EQ(MZSTRING("abc").at1(4), 0);
}

TEST(Fatal, ThrowsWithCodeAndCutMessage) {
  try {
    FATALCODE(MZSTRING(std::string(400, 'm')), MZERROR_MEM_ALLOCFAILED);
    FAIL();
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_EQ(e.MZERRORCODE, MZERROR_MEM_ALLOCFAILED);
    EXPECT_EQ(std::string(e.what()).size(), 255u);
  }
  EXPECT_THROW(FATAL("M"), EMZ8EXCEPTION);
}
