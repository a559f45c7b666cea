// The one boundary between the system's internal Windows-form paths (Windows-1252) and host
// paths (UTF-8): each part matched as spelled or, where that name is missing, ignoring case, and
// the stand-ins of the program folder's path.
#include "platform/internal.h"

#include <algorithm>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace platform {

namespace {

constexpr size_t kMaxInternal = 255;

bool host_exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// The entry of folder dir whose name equals want (Windows-1252) ignoring case.
// Several matches: the smallest by bytes, so the choice does not depend on the
// order of the folder. A name with no Windows-1252 spelling is found by the one a
// listing shows for it, with '?' for each character that has none, when it is the
// only name shown so.
std::optional<std::string> find_folded(const std::string& dir, std::string_view want) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> best, shown;
  int shown_so = 0;
  while (dirent* ent = ::readdir(d)) {
    std::string_view name = ent->d_name;
    if (name == "." || name == "..") continue;
    std::string internal = detail::utf8_to_cp1252(name);
    if (!same_folded(internal, want)) continue;
    if (detail::cp1252_to_utf8(internal) != name) {
      ++shown_so;
      shown = std::string(name);
    } else if (!best || name < *best) {
      best = std::string(name);
    }
  }
  ::closedir(d);
  if (!best && shown_so == 1) return shown;
  return best;
}

std::string ensure_trailing(std::string s, char sep) {
  if (s.empty() || s.back() != sep) s += sep;
  return s;
}

// Stand-in spellings of the host names on the program folder's path that have no Windows-1252
// spelling, by the host path of the folder holding each: '_' for each character without one. The
// boundary takes a stand-in back to its host name, so the program folder and the folders above it
// are reached, listed and shown like any folder, whatever their host names hold; the stand-in
// holds no wildcard, so the system's path rules see a plain name. Built on first use: the media
// library reads the program folder before main, in an initializer of its own.
struct StandIn {
  std::string internal, host;
};
std::map<std::string, std::vector<StandIn>>& stand_ins() {
  static std::map<std::string, std::vector<StandIn>> kept;
  return kept;
}

// The stand-in kept for NAME (host) in FOLDER (host, no trailing '/'), or for NAME (internal)
// when INTERNAL; null when none.
const StandIn* stand_in(const std::string& folder, std::string_view name, bool internal, bool any_case = false) {
  const auto& kept = stand_ins();
  auto it = kept.find(folder);
  if (it == kept.end()) return nullptr;
  for (const StandIn& s : it->second) {
    if (!internal && s.host == name) return &s;
    if (internal && (s.internal == name || (any_case && same_folded(s.internal, name)))) return &s;
  }
  return nullptr;
}

}  // namespace

namespace detail {

bool host_is_dir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string folder_internal(const std::string& host) {
  return ensure_trailing(from_host_path(host), '\\');
}

void keep_stand_ins(std::string_view host) {
  if (host.empty() || host[0] != '/') return;
  std::string folder = "/";
  for (size_t i = 0; i < host.size();) {
    const size_t j = std::min(host.find('/', i), host.size());
    const std::string_view name = host.substr(i, j - i);
    i = j + 1;
    if (name.empty() || name == "." || name == "..") continue;
    std::string internal = detail::utf8_to_cp1252(name, '_');
    std::replace(internal.begin(), internal.end(), '\\', '_');
    if (detail::cp1252_to_utf8(internal) != name) {
      std::vector<StandIn>& here = stand_ins()[folder];
      if (std::none_of(here.begin(), here.end(), [&](const StandIn& s) { return s.host == name; }))
        here.push_back({std::move(internal), std::string(name)});
    }
    folder += (folder.size() > 1 ? "/" : "") + std::string(name);
  }
}

const std::string* stand_in_spelling(const std::string& folder, std::string_view host_name) {
  const StandIn* kept = stand_in(folder, host_name, false);
  return kept ? &kept->internal : nullptr;
}

}  // namespace detail

std::optional<std::string> to_host_path(std::string_view internal, Spelling spelling) {
  if (internal.empty() || internal.size() > kMaxInternal) return std::nullopt;
  if (internal.find('\0') != std::string_view::npos) return std::nullopt;
  std::string s(internal);
  bool absolute = false;
  if (s.size() >= 2 && s[1] == ':' &&
      ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) {
    s.erase(0, 2);
    absolute = true;
  }
  for (char& c : s)
    if (c == '\\') c = '/';
  if (!s.empty() && s[0] == '/') absolute = true;
  bool trailing = !s.empty() && s.back() == '/';
  // An exact spelling is never matched by case, in any part.
  const bool exact = spelling == Spelling::Exact;

  // Split into Windows-1252 components and resolve each against the disk.
  std::string out = absolute ? "/" : "";
  bool resolving = true;  // false once a component is missing on disk
  size_t i = 0;
  bool first = true;
  while (i <= s.size()) {
    size_t j = s.find('/', i);
    if (j == std::string::npos) j = s.size();
    std::string_view comp(s.data() + i, j - i);
    i = j + 1;
    if (comp.empty()) continue;
    const std::string prefix = out + (first || out == "/" ? "" : "/");
    const StandIn* kept = absolute && resolving ? stand_in(out, comp, true) : nullptr;
    std::string name = kept ? kept->host : detail::cp1252_to_utf8(comp);
    std::string candidate = prefix + name;
    if (resolving && !exact && comp != "." && comp != ".." && !host_exists(candidate)) {
      if (const StandIn* folded = absolute ? stand_in(out, comp, true, true) : nullptr) {
        candidate = prefix + folded->host;
      } else if (auto m = find_folded(out, comp)) {
        candidate = prefix + *m;
      } else {
        resolving = false;
      }
    }
    out = candidate;
    first = false;
  }
  if (out.empty()) out = ".";
  if (trailing && out.back() != '/') out += '/';
  return out;
}

std::string from_host_path(std::string_view host) {
  std::string s;
  if (stand_ins().empty() || host.empty() || host[0] != '/') {
    s = detail::utf8_to_cp1252(host);
  } else {
    // Part by part, the parts on the program folder's path in their stand-in spelling.
    std::string folder = "/";
    size_t i = 0;
    while (i < host.size()) {
      const size_t j = std::min(host.find('/', i), host.size());
      const std::string_view name = host.substr(i, j - i);
      const StandIn* kept = name.empty() ? nullptr : stand_in(folder, name, false);
      s += kept ? kept->internal : detail::utf8_to_cp1252(name);
      if (j < host.size()) s += '/';
      if (!name.empty()) folder += (folder.size() > 1 ? "/" : "") + std::string(name);
      i = j + 1;
    }
  }
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string disk_spelling(std::string_view internal) {
  auto host = to_host_path(internal);
  return host ? from_host_path(*host) : std::string(internal);
}

}  // namespace platform
