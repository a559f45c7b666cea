/*
 * Checks a pair of global name trees, one for folders and one for files, that are read back by a
 * position counted from 1. Insertion sorts by folded name and keeps equal names in the order they
 * came; reading walks the folder tree first and goes on counting into the file tree. The trees
 * outlive a test, so the fixture empties them before and after each one. The larger tests also
 * measure the depth, to show that sorted input does not turn a tree into a list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "quelso2/afile.h"

namespace {

class NameTrees : public ::testing::Test {
 protected:
  void SetUp() override { CLEARNAMES(); }
  void TearDown() override { CLEARNAMES(); }

  // Stops at the first empty string, which is also what AGET gives past the end, so the list is
  // complete only when no empty name was inserted.
  static std::vector<std::string> all_names() {
    std::vector<std::string> out;
    for (MZINTEGER i = 1;; ++i) {
      MZSTRING s = AGET(i);
      if (s.empty()) break;
      out.push_back(s.str());
    }
    return out;
  }
};

// Levels count from 1 at the root, and a null tree has depth 0.
int depth(PNAME p) {
  // Iterative, so a degenerate tree cannot overflow the test's own stack.
  int best = 0;
  std::vector<std::pair<PNAME, int>> stack;
  if (p) stack.push_back({p, 1});
  while (!stack.empty()) {
    auto [n, d] = stack.back();
    stack.pop_back();
    best = std::max(best, d);
    if (n->LEFT) stack.push_back({n->LEFT, d + 1});
    if (n->RIGHT) stack.push_back({n->RIGHT, d + 1});
  }
  return best;
}

TEST_F(NameTrees, OrderOfNames) {
  struct Case {
    std::vector<std::string> inserted;
    std::vector<std::string> sorted;
  } cases[] = {
      // Letters fold to capitals only for a to z; equal names keep their insertion order.
      {{"beta", "Alpha", "alpha"}, {"Alpha", "alpha", "beta"}},
      {{"alpha", "ALPHA", "Alpha"}, {"alpha", "ALPHA", "Alpha"}},
      // A prefix sorts before the longer name, whichever comes first.
      {{"Abcd", "Abc"}, {"Abc", "Abcd"}},
      {{"Abc", "abcd", "AB"}, {"AB", "Abc", "abcd"}},
      // '_' (95) is above 'Z' (90): only a to z are folded.
      {{"Ab_", "ABZ"}, {"ABZ", "Ab_"}},
      {{"a[", "AZ"}, {"AZ", "a["}},
      // Bytes compare unsigned and accented letters are not folded.
      {{"\xE9t\xE9", "zoo", "Zebra", "\xC9t\xE9"}, {"Zebra", "zoo", "\xC9t\xE9", "\xE9t\xE9"}},
  };
  for (const Case& c : cases) {
    CLEARNAMES();
    for (size_t i = 0; i < c.inserted.size(); ++i) INSERTNAME(c.inserted[i], static_cast<MZINTEGER>(i + 1));
    std::vector<std::string> got;
    for (size_t i = 1; i <= c.sorted.size(); ++i) got.push_back(AGET(static_cast<MZINTEGER>(i)).str());
    EXPECT_EQ(got, c.sorted) << "first inserted: " << c.inserted[0];
  }
}

TEST_F(NameTrees, EmptyNamesSortFirstAndReadLikeMissingOnes) {
  INSERTNAME("a", 1);
  INSERTNAME("", 0);
  INSERTNAME("", 2);
  // Position 1 holds an empty name with number 0, which reads just like a position past the end;
  // only the 2 at position 2 tells that such entries exist.
  EXPECT_TRUE(AGET(1).empty());
  EXPECT_EQ(AGETN(1), 0);
  EXPECT_EQ(AGETN(2), 2);
  EXPECT_EQ(AGET(3), "a");
}

TEST_F(NameTrees, FoldersComeFirstAndNumbersFollowTheNames) {
  INSERTPATH("B", 20);
  INSERTPATH("A", 10);
  INSERTNAME("d", 40);
  INSERTNAME("c", 30);
  const char* names[] = {"A", "B", "c", "d"};
  const MZINTEGER numbers[] = {10, 20, 30, 40};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(AGET(i + 1), names[i]);
    EXPECT_EQ(AGETN(i + 1), numbers[i]);
  }
  for (MZINTEGER beyond : {0, -1, 5, 1000}) {
    EXPECT_TRUE(AGET(beyond).empty()) << beyond;
    EXPECT_EQ(AGETN(beyond), 0) << beyond;
    // ASET answers a position it cannot find with an empty string, and a rename that worked with
    // "end".
    EXPECT_TRUE(ASET(beyond, "x").empty()) << beyond;
  }
}

TEST_F(NameTrees, NumericKeysSortLargerFirst) {
  // The key is 10^18 minus the value, padded to 19 digits, so text order is the reverse of numeric
  // order: 123 gives 0999999999999999877.
  EXPECT_EQ(INSERTNO(0, 1), "1000000000000000000");
  EXPECT_EQ(INSERTNO(1, 2), "0999999999999999999");
  EXPECT_EQ(INSERTNO(1000000000000000000LL, 3), "0000000000000000000");
  EXPECT_EQ(INSERTNO(999999999999999999LL, 4), "0000000000000000001");
  EXPECT_EQ(INSERTNO(123, 5), "0999999999999999877");
  // Outside 0 to 10^18 the value is held at the nearest end, never overflowing.
  EXPECT_EQ(INSERTNO(-5, 6), "1000000000000000000");
  EXPECT_EQ(INSERTNO(INT64_MIN, 7), "1000000000000000000");
  EXPECT_EQ(INSERTNO(INT64_MAX, 8), "0000000000000000000");
  std::vector<MZINTEGER> order;
  for (MZINTEGER i = 1; i <= 8; ++i) order.push_back(AGETN(i));
  // Entries 3 and 8 share the smallest key and 1, 6 and 7 the largest, so each group stays in
  // insertion order.
  EXPECT_EQ(order, (std::vector<MZINTEGER>{3, 8, 4, 5, 2, 1, 6, 7}));
}

TEST_F(NameTrees, SetRenamesInPlace) {
  INSERTPATH("A", 1);
  INSERTPATH("B", 2);
  EXPECT_EQ(ASET(2, "zz"), "end");
  EXPECT_EQ(AGET(2), "zz");
  EXPECT_EQ(ASET(1, "zzz"), "end");
  EXPECT_EQ(AGET(1), "zzz");  // not moved, whatever the new name's place
  EXPECT_EQ(AGET(2), "zz");
  EXPECT_EQ(AGETN(1), 1);
}

TEST_F(NameTrees, WalksCountOnAcrossTrees) {
  INSERTPATH("p", 1);
  INSERTNAME("f1", 2);
  INSERTNAME("f2", 3);
  // The caller puts the wanted position in GETREF and zeroes GETCOUNT, and a walk adds the nodes
  // it passes. The one folder brings the count to 1, so f1 is 2 and f2 is 3.
  GETCOUNT = 0;
  GETREF = 3;
  EXPECT_TRUE(GET2(PPATHLIST).empty());
  EXPECT_EQ(GETCOUNT, 1);
  EXPECT_EQ(GET2(PFILELIST), "f2");
  // Starting at 1 has the same effect as having walked the folder tree first.
  GETCOUNT = 1;
  GETREF = 2;
  EXPECT_EQ(GETN2(PFILELIST), 2);
  SETSTR = "new";
  GETCOUNT = 0;
  GETREF = 1;
  EXPECT_EQ(SET2(PPATHLIST), "end");
  EXPECT_EQ(AGET(1), "new");
}

TEST_F(NameTrees, ClearingEmptyAndFullTrees) {
  CLEARNAMES();
  EXPECT_EQ(PFILELIST, nullptr);
  EXPECT_EQ(PPATHLIST, nullptr);
  INSERTNAME("x", 1);
  INSERTPATH("y", 2);
  CLEARNAMES();
  EXPECT_EQ(PFILELIST, nullptr);
  EXPECT_EQ(PPATHLIST, nullptr);
  EXPECT_TRUE(AGET(1).empty());
  PNAME own = nullptr;
  INSERTNAME2("a", 1, own);
  INSERTNAME2("b", 2, own);
  CLEARNAMES2(own);
  EXPECT_EQ(own, nullptr);
}

// Sorted and reversed folder listings of 20,000 names: no degenerate depth, all in order.
TEST_F(NameTrees, TwentyThousandSortedAndReversed) {
  constexpr int kN = 20000;
  std::vector<std::string> names;
  for (int i = 0; i < kN; ++i) {
    char buf[24];
    // Five padded digits make text order and number order the same, so names is already the
    // expected result.
    std::snprintf(buf, sizeof buf, "file%05d.qlev", i);
    names.push_back(buf);
  }
  for (bool reversed : {false, true}) {
    CLEARNAMES();
    for (int i = 0; i < kN; ++i) {
      int k = reversed ? kN - 1 - i : i;
      INSERTNAME(names[k], k);
    }
    // 20,000 nodes need at least 15 levels, so 30 allows twice the best case; a tree that had
    // become a list would have 20,000.
    EXPECT_LE(depth(PFILELIST), 30) << reversed;
    ASSERT_EQ(all_names(), names) << reversed;
    for (int i = 0; i < kN; i += 997) EXPECT_EQ(AGETN(i + 1), i);
    EXPECT_EQ(AGETN(kN), kN - 1);
    EXPECT_TRUE(AGET(kN + 1).empty());
  }
}

// Many equal names stay in insertion order through every rebalancing.
TEST_F(NameTrees, EqualNamesKeepInsertionOrderAtScale) {
  // The two spellings compare equal after folding, so only the numbers show the order of
  // insertion.
  for (MZINTEGER i = 1; i <= 5000; ++i) INSERTNAME(i % 2 ? "same" : "SAME", i);
  EXPECT_LE(depth(PFILELIST), 20);
  for (MZINTEGER i = 1; i <= 5000; ++i) ASSERT_EQ(AGETN(i), i);
}

// Random names with many ties come out as a stable sort by the names' order.
TEST_F(NameTrees, RandomInsertionsMatchAStableSort) {
  std::mt19937 rng(7);
  const char alphabet[] = "aAbB_zZ\xE9";
  std::vector<std::pair<std::string, MZINTEGER>> items;
  for (MZINTEGER i = 0; i < 3000; ++i) {
    std::string s;
    size_t len = rng() % 4;
    // The array has a ninth element, the terminator, which % 8 keeps out. Up to three letters give
    // 585 possible names for 3,000 entries, so ties are certain.
    for (size_t k = 0; k < len; ++k) s += alphabet[rng() % 8];
    items.push_back({s, i});
    if (i % 3)
      INSERTNAME(s, i);
    else
      INSERTPATH(s, i);
  }
  // std::stable_sort needs a strict order, so name_goes_left has to be false for equal names.
  auto less = [](const auto& a, const auto& b) { return name_goes_left(a.first, b.first); };
  std::vector<std::pair<std::string, MZINTEGER>> paths, files;
  for (auto& it : items) (it.second % 3 ? files : paths).push_back(it);
  std::stable_sort(paths.begin(), paths.end(), less);
  std::stable_sort(files.begin(), files.end(), less);
  paths.insert(paths.end(), files.begin(), files.end());
  for (size_t i = 0; i < paths.size(); ++i) {
    ASSERT_EQ(AGET(static_cast<MZINTEGER>(i + 1)).str(), paths[i].first) << i;
    ASSERT_EQ(AGETN(static_cast<MZINTEGER>(i + 1)), paths[i].second) << i;
  }
}

}  // namespace
