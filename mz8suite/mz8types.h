// Basic types of the media library: integers, booleans and the 255-byte string.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

using MZINTEGER = int32_t;
using MZBOOLEAN = bool;
using MZRESULT = int32_t;
using MZFLAGS = uint32_t;
using MZVERSION = uint32_t;
using MZUINT8 = uint8_t;
using MZUINT16 = uint16_t;
using MZUINT32 = uint32_t;

// A length-prefixed string of at most 255 bytes (Windows-1252). Every
// operation that would make it longer cuts it at 255, as the system does.
class ShortString {
 public:
  static constexpr size_t kMax = 255;

  ShortString() { buf_[0] = 0; }
  ShortString(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
  ShortString(std::string_view s) { assign(s); }
  ShortString(const std::string& s) { assign(s); }
  ShortString(char c) { assign(std::string_view(&c, 1)); }

  void assign(std::string_view s) {
    len_ = static_cast<uint8_t>(std::min(s.size(), kMax));
    if (len_) s.copy(buf_, len_);  // not memcpy: GCC 12 misreads its bounds here
    buf_[len_] = 0;
  }

  size_t size() const { return len_; }
  size_t length() const { return len_; }
  bool empty() const { return len_ == 0; }
  const char* c_str() const { return buf_; }
  const char* data() const { return buf_; }
  char* data() { return buf_; }
  std::string str() const { return std::string(buf_, len_); }
  std::string_view view() const { return std::string_view(buf_, len_); }
  operator std::string_view() const { return view(); }

  // 0-based access; index 1-based Pascal positions with at1.
  char& operator[](size_t i) { return buf_[i]; }
  char operator[](size_t i) const { return buf_[i]; }
  char at1(size_t pos) const { return pos >= 1 && pos <= len_ ? buf_[pos - 1] : 0; }

  // Sets the length directly (bytes past the old length are whatever the buffer
  // holds; callers fill them). Cut at 255.
  void set_length(size_t n) {
    len_ = static_cast<uint8_t>(std::min(n, kMax));
    buf_[len_] = 0;
  }

  // Positions count from 1, as the system's text routines do; out-of-range
  // positions and counts are clamped rather than rejected.
  // The count characters from pos (fewer at the end; pos below 1 counts as 1).
  ShortString substr1(int pos, int count) const {
    if (pos < 1) pos = 1;
    if (count <= 0 || static_cast<size_t>(pos) > len_) return ShortString();
    return ShortString(view().substr(static_cast<size_t>(pos) - 1, static_cast<size_t>(count)));
  }
  // Removes count characters from pos; nothing when pos is outside the text.
  void erase1(int pos, int count) {
    if (pos < 1 || static_cast<size_t>(pos) > len_ || count <= 0) return;
    size_t start = static_cast<size_t>(pos) - 1;
    size_t n = std::min(static_cast<size_t>(count), len_ - start);
    std::memmove(buf_ + start, buf_ + start + n, len_ - start - n);
    set_length(len_ - n);
  }
  // Inserts s before pos (pos below 1 inserts at the front, beyond the end
  // appends); what passes 255 characters is cut off the end.
  void insert1(std::string_view s, int pos) {
    size_t at = pos < 1 ? 0 : std::min(static_cast<size_t>(pos) - 1, static_cast<size_t>(len_));
    std::string t(view());
    t.insert(at, s);
    assign(t);
  }
  // The position of the first occurrence of s, 0 when none (an empty s is at 1).
  size_t pos(std::string_view s) const {
    size_t p = view().find(s);
    return p == std::string_view::npos ? 0 : p + 1;
  }

  ShortString& operator+=(std::string_view s) {
    size_t n = std::min(s.size(), kMax - len_);
    if (n) s.copy(buf_ + len_, n);
    len_ = static_cast<uint8_t>(len_ + n);
    buf_[len_] = 0;
    return *this;
  }
  ShortString& operator+=(const ShortString& s) { return *this += s.view(); }
  ShortString& operator+=(const std::string& s) { return *this += std::string_view(s); }
  ShortString& operator+=(const char* s) { return *this += std::string_view(s); }
  ShortString& operator+=(char c) { return *this += std::string_view(&c, 1); }

  friend ShortString operator+(ShortString a, const ShortString& b) { return a += b.view(); }
  friend ShortString operator+(ShortString a, std::string_view b) { return a += b; }
  friend ShortString operator+(ShortString a, const std::string& b) { return a += b; }
  friend ShortString operator+(ShortString a, const char* b) { return a += b; }
  friend ShortString operator+(ShortString a, char b) { return a += b; }
  friend ShortString operator+(const char* a, const ShortString& b) { return ShortString(a) += b; }
  friend ShortString operator+(const std::string& a, const ShortString& b) { return ShortString(a) += b; }
  friend ShortString operator+(std::string_view a, const ShortString& b) { return ShortString(a) += b; }
  friend ShortString operator+(char a, const ShortString& b) { return ShortString(a) += b; }

  // Byte-wise comparison, as the system compares strings.
  friend bool operator==(const ShortString& a, const ShortString& b) { return a.view() == b.view(); }
  friend bool operator==(const ShortString& a, const char* b) { return a.view() == std::string_view(b); }
  friend bool operator==(const ShortString& a, const std::string& b) { return a.view() == std::string_view(b); }
  friend std::strong_ordering operator<=>(const ShortString& a, const ShortString& b) {
    int c = std::string_view(a.buf_, a.len_).compare(std::string_view(b.buf_, b.len_));
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
  }

 private:
  uint8_t len_ = 0;
  char buf_[kMax + 1];
};

using MZSTRING = ShortString;
using MZFILEPATH = ShortString;
