// The benchmarks' references: the cache copy's two buffers keep one distance within a page, whatever
// the heap gave out before them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_references.h"

namespace {

// A destination this near a page multiple past its source makes the processor take each load for a
// dependence on the store before it, and the copy runs at half speed.
constexpr size_t kAliasMargin = 256;

TEST(References, TheCacheCopysBuffersNeverSitAtOnePlaceWithinAPage) {
  // The heap lays blocks out by what it gave before: allocations of several sizes beforehand move
  // where the copy's buffers land, as the crowds and modes of one run did.
  const size_t before_sizes[] = {0, 16, 48, 4096 - 16, 32 * 1024, 100 * 1000};
  for (size_t before : before_sizes) {
    SCOPED_TRACE(before);
    std::vector<std::unique_ptr<uint8_t[]>> held;
    for (int i = 0; i < 3 && before; ++i) held.emplace_back(new uint8_t[before]);
    for (size_t bytes : {size_t(640 * 480 * 4), kCacheCopyChunk / 2}) {
      const CacheCopy copy(bytes);
      const uintptr_t from = reinterpret_cast<uintptr_t>(copy.source());
      const uintptr_t to = reinterpret_cast<uintptr_t>(copy.destination());
      ASSERT_GE(to, from + kCacheCopyChunk) << "the buffers overlap";
      const size_t within_page = (to - from) % kCacheCopyPage;
      EXPECT_GE(within_page, kAliasMargin);
      EXPECT_LE(within_page, kCacheCopyPage - kAliasMargin);
    }
  }
}

TEST(References, TheCacheCopyCopiesItsSourceWhateverTheBytes) {
  for (size_t bytes : {size_t(1), kCacheCopyChunk, kCacheCopyChunk + 1, size_t(640 * 480 * 4)}) {
    SCOPED_TRACE(bytes);
    CacheCopy copy(bytes);
    copy();
    EXPECT_EQ(copy.last(), bytes > kCacheCopyChunk / 3 ? 0x5A : 0);
  }
}

}  // namespace
