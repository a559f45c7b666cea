// The two references the benchmarks' figures stand beside: a memcpy of a whole frame, which runs from
// the shared cache and memory, and the same number of bytes copied through one buffer pair small enough
// to stay in a core's own cache, which follows the core's speed as a frame's work does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The size of each of the two buffers the cache-resident copy goes between: together 64 KiB, within the
// level 2 cache of any core of the last decade (and near its level 1).
constexpr size_t kCacheCopyChunk = 32 * 1024;

// Where the destination starts past the source, within one block: a chunk on, plus half a page. A load
// from one buffer and a store to the other then never sit at the same place within a page, which the
// processor would take for a dependence (stores 16 bytes past a page multiple apart halve the copy's
// speed); two separate allocations fell so, or not, by the heap's luck from one run to the next.
constexpr size_t kCacheCopyPage = 4096;
constexpr size_t kCacheCopyDistance = kCacheCopyChunk + kCacheCopyPage / 2;

// BYTES copied with memcpy kCacheCopyChunk at a time, every piece between the same two buffers.
class CacheCopy {
 public:
  explicit CacheCopy(size_t bytes) : bytes_(bytes), block_(kCacheCopyDistance + kCacheCopyChunk + kCacheCopyPage) {
    // The source starts on a page, so the two buffers' places within a page are fixed too.
    const uintptr_t start = reinterpret_cast<uintptr_t>(block_.data());
    from_ = block_.data() + (kCacheCopyPage - start % kCacheCopyPage) % kCacheCopyPage;
    to_ = from_ + kCacheCopyDistance;
    std::fill(from_, from_ + kCacheCopyChunk, uint8_t(0x5A));
  }
  CacheCopy(const CacheCopy&) = delete;
  CacheCopy& operator=(const CacheCopy&) = delete;
  void operator()() {
    for (size_t done = 0; done < bytes_; done += kCacheCopyChunk) {
      std::memcpy(to_, from_, std::min(kCacheCopyChunk, bytes_ - done));
      // Each copy is kept: the compiler may not fold the copies to the same place into the last one.
      asm volatile("" : : "r"(to_) : "memory");
    }
  }
  uint8_t last() const { return to_[kCacheCopyChunk / 3]; }
  const uint8_t* source() const { return from_; }
  const uint8_t* destination() const { return to_; }

 private:
  size_t bytes_;
  std::vector<uint8_t> block_;
  uint8_t* from_;
  uint8_t* to_;
};
