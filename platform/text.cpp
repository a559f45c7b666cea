// Windows-1252 text at the platform boundary: UTF-8 conversion and the case fold.
#include "platform/internal.h"

#include <algorithm>

namespace platform::detail {

namespace {

// Code points of 0x80..0x9F. The five bytes Windows-1252 leaves undefined map to
// the C1 controls of the same value, so every byte survives a round trip.
const uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes outside 0x80..0x9F are their own code point, so only that block needs the table: 0x80
// gives 0x20AC, 0xE9 stays 0xE9.
uint32_t byte_to_code(uint8_t b) { return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b; }

// Searches the same table backwards, so the two directions cannot drift apart. A code point with
// no byte gives -1, among them C1 controls whose byte has another meaning, such as 0x80.
int code_to_byte(uint32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return (int)c;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

// Three bytes are enough because the largest code byte_to_code yields is 0x2122. For example
// 0x20AC becomes E2 82 AC.
void put_utf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += (char)c;
  } else if (c < 0x800) {
    out += (char)(0xC0 | (c >> 6));
    out += (char)(0x80 | (c & 0x3F));
  } else {
    out += (char)(0xE0 | (c >> 12));
    out += (char)(0x80 | ((c >> 6) & 0x3F));
    out += (char)(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string cp1252_to_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  for (char ch : s) put_utf8(out, byte_to_code((uint8_t)ch));
  return out;
}

// Malformed input costs one stand_in and advances one byte, so the bytes after it are examined
// afresh: a lone E2 82 at the end gives two. A well-formed sequence with no Windows-1252 byte is
// consumed whole and gives one.
std::string utf8_to_cp1252(std::string_view s, char stand_in) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    uint8_t b = (uint8_t)s[i];
    uint32_t c;
    int len;
    if (b < 0x80) { c = b; len = 1; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
    else { out += stand_in; ++i; continue; }
    if (i + len > s.size()) { out += stand_in; ++i; continue; }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      uint8_t t = (uint8_t)s[i + k];
      if ((t & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (t & 0x3F);
    }
    // Overlong forms are malformed too.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the two-byte minimum of 0x80, and is refused here.
    if (!ok || c < kMin[len]) { out += stand_in; ++i; continue; }
    int byte = code_to_byte(c);
    out += byte < 0 ? stand_in : (char)byte;
    i += len;
  }
  return out;
}

}  // namespace platform::detail

namespace platform {

uint8_t fold_case(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return uint8_t(c + 32);
  // 0xD7 is the multiplication sign, not a letter, and 0xDF has no capital in this code page.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return uint8_t(c + 32);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return uint8_t(c + 16);
  if (c == 0x9F) return 0xFF;
  return c;
}

bool same_folded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && compare_folded(a, b) == 0;
}

// Folding goes to lower case, so '_' (0x5F) sorts before the letters. Bytes compare unsigned,
// which puts accented letters after ASCII.
int compare_folded(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    uint8_t x = fold_case(uint8_t(a[i])), y = fold_case(uint8_t(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

}  // namespace platform
