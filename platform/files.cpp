// Files over POSIX: the open of a regular file (a pipe, a device or a folder refused at once), the
// whole-file read within the most its reader can use, and File.
#include "platform/internal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace detail {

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

bool read_file(std::string_view path, std::vector<uint8_t>& out, size_t limit) {
  out.clear();
  auto host = to_host_path(path);
  return host && detail::read_host_file(*host, out, limit) == detail::ReadResult::Read;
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
  return detail::write_all(fd_, buf, n) ? (long long)n : -1;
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

}  // namespace platform
