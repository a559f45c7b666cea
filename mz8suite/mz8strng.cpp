// Text routines of the media library on strings of at most 255 characters; positions count from 1.
#include "mz8suite/mz8strng.h"

#include <cmath>
#include <string>

#include "mz8suite/convert.h"
#include "mz8suite/mz8suite.h"
#include "mz8suite/mz8win32.h"

namespace {
// Cuts, pads, searches and converts short strings. Apart from EDITSTRING, which edits its argument
// in place, the routines leave their input alone and return a new value. Most requested lengths
// pass through clamp_len, so a negative length acts as zero and an oversized one as
// MZSTRING::kMax. A failed position search returns 0, which no real position can be.
struct Registration {
  Registration() { MZ8REGISTER("mz8strng", MZ8VERSION(0, 72, 9)); }
} registration;

// A length clamped to what a short string can hold.
size_t clamp_len(MZINTEGER len) {
  // The sign is tested before the cast, because a negative length turned into size_t would be huge
  // and come out as the maximum.
  return len <= 0 ? 0 : static_cast<size_t>(len) > MZSTRING::kMax ? MZSTRING::kMax : static_cast<size_t>(len);
}
}  // namespace

MZSTRING BOOLSTR(MZBOOLEAN value, const MZSTRING& if_true, const MZSTRING& if_false) {
  return value ? if_true : if_false;
}

MZSTRING BOOLSTR(MZBOOLEAN value) { return value ? "TRUE" : "FALSE"; }

MZSTRING CENTRESTR(const MZSTRING& str, MZINTEGER len) {
  std::string s = str.str();
  size_t target = clamp_len(len);
  // Spaces go on alternately, the end first, so an odd one lands on the right: "ab" to 5 becomes "
  // ab  ". A string already long enough is returned uncut.
  for (bool at_end = true; s.size() < target; at_end = !at_end) {
    if (at_end) s.push_back(' ');
    else s.insert(s.begin(), ' ');
  }
  return MZSTRING(s);
}

MZSTRING EXTRACTSTR(const MZSTRING& str, char startbound, char endbound) {
  std::string_view t = str.view();
  size_t a = t.find(startbound);
  if (a == std::string_view::npos) return MZSTRING();
  // The opening mark is dropped before the closing one is sought, which lets both be the same
  // character. Without a closing mark the rest of the string is returned.
  t.remove_prefix(a + 1);
  return MZSTRING(t.substr(0, t.find(endbound)));
}

MZSTRING EXTRACTSTR(const MZSTRING& str, char bounds) { return EXTRACTSTR(str, bounds, bounds); }

MZSTRING FROMMIDSTR(const MZSTRING& str, MZINTEGER start) {
  if (start < 1) start = 1;
  // Must come before the substr, which throws when its position lies beyond the end.
  if (static_cast<size_t>(start) > str.size()) return MZSTRING();
  return MZSTRING(str.view().substr(static_cast<size_t>(start) - 1));
}

MZSTRING FIXEDLENSTR(const MZSTRING& str, MZINTEGER len) {
  size_t n = clamp_len(len);
  std::string s(str.view().substr(0, n));
  // The result has exactly n characters: the substr has cut a longer string, and this fills a
  // shorter one.
  s.resize(n, ' ');
  return MZSTRING(s);
}

MZINTEGER INSTR(const MZSTRING& str, const MZSTRING& find) {
  size_t p = str.view().find(find.view());
  return p == std::string_view::npos ? 0 : static_cast<MZINTEGER>(p + 1);
}

MZINTEGER INSTRCOUNT(const MZSTRING& str, char find, MZINTEGER occurance) {
  if (occurance <= 0) return 0;
  // The count drops only on a match, as && skips the decrement otherwise. The second 'a' in
  // "banana" gives 4.
  for (size_t i = 0; i < str.size(); ++i)
    if (str[i] == find && --occurance == 0) return static_cast<MZINTEGER>(i + 1);
  return 0;
}

// Only the ASCII capitals change, whatever the locale; other bytes pass through.
char LCASE(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

MZSTRING LCASESTR(const MZSTRING& str) {
  MZSTRING s = str;
  for (size_t i = 0; i < s.size(); ++i) s[i] = LCASE(s[i]);
  return s;
}

MZSTRING LEFTSTR(const MZSTRING& str, MZINTEGER len) { return MZSTRING(str.view().substr(0, clamp_len(len))); }

MZSTRING RIGHTSTR(const MZSTRING& str, MZINTEGER len) {
  size_t n = clamp_len(len);
  // Also keeps the unsigned subtraction below from wrapping when more is asked for than there is.
  if (n >= str.size()) return str;
  return MZSTRING(str.view().substr(str.size() - n));
}

MZSTRING SEGMENTSTR(const MZSTRING& str, MZINTEGER first, MZINTEGER last) {
  // Both ends are included: 2 to 4 of "abcdef" is 4 - 2 + 1 = 3 characters, "bcd".
  int64_t len = int64_t(last) - first + 1;  // in 64 bits: the bounds may be far apart
  return LEFTSTR(FROMMIDSTR(str, first), static_cast<MZINTEGER>(len > 255 ? 255 : len));
}

MZSTRING LTRIMSTR(const MZSTRING& str) {
  std::string_view t = str.view();
  size_t a = t.find_first_not_of(' ');
  return a == std::string_view::npos ? MZSTRING() : MZSTRING(t.substr(a));
}

MZSTRING TRIMSTR(const MZSTRING& str) {
  std::string_view t = str.view();
  size_t a = t.find_first_not_of(' ');
  // A string of blanks has no first character to keep, and npos must not reach the arithmetic
  // below.
  if (a == std::string_view::npos) return MZSTRING();
  size_t b = t.find_last_not_of(' ');
  return MZSTRING(t.substr(a, b - a + 1));
}

MZSTRING STRIPSPACES(const MZSTRING& str) { return REMOVESTR(str, ' '); }

MZSTRING REMOVESTR(const MZSTRING& str, char removechar) {
  MZSTRING out;
  for (char c : str.view())
    if (c != removechar) out += c;
  return out;
}

MZSTRING PADSTR(const MZSTRING& str, char ch, MZINTEGER len) {
  std::string s = str.str();
  size_t n = clamp_len(len);
  // Only lengthens; unlike FIXEDLENSTR it never cuts a longer string.
  if (s.size() < n) s.resize(n, ch);
  return MZSTRING(s);
}

MZSTRING PADSPACESTR(const MZSTRING& str, MZINTEGER len) { return PADSTR(str, ' ', len); }

// len is the length of the result, not the number of copies: "abc" to 7 gives "abcabca". The empty
// string is turned away first because the modulo would divide by zero.
MZSTRING REPEATSTR(const MZSTRING& str, MZINTEGER len) {
  if (str.empty()) return MZSTRING();
  size_t n = clamp_len(len);
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(str[i % str.size()]);
  return MZSTRING(s);
}

MZSTRING STOPSTR(const MZSTRING& str, const MZSTRING& stop) {
  std::string_view t = str.view();
  // Any single character of stop ends the text, not stop as a whole: "key=val;x" with ";=" gives
  // "key". With none present the whole string is returned.
  return MZSTRING(t.substr(0, t.find_first_of(stop.view())));
}

MZSTRING XSTR64(int64_t value) { return I2S(value); }

MZSTRING XSTRFLOAT(float x) {
  MZSTRING s;
  REALTOSTR(x, 2, 2, s);
  return s;
}

MZSTRING XSTRZEROEXTEND(int64_t value, MZINTEGER minlen) {
  std::string s = XSTR64(value).str();
  size_t n = clamp_len(minlen);
  if (s.size() < n) s.insert(0, n - s.size(), '0');
  return MZSTRING(s);
}

uint32_t XUNHEX(const MZSTRING& str) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  uint32_t v = 0;
  for (char c : str.view()) {
    size_t d = kDigits.find(c);
    // A character outside the table, lower-case letters included, counts as minus one in wrapping
    // 32-bit arithmetic: "1G" gives 16 - 1 = 15. Beyond eight digits the upper ones are shifted
    // out.
    v = v * 16 + (d == std::string_view::npos ? uint32_t(-1) : static_cast<uint32_t>(d));
  }
  return v;
}

MZSTRING UNITSTRING(int64_t value) {
  int steps = 0;
  int64_t decimal = 0;
  while (value >= 1024) {
    // Tenths of the part about to be shifted out; each round overwrites the last, so only the
    // final unit's fraction survives. 1536 leaves 512, 512 / 102.4 is 5, and the result is "1.5K".
    // The largest remainder, 1023, truncates to 9, so one digit is enough.
    decimal = static_cast<int64_t>(std::trunc(static_cast<double>(value & 1023) / 102.4));
    value >>= 10;
    ++steps;
  }
  MZSTRING s = XSTR64(value);
  // Values from 1000 to 1023 already take four characters and go without the fraction.
  if (s.size() <= 3 && decimal != 0) s += "." + I2S(decimal);
  switch (steps) {
    case 0: break;
    case 1: s += "K"; break;
    case 2: s += "M"; break;
    case 3: s += "G"; break;
    default: s += "e+" + I2S(steps) + "^k"; break;
  }
  return s;
}

void EDITSTRING(MZSTRING& str, char ch, MZBOOLEAN ext) {
  auto drop_last = [&str] {
    // The size is unsigned, so taking one from an empty string would wrap.
    if (!str.empty()) str.set_length(str.size() - 1);
  };
  if (ext) {
    // Extended keys never add text; all but delete are ignored.
    if (ch == SC_DELETE) drop_last();
    return;
  }
  switch (ch) {
    // Backspace removes the last character, while tab, Enter and Escape are swallowed so they do
    // not end up in the text.
    case 8: drop_last(); break;
    case 9: case 13: case 27: break;
    default: str += ch; break;
  }
}
