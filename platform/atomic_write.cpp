// The atomic writer, by which every save is made: the whole file written to a locked temporary file
// beside its name, synced and renamed over it; the sweep of the temporaries a save that ended before
// its rename left; and the developer files written so (not synced) by host path, or as it stands to
// a device or a pipe at their name.
#include "platform/internal.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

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

int open_as_it_stands(const std::string& host, bool& replace) {
  struct stat st;
  // None yet, or a name that cannot be looked at: the temporary file and its rename say.
  replace = ::lstat(host.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
  if (replace || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) return -1;
  // Opened without waiting, as the open of a pipe with no reader would wait for ever; then written
  // with waits, for the reader to take the bytes. What is opened must be what was looked at.
  const mode_t kind = st.st_mode & S_IFMT;
  const int fd = ::open(host.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  const int status = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || (st.st_mode & S_IFMT) != kind || status < 0 ||
      ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int create_replacing(const std::string& host, mode_t mode) {
  bool replace = false;
  const int stream = open_as_it_stands(host, replace);
  if (!replace) return stream;
  std::vector<char> name;
  const int fd = temporary_beside(host, mode, name);
  if (fd < 0 || ::rename(name.data(), host.c_str()) == 0) return fd;
  ::unlink(name.data());
  ::close(fd);
  return -1;
}

}  // namespace detail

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
  bool replace = false;
  const int stream = detail::open_as_it_stands(host_path, replace);
  if (replace) return detail::replace_file(host_path, data, bytes, detail::new_file_mode(0666), false);
  const bool written = stream >= 0 && detail::write_all(stream, data, bytes);
  if (stream >= 0) ::close(stream);
  return written;
}

void remove_stale_temporaries(std::string_view folder, std::string_view ending) {
  auto host = to_host_path(folder);
  if (!host) return;
  remove_leftover_temporaries(*host, [ending](std::string_view base) {
    return base.size() >= ending.size() && same_folded(base.substr(base.size() - ending.size()), ending);
  });
}

}  // namespace platform
