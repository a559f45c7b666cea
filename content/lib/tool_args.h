// Numbers on the content tools' command lines: whole decimal numbers within bounds, nothing cut.
#pragma once

#include <charconv>
#include <string_view>

namespace content {

// TEXT as a decimal number from LEAST to MOST filling all of it; false for anything else (junk after
// the digits, a number out of range, an empty text), OUT then undefined.
inline bool whole_number(std::string_view text, int least, int most, int& out) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, out);
  return !text.empty() && error == std::errc() && stop == end && out >= least && out <= most;
}

}  // namespace content
