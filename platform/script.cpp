// The input-script format (platform/null/SCRIPT.md): one event a line, grouped
// by "frame N" lines; writing (recording) and reading.
#include "platform/internal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace platform {

namespace {

struct TypeName { EventType type; const char* name; };
const TypeName kTypes[] = {
    {EventType::KeyDown, "KeyDown"},         {EventType::KeyUp, "KeyUp"},
    {EventType::Char, "Char"},               {EventType::MouseMove, "MouseMove"},
    {EventType::MouseDown, "MouseDown"},     {EventType::MouseUp, "MouseUp"},
    {EventType::MouseDouble, "MouseDouble"}, {EventType::MouseWheel, "MouseWheel"},
    {EventType::MouseLeave, "MouseLeave"},   {EventType::Activate, "Activate"},
    {EventType::Deactivate, "Deactivate"},   {EventType::Close, "Close"},
    {EventType::Move, "Move"},               {EventType::Resize, "Resize"},
    {EventType::Minimize, "Minimize"},       {EventType::Restore, "Restore"},
    {EventType::Expose, "Expose"},           {EventType::DisplayChange, "DisplayChange"},
};

// The most bytes an input script holds: an hour of recorded play is a few MiB.
constexpr size_t kMaxScriptBytes = size_t(32) << 20;
// The largest magnitude of a number, in either base: beyond any frame count or field, and
// far from overflowing while its digits are added.
constexpr long long kMaxNumber = 1LL << 40;

FILE* g_record = nullptr;
long long g_record_frame = -1;

void set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// A word of a line as the messages show it: in double quotes, a NUL written \0, so that a
// message printed as a C string is not cut there.
std::string quoted(std::string_view w) {
  std::string s = "\"";
  for (char c : w) s += c == '\0' ? std::string("\\0") : std::string(1, c);
  return s + "\"";
}

}  // namespace

namespace detail {

// A decimal or 0x-hexadecimal integer, optionally negative, filling the whole word; its
// magnitude at most kMaxNumber in either base.
bool parse_int(std::string_view w, long long& out) {
  bool neg = false;
  if (!w.empty() && (w[0] == '-' || w[0] == '+')) {
    neg = w[0] == '-';
    w.remove_prefix(1);
  }
  if (w.empty()) return false;
  int base = 10;
  if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
    base = 16;
    w.remove_prefix(2);
  }
  long long v = 0;
  for (char c : w) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    if (v > (kMaxNumber - d) / base) return false;
    v = v * base + d;
  }
  out = neg ? -v : v;
  return true;
}

// Splits a line into words separated by blanks; a '#' starts a comment.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

void record_open() {
  const char* path = std::getenv("BRELLIES_RECORD");
  if (!path || !*path || g_record) return;
  // Made anew in place of a file or a link at the name (never followed), and readable by its
  // owner only: it holds every typed character, passwords too. A device or a pipe there is
  // written as it stands.
  const int fd = create_replacing(path, 0600);
  g_record = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (fd >= 0 && !g_record) ::close(fd);
  if (!g_record) {
    std::fprintf(stderr, "cannot write the input recording %s\n", path);
    return;
  }
  std::setvbuf(g_record, nullptr, _IOLBF, 0);
  std::fprintf(g_record, "# input recorded by Brellies\n");
  g_record_frame = -1;
}

void record_close() {
  if (g_record) std::fclose(g_record);
  g_record = nullptr;
}

void record_frame_line() {
  long long f = frames_presented();
  if (f != g_record_frame) {
    std::fprintf(g_record, "frame %lld\n", f);
    g_record_frame = f;
  }
}

void record_event(const Event& e) {
  if (!g_record) return;
  record_frame_line();
  std::fprintf(g_record, "%s\n", event_to_script_line(e).c_str());
}

void record_answer(int answer) {
  if (!g_record) return;
  record_frame_line();
  std::fprintf(g_record, "answer %d\n", answer);
}

}  // namespace detail

std::string event_to_script_line(const Event& e) {
  std::string s;
  for (const auto& t : kTypes)
    if (t.type == e.type) s = t.name;
  if (s.empty()) return "None";
  auto field = [&](const char* name, long long v) {
    if (v != 0) s += " " + std::string(name) + "=" + std::to_string(v);
  };
  field("vk", e.vk);
  field("scan", e.scancode);
  field("ext", e.extended);
  field("sys", e.system);
  field("rep", e.repeat);
  field("ch", e.ch);
  field("x", e.x);
  field("y", e.y);
  field("button", e.button);
  field("buttons", e.buttons);
  field("wheel", e.wheel);
  field("width", e.width);
  field("height", e.height);
  field("bpp", e.bpp);
  return s;
}

bool event_from_script_line(std::string_view line, Event& e, std::string* error) {
  auto words = detail::split_words(line);
  if (words.empty()) {
    set_error(error, "empty line");
    return false;
  }
  Event out;
  bool known = false;
  for (const auto& t : kTypes)
    if (words[0] == t.name) {
      out.type = t.type;
      known = true;
    }
  if (!known) {
    set_error(error, "unknown event " + quoted(words[0]));
    return false;
  }
  for (size_t i = 1; i < words.size(); ++i) {
    std::string_view w = words[i];
    size_t eq = w.find('=');
    long long v = 0;
    if (eq == std::string_view::npos || !detail::parse_int(w.substr(eq + 1), v)) {
      set_error(error, "bad field " + quoted(w));
      return false;
    }
    std::string_view k = w.substr(0, eq);
    bool in_int = v >= -(1LL << 31) && v < (1LL << 31);
    if (!in_int) {
      set_error(error, "value out of range in " + quoted(w));
      return false;
    }
    int iv = (int)v;
    if (k == "vk") out.vk = iv;
    else if (k == "scan") out.scancode = iv;
    else if (k == "ext") out.extended = iv != 0;
    else if (k == "sys") out.system = iv != 0;
    else if (k == "rep") out.repeat = iv != 0;
    else if (k == "ch") {
      if (iv < 0 || iv > 255) {
        set_error(error, "ch must be a byte");
        return false;
      }
      out.ch = (uint8_t)iv;
    } else if (k == "x") out.x = iv;
    else if (k == "y") out.y = iv;
    else if (k == "button") out.button = iv;
    else if (k == "buttons") out.buttons = iv;
    else if (k == "wheel") out.wheel = iv;
    else if (k == "width") out.width = iv;
    else if (k == "height") out.height = iv;
    else if (k == "bpp") out.bpp = iv;
    else {
      set_error(error, "unknown field " + quoted(k));
      return false;
    }
  }
  e = out;
  return true;
}

bool parse_script(std::string_view text, InputScript& out, std::string* error) {
  InputScript script;
  long long frame = 0;
  size_t line_no = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    auto words = detail::split_words(line);
    if (words.empty()) continue;
    auto fail = [&](const std::string& why) {
      set_error(error, "line " + std::to_string(line_no) + ": " + why);
      return false;
    };
    long long v = 0;
    if (words[0] == "frame") {
      if (words.size() != 2 || !detail::parse_int(words[1], v) || v < 0)
        return fail("\"frame\" needs one frame number");
      if (v < frame) return fail("frame numbers must not go back");
      frame = v;
    } else if (words[0] == "answer") {
      if (words.size() != 2 || !detail::parse_int(words[1], v) || v < 0 || v > 1000)
        return fail("\"answer\" needs one answer number");
      script.answers.push_back((int)v);
    } else {
      Event e;
      std::string why;
      if (!event_from_script_line(line, e, &why)) return fail(why);
      script.events.push_back({frame, e});
    }
  }
  out = std::move(script);
  return true;
}

bool parse_script_file(const std::string& host_path, InputScript& out, std::string* error) {
  // Read as the game files are: a pipe, a device or a folder is refused at once, and a file larger
  // than any script is not read.
  std::vector<uint8_t> text;
  switch (detail::read_host_file(host_path, text, kMaxScriptBytes)) {
    case detail::ReadResult::Read: break;
    case detail::ReadResult::TooLarge:
      set_error(error, "larger than the " + std::to_string(kMaxScriptBytes >> 20) + " MiB a script may hold");
      return false;
    case detail::ReadResult::Unreadable: {
      // A name with no file behind it is said as such, with the folder a relative one counts from:
      // a script named from one folder and read from another is the common slip.
      std::error_code ec;
      if (std::filesystem::status(host_path, ec).type() == std::filesystem::file_type::not_found) {
        std::string where;
        if (!std::filesystem::path(host_path).is_absolute())
          where = ", counted from " + std::filesystem::current_path(ec).string();
        set_error(error, "there is no file of that name" + where);
      } else {
        set_error(error, "cannot read the file (a regular file is needed)");
      }
      return false;
    }
  }
  return parse_script(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), out, error);
}

}  // namespace platform
