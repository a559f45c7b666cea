/*
 * Covers the memory block class: typed access, fills, copies, the stream cursor, resizing and
 * ownership. A block is empty, owns its memory, or borrows memory assigned to it, and much of what
 * is checked depends on that state: an owned block can be resized, a borrowed one is never freed.
 * The Block fixture stores each byte's own offset as its value, so an expected value directly
 * shows which offsets were touched. Range errors arrive as exceptions, whereas a failed allocation
 * returns false unless a global switch is on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8mem.h"

namespace {

// Runs f and returns the message of the library exception it raises.
template <class F>
std::string raised_message(F f) {
  try {
    f();
  } catch (const EMZ8EXCEPTION& e) {
    return e.message().str();
  }
  // Returned as a text of its own, so a call that wrongly succeeds fails the comparison with a
  // readable message.
  return "(nothing raised)";
}

// A 16-byte owned block holding 0, 1, 2, ... 15.
class Block : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mem.MALLOC(16));
    for (int i = 0; i < 16; ++i) mem.MEMSETB(i, uint8_t(i));
  }
  // Widened to int so that a failed comparison prints numbers and not characters.
  std::vector<int> bytes() {
    std::vector<int> out;
    for (int i = 0; i < mem.MYSIZE; ++i) out.push_back(mem.MEMGETB(i));
    return out;
  }
  TMEMORY mem;
};

TEST_F(Block, TypedAccessIsLittleEndian) {
  // Offsets 1 and 2 hold 01 and 02, and the lower address is the low byte: 0x0201.
  EXPECT_EQ(mem.MEMGETW(1), 0x0201);
  EXPECT_EQ(mem.MEMGETD(4), 0x07060504u);
  mem.MEMSETD(8, 0xAABBCCDD);
  mem.MEMSETW(0, 0x1234);
  EXPECT_EQ(bytes(), (std::vector<int>{0x34, 0x12, 2, 3, 4, 5, 6, 7, 0xDD, 0xCC, 0xBB, 0xAA, 12, 13, 14, 15}));
  // Offsets 9 to 12 now hold CC, BB, AA and the untouched 0C, which read together give 0x0CAABBCC.
  EXPECT_EQ(mem.MEMGETD(9), 0x0CAABBCCu);  // unaligned read
}

TEST_F(Block, FillsWriteWholeValuesOnly) {
  // Amounts count bytes, not values, and a remainder is left unwritten: 5 bytes take two words and
  // leave offset 5 alone, 7 bytes take a single dword. The skip fill writes three words whose
  // starts lie 5 bytes apart, at offsets 1, 6 and 11.
  struct Case { const char* what; void (*fill)(TMEMORY&); std::vector<int> want; } cases[] = {
      {"bytes", [](TMEMORY& m) { m.MEMFILLB(2, 3, 0xEE); },
       {0, 1, 0xEE, 0xEE, 0xEE, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"no bytes", [](TMEMORY& m) { m.MEMFILLB(2, 0, 0xEE); },
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"words, odd amount", [](TMEMORY& m) { m.MEMFILLW(1, 5, 0xBEEF); },
       {0, 0xEF, 0xBE, 0xEF, 0xBE, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"dwords, amount 7", [](TMEMORY& m) { m.MEMFILLD(0, 7, 0x11223344); },
       {0x44, 0x33, 0x22, 0x11, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"dwords, amount 16", [](TMEMORY& m) { m.MEMFILLD(0, 16, 0x01020304); },
       {4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1}},
      {"skip fill", [](TMEMORY& m) { SMEMFILLSKIPW(0, m.GETDIRECTPTR() + 1, 3, 5, 0xA0B0); },
       {0, 0xB0, 0xA0, 3, 4, 5, 0xB0, 0xA0, 8, 9, 10, 0xB0, 0xA0, 13, 14, 15}},
  };
  for (const auto& c : cases) {
    // Each case needs the bytes 0 to 15 again, so the block is allocated and filled anew before
    // the next fill.
    SetUp();
    c.fill(mem);
    EXPECT_EQ(bytes(), c.want) << c.what;
  }
}

TEST_F(Block, CopiesBetweenBlocksAndVariables) {
  TMEMORY other;
  ASSERT_TRUE(other.MALLOC(8));
  other.MEMFILLB(0, 8, 0);
  // Source offset 4, three bytes, target offset 2: the values 4, 5 and 6 land at offsets 2, 3 and
  // 4 of the other block.
  mem.MEMCOPY(4, 3, &other, 2);
  EXPECT_EQ(other.MEMGETD(0), 0x05040000u);
  EXPECT_EQ(other.MEMGETB(4), 6);
  uint32_t v = 0;
  mem.COPYTOVAR(&v, 12, 4);
  EXPECT_EQ(v, 0x0F0E0D0Cu);
  uint16_t w = 0x7788;
  // The offset comes first here, while COPYTOVAR above starts with the variable.
  mem.COPYFROMVAR(0, 2, &w);
  EXPECT_EQ(mem.MEMGETW(0), 0x7788);
  SMEMCOPYD(0, mem.GETDIRECTPTR(), 0, other.GETDIRECTPTR(), 0);  // nothing
  EXPECT_EQ(other.MEMGETB(0), 0);
  // Ranges outside either block raise rather than touch other memory.
  EXPECT_THROW(mem.MEMCOPY(10, 8, &other, 0), EMZ8EXCEPTION);
  // The source range is valid this time, but 6 + 4 exceeds the 8 bytes of the target. Both sides
  // have to be checked.
  EXPECT_THROW(mem.MEMCOPY(0, 4, &other, 6), EMZ8EXCEPTION);
  EXPECT_THROW(mem.COPYTOVAR(&v, -1, 4), EMZ8EXCEPTION);
  EXPECT_THROW(mem.COPYFROMVAR(14, 4, &v), EMZ8EXCEPTION);
}

TEST_F(Block, StreamCursor) {
  uint32_t a = 0, b = 0;
  mem.STREAMREAD(&a, 4);
  mem.STREAMREAD(&b, 4);
  EXPECT_EQ(mem.MYSTREAMPOS, 8);
  EXPECT_EQ(a, 0x03020100u);
  EXPECT_EQ(b, 0x07060504u);
  // The byte under the cursor equals the position, because the block holds its own offsets.
  EXPECT_EQ(*mem.GETSTREAMPTR(), 8);
  mem.STREAMSKIP(-6);
  EXPECT_EQ(*mem.GETSTREAMPTR(), 2);
  mem.STREAMSEEK(14);
  uint32_t tail = 0;
  // 14 + 4 passes the end at 16. The failed read must leave the cursor where it was, as the next
  // line checks.
  EXPECT_THROW(mem.STREAMREAD(&tail, 4), EMZ8EXCEPTION);  // past the end
  EXPECT_EQ(mem.MYSTREAMPOS, 14);
}

TEST_F(Block, GrowKeepsPrefixAndCursor) {
  mem.STREAMSEEK(5);
  ASSERT_TRUE(mem.MALLOCGROW(2048));
  EXPECT_EQ(mem.MYSIZE, 2048);
  EXPECT_EQ(mem.MYSTREAMPOS, 5);
  EXPECT_EQ(mem.MEMGETD(12), 0x0F0E0D0Cu);
  // Despite its name the call also shrinks. The cursor at 5 still lies inside the 6 remaining
  // bytes and is kept.
  ASSERT_TRUE(mem.MALLOCGROW(6));
  EXPECT_EQ(mem.MYSIZE, 6);
  EXPECT_EQ(mem.MYSTREAMPOS, 5);
  EXPECT_EQ(mem.MEMGETW(4), 0x0504);
  EXPECT_TRUE(mem.MALLOCGROW(6));  // same size: nothing to do
  // Zero and negative sizes are refused, and the block keeps its 6 bytes.
  EXPECT_FALSE(mem.MALLOCGROW(0));
  EXPECT_FALSE(mem.MALLOCGROW(-5));
  EXPECT_EQ(mem.MYSIZE, 6);
}

// Leads one block through its states in sequence, so each step starts from what the previous one
// left behind.
TEST(Memory, StatesAndDescriptions) {
  TMEMORY mem;
  EXPECT_EQ(mem.MZDESCRIPTION(), "No current memory");
  EXPECT_FALSE(mem.MALLOCGROW(64));  // an empty block cannot grow
  EXPECT_EQ(mem.MYMEMTYPE, MEM_NONE);
  EXPECT_EQ(mem.GETDIRECTPTR(), nullptr);

  ASSERT_TRUE(mem.MALLOC(1024));
  EXPECT_EQ(mem.MZDESCRIPTION(), "1024 byte block");
  EXPECT_EQ(mem.MYSELECTOR, MEM_DATASELECTOR);

  uint8_t outside[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  mem.MASSIGN(outside, 8);  // frees the owned block (LeakSanitizer watches)
  EXPECT_EQ(mem.MYMEMTYPE, MEM_ASSIGNED);
  EXPECT_EQ(mem.MZDESCRIPTION(), "Assigned 8 bytes");
  EXPECT_EQ(mem.MEMGETB(7), 8);
  EXPECT_FALSE(mem.MALLOCGROW(16));  // borrowed memory cannot grow
  // Resetting a borrowed block only lets go of the memory. The array is on the stack and must not
  // be freed.
  mem.RESET();
  EXPECT_EQ(outside[0], 1);
  EXPECT_EQ(mem.MYSIZE, 0);

  ASSERT_TRUE(mem.MALLOC(32));
  mem.MASSIGN(7, outside, 4);  // the selector form frees owned memory too
  EXPECT_EQ(mem.MYSELECTOR, 7);
  EXPECT_EQ(mem.MYSIZE, 4);

  // A block of zero bytes counts as allocated, so unlike an empty block it can grow.
  ASSERT_TRUE(mem.MALLOC(0));
  EXPECT_EQ(mem.MZDESCRIPTION(), "0 byte block");
  EXPECT_TRUE(mem.MALLOCGROW(10));
  EXPECT_EQ(mem.MYSIZE, 10);
  // The failed request has already given up the previous 10 bytes, leaving the block empty.
  EXPECT_FALSE(mem.MALLOC(-1));
  EXPECT_EQ(mem.MYMEMTYPE, MEM_NONE);

  // The type is set by hand, which leaks nothing because the block holds no memory at this point.
  mem.MYMEMTYPE = MEM_DOSALLOC;
  EXPECT_EQ(mem.MZDESCRIPTION(), "0 bytes DOS memory");
  mem.MYMEMTYPE = 9;
  EXPECT_EQ(mem.MZDESCRIPTION(), "Illegal memtype (9)");
  EXPECT_EQ(raised_message([&] { mem.RESET(); }), "Unknown memtype value (Value is 9)");
  EXPECT_EQ(mem.MYMEMTYPE, MEM_NONE);  // and the block is usable again
}

TEST(Memory, BorrowedBytesSurviveTheBlock) {
  std::vector<uint8_t> outside(4, 0x5A);
  auto* mem = new TMEMORY;
  // The vector remains the owner. If deleting the block freed these bytes, the vector would free
  // them again.
  mem->MASSIGN(outside.data(), 4);
  mem->MEMSETB(0, 1);
  delete mem;
  EXPECT_EQ(outside[0], 1);
  EXPECT_EQ(outside[3], 0x5A);
}

TEST(Memory, SwapMovesOwnership) {
  TMEMORY a, b;
  ASSERT_TRUE(a.MALLOC(4));
  a.MEMSETD(0, 42);
  a.STREAMSEEK(3);
  // Memory, type and cursor change places without copying the bytes. Afterwards only b owns the
  // allocation, and a null partner changes nothing.
  a.MSWAPCONTENT(&b);
  a.MSWAPCONTENT(nullptr);
  EXPECT_EQ(a.MYMEMTYPE, MEM_NONE);
  EXPECT_EQ(b.MYMEMTYPE, MEM_ALLOCATED);
  EXPECT_EQ(b.MEMGETD(0), 42u);
  EXPECT_EQ(b.MYSTREAMPOS, 3);
}

TEST(Memory, FailedAllocationRaisesOnlyWhenAsked) {
  TMEMORY mem;
  EXPECT_FALSE(mem.MALLOC(-8));
  // The switch is global, so it has to be turned off again below, or later tests that expect false
  // would get an exception.
  MZ8MEM_OUTOFMEMORYERROR = true;
  try {
    mem.MALLOC(-8);
    ADD_FAILURE();
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_EQ(e.MZERRORCODE, MZERROR_MEM_ALLOCFAILED);
    EXPECT_EQ(e.message(), "Memory Allocation Size: -8");
  }
  MZ8MEM_OUTOFMEMORYERROR = false;
  // The DOS calls raise even with the switch off.
  EXPECT_EQ(raised_message([&] { mem.MALLOCDOS(10); }), "DOS Memory allocation only supported under Go32v2");
  EXPECT_EQ(raised_message([&] { mem.MASSIGNDOS(1, 2, 3); }), "DOS memory access only supported under Go32v2");
}

}  // namespace
