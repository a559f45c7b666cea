// The program's places over POSIX: its folder and file name, the working folder, the special
// folders, the volumes, and the command-line arguments in internal form.
#include "platform/internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string home_host() {
  const char* h = std::getenv("HOME");
  if (h && *h) return h;
  if (passwd* pw = ::getpwuid(::getuid())) {
    if (pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  }
  return "/";
}

std::vector<std::string> g_arguments;

// The desktop's user-dirs file names a handful of folders; one past this size is no such file.
constexpr size_t kMaxUserDirsBytes = size_t(1) << 20;

}  // namespace

std::vector<std::string> volumes() {
  std::vector<std::string> out{"\\"};
  auto add = [&](const std::string& host) {
    std::string v = detail::folder_internal(host);
    if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  };
  add(home_host());
  std::ifstream mounts("/proc/self/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    size_t a = line.find(' ');
    if (a == std::string::npos) continue;
    size_t b = line.find(' ', a + 1);
    std::string raw = line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    // Mount points escape spaces and the like as \ooo.
    std::string mp;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 3 < raw.size() + 0 && raw[i + 1] >= '0' && raw[i + 1] <= '3') {
        mp += (char)((raw[i + 1] - '0') * 64 + (raw[i + 2] - '0') * 8 + (raw[i + 3] - '0'));
        i += 3;
      } else {
        mp += raw[i];
      }
    }
    if (mp.rfind("/media/", 0) == 0 || mp.rfind("/mnt/", 0) == 0 || mp.rfind("/run/media/", 0) == 0)
      add(mp);
  }
  return out;
}

std::string program_folder() {
  const char* home = std::getenv("BRELLIES_HOME");
  std::string host;
  if (home && *home) {
    host = home;
    if (host[0] != '/') {
      char cwd[4096];
      if (::getcwd(cwd, sizeof cwd)) host = std::string(cwd) + "/" + host;
    }
    char real[4096];
    if (::realpath(host.c_str(), real)) host = real;
  } else {
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
      exe[n] = 0;
      host = exe;
      size_t cut = host.rfind('/');
      host = cut == 0 || cut == std::string::npos ? "/" : host.substr(0, cut);
    } else {
      host = ".";
    }
  }
  detail::keep_stand_ins(host);
  return detail::folder_internal(host);
}

std::string program_file_name() {
  char exe[4096];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return arguments().empty() ? std::string() : arguments()[0];
  exe[n] = 0;
  std::string host = exe;
  return from_host_path(host.substr(host.rfind('/') + 1));
}

std::string working_folder() {
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return "\\";
  return detail::folder_internal(cwd);
}

bool set_working_folder(std::string_view path) {
  auto host = to_host_path(path);
  return host && ::chdir(host->c_str()) == 0;
}

std::string special_folder(SpecialFolder f) {
  std::string home = home_host();
  if (f == SpecialFolder::Home) return detail::folder_internal(home);
  if (f == SpecialFolder::Fonts) {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string user = (data && *data == '/') ? std::string(data) + "/fonts"
                                              : home + "/.local/share/fonts";
    if (detail::host_is_dir("/usr/share/fonts")) return detail::folder_internal("/usr/share/fonts");
    return detail::folder_internal(user);
  }
  const char* key = f == SpecialFolder::Desktop ? "XDG_DESKTOP_DIR"
                    : f == SpecialFolder::Documents ? "XDG_DOCUMENTS_DIR"
                                                    : "XDG_PICTURES_DIR";
  const char* cfg = std::getenv("XDG_CONFIG_HOME");
  std::string file = ((cfg && *cfg == '/') ? std::string(cfg) : home + "/.config") + "/user-dirs.dirs";
  // Read as the game files are: a pipe, a device or a folder there is no file, and names no folder.
  std::vector<uint8_t> bytes;
  if (detail::read_host_file(file, bytes, kMaxUserDirsBytes) != detail::ReadResult::Read) bytes.clear();
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  while (std::getline(in, line)) {
    size_t p = line.find_first_not_of(" \t");
    if (p == std::string::npos || line[p] == '#') continue;
    if (line.compare(p, std::strlen(key), key) != 0) continue;
    size_t eq = line.find('=', p);
    if (eq == std::string::npos || eq != p + std::strlen(key)) continue;
    std::string v = line.substr(eq + 1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.pop_back();
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    std::string value;
    for (size_t i = 0; i < v.size(); ++i) {  // the file escapes with backslashes
      if (v[i] == '\\' && i + 1 < v.size()) ++i;
      value += v[i];
    }
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    else if (value.empty() || value[0] != '/') continue;
    // A folder set to $HOME itself means "not configured"; either way $HOME is the answer.
    return detail::folder_internal(value);
  }
  return detail::folder_internal(home);
}

void set_arguments(int argc, char** argv) {
  g_arguments.clear();
  for (int i = 1; i < argc && argv; ++i) {
    if (!argv[i]) continue;
    std::string a = argv[i];
    // A host path is turned into internal form; switches such as "/x" stay as
    // they are unless they name something on disk.
    bool path = false;
    if (a.find('/') != std::string::npos) {
      struct stat st;
      if (::stat(a.c_str(), &st) == 0) {
        path = true;
      } else {
        size_t cut = a.rfind('/');
        if (cut > 0 && cut != std::string::npos && detail::host_is_dir(a.substr(0, cut))) path = true;
      }
    }
    g_arguments.push_back(path ? from_host_path(a) : detail::utf8_to_cp1252(a));
  }
}

const std::vector<std::string>& arguments() { return g_arguments; }

}  // namespace platform
