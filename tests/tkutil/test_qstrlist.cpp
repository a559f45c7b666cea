/*
 * Tests of two growing lists, one of strings and one of LOGFONT records, whose entries count from
 * 1. Writing past the end raises the count and fills the gap with empty entries, while reading
 * past the end gives an empty value and leaves the count alone. The string list also keeps a node
 * 0 in front of its lines, which holds a placeholder and is not counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quelso2/qstrlist.h"

TEST(StrList, NewListHasOnlyThePlaceholder) {
  TSTRLIST l;
  EXPECT_EQ(l.STRN, 0);
  EXPECT_EQ(l.GETSTR(1), "");
  EXPECT_EQ(l.GETSTR(0), STRLIST_PLACEHOLDER);
  // Negative indexes read node 0 as well, while an index past the end gives an empty string.
  EXPECT_EQ(l.GETSTR(-5), STRLIST_PLACEHOLDER);
  EXPECT_EQ(l.GETSTRP(1), nullptr);
  EXPECT_NE(l.GETSTRP(0), nullptr);
  l.CHOPENDOFF();  // nothing to remove
  EXPECT_EQ(l.STRN, 0);
  EXPECT_EQ(l.FIRSTSTR->NEXT, nullptr);
}

TEST(StrList, SettingALineFillsTheGapWithEmptyLines) {
  TSTRLIST l;
  l.SETSTR(3, "x");
  EXPECT_EQ(l.STRN, 3);
  EXPECT_EQ(l.GETSTR(1), "");
  EXPECT_EQ(l.GETSTR(2), "");
  EXPECT_EQ(l.GETSTR(3), "x");
  EXPECT_EQ(l.GETSTR(4), "");
  EXPECT_EQ(l.GETSTRP(4), nullptr);
  l.SETSTR(2, "y");  // below the count: the count stays
  EXPECT_EQ(l.STRN, 3);
  EXPECT_EQ(l.GETSTR(2), "y");
  l.SETSTR(0, "head");  // node 0 is written but never counted
  EXPECT_EQ(l.STRN, 3);
  EXPECT_EQ(l.GETSTR(0), "head");
  // The chain holds exactly STRN nodes after node 0.
  int nodes = 0;
  for (TSTRLISTNODE* n = l.FIRSTSTR->NEXT; n; n = n->NEXT) ++nodes;
  EXPECT_EQ(nodes, 3);
}

TEST(StrList, PointerChangesTheLineInPlace) {
  TSTRLIST l;
  l.SETSTR(1, "abc");
  // The pointer leads to the stored string, not to a copy, so the change below is seen by GETSTR.
  MZSTRING* p = l.GETSTRP(1);
  ASSERT_NE(p, nullptr);
  *p += "def";
  EXPECT_EQ(l.GETSTR(1), "abcdef");
}

TEST(StrList, AppendSpillsPast255IntoANewLine) {
  // Lengths only: with 100 and 200, 155 characters fill the first line up to 255 and the other 45
  // start a new one.
  struct Case { size_t last; size_t added; size_t want_last; size_t want_new; };
  const Case cases[] = {
      {100, 200, 255, 45},  // the worked case
      {100, 155, 255, 0},   // fits exactly
      {255, 10, 255, 10},   // a full line
      {0, 255, 255, 0},     // an empty last line
  };
  for (const auto& c : cases) {
    TSTRLIST l;
    l.SETSTR(1, MZSTRING(std::string(c.last, 'a')));
    l.APPEND(MZSTRING(std::string(c.added, 'b')));
    EXPECT_EQ(l.GETSTR(1).size(), c.want_last) << c.last << "+" << c.added;
    // A second line appears only when something spills: 100 + 155 is exactly 255 and must not
    // leave an empty line behind.
    EXPECT_EQ(l.STRN, c.want_new ? 2 : 1) << c.last << "+" << c.added;
    EXPECT_EQ(l.GETSTR(2).size(), c.want_new) << c.last << "+" << c.added;
    // Nothing is lost: the two lines hold all the characters, in order.
    std::string all = l.GETSTR(1).str() + l.GETSTR(2).str();
    EXPECT_EQ(all, std::string(c.last, 'a') + std::string(c.added, 'b'));
  }
}

TEST(StrList, ChopEndOffDownToEmptyAndAppendAgain) {
  TSTRLIST l;
  l.APPEND("one");
  EXPECT_EQ(l.STRN, 1);
  EXPECT_EQ(l.GETSTR(1), "one");
  l.APPEND("two");
  EXPECT_EQ(l.GETSTR(1), "onetwo");
  l.CHOPENDOFF();
  EXPECT_EQ(l.STRN, 0);
  EXPECT_EQ(l.FIRSTSTR->NEXT, nullptr);
  EXPECT_EQ(l.GETSTR(1), "");
  l.APPEND("again");
  EXPECT_EQ(l.STRN, 1);
  EXPECT_EQ(l.GETSTR(1), "again");
  l.SETSTR(5, "five");
  l.CHOPENDOFF();
  EXPECT_EQ(l.STRN, 4);
  EXPECT_EQ(l.GETSTR(5), "");
  EXPECT_EQ(l.GETSTRP(5), nullptr);
  // Growing again after a chop shows that the new end of the chain was left usable.
  l.SETSTR(5, "back");
  EXPECT_EQ(l.GETSTR(5), "back");
}

TEST(StrList, ManyLinesAreFreedWithoutRecursion) {
  auto* l = new TSTRLIST;
  for (int i = 1; i <= 2000; ++i) l->SETSTR(i, MZSTRING(std::to_string(i)));
  EXPECT_EQ(l->GETSTR(1234), "1234");
  delete l;  // a sanitizer build catches a leak or a double free here
}

namespace {
LOGFONT font(int height, const char* face) {
  LOGFONT f{};
  f.LFHEIGHT = height;
  f.LFWEIGHT = 400;
  // Copies at most one byte less than the field holds, so the last byte stays zero from the
  // initialisation and the name is always terminated.
  std::strncpy(f.LFFACENAME, face, sizeof f.LFFACENAME - 1);
  return f;
}
// Compares raw bytes, which works because the 60 bytes of a LOGFONT are all fields, with no
// padding between them.
bool is_empty(const LOGFONT& f) {
  LOGFONT zero{};
  return std::memcmp(&f, &zero, sizeof f) == 0;
}
}  // namespace

TEST(LogFontList, EmptyOneAndPastTheEnd) {
  TLOGFONTLIST l;
  EXPECT_EQ(l.LOGFONTN, 0);
  // Index 0 gives a zero record here, where the string list gives its placeholder.
  EXPECT_TRUE(is_empty(l.GETVAL(0)));
  EXPECT_TRUE(is_empty(l.GETVAL(1)));      // past the count of an empty list
  EXPECT_TRUE(is_empty(l.GETVAL(100000)));
  l.SETVAL(1, font(-16, "DejaVu Sans"));
  EXPECT_EQ(l.LOGFONTN, 1);
  EXPECT_EQ(l.GETVAL(1).LFHEIGHT, -16);
  EXPECT_STREQ(l.GETVAL(1).LFFACENAME, "DejaVu Sans");
  EXPECT_TRUE(is_empty(l.GETVAL(2)));
}

TEST(LogFontList, GapsHoldZeroRecords) {
  TLOGFONTLIST l;
  l.SETVAL(3, font(12, "Serif"));
  EXPECT_EQ(l.LOGFONTN, 3);
  EXPECT_TRUE(is_empty(l.GETVAL(1)));
  EXPECT_TRUE(is_empty(l.GETVAL(2)));
  EXPECT_STREQ(l.GETVAL(3).LFFACENAME, "Serif");
  // A write below the count fills the gap record in place and leaves the count at 3.
  l.SETVAL(1, font(20, "Mono"));
  EXPECT_EQ(l.LOGFONTN, 3);
  EXPECT_EQ(l.GETVAL(1).LFHEIGHT, 20);
  EXPECT_EQ(sizeof(LOGFONT), 60u);
}
