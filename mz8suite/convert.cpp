// Number and text conversion: number texts for messages and files, and their tolerant parsing back.
#include "mz8suite/convert.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "mz8suite/mz8error.h"

namespace {

constexpr int kAttemptLimit = 1000000;

// Groups the digits of an integer text by three from the right; a leading minus
// takes no comma.
std::string group_thousands(std::string_view t) {
  std::string out;
  size_t count = 0;
  for (size_t i = t.size(); i-- > 0;) {
    if (i + 1 != t.size() && count % 3 == 0 && !(i == 0 && t[0] == '-')) out.insert(out.begin(), ',');
    out.insert(out.begin(), t[i]);
    ++count;
  }
  return out;
}

// The outcome of one standard parse: fail_pos is 0 on success, else the 1-based
// position of the first unusable character (past the end when the text ran out).
template <class T>
struct ParseResult {
  T value = 0;
  size_t fail_pos = 0;
};

size_t skip_blanks(std::string_view t) {
  size_t p = 0;
  while (p < t.size() && (t[p] == ' ' || t[p] == '\t')) ++p;
  return p;
}

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

ParseResult<int64_t> parse_integer(std::string_view t) {
  ParseResult<int64_t> r;
  size_t p = skip_blanks(t);
  bool negative = false;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) negative = t[p++] == '-';
  unsigned base = 10;
  if (p < t.size()) {
    switch (t[p]) {
      case '$': base = 16; ++p; break;
      case '%': base = 2; ++p; break;
      case '&': base = 8; ++p; break;
    }
  }
  // Decimal texts keep to the signed range; the other bases fill all 64 bits.
  uint64_t limit = base == 10 ? (negative ? uint64_t(1) << 63 : uint64_t(INT64_MAX)) : UINT64_MAX;
  if (p == t.size()) {
    r.fail_pos = p + 1;
    return r;
  }
  uint64_t v = 0;
  for (; p < t.size(); ++p) {
    unsigned d = static_cast<unsigned>(digit_value(t[p]));
    if (d >= base || v > (limit - d) / base) {
      r.fail_pos = p + 1;
      break;
    }
    v = v * base + d;
  }
  r.value = static_cast<int64_t>(negative ? uint64_t(0) - v : v);
  return r;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

double real_value(std::string_view t) {
  // t: optional sign, digits with an optional full stop, optional exponent.
  bool negative = !t.empty() && t[0] == '-';
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  double v = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Only a long exponent leaves the range: its sign tells which way.
    size_t e = t.find_first_of("eE");
    bool tiny = e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-';
    v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (res.ec != std::errc()) {
    v = 0;
  }
  return negative ? -v : v;
}

ParseResult<double> parse_real(std::string_view t) {
  ParseResult<double> r;
  size_t p = skip_blanks(t);
  size_t start = p;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
  size_t digits = 0;
  while (p < t.size() && is_digit(t[p])) ++p, ++digits;
  if (p < t.size() && t[p] == '.') {
    ++p;
    while (p < t.size() && is_digit(t[p])) ++p, ++digits;
  }
  if (digits == 0) {
    r.fail_pos = p + 1;
    return r;
  }
  size_t number_end = p;
  if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
    ++p;
    if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
    size_t exp_digits = 0;
    while (p < t.size() && is_digit(t[p])) ++p, ++exp_digits;
    if (exp_digits == 0) {
      r.value = real_value(t.substr(start, number_end - start));
      r.fail_pos = p + 1;
      return r;
    }
    number_end = p;
  }
  r.value = real_value(t.substr(start, number_end - start));
  if (p < t.size()) r.fail_pos = p + 1;
  return r;
}

// Deletes the character at which the parse fails until it succeeds. A failure
// past the end leaves nothing to delete: the value parsed so far stands.
template <class T, class Parse>
T tolerant_parse(const MZSTRING& s, Parse parse, const char* limit_text) {
  std::string t = s.str();
  for (int attempt = 1;; ++attempt) {
    if (attempt > kAttemptLimit) FATAL(limit_text);
    if (t.empty()) return 0;
    auto r = parse(t);
    if (r.fail_pos == 0 || r.fail_pos > t.size()) return r.value;
    t.erase(r.fail_pos - 1, 1);
  }
}

}  // namespace

MZSTRING I2S(int64_t si) { return MZSTRING(std::to_string(si)); }

MZSTRING COMMAINT(int64_t a) { return MZSTRING(group_thousands(I2S(a).view())); }

MZSTRING COMMAREAL(const MZSTRING& s) {
  std::string_view t = s.view();
  size_t dot = t.rfind('.');
  if (dot == std::string_view::npos) return MZSTRING(group_thousands(t));
  std::string out = group_thousands(t.substr(0, dot));
  out += ". ";
  out += t.substr(dot + 1);
  return MZSTRING(out);
}

MZSTRING I2BITSTR(int64_t si) {
  uint64_t v = static_cast<uint64_t>(si);
  std::string out;
  do {
    out.insert(out.begin(), (v & 1) ? '1' : '0');
    v >>= 1;
  } while (v != 0);
  return MZSTRING(out);
}

MZSTRING BOOL2S(MZBOOLEAN b) { return b ? "TRUE" : "FALSE"; }

void REALTOSTR(double thereal, uint8_t totalwidth, uint8_t signifdigits, MZSTRING& thestring) {
  std::string text;
  if (std::isnan(thereal)) {
    text = "Nan";
  } else if (std::isinf(thereal)) {
    text = thereal > 0 ? "+Inf" : "-Inf";
  } else {
    int n = std::snprintf(nullptr, 0, "%.*f", int(signifdigits), thereal);
    text.resize(static_cast<size_t>(n) + 1);
    std::snprintf(text.data(), text.size(), "%.*f", int(signifdigits), thereal);
    text.resize(static_cast<size_t>(n));
  }
  if (text.size() < totalwidth) text.insert(0, totalwidth - text.size(), ' ');
  thestring = MZSTRING(text);
}

MZSTRING MYR2S(double sr) {
  MZSTRING full;
  REALTOSTR(sr, 13, 13, full);
  std::string t = full.str();
  size_t dot = t.find('.');
  if (dot != std::string::npos) {
    size_t end = t.size();
    while (end > dot + 1 && t[end - 1] == '0') --end;
    if (end == dot + 1) end = dot;
    t.resize(end);
  }
  std::string out;
  for (char c : t)
    if (c != ' ') out += c;
  return MZSTRING(out);
}

MZSTRING MYR2S2(double sr, MZINTEGER n) {
  MZSTRING s = MYR2S(sr);
  std::string_view t = s.view();
  size_t dot = t.find('.');
  if (dot == std::string_view::npos || n < 0) return s;
  size_t cut = dot + 1 + static_cast<size_t>(n);
  return cut < t.size() ? MZSTRING(t.substr(0, cut)) : s;
}

int64_t S2I(const MZSTRING& s) {
  return tolerant_parse<int64_t>(s, parse_integer, "S2I error #1");
}

double S2R(const MZSTRING& s) { return tolerant_parse<double>(s, parse_real, "S2R error #1"); }
