// Crash plumbing on POSIX: fatal-signal handlers that write a report with a stack trace, backtraces and symbol names.
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

struct sigaction previous_actions[kSignalCount];
struct sigaction previous_file_size_action;
bool installed = false;
CrashSignalReport report;
char stop_file[4096];  // host path, empty for none
// An alternate stack, so that a stack overflow can still be reported.
alignas(16) char alternate_stack[64 * 1024];

// Only async-signal-safe calls from here to the end of on_fatal_signal.
void put(const char* s) {
  if (!s) return;
  size_t n = 0;
  while (s[n]) ++n;
  while (n > 0) {
    const ssize_t w = ::write(2, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void put_hex(uintptr_t v) {
  char buf[2 * sizeof(uintptr_t) + 1];
  int digits = 0;
  for (uintptr_t t = v; t; t >>= 4) ++digits;
  if (digits < 8) digits = 8;
  for (int i = digits - 1; i >= 0; --i) {
    buf[i] = "0123456789ABCDEF"[v & 0xF];
    v >>= 4;
  }
  buf[digits] = 0;
  put(buf);
}

const char* signal_text(int sig) {
  switch (sig) {
    case SIGSEGV: return "Segmentation fault (SIGSEGV)";
    case SIGBUS: return "Bus error (SIGBUS)";
    case SIGFPE: return "Arithmetic error (SIGFPE)";
    case SIGILL: return "Illegal instruction (SIGILL)";
    case SIGABRT: return "Program aborted (SIGABRT)";
    default: return "Fatal signal";
  }
}

constexpr int kCrashExitCode = 217;

void on_fatal_signal(int sig, siginfo_t* info, void*) {
  put(report.caption_prefix);
  put(report.caption_suffix);
  put("\n");
  put(report.header);
  put(signal_text(sig));
  if (sig != SIGABRT && info) {
    put(" at 0x");
    put_hex(reinterpret_cast<uintptr_t>(info->si_addr));
  }
  put("\n\n");
  put(report.trace_heading);
  void* frames[80];
  const int n = ::backtrace(frames, 80);
  const int skip = 2;  // this handler and the kernel's signal trampoline
  for (int i = 0; i < report.trace_lines; ++i) {
    put("     ");
    if (skip + i < n) {
      put("  0x");
      put_hex(reinterpret_cast<uintptr_t>(frames[skip + i]));
      put(" ");
      ::backtrace_symbols_fd(&frames[skip + i], 1, 2);  // ends the line
    } else {
      put("\n");
    }
  }
  if (stop_file[0]) ::unlink(stop_file);
  // End with the crash report's exit code, as after any other crash.
  ::_exit(kCrashExitCode);
}

}  // namespace

void crash_install_signal_handlers(const CrashSignalReport& r, std::string_view remove_on_crash) {
  report = r;
  stop_file[0] = 0;
  if (!remove_on_crash.empty()) {
    if (auto host = to_host_path(remove_on_crash); host && host->size() < sizeof stop_file) {
      std::memcpy(stop_file, host->c_str(), host->size() + 1);
    }
  }
  if (installed) return;
  // The first backtrace loads the unwinder; do it now, not inside a handler.
  void* warm[4];
  ::backtrace(warm, 4);
  stack_t current;
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t alt;
    std::memset(&alt, 0, sizeof alt);
    alt.ss_sp = alternate_stack;
    alt.ss_size = sizeof alternate_stack;
    ::sigaltstack(&alt, nullptr);
  }
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = on_fatal_signal;
    ::sigemptyset(&sa.sa_mask);
    // A second fault inside the report ends the process with the default action.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    ::sigaction(kSignals[i], &sa, &previous_actions[i]);
  }
  // A write past the file-size limit (ulimit -f) then fails with EFBIG, and the save that made it
  // reports its failure, instead of the signal ending the process.
  struct sigaction ignore;
  std::memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  ::sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &previous_file_size_action);
  installed = true;
}

void crash_remove_signal_handlers() {
  if (!installed) return;
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &previous_actions[i], nullptr);
  ::sigaction(SIGXFSZ, &previous_file_size_action, nullptr);
  installed = false;
}

__attribute__((noinline)) int crash_backtrace(void** frames, int max) {
  if (max <= 0) return 0;
  void* all[130];
  const int want = max + 1 < 130 ? max + 1 : 130;
  const int n = ::backtrace(all, want);
  int out = 0;
  for (int i = 1; i < n && out < max; ++i) frames[out++] = all[i];
  return out;
}

std::string crash_symbol_name(void* address) {
  Dl_info info;
  if (!address || ::dladdr(address, &info) == 0) return {};
  if (info.dli_sname) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : info.dli_sname;
    std::free(demangled);
    return name;
  }
  if (info.dli_fname) {
    // No exported name: the module and the offset into it.
    const char* base = std::strrchr(info.dli_fname, '/');
    base = base ? base + 1 : info.dli_fname;
    const uintptr_t off =
        reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase);
    char hex[32];
    int digits = 0;
    for (uintptr_t t = off; t; t >>= 4) ++digits;
    if (digits == 0) digits = 1;
    uintptr_t v = off;
    for (int i = digits - 1; i >= 0; --i) {
      hex[i] = "0123456789abcdef"[v & 0xF];
      v >>= 4;
    }
    hex[digits] = 0;
    return std::string(base) + "+0x" + hex;
  }
  return {};
}

void crash_exit_now(int code) { ::_exit(code); }

}  // namespace platform
