// Files and folders over POSIX, with the one boundary between the system's
// internal Windows-form paths (Windows-1252) and host paths (UTF-8).
#include "platform/internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t kMaxInternal = 255;

bool host_exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

bool host_is_dir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

std::string folder_internal(const std::string& host) {
  return ensure_trailing(from_host_path(host), '\\');
}

std::string home_host() {
  const char* h = std::getenv("HOME");
  if (h && *h) return h;
  if (passwd* pw = ::getpwuid(::getuid())) {
    if (pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  }
  return "/";
}

bool stat_internal(std::string_view path, struct stat& st, Spelling spelling) {
  auto host = to_host_path(path, spelling);
  return host && ::stat(host->c_str(), &st) == 0;
}

bool write_all(int fd, const void* data, size_t bytes) {
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    ssize_t n = ::write(fd, p, bytes);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    bytes -= (size_t)n;
  }
  return true;
}

std::vector<std::string> g_arguments;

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

// The base of a temporary file of the atomic writer: NAME is "." BASE "." and the six letters or
// digits mkostemp puts in place of "XXXXXX". Empty when NAME is no such name.
std::string_view temporary_base(std::string_view name) {
  if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') return {};
  if (!std::all_of(name.end() - 6, name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      }))
    return {};
  return name.substr(1, name.size() - 8);
}

// Removes the temporary files in DIR whose base OF_BASE takes, left by saves whose process ended
// before the rename. A save holds a lock on its temporary until the rename: a temporary that is
// locked is being written by a running program and stays.
void remove_leftover_temporaries(const std::string& dir, const std::function<bool(std::string_view)>& of_base) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  const int dfd = ::dirfd(d);
  while (dirent* ent = ::readdir(d)) {
    const std::string_view base = temporary_base(ent->d_name);
    struct stat held, named;
    if (base.empty() || !of_base(base)) continue;
    if (::fstatat(dfd, ent->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) continue;
    const int fd = ::openat(dfd, ent->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // Removed only while locked here, and only when the name is still that file.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dfd, ent->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
      ::unlinkat(dfd, ent->d_name, 0);
    ::close(fd);
  }
  ::closedir(d);
}

// A new temporary file from the pattern NAME, locked; -1 when none can be made.
int make_locked_temporary(std::vector<char>& name) {
  const std::vector<char> pattern = name;
  for (int attempt = 0; attempt < 8; ++attempt) {
    name = pattern;
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // A file system without locks still saves; its leftovers then stay.
    if (locked != 0) return fd;
    // A sweep by another program may have taken the file between its making and the lock.
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::stat(name.data(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
      return fd;
    ::close(fd);
  }
  return -1;
}

}  // namespace

namespace detail {

// HOST opened with FLAGS when it is a regular file (or, with O_CREAT, none yet); -1 otherwise. A pipe,
// a device or a folder is no file: a pipe's open waits for a writer, and a pipe or a device may never
// end. The kind is checked before the open, so that no device is opened, and on the opened file, which
// may have replaced the name meanwhile; the open does not wait, the reads and writes after it do.
int open_regular(const std::string& host, int flags) {
  struct stat st;
  if (::stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return -1;
  const int fd = ::open(host.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  const int status = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 ||
      ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string folder_of(const std::string& host) {
  const size_t slash = host.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
}

mode_t new_file_mode(mode_t mode) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mode & ~mask;
}

int temporary_beside(const std::string& host, mode_t mode, std::vector<char>& name) {
  const std::string dir = folder_of(host);
  const size_t slash = host.rfind('/');
  const std::string base = slash == std::string::npos ? host : host.substr(slash + 1);
  const std::string tmpl = (dir == "/" ? "" : dir) + "/." + base.substr(0, 200) + ".XXXXXX";
  // A longer name is cut in the pattern, which may then be another file's: its leftovers stay.
  if (base.size() <= 200)
    remove_leftover_temporaries(dir, [&base](std::string_view of) { return of == base; });
  name.assign(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = make_locked_temporary(name);
  if (fd >= 0 && ::fchmod(fd, mode) != 0) {
    ::unlink(name.data());
    ::close(fd);
    return -1;
  }
  return fd;
}

bool replace_file(const std::string& host, const void* data, size_t bytes, mode_t mode, bool sync) {
  std::vector<char> name;
  const int fd = temporary_beside(host, mode, name);
  if (fd < 0) return false;
  bool ok = write_all(fd, data, bytes) && (!sync || ::fsync(fd) == 0);
  // Renamed while still locked, so that no sweep takes it first.
  if (ok) ok = ::rename(name.data(), host.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  ::close(fd);
  return ok;
}

int create_replacing(const std::string& host, mode_t mode) {
  std::vector<char> name;
  const int fd = temporary_beside(host, mode, name);
  if (fd < 0 || ::rename(name.data(), host.c_str()) == 0) return fd;
  ::unlink(name.data());
  ::close(fd);
  return -1;
}

ReadResult read_host_file(const std::string& host, std::vector<uint8_t>& out, size_t limit) {
  out.clear();
  const int fd = open_regular(host, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadResult::Unreadable;
  struct stat st;
  ReadResult result = ReadResult::Unreadable;
  // The size the file has when opened bounds the read: one that grows meanwhile is read as it was.
  if (::fstat(fd, &st) == 0 && st.st_size >= 0) {
    if ((uint64_t)st.st_size > limit) {
      result = ReadResult::TooLarge;
    } else {
      out.resize((size_t)st.st_size);
      size_t done = 0;
      result = ReadResult::Read;
      while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result = ReadResult::Unreadable;
        if (n <= 0) break;
        done += (size_t)n;
      }
      out.resize(result == ReadResult::Read ? done : 0);  // one that shrank meanwhile: what it still held
    }
  }
  ::close(fd);
  return result;
}

}  // namespace detail

// ---------------------------------------------------------------- path boundary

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

// ---------------------------------------------------------------- queries

FileInfo file_info(std::string_view path, Spelling spelling) {
  FileInfo fi;
  struct stat st;
  if (!stat_internal(path, st, spelling)) return fi;
  fi.exists = true;
  fi.is_dir = S_ISDIR(st.st_mode);
  fi.is_regular = S_ISREG(st.st_mode);
  fi.read_only = (st.st_mode & 0222) == 0;
  fi.size = fi.is_dir ? 0 : (uint64_t)st.st_size;
  fi.mtime = (int64_t)st.st_mtime;
  return fi;
}

bool file_exists(std::string_view path) { return file_info(path).exists; }

bool list_dir(std::string_view path, std::vector<DirEntry>& out) {
  out.clear();
  auto host = to_host_path(path);
  if (!host) return false;
  DIR* d = ::opendir(host->c_str());
  if (!d) return false;
  // A folder on the program folder's path lists the next part of it in its stand-in spelling.
  std::string folder = *host;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  int dfd = ::dirfd(d);
  while (dirent* ent = ::readdir(d)) {
    std::string_view name = ent->d_name;
    if (name == "." || name == "..") continue;
    DirEntry e;
    e.name = detail::utf8_to_cp1252(name);
    e.exact = name.find('\\') == std::string_view::npos && detail::cp1252_to_utf8(e.name) == name;
    if (const StandIn* kept = stand_in(folder, name, false)) {
      e.name = kept->internal;
      e.exact = true;
    }
    struct stat st;
    if (::fstatat(dfd, ent->d_name, &st, 0) == 0) {
      e.is_dir = S_ISDIR(st.st_mode);
      e.read_only = (st.st_mode & 0222) == 0;
      e.size = e.is_dir ? 0 : (uint64_t)st.st_size;
      e.mtime = (int64_t)st.st_mtime;
    }
    out.push_back(std::move(e));
  }
  ::closedir(d);
  // A fixed order, whatever the folder's own: case-insensitive, then by bytes.
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) {
    int order = compare_folded(a.name, b.name);
    return order != 0 ? order < 0 : a.name < b.name;
  });
  return true;
}

// ---------------------------------------------------------------- whole files

bool read_file(std::string_view path, std::vector<uint8_t>& out, size_t limit) {
  out.clear();
  auto host = to_host_path(path);
  return host && detail::read_host_file(*host, out, limit) == detail::ReadResult::Read;
}

bool write_file_atomic(std::string_view path, const void* data, size_t bytes) {
  if (!data && bytes > 0) return false;
  auto host = to_host_path(path);
  if (!host || host->back() == '/') return false;
  struct stat st;
  bool existed = ::stat(host->c_str(), &st) == 0;
  // A read-only or non-regular target is not replaced.
  if (existed && (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0)) return false;
  const mode_t mode = existed ? (st.st_mode & 07777) : detail::new_file_mode(0666);
  if (!detail::replace_file(*host, data, bytes, mode, true)) return false;
  std::string dir = detail::folder_of(*host);
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool write_host_file(const std::string& host_path, const void* data, size_t bytes) {
  if ((!data && bytes > 0) || host_path.empty() || host_path.back() == '/') return false;
  return detail::replace_file(host_path, data, bytes, detail::new_file_mode(0666), false);
}

void remove_stale_temporaries(std::string_view folder, std::string_view ending) {
  auto host = to_host_path(folder);
  if (!host) return;
  remove_leftover_temporaries(*host, [ending](std::string_view base) {
    return base.size() >= ending.size() && same_folded(base.substr(base.size() - ending.size()), ending);
  });
}

// ---------------------------------------------------------------- File

File::~File() { close(); }

File::File(File&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }

File& File::operator=(File&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

bool File::open(std::string_view path, Mode mode) {
  close();
  auto host = to_host_path(path);
  if (!host) return false;
  int flags = O_CLOEXEC;
  switch (mode) {
    case Read: flags |= O_RDONLY; break;
    case Write: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case ReadWrite: flags |= O_RDWR; break;
    case Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
  }
  const int fd = detail::open_regular(*host, flags);
  if (fd < 0) return false;
  fd_ = fd;
  return true;
}

void File::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

long long File::read(void* buf, size_t n) {
  if (fd_ < 0) return -1;
  size_t done = 0;
  char* p = static_cast<char*>(buf);
  while (done < n) {
    ssize_t r = ::read(fd_, p + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    done += (size_t)r;
  }
  return (long long)done;
}

long long File::write(const void* buf, size_t n) {
  if (fd_ < 0) return -1;
  return write_all(fd_, buf, n) ? (long long)n : -1;
}

bool File::seek(long long offset) {
  return fd_ >= 0 && offset >= 0 && ::lseek(fd_, (off_t)offset, SEEK_SET) == (off_t)offset;
}

long long File::tell() const {
  if (fd_ < 0) return -1;
  return (long long)::lseek(fd_, 0, SEEK_CUR);
}

long long File::size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return (long long)st.st_size;
}

bool File::flush() { return fd_ >= 0 && ::fsync(fd_) == 0; }

// ---------------------------------------------------------------- folders

bool make_dir(std::string_view path) {
  auto host = to_host_path(path);
  return host && ::mkdir(host->c_str(), 0777) == 0;
}

bool remove_file(std::string_view path, Spelling spelling) {
  auto host = to_host_path(path, spelling);
  if (!host) return false;
  struct stat st;
  if (::lstat(host->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(host->c_str()) == 0;
}

bool remove_dir(std::string_view path, Spelling spelling) {
  auto host = to_host_path(path, spelling);
  return host && ::rmdir(host->c_str()) == 0;
}

bool rename_path(std::string_view from, std::string_view to, Spelling spelling) {
  auto a = to_host_path(from, spelling);
  auto b = to_host_path(to);
  if (!a || !b) return false;
  struct stat sa, sb;
  if (::lstat(a->c_str(), &sa) != 0) return false;
  // Renaming never replaces another file; a change of case of the same file is allowed.
  if (::lstat(b->c_str(), &sb) == 0 && !(sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino))
    return false;
  // The case-insensitive match finds the old file for a new spelling of its
  // name: rename to the spelling asked for.
  std::string target = *b;
  if (::lstat(b->c_str(), &sb) == 0) {
    std::string spelled = detail::cp1252_to_utf8(to);
    for (char& c : spelled)
      if (c == '\\') c = '/';
    while (spelled.size() > 1 && spelled.back() == '/') spelled.pop_back();
    size_t cut = spelled.rfind('/');
    size_t hcut = target.rfind('/');
    target = (hcut == std::string::npos ? "" : target.substr(0, hcut + 1)) +
             (cut == std::string::npos ? spelled : spelled.substr(cut + 1));
  }
  if (target == *a) return true;
  // The target must not appear between the test above and the rename: the kernel refuses to
  // replace. A file system without that test takes a hard link, which never replaces either.
  if (::renameat2(AT_FDCWD, a->c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (S_ISDIR(sa.st_mode)) return ::lstat(target.c_str(), &sb) != 0 && ::rename(a->c_str(), target.c_str()) == 0;
  if (::link(a->c_str(), target.c_str()) != 0) return false;
  return ::unlink(a->c_str()) == 0;
}

bool set_read_only(std::string_view path, bool read_only, Spelling spelling) {
  auto host = to_host_path(path, spelling);
  struct stat st;
  if (!host || ::stat(host->c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  mode = read_only ? (mode & ~0222) : (mode | S_IWUSR);
  return ::chmod(host->c_str(), mode) == 0;
}

long long free_space(std::string_view path) {
  auto host = to_host_path(path);
  if (!host) return -1;
  struct statvfs v;
  std::string p = *host;
  // A path that does not exist yet: the volume of the nearest folder above it.
  while (::statvfs(p.c_str(), &v) != 0) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    size_t cut = p.rfind('/');
    if (p == "/" || p == ".") return -1;
    p = cut == std::string::npos ? "." : cut == 0 ? "/" : p.substr(0, cut);
  }
  return (long long)v.f_bavail * (long long)v.f_frsize;
}

std::vector<std::string> volumes() {
  std::vector<std::string> out{"\\"};
  auto add = [&](const std::string& host) {
    std::string v = folder_internal(host);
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
  keep_stand_ins(host);
  return folder_internal(host);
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
  return folder_internal(cwd);
}

bool set_working_folder(std::string_view path) {
  auto host = to_host_path(path);
  return host && ::chdir(host->c_str()) == 0;
}

std::string special_folder(SpecialFolder f) {
  std::string home = home_host();
  if (f == SpecialFolder::Home) return folder_internal(home);
  if (f == SpecialFolder::Fonts) {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string user = (data && *data == '/') ? std::string(data) + "/fonts"
                                              : home + "/.local/share/fonts";
    if (host_is_dir("/usr/share/fonts")) return folder_internal("/usr/share/fonts");
    return folder_internal(user);
  }
  const char* key = f == SpecialFolder::Desktop ? "XDG_DESKTOP_DIR"
                    : f == SpecialFolder::Documents ? "XDG_DOCUMENTS_DIR"
                                                    : "XDG_PICTURES_DIR";
  const char* cfg = std::getenv("XDG_CONFIG_HOME");
  std::string file = ((cfg && *cfg == '/') ? std::string(cfg) : home + "/.config") + "/user-dirs.dirs";
  std::ifstream in(file);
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
    return folder_internal(value);
  }
  return folder_internal(home);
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
        if (cut > 0 && cut != std::string::npos && host_is_dir(a.substr(0, cut))) path = true;
      }
    }
    g_arguments.push_back(path ? from_host_path(a) : detail::utf8_to_cp1252(a));
  }
}

const std::vector<std::string>& arguments() { return g_arguments; }

}  // namespace platform
