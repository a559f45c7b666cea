// Byte-wise reading of a design or stitch file through a buffer, where a byte past the end reads
// as 26 and is remembered, so that counted loops can stop at the end of the file.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

class FileBytes {
 public:
  static constexpr uint8_t FILLER = 26;

  // False when the file cannot be opened for reading.
  bool open(std::string_view path);
  void close() { file_.close(); }
  bool is_open() const { return file_.is_open(); }

  // The next byte; FILLER from the end on (past_end() then true). A failed read counts as the end
  // and sets failed().
  uint8_t byte() {
    if (pos_ < len_) return buf_[pos_++];
    return refill();
  }
  // Gives back the byte just read (not a filler byte): the next byte() returns it again.
  void unread() {
    if (pos_ > 0 && !past_end_) --pos_;
  }
  // Passes over n bytes (nothing for n <= 0); false, at the end of the file, when fewer remain.
  bool skip(int64_t n);
  // Bytes not yet read, and bytes read (the offset of the next byte).
  int64_t remaining() const { return size_ - consumed(); }
  int64_t position() const { return consumed(); }
  bool past_end() const { return past_end_; }
  bool failed() const { return failed_; }

  // Fields built from bytes: a 32-bit integer, most significant byte first; 16-bit values.
  int32_t int32_be();
  uint16_t word_be();
  uint16_t word_le();

 private:
  uint8_t refill();
  int64_t consumed() const { return base_ + int64_t(pos_); }

  platform::File file_;
  std::vector<uint8_t> buf_ = std::vector<uint8_t>(65536);
  size_t pos_ = 0, len_ = 0;
  int64_t base_ = 0;  // file offset of buf_[0]
  int64_t size_ = 0;
  bool past_end_ = false, failed_ = false;
};
