/*
 * Checks a table of untyped pointers that counts its entries from 1 and comes in a fixed and a
 * flexible kind. Small numbers cast to pointers serve as entries, and a helper reads the table
 * back as numbers, so whole contents can be compared after a series of adds, writes and removals.
 * Behaviour shared by both kinds runs once for each. The later tests show where they part: the
 * fixed kind leaves a hole where an entry goes, while the flexible kind closes up. Storage grows
 * in steps of 256 entries.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mz8suite/mz8array.h"

namespace {

TARRAYENTRY E(uintptr_t v) { return reinterpret_cast<TARRAYENTRY>(v); }

std::vector<uintptr_t> contents(const TARRAY& a) {
  std::vector<uintptr_t> out;
  for (MZINTEGER i = 1; i <= a.HIGHINDEX; ++i) out.push_back(reinterpret_cast<uintptr_t>(a.READDATA(i)));
  return out;
}

// A table of flavour F holding A, B, C (as 1, 2, 3) at entries 1 to 3.
class ThreeEntries : public ::testing::TestWithParam<MZINTEGER> {
 protected:
  ThreeEntries() : table(GetParam()) {
    for (uintptr_t v : {1, 2, 3}) table.ADD(E(v));
  }
  TARRAY table;
};

TEST_P(ThreeEntries, ReadsOutsideTheTableAreEmpty) {
  for (MZINTEGER idx : {0, -1, 4, 1000}) {
    EXPECT_EQ(table.READDATA(idx), nullptr) << idx;
    EXPECT_TRUE(table.EMPTYRECORD(idx)) << idx;
  }
  EXPECT_FALSE(table.EMPTYRECORD(3));
  table.WRITEDATA(0, E(9));
  table.WRITEDATA(-4, E(9));
  EXPECT_EQ(contents(table), (std::vector<uintptr_t>{1, 2, 3}));
}

TEST_P(ThreeEntries, FindReturnsTheHighestMatch) {
  // The table is now 1, 2, 3, 2, 7, so the search for 2 must give entry 4 and not entry 2.
  table.ADD(E(2));
  table.ADD(E(7));
  EXPECT_EQ(table.FIND(E(2)), 4);
  EXPECT_EQ(table.FIND(E(1)), 1);
  EXPECT_EQ(table.FIND(E(99)), -1);
  EXPECT_EQ(table.FIND(nullptr), -1);
}

TEST_P(ThreeEntries, ClearStartsOver) {
  table.WRITEDATA(700, E(5));
  table.CLEAR();
  EXPECT_EQ(table.MZDESCRIPTION(), "0 used, 256 allocated");
  table.ADD(E(8));
  EXPECT_EQ(contents(table), (std::vector<uintptr_t>{8}));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ThreeEntries, ::testing::Values(ARRAY_FIXED, ARRAY_FLEXIBLE),
                         [](const auto& info) { return std::string(info.param == ARRAY_FIXED ? "fixed" : "flexible"); });

TEST(FixedArray, HolesStayAndGrowthKeepsEntries) {
  TARRAY table(ARRAY_FIXED);
  EXPECT_EQ(table.MZDESCRIPTION(), "0 used, 256 allocated");
  for (uintptr_t v : {1, 2, 3}) table.ADD(E(v));
  table.REMOVE(2);
  EXPECT_EQ(contents(table), (std::vector<uintptr_t>{1, 0, 3}));
  table.REMOVE(3);  // the last entry too leaves a hole
  EXPECT_EQ(table.HIGHINDEX, 3);
  // The new entry goes after HIGHINDEX, at 4, and does not fill the holes at 2 and 3.
  table.ADD(E(4));
  EXPECT_EQ(contents(table), (std::vector<uintptr_t>{1, 0, 0, 4}));
  table.REMOVE(9);  // outside: nothing written
  EXPECT_EQ(table.HIGHINDEX, 4);

  table.WRITEDATA(300, E(300));
  EXPECT_EQ(table.HIGHINDEX, 300);
  EXPECT_EQ(table.HIGHALLOC, 512);
  EXPECT_EQ(table.MZDESCRIPTION(), "300 used, 512 allocated");
  EXPECT_EQ(table.READDATA(4), E(4));
  EXPECT_EQ(table.READDATA(300), E(300));
  // Index 1025 is one past four steps of 256, so the storage goes to five, 1280.
  table.WRITEDATA(1025, E(1));
  EXPECT_EQ(table.HIGHALLOC, 1280);
  EXPECT_EQ(table.READDATA(300), E(300));
}

TEST(FixedArray, EntriesHoldWholePointers) {
  TARRAY table(ARRAY_FIXED);
  std::vector<int> targets(300);
  for (int& t : targets) table.ADD(&t);
  for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(table.READDATA(MZINTEGER(i + 1)), &targets[i]);
  EXPECT_EQ(table.FIND(&targets[299]), 300);
}

TEST(FixedArray, IndexTooLargeForTheStorageWritesNothing) {
  TARRAY table(ARRAY_FIXED);
  // The index is the largest 32-bit signed integer; the write is refused and both counts stay as
  // they were.
  table.WRITEDATA(2147483647, E(1));
  EXPECT_EQ(table.HIGHINDEX, 0);
  EXPECT_EQ(table.HIGHALLOC, 256);
}

TEST(FlexibleArray, NoGapsAndRemovalClosesThem) {
  TARRAY table(ARRAY_FLEXIBLE);
  // An index past the end is not kept in this kind: the entry lands directly after the last one,
  // here at 1.
  table.WRITEDATA(10, E(10));
  EXPECT_EQ(contents(table), (std::vector<uintptr_t>{10}));
  table.CLEAR();
  for (uintptr_t v : {1, 2, 3}) table.ADD(E(v));
  table.REMOVE(2);
  EXPECT_EQ(contents(table), (std::vector<uintptr_t>{1, 3}));
  table.REMOVE(5);  // outside: nothing happens
  table.REMOVE(0);
  EXPECT_EQ(table.HIGHINDEX, 2);
  table.REMOVE(2);
  table.REMOVE(1);
  EXPECT_EQ(table.HIGHINDEX, 0);
}

TEST(FlexibleArray, AddFillsTheFirstEmptySlot) {
  TARRAY table(ARRAY_FLEXIBLE);
  for (uintptr_t v : {1, 2, 3}) table.ADD(E(v));
  table.WRITEDATA(2, nullptr);
  table.REMOVE(2);  // an empty entry is not removed
  EXPECT_EQ(table.HIGHINDEX, 3);
  // Slot 2 was emptied by a write, so 9 goes there and the count stays at 3. The loop then adds
  // 597 entries, which makes 600 in all and needs three steps, 768.
  table.ADD(E(9));
  EXPECT_EQ(contents(table), (std::vector<uintptr_t>{1, 9, 3}));
  // Grows past the first step like a list being filled one by one.
  for (uintptr_t v = 4; v <= 600; ++v) table.ADD(E(v));
  EXPECT_EQ(table.HIGHINDEX, 600);
  EXPECT_EQ(table.HIGHALLOC, 768);
  table.REMOVE(1);
  EXPECT_EQ(table.READDATA(1), E(9));
  EXPECT_EQ(table.READDATA(599), E(600));
  EXPECT_EQ(table.READDATA(600), nullptr);
}

}  // namespace
