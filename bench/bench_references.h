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

// BYTES copied with memcpy kCacheCopyChunk at a time, every piece between the same two buffers.
class CacheCopy {
 public:
  explicit CacheCopy(size_t bytes) : bytes_(bytes), from_(kCacheCopyChunk, 0x5A), to_(kCacheCopyChunk) {}
  void operator()() {
    for (size_t done = 0; done < bytes_; done += kCacheCopyChunk) {
      std::memcpy(to_.data(), from_.data(), std::min(kCacheCopyChunk, bytes_ - done));
      // Each copy is kept: the compiler may not fold the copies to the same place into the last one.
      asm volatile("" : : "r"(to_.data()) : "memory");
    }
  }
  uint8_t last() const { return to_[kCacheCopyChunk / 3]; }

 private:
  size_t bytes_;
  std::vector<uint8_t> from_, to_;
};
