// Folders and the facts of files over POSIX: a file's kind, size and time, the folder listing in a
// fixed order, making, removing and renaming entries, the read-only bit and the free space.
#include "platform/internal.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

bool stat_internal(std::string_view path, struct stat& st, Spelling spelling) {
  auto host = to_host_path(path, spelling);
  return host && ::stat(host->c_str(), &st) == 0;
}

}  // namespace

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
    if (const std::string* kept = detail::stand_in_spelling(folder, name)) {
      e.name = *kept;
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

namespace {

// Where an entry held by a descriptor is reached by name, so that its mode changes without a link
// being followed.
std::string descriptor_folder = "/proc/self/fd/";

// Called between the mark's look at an entry and the change of its mode.
std::function<void()> mark_look_hook;
// Called without /proc between the count of the entry's names and its reopen.
std::function<void()> mark_reopen_hook;

// The only entries whose mode the mark changes: a folder, or a file of one name. The other names of
// a hard link share its mode, and a pipe or a device must never be opened by the change.
bool mode_is_its_own(const struct stat& st) {
  return S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink == 1);
}

// The entry's name looked at again after its count, and seen as NOW: still the entry seen as SEEN,
// and still of one name. Had another program taken away a hard link to an outside file between the
// look and the count, the count alone would take the outside file for one of one name.
bool still_its_own(const struct stat& now, const struct stat& seen) {
  return now.st_dev == seen.st_dev && now.st_ino == seen.st_ino && mode_is_its_own(now);
}

// An entry's name as its folder, held, and the last part of the name (with any slash after it), so
// that the name is looked at again in the folder it was looked in, whatever a folder on the way
// has become meanwhile.
struct HeldName {
  int folder = -1;
  std::string last;
  explicit HeldName(const std::string& host) {
    const std::string before_slashes = host.substr(0, host.find_last_not_of('/') + 1);
    const size_t slash = before_slashes.rfind('/');
    last = slash == std::string::npos ? host : host.substr(slash + 1);
    folder = ::open(detail::folder_of(before_slashes).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  ~HeldName() {
    if (folder >= 0) ::close(folder);
  }
  HeldName(const HeldName&) = delete;
  HeldName& operator=(const HeldName&) = delete;
};

// Without /proc: the entry seen as SEEN opened again by its name without following a link (for
// writing when it may not be read), found to be the same entry of one name, and changed through
// that descriptor.
bool change_mode_opened(const HeldName& name, const struct stat& seen, mode_t mode) {
  if (mark_reopen_hook) mark_reopen_hook();
  int fd = -1;
  for (int access : {O_RDONLY, O_WRONLY}) {
    if (access == O_WRONLY && S_ISDIR(seen.st_mode)) break;
    fd = ::openat(name.folder, name.last.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) break;
  }
  if (fd < 0) return false;
  struct stat st;
  const bool same = ::fstat(fd, &st) == 0 && still_its_own(st, seen);
  const bool changed = same && ::fchmod(fd, mode) == 0;
  ::close(fd);
  return changed;
}

// The mark of the entry FD holds (an O_PATH descriptor of NAME, seen as ST).
bool change_mark(int fd, const HeldName& name, const struct stat& st, bool read_only) {
  // A link has no mark of its own, and what it leads to is never changed through it.
  if (S_ISLNK(st.st_mode)) return !read_only;
  // Read-only takes every write bit away; writable gives the owner's back.
  const mode_t old_mode = st.st_mode & 07777;
  const mode_t mode = read_only ? (old_mode & ~0222) : (old_mode | S_IWUSR);
  if (mode == old_mode) return true;
  if (!mode_is_its_own(st)) return false;
  // Without /proc the name is looked at again by the open the mode changes through.
  const std::string by_descriptor = descriptor_folder + std::to_string(fd);
  struct stat reached, now;
  if (::lstat(by_descriptor.c_str(), &reached) != 0) return errno == ENOENT && change_mode_opened(name, st, mode);
  return ::fstatat(name.folder, name.last.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && still_its_own(now, st) &&
         ::chmod(by_descriptor.c_str(), mode) == 0;
}

}  // namespace

bool set_read_only(std::string_view path, bool read_only, Spelling spelling) {
  auto host = to_host_path(path, spelling);
  if (!host) return false;
  // The entry itself is held from the look on, so no link put in its place is followed.
  const HeldName name(*host);
  if (name.folder < 0) return false;
  const int fd = ::openat(name.folder, name.last.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  if (mark_look_hook) mark_look_hook();
  struct stat st;
  const bool done = ::fstat(fd, &st) == 0 && change_mark(fd, name, st, read_only);
  ::close(fd);
  return done;
}

void set_descriptor_folder(std::string folder) { descriptor_folder = std::move(folder); }

void set_mark_look_hook(std::function<void()> hook) { mark_look_hook = std::move(hook); }

void set_mark_reopen_hook(std::function<void()> hook) { mark_reopen_hook = std::move(hook); }

long long free_space(std::string_view path) {
  auto host = to_host_path(path);
  return host ? detail::ops().free_space(*host) : -1;
}

long long detail::host_free_space(const std::string& host) {
  struct statvfs v;
  std::string p = host;
  // A path that does not exist yet: the volume of the nearest folder above it.
  while (::statvfs(p.c_str(), &v) != 0) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    size_t cut = p.rfind('/');
    if (p == "/" || p == ".") return -1;
    p = cut == std::string::npos ? "." : cut == 0 ? "/" : p.substr(0, cut);
  }
  return (long long)v.f_bavail * (long long)v.f_frsize;
}

}  // namespace platform
