// Input scripts written from frame 0, moved to start at the frames already presented.
#pragma once

#include <string>

// TEXT with each "frame N" line made "frame BASE + N"; every other line as it is.
inline std::string rebase_script(const std::string& text, long long base) {
  std::string out, line;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') {
      line += text[i];
      continue;
    }
    if (line.rfind("frame ", 0) == 0) line = "frame " + std::to_string(base + std::stoll(line.substr(6)));
    out += line + "\n";
    line.clear();
  }
  return out;
}
