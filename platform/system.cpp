// System facts (memory, names) and the desktop opener, over POSIX.
#include "platform/internal.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

std::vector<pid_t> g_unreaped;  // openers still running when we stopped waiting
int g_late_failures = 0;        // of those, the ones that ended since with a failure, not yet taken

// An opener's verdict as its exit status gives it.
bool opener_succeeded(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

void reap_finished() {
  for (size_t i = 0; i < g_unreaped.size();) {
    int status;
    const pid_t r = ::waitpid(g_unreaped[i], &status, WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR)) {
      ++i;
      continue;
    }
    if (r < 0 || !opener_succeeded(status)) ++g_late_failures;
    g_unreaped.erase(g_unreaped.begin() + (long)i);
  }
}

bool lower_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (x != y) return false;
  }
  return true;
}

}  // namespace

namespace detail {

bool spawn_opener(const std::string& arg) {
  reap_finished();
  std::string prog = "xdg-open";
  std::vector<char*> argv{prog.data(), const_cast<char*>(arg.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener must not read the game's input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid;
  int rc = ::posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  // xdg-open hands over to the desktop's program and ends; wait 5 s for its
  // verdict, and do not hang the game when it lingers: one still running then
  // counts as started, and its failure, when it ends so, is reported later
  // (late_open_failure_pending). The wait runs to a deadline on the steady clock,
  // so that neither a loaded machine (sleeps that overrun) nor signals (sleeps
  // cut short) change how long the game is held.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    int status;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return opener_succeeded(status);
    if (r < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) break;
    struct timespec ts{0, 10 * 1000 * 1000};
    ::nanosleep(&ts, nullptr);
  }
  g_unreaped.push_back(pid);
  return true;
}

}  // namespace detail

bool open_with_desktop(std::string_view target) {
  if (target.empty() || target.find('\0') != std::string_view::npos) return false;
  std::string arg;
  // A scheme is two or more letters before ':' ("C:\..." is a drive, not a scheme).
  size_t colon = target.find(':');
  bool scheme = colon != std::string_view::npos && colon >= 2;
  for (size_t i = 0; scheme && i < colon; ++i) {
    char c = target[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) scheme = false;
  }
  if (scheme) {
    std::string_view s = target.substr(0, colon);
    if (!lower_equal(s, "http") && !lower_equal(s, "https")) return false;
    if (target.substr(colon, 3) != "://" || target.size() <= colon + 3) return false;
    for (char c : target)
      if ((uint8_t)c < 0x20 || c == 0x7F) return false;
    arg = detail::cp1252_to_utf8(target);
  } else {
    auto host = to_host_path(target);
    if (!host) return false;
    if ((*host)[0] != '/') {  // absolute, so that the opener never sees an option
      char cwd[4096];
      if (!::getcwd(cwd, sizeof cwd)) return false;
      *host = std::string(cwd) + "/" + *host;
    }
    if (::access(host->c_str(), F_OK) != 0) return false;
    arg = *host;
  }
  bool result = false;
  if (detail::ops().open_with_desktop(arg, result)) return result;
  return detail::spawn_opener(arg);
}

bool late_open_failure_pending() {
  if (!g_unreaped.empty()) reap_finished();
  return g_late_failures > 0;
}

bool take_late_open_failure() {
  if (!late_open_failure_pending()) return false;
  --g_late_failures;
  return true;
}

MemoryInfo memory_info() {
  MemoryInfo m;
  std::ifstream in("/proc/meminfo");
  std::string key;
  unsigned long long kb;
  std::string unit;
  while (in >> key >> kb) {
    std::getline(in, unit);
    uint64_t bytes = (uint64_t)kb * 1024;
    if (key == "MemTotal:") m.total = bytes;
    else if (key == "MemAvailable:") m.available = bytes;
    else if (key == "SwapTotal:") m.swap_total = bytes;
    else if (key == "SwapFree:") m.swap_free = bytes;
  }
  return m;
}

std::string os_name() {
  struct utsname u;
  if (::uname(&u) != 0) return "Linux";
  return detail::utf8_to_cp1252(std::string(u.sysname) + " " + u.release + " " + u.machine);
}

std::string user_name() {
  if (passwd* pw = ::getpwuid(::getuid())) {
    if (pw->pw_name && *pw->pw_name) return detail::utf8_to_cp1252(pw->pw_name);
  }
  const char* u = std::getenv("USER");
  return detail::utf8_to_cp1252(u ? u : "");
}

std::string computer_name() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "";
  return detail::utf8_to_cp1252(buf);
}

std::vector<std::optional<std::string>> run_in_children(size_t count, size_t workers,
                                                        const std::function<std::string(size_t)>& body) {
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  struct Running {
    pid_t pid;
    int fd;
    size_t index;
  };
  std::vector<std::optional<std::string>> results(count);
  std::vector<Running> running;
  auto finish = [&](const Running& r) {
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(r.fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) text.append(buf, size_t(n));
    ::close(r.fd);
    int status = 0;
    while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) results[r.index] = std::move(text);
  };
  for (size_t next = 0; next < count || !running.empty();) {
    if (next < count && running.size() < workers) {
      int fds[2];
      if (::pipe(fds) != 0) {
        ++next;  // counted as failed: its result stays empty
        continue;
      }
      std::fflush(stdout);
      std::fflush(stderr);
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        const std::string text = body(next);
        size_t sent = 0;
        while (sent < text.size()) {
          const ssize_t n = ::write(fds[1], text.data() + sent, text.size() - sent);
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) ::_exit(1);
          sent += size_t(n);
        }
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(0);
      }
      ::close(fds[1]);
      if (pid < 0) {
        ::close(fds[0]);
        ++next;
        continue;
      }
      running.push_back({pid, fds[0], next});
      ++next;
      continue;
    }
    // The oldest child first: its output is read to the end, then it is reaped.
    // (A child's text fits the pipe or is read while it writes, so none waits on another.)
    finish(running.front());
    running.erase(running.begin());
  }
  return results;
}

void* pages_zeroed(size_t bytes) {
  if (bytes == 0) bytes = 1;
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void pages_release(void* p, size_t bytes) {
  if (p) munmap(p, bytes == 0 ? 1 : bytes);
}

}  // namespace platform
