// Byte-wise reading of a design or stitch file through a buffer.
#include "browser/filebytes.h"

#include <algorithm>

// Serves single bytes from a buffer, with base_ + pos_ as the offset of the next one; open()
// resets every counter and flag, so one object can read several files in turn.
bool FileBytes::open(std::string_view path) {
  file_.close();
  pos_ = len_ = 0;
  base_ = size_ = 0;
  past_end_ = failed_ = false;
  if (!file_.open(path, platform::File::Read)) return false;
  size_ = std::max<long long>(file_.size(), 0);
  return true;
}

uint8_t FileBytes::refill() {
  if (!past_end_ && file_.is_open()) {
    // The spent buffer's length is added to base_ before the counters are cleared, or position()
    // would fall behind.
    base_ += int64_t(len_);
    pos_ = len_ = 0;
    long long n = file_.read(buf_.data(), buf_.size());
    if (n > 0) {
      len_ = size_t(n);
      return buf_[pos_++];
    }
    if (n < 0) failed_ = true;
  }
  past_end_ = true;
  return FILLER;
}

bool FileBytes::skip(int64_t n) {
  if (n <= 0) return true;
  if (n > remaining()) {
    // The rest of the file is passed over: reading goes on with filler.
    base_ = size_;
    pos_ = len_ = 0;
    file_.seek(size_);
    past_end_ = true;
    return false;
  }
  int64_t in_buf = int64_t(len_ - pos_);
  if (n <= in_buf) {
    pos_ += size_t(n);
    return true;
  }
  // The target is worked out while pos_ still counts: with base_ 0, pos_ 10 and n 70000 it is
  // 70010.
  base_ = consumed() + n;
  pos_ = len_ = 0;
  if (!file_.seek(base_)) {
    failed_ = past_end_ = true;
    return false;
  }
  return true;
}

int32_t FileBytes::int32_be() {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | byte();
  return int32_t(v);
}

uint16_t FileBytes::word_be() {
  uint16_t hi = byte();
  return uint16_t(hi << 8 | byte());
}

uint16_t FileBytes::word_le() {
  uint16_t lo = byte();
  return uint16_t(byte() << 8 | lo);
}
