/*
 * Guards the table of error codes and texts, the lookup over it, and the routines that raise
 * library exceptions. DESCRIBE_ERROR finds a text by its code and falls back to a fixed sentence,
 * so the table tests insist on distinct codes. The raising tests then follow a code and a message
 * into EMZ8EXCEPTION and read them back in the handler.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mz8suite/mz8error.h"

namespace {

TEST(ErrorTable, RowsInOrderWithTheirTexts) {
  // An assertion that ends the test, because the lines below index rows up to 22.
  ASSERT_EQ(MZERROR_COUNT, 23);
  std::set<MZRESULT> codes;
  for (const auto& row : MZERROR_DESC) {
    codes.insert(row.ERRORCODE);
    // Descriptions travel in short strings of at most 255 characters; a longer one would lose its
    // end.
    EXPECT_LE(std::string(row.DESCRIPTION).size(), 255u);
  }
  EXPECT_EQ(codes.size(), 23u);  // the lookups rely on distinct codes
  // Rows 11 to 14 stand out of numeric order.
  EXPECT_EQ(MZERROR_DESC[10].ERRORCODE, MZERROR_GRAPH_UNKNOWN);
  EXPECT_EQ(MZERROR_DESC[11].ERRORCODE, MZERROR_GRAPH_WINDOW_NOT_DX);
  EXPECT_EQ(MZERROR_DESC[13].ERRORCODE, MZERROR_GRAPH_NOT8BITWINDOW);
  EXPECT_STREQ(MZERROR_DESC[0].DESCRIPTION, "");
  EXPECT_STREQ(MZERROR_DESC[2].DESCRIPTION, "The \"Target\" referenced clsas has not been assigned.");
  EXPECT_STREQ(MZERROR_DESC[13].DESCRIPTION,
               "The application attempted to create a DirectX display on the desktop,\n"
               "but the desktop is not presently in High or True-colour mode.\n"
               "You must re-start the program to continue.");
  EXPECT_STREQ(MZERROR_DESC[22].DESCRIPTION, "The server returned unexpected information,");
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the text begins with this line.
  EXPECT_EQ(std::string(MZERROR_DESC[16].DESCRIPTION).rfind("The specified URI (Uniform Resource Locator) is invalid.\n", 0), 0u);
}

TEST(ErrorTable, DescribeError) {
  // An empty description is treated like an unknown code, so both give the same fallback sentence.
  // MZ_OK gives it too.
  struct Case { MZRESULT code; const char* text; } cases[] = {
      {MZERROR_UNKNOWN, "No error description available."},  // row 1 is empty
      {0x12345678, "No error description available."},
      {MZ_OK, "No error description available."},
      {MZERROR_MEM_ALLOCFAILED, "The memory allocation request failed; check available memory."},
      {MZERROR_SELF_UNASSIGNED, "The \"Self\" referenced class has not been assigned."},
      {MZERROR_GRAPH_UNKNOWN, "An unknown error has occured in the mz8suite graphics subsystem."},
  };
  for (const auto& c : cases) EXPECT_EQ(DESCRIBE_ERROR(c.code), c.text) << std::hex << c.code;
}

TEST(Fatal, CodesAndMessages) {
  // The lambdas capture nothing and therefore convert to plain function pointers, which lets one
  // table hold three ways of raising. FATAL takes no code and reports MZERROR_UNKNOWN.
  struct Case { void (*raise)(); MZRESULT code; const char* message; } cases[] = {
      {[] { FATAL("disk on fire"); }, MZERROR_UNKNOWN, "disk on fire"},
      {[] { FATALCODE("", MZERROR_GRAPH_NOT8BITWINDOW); }, MZERROR_GRAPH_NOT8BITWINDOW, ""},
      {[] { RAISEMZ8(EMZ8EXCEPTION("again", MZERROR_FILE_NOT_FOUND)); }, MZERROR_FILE_NOT_FOUND, "again"},
  };
  for (const auto& c : cases) {
    try {
      c.raise();
      // Reached only if the call returned. It marks the failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "did not raise";
    } catch (const EMZ8EXCEPTION& e) {
      EXPECT_EQ(e.MZERRORCODE, c.code);
      EXPECT_EQ(e.message(), c.message);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(Fatal, RaiseCopiesACutMessage) {
  // 300 characters go in and 255 must arrive, while the code 7 passes through unchanged.
  EMZ8EXCEPTION original(MZSTRING(std::string(300, 'z')), 7);
  try {
    RAISEMZ8(original);
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_EQ(e.message().size(), 255u);
    EXPECT_EQ(e.MZERRORCODE, 7);
  }
}

}  // namespace
